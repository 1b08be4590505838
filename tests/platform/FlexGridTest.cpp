#include "platform/FlexGrid.h"

#include "GridMouse.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using platform::FlexGrid;

// Readable failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

namespace {

double twipsPerPixel() { return 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchX(); }
int px(int twips) { return int(std::lround(twips / twipsPerPixel())); }

// A shown grid on a host window, with every event written to a log as "Name(row,col)".
struct GridFixture : ::testing::Test {
    std::unique_ptr<QWidget> host;
    FlexGrid* grid = nullptr;
    QStringList log;

    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        host->resize(600, 400);
        grid = new FlexGrid(host.get());
        grid->setObjectName("TestGrid");
        grid->setGeometry(20, 30, 400, 300);
        grid->setRows(100);
        grid->setCols(20);
        grid->setFixedRows(2);
        grid->setFixedCols(1);
        auto cell = [this](const char* name) {
            return [this, name] { log << QString("%1(%2,%3)").arg(name).arg(grid->row()).arg(grid->col()); };
        };
        grid->onLeaveCell = cell("Leave");
        grid->onEnterCell = cell("Enter");
        grid->onRowColChange = cell("RowColChange");
        grid->onSelChange = cell("SelChange");
        grid->onScroll = [this] { log << QString("Scroll(%1,%2)").arg(grid->topRow()).arg(grid->leftCol()); };
        grid->onClick = cell("Click");
        host->show();
        QApplication::processEvents();
    }

    void key(int k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(grid, &e);
    }

