/*
 * Keeps a grid of text cells with a current cell, a selection, sparse cell formats and settings
 * per row and column, and turns mouse and key input into moves among them. Moves by code and by
 * the user both go through moveCurrent, which runs the leave, enter, cell-change and selection
 * handlers in that order; a handler may change the grid meanwhile. A change of shape must bring
 * the texts, formats, vectors and counts into step before layoutChanged, while a change of text or
 * looks ends in refresh.
 */
#include "platform/FlexGrid.h"

#include "platform/CellEditor.h"
#include "platform/Clipboard.h"
#include "platform/GridMenuKeys.h"
#include "platform/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <numeric>

namespace platform {

FlexGrid::FlexGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // The vectors below are read by index after a check against rows_ and cols_ alone, so their
    // lengths must stay equal to those counts. In the alignment vectors -1 means that none is set.
    texts_.reshape(rows_, cols_);
    colWidthTw_.assign(cols_, -1);
    colAlign_.assign(cols_, -1);
    fixedAlign_.assign(cols_, -1);
    mergeCols_.assign(cols_, 0);
    rowHeightTw_.assign(rows_, -1);
    mergeRows_.assign(rows_, 0);
    wholeStartRows_.assign(rows_, 0);

    const QPalette pal = palette();
    backColor_ = pal.color(QPalette::Base);
    foreColor_ = pal.color(QPalette::Text);
    backColorFixed_ = pal.color(QPalette::Button);
    foreColorFixed_ = pal.color(QPalette::ButtonText);
    backColorSel_ = pal.color(QPalette::Highlight);
    foreColorSel_ = pal.color(QPalette::HighlightedText);
    backColorBkg_ = QColor(128, 128, 128);
    gridColor_ = QColor(192, 192, 192);
    gridColorFixed_ = QColor(128, 128, 128);

    // The tables were laid out in twips for the classic small sans-serif face; Arial
    // (or its metric twin) at 8.25 points keeps "300 " inside a 400-twip column.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves with no button held would not arrive, and mouseRow_ and mouseCol_
    // would stay at the last press or release.
    viewport()->setMouseTracking(true);
    // Qt then no longer clears the viewport before a paint, so the painting has to cover all of
    // it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateScrollBars();
}

FlexGrid::~FlexGrid() = default;

QSize FlexGrid::sizeHint() const { return QSize(320, 200); }

// ---------------------------------------------------------------- formats

const FlexGrid::CellFormat* FlexGrid::format(int r, int c) const
{
    // Null means that the cell has no format of its own, and the readers below then fall back to
    // the settings of the column or the grid.
    if (formats_.empty())
        return nullptr;
    auto it = formats_.find(key(r, c));
    return it == formats_.end() ? nullptr : &it->second;
}

// Makes an empty format where the cell has none, so a caller follows its change with
// dropEmptyFormat to keep the map sparse.
FlexGrid::CellFormat& FlexGrid::formatRef(int r, int c) { return formats_[key(r, c)]; }

void FlexGrid::dropEmptyFormat(int r, int c)
{
    auto it = formats_.find(key(r, c));
    if (it != formats_.end() && it->second.empty())
        formats_.erase(it);
}

