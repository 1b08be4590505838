// The data grids' floating editors, right after File > Open (no tab visited before) and after
// File > New: a value typed goes into the cell the editor was opened on and nowhere else; a
// click on a heading, a point number or the tab shown commits it; a key, a scroll, "Empty",
// "Clear grid", a row operation, New or Open invents, moves or brings back no value.
#include "../files/DataGridsFixture.h"

#include "platform/UpDownControl.h"

#include <QRadioButton>

namespace {

struct Cell {
    int row, col;
};

struct HeadingCase {
    const char* name;
    DataGrid where;
    Cell cell;
    Cell heading; // a heading, a row or point number of the same grid
    const char* typed;
    const char* stored;
};

const HeadingCase kHeadingCases[] = {
    {"ComponentTc", {"ConcMSFlex", "ConcText", 2}, {1, 2}, {1, 0}, "12.5", "12.5"},
    {"IrregularPoint", {"ConcIrMSFlex", "ConcIrText", 2}, {3, 2}, {3, 1}, "7.5", "7.5"},
    {"SolidConcentration", {"SolConMsflex", "SolConText", 3}, {1, 1}, {2, 0}, "3.3", "3.3"},
    {"Capacitance", {"ElekMSFlex", "ElekText", 3}, {0, 1}, {2, 0}, "1.7", "1.7"},
    {"MeasuredForTheFit", {"OptDataMSFlex", "OptDataText", 5}, {2, 1}, {2, 0}, "9.25", "9.25"},
    {"MeasuredForTheFitHeading", {"OptDataMSFlex", "OptDataText", 5}, {4, 1}, {0, 1}, "8", "8"},
    {"MolWeight", {"Molweightgrid", "MolText", -1}, {4, 2}, {0, 2}, "316", "316"},
    {"MolWeightRowNumber", {"Molweightgrid", "MolText", -1}, {2, 2}, {5, 0}, "44.01", "44.01"},
    {"MeasuredOnTheChart", {"UserDataMSFlex", "GridTextData", -1}, {1, 2}, {0, 2}, "1.25", "1.25"},
    {"MeasuredOnTheChartRowNumber", {"UserDataMSFlex", "GridTextData", -1}, {3, 1}, {7, 0}, "2E-3", "0.002"},
};

void PrintTo(const HeadingCase& k, std::ostream* out) { *out << k.name; }

class DataEditors : public DataGridsTest {};
class DataEditorHeadingClick : public DataGridsTest, public ::testing::WithParamInterface<HeadingCase> {};

} // namespace

// A click anywhere outside the cell being edited commits the editor as Enter does, and then
// does what it does: nothing else changes.
TEST_P(DataEditorHeadingClick, CommitsTheTypedValueIntoItsCell)
{
    const HeadingCase& k = GetParam();
    open(writeProblem(QStringLiteral("problem.cti")));
    showWindowOf(k.where);
    platform::FlexGrid* g = grid(k.where);
    ASSERT_TRUE(g && editor(k.where));
    const QStringList before = texts(g);

    clickCell(g, k.cell.row, k.cell.col);
    ASSERT_TRUE(editor(k.where)->isVisible());
    typeHere(QString::fromLatin1(k.typed));
    clickCell(g, k.heading.row, k.heading.col);

    QStringList expected = before;
    expected[k.cell.row * g->cols() + k.cell.col] = QString::fromLatin1(k.stored);
    EXPECT_EQ(changes(g, expected, texts(g)), QStringList());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryDataGrid, DataEditorHeadingClick, ::testing::ValuesIn(kHeadingCases),
                         [](const ::testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// After a scroll, a click on a point number and a key on the grid write nothing: no row label
// becomes a value.
TEST_F(DataEditors, AKeyAfterAScrollWritesNothing)
{
    open(writeProblem(QStringLiteral("problem.cti")));
    showTab(2);
    platform::FlexGrid* g = input->ConcIrMSFlex;
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up}) {
        const QStringList before = texts(g);
        g->verticalScrollBar()->setValue(80);
        QApplication::processEvents();
        clickCell(g, 89, 1);
        pressHere(key);
        EXPECT_EQ(changes(g, before, texts(g)), QStringList()) << key;
        g->verticalScrollBar()->setValue(0);
    }

    showMeasuredDataWindow();
    platform::FlexGrid* data = win<UserData>().UserDataMSFlex;
    const QStringList before = texts(data);
    data->verticalScrollBar()->setValue(64);
    QApplication::processEvents();
    clickCell(data, 65, 0);
    pressHere(Qt::Key_End);
    pressHere(Qt::Key_PageDown);
    EXPECT_EQ(changes(data, before, texts(data)), QStringList());
}