    void mouse(QEvent::Type type, QPoint viewportPos, Qt::MouseButton button)
    {
        QWidget* vp = grid->viewport();
        QMouseEvent e(type, QPointF(viewportPos), vp->mapToGlobal(QPointF(viewportPos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }

    // Centre of a cell in viewport coordinates.
    QPoint centreOf(int r, int c) const
    {
        return grid->cellRect(r, c).center() - grid->viewport()->geometry().topLeft();
    }

    QImage shot()
    {
        QApplication::processEvents();
        return grid->grab().toImage();
    }
};

TEST_F(GridFixture, TextRoundTripAndShapeChangesKeepCells)
{
    grid->setTextMatrix(0, 0, "corner");
    grid->setTextMatrix(5, 3, "1E-05");
    grid->setTextMatrix(99, 19, "last");
    EXPECT_EQ(grid->textMatrix(5, 3), "1E-05");
    EXPECT_EQ(grid->textArray(5 * 20 + 3), "1E-05");

    // Outside the grid: ignored on write, empty on read.
    grid->setTextMatrix(100, 0, "x");
    grid->setTextMatrix(-1, 0, "x");
    EXPECT_EQ(grid->textMatrix(100, 0), "");

    grid->setCols(25); // widening keeps every text in place
    EXPECT_EQ(grid->textMatrix(5, 3), "1E-05");
    EXPECT_EQ(grid->textMatrix(99, 19), "last");
    grid->setCols(4); // narrowing drops only the cut columns
    EXPECT_EQ(grid->textMatrix(5, 3), "1E-05");
    EXPECT_EQ(grid->textMatrix(0, 0), "corner");
    grid->setRows(6);
    EXPECT_EQ(grid->textMatrix(5, 3), "1E-05");
    grid->setRows(50);
    EXPECT_EQ(grid->textMatrix(40, 3), "");

    // Current cell text, and clear() empties texts but keeps colours.
    grid->moveTo(5, 3);
    EXPECT_EQ(grid->text(), "1E-05");
    grid->setCellBackColor(QColor(255, 0, 0));
    grid->clear();
    EXPECT_EQ(grid->textMatrix(5, 3), "");
    EXPECT_EQ(grid->cellBackColor(5, 3), QColor(255, 0, 0));
}

TEST_F(GridFixture, InsertedAndRemovedRowsCarryTextsAndColours)
{
    for (int r = 2; r < 8; ++r)
        grid->setTextMatrix(r, 1, QString("row%1").arg(r));
    grid->setCellBackColor(4, 1, QColor(0, 0, 255));

    grid->addItem("a\tb\tc", 3);
    EXPECT_EQ(grid->rows(), 101);
    EXPECT_EQ(grid->textMatrix(3, 0), "a");
    EXPECT_EQ(grid->textMatrix(3, 2), "c");
    EXPECT_EQ(grid->textMatrix(4, 1), "row3");
    EXPECT_EQ(grid->textMatrix(5, 1), "row4");
    EXPECT_EQ(grid->cellBackColor(5, 1), QColor(0, 0, 255));
    EXPECT_EQ(grid->cellBackColor(4, 1), grid->backColor());

    grid->removeItem(3);
    grid->removeItem(4); // "row4" goes, and its colour with it
    EXPECT_EQ(grid->rows(), 99);
    EXPECT_EQ(grid->textMatrix(3, 1), "row3");
    EXPECT_EQ(grid->textMatrix(4, 1), "row5");
    EXPECT_EQ(grid->cellBackColor(4, 1), grid->backColor());
}

TEST_F(GridFixture, CodeMovesRunLeaveEnterRowColChangeWithoutScrolling)
{
    int leftFrom = -1, enteredFrom = -1, pending = -1;
    grid->onLeaveCell = [&] {
        log << QString("Leave(%1,%2)").arg(grid->row()).arg(grid->col());
        pending = grid->pendingRow();
        leftFrom = grid->row();
    };
    grid->onEnterCell = [&] {
        log << QString("Enter(%1,%2)").arg(grid->row()).arg(grid->col());
        enteredFrom = grid->previousRow();
    };

    grid->moveTo(2, 1);
    log.clear();
    grid->setRow(90); // far below the visible rows
    EXPECT_EQ(log, QStringList({"Leave(2,1)", "Enter(90,1)", "RowColChange(90,1)", "SelChange(90,1)"}));
    EXPECT_EQ(leftFrom, 2);
    EXPECT_EQ(pending, 90);
    EXPECT_EQ(enteredFrom, 2);
    EXPECT_EQ(grid->topRow(), 2);

    log.clear();
    grid->setCol(5);
    EXPECT_EQ(log, QStringList({"Leave(90,1)", "Enter(90,5)", "RowColChange(90,5)", "SelChange(90,5)"}));

    log.clear();
    grid->setRow(90); // already current: no cell events
    grid->setCol(5);
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();

    log.clear();
    grid->moveTo(3, 2); // both coordinates in one move
    EXPECT_EQ(log, QStringList({"Leave(90,5)", "Enter(3,2)", "RowColChange(3,2)", "SelChange(3,2)"}));

    // Code may make a fixed cell current (the windows park there).
    log.clear();
    grid->moveTo(0, 0);
    EXPECT_EQ(grid->row(), 0);
    EXPECT_EQ(log.size(), 4);

    // Out-of-range targets change nothing.
    log.clear();
    grid->setRow(100);
    grid->setCol(-1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(grid->row(), 0);
}

TEST_F(GridFixture, HandlersMayMoveTheCellAgain)
{
    // An entry handler that bounces the current cell (as a toggle cell does).
    grid->onEnterCell = [&] {
        log << QString("Enter(%1,%2)").arg(grid->row()).arg(grid->col());
        if (grid->col() == 3)
            grid->setCol(1);
    };
    grid->onRowColChange = nullptr;
    grid->onSelChange = nullptr;
    grid->moveTo(4, 1);
    log.clear();
    grid->setCol(3);
    EXPECT_EQ(log, QStringList({"Leave(4,1)", "Enter(4,3)", "Leave(4,3)", "Enter(4,1)"}));
    EXPECT_EQ(grid->col(), 1);
}

// A leave handler that moves the cells below the one left up a row (a gap closed there): the move
// goes on to where its cell moved, and one whose cell moved onto the cell left enters it again.
TEST_F(GridFixture, AMoveFollowsItsCellWhereTheLeaveMovesItUp)
{
    grid->onRowColChange = nullptr;
    grid->onSelChange = nullptr;
    grid->moveTo(4, 3);
    grid->onLeaveCell = [&] {
        log << QString("Leave(%1,%2)").arg(grid->row()).arg(grid->col());
        for (int r = grid->row(); r + 1 < grid->rows(); ++r)
            grid->setTextMatrix(r, 3, grid->textMatrix(r + 1, 3));
        grid->cellsMovedUp(3, grid->row());
        log << QString("pending(%1,%2)").arg(grid->pendingRow()).arg(grid->pendingCol());
    };
    for (int r = 2; r < 10; ++r)
        grid->setTextMatrix(r, 3, QString::number(r));
    log.clear();
    grid->moveTo(7, 3);
    EXPECT_EQ(log, QStringList({"Leave(4,3)", "pending(6,3)", "Enter(6,3)"}));
    EXPECT_EQ(grid->textMatrix(grid->row(), grid->col()), "7");
    log.clear();
    grid->moveTo(7, 3);
    EXPECT_EQ(log, QStringList({"Leave(6,3)", "pending(6,3)", "Enter(6,3)"}));
    EXPECT_EQ(grid->textMatrix(6, 3), "8");
    // Another column, or a row above, stays where it was.
    log.clear();
    grid->moveTo(9, 4);
    EXPECT_EQ(log, QStringList({"Leave(6,3)", "pending(9,4)", "Enter(9,4)"}));
    grid->moveTo(5, 3);
    log.clear();
    grid->moveTo(3, 3);
    EXPECT_EQ(log, QStringList({"Leave(5,3)", "pending(3,3)", "Enter(3,3)"}));
}

TEST_F(GridFixture, KeyMovesRunTheSameHandlersAndScrollIntoView)
{
    grid->setFocus();
    grid->moveTo(2, 1);
    log.clear();
    key(Qt::Key_Down);
    EXPECT_EQ(log, QStringList({"Leave(2,1)", "Enter(3,1)", "RowColChange(3,1)", "SelChange(3,1)"}));

    // Moving down past the last visible row scrolls between the leave and the entry.
    int lastVisible = 3;
    while (grid->rowIsVisible(lastVisible + 1))
        ++lastVisible;
    grid->moveTo(lastVisible, 1);
    log.clear();
    key(Qt::Key_Down);
    ASSERT_EQ(log.size(), 5) << log.join(' ').toStdString();
    EXPECT_EQ(log[0], QString("Leave(%1,1)").arg(lastVisible));
    EXPECT_TRUE(log[1].startsWith("Scroll(")) << log[1].toStdString();
    EXPECT_EQ(log[2], QString("Enter(%1,1)").arg(lastVisible + 1));
    EXPECT_GT(grid->topRow(), 2);
    EXPECT_TRUE(grid->rowIsVisible(lastVisible + 1));

    // Arrow keys never enter the fixed rows or columns.
    grid->moveTo(grid->topRow(), 1);
    grid->setTopRow(2);
    grid->moveTo(2, 1);
    log.clear();
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 1);

    // Shift extends the selection without moving the current cell.
    key(Qt::Key_Right, QString(), Qt::ShiftModifier);
    key(Qt::Key_Down, QString(), Qt::ShiftModifier);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->rowSel(), 3);
    EXPECT_EQ(grid->colSel(), 2);
}

TEST_F(GridFixture, TypedKeysReachKeyPressAndMayBeSwallowed)
{
    QList<int> codes;
    grid->onKeyPress = [&](int& k) {
        codes << k;
        if (k == 9)
            k = 0; // the window keeps Tab for its own navigation
    };
    grid->setFocus();
    key(Qt::Key_A, "a");
    key(Qt::Key_Period, ".");
    key(Qt::Key_Return, "\r");
    key(Qt::Key_Tab, "\t");
    key(Qt::Key_Escape, QString(QChar(27)));
    key(Qt::Key_Backspace, QString(QChar(8)));
    EXPECT_EQ(codes, QList<int>({'a', '.', 13, 9, 27, 8}));
    EXPECT_TRUE(grid->hasFocus()); // the swallowed Tab did not move the focus

    // A key handler of the classic kind sees the key code first and may swallow it.
    grid->onKeyDown = [&](int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Down)
            k = 0;
    };
    grid->moveTo(2, 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->row(), 2);
}

TEST_F(GridFixture, MouseClicksMoveTheCellAndRightClicksOnlyReport)
{
    QStringList downs;
    grid->onMouseDown = [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        downs << QString("%1:%2,%3").arg(b == Qt::RightButton ? "R" : "L").arg(grid->mouseRow()).arg(grid->mouseCol());
    };
    grid->moveTo(2, 1);
    log.clear();
    const QPoint p = centreOf(4, 3);
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"Leave(2,1)", "Enter(4,3)", "RowColChange(4,3)", "SelChange(4,3)", "Click(4,3)"}));
    EXPECT_EQ(downs, QStringList({"L:4,3"}));

    // A click on the current cell raises only Click (the windows reopen their editor there).
    log.clear();
    mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"Click(4,3)"}));

    // Right button: the cell under the pointer is reported, the current cell stays.
    log.clear();
    const QPoint q = centreOf(6, 5);
    mouse(QEvent::MouseButtonPress, q, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, q, Qt::RightButton);
    EXPECT_EQ(downs.last(), "R:6,5");
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->col(), 3);
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();

    // A double click reports itself after the click that moved the cell.
    int doubles = 0;
    grid->onDblClick = [&] { ++doubles; };
    mouse(QEvent::MouseButtonPress, centreOf(5, 3), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centreOf(5, 3), Qt::LeftButton);
    mouse(QEvent::MouseButtonDblClick, centreOf(5, 3), Qt::LeftButton);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(grid->row(), 5);
    grid->moveTo(4, 3);

    // A click on a heading does not move the current cell.
    mouse(QEvent::MouseButtonPress, centreOf(0, 3), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centreOf(0, 3), Qt::LeftButton);
    EXPECT_EQ(downs.last(), "L:0,3");
    EXPECT_EQ(grid->row(), 4);

    // Dragging selects a block.
    mouse(QEvent::MouseButtonPress, centreOf(3, 2), Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(centreOf(5, 4)), grid->viewport()->mapToGlobal(QPointF(centreOf(5, 4))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    mouse(QEvent::MouseButtonRelease, centreOf(5, 4), Qt::LeftButton);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(grid->rowSel(), 5);
    EXPECT_EQ(grid->colSel(), 4);
}

// The lowest row in view, whatever part of it the grid's height leaves: a click there acts on
// that row. A row that shows all but its bottom grid line reads as whole and does not scroll;
// a row cut further is brought into view, and the click still reports the row pressed.
TEST_F(GridFixture, AClickOnTheLowestRowInViewActsOnThatRow)
{
    QStringList clicks;
    grid->onClick = [&] { clicks << QString("Click(%1,%2)").arg(grid->mouseRow()).arg(grid->mouseCol()); };
    const int rowPx = grid->cellRect(2, 1).height();
    const int h0 = grid->height();
    for (int shown = 1; shown <= rowPx; ++shown) {
        SCOPED_TRACE(shown);
        grid->setTopRow(2);
        grid->moveTo(2, 1);
        // A height that shows `shown` pixels of the row below the last whole one.
        const int vpBottom = grid->viewport()->geometry().bottom();
        int r = 2;
        while (grid->cellRect(r + 1, 1).bottom() <= vpBottom)
            ++r;
        grid->resize(grid->width(), h0 - (vpBottom - grid->cellRect(r, 1).bottom()) + shown);
        const int lowest = r + 1;
        ASSERT_EQ(grid->viewport()->geometry().bottom() + 1 - grid->cellRect(lowest, 1).top(), shown);
        clicks.clear();
        clickCell(grid, lowest, 3);
        EXPECT_EQ(clicks.join(' '), QString("Click(%1,3)").arg(lowest));
        EXPECT_EQ(grid->row(), lowest);
        if (shown >= rowPx - 1)
            EXPECT_EQ(grid->topRow(), 2); // whole but perhaps its grid line: no scroll
        else
            EXPECT_EQ(grid->topRow(), 3); // brought into view by one row
        grid->resize(grid->width(), h0);
    }
}

// A double-click on a half-shown lowest row: the first press scrolls it into view, which puts
// the next row under the pointer before the double-click and its release arrive. Every part of
// the double-click still acts on the row the first press went down on.
TEST_F(GridFixture, EveryClickOfADoubleClickActsOnTheRowFirstPressed)
{
    QStringList seen;
    grid->onClick = [&] { seen << QString("Click(%1,%2)").arg(grid->mouseRow()).arg(grid->mouseCol()); };
    grid->onDblClick = [&] { seen << QString("DblClick(%1,%2)").arg(grid->mouseRow()).arg(grid->mouseCol()); };
    grid->setTopRow(2);
    const int vpBottom = grid->viewport()->geometry().bottom();
    int r = 2;
    while (grid->cellRect(r + 1, 1).bottom() <= vpBottom)
        ++r;
    const int rowPx = grid->cellRect(2, 1).height();
    grid->resize(grid->width(), grid->height() - (vpBottom - grid->cellRect(r, 1).bottom()) + rowPx / 2);
    const int half = r + 1;
    ASSERT_FALSE(grid->cellIsInView(half, 3));
    doubleClickCell(grid, half, 3);
    EXPECT_EQ(grid->topRow(), 3) << "the first press brought the row into view";
    EXPECT_EQ(seen.join(' '), QString("Click(%1,3) DblClick(%1,3) Click(%1,3)").arg(half));
    EXPECT_EQ(grid->row(), half);
}

// What a window asks before it reopens its editor on a click: whether the click went down away
// from every cell while the current cell is out of view.
TEST_F(GridFixture, AClickOnAHeadingTellsWhetherTheCurrentCellIsOutOfView)
{
    QStringList away;
    grid->onClick = [&] { away << (grid->clickIsAwayFromCurrentCell() ? "away" : "near"); };
    grid->setRows(60);
    grid->setCols(4); // grey beyond the last column
    grid->moveTo(5, 2);
    EXPECT_TRUE(grid->cellIsInView(5, 2));
    EXPECT_TRUE(grid->cellIsInView(0, 0));
    clickCell(grid, 1, 2);                       // a heading, the current cell in view
    grid->setTopRow(40);
    EXPECT_FALSE(grid->cellIsInView(5, 2));
    clickCell(grid, 1, 2);                       // a heading
    clickCell(grid, 42, 0);                      // a row heading
    const QPoint beyond = grid->cellRect(42, 3).center() + QPoint(grid->cellRect(42, 3).width(), 0);
    mouse(QEvent::MouseButtonPress, beyond - grid->viewport()->pos(), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, beyond - grid->viewport()->pos(), Qt::LeftButton);
    EXPECT_EQ(grid->topRow(), 40);
    clickCell(grid, 42, 2);                      // a cell: it becomes current
    EXPECT_EQ(away.join(u' '), QStringLiteral("near away away away near"));
}

TEST_F(GridFixture, HeadingClicksSelectWholeColumnsWhenAllowed)
{
    grid->moveTo(5, 2);
    grid->setAllowBigSelection(true);
    log.clear();
    mouse(QEvent::MouseButtonPress, centreOf(1, 3), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, centreOf(1, 3), Qt::LeftButton);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 3);
    EXPECT_EQ(grid->rowSel(), 99);
    EXPECT_EQ(grid->colSel(), 3);
    EXPECT_EQ(grid->topRow(), 2);
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], "Leave(5,2)");
    EXPECT_EQ(log[1], "Enter(2,3)");

    // A row label selects the row.
    mouse(QEvent::MouseButtonPress, centreOf(4, 0), Qt::LeftButton);
    EXPECT_EQ(grid->row(), 4);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->rowSel(), 4);
    EXPECT_EQ(grid->colSel(), 19);

    // Dragging below the last visible row scrolls on and extends the selection.
    mouse(QEvent::MouseButtonPress, centreOf(3, 1), Qt::LeftButton);
    const QPoint below(centreOf(3, 1).x(), grid->viewport()->height() + 20);
    for (int i = 0; i < 5; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(below), grid->viewport()->mapToGlobal(QPointF(below)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    }
    EXPECT_GT(grid->topRow(), 2);
    EXPECT_TRUE(grid->rowIsVisible(grid->rowSel()));
    EXPECT_EQ(grid->row(), 3);
}