// The rectangle holds columns as x and rows as y. Under FillRepeat it is the selection, whichever
// corner it was begun from: current cell row 5, column 2 with the selection's end at row 3, column
// 4 gives rows 3 to 5 and columns 2 to 4. Otherwise it is the current cell alone.
QRect FlexGrid::targetRange() const
{
    if (fillStyle_ == FillRepeat)
        return QRect(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                     QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    return QRect(col_, row_, 1, 1);
}

// The corners may come in either order and are cut to the grid. A block wholly outside leaves an
// empty range: row 10 in a grid of 5 rows gives 10 to 4, and f does not run. Setting a value back
// to its default may empty a format, which is then removed.
template <class F>
void FlexGrid::formatBlock(int r1, int c1, int r2, int c2, F f)
{
    const int rLo = std::max(0, std::min(r1, r2)), rHi = std::min(rows_ - 1, std::max(r1, r2));
    const int cLo = std::max(0, std::min(c1, c2)), cHi = std::min(cols_ - 1, std::max(c1, c2));
    for (int r = rLo; r <= rHi; ++r)
        for (int c = cLo; c <= cHi; ++c) {
            f(formatRef(r, c));
            dropEmptyFormat(r, c);
        }
    refresh();
}

template <class F>
void FlexGrid::formatTargets(F f)
{
    const QRect t = targetRange();
    formatBlock(t.top(), t.left(), t.bottom(), t.right(), f);
}

// ---------------------------------------------------------------- shape

void FlexGrid::reshape(int newRows, int newCols)
{
    newRows = std::max(newRows, 0);
    newCols = std::max(newCols, 0);
    if (newRows == rows_ && newCols == cols_)
        return;
    texts_.reshape(newRows, newCols);
    // A key holds the row in its upper 32 bits and the column in its lower ones, so 0x200000003 is
    // row 2, column 3. erase returns the next entry, so the loop steps on only past an entry it
    // keeps.
    for (auto it = formats_.begin(); it != formats_.end();) {
        const int r = int(it->first >> 32), c = int(it->first & 0xffffffffu);
        if (r >= newRows || c >= newCols)
            it = formats_.erase(it);
        else
            ++it;
    }
    // Added rows and columns get the same starting values as in the constructor; a smaller count
    // cuts off the tail and its settings are lost.
    rowHeightTw_.resize(newRows, -1);
    mergeRows_.resize(newRows, 0);
    wholeStartRows_.resize(newRows, 0);
    colWidthTw_.resize(newCols, -1);
    colAlign_.resize(newCols, -1);
    fixedAlign_.resize(newCols, -1);
    mergeCols_.resize(newCols, 0);
    rows_ = newRows;
    cols_ = newCols;
    // The order matters: the limits below use the new counts, and topRow_ and leftCol_ use the
    // fixed counts already cut to them. The current cell and selection are moved here without
    // running the leave, enter or selection handlers.
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
    auto clampTo = [](int v, int n) { return std::clamp(v, 0, std::max(n - 1, 0)); };
    row_ = clampTo(row_, rows_);
    col_ = clampTo(col_, cols_);
    rowSel_ = clampTo(rowSel_, rows_);
    colSel_ = clampTo(colSel_, cols_);
    // The inner max keeps the upper limit from falling below the lower, which std::clamp does not
    // allow. With 2 fixed rows, shrinking to 5 rows takes topRow_ from 8 to 4; with all 3 of 3
    // rows fixed it becomes 3.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
    layoutChanged();
}

void FlexGrid::setRows(int n) { reshape(n, cols_); }
void FlexGrid::setCols(int n) { reshape(rows_, n); }

void FlexGrid::setFixedRows(int n)
{
    n = std::clamp(n, 0, rows_);
    if (n == fixedRows_)
        return;
    fixedRows_ = n;
    // Only the scroll position is adjusted. The current cell and the selection keep their place,
    // even where that is now a fixed row.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    layoutChanged();
}

void FlexGrid::setFixedCols(int n)
{
    n = std::clamp(n, 0, cols_);
    if (n == fixedCols_)
        return;
    fixedCols_ = n;
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, cols_ - 1));
    layoutChanged();
}

// The row is part of the key, so the map is built anew. With fromRow 3 and delta +1, the formats
// of row 3 go to row 4; with delta -1 those of row 3 are dropped and those of row 4 go to row 3.
void FlexGrid::shiftFormats(int fromRow, int delta)
{
    if (formats_.empty())
        return;
    std::unordered_map<quint64, CellFormat> moved;
    moved.reserve(formats_.size());
    for (auto& [k, f] : formats_) {
        const int r = int(k >> 32), c = int(k & 0xffffffffu);
        if (r < fromRow)
            moved.emplace(k, std::move(f));
        else if (delta > 0 || r > fromRow) // a removed row's formats go with it
            moved.emplace(key(r + delta, c), std::move(f));
    }
    formats_.swap(moved);
}

void FlexGrid::addItem(const QString& item, int index)
{
    // A negative index appends, as does one equal to rows_; a larger one adds nothing.
    if (index < 0)
        index = rows_;
    if (index > rows_)
        return;
    // Tabs part the cells, and parts beyond the last column are dropped.
    const QStringList parts = item.split(QLatin1Char('\t'));
    texts_.insertRow(index);
    for (int c = 0; c < cols_ && c < parts.size(); ++c)
        texts_.set(index, c, parts[c]);
    rowHeightTw_.insert(rowHeightTw_.begin() + index, -1);
    mergeRows_.insert(mergeRows_.begin() + index, 0);
    wholeStartRows_.insert(wholeStartRows_.begin() + index, 0);
    shiftFormats(index, +1);
    // The count grows once each store has its new row. row_, rowSel_ and topRow_ keep their
    // numbers, so after an insertion above them they name the row that stood one higher.
    ++rows_;
    layoutChanged();
}

void FlexGrid::removeItem(int index)
{
    if (index < 0 || index >= rows_)
        return;
    texts_.removeRow(index);
    rowHeightTw_.erase(rowHeightTw_.begin() + index);
    mergeRows_.erase(mergeRows_.begin() + index);
    wholeStartRows_.erase(wholeStartRows_.begin() + index);
    shiftFormats(index, -1);
    --rows_;
    // Removing a heading row does not lower this count while enough rows remain: with 2 fixed rows
    // of 5, removing row 0 turns the former row 2 into the second heading.
    fixedRows_ = std::min(fixedRows_, rows_);
    auto clampTo = [](int v, int n) { return std::clamp(v, 0, std::max(n - 1, 0)); };
    row_ = clampTo(row_, rows_);
    rowSel_ = clampTo(rowSel_, rows_);
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rows_ - 1));
    layoutChanged();
}

