// Seeded random use of the data grids through the widgets: clicks on cells, headings, row
// numbers and grey cells, keys, typed values, tab switches, scrolls, the right-click menus
// ("Clear grid", Paste with clipboard texts of every shape), F9 (refused or not) followed by a
// window that shows results, New and Open. After every action:
// no cell changed but the one an editor was committed into, a committed value stands in its
// cell, "Clear grid" left its cells empty, and nothing typed or pasted into one problem is
// found in the next. One row per grid, so that more grids can join the table.
#include "../files/DataGridsFixture.h"

#include "conditions/IrregularLimit.h"
#include "platform/CellEditor.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <optional>
#include <random>

namespace {

struct OpenCell {
    int row, col;
    QString text; // what the editor holds
    bool edited;  // the user typed into it
};

struct GridRow {
    DataGrid where;
    // The cells that hold the problems' data: rows from firstRow, `width` columns from firstCol.
    int firstRow, firstCol, width;
    // Point-by-point values: a committed value below an empty cell is dropped.
    bool series;
    // The measured-data editor: an empty or "NaN" text commits as "NaN".
    bool nanForEmpty;
    // The menu items of its right-click menu: paste and clear.
    const char* paste;
    const char* clear;
    // The cell the grid's editor is open on, if any.
    std::function<std::optional<OpenCell>(QLineEdit*)> openCell = [](QLineEdit* e) -> std::optional<OpenCell> {
        const platform::CellEditor* editor = platform::CellEditor::of(e);
        if (!editor || !editor->isOpen())
            return std::nullopt;
        return OpenCell{editor->row(), editor->col(), editor->text(), editor->edited()};
    };
};

const GridRow kGrids[] = {
    {{"ConcMSFlex", "ConcText", 2}, 1, 1, 3, false, false, nullptr, nullptr},
    {{"ConcIrMSFlex", "ConcIrText", 2}, 0, 2, 3, true, false, "PasteConc", "ClearConcGrid"},
    {{"SolConMsflex", "SolConText", 3}, 1, 1, 2, false, false, nullptr, nullptr},
    {{"SolConIrMsflex", "SolConIrText", 3}, 0, 2, 2, true, false, "PasteConc", "ClearConcGrid"},
    {{"ElekMSFlex", "ElekText", 3}, 0, 1, 2, false, false, nullptr, nullptr},
    {{"OptDataMSFlex", "OptDataText", 5}, 1, 1, 4, false, true, "PasteConc", "ClearConcGrid"},
    {{"Molweightgrid", "MolText", -1}, 1, 2, 2, false, false, "PasteConc", "ClearConcGrid"},
    {{"UserDataMSFlex", "GridTextData", -1}, 1, 1, 2, false, false, "PasteDataGrid", "ClearDataGrid"},
};

const char* const kClipboardTexts[] = {
    "", "abc", "501.5", "502.25\r\n503.5\r\n", "504\t505\r\n506\t507\r\n", "508\n509\n510", "511\t512\t513",
    "514\r\n\r\n515", "516,5", "517E+02\r\n-518e-3",
};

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

    // ---- the actions

    void showSomeWindow()
    {
        const int which = pick(8);
        if (which < 6) {
            input->show();
            input->activateWindow();
            if (which >= 2 && !input->InputTab->isTabEnabled(which))
                clickTab(1);
            clickTab(which);
            note(QStringLiteral("tab %1").arg(which));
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
            clickCell(grid, r, c);
            return;
        }
        const bool paste = chance(50);
        const char* item = paste ? g->paste : g->clear;
        if (!item)
            return;
        if (paste) {
            const QString text = QString::fromLatin1(kClipboardTexts[pick(int(std::size(kClipboardTexts)))]);
            clip.content = text;
            for (const QString& v : text.split(QRegularExpression(QStringLiteral("[\t\r\n]")), Qt::SkipEmptyParts))
                if (const auto n = platform::parseNumber(v))
                    thisProblem.insert(platform::formatGeneral(*n));
        }
        note(QStringLiteral("right-click %1 (%2, %3): %4").arg(QLatin1String(g->where.grid)).arg(r).arg(c).arg(QLatin1String(item)));
        if (rightClickAndChoose(grid, r, c, item))
            lastMenu = {g, !paste};
    }

