#include "platform/ChartAxes.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform::chartaxes {

namespace {

// The round steps 1, 2, 5, 10, 20, 50 ... : the one after k, and the one before (0 before 1).
qint64 roundAfter(qint64 k)
{
    qint64 power = 1;
    while (power * 10 <= k)
        power *= 10;
    const qint64 m = k / power;
    return (m < 2 ? 2 : m < 5 ? 5 : 10) * power;
}

qint64 roundBefore(qint64 k)
{
    if (k <= 1)
        return 0;
    qint64 power = 1;
    while (power * 10 <= k)
        power *= 10;
    const qint64 m = k / power;
    return m >= 5 ? 2 * power : m >= 2 ? power : power / 2;
}

// How far a number reaches along its axis, as the axis lays its numbers out: in its number
// font a twentieth of a point larger, a power of ten with its exponent raised where the axis
// writes it so.
double numberLength(const QCPAxis* axis, const QString& text)
{
    QFont font = axis->tickLabelFont();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 0.05);
    const bool across = axis->orientation() == Qt::Horizontal;
    const int e = axis->numberFormat().contains(QLatin1Char('b')) ? text.indexOf(QLatin1Char('e')) : -1;
    if (e < 0) {
        const QRect r = QFontMetrics(font).boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter, text);
        return across ? r.width() : r.height();
    }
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
    return across ? b.width() + p.width() + 2 : b.height();
}

} // namespace

double niceStep(double span)
{
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * power;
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

void NumberLengths::use(const QCPAxis* axis)
{
    this->axis = axis;
    auto now = std::make_tuple(axis->tickLabelFont(), axis->numberFormat(), axis->orientation());
    if (now == measuredBy)
        return;
    measuredBy = std::move(now);
    lengths.clear();
    space = QFontMetrics(axis->tickLabelFont()).horizontalAdvance(QLatin1Char(' '));
    shortest = numberLength(axis, QStringLiteral("0"));
    for (char digit = '1'; digit <= '9'; ++digit)
        shortest = std::min(shortest, numberLength(axis, QString(QLatin1Char(digit))));
}

double NumberLengths::operator()(const QString& text)
{
    auto found = lengths.constFind(text);
    if (found == lengths.constEnd())
        found = lengths.insert(text, numberLength(axis, text));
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
    // A multiple of a spacing may round past the end it lies at (0.2 * 6 is 1.2000000000000002
    // beyond 1.2): within a billionth of the spacing, or the rounding of the end's own size, it
    // is that end, drawn there and numbered with the end's value.
    const auto atEnd = [&](double v, double spacing) {
        const auto near = [&](double end) {
            return std::abs(v - end) <= std::max(spacing * 1e-9, 8 * std::numeric_limits<double>::epsilon() * std::abs(end));
        };
        return near(range.lower) ? range.lower : near(range.upper) ? range.upper : v;
    };
    // The marks, with one beyond each end of the range from which the ticks between run in.
    QVector<double> marks = createTickVector(step, range);
    trimTicks(range, marks, true);
    if (marks.isEmpty())
        return;
    for (double& mark : marks)
        mark = atEnd(mark, step);
    const auto inRange = [&](double v) { return v >= range.lower && v <= range.upper; };
    const int count = static_cast<int>(marks.size());
    const qint64 firstStep = std::llround((marks[0] - tickOrigin()) / step); // mark i is step firstStep + i
    double perStep = std::abs(axis->coordToPixel(marks[0] + step) - axis->coordToPixel(marks[0]));
    if (!std::isfinite(perStep))
        perStep = 0;
    const bool across = axis->orientation() == Qt::Horizontal;
    const QRect chart = axis->parentPlot()->viewport();
    if (labels)
        lengths.use(axis);
    const double space = labels && across ? lengths.space : 0;

    struct Number {
        int mark;
        QString text;
        double at = 0, half = 0;
        bool whole = false; // drawn whole inside the chart
    };
    // The marks at every multiple of k steps in the range, with their numbers.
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
                const double length = lengths(n.text);
                n.at = axis->coordToPixel(marks[m]);
                n.half = length / 2;
                const double start = n.at + std::trunc(-n.half); // where the axis puts it, to the pixel
                n.whole = start >= (across ? chart.left() : chart.top()) &&
                          start + length <= (across ? chart.right() : chart.bottom());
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
    const double least = labels ? lengths.shortest + space : 2;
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

    // The ticks: every multiple of the least round step of the tick spacing that keeps them 2
    // pixels apart and puts a tick under every number.
    const qint64 perMark = subTicks + 1;
    const qint64 perNumber = k * perMark;
    const double perTick = perStep / double(perMark);
    qint64 j = 1;
    while (j < perNumber && (j * perTick < 2 || perNumber % j != 0))
        j = roundAfter(j);
    j = std::min(j, perNumber);

    std::vector<bool> numbered(static_cast<std::size_t>(count), false);
    ticks.reserve(static_cast<int>(numbers.size()));
    if (labels)
        labels->reserve(static_cast<int>(numbers.size()));
    for (Number& n : numbers) {
        numbered[static_cast<std::size_t>(n.mark)] = true;
        ticks.append(marks[n.mark]);
        if (labels)
            labels->append(std::move(n.text));
    }
    if (!between)
        return;
    const qint64 base = firstStep * perMark; // marks[0] in tick spacings
    const qint64 last = base + qint64(count - 1) * perMark;
    const qint64 off = ((base % j) + j) % j;
    for (qint64 at = base + (off == 0 ? 0 : j - off); at <= last; at += j) {
        const int m = static_cast<int>((at - base) / perMark);
        const qint64 part = (at - base) % perMark;
        if (part == 0 && numbered[static_cast<std::size_t>(m)])
            continue;
        const double v = part == 0 ? marks[m]
                                   : atEnd(marks[m] + double(part) * (marks[m + 1] - marks[m]) / double(perMark),
                                           step / double(perMark));
        if (inRange(v))
            between->append(v);
    }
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

} // namespace platform::chartaxes
