// The chemical matrix from the keyboard alone: every key goes to the widget that has the focus,
// as a user's keys go, with the main window's shortcuts tried first.
#include "GridMouse.h"
#include "OpenedMatrixFixture.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "shell/MainEQZ.h"
#include "shell/Startup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class MatrixKeyboard : public OpenedMatrix {
protected:
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        pressWhereFocused(key, modifiers, text);
    }
    static void typeText(const QString& text) { typeWhereFocused(text); }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : std::string("nothing"); }

    // A problem saved as keys.cti in the program folder: two components, and a species whose
    // name the first row's editor does not show.
    QString saveKeysProblem()
    {
        mainEQZ()->Main_New_ChemMx_Click();
        Input_Data& w = input();
        w.Chem_MX_Grid->setTextMatrix(2, 1, QStringLiteral("Cu+2"));
        w.Chem_MX_Grid->setTextMatrix(3, 1, QStringLiteral("H+"));
        w.Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral("CuOH+"));
        w.Chem_MX_Grid->setTextMatrix(5, 2, QStringLiteral("-8"));
        w.Chem_PQR_Grid->setTextMatrix(5, 0, QStringLiteral("1"));
        w.Chem_PQR_Grid->setTextMatrix(5, 1, QStringLiteral("-1"));
        w.Chem_PQR_Grid->setTextMatrix(5, 2, QStringLiteral("0"));
        SaveFolder = folder.path() + QLatin1Char('/');
        SaveFileName = QStringLiteral("keys");
        Save_cti();
        return QDir(folder.path()).filePath(QStringLiteral("keys.cti"));
    }
};

} // namespace

// After New or Open the editor drawn over the first row's name holds the focus: what is typed
// lands in it, and Tab goes on from that row.
TEST_F(MatrixKeyboard, KeysTypedAfterNewOrOpenLandInTheEditorShown)
{
    const QString file = saveKeysProblem();
    ASSERT_TRUE(QFile::exists(file));
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"Ctrl+N", [] { press(Qt::Key_N, Qt::ControlModifier); }},
        {"File > New", [] { mainEQZ()->item(QStringLiteral("Main_New_ChemMx"))->trigger(); }},
        {"Ctrl+O and a file", [&] {
             dialogs.answers.enqueue(file);
             press(Qt::Key_O, Qt::ControlModifier);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from a matrix whose focus is somewhere else in the window.
        mainEQZ()->Main_New_ChemMx_Click();
        input().Optim_chk->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(focus(), input().Optim_chk);

        road.take();
        QApplication::processEvents();
        Input_Data& w = input();
        ASSERT_TRUE(w.isVisible());
        ASSERT_TRUE(w.GridText1->isVisible()) << "the name editor is shown";
        EXPECT_EQ(focus(), w.GridText1) << "the focus is on " << nameOf(focus());
        ASSERT_EQ(w.Chem_MX_Grid->row(), 2);
        ASSERT_EQ(w.Chem_MX_Grid->col(), 1);

        // The opened file's first name is replaced: all of it selected, then typed over.
        press(Qt::Key_A, Qt::ControlModifier, QString(QChar(0x01)));
        typeText(QStringLiteral("H+"));
        EXPECT_EQ(w.GridText1->text(), QStringLiteral("H+"));
        // Row 1 is a component: its log B takes no editor, and the focus stays in the grid.
        press(Qt::Key_Tab);
        EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 1), QStringLiteral("H+"));
        EXPECT_EQ(w.Chem_MX_Grid->row(), 2);
        EXPECT_EQ(w.Chem_MX_Grid->col(), 2);
        EXPECT_EQ(focus(), w.Chem_MX_Grid) << "the focus is on " << nameOf(focus());
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Tab from a component's name, and the component mark toggled with an arrow key, leave the
// focus in the matrix grid, from where the arrows open the next editor.
TEST_F(MatrixKeyboard, TabAndArrowTogglingKeepTheFocusInTheMatrix)
{
    press(Qt::Key_N, Qt::ControlModifier);
    Input_Data& w = input();
    ASSERT_EQ(focus(), w.GridText1) << "the focus is on " << nameOf(focus());

    press(Qt::Key_Tab); // to the log B of component row 2
    ASSERT_EQ(focus(), w.Chem_MX_Grid) << "the focus is on " << nameOf(focus());

    // Right onto the mark: row 2 is a component no more; the name cell is current.
    press(Qt::Key_Right);
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 3), QString());
    EXPECT_EQ(NoComp, 2);
    EXPECT_EQ(w.Chem_MX_Grid->col(), 1);
    EXPECT_EQ(focus(), w.Chem_MX_Grid) << "the focus is on " << nameOf(focus());

    // Row 2 is a species now: Right opens the editor of its log B.
    press(Qt::Key_Right);
    EXPECT_EQ(focus(), w.GridText1) << "the focus is on " << nameOf(focus());
    typeText(QStringLiteral("5"));
    press(Qt::Key_Return); // down to row 3's log B, a component's: no editor
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 2), QStringLiteral("5"));
    EXPECT_EQ(focus(), w.Chem_MX_Grid) << "the focus is on " << nameOf(focus());
    press(Qt::Key_Right); // the mark of row 3: it stops being a component
    EXPECT_EQ(NoComp, 1);
    EXPECT_EQ(focus(), w.Chem_MX_Grid) << "the focus is on " << nameOf(focus());
    press(Qt::Key_Down); // row 4's name
    EXPECT_EQ(focus(), w.GridText1) << "the focus is on " << nameOf(focus());
    typeText(QStringLiteral("Cl-"));
    press(Qt::Key_Return);
    EXPECT_EQ(w.Chem_MX_Grid->textMatrix(4, 1), QStringLiteral("Cl-"));
    EXPECT_FALSE(w.Ionstr_Chk->hasFocus());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// F4 and Alt+Down open the list over a phase or usage cell; the arrows move in it, Enter picks