// ---------------------------------------------------------------- text

QString FlexGrid::textMatrix(int r, int c) const
{
    return validCell(r, c) ? texts_.at(r, c) : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    if (!validCell(r, c))
        return;
    texts_.set(r, c, text);
    refresh();
}

// Cells are counted along the rows: with 4 columns, index 9 is row 2, column 1. The test of cols_
// also keeps the division from having a zero divisor, and an index past the last cell gives an
// empty text.
QString FlexGrid::textArray(int index) const
{
    return cols_ > 0 && index >= 0 ? textMatrix(index / cols_, index % cols_) : QString();
}

void FlexGrid::setTextArray(int index, const QString& text)
{
    if (cols_ > 0 && index >= 0)
        setTextMatrix(index / cols_, index % cols_, text);
}

void FlexGrid::setText(const QString& text)
{
    const QRect t = targetRange();
    // The range is cut to the grid because a grid with no rows or columns still has its current
    // cell at 0, 0.
    for (int r = std::max(t.top(), 0); r <= std::min(t.bottom(), rows_ - 1); ++r)
        for (int c = std::max(t.left(), 0); c <= std::min(t.right(), cols_ - 1); ++c)
            texts_.set(r, c, text);
    refresh();
}

void FlexGrid::clear()
{
    // Only texts go: formats, shape, current cell and selection stay, and clearFormats drops the
    // formats.
    texts_.clear();
    refresh();
}

void FlexGrid::setColumnTexts(int c, int first, int count, std::function<QString(int row)> text)
{
    if (c < 0 || c >= cols_)
        return;
    texts_.setSource(c, first, count, std::move(text));
    refresh();
}

void FlexGrid::clearFormats()
{
    formats_.clear();
    refresh();
}

// Cells are parted by tabs and rows by carriage returns, with none at the end: two rows a, b and
// c, d give a, tab, b, return, c, tab, d.
QString FlexGrid::clip() const
{
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    QString out;
    for (int r = r1; r <= r2; ++r) {
        if (r > r1)
            out += QLatin1Char('\r');
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                out += QLatin1Char('\t');
            out += textMatrix(r, c);
        }
    }
    return out;
}

// Fills the selection from its upper left corner. Text beyond the selection is dropped, and cells
// the text does not reach keep theirs: three rows of three pasted over two rows of two change four
// cells.
void FlexGrid::setClip(const QString& text)
{
    const QList<QStringList> lines = splitClipboardRows(text);
    const int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    const int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
    for (int i = 0; i < lines.size() && r1 + i <= r2; ++i)
        for (int j = 0; j < lines[i].size() && c1 + j <= c2; ++j)
            if (validCell(r1 + i, c1 + j))
                texts_.set(r1 + i, c1 + j, lines[i][j]);
    refresh();
}

// ---------------------------------------------------------------- current cell

void FlexGrid::setRow(int r) { moveCurrent(r, col_, MoveBy::Code); }
void FlexGrid::setCol(int c) { moveCurrent(row_, c, MoveBy::Code); }
void FlexGrid::moveTo(int r, int c) { moveCurrent(r, c, MoveBy::Code); }