TEST_F(GridFixture, TopRowChangesRunTheScrollHandlerOncePerChange)
{
    grid->setTopRow(10);
    EXPECT_EQ(grid->topRow(), 10);
    EXPECT_EQ(log, QStringList({"Scroll(10,1)"}));
    grid->setTopRow(10);
    EXPECT_EQ(log.size(), 1);

    grid->setLeftCol(4);
    EXPECT_EQ(log.last(), "Scroll(10,4)");
    EXPECT_EQ(grid->leftCol(), 4);

    // Beyond the end: stops where the last row is at the bottom, below the fixed rows: first row.
    log.clear();
    grid->setTopRow(5000);
    const int maxTop = grid->topRow();
    EXPECT_LT(maxTop, 99);
    EXPECT_TRUE(grid->rowIsVisible(99));
    EXPECT_FALSE(grid->rowIsVisible(maxTop - 1));
    grid->setTopRow(0);
    EXPECT_EQ(grid->topRow(), 2);
    EXPECT_EQ(log.size(), 2);

    // The user's scroll bar moves the top row the same way.
    log.clear();
    grid->verticalScrollBar()->setValue(7);
    EXPECT_EQ(grid->topRow(), 9);
    EXPECT_EQ(log, QStringList({"Scroll(9,4)"}));

    // So does the mouse wheel.
    log.clear();
    const QPoint at = centreOf(10, 4);
    QWheelEvent wheel(QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_GT(grid->topRow(), 9);
    EXPECT_EQ(log.size(), 1);

    // A handler may scroll again inside the scroll handler (the windows snap columns).
    log.clear();
    grid->onScroll = [&] {
        log << QString("Scroll(%1,%2)").arg(grid->topRow()).arg(grid->leftCol());
        if (grid->leftCol() == 5)
            grid->setLeftCol(7);
    };
    grid->setLeftCol(5);
    const QString top = QString::number(grid->topRow());
    EXPECT_EQ(log, QStringList({"Scroll(" + top + ",5)", "Scroll(" + top + ",7)"}));
    EXPECT_EQ(grid->leftCol(), 7);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 6);
}

