// Tab 5 beyond the single cell: its grids scrolled together, the right click that anchors a
// paste, spreadsheet text pasted into the measured data, a problem of 998 points and 15
// columns, and a matrix edited after the columns were set.
#include "OptimisationTabFixture.h"
#include "../support/RecordingMenus.h"

#include "optimisation/FitInputs.h"
#include "platform/Clipboard.h"

#include <QElapsedTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>
#include <functional>

using platform::FlexGrid;

namespace {

class OptimisationTabEditing : public OptimisationTabTest {
protected:
    void SetUp() override
    {
        OptimisationTabTest::SetUp();
        platform::setClipboard(&clip);
    }
    void TearDown() override
    {
        platform::setClipboard(nullptr);
        setMenuService(nullptr);
        OptimisationTabTest::TearDown();
    }

    // Data column c compares kind k with the species or component of list entry s.
    void setColumn(int c, int s, int k)
    {
        chooseColumn(c);
        chooseSpecies(s);
        w->OptOptionB[std::size_t(k)]->click();
    }

    void pasteAt(int row, int col, const QString& text)
    {
        clip.content = text;
        w->PasteRow = int16_t(row);
        w->PasteCol = int16_t(col);
        w->PasteConcOptdata();
    }

    // The last row a grid shows whole.
    static int lastShown(const FlexGrid* g)
    {
        const int bottom = g->viewport()->pos().y() + g->viewport()->height();
        int r = g->topRow();
        while (r + 1 < g->rows() && g->cellRect(r + 1, 0).bottom() < bottom)
            ++r;
        return r;
    }
    // The data grid's point rows and the point list's stand side by side: the same first and
    // last point.
    void expectPointsInStep(const char* where)
    {
        SCOPED_TRACE(where);
        FlexGrid* d = w->OptDataMSFlex;
        FlexGrid* s = w->MSFlexConcShow;
        EXPECT_EQ(s->topRow(), d->topRow() + 1);
        EXPECT_EQ(lastShown(s), lastShown(d) + 1);
    }

    platform::ScriptedClipboard clip;
};

// ---------------------------------------------------------------------------
// Scrolling

TEST_F(OptimisationTabEditing, ScrollingEitherGridKeepsTheOthersInStepAndCommitsTheEditor)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "40");
    setColumn(1, 1, 1);
    FlexGrid* d = w->OptDataMSFlex;
    FlexGrid* v = w->OptSpecMSFlex;
    FlexGrid* s = w->MSFlexConcShow;

    // A value typed but not entered is written when the grid scrolls.
    click(d, 1, 1);
    type(w->OptDataText, QStringLiteral("2.50"));
    d->horizontalScrollBar()->setValue(3);
    EXPECT_EQ(data(1, 1), QStringLiteral("2.5"));
    EXPECT_TRUE(w->OptDataText->isHidden());
    EXPECT_EQ(d->leftCol(), 4);
    EXPECT_EQ(v->leftCol(), 4);

    // Sideways from the settings view: the data follow.
    v->horizontalScrollBar()->setValue(1);
    EXPECT_EQ(d->leftCol(), 2);
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
    EXPECT_EQ(d->leftCol(), v->leftCol());
    EXPECT_GT(d->leftCol(), 2);
    d->setLeftCol(1);
    EXPECT_EQ(v->leftCol(), 1);

    // Up and down, by the bar, the wheel and the keys: the point list keeps the same points.
    for (int value : {10, 0, 500, d->verticalScrollBar()->maximum()}) {
        d->verticalScrollBar()->setValue(value);
        expectPointsInStep(("bar at " + std::to_string(value)).c_str());
    }
    d->setTopRow(300);
    QWheelEvent wheel(QPointF(20, 40), d->viewport()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d->viewport(), &wheel);
    EXPECT_GT(d->topRow(), 300);
    expectPointsInStep("wheel");
    click(d, d->topRow() + 2, 1);
    for (int i = 0; i < 30; ++i)
        enter(w->OptDataText);
    expectPointsInStep("Enter down the column");
    EXPECT_EQ(d->row(), lastShown(d));
    EXPECT_EQ(s->textMatrix(d->row() + 1, 0), QStringLiteral("Include"));

    // The point list scrolled on its own, by its bar and the wheel over it: the data follow, so
    // a click on a point's mark is beside that point's data.
    for (int value : {7, 0, 400, s->verticalScrollBar()->maximum()}) {
        s->verticalScrollBar()->setValue(value);
        expectPointsInStep(("point list's bar at " + std::to_string(value)).c_str());
    }
    s->setTopRow(200);
    QWheelEvent listWheel(QPointF(20, 60), s->viewport()->mapToGlobal(QPointF(20, 60)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s->viewport(), &listWheel);
    EXPECT_LT(s->topRow(), 200);
    expectPointsInStep("wheel over the point list");

    // The window made smaller and larger: still in step at the bottom.
    for (int dh : {-150, 200}) {
        w->resize(w->width(), w->height() + dh);
        QApplication::processEvents();
        d->verticalScrollBar()->setValue(d->verticalScrollBar()->maximum());
        expectPointsInStep(dh < 0 ? "smaller window" : "larger window");
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// Scrolled away from the cell being edited, the user clicks a heading or a point number:
// the view stays where the user put it and no editor opens out of sight.
TEST_F(OptimisationTabEditing, AHeadingClickAwayFromTheCurrentCellMovesNothing)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "40");
    setColumn(1, 1, 1);
    FlexGrid* d = w->OptDataMSFlex;
    click(d, 1, 1);
    ASSERT_FALSE(w->OptDataText->isHidden());
    d->verticalScrollBar()->setValue(500);
    const int top = d->topRow();
    ASSERT_GT(top, 400);
    ASSERT_TRUE(w->OptDataText->isHidden());
    for (const QPoint& rc : {QPoint(1, 0), QPoint(0, top + 2)}) {
        click(d, rc.y(), rc.x());
        EXPECT_EQ(d->topRow(), top);
        EXPECT_TRUE(w->OptDataText->isHidden());
    }
    EXPECT_EQ(d->row(), 1);
    // Back at the cell, a heading click opens its editor again.
    d->setTopRow(1);
    click(d, 0, 1);
    EXPECT_FALSE(w->OptDataText->isHidden());
}