// A target outside the grid is ignored before any handler runs. The two kinds of move differ in
// that a user's move scrolls the cell into view, while a move by code does not and leaves out
// onEnterCell as long as held_ is not zero.
void FlexGrid::moveCurrent(int r, int c, MoveBy by)
{
    if (!validCell(r, c))
        return;
    if (r == row_ && c == col_) {
        // Already there, so the cell is neither left nor entered; a wider selection just shrinks
        // to it.
        setSelection(r, c, true);
        if (by == MoveBy::User)
            ensureVisible(r, c);
        return;
    }
    // Taken before the handlers run, so that the comparison at the end is with the selection as it
    // stood when the move began.
    const QRect oldSel(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                       QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    // Set ahead of onLeaveCell so that the target is on record while that handler runs;
    // cellsMovedUp corrects pendRow_ if the target shifts.
    pendRow_ = r;
    pendCol_ = c;
    if (onLeaveCell) {
        // The leave may move the cell the move goes to (cellsMovedUp).
        Cell target{r, c};
        // moving_ points at a local variable, so it must not outlast this block. The rollback puts
        // the earlier pointer back on every way out, which also serves a move started inside
        // another move's leave handler.
        const QScopedValueRollback<Cell*> moving(moving_, &target);
        onLeaveCell();
        r = target.row;
        c = target.col;
    }
    if (!validCell(r, c)) // the handler reshaped the grid
        return;
    if (r == row_ && c == col_) {
        // What the move went to moved onto the cell left: it is entered again there.
        setSelection(r, c, true);
        if (by == MoveBy::User)
            ensureVisible(r, c);
        if (onEnterCell && (by == MoveBy::User || held_ == 0))
            onEnterCell();
        return;
    }
    // The cell left is read only after onLeaveCell, since that handler may itself have moved the
    // current cell.
    prevRow_ = row_;
    prevCol_ = col_;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (by == MoveBy::User)
        ensureVisible(r, c);
    refresh();
    // The current cell and selection are already the new ones when these handlers run. One that
    // moves on changes what the later ones find, and newSel below then shows that last state.
    if (onEnterCell && (by == MoveBy::User || held_ == 0))
        onEnterCell();
    if (onRowColChange)
        onRowColChange();
    const QRect newSel(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                       QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    // Both rectangles have their corners in order, so the same block begun from another corner is
    // no change. A plain step from one single cell to another is a change and is reported.
    if (newSel != oldSel && onSelChange)
        onSelChange();
}

// Tells the grid that the cells of column col below the given row have each moved up by one. A
// move's target or a pressed cell among them follows: with row 4, a target in row 7 becomes 6,
// while one in row 4 or in another column stays.
void FlexGrid::cellsMovedUp(int col, int row)
{
    const auto follow = [&](int& r, int c) {
        if (c == col && r > row)
            --r;
    };
    if (moving_) {
        follow(moving_->row, moving_->col);
        pendRow_ = moving_->row;
    }
    // A press whose commit of the editor closed the gap goes to the cell pressed where it moved.
    if (clicking_ > 0)
        follow(mouseRow_, mouseCol_);
}

// Only the far end of the selection moves; the current cell stays as its anchor. An end outside
// the grid or one already in place returns early, so a drag that stays within a cell does not run
// onSelChange again and again.
void FlexGrid::setSelection(int rs, int cs, bool notify)
{
    if (!validCell(rs, cs))
        return;
    if (rs == rowSel_ && cs == colSel_)
        return;
    rowSel_ = rs;
    colSel_ = cs;
    refresh();
    if (notify && onSelChange)
        onSelChange();
}

void FlexGrid::setRowSel(int r) { setSelection(r, colSel_, true); }
void FlexGrid::setColSel(int c) { setSelection(rowSel_, c, true); }

void FlexGrid::extendSelectionTo(int r, int c)
{
    // Keeps the end among the ordinary cells and cuts back a target one past the last row, as
    // dragTarget can give. Where all rows are fixed the result is rows_, which is no cell, and the
    // check below ends the call.
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, rows_ - 1));
    c = std::clamp(c, fixedCols_, std::max(fixedCols_, cols_ - 1));
    if (!validCell(r, c))
        return;
    ensureVisible(r, c);
    setSelection(r, c, true);
}

// ---------------------------------------------------------------- cell formats

void FlexGrid::setCellBackColor(const QColor& color) { formatTargets([&](CellFormat& f) { f.back = color; }); }
void FlexGrid::setCellForeColor(const QColor& color) { formatTargets([&](CellFormat& f) { f.fore = color; }); }
void FlexGrid::setCellAlignment(Alignment a) { formatTargets([&](CellFormat& f) { f.align = int(a); }); }
void FlexGrid::setCellFontBold(bool bold) { formatTargets([&](CellFormat& f) { f.bold = bold; }); }

void FlexGrid::setCellBackColor(int r, int c, const QColor& color)
{
    formatBlock(r, c, r, c, [&](CellFormat& f) { f.back = color; });
}

void FlexGrid::setCellBackColor(int r1, int c1, int r2, int c2, const QColor& color)
{
    formatBlock(r1, c1, r2, c2, [&](CellFormat& f) { f.back = color; });
}

void FlexGrid::setCellForeColor(int r, int c, const QColor& color)
{
    formatBlock(r, c, r, c, [&](CellFormat& f) { f.fore = color; });
}

void FlexGrid::setCellAlignment(int r, int c, Alignment a)
{
    formatBlock(r, c, r, c, [&](CellFormat& f) { f.align = int(a); });
}

void FlexGrid::setCellFontBold(int r, int c, bool bold)
{
    formatBlock(r, c, r, c, [&](CellFormat& f) { f.bold = bold; });
}

void FlexGrid::setCellFontSize(int r1, int c1, int r2, int c2, qreal points)
{
    // A size of 0 or less is stored as 0, which cellFontSize takes as none set and answers with
    // the grid's font size.
    formatBlock(r1, c1, r2, c2, [&](CellFormat& f) { f.points = float(std::max<qreal>(points, 0.0)); });
}

qreal FlexGrid::cellFontSize(int r, int c) const
{
    const CellFormat* f = validCell(r, c) ? format(r, c) : nullptr;
    return f && f->points > 0.0f ? qreal(f->points) : font().pointSizeF();
}

