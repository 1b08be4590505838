#include "platform/FlexGrid.h"

#include "platform/CellEditor.h"
#include "platform/Clipboard.h"
#include "platform/GridMenuKeys.h"
#include "platform/Keys.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace platform {

namespace {

int pxX(int twips) { return twipsToPixelsX(twips); }
int pxY(int twips) { return twipsToPixelsY(twips); }
int twX(int px) { return int(std::lround(pixelsToTwipsX(px))); }
int twY(int px) { return int(std::lround(pixelsToTwipsY(px))); }

constexpr int DefaultColWidthPx = 64; // 960 twips, the classic default
constexpr int TextPadX = 2;

bool looksNumeric(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// Fits cell texts to their room in one font (platform/TextFit.h). Widths are first summed
// from the advances of the characters, so that a screenful is fitted without laying out every
// text twice; only a text too close to call, or one being cut, is laid out.
class TextFitter {
public:
    explicit TextFitter(const QFont& font) : font_(font), exact_(font), metrics_(font)
    {
        std::fill(std::begin(advance_), std::end(advance_), -1.0);
    }

    // On one line.
    QString fitted(const QString& text, int width)
    {
        if (surelyFits(text, width))
            return text;
        return fitCellText(text, width, [this](const QString& t) { return exact_.horizontalAdvance(t); },
                           [this](const QString& t) { return summedWidth(t); });
    }

    // As a cell shows it: on one line, or, in a grid that wraps its texts, wrapped, but for a
    // number, which stands on one line (a line of it would read as another number).
    struct Fitted {
        QString text;
        bool wrapped;
    };
    Fitted fittedCell(const QString& text, QSize room, bool wrap)
    {
        if (wrap && !parseNumber(text))
            return {fittedWrapped(text, room), true};
        return {fitted(text, room.width()), false};
    }

    // Wrapped over lines as the painter wraps it: whole where its lines fit the height, else
    // the lines that fit, the last of them ending in "…".
    QString fittedWrapped(const QString& text, QSize room)
    {
        const auto height = [&](const QString& t) {
            return exact_.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, t).height();
        };
        if (height(text) <= room.height())
            return text;
        QTextLayout layout(text, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // Whole lines up to the one that is cut, which takes all that follows it.
        for (qsizetype cut = lines.size() - 2; cut >= 0; --cut) {
            QStringList shown = lines.mid(0, cut);
            shown << elideText(text.mid(layout.lineAt(int(cut)).textStart()).trimmed(), room.width(),
                               [this](const QString& t) { return exact_.horizontalAdvance(t); },
                               [this](const QString& t) { return summedWidth(t); });
            const QString joined = shown.join(QLatin1Char('\n'));
            if (cut == 0 || height(joined) <= room.height())
                return joined;
        }
        return fitted(text, room.width());
    }

private:
    qreal advance(QChar ch)
    {
        const ushort u = ch.unicode();
        if (u >= std::size(advance_))
            return metrics_.horizontalAdvance(ch);
        if (advance_[u] < 0)
            advance_[u] = metrics_.horizontalAdvance(ch);
        return advance_[u];
    }
    qreal summedWidth(const QString& text)
    {
        qreal w = 0;
        for (QChar ch : text)
            w += advance(ch);
        return w;
    }
    // Sure to fit, kerning and rounding allowed for: a pixel to spare.
    bool surelyFits(const QString& text, int width)
    {
        qreal w = 0;
        for (QChar ch : text) {
            if (ch.unicode() >= std::size(advance_))
                return false;
            w += advance(ch);
        }
        return w + 1.0 <= width;
    }

    QFont font_;
    QFontMetrics exact_;
    QFontMetricsF metrics_;
    qreal advance_[128];
};

int qtAlignment(int a)
{
    int h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (a / 3) {
    case 0: h = Qt::AlignLeft; break;
    case 1: h = Qt::AlignHCenter; break;
    default: h = Qt::AlignRight; break;
    }
    switch (a % 3) {
    case 0: v = Qt::AlignTop; break;
    case 1: v = Qt::AlignVCenter; break;
    default: v = Qt::AlignBottom; break;
    }
    return h | v;
}

// Rows and columns share their arithmetic: an axis has `fixed` frozen entries at its start,
// then scrolling entries shown from `first` on; size(i) is the pixel size of entry i.

template <class Size>
int fixedExtent(int fixed, Size size)
{
    int e = 0;
    for (int i = 0; i < fixed; ++i)
        e += size(i);
    return e;
}

// Position of entry i in the cell area (negative when scrolled out before the start).
template <class Size>
int axisPos(int i, int fixed, int first, Size size)
{
    if (i < fixed)
        return fixedExtent(i, size);
    int p = fixedExtent(fixed, size);
    if (i >= first) {
        for (int k = first; k < i; ++k)
            p += size(k);
    } else {
        for (int k = i; k < first; ++k)
            p -= size(k);
    }
    return p;
}

// Entry under position p, or -1.
template <class Size>
int axisHit(int p, int fixed, int first, int count, int limit, Size size)
{
    if (p < 0)
        return -1;
    int acc = 0;
    for (int i = 0; i < fixed; ++i) {
        acc += size(i);
        if (p < acc)
            return i;
    }
    for (int i = first; i < count && acc < limit; ++i) {
        acc += size(i);
        if (p < acc)
            return i;
    }
    return -1;
}

// The last `first` that still fills the view: the last entry then ends at the far edge.
template <class Size>
int axisMaxFirst(int count, int fixed, int avail, Size size)
{
    int first = count - 1, acc = 0;
    for (int i = count - 1; i >= fixed; --i) {
        acc += size(i);
        if (acc > avail)
            break;
        first = i;
    }
    return std::max(first, fixed);
}

// The `first` that brings entry i into a view of `avail` pixels with the least movement. An
// entry that shows all but its last pixel, the grid line drawn along its far edge, reads as
// whole and stays where it is.
template <class Size>
int axisReveal(int i, int fixed, int first, int avail, Size size)
{
    if (i < fixed || avail <= 0)
        return first;
    if (i < first)
        return i;
    int acc = 0;
    for (int k = first; k <= i; ++k)
        acc += size(k);
    if (acc - std::min(size(i), 1) <= avail)
        return first;
    int f = i;
    acc = size(i);
    while (f - 1 >= fixed && acc + size(f - 1) <= avail)
        acc += size(--f);
    return f;
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    texts_.reshape(rows_, cols_);
    colWidthTw_.assign(cols_, -1);
    colAlign_.assign(cols_, -1);
    fixedAlign_.assign(cols_, -1);
    mergeCols_.assign(cols_, 0);
    rowHeightTw_.assign(rows_, -1);
    mergeRows_.assign(rows_, 0);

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
    viewport()->setMouseTracking(true);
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
    if (formats_.empty())
        return nullptr;
    auto it = formats_.find(key(r, c));
    return it == formats_.end() ? nullptr : &it->second;
}

FlexGrid::CellFormat& FlexGrid::formatRef(int r, int c) { return formats_[key(r, c)]; }

void FlexGrid::dropEmptyFormat(int r, int c)
{
    auto it = formats_.find(key(r, c));
    if (it != formats_.end() && it->second.empty())
        formats_.erase(it);
}

QRect FlexGrid::targetRange() const
{
    if (fillStyle_ == FillRepeat)
        return QRect(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                     QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    return QRect(col_, row_, 1, 1);
}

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
    for (auto it = formats_.begin(); it != formats_.end();) {
        const int r = int(it->first >> 32), c = int(it->first & 0xffffffffu);
        if (r >= newRows || c >= newCols)
            it = formats_.erase(it);
        else
            ++it;
    }
    rowHeightTw_.resize(newRows, -1);
    mergeRows_.resize(newRows, 0);
    colWidthTw_.resize(newCols, -1);
    colAlign_.resize(newCols, -1);
    fixedAlign_.resize(newCols, -1);
    mergeCols_.resize(newCols, 0);
    rows_ = newRows;
    cols_ = newCols;
    fixedRows_ = std::min(fixedRows_, rows_);
    fixedCols_ = std::min(fixedCols_, cols_);
    auto clampTo = [](int v, int n) { return std::clamp(v, 0, std::max(n - 1, 0)); };
    row_ = clampTo(row_, rows_);
    col_ = clampTo(col_, cols_);
    rowSel_ = clampTo(rowSel_, rows_);
    colSel_ = clampTo(colSel_, cols_);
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
    if (index < 0)
        index = rows_;
    if (index > rows_)
        return;
    const QStringList parts = item.split(QLatin1Char('\t'));
    texts_.insertRow(index);
    for (int c = 0; c < cols_ && c < parts.size(); ++c)
        texts_.set(index, c, parts[c]);
    rowHeightTw_.insert(rowHeightTw_.begin() + index, -1);
    mergeRows_.insert(mergeRows_.begin() + index, 0);
    shiftFormats(index, +1);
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
    shiftFormats(index, -1);
    --rows_;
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

QString FlexGrid::shownText(int r, int c) const
{
    if (!validCell(r, c))
        return QString();
    const CellFormat* f = format(r, c);
    QFont cellFont = font();
    cellFont.setBold(f && f->bold);
    if (f && f->points > 0.0f)
        cellFont.setPointSizeF(f->points);
    // The room the painting gives it: the cell, or the run of cells its text is merged over.
    const QString t = texts_.at(r, c);
    const CellRun run = mergedRun(r, c, t);
    int width = 0, height = 0;
    for (int k = run.c1; k <= run.c2; ++k)
        width += colWidthPx(k);
    for (int k = run.r1; k <= run.r2; ++k)
        height += rowHeightPx(k);
    TextFitter fitter(cellFont);
    const QSize room(width - 2 * TextPadX, height - 3);
    return fitter.fittedCell(t, room, wordWrap_).text;
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    if (!validCell(r, c))
        return;
    texts_.set(r, c, text);
    refresh();
}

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
    for (int r = std::max(t.top(), 0); r <= std::min(t.bottom(), rows_ - 1); ++r)
        for (int c = std::max(t.left(), 0); c <= std::min(t.right(), cols_ - 1); ++c)
            texts_.set(r, c, text);
    refresh();
}

void FlexGrid::clear()
{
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

void FlexGrid::moveCurrent(int r, int c, MoveBy by)
{
    if (!validCell(r, c))
        return;
    if (r == row_ && c == col_) {
        setSelection(r, c, true);
        if (by == MoveBy::User)
            ensureVisible(r, c);
        return;
    }
    const QRect oldSel(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                       QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    pendRow_ = r;
    pendCol_ = c;
    if (onLeaveCell)
        onLeaveCell();
    if (!validCell(r, c)) // the handler reshaped the grid
        return;
    prevRow_ = row_;
    prevCol_ = col_;
    row_ = rowSel_ = r;
    col_ = colSel_ = c;
    if (by == MoveBy::User)
        ensureVisible(r, c);
    refresh();
    if (onEnterCell)
        onEnterCell();
    if (onRowColChange)
        onRowColChange();
    const QRect newSel(QPoint(std::min(col_, colSel_), std::min(row_, rowSel_)),
                       QPoint(std::max(col_, colSel_), std::max(row_, rowSel_)));
    if (newSel != oldSel && onSelChange)
        onSelChange();
}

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
    r = std::clamp(r, fixedRows_, std::max(fixedRows_, rows_ - 1));
    c = std::clamp(c, fixedCols_, std::max(fixedCols_, cols_ - 1));
    if (!validCell(r, c))
        return;
    ensureVisible(r, c);
    setSelection(r, c, true);
}

// ---------------------------------------------------------------- scrolling

void FlexGrid::setTopRow(int r) { scrollTo(r, leftCol_); }
void FlexGrid::setLeftCol(int c) { scrollTo(topRow_, c); }

void FlexGrid::scrollTo(int top, int left)
{
    top = std::clamp(top, fixedRows_, std::max(fixedRows_, maxTopRow()));
    left = std::clamp(left, fixedCols_, std::max(fixedCols_, maxLeftCol()));
    if (top == topRow_ && left == leftCol_)
        return;
    topRow_ = top;
    leftCol_ = left;
    ++syncingBars_;
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    --syncingBars_;
    refresh();
    if (cellEditor_)
        cellEditor_->gridScrolled();
    if (onScroll)
        onScroll();
}

void FlexGrid::scrollContentsBy(int, int)
{
    if (syncingBars_)
        return;
    scrollTo(fixedRows_ + verticalScrollBar()->value(), fixedCols_ + horizontalScrollBar()->value());
}

void FlexGrid::setScrollBars(ScrollBars s)
{
    scrollBars_ = s;
    layoutChanged();
}

QSize FlexGrid::viewSize() const
{
    const QRect cr = contentsRect();
    int w = cr.width(), h = cr.height();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        w -= verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        h -= horizontalScrollBar()->sizeHint().height();
    return QSize(std::max(w, 0), std::max(h, 0));
}

QPoint FlexGrid::viewOffset() const { return contentsRect().topLeft(); }

int FlexGrid::maxTopRow() const
{
    return axisMaxFirst(rows_, fixedRows_, viewSize().height() - fixedHeightPx(), [this](int r) { return rowHeightPx(r); });
}

int FlexGrid::maxLeftCol() const
{
    return axisMaxFirst(cols_, fixedCols_, viewSize().width() - fixedWidthPx(), [this](int c) { return colWidthPx(c); });
}

QPoint FlexGrid::revealingFirsts(int r, int c) const
{
    const QSize vs = viewSize();
    return QPoint(axisReveal(c, fixedCols_, leftCol_, vs.width() - fixedWidthPx(), [this](int i) { return colWidthPx(i); }),
                  axisReveal(r, fixedRows_, topRow_, vs.height() - fixedHeightPx(), [this](int i) { return rowHeightPx(i); }));
}

void FlexGrid::ensureVisible(int r, int c)
{
    const QPoint firsts = revealingFirsts(r, c);
    scrollTo(firsts.y(), firsts.x());
}

bool FlexGrid::rowIsVisible(int r) const
{
    if (r < 0 || r >= rows_)
        return false;
    const int y = rowY(r);
    return y + rowHeightPx(r) > 0 && y < viewSize().height() && (r < fixedRows_ || r >= topRow_);
}

bool FlexGrid::cellIsInView(int r, int c) const
{
    return validCell(r, c) && revealingFirsts(r, c) == QPoint(leftCol_, topRow_);
}

bool FlexGrid::clickIsAwayFromCurrentCell() const
{
    const bool onCell = pressedRow_ >= fixedRows_ && pressedCol_ >= fixedCols_;
    return !onCell && !cellIsInView(row_, col_);
}

bool FlexGrid::colIsVisible(int c) const
{
    if (c < 0 || c >= cols_)
        return false;
    const int x = colX(c);
    return x + colWidthPx(c) > 0 && x < viewSize().width() && (c < fixedCols_ || c >= leftCol_);
}

void FlexGrid::layoutChanged()
{
    updateScrollBars();
    refresh();
}

void FlexGrid::updateScrollBars()
{
    if (!redraw_)
        return;
    const QRect cr = contentsRect();
    const int vExt = verticalScrollBar()->sizeHint().width();
    const int hExt = horizontalScrollBar()->sizeHint().height();
    long long totalH = 0, totalW = 0;
    // Rows of the default height, most of a long grid, measured once.
    const int defaultH = rowHeightTw_.empty() ? 0 : std::max(defaultRowHeightPx(), pxY(rowHeightMinTwips_));
    for (int r = 0; r < rows_; ++r)
        totalH += rowHeightTw_[r] < 0 && defaultH > 0 ? defaultH : rowHeightPx(r);
    for (int c = 0; c < cols_; ++c)
        totalW += colWidthPx(c);
    const bool allowV = scrollBars_ == ScrollBarsVertical || scrollBars_ == ScrollBarsBoth;
    const bool allowH = scrollBars_ == ScrollBarsHorizontal || scrollBars_ == ScrollBarsBoth;
    bool needV = false, needH = false;
    for (int pass = 0; pass < 2; ++pass) {
        needV = allowV && rows_ > fixedRows_ && totalH > cr.height() - (needH ? hExt : 0);
        needH = allowH && cols_ > fixedCols_ && totalW > cr.width() - (needV ? vExt : 0);
    }
    ++syncingBars_;
    setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int maxTop = maxTopRow(), maxLeft = maxLeftCol();
    int visRows = 0, acc = fixedHeightPx();
    for (int r = topRow_; r < rows_ && acc + rowHeightPx(r) <= viewSize().height(); ++r, ++visRows)
        acc += rowHeightPx(r);
    int visCols = 0;
    acc = fixedWidthPx();
    for (int c = leftCol_; c < cols_ && acc + colWidthPx(c) <= viewSize().width(); ++c, ++visCols)
        acc += colWidthPx(c);
    verticalScrollBar()->setRange(0, std::max(0, maxTop - fixedRows_));
    verticalScrollBar()->setPageStep(std::max(1, visRows));
    horizontalScrollBar()->setRange(0, std::max(0, maxLeft - fixedCols_));
    horizontalScrollBar()->setPageStep(std::max(1, visCols));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    --syncingBars_;
    if (topRow_ > std::max(maxTop, fixedRows_) || leftCol_ > std::max(maxLeft, fixedCols_))
        scrollTo(topRow_, leftCol_); // a larger view shows more: clamp, and tell the window
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void FlexGrid::setRedraw(bool on)
{
    if (redraw_ == on)
        return;
    redraw_ = on;
    if (on)
        layoutChanged();
}

void FlexGrid::refresh()
{
    if (redraw_)
        viewport()->update();
}

// ---------------------------------------------------------------- sizes

int FlexGrid::defaultRowHeightPx() const { return fontMetrics().height() + 4; }

int FlexGrid::colWidthPx(int c) const
{
    const int tw = colWidthTw_[c];
    return tw < 0 ? DefaultColWidthPx : pxX(tw);
}

int FlexGrid::rowHeightPx(int r) const
{
    const int tw = rowHeightTw_[r];
    const int h = tw < 0 ? defaultRowHeightPx() : pxY(tw);
    return h > 0 ? std::max(h, pxY(rowHeightMinTwips_)) : 0;
}

int FlexGrid::colWidth(int c) const
{
    if (c < 0 || c >= cols_)
        return -1;
    return colWidthTw_[c] < 0 ? twX(DefaultColWidthPx) : colWidthTw_[c];
}

void FlexGrid::setColWidth(int c, int twips)
{
    if (c < 0 || c >= cols_)
        return;
    colWidthTw_[c] = twips < 0 ? -1 : twips;
    layoutChanged();
}

int FlexGrid::rowHeight(int r) const
{
    if (r < 0 || r >= rows_)
        return -1;
    return rowHeightTw_[r] < 0 ? twY(rowHeightPx(r)) : std::max(rowHeightTw_[r], rowHeightTw_[r] > 0 ? rowHeightMinTwips_ : 0);
}

void FlexGrid::setRowHeight(int r, int twips)
{
    if (r < 0 || r >= rows_)
        return;
    rowHeightTw_[r] = twips < 0 ? -1 : twips;
    layoutChanged();
}

void FlexGrid::setRowHeightMin(int twips)
{
    rowHeightMinTwips_ = std::max(twips, 0);
    layoutChanged();
}

int FlexGrid::fixedWidthPx() const
{
    return fixedExtent(fixedCols_, [this](int c) { return colWidthPx(c); });
}

int FlexGrid::fixedHeightPx() const
{
    return fixedExtent(fixedRows_, [this](int r) { return rowHeightPx(r); });
}

int FlexGrid::colX(int c) const
{
    return axisPos(c, fixedCols_, leftCol_, [this](int i) { return colWidthPx(i); });
}

int FlexGrid::rowY(int r) const
{
    return axisPos(r, fixedRows_, topRow_, [this](int i) { return rowHeightPx(i); });
}

int FlexGrid::colPos(int c) const { return c >= 0 && c < cols_ ? twX(colX(c)) : -1; }
int FlexGrid::rowPos(int r) const { return r >= 0 && r < rows_ ? twY(rowY(r)) : -1; }

int FlexGrid::hitRow(int y) const
{
    return axisHit(y, fixedRows_, topRow_, rows_, viewSize().height(), [this](int i) { return rowHeightPx(i); });
}

int FlexGrid::hitCol(int x) const
{
    return axisHit(x, fixedCols_, leftCol_, cols_, viewSize().width(), [this](int i) { return colWidthPx(i); });
}

QRect FlexGrid::cellRect(int r, int c) const
{
    if (!validCell(r, c))
        return QRect();
    return QRect(colX(c), rowY(r), colWidthPx(c), rowHeightPx(r)).translated(viewOffset());
}

int FlexGrid::cellLeft()
{
    ensureVisible(row_, col_);
    return twX(cellRect(row_, col_).x());
}

int FlexGrid::cellTop()
{
    ensureVisible(row_, col_);
    return twY(cellRect(row_, col_).y());
}

int FlexGrid::cellWidth()
{
    ensureVisible(row_, col_);
    return validCell(row_, col_) ? twX(colWidthPx(col_)) : 0;
}

int FlexGrid::cellHeight()
{
    ensureVisible(row_, col_);
    return validCell(row_, col_) ? twY(rowHeightPx(row_)) : 0;
}

void FlexGrid::placeEditor(QWidget* editor, EditorFit fit)
{
    if (!editor || !validCell(row_, col_))
        return;
    ensureVisible(row_, col_);
    const QRect cell = cellRect(row_, col_);
    QWidget* host = editor->parentWidget();
    QPoint topLeft;
    if (!host)
        topLeft = mapToGlobal(cell.topLeft());
    else if (host->isAncestorOf(this))
        topLeft = mapTo(host, cell.topLeft());
    else
        topLeft = host->mapFromGlobal(mapToGlobal(cell.topLeft()));
    switch (fit) {
    case FitCell: editor->setGeometry(QRect(topLeft, cell.size())); break;
    case FitWidth: editor->setGeometry(topLeft.x(), topLeft.y(), cell.width(), editor->height()); break;
    case FitPosition: editor->move(topLeft); break;
    }
    editor->show();
    editor->raise();
}

void FlexGrid::presentEditor(QLineEdit* editor, const QString& text)
{
    routeGridMenuKeys(editor);
    editor->show();
    editor->raise();
    // Not while the window is hidden: a hidden box with the focus would take what is typed.
    if (editor->isVisible())
        editor->setFocus();
    editor->setText(text);
    // Selected from its end back to its start, so that the cursor stands at the start and a
    // number too long for the box shows its sign and first digits, not its tail.
    editor->setSelection(int(text.size()), -int(text.size()));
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
    formatBlock(r1, c1, r2, c2, [&](CellFormat& f) { f.points = float(std::max<qreal>(points, 0.0)); });
}

qreal FlexGrid::cellFontSize(int r, int c) const
{
    const CellFormat* f = validCell(r, c) ? format(r, c) : nullptr;
    return f && f->points > 0.0f ? qreal(f->points) : font().pointSizeF();
}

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
    if (order == SortNone || cols_ == 0)
        return;
    int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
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
    std::vector<int> order_(size_t(r2 - r1 + 1));
    std::iota(order_.begin(), order_.end(), r1);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (int k = 0; k < nKeys; ++k) {
            const int d = compareCell(keys[size_t(a - r1) * nKeys + k], keys[size_t(b - r1) * nKeys + k]);
            if (d != 0)
                return descending ? d > 0 : d < 0;
        }
        return false;
    });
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

// ---------------------------------------------------------------- painting

void FlexGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QRect vr = viewport()->rect();
    p.fillRect(vr, backColorBkg_);
    std::vector<int> fixedR, scrollR, fixedC, scrollC;
    int acc = 0;
    for (int r = 0; r < fixedRows_ && acc < vr.height(); ++r) {
        fixedR.push_back(r);
        acc += rowHeightPx(r);
    }
    for (int r = topRow_; r < rows_ && acc < vr.height(); ++r) {
        scrollR.push_back(r);
        acc += rowHeightPx(r);
    }
    acc = 0;
    for (int c = 0; c < fixedCols_ && acc < vr.width(); ++c) {
        fixedC.push_back(c);
        acc += colWidthPx(c);
    }
    for (int c = leftCol_; c < cols_ && acc < vr.width(); ++c) {
        scrollC.push_back(c);
        acc += colWidthPx(c);
    }
    const int fw = fixedWidthPx(), fh = fixedHeightPx();
    p.setClipRect(QRect(fw, fh, vr.width() - fw, vr.height() - fh));
    drawCells(p, scrollR, scrollC);
    p.setClipRect(QRect(fw, 0, vr.width() - fw, fh));
    drawCells(p, fixedR, scrollC);
    p.setClipRect(QRect(0, fh, fw, vr.height() - fh));
    drawCells(p, scrollR, fixedC);
    p.setClipRect(QRect(0, 0, fw, fh));
    drawCells(p, fixedR, fixedC);
}

FlexGrid::CellRun FlexGrid::mergedRun(int r, int c, const QString& t) const
{
    CellRun run{r, c, r, c};
    if (mergeMode_ == MergeNever || t.isEmpty())
        return run;
    const bool fixedCol = c < fixedCols_, fixedRow = r < fixedRows_;
    const int cLo = fixedCol ? 0 : fixedCols_, cHi = fixedCol ? fixedCols_ - 1 : cols_ - 1;
    const int rLo = fixedRow ? 0 : fixedRows_, rHi = fixedRow ? fixedRows_ - 1 : rows_ - 1;
    if (mergeRow(r)) {
        while (run.c1 - 1 >= cLo && texts_.at(r, run.c1 - 1) == t)
            --run.c1;
        while (run.c2 + 1 <= cHi && texts_.at(r, run.c2 + 1) == t)
            ++run.c2;
    } else if (mergeCol(c)) {
        while (run.r1 - 1 >= rLo && texts_.at(run.r1 - 1, c) == t)
            --run.r1;
        while (run.r2 + 1 <= rHi && texts_.at(run.r2 + 1, c) == t)
            ++run.r2;
    }
    return run;
}

void FlexGrid::drawCells(QPainter& p, const std::vector<int>& rowList, const std::vector<int>& colList)
{
    if (rowList.empty() || colList.empty())
        return;
    const QRect band = p.clipBoundingRect().toAlignedRect();
    const int sr1 = std::min(row_, rowSel_), sr2 = std::max(row_, rowSel_);
    const int sc1 = std::min(col_, colSel_), sc2 = std::max(col_, colSel_);
    const bool multiSel = sr1 != sr2 || sc1 != sc2;
    const bool showSel = multiSel
        && (highLight_ == HighLightAlways || (highLight_ == HighLightWithFocus && hasFocus()));
    // Each face with the fitter of its texts, made when first needed.
    struct Face {
        QFont font;
        std::optional<TextFitter> fitter;
        TextFitter& fit()
        {
            if (!fitter)
                fitter.emplace(font);
            return *fitter;
        }
    };
    Face normal{font(), {}};
    Face bold{font(), {}};
    bold.font.setBold(true);
    // Cells with a size of their own share one face per size and weight, made when the
    // size changes from the last such cell (headings come in runs of one size).
    Face sized{font(), {}};
    float sizedPoints = 0.0f;
    auto faceFor = [&](const CellFormat* f) -> Face& {
        if (!f || f->points <= 0.0f)
            return f && f->bold ? bold : normal;
        if (f->points != sizedPoints || sized.font.bold() != f->bold) {
            sized.font = f->bold ? bold.font : normal.font;
            sized.font.setPointSizeF(f->points);
            sized.fitter.reset();
            sizedPoints = f->points;
        }
        return sized;
    };

    for (int r : rowList) {
        for (int c : colList) {
            const QString t = texts_.at(r, c);
            const auto [r1, c1, r2, c2] = mergedRun(r, c, t);
            // A run is drawn with its first cell in view.
            if ((c1 < c && c > colList.front()) || (r1 < r && r > rowList.front()))
                continue;
            QRect rect;
            if (c1 == c2 && r1 == r2) {
                rect = QRect(colX(c), rowY(r), colWidthPx(c), rowHeightPx(r));
            } else {
                const int x1 = colX(c1), y1 = rowY(r1);
                rect = QRect(x1, y1, colX(c2) + colWidthPx(c2) - x1, rowY(r2) + rowHeightPx(r2) - y1);
            }
            if (rect.width() <= 0 || rect.height() <= 0)
                continue;
            const bool fixedCell = r < fixedRows_ || c < fixedCols_;
            const bool selected = showSel && !fixedCell && r >= sr1 && r <= sr2 && c >= sc1 && c <= sc2
                && !(r == row_ && c == col_);
            const CellFormat* f = format(r, c);
            QColor back = selected ? backColorSel_ : ((f && f->back.isValid()) ? f->back : (fixedCell ? backColorFixed_ : backColor_));
            QColor fore = selected ? foreColorSel_ : ((f && f->fore.isValid()) ? f->fore : (fixedCell ? foreColorFixed_ : foreColor_));
            p.fillRect(rect, back);
            p.setPen(fixedCell ? gridColorFixed_ : gridColor_);
            p.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
            p.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
            if (!t.isEmpty()) {
                int a = cellAlignment(r, c);
                if (a == AlignGeneral)
                    a = looksNumeric(t) ? AlignRightCenter : AlignLeftCenter;
                // A merged heading is centred on the part of it that is in view.
                QRect textRect = (rect.intersected(band)).adjusted(TextPadX, 1, -TextPadX, -2);
                Face& face = faceFor(f);
                p.setFont(face.font);
                p.setPen(fore);
                const auto [shown, wrapped] = face.fit().fittedCell(t, textRect.size(), wordWrap_);
                p.drawText(textRect, qtAlignment(a) | (wrapped ? Qt::TextWordWrap : 0), shown);
            }
            if (r == row_ && c == col_ && hasFocus() && focusRect_ != FocusRectNone) {
                QPen pen(fore, focusRect_ == FocusRectHeavy ? 2 : 1,
                         focusRect_ == FocusRectHeavy ? Qt::SolidLine : Qt::DotLine);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect.adjusted(1, 1, -2, -2));
            }
        }
    }
    p.setFont(normal.font);
}