// ---------------------------------------------------------------------------
// The right click

TEST_F(OptimisationTabEditing, RightClickOnADataCellAnchorsThePasteAndOpensTheMenuThere)
{
    RecordingMenus menus;
    setMenuService(&menus);
    openTab({2, 2, 2}, {"1", "1", "1"});
    FlexGrid* d = w->OptDataMSFlex;

    // Headings, point numbers and the left button: no anchor, no menu.
    click(d, 0, 2, Qt::RightButton);
    click(d, 3, 0, Qt::RightButton);
    click(d, 3, 2, Qt::LeftButton);
    EXPECT_EQ(w->PasteRow, -1);
    EXPECT_EQ(w->PasteCol, -1);
    EXPECT_TRUE(menus.popups.isEmpty());

    // Grey cells take the anchor too: a paste does not look at colours.
    d->setTopRow(200);
    const int row = d->topRow() + 3;
    click(d, row, 2, Qt::RightButton);
    EXPECT_EQ(w->PasteRow, row);
    EXPECT_EQ(w->PasteCol, 2);
    EXPECT_EQ(menus.popups, QStringList{QStringLiteral("InsertConc")});
    clip.content = QStringLiteral("0.5\t7\r\n0.6\t8\r\n");
    w->PasteConcOptdata();
    EXPECT_EQ(data(row, 2), QStringLiteral("0.5"));
    EXPECT_EQ(data(row + 1, 3), QStringLiteral("8"));
    EXPECT_EQ(w->PasteRow, -1);
    EXPECT_EQ(w->PasteCol, -1);
}

TEST_F(OptimisationTabEditing, APasteKeepsAValueTypedIntoAnotherCell)
{
    RecordingMenus menus;
    setMenuService(&menus);
    openTab({2, 2, 2}, {"1", "1", "1"});
    setColumn(1, 1, 0);
    setColumn(2, 2, 0);
    click(w->OptDataMSFlex, 1, 1);
    type(w->OptDataText, QStringLiteral("5"));
    click(w->OptDataMSFlex, 4, 2, Qt::RightButton);
    clip.content = QStringLiteral("7\r\n");
    w->PasteConcOptdata();
    EXPECT_EQ(data(1, 1), QStringLiteral("5"));
    EXPECT_EQ(data(4, 2), QStringLiteral("7"));
    EXPECT_TRUE(w->OptDataText->isHidden());
    // The editor reopens with what the grid holds.
    w->OptDataMSFlex_Click();
    EXPECT_EQ(w->OptDataText->text(), data(w->OptDataMSFlex->row(), w->OptDataMSFlex->col()));
}