// The cell's own colour comes first, then the one for fixed or ordinary cells. An invalid colour
// counts as none, so setting one gives the cell the grid's colour back. cellForeColor works the
// same way.
QColor FlexGrid::cellBackColor(int r, int c) const
{
    if (!validCell(r, c))
        return QColor();
    const CellFormat* f = format(r, c);
    return f && f->back.isValid() ? f->back : ((r < fixedRows_ || c < fixedCols_) ? backColorFixed_ : backColor_);
}

QColor FlexGrid::cellForeColor(int r, int c) const
{
    if (!validCell(r, c))
        return QColor();
    const CellFormat* f = format(r, c);
    return f && f->fore.isValid() ? f->fore : ((r < fixedRows_ || c < fixedCols_) ? foreColorFixed_ : foreColor_);
}

// Looks at the cell's format first, then, for a fixed cell only, at the column's fixed alignment,
// and last at the column's alignment. A fixed cell in a column without a fixed alignment thus
// follows the ordinary cells under it.
FlexGrid::Alignment FlexGrid::cellAlignment(int r, int c) const
{
    if (!validCell(r, c))
        return AlignGeneral;
    if (const CellFormat* f = format(r, c); f && f->align >= 0)
        return Alignment(f->align);
    if ((r < fixedRows_ || c < fixedCols_) && fixedAlign_[c] >= 0)
        return Alignment(fixedAlign_[c]);
    return colAlign_[c] >= 0 ? Alignment(colAlign_[c]) : AlignGeneral;
}

bool FlexGrid::cellFontBold(int r, int c) const
{
    const CellFormat* f = validCell(r, c) ? format(r, c) : nullptr;
    return f && f->bold;
}

FlexGrid::Alignment FlexGrid::colAlignment(int c) const
{
    return c >= 0 && c < cols_ && colAlign_[c] >= 0 ? Alignment(colAlign_[c]) : AlignGeneral;
}

void FlexGrid::setColAlignment(int c, Alignment a)
{
    if (c < 0 || c >= cols_)
        return;
    colAlign_[c] = int(a);
    refresh();
}

FlexGrid::Alignment FlexGrid::fixedAlignment(int c) const
{
    if (c < 0 || c >= cols_)
        return AlignGeneral;
    return fixedAlign_[c] >= 0 ? Alignment(fixedAlign_[c]) : colAlignment(c);
}

void FlexGrid::setFixedAlignment(int c, Alignment a)
{
    if (c < 0 || c >= cols_)
        return;
    fixedAlign_[c] = int(a);
    refresh();
}

// ---------------------------------------------------------------- grid-wide looks

void FlexGrid::setBackColor(const QColor& c) { backColor_ = c; refresh(); }
void FlexGrid::setForeColor(const QColor& c) { foreColor_ = c; refresh(); }
void FlexGrid::setBackColorFixed(const QColor& c) { backColorFixed_ = c; refresh(); }
void FlexGrid::setForeColorFixed(const QColor& c) { foreColorFixed_ = c; refresh(); }
void FlexGrid::setBackColorSel(const QColor& c) { backColorSel_ = c; refresh(); }
void FlexGrid::setForeColorSel(const QColor& c) { foreColorSel_ = c; refresh(); }
void FlexGrid::setBackColorBkg(const QColor& c) { backColorBkg_ = c; refresh(); }
void FlexGrid::setGridColor(const QColor& c) { gridColor_ = c; refresh(); }
void FlexGrid::setGridColorFixed(const QColor& c) { gridColorFixed_ = c; refresh(); }
void FlexGrid::setWordWrap(bool on) { wordWrap_ = on; refresh(); }
void FlexGrid::setHighLight(HighLight h) { highLight_ = h; refresh(); }
void FlexGrid::setFocusRect(FocusRect f) { focusRect_ = f; refresh(); }

void FlexGrid::setMergeCells(MergeMode m) { mergeMode_ = m; refresh(); }

bool FlexGrid::mergeRow(int r) const { return r >= 0 && r < rows_ && mergeRows_[r]; }
void FlexGrid::setMergeRow(int r, bool on)
{
    if (r < 0 || r >= rows_)
        return;
    mergeRows_[r] = on;
    refresh();
}

bool FlexGrid::startsShownWhole(int r) const { return r >= 0 && r < rows_ && wholeStartRows_[r]; }
void FlexGrid::setStartsShownWhole(int r, bool on)
{
    if (r < 0 || r >= rows_)
        return;
    wholeStartRows_[r] = on;
    refresh();
}

bool FlexGrid::mergeCol(int c) const { return c >= 0 && c < cols_ && mergeCols_[c]; }
void FlexGrid::setMergeCol(int c, bool on)
{
    if (c < 0 || c >= cols_)
        return;
    mergeCols_[c] = on;
    refresh();
}

// ---------------------------------------------------------------- sorting

