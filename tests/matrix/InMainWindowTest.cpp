// The input window as the program opens it: a child of the main window, in its MDI frame.
#include "InMainWindowFixture.h"
#include "shell/MainEQZ.h"
#include "core/Shared.h"
#include "shell/Startup.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "optimisation/OptimisationServices.h"
#include "results/ResultsServices.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>


// Drives the input window through the main window's own menu handlers and checks what a user would
// then see: frame, sizes, menu states and grid cells. The tests start with Main_New_ChemMx_Click,
// which shows the window, and then work on the instance win<Input_Data>() returns. Closing
// destroys that instance through a deferred delete, so a reference taken before a close must not
// be used after it. The row menu tests send mouse events to the grid, and MxRowClicked carries the
// pressed row to the command chosen next.
TEST_F(InMainWindow, NewMatrixShowsTheInputWindowInItsFrame)
{
    ASSERT_TRUE(isLoaded<Input_Data>()); // loaded hidden at start-up
    Input_Data& w = win<Input_Data>();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.Descriptions->toPlainText().contains(QStringLiteral("chemical matrix")));

    mainEQZ()->Main_New_ChemMx_Click();
    QApplication::processEvents();
    ASSERT_NE(w.frame(), nullptr);
    EXPECT_TRUE(w.frame()->isVisible());
    EXPECT_EQ(w.width(), platform::twipsToPixelsX(9800));
    EXPECT_GE(w.height(), platform::twipsToPixelsY(9030));

    // Showing the enthalpy grid moves the property grid right and widens the frame with it.
    const int frameWidth = w.frame()->width();
    w.TempDep_Chk->setChecked(true);
    // With three coefficient columns the property grid stands at 5200 twips; the enthalpy grid
    // pushes it 1230 further, to 6430. The minimum width is 3400 beyond that, 9830, just over the
    // ordinary 9800.
    EXPECT_EQ(w.leftTwips(w.Chem_Properties_Grid), 6430);
    EXPECT_EQ(w.width(), platform::twipsToPixelsX(6430 + 3400));
    // The borders keep their size, so the frame must grow by exactly as many pixels as the window
    // inside it.
    EXPECT_EQ(w.frame()->width() - frameWidth, w.width() - platform::twipsToPixelsX(9800));

    // Type a name and a coefficient, then calculate from a button: nothing is lost.
    w.Chem_MX_Grid->moveTo(5, 1);
    // Row 5 is the first species row, after components in rows 2 to 4. The text is only in the
    // editor here; moving to the other grid has to store it.
    w.GridText1->setText(QStringLiteral("OH-"));
    w.Chem_PQR_Grid->moveTo(5, 0);
    w.GridText2->setText(QStringLiteral("-1"));
    // The handler is called directly, with no focus change to close the second editor, so the
    // calculation itself must store the -1.
    w.CalcEq1_Click();
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("OH-"));
    EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("-1"));

    const QByteArray png = qgetenv("TERVIX_MATRIX_MAIN_PNG");
    if (!png.isEmpty()) {
        main->resize(1100, 760);
        QApplication::processEvents();
        main->grab().save(QString::fromLocal8Bit(png));
    }
}

TEST_F(InMainWindow, CloseUnloadsAndNewLoadsAgain)
{
    mainEQZ()->Main_New_ChemMx_Click();
    EXPECT_TRUE(menuItemEnabled(QStringLiteral("Calc_Eq")));
    mainEQZ()->CloseChemMx_Click();
    // A deferred delete waits for control to return to an event loop, which does not happen inside
    // a test body. Without this line the window would still count as loaded below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Input_Data>());
    for (const char* item : {"Main_Win_ChemMx", "PrintChemMx", "PrintInput", "CloseChemMx", "Main_Save_Calcul_cti",
                             "Main_SaveAs_Calculation_cti", "Calc_Eq"})
        EXPECT_FALSE(menuItemEnabled(QString::fromLatin1(item))) << item;
    mainEQZ()->Main_New_ChemMx_Click();
    ASSERT_TRUE(isLoaded<Input_Data>());
    Input_Data& w = win<Input_Data>();
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 3), QStringLiteral("C"));
    // Tab 2 opens only once tab 1 has been shown, so a reloaded window must start with it disabled
    // again.
    EXPECT_FALSE(w.InputTab->isTabEnabled(2));
}

TEST_F(InMainWindow, UnloadTakesTheResultsAndOnlyWhenFittingTheFitResults)
{
    mainEQZ()->Main_New_ChemMx_Click();
    win<OptResult>();
    mainEQZ()->CloseChemMx_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(isLoaded<OptResult>());
    EXPECT_FALSE(isLoaded<UserCalcRes>());

    mainEQZ()->Main_New_ChemMx_Click();
    // OptResult is still loaded from the first half; the ticked box is the only difference that
    // makes this close take it along.
    win<Input_Data>().Optim_chk->setChecked(true);
    mainEQZ()->CloseChemMx_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<OptResult>());
}

