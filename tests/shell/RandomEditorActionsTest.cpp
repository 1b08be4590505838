// Seeded random use of the data grids through the widgets: clicks on cells, headings, row
// numbers and grey cells, keys, typed values, measured values emptied, tab switches, scrolls,
// the right-click menus ("Clear grid", Paste with clipboard texts of every shape), F9 (refused or
// not) followed by a window that shows results, New and Open. After every action:
// no cell changed but the one an editor was committed into, a value typed stands in its cell
// once its editor has left it (an emptied measured value as "NaN" where it took a measurement
// away, else as nothing), a paste or "Clear grid" left its grid as the clipboard text and
// the documented rules say, and nothing typed or pasted into one problem is found in the next.
// The comma (refused with the program's real message box), F9 and a switch to another window of
// the program and back take the keyboard away from an editor in the middle of a value; a value
// typed afterwards, also the one the editor opened on, is what Enter or a click writes. After a
// save, after F9 refused, after another window and back and after every road by which the keys
// leave a window and come back without the user moving them (tests/support/KeyboardRoads.h: a
// window opened and closed, Preferences, Help, the grid's menu closed by Escape, the area's
// switch, the pages by keys or by their tabs, minimised and restored, a title bar or blank part
// clicked), and after the add-in, started from any page and ended by Cancel or by its files made,
// the next key goes in at the cursor the user left, in the editor over the cell left, holding
// what the user typed; an editor the program gives back holds what the test's record left in it.
// A value a concentration's cell refuses with the real message box, Enter, OK: the next key
// replaces it in the editor still over that cell (an editor a save, F9 or a page change refused
// comes back so too). A click elsewhere then wins at once, on another cell or on a box of the
// page, with no second message (on another page's tab: back on the page, the editor is over the
// refused cell again, holding the value the cell kept); a refused text changed before the click gets its own message,
// and the click then wins all the same, the window made active again at once or, as an X window
// manager does it, only once the click has gone on.
// The test keeps its own record of what it typed, into which editor and cell (the cell the
// editor is seen over), and never asks the program whether the user typed. One row per grid,
// so that more grids can join the table. Seeds and lengths: tests/support/RandomRun.h.
// A surface's kind clicked on the variation page, then F9: the kind shown is the kind calculated
// and saved. A value typed into the surfaces' irregular editor and Tab or Shift+Tab: it leaves its
// cell as Enter leaves it and the keys go on to the control the tab order reaches from the editor,
// or, refused at point 999, come back to it with the message.
// The irregular values stay one run from point 1: a point emptied by its editor (also on a road
// of its own: Backspace, now and then blanks typed, then Enter, Tab or a click on another point)
// or by a paste moves the values below it up one point each, the one change that moves other
// cells; Enter goes on to the value that moved up into the point, a click on a value below opens
// the editor on that value where it moved.
// A save or F9 made from a Calculate button, the capacitance list or the irregular volumes box
// leaves the page the user left and the keys on that control as left, and the next key goes in there.
// A box reached by Tab or Shift+Tab, another page and back, one digit: it replaces the box's
// selection. A click on the cell the Enter walk reached (on its editor, the pointer moving a
// little or not, or on the grid line the editor leaves in sight): its value stays whole selected,
// and what is typed replaces it. The variation page reached by its tab: the keys on a chosen
// option, and an arrow chooses the one beside it.
#include "../files/DataGridsFixture.h"
#include "../support/KeyboardRoads.h"
#include "../support/RandomRun.h"
#include "../support/RealMessages.h"
#include "../support/TypedNames.h"
#include "../support/WindowSwitch.h"

#include "conditions/IrregularRun.h"
#include "platform/OptionButton.h"

#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <set>

namespace {

// What the test saw of a grid's editor and typed into it.
struct OpenCell {
    int row, col;   // the cell the editor was seen over
    QString loaded; // the cell's text when the editor was first seen over it
    QString text;   // what the box showed after the test's last key into it
    bool edited;    // the test typed into it
    QString opened; // the cell's text when the editor came to it, kept when its window wrote it back
};

// What the grid's right-click menu does, by the documented rules.
struct MenuRules {
    // The cells a right click opens the menu on (and anchors a paste at): from this row and
    // column on, up to lastAnchorCol (-1: the last column).
    int anchorRow = 1, anchorCol = 1, lastAnchorCol = -1;
    // An irregular column: a paste that would reach its last row is refused.
    bool pointLimit = false;
    // "Clear grid" empties from this row and column on, to the last row and to clearLastCol (-1: the last).
    int clearRow = 1, clearCol = 1, clearLastCol = -1;
    // Then numbers this column (-1: none) from numberRow on: row r gets r + numberOffset.
    int numberCol = -1, numberRow = 0, numberOffset = 0;
};

struct GridRow {
    DataGrid where;
    // The cells that hold the problems' data: rows from firstRow, `width` columns from firstCol.
    int firstRow, firstCol, width;
    // Irregular values: each column one run from firstRow (closeGaps): a point emptied closes its
    // gap, a value committed below an empty point is not taken.
    bool series;
    // The measured-data editor: "NaN" commits as "NaN", and so does an empty text over a
    // measurement (measurement() below); an empty text over a cell without one (empty, "NaN",
    // a text that is no number) leaves it empty.
    bool nanForEmpty;
    // The menu items of its right-click menu: paste and clear.
    const char* paste;
    const char* clear;
    MenuRules menu = {};
};

// The irregular grids: any row from column 2, the point numbers in column 1.
constexpr MenuRules kIrregularMenu{0, 2, -1, true, 0, 2, -1, 1, 0, 1};

const GridRow kGrids[] = {
    {{"ConcMSFlex", "ConcText", 2}, 1, 1, 3, false, false, nullptr, nullptr},
    {{"ConcIrMSFlex", "ConcIrText", 2}, 0, 2, 3, true, false, "PasteConc", "ClearConcGrid", kIrregularMenu},
    {{"SolConMsflex", "SolConText", 3}, 1, 1, 2, false, false, nullptr, nullptr},
    {{"SolConIrMsflex", "SolConIrText", 3}, 0, 2, 2, true, false, "PasteConc", "ClearConcGrid", kIrregularMenu},
    {{"ElekMSFlex", "ElekText", 3}, 0, 1, 2, false, false, nullptr, nullptr},
    {{"OptDataMSFlex", "OptDataText", 5}, 1, 1, 4, false, true, "PasteConc", "ClearConcGrid", {}},
    // The mol weights of column 2 only.
    {{"Molweightgrid", "MolText", -1}, 1, 2, 2, false, false, "PasteConc", "ClearConcGrid", {1, 2, 2, false, 1, 2, 2}},
    // Columns 1 and 2, the point numbers in column 0.
    {{"UserDataMSFlex", "GridTextData", -1}, 1, 1, 2, false, false, "PasteDataGrid", "ClearDataGrid",
     {1, 1, -1, false, 1, 1, 2, 0, 1, 0}},
};

// Clipboard texts of every shape: CR LF, LF and lone CR line ends, a last line with and without
// its end, empty lines and cells, lines wider or narrower than the first, texts that are no number.
const char* const kClipboardTexts[] = {
    "", "abc", "501.5", "502.25\r\n503.5\r\n", "504\t505\r\n506\t507\r\n", "508\n509\n510", "511\t512\t513",
    "514\r\n\r\n515", "516,5", "517E+02\r\n-518e-3", "519\t\t520\r\n", "521\r522\r", "523\r\n524\t525\t526\t527\r\n",
    "528\t529\r\n530\r\n531\t532", "\r\n", "NaN\t533\r\n\t534",
};

// Whether a cell of the measured data holds a measurement: a number as the user types it, a
// sign, digits with at most one "." (a digit on one side of it at least) and an exponent, blanks
// around it allowed. Not "NaN", nothing, blanks, a comma or any other text.
bool measurement(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(cell).hasMatch();
}

// The measured-data grid's row of the table.
constexpr std::size_t kMeasuredData = 5;

// What a right-click menu's command is to leave in its grid.
struct Menu {
    const GridRow* grid = nullptr;
    bool cleared = false;
    bool anchors = false; // the right-clicked cell opens the menu
    int rows = 0, cols = 0;
    QStringList expected;      // every cell, row by row
    std::vector<bool> written; // the cells the command writes
    QString refusal;           // the message of a paste refused
    // The grid before the right click, and the command: where its paste is anchored, and what.
    QStringList start;
    int row = 0, col = 0;
    QString text;
};

// The irregular values' rule, the test's own: a column of a grid's texts (every `stride`-th text
// from `first`) made one run, its values in their order and the empty texts after them (a text of
// blanks is an empty point).
void closeGaps(QStringList& cells, qsizetype first, qsizetype stride)
{
    QStringList values;
    for (qsizetype k = first; k < cells.size(); k += stride)
        if (!cells[k].trimmed().isEmpty())
            values << cells[k];
    qsizetype i = 0;
    for (qsizetype k = first; k < cells.size(); k += stride)
        cells[k] = i < values.size() ? values[i++] : QString();
}

// A column of values, one a line.
QString longColumn(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("535.%1\r\n").arg(i + 100);
    return text;
}

const QString kSizeRefused = QStringLiteral(
    "The information cannot be pasted because the copy area and the paste area are not the same size and shape");

// The lines of a pasted text, each split at its tabs: a line ends at CR LF, LF or a lone CR, a
// last line without its end counts and a final line end adds none.
QList<QStringList> pastedLines(QString text)
{
    QList<QStringList> lines;
    if (text.isEmpty())
        return lines;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    for (const QString& line : text.split(u'\n'))
        lines << line.split(u'\t');
    return lines;
}

class RandomEditorActions : public DataGridsTest {
protected:
    std::mt19937 random;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return pick(100) < percent; }

    QStringList files;
    QString nothingToFit;
    int typedCount = 0;
    QSet<QString> earlierProblems; // values typed or pasted into the problems before this one
    QSet<QString> thisProblem;
    // What the editors showed after the test's own keys in this problem: a value of an earlier
    // problem made again by keys ("5", "2", "8" where a pasted 528 once stood) is this problem's,
    // but no value to look for in the next one (it may be any number a file holds).
    QSet<QString> keyedHere;
    QString log;

    static bool shown(const GridRow& g)
    {
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        return grid && grid->isVisible();
    }
    // The data cells of a grid, row by row (cells beyond its columns read as empty).
    static QStringList data(const GridRow& g)
    {
        QStringList all;
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        if (!grid)
            return all;
        all.reserve((grid->rows() - g.firstRow) * g.width);
        for (int r = g.firstRow; r < grid->rows(); ++r)
            for (int c = g.firstCol; c < g.firstCol + g.width; ++c)
                all << grid->textMatrix(r, c);
        return all;
    }
    static QString at(const QStringList& d, const GridRow& g, int r, int c)
    {
        if (c < g.firstCol || c >= g.firstCol + g.width)
            return QStringLiteral("<outside>");
        const qsizetype i = qsizetype(r - g.firstRow) * g.width + (c - g.firstCol);
        return i >= 0 && i < d.size() ? d[i] : QString();
    }

    // The action's name and seed, for a failure.
    void note(const QString& what) { log += what + u'\n'; }

    // A value no problem file holds, never typed before: a leak shows who it came from.
    QString newValue()
    {
        ++typedCount;
        return QStringLiteral("%1.%2").arg(700 + typedCount / 100).arg(typedCount % 100 + 100);
    }

    // What an editor holds taken away a key at a time: End, then Backspace.
    static void eraseWithKeys(const QLineEdit* box)
    {
        pressHere(Qt::Key_End);
        for (qsizetype i = box->text().size(); i > 0; --i)
            pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    }

    // The input window and a tab of it shown as the user shows them (the variation tab enables
    // tabs 2 and 3).
    void showInputTab(int which)
    {
        input->show();
        input->activateWindow();
        if (which >= 2 && !input->InputTab->isTabEnabled(which))
            clickTab(1);
        clickTab(which);
        note(QStringLiteral("tab %1").arg(which));
    }

    // ---- the actions

    void showSomeWindow()
    {
        const int which = pick(8);
        if (which < 6) {
            showInputTab(which);
        } else if (which == 6) {
            showWindowOf(kGrids[6].where);
            note(QStringLiteral("add-in"));
        } else {
            showMeasuredDataWindow();
            note(QStringLiteral("measured data"));
        }
        QApplication::processEvents();
    }

    const GridRow* someShownGrid()
    {
        std::vector<const GridRow*> candidates;
        for (const GridRow& g : kGrids)
            if (shown(g))
                candidates.push_back(&g);
        return candidates.empty() ? nullptr : candidates[std::size_t(pick(int(candidates.size())))];
    }

    // A click on a cell in view, as the window system sends it: the press gives the grid the keys
    // before the grid sees it (and makes its window the active one first). A press sent straight
    // to the grid skips that step, which no user's click does: after a refusal's message its
    // editor dropped the refused text and handed the grid the keys as in passing, and the next
    // road found the keys back in the editor.
    static void clickCellOf(platform::FlexGrid* grid, int r, int c)
    {
        const QRect shown = grid->cellRect(r, c).intersected(grid->viewport()->geometry());
        clickFromWindowSystem(grid->viewport(), shown.center() - grid->viewport()->pos());
        QApplication::processEvents();
    }

    // A cell in view: a data cell, a grey one, a heading or a row number.
    static std::vector<std::pair<int, int>> cellsInView(platform::FlexGrid* g)
    {
        std::vector<std::pair<int, int>> cells;
        const QRect view = g->viewport()->geometry();
        for (int r = 0; r < g->rows(); ++r) {
            if (r >= g->fixedRows() && r < g->topRow())
                continue;
            const QRect first = g->cellRect(r, 0);
            if (first.top() >= view.bottom())
                break;
            for (int c = 0; c < g->cols(); ++c) {
                if (c >= g->fixedCols() && c < g->leftCol())
                    continue;
                const QRect cell = g->cellRect(r, c).intersected(view);
                if (cell.width() > 2 && cell.height() > 2)
                    cells.emplace_back(r, c);
            }
        }
        return cells;
    }

    void clickSomewhere(bool right)
    {
        const GridRow* g = someShownGrid();
        if (!g)
            return showSomeWindow();
        platform::FlexGrid* grid = DataGridsTest::grid(g->where);
        const auto cells = cellsInView(grid);
        if (cells.empty())
            return;
        const auto [r, c] = cells[std::size_t(pick(int(cells.size())))];
        if (!right) {
            note(QStringLiteral("click %1 (%2, %3)").arg(QLatin1String(g->where.grid)).arg(r).arg(c));
            clickCellOf(grid, r, c);
            return;
        }
        const bool paste = chance(50);
        const char* item = paste ? g->paste : g->clear;
        if (!item)
            return;
        // Now and then a long column that ends just before, at or after an irregular column's last point.
        const QString text = chance(3) ? longColumn(std::max(1, 997 - r + pick(4)))
                                        : QString::fromLatin1(kClipboardTexts[pick(int(std::size(kClipboardTexts)))]);
        if (paste) {
            clip.content = text;
            // A cell holds the pasted text as it is; an editor committed over it writes the number.
            for (const QString& v : text.split(QRegularExpression(QStringLiteral("[\t\r\n]")), Qt::SkipEmptyParts))
                if (const auto n = platform::parseNumber(v)) {
                    thisProblem.insert(v);
                    thisProblem.insert(platform::formatGeneral(*n));
                }
        }
        note(QStringLiteral("right-click %1 (%2, %3): %4").arg(QLatin1String(g->where.grid)).arg(r).arg(c).arg(QLatin1String(item)));
        rightClickMenu(*g, r, c, paste, text);
    }