TEST_F(GridFixture, GridThatShowsEverythingDoesNotScroll)
{
    grid->setRows(5);
    grid->setCols(3);
    grid->setTopRow(4);
    grid->setLeftCol(2);
    EXPECT_EQ(grid->topRow(), 2);
    EXPECT_EQ(grid->leftCol(), 1);
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());

    // Growing the grid brings the scroll bar; shrinking the view pulls the top row back.
    grid->setRows(200);
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    grid->setTopRow(195);
    const int top = grid->topRow();
    log.clear();
    grid->resize(400, 600);
    EXPECT_LT(grid->topRow(), top);
    EXPECT_TRUE(grid->rowIsVisible(199));
    EXPECT_EQ(log.size(), 1);
}

TEST_F(GridFixture, FixedRowsAndColumnsStayWhileScrolling)
{
    const QColor orange(255, 224, 192);
    grid->setBackColorFixed(orange);
    grid->setBackColor(Qt::white);
    for (int r = 0; r < grid->rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    const QRect heading = grid->cellRect(1, 3);
    const QRect rowLabel = grid->cellRect(2, 0);
    const QRect firstData = grid->cellRect(2, 1);

    grid->setTopRow(40);
    grid->setLeftCol(6);
    EXPECT_EQ(grid->cellRect(1, 3).top(), heading.top()); // heading row still on top
    EXPECT_EQ(grid->cellRect(40, 0).top(), rowLabel.top()); // row 40 now where row 2 was
    EXPECT_EQ(grid->cellRect(40, 6).topLeft(), firstData.topLeft());

    // What is painted: the heading band stays orange, the first scrolled row sits under it.
    const QImage img = shot();
    const QPoint inHeading = grid->cellRect(1, 6).center();
    const QPoint inData = grid->cellRect(40, 6).center() + QPoint(0, 0);
    EXPECT_EQ(QColor(img.pixel(inHeading)), orange);
    EXPECT_EQ(QColor(img.pixel(inData)), QColor(Qt::white));

    // A press on the fixed band reports the fixed row, not a scrolled one.
    mouse(QEvent::MouseButtonPress, centreOf(1, 6), Qt::RightButton);
    EXPECT_EQ(grid->mouseRow(), 1);
    mouse(QEvent::MouseButtonPress, centreOf(40, 0), Qt::RightButton);
    EXPECT_EQ(grid->mouseRow(), 40);
    EXPECT_EQ(grid->mouseCol(), 0);
}

TEST_F(GridFixture, ClipReadsAndWritesTheSelection)
{
    for (int r = 2; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            grid->setTextMatrix(r, c, QString("%1%2").arg(QChar('a' + r - 2)).arg(c));
    grid->moveTo(2, 1);
    EXPECT_EQ(grid->clip(), "a1"); // one cell: its text alone
    grid->setRowSel(3);
    grid->setColSel(3);
    EXPECT_EQ(grid->clip(), "a1\ta2\ta3\rb1\tb2\tb3");
    // The selection may be made from the far corner back.
    grid->moveTo(4, 3);
    grid->setRowSel(3);
    grid->setColSel(2);
    EXPECT_EQ(grid->clip(), "b2\tb3\rc2\tc3");

    // Writing fills from the top-left cell, what fits; CR LF, LF and a ragged table.
    grid->moveTo(10, 1);
    grid->setRowSel(12);
    grid->setColSel(2);
    grid->setClip("1\t2\t3\r\n4\n5\t6\r\n7\t8\r\n");
    EXPECT_EQ(grid->textMatrix(10, 1), "1");
    EXPECT_EQ(grid->textMatrix(10, 2), "2");
    EXPECT_EQ(grid->textMatrix(10, 3), ""); // outside the selection
    EXPECT_EQ(grid->textMatrix(11, 1), "4");
    EXPECT_EQ(grid->textMatrix(11, 2), ""); // short line leaves the rest
    EXPECT_EQ(grid->textMatrix(12, 1), "5");
    EXPECT_EQ(grid->textMatrix(12, 2), "6");
    EXPECT_EQ(grid->textMatrix(13, 1), ""); // below the selection

    // Setting row or column resets the selection to the current cell.
    grid->setRow(20);
    EXPECT_EQ(grid->rowSel(), 20);
    EXPECT_EQ(grid->colSel(), 1);
}

TEST_F(GridFixture, CellsCanHaveAFontSizeOfTheirOwn)
{
    const qreal gridSize = grid->font().pointSizeF();
    grid->setCellFontSize(0, 1, 1, 3, 7.0);
    EXPECT_EQ(grid->cellFontSize(0, 1), 7.0);
    EXPECT_EQ(grid->cellFontSize(1, 3), 7.0);
    EXPECT_EQ(grid->cellFontSize(1, 4), gridSize);
    EXPECT_EQ(grid->cellFontSize(2, 1), gridSize);

    // The same text is drawn narrower in the smaller cell font (column 2 back to the grid's).
    grid->setCellFontSize(1, 2, 1, 2, 0.0);
    for (int c : {1, 2}) {
        grid->setColWidth(c, 2400);
        grid->setFixedAlignment(c, FlexGrid::AlignLeftCenter);
        grid->setTextMatrix(1, c, QStringLiteral("MMMMMMMMMM"));
    }
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    auto inkWidth = [&](int c) {
        const QRect r = grid->cellRect(1, c).translated(-grid->viewport()->pos());
        int first = -1, last = -1;
        // Inside the focus rectangle and the grid lines: only the text is dark there.
        for (int x = r.left() + 3; x < r.right() - 3; ++x)
            for (int y = r.top() + 3; y < r.bottom() - 3; ++y)
                if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 90) { // text, not grid lines
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    const int small = inkWidth(1), normal = inkWidth(2);
    EXPECT_GT(small, 0);
    EXPECT_LT(small, normal);
}

TEST_F(GridFixture, FillRepeatFormatsTheWholeSelection)
{
    const QColor grey(192, 192, 192);
    grid->moveTo(2, 2);
    grid->setRowSel(50);
    grid->setColSel(4);
    grid->setFillStyle(FlexGrid::FillRepeat);
    grid->setCellBackColor(grey);
    grid->setText("");
    grid->setFillStyle(FlexGrid::FillSingle);
    EXPECT_EQ(grid->cellBackColor(2, 2), grey);
    EXPECT_EQ(grid->cellBackColor(50, 4), grey);
    EXPECT_EQ(grid->cellBackColor(51, 4), grid->backColor());
    EXPECT_EQ(grid->cellBackColor(2, 5), grid->backColor());
    EXPECT_EQ(grid->cellBackColor(0, 0), grid->backColorFixed());

    grid->moveTo(3, 3);
    grid->setCellBackColor(Qt::white); // single: only the current cell
    EXPECT_EQ(grid->cellBackColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(grid->cellBackColor(3, 2), grey);

    grid->setCellFontBold(true);
    grid->setCellAlignment(FlexGrid::AlignRightCenter);
    EXPECT_TRUE(grid->cellFontBold(3, 3));
    EXPECT_EQ(grid->cellAlignment(3, 3), FlexGrid::AlignRightCenter);
    grid->setColAlignment(4, FlexGrid::AlignCenterCenter);
    EXPECT_EQ(grid->cellAlignment(10, 4), FlexGrid::AlignCenterCenter);
    EXPECT_EQ(grid->cellAlignment(10, 5), FlexGrid::AlignGeneral);
}

// A number wider than its cell shows its sign and leading digits and "…", whatever the cell's
// alignment, the digits reaching its first significant one at least ("…" alone where not even
// that fits); one in scientific form keeps its exponent, or shows "…" alone where a digit and
// the exponent do not fit together (a mantissa alone reads as another number).
// Numbers that fit are shown as they are; the cell's text never changes.
TEST_F(GridFixture, ANumberTooWideForItsCellShowsItsLeadingDigitsAndAnEllipsis)
{
    struct Case {
        const char* text;
        int widthTwips;
        FlexGrid::Alignment align;
        const char* head; // what the shown text starts with ("": "…" alone); null: shown as it is
        const char* tail; // what it ends with
    };
    const Case cases[] = {
        {"-7.2345678901", 900, FlexGrid::AlignCenterCenter, "-7.2", "\u2026"},
        {"0.33333333", 400, FlexGrid::AlignCenterCenter, "", "\u2026"},
        {"0.33333333", 600, FlexGrid::AlignRightCenter, "0.3", "\u2026"},
        {"0.33333333", 600, FlexGrid::AlignGeneral, "0.3", "\u2026"},
        {"12345678901234", 600, FlexGrid::AlignLeftCenter, "12", "\u2026"},
        {"1.2345678901E-05", 900, FlexGrid::AlignCenterCenter, "1.2", "\u2026E-05"},
        {"-2.5E+100", 400, FlexGrid::AlignCenterCenter, "", "\u2026"},
        {"  -0.000123456789  ", 900, FlexGrid::AlignRightCenter, "-0.000", "\u2026"},
        {"1.5E-05", 900, FlexGrid::AlignCenterCenter, nullptr, nullptr},
        {"-7.23", 900, FlexGrid::AlignCenterCenter, nullptr, nullptr},
    };
    const QFontMetrics fm(grid->font());
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text) + " in " + std::to_string(k.widthTwips) + " twips");
        grid->setColWidth(3, k.widthTwips);
        grid->setCellAlignment(4, 3, k.align);
        grid->setTextMatrix(4, 3, QString::fromLatin1(k.text));
        const QString shown = grid->shownText(4, 3);
        EXPECT_EQ(grid->textMatrix(4, 3), QString::fromLatin1(k.text));
        if (!k.head) {
            EXPECT_EQ(shown.toStdString(), k.text);
            continue;
        }
        const QString tail = QString::fromUtf8(k.tail);
        if (!*k.head)
            EXPECT_EQ(shown, tail);
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(k.head))) << shown.toStdString();
        ASSERT_TRUE(shown.endsWith(tail)) << shown.toStdString();
        // The digits before the "…" are the number's own, from its start.
        const QString digits = shown.left(shown.size() - tail.size());
        EXPECT_TRUE(QString::fromLatin1(k.text).trimmed().startsWith(digits)) << shown.toStdString();
        EXPECT_LE(fm.horizontalAdvance(shown), grid->cellRect(4, 3).width()) << shown.toStdString();
    }

    // What is painted is the shown text: the cell looks the same as one holding it.
    grid->setColWidth(3, 900);
    grid->setCellAlignment(4, 3, FlexGrid::AlignCenterCenter);
    grid->setTextMatrix(4, 3, QStringLiteral("-7.2345678901"));
    const QRect cell = grid->cellRect(4, 3);
    const QImage cut = shot().copy(cell);
    grid->setTextMatrix(4, 3, grid->shownText(4, 3));
    EXPECT_EQ(shot().copy(cell), cut);
}