namespace {
// Presses a mouse button over a cell of a grid (the cell must be in view).
void press(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button)
{
    // cellRect counts from the grid's corner, but the event goes to the viewport, so the
    // viewport's offset is taken off.
    const QPoint at = grid->cellRect(row, col).center() - grid->viewport()->pos();
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), button, button,
                  Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
    // In a release event the button that went up is no longer among those held, hence NoButton for
    // the state.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), button,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &up);
}
} // namespace

TEST_F(InMainWindow, RightClickOnARowNumberOpensTheRowMenu)
{
    mainEQZ()->Main_New_ChemMx_Click();
    QApplication::processEvents();
    Input_Data& w = win<Input_Data>();
    QMenu* menu = mainEQZ()->popupMenu(QStringLiteral("PopMenu_Mx_Row"));
    ASSERT_NE(menu, nullptr);
    QAction* clear = mainEQZ()->item(QStringLiteral("PopMenu_Clear_Row"));
    QAction* del = mainEQZ()->item(QStringLiteral("PopMenu_Delete_Row"));
    QAction* insert = mainEQZ()->item(QStringLiteral("PopMenu_Insert_Row"));

    // A component row: only Insert Row.
    press(w.Chem_MX_Grid, 3, 0, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    // This is the grid row, not the number shown in it: row 3 is numbered 2.
    EXPECT_EQ(MxRowClicked, 3);
    EXPECT_TRUE(insert->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    // Hidden again so that the next visibility check can only be met by a new press.
    menu->hide();

    // A species row: all three; the chosen command acts on that row.
    w.Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("CuOH+"));
    press(w.Chem_MX_Grid, 6, 0, Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(MxRowClicked, 6);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    menu->hide();
    clear->trigger();
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(6, 1), QString());

    // Headings, other columns and the left button open nothing.
    MxRowClicked = 0;
    press(w.Chem_MX_Grid, 1, 0, Qt::RightButton);
    press(w.Chem_MX_Grid, 6, 1, Qt::RightButton);
    press(w.Chem_MX_Grid, 6, 0, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(MxRowClicked, 0);
}

// The user's road through the row menu: insert, clear and delete shift and empty the rows
// of every grid (the sanitizer build runs this through the menu's own dispatch).
TEST_F(InMainWindow, InsertClearAndDeleteFromTheRowMenuActOnTheRowClicked)
{
    mainEQZ()->Main_New_ChemMx_Click();
    QApplication::processEvents();
    Input_Data& w = win<Input_Data>();
    QMenu* menu = mainEQZ()->popupMenu(QStringLiteral("PopMenu_Mx_Row"));
    ASSERT_NE(menu, nullptr);
    // A failed ASSERT leaves only this lambda: the command is then not triggered, but the test
    // goes on.
    auto choose = [&](int row, const char* item) {
        press(w.Chem_MX_Grid, row, 0, Qt::RightButton);
        ASSERT_TRUE(menu->isVisible()) << item;
        menu->hide();
        mainEQZ()->item(QLatin1String(item))->trigger();
    };
    // Each name and value carries its starting row, so a shifted row can be told by its content.
    for (int r : {6, 7, 8}) {
        w.Chem_MX_Grid->setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
        w.Chem_MX_Grid->setTextMatrix(r, 2, QString::number(r));
        w.Chem_PQR_Grid->setTextMatrix(r, 0, QString::number(r));
    }

    // Rows 6 to 9 now hold S6, empty, S7, S8.
    choose(7, "PopMenu_Insert_Row");
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("S6"));
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(7, 1), QString());
    EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(7, 0), QString());
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(8, 1), QStringLiteral("S7"));
    EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(9, 0), QStringLiteral("8"));
    // Numbers follow the position, not the content: row 9 reads 9 - 1 = 8, though its content came
    // from the row numbered 7.
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(9, 0), QStringLiteral("8"));

    choose(8, "PopMenu_Clear_Row");
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(8, 1), QString());
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(8, 2), QString());
    EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(8, 0), QString());

    // S6 goes and the rows below move up one: the inserted empty row to 6, the cleared one to 7,
    // S8 from 9 to 8.
    choose(6, "PopMenu_Delete_Row");
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(6, 1), QString());
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(8, 1), QStringLiteral("S8"));
    EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(8, 0), QStringLiteral("8"));
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(301, 1), QString());
    // The last row, freed by the shift, must get the default phase of a new matrix, not an empty
    // cell.
    EXPECT_EQ(w.Chem_Properties_Grid->textMatrix(301, 0), QStringLiteral("Soluble"));
    EXPECT_TRUE(messages.texts.isEmpty());
}