// as a click does, Escape closes it unchanged; the focus comes back to the grid.
TEST_F(MatrixKeyboard, F4AndAltDownOpenThePhaseAndUsageLists)
{
    press(Qt::Key_N, Qt::ControlModifier);
    Input_Data& w = input();
    ASSERT_EQ(focus(), w.GridText1);
    // Back from the name editor is the property grid, parked on its heading row.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), w.Chem_Properties_Grid) << "the focus is on " << nameOf(focus());

    // Down to the usage of row 6 (matrix row 5).
    auto toRow6Usage = [] {
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Down);
    };
    toRow6Usage();
    press(Qt::Key_Right);
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case openers[] = {{"F4", Qt::Key_F4, Qt::NoModifier}, {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    for (const Case& opener : openers) {
        SCOPED_TRACE(opener.name);
        ASSERT_EQ(w.Chem_Properties_Grid->row(), 6);
        ASSERT_EQ(w.Chem_Properties_Grid->col(), 1);
        ASSERT_TRUE(w.GridCombo2->isVisible());
        // Escape: nothing changes.
        press(opener.key, opener.modifiers);
        ASSERT_TRUE(w.GridCombo2->view()->isVisible()) << "the list is open";
        EXPECT_EQ(w.Chem_Properties_Grid->row(), 6) << "the current cell stays";
        EXPECT_NE(focus(), w.Chem_Properties_Grid) << "the open list has the focus";
        press(Qt::Key_Down);
        press(Qt::Key_Escape);
        EXPECT_FALSE(w.GridCombo2->view()->isVisible());
        EXPECT_EQ(w.Chem_Properties_Grid->textMatrix(6, 1), QStringLiteral("Use"));
        EXPECT_EQ(focus(), w.Chem_Properties_Grid) << "the focus is on " << nameOf(focus());

        // Enter on "Not Use".
        press(opener.key, opener.modifiers);
        ASSERT_TRUE(w.GridCombo2->view()->isVisible());
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(w.Chem_Properties_Grid->textMatrix(6, 1), QStringLiteral("Not Use"));
        EXPECT_TRUE(w.GridCombo2->isHidden());
        EXPECT_EQ(w.Chem_Properties_Grid->row(), 0) << "parked as after a click";
        EXPECT_EQ(focus(), w.Chem_Properties_Grid) << "the focus is on " << nameOf(focus());
        w.Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Use"));
        toRow6Usage();
    }

    // A phase picked with the keys has a click's effects: the first component becomes a
    // surface, so the plane-charge grid shows and the surfaces tab opens.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Up); // up to row 2
    press(Qt::Key_Left); // its phase
    ASSERT_EQ(w.Chem_Properties_Grid->row(), 2);
    ASSERT_TRUE(w.GridCombo1->isVisible());
    press(Qt::Key_F4);
    ASSERT_TRUE(w.GridCombo1->view()->isVisible());
    press(Qt::Key_Down); // Gas
    press(Qt::Key_Down); // Surf.Comp.
    press(Qt::Key_Return);
    EXPECT_EQ(w.Chem_Properties_Grid->textMatrix(2, 0), QStringLiteral("Surf.Comp."));
    EXPECT_EQ(NoSurf, 1);
    EXPECT_TRUE(w.Chem_Q1Q2_Grid->isVisible());
    EXPECT_TRUE(w.InputTab->isTabEnabled(3));
    EXPECT_EQ(focus(), w.Chem_Properties_Grid) << "the focus is on " << nameOf(focus());

    // No list is shown on the parked heading row: F4 opens nothing there.
    press(Qt::Key_F4);
    EXPECT_FALSE(w.GridCombo1->view()->isVisible());
    EXPECT_FALSE(w.GridCombo2->view()->isVisible());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}
