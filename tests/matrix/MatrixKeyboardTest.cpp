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
#include <utility>
#include <vector>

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

    // "Use Temper&ature Dependent Constants" ticked from the keyboard: Alt+A clicks it (the
    // click shown before it is made), and Space ticks it where that click took the tick off.
    static void tickTemperatureByKeys(Input_Data& w)
    {
        pressAccessKey(Qt::Key_A, w.TempDep_Chk);
        ASSERT_EQ(focus(), w.TempDep_Chk) << "the focus is on " << nameOf(focus());
        if (!w.TempDep_Chk->isChecked())
            press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        ASSERT_TRUE(w.TempDep_Chk->isChecked());
        ASSERT_TRUE(w.Chem_DHT_Grid->isVisible());
    }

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
    // Back from the name editor is the property grid, on the first row's usage.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focus(), w.Chem_Properties_Grid) << "the focus is on " << nameOf(focus());
    ASSERT_EQ(w.Chem_Properties_Grid->row(), 2);
    ASSERT_EQ(w.Chem_Properties_Grid->col(), 1);

    // Down to the usage of row 6 (matrix row 5); after a pick, from the parked heading row.
    auto toRow6Usage = [] {
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Down);
    };
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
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

namespace {

// A cell of the matrix as Tab visits it: the grid by its member, the column, and the editor
// expected over it (a text box, or the phase or usage list that stands over the cell without
// the focus, the keys then going to the grid).
struct WalkCell {
    platform::FlexGrid* Input_Data::*grid;
    int row, col;
};

// The text editor drawn over a grid's cells (none over the property grid's).
QWidget* textEditorOf(const Input_Data& w, const platform::FlexGrid* grid)
{
    const std::pair<platform::FlexGrid*, QWidget*> pairs[] = {{w.Chem_MX_Grid, w.GridText1}, {w.Chem_PQR_Grid, w.GridText2},
                                                            {w.Chem_Q1Q2_Grid, w.GridText3}, {w.Chem_Ion_Grid, w.GridText4},
                                                            {w.Chem_DHT_Grid, w.GridText5}};
    for (const auto& [g, editor] : pairs)
        if (g == grid)
            return editor;
    return nullptr;
}

std::vector<platform::FlexGrid*> rowGrids(const Input_Data& w)
{
    return {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Q1Q2_Grid, w.Chem_Ion_Grid, w.Chem_DHT_Grid, w.Chem_Properties_Grid};
}

std::string cellName(const Input_Data& w, const WalkCell& c)
{
    return (w.*c.grid)->objectName().toStdString() + " (" + std::to_string(c.row) + ", " + std::to_string(c.col)
         + ")";
}

} // namespace

