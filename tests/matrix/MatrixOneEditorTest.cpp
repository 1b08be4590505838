// One matrix editor at a time, and every value typed kept: a click anywhere outside the edited
// cell writes it as Enter does, an editor left for another grid or control is written and
// hidden, and Tab, Shift+Tab and the arrows walk a row cell by cell across the grids. Each is
// tried right after File > Open (no tab visited) and after File > New.
#include "OpenedMatrixFixture.h"
#include "platform/Twips.h"

#include <string>

namespace {

using platform::FlexGrid;

class OneEditor : public OpenedMatrix {
protected:
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pressWhereFocused(key, modifiers);
    }
};

// A cell of a grid, named by the grid's member, as the window keeps its grids.
struct GridCell {
    FlexGrid* Input_Data::*grid;
    QLineEdit* Input_Data::*editor;
    int row, col;
};

} // namespace

// A value typed, then a click on a heading, a row number or the grid's merged title: the
// value is written as Enter writes it, and the editor that opens again shows it.
TEST_F(OneEditor, AClickOnAHeadingOrRowNumberWritesTheValueTyped)
{
    struct Case {
        const char* what;
        GridCell cell;
        const char* typed;
        const char* stored;
        int clickRow, clickCol;
    };
    const Case cases[] = {
        {"log B, then its heading", {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 2}, "11.5", "11.5", 1, 2},
        {"log B, then its row number", {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 2}, "11.50", "11.5", 5, 0},
        {"a name, then the title", {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 6, 1}, "Kx", "Kx", 0, 1},
        {"a coefficient, then its heading", {&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 5, 1}, "2.5", "2.5", 1, 1},
        {"a coefficient, then the title", {&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 6, 0}, "-2", "-2", 0, 0},
        {"a plane charge, then its heading", {&Input_Data::Chem_Q1Q2_Grid, &Input_Data::GridText3, 7, 0}, "0.5", "0.5", 1, 0},
        {"a charge, then its heading", {&Input_Data::Chem_Ion_Grid, &Input_Data::GridText4, 2, 0}, "2", "2", 1, 0},
        {"a dH, then its heading", {&Input_Data::Chem_DHT_Grid, &Input_Data::GridText5, 5, 0}, "-12.5", "-12.5", 1, 0},
    };
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            FlexGrid* grid = w.*c.cell.grid;
            QLineEdit* editor = w.*c.cell.editor;
            if (!grid->isVisible())
                continue; // a new problem shows no surface, ion or enthalpy grid
            clickCell(grid, c.cell.row, c.cell.col);
            ASSERT_TRUE(editor->isVisible());
            ASSERT_EQ(QApplication::focusWidget(), editor) << focusName();
            typeWhereFocused(QString::fromLatin1(c.typed));
            ASSERT_EQ(editor->text(), QString::fromLatin1(c.typed));
            clickCell(grid, c.clickRow, c.clickCol);
            EXPECT_EQ(grid->textMatrix(c.cell.row, c.cell.col).toStdString(), c.stored);
            if (editor->isVisible())
                EXPECT_EQ(editor->text().toStdString(), c.stored) << "the editor shows the value written";
            EXPECT_LE(shownEditors().size(), 1u) << shownNames();
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// "Kx" typed into the name editor that New or Open leaves open, then a click on a coefficient:
// the name is written, one editor shows, and a later heading click keeps it. The same from
// the coefficient to a name.
TEST_F(OneEditor, AClickInAnotherGridWritesTheEditorShownAndClosesIt)
{
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        ASSERT_EQ(QApplication::focusWidget(), w.GridText1) << focusName();
        typeWhereFocused(QStringLiteral("Kx"));
        clickCell(w.Chem_PQR_Grid, 5, 0);
        EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 1), QStringLiteral("Kx"));
        EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(1, 0), QStringLiteral("Kx")) << "the component's heading, as after Enter";
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridText2}) << shownNames();
        clickCell(w.Chem_MX_Grid, 1, 2);
        EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 1), QStringLiteral("Kx"));

        clickCell(w.Chem_PQR_Grid, 6, 2);
        typeWhereFocused(QStringLiteral("3"));
        clickCell(w.Chem_MX_Grid, 6, 1);
        EXPECT_EQ(w.Chem_PQR_Grid->textMatrix(6, 2), QStringLiteral("3"));
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridText1}) << shownNames();

        // A phase cell: its list alone shows.
        typeWhereFocused(QStringLiteral("Fe+3"));
        clickCell(w.Chem_Properties_Grid, 6, 0);
        EXPECT_EQ(w.Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("Fe+3"));
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo1}) << shownNames();
        // And back: the list closes as the name editor opens.
        clickCell(w.Chem_MX_Grid, 7, 1);
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridText1}) << shownNames();
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// Shift+Tab from the first row's name leaves the matrix for the control before it, the property
// grid, on the first row's usage: the name typed is written and its editor hidden.
TEST_F(OneEditor, AnEditorLeftForAnotherControlIsWrittenAndHidden)
{
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        ASSERT_EQ(QApplication::focusWidget(), w.GridText1) << focusName();
        typeWhereFocused(QStringLiteral("Na+"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(QApplication::focusWidget(), w.GridText1);
        EXPECT_EQ(w.Chem_MX_Grid->textMatrix(2, 1), QStringLiteral("Na+"));
        EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo2}) << shownNames();
        EXPECT_EQ(w.Chem_Properties_Grid->row(), 2);
    }
}

