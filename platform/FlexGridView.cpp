// FlexGrid's view: where its rows and columns stand (sizes, scrolling and the scroll bars,
// cell rectangles, editors laid over a cell) and how its cells are painted and their texts cut.
#include "platform/FlexGrid.h"

#include "platform/CellEditor.h"
#include "platform/GridMenuKeys.h"
#include "platform/TextFit.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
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

    // Laid out exactly, as the painter draws it.
    int width(const QString& text) const { return exact_.horizontalAdvance(text); }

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

// What a cell shows of its text and where: the text fitted inside the cell's margins, or, in a
// row whose texts were cut before they were set (FlexGrid::startsShownWhole), the text or, where
// that does not fit and it ends in "…", its start without it: inside the margins where it fits
// there, else over them, up to the cell's grid line. Only what is wider than that is cut.
struct PlacedText {
    QString text;
    QRect room;
    bool wrapped = false;
};

PlacedText placeText(TextFitter& fitter, const QString& text, QRect cell, bool startWhole, bool wrap)
{
    const QRect padded = cell.adjusted(TextPadX, 1, -TextPadX, -2);
    if (startWhole) {
        for (const QRect& room : {padded, cell.adjusted(0, 1, -1, -2)})
            if (std::optional<QString> shown = fitCutStart(text, room.width(), [&](const QString& t) { return fitter.width(t); }))
                return {*shown, room, false};
    }
    auto [shown, wrapped] = fitter.fittedCell(text, padded.size(), wrap);
    return {shown, padded, wrapped};
}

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

// Shown whole: from the first scrolling entry on, every entry shows, the last one at least half
// of it. Such an axis never scrolls: its last entry stays cut by its few pixels, rather than
// the first going under the headings with an empty band beyond the last.
template <class Size>
bool axisShownWhole(int count, int fixed, int avail, Size size)
{
    int acc = 0;
    for (int i = fixed; i < count - 1; ++i) {
        acc += size(i);
        if (acc >= avail)
            return false;
    }
    return count <= fixed || 2 * (avail - acc) >= size(count - 1);
}

// The last `first` that still fills the view: the last entry then ends at the far edge.
template <class Size>
int axisMaxFirst(int count, int fixed, int avail, Size size)
{
    if (axisShownWhole(count, fixed, avail, size))
        return fixed;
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
    // Never past the last place the view scrolls to: a grid shown whole stays where it is.
    const QSize vs = viewSize();
    return QPoint(std::min(axisReveal(c, fixedCols_, leftCol_, vs.width() - fixedWidthPx(), [this](int i) { return colWidthPx(i); }),
                           std::max(maxLeftCol(), leftCol_)),
                  std::min(axisReveal(r, fixedRows_, topRow_, vs.height() - fixedHeightPx(), [this](int i) { return rowHeightPx(i); }),
                           std::max(maxTopRow(), topRow_)));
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
    // A grid shown whole along an axis has nothing to scroll to there.
    const auto rowsWhole = [this](int height) {
        return axisShownWhole(rows_, fixedRows_, height - fixedHeightPx(), [this](int r) { return rowHeightPx(r); });
    };
    const auto colsWhole = [this](int width) {
        return axisShownWhole(cols_, fixedCols_, width - fixedWidthPx(), [this](int c) { return colWidthPx(c); });
    };
    for (int pass = 0; pass < 2; ++pass) {
        const int height = cr.height() - (needH ? hExt : 0);
        needV = allowV && rows_ > fixedRows_ && totalH > height && !rowsWhole(height);
        const int width = cr.width() - (needV ? vExt : 0);
        needH = allowH && cols_ > fixedCols_ && totalW > width && !colsWhole(width);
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
                Face& face = faceFor(f);
                p.setFont(face.font);
                p.setPen(fore);
                const PlacedText placed = placeText(face.fit(), t, rect.intersected(band), startsShownWhole(r), wordWrap_);
                p.drawText(placed.room, qtAlignment(a) | (placed.wrapped ? Qt::TextWordWrap : 0), placed.text);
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

namespace {
// The font a cell's text is drawn in.
QFont fontOfCell(QFont font, bool bold, float points)
{
    font.setBold(bold);
    if (points > 0.0f)
        font.setPointSizeF(points);
    return font;
}
} // namespace

QString FlexGrid::shownText(int r, int c) const
{
    if (!validCell(r, c))
        return QString();
    const CellFormat* f = format(r, c);
    const QFont cellFont = fontOfCell(font(), f && f->bold, f ? f->points : 0.0f);
    // The room the painting gives it: the cell, or the run of cells its text is merged over.
    const QString t = texts_.at(r, c);
    const CellRun run = mergedRun(r, c, t);
    int width = 0, height = 0;
    for (int k = run.c1; k <= run.c2; ++k)
        width += colWidthPx(k);
    for (int k = run.r1; k <= run.r2; ++k)
        height += rowHeightPx(k);
    TextFitter fitter(cellFont);
    return placeText(fitter, t, QRect(0, 0, width, height), startsShownWhole(r), wordWrap_).text;
}

int FlexGrid::widthShowingStartWhole(int r, int c) const
{
    if (!validCell(r, c))
        return -1;
    const CellFormat* f = format(r, c);
    QString start = texts_.at(r, c);
    if (start.endsWith(QChar(0x2026)))
        start.chop(1);
    // The start's pixels and the grid line right of it.
    const int px = QFontMetrics(fontOfCell(font(), f && f->bold, f ? f->points : 0.0f)).horizontalAdvance(start) + 1;
    int twips = int(std::ceil(pixelsToTwipsX(px)));
    while (twipsToPixelsX(twips) < px)
        ++twips;
    return twips;
}

} // namespace platform