void FlexGrid::sort(SortOrder order)
{
    // Whole rows are sorted by the selected columns, the leftmost deciding first. Texts and cell
    // formats travel with their row; row heights, merge flags, the current cell and the selection
    // stay at their row numbers.
    if (order == SortNone || cols_ == 0)
        return;
    int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
    // A selection within one row does not limit the sort, which then takes in all rows below the
    // fixed ones.
    if (r1 == r2) {
        r1 = fixedRows_;
        r2 = rows_ - 1;
    }
    if (r2 <= r1)
        return;
    const int k1 = std::min(col_, colSel_), k2 = std::max(col_, colSel_);
    const bool descending = order == SortGenericDescending || order == SortNumericDescending
        || order == SortStringNoCaseDescending || order == SortStringDescending;
    // Each key cell read and parsed once, not at every comparison.
    struct Key {
        QString text;
        double x = 0.0;
        bool ok = false;
    };
    const bool parsed = order == SortNumericAscending || order == SortNumericDescending
        || order == SortGenericAscending || order == SortGenericDescending;
    const int nKeys = k2 - k1 + 1;
    std::vector<Key> keys(size_t(r2 - r1 + 1) * size_t(nKeys));
    for (int r = r1; r <= r2; ++r)
        for (int k = k1; k <= k2; ++k) {
            // The keys lie row after row: with r1 = 2 and three key columns from column 4, row 3,
            // column 5 is at 1 * 3 + 1 = 4.
            Key& key = keys[size_t(r - r1) * nKeys + (k - k1)];
            key.text = texts_.at(r, k);
            if (parsed)
                key.x = key.text.trimmed().toDouble(&key.ok); // no number counts as 0
        }
    auto compareCell = [&](const Key& a, const Key& b) -> int {
        switch (order) {
        case SortNumericAscending:
        case SortNumericDescending: return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
        case SortGenericAscending:
        case SortGenericDescending:
            if (a.ok && b.ok)
                return a.x < b.x ? -1 : (a.x > b.x ? 1 : 0);
            return a.text.compare(b.text, Qt::CaseInsensitive);
        case SortStringNoCaseAscending:
        case SortStringNoCaseDescending: return a.text.compare(b.text, Qt::CaseInsensitive);
        default: return a.text.compare(b.text, Qt::CaseSensitive);
        }
    };
    // order_[i] will name the row whose contents go to row r1 + i.
    std::vector<int> order_(size_t(r2 - r1 + 1));
    std::iota(order_.begin(), order_.end(), r1);
    // The first key column that differs decides. Rows equal in all of them keep their order in a
    // descending sort too, because the sign of the difference is turned round and not the finished
    // list.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (int k = 0; k < nKeys; ++k) {
            const int d = compareCell(keys[size_t(a - r1) * nKeys + k], keys[size_t(b - r1) * nKeys + k]);
            if (d != 0)
                return descending ? d > 0 : d < 0;
        }
        return false;
    });
    // All rows are lifted out before any text is written back, since a target row may still hold
    // texts waiting to move. With r1 = 3 and order_ 5, 3, 4, row 5 goes to row 3, row 3 to 4 and
    // row 4 to 5.
    std::vector<QString> moved(size_t(r2 - r1 + 1) * cols_);
    std::unordered_map<quint64, CellFormat> movedFormats;
    for (size_t i = 0; i < order_.size(); ++i) {
        const int from = order_[i], to = r1 + int(i);
        for (int c = 0; c < cols_; ++c) {
            moved[i * cols_ + c] = texts_.take(from, c);
            if (const CellFormat* f = format(from, c))
                movedFormats.emplace(key(to, c), *f);
        }
    }
    // The old formats of the sorted rows must go first: merge keeps an entry already present and
    // would leave the moved one behind.
    for (auto it = formats_.begin(); it != formats_.end();) {
        const int r = int(it->first >> 32);
        it = (r >= r1 && r <= r2) ? formats_.erase(it) : std::next(it);
    }
    formats_.merge(movedFormats);
    for (size_t i = 0; i < order_.size(); ++i)
        for (int c = 0; c < cols_; ++c)
            texts_.set(r1 + int(i), c, std::move(moved[i * cols_ + c]));
    refresh();
}

// ---------------------------------------------------------------- mouse and keys