// Tab walks a row cell by cell across the grids to its phase and usage, on to the next row's
// name, and Shift+Tab
// walks it back, into the row above from a name; the current cell of every grid it passes is
// on that row, no grid scrolls, and one editor shows at a time with the focus.
TEST_F(OneEditor, TabAndShiftTabWalkARowAcrossTheGrids)
{
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        const bool opened = road == Road::Open;
        // Component row 2 (H+), species row 5 (HCO3-): the cells Tab visits, in order.
        std::vector<GridCell> row2 = {{&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 2, 1},
                                      {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 2, 2}};
        std::vector<GridCell> row5 = {{&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 1},
                                      {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 2}};
        for (int c = 0; c < 3; ++c) {
            row2.push_back({&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 2, c});
            row5.push_back({&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 5, c});
        }
        if (opened) {
            for (int c = 0; c < w.Chem_Ion_Grid->cols(); ++c)
                row2.push_back({&Input_Data::Chem_Ion_Grid, &Input_Data::GridText4, 2, c});
            for (int c = 0; c < 2; ++c)
                row5.push_back({&Input_Data::Chem_DHT_Grid, &Input_Data::GridText5, 5, c});
        }
        // The lists over the phase and usage take no focus: it stays on their grid.
        for (int c = 0; c < 2; ++c) {
            row2.push_back({&Input_Data::Chem_Properties_Grid, nullptr, 2, c});
            row5.push_back({&Input_Data::Chem_Properties_Grid, nullptr, 5, c});
        }
        auto expectAt = [&](const GridCell& at, const std::string& step) {
            SCOPED_TRACE(step);
            FlexGrid* grid = w.*at.grid;
            QLineEdit* editor = at.editor ? w.*at.editor : nullptr;
            EXPECT_EQ(grid->row(), at.row) << grid->objectName().toStdString();
            EXPECT_EQ(grid->col(), at.col) << grid->objectName().toStdString();
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == grid || (editor && focus == editor)) << focusName() << " has the focus";
            EXPECT_LE(shownEditors().size(), 1u) << shownNames();
            if (editor && editor->isVisible())
                EXPECT_EQ(focus, editor) << focusName();
            for (FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Properties_Grid})
                EXPECT_EQ(g->topRow(), 2) << g->objectName().toStdString() << " scrolled";
        };
        for (const std::vector<GridCell>* tour : {&row2, &row5}) {
            const int r = tour->front().row;
            clickCell(w.Chem_MX_Grid, r, 1);
            expectAt(tour->front(), "a click on the name");
            for (std::size_t i = 1; i < tour->size(); ++i) {
                press(Qt::Key_Tab);
                expectAt((*tour)[i], "Tab to cell " + std::to_string(i));
            }
            press(Qt::Key_Tab);
            expectAt({&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, r + 1, 1}, "Tab to the next row");
            for (std::size_t i = tour->size(); i-- > 0;) {
                press(Qt::Key_Backtab, Qt::ShiftModifier);
                expectAt((*tour)[i], "Shift+Tab to cell " + std::to_string(i));
            }
        }
        // From species row 5's name, Shift+Tab goes to the last cell of row 4 (the surface
        // component SOH), its usage, and on back to its phase, then its ion parameters where
        // they show, else its coefficients.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        expectAt({&Input_Data::Chem_Properties_Grid, nullptr, 4, 1}, "row 4's usage");
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        expectAt({&Input_Data::Chem_Properties_Grid, nullptr, 4, 0}, "row 4's phase");
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        if (opened)
            expectAt({&Input_Data::Chem_Ion_Grid, &Input_Data::GridText4, 4, w.Chem_Ion_Grid->cols() - 1}, "row 4");
        else
            expectAt({&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 4, 2}, "row 4");
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// After New or Open: the first name, Tab to its log B (no editor), Tab, Down: the coefficient
// grid's current cell is on row 3, the row below, and nothing scrolls. Left from the first
// coefficient goes back to the log B; Right from the last goes into the next grid on the row,
// the ion grid after Open, the phase after New.
TEST_F(OneEditor, ArrowsAfterTabStayOnTheRow)
{
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.Chem_PQR_Grid) << focusName();
        press(Qt::Key_Down);
        EXPECT_EQ(w.Chem_PQR_Grid->row(), 3);
        EXPECT_EQ(w.Chem_PQR_Grid->col(), 0);
        for (FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Properties_Grid})
            EXPECT_EQ(g->topRow(), 2) << g->objectName().toStdString();
        press(Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), w.Chem_MX_Grid) << focusName();
        EXPECT_EQ(w.Chem_MX_Grid->row(), 3);
        EXPECT_EQ(w.Chem_MX_Grid->col(), 2);
        EXPECT_EQ(NoComp, 3) << "no component toggled";

        // Row 3's last coefficient (a component's: no editor), then Right.
        clickCell(w.Chem_PQR_Grid, 3, 2);
        ASSERT_EQ(QApplication::focusWidget(), w.Chem_PQR_Grid) << focusName();
        press(Qt::Key_Right);
        if (road == Road::Open) {
            EXPECT_EQ(w.Chem_Ion_Grid->row(), 3);
            EXPECT_EQ(w.Chem_Ion_Grid->col(), 0);
            EXPECT_EQ(QApplication::focusWidget(), w.GridText4) << focusName();
            EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridText4}) << shownNames();
        } else {
            // No optional grid is shown: the row's phase follows.
            EXPECT_EQ(w.Chem_Properties_Grid->row(), 3);
            EXPECT_EQ(w.Chem_Properties_Grid->col(), 0);
            EXPECT_EQ(QApplication::focusWidget(), w.Chem_Properties_Grid) << focusName();
            EXPECT_EQ(shownEditors(), std::vector<QWidget*>{w.GridCombo1}) << shownNames();
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// A usage list shown over its cell offers the optimisation's usages as soon as Optimisation
// is ticked, and only "Use" and "Not Use" once it is unticked.
TEST_F(OneEditor, AUsageListShownFollowsTheOptimisationBox)
{
    for (Road road : kRoads) {
        SCOPED_TRACE(roadName(road));
        take(road);
        Input_Data& w = input();
        ASSERT_FALSE(w.Optim_chk->isChecked());
        clickCell(w.Chem_Properties_Grid, 5, 1);
        ASSERT_TRUE(w.GridCombo2->isVisible());
        auto entries = [&] {
            QStringList list;
            for (int i = 0; i < w.GridCombo2->count(); ++i)
                list << w.GridCombo2->itemText(i);
            return list.join(u'|').toStdString();
        };
        EXPECT_EQ(entries(), "Use|Not Use");
        clickFromWindowSystem(w.Optim_chk, QPointF(8, w.Optim_chk->height() / 2.0));
        ASSERT_TRUE(w.Optim_chk->isChecked());
        ASSERT_TRUE(w.GridCombo2->isVisible());
        EXPECT_EQ(entries(), "Use|Not Use|Optimise logB");
        EXPECT_EQ(w.GridCombo2->currentText(), QStringLiteral("Use"));
        clickFromWindowSystem(w.Optim_chk, QPointF(8, w.Optim_chk->height() / 2.0));
        EXPECT_EQ(entries(), "Use|Not Use");
    }
}

// Every text editor lies inside its cell's grid lines: the line below the cell and the one at
// its right stay in sight while it is edited. The phase and usage lists, as wide as their cells,
// leave the line below in sight.
TEST_F(OneEditor, AnEditorLeavesItsCellsGridLinesInSight)
{
    const GridCell cells[] = {{&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 1},
                              {&Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 5, 2},
                              {&Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 5, 1},
                              {&Input_Data::Chem_Q1Q2_Grid, &Input_Data::GridText3, 7, 0},
                              {&Input_Data::Chem_Ion_Grid, &Input_Data::GridText4, 2, 0},
                              {&Input_Data::Chem_DHT_Grid, &Input_Data::GridText5, 5, 1}};
    take(Road::Open);
    Input_Data& w = input();
    for (const GridCell& c : cells) {
        FlexGrid* grid = w.*c.grid;
        QLineEdit* editor = w.*c.editor;
        SCOPED_TRACE(grid->objectName().toStdString());
        clickCell(grid, c.row, c.col);
        ASSERT_TRUE(editor->isVisible());
        const QRect cell = grid->cellRect(c.row, c.col).translated(grid->pos());
        const QRect inside(cell.topLeft(), cell.size() - QSize(1, 1));
        EXPECT_TRUE(inside.contains(editor->geometry()))
            << "cell " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height() << ", editor "
            << editor->x() << "," << editor->y() << " " << editor->width() << "x" << editor->height();
        EXPECT_GT(editor->height(), cell.height() / 2);
    }
    for (int col : {0, 1}) {
        QComboBox* list = col == 0 ? w.GridCombo1 : w.GridCombo2;
        SCOPED_TRACE(list->objectName().toStdString());
        clickCell(w.Chem_Properties_Grid, 4, col);
        ASSERT_TRUE(list->isVisible());
        const QRect cell = w.Chem_Properties_Grid->cellRect(4, col).translated(w.Chem_Properties_Grid->pos());
        EXPECT_EQ(list->y(), cell.y());
        EXPECT_LT(list->geometry().bottom(), cell.bottom()) << "the list reaches the line below its cell";
    }
}
