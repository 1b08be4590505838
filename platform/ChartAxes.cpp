#include "platform/ChartAxes.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace platform::chartaxes {

namespace {

constexpr double Mantissas[] = {1, 2, 5};

// Round step n: step 0 is 1, and every third step a power of ten up (step 3 is 10, step -3
// 0.1).
double roundStep(int n)
{
    const int power = n >= 0 ? n / 3 : -((-n + 2) / 3);
    return Mantissas[n - 3 * power] * std::pow(10.0, power);
}

// The number of the greatest round step at or below x (x > 0).
int roundStepAtOrBelow(double x)
{
    int power = int(std::floor(std::log10(x)));
    if (std::pow(10.0, power) > x) // log10 may round across a power of ten
        --power;
    else if (std::pow(10.0, power + 1) <= x)
        ++power;
    const double m = x / std::pow(10.0, power);
    return 3 * power + (m >= 5 ? 2 : m >= 2 ? 1 : 0);
}

// The least round step above k (k >= 0), and the greatest below it (0 below 1), as counts of
// marks or ticks.
qint64 roundAfter(qint64 k)
{
    return k < 1 ? 1 : std::llround(roundStep(roundStepAtOrBelow(double(k)) + 1));
}

qint64 roundBefore(qint64 k)
{
    if (k <= 1)
        return 0;
    const int n = roundStepAtOrBelow(double(k));
    return std::llround(roundStep(std::llround(roundStep(n)) == k ? n - 1 : n));
}

// Where an axis draws its numbers: beyond its line, its ticks drawn outward and the padding.
double numbersAway(const QCPAxis* axis)
{
    return axis->offset() + std::max(axis->tickLengthOut(), axis->subTickLengthOut()) + axis->tickLabelPadding();
}

// How large a number is, as the axis lays its numbers out: in its number font a twentieth of a
// point larger, a power of ten with its exponent raised where the axis writes it so.
QSizeF numberSize(const QCPAxis* axis, const QString& text)
{
    QFont font = axis->tickLabelFont();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 0.05);
    const int e = axis->numberFormat().contains(QLatin1Char('b')) ? text.indexOf(QLatin1Char('e')) : -1;
    if (e < 0)
        return QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text).size();
    const QChar times = axis->numberFormat().contains(QLatin1Char('c')) ? QChar(215) : QChar(183);
    const QString base = text.left(e) + times + QStringLiteral("10");
    QString power = text.mid(e + 1);
    while (power.length() > 2 && power.at(1) == QLatin1Char('0'))
        power.remove(1, 1);
    if (power.startsWith(QLatin1Char('+')))
        power.remove(0, 1);
    QFont small = axis->tickLabelFont();
    small.setPointSize(int(small.pointSize() * 0.75));
    const QRect b = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip, base);
    const QRect p = QFontMetrics(small).boundingRect(0, 0, 0, 0, Qt::TextDontClip, power);
    return QSizeF(b.width() + p.width() + 2, b.height());
}

QRectF boxAt(const QCPAxis* axis, QSizeF size, double at)
{
    const QRect area = axis->axisRect()->rect();
    const double away = numbersAway(axis);
    const double w = size.width(), h = size.height();
    switch (axis->axisType()) {
    case QCPAxis::atBottom: return QRectF(at + int(-w / 2), area.bottom() + away, w, h);
    case QCPAxis::atTop: return QRectF(at + int(-w / 2), area.top() - away - h, w, h);
    case QCPAxis::atRight: return QRectF(area.right() + away, at + int(-h / 2), w, h);
    default: return QRectF(area.left() - away - w, at + int(-h / 2), w, h);
    }
}

} // namespace

double niceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double fifth = span / 5;
    const int n = roundStepAtOrBelow(fifth);
    const double below = roundStep(n), above = roundStep(n + 1);
    return fifth - below < above - fifth ? below : above;
}

QRectF numberBox(const QCPAxis* axis, const QString& text, double at) { return boxAt(axis, numberSize(axis, text), at); }

