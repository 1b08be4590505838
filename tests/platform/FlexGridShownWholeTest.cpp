// A grid whose every row (column) shows, the last at least half, has nothing to scroll to on that
// axis: no scroll bar there, and no click, key, wheel or editor scrolls it. A last entry shown
// by less than half is out of view: the bar is there and a move to it scrolls it in whole.
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"

#include "GridMouse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::CellEditor;
using platform::FlexGrid;

namespace {

enum class Axis { Rows, Cols };

const char* name(Axis a) { return a == Axis::Rows ? "rows" : "columns"; }

// A bare grid on a shown window: one heading row and column, `entries` rows (columns) along
// `axis`, `across` entries the other way; the view sized so that the last entry along `axis`
// shows `shownOfLast(size)` of its pixels, every other entry whole.
struct SizedGrid {
    Axis axis;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(host.get());
    QStringList scrolls;

    SizedGrid(Axis a, int entries, int across, int (*shownOfLast)(int size)) : axis(a)
    {
        host->resize(900, 700);
        grid->setRows(a == Axis::Rows ? entries : across);
        grid->setCols(a == Axis::Rows ? across : entries);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        for (int r = 0; r < grid->rows(); ++r)
            grid->setRowHeight(r, 300);
        for (int c = 0; c < grid->cols(); ++c)
            grid->setColWidth(c, 960);
        grid->onScroll = [this] { scrolls << QStringLiteral("(%1,%2)").arg(grid->topRow()).arg(grid->leftCol()); };
        grid->setGeometry(10, 10, 600, 400);
        host->show();
        QApplication::processEvents();
        const int want = [&] {
            int sum = 0;
            for (int i = 0; i < entries - 1; ++i)
                sum += size(i);
            return sum + shownOfLast(size(entries - 1));
        }();
        // The view along the axis, without its frame and whatever bar stands across it.
        for (int i = 0; i < 4 && extent() != want; ++i) {
            QRect g = grid->geometry();
            (a == Axis::Rows ? g.setHeight(g.height() + want - extent()) : g.setWidth(g.width() + want - extent()));
            grid->setGeometry(g);
            QApplication::processEvents();
        }
        EXPECT_EQ(extent(), want) << "the view sized";
        scrolls.clear();
    }

    int size(int i) const { return axis == Axis::Rows ? grid->cellRect(i, 0).height() : grid->cellRect(0, i).width(); }
    int extent() const { return axis == Axis::Rows ? grid->viewport()->height() : grid->viewport()->width(); }
    int last() const { return (axis == Axis::Rows ? grid->rows() : grid->cols()) - 1; }
    int first() const { return axis == Axis::Rows ? grid->topRow() : grid->leftCol(); }
    QScrollBar* bar() const { return axis == Axis::Rows ? grid->verticalScrollBar() : grid->horizontalScrollBar(); }
    QScrollBar* barAcross() const { return axis == Axis::Rows ? grid->horizontalScrollBar() : grid->verticalScrollBar(); }
    // The cell of entry i along the axis, at `other` the other way.
    std::pair<int, int> cell(int i, int other = 1) const
    {
        return axis == Axis::Rows ? std::pair(i, other) : std::pair(other, i);
    }
    // The pixels of the last entry in view.
    int lastShown() const
    {
        const auto [r, c] = cell(last());
        const QRect shown = grid->cellRect(r, c).intersected(grid->viewport()->geometry());
        return axis == Axis::Rows ? shown.height() : shown.width();
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(grid, &e);
        QApplication::processEvents();
    }
    void wheel()
    {
        const QPoint at = grid->viewport()->rect().center();
        const QPoint delta = axis == Axis::Rows ? QPoint(0, -120) : QPoint(-120, 0);
        QWheelEvent e(QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &e);
        QApplication::processEvents();
    }
};

int whole(int size) { return size; }
int moreThanHalf(int size) { return size / 2 + 1; }
int half(int size) { return (size + 1) / 2; }
int lessThanHalf(int size) { return (size + 1) / 2 - 1; }
int quarter(int size) { return size / 4; }

} // namespace