// A text that is no number (a name, a heading, a marker) too wide for its cell keeps its start
// and ends in "…" where it is cut, in the cells and in the fixed headings alike, so that a cut
// name is never read as another ("CO3-2" as "CO3"). A text that fits is shown whole, and
// where not even one character fits beside the "…", the "…" stands alone (never an empty cell).
TEST_F(GridFixture, ATextTooWideForItsCellOrHeadingEndsInAnEllipsis)
{
    const QChar ellipsis(0x2026);
    struct Case {
        const char* what;
        int row, col;
        const char* text;
        int widthTwips;
        FlexGrid::Alignment align;
        bool cut;
    };
    const Case cases[] = {
        {"a species heading", 1, 3, "CO3-2", 400, FlexGrid::AlignCenterCenter, true},
        {"a name in a cell", 5, 3, "Fe(OH)2+ (aq), hydrolysed", 1200, FlexGrid::AlignLeftCenter, true},
        {"a phase in a cell", 5, 3, "Surf.Comp.", 400, FlexGrid::AlignCenterCenter, true},
        {"a usage, right-aligned", 5, 3, "Optimise logB & Q", 900, FlexGrid::AlignRightCenter, true},
        {"a row heading", 7, 0, "Component 12", 300, FlexGrid::AlignGeneral, true},
        {"a list of numbers is no number", 5, 3, "1, 2 or 3", 400, FlexGrid::AlignCenterCenter, true},
        {"a marker", 5, 3, "Exclude", 300, FlexGrid::AlignCenterCenter, true},
        {"a marker in a sliver", 5, 3, "NaN", 150, FlexGrid::AlignCenterCenter, true},
        {"a blank before the cut", 5, 3, "ab                         cd", 400, FlexGrid::AlignLeftCenter, true},
        {"a name that fits", 5, 3, "H+", 400, FlexGrid::AlignCenterCenter, false},
        {"a heading that fits", 1, 3, "Phase", 900, FlexGrid::AlignCenterCenter, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.what) + ": " + k.text + " in " + std::to_string(k.widthTwips) + " twips");
        grid->setColWidth(k.col, k.widthTwips);
        grid->setCellAlignment(k.row, k.col, k.align);
        const QString text = QString::fromLatin1(k.text);
        grid->setTextMatrix(k.row, k.col, text);
        const QString shown = grid->shownText(k.row, k.col);
        EXPECT_EQ(grid->textMatrix(k.row, k.col), text);
        if (!k.cut) {
            EXPECT_EQ(shown, text);
            continue;
        }
        ASSERT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
        const QString head = shown.chopped(1);
        EXPECT_TRUE(text.startsWith(head)) << shown.toStdString();
        EXPECT_FALSE(head.endsWith(QLatin1Char(' '))) << shown.toStdString();
        const QFontMetrics fm(grid->font());
        if (!head.isEmpty())
            EXPECT_LE(fm.horizontalAdvance(shown), grid->cellRect(k.row, k.col).width()) << shown.toStdString();
        // What is painted is the shown text: the cell looks the same as one holding it.
        const QRect cell = grid->cellRect(k.row, k.col);
        const QImage cut = shot().copy(cell);
        grid->setTextMatrix(k.row, k.col, shown);
        EXPECT_EQ(shot().copy(cell), cut);
        grid->setTextMatrix(k.row, k.col, QString());
    }
}