    // A pop-up opened on one window while another's menu target is open: the add-in's window
    // shown beside the input window, then a right-click on a data cell of an input grid and its
    // Paste (one new value) or "Clear grid". The command acts on that grid: a paste starts at the
    // right-clicked cell (or is refused with its message), and the add-in's headings, names and
    // row numbers stay as they were (its mol weights are checked with every grid after the action).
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
        QString value;
        if (paste) {
            value = newValue();
            thisProblem.insert(value);
            clip.content = value + QStringLiteral("\r\n");
        }
        const char* item = paste ? g.paste : g.clear;
        note(QStringLiteral("right-click %1 (%2, %3) beside the add-in: %4")
                 .arg(QLatin1String(g.where.grid)).arg(r).arg(c).arg(QLatin1String(item)));
        if (!rightClickAndChoose(grid, r, c, item))
            FAIL() << g.where.grid << " (" << r << ", " << c << "): no menu with " << item << "\n" << log.toStdString();
        lastMenu = {&g, !paste};
        if (fixedTexts() != fixedBefore)
            FAIL() << "the add-in's headings, names or row numbers changed\n" << log.toStdString();
        if (paste && messages.texts.isEmpty() && grid->textMatrix(r, c) != value)
            FAIL() << g.where.grid << " (" << r << ", " << c << ") holds \"" << grid->textMatrix(r, c).toStdString()
                   << "\" after a paste of " << value.toStdString() << " there\n"
                   << log.toStdString();
    }

    // Keys and typing stay off the matrix tab: its grids are not in the table (a key there may
    // toggle a component, which takes a column from the concentration grids).
    bool focusOnTheMatrix() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus && input->InputTab->widget(0)->isAncestorOf(focus);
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
        note(QStringLiteral("type %1").arg(text));
        typeHere(text);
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
        if (key == Qt::Key_Backspace)
            pressWhereFocused(key, Qt::NoModifier, QStringLiteral("\b"));
        else
            pressHere(shift ? Qt::Key_Backtab : key, shift ? Qt::ShiftModifier : Qt::NoModifier);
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

    // F9, often refused (Optimisation ticked with nothing to fit), then a window that shows
    // results: it shows what it holds, never the error box that ends the program.
    void calculateAndLook()
    {
        unload<DuctrelInput>(); // its window keeps the menus to itself
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (chance(50)) {
            // A problem that calculates, with nothing to fit: the run is refused before it starts.
            earlierProblems.unite(thisProblem);
            thisProblem.clear();
            note(QStringLiteral("Open %1").arg(nothingToFit));
            openThroughMenu(nothingToFit);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            problemChanged = true;
        }
        if (!input->Optim_chk->isChecked())
            input->Optim_chk->click();
        note(QStringLiteral("F9"));
        main->item(QStringLiteral("Calc_Eq"))->trigger();
        QApplication::processEvents();
        static const char* const windows[] = {"Main_CalcResWin", "Main_Chart1Win", "Main_DominanseDiag"};
        const char* item = windows[pick(int(std::size(windows)))];
        if (QAction* a = main->item(QString::fromLatin1(item)); a && a->isEnabled()) {
            note(QStringLiteral("menu %1").arg(QLatin1String(item)));
            a->trigger();
            QApplication::processEvents();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void newOrOpen()
    {
        // The add-in's window keeps the menus to itself while it is open.
        unload<DuctrelInput>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        earlierProblems.unite(thisProblem);
        thisProblem.clear();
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

    struct Before {
        QStringList data;
        std::optional<OpenCell> open;
    };
    std::vector<Before> before;
    struct Menu {
        const GridRow* grid = nullptr;
        bool cleared = false;
    } lastMenu;
    bool problemChanged = false;

    void takePicture()
    {
        before.clear();
        for (const GridRow& g : kGrids) {
            QLineEdit* e = editor(g.where);
            before.push_back({data(g), e ? g.openCell(e) : std::nullopt});
        }
        lastMenu = {};
        problemChanged = false;
    }

    // What a committed editor may leave in its cell.
    static QStringList allowedAfterCommit(const GridRow& g, const Before& b, const OpenCell& open)
    {
        const QString old = at(b.data, g, open.row, open.col);
        if (!open.edited)
            return {old};
        const QString typed = open.text;
        QStringList allowed;
        const auto number = platform::parseNumber(typed);
        if (g.nanForEmpty && (typed.isEmpty() || typed == QLatin1String("NaN")))
            return {QStringLiteral("NaN")};
        if (g.series && open.row > g.firstRow && at(b.data, g, open.row - 1, open.col).isEmpty())
            return {typed.trimmed().isEmpty() ? QString() : old, QString()};
        if (g.series && open.row > g.firstRow && typed.trimmed().isEmpty())
            return {QString()};
        if (g.series && open.row >= conditions::kMaxIrregularValues && number)
            return {QString()};
        if (number) {
            allowed << platform::formatGeneral(*number);
            if (!platform::toSingle(*number))
                allowed << old; // too large: refused with a message
        } else {
            allowed << old;
        }
        return allowed;
    }

    void check()
    {
        for (std::size_t i = 0; i < std::size(kGrids); ++i) {
            const GridRow& g = kGrids[i];
            platform::FlexGrid* grid = DataGridsTest::grid(g.where);
            if (!grid)
                continue;
            const QStringList now = data(g);
            // Nothing of an earlier problem.
            if (!earlierProblems.isEmpty())
                for (const QString& t : now)
                    if (!t.isEmpty() && earlierProblems.contains(t) && !thisProblem.contains(t))
                        FAIL() << g.where.grid << " shows " << t.toStdString() << " of an earlier problem\n"
                               << log.toStdString();
            if (problemChanged)
                continue;
            const Before& b = before[i];
            if (lastMenu.grid == &g) {
                if (lastMenu.cleared)
                    for (const QString& t : now)
                        if (!t.isEmpty())
                            FAIL() << g.where.grid << ": \"Clear grid\" left " << t.toStdString() << "\n"
                                   << log.toStdString();
                continue;
            }
            if (b.data.size() != now.size())
                continue; // the window was loaded or unloaded
            for (qsizetype k = 0; k < now.size(); ++k) {
                if (now[k] == b.data[k])
                    continue;
                const int r = int(k / g.width) + g.firstRow, c = int(k % g.width) + g.firstCol;
                // The "Final value" row follows the start and step values.
                if (QLatin1String(g.where.grid) == QLatin1String("ConcMSFlex") && r == 6)
                    continue;
                if (!b.open || b.open->row != r || b.open->col != c)
                    FAIL() << g.where.grid << " (" << r << ", " << c << ") changed from \"" << b.data[k].toStdString()
                           << "\" to \"" << now[k].toStdString() << "\" with no editor committed there\n"
                           << log.toStdString();
                const QStringList allowed = allowedAfterCommit(g, b, *b.open);
                if (!allowed.contains(now[k]))
                    FAIL() << g.where.grid << " (" << r << ", " << c << ") holds \"" << now[k].toStdString()
                           << "\" after \"" << b.open->text.toStdString() << "\" was committed\n"
                           << log.toStdString();
            }
            // A committed edit is in its cell: an editor that closed over an edited value wrote it.
            if (b.open && b.open->edited && b.open->col >= g.firstCol && b.open->col < g.firstCol + g.width) {
                const std::optional<OpenCell> still = g.openCell(editor(g.where));
                if (!still || still->row != b.open->row || still->col != b.open->col) {
                    const QStringList allowed = allowedAfterCommit(g, b, *b.open);
                    const QString value = at(now, g, b.open->row, b.open->col);
                    if (!allowed.contains(value) && lastMenu.grid != &g)
                        FAIL() << g.where.grid << " (" << b.open->row << ", " << b.open->col << ") lost \""
                               << b.open->text.toStdString() << "\": it holds \"" << value.toStdString() << "\"\n"
                               << log.toStdString();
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
    for (unsigned seed : {11u, 23u, 37u, 41u, 59u, 67u, 73u, 89u}) {
        random.seed(seed);
        log = QStringLiteral("seed %1\n").arg(seed);
        earlierProblems.clear();
        thisProblem.clear();
        openThroughMenu(files[0]);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int step = 0; step < 400; ++step) {
            takePicture();
            const int action = pick(100);
            if (action < 35)
                clickSomewhere(false);
            else if (action < 55)
                typeSomething();
            else if (action < 75)
                pressSomething();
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
            messages.texts.clear();
            check();
            if (HasFatalFailure() || HasFailure())
                return;
        }
        unload<DuctrelInput>();
        unload<UserData>();
    }
}