namespace {
// Raises the count while a mouse handler runs and lowers it on every way out; cellsMovedUp follows
// the pressed cell only while it is above zero. It is a count because one handler can run inside
// another. A copy would lower it once too often, so copying is barred.
struct ClickHandled {
    explicit ClickHandled(int& depth) : depth(depth) { ++depth; }
    ~ClickHandled() { --depth; }
    ClickHandled(const ClickHandled&) = delete;
    ClickHandled& operator=(const ClickHandled&) = delete;
    int& depth;
};
} // namespace

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    // Counted before the editor's commit below, so that cellsMovedUp can correct mouseRow_ during
    // it.
    const ClickHandled handled(clicking_);
    const QPoint pos = e->position().toPoint();
    mouseRow_ = hitRow(pos.y());
    mouseCol_ = hitCol(pos.x());
    setFocus(Qt::MouseFocusReason);
    // An editor open over another cell is committed first, as Enter would; then the press acts.
    if (cellEditor_)
        cellEditor_->gridPressed(mouseRow_, mouseCol_);
    pressedLeft_ = e->button() == Qt::LeftButton;
    // Unlike pressedLeft_, this lasts through the release, so that a double-click can tell whether
    // the first press was a left one.
    firstPressLeft_ = pressedLeft_;
    if (pressedLeft_) {
        // Noted after the commit, so the release and a double-click act on the cell where it now
        // stands.
        pressedRow_ = mouseRow_;
        pressedCol_ = mouseCol_;
    }
    const bool onCell = mouseRow_ >= 0 && mouseCol_ >= 0;
    const bool headingRow = mouseRow_ < fixedRows_, headingCol = mouseCol_ < fixedCols_;
    if (pressedLeft_ && onCell && !headingRow && !headingCol) {
        if (e->modifiers() & Qt::ShiftModifier)
            extendSelectionTo(mouseRow_, mouseCol_);
        else
            moveCurrent(mouseRow_, mouseCol_, MoveBy::User);
        drag_ = Drag::Cells;
    } else if (pressedLeft_ && onCell && allowBigSelection_ && rows_ > fixedRows_ && cols_ > fixedCols_) {
        // A heading selects what lies under or beside it, without scrolling.
        const int r = headingRow ? fixedRows_ : mouseRow_;
        const int c = headingCol ? fixedCols_ : mouseCol_;
        moveCurrent(r, c, MoveBy::Code);
        // A press on the heading of column 3 makes the first ordinary cell of that column current
        // and selects down to the last row. The corner, a heading both ways, selects all ordinary
        // cells and starts no drag.
        setSelection(headingRow ? rows_ - 1 : r, headingCol ? cols_ - 1 : c, true);
        drag_ = headingRow && headingCol ? Drag::None : (headingRow ? Drag::Columns : Drag::Rows);
    }
    // Runs after the move, so the handler finds the pressed cell already current.
    if (onMouseDown)
        onMouseDown(e->button(), e->modifiers(), pos);
    e->accept();
}

// Turns a pointer position, also one outside the view, into a column (x) and row (y). The position
// is first cut to the view to find a cell, then taken one cell beyond an edge it has crossed: with
// topRow_ at 12, a pointer over the headings gives row 11. The result can lie one past the last
// row or column, so callers clamp it.
QPoint FlexGrid::dragTarget(const QPoint& pos) const
{
    const QSize vs = viewSize();
    int r = hitRow(std::clamp(pos.y(), 0, std::max(vs.height() - 1, 0)));
    int c = hitCol(std::clamp(pos.x(), 0, std::max(vs.width() - 1, 0)));
    if (r < 0)
        r = rows_ - 1; // below the last row
    if (c < 0)
        c = cols_ - 1;
    if (pos.y() >= vs.height())
        ++r; // past the bottom edge: one more row, which scrolls
    else if (pos.y() < fixedHeightPx() && topRow_ > fixedRows_)
        r = topRow_ - 1;
    if (pos.x() >= vs.width())
        ++c;
    else if (pos.x() < fixedWidthPx() && leftCol_ > fixedCols_)
        c = leftCol_ - 1;
    return QPoint(c, r);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    mouseRow_ = hitRow(pos.y());
    mouseCol_ = hitCol(pos.x());
    // The button is checked as well as drag_, so that a release this grid did not get leaves no
    // drag going.
    if (drag_ != Drag::None && (e->buttons() & Qt::LeftButton)) {
        // A drag over cells scrolls through extendSelectionTo. A drag along headings keeps the
        // selection running to the last row or column, changes only the other coordinate and does
        // not scroll.
        const QPoint t = dragTarget(pos);
        if (drag_ == Drag::Cells)
            extendSelectionTo(t.y(), t.x());
        else if (drag_ == Drag::Columns)
            setSelection(rows_ - 1, std::clamp(t.x(), fixedCols_, cols_ - 1), true);
        else
            setSelection(std::clamp(t.y(), fixedRows_, rows_ - 1), cols_ - 1, true);
    }
    e->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const ClickHandled handled(clicking_);
    const QPoint pos = e->position().toPoint();
    const bool leftClick = e->button() == Qt::LeftButton && pressedLeft_;
    // A click belongs to the cell it went down on: the press may have scrolled another row
    // under the pointer.
    mouseRow_ = leftClick ? pressedRow_ : hitRow(pos.y());
    mouseCol_ = leftClick ? pressedCol_ : hitCol(pos.x());
    // Ended before the handlers run, so that a move arriving during one of them does not go on
    // selecting.
    drag_ = Drag::None;
    if (onMouseUp)
        onMouseUp(e->button(), e->modifiers(), pos);
    // Comes after onMouseUp, and wherever the button is let go, even away from the cell pressed.
    if (leftClick && onClick)
        onClick();
    pressedLeft_ = false;
    e->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const ClickHandled handled(clicking_);
    // The double-click stands for the second press: it, and the release that follows, act on
    // the cell the first press went down on, which that press may have scrolled away from
    // under the pointer.
    const bool secondLeft = e->button() == Qt::LeftButton && firstPressLeft_;
    const QPoint pos = e->position().toPoint();
    mouseRow_ = secondLeft ? pressedRow_ : hitRow(pos.y());
    mouseCol_ = secondLeft ? pressedCol_ : hitCol(pos.x());
    // The release between the two presses cleared this. Set again, it makes the second release a
    // click too, so a left double-click runs onClick, onDblClick and onClick once more.
    pressedLeft_ = e->button() == Qt::LeftButton;
    if (pressedLeft_) {
        pressedRow_ = mouseRow_;
        pressedCol_ = mouseCol_;
    }
    if (pressedLeft_ && onDblClick)
        onDblClick();
    e->accept();
}

