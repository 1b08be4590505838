// Every grid's floating text editor, however it comes to a cell (a click, a key on the grid, the
// Enter walk from the cell before), holds the cell's whole text selected with its start in
// view: a long number is never shown by its tail, typing replaces the value instead of joining
// it, and Home, End and the arrows edit it. One row per grid of the program.
#include "GridWindowsFixture.h"

#include <functional>

namespace {

// A cell of a grid, with the editor laid over that grid; found by the controls' names.
struct Cell {
    const char* grid;
    const char* editor;
    int row, col;
};

struct GridCase {
    const char* name;
    Window window;
    Cell value;     // the cell that holds the long number
    Cell before;    // Enter in its editor walks on to `value`
    Cell keyFrom;   // a key on the grid from here moves to `value`
    int key;
    bool leftShown; // the window's write-back leaves the editor shown (else it closes it)
};

const GridCase kCases[] = {
    {"LogB", Window::Matrix, {"Chem_MX_Grid", "GridText1", 7, 2}, {"Chem_MX_Grid", "GridText1", 6, 2},
     {"Chem_MX_Grid", "GridText1", 6, 2}, Qt::Key_Down, true},
    {"Coefficient", Window::Matrix, {"Chem_PQR_Grid", "GridText2", 7, 1}, {"Chem_PQR_Grid", "GridText2", 6, 1},
     {"Chem_PQR_Grid", "GridText2", 6, 1}, Qt::Key_Down, true},
    {"PlaneCharge", Window::Matrix, {"Chem_Q1Q2_Grid", "GridText3", 7, 0}, {"Chem_Q1Q2_Grid", "GridText3", 6, 0},
     {"Chem_Q1Q2_Grid", "GridText3", 6, 0}, Qt::Key_Down, true},
    {"Charge", Window::Matrix, {"Chem_Ion_Grid", "GridText4", 3, 0}, {"Chem_Ion_Grid", "GridText4", 2, 0},
     {"Chem_Ion_Grid", "GridText4", 2, 0}, Qt::Key_Down, true},
    {"Enthalpy", Window::Matrix, {"Chem_DHT_Grid", "GridText5", 7, 1}, {"Chem_DHT_Grid", "GridText5", 6, 1},
     {"Chem_DHT_Grid", "GridText5", 6, 1}, Qt::Key_Down, true},
    // Component 2 by constant volume additions: Tc, then the burette's Tc; the rows between grey.
    {"Concentration", Window::Concentrations, {"ConcMSFlex", "ConcText", 4, 2}, {"ConcMSFlex", "ConcText", 1, 2},
     {"ConcMSFlex", "ConcText", 3, 2}, Qt::Key_Down, false},
    {"IrregularConcentration", Window::Concentrations, {"ConcIrMSFlex", "ConcIrText", 1, 2},
     {"ConcIrMSFlex", "ConcIrText", 0, 2}, {"ConcIrMSFlex", "ConcIrText", 0, 2}, Qt::Key_Down, false},
    // Surface 1 constant, surface 2 irregular; the Enter tour comes back to surface 1 from
    // surface 2's last capacitance row.
    {"SurfaceConcentration", Window::Surfaces, {"SolConMsflex", "SolConText", 1, 1}, {"ElekMSFlex", "ElekText", 2, 2},
     {"SolConMsflex", "SolConText", 1, 2}, Qt::Key_Left, false},
    {"IrregularSurfaceConcentration", Window::Surfaces, {"SolConIrMsflex", "SolConIrText", 1, 3},
     {"SolConIrMsflex", "SolConIrText", 0, 3}, {"SolConIrMsflex", "SolConIrText", 0, 3}, Qt::Key_Down, false},
    // Under CCM, C2 is grey: Enter from C1 and Down from C2 reach the surface area.
    {"Capacitance", Window::Surfaces, {"ElekMSFlex", "ElekText", 2, 1}, {"ElekMSFlex", "ElekText", 0, 1},
     {"ElekMSFlex", "ElekText", 1, 1}, Qt::Key_Down, false},
    {"MeasuredForTheFit", Window::Optimisation, {"OptDataMSFlex", "OptDataText", 3, 1},
     {"OptDataMSFlex", "OptDataText", 2, 1}, {"OptDataMSFlex", "OptDataText", 2, 1}, Qt::Key_Down, false},
    {"MeasuredOnTheChart", Window::MeasuredData, {"UserDataMSFlex", "GridTextData", 2, 1},
     {"UserDataMSFlex", "GridTextData", 1, 1}, {"UserDataMSFlex", "GridTextData", 1, 1}, Qt::Key_Down, false},
    {"MolWeight", Window::MolWeights, {"Molweightgrid", "MolText", 2, 2}, {"Molweightgrid", "MolText", 1, 2},
     {"Molweightgrid", "MolText", 1, 2}, Qt::Key_Down, false},
};

const QString kLong = QStringLiteral("-7.2345678901");

void PrintTo(const GridCase& k, std::ostream* out) { *out << k.name; }

} // namespace