namespace {

// The boxes of the numbers an axis draws now: those the chart shows whole along the axis.
std::vector<QRectF> drawnBoxes(const QCPAxis* axis)
{
    std::vector<QRectF> boxes;
    const QVector<double> at = axis->tickVector();
    const QVector<QString> texts = axis->tickVectorLabels();
    const QRect chart = axis->parentPlot()->viewport();
    const bool across = axis->orientation() == Qt::Horizontal;
    for (int i = 0; i < at.size() && i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        const QRectF box = numberBox(axis, texts[i], axis->coordToPixel(at[i]));
        if (across ? box.left() >= chart.left() && box.right() <= chart.right()
                   : box.top() >= chart.top() && box.bottom() <= chart.bottom())
            boxes.push_back(box);
    }
    return boxes;
}

} // namespace

int paddingClearOf(const QCPAxis* across, int least, const QList<QCPAxis*>& up)
{
    // A box across moves with the padding only: the shift it needs from where it stands now,
    // added to the padding now, is the padding it needs.
    const int now = across->tickLabelPadding();
    const bool below = across->axisType() == QCPAxis::atBottom;
    int padding = least;
    const std::vector<QRectF> mine = drawnBoxes(across);
    for (const QCPAxis* axis : up) {
        if (!axis->visible())
            continue;
        for (const QRectF& b : drawnBoxes(axis))
            for (const QRectF& a : mine) {
                if (a.right() + 1 <= b.left() || b.right() + 1 <= a.left())
                    continue; // a pixel between them across
                const double shift = below ? b.bottom() + 1 - a.top() : a.bottom() + 1 - b.top();
                padding = std::max(padding, now + int(std::ceil(shift - 1e-9)));
            }
    }
    return padding;
}

// ---- titles ----

QSize AxisTitle::textSize() const
{
    if (text.isEmpty())
        return {0, 0};
    const QFontMetrics metrics(font);
    const QSize s = metrics.size(0, text);
    return rotation == RotateNone ? s + QSize(8, 6) : QSize(s.height() + 6, s.width());
}

QSize AxisTitle::maximumOuterSizeHint() const
{
    const QSize s = textSize();
    return beside ? QSize(s.width(), QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, s.height());
}