bool FlexGrid::event(QEvent* e)
{
    if (e->type() == QEvent::FontChange)
        layoutChanged(); // default row heights follow the font
    if (e->type() == QEvent::ContextMenu && gridMenuEvent(*this, e))
        return true;
    // Tab would otherwise move the focus before the window sees it.
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Called directly and reported as handled, so that Qt's own focus step does not
            // follow; keyPressEvent moves the focus itself once onKeyPress has run.
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Ctrl+PgUp and Ctrl+PgDn move between the pages the grid stands on.
    if ((mods & Qt::ControlModifier) && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        e->ignore();
        return;
    }
    e->accept();
    if (onKeyDown) {
        // The handler can change key: 0 ends the handling here, and another code steers the
        // navigation below. gridMenuEvent and keyPressCode still get the event as it came.
        onKeyDown(key, mods);
        if (key == 0)
            return;
    }
    if (gridMenuEvent(*this, e))
        return;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // With Shift the step starts from the selection's far end, otherwise from the current cell, so
    // repeated Shift+Down widens the selection row by row.
    const int fromR = shift ? rowSel_ : row_, fromC = shift ? colSel_ : col_;
    int toR = fromR, toC = fromC;
    int page = std::max(1, verticalScrollBar()->pageStep());
    bool nav = true;
    switch (key) {
    case Qt::Key_Up: --toR; break;
    case Qt::Key_Down: ++toR; break;
    case Qt::Key_Left: --toC; break;
    case Qt::Key_Right: ++toC; break;
    case Qt::Key_PageUp: toR -= page; break;
    case Qt::Key_PageDown: toR += page; break;
    case Qt::Key_Home: toC = fixedCols_; if (ctrl) toR = fixedRows_; break;
    case Qt::Key_End: toC = cols_ - 1; if (ctrl) toR = rows_ - 1; break;
    default: nav = false; break;
    }
    if (nav) {
        // A step past an edge stops at the first or last ordinary cell: with one fixed row, a page
        // of 20 up from row 5 gives -15 and so row 1.
        toR = std::clamp(toR, fixedRows_, std::max(fixedRows_, rows_ - 1));
        toC = std::clamp(toC, fixedCols_, std::max(fixedCols_, cols_ - 1));
        if (shift)
            extendSelectionTo(toR, toC);
        else
            moveCurrent(toR, toC, MoveBy::User);
        return;
    }
    // Tab and Escape get their ASCII codes here and other keys theirs from keyPressCode. A 0 means
    // no character: the accept above is taken back and Qt offers the key to the parent.
    int ascii = 0;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: ascii = 9; break;
    case Qt::Key_Escape: ascii = 27; break;
    default: ascii = keyPressCode(e); break;
    }
    if (ascii == 0) {
        e->ignore();
        return;
    }
    if (onKeyPress)
        onKeyPress(ascii);
    // The focus leaves only after the handler has had the Tab, backwards for Shift+Tab.
    if (ascii == 9)
        focusNextPrevChild(!(key == Qt::Key_Backtab || shift));
}

void FlexGrid::pressRightOn(int row, int col)
{
    // Acts as a right press on the given cell without a pointer: the handler gets the cell's
    // centre, less the viewport's position, to match the positions mouse events give. The current
    // cell and selection stay as they are.
    mouseRow_ = row;
    mouseCol_ = col;
    if (onMouseDown)
        onMouseDown(Qt::RightButton, Qt::NoModifier, cellRect(row, col).center() - viewport()->pos());
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Drawn again so that whatever depends on the focus is up to date; focusOutEvent does the
    // same.
    refresh();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    refresh();
}

} // namespace platform