// Tab walks a row from its name through every grid shown to its phase and usage, then on to
// the next row's name; Shift+Tab walks it back the same way. The phase and usage cells show
// their lists with the focus on the property grid, so that F4 opens them. After New, after New
// with the enthalpy grid ticked (Alt+A) and after Open (surface, ion and enthalpy grids).
TEST_F(MatrixKeyboard, TabWalksARowOnIntoItsPhaseAndUsageAndBack)
{
    using W = Input_Data;
    auto coefficients = [](int row, int n) {
        std::vector<WalkCell> cells;
        for (int c = 0; c < n; ++c)
            cells.push_back({&W::Chem_PQR_Grid, row, c});
        return cells;
    };
    struct Case {
        const char* name;
        Road road;
        bool tickTemperature;
        int row;
        std::function<std::vector<WalkCell>()> between; // after the coefficients, before the phase
    };
    const Case cases[] = {
        {"a component after New", Road::New, false, 2, [] { return std::vector<WalkCell>{}; }},
        {"a species after New with dH shown", Road::New, true, 5,
         [] { return std::vector<WalkCell>{{&W::Chem_DHT_Grid, 5, 0}, {&W::Chem_DHT_Grid, 5, 1}}; }},
        {"a surface component after Open", Road::Open, false, 4,
         [] {
             std::vector<WalkCell> cells{{&W::Chem_Q1Q2_Grid, 4, 0}}; // its Q1 and Q2 are grey
             for (int c = 0; c < input().Chem_Ion_Grid->cols(); ++c)
                 cells.push_back({&W::Chem_Ion_Grid, 4, c});
             return cells;
         }},
        {"a species after Open", Road::Open, false, 5,
         [] { return std::vector<WalkCell>{{&W::Chem_DHT_Grid, 5, 0}, {&W::Chem_DHT_Grid, 5, 1}}; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        take(k.road);
        Input_Data& w = input();
        if (k.tickTemperature)
            ASSERT_NO_FATAL_FAILURE(tickTemperatureByKeys(w));
        std::vector<WalkCell> tour{{&W::Chem_MX_Grid, k.row, 1}, {&W::Chem_MX_Grid, k.row, 2}};
        for (const WalkCell& c : coefficients(k.row, 3))
            tour.push_back(c);
        for (const WalkCell& c : k.between())
            tour.push_back(c);
        tour.push_back({&W::Chem_Properties_Grid, k.row, 0});
        tour.push_back({&W::Chem_Properties_Grid, k.row, 1});

        auto expectAt = [&](const WalkCell& at, const std::string& step) {
            SCOPED_TRACE(step + " to " + cellName(w, at));
            platform::FlexGrid* grid = w.*at.grid;
            EXPECT_EQ(grid->row(), at.row) << grid->objectName().toStdString();
            EXPECT_EQ(grid->col(), at.col) << grid->objectName().toStdString();
            QWidget* f = focus();
            if (grid == w.Chem_Properties_Grid) {
                EXPECT_EQ(f, grid) << "the focus is on " << nameOf(f);
                QComboBox* list = at.col == 0 ? w.GridCombo1 : w.GridCombo2;
                EXPECT_EQ(shownEditors(), std::vector<QWidget*>{list}) << shownNames();
            } else {
                EXPECT_TRUE(f == grid || f == textEditorOf(w, grid)) << "the focus is on " << nameOf(f);
                EXPECT_LE(shownEditors().size(), 1u) << shownNames();
            }
            for (platform::FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Properties_Grid})
                EXPECT_EQ(g->topRow(), 2) << g->objectName().toStdString() << " scrolled";
        };
        clickCell(w.Chem_MX_Grid, k.row, 1);
        expectAt(tour.front(), "a click on the name");
        for (std::size_t i = 1; i < tour.size(); ++i) {
            press(Qt::Key_Tab);
            expectAt(tour[i], "Tab " + std::to_string(i));
        }
        press(Qt::Key_Tab);
        expectAt({&W::Chem_MX_Grid, k.row + 1, 1}, "Tab from the usage");
        for (std::size_t i = tour.size(); i-- > 0;) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            expectAt(tour[i], "Shift+Tab back");
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Right from the last cell before the phase goes into the phase, then the usage; Left goes
// back the same way, into the cell before the phase. A phase picked from its list with the
// keys, Tab goes on to the row's usage; a usage picked, Tab goes to the next row's name.
TEST_F(MatrixKeyboard, ArrowsAndPicksCrossIntoThePhaseAndUsage)
{
    using W = Input_Data;
    struct Case {
        const char* name;
        Road road;
        int row;
        WalkCell before; // the row's last cell before its phase
    };
    const Case cases[] = {
        {"a component after New", Road::New, 3, {&W::Chem_PQR_Grid, 3, 2}},
        {"a species after Open", Road::Open, 6, {&W::Chem_DHT_Grid, 6, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        take(k.road);
        Input_Data& w = input();
        platform::FlexGrid* before = w.*k.before.grid;
        platform::FlexGrid* props = w.Chem_Properties_Grid;
        clickCell(before, k.row, k.before.col);
        if (focus() != before) {
            // An editor opened there: Left and Right act in its text, Tab leaves it.
            press(Qt::Key_Tab);
        } else {
            press(Qt::Key_Right);
        }
        EXPECT_EQ(focus(), props) << "the focus is on " << nameOf(focus());
        EXPECT_EQ(props->row(), k.row);
        EXPECT_EQ(props->col(), 0);
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo1}) << shownNames();
        press(Qt::Key_Right);
        EXPECT_EQ(props->col(), 1);
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo2}) << shownNames();
        press(Qt::Key_Right); // the row's last cell: it stays
        EXPECT_EQ(props->row(), k.row);
        EXPECT_EQ(props->col(), 1);
        press(Qt::Key_Left);
        EXPECT_EQ(props->col(), 0);
        press(Qt::Key_Left);
        EXPECT_EQ(before->row(), k.row);
        EXPECT_EQ(before->col(), k.before.col);
        EXPECT_TRUE(focus() == before || focus() == textEditorOf(w, before)) << "the focus is on " << nameOf(focus());
        EXPECT_TRUE(w.GridCombo1->isHidden());

        // Into the phase again, its list opened by F4 and its entry below picked by Enter.
        press(Qt::Key_Tab);
        ASSERT_EQ(props->row(), k.row);
        ASSERT_EQ(props->col(), 0);
        press(Qt::Key_F4);
        ASSERT_TRUE(w.GridCombo1->view()->isVisible());
        press(Qt::Key_Down); // Gas
        press(Qt::Key_Return);
        EXPECT_EQ(props->textMatrix(k.row, 0), QStringLiteral("Gas"));
        EXPECT_EQ(focus(), props) << "the focus is on " << nameOf(focus());
        press(Qt::Key_Tab);
        EXPECT_EQ(props->row(), k.row) << "Tab goes on from the row picked on";
        EXPECT_EQ(props->col(), 1);
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo2}) << shownNames();
        press(Qt::Key_F4);
        ASSERT_TRUE(w.GridCombo2->view()->isVisible());
        press(Qt::Key_Return);
        EXPECT_EQ(props->textMatrix(k.row, 1), QStringLiteral("Use"));
        press(Qt::Key_Tab);
        EXPECT_EQ(w.Chem_MX_Grid->row(), k.row + 1);
        EXPECT_EQ(w.Chem_MX_Grid->col(), 1);
        EXPECT_EQ(focus(), w.GridText1) << "the focus is on " << nameOf(focus());
        for (platform::FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, props})
            EXPECT_EQ(g->topRow(), 2) << g->objectName().toStdString() << " scrolled";
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// After New or Open, from "Use Temperature Dependent Constants" (ticked by Alt+A after
// New), any number of Shift+Tab or Tab and then Tab: no matrix grid scrolls, and a grid the keys
// enter stands on a row in view, the first row, with the focus on it or on its editor.
TEST_F(MatrixKeyboard, KeysEnteringARowGridAfterNewOrOpenStandOnARowInView)
{
    for (Road road : kRoads) {
        for (const bool back : {true, false}) {
            for (int n = 1; n <= 8; ++n) {
                SCOPED_TRACE(std::string(roadName(road)) + ", " + std::to_string(n) + (back ? " Shift+Tab" : " Tab"));
                take(road);
                Input_Data& w = input();
                // Every text grid's current cell, from which its keys go on, is on a row in view.
                for (platform::FlexGrid* g : rowGrids(w))
                    if (g != w.Chem_Properties_Grid)
                        EXPECT_TRUE(g->row() >= 2 && g->rowIsVisible(g->row()))
                            << g->objectName().toStdString() << " stands on row " << g->row();
                ASSERT_NO_FATAL_FAILURE(tickTemperatureByKeys(w));
                for (int i = 0; i <= n; ++i) {
                    const bool tab = i == n || !back;
                    press(tab ? Qt::Key_Tab : Qt::Key_Backtab, tab ? Qt::NoModifier : Qt::ShiftModifier);
                    const std::string step = "key " + std::to_string(i + 1) + ", the focus on " + nameOf(focus());
                    for (platform::FlexGrid* g : rowGrids(w))
                        if (g->isVisible())
                            EXPECT_EQ(g->topRow(), 2) << step << ": " << g->objectName().toStdString() << " scrolled";
                    for (platform::FlexGrid* g : rowGrids(w)) {
                        if (focus() == g || (focus() && focus() == textEditorOf(w, g))) {
                            EXPECT_GE(g->row(), 2) << step;
                            EXPECT_TRUE(g->rowIsVisible(g->row())) << step << ": row " << g->row();
                        }
                    }
                }
            }
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}