// ---------------------------------------------------------------- mouse and keys

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    mouseRow_ = hitRow(pos.y());
    mouseCol_ = hitCol(pos.x());
    setFocus(Qt::MouseFocusReason);
    // An editor open over another cell is committed first, as Enter would; then the press acts.
    if (cellEditor_)
        cellEditor_->gridPressed(mouseRow_, mouseCol_);
    pressedLeft_ = e->button() == Qt::LeftButton;
    firstPressLeft_ = pressedLeft_;
    if (pressedLeft_) {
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
        setSelection(headingRow ? rows_ - 1 : r, headingCol ? cols_ - 1 : c, true);
        drag_ = headingRow && headingCol ? Drag::None : (headingRow ? Drag::Columns : Drag::Rows);
    }
    if (onMouseDown)
        onMouseDown(e->button(), e->modifiers(), pos);
    e->accept();
}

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
    if (drag_ != Drag::None && (e->buttons() & Qt::LeftButton)) {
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
    const QPoint pos = e->position().toPoint();
    const bool leftClick = e->button() == Qt::LeftButton && pressedLeft_;
    // A click belongs to the cell it went down on: the press may have scrolled another row
    // under the pointer.
    mouseRow_ = leftClick ? pressedRow_ : hitRow(pos.y());
    mouseCol_ = leftClick ? pressedCol_ : hitCol(pos.x());
    drag_ = Drag::None;
    if (onMouseUp)
        onMouseUp(e->button(), e->modifiers(), pos);
    if (leftClick && onClick)
        onClick();
    pressedLeft_ = false;
    e->accept();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The double-click stands for the second press: it, and the release that follows, act on
    // the cell the first press went down on, which that press may have scrolled away from
    // under the pointer.
    const bool secondLeft = e->button() == Qt::LeftButton && firstPressLeft_;
    const QPoint pos = e->position().toPoint();
    mouseRow_ = secondLeft ? pressedRow_ : hitRow(pos.y());
    mouseCol_ = secondLeft ? pressedCol_ : hitCol(pos.x());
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
    e->accept();
    if (onKeyDown) {
        onKeyDown(key, mods);
        if (key == 0)
            return;
    }
    if (gridMenuEvent(*this, e))
        return;
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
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
        toR = std::clamp(toR, fixedRows_, std::max(fixedRows_, rows_ - 1));
        toC = std::clamp(toC, fixedCols_, std::max(fixedCols_, cols_ - 1));
        if (shift)
            extendSelectionTo(toR, toC);
        else
            moveCurrent(toR, toC, MoveBy::User);
        return;
    }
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
    if (ascii == 9)
        focusNextPrevChild(!(key == Qt::Key_Backtab || shift));
}

void FlexGrid::pressRightOn(int row, int col)
{
    mouseRow_ = row;
    mouseCol_ = col;
    if (onMouseDown)
        onMouseDown(Qt::RightButton, Qt::NoModifier, cellRect(row, col).center() - viewport()->pos());
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    refresh();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    refresh();
}

} // namespace platform