void AxisTitle::draw(QCPPainter* painter)
{
    if (text.isEmpty())
        return;
    painter->save();
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QRectF r = mRect;
    painter->translate(r.center());
    if (rotation == Rotate90)
        painter->rotate(-90);
    else if (rotation == Rotate270)
        painter->rotate(90);
    const bool across = rotation != RotateNone;
    const QRectF box(across ? -r.height() / 2 : -r.width() / 2, across ? -r.width() / 2 : -r.height() / 2,
                     across ? r.height() : r.width(), across ? r.width() : r.height());
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

// ---- numbers ----

void NumberSizes::use(const QCPAxis* axis)
{
    this->axis = axis;
    auto now = std::make_tuple(axis->tickLabelFont(), axis->numberFormat(), axis->orientation());
    if (now == measuredBy)
        return;
    measuredBy = std::move(now);
    sizes.clear();
    const bool across = axis->orientation() == Qt::Horizontal;
    const auto along = [&](QSizeF size) { return across ? size.width() : size.height(); };
    space = QFontMetrics(axis->tickLabelFont()).horizontalAdvance(QLatin1Char(' '));
    shortest = along((*this)(QStringLiteral("0")));
    for (char digit = '1'; digit <= '9'; ++digit)
        shortest = std::min(shortest, along((*this)(QString(QLatin1Char(digit)))));
}

QSizeF NumberSizes::operator()(const QString& text)
{
    auto found = sizes.constFind(text);
    if (found == sizes.constEnd())
        found = sizes.insert(text, numberSize(axis, text));
    return *found;
}

// The numbers are judged by their lengths at the axis's current length: each stands clear of
// the next by a space across (up the axis a number's line height already holds white above and
// below its digits). A number reaching past the chart's edge, which the axis does not draw,
// takes no part. Only the numbers of the step being tried are written and measured, so a
// long axis of close marks costs no more than a short one.
void SpacedTicker::generate(const QCPRange& range, const QLocale& locale, QChar format, int precision,
                            QVector<double>& ticks, QVector<double>* between, QVector<QString>* labels)
{
    ticks.clear();
    if (between)
        between->clear();
    if (labels)
        labels->clear();
    const double step = getTickStep(range);
    if (!(step > 0))
        return;
    const double origin = tickOrigin();
    // A multiple of a spacing may round past the end it lies at (0.2 * 6 is 1.2000000000000002
    // beyond 1.2): within a billionth of the spacing, or the rounding of the end's own size, it
    // is that end, drawn there and numbered with the end's value; counted from an origin off 0
    // it may likewise miss 0 (1.2 - 6 * 0.2), which it then is.
    const auto settled = [&](double v, double spacing) {
        const auto near = [&](double at) {
            return std::abs(v - at) <= std::max(spacing * 1e-9, 8 * std::numeric_limits<double>::epsilon() * std::abs(at));
        };
        return near(range.lower) ? range.lower : near(range.upper) ? range.upper : near(0) ? 0.0 : v;
    };
    // The marks, with one beyond each end of the range.
    QVector<double> marks = createTickVector(step, range);
    trimTicks(range, marks, true);
    if (marks.isEmpty())
        return;
    for (double& mark : marks)
        mark = settled(mark, step);
    const auto inRange = [&](double v) { return v >= range.lower && v <= range.upper; };
    const int count = static_cast<int>(marks.size());
    const qint64 firstStep = std::llround((marks[0] - origin) / step); // mark i is step firstStep + i
    double perStep = std::abs(axis->coordToPixel(origin + step) - axis->coordToPixel(origin));
    if (!std::isfinite(perStep))
        perStep = 0;
    const bool across = axis->orientation() == Qt::Horizontal;
    const QRect chart = axis->parentPlot()->viewport();
    if (labels)
        sizes.use(axis);
    const double space = labels && across ? sizes.space : 0;

    struct Number {
        int mark;
        QString text;
        double at = 0, half = 0;
        bool whole = false; // drawn whole inside the chart
    };
    // The marks at every multiple of k steps from the origin in the range, with their numbers.
    const auto numbersEvery = [&](qint64 k) {
        std::vector<Number> found;
        const qint64 off = ((firstStep % k) + k) % k;
        for (qint64 i = off == 0 ? 0 : k - off; i < count; i += k) {
            const int m = static_cast<int>(i);
            if (!inRange(marks[m]))
                continue;
            Number n{m, {}};
            if (labels) {
                n.text = getTickLabel(marks[m], locale, format, precision);
                n.at = axis->coordToPixel(marks[m]);
                const QRectF box = boxAt(axis, sizes(n.text), n.at);
                n.half = (across ? box.width() : box.height()) / 2;
                n.whole = across ? box.left() >= chart.left() && box.right() <= chart.right()
                                 : box.top() >= chart.top() && box.bottom() <= chart.bottom();
            }
            found.push_back(std::move(n));
        }
        return found;
    };
    const auto apart = [&](const std::vector<Number>& numbers) {
        const Number* before = nullptr;
        for (const Number& n : numbers) {
            if (!n.whole)
                continue;
            if (before && std::abs(n.at - before->at) < before->half + n.half + space)
                return false;
            before = &n;
        }
        return true;
    };

    // The least round step whose numbers stand apart, tried from the least that could: no
    // number is shorter than a digit. Without numbers the marks themselves stand 2 pixels apart.
    qint64 k = 1;
    const double least = labels ? sizes.shortest + space : 2;
    while (k * perStep < least && k < count)
        k = roundAfter(k);
    std::vector<Number> numbers = numbersEvery(k);
    if (labels) {
        while (!apart(numbers)) // ends: past the count of marks one number at most is left
            numbers = numbersEvery(k = roundAfter(k));
        // A step so long that no number of it falls on the axis: one number of the step before.
        const auto whole = [](const Number& n) { return n.whole; };
        if (k > 1 && std::none_of(numbers.begin(), numbers.end(), whole)) {
            const std::vector<Number> before = numbersEvery(roundBefore(k));
            const auto first = std::find_if(before.begin(), before.end(), whole);
            if (first != before.end()) {
                numbers = {*first};
                k = roundBefore(k);
            }
        }
    }
    ticks.reserve(static_cast<int>(numbers.size()));
    if (labels)
        labels->reserve(static_cast<int>(numbers.size()));
    for (Number& n : numbers) {
        ticks.append(marks[n.mark]);
        if (labels)
            labels->append(std::move(n.text));
    }
    if (!between)
        return;

    // The ticks: every multiple of the least round step of the tick spacing that keeps them 2
    // pixels apart; where the tick spacing divides the number spacing, one that also puts a
    // tick under every number.
    const double spacing = tickSpacing > 0 ? tickSpacing : step;
    const qint64 first = static_cast<qint64>(std::ceil((range.lower - origin) / spacing - 1e-9));
    const qint64 last = static_cast<qint64>(std::floor((range.upper - origin) / spacing + 1e-9));
    if (last < first)
        return;
    const double perTick = perStep * spacing / step;
    const double perNumber = k * step / spacing; // ticks from one number to the next
    const bool divides = std::abs(perNumber - std::round(perNumber)) <= 1e-9 * perNumber;
    const qint64 wholePerNumber = divides ? std::max<qint64>(1, std::llround(perNumber)) : 0;
    qint64 j = 1;
    if (divides) {
        while (j < wholePerNumber && (j * perTick < 2 || wholePerNumber % j != 0))
            j = roundAfter(j);
        j = std::min(j, wholePerNumber);
    } else {
        while (j * perTick < 2 && j <= last - first)
            j = roundAfter(j);
    }
    // The numbered marks are in ascending order: the one nearest v is found by halving.
    const double sameAt = std::min(step, spacing) * 1e-9;
    const auto numbered = [&](double v) {
        const auto at = std::lower_bound(ticks.begin(), ticks.end(), v - sameAt);
        return at != ticks.end() && *at <= v + sameAt;
    };
    const qint64 off = ((first % j) + j) % j;
    for (qint64 i = first + (off == 0 ? 0 : j - off); i <= last; i += j) {
        const double v = settled(origin + double(i) * spacing, spacing);
        if (inRange(v) && !numbered(v))
            between->append(v);
    }
}

// ---- logarithmic axes ----

QVector<double> DecadeTicker::createTickVector(double, const QCPRange& range)
{
    QVector<double> marks;
    if (!(range.lower > 0) || !(range.upper > range.lower) || decades < 1)
        return marks;
    // One beyond each end, as the other tickers make them; the axis drops those outside.
    const int first = int(std::floor(std::log10(range.lower) / decades)) - 1;
    const int last = int(std::ceil(std::log10(range.upper) / decades)) + 1;
    for (int k = first; k <= last; ++k)
        marks.append(std::pow(10.0, double(k) * decades));
    return marks;
}

QVector<double> DecadeTicker::createSubTickVector(int, const QVector<double>& ticks)
{
    QVector<double> between;
    for (int i = 0; i + 1 < ticks.size(); ++i) {
        const double power = ticks[i];
        if (decades == 1)
            for (int m = 2; m <= 9; ++m)
                between.append(m * power);
        else
            for (int d = 1; d < decades; ++d)
                between.append(power * std::pow(10.0, d));
    }
    return between;
}

// ---- labels ----

ClearLabel::ClearLabel(QCustomPlot* plot, bool hangs) : QCPItemText(plot)
{
    setPositionAlignment(Qt::AlignHCenter | (hangs ? Qt::AlignTop : Qt::AlignBottom));
    setClipToAxisRect(false); // moved inside, it needs no cutting; one too large is cut in draw()
}

void ClearLabel::draw(QCPPainter* painter)
{
    const QPointF by = shift();
    painter->save();
    QCPAxisRect* area = parentPlot()->axisRect();
    const QRectF box(anchorPixelPosition(aiTopLeft), anchorPixelPosition(aiBottomRight));
    if (!QRectF(area->rect()).contains(box))
        painter->setClipRect(area->rect());
    painter->translate(by);
    QCPItemText::draw(painter);
    painter->restore();
}

QPointF ClearLabel::anchorPixelPosition(int anchorId) const
{
    return QCPItemText::anchorPixelPosition(anchorId) + shift();
}

QPointF ClearLabel::shift() const
{
    QCPAxisRect* area = parentPlot()->axisRect();
    const auto inward = [area](QCPAxis::AxisType side) {
        double in = 0;
        for (QCPAxis* a : area->axes(side))
            if (a->visible())
                in = std::max<double>(in, std::max(a->tickLengthIn(), a->subTickLengthIn()) + a->basePen().widthF());
        return in;
    };
    const QRectF clear = QRectF(area->rect())
                             .adjusted(0, 0, -1, -1)
                             .adjusted(inward(QCPAxis::atLeft), inward(QCPAxis::atTop), -inward(QCPAxis::atRight),
                                       -inward(QCPAxis::atBottom));
    const QRectF box(QCPItemText::anchorPixelPosition(aiTopLeft), QCPItemText::anchorPixelPosition(aiBottomRight));
    const auto into = [](double low, double high, double from, double to) {
        if (low < from)
            return from - low;
        return high > to ? std::max(from - low, to - high) : 0.0;
    };
    return {into(box.left(), box.right(), clear.left(), clear.right()),
            into(box.top(), box.bottom(), clear.top(), clear.bottom())};
}

// ---- curves ----

// The plot area with room around it for half a symbol: the symbols reach over its edges, while
// the line is cut at the plot area itself, as QCustomPlot cuts a plottable.
int PlotCurve::reach() const
{
    return scatterStyle().isNone() ? 0 : int(std::ceil(scatterStyle().size() / 2 + pen().widthF() + 1));
}

QRect PlotCurve::clipRect() const
{
    const int r = reach();
    return QCPCurve::clipRect().adjusted(-r, -r, r, r);
}

namespace {

// The part of the segment from a to b inside a box, edges included (Liang and Barsky).
std::optional<std::pair<QPointF, QPointF>> inside(QPointF a, QPointF b, const QRectF& box)
{
    double from = 0, to = 1;
    const QPointF d = b - a;
    // Where the segment crosses one edge: p t <= q holds inside it.
    const auto keep = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        return from <= to;
    };
    if (!keep(-d.x(), a.x() - box.left()) || !keep(d.x(), box.right() - a.x()) || !keep(-d.y(), a.y() - box.top()) ||
        !keep(d.y(), box.bottom() - a.y()))
        return std::nullopt;
    return std::make_pair(a + from * d, a + to * d);
}

} // namespace

void PlotCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>&) const
{
    // The line is cut at the pixels of the ranges' ends, where the axis lines are drawn: a line
    // along any edge is drawn whole over the axis there, and one that leaves the ranges ends
    // where it crosses the edge. QCustomPlot's own line runs on outside the ranges, along a
    // frame a pixel or more beyond them that only the plot's own cut hides (a pixel above the
    // plot area, leaving out its bottom row, where a line at the Y minimum lies): the pieces
    // inside are drawn instead, with room for half a line's width around them.
    const QCPAxis* key = keyAxis();
    const QCPAxis* value = valueAxis();
    const auto span = [](const QCPAxis* a) {
        const double p = a->coordToPixel(a->range().lower), q = a->coordToPixel(a->range().upper);
        return std::make_pair(std::min(p, q), std::max(p, q));
    };
    const auto [left, right] = span(key);
    const auto [top, bottom] = span(value);
    const QRectF box(QPointF(left, top), QPointF(right, bottom));
    const auto pixel = [&](const QCPCurveData& d) {
        const QPointF at(key->coordToPixel(d.key), value->coordToPixel(d.value));
        return std::isfinite(at.x()) && std::isfinite(at.y()) ? std::optional<QPointF>(at) : std::nullopt;
    };
    // The pieces inside, one after another, a gap (NaN) between pieces that do not join.
    const QPointF gap(qQNaN(), qQNaN());
    QVector<QPointF> lines;
    std::optional<QPointF> before;
    bool joined = false; // the last piece ends at `before`
    for (const QCPCurveData& d : *data()) {
        const std::optional<QPointF> at = pixel(d);
        if (before && at) {
            if (const auto piece = inside(*before, *at, box)) {
                if (!joined || piece->first != lines.last()) {
                    if (!lines.isEmpty())
                        lines.append(gap);
                    lines.append(piece->first);
                }
                lines.append(piece->second);
                joined = piece->second == *at;
            } else
                joined = false;
        } else
            joined = false;
        before = at;
    }
    painter->save();
    const double half = std::max(1.0, pen().widthF()) / 2;
    painter->setClipRect(box.adjusted(-half, -half, 1 + half, 1 + half));
    QCPCurve::drawCurveLine(painter, lines);
    painter->restore();
}

void PlotCurve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style) const
{
    // The points whose pixel lies within the ranges' ends, by half a pixel.
    const QCPAxis* key = keyAxis();
    const QCPAxis* value = valueAxis();
    const auto span = [](const QCPAxis* a) {
        const double p = a->coordToPixel(a->range().lower), q = a->coordToPixel(a->range().upper);
        return std::make_pair(std::min(p, q) - 0.5, std::max(p, q) + 0.5);
    };
    const auto [left, right] = span(key);
    const auto [top, bottom] = span(value);
    QVector<QPointF> inside;
    inside.reserve(points.size());
    for (const QPointF& p : points)
        if (p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom)
            inside.append(p);
    QCPCurve::drawScatterPlot(painter, inside, style);
}

} // namespace platform::chartaxes