TEST(FlexGridShownWhole, ALastEntryShownAtLeastHalfLeavesNothingToScrollToALessShownOneScrollsIn)
{
    struct Case {
        const char* shown;
        int (*shownOfLast)(int);
        bool whole;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"more than half", moreThanHalf, true},
        {"half", half, true},
        {"a pixel less than half", lessThanHalf, false},
        {"a quarter", quarter, false},
    };
    for (Axis axis : {Axis::Rows, Axis::Cols})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(name(axis)) + ", the last shown " + k.shown);
            SizedGrid s(axis, 6, 3, k.shownOfLast);
            FlexGrid* g = s.grid;
            ASSERT_EQ(s.lastShown(), k.shownOfLast(s.size(s.last())));
            EXPECT_FALSE(s.barAcross()->isVisible()) << "the other axis shows whole";
            if (k.whole) {
                EXPECT_FALSE(s.bar()->isVisible()) << "a scroll bar on an axis shown whole";
                // Nothing scrolls it: a click on any cell, the keys that go to the far end, the wheel, code.
                for (int r = 0; r < g->rows(); ++r)
                    for (int c = 0; c < g->cols(); ++c) {
                        clickCell(g, r, c);
                        ASSERT_TRUE(s.scrolls.isEmpty()) << "a click on " << r << "," << c << " scrolled to "
                                                         << s.scrolls.join(u' ').toStdString();
                    }
                for (int press : {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_End})
                    s.key(press);
                s.key(Qt::Key_End, Qt::ControlModifier);
                s.wheel();
                g->setTopRow(g->rows() - 1);
                g->setLeftCol(g->cols() - 1);
                EXPECT_TRUE(s.scrolls.isEmpty()) << "scrolled to " << s.scrolls.join(u' ').toStdString();
                EXPECT_EQ(s.first(), 1);
                EXPECT_EQ(s.lastShown(), k.shownOfLast(s.size(s.last())));
            } else {
                EXPECT_TRUE(s.bar()->isVisible()) << "no scroll bar, while most of the last entry is never seen";
                // A click on the part of it in view brings it in whole, the first entry under the headings.
                const auto [r, c] = s.cell(s.last());
                clickCell(g, r, c);
                EXPECT_EQ(s.lastShown(), s.size(s.last())) << "the last entry in view";
                EXPECT_GT(s.first(), 1);
                EXPECT_EQ(s.bar()->value(), s.bar()->maximum());
            }
        }
}

// An editor open on the half-shown last row (column) stays open and where it is through all
// that could scroll that axis, and through a scroll of the other axis that keeps its cell in
// view: no scroll happened to take its cell out of view.
TEST(FlexGridShownWhole, AnEditorOnTheHalfShownLastEntryStaysOpenOverItsCell)
{
    for (Axis axis : {Axis::Rows, Axis::Cols}) {
        SCOPED_TRACE(name(axis));
        // The other way, more entries than the view shows.
        SizedGrid s(axis, 6, 30, half);
        FlexGrid* g = s.grid;
        ASSERT_TRUE(s.barAcross()->isVisible());
        auto* edit = new QLineEdit(s.host.get());
        edit->hide();
        CellEditor* binder = CellEditor::attach(g, edit);
        int commits = 0;
        binder->onCommit = [&] { ++commits; };
        const auto [r, c] = s.cell(s.last(), 2);
        g->moveTo(r, c);
        binder->open();
        ASSERT_TRUE(binder->holds(r, c));
        ASSERT_TRUE(edit->isVisible());
        const QRect placed = edit->geometry();
        const auto stays = [&](const char* after) {
            EXPECT_TRUE(binder->holds(r, c) && edit->isVisible() && commits == 0) << "closed after " << after;
            EXPECT_EQ(edit->geometry(), placed) << "moved after " << after;
            EXPECT_TRUE(s.scrolls.isEmpty()) << after << " scrolled to " << s.scrolls.join(u' ').toStdString();
        };
        s.wheel();
        stays("the wheel");
        // Keys along the axis, which leave the current cell on the last entry.
        s.key(axis == Axis::Rows ? Qt::Key_Down : Qt::Key_Right);
        s.key(axis == Axis::Rows ? Qt::Key_PageDown : Qt::Key_End);
        stays("a key towards the last entry");
        axis == Axis::Rows ? g->setTopRow(s.last()) : g->setLeftCol(s.last());
        stays("a scroll by code");
        binder->open();
        stays("the editor opened again");

        // A scroll the other way by one entry: its cell stays in view, and the editor goes with it.
        QScrollBar* across = s.barAcross();
        across->setValue(across->value() + 1);
        QApplication::processEvents();
        ASSERT_EQ(s.scrolls.size(), 1);
        ASSERT_TRUE(binder->holds(r, c) && edit->isVisible() && commits == 0)
            << "the editor closed on a scroll that left its cell in view";
        const QRect cell = g->cellRect(r, c);
        EXPECT_EQ(edit->geometry().topLeft(), g->mapTo(s.host.get(), cell.topLeft()));
        EXPECT_EQ(s.first(), 1);

        // A press on a heading commits it, as any press outside its cell, and tells the window
        // that the current cell is in view.
        axis == Axis::Rows ? clickCell(g, 0, 3) : clickCell(g, 3, 0);
        EXPECT_EQ(commits, 1);
        EXPECT_FALSE(g->clickIsAwayFromCurrentCell());
    }
}