// An editor moves with its cell when the grid scrolls, or is committed and hidden when its cell
// leaves the view; what is typed then never lands in another row.
TEST_F(DataEditors, AnEditorFollowsItsCellOrClosesWhenTheCellScrollsAway)
{
    open(writeProblem(QStringLiteral("problem.cti")));
    showWindowOf({"Molweightgrid", "MolText", -1});
    DuctrelInput& addin = win<DuctrelInput>();
    platform::FlexGrid* g = addin.Molweightgrid;
    const QStringList before = texts(g);

    clickCell(g, 4, 2);
    g->verticalScrollBar()->setValue(g->verticalScrollBar()->value() + 10);
    QApplication::processEvents();
    EXPECT_FALSE(addin.MolText->isVisible()) << "the editor of a row out of view";
    typeHere(QStringLiteral("316"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(changes(g, before, texts(g)), QStringList());

    g->verticalScrollBar()->setValue(0);
    clickCell(g, 4, 2);
    g->verticalScrollBar()->setValue(1);
    QApplication::processEvents();
    ASSERT_TRUE(addin.MolText->isVisible());
    const QRect cell = g->cellRect(4, 2).translated(g->pos());
    EXPECT_EQ(addin.MolText->geometry().topLeft(), cell.topLeft()) << "the editor stands on its cell";
    typeHere(QStringLiteral("316"));
    pressHere(Qt::Key_Return);
    QStringList expected = before;
    expected[4 * g->cols() + 2] = QStringLiteral("316");
    EXPECT_EQ(changes(g, expected, texts(g)), QStringList());
}

// A click on the tab already shown commits the editor and changes nothing else.
TEST_F(DataEditors, AClickOnTheShownTabCommitsTheEditor)
{
    struct Case {
        DataGrid where;
        Cell cell;
        const char* typed;
    };
    const Case cases[] = {
        {{"ConcIrMSFlex", "ConcIrText", 2}, {3, 2}, "1.25"},
        {{"ConcMSFlex", "ConcText", 2}, {1, 2}, "12.5"},
        {{"ElekMSFlex", "ElekText", 3}, {2, 1}, "20"},
        {{"OptDataMSFlex", "OptDataText", 5}, {4, 1}, "4.5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where.grid);
        open(writeProblem(QStringLiteral("problem.cti")));
        showWindowOf(k.where);
        platform::FlexGrid* g = grid(k.where);
        QStringList expected = texts(g);
        expected[k.cell.row * g->cols() + k.cell.col] = QString::fromLatin1(k.typed);
        clickCell(g, k.cell.row, k.cell.col);
        typeHere(QString::fromLatin1(k.typed));
        clickTab(k.where.tab);
        EXPECT_EQ(changes(g, expected, texts(g)), QStringList());
        EXPECT_FALSE(editor(k.where)->isVisible());
        // What is typed next reaches no cell.
        typeHere(QStringLiteral("7"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(changes(g, expected, texts(g)), QStringList());
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

// A click in the measured data changes no cell but the one edited; a key on the grid after a
// click on a point number writes nothing.
TEST_F(DataEditors, AClickInTheMeasuredDataWritesNoOtherPoint)
{
    open(writeProblem(QStringLiteral("problem.cti")));
    showTab(5);
    platform::FlexGrid* g = input->OptDataMSFlex;
    const QStringList before = texts(g);
    clickCell(g, 5, 1); // the empty point 5
    clickCell(g, 2, 1);
    clickCell(g, 4, 0);
    pressHere(Qt::Key_PageDown);
    pressHere(Qt::Key_End);
    g->verticalScrollBar()->setValue(0);
    clickCell(g, 6, 1);
    clickCell(g, 3, 0);
    EXPECT_EQ(changes(g, before, texts(g)), QStringList());
    EXPECT_EQ(g->textMatrix(1, 1), QStringLiteral("1.5"));
}

// Nothing typed into one problem, or dropped there, reaches the next: after Open of the same
// file, of another one, or after New.
TEST_F(DataEditors, NoTypedOrDroppedValueReachesTheNextProblem)
{
    const QString first = writeProblem(QStringLiteral("first.cti"));
    const QString second = writeProblem(QStringLiteral("second.cti"), false, 10);
    open(second);
    showTab(5);
    const QStringList secondAsOpened = texts(input->OptDataMSFlex);
    open(first);
    showTab(5);
    const QStringList firstAsOpened = texts(input->OptDataMSFlex);
    platform::FlexGrid* g = input->OptDataMSFlex;

    // An empty point clicked, the same file opened again, a data cell clicked.
    clickCell(g, 11, 1);
    open(first);
    showTab(5);
    clickCell(g, 2, 1);
    clickCell(g, 3, 1);
    EXPECT_EQ(changes(g, firstAsOpened, texts(g)), QStringList()) << "after the same file";

    // A value typed without Enter, another file opened, another point clicked.
    clickCell(g, 1, 1);
    typeHere(QStringLiteral("80.59"));
    open(second);
    showTab(5);
    clickCell(g, 3, 1);
    clickCell(g, 4, 1);
    EXPECT_EQ(changes(g, secondAsOpened, texts(g)), QStringList()) << "after another file";

    // A value typed without Enter, its column made "Empty": it is gone, here and in the next problems.
    open(first);
    showTab(5);
    clickCell(g, 12, 1);
    typeHere(QStringLiteral("4.4"));
    input->OptOptionB[5]->click(); // "Empty"
    EXPECT_EQ(g->textMatrix(12, 1), QString());
    input->OptOptionB[1]->click();
    clickCell(g, 2, 1);
    clickCell(g, 13, 1);
    for (int r = 1; r < g->rows(); ++r)
        ASSERT_EQ(g->textMatrix(r, 1), QString()) << "point " << r << " of the emptied column";
    fileNew();
    fileNew();
    input->Optim_chk->click();
    showTab(5);
    clickCell(g, 2, 1);
    clickCell(g, 12, 1);
    EXPECT_FALSE(texts(g).contains(QStringLiteral("4.4"))) << "after New";
    open(first);
    showTab(5);
    clickCell(g, 2, 1);
    clickCell(g, 12, 2);
    EXPECT_EQ(changes(g, firstAsOpened, texts(g)), QStringList()) << "after Open";

    // The same with the irregular values and the surface grids.
    open(first);
    showTab(2);
    clickCell(input->ConcIrMSFlex, 20, 2);
    typeHere(QStringLiteral("4.4"));
    showTab(3);
    clickCell(input->ElekMSFlex, 1, 1);
    typeHere(QStringLiteral("4.4"));
    fileNew();
    for (platform::FlexGrid* grid : {input->ConcMSFlex, input->ConcIrMSFlex, input->SolConMsflex, input->ElekMSFlex})
        EXPECT_FALSE(texts(grid).contains(QStringLiteral("4.4"))) << grid->objectName().toStdString();
    for (QLineEdit* e : {input->ConcText, input->ConcIrText, input->SolConText, input->SolConIrText, input->ElekText,
                         input->OptDataText})
        EXPECT_TRUE(e->text().isEmpty() && e->isHidden()) << e->objectName().toStdString();
}

// A new or opened problem's grids open at their first row.
TEST_F(DataEditors, ANewOrOpenedProblemOpensItsGridsAtTheirFirstRow)
{
    const QString path = writeProblem(QStringLiteral("problem.cti"), true);
    open(path);
    showTab(5);
    input->OptDataMSFlex->verticalScrollBar()->setValue(66);
    showTab(2);
    input->ConcIrMSFlex->verticalScrollBar()->setValue(50);
    showTab(3);
    input->SolConIrMsflex->verticalScrollBar()->setValue(40);
    fileNew();
    input->Optim_chk->click();
    showTab(5);
    EXPECT_EQ(input->OptDataMSFlex->topRow(), 1) << "after New";
    EXPECT_EQ(input->MSFlexConcShow->topRow(), 2);

    input->OptDataMSFlex->verticalScrollBar()->setValue(66);
    open(path);
    showTab(5);
    EXPECT_EQ(input->OptDataMSFlex->topRow(), 1) << "after Open";
    showTab(2);
    EXPECT_EQ(input->ConcIrMSFlex->topRow(), 0);
    input->ConcIrMSFlex->verticalScrollBar()->setValue(50);
    showTab(3);
    input->SolConIrMsflex->verticalScrollBar()->setValue(40);
    open(path);
    showTab(2);
    EXPECT_EQ(input->ConcIrMSFlex->topRow(), 0);
    showTab(3);
    EXPECT_EQ(input->SolConIrMsflex->topRow(), 0);
}

// "Clear grid" leaves every cell it clears empty, the one the editor was on too.
TEST_F(DataEditors, ClearGridLeavesOnlyEmptyCells)
{
    struct Case {
        DataGrid where;
        Cell edited, clickedForTheMenu;
        int firstRow, firstCol;
    };
    const Case cases[] = {
        {{"OptDataMSFlex", "OptDataText", 5}, {6, 1}, {3, 1}, 1, 1},
        {{"OptDataMSFlex", "OptDataText", 5}, {1, 1}, {1, 1}, 1, 1},
        {{"ConcIrMSFlex", "ConcIrText", 2}, {2, 2}, {5, 2}, 0, 2},
        {{"SolConIrMsflex", "SolConIrText", 3}, {1, 2}, {0, 2}, 0, 2},
        {{"Molweightgrid", "MolText", -1}, {3, 2}, {1, 2}, 1, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where.grid);
        open(writeProblem(QStringLiteral("problem.cti"), true));
        showWindowOf(k.where);
        platform::FlexGrid* g = grid(k.where);
        clickCell(g, k.edited.row, k.edited.col);
        ASSERT_TRUE(rightClickAndChoose(g, k.clickedForTheMenu.row, k.clickedForTheMenu.col, "ClearConcGrid"));
        clickCell(g, k.firstRow + 1, k.firstCol);
        clickCell(g, k.firstRow + 2, k.firstCol);
        for (int r = k.firstRow; r < g->rows(); ++r)
            for (int c = k.firstCol; c < g->cols(); ++c)
                ASSERT_EQ(g->textMatrix(r, c), QString()) << r << ", " << c;
        unload<DuctrelInput>();
    }
}

// A row operation, then New: nothing of the last problem reaches any grid of the input window.
TEST_F(DataEditors, ARowOperationCarriesNothingIntoTheNextProblem)
{
    for (const char* operation : {"PopMenu_Insert_Row", "PopMenu_Delete_Row"}) {
        SCOPED_TRACE(operation);
        open(writeProblem(QStringLiteral("problem.cti")));
        platform::FlexGrid* mx = input->Chem_MX_Grid;
        mx->setTopRow(2);
        clickCell(mx, 4, 0, Qt::RightButton);
        main->item(QString::fromLatin1(operation))->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w))
                menu->hide();
        fileNew();
        clickTab(0);
        for (platform::FlexGrid* g : {input->ConcMSFlex, input->ConcIrMSFlex, input->SolConMsflex,
                                      input->SolConIrMsflex, input->ElekMSFlex, input->OptDataMSFlex})
            for (int r = 0; r < g->rows(); ++r)
                for (int c = g->fixedCols(); c < g->cols(); ++c)
                    if (r >= g->fixedRows() || g == input->ConcIrMSFlex || g == input->SolConIrMsflex)
                        ASSERT_EQ(g->textMatrix(r, c), QString())
                            << g->objectName().toStdString() << " (" << r << ", " << c << ")";
        for (QLineEdit* e : {input->ConcText, input->ConcIrText, input->SolConText, input->SolConIrText,
                             input->ElekText, input->OptDataText})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    }
}

// A data editor covers its cell's width: nothing of the cell's own shown text ("…") shows beside it.
TEST_F(DataEditors, AnEditorCoversItsCell)
{
    const HeadingCase* last = nullptr;
    for (const HeadingCase& k : kHeadingCases) {
        if (last && QLatin1String(last->where.grid) == QLatin1String(k.where.grid))
            continue;
        last = &k;
        SCOPED_TRACE(k.where.grid);
        open(writeProblem(QStringLiteral("problem.cti")));
        showWindowOf(k.where);
        platform::FlexGrid* g = grid(k.where);
        g->setTextMatrix(k.cell.row, k.cell.col, QStringLiteral("-7.2345678901234"));
        clickCell(g, k.cell.row, k.cell.col);
        QLineEdit* e = editor(k.where);
        ASSERT_TRUE(e->isVisible());
        const QRect cell(g->mapTo(e->parentWidget(), g->cellRect(k.cell.row, k.cell.col).topLeft()),
                         g->cellRect(k.cell.row, k.cell.col).size());
        EXPECT_GE(e->geometry().right(), cell.right() - 1);
        EXPECT_LE(e->geometry().right(), cell.right());
        EXPECT_LE(e->geometry().left(), cell.left() + 3);
        pressHere(Qt::Key_Escape);
        unload<DuctrelInput>();
        unload<UserData>();
    }
}

// A click on a cell that shows only in part scrolls it into view and opens its editor there:
// the scroll of an editor being opened commits nothing. (The irregular values and the chart's
// measured data make their point-number column current on every scroll, which closes the
// editor there.)
TEST_F(DataEditors, AClickOnAHalfShownCellOpensItsEditorOverIt)
{
    const std::pair<DataGrid, int> cases[] = {
        {{"OptDataMSFlex", "OptDataText", 5}, 1},
        {{"Molweightgrid", "MolText", -1}, 2},
    };
    for (const auto& [where, col] : cases) {
        SCOPED_TRACE(where.grid);
        open(writeProblem(QStringLiteral("problem.cti")));
        showWindowOf(where);
        platform::FlexGrid* g = grid(where);
        const auto lastRowInPart = [&] {
            const int bottom = g->viewport()->geometry().bottom();
            int r = g->topRow();
            while (g->cellRect(r, col).bottom() <= bottom)
                ++r;
            return g->cellRect(r, col).top() < bottom ? r : -1;
        };
        if (lastRowInPart() < 0) // a grid that shows whole rows: half a row less of it
            g->resize(g->width(), g->height() - g->cellRect(1, col).height() / 2);
        const int half = lastRowInPart();
        ASSERT_GT(half, 0) << "a row shown in part";
        QStringList expected = texts(g);
        expected[half * g->cols() + col] = QStringLiteral("31.5");
        clickCell(g, half, col);
        ASSERT_TRUE(editor(where)->isVisible());
        const QRect cell(g->mapTo(editor(where)->parentWidget(), g->cellRect(half, col).topLeft()),
                         g->cellRect(half, col).size());
        EXPECT_TRUE(cell.contains(editor(where)->geometry().topLeft())) << "the editor stands on its cell";
        typeHere(QStringLiteral("31.5"));
        clickCell(g, g->topRow(), 0);
        EXPECT_EQ(changes(g, expected, texts(g)), QStringList());
        unload<DuctrelInput>();
        unload<UserData>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A measured-data editor emptied with Backspace and left with Enter: a point that held no
// measurement stays empty, in the grid and in the saved file; "NaN" stands only where a number
// was taken away. Column 1 holds 1.5, 2.5, NaN, 3.75, (empty), 5.
TEST_F(DataEditors, AnEmptiedMeasuredValueIsNaNOnlyWhereANumberWasTakenAway)
{
    struct Emptied {
        int point;
        const char* before;
        const char* after;
    };
    const Emptied cases[] = {
        {5, "", ""},        // no measurement: "5" typed and taken back
        {3, "NaN", ""},     // none either
        {2, "2.5", "NaN"},  // a number taken away
        {11, "", ""},       // beyond the points measured
    };
    const QString path = writeProblem(QStringLiteral("problem.cti"));
    open(path);
    showTab(5);
    platform::FlexGrid* g = input->OptDataMSFlex;
    QStringList expected = texts(g);
    for (const Emptied& e : cases) {
        SCOPED_TRACE(e.point);
        ASSERT_EQ(g->textMatrix(e.point, 1), QString::fromLatin1(e.before));
        clickCell(g, e.point, 1);
        ASSERT_TRUE(input->OptDataText->isVisible());
        typeHere(QStringLiteral("5"));
        pressHere(Qt::Key_Backspace);
        EXPECT_EQ(input->OptDataText->text(), QString());
        pressHere(Qt::Key_Return);
        EXPECT_EQ(g->textMatrix(e.point, 1), QString::fromLatin1(e.after));
        expected[e.point * g->cols() + 1] = QString::fromLatin1(e.after);
    }
    EXPECT_EQ(changes(g, expected, texts(g)), QStringList());

    saveThroughMenu();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    const auto doc = readCti(readAll(path), nullptr);
    ASSERT_TRUE(doc.has_value() && doc->optim.has_value());
    for (const Emptied& e : cases)
        EXPECT_EQ(doc->optim->cell(e.point, 1), QString::fromLatin1(e.after)) << "point " << e.point << " saved";
    EXPECT_EQ(doc->optim->cell(1, 1), QStringLiteral("1.5"));
}