// A wrapping cell keeps its lines; a text taller than its cell ends in "…" on its last line
// in view.
TEST_F(GridFixture, AWrappedTextTooTallForItsCellEndsInAnEllipsis)
{
    grid->setWordWrap(true);
    grid->setColWidth(3, 1200);
    const QString text = QStringLiteral("Solid conc. varies irregular (g/l) at every point of the titration");
    grid->setTextMatrix(5, 3, text);
    const QString shown = grid->shownText(5, 3);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    QString words = shown.chopped(1);
    words.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(text.startsWith(words.trimmed())) << shown.toStdString();
    const QFontMetrics fm(grid->font());
    const QRect cell = grid->cellRect(5, 3);
    EXPECT_LE(fm.boundingRect(cell, Qt::TextWordWrap, shown).height(), cell.height()) << shown.toStdString();
    // Merged over rows that hold it, the same text reads whole.
    grid->setMergeCells(FlexGrid::MergeFree);
    grid->setMergeCol(3, true);
    for (int r = 2; r < 12; ++r)
        grid->setTextMatrix(r, 3, text);
    EXPECT_EQ(grid->shownText(5, 3), text);
}

TEST_F(GridFixture, MergedHeadingIsDrawnAsOneCell)
{
    grid->setBackColorFixed(QColor(255, 224, 192));
    grid->setGridColorFixed(QColor(0, 0, 0));
    grid->setMergeCells(FlexGrid::MergeFree);
    grid->setMergeRow(0, true);
    for (int c = 1; c <= 3; ++c)
        grid->setTextMatrix(0, c, "Surface 1");
    grid->setTextMatrix(0, 4, "Surface 2");
    grid->setTextMatrix(1, 1, "Q0");
    grid->setTextMatrix(1, 2, "Q0"); // row 1 does not merge
    const QImage img = shot();
    auto lineAt = [&](int r, int c) {
        // The pixel on the right edge of cell (r, c), away from its text.
        const QRect rc = grid->cellRect(r, c);
        return QColor(img.pixel(rc.right(), rc.top() + 2));
    };
    EXPECT_NE(lineAt(0, 1), QColor(0, 0, 0)); // inside the merged cell
    EXPECT_NE(lineAt(0, 2), QColor(0, 0, 0));
    EXPECT_EQ(lineAt(0, 3), QColor(0, 0, 0)); // its right border
    EXPECT_EQ(lineAt(1, 1), QColor(0, 0, 0)); // equal texts in a plain row stay apart

    // Turned off, every cell has its border again.
    grid->setMergeCells(FlexGrid::MergeNever);
    const QImage plain = shot();
    const QRect rc = grid->cellRect(0, 1);
    EXPECT_EQ(QColor(plain.pixel(rc.right(), rc.top() + 2)), QColor(0, 0, 0));
}