    // A right click on (r, c) of `g` and its Paste of `text` or "Clear grid": the menu opens only
    // where a right click anchors a paste, and the grid is then compared with what the command
    // is to leave.
    void rightClickMenu(const GridRow& g, int r, int c, bool paste, const QString& text)
    {
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        Menu menu = expectedAfterMenu(g, r, c, paste, text);
        clickCell(grid, r, c, Qt::RightButton);
        QApplication::processEvents();
        const bool opened = shownMenu() != nullptr;
        if (opened != menu.anchors)
            FAIL() << g.where.grid << " (" << r << ", " << c << "): a right click " << (opened ? "opened" : "did not open")
                   << " the menu\n" << log.toStdString();
        if (!opened)
            return;
        rightClickAndChoose(grid, r, c, paste ? g.paste : g.clear);
        lastMenu = std::move(menu);
    }

    // A pop-up opened on one window while another's menu target is open: the add-in's window
    // shown beside the input window, then a right click on a data cell of an input grid and its
    // Paste (one new value) or "Clear grid". The command acts on that grid alone, as the check
    // after the action compares it; the add-in's headings, names and row numbers stay as they
    // were (its mol weights are checked with every grid after the action).
    void menuBesideTheAddin()
    {
        showWindowOf(kGrids[6].where);
        std::vector<const GridRow*> inputGrids;
        for (const GridRow& g : kGrids)
            if (g.where.tab >= 0 && g.paste)
                inputGrids.push_back(&g);
        const GridRow& g = *inputGrids[std::size_t(pick(int(inputGrids.size())))];
        showWindowOf(g.where);
        note(QStringLiteral("add-in shown, tab %1").arg(g.where.tab));
        if (!shown(g) || !win<DuctrelInput>().isVisible())
            return;
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        std::vector<std::pair<int, int>> cells;
        for (const auto& [r, c] : cellsInView(grid))
            if (r >= std::max(g.firstRow, grid->fixedRows()) && c >= g.firstCol && c < g.firstCol + g.width)
                cells.emplace_back(r, c);
        if (cells.empty())
            return;
        const auto [r, c] = cells[std::size_t(pick(int(cells.size())))];
        platform::FlexGrid* weights = win<DuctrelInput>().Molweightgrid;
        const auto fixedTexts = [weights] {
            QStringList t;
            for (int row = 0; row < weights->rows(); ++row)
                for (int col = 0; col < 2; ++col)
                    t << weights->textMatrix(row, col);
            t << weights->textMatrix(0, 2);
            return t;
        };
        const QStringList fixedBefore = fixedTexts();
        const bool paste = chance(60);
        QString text;
        if (paste) {
            const QString value = newValue();
            thisProblem.insert(value);
            text = value + QStringLiteral("\r\n");
            clip.content = text;
        }
        note(QStringLiteral("right-click %1 (%2, %3) beside the add-in: %4")
                 .arg(QLatin1String(g.where.grid)).arg(r).arg(c).arg(QLatin1String(paste ? g.paste : g.clear)));
        rightClickMenu(g, r, c, paste, text);
        if (HasFatalFailure())
            return;
        if (fixedTexts() != fixedBefore)
            FAIL() << "the add-in's headings, names or row numbers changed\n" << log.toStdString();
    }

    static QMenu* shownMenu()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                return menu;
        return nullptr;
    }

    // The grid after "Clear grid", or after a paste of `text` anchored at (r, c), by the
    // documented rules, from the grid as it is before the right click.
    static Menu expectedAfterMenu(const GridRow& g, int r, int c, bool paste, const QString& text)
    {
        const platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        const MenuRules& rules = g.menu;
        Menu m;
        m.grid = &g;
        m.cleared = !paste;
        m.rows = grid->rows();
        m.cols = grid->cols();
        m.start = texts(grid);
        m.row = r;
        m.col = c;
        m.text = text;
        m.anchors = r >= rules.anchorRow && c >= rules.anchorCol && (rules.lastAnchorCol < 0 || c <= rules.lastAnchorCol);
        applyMenu(m, m.start);
        return m;
    }

    // The menu's command applied to the grid's texts `start`: what it leaves and writes.
    static void applyMenu(Menu& m, const QStringList& start)
    {
        const GridRow& g = *m.grid;
        const MenuRules& rules = g.menu;
        m.expected = start;
        m.written.assign(std::size_t(m.expected.size()), false);
        m.refusal.clear();
        const auto set = [&](int row, int col, const QString& t) {
            if (row < 0 || row >= m.rows || col < 0 || col >= m.cols)
                return;
            m.expected[qsizetype(row) * m.cols + col] = t;
            m.written[std::size_t(row) * std::size_t(m.cols) + std::size_t(col)] = true;
        };
        if (m.cleared) {
            const int lastCol = rules.clearLastCol < 0 ? m.cols - 1 : rules.clearLastCol;
            for (int row = rules.clearRow; row < m.rows; ++row)
                for (int col = rules.clearCol; col <= lastCol; ++col)
                    set(row, col, QString());
            if (rules.numberCol >= 0)
                for (int row = rules.numberRow; row < m.rows; ++row)
                    set(row, rules.numberCol, QString::number(row + rules.numberOffset));
            return;
        }
        const int r = m.row, c = m.col;
        const QList<QStringList> lines = pastedLines(m.text);
        const int width = lines.isEmpty() ? 1 : int(lines[0].size());
        if (r + lines.size() > m.rows || c + width > m.cols) {
            m.refusal = kSizeRefused;
            return;
        }
        if (rules.pointLimit && r + lines.size() > MaxIrrValues) {
            m.refusal = conditions::irregularPasteMessage();
            return;
        }
        for (int i = 0; i < lines.size(); ++i)
            for (int j = 0; j < lines[i].size(); ++j)
                set(r + i, c + j, lines[i][j]);
        // The irregular values stay one run from point 1: an empty cell pasted inside a run closes
        // its gap, and values pasted after an empty point move up to follow the run.
        if (g.series)
            for (int col = rules.clearCol; col < m.cols; ++col) {
                const QStringList pasted = m.expected;
                closeGaps(m.expected, col, m.cols);
                for (qsizetype k = col; k < m.expected.size(); k += m.cols)
                    if (m.expected[k] != pasted[k])
                        m.written[std::size_t(k)] = true;
            }
    }

    // Keys and typing stay off the matrix tab: its grids are not in the table (a key there may
    // toggle a component, which takes a column from the concentration grids).
    bool focusOnTheMatrix() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && input->InputTab->widget(0)->isAncestorOf(focus);
    }

    // The grid whose editor has the keyboard, as the test's table numbers them; -1 for none.
    int focusedEditor() const
    {
        const QWidget* focus = QApplication::focusWidget();
        for (std::size_t i = 0; i < std::size(kGrids); ++i)
            if (QLineEdit* e = editor(kGrids[i].where); e && e == focus && e->isVisible())
                return int(i);
        return -1;
    }

    void typeSomething()
    {
        if (focusOnTheMatrix())
            return;
        QString text;
        switch (pick(6)) {
        case 0: text = QStringLiteral("x"); break;
        case 1: text = QStringLiteral("-"); break;
        default:
            text = newValue();
            thisProblem.insert(text);
            break;
        }
        // Now and then the value the editor opened on, typed again in place of what it holds;
        // often after the keyboard was away.
        const int e = focusedEditor();
        if (e >= 0 && typing[std::size_t(e)]) {
            const OpenCell& open = *typing[std::size_t(e)];
            QLineEdit* box = editor(kGrids[e].where);
            if (box->text() != open.opened && chance(awayFromEditor ? 50 : 15)) {
                text = open.opened;
                note(QStringLiteral("empty %1").arg(QLatin1String(kGrids[e].where.editor)));
                eraseWithKeys(box);
            }
        }
        if (chance(50)) {
            note(QStringLiteral("type %1").arg(text));
            typeHere(text);
        } else {
            note(QStringLiteral("type %1 a key at a time").arg(text));
            if (const std::optional<std::string> wrong = typed_names::typeKeyByKey(text))
                ADD_FAILURE() << *wrong << "\n" << log.toStdString();
        }
        noteTyping();
    }

    void pressSomething()
    {
        static const int keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,
                                   Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
                                   Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Escape};
        const int key = keys[pick(int(std::size(keys)))];
        if (focusOnTheMatrix())
            return;
        const bool shift = key == Qt::Key_Tab && chance(30);
        note(QStringLiteral("key %1%2").arg(shift ? QStringLiteral("Shift+") : QString()).arg(key, 0, 16));
        if (key == Qt::Key_Return)
            expectButtonPressed();
        if (key == Qt::Key_Backspace)
            pressWhereFocused(key, Qt::NoModifier, QStringLiteral("\b"));
        else
            pressHere(shift ? Qt::Key_Backtab : key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            noteTyping();
    }

    // Enter on a button that has the keys presses it (Tab walks from a grid onto its window's
    // buttons): the measured data's "Clea&r sheet" clears the sheet and its "P&aste" pastes the
    // clipboard at the anchor a right click left, else at the current cell, as the grid's menu
    // does; they are compared with what the command is to leave as after that menu.
    void expectButtonPressed()
    {
        const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || !isLoaded<UserData>())
            return;
        UserData& data = win<UserData>();
        const GridRow& g = kGrids[7];
        if (button == data.ClearButton) {
            note(QStringLiteral("(Enter presses \"Clea&r sheet\")"));
            lastMenu = expectedAfterMenu(g, g.menu.clearRow, g.menu.clearCol, false, QString());
        } else if (button == data.PasteDataButton) {
            const bool anchored = data.PasteRow >= 0 && data.PasteCol >= 0;
            const int r = anchored ? data.PasteRow : data.UserDataMSFlex->row();
            const int c = anchored ? data.PasteCol : data.UserDataMSFlex->col();
            note(QStringLiteral("(Enter presses \"P&aste\" at (%1, %2))").arg(r).arg(c));
            for (const QString& v : clip.content.split(QRegularExpression(QStringLiteral("[\t\r\n]")), Qt::SkipEmptyParts))
                if (const auto n = platform::parseNumber(v)) {
                    thisProblem.insert(v);
                    thisProblem.insert(platform::formatGeneral(*n));
                }
            // A cell of the row numbers or the headings pastes nothing.
            if (r >= 1 && c >= 1)
                lastMenu = expectedAfterMenu(g, r, c, true, clip.content);
        }
    }

    // The comma where the keyboard is: an editor's number refuses it with the real message box,
    // which takes the keyboard until Enter answers it.
    void typeComma()
    {
        if (focusOnTheMatrix() || focusedEditor() < 0)
            return;
        note(QStringLiteral("comma"));
        RealMessages boxes;
        typed_names::pressAndRelease(',', QStringLiteral(","));
        QApplication::processEvents();
        awayFromEditor = awayFromEditor || !boxes.texts.isEmpty();
        noteTyping();
    }

    // A text the cell refuses with a message (no number, a number too large) typed in place of
    // what a concentrations' editor holds, Enter, the real message answered by Enter, then one
    // digit: the keys are still in the editor over the refused cell, holding what was typed, all
    // of it selected, and the digit replaces it; the walk went on from no cell. Drawn, like the
    // program's roads, from a generator of its own.
    void refuseThenCorrect()
    {
        const std::optional<Refused> refused = refuseInAConcentration();
        if (!refused)
            return;
        // A third of the time the user clicks another cell of the concentrations instead: the
        // click wins at once, with no second message, and its cell takes the digit.
        if (std::uniform_int_distribution<int>(0, 2)(programRandom) == 0 && clickElsewhereAfterRefusal(refused->cell))
            return;
        typeHere(QString(refused->digit));
        noteTyping();
        ++refusalsCorrected;
    }
    int refusalsCorrected = 0; // refused values corrected where the keys stayed

    // A concentrations' cell that refused a text with its message (answered), the keys back in its
    // editor holding the text all selected; and the digit drawn to type next.
    struct Refused {
        std::pair<int, std::pair<int, int>> cell;
        QChar digit;
    };
    std::optional<Refused> refuseInAConcentration() { return refuseInAConcentration(programRandom); }
    std::optional<Refused> refuseInAConcentration(std::mt19937& draw)
    {
        const auto concentrations = [this] {
            const auto at = keyboardCell();
            if (!at)
                return false;
            const QLatin1String grid(kGrids[std::size_t(at->first)].where.grid);
            return grid == QLatin1String("ConcMSFlex") || grid == QLatin1String("ConcIrMSFlex");
        };
        // Where the keys are in no concentration's editor, the concentrations' page is shown and
        // a cell there clicked first.
        if (!concentrations() && !isLoaded<DuctrelInput>()) {
            if (!shown(kGrids[0]))
                showInputTab(2);
            std::vector<std::pair<platform::FlexGrid*, std::pair<int, int>>> cells;
            for (std::size_t g : {std::size_t(0), std::size_t(1)})
                if (platform::FlexGrid* grid = DataGridsTest::grid(kGrids[g].where); grid && grid->isVisible())
                    for (const auto& cell : cellsInView(grid))
                        if (cell.first >= kGrids[g].firstRow && cell.second >= kGrids[g].firstCol)
                            cells.emplace_back(grid, cell);
            if (cells.empty())
                return std::nullopt;
            const auto& [grid, cell] = cells[std::size_t(
                std::uniform_int_distribution<int>(0, int(cells.size()) - 1)(draw))];
            note(QStringLiteral("click %1 (%2, %3)").arg(grid->objectName()).arg(cell.first).arg(cell.second));
            clickCellOf(grid, cell.first, cell.second);
        }
        if (!concentrations())
            return std::nullopt;
        const auto was = keyboardCell();
        static const char* const refused[] = {"3O", "1e99", "-1-0.1"};
        const QString text = QString::fromLatin1(refused[std::uniform_int_distribution<int>(0, 2)(draw)]);
        const QChar digit(u'0' + std::uniform_int_distribution<int>(0, 9)(draw));
        QLineEdit* box = editor(kGrids[std::size_t(was->first)].where);
        note(QStringLiteral("type %1 in place of \"%2\", Enter, the message's OK, then %3")
                 .arg(text, box->text(), QString(digit)));
        eraseWithKeys(box);
        typeHere(text);
        noteTyping();
        {
            RealMessages boxes;
            pressHere(Qt::Key_Return);
            QApplication::processEvents();
            refusalsSeen += holdsARefusal(boxes.texts);
            if (boxes.texts.size() != 1)
                ADD_FAILURE() << "\"" << text.toStdString() << "\" was refused with " << boxes.texts.size()
                              << " messages\n" << log.toStdString();
        }
        awayFromEditor = true;
        expectKeyboardBackOn(was, "a refused value's message");
        if (focusedEditor() == was->first && (box->text() != text || box->selectedText() != text))
            ADD_FAILURE() << "after a refused value's message the editor holds \"" << box->text().toStdString()
                          << "\" with \"" << box->selectedText().toStdString() << "\" selected, not \""
                          << text.toStdString() << "\" all selected\n" << log.toStdString();
        return Refused{*was, digit};
    }

    // After a refused value's message, another cell of the concentrations shown whole clicked (one
    // the kinds use, which opens its editor; a cell half shown scrolls its grid, whose irregular
    // values then leave the column): no message comes again, the refused cell keeps its value,
    // and the keys are in the clicked cell's editor, where a digit is typed. False where no such
    // cell is in view. With `changedTo`, the refused text is first changed to it (Backspace, then
    // the text typed), which the cell refuses too: its own message comes once, and the click then
    // wins all the same, also where the window is made active again only after the click has gone
    // on to its cell (`activation`, as an X window manager does it).
    bool clickElsewhereAfterRefusal(const std::pair<int, std::pair<int, int>>& refused,
                                    const QString& changedTo = QString(),
                                    RealMessages::Activation activation = RealMessages::Activation::AtOnce)
    {
        std::vector<std::pair<std::size_t, std::pair<int, int>>> cells;
        for (std::size_t g : {std::size_t(0), std::size_t(1)})
            if (platform::FlexGrid* grid = DataGridsTest::grid(kGrids[g].where); grid && grid->isVisible())
                for (const auto& cell : cellsInView(grid))
                    if (cell.first >= kGrids[g].firstRow && cell.second >= kGrids[g].firstCol
                        && grid->viewport()->geometry().contains(grid->cellRect(cell.first, cell.second))
                        && grid->cellBackColor(cell.first, cell.second) != Input_Data::notUsedColour()
                        && !(int(g) == refused.first && cell == refused.second))
                        cells.emplace_back(g, cell);
        if (cells.empty())
            return false;
        const auto& [g, cell] =
            cells[std::size_t(std::uniform_int_distribution<int>(0, int(cells.size()) - 1)(programRandom))];
        platform::FlexGrid* grid = DataGridsTest::grid(kGrids[g].where);
        const QChar digit(u'0' + std::uniform_int_distribution<int>(0, 9)(programRandom));
        if (!changedTo.isEmpty())
            note(QStringLiteral("Backspace, %1 (the window active again %2)")
                     .arg(changedTo, activation == RealMessages::Activation::Later ? u"later" : u"at once"));
        note(QStringLiteral("instead a click on %1 (%2, %3), then %4")
                 .arg(grid->objectName()).arg(cell.first).arg(cell.second).arg(digit));
        {
            RealMessages boxes(activation);
            if (!changedTo.isEmpty()) {
                pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
                typeHere(changedTo);
                noteTyping();
            }
            clickCellOf(grid, cell.first, cell.second);
            for (int i = 0; i < 5; ++i) // the activation given back, and the keys where it puts them
                QApplication::processEvents();
            refusalsSeen += holdsARefusal(boxes.texts);
            if (boxes.texts.size() != (changedTo.isEmpty() ? 0 : 1))
                ADD_FAILURE() << "a click after a refused value's message" << (changedTo.isEmpty() ? "" : ", changed,")
                              << " showed " << boxes.texts.size() << " more messages: "
                              << boxes.texts.join(u'|').toStdString() << "\n" << log.toStdString();
        }
        if (keyboardCell() != std::make_pair(int(g), cell)) {
            ADD_FAILURE() << "after a click on " << grid->objectName().toStdString() << " (" << cell.first << ", "
                          << cell.second << ") following a refused value's message the keys are not in its editor\n"
                          << log.toStdString();
            return true;
        }
        droppedRefusal = refused; // refused again where it was changed: the cell keeps its value all the same
        typeHere(QString(digit));
        noteTyping();
        ++(changedTo.isEmpty() ? clicksAfterRefusal : clicksAfterChangedRefusal);
        return true;
    }
    int clicksAfterRefusal = 0; // clicks elsewhere after a refused value's message
    int clicksAfterChangedRefusal = 0; // the same after the refused text was changed

    // After a refused value's message, a press on a box of the page instead of a cell, or the
    // refused text changed and a cell clicked (clickElsewhereAfterRefusal). The box: a box of the
    // concentrations' page that takes a value (where none does, Ac- is first made to come from a
    // burette on the variation page, so that "Initial volume" and a volume box do). The press wins
    // at once, as a click on a cell does: no second message, the refused cell keeps its value, and
    // the keys are in the box, where a digit typed at its end lands.
    void refuseThenLeave()
    {
        const bool box = std::uniform_int_distribution<int>(0, 1)(programRandom) == 0;
        // The pages shown on the way write an editor back: checked as an action of its own.
        if (box && (!aBoxTakesValues(programRandom) || !checkedAsAnAction()))
            return;
        const std::optional<Refused> refused = refuseInAConcentration();
        if (!refused)
            return;
        if (!box) {
            static const char* const changed[] = {"P", "4X", "1e99"};
            const QString to = QString::fromLatin1(changed[std::uniform_int_distribution<int>(0, 2)(programRandom)]);
            const auto activation = std::uniform_int_distribution<int>(0, 1)(programRandom) == 0
                                      ? RealMessages::Activation::AtOnce
                                      : RealMessages::Activation::Later;
            clickElsewhereAfterRefusal(refused->cell, to, activation);
            return;
        }
        std::vector<QWidget*> boxes;
        for (QWidget* b : {static_cast<QWidget*>(input->V0), static_cast<QWidget*>(input->Vt),
                           static_cast<QWidget*>(input->VtIrreg), static_cast<QWidget*>(input->NoPoints),
                           static_cast<QWidget*>(input->NoGroups)})
            if (b->isVisible() && b->isEnabled())
                boxes.push_back(b);
        if (boxes.empty())
            return;
        QWidget* pressed = boxes[std::size_t(std::uniform_int_distribution<int>(0, int(boxes.size()) - 1)(programRandom))];
        note(QStringLiteral("instead a click on %1, then %2 at its end").arg(pressed->objectName(), QString(refused->digit)));
        {
            RealMessages messagesNow;
            clickFromWindowSystem(pressed, pressed->rect().center());
            QApplication::processEvents();
            if (!messagesNow.texts.isEmpty())
                ADD_FAILURE() << "a click on " << pressed->objectName().toStdString()
                              << " after a refused value's message showed " << messagesNow.texts.size()
                              << " more messages: " << messagesNow.texts.join(u'|').toStdString() << "\n"
                              << log.toStdString();
        }
        if (QApplication::focusWidget() != pressed) {
            ADD_FAILURE() << "after a click on " << pressed->objectName().toStdString()
                          << " following a refused value's message the keys are on "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                          : std::string("nothing"))
                          << "\n" << log.toStdString();
            return;
        }
        droppedRefusal = refused->cell;
        pressWhereFocused(Qt::Key_End, qobject_cast<QLineEdit*>(pressed) ? Qt::NoModifier : Qt::ControlModifier);
        const auto text = [pressed] {
            if (auto* line = qobject_cast<QLineEdit*>(pressed))
                return line->text();
            return static_cast<QTextEdit*>(pressed)->toPlainText();
        };
        const QString before = text();
        typeHere(QString(refused->digit));
        // The counts stop at their limit.
        const auto* line = qobject_cast<QLineEdit*>(pressed);
        if (text() != before + refused->digit && !(line && keyboard_roads::countAtItsLimit(line, before + refused->digit)))
            ADD_FAILURE() << pressed->objectName().toStdString() << " holds \"" << text().toStdString() << "\" after "
                          << QString(refused->digit).toStdString() << " was typed at the end of \""
                          << before.toStdString() << "\"\n" << log.toStdString();
        ++boxesAfterRefusal;
    }
    int boxesAfterRefusal = 0; // presses on a box after a refused value's message

    // Whether a box of the concentrations' page takes a value; where none does, Ac- (the second
    // component) is made to come from a burette, at steps or irregular volumes, as the user clicks
    // its kind on the variation page (the kind drawn from `draw`).
    bool aBoxTakesValues(std::mt19937& draw)
    {
        const auto any = [this] {
            for (QWidget* b : {static_cast<QWidget*>(input->V0), static_cast<QWidget*>(input->Vt),
                               static_cast<QWidget*>(input->VtIrreg), static_cast<QWidget*>(input->NoPoints),
                               static_cast<QWidget*>(input->NoGroups)})
                if (b->isEnabled())
                    return true;
            return false;
        };
        if (any())
            return true;
        if (isLoaded<DuctrelInput>() || NoComp < 2)
            return false;
        showInputTab(1);
        QRadioButton* kind = input->Comp[1][std::size_t(std::uniform_int_distribution<int>(3, 4)(draw))];
        if (!kind->isVisible() || !kind->isEnabled())
            return false;
        QStyleOptionButton option;
        option.initFrom(kind);
        note(QStringLiteral("Ac- from a burette: kind %1").arg(kind->text()));
        clickAt(kind, kind->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, kind).center());
        QApplication::processEvents();
        showInputTab(2); // which lays out its boxes by the kinds
        return any();
    }
    // The cell whose refused text this action dropped by a click elsewhere.
    std::optional<std::pair<int, std::pair<int, int>>> droppedRefusal;

    // The editor the keyboard is in and the cell it is seen over, if any.
    std::optional<std::pair<int, std::pair<int, int>>> keyboardCell() const
    {
        const int e = focusedEditor();
        if (e < 0)
            return std::nullopt;
        const auto cell = cellUnderEditor(kGrids[e]);
        return cell ? std::optional(std::make_pair(e, *cell)) : std::nullopt;
    }
    // The keys act on the cell the keyboard was on before `what`.
    void expectKeyboardBackOn(const std::optional<std::pair<int, std::pair<int, int>>>& was, const char* what)
    {
        if (was && keyboardCell() != was)
            ADD_FAILURE() << "after " << what << " the keyboard is not back on " << kGrids[was->first].where.grid << " ("
                          << was->second.first << ", " << was->second.second << ")\n" << log.toStdString();
    }

    // A measured value taken away, or one that was never there: the measured data shown, a cell
    // of a column in use clicked (half the time one that holds a measurement), a digit typed over
    // its value and taken back, then the editor left with Enter or left to the next action. The
    // click and the emptying are checked as actions of their own.
    void emptyMeasuredValue()
    {
        const GridRow& g = kGrids[kMeasuredData];
        if (!input->InputTab->isTabEnabled(g.where.tab))
            return;
        showWindowOf(g.where);
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        std::vector<std::pair<int, int>> cells[2]; // without a measurement, with one
        for (const auto& [r, c] : cellsInView(grid))
            if (r >= g.firstRow && c >= g.firstCol && c < g.firstCol + g.width
                && grid->cellBackColor(r, c) != Input_Data::notUsedColour())
                cells[measurement(grid->textMatrix(r, c))].emplace_back(r, c);
        const bool over = chance(50);
        const auto& from = cells[cells[over].empty() ? !over : over];
        if (from.empty())
            return;
        const auto [r, c] = from[std::size_t(pick(int(from.size())))];
        note(QStringLiteral("empty %1 (%2, %3) holding \"%4\"").arg(QLatin1String(g.where.grid)).arg(r).arg(c)
                 .arg(grid->textMatrix(r, c)));
        clickCellOf(grid, r, c);
        QApplication::processEvents();
        QLineEdit* box = editor(g.where);
        if (focusedEditor() != int(kMeasuredData) || !checkedAsAnAction())
            return;
        typeHere(QStringLiteral("5"));
        eraseWithKeys(box);
        noteTyping();
        if (chance(50) || !checkedAsAnAction())
            return;
        note(QStringLiteral("key Enter"));
        pressHere(Qt::Key_Return);
    }
    // What the action did so far checked, as after an action, and the next part of it begun.
    bool checkedAsAnAction()
    {
        check();
        if (HasFailure())
            return false;
        messages.texts.clear();
        takePicture();
        return true;
    }

    // Save As (a new name), or Ctrl+S once the problem has it, with the keyboard in an editor;
    // then a value typed, which goes into the editor shown again over that cell.
    void saveAndType()
    {
        const auto was = keyboardCell();
        if (focusOnTheMatrix() || !was)
            return;
        const keyboard_roads::Left left = keyboard_roads::left();
        if (SaveFileName == QLatin1String("saved")) {
            note(QStringLiteral("Ctrl+S"));
            pressWhereFocused(Qt::Key_S, Qt::ControlModifier);
        } else {
            note(QStringLiteral("Save As saved.cti"));
            dialogs.answers.enqueue(folder + QStringLiteral("saved.cti"));
            main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
            dialogs.answers.clear();
            QApplication::processEvents();
        }
        if (!messages.texts.isEmpty())
            note(QStringLiteral("message: ") + messages.texts.join(u'|'));
        refusedEditorsGivenBack();
        expectKeyboardBackOn(was, "a save");
        // The editor is back as the user left it: the next key goes in at the cursor left (and a
        // value typed a key at a time goes on from the last key before the save).
        if (chance(50))
            typeOneWhereLeft(left, "a save");
        typeSomething();
    }

    // Another window of the program made active and the one that had the keyboard again, by
    // their title bars or by the menus (a calculator from Tutorials, then View > Chemical Matrix,
    // which gives the keyboard back to the control it was left on); or, where the keyboard is
    // elsewhere (a results window after F9), the input window by its title bar or the View menu.
    static std::string focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("nothing");
    }
    void switchWindows()
    {
        QAction* view = main->item(QStringLiteral("Main_Win_ChemMx"));
        if (!input->isAncestorOf(QApplication::focusWidget()) && chance(50)) {
            if (view->isEnabled() && (!input->isVisible() || chance(50))) {
                note(QStringLiteral("View > Chemical Matrix"));
                view->trigger();
                QApplication::processEvents();
                if (QApplication::focusWidget() != input && !input->isAncestorOf(QApplication::focusWidget()))
                    ADD_FAILURE() << "View > Chemical Matrix left the keyboard on " << focusName() << "\n"
                                  << log.toStdString();
            } else if (input->isVisible()) {
                note(QStringLiteral("input window's title bar"));
                clickTitleBar(input);
            }
            return;
        }
        const int calculator = pick(3);
        if (chance(50)) {
            QWidget* leftOn = QApplication::focusWidget();
            const keyboard_roads::Left left = keyboard_roads::left();
            const auto was = keyboardCell();
            if (chooseAnotherWindowAndBack(main.get(), calculator)) {
                note(QStringLiteral("calculator %1 from the Tutorials menu, then View > Chemical Matrix").arg(calculator));
                awayFromEditor = true;
                // The control left, or, where the keyboard was on no control (the window itself) or
                // on a tab strip (which the program may have put it on), the window's first control.
                QWidget* now = QApplication::focusWidget();
                const bool firstControl = (leftOn == input || qobject_cast<platform::TabControl*>(leftOn))
                                       && input->isAncestorOf(now) && !qobject_cast<platform::TabControl*>(now);
                if (leftOn && leftOn->isVisible() && now != leftOn && !firstControl)
                    ADD_FAILURE() << "View > Chemical Matrix gave the keyboard to " << focusName() << ", not to "
                                  << leftOn->objectName().toStdString() << " where it was left\n" << log.toStdString();
                expectKeyboardBackOn(was, "View > Chemical Matrix");
                if (was && chance(50))
                    typeOneWhereLeft(left, "a calculator, then View > Chemical Matrix");
                return;
            }
        }
        note(QStringLiteral("calculator %1 and back").arg(calculator));
        const keyboard_roads::Left left = keyboard_roads::left();
        if (!toAnotherWindowAndBack(main.get(), calculator))
            return;
        awayFromEditor = true;
        if (chance(50))
            typeOneWhereLeft(left, "a calculator, then the title bar");
    }

    // Whether a grid's write-back refuses a text with a message (the concentrations', and the
    // surfaces' irregular values at point 999): a refusal's message on a road is about the editor
    // left over such a grid, never about one left elsewhere (the add-in's mol weights, whose
    // window a save left while the concentrations' editor held a text it refused).
    static bool refusesWithAMessage(const platform::FlexGrid& grid)
    {
        for (const char* name : {"ConcMSFlex", "ConcIrMSFlex", "SolConIrMsflex"})
            if (grid.objectName() == QLatin1String(name))
                return true;
        return false;
    }

    // Whether the action's messages hold a refusal of a typed value (a save, F9 or a page left
    // wrote back an editor whose text its cell refuses).
    bool refusalShown() const { return holdsARefusal(messages.texts); }
    static bool holdsARefusal(const QStringList& texts)
    {
        static const QRegularExpression refusal(
            QStringLiteral("is not a number\\.|is too large a number for|was not kept\\."));
        return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return refusal.match(t).hasMatch(); });
    }
    // After a refusal's message the program gives the refused editor back holding its text whole
    // selected (typeOneWhereLeft checks it so), where no key of the user's left it: the record of
    // the last key typed into it a key at a time no longer says where the next goes in ("x" typed a
    // key at a time, a save that refused it, then "-" found "x" selected, as it should).
    void refusedEditorsGivenBack()
    {
        if (!refusalShown())
            return;
        for (const GridRow& g : kGrids)
            if (const platform::FlexGrid* grid = DataGridsTest::grid(g.where); grid && refusesWithAMessage(*grid))
                if (const platform::CellEditor* shown = platform::CellEditor::of(editor(g.where));
                    shown && shown->showsRefused())
                    typed_names::forgetLastKeyIn(editor(g.where));
    }

    // How many actions showed a refusal's message, and how many had when the test last typed
    // into each grid's editor.
    int refusalsSeen = 0;
    std::array<int, std::size(kGrids)> refusalsWhenTyped{};

    // One digit (a character every editor's value takes) typed where the user left the keys,
    // after `road`: it must land at the cursor left, in the control left (a grid's editor over
    // the same cell, holding the text the user typed); the test's record then holds it.
    void typeOneWhereLeft(keyboard_roads::Left left, const char* road)
    {
        const QChar digit(u'0' + pick(10));
        note(QStringLiteral("type %1 where the keys were left").arg(digit));
        // An editor whose value the road's commit refused with a message (a save, F9, a page
        // left) comes back holding it whole selected, for the next key to replace. The message
        // may be another editor's (one on another page, holding a text refused before, checked
        // again as the road passed its page): the editor left then comes back as it was left.
        const platform::CellEditor* leftEditor = platform::CellEditor::of(keyboard_roads::fieldOf(left.control));
        if (left.grid && refusesWithAMessage(*left.grid) && refusalShown() && leftEditor
            && leftEditor->showsRefused()) {
            // An empty text has nothing to select: its cursor stands at 0 with no selection.
            left.cursor = 0;
            left.selectionStart = left.text.isEmpty() ? -1 : 0;
            left.selectionLength = int(left.text.size());
        }
        closedGapUnder(left);
        if (const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, digit))
            ADD_FAILURE() << "after " << road << ": " << *fault << "\n" << log.toStdString();
        noteTyping();
    }

    // An editor left emptied over a point of the irregular values inside its run, committed on
    // the road: the point's gap closed, and the editor comes back over that point holding the
    // value that moved up into it, whole selected, as an editor does over a cell changed since it
    // was closed (never the empty text over a value it would hide).
    void closedGapUnder(keyboard_roads::Left& left) const
    {
        if (!left.grid || !left.text.trimmed().isEmpty())
            return;
        for (std::size_t i = 0; i < std::size(kGrids); ++i) {
            const GridRow& g = kGrids[i];
            if (!g.series || DataGridsTest::grid(g.where) != left.grid || left.row <= g.firstRow || left.col < g.firstCol
                || left.col >= g.firstCol + g.width || i >= before.size()
                || before[i].rows != left.grid->rows())
                continue;
            const QString cell = left.grid->textMatrix(left.row, left.col);
            if (cell.isEmpty() || cell == at(before[i].data, g, left.row, left.col))
                return;
            left.text = cell;
            left.cursor = 0;
            left.selectionStart = 0;
            left.selectionLength = int(cell.size());
        }
    }

    // A road by which the keys leave the window and come back to it without the user moving
    // them (a window opened and closed, Preferences answered, Help, the grid's menu closed by
    // Escape, the area's switch, the pages by keys, minimised and restored, a title bar or a
    // blank part of the window clicked after another window), then one digit typed.
    void roadAndType()
    {
        if (focusOnTheMatrix())
            return;
        // Drawn from the seed's own generator among the roads it first had; the pages by clicks,
        // which came later, from the program roads' generator, so that a seed's actions stay.
        auto road = keyboard_roads::Road(pick(int(keyboard_roads::Road::PagesByClicksThereAndBack)));
        if (std::uniform_int_distribution<int>(0, 9)(programRandom) == 0)
            road = keyboard_roads::Road::PagesByClicksThereAndBack;
        const int calculator = pick(3);
        // Often the cursor put at the end of an editor's value first, as the user leaves it after
        // typing: an editor given back as the program opens one (its text selected) then shows.
        if (focusedEditor() >= 0 && chance(50)) {
            note(QStringLiteral("key End"));
            pressHere(Qt::Key_End);
        }
        keyboard_roads::Left left = keyboard_roads::left();
        note(QStringLiteral("road: %1 (from %2)")
                 .arg(QLatin1String(keyboard_roads::name(road)), left.control ? left.control->objectName() : QStringLiteral("nothing")));
        // An editor that shows a text its cell refused, untouched since the message: the click on
        // another page's tab is a press on another control of the window, which drops that text,
        // the cell keeping its value; back on the page, the editor is over the cell again holding
        // that value whole selected. (The program's note that its editor shows a refused text must
        // follow a refusal's message the test saw since it last typed there.)
        const auto* shown = platform::CellEditor::of(keyboard_roads::fieldOf(left.control));
        const bool dropsRefused = road == keyboard_roads::Road::PagesByClicksThereAndBack && shown && shown->showsRefused();
        if (const int e = focusedEditor(); shown && shown->showsRefused() && e >= 0
            && refusalsWhenTyped[std::size_t(e)] == refusalsSeen)
            ADD_FAILURE() << kGrids[e].where.editor << " shows a refused text, with no refusal's message since it was"
                          << " typed in\n" << log.toStdString();
        if (!keyboard_roads::run(road, main.get(), calculator)) {
            note(QStringLiteral("(it does not apply)"));
            return;
        }
        if (left.grid)
            awayFromEditor = true;
        if (dropsRefused && left.grid) {
            note(QStringLiteral("(its refused text dropped by the press on the tab)"));
            left.text = left.grid->textMatrix(left.row, left.col);
            left.cursor = 0;
            left.selectionStart = left.text.isEmpty() ? -1 : 0;
            left.selectionLength = int(left.text.size());
        }
        typeOneWhereLeft(left, keyboard_roads::name(road));
    }

    // Tab or Shift+Tab from the surfaces' irregular editor, drawn from a generator of its own: the
    // surfaces' page shown, a point of the irregular column clicked (now and then point 999, the
    // one beyond the 998 an irregular variation holds), a value typed, then the key. The value
    // leaves its cell as Enter leaves it (checked as after every action); the keys go on to the
    // control the tab order reaches from the editor (an option group to its chosen option), or,
    // for a value point 999 refuses, come back to it with the message, the value all selected.
    std::mt19937 surfaceTabRandom;
    // Seeds kept for a fault they met before this road was among the actions: they take none of
    // it, so that they stay on that fault's road.
    const std::set<unsigned> keptAsFound{60167u, 60207u, 60165u, 60171u, 72061u, 76016u, 66012u, 71036u, 71028u, 71029u};
    void surfaceIrregularTab()
    {
        if (isLoaded<DuctrelInput>() || NoSurf < 1)
            return;
        std::uniform_int_distribution<int> draw(0, 999);
        const GridRow& g = kGrids[3];
        if (!shown(g))
            showInputTab(3);
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        if (!grid || !grid->isVisible())
            return;
        if (draw(surfaceTabRandom) % 4 == 0) {
            note(QStringLiteral("scroll %1 to its last point").arg(QLatin1String(g.where.grid)));
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        std::vector<std::pair<int, int>> cells;
        for (const auto& [r, c] : cellsInView(grid))
            if (r >= g.firstRow && c >= g.firstCol && c < g.firstCol + g.width
                && grid->viewport()->geometry().contains(grid->cellRect(r, c))
                && grid->cellBackColor(r, c) != Input_Data::notUsedColour())
                cells.emplace_back(r, c);
        if (cells.empty())
            return;
        const auto [r, c] = cells[std::size_t(draw(surfaceTabRandom)) % cells.size()];
        note(QStringLiteral("click %1 (%2, %3)").arg(QLatin1String(g.where.grid)).arg(r).arg(c));
        clickCellOf(grid, r, c);
        QApplication::processEvents();
        QLineEdit* box = editor(g.where);
        if (focusedEditor() != 3 || !checkedAsAnAction())
            return;
        const QString value = newValue();
        thisProblem.insert(value);
        eraseWithKeys(box);
        note(QStringLiteral("type %1").arg(value));
        typeHere(value);
        noteTyping();
        if (!checkedAsAnAction())
            return;
        const bool forward = draw(surfaceTabRandom) % 3 != 0;
        note(QLatin1String(forward ? "key Tab" : "key Shift+Tab"));
        // What the key reaches from the editor, as Qt walks the tab order.
        QWidget* next = box;
        do
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        while (next != box
               && !(input->isAncestorOf(next) && next->isVisible() && next->isEnabled() && !next->focusProxy()
                    && (next->focusPolicy() & Qt::TabFocus)));
        const bool refused = r >= MaxIrrValues && !grid->textMatrix(r - 1, c).isEmpty();
        RealMessages boxes;
        pressHere(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::processEvents();
        refusalsSeen += holdsARefusal(boxes.texts);
        if (refused) {
            awayFromEditor = true;
            if (boxes.texts.size() != 1 || !boxes.texts[0].startsWith(QStringLiteral("Point 999 of ")))
                ADD_FAILURE() << "point 999's value and Tab: messages \"" << boxes.texts.join(u'|').toStdString() << "\"\n"
                              << log.toStdString();
            expectKeyboardBackOn(std::make_pair(3, std::make_pair(r, c)), "point 999's value refused");
            if (focusedEditor() == 3 && box->selectedText() != value)
                ADD_FAILURE() << "point 999's refused value came back as \"" << box->text().toStdString() << "\" with \""
                              << box->selectedText().toStdString() << "\" selected\n" << log.toStdString();
            return;
        }
        const auto* option = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        const bool inGroup = option && option->isChecked() && qobject_cast<QRadioButton*>(next)
                          && option->parentWidget() == next->parentWidget();
        if (!boxes.texts.isEmpty() || (QApplication::focusWidget() != next && !inGroup))
            ADD_FAILURE() << (forward ? "Tab" : "Shift+Tab") << " from the surfaces' irregular editor: the keys on "
                          << focusName() << ", not on " << next->objectName().toStdString() << "; messages \""
                          << boxes.texts.join(u'|').toStdString() << "\"\n" << log.toStdString();
        ++surfaceTabs;
    }
    int surfaceTabs = 0; // Tabs from the surfaces' irregular editor that left its cell

    // A point of an irregular column emptied, drawn from a generator of its own: the components'
    // or the surfaces' page shown, a point after point 1 that holds a value clicked (point 1's
    // editor emptied keeps its value), its text taken away with Backspace (now and then blanks
    // typed in its place, an empty point as well), then left by Enter, Tab or a click on another
    // point of the run. Checked as after every action: the values below move up one point each,
    // and no other cell changes. The editor goes with the value the user chose: Enter opens it on
    // the emptied point, which holds the value that followed; a click on a value below opens it on
    // that value, one point up.
    std::mt19937 emptyPointRandom;
    void emptyIrregularPoint()
    {
        if (isLoaded<DuctrelInput>())
            return;
        std::uniform_int_distribution<int> draw(0, 999);
        const std::size_t which = draw(emptyPointRandom) % 2 == 0 ? 1 : 3; // ConcIrMSFlex, SolConIrMsflex
        const GridRow& g = kGrids[which];
        if (which == 3 && NoSurf < 1)
            return;
        if (!shown(g))
            showInputTab(g.where.tab);
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        if (!grid || !grid->isVisible())
            return;
        const auto points = [&] {
            std::vector<std::pair<int, int>> cells;
            for (const auto& [r, c] : cellsInView(grid))
                if (r > g.firstRow && c >= g.firstCol && c < g.firstCol + g.width && !grid->textMatrix(r, c).isEmpty()
                    && grid->viewport()->geometry().contains(grid->cellRect(r, c))
                    && grid->cellBackColor(r, c) != Input_Data::notUsedColour())
                    cells.emplace_back(r, c);
            return cells;
        };
        const auto cells = points();
        if (cells.empty())
            return;
        const auto [clicked, c] = cells[std::size_t(draw(emptyPointRandom)) % cells.size()];
        note(QStringLiteral("click %1 (%2, %3)").arg(QLatin1String(g.where.grid)).arg(clicked).arg(c));
        // The grid's editor left emptied over a point above in the same column by an earlier
        // action (the test's record of it): the click leaves it first, its gap closes, and the
        // clicked value is chosen one point up.
        const std::optional<OpenCell>& open = typing[which];
        const int r = open && which < before.size() && open->col == c && open->row < clicked
                           && emptiesAPoint(g, before[which], *open)
                    ? clicked - 1
                    : clicked;
        clickCellOf(grid, clicked, c);
        QApplication::processEvents();
        if (focusedEditor() != int(which) || !checkedAsAnAction())
            return;
        note(QStringLiteral("empty %1").arg(QLatin1String(g.where.editor)));
        eraseWithKeys(editor(g.where));
        if (draw(emptyPointRandom) % 4 == 0) {
            note(QStringLiteral("type blanks"));
            typeHere(QStringLiteral("  "));
        }
        noteTyping();
        if (!checkedAsAnAction())
            return;
        if (keyboardCell() != std::make_pair(int(which), std::make_pair(r, c)))
            ADD_FAILURE() << g.where.grid << " (" << clicked << ", " << c << ") clicked: its editor is not over (" << r
                          << ", " << c << ")\n" << log.toStdString();
        // Where the editor is to stand once the point is left: none for Tab.
        std::optional<std::pair<int, int>> lands;
        switch (draw(emptyPointRandom) % 3) {
        case 0:
            note(QStringLiteral("key Enter"));
            pressHere(Qt::Key_Return);
            lands = std::make_pair(r, c);
            break;
        case 1:
            note(QStringLiteral("key Tab"));
            pressHere(Qt::Key_Tab);
            break;
        default:
            for (const auto& [row, col] : points())
                if (row != r || col != c) {
                    note(QStringLiteral("click %1 (%2, %3)").arg(QLatin1String(g.where.grid)).arg(row).arg(col));
                    clickCellOf(grid, row, col);
                    lands = std::make_pair(col == c && row > r ? row - 1 : row, col);
                    break;
                }
            break;
        }
        QApplication::processEvents();
        ++pointsEmptied;
        if (!lands)
            return;
        QLineEdit* box = editor(g.where);
        const QString value = grid->textMatrix(lands->first, lands->second);
        if (keyboardCell() != std::make_pair(int(which), *lands) || box->text() != value || box->selectedText() != value)
            ADD_FAILURE() << g.where.grid << " (" << r << ", " << c << ") emptied and left: the editor is not over ("
                          << lands->first << ", " << lands->second << ") holding \"" << value.toStdString()
                          << "\" all selected, but " << (focusedEditor() == int(which) ? "over another cell" : "away")
                          << " holding \"" << box->text().toStdString() << "\"\n" << log.toStdString();
    }
    int pointsEmptied = 0; // points of the irregular values emptied by that road
    // A save or F9 made from a control of the input window that is no cell (a Calculate button,
    // the capacitance list, the irregular volumes box), drawn from a generator of its own: the
    // control's page shown and the keys put on it as a user puts them (Tab from a box of the page
    // to the button; a click in the list's field or the box, its cursor moved, now and then a part
    // selected), then Ctrl+S, File > Save, Save As (done or cancelled) or F9, refused now and then
    // for sure (nothing to fit opened first, or a volume "x" added to the box). After it the input
    // window shows the page left, the keys on the control as left (a box, or the list's field, with
    // its text, cursor and selection) and a digit goes in there, except into the list, which takes
    // only its entries ("None" and "C1"): there it changes nothing; after F9 carried out, once the
    // input window is chosen again. What the road typed into the box is taken back after it.
    std::mt19937 controlRoadRandom;
    int controlRoads[3][2] = {}; // from a button, the list, the box: saves, refused F9s
    void saveOrF9FromAControl()
    {
        if (isLoaded<DuctrelInput>())
            return; // its window keeps the menus to itself
        const auto draw = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(controlRoadRandom); };
        enum Kind { Button, List, Box };
        const Kind kind = Kind(draw(3));
        enum Act { CtrlS, FileSave, SaveAs, SaveAsCancelled, F9 };
        const Act act = Act(draw(5));
        const bool sureRefusal = act == F9 && draw(2) == 0;
        if (sureRefusal && kind != Box) {
            openNothingToFit();
            if (!input->Optim_chk->isChecked())
                input->Optim_chk->click();
            if (!checkedAsAnAction())
                return;
        }
        QWidget* control = nullptr;
        int page = 2;
        if (kind == Button) {
            std::vector<std::pair<int, QPushButton*>> buttons;
            for (const auto& [tab, button] : {std::pair{2, input->CalcEq1}, std::pair{3, input->CalcEq2}, std::pair{4, input->CalcEq3}})
                if (input->InputTab->isTabEnabled(tab) || (tab == 2 && input->InputTab->isTabEnabled(1)))
                    buttons.emplace_back(tab, button);
            if (buttons.empty())
                return;
            std::tie(page, control) = buttons[std::size_t(draw(int(buttons.size())))];
            showInputTab(page);
            if (!input->isAncestorOf(QApplication::focusWidget())) {
                note(QStringLiteral("input window's title bar"));
                clickTitleBar(input);
            }
            // Tab from a box of the page, where one takes a value (a multi-line box keeps the Tab).
            for (QLineEdit* box : {input->NoGroups, input->NoPoints, input->Vt, input->V0})
                if (page == 2 && box->isVisible() && box->isEnabled()) {
                    note(QStringLiteral("click %1").arg(box->objectName()));
                    clickFromWindowSystem(box, box->rect().center());
                    QApplication::processEvents();
                    break;
                }
            if (!checkedAsAnAction())
                return;
            note(QStringLiteral("Tab to %1").arg(control->objectName()));
            for (int i = 0; i < 40 && QApplication::focusWidget() != control; ++i) {
                QWidget* from = QApplication::focusWidget();
                const auto* multiLine = qobject_cast<QTextEdit*>(from);
                if (!from || (multiLine && !multiLine->isReadOnly()) || !input->isAncestorOf(from))
                    break;
                pressKey(Qt::Key_Tab);
                noteTyping();
                if (QApplication::focusWidget() == from)
                    break; // refused, the keys back where they were
            }
            if (QApplication::focusWidget() != control) {
                note(QStringLiteral("(Tab does not reach it)"));
                return;
            }
        } else if (kind == List) {
            page = 3;
            // Shown through the variation page where a problem just opened has not enabled it yet
            // (a sure refusal opens one: from here it never took place).
            if (NoSurf < 1 || !input->InputTab->isTabEnabled(1))
                return;
            showInputTab(3);
            QComboBox* list = input->Opt_surf_combo[0];
            if (!list->isVisible() || !list->isEnabled() || !list->lineEdit())
                return;
            note(QStringLiteral("click %1's field").arg(list->objectName()));
            clickFromWindowSystem(list->lineEdit(), list->lineEdit()->rect().center());
            QApplication::processEvents();
            control = list;
        } else {
            if (!input->VtIrreg->isEnabled()) {
                // Made to come from a burette at irregular volumes, as the user clicks its kind.
                if (NoComp < 2)
                    return;
                showInputTab(1);
                QRadioButton* irregular = input->Comp[1][3];
                if (!irregular->isVisible() || !irregular->isEnabled())
                    return;
                QStyleOptionButton option;
                option.initFrom(irregular);
                note(QStringLiteral("component 2 from a burette: kind 4"));
                clickAt(irregular, irregular->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, irregular).center());
                QApplication::processEvents();
            }
            showInputTab(2);
            if (!input->VtIrreg->isVisible() || !input->VtIrreg->isEnabled())
                return;
            note(QStringLiteral("click VtIrreg"));
            clickFromWindowSystem(input->VtIrreg, input->VtIrreg->rect().center());
            QApplication::processEvents();
            control = input->VtIrreg;
        }
        if (QApplication::focusWidget() != control || !checkedAsAnAction())
            return;
        // What the box holds as it is left, and how it is put back afterwards.
        QLineEdit* field = kind == List ? static_cast<QComboBox*>(control)->lineEdit() : nullptr;
        const QString original = field ? field->text() : kind == Box ? input->VtIrreg->toPlainText() : QString();
        if (kind != Button) {
            const int move = draw(4);
            const Qt::KeyboardModifiers end = kind == Box ? Qt::ControlModifier : Qt::NoModifier;
            note(QStringLiteral("key %1").arg(QLatin1String(move == 0 ? "Home" : move == 1 ? "End" : move == 2 ? "End, Shift+Left" : "End, Shift+Home")));
            pressWhereFocused(move == 0 ? Qt::Key_Home : Qt::Key_End, end);
            if (move >= 2)
                pressWhereFocused(move == 2 ? Qt::Key_Left : Qt::Key_Home, Qt::ShiftModifier);
            if (kind == Box && sureRefusal) {
                note(QStringLiteral("a volume x added"));
                pressWhereFocused(Qt::Key_End, Qt::ControlModifier);
                pressHere(Qt::Key_Return);
                typeHere(QStringLiteral("x"));
            }
        }
        const int pageLeft = input->currentTab();
        const keyboard_roads::Left left = keyboard_roads::left();
        const QTextCursor cursorLeft = input->VtIrreg->textCursor();
        const QString boxLeft = input->VtIrreg->toPlainText();
        static const char* const acts[] = {"Ctrl+S", "File > Save", "Save As", "Save As cancelled", "F9"};
        note(QStringLiteral("%1 from %2").arg(QLatin1String(acts[act]), control->objectName()));
        // A save goes to saved.cti, never over a problem the test opens again: Ctrl+S and File > Save
        // once the problem has that name, else Save As.
        const bool named = SaveFileName == QLatin1String("saved");
        switch (act) {
        case CtrlS:
        case FileSave:
            if (!named) {
                note(QStringLiteral("(Save As saved.cti instead)"));
                dialogs.answers.enqueue(folder + QStringLiteral("saved.cti"));
                main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
            } else if (act == CtrlS) {
                pressWhereFocused(Qt::Key_S, Qt::ControlModifier);
            } else {
                main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
            }
            break;
        case SaveAs:
        case SaveAsCancelled:
            dialogs.answers.enqueue(act == SaveAs ? folder + QStringLiteral("saved.cti") : QString());
            main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
            break;
        case F9:
            pressWhereFocused(Qt::Key_F9);
            break;
        }
        dialogs.answers.clear();
        QApplication::processEvents();
        const bool refused = act == F9 && input->isVisible();
        if (act == F9 && !refused) {
            note(QStringLiteral("(carried out) View > Chemical Matrix"));
            QAction* view = main->item(QStringLiteral("Main_Win_ChemMx"));
            if (!view->isEnabled())
                return;
            view->trigger();
            QApplication::processEvents();
        }
        if (!messages.texts.isEmpty())
            note(QStringLiteral("message: ") + messages.texts.join(u'|'));
        if (input->currentTab() != pageLeft)
            ADD_FAILURE() << "after " << acts[act] << " from " << control->objectName().toStdString()
                          << " the input window shows page " << input->currentTab() << ", left on page " << pageLeft
                          << "\n" << log.toStdString();
        const QChar digit(u'0' + draw(10));
        note(QStringLiteral("type %1 where the keys were left").arg(digit));
        if (kind == Box) {
            QTextEdit* box = input->VtIrreg;
            if (QApplication::focusWidget() != box || box->toPlainText() != boxLeft
                || box->textCursor().position() != cursorLeft.position() || box->textCursor().anchor() != cursorLeft.anchor()) {
                ADD_FAILURE() << "after " << acts[act] << " from VtIrreg the keys are on " << focusName() << ", VtIrreg holding \""
                              << box->toPlainText().toStdString() << "\" with its cursor at " << box->textCursor().position()
                              << " (from " << box->textCursor().anchor() << "), left at " << cursorLeft.position() << " (from "
                              << cursorLeft.anchor() << ")\n" << log.toStdString();
                return;
            }
            QString expected = boxLeft;
            const int from = std::min(cursorLeft.position(), cursorLeft.anchor());
            expected.replace(from, std::abs(cursorLeft.position() - cursorLeft.anchor()), QString(digit));
            typeHere(QString(digit));
            if (box->toPlainText() != expected)
                ADD_FAILURE() << digit.toLatin1() << " typed into VtIrreg made \"" << box->toPlainText().toStdString()
                              << "\", not \"" << expected.toStdString() << "\"\n" << log.toStdString();
        } else if (kind == List) {
            if (QApplication::focusWidget() != control || field->text() != left.text || field->cursorPosition() != left.cursor) {
                ADD_FAILURE() << "after " << acts[act] << " from " << control->objectName().toStdString() << " the keys are on "
                              << focusName() << ", its field holding \"" << field->text().toStdString() << "\" with its cursor at "
                              << field->cursorPosition() << ", left holding \"" << left.text.toStdString() << "\" at "
                              << left.cursor << "\n" << log.toStdString();
                return;
            }
            typeHere(QString(digit));
            if (field->text() != original)
                ADD_FAILURE() << digit.toLatin1() << " typed into " << control->objectName().toStdString() << " made \""
                              << field->text().toStdString() << "\", not \"" << original.toStdString() << "\"\n"
                              << log.toStdString();
        } else if (const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, digit)) {
            ADD_FAILURE() << "after " << acts[act] << ": " << *fault << "\n" << log.toStdString();
            return;
        }
        // What the road typed taken back: the box's text whole again.
        if (kind == Box && QApplication::focusWidget() == control) {
            note(QStringLiteral("%1's text put back").arg(control->objectName()));
            pressWhereFocused(Qt::Key_A, Qt::ControlModifier);
            pressWhereFocused(Qt::Key_Delete);
            const QStringList lines = original.split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    pressHere(Qt::Key_Return);
                typeHere(lines[i]);
            }
        }
        if (act != F9)
            ++controlRoads[kind][0];
        else if (refused)
            ++controlRoads[kind][1];
    }

    // A road on which the program itself hides the input window and shows it again
    // (keyboard_roads::ProgramRoad), drawn from a generator of its own, so that a seed's other
    // actions stay what they were until the first of these: after a save from the results
    // window or the add-in's end (Cancel or its files made, or the add-in refused) the keys are
    // back on the page and the control left and a digit goes on there; after New or Open, in row
    // 1's name.
    std::mt19937 programRandom;
    void programRoadAndType()
    {
        // The add-in's window, while open, keeps the menus to itself.
        if (focusOnTheMatrix() || keyboard_roads::left().window != input || isLoaded<DuctrelInput>())
            return;
        std::uniform_int_distribution<int> draw(0, 11);
        const int drawn = draw(programRandom);
        const auto road = keyboard_roads::ProgramRoad(drawn % keyboard_roads::kProgramRoadCount);
        const auto was = keyboardCell();
        const keyboard_roads::Left left = keyboard_roads::left();
        note(QStringLiteral("program road: %1 (from %2)")
                 .arg(QLatin1String(keyboard_roads::name(road)), left.control ? left.control->objectName() : QStringLiteral("nothing")));
        const bool open = road == keyboard_roads::ProgramRoad::NewOrOpenFromResultsAfterF9 && drawn / 3 % 3 == 2;
        const QString file = open ? files[std::size_t(drawn % int(files.size()))] : folder + QStringLiteral("saved.cti");
        // A save goes to saved.cti, never over a problem the test opens again (Ctrl+S once the
        // problem has that name, else Save As: an odd variant).
        const bool saveAs = road == keyboard_roads::ProgramRoad::SaveFromResultsAfterF9 && SaveFileName != QLatin1String("saved");
        const int variant = saveAs ? drawn / 3 | 1 : drawn / 3;
        const keyboard_roads::Outcome outcome = keyboard_roads::run(road, main.get(), dialogs, file, variant);
        if (!messages.texts.isEmpty())
            note(QStringLiteral("message: ") + messages.texts.join(u'|'));
        std::optional<std::string> fault;
        switch (outcome) {
        case keyboard_roads::Outcome::NotTaken:
            note(QStringLiteral("(it does not apply)"));
            return;
        case keyboard_roads::Outcome::NewProblem:
            // Only now the problem before: a refused F9 leaves this one as it is.
            earlierProblems.unite(thisProblem);
            thisProblem.clear();
            keyedHere.clear();
            problemChanged = true;
            fault = keyboard_roads::notInRowOnesName(input);
            break;
        case keyboard_roads::Outcome::Refused:
            // A refused F9, and the add-in refused, give back the page and the control left, as the
            // add-in's end does. Left on no editor, the keys are checked with a digit from the
            // generator of the saves from a control, so that the seed's own draws stay.
            awayFromEditor = true;
            if (road != keyboard_roads::ProgramRoad::AddinEnded) {
                expectKeyboardBackOn(was, "F9 refused");
                if (was) {
                    typeOneWhereLeft(left, "F9 refused");
                } else if (const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(
                               left, QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(controlRoadRandom)))) {
                    ADD_FAILURE() << "after F9 refused: " << *fault << "\n" << log.toStdString();
                }
                return;
            }
            [[fallthrough]];
        case keyboard_roads::Outcome::BackAsLeft:
            awayFromEditor = true;
            expectKeyboardBackOn(was, keyboard_roads::name(road));
            typeOneWhereLeft(left, keyboard_roads::name(road));
            return;
        }
        if (fault)
            ADD_FAILURE() << "after " << keyboard_roads::name(road) << ": " << *fault << "\n" << log.toStdString();
    }

    // ---- a press on a blank part of the page after a refused value's message, drawn from a
    // generator of its own: the press is on none of the window's controls, so the refused text
    // stays in its editor with the keys, all of it selected (no second message), and the digit
    // typed next replaces it. (A press on the page's blank went on to its tab control and dropped
    // the text, the editor opened again over the cell's old value.)
    std::mt19937 blankPressRandom;
    int blanksAfterRefusal = 0;

    void refuseThenPressABlank()
    {
        const std::optional<Refused> refused = refuseInAConcentration(blankPressRandom);
        if (!refused || HasFailure())
            return;
        QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
        std::vector<QPoint> blanks;
        for (int y = 4; page && y < page->height() - 4; y += 11)
            for (int x = 4; x < page->width() - 4; x += 11)
                if (!page->childAt(x, y))
                    blanks.emplace_back(x, y);
        if (blanks.empty()) {
            typeHere(QString(refused->digit));
            noteTyping();
            return;
        }
        const QPoint at = blanks[std::size_t(std::uniform_int_distribution<int>(0, int(blanks.size()) - 1)(blankPressRandom))];
        note(QStringLiteral("instead a press on the page's blank at (%1, %2), then %3").arg(at.x()).arg(at.y()).arg(QString(refused->digit)));
        QLineEdit* box = editor(kGrids[std::size_t(refused->cell.first)].where);
        const QString text = box->text();
        {
            RealMessages messagesNow;
            clickFromWindowSystem(page, QPointF(at));
            QApplication::processEvents();
            if (!messagesNow.texts.isEmpty())
                ADD_FAILURE() << "a press on the page's blank after a refused value's message showed "
                              << messagesNow.texts.size() << " more messages: " << messagesNow.texts.join(u'|').toStdString()
                              << "\n" << log.toStdString();
        }
        const platform::CellEditor* cell = platform::CellEditor::of(box);
        if (QApplication::focusWidget() != box || !cell || !cell->showsRefused() || box->text() != text
            || box->selectedText() != text) {
            ADD_FAILURE() << "after a press on the page's blank following a refused value's message the keys are on "
                          << focusName() << ", " << kGrids[std::size_t(refused->cell.first)].where.editor << " holding \""
                          << box->text().toStdString() << "\" with \"" << box->selectedText().toStdString()
                          << "\" selected, not the refused \"" << text.toStdString() << "\" all selected\n"
                          << log.toStdString();
            return;
        }
        typeHere(QString(refused->digit));
        noteTyping();
        ++blanksAfterRefusal;
    }

    // ---- where the user left the keys or clicked: roads drawn from a generator of their own, so
    // that a seed's other actions stay what they were. A box reached by Tab or Shift+Tab, another
    // page and back (by a tab or by Ctrl+PgUp and Ctrl+PgDn), one digit: it replaces the box's
    // selection. A value typed, Enter, a click on the cell the walk reached, where its editor
    // stands (now and then with the pointer moving a few pixels before the release), or on the
    // grid line the editor leaves in sight of its cell: the value there stays whole selected and
    // what is typed next replaces it, never joins it. The variation page reached by its tab: the
    // keys on a chosen option, and an arrow chooses the option after it (Right, Down) or before it
    // (Left, Up).
    std::mt19937 leftOrClickedRandom;
    int leftOrClickedPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(leftOrClickedRandom); }
    // Where the click on the walk's cell lands, drawn from a generator of its own so that the
    // roads above stay what they were.
    std::mt19937 walkClickRandom;
    // Seeds kept for a fault they met before these roads were among the actions.
    const std::set<unsigned> keptFromLeftOrClicked{60167u, 60207u, 60165u, 60171u, 72061u, 76016u,
                                                   66012u, 71036u, 71028u, 71029u, 71004u};
    int boxesByTabAndPages = 0, walkedCellsClicked = 0, optionGroupsByTab = 0;

    void leftOrClickedRoad()
    {
        switch (leftOrClickedPick(3)) {
        case 0: boxByTabThenPagesAndType(); break;
        case 1: clickTheCellTheWalkReached(); break;
        default: optionGroupByItsPageThenArrow(); break;
        }
    }

    // The boxes of the input window's page shown that take typing and Tab.
    std::vector<QLineEdit*> boxesOfThePageShown() const
    {
        std::vector<QLineEdit*> boxes;
        QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
        if (!page)
            return boxes;
        for (QLineEdit* b : page->findChildren<QLineEdit*>())
            if (b->isVisible() && b->isEnabled() && !b->isReadOnly() && !platform::CellEditor::of(b)
                && (b->focusPolicy() & Qt::TabFocus) && !qobject_cast<QComboBox*>(b->parentWidget()))
                boxes.push_back(b);
        return boxes;
    }

    void clickInputTab(int tab)
    {
        platform::TabControl* tabs = input->InputTab;
        clickFromWindowSystem(tabs, QPointF(tabs->tabRect(tab).center()));
        QApplication::processEvents();
    }

    // What Tab (or Shift+Tab) reaches from `from`, as Qt walks the tab order.
    QWidget* tabReaches(QWidget* from, bool forward) const
    {
        QWidget* next = from;
        do
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        while (next != from
               && !(input->isAncestorOf(next) && next->isVisible() && next->isEnabled() && !next->focusProxy()
                    && (next->focusPolicy() & Qt::TabFocus)));
        return next;
    }

    void boxByTabThenPagesAndType()
    {
        if (isLoaded<DuctrelInput>() || !input->isVisible())
            return;
        // A box clicked from which Tab or Shift+Tab reaches another box; where the page shown has
        // none, the concentrations' page, its boxes made to take values where none does.
        const auto pairs = [this] {
            std::vector<std::pair<QLineEdit*, bool>> found;
            const std::vector<QLineEdit*> boxes = boxesOfThePageShown();
            for (QLineEdit* b : boxes)
                for (const bool forward : {true, false})
                    if (std::find(boxes.begin(), boxes.end(), tabReaches(b, forward)) != boxes.end())
                        found.emplace_back(b, forward);
            return found;
        };
        std::vector<std::pair<QLineEdit*, bool>> from = pairs();
        if (from.empty()) {
            if (!aBoxTakesValues(leftOrClickedRandom) || !checkedAsAnAction())
                return;
            from = pairs();
        }
        if (from.empty())
            return;
        const auto [clicked, forward] = from[std::size_t(leftOrClickedPick(int(from.size())))];
        note(QStringLiteral("click %1, then %2").arg(clicked->objectName(), QLatin1String(forward ? "Tab" : "Shift+Tab")));
        clickFromWindowSystem(clicked, clicked->rect().center());
        QApplication::processEvents();
        if (QApplication::focusWidget() != clicked || !checkedAsAnAction())
            return;
        pressHere(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        if (!checkedAsAnAction())
            return;
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!box || platform::CellEditor::of(box) || box->isReadOnly() || !input->isAncestorOf(box)) {
            note(QStringLiteral("(the keys on %1, no box)").arg(QString::fromStdString(focusName())));
            return;
        }
        const keyboard_roads::Left left = keyboard_roads::left();
        const auto road = leftOrClickedPick(2) == 0 ? keyboard_roads::Road::PagesByClicksThereAndBack
                                                    : keyboard_roads::Road::PagesByKeysThereAndBack;
        const QChar digit(u'1' + leftOrClickedPick(9));
        note(QStringLiteral("road: %1 (from %2 holding \"%3\", \"%4\" selected), then %5")
                 .arg(QLatin1String(keyboard_roads::name(road)), box->objectName(), box->text(), box->selectedText(),
                      QString(digit)));
        if (!keyboard_roads::run(road, main.get())) {
            note(QStringLiteral("(it does not apply)"));
            return;
        }
        if (const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, digit))
            ADD_FAILURE() << "after " << keyboard_roads::name(road) << ": " << *fault << "\n" << log.toStdString();
        ++boxesByTabAndPages;
    }

    void clickTheCellTheWalkReached()
    {
        const int e = focusedEditor();
        if (focusOnTheMatrix() || e < 0)
            return;
        QLineEdit* box = editor(kGrids[std::size_t(e)].where);
        const QString value = newValue();
        thisProblem.insert(value);
        note(QStringLiteral("type %1 in place of \"%2\", Enter").arg(value, box->text()));
        eraseWithKeys(box);
        typeHere(value);
        noteTyping();
        if (!checkedAsAnAction())
            return;
        const auto from = keyboardCell();
        pressHere(Qt::Key_Return);
        if (!checkedAsAnAction())
            return;
        const auto to = keyboardCell();
        if (!to || to == from) {
            note(QStringLiteral("(the walk reached no other cell)"));
            return;
        }
        const GridRow& g = kGrids[std::size_t(to->first)];
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        QLineEdit* walked = editor(g.where);
        const auto [r, c] = to->second;
        const int where = std::uniform_int_distribution<int>(0, 3)(walkClickRandom);
        const std::optional<QPoint> beside = where == 3 ? besideTheEditor(grid, walked, r, c) : std::nullopt;
        const QPoint moved = where == 2 ? QPoint(std::uniform_int_distribution<int>(-8, 8)(walkClickRandom), 3) : QPoint();
        note(QStringLiteral("click %1 (%2, %3)%5, where the walk's editor holds \"%4\"")
                 .arg(QLatin1String(g.where.grid)).arg(r).arg(c).arg(walked->text())
                 .arg(beside ? QStringLiteral(" on its grid line beside the editor")
                      : moved.isNull() ? QString()
                                       : QStringLiteral(", the pointer moving by (%1, %2) before the release")
                                             .arg(moved.x()).arg(moved.y())));
        if (beside)
            clickFromWindowSystem(grid->viewport(), QPointF(*beside));
        else
            clickCellOnTop(grid, r, c, moved);
        QApplication::processEvents();
        if (keyboardCell() != to) {
            ADD_FAILURE() << "a click on " << g.where.grid << " (" << r << ", " << c << ") where the walk's editor stood"
                          << " left the keys on " << focusName() << "\n" << log.toStdString();
            return;
        }
        if (walked->selectedText() != walked->text())
            ADD_FAILURE() << "a click on the cell the walk reached left \"" << walked->selectedText().toStdString()
                          << "\" of \"" << walked->text().toStdString() << "\" selected\n" << log.toStdString();
        const QString next = newValue();
        thisProblem.insert(next);
        note(QStringLiteral("type %1").arg(next));
        typeHere(next);
        noteTyping();
        if (walked->text() != next)
            ADD_FAILURE() << next.toStdString() << " typed after a click on the cell the walk reached made \""
                          << walked->text().toStdString() << "\"\n" << log.toStdString();
        ++walkedCellsClicked;
    }

    void optionGroupByItsPageThenArrow()
    {
        if (isLoaded<DuctrelInput>() || !input->isVisible() || !input->InputTab->isTabEnabled(1))
            return;
        if (input->InputTab->currentIndex() == 1) {
            const int other = input->InputTab->isTabEnabled(2) && leftOrClickedPick(2) == 0 ? 2 : 0;
            note(QStringLiteral("tab %1 clicked").arg(other));
            clickInputTab(other);
            if (!checkedAsAnAction())
                return;
        }
        note(QStringLiteral("tab 1 clicked"));
        clickInputTab(1);
        if (!checkedAsAnAction())
            return;
        auto* option = qobject_cast<platform::OptionButton*>(QApplication::focusWidget());
        if (!option) {
            note(QStringLiteral("(the keys on %1, no option)").arg(QString::fromStdString(focusName())));
            return;
        }
        if (!option->isChecked()) {
            ADD_FAILURE() << "the variation page's tab gave the keys to " << focusName() << ", an option not chosen\n"
                          << log.toStdString();
            return;
        }
        static const int arrows[] = {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up};
        const int arrow = arrows[leftOrClickedPick(4)];
        const bool forward = arrow == Qt::Key_Right || arrow == Qt::Key_Down;
        // The option after (or before) the chosen one that can take the keys, round the group.
        const std::vector<QAbstractButton*> group = option->groupButtons();
        const int n = int(group.size());
        const int at = int(std::find(group.begin(), group.end(), option) - group.begin());
        QAbstractButton* expected = option;
        for (int step = 1; step < n; ++step) {
            QAbstractButton* b = group[std::size_t((at + (forward ? step : n - step)) % n)];
            if (b->isEnabled() && b->isVisible() && b->focusPolicy() != Qt::NoFocus) {
                expected = b;
                break;
            }
        }
        note(QStringLiteral("key %1 on %2").arg(arrow, 0, 16).arg(option->objectName()));
        pressHere(arrow);
        if (QApplication::focusWidget() != expected || !expected->isChecked())
            ADD_FAILURE() << "the arrow from the chosen " << option->objectName().toStdString() << " left the keys on "
                          << focusName() << ", not on the chosen " << expected->objectName().toStdString() << "\n"
                          << log.toStdString();
        ++optionGroupsByTab;
    }

    void scrollSomething()
    {
        const GridRow* g = someShownGrid();
        if (!g)
            return;
        platform::FlexGrid* grid = DataGridsTest::grid(g->where);
        QScrollBar* bar = chance(70) ? grid->verticalScrollBar() : grid->horizontalScrollBar();
        if (bar->maximum() <= 0)
            return;
        const int value = chance(50) ? bar->value() + pick(5) - 2 : pick(std::min(bar->maximum(), 120) + 1);
        note(QStringLiteral("scroll %1 to %2").arg(QLatin1String(g->where.grid)).arg(value));
        bar->setValue(value);
        QApplication::processEvents();
    }

    // A problem that calculates, with nothing to fit, opened: a fit's run is refused before it starts.
    void openNothingToFit()
    {
        earlierProblems.unite(thisProblem);
        thisProblem.clear();
        keyedHere.clear();
        note(QStringLiteral("Open %1").arg(nothingToFit));
        openThroughMenu(nothingToFit);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        problemChanged = true;
    }

    // F9, often refused (Optimisation ticked with nothing to fit), then a window that shows
    // results: it shows what it holds, never the error box that ends the program.
    void calculateAndLook()
    {
        unload<DuctrelInput>(); // its window keeps the menus to itself
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (chance(50))
            openNothingToFit();
        if (!input->Optim_chk->isChecked())
            input->Optim_chk->click();
        note(QStringLiteral("F9"));
        awayFromEditor = true;
        // The input window's grids: a refused F9 shows that window whatever had the keyboard.
        auto was = problemChanged ? std::nullopt : keyboardCell();
        if (was && kGrids[was->first].where.tab < 0)
            was.reset();
        const keyboard_roads::Left left = keyboard_roads::left();
        main->item(QStringLiteral("Calc_Eq"))->trigger();
        QApplication::processEvents();
        // Refused: a message, and the input window shown again (a fit that ran may end with a
        // message too, its results shown over the hidden input window). The editor is back as
        // the user left it: the next key goes in at the cursor left.
        if (!messages.texts.isEmpty() && input->isVisible()) {
            expectKeyboardBackOn(was, "F9 refused");
            if (was && chance(50))
                typeOneWhereLeft(left, "F9 refused");
        }
        // Now and then another problem before the next switch of windows: a place held by F9
        // belongs to the problem it was held in.
        if (chance(20)) {
            newOrOpen();
            return;
        }
        static const char* const windows[] = {"Main_CalcResWin", "Main_Chart1Win", "Main_DominanseDiag"};
        const char* item = windows[pick(int(std::size(windows)))];
        if (QAction* a = main->item(QString::fromLatin1(item)); a && a->isEnabled()) {
            note(QStringLiteral("menu %1").arg(QLatin1String(item)));
            a->trigger();
            QApplication::processEvents();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A surface's kind clicked on the variation page, then F9 at once: the kind the page shows
    // is the one the run checked, built into the solver input and saved in AutoSave.cti, which
    // it writes only once the checks pass (a refused run leaves none to compare).
    void surfaceKindThenF9()
    {
        unload<DuctrelInput>(); // its window keeps the menus to itself
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (NoSurf < 1)
            return;
        showInputTab(1);
        QRadioButton* kind = input->Surf[0][std::size_t(pick(4))];
        if (!kind->isVisible() || !kind->isEnabled())
            return;
        QStyleOptionButton option;
        option.initFrom(kind);
        clickAt(kind, kind->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, kind).center());
        int shown = 0;
        for (int l = 0; l < 4; ++l)
            if (input->Surf[0][std::size_t(l)]->isChecked())
                shown = 20 + l;
        note(QStringLiteral("surface kind %1, F9").arg(shown));
        const QString autoSave = QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti"));
        QFile::remove(autoSave);
        awayFromEditor = true;
        main->item(QStringLiteral("Calc_Eq"))->trigger();
        QApplication::processEvents();
        if (!QFile::exists(autoSave))
            return;
        const std::optional<CtiDocument> saved = readCti(readAll(autoSave), nullptr);
        const int savedKind = saved ? saved->varOption[15] : -1;
        if (savedKind != shown || EQZ_VarKind(1, 16) != shown)
            FAIL() << "surface kind " << shown << " on show, " << savedKind << " saved, " << EQZ_VarKind(1, 16)
                   << " calculated\n" << log.toStdString();
    }

    void newOrOpen()
    {
        // The add-in's window keeps the menus to itself while it is open.
        unload<DuctrelInput>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        earlierProblems.unite(thisProblem);
        thisProblem.clear();
        keyedHere.clear();
        if (chance(30)) {
            note(QStringLiteral("New"));
            fileNew();
            if (chance(50))
                input->Optim_chk->click();
        } else {
            const QString file = files[std::size_t(pick(int(files.size())))];
            note(QStringLiteral("Open %1").arg(file));
            openThroughMenu(file);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the windows New and Open unloaded
        problemChanged = true;
    }

    // ---- the checks

    // The cell a grid's editor is seen over, if it shows.
    static std::optional<std::pair<int, int>> cellUnderEditor(const GridRow& g)
    {
        platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        QLineEdit* e = editor(g.where);
        if (!grid || !e || !e->isVisible())
            return std::nullopt;
        const QPoint p = grid->mapFromGlobal(e->mapToGlobal(e->rect().center()));
        for (const auto& [r, c] : cellsInView(grid))
            if (grid->cellRect(r, c).contains(p))
                return std::make_pair(r, c);
        return std::nullopt;
    }

    // The test's record of each grid's editor: the cell it was seen over and what was typed.
    std::array<std::optional<OpenCell>, std::size(kGrids)> typing;
    // The record of each grid's editor when it last left its cell, in this problem.
    std::array<std::optional<OpenCell>, std::size(kGrids)> leftWith;
    std::array<QPointer<platform::FlexGrid>, std::size(kGrids)> leftGrid; // its window loaded again: a new grid
    // The editor the last action typed into, and what its box showed after the keys.
    std::optional<std::pair<std::size_t, QString>> keyed;
    void noteTyping()
    {
        // Keys typed into an editor may make one of the values typed into an earlier problem
        // ("701.10" and a digit, "701.189" and Backspace): this problem's own once typed. Any
        // other text the keys made is this problem's too, though no value to look for later.
        static const QRegularExpression typedValue(QStringLiteral("^7\\d\\d\\.1\\d\\d$"));
        const QWidget* focus = QApplication::focusWidget();
        for (std::size_t i = 0; i < std::size(kGrids); ++i)
            if (QLineEdit* e = editor(kGrids[i].where); e && e == focus && e->isVisible()) {
                keyed = std::make_pair(i, e->text()); // what the box shows the user
                refusalsWhenTyped[i] = refusalsSeen;
                if (typedValue.match(e->text()).hasMatch())
                    thisProblem.insert(e->text());
                keyedHere.insert(e->text());
            }
    }

    struct Before {
        QStringList data;
        int rows = -1; // none: the grid's window is not loaded
    };
    std::vector<Before> before;
    Menu lastMenu;
    bool problemChanged = false;
    bool awayFromEditor = false; // a message box, F9 or another window took the keyboard from an editor
    int emptiedAndLeft[2] = {}; // emptied measured-data editors checked once left: over no measurement, over one

    void takePicture()
    {
        before.clear();
        for (const GridRow& g : kGrids) {
            platform::FlexGrid* grid = DataGridsTest::grid(g.where);
            before.push_back({data(g), grid ? grid->rows() : -1});
        }
        lastMenu = {};
        keyed.reset();
        problemChanged = false;
        droppedRefusal.reset(); // this action's own: a part of an action checked begins the next
    }

    // What a committed editor may leave in its cell.
    static QStringList allowedAfterCommit(const GridRow& g, const Before& b, const OpenCell& open)
    {
        const QString old = at(b.data, g, open.row, open.col);
        if (!open.edited)
            return {old};
        const QString typed = open.text;
        // A key that changed nothing leaves nothing to write; a value typed is written whatever
        // the editor opened on.
        QStringList allowed;
        if (typed == open.loaded)
            allowed << old;
        const auto number = platform::parseNumber(typed);
        if (g.nanForEmpty && typed == QLatin1String("NaN"))
            return allowed << QStringLiteral("NaN");
        // (A point marked "NaN" keeps its mark: an editor emptied over a measurement, written and
        // given back empty, writes nothing again until it is typed in.)
        if (g.nanForEmpty && typed.isEmpty() && old == QLatin1String("NaN") && open.loaded != open.opened)
            allowed << old;
        if (g.nanForEmpty && typed.isEmpty())
            return allowed << (measurement(old) ? QStringLiteral("NaN") : QString());
        // The irregular values: a value after an empty point is not taken and nothing changes; a
        // point emptied closes its gap (the point then holds the value below, or nothing); point
        // 999 takes no value.
        if (g.series && open.row > g.firstRow && at(b.data, g, open.row - 1, open.col).isEmpty())
            return allowed << old;
        if (g.series && open.row > g.firstRow && typed.trimmed().isEmpty())
            return allowed << QString() << at(b.data, g, open.row + 1, open.col);
        if (g.series && open.row >= MaxIrrValues && number)
            return allowed << old;
        if (number) {
            allowed << platform::formatGeneral(*number);
            if (!platform::toSingle(*number))
                allowed << old; // too large: refused with a message
        } else {
            allowed << old;
        }
        return allowed;
    }

    // A paste or "Clear grid": the grid holds what the command writes, and elsewhere what it held,
    // but for the cell of an editor committed first (`skip`, checked as any commit).
    void checkMenu(const GridRow& g, const Before& b, const std::optional<OpenCell>& open)
    {
        const Menu& m = lastMenu;
        const platform::FlexGrid* grid = DataGridsTest::grid(g.where);
        ASSERT_EQ(grid->rows(), m.rows) << g.where.grid << "\n" << log.toStdString();
        ASSERT_EQ(grid->cols(), m.cols) << g.where.grid << "\n" << log.toStdString();
        const QStringList now = texts(grid);
        // The irregular values: the whole grid is what one of the commits the editor may make
        // leaves, followed by the command (nothing skipped: a commit or a paste may move values).
        irregularMenuChecked = g.series && irregularMenuMatches(g, b, open, now);
        for (qsizetype k = 0; k < now.size() && !irregularMenuChecked; ++k) {
            const int r = int(k / m.cols), c = int(k % m.cols);
            const bool written = m.written[std::size_t(k)];
            if (!g.series && !written && open && open->edited && open->row == r && open->col == c)
                continue;
            if (now[k] != m.expected[k])
                FAIL() << g.where.grid << " (" << r << ", " << c << ") holds \"" << now[k].toStdString() << "\", not \""
                       << m.expected[k].toStdString() << "\" after " << (m.cleared ? "\"Clear grid\"" : "the paste")
                       << (written ? "" : " (a cell it does not write)") << "\n" << log.toStdString();
        }
        if (!m.refusal.isEmpty() && !messages.texts.contains(m.refusal))
            FAIL() << g.where.grid << ": the paste was refused without the message \"" << m.refusal.toStdString()
                   << "\"\n" << log.toStdString();
        if (m.refusal.isEmpty())
            for (const QString& t : {kSizeRefused, conditions::irregularPasteMessage()})
                if (messages.texts.contains(t))
                    FAIL() << g.where.grid << ": a paste that fits was refused: " << t.toStdString() << "\n"
                           << log.toStdString();
    }

    // A paste or "Clear grid" on the irregular values: an editor open there is committed first,
    // by the right click on another cell or by the paste (a point it empties closes its gap, by
    // the rule of closeGaps), then the command runs; the grid holds what that leaves for one of
    // the values the commit may write, or for none written.
    bool irregularMenuMatches(const GridRow& g, const Before& b, const std::optional<OpenCell>& open,
                              const QStringList& now) const
    {
        const Menu& m = lastMenu;
        std::vector<QStringList> starts{m.start};
        if (open && open->edited && open->col >= g.firstCol && open->col < g.firstCol + g.width
            && qsizetype(open->row) * m.cols + open->col < m.start.size()) {
            const qsizetype k = qsizetype(open->row) * m.cols + open->col;
            const bool emptied = open->row > g.firstRow && open->text.trimmed().isEmpty();
            for (const QString& v : allowedAfterCommit(g, b, *open)) {
                QStringList start = m.start;
                start[k] = emptied ? QString() : v;
                if (emptied)
                    closeGaps(start, open->col, m.cols);
                starts.push_back(std::move(start));
            }
        }
        for (const QStringList& start : starts) {
            Menu after = m;
            applyMenu(after, start);
            if (after.expected == now)
                return true;
        }
        return false;
    }
    bool irregularMenuChecked = false;

    // The data of a grid as the action is to leave it where its editor, committed with an empty
    // text over a point of the irregular values inside its run, emptied that point: the values
    // below move up one point each (by the rule of closeGaps); elsewhere as before the action.
    // A point emptied whose values below stayed where they were fails.
    // Whether `open`, committed, empties a point of the irregular values inside its run.
    static bool emptiesAPoint(const GridRow& g, const Before& b, const OpenCell& open)
    {
        return g.series && open.edited && open.row > g.firstRow && open.text.trimmed().isEmpty()
            && open.col >= g.firstCol && open.col < g.firstCol + g.width && !at(b.data, g, open.row, open.col).isEmpty();
    }
    QStringList afterAPointEmptied(const GridRow& g, const Before& b, const std::optional<OpenCell>& open,
                                   const QStringList& now) const
    {
        if (!open || !emptiesAPoint(g, b, *open))
            return b.data;
        const qsizetype first = qsizetype(open->col - g.firstCol);
        QStringList closed = b.data;
        closed[qsizetype(open->row - g.firstRow) * g.width + first] = QString();
        closeGaps(closed, first, g.width);
        const auto sameColumn = [&](const QStringList& d) {
            for (qsizetype k = first; k < d.size(); k += g.width)
                if (d[k] != now[k])
                    return false;
            return true;
        };
        if (sameColumn(closed))
            return closed;
        // Around the point emptied: the point above it and five below.
        const auto around = [&](const QStringList& d) {
            QStringList values;
            for (int r = std::max(g.firstRow, open->row - 1); r <= open->row + 5; ++r)
                values << QStringLiteral("\"%1\"").arg(at(d, g, r, open->col));
            return values.join(u' ').toStdString();
        };
        if (at(now, g, open->row, open->col) != at(b.data, g, open->row, open->col))
            ADD_FAILURE() << g.where.grid << " (" << open->row << ", " << open->col << ") emptied: its column holds "
                          << around(now) << " from row " << std::max(g.firstRow, open->row - 1) << ", not "
                          << around(closed) << " (was " << around(b.data) << ")\n" << log.toStdString();
        return b.data;
    } // the last checkMenu found the whole grid as a commit and the command leave it

    void check()
    {
        refusalsSeen += refusalShown();
        refusedEditorsGivenBack();
        for (std::size_t i = 0; i < std::size(kGrids); ++i) {
            const GridRow& g = kGrids[i];
            platform::FlexGrid* grid = DataGridsTest::grid(g.where);
            const std::optional<OpenCell> open = typing[i]; // the record before the action
            const std::optional<std::pair<int, int>> seen = cellUnderEditor(g);
            typing[i].reset();
            if (!grid)
                continue;
            const QStringList now = data(g);
            // Nothing of an earlier problem.
            if (!earlierProblems.isEmpty())
                for (const QString& t : now)
                    if (!t.isEmpty() && earlierProblems.contains(t) && !thisProblem.contains(t) && !keyedHere.contains(t))
                        FAIL() << g.where.grid << " shows " << t.toStdString() << " of an earlier problem\n"
                               << log.toStdString();
            const Before& b = before[i];
            // The data grids keep their rows for good: only a window loaded makes them.
            if (!problemChanged && b.rows >= 0 && b.rows != grid->rows())
                FAIL() << g.where.grid << " changed from " << b.rows << " to " << grid->rows() << " rows\n" << log.toStdString();
            const bool compared = !problemChanged && b.rows == grid->rows();
            const bool menuHere = lastMenu.grid == &g && lastMenu.anchors;
            if (compared && menuHere) {
                checkMenu(g, b, open || !leftWith[i] || leftGrid[i] != grid ? open : leftWith[i]);
                if (HasFailure())
                    return;
            } else if (compared) {
                const QStringList expected = afterAPointEmptied(g, b, open, now);
                if (HasFailure())
                    return;
                for (qsizetype k = 0; k < now.size(); ++k) {
                    if (now[k] == expected[k])
                        continue;
                    const int r = int(k / g.width) + g.firstRow, c = int(k % g.width) + g.firstCol;
                    // The "Final value" row follows the start and step values.
                    if (QLatin1String(g.where.grid) == QLatin1String("ConcMSFlex") && r == 6)
                        continue;
                    // Or the editor the user left on the cell, given back by the program and committed
                    // again within the action (its window shown on the way to a click elsewhere).
                    std::optional<OpenCell> committed = open;
                    if ((!open || open->row != r || open->col != c) && leftWith[i] && leftGrid[i] == grid
                        && leftWith[i]->row == r && leftWith[i]->col == c)
                        committed = OpenCell{r, c, b.data[k], leftWith[i]->text,
                                             leftWith[i]->edited && leftWith[i]->text != b.data[k], leftWith[i]->opened};
                    if (!committed || committed->row != r || committed->col != c)
                        FAIL() << g.where.grid << " (" << r << ", " << c << ") changed from \"" << b.data[k].toStdString()
                               << "\" to \"" << now[k].toStdString() << "\" with no editor committed there\n"
                               << log.toStdString();
                    const QStringList allowed = allowedAfterCommit(g, b, *committed);
                    if (!allowed.contains(now[k]))
                        FAIL() << g.where.grid << " (" << r << ", " << c << ") holds \"" << now[k].toStdString()
                               << "\" after \"" << committed->text.toStdString() << "\" was committed\n"
                               << log.toStdString();
                }
            }
            const bool left = open && (!seen || seen->first != open->row || seen->second != open->col);
            // A refused text dropped by a click elsewhere: the user had erased what was typed, and
            // the cell keeps the value it had; nothing of that editor is kept to give back.
            const bool dropped = compared && left && droppedRefusal && droppedRefusal->first == int(i)
                              && droppedRefusal->second == std::make_pair(open->row, open->col);
            if (dropped && open->col >= g.firstCol && open->col < g.firstCol + g.width
                && at(now, g, open->row, open->col) != at(b.data, g, open->row, open->col))
                FAIL() << g.where.grid << " (" << open->row << ", " << open->col << ") holds \""
                       << at(now, g, open->row, open->col).toStdString() << "\" after its refused text was dropped,"
                       << " not its value \"" << at(b.data, g, open->row, open->col).toStdString() << "\"\n"
                       << log.toStdString();
            // A value typed is in its cell once its editor has left it: "Clear grid" alone takes it
            // away, a paste may write over it.
            if (compared && left && !dropped && open->edited && open->col >= g.firstCol && open->col < g.firstCol + g.width
                && !(menuHere && (lastMenu.cleared || (g.series && irregularMenuChecked)
                                  || lastMenu.written[std::size_t(open->row) * std::size_t(lastMenu.cols) + std::size_t(open->col)]))) {
                const QStringList allowed = allowedAfterCommit(g, b, *open);
                const QString value = at(now, g, open->row, open->col);
                if (g.nanForEmpty && open->text.isEmpty())
                    ++emptiedAndLeft[measurement(at(b.data, g, open->row, open->col))];
                if (!allowed.contains(value))
                    FAIL() << g.where.grid << " (" << open->row << ", " << open->col << ") lost \""
                           << open->text.toStdString() << "\": it holds \"" << value.toStdString() << "\"\n"
                           << log.toStdString();
            }
            // The record goes on while the editor shows over the same cell of the same problem and
            // that cell keeps its text. An editor written into its cell and shown on it again (still
            // shown, or given back by the program: a save, F9, a window or page left) holds what the
            // user left in it, which it writes when committed unless it is the cell's text now.
            if (open && (left || problemChanged)) {
                leftWith[i] = problemChanged || dropped ? std::nullopt : open;
                leftGrid[i] = grid;
                if (leftWith[i] && keyed && keyed->first == i) { // typed into before it left, in this action
                    leftWith[i]->text = keyed->second;
                    leftWith[i]->edited = true;
                }
            }
            if (seen) {
                const QString cellNow = grid->textMatrix(seen->first, seen->second);
                const auto givenBack = [&](const OpenCell& was) {
                    return OpenCell{seen->first, seen->second, cellNow, was.text, was.edited && was.text != cellNow, was.opened};
                };
                const bool cellChanged = open && at(now, g, open->row, open->col) != at(b.data, g, open->row, open->col);
                if (open && !left && !problemChanged && !cellChanged) {
                    typing[i] = open;
                } else if (open && !left && !problemChanged && emptiesAPoint(g, b, *open)) {
                    // The point emptied, its gap closed, and the editor shown on it again (a page left
                    // and back): it holds the value that moved up, as an editor opened afresh, never
                    // the empty text the point took, which would hide that value and write nothing
                    // once committed untouched (the record kept "" as typed and missed it in the cell).
                    if (!(keyed && keyed->first == i) && editor(g.where)->text() != cellNow)
                        FAIL() << g.where.grid << " (" << open->row << ", " << open->col << ") emptied and its gap closed:"
                               << " its editor shows \"" << editor(g.where)->text().toStdString() << "\" over \""
                               << cellNow.toStdString() << "\"\n" << log.toStdString();
                    typing[i] = OpenCell{seen->first, seen->second, cellNow, cellNow, false, cellNow};
                } else if (open && !left && !problemChanged) {
                    typing[i] = givenBack(*open);
                } else if (const std::optional<OpenCell>& was = leftWith[i];
                         was && !problemChanged && leftGrid[i] == grid && was->row == seen->first
                         && was->col == seen->second && editor(g.where)->text() != cellNow
                         && !(keyed && keyed->first == i)) {
                    // Not the cell's text, and nothing typed into it in this action (a key typed
                    // there is checked where it is typed): the editor the user left there, given
                    // back as left.
                    if (editor(g.where)->text() != was->text)
                        FAIL() << g.where.grid << " (" << was->row << ", " << was->col << "): its editor came back holding \""
                               << editor(g.where)->text().toStdString() << "\", left holding \"" << was->text.toStdString()
                               << "\"\n" << log.toStdString();
                    typing[i] = givenBack(*was);
                } else {
                    typing[i] = OpenCell{seen->first, seen->second, cellNow, cellNow, false, cellNow};
                    awayFromEditor = false;
                }
                if (keyed && keyed->first == i) {
                    typing[i]->text = keyed->second;
                    typing[i]->edited = true;
                }
            }
        }
        ASSERT_TRUE(endedTag.isEmpty()) << "standard error box " << endedTag.toStdString() << "\n" << log.toStdString();
    }
};

} // namespace

TEST_F(RandomEditorActions, NoEditorInventsMovesOrLosesAValue)
{
    files = {writeProblem(QStringLiteral("stepped.cti")), writeProblem(QStringLiteral("irregular.cti"), true, 0.125)};
    {
        // The stepped problem with no capacitance fitted and no constant marked: nothing to fit.
        std::optional<CtiDocument> doc = readCti(readAll(files[0]), nullptr);
        ASSERT_TRUE(doc.has_value());
        doc->surfaces[0].capacitanceFit = QStringLiteral("None");
        nothingToFit = folder + QStringLiteral("nothing-to-fit.cti");
        writeAll(nothingToFit, writeCti(*doc));
    }
    // The default run empties measured values over measurements and over points without one
    // often enough to catch either wrong outcome; the counts at the end keep it so. Seeds 60167
    // and 60207 once met an editor given back after a refused F9 with its value selected; 60165 an
    // add-in window minimised and restored with an editor open, which Qt's restore left on the grid;
    // 60171 an editor left before it was painted (the paint turns its whole selection round, the
    // cursor to its start), given back so after Save As. 72061 refuses F9 from a grid on its
    // heading, so that Qt hands the keys to the matrix page's editor, whose selection a calculator
    // and the title bar then lost: the place Qt's hand-over reached was not noted as the window's.
    // 76016 ends the add-in with the keys on a grid after a paste from its menu, which came back
    // in an editor the user had not opened; 66012 the same after F9 and a save from the results
    // window. 71036 leaves an empty editor refused, whose whole text selected is no selection.
    // 71029, after 71028 in the same session, Tabs from the measured data onto "Clea&r sheet" and
    // presses Enter there, which clears the sheet. 71004 Tabs into V0 and clicks another page's
    // tab and back: V0 came back with its cursor at the start and nothing selected. 93033 leaves
    // the surfaces' irregular editor for Ctrl+PgUp and Ctrl+PgDn while the components' irregular
    // editor holds a value refused before: that editor's message on the way is not the one left's,
    // which comes back as left. 200004 clicks a cell that opens no editor after a refusal, then
    // takes the area's next window and back: the keys are on the grid. 200011 empties a point
    // and clicks a value below it in the same column: the value moves up one point.
    const RandomRun run = randomRun(
        {11u, 23u, 37u, 41u, 59u, 67u, 73u, 89u, 112u, 60167u, 60207u, 60165u, 60171u, 72061u, 76016u, 66012u, 71036u,
         71028u, 71029u, 71004u, 93033u, 200004u, 200011u},
        400, {{60165u, 800}, {60171u, 800}, {72061u, 1000}, {76016u, 1000}, {66012u, 1500}, {71036u, 1000},
              {71028u, 1000}, {71029u, 1000}, {71004u, 1000}, {93033u, 1050}, {200004u, 1500}, {200011u, 1500}});
    int actionsMeant = 0;
    for (std::size_t seedIndex = 0; seedIndex < run.seeds.size(); ++seedIndex) {
        const unsigned seed = run.seeds[seedIndex];
        random.seed(seed);
        const std::string again = run.again(seedIndex, "RandomEditorActions.NoEditorInventsMovesOrLosesAValue");
        SCOPED_TRACE(again); // a failure of a helper names the seed too
        log = QString::fromStdString(again + "\n");
        typing = {};
        leftWith = {};
        leftGrid = {};
        awayFromEditor = false;
        earlierProblems.clear();
        thisProblem.clear();
        keyedHere.clear();
        openThroughMenu(files[0]);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int actions = run.actionsOf(seed);
        actionsMeant += actions;
        programRandom.seed(seed ^ 0x9e37u);
        surfaceTabRandom.seed(seed ^ 0x7ab1u);
        emptyPointRandom.seed(seed ^ 0x51c3u);
        controlRoadRandom.seed(seed ^ 0x3c5du);
        leftOrClickedRandom.seed(seed ^ 0x113bu);
        walkClickRandom.seed(seed ^ 0x6d2fu);
        blankPressRandom.seed(seed ^ 0xb1a4u);
        for (int step = 0; step < actions; ++step) {
            messages.texts.clear();
            droppedRefusal.reset();
            takePicture();
            if (const int extra = std::uniform_int_distribution<int>(0, 99)(programRandom); extra < 8) {
                if (extra < 2)
                    programRoadAndType();
                else if (extra < 5)
                    refuseThenCorrect();
                else if (extra < 6)
                    surfaceKindThenF9();
                else
                    refuseThenLeave();
                if (!checkedAsAnAction())
                    return;
            }
            if (std::uniform_int_distribution<int>(0, 99)(surfaceTabRandom) < 2 && !keptAsFound.count(seed)) {
                surfaceIrregularTab();
                if (!checkedAsAnAction())
                    return;
            }
            if (std::uniform_int_distribution<int>(0, 99)(emptyPointRandom) < 2 && !keptAsFound.count(seed)) {
                emptyIrregularPoint();
                if (!checkedAsAnAction())
                    return;
            }
            if (std::uniform_int_distribution<int>(0, 99)(controlRoadRandom) < 3 && !keptAsFound.count(seed)) {
                saveOrF9FromAControl();
                if (!checkedAsAnAction())
                    return;
            }
            if (leftOrClickedPick(100) < 3 && !keptFromLeftOrClicked.count(seed)) {
                leftOrClickedRoad();
                if (!checkedAsAnAction())
                    return;
            }
            if (std::uniform_int_distribution<int>(0, 199)(blankPressRandom) < 3 && !keptAsFound.count(seed)
                && !keptFromLeftOrClicked.count(seed)) {
                refuseThenPressABlank();
                if (!checkedAsAnAction())
                    return;
            }
            const int action = pick(100);
            if (action < 31)
                clickSomewhere(false);
            else if (action < 34)
                roadAndType();
            else if (action < 35)
                emptyMeasuredValue();
            else if (action < 55)
                typeSomething();
            else if (action < 72)
                pressSomething();
            else if (action < 73)
                typeComma();
            else if (action < 75)
                switchWindows();
            else if (action < 76)
                saveAndType();
            else if (action < 84)
                scrollSomething();
            else if (action < 92)
                showSomeWindow();
            else if (action < 93)
                calculateAndLook();
            else if (action < 97)
                clickSomewhere(true);
            else if (action < 98)
                menuBesideTheAddin();
            else
                newOrOpen();
            check();
            if (HasFatalFailure() || HasFailure())
                return;
        }
        unload<DuctrelInput>();
        unload<UserData>();
    }
    // A run as long as the default one leaves emptied measured values over measurements and
    // over points without one, and checks what each left, and corrects values refused with a
    // message often enough to catch the keys walking on from a refused cell, and clicks another
    // cell after such a message, and Tabs from the surfaces' irregular editor, and saves and refused
    // F9s from a button, the capacitance list and the irregular volumes box, and presses the page's
    // blank after such a message. (As long as the default run as it is now: its first nine seeds,
    // once the whole default, take 3 600 actions, too few for every road its later seeds and roads
    // share among the actions.)
    if (actionsMeant >= run.defaultTotal) {
        EXPECT_GE(refusalsCorrected, 10) << "values refused with a message and corrected";
        EXPECT_GE(clicksAfterRefusal, 3) << "clicks on another cell after a refused value's message";
        EXPECT_GE(clicksAfterChangedRefusal, 3) << "clicks on another cell after a refused text was changed";
        EXPECT_GE(boxesAfterRefusal, 3) << "clicks on a box after a refused value's message";
        EXPECT_GE(emptiedAndLeft[0], 3) << "emptied measured values left over no measurement";
        EXPECT_GE(emptiedAndLeft[1], 3) << "emptied measured values left over a measurement";
        EXPECT_GE(surfaceTabs, 3) << "Tabs from the surfaces' irregular editor";
        EXPECT_GE(pointsEmptied, 10) << "points of the irregular values emptied";
        const char* const from[3] = {"a button", "the capacitance list", "the irregular volumes box"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(controlRoads[k][0], 3) << "saves from " << from[k];
            EXPECT_GE(controlRoads[k][1], 1) << "refused F9s from " << from[k];
        }
        EXPECT_GE(boxesByTabAndPages, 3) << "boxes reached by Tab, another page and back";
        EXPECT_GE(walkedCellsClicked, 3) << "clicks on the cell the Enter walk reached";
        EXPECT_GE(optionGroupsByTab, 3) << "option groups reached by their page's tab, then an arrow";
        EXPECT_GE(blanksAfterRefusal, 3) << "presses on the page's blank after a refused value's message";
    }
}