// The editor left open by Enter on the next cell of a column, and the column then made grey
// by its own controls: the editor does not stay over a cell that takes no value. A value typed
// there first is kept where the column keeps its values, and nothing is written into the grey
// column afterwards.
TEST_F(OptimisationTabEditing, AnEditorOverACellThatTurnsGreyIsCommittedAndClosed)
{
    struct Case {
        const char* how;
        std::function<QAbstractButton*()> control;
        const char* kept; // what the cell the editor was on holds after
    };
    const Case cases[] = {
        {"Use unticked", [this] { return static_cast<QAbstractButton*>(w->OptUse_Check); }, "3"},
        {"kind Empty chosen" /* option 5 */, [this] { return static_cast<QAbstractButton*>(w->OptOptionB[5]); }, ""},
    };
    openTab({3, 2, 2}, {"1", "1", "1"}, "12");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        setColumn(1, 1, 1);
        w->OptUse_Check->setChecked(true);
        click(w->OptDataMSFlex, 1, 1);
        ASSERT_TRUE(w->OptDataText->isVisible());
        typeAndEnter(w->OptDataText, QStringLiteral("2.5"));
        ASSERT_EQ(w->OptDataMSFlex->row(), 2);
        ASSERT_TRUE(w->OptDataText->isVisible());
        type(w->OptDataText, QStringLiteral("3"));
        QAbstractButton* b = k.control();
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect mark = b->style()->subElementRect(
            qobject_cast<QCheckBox*>(b) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, b);
        clickFromWindowSystem(b, mark.center());
        ASSERT_EQ(w->OptDataMSFlex->cellBackColor(2, 1), grey());
        EXPECT_FALSE(w->OptDataText->isVisible());
        EXPECT_EQ(data(2, 1).toStdString(), k.kept);
        // Typing now reaches no cell of the grey column.
        type(w->OptDataText, QStringLiteral("9"));
        key(w->OptDataText, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(data(2, 1).toStdString(), k.kept);
        EXPECT_EQ(data(3, 1).toStdString(), "");
    }
}

// ---------------------------------------------------------------------------
// Spreadsheet text that is not clean