class EveryGridEditor : public GridWindowsTest, public ::testing::WithParamInterface<GridCase> {
protected:
    static platform::FlexGrid* grid(const Cell& c) { return find<platform::FlexGrid>(c.grid); }
    static QLineEdit* editor(const Cell& c) { return find<QLineEdit>(c.editor); }
    static QString text(const Cell& c) { return grid(c)->textMatrix(c.row, c.col); }
    static void put(const Cell& c, const QString& t) { grid(c)->setTextMatrix(c.row, c.col, t); }
    static void clickOn(const Cell& c) { clickCell(grid(c), c.row, c.col); }

    // The editor is over `c` with the whole of `whole` selected and its start in view.
    static void expectWholeSelected(const Cell& c, const QString& whole, const char* how)
    {
        SCOPED_TRACE(how);
        QLineEdit* e = editor(c);
        ASSERT_TRUE(e->isVisible());
        ASSERT_EQ(grid(c)->row(), c.row);
        ASSERT_EQ(grid(c)->col(), c.col);
        EXPECT_EQ(e->text().toStdString(), whole.toStdString());
        EXPECT_EQ(e->selectedText().toStdString(), whole.toStdString());
        EXPECT_EQ(e->cursorPosition(), 0) << "the start of the text in view";
    }
};

TEST_P(EveryGridEditor, HoldsTheWholeValueSelectedAndTypingReplacesIt)
{
    const GridCase& k = GetParam();
    open(k.window);
    ASSERT_TRUE(grid(k.value) && editor(k.value) && grid(k.before) && grid(k.keyFrom));
    put(k.before, QStringLiteral("20"));
    put(k.value, kLong);

    // A click.
    clickOn(k.value);
    expectWholeSelected(k.value, kLong, "a click");
    type(editor(k.value), QStringLiteral("12.3456"));
    EXPECT_EQ(editor(k.value)->text().toStdString(), "12.3456");
    clickOn(k.before);
    EXPECT_EQ(text(k.value).toStdString(), "12.3456");
    expectWholeSelected(k.before, QStringLiteral("20"), "a click on the cell before");

    // The Enter walk.
    put(k.value, kLong);
    key(editor(k.before), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(text(k.before).toStdString(), "20");
    expectWholeSelected(k.value, kLong, "Enter");
    type(editor(k.value), QStringLiteral("7"));
    EXPECT_EQ(editor(k.value)->text().toStdString(), "7");
    clickOn(k.before);
    EXPECT_EQ(text(k.value).toStdString(), "7");

    // A key on the grid.
    put(k.value, kLong);
    clickOn(k.keyFrom);
    grid(k.keyFrom)->setFocus();
    key(grid(k.keyFrom), k.key);
    expectWholeSelected(k.value, kLong, "a key on the grid");

    // Home, End and the arrows edit the value.
    QLineEdit* e = editor(k.value);
    key(e, Qt::Key_End);
    type(e, QStringLiteral("2"));
    EXPECT_EQ(e->text().toStdString(), "-7.23456789012");
    key(e, Qt::Key_Home);
    key(e, Qt::Key_Right);
    type(e, QStringLiteral("1"));
    EXPECT_EQ(e->text().toStdString(), "-17.23456789012");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// The window writes an editor back where the keyboard goes away from it for a while (a
// calculation's checks, the add-in's Create, the focus gone to a message box or another window:
// each runs the grid's leave handler). The value typed before is then in its cell, and a value
// typed next lands there too: in the editor the write-back left shown, where Enter writes it,
// also the value the editor opened on; or, where the write-back closed the editor, in the
// editor of the cell entered again.
TEST_P(EveryGridEditor, AValueTypedBeforeAWriteBackAndTheNextValueTypedLandInTheCell)
{
    const GridCase& k = GetParam();
    open(k.window);
    ASSERT_TRUE(grid(k.value) && editor(k.value) && grid(k.before));
    put(k.before, QStringLiteral("20")); // the values by point run from point 1 without a gap
    put(k.value, QStringLiteral("20"));
    clickOn(k.value);
    QLineEdit* e = editor(k.value);
    ASSERT_TRUE(e->isVisible());
    type(e, QStringLiteral("5"));
    ASSERT_TRUE(grid(k.value)->onLeaveCell);
    grid(k.value)->onLeaveCell();
    EXPECT_EQ(text(k.value).toStdString(), "5") << "the write-back wrote nothing";
    EXPECT_EQ(e->isVisible(), k.leftShown) << "the write-back " << (k.leftShown ? "closed" : "left shown") << " the editor";
    if (e->isVisible()) {
        key(e, Qt::Key_Backspace, QStringLiteral("\b"));
        type(e, QStringLiteral("20"));
    } else {
        clickOn(k.value);
        expectWholeSelected(k.value, QStringLiteral("5"), "the cell entered again");
        type(e, QStringLiteral("7"));
    }
    key(e, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(text(k.value).toStdString(), k.leftShown ? "20" : "7");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, EveryGridEditor, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });
