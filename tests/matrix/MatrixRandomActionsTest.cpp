// Seeded random use of the six matrix grids through the real widgets: clicks on cells,
// headings, row numbers and anywhere on a grid, keys where the focus is, typed values, scroll
// bars dragged, picks from the phase and usage lists, the row menu's Insert, Clear and Delete,
// New and Open. After every action: no cell changed but the one the editor shown before it was
// written into and the one a list's pick wrote, a value written is the one typed (as Enter
// writes it), a pick is the entry chosen, at most one editor is shown, a phase or usage list
// shown stands on a row in view, and New and Open give the same fresh matrix whatever was typed
// before. A row command or a phase pick changes what it is documented to change, a value
// written back from an editor by the press before it included (Clear Row empties the plane
// columns of the surfaces there are; a phase pick empties the plane charges of rows that are
// no surface's, "0" kept; a charge written back by that press is derived, 0 on a surface row,
// and stays 0 when the pick makes the row another phase's). Tab and Shift+Tab reach the phase and usage cells too. Keys typed a
// key at a time into an editor go in where the last key typed there left the cursor; a list's
// field takes only its entries, and keys that begin none change nothing. The comma, refused with the program's real message box, and a switch to another window
// of the program and back take the keyboard away from an editor in the middle of a value; a
// value typed afterwards, also the one the editor opened on, is what its cell holds once the
// editor has left it. Ctrl+S with the keyboard on a cell, followed by a value typed: the save
// sorts the matrix (its rows are the rows before, the editor's value written), and the keys act
// on the user's cell, its row followed where the sort took it; the key itself leaves the editor
// as it was left, its text, cursor and selection. Now and then, between those actions, a road
// away from the input window and back that the user takes no keys on (tests/support/
// KeyboardRoads.h: a calculator or Help opened and closed, Preferences answered, the grid's menu
// closed by Escape, the area's switch or the pages by keys there and back, minimised and restored,
// the title bar or a blank part clicked after another window), then a digit typed: it goes in at
// the cursor left. Now and then, with no editor shown, the surfaces' page: the first surface made
// irregular, a number typed into a point of its irregular column, Tab or Shift+Tab (the value
// leaves its cell as Enter leaves it, the keys go on to the control the tab order reaches from
// the editor, no message), the surface's kind put back. Now and then, from a number cell's editor,
// a number typed, Enter, and a click on the cell the walk reached: its value stays whole
// selected and the next number replaces it. Now and then, Ctrl+S or F9 from a phase or usage
// list's field: the list comes back over the user's row with the keys, as left, and a digit
// typed changes nothing; Down, or a letter, then picks an entry into its cell. Seeds and lengths:
// tests/support/RandomRun.h.
#include "OpenedMatrixFixture.h"
#include "../support/KeyboardRoads.h"
#include "../support/RandomRun.h"
#include "../support/RealMessages.h"
#include "../support/TypedNames.h"
#include "../support/WindowSwitch.h"
#include "files/CtiFile.h"
#include "matrix/MatrixLayout.h"
#include "matrix/MatrixRowData.h"
#include "platform/TabControl.h"

#include <QAbstractItemView>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <deque>
#include <set>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace {

using platform::FlexGrid;

// The grids the actions reach; an editor writes into the data columns from firstCol on.
struct GridEntry {
    const char* name;
    FlexGrid* Input_Data::*grid;
    QLineEdit* Input_Data::*editor; // none: the property grid's lists write only a pick
    int firstCol;
};
const GridEntry kGrids[] = {
    {"Chem_MX_Grid", &Input_Data::Chem_MX_Grid, &Input_Data::GridText1, 1},
    {"Chem_PQR_Grid", &Input_Data::Chem_PQR_Grid, &Input_Data::GridText2, 0},
    {"Chem_Q1Q2_Grid", &Input_Data::Chem_Q1Q2_Grid, &Input_Data::GridText3, 0},
    {"Chem_Ion_Grid", &Input_Data::Chem_Ion_Grid, &Input_Data::GridText4, 0},
    {"Chem_DHT_Grid", &Input_Data::Chem_DHT_Grid, &Input_Data::GridText5, 0},
    {"Chem_Properties_Grid", &Input_Data::Chem_Properties_Grid, nullptr, 0},
};
constexpr int kGridCount = int(std::size(kGrids));
constexpr int kFirstRow = 2, kLastRow = 301;

// Every data cell of the six grids, by grid, row and column.
struct Snapshot {
    std::vector<std::vector<QStringList>> cells; // [grid][row - kFirstRow][col]
    bool operator==(const Snapshot&) const = default;
};

struct CellRef {
    int grid = -1, row = -1, col = -1;
    bool operator==(const CellRef&) const = default;
};

std::string describe(const CellRef& c)
{
    return c.grid < 0 ? std::string("none")
                      : std::string(kGrids[c.grid].name) + "(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
}

const char* const kTyped[] = {"1.5", "-2", "0.50", "7e-3", "12", "Kx", "abc", "-0.25", "3", "1E+3"};

class MatrixRandomActions : public OpenedMatrix {
protected:
    // The record of the last key typed (typed_names) made before the program starts, as where
    // another test ran first in the same process: the program's filters come after it.
    void SetUp() override
    {
        typed_names::forgetLastKey();
        OpenedMatrix::SetUp();
    }
    FlexGrid* grid(int g) const { return input().*kGrids[g].grid; }
    QLineEdit* editor(int g) const { return kGrids[g].editor ? input().*kGrids[g].editor : nullptr; }

    Snapshot snap() const
    {
        Snapshot s;
        s.cells.resize(kGridCount);
        for (int g = 0; g < kGridCount; ++g) {
            const FlexGrid* gr = grid(g);
            auto& rows = s.cells[std::size_t(g)];
            rows.resize(kLastRow - kFirstRow + 1);
            for (int r = kFirstRow; r <= kLastRow; ++r)
                for (int c = kGrids[g].firstCol; c < gr->cols(); ++c)
                    rows[std::size_t(r - kFirstRow)] << gr->textMatrix(r, c);
        }
        return s;
    }
    static QString& at(Snapshot& s, const CellRef& c)
    {
        return s.cells[std::size_t(c.grid)][std::size_t(c.row - kFirstRow)][c.col - kGrids[c.grid].firstCol];
    }
    static const QString& at(const Snapshot& s, const CellRef& c) { return at(const_cast<Snapshot&>(s), c); }
    static bool has(const Snapshot& s, const CellRef& c)
    {
        if (c.grid < 0 || c.row < kFirstRow || c.row > kLastRow || c.col < kGrids[c.grid].firstCol)
            return false;
        return c.col - kGrids[c.grid].firstCol < s.cells[std::size_t(c.grid)][std::size_t(c.row - kFirstRow)].size();
    }
    // A surface row: its phase "Surf.Comp." or "Surface".
    static bool surfaceRow(const Snapshot& s, int row)
    {
        const QString& phase = s.cells[5][std::size_t(row - kFirstRow)][0];
        return phase == QLatin1String("Surf.Comp.") || phase == QLatin1String("Surface");
    }
    // A charge the program derives (species and surface rows): not typed, not compared.
    static bool derived(const Snapshot& s, int g, int row, int col)
    {
        if (g != 3 || col != 0)
            return false;
        const QString& mark = s.cells[0][std::size_t(row - kFirstRow)][2]; // Chem_MX_Grid column 3
        return mark != QLatin1String("C") || surfaceRow(s, row);
    }
    // The charges derived again, as the write-back of a charge (or, while the charges show, of a
    // coefficient) derives them: a surface row that holds data has the charge 0, whatever was
    // typed there. A pick that then makes it another phase's row leaves it at 0.
    static void deriveSurfaceCharges(Snapshot& s)
    {
        for (int r = kFirstRow; r <= kLastRow; ++r) {
            const auto& mx = s.cells[0][std::size_t(r - kFirstRow)];
            const QStringList& pqr = s.cells[1][std::size_t(r - kFirstRow)];
            if (surfaceRow(s, r) && matrix::rowHoldsData(mx[0], mx[1], int(pqr.size()), [&](int c) { return pqr[c]; }))
                s.cells[3][std::size_t(r - kFirstRow)][0] = QStringLiteral("0");
        }
    }

    // The data cell of a grid under a point of the grid (its own coordinates).
    CellRef cellUnder(int g, QPoint p) const
    {
        const FlexGrid* gr = grid(g);
        for (int r = gr->topRow(); r < gr->rows(); ++r) {
            const QRect first = gr->cellRect(r, 0);
            if (first.top() > gr->height())
                break;
            if (p.y() < first.top() || p.y() > first.bottom())
                continue;
            for (int c = kGrids[g].firstCol; c < gr->cols(); ++c)
                if (gr->cellRect(r, c).contains(p))
                    return {g, r, c};
        }
        return {};
    }

    // The text editor shown, the cell it lies over and its text.
    struct Pending {
        int grid = -1;
        CellRef cell;
        QString text;
    };
    std::optional<Pending> pending() const
    {
        for (int g = 0; g < kGridCount; ++g) {
            QLineEdit* e = editor(g);
            if (e && e->isVisible())
                return Pending{g, cellUnder(g, e->geometry().center() - grid(g)->pos()), e->text()};
        }
        return std::nullopt;
    }
    // What writing the editor back puts into its cell, as Enter writes it: a name as typed, a
    // number normalised; nothing for a text that is no number.
    static std::optional<QString> written(const Pending& p)
    {
        if (p.cell.grid == 0 && p.cell.col == 1)
            return p.text;
        return matrix::normalisedNumber(p.text);
    }

    // The surfaces there are: rows of phase "Surf.Comp.", at most five.
    static int surfaceCount(const Snapshot& s)
    {
        int surfaces = 0;
        for (const QStringList& row : s.cells[5])
            surfaces += row[0] == QLatin1String("Surf.Comp.");
        return std::min(surfaces, 5);
    }

    // Rows of the grids shifted or emptied as the row menu does. Clear empties the plane
    // columns of the surfaces there are only: with none, a hidden plane column keeps its text.
    enum class RowOp { Insert, Clear, Delete };
    static void applyRowOp(Snapshot& s, RowOp op, int row)
    {
        const int planeColumns = 3 * surfaceCount(s);
        for (int g = 0; g < kGridCount; ++g) {
            auto& rows = s.cells[std::size_t(g)];
            QStringList empty = rows[0];
            for (QString& t : empty)
                t.clear();
            if (g == 5)
                empty = QStringList{QStringLiteral("Soluble"), QStringLiteral("Use")};
            const std::size_t i = std::size_t(row - kFirstRow);
            if (op == RowOp::Insert) {
                rows.insert(rows.begin() + std::ptrdiff_t(i), empty);
                rows.pop_back();
            } else if (op == RowOp::Delete) {
                rows.erase(rows.begin() + std::ptrdiff_t(i));
                rows.push_back(empty);
            } else if (g == 2) {
                for (int c = 0; c < planeColumns && c < rows[i].size(); ++c)
                    rows[i][c].clear();
            } else {
                rows[i] = empty;
            }
        }
    }

    // A phase chosen as the phase list writes it: the entry in its cell (unless refused with a
    // message), then with no surface component left every surface phase back to "Soluble", the
    // plane-charge grid given three columns for each surface, and the plane charges of the
    // surfaces emptied on every row that is no surface's, "0" kept.
    static void applyPhasePick(Snapshot& s, const CellRef& cell, const QString& phase, bool refused)
    {
        if (!refused)
            at(s, cell) = phase;
        auto& phases = s.cells[5];
        const int surfaces = surfaceCount(s);
        // Three plane columns for each surface, while there is one.
        if (surfaces > 0)
            for (QStringList& charges : s.cells[2])
                charges.resize(3 * surfaces);
        for (std::size_t i = 0; i < phases.size(); ++i) {
            QString& p = phases[i][0];
            if (surfaces == 0 && (p == QLatin1String("Surface") || p == QLatin1String("Surf.Comp.")))
                p = QStringLiteral("Soluble");
            if (p == QLatin1String("Surf.Comp.") || p == QLatin1String("Surface"))
                continue;
            QStringList& charges = s.cells[2][i];
            for (int c = 0; c < 3 * surfaces && c < charges.size(); ++c)
                if (charges[c] != QLatin1String("0"))
                    charges[c].clear();
        }
    }

    // A click where the window system would deliver it: to the widget on top at that point of
    // the matrix page (an editor over its cell takes it).
    bool clickOnPage(FlexGrid* on, QPoint inGrid, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* page = on->parentWidget();
        const QPoint p = on->mapTo(page, inGrid);
        QWidget* target = page->childAt(p);
        if (!target)
            return false;
        Input_Data& w = input();
        if (target == w.GridCombo1 || target == w.GridCombo2 || w.GridCombo1->isAncestorOf(target)
            || w.GridCombo2->isAncestorOf(target))
            return false; // a list's own clicks are not among the actions
        const QPointF local = target->mapFrom(page, p);
        const QPointF global = target->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        deliverFromWindowSystem(target, press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        deliverFromWindowSystem(target, release);
        QApplication::processEvents();
        return true;
    }

    // A click on the phase (col 0) or usage (col 1) cell of a row in view, which shows that
    // list over it; the row, or 0 where there was no row to click.
    int clickPropertyCell(int col)
    {
        FlexGrid* props = input().Chem_Properties_Grid;
        const auto [top, bottom] = rowsInView(props);
        const int r = top + pick(bottom - top + 1);
        if (r < kFirstRow || r > kLastRow
            || !clickOnPage(props, props->cellRect(r, col).intersected(props->viewport()->geometry()).center()))
            return 0;
        return r;
    }

    std::vector<int> shownGrids() const
    {
        std::vector<int> shown;
        for (int g = 0; g < kGridCount; ++g)
            if (grid(g)->isVisible())
                shown.push_back(g);
        return shown;
    }
    // Rows whose cells show at least in part.
    static std::pair<int, int> rowsInView(const FlexGrid* g)
    {
        int last = g->topRow();
        while (last + 1 < g->rows() && g->cellRect(last + 1, 0).top() < g->viewport()->geometry().bottom())
            ++last;
        return {g->topRow(), last};
    }

    bool focusInMatrix() const
    {
        QWidget* f = QApplication::focusWidget();
        for (int g = 0; g < kGridCount; ++g)
            if (f && (f == grid(g) || f == editor(g)))
                return true;
        return false;
    }

    // A row across the six grids, as one text, the charges the program derives left out. A save
    // or F9 writes "0" into the empty number cells of a row that holds data (F9 into its log B
    // too): such a cell reads "0".
    static QString rowText(const Snapshot& s, int row)
    {
        const auto& mx = s.cells[0][std::size_t(row - kFirstRow)];
        const QStringList& pqr = s.cells[1][std::size_t(row - kFirstRow)];
        const bool data = matrix::rowHoldsData(mx[0], mx[1], int(pqr.size()), [&](int c) { return pqr[c]; });
        QStringList cells;
        for (int g = 0; g < kGridCount; ++g) {
            const QStringList& r = s.cells[std::size_t(g)][std::size_t(row - kFirstRow)];
            for (int i = 0; i < r.size(); ++i) {
                QString cell = derived(s, g, row, kGrids[g].firstCol + i) ? QString() : r[i];
                if (data && ((g >= 1 && g <= 3) || (g == 0 && i == 1)) && cell.isEmpty())
                    cell = QStringLiteral("0");
                cells << cell;
            }
            cells << QStringLiteral("|");
        }
        return cells.join(QChar(0x1f));
    }
    static QStringList sortedRows(const Snapshot& s)
    {
        QStringList rows;
        for (int r = kFirstRow; r <= kLastRow; ++r)
            rows << rowText(s, r);
        rows.sort();
        return rows;
    }

    // The data cell the keyboard is on: the cell of the editor that has it, or the current cell
    // of the grid that has it.
    std::optional<CellRef> keyboardCell(const std::optional<Pending>& edit) const
    {
        if (edit && focusedEditor() == editor(edit->grid))
            return edit->cell;
        QWidget* f = QApplication::focusWidget();
        for (int g = 0; g < kGridCount; ++g)
            if (f && f == grid(g) && grid(g)->row() >= kFirstRow && grid(g)->col() >= kGrids[g].firstCol)
                return CellRef{g, grid(g)->row(), grid(g)->col()};
        return std::nullopt;
    }

    static std::string firstDifference(const Snapshot& want, const Snapshot& got)
    {
        for (int g = 0; g < kGridCount; ++g)
            for (int r = kFirstRow; r <= kLastRow; ++r) {
                const QStringList& a = got.cells[std::size_t(g)][std::size_t(r - kFirstRow)];
                const QStringList& b = want.cells[std::size_t(g)][std::size_t(r - kFirstRow)];
                if (a.size() != b.size())
                    return std::string(kGrids[g].name) + " has " + std::to_string(a.size()) + " columns, not "
                         + std::to_string(b.size());
                for (int i = 0; i < a.size(); ++i)
                    if (a[i] != b[i])
                        return describe({g, r, kGrids[g].firstCol + i}) + " holds \"" + a[i].toStdString() + "\", not \""
                             + b[i].toStdString() + "\"";
            }
        return {};
    }

    // The editor left back over its cell with the text, cursor and selection it was left with
    // (`sorted`: its cell followed where a sort took its row), or what came back instead.
    std::optional<std::string> backAsLeft(const keyboard_roads::Left& left, bool sorted = false) const
    {
        const keyboard_roads::Left now = keyboard_roads::left();
        if (now.control != left.control || !now.grid || (!sorted && (now.row != left.row || now.col != left.col)))
            return "the keys came back to " + focusName()
                 + (now.grid ? " over (" + std::to_string(now.row) + "," + std::to_string(now.col) + ")" : std::string())
                 + ", not to " + left.control->objectName().toStdString() + " over (" + std::to_string(left.row) + ","
                 + std::to_string(left.col) + ") where they were left";
        if (now.text == left.text && now.cursor == left.cursor && now.selectionStart == left.selectionStart
            && now.selectionLength == left.selectionLength)
            return std::nullopt;
        const auto state = [](const keyboard_roads::Left& l) {
            return "\"" + l.text.toStdString() + "\" with its cursor at " + std::to_string(l.cursor)
                 + (l.selectionLength ? " (" + std::to_string(l.selectionLength) + " selected from "
                                            + std::to_string(l.selectionStart) + ")"
                                      : std::string());
        };
        return left.control->objectName().toStdString() + " came back holding " + state(now) + ", left holding "
             + state(left);
    }

    // The point the blank-body road clicks lies on no control nor any part of one (a grid's
    // viewport is a plain widget too, and a press there is the user's move to the grid).
    static bool blankIsBlank(QWidget* window)
    {
        const std::optional<QPoint> at = keyboard_roads::detail::blankPoint(window);
        if (!at)
            return false;
        for (QWidget* w = window->childAt(*at); w && w != window; w = w->parentWidget())
            if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractScrollArea*>(w))
                return false;
        return true;
    }

    // The text editor that has the keyboard, or null.
    QLineEdit* focusedEditor() const
    {
        QWidget* f = QApplication::focusWidget();
        for (int g = 0; g < kGridCount; ++g)
            if (f && f == editor(g))
                return editor(g);
        return nullptr;
    }

    // The current row of the text grid that has the focus, or whose editor has it; -1 if none.
    int textGridRowWithTheFocus() const
    {
        QWidget* f = QApplication::focusWidget();
        for (int g = 0; g < kGridCount; ++g)
            if (editor(g) && f && (f == grid(g) || f == editor(g)))
                return grid(g)->row();
        return -1;
    }
    // The focus on the property grid, on the phase of a row, with its list shown.
    bool phaseWithTheFocus(int row) const
    {
        const Input_Data& w = input();
        return QApplication::focusWidget() == w.Chem_Properties_Grid && w.Chem_Properties_Grid->row() == row
            && w.Chem_Properties_Grid->col() == 0 && w.GridCombo1->isVisible();
    }
    int tabsToPhaseOrUsage = 0; // Tab keys that walked a row from its last cell into its phase
    int clicksAfterRefusal = 0; // clicks on another cell after the comma's message

    std::mt19937 rng;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // The roads' own draws.
    static constexpr int kRoadsInHundred = 4;
    std::mt19937 roadRng;
    int roadPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(roadRng); }
    // The roads on which the program itself hides the input window and shows it again, drawn
    // from a generator of their own too.
    int programRoadsInHundred = 2;
    std::mt19937 programRoadRng;
    int programRoadPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(programRoadRng); }

    Snapshot fresh[2]; // after Open, after New

    // Open takes a copy of the problem file, which a save may then write over.
    void takeFresh(Road road)
    {
        if (road == Road::Open)
            copyTheProblemFile();
        take(road);
    }
    void copyTheProblemFile()
    {
        if (pristine.isEmpty()) {
            pristine = file;
            file = QDir(folder.path()).filePath(QStringLiteral("working.cti"));
        }
        QFile::remove(file);
        QFile::copy(pristine, file);
    }
    QString pristine;

    // What the editor with the keys holds once `text` is typed at its cursor, over its selection
    // (an editor the program gives back as left); `text` alone where none shows (a cell the keys
    // were on opens afresh).
    QString typedWhereLeft(const QString& text) const
    {
        const QLineEdit* left = focusedEditor();
        if (!left || !left->isVisible())
            return text;
        const int from = left->hasSelectedText() ? left->selectionStart() : left->cursorPosition();
        return left->text().left(from) + text + left->text().mid(from + left->selectedText().size());
    }

    void play(const RandomRun& run, const char* test);

    // A road to the surfaces' page and back, taken with no matrix editor shown (drawn from a
    // generator of its own): the first surface made irregular on the variation page, a point of
    // its irregular column clicked, a number typed, then Tab or Shift+Tab; the surface's kind
    // put back and the matrix page shown again by their tabs. The value leaves its cell as Enter
    // leaves it (a point below an empty one takes nothing) and the keys go on to the control the
    // tab order reaches from the editor (an option group to its chosen option), with no message.
    // A fault, or nothing; `what` tells the road.
    std::mt19937 surfaceRng;
    int surfaceTabs = 0; // Tabs from the surfaces' irregular editor
    // Seeds kept for a fault they met before this road (and the click on the cell the walk
    // reached) was among the actions: they take none of them, so that they stay on that fault's road.
    std::set<unsigned> keptAsFound{60019, 60207, 70016};
    std::optional<std::string> surfaceIrregularTab(std::ostringstream& what)
    {
        Input_Data& w = input();
        if (NoSurf < 1 || pending() || !w.isVisible())
            return std::nullopt;
        std::uniform_int_distribution<int> draw(0, 999);
        platform::TabControl* tabs = w.InputTab;
        const auto clickTab = [&](int tab) {
            clickFromWindowSystem(tabs, QPointF(tabs->tabRect(tab).center()));
            QApplication::processEvents();
            return w.currentTab() == tab;
        };
        const auto clickOption = [](QRadioButton* option) {
            QStyleOptionButton look;
            look.initFrom(option);
            clickFromWindowSystem(option, QPointF(option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option).center()));
            QApplication::processEvents();
        };
        what << "the surfaces' irregular editor";
        if (!clickTab(1))
            return std::nullopt;
        QRadioButton* kept = nullptr;
        for (QRadioButton* kind : w.Surf[0])
            if (kind && kind->isChecked())
                kept = kind;
        QRadioButton* irregular = w.Surf[0][3];
        std::optional<std::string> fault;
        if (irregular && irregular->isVisible() && irregular->isEnabled()) {
            clickOption(irregular);
            platform::FlexGrid* grid = w.SolConIrMsflex;
            if (clickTab(3) && grid->isVisible()) {
                std::vector<std::pair<int, int>> cells;
                for (int r = grid->topRow(); r < grid->rows() && r < grid->topRow() + 4; ++r)
                    for (int c = 2; c < grid->cols(); ++c)
                        if (grid->viewport()->geometry().contains(grid->cellRect(r, c))
                            && grid->cellBackColor(r, c) != Input_Data::notUsedColour())
                            cells.emplace_back(r, c);
                if (!cells.empty()) {
                    const auto [r, c] = cells[std::size_t(draw(surfaceRng)) % cells.size()];
                    clickOnPage(grid, grid->cellRect(r, c).center());
                    if (QApplication::focusWidget() == w.SolConIrText) {
                        static const char* const numbers[] = {"1.5", "12", "3", "0.50", "7e-3"};
                        const QString value = QString::fromLatin1(numbers[draw(surfaceRng) % 5]);
                        const bool forward = draw(surfaceRng) % 3 != 0;
                        what << ": (" << r << "," << c << ") \"" << value.toStdString() << "\", "
                             << (forward ? "Tab" : "Shift+Tab");
                        pressWhereFocused(Qt::Key_End);
                        for (qsizetype i = w.SolConIrText->text().size(); i > 0; --i)
                            pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
                        typeWhereFocused(value);
                        QWidget* next = w.SolConIrText;
                        do
                            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
                        while (next != w.SolConIrText
                               && !(w.isAncestorOf(next) && next->isVisible() && next->isEnabled() && !next->focusProxy()
                                    && (next->focusPolicy() & Qt::TabFocus)));
                        const QString written = r > 0 && grid->textMatrix(r - 1, c).isEmpty()
                                                  ? QString()
                                                  : matrix::normalisedNumber(value).value_or(QString());
                        const int messagesBefore = int(messages.texts.size());
                        RealMessages boxes;
                        pressWhereFocused(forward ? Qt::Key_Tab : Qt::Key_Backtab,
                                          forward ? Qt::NoModifier : Qt::ShiftModifier);
                        QApplication::processEvents();
                        const auto* option = qobject_cast<QRadioButton*>(QApplication::focusWidget());
                        const bool inGroup = option && option->isChecked() && qobject_cast<QRadioButton*>(next)
                                          && option->parentWidget() == next->parentWidget();
                        if (!boxes.texts.isEmpty() || int(messages.texts.size()) > messagesBefore)
                            fault = "a message after a value and " + std::string(forward ? "Tab" : "Shift+Tab");
                        else if (grid->textMatrix(r, c) != written)
                            fault = "the point holds \"" + grid->textMatrix(r, c).toStdString() + "\", not \""
                                  + written.toStdString() + "\"";
                        else if (QApplication::focusWidget() != next && !inGroup)
                            fault = "the keys went to " + focusName() + ", not to " + next->objectName().toStdString();
                        ++surfaceTabs;
                    }
                }
            }
            if (clickTab(1) && kept)
                clickOption(kept);
        }
        clickTab(0);
        return fault;
    }

    // A click on the cell the Enter walk reached, drawn from a generator of its own: with the keys
    // in the editor of a number cell, a number typed in place of its value and Enter; where the
    // walk went on to another number cell, a click there, where its editor stands, is the user's
    // click on that cell: its value stays whole selected, a number typed replaces it (never joins
    // it: "5" over HCO3-'s 10.329 made 10.3529) and Enter writes that number.
    std::mt19937 walkClickRng;
    int walkClicks = 0; // clicks on the cell the walk reached
    std::optional<std::string> clickTheCellTheWalkReached(std::ostringstream& what)
    {
        const auto numberCell = [this](const std::optional<Pending>& p) {
            return p && focusedEditor() == editor(p->grid) && !(p->cell.grid == 0 && p->cell.col == 1);
        };
        const std::optional<Pending> from = pending();
        if (!numberCell(from))
            return std::nullopt;
        static const char* const numbers[] = {"1.5", "-2", "0.50", "7e-3", "12", "-0.25", "3", "1E+3"};
        std::uniform_int_distribution<int> draw(0, int(std::size(numbers)) - 1);
        const QString first = QString::fromLatin1(numbers[draw(walkClickRng)]);
        const QString second = QString::fromLatin1(numbers[draw(walkClickRng)]);
        what << "\"" << first.toStdString() << "\" in place of " << describe(from->cell) << "'s value, Enter";
        pressWhereFocused(Qt::Key_End);
        for (qsizetype i = from->text.size(); i > 0; --i)
            pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        typeWhereFocused(first);
        const int messagesBefore = int(messages.texts.size());
        pressWhereFocused(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        const std::optional<Pending> walked = pending();
        if (int(messages.texts.size()) > messagesBefore || !numberCell(walked) || walked->cell == from->cell) {
            what << ": the walk reached no other number cell";
            return std::nullopt;
        }
        FlexGrid* gr = grid(walked->grid);
        what << ", a click on " << describe(walked->cell) << " holding \"" << walked->text.toStdString() << "\", \""
             << second.toStdString() << "\", Enter";
        clickOnPage(gr, gr->cellRect(walked->cell.row, walked->cell.col).intersected(gr->viewport()->geometry()).center());
        QLineEdit* box = focusedEditor();
        const std::optional<Pending> clicked = pending();
        if (!clicked || clicked->cell != walked->cell || box != editor(walked->grid))
            return "the click on the cell the walk reached left the keys on " + focusName();
        if (box->selectedText() != box->text())
            return "the click on the cell the walk reached left \"" + box->selectedText().toStdString() + "\" of \""
                 + box->text().toStdString() + "\" selected";
        typeWhereFocused(second);
        if (box->text() != second)
            return "\"" + second.toStdString() + "\" typed after the click made \"" + box->text().toStdString() + "\"";
        pressWhereFocused(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        ++walkClicks;
        // Written, or still in the editor where Enter has no cell to go on to (the last row).
        const std::optional<Pending> after = pending();
        if (after && after->cell == walked->cell)
            return after->text == second ? std::nullopt
                                         : std::optional("after Enter " + describe(walked->cell) + "'s editor holds \""
                                                         + after->text.toStdString() + "\", not \"" + second.toStdString()
                                                         + "\"");
        const QString written = matrix::normalisedNumber(second).value_or(QString());
        const QString cell = gr->textMatrix(walked->cell.row, walked->cell.col);
        if (int(messages.texts.size()) == messagesBefore && !derived(snap(), walked->grid, walked->cell.row, walked->cell.col)
            && cell != written)
            return describe(walked->cell) + " holds \"" + cell.toStdString() + "\" after \"" + second.toStdString()
                 + "\" and Enter";
        return std::nullopt;
    }

    // F9 (mostly refused by a check; its results, where it is carried out, left by View > Chemical
    // Matrix) or Ctrl+S (a new problem named in the save dialog), made where the keys are.
    void f9OrCtrlS(bool f9, std::ostringstream& what)
    {
        if (f9) {
            pressWhereFocused(Qt::Key_F9);
            QApplication::processEvents();
            if (!input().isVisible()) {
                what << ", carried out, View > Chemical Matrix";
                mainEQZ()->item(QStringLiteral("Main_Win_ChemMx"))->trigger();
                QApplication::processEvents();
            }
        } else {
            dialogs.answers.enqueue(QDir(folder.path()).filePath(QStringLiteral("saved.cti")));
            pressWhereFocused(Qt::Key_S, Qt::ControlModifier);
            dialogs.answers.clear();
        }
    }

    // A save or F9 made from a phase or usage list, drawn from a generator of its own: a click on
    // a row's phase or usage cell shows its list, a click in the list's field gives it the keys
    // (End now and then), then Ctrl+S (a new problem named in the save dialog) or F9 (mostly
    // refused by a check; its results left by View > Chemical Matrix). The list is back over the
    // cell of the user's row, wherever the sort took it, with the keys and its field as left, and
    // a digit typed there changes nothing: the list takes only its entries (the keys went to the
    // grid under it, where Down moved to the next row). Then Down picks the next entry, or a
    // letter the next entry it begins, and the cell holds that entry (unless a message refused it).
    std::mt19937 listSaveRng;
    int listSaves = 0; // saves and F9 made from a phase or usage list
    std::optional<std::string> saveFromAList(std::ostringstream& what)
    {
        Input_Data& w = input();
        if (!w.isVisible() || w.currentTab() != 0)
            return std::nullopt;
        const auto draw = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(listSaveRng); };
        const int col = draw(2);
        FlexGrid* props = w.Chem_Properties_Grid;
        const auto [top, bottom] = rowsInView(props);
        const int r = top + draw(bottom - top + 1);
        if (r < kFirstRow || r > kLastRow
            || !clickOnPage(props, props->cellRect(r, col).intersected(props->viewport()->geometry()).center()))
            return std::nullopt;
        QComboBox* list = col == 0 ? w.GridCombo1 : w.GridCombo2;
        what << "the " << (col == 0 ? "phase" : "usage") << " list of row " << r;
        if (!list->isVisible()) {
            what << ": no list shown";
            return std::nullopt;
        }
        QLineEdit* field = list->lineEdit();
        clickFromWindowSystem(field, QPointF(draw(field->width()), field->height() / 2.0));
        QApplication::processEvents();
        if (draw(2))
            keyFromWindowSystem(Qt::Key_End);
        if (QApplication::focusWidget() != list)
            return "a click in the list's field left the keys on " + focusName();
        const QString userRow = rowText(snap(), r);
        const keyboard_roads::Left leftAt = keyboard_roads::left();
        const bool f9 = draw(3) == 0;
        what << (f9 ? ", F9" : ", Ctrl+S");
        f9OrCtrlS(f9, what);
        ++listSaves;
        if (!list->isVisible() || QApplication::focusWidget() != list)
            return "the keys are on " + focusName() + (list->isVisible() ? std::string() : ", the list hidden");
        const int row = props->row();
        if (row < kFirstRow || props->col() != col || rowText(snap(), row) != userRow)
            return "the list is back over (" + std::to_string(row) + "," + std::to_string(props->col())
                 + "), not over the user's row";
        const QChar digit(u'0' + draw(10));
        what << ", \"" << QString(digit).toStdString() << "\"";
        if (std::optional<std::string> f = keyboard_roads::typeOneWhereLeft(leftAt, digit))
            return f;
        if (!list->isVisible() || QApplication::focusWidget() != list)
            return "\"" + QString(digit).toStdString() + "\" typed into the list moved the keys to " + focusName();
        // The entry the key picks: the next one, or the next after the current that the letter begins.
        const int current = list->currentIndex();
        int entry = current + 1 < list->count() ? current + 1 : -1;
        QChar letter;
        if (draw(2) && list->count() > 0) {
            letter = list->itemText(draw(list->count())).at(0).toLower();
            entry = -1;
            for (int i = 1; i <= list->count() && entry < 0; ++i) {
                const int at = (std::max(current, -1) + i) % list->count();
                if (list->itemText(at).startsWith(letter, Qt::CaseInsensitive))
                    entry = at;
            }
        }
        const QString held = props->textMatrix(row, col);
        const QString chosen = entry >= 0 && entry != current ? list->itemText(entry) : held;
        Snapshot picked = snap();
        const int messagesBefore = int(messages.texts.size());
        if (letter.isNull()) {
            what << ", Down";
            keyFromWindowSystem(Qt::Key_Down);
        } else {
            what << ", \"" << QString(letter).toStdString() << "\"";
            typeWhereFocused(QString(letter));
        }
        QApplication::processEvents();
        // A phase picked is written as the list writes it (a surface phase with no surface
        // component left goes back to "Soluble").
        const CellRef cell{5, row, col};
        const bool refused = int(messages.texts.size()) > messagesBefore;
        if (col == 0 && chosen != held)
            applyPhasePick(picked, cell, chosen, refused);
        else if (!refused)
            at(picked, cell) = chosen;
        const QString now = props->textMatrix(row, col), expected = at(picked, cell);
        if (now != expected)
            return "the cell holds \"" + now.toStdString() + "\", not \"" + expected.toStdString() + "\" (\""
                 + chosen.toStdString() + "\" picked)";
        return std::nullopt;
    }

    // The problem given the conditions it calculates with (each component's total, the surface's
    // solid and capacitance, the ionic medium), so that F9 is carried out, its results window
    // then standing between the input window and the roads taken from it, until the matrix is
    // typed out of shape. Only the matrix's conditions change: the matrix stays as it was.
    void makeCalculable()
    {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        std::optional<CtiDocument> doc = readCti(in.readAll(), nullptr);
        in.close();
        ASSERT_TRUE(doc.has_value());
        doc->varOption[0] = 10; // H+ stepped in log {a}
        doc->components[0].conc = {QString(), QString(), QStringLiteral("-4"), QString(), QStringLiteral("-0.5")};
        doc->varOption[1] = 2; // CO3-2 and SOH at their totals
        doc->components[1].conc = {QStringLiteral("1"), QString(), QString(), QString(), QString()};
        doc->varOption[2] = 2;
        doc->components[2].conc = {QStringLiteral("0.1"), QString(), QString(), QString(), QString()};
        doc->noPoints = QStringLiteral("5");
        for (CtiSurface& surface : doc->surfaces) {
            surface.solidConc = {QStringLiteral("1"), QStringLiteral("0"), QString()};
            surface.elek = {QStringLiteral("1.1"), QStringLiteral("0.9"), QStringLiteral("10"), QStringLiteral("1")};
        }
        for (int t = 15; t < 15 + int(doc->surfaces.size()); ++t)
            doc->varOption[std::size_t(t)] = 21;
        for (CtiMatrixRow& row : doc->rows) {
            if (row.dH.isEmpty())
                row.dH = QStringLiteral("0");
            if (row.t1.isEmpty())
                row.t1 = QStringLiteral("25");
        }
        doc->ionicMedium = {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"),
                            QStringLiteral("0.2"), QStringLiteral("0.2")};
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(writeCti(*doc));
    }
};

} // namespace

// The seeds of `run`, each from a fresh problem (the problem file opened, or New), with the
// checks after every action; `test` names the test in a failure's message.
void MatrixRandomActions::play(const RandomRun& run, const char* test)
{
    takeFresh(Road::Open);
    fresh[0] = snap();
    takeFresh(Road::New);
    fresh[1] = snap();
    ASSERT_NE(fresh[0], fresh[1]);
    QMenu* rowMenu = mainEQZ()->popupMenu(QStringLiteral("PopMenu_Mx_Row"));
    ASSERT_NE(rowMenu, nullptr);
    // As after the session's first calculation: the input window can be chosen from the View menu.
    mainEQZ()->item(QStringLiteral("Main_Win_ChemMx"))->setEnabled(true);

    int actionsRun = 0, actionsMeant = 0;
    for (std::size_t seedIndex = 0; seedIndex < run.seeds.size(); ++seedIndex) {
        const unsigned seed = run.seeds[seedIndex];
        SCOPED_TRACE(run.again(seedIndex, test)); // a failure of a helper names the seed too
        rng.seed(seed);
        takeFresh(seed % 2 ? Road::Open : Road::New);
        std::deque<std::string> log;
        std::optional<std::pair<CellRef, QString>> openedOn; // the editor's cell and the text it opened on
        bool awayFromEditor = false; // the keyboard went to a message box or another window since it opened
        const int actionsPerSeed = run.actionsOf(seed);
        actionsMeant += actionsPerSeed;
        // The roads away and back come between the other actions, drawn from a generator of their
        // own: a seed's other actions stay the ones it drew before roads were among them.
        roadRng.seed(seed ^ 0x5eedu);
        programRoadRng.seed(seed ^ 0x9e37u);
        surfaceRng.seed(seed ^ 0x7ab1u);
        walkClickRng.seed(seed ^ 0x113bu);
        listSaveRng.seed(seed ^ 0x2c5du);
        int drawn = 0; // actions drawn from the seed's own generator
        for (int step = 0; drawn < actionsPerSeed; ++step) {
            const bool roadNow = roadPick(100) < kRoadsInHundred;
            const bool programRoadNow = !roadNow && programRoadPick(100) < programRoadsInHundred;
            const bool extraNow = roadNow || programRoadNow; // an action drawn from no seed's own generator
            drawn += extraNow ? 0 : 1;
            Input_Data& w = input();
            // A road taken between the actions, drawn from its own generator, which checks itself:
            // false where it found a fault.
            const auto roadBetween = [&](std::optional<std::string> (MatrixRandomActions::*road)(std::ostringstream&)) {
                std::ostringstream what;
                if (std::optional<std::string> f = (this->*road)(what)) {
                    ADD_FAILURE() << "seed " << seed << ", before action " << step << ": " << what.str() << ": " << *f
                                  << "\n" << run.again(seedIndex, test);
                    return false;
                }
                if (!what.str().empty()) {
                    log.push_back(what.str());
                    if (log.size() > 25)
                        log.pop_front();
                }
                return true;
            };
            if (std::uniform_int_distribution<int>(0, 99)(surfaceRng) < 1 && !keptAsFound.count(seed)
                && !roadBetween(&MatrixRandomActions::surfaceIrregularTab))
                break;
            if (std::uniform_int_distribution<int>(0, 99)(walkClickRng) < 2 && !keptAsFound.count(seed)
                && !roadBetween(&MatrixRandomActions::clickTheCellTheWalkReached))
                break;
            if (std::uniform_int_distribution<int>(0, 99)(listSaveRng) < 2 && !keptAsFound.count(seed)
                && !roadBetween(&MatrixRandomActions::saveFromAList))
                break;
            const Snapshot before = snap();
            const bool chargesShown = grid(3)->isVisible();
            const std::optional<Pending> edit = pending();
            if (!edit || !openedOn || openedOn->first != edit->cell)
                awayFromEditor = false;
            if (!edit)
                openedOn.reset();
            else if (!openedOn || openedOn->first != edit->cell)
                openedOn = std::make_pair(edit->cell, has(before, edit->cell) ? at(before, edit->cell) : QString());
            const int messagesBefore = int(messages.texts.size());
            std::optional<std::pair<RowOp, int>> rowOp;
            std::optional<Road> road;
            std::optional<std::pair<CellRef, QString>> picked; // a list's entry chosen for a cell
            std::ostringstream what;
            bool typing = false;
            std::optional<std::string> keyByKey; // a key typed that did not stand after the cursor
            std::optional<std::pair<CellRef, QString>> savedOn; // Ctrl+S on this cell, then its editor's text expected
            std::optional<std::string> keyboardFault; // the keyboard not where the user left it

            const int kind = extraNow ? -1 : pick(100);
            std::vector<int> shown = shownGrids();
            const int g = extraNow ? shown.front() : shown[std::size_t(pick(int(shown.size())))];
            FlexGrid* gr = grid(g);
            const auto [top, bottom] = rowsInView(gr);
            const int row = extraNow ? top : top + pick(bottom - top + 1);
            // The keys back on the editor left after a save, F9 or a road that sorts the matrix: the
            // text typed next goes in at its cursor, over its selection (`expected`).
            const auto backAfterSort = [&](const keyboard_roads::Left& leftAt, QString& expected, const QString& text) {
                if (!leftAt.grid)
                    return;
                if (std::optional<std::string> f = backAsLeft(leftAt, true)) {
                    // A log B of a row with data left empty or holding no number (which its
                    // cell does not take) reads "0" after a save or F9: the cell has changed, so
                    // its editor opens afresh with the "0" selected, which the keys typed then
                    // replace.
                    const keyboard_roads::Left now = keyboard_roads::left();
                    bool number = false;
                    QLocale::c().toDouble(leftAt.text.trimmed(), &number);
                    const bool zeroFilled = (leftAt.text.isEmpty() || !number) && now.text == QLatin1String("0")
                                         && now.selectionLength == 1;
                    if (zeroFilled)
                        expected = text;
                    else
                        keyboardFault = "after the key: " + *f;
                }
            };
            if (programRoadNow) {
                // A road on which the program hides the input window and shows it again
                // (keyboard_roads::ProgramRoad), taken from a matrix cell, then a value typed:
                // after a save from the results window or the add-in's end, by Cancel or by its
                // files made (or F9 or the add-in refused on the way), it goes on in the editor
                // left, on the user's row wherever the sort took it; after New or Open the keys
                // are in row 1's name of the fresh problem.
                const std::optional<CellRef> on = keyboardCell(edit);
                const keyboard_roads::Left leftAt = keyboard_roads::left();
                if (!on || leftAt.window != &w)
                    continue;
                const auto programRoad = keyboard_roads::ProgramRoad(programRoadPick(keyboard_roads::kProgramRoadCount));
                const int variant = programRoadPick(12);
                const bool opening = programRoad == keyboard_roads::ProgramRoad::NewOrOpenFromResultsAfterF9 && variant % 3 == 2;
                const QString text = QString::fromLatin1(kTyped[programRoadPick(int(std::size(kTyped)))]);
                QString expected = typedWhereLeft(text);
                what << keyboard_roads::name(programRoad) << " from " << describe(*on);
                if (opening) // a copy of the problem file, which a save may have written over
                    copyTheProblemFile();
                const QString answer = opening ? file : QDir(folder.path()).filePath(QStringLiteral("saved.cti"));
                const keyboard_roads::Outcome outcome = keyboard_roads::run(programRoad, main, dialogs, answer, variant);
                if (outcome == keyboard_roads::Outcome::NotTaken) {
                    what << ": not taken";
                } else if (outcome == keyboard_roads::Outcome::NewProblem) {
                    road = opening ? Road::Open : Road::New;
                    what << ", " << roadName(*road);
                    keyboardFault = keyboard_roads::notInRowOnesName(&w);
                } else {
                    awayFromEditor = true;
                    backAfterSort(leftAt, expected, text);
                    what << (outcome == keyboard_roads::Outcome::Refused ? ", refused" : "") << ", then \""
                         << text.toStdString() << "\" typed";
                    typeWhereFocused(text);
                    savedOn = std::make_pair(*on, expected);
                    typing = true;
                }
            } else if (roadNow) {
                // A road away from the input window and back that the user does not take the keys
                // on (keyboard_roads::Road), then one digit typed: it lands at the cursor of the
                // control left, over its selection; a grid left takes nothing typed here, so that
                // no editor opens that the seed's own actions would not have met.
                const keyboard_roads::Left leftAt = keyboard_roads::left();
                if (leftAt.window != &w)
                    continue;
                const int first = roadPick(keyboard_roads::kRoadCount);
                const int calculator = roadPick(3);
                const QChar digit = QChar(u'0' + roadPick(10));
                what << "the keys on " << focusName() << ", ";
                std::optional<keyboard_roads::Road> taken;
                for (int i = 0; i < keyboard_roads::kRoadCount && !taken; ++i) {
                    const auto candidate = keyboard_roads::Road((first + i) % keyboard_roads::kRoadCount);
                    if (candidate == keyboard_roads::Road::BlankBodyAfterAnother && !blankIsBlank(&w))
                        continue;
                    if (keyboard_roads::run(candidate, main, calculator))
                        taken = candidate;
                }
                if (!taken) {
                    what << "no road";
                } else {
                    what << keyboard_roads::name(*taken) << ", then \"" << QString(digit).toStdString() << "\" typed";
                    std::optional<std::string> f;
                    if (qobject_cast<QLineEdit*>(leftAt.control.data()) && leftAt.grid)
                        f = backAsLeft(leftAt);
                    if (!f)
                        f = keyboard_roads::typeOneWhereLeft(leftAt, digit);
                    if (f)
                        keyboardFault = "after " + std::string(keyboard_roads::name(*taken)) + ": " + *f;
                    awayFromEditor = awayFromEditor || leftAt.grid;
                    typing = qobject_cast<QLineEdit*>(leftAt.control.data()) != nullptr; // a digit went in
                }
            } else if (kind < 4) {
                road = pick(2) ? Road::Open : Road::New;
                what << roadName(*road);
                takeFresh(*road);
            } else if (kind < 7) {
                // The row menu on a row number: Insert, Clear or Delete (the last two not on a component).
                const auto [mxTop, mxBottom] = rowsInView(w.Chem_MX_Grid);
                const int r = mxTop + pick(mxBottom - mxTop + 1);
                if (r > kLastRow)
                    continue;
                RowOp op = RowOp(pick(3));
                if (w.Chem_MX_Grid->textMatrix(r, 3) == QLatin1String("C"))
                    op = RowOp::Insert;
                static const char* const items[] = {"PopMenu_Insert_Row", "PopMenu_Clear_Row", "PopMenu_Delete_Row"};
                what << "right click on row number " << r << ", " << items[int(op)];
                clickCell(w.Chem_MX_Grid, r, 0, Qt::RightButton);
                if (!rowMenu->isVisible()) {
                    ADD_FAILURE() << "no row menu on row " << r;
                    break;
                }
                rowMenu->hide();
                // The window system gives the activation back to the window under the menu.
                QApplication::processEvents();
                main->activateWindow();
                QApplication::setActiveWindow(main);
                QApplication::processEvents();
                mainEQZ()->item(QLatin1String(items[int(op)]))->trigger();
                QApplication::processEvents();
                rowOp = std::make_pair(op, r);
                // Now and then a value typed at once: the keys act on the name of the row acted
                // on (or of the row that took its place), in the one editor shown.
                if (messages.texts.size() == std::size_t(messagesBefore) && pick(3) == 0) {
                    const std::optional<Pending> on = pending();
                    if (!on || on->cell != CellRef{0, r, 1} || QApplication::focusWidget() != w.GridText1) {
                        keyboardFault = "after " + std::string(items[int(op)]) + " on row " + std::to_string(r)
                                   + " the keyboard is on " + focusName()
                                   + (on ? ", the editor shown over " + describe(on->cell) : std::string(", no editor shown"))
                                   + ", not in the name of row " + std::to_string(r);
                    } else {
                        const QString text = QString::fromLatin1(kTyped[pick(int(std::size(kTyped)))]);
                        what << ", then \"" << text.toStdString() << "\" typed";
                        keyByKey = typed_names::typeKeyByKey(text);
                        typing = true;
                    }
                }
            } else if (kind < 12) {
                // A scroll bar dragged, a few rows or anywhere.
                QScrollBar* bar = pick(6) == 0 ? gr->horizontalScrollBar() : gr->verticalScrollBar();
                const int to = pick(2) ? bar->value() + pick(11) - 5 : bar->minimum() + pick(bar->maximum() - bar->minimum() + 1);
                what << gr->objectName().toStdString() << (bar == gr->verticalScrollBar() ? " scrolled to " : " scrolled across to ") << to;
                bar->setValue(to);
                QApplication::processEvents();
            } else if (kind < 47) {
                // A click on a cell, a heading, a row number or anywhere on the grid.
                const int where = pick(10);
                QPoint p;
                if (where < 6) {
                    int c = kGrids[g].firstCol + pick(gr->cols() - kGrids[g].firstCol);
                    if (gr == w.Chem_MX_Grid && c == 3)
                        c = 2; // the component mark toggles the row: not a value's business
                    what << "click on " << describe({g, row, c});
                    p = gr->cellRect(row, c).intersected(gr->viewport()->geometry()).center();
                } else if (where < 8) {
                    const int c = pick(gr->cols());
                    const int r = pick(gr->fixedRows());
                    what << "click on heading " << kGrids[g].name << "(" << r << "," << c << ")";
                    p = gr->cellRect(r, c).intersected(gr->rect()).center();
                } else if (where < 9 && gr == w.Chem_MX_Grid) {
                    what << "click on row number " << row;
                    p = gr->cellRect(row, 0).center();
                } else {
                    p = QPoint(pick(gr->width()), pick(gr->height()));
                    what << "click on " << kGrids[g].name << " at " << p.x() << "," << p.y();
                    if (gr == w.Chem_MX_Grid && gr->cellRect(gr->topRow(), 3).left() <= p.x()
                        && p.x() <= gr->cellRect(gr->topRow(), 3).right())
                        p.setX(gr->cellRect(gr->topRow(), 2).center().x()); // not on a component mark
                }
                if (!clickOnPage(gr, p))
                    continue;
            } else if (kind < 51) {
                // A pick from a row's phase or usage list: a click on the cell shows the list, a
                // click on its arrow (or F4) opens it, keys go to the entry, Enter picks it or
                // Escape leaves it.
                const int col = pick(2);
                const int r = clickPropertyCell(col);
                if (!r)
                    continue;
                what << "pick from the " << (col == 0 ? "phase" : "usage") << " list of row " << r;
                QComboBox* list = col == 0 ? w.GridCombo1 : w.GridCombo2;
                if (!list->isVisible()) {
                    what << ": no list shown";
                } else {
                    const bool byKey = pick(2);
                    if (byKey) {
                        clickFromWindowSystem(list->lineEdit(), list->lineEdit()->rect().center());
                        keyFromWindowSystem(Qt::Key_F4);
                    } else {
                        clickFromWindowSystem(list, comboArrow(list));
                    }
                    QApplication::processEvents();
                    if (!list->view()->isVisible()) {
                        ADD_FAILURE() << "the list of " << describe({5, r, col}) << " did not open";
                        break;
                    }
                    const int from = std::max(list->currentIndex(), 0);
                    const int to = pick(list->count());
                    for (int i = from; i < to; ++i)
                        keyFromWindowSystem(Qt::Key_Down);
                    for (int i = to; i < from; ++i)
                        keyFromWindowSystem(Qt::Key_Up);
                    const bool leave = pick(6) == 0;
                    what << (byKey ? " by F4" : " by its arrow") << ", " << (leave ? "Escape on " : "Enter on ")
                         << list->itemText(to).toStdString();
                    if (!leave)
                        picked = std::make_pair(CellRef{5, r, col}, list->itemText(to));
                    keyFromWindowSystem(leave ? Qt::Key_Escape : Qt::Key_Return);
                    QApplication::processEvents();
                    list->hidePopup();
                    // The window system gives the activation back to the window under the list.
                    main->activateWindow();
                    QApplication::setActiveWindow(main);
                    QApplication::processEvents();
                }
            } else if (kind < 54) {
                // Keys typed into a phase or usage list's field after a press in it, its own list
                // opened over it by its arrow and closed with Escape between two typings. The
                // list takes only its entries: keys that begin none change nothing, in its field
                // or in the grids.
                const int col = pick(2);
                const int r = clickPropertyCell(col);
                if (!r)
                    continue;
                what << "keys into the field of the " << (col == 0 ? "phase" : "usage") << " list of row " << r;
                QComboBox* list = col == 0 ? w.GridCombo1 : w.GridCombo2;
                QLineEdit* field = list->lineEdit();
                if (!list->isVisible()) {
                    what << ": no list shown";
                } else {
                    clickFromWindowSystem(field, QPointF(pick(field->width()), field->height() / 2.0));
                    if (pick(2))
                        keyFromWindowSystem(Qt::Key_End);
                    static const char* const keys[] = {"x", "7q", "zz", "-", "q1"};
                    const char* first = keys[pick(int(std::size(keys)))];
                    const char* second = keys[pick(int(std::size(keys)))];
                    what << ": \"" << first << "\", its list opened and closed, \"" << second << "\"";
                    const QString shown = field->text();
                    keyByKey = typed_names::typeKeyByKey(QString::fromLatin1(first));
                    clickFromWindowSystem(list, comboArrow(list));
                    QApplication::processEvents();
                    if (list->view()->isVisible())
                        keyFromWindowSystem(Qt::Key_Escape);
                    QApplication::processEvents();
                    const std::optional<std::string> then = typed_names::typeKeyByKey(QString::fromLatin1(second));
                    if (!keyByKey)
                        keyByKey = then;
                    if (!keyByKey && list->isVisible() && field->text() != shown)
                        keyByKey = "the list's field shows \"" + field->text().toStdString() + "\", was \""
                                 + shown.toStdString() + "\"";
                }
            } else if (kind < 77) {
                if (!focusInMatrix()) {
                    what << "focus on " << focusName() << ", outside the grids: click on " << describe({0, row, 1});
                    clickCell(w.Chem_MX_Grid, rowsInView(w.Chem_MX_Grid).first, 1);
                } else {
                    static const struct {
                        const char* name;
                        int key;
                        Qt::KeyboardModifiers modifiers;
                    } keys[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier}, {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                                {"Left", Qt::Key_Left, Qt::NoModifier},  {"Right", Qt::Key_Right, Qt::NoModifier},
                                {"Up", Qt::Key_Up, Qt::NoModifier},      {"Down", Qt::Key_Down, Qt::NoModifier},
                                {"Enter", Qt::Key_Return, Qt::NoModifier}, {"Tab", Qt::Key_Tab, Qt::NoModifier},
                                {"Enter", Qt::Key_Return, Qt::NoModifier}, {"Down", Qt::Key_Down, Qt::NoModifier},
                                {"Page Down", Qt::Key_PageDown, Qt::NoModifier}, {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
                                {"Home", Qt::Key_Home, Qt::NoModifier},  {"End", Qt::Key_End, Qt::NoModifier}};
                    auto k = keys[pick(int(std::size(keys)))];
                    // Right from a log B, or End, onto a component mark would toggle the row.
                    if (QApplication::focusWidget() == w.Chem_MX_Grid
                        && ((w.Chem_MX_Grid->col() == 2 && k.key == Qt::Key_Right) || k.key == Qt::Key_End))
                        k = keys[5];
                    what << k.name << " on " << QApplication::focusWidget()->objectName().toStdString();
                    const int fromRow = textGridRowWithTheFocus();
                    pressWhereFocused(k.key, k.modifiers, k.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
                    if (k.key == Qt::Key_Tab && fromRow >= kFirstRow && phaseWithTheFocus(fromRow))
                        ++tabsToPhaseOrUsage;
                }
            } else if (kind < 80) {
                // The comma: a name takes it, a number refuses it with the real message box,
                // which takes the keyboard until Enter answers it.
                QLineEdit* focused = focusedEditor();
                if (!focused)
                    continue;
                what << "comma typed into " << focused->objectName().toStdString();
                RealMessages boxes;
                typed_names::pressAndRelease(',', QStringLiteral(","));
                QApplication::processEvents();
                if (!boxes.texts.isEmpty()) {
                    what << ", refused";
                    awayFromEditor = true;
                    // Now and then a click on another row's name after the message: the click wins
                    // at once, with no second message, and the clicked cell opens its editor.
                    Input_Data& in = input();
                    FlexGrid* mx = in.Chem_MX_Grid;
                    const auto [first, last] = rowsInView(mx);
                    const std::optional<Pending> was = pending();
                    const int to = programRoadPick(3) == 0 ? first + programRoadPick(last - first + 1) : -1;
                    if (to >= 0 && was && mx->viewport()->geometry().contains(mx->cellRect(to, 1))
                        && was->cell != CellRef{0, to, 1}) {
                        what << ", then a click on the name of row " << to;
                        clickOnPage(mx, mx->cellRect(to, 1).center());
                        const std::optional<Pending> on = pending();
                        if (boxes.texts.size() != 1)
                            keyboardFault = "a click after the comma's message showed " + std::to_string(boxes.texts.size() - 1)
                                          + " more messages";
                        else if (!on || on->cell != CellRef{0, to, 1} || !qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                            keyboardFault = "after a click on the name of row " + std::to_string(to)
                                          + " following the comma's message the keyboard is on " + focusName();
                        ++clicksAfterRefusal;
                    }
                }
                typing = true;
            } else if (kind < 82) {
                // Ctrl+S or F9 (mostly refused by a check) with the keyboard on a cell (a new
                // problem is named in the save dialog; the results of F9 carried out are left by
                // View > Chemical Matrix), then a value typed.
                const std::optional<CellRef> on = keyboardCell(edit);
                if (!on)
                    continue;
                const QString text = QString::fromLatin1(kTyped[pick(int(std::size(kTyped)))]);
                // An editor comes back as it was left: the keys go on at its cursor, over its
                // selection; a cell the keys were on opens afresh.
                QString expected = typedWhereLeft(text);
                const keyboard_roads::Left leftAt = keyboard_roads::left();
                const bool f9 = pick(3) == 0;
                what << (f9 ? "F9 on " : "Ctrl+S on ") << describe(*on);
                f9OrCtrlS(f9, what);
                // The key itself moves nothing in the editor: it is back with the text, cursor and
                // selection it was left with (the key-by-key record of it went with the key).
                backAfterSort(leftAt, expected, text);
                what << ", then \"" << text.toStdString() << "\" typed";
                if (pick(2) == 0) {
                    typeWhereFocused(text);
                } else {
                    what << " a key at a time";
                    keyByKey = typed_names::typeKeyByKey(text);
                }
                savedOn = std::make_pair(*on, expected);
                typing = true;
            } else if (kind < 84) {
                // Another window of the program made active, then the input window by its title bar,
                // or both chosen from the menus (Tutorials, then View > Chemical Matrix), which
                // gives the keyboard back to the control it was left on.
                const int calculator = pick(3);
                what << "calculator " << calculator << " and back, the keyboard on " << focusName();
                if (pick(2) == 0) {
                    what << ", by the menus";
                    QWidget* left = QApplication::focusWidget();
                    if (!chooseAnotherWindowAndBack(main, calculator)) {
                        what << ": no switch";
                    } else {
                        awayFromEditor = true;
                        if (left && left->isVisible() && QApplication::focusWidget() != left)
                            keyboardFault = "View > Chemical Matrix gave the keyboard to " + focusName() + ", not to "
                                       + left->objectName().toStdString() + " where it was left";
                    }
                } else if (!toAnotherWindowAndBack(main, calculator)) {
                    what << ": no switch";
                } else {
                    awayFromEditor = true;
                }
            } else {
                QLineEdit* focused = focusedEditor();
                if (!focused)
                    continue;
                QString text = QString::fromLatin1(kTyped[pick(int(std::size(kTyped)))]);
                // Now and then the value the editor opened on, typed again in place of what it holds;
                // often after the keyboard was away.
                const bool again = openedOn && edit && openedOn->first == edit->cell && edit->text != openedOn->second
                                && pick(awayFromEditor ? 2 : 6) == 0;
                if (again) {
                    text = openedOn->second;
                    what << "emptied " << focused->objectName().toStdString() << " and ";
                    pressWhereFocused(Qt::Key_End);
                    for (qsizetype i = focused->text().size(); i > 0; --i)
                        pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
                }
                what << "typed \"" << text.toStdString() << "\" into " << focused->objectName().toStdString();
                if (pick(2) == 0) {
                    typeWhereFocused(text);
                } else {
                    what << " a key at a time";
                    keyByKey = typed_names::typeKeyByKey(text);
                }
                typing = true;
            }
            ++actionsRun;
            if (!QApplication::focusWidget())
                what << " [focus lost; active window " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none")) << "]";
            log.push_back(what.str());
            if (log.size() > 25)
                log.pop_front();

            // What the action may have changed.
            const Snapshot after = snap();
            std::string fault = keyboardFault ? *keyboardFault : keyByKey.value_or(std::string());
            const std::optional<Pending> now = pending();
            int shownCount = int(shownEditors().size());
            if (shownCount > 1)
                fault = "editors shown together: " + shownNames();
            // An editor lies over its grid's current cell, in view.
            if (fault.empty() && now) {
                const FlexGrid* gr = grid(now->grid);
                if (now->cell != CellRef{now->grid, gr->row(), gr->col()})
                    fault = std::string(kGrids[now->grid].name) + "'s editor lies over " + describe(now->cell)
                          + ", its current cell is (" + std::to_string(gr->row()) + "," + std::to_string(gr->col()) + ")";
            }
            // A phase or usage list lies over the property grid's current cell, on a row in view.
            if (fault.empty() && (w.GridCombo1->isVisible() || w.GridCombo2->isVisible())) {
                const FlexGrid* props = w.Chem_Properties_Grid;
                const auto [propsTop, propsBottom] = rowsInView(props);
                if (props->row() < kFirstRow || props->row() < propsTop || props->row() > propsBottom)
                    fault = "a list shown, the property grid's current row " + std::to_string(props->row())
                          + " is out of view";
            }
            if (fault.empty() && int(messages.texts.size()) > messagesBefore && rowOp
                && messages.texts.back() != matrix::fullMatrixMessage())
                fault = "message: " + messages.texts.back().toStdString();
            if (int(messages.texts.size()) > messagesBefore)
                rowOp.reset(); // refused: only the press's write-back happened
            if (fault.empty() && savedOn) {
                // The sort keeps every row, the editor's value written; the keys went to the
                // user's cell, on its row wherever the sort took it.
                Snapshot expected = before;
                const std::optional<QString> value = edit && has(before, edit->cell) ? written(*edit) : std::nullopt;
                if (value)
                    at(expected, edit->cell) = *value;
                const CellRef& on = savedOn->first;
                const QString userRow = rowText(expected, on.row);
                if (const QStringList got = sortedRows(after), want = sortedRows(expected); got != want) {
                    QString lost, made;
                    for (const QString& r : want)
                        if (!got.contains(r)) { lost = r; break; }
                    for (const QString& r : got)
                        if (!want.contains(r)) { made = r; break; }
                    lost.replace(QChar(0x1f), u','); made.replace(QChar(0x1f), u',');
                    fault = "the save lost or changed a row: " + lost.toStdString() + " became " + made.toStdString();
                } else if (now) {
                    const bool onUsersRow = now->cell.grid == on.grid && now->cell.col == on.col
                                         && rowText(after, now->cell.row) == userRow;
                    if (!onUsersRow)
                        fault = "after the save the keys went to " + describe(now->cell) + ", not to the cell of "
                              + describe(on) + "'s row (" + QString(userRow).replace(QChar(0x1f), u',').toStdString()
                              + "; that row reads "
                              + rowText(after, now->cell.row).replace(QChar(0x1f), u',').toStdString() + ")";
                    else if (now->text != savedOn->second)
                        fault = "after the save " + describe(now->cell) + "'s editor holds \"" + now->text.toStdString()
                              + "\", not the \"" + savedOn->second.toStdString() + "\" it was left with and typed";
                } else {
                    // A cell that takes no editor: the keys stay with its grid, on the user's row.
                    const FlexGrid* gr = grid(on.grid);
                    const bool onUsersRow = QApplication::focusWidget() == gr && gr->row() >= kFirstRow
                                         && rowText(after, gr->row()) == userRow;
                    if (!onUsersRow)
                        fault = "after the save the keyboard is on " + focusName() + " (" + std::to_string(gr->row()) + ","
                              + std::to_string(gr->col()) + "), not on " + describe(on) + "'s row";
                }
            } else if (fault.empty() && road) {
                // A hidden grid may keep the columns of the problem before, never a text in them.
                Snapshot want = fresh[*road == Road::Open ? 0 : 1], got = after;
                for (int gi = 0; gi < kGridCount; ++gi)
                    if (!grid(gi)->isVisible())
                        for (Snapshot* sn : {&want, &got})
                            for (QStringList& row : sn->cells[std::size_t(gi)])
                                while (!row.isEmpty() && row.back().isEmpty())
                                    row.removeLast();
                if (got != want)
                    fault = "the fresh matrix differs from the one the first " + std::string(roadName(*road))
                          + " gave: " + firstDifference(want, got);
                else if (now && has(after, now->cell) && now->text != after.cells[std::size_t(now->cell.grid)][std::size_t(now->cell.row - kFirstRow)][now->cell.col - kGrids[now->cell.grid].firstCol])
                    fault = "the editor shown after it holds \"" + now->text.toStdString() + "\", not its cell's text";
            } else if (fault.empty()) {
                Snapshot expected = before;
                const std::optional<QString> value = edit && has(before, edit->cell) ? written(*edit) : std::nullopt;
                const bool editStays = edit && now && now->grid == edit->grid && now->cell == edit->cell
                                     && (typing || now->text == edit->text);
                // The press that opened the row menu or a list wrote the editor back first; the
                // command or the pick then acts on its value as on any other.
                const bool writtenFirst = value && (rowOp || picked);
                if (writtenFirst)
                    at(expected, edit->cell) = *value;
                if (edit && (rowOp || picked) && (edit->grid == 3 || (edit->grid == 1 && chargesShown)))
                    deriveSurfaceCharges(expected);
                if (rowOp)
                    applyRowOp(expected, rowOp->first, rowOp->second);
                if (picked && picked->first.col == 0)
                    applyPhasePick(expected, picked->first, picked->second, int(messages.texts.size()) > messagesBefore);
                else if (picked && int(messages.texts.size()) == messagesBefore)
                    at(expected, picked->first) = picked->second;
                for (int gi = 0; gi < kGridCount && fault.empty(); ++gi) {
                    for (int r = kFirstRow; r <= kLastRow && fault.empty(); ++r) {
                        const QStringList& a = after.cells[std::size_t(gi)][std::size_t(r - kFirstRow)];
                        const QStringList& b = expected.cells[std::size_t(gi)][std::size_t(r - kFirstRow)];
                        if (a.size() != b.size()) {
                            fault = std::string(kGrids[gi].name) + " changed its columns";
                            break;
                        }
                        for (int i = 0; i < a.size() && fault.empty(); ++i) {
                            const CellRef cell{gi, r, kGrids[gi].firstCol + i};
                            if (a[i] == b[i] || derived(after, gi, r, cell.col))
                                continue;
                            if (!writtenFirst && edit && cell == edit->cell && value && a[i] == *value)
                                continue; // the editor's text written back
                            fault = describe(cell) + " became \"" + a[i].toStdString() + "\", was \"" + b[i].toStdString() + "\"";
                            if (writtenFirst && !rowOp && cell == edit->cell)
                                fault += " (its editor held \"" + edit->text.toStdString() + "\")";
                        }
                    }
                }
                // A value typed and left is in its cell.
                if (fault.empty() && !writtenFirst && edit && value && !editStays && has(after, edit->cell)
                    && !derived(after, edit->cell.grid, edit->cell.row, edit->cell.col)) {
                    const QString& a = after.cells[std::size_t(edit->cell.grid)][std::size_t(edit->cell.row - kFirstRow)][edit->cell.col - kGrids[edit->cell.grid].firstCol];
                    if (a != *value)
                        fault = "\"" + edit->text.toStdString() + "\" typed into " + describe(edit->cell) + " was lost: it holds \"" + a.toStdString() + "\"";
                }
            }
            if (!fault.empty()) {
                std::string story;
                for (const std::string& line : log)
                    story += "\n  " + line;
                ADD_FAILURE() << "seed " << seed << ", action " << step << ": " << fault << "\nlast actions:" << story << "\n"
                              << run.again(seedIndex, test);
                break;
            }
        }
    }
    EXPECT_GT(actionsRun, actionsMeant * 5 / 8);
    // A run as long as the default one sees Tab walk a row into its phase, a click on another
    // cell after the comma's message, and Tab from the surfaces' irregular editor.
    if (actionsRun > 2000) {
        EXPECT_GT(tabsToPhaseOrUsage, 0) << "Tab walks a row into its phase";
        EXPECT_GT(clicksAfterRefusal, 0) << "a click on another cell after the comma's message";
        EXPECT_GT(surfaceTabs, 0) << "Tab from the surfaces' irregular editor";
        EXPECT_GT(walkClicks, 0) << "a click on the cell the Enter walk reached";
        EXPECT_GT(listSaves, 0) << "a save or F9 made from a phase or usage list";
    }
}

TEST_F(MatrixRandomActions, NoActionMovesInventsOrLosesAValue)
{
    // Seed 60019 picks "Surface" for a surface component whose charge editor is open at its action 436.
    // Seed 60207 minimises and restores the window at its action 1248 with an editor open, where the
    // restore hands the keys to the grid on the way.
    play(randomRun({1, 2, 3, 5, 8, 13, 21, 34, 60019, 60207}, 400, {{60019, 450}, {60207, 1250}}),
         "MatrixRandomActions.NoActionMovesInventsOrLosesAValue");
}

// The same on a problem that calculates, with the roads on which the program itself hides the
// input window and shows it again taken more often: F9 is carried out until the matrix is typed
// out of shape, so that the saves, New and Open are made from the results window.
TEST_F(MatrixRandomActions, TheProgramsOwnShowsOfTheInputWindowMoveInventOrLoseNoValue)
{
    ASSERT_NO_FATAL_FAILURE(makeCalculable());
    programRoadsInHundred = 12;
    // Seed 70016 scrolls an editor's cell out of view after a digit typed key by key, then presses
    // F9: a key of the menus, which the menus' own filter takes before the test's record of the
    // last key sees it, once that filter was installed after the record's (a second program
    // started in the same process, after the other test).
    play(randomRun({4, 6, 7, 9, 10, 11, 70016}, 300, {{70016, 270}}),
         "MatrixRandomActions.TheProgramsOwnShowsOfTheInputWindowMoveInventOrLoseNoValue");
}