TEST_F(GridFixture, CellGeometryFollowsWidthsInTwips)
{
    grid->setColWidth(0, 600);
    grid->setColWidth(1, 1500);
    grid->setColWidth(2, 900);
    grid->setRowHeightMin(315);
    EXPECT_EQ(grid->colWidth(1), 1500);
    EXPECT_GE(grid->rowHeight(5), 315);

    grid->moveTo(2, 2);
    const int frame = grid->frameWidth();
    EXPECT_EQ(grid->cellWidth(), int(std::lround(px(900) * twipsPerPixel())));
    const int expectedLeftPx = frame + px(600) + px(1500);
    EXPECT_NEAR(grid->cellLeft(), expectedLeftPx * twipsPerPixel(), 1);
    const int expectedTopPx = frame + 2 * grid->cellRect(0, 0).height();
    EXPECT_NEAR(grid->cellTop(), expectedTopPx * twipsPerPixel(), 1);
    EXPECT_EQ(grid->cellRect(2, 2).left(), expectedLeftPx);

    // Scrolled one column on, the cell sits where column 1 was.
    grid->setLeftCol(2);
    EXPECT_NEAR(grid->cellLeft(), (frame + px(600)) * twipsPerPixel(), 1);

    // Reading the geometry of a cell out of view brings it into view first (once).
    grid->moveTo(80, 2);
    log.clear();
    const int top = grid->cellTop();
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Scroll("));
    EXPECT_TRUE(grid->rowIsVisible(80));
    EXPECT_LT(top, 300 * twipsPerPixel());
    grid->cellTop();
    EXPECT_EQ(log.size(), 1);
}

TEST_F(GridFixture, EditorIsPlacedOverTheCurrentCell)
{
    auto* edit = new QLineEdit(host.get());
    edit->hide();
    auto* combo = new QComboBox(host.get());
    combo->hide();
    const int comboHeight = combo->height();
    grid->moveTo(5, 2);
    grid->placeEditor(edit);
    EXPECT_TRUE(edit->isVisible());
    const QRect cell = grid->cellRect(5, 2);
    EXPECT_EQ(edit->geometry(), cell.translated(grid->pos()));

    grid->moveTo(6, 3);
    grid->placeEditor(combo, FlexGrid::FitWidth);
    EXPECT_EQ(combo->pos(), grid->cellRect(6, 3).topLeft() + grid->pos());
    EXPECT_EQ(combo->width(), grid->cellRect(6, 3).width());
    EXPECT_EQ(combo->height(), comboHeight);

    // An editor on a cell far down scrolls the grid so that it lies within the grid.
    grid->moveTo(95, 3);
    grid->placeEditor(edit);
    EXPECT_TRUE(grid->geometry().contains(edit->geometry()));
}

TEST_F(GridFixture, SortMovesWholeRowsByNumericKey)
{
    grid->setRows(6);
    const char* keys[] = {"10", "2", "", "-1"};
    for (int i = 0; i < 4; ++i) {
        grid->setTextMatrix(2 + i, 1, keys[i]);
        grid->setTextMatrix(2 + i, 2, QString("r%1").arg(i));
    }
    grid->moveTo(2, 1); // Row = RowSel: every scrollable row; key column 1
    grid->sort(FlexGrid::SortNumericAscending);
    QStringList order;
    for (int r = 2; r < 6; ++r)
        order << grid->textMatrix(r, 2);
    EXPECT_EQ(order, QStringList({"r3", "r2", "r1", "r0"})); // -1, empty (0), 2, 10
}

TEST_F(GridFixture, RedrawOffDefersLayoutOnly)
{
    grid->setRedraw(false);
    grid->setRows(1000);
    grid->setCols(51);
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 51; ++c)
            grid->setTextMatrix(r, c, "x");
    grid->setRedraw(true);
    EXPECT_EQ(grid->textMatrix(999, 50), "x");
    EXPECT_GT(grid->verticalScrollBar()->maximum(), 900);
    grid->setTopRow(990);
    EXPECT_TRUE(grid->rowIsVisible(999));
}

TEST_F(GridFixture, SortOrdersCompareAsNumbersTextsOrBoth)
{
    struct Case {
        FlexGrid::SortOrder order;
        QStringList expected; // column 2 after the sort
    };
    // Keys in column 1 (a tie on "b" is broken by column 2 where two key columns are used).
    const char* keys[] = {"b", "10", "B", "2", "a"};
    const Case cases[] = {
        {FlexGrid::SortGenericAscending, {"r3", "r1", "r4", "r0", "r2"}},   // numbers as numbers, texts without case
        {FlexGrid::SortGenericDescending, {"r0", "r2", "r4", "r1", "r3"}},
        {FlexGrid::SortStringAscending, {"r1", "r3", "r2", "r4", "r0"}},    // "10" < "2" < "B" < "a" < "b"
        {FlexGrid::SortStringNoCaseDescending, {"r0", "r2", "r4", "r3", "r1"}},
        {FlexGrid::SortNumericDescending, {"r1", "r3", "r0", "r2", "r4"}},  // texts count 0 and keep their order
    };
    for (const Case& c : cases) {
        grid->setRows(7);
        for (int i = 0; i < 5; ++i) {
            grid->setTextMatrix(2 + i, 1, keys[i]);
            grid->setTextMatrix(2 + i, 2, QString("r%1").arg(i));
        }
        grid->moveTo(2, 1);
        grid->sort(c.order);
        QStringList order;
        for (int r = 2; r < 7; ++r)
            order << grid->textMatrix(r, 2);
        EXPECT_EQ(order, c.expected) << int(c.order);
    }
}