TEST_F(OptimisationTabEditing, PastedTextLandsAsItIsAndTheFitReadsWhatIsNoNumberAsMissing)
{
    openTab({3, 2, 2}, {"1", "1", "1"}, "4");
    setColumn(1, 1, 1);
    setColumn(2, 2, 0);
    struct Case {
        const char* what;
        int row, col;
        const char* text;
        std::vector<std::tuple<int, int, const char*>> cells; // row, column, text afterwards
    };
    const std::vector<Case> cases = {
        {"letters and commas", 1, 1, "1,5\tabc\r\n-2.5\t\r\n",
         {{1, 1, "1,5"}, {1, 2, "abc"}, {2, 1, "-2.5"}, {2, 2, ""}}},
        {"LF line ends", 3, 1, "3\t4\n5\t6\n", {{3, 1, "3"}, {3, 2, "4"}, {4, 1, "5"}, {4, 2, "6"}}},
        {"a last line without a line end", 10, 1, "8\r\n9", {{10, 1, "8"}, {11, 1, "9"}, {12, 1, ""}}},
        {"a later line wider than the grid", 20, 14, "1\t2\r\n3\t4\t5\t6\r\n",
         {{20, 14, "1"}, {20, 15, "2"}, {21, 14, "3"}, {21, 15, "4"}}},
        {"a lone CR", 30, 1, "7\r8\r", {{30, 1, "7"}, {31, 1, "8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pasteAt(c.row, c.col, QString::fromLatin1(c.text));
        for (const auto& [r, col, text] : c.cells)
            EXPECT_EQ(data(r, col), QString::fromLatin1(text)) << r << "," << col;
        EXPECT_EQ(w->PasteRow, -1);
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // A block that would run past row 999 is refused whole.
    pasteAt(999, 1, QStringLiteral("1\r\n2\r\n"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(data(999, 1), QString());
    EXPECT_EQ(w->PasteRow, 999); // the anchor stays

    // The fit sees numbers where the cells hold numbers, and nothing elsewhere.
    NoOfPoints = 4;
    const SSRProblem pr = ssrProblemFromInput();
    EXPECT_TRUE(std::isnan(pr.measured[0][0])); // "1,5"
    EXPECT_TRUE(std::isnan(pr.measured[1][0])); // "abc"
    EXPECT_EQ(pr.measured[0][1], -2.5);
    EXPECT_TRUE(std::isnan(pr.measured[1][1])); // empty
    EXPECT_EQ(pr.measured[1][3], 6.0);
}

// ---------------------------------------------------------------------------
// The largest problem the tab holds

TEST_F(OptimisationTabEditing, NineHundredNinetyEightPointsAndFifteenColumnsStayUsable)
{
    std::vector<std::string> names;
    for (int k = 1; k <= 15; ++k)
        names.push_back("C" + std::to_string(k));
    // Fifteen components, the first irregular with 998 values.
    w->commitOpenEditors();
    for (int k = 0; k < 15; ++k) {
        w->Chem_MX_Grid->setTextMatrix(k + 2, 1, QString::fromStdString(names[std::size_t(k)]));
        w->Chem_MX_Grid->setTextMatrix(k + 2, 3, QStringLiteral("C"));
    }
    for (int r = 17; r < 20; ++r) {
        w->Chem_MX_Grid->setTextMatrix(r, 1, QString());
        w->Chem_MX_Grid->setTextMatrix(r, 3, QString());
    }
    NoComp = 15;
    NoSpecies = 15;
    chooseKinds({1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    w->selectTab(2);
    QString column;
    for (int p = 1; p <= 998; ++p)
        column += QString::number(p * 0.001) + QStringLiteral("\r\n");
    clip.content = column;
    w->PasteRow = 0;
    w->PasteCol = 2;
    w->PasteConcInGrid();
    for (int k = 1; k <= 15; ++k)
        w->ConcMSFlex->setTextMatrix(1, k, QStringLiteral("1"));
    settle();

    QElapsedTimer timer;
    timer.start();
    w->selectTab(5);
    QApplication::processEvents();
    const qint64 opened = timer.elapsed();
    EXPECT_EQ(w->MSFlexConcShow->cols(), 16);
    EXPECT_EQ(show(999, 1), QStringLiteral("0.998"));
    EXPECT_EQ(show(1000, 1), QString());
    EXPECT_EQ(show(999, 15), QStringLiteral("1.000"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // Every data column set, and a full block of measured values pasted.
    for (int c = 1; c <= 15; ++c)
        setColumn(c, c, c % 2 ? 1 : 6);
    QString block;
    for (int p = 1; p <= 998; ++p) {
        for (int c = 1; c <= 15; ++c)
            block += QString::number(p + c * 0.01) + (c < 15 ? QStringLiteral("\t") : QStringLiteral("\r\n"));
    }
    timer.restart();
    pasteAt(1, 1, block);
    const qint64 pasted = timer.elapsed();
    EXPECT_EQ(data(998, 15), QStringLiteral("998.15"));
    EXPECT_EQ(data(999, 15), QString());

    // Typing at the foot of the last column, and Enter stops on row 999.
    w->OptDataMSFlex->setCol(15);
    w->OptDataMSFlex->setRow(997);
    w->OptDataMSFlex_Click();
    typeAndEnter(w->OptDataText, QStringLiteral("1"));
    typeAndEnter(w->OptDataText, QStringLiteral("2"));
    typeAndEnter(w->OptDataText, QStringLiteral("3"));
    EXPECT_EQ(data(997, 15), QStringLiteral("1"));
    EXPECT_EQ(data(998, 15), QStringLiteral("2"));
    EXPECT_EQ(data(999, 15), QStringLiteral("3"));
    EXPECT_EQ(w->OptDataMSFlex->row(), 999);
    expectPointsInStep("after typing at the foot");

    // Exclude the last point; away and back, all as left.
    click(w->MSFlexConcShow, 999, 0);
    timer.restart();
    w->selectTab(0);
    w->selectTab(5);
    QApplication::processEvents();
    const qint64 reopened = timer.elapsed();
    EXPECT_EQ(show(999, 0), QStringLiteral("Exclude"));
    EXPECT_EQ(data(500, 7), QStringLiteral("500.07"));
    EXPECT_EQ(OptColSettings(15, OptSel), CellValue(1));
    EXPECT_EQ(OptColSettings(14, OptSel), CellValue(6));
    EXPECT_EQ(OptColSettings(14, OptSpecFirst), CellValue(14));
    EXPECT_EQ(spec(3, 15), QStringLiteral("C15"));

    // What the fit reads.
    NoOfPoints = 998;
    const SSRProblem pr = ssrProblemFromInput();
    EXPECT_EQ(NoOptCols(pr), 15);
    EXPECT_DOUBLE_EQ(pr.measured[14][996], 1.0);
    EXPECT_TRUE(pr.excluded[997]);
    // For the report; the speed target itself is measured by bench_opttab.
    std::printf("998 x 15: tab opened in %lld ms, block pasted in %lld ms, reopened in %lld ms\n",
                static_cast<long long>(opened), static_cast<long long>(pasted), static_cast<long long>(reopened));
}

// ---------------------------------------------------------------------------
// The matrix changed after the columns were set

TEST_F(OptimisationTabEditing, AMatrixEditedAfterTheColumnsWereSetShowsWhatTheFitCompares)
{
    openTab({2, 2, 2}, {"1", "1", "1"});
    setColumn(1, 5, 1);  // log [x] of OH-
    setColumn(2, 3, 6);  // Tc of Cl-
    setColumn(3, 4, 4);  // a sum of CuCl+ and OH-
    chooseSpecies(5);
    ASSERT_EQ(spec(4, 3), QStringLiteral("OH-"));
    ASSERT_EQ(OptColSettings(3, OptSpecFirst + 1), CellValue(5));

    // CuCl+ renamed: every choice keeps its matrix row and shows its new name.
    w->selectTab(0);
    w->Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral("CuCl(aq)"));
    w->selectTab(5);
    EXPECT_EQ(spec(3, 3), QStringLiteral("CuCl(aq)"));
    EXPECT_EQ(spec(4, 3), QStringLiteral("OH-"));
    EXPECT_EQ(spec(3, 1), QStringLiteral("OH-"));

    // The last row removed: the choices that named it are cleared, the others stay.
    w->selectTab(0);
    w->Chem_MX_Grid->setTextMatrix(6, 1, QString());
    NoSpecies = 4;
    w->selectTab(5);
    EXPECT_EQ(w->OptSpecVal->count(), 5);
    chooseColumn(1);
    EXPECT_EQ(w->OptSpecVal->currentIndex(), 0);
    EXPECT_EQ(OptColSettings(1, OptSpecFirst), CellValue(0));
    EXPECT_EQ(spec(3, 1), QString());
    EXPECT_EQ(spec(3, 2), QStringLiteral("Cl-"));
    EXPECT_EQ(OptColSettings(2, OptSpecFirst), CellValue(3));
    EXPECT_EQ(spec(3, 3), QStringLiteral("CuCl(aq)"));
    EXPECT_EQ(spec(4, 3), QString());
    EXPECT_EQ(OptColSettings(3, OptSpecFirst), CellValue(4));
    EXPECT_EQ(OptColSettings(3, OptSpecFirst + 1), CellValue(0));
    // A species added to the sum now is stored under its own row.
    chooseColumn(3);
    chooseSpecies(1);
    EXPECT_EQ(spec(4, 3), QStringLiteral("H+"));
    EXPECT_EQ(OptColSettings(3, OptSpecFirst), CellValue(4));
    EXPECT_EQ(OptColSettings(3, OptSpecFirst + 1), CellValue(1));
    EXPECT_EQ(OptColSettings(3, OptSpecFirst + 2), CellValue(0));

    // Cl- no longer a component: a total of it cannot be compared, so its choice is cleared.
    w->selectTab(0);
    setMatrix({"H+", "Cu2+"});
    w->Chem_MX_Grid->setTextMatrix(4, 1, QStringLiteral("Cl-"));
    w->Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral("CuCl(aq)"));
    NoSpecies = 4;
    layOut({2, 2});
    w->selectTab(5);
    EXPECT_EQ(spec(3, 2), QString());
    EXPECT_EQ(OptColSettings(2, OptSpecFirst), CellValue(0));
    chooseColumn(2);
    EXPECT_EQ(w->OptSpecVal->currentIndex(), 0);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

} // namespace