// Long grids keep their texts in blocks of rows: texts on both sides of a block edge,
// rows cut off and grown again, rows inserted and removed across an edge.
TEST_F(GridFixture, LongGridsKeepTextsAcrossBlocksOfRows)
{
    grid->setRows(1000);
    for (int r : {255, 256, 257, 511, 512, 999})
        grid->setTextMatrix(r, 3, QString("t%1").arg(r));
    EXPECT_EQ(grid->textMatrix(256, 3), "t256");
    EXPECT_EQ(grid->textMatrix(300, 3), "");

    grid->addItem("new", 100);
    EXPECT_EQ(grid->textMatrix(100, 0), "new");
    EXPECT_EQ(grid->textMatrix(256, 3), "t255");
    EXPECT_EQ(grid->textMatrix(257, 3), "t256");
    EXPECT_EQ(grid->textMatrix(1000, 3), "t999");
    grid->removeItem(100);
    for (int r : {255, 256, 257, 511, 512, 999})
        EXPECT_EQ(grid->textMatrix(r, 3), QString("t%1").arg(r));
    EXPECT_EQ(grid->textMatrix(100, 0), "");

    grid->setRows(257); // cuts a block in two
    EXPECT_EQ(grid->textMatrix(256, 3), "t256");
    grid->setRows(1000); // the cut rows come back empty
    for (int r : {257, 511, 512, 999})
        EXPECT_EQ(grid->textMatrix(r, 3), "") << r;
    EXPECT_EQ(grid->textMatrix(255, 3), "t255");
}

// A run of rows whose texts are made when read reads, copies, sorts and paints as if each
// text had been set; the first write into it sets its texts for good.
TEST_F(GridFixture, ColumnTextsAreMadeWhenReadAndKeptOnceWritten)
{
    grid->setRows(600);
    int made = 0;
    auto square = [&made](int r) {
        ++made;
        return QString::number(r * r);
    };
    grid->setTextMatrix(5, 2, "before");
    grid->setTextMatrix(400, 2, "outside");
    grid->setColumnTexts(2, 3, 300, square); // rows 3..302
    EXPECT_EQ(made, 0);
    EXPECT_EQ(grid->textMatrix(5, 2), "25"); // the run replaces what the rows held
    EXPECT_EQ(grid->textMatrix(302, 2), "91204");
    EXPECT_EQ(grid->textMatrix(303, 2), "");
    EXPECT_EQ(grid->textMatrix(400, 2), "outside");
    grid->moveTo(3, 1);
    grid->setRowSel(4);
    grid->setColSel(2);
    EXPECT_EQ(grid->clip(), "\t9\r\t16");
    made = 0;
    shot(); // painting makes only the rows in view
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100);

    // A write into the run: that cell changes, every other keeps its text.
    grid->setTextMatrix(10, 2, "mine");
    made = 0;
    EXPECT_EQ(grid->textMatrix(10, 2), "mine");
    EXPECT_EQ(grid->textMatrix(11, 2), "121");
    EXPECT_EQ(made, 0);

    // A new run over part of the column: rows of the old one outside it keep their texts;
    // a run without a function empties its rows.
    grid->setColumnTexts(2, 3, 300, square);
    grid->setColumnTexts(2, 100, 50, [](int) { return QStringLiteral("x"); });
    EXPECT_EQ(grid->textMatrix(99, 2), "9801");
    EXPECT_EQ(grid->textMatrix(120, 2), "x");
    EXPECT_EQ(grid->textMatrix(150, 2), "22500");
    grid->setColumnTexts(2, 100, 50, nullptr);
    EXPECT_EQ(grid->textMatrix(120, 2), "");
    EXPECT_EQ(grid->textMatrix(150, 2), "22500");

    // Rows added, removed or cut move the made texts like any others.
    grid->setColumnTexts(2, 3, 300, square);
    grid->addItem("", 4);
    EXPECT_EQ(grid->textMatrix(3, 2), "9");
    EXPECT_EQ(grid->textMatrix(4, 2), "");
    EXPECT_EQ(grid->textMatrix(5, 2), "16");
    grid->removeItem(4);
    EXPECT_EQ(grid->textMatrix(4, 2), "16");
    grid->setColumnTexts(2, 3, 300, square);
    grid->setRows(200);
    grid->setRows(600);
    EXPECT_EQ(grid->textMatrix(199, 2), "39601");
    EXPECT_EQ(grid->textMatrix(200, 2), "");

    // Sorting by a made column, and clear() ending the run.
    grid->setColumnTexts(2, 3, 3, [](int r) { return QString::number(10 - r); }); // 7, 6, 5
    grid->setTextMatrix(3, 1, "a");
    grid->setTextMatrix(5, 1, "c");
    grid->moveTo(3, 2);
    grid->setRowSel(5);
    grid->sort(FlexGrid::SortNumericAscending);
    EXPECT_EQ(grid->textMatrix(3, 2), "5");
    EXPECT_EQ(grid->textMatrix(3, 1), "c");
    EXPECT_EQ(grid->textMatrix(5, 2), "7");
    grid->setColumnTexts(2, 3, 300, square);
    grid->clear();
    EXPECT_EQ(grid->textMatrix(50, 2), "");
}

// Cutting rows off a long column of made texts makes none of them: the rows left keep
// reading from the run, and rows grown again are empty.
TEST_F(GridFixture, CuttingRowsOffAColumnOfMadeTextsMakesNone)
{
    grid->setRows(40000);
    int made = 0;
    grid->setColumnTexts(1, 3, 39990, [&made](int r) {
        ++made;
        return QString::number(r);
    });
    grid->setColumnTexts(2, 30000, 9000, [](int) { return QStringLiteral("gone"); });
    grid->setRows(1000);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(grid->textMatrix(999, 1), "999");
    grid->setRows(40000);
    EXPECT_EQ(grid->textMatrix(999, 1), "999");
    EXPECT_EQ(grid->textMatrix(1000, 1), "");
    EXPECT_EQ(grid->textMatrix(30000, 2), "");
}

} // namespace
