/*
 * Draws up to two groups of series on a QCustomPlot, as curves with symbols or as bars, with axis
 * scales worked out from the data where none were set. A setter stores its value and calls
 * changed(), which marks the chart dirty and queues a single refresh, or none while a group is on
 * hold. rebuild() then discards the plot's curves, bars, labels and lines and makes them again
 * from the stored state, ending with the axes. An axis's scale depends on the chart's data range,
 * which depends on the groups' series and on the axes' logarithmic flags. Axis, group, series,
 * point and label numbers count from 1, while axis ids and the arrays behind them start at 0.
 */
#include "platform/Chart.h"

#include "platform/ChartAxes.h"
#include "platform/Printer.h"
#include "platform/Values.h"
#include "platform/WholeFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform {

using chartaxes::AxisTitle;
using chartaxes::niceStep;

namespace {

// ChartHole is a threshold as well as a marker: a real value at or above it counts as a hole too,
// like NaN and the infinities.
bool isGap(double v) { return !std::isfinite(v) || v >= ChartHole; }
// A value on an axis: a logarithmic one has no place for 0 or below.
bool isGapOn(double v, bool logarithmic) { return isGap(v) || (logarithmic && v <= 0); }

// The red part sits in the lowest byte, the reverse of Qt's own QRgb order: 0x0000ff is pure red
// here and 0xff0000 pure blue.
QColor fromRgb(int rgb) { return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff); }

// Distinct colours for series by position, then repeating.
const int Palette[] = {
    chartRgb(0, 0, 255),    chartRgb(220, 0, 0),    chartRgb(0, 150, 0),    chartRgb(230, 140, 0),
    chartRgb(150, 0, 200),  chartRgb(0, 170, 190),  chartRgb(120, 70, 20),  chartRgb(240, 0, 160),
    chartRgb(100, 100, 100), chartRgb(130, 170, 0), chartRgb(0, 60, 130),   chartRgb(255, 200, 0),
    chartRgb(120, 0, 0),    chartRgb(0, 90, 40),    chartRgb(170, 120, 255), chartRgb(0, 0, 0),
};
const int Shapes[] = {SymbolDot,  SymbolBox,  SymbolTriangle, SymbolDiamond, SymbolStar,
                      SymbolCross, SymbolCircle, SymbolSquare,   SymbolVertLine, SymbolHorizLine};

// Returns the style for the pattern, and for the custom dashes also sets the dash lengths on the
// pen, counted in pen widths. An unknown pattern gives no line.
Qt::PenStyle penStyle(int pattern, QPen& pen)
{
    switch (pattern) {
    case LineSolid: return Qt::SolidLine;
    case LineLongDash: pen.setDashPattern({8, 4}); return Qt::CustomDashLine;
    case LineDotted: return Qt::DotLine;
    case LineShortDash: pen.setDashPattern({3, 3}); return Qt::CustomDashLine;
    case LineLslDash: pen.setDashPattern({8, 3, 3, 3}); return Qt::CustomDashLine;
    case LineDashDot: return Qt::DashDotLine;
    default: return Qt::NoPen;
    }
}

QPen linePen(const ChartLineStyle& line)
{
    QPen pen(fromRgb(line.color));
    pen.setWidthF(std::clamp(line.width, 1, 50)); // a width of 1000 is kept but drawn as 50
    // The clamp above has already turned a width of 0 into 1, so the stored width must be asked
    // again here. Without this a width of 0 would be drawn as a thin line instead of none.
    const Qt::PenStyle style = penStyle(line.width <= 0 ? LineNone : line.pattern, pen);
    // setDashPattern() has already put the pen into its custom style, so only the ready-made
    // styles still have to be set.
    if (style != Qt::CustomDashLine)
        pen.setStyle(style);
    return pen;
}

// A size of 0 or less, the shape for none and an unknown shape all give a style without symbols,
// which rebuild() recognises with isNone().
QCPScatterStyle scatterStyle(const ChartSymbolStyle& symbol)
{
    if (symbol.size <= 0 || symbol.shape == SymbolNone)
        return QCPScatterStyle(QCPScatterStyle::ssNone);
    const QColor colour = fromRgb(symbol.color);
    // The cap comes before the addition: a size of 5 is drawn as 7, and one of 1000 as 102.
    const double size = std::min(symbol.size, 100) + 2; // the codes' sizes read small on a screen
    const QPen pen(colour, 1.2);
    switch (symbol.shape) {
    case SymbolDot: return QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, size);
    case SymbolBox: return QCPScatterStyle(QCPScatterStyle::ssSquare, pen, Qt::NoBrush, size);
    case SymbolTriangle: return QCPScatterStyle(QCPScatterStyle::ssTriangle, pen, QBrush(colour), size);
    case SymbolDiamond: return QCPScatterStyle(QCPScatterStyle::ssDiamond, pen, QBrush(colour), size);
    case SymbolStar: return QCPScatterStyle(QCPScatterStyle::ssStar, pen, Qt::NoBrush, size);
    case SymbolVertLine: {
        QPainterPath path;
        path.moveTo(0, -0.5);
        path.lineTo(0, 0.5);
        return QCPScatterStyle(path, pen, Qt::NoBrush, size);
    }
    case SymbolHorizLine: {
        QPainterPath path;
        path.moveTo(-0.5, 0);
        path.lineTo(0.5, 0);
        return QCPScatterStyle(path, pen, Qt::NoBrush, size);
    }
    case SymbolCross: return QCPScatterStyle(QCPScatterStyle::ssCross, pen, Qt::NoBrush, size);
    case SymbolCircle: return QCPScatterStyle(QCPScatterStyle::ssCircle, pen, Qt::NoBrush, size);
    case SymbolSquare: return QCPScatterStyle(QCPScatterStyle::ssSquare, pen, QBrush(colour), size);
    default: return QCPScatterStyle(QCPScatterStyle::ssNone);
    }
}

} // namespace

// Colours and shapes repeat on their own cycles of 16 and 10. Series 17 has index 16, so it gets
// the first colour again but the seventh shape, and only series 81 looks like series 1. Numbers
// below 1 get the style of series 1.
ChartSeriesStyle defaultSeriesStyle(int s)
{
    const int i = std::max(0, s - 1);
    ChartSeriesStyle style;
    style.line.color = Palette[i % std::size(Palette)];
    style.symbol.color = style.line.color;
    style.symbol.shape = Shapes[i % std::size(Shapes)];
    return style;
}

// ---- axes ----

namespace {

// More marks or ticks than a screen has pixels across could not be told apart.
constexpr double MostMarks = 2000;

// A spacing as drawn over a span: the one given, unless it is not positive (a negative one
// included: -3 is not taken for 3) or too fine, and then the chart's own.
double spacingInUse(std::optional<double> given, double span, double own)
{
    const double v = given ? *given : own;
    // The test v > 0 also turns away NaN. Over a span of 10, a spacing of 0.01 means 1000 marks
    // and is kept, while 0.001 means 10000 and gives way to the chart's own, which is returned
    // whether or not it passes the test.
    return v > 0 && std::isfinite(v) && span / v <= MostMarks ? v : own;
}

// The most numbers a logarithmic axis draws: beyond them it numbers every round count of decades.
constexpr double MostDecadeNumbers = 10;

// Decades from one numbered mark of a logarithmic axis to the next: 1, or over more decades than
// MostDecadeNumbers the least round count (2, 5, 10, 20 ...) that keeps to them.
double decadesPerNumber(double lo, double hi)
{
    // The absolute value lets the ends come in either order, as they do when the minimum set lies
    // above the maximum.
    const double decades = std::abs(std::log10(hi / lo));
    double n = 1;
    // The factors 2, 2.5, 2 lead through 2, 5, 10, 20, 50. For 35 decades, n goes from 1 to 2
    // (17.5 numbers, too many) and then to 5 (7 numbers), where it stops. A count of decades that
    // is not finite skips the loop and leaves 1.
    for (int i = 0; std::isfinite(decades) && decades / n > MostDecadeNumbers; ++i)
        n *= i % 3 == 1 ? 2.5 : 2;
    return n;
}

} // namespace

// Works out the ends and spacings in use afresh on each call, from what was set and what the data
// give. It relies on dataRange() and logarithmic() never asking for a scale, a minimum or a
// maximum in turn: that would recurse without end. The second Y axis may ask the Y axis, but not
// the other way round.
ChartAxis::Scale ChartAxis::scale() const
{
    if (id_ == 2 && !logarithmic() && !min_ && !max_) {
        // The second Y axis keeps the Y axis's range until it is given one of its own.
        const Scale y = chart_->axes_[1].scale();
        const double span = std::abs(y.max - y.min);
        const double number = spacingInUse(number_, span, y.number);
        // With a number spacing set for this axis, its ticks default to a fifth of the number
        // spacing in use; otherwise they follow the Y axis's ticks.
        return {y.min, y.max, number, spacingInUse(tick_, span, number_ ? number / 5 : y.tick)};
    }
    if (logarithmic()) {
        // Decades: the chart's own, whatever spacings were typed. The second Y axis takes the Y
        // axis's range where it has none of its own.
        std::optional<double> low = min_, high = max_;
        // The Y axis's ends are borrowed one by one, and only while it is logarithmic too, since
        // the end of a linear range may be 0 or negative.
        if (id_ == 2) {
            const ChartAxis& y = chart_->axes_[1];
            if (!low && y.logarithmic())
                low = y.min();
            if (!high && y.logarithmic())
                high = y.max();
        }
        const auto range = chart_->dataRange(id_);
        // The ends go outward to whole decades: data from 3 to 450 give 1 to 1000. With nothing to
        // draw the axis runs from 1 to 10.
        double lo = range ? std::pow(10.0, std::floor(std::log10(range->first))) : 1;
        double hi = range ? std::pow(10.0, std::ceil(std::log10(range->second))) : 10;
        // Data that all lie on one power of ten, such as 100, round to the same decade at both
        // ends; the axis then runs from 100 to 1000.
        if (hi <= lo)
            hi = lo * 10;
        // An end of 0 or below has no place on a logarithmic axis, so it is passed over and the
        // end taken from the data stays.
        if (low && *low > 0)
            lo = *low;
        if (high && *high > 0)
            hi = *high;
        // Only equal ends are spread apart. A minimum above the maximum is kept as set, and
        // applyAxes() draws such an axis the other way round.
        if (hi == lo)
            hi = lo * 10;
        // On a logarithmic axis both spacings count decades, not axis units. applyAxes() hands the
        // first to its ticker as such.
        return {lo, hi, decadesPerNumber(lo, hi), 1};
    }
    const auto range = chart_->dataRange(id_);
    double lo, hi;
    double dlo = range ? range->first : 0, dhi = range ? range->second : 10;
    // Data without any spread get room on both sides: a lone 50 gives 45 to 55, and a lone 0 gives
    // -1 to 1. With no data the range starts as 0 to 10.
    if (dhi <= dlo) {
        const double d = dlo == 0 ? 1 : std::abs(dlo) * 0.1;
        dlo -= d;
        dhi += d;
    }
    if (min_)
        dlo = *min_;
    if (max_)
        dhi = *max_;
    // The step is taken after the ends that were set have replaced those of the data, so that it
    // suits the range really shown.
    const double step = niceStep(std::abs(dhi - dlo));
    // An end that was set is used exactly, and one from the data moves outward to a multiple of
    // the step. With a step of 2, data from 3 to 9 give 2 to 10.
    lo = min_ ? *min_ : std::floor(dlo / step) * step;
    hi = max_ ? *max_ : std::ceil(dhi / step) * step;
    if (hi == lo)
        hi = lo + step;
    const double span = std::abs(hi - lo);
    const double number = spacingInUse(number_, span, niceStep(span));
    return {lo, hi, number, spacingInUse(tick_, span, number / 5)};
}

// The value from which numbers and ticks are counted, as opposed to origin(), where the other axis
// crosses. It is 0 unless setOrigin() gave one, so marks normally fall on multiples of their
// spacing.
double ChartAxis::marksOrigin() const
{
    if (id_ == 2 && !origin_) // the second Y axis numbers as the Y axis does
        return chart_->axes_[1].marksOrigin();
    if (!origin_ || !marksFromOrigin_ || !std::isfinite(*origin_))
        return 0;
    // An origin so far from the range that its spacings could not be counted to it exactly.
    const Scale s = scale();
    const double fine = std::min(s.number, s.tick);
    // The finer of the two spacings decides. For a range starting at 0 with ticks of 1, an origin
    // of 1e13 is beyond the limit and the marks count from 0 instead.
    if (std::abs(*origin_ - s.min) / fine > 1e12)
        return 0;
    return *origin_;
}

// Each of these getters works out the whole scale again. The ranges cached by dataRange() spare it
// a pass over the points until changed() forgets them.
double ChartAxis::min() const { return scale().min; }
double ChartAxis::max() const { return scale().max; }
// Without an origin of its own an axis is crossed at its minimum, and the second Y axis answers
// with the Y axis's origin, even where their ranges differ.
double ChartAxis::origin() const
{
    if (id_ == 2 && !origin_)
        return chart_->axes_[1].origin();
    return origin_ ? *origin_ : scale().min;
}
double ChartAxis::numberSpacing() const { return scale().number; }
double ChartAxis::tickSpacing() const { return scale().tick; }
void ChartAxis::setMin(double v) { min_ = v; chart_->changed(); }
void ChartAxis::setMax(double v) { max_ = v; chart_->changed(); }
void ChartAxis::setOrigin(double v)
{
    origin_ = v;
    marksFromOrigin_ = true;
    chart_->changed();
}
// Moves only the place where the other axis crosses. The marks stay counted from 0, whereas
// setOrigin() shifts both.
void ChartAxis::setCrossing(double v)
{
    origin_ = v;
    marksFromOrigin_ = false;
    chart_->changed();
}
// A spacing is stored unchecked and judged in spacingInUse() each time the scale is worked out.
// One too fine for the present range can therefore come into use once the range shrinks: 0.001 is
// refused over a span of 10 but drawn over a span of 1.
void ChartAxis::setNumberSpacing(double v) { number_ = v; chart_->changed(); }
void ChartAxis::setTickSpacing(double v) { tick_ = v; chart_->changed(); }
void ChartAxis::setMinDefault() { min_.reset(); chart_->changed(); }
void ChartAxis::setTitle(const QString& text) { title_ = text; chart_->changed(); }
// An unset flag differs from false: until setLogarithmic() is called on it, the second Y axis
// follows the Y axis, and a call with false separates it for good. reversed() works the same way.
bool ChartAxis::logarithmic() const
{
    if (log_)
        return *log_;
    return id_ == 2 && chart_->axes_[1].logarithmic();
}
void ChartAxis::setLogarithmic(bool on) { log_ = on; chart_->changed(); }
bool ChartAxis::reversed() const
{
    if (reversed_)
        return *reversed_;
    return id_ == 2 && chart_->axes_[1].reversed();
}
void ChartAxis::setReversed(bool on) { reversed_ = on; chart_->changed(); }
void ChartAxis::setTitleRotation(int code)
{
    // A code outside the range changes nothing and queues no redraw.
    if (code < RotateNone || code > Rotate270)
        return;
    rotation_ = code;
    chart_->changed();
}

// ---- groups ----

void ChartGroup::changed() { chart_->changed(); }

void ChartGroup::setDrawingType(int code)
{
    type_ = code;
    changed();
}

// The one place that changes how many series y_ holds, which keeps hidden_ at the same length;
// seriesShown() indexes hidden_ after checking only the series count. Added series are shown and
// hold nothing but holes until values are set.
void ChartGroup::setSeriesCount(int n)
{
    n = std::max(0, n);
    // Must be read before y_ changes. With an X of 5 points, a third series added to two starts
    // with 5 holes.
    const int points = pointCount();
    y_.resize(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(points), ChartHole));
    // X arrays of removed series go, but the first always stays: it serves the series without an X
    // of their own, and may be set before any series exists.
    if (x_.size() > static_cast<std::size_t>(std::max(n, 1)))
        x_.resize(static_cast<std::size_t>(std::max(n, 1)));
    hidden_.resize(static_cast<std::size_t>(n), false);
    changed();
}

// The first X array decides once any X exists, even when it is empty; only without one does the
// first series' Y count.
int ChartGroup::pointCount() const
{
    if (!x_.empty())
        return static_cast<int>(x_[0].size());
    return y_.empty() ? 0 : static_cast<int>(y_[0].size());
}

void ChartGroup::setPointCount(int n)
{
    n = std::max(0, n);
    if (x_.empty())
        x_.resize(1);
    // An empty X array means that its series uses the first one. Filling it would give that series
    // an X of zeros of its own, so the empty ones are left alone, except the first, which all may
    // fall back on.
    for (auto& x : x_)
        if (!x.empty() || &x == &x_[0])
            x.resize(static_cast<std::size_t>(n), 0.0);
    for (auto& y : y_)
        y.resize(static_cast<std::size_t>(n), ChartHole);
    changed();
}

int ChartGroup::pointCount(int s) const
{
    if (s < 1 || s > seriesCount())
        return 0;
    return static_cast<int>(y_[static_cast<std::size_t>(s - 1)].size());
}

// Resizes one series, creating it if necessary. Only series 1 takes the shared X along; a longer
// series elsewhere keeps Y values without an X, and those are not drawn.
void ChartGroup::setPointCount(int s, int n)
{
    series(s).resize(static_cast<std::size_t>(std::max(0, n)), ChartHole);
    if (s == 1) {
        if (x_.empty())
            x_.resize(1);
        x_[0].resize(static_cast<std::size_t>(std::max(0, n)), 0.0);
    }
    changed();
}

// Grows the group when the series does not exist yet. Growing may move the arrays, so a reference
// obtained here or from y() holds only until the series count changes.
std::vector<double>& ChartGroup::series(int s)
{
    if (s < 1)
        throw std::out_of_range("chart series");
    if (s > seriesCount())
        setSeriesCount(s);
    return y_[static_cast<std::size_t>(s - 1)];
}

void ChartGroup::setX(int s, const std::vector<double>& x)
{
    if (s < 1)
        throw std::out_of_range("chart series");
    // X values may stand before their series do (series 1's X with no series at all).
    if (x_.size() < static_cast<std::size_t>(s))
        x_.resize(static_cast<std::size_t>(s));
    x_[static_cast<std::size_t>(s - 1)] = x;
    changed();
}

// Falls back on the first X array when the series has none of its own. It returns a copy; x(s, p)
// applies the same rule without copying, so keep the two in step.
std::vector<double> ChartGroup::x(int s) const
{
    if (s >= 1 && static_cast<std::size_t>(s) <= x_.size() && !x_[static_cast<std::size_t>(s - 1)].empty())
        return x_[static_cast<std::size_t>(s - 1)];
    return x_.empty() ? std::vector<double>{} : x_[0];
}

double ChartGroup::x(int s, int p) const
{
    const std::vector<double>* v = nullptr;
    if (s >= 1 && static_cast<std::size_t>(s) <= x_.size() && !x_[static_cast<std::size_t>(s - 1)].empty())
        v = &x_[static_cast<std::size_t>(s - 1)];
    else if (!x_.empty())
        v = &x_[0];
    // A point out of range reads as a hole, so callers may ask beyond the end and drawnAt()
    // rejects the point.
    if (!v || p < 1 || static_cast<std::size_t>(p) > v->size())
        return ChartHole;
    return (*v)[static_cast<std::size_t>(p - 1)];
}

void ChartGroup::setY(int s, const std::vector<double>& y)
{
    series(s) = y;
    changed();
}

const std::vector<double>& ChartGroup::y(int s) const
{
    // Static, so that the reference returned for an unknown series stays valid.
    static const std::vector<double> none;
    if (s < 1 || s > seriesCount())
        return none;
    return y_[static_cast<std::size_t>(s - 1)];
}

double ChartGroup::y(int s, int p) const
{
    const auto& v = y(s);
    if (p < 1 || static_cast<std::size_t>(p) > v.size())
        return ChartHole;
    return v[static_cast<std::size_t>(p - 1)];
}

// Replaces the first series and leaves any beyond them untouched: two arrays given to a group of
// three series keep the third as it was.
void ChartGroup::setYAll(const std::vector<std::vector<double>>& values)
{
    if (static_cast<int>(values.size()) > seriesCount())
        setSeriesCount(static_cast<int>(values.size()));
    for (std::size_t s = 0; s < values.size(); ++s)
        y_[s] = values[s];
    changed();
}

// Switching the hold off passes through changed() like any other setter, and that call queues the
// redraw that was put off. While the hold is on, changed() only marks the chart dirty.
void ChartGroup::setHold(bool on)
{
    hold_ = on;
    changed();
}

void ChartGroup::appendStyle()
{
    styles_.push_back(defaultSeriesStyle(styleCount() + 1));
    changed();
}

void ChartGroup::clearStyles()
{
    styles_.clear();
    changed();
}

ChartSeriesStyle& ChartGroup::style(int s)
{
    if (s < 1 || s > styleCount())
        throw std::out_of_range("chart series style");
    // This runs before the caller has written anything, which works because the redraw waits for
    // the event loop. A reference kept beyond that and written to later would not cause another
    // redraw.
    changed(); // the caller may change it through the reference
    return styles_[static_cast<std::size_t>(s - 1)];
}

ChartSeriesStyle ChartGroup::effectiveStyle(int s) const
{
    if (s >= 1 && s <= styleCount())
        return styles_[static_cast<std::size_t>(s - 1)];
    return defaultSeriesStyle(s);
}

void ChartGroup::setStyle(int s, const ChartSeriesStyle& style)
{
    // Positions skipped over get the default style for their number, so setting style 3 first does
    // not change how series 1 and 2 look.
    while (styleCount() < s)
        styles_.push_back(defaultSeriesStyle(styleCount() + 1));
    styles_[static_cast<std::size_t>(s - 1)] = style;
    changed();
}

void ChartGroup::appendLegend(const QString& text)
{
    legends_.append(text);
    changed();
}

void ChartGroup::clearLegends()
{
    legends_.clear();
    changed();
}

bool ChartGroup::seriesShown(int s) const
{
    return s >= 1 && s <= seriesCount() && !hidden_[static_cast<std::size_t>(s - 1)];
}

void ChartGroup::setSeriesShown(int s, bool shown)
{
    if (s < 1 || s > seriesCount())
        return;
    hidden_[static_cast<std::size_t>(s - 1)] = !shown;
    changed();
}

int ChartGroup::drawnPointCount(int s) const
{
    if (!seriesShown(s))
        return 0;
    const auto& ys = y(s);
    int n = 0;
    // The group tells its number from its address within the chart, which picks the Y axis that
    // decides about values of 0 or below. A copy of a group would be taken for group 2.
    const int g = this == &chart_->groups_[0] ? 1 : 2;
    for (std::size_t p = 0; p < ys.size(); ++p)
        if (chart_->drawnAt(g, x(s, static_cast<int>(p) + 1), ys[p]))
            ++n;
    return n;
}

// The X range the bar of one point covers, with hidden series taking no room. With two series
// shown at X 5, the first bar runs from 5 - BarRoom / 2 to 5 and the second from 5 to 5 + BarRoom
// / 2. Must agree with the bar widths rebuild() sets. The point's Y is not looked at.
std::optional<std::pair<double, double>> ChartGroup::barSpan(int s, int p) const
{
    const double at = x(s, p);
    if (type_ == DrawPlot || !seriesShown(s) || isGapOn(at, chart_->xAxis().logarithmic()))
        return std::nullopt;
    int shown = 0, place = 0;
    for (int t = 1; t <= seriesCount(); ++t)
        if (seriesShown(t)) {
            if (t == s)
                place = shown;
            ++shown;
        }
    const double width = BarRoom / shown;
    const double left = at - BarRoom / 2 + place * width;
    return std::make_pair(left, left + width);
}

// ---- the chart ----

Chart::Chart(QWidget* parent)
    : QWidget(parent), plot_(new QCustomPlot(this)),
      axes_{ChartAxis(this, 0, RotateNone), ChartAxis(this, 1, Rotate90), ChartAxis(this, 2, Rotate90)},
      groups_{ChartGroup(this), ChartGroup(this)}
{
    setObjectName(QStringLiteral("Chart"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    plot_->setNoAntialiasingOnDrag(true);
    plot_->setPlottingHint(QCP::phFastPolylines, true);
    // Curves, symbols and bars are drawn over the axis lines, their ticks and the grid: a line
    // along an axis (a precipitate at the top of the range) stays in sight.
    plot_->moveLayer(plot_->layer(QStringLiteral("axes")), plot_->layer(QStringLiteral("main")), QCustomPlot::limBelow);

    // Row 0: the title over the plot; row 1: Y title, plot, second Y title, legend (at the top
    // of its column, and out of the layout while hidden).
    QCPLayoutGrid* grid = plot_->plotLayout();
    QCPAxisRect* rect = plot_->axisRect();
    // The axis rect starts in the grid's first cell. Taking it out and simplifying leaves an empty
    // grid, whose cells can then be filled in the arrangement described above.
    grid->take(rect);
    grid->simplify();
    grid->addElement(1, 1, rect);
    auto* yTitle = new AxisTitle(plot_, font());
    auto* y2Title = new AxisTitle(plot_, font());
    grid->addElement(1, 0, yTitle);
    grid->addElement(1, 2, y2Title);
    // By default QCustomPlot floats the legend over the curves. Taken out, it belongs to no layout
    // until rebuild() puts it into the column.
    rect->insetLayout()->take(plot_->legend);
    legendColumn_ = new QCPLayoutGrid;
    grid->addElement(1, 3, legendColumn_);
    auto* filler = new QCPLayoutElement(plot_);
    filler->setMaximumSize(0, QWIDGETSIZE_MAX); // the column is as wide as the legend
    legendColumn_->addElement(1, 0, filler);
    legendSpace_ = new QCPLayoutElement(plot_); // in the legend's place while it is hidden
    legendSpace_->setMaximumSize(0, 0);
    legendColumn_->addElement(0, 0, legendSpace_);
    // QCustomPlot requires stretch factors above zero, so 0.001 stands for practically none: the
    // filler below takes the spare height and the legend stays at the top. The factors of the
    // outer grid give the spare room to the plot in the same way.
    legendColumn_->setRowStretchFactors({0.001, 1});
    legendColumn_->setMargins(QMargins(0, 0, 2, 0)); // the legend's frame inside the chart
    plot_->legend->setVisible(false);
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    titleFont.setBold(true);
    auto* title = new AxisTitle(plot_, titleFont);
    title->rotation = RotateNone;
    title->beside = false;
    grid->addElement(0, 1, title);
    grid->setColumnStretchFactors({0.001, 1, 0.001, 0.001});
    grid->setRowStretchFactors({0.001, 1});
    grid->setColumnSpacing(2);
    grid->setRowSpacing(0);
    // applyAxes() and rebuild() cast these back to AxisTitle with static_cast, so nothing of
    // another type may be stored in them.
    titleElement_ = title;
    yTitleElement_ = yTitle;
    y2TitleElement_ = y2Title;
    // The second axis on the right side. The first one there belongs to the plot and stands in for
    // the Y axis when that is drawn on the right.
    y2_ = rect->addAxis(QCPAxis::atRight);
    y2_->setVisible(false);

    // An axis judges which marks keep their numbers by its length, which each layout settles
    // only after the numbers were made: judge them again at that length, and lay out again
    // where they changed, since the room beside an axis follows its numbers. The numbers across
    // then stand as far off the plot as keeps them clear of the numbers up the axes at the
    // corners, at least as far as QCustomPlot puts them.
    const int bottomPadding = plot_->xAxis->tickLabelPadding(), topPadding = plot_->xAxis2->tickLabelPadding();
    // The paddings captured are those from before any adjustment, so a padding widened for one
    // layout can shrink again in the next.
    connect(plot_, &QCustomPlot::afterLayout, this, [this, bottomPadding, topPadding] {
        QCPAxisRect* rect = plot_->axisRect();
        // New numbers change the margins, which change the axis lengths, which may change the
        // numbers again. The limit of three passes ends this even if it never settles.
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<QVector<QString>> before;
            for (QCPAxis* a : rect->axes())
                before.push_back(a->tickVectorLabels());
            rect->update(QCPLayoutElement::upPreparation);
            std::size_t i = 0;
            bool settled = true;
            // Once a difference is found, the comparison is skipped and i stops advancing; that
            // does no harm, as settled cannot become true again within this pass.
            for (QCPAxis* a : rect->axes())
                settled = settled && a->tickVectorLabels() == before[i++];
            const QList<QCPAxis*> up = rect->axes(QCPAxis::atLeft | QCPAxis::atRight);
            for (auto [across, least] : {std::pair{plot_->xAxis, bottomPadding}, {plot_->xAxis2, topPadding}}) {
                const int padding = across->visible() ? chartaxes::paddingClearOf(across, least, up) : least;
                settled = settled && padding == across->tickLabelPadding();
                across->setTickLabelPadding(padding);
            }
            if (settled)
                return;
            // Updates the layout directly, in the order QCustomPlot itself uses. A replot from
            // here would emit afterLayout again and re-enter this handler.
            for (auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
                plot_->plotLayout()->update(phase);
        }
    });
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent*) { emit clicked(); });
    // Lets eventFilter() bring a dirty chart up to date just before the plot paints itself.
    plot_->installEventFilter(this);
    resize(640, 400);
}

Chart::~Chart()
{
    // The plot deletes what its layout holds: the legend goes back in, its space is ours.
    if (legendColumn_->element(0, 0) == legendSpace_) {
        legendColumn_->take(legendSpace_);
        legendColumn_->addElement(0, 0, plot_->legend);
    }
    // By now the spare element is in no layout, whether the legend was shown or not, so it is
    // deleted exactly once.
    delete legendSpace_;
}

// Number 1 is the X axis, 2 the Y axis and 3 the second Y axis. Their ids are one lower, so a test
// for id 2 means the axis obtained as axis(3).
ChartAxis& Chart::axis(int number)
{
    if (number < 1 || number > 3)
        throw std::out_of_range("chart axis");
    return axes_[number - 1];
}

ChartGroup& Chart::group(int number)
{
    if (number < 1 || number > 2)
        throw std::out_of_range("chart group");
    return groups_[number - 1];
}

const ChartGroup& Chart::group(int number) const
{
    if (number < 1 || number > 2)
        throw std::out_of_range("chart group");
    return groups_[number - 1];
}

void Chart::setTitle(const QString& text)
{
    title_ = text;
    changed();
}

void Chart::setLegendShown(bool shown)
{
    legendShown_ = shown;
    changed();
}

void Chart::setMargins(int left, int top, int right, int bottom)
{
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    layout()->setContentsMargins(left, top, right, bottom);
    changed();
}

const ChartLabel& Chart::label(int slot) const
{
    if (slot < 1 || slot > labelCount())
        throw std::out_of_range("chart label");
    return labels_[static_cast<std::size_t>(slot - 1)];
}

void Chart::setLabel(int slot, const ChartLabel& label)
{
    if (slot < 1)
        throw std::out_of_range("chart label");
    // Slots skipped over are filled with default labels, so a label may be set at any slot from 1
    // up in any order.
    if (slot > labelCount())
        labels_.resize(static_cast<std::size_t>(slot));
    labels_[static_cast<std::size_t>(slot - 1)] = label;
    changed();
}

void Chart::setLabelText(int slot, const QString& text)
{
    // Starts from a copy of the label, so that its position and other settings survive the new
    // text. A slot below 1 reaches setLabel(), which throws.
    ChartLabel l = slot >= 1 && slot <= labelCount() ? label(slot) : ChartLabel{};
    l.text = text;
    setLabel(slot, l);
}

void Chart::setLabelPosition(int slot, double x, double y)
{
    ChartLabel l = slot >= 1 && slot <= labelCount() ? label(slot) : ChartLabel{};
    l.x = x;
    l.y = y;
    setLabel(slot, l);
}

void Chart::removeLabels()
{
    labels_.clear();
    changed();
}

bool Chart::labelDrawn(int slot) const
{
    const ChartLabel& l = label(slot);
    // Also where it is inside in single precision, as Insert Labels compares its peaks with the
    // axis ends: a peak a hair beyond an end is drawn, moved inside.
    auto inside = [](const ChartAxis& a, double v) {
        const double lo = std::min(a.min(), a.max()), hi = std::max(a.min(), a.max());
        if (!std::isfinite(v))
            return false;
        if (v >= lo && v <= hi)
            return true;
        const auto s = toSingle(v), sLo = toSingle(lo), sHi = toSingle(hi);
        return s && sLo && sHi && *s >= *sLo && *s <= *sHi;
    };
    return !l.text.isEmpty() && inside(xAxis(), l.x) && inside(yAxis(), l.y);
}

bool Chart::eventFilter(QObject* watched, QEvent* event)
{
    // A paint can arrive before the queued refresh, when the plot would still show the old curves.
    // rebuild() clears dirty_, so the repaint requested below does not lead back here. A chart on
    // hold keeps showing its old picture.
    if (watched == plot_ && event->type() == QEvent::Paint && dirty_ && !held()) {
        rebuild();
        // Draws the plot's buffers at once and queues only the widget's update, since a widget
        // must not be repainted from within its own paint event.
        plot_->replot(QCustomPlot::rpQueuedRefresh);
    }
    return QWidget::eventFilter(watched, event);
}

bool Chart::held() const { return groups_[0].hold() || groups_[1].hold(); }

void Chart::changed()
{
    dirty_ = true;
    // Forgotten even while on hold, so that axis getters answer from the new data at once,
    // although the picture waits.
    rangesKnown_[0] = rangesKnown_[1] = rangesKnown_[2] = false;
    if (held() || queued_)
        return;
    // One pending refresh serves all the changes made before the event loop runs: a hundred setter
    // calls in a row cause one rebuild.
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        queued_ = false;
        // A hold may have begun since this was queued. The chart then stays dirty, and the end of
        // the hold queues a new refresh.
        if (!held())
            refresh();
    });
}

bool Chart::drawnAt(int g, double x, double y) const
{
    return !isGapOn(x, xAxis().logarithmic()) && !isGapOn(y, (g == 1 ? yAxis() : y2Axis()).logarithmic());
}

// The smallest and largest drawable value along an axis, cached until changed(). No value is
// returned, and that is cached too, when nothing can be drawn.
std::optional<std::pair<double, double>> Chart::dataRange(int axisId) const
{
    if (rangesKnown_[axisId])
        return ranges_[axisId];
    std::optional<std::pair<double, double>> range;
    const bool log = axes_[axisId].logarithmic();
    auto take = [&](double v) {
        if (isGapOn(v, log))
            return;
        if (!range)
            range = std::make_pair(v, v);
        else {
            range->first = std::min(range->first, v);
            range->second = std::max(range->second, v);
        }
    };
    for (int g = 1; g <= 2; ++g) {
        const ChartGroup& group = groups_[g - 1];
        // Each Y axis looks at its own group only, while the X axis serves both.
        if ((axisId == 1 && g != 1) || (axisId == 2 && g != 2))
            continue;
        for (int s = 1; s <= group.seriesCount(); ++s) {
            if (!group.seriesShown(s))
                continue;
            const auto& ys = group.y(s);
            const std::vector<double> xs = group.x(s);
            const std::size_t n = std::min(xs.size(), ys.size());
            for (std::size_t p = 0; p < n; ++p) {
                // Both coordinates must be drawable: the X of a point whose Y is a hole does not
                // stretch the X axis.
                if (!drawnAt(g, xs[p], ys[p]))
                    continue;
                take(axisId == 0 ? xs[p] : ys[p]);
            }
            // Makes the range reach down or up to the foot of the bars. On a logarithmic axis
            // take() leaves the 0 out.
            if (group.drawingType() != DrawPlot && axisId != 0)
                take(0); // bars stand on 0
        }
        // Bars at X 1 to 4 give a range of 0.5 to 4.5. This is done after the group's points, so
        // it widens whatever range has been gathered so far.
        if (group.drawingType() != DrawPlot && axisId == 0 && range) { // room for the outer bars
            range->first -= 0.5;
            range->second += 0.5;
        }
    }
    ranges_[axisId] = range;
    rangesKnown_[axisId] = true;
    return range;
}

QSize Chart::plotSize(QSize chartSize) const
{
    // At least one pixel each way, so that margins larger than the chart still leave a valid size.
    return QSize(std::max(1, chartSize.width() - margins_[0] - margins_[2]),
                 std::max(1, chartSize.height() - margins_[1] - margins_[3]));
}

void Chart::applyAxes()
{
    QCPAxisRect* rect = plot_->axisRect();
    QCPAxis* x = rect->axis(QCPAxis::atBottom);
    QCPAxis* xTop = rect->axis(QCPAxis::atTop);
    QCPAxis* y = rect->axis(QCPAxis::atLeft);
    QCPAxis* yRight = rect->axis(QCPAxis::atRight, 0);

    auto configure = [](QCPAxis* shown, const ChartAxis& a) {
        const double lo = a.min(), hi = a.max();
        if (a.logarithmic() && lo > 0 && hi > 0) {
            shown->setScaleType(QCPAxis::stLogarithmic);
            auto ticker = QSharedPointer<chartaxes::DecadeTicker>::create();
            ticker->decades = std::max(1, int(std::lround(a.numberSpacing())));
            shown->setTicker(ticker);
        } else {
            shown->setScaleType(QCPAxis::stLinear);
            auto ticker = QSharedPointer<chartaxes::SpacedTicker>::create(shown);
            ticker->setTickStep(a.numberSpacing());
            // The step has already been settled by scale(); this keeps the ticker from replacing
            // it with one of its own choice.
            ticker->setScaleStrategy(QCPAxisTickerFixed::ssNone);
            ticker->setTickOrigin(a.marksOrigin());
            ticker->tickSpacing = a.tickSpacing();
            shown->setTicker(ticker);
        }
        shown->setRange(std::min(lo, hi), std::max(lo, hi));
        // The range is passed on in rising order, so ends set the wrong way round must show up
        // here. A minimum of 10 and a maximum of 0 are drawn reversed, and together with
        // reversed() the two cancel out.
        shown->setRangeReversed(a.reversed() != (lo > hi));
    };

    // The other axis lies along the side where an axis's origin is drawn: the end of the range
    // it is at, which a reversed axis draws at the top or on the right for its minimum.
    enum class End { Low, Inside, High };
    const auto originAt = [](const ChartAxis& a) {
        const double o = a.origin();
        // An origin beyond an end counts as being at that end: with a range of 0 to 10, an origin
        // of -5 is Low. Only one strictly inside gets a crossing line.
        return o <= std::min(a.min(), a.max()) ? End::Low : o >= std::max(a.min(), a.max()) ? End::High : End::Inside;
    };
    const auto drawnReversed = [](const ChartAxis& a) { return a.reversed() != (a.min() > a.max()); };
    const ChartAxis& ya = yAxis();
    const ChartAxis& xa = xAxis();
    // With a Y range of 0 to 10, an origin of 10 puts the X axis on top; on a reversed axis an
    // origin of 0 does.
    const bool xOnTop = originAt(ya) == (drawnReversed(ya) ? End::Low : End::High);
    const bool yOnRight = originAt(xa) == (drawnReversed(xa) ? End::Low : End::High);
    // The hidden axis of each pair is set up as well: rebuild() ties the curves to the bottom and
    // left axes, which must carry the right range even when the top or right one is shown.
    for (QCPAxis* a : {x, xTop}) {
        configure(a, xa);
        a->setLabel(xa.title());
    }
    for (QCPAxis* a : {y, yRight})
        configure(a, ya);
    configure(y2_, y2Axis());
    x->setVisible(!xOnTop);
    xTop->setVisible(xOnTop);
    y->setVisible(!yOnRight);
    yRight->setVisible(yOnRight);
    const bool y2Used = group(2).seriesCount() > 0 || !y2Axis().title().isEmpty();
    y2_->setVisible(y2Used);

    auto* yTitle = static_cast<AxisTitle*>(yTitleElement_);
    yTitle->text = ya.title();
    yTitle->rotation = ya.titleRotation();
    auto* y2Title = static_cast<AxisTitle*>(y2TitleElement_);
    y2Title->text = y2Used ? y2Axis().title() : QString();
    y2Title->rotation = y2Axis().titleRotation();

    // An origin inside the range: a line where the other axis crosses, under the curves as the
    // axes are.
    auto crossing = [&](bool horizontal, double at) {
        // The plot owns the line, and rebuild() removes it with clearItems(). Calling applyAxes()
        // without that step first would pile up crossing lines.
        auto* line = new QCPItemStraightLine(plot_);
        line->setLayer(QStringLiteral("axes"));
        line->setPen(QPen(Qt::black, 1));
        line->point1->setCoords(horizontal ? 0 : at, horizontal ? at : 0);
        line->point2->setCoords(horizontal ? 1 : at, horizontal ? at : 1);
    };
    if (!ya.originIsDefault() && originAt(ya) == End::Inside)
        crossing(true, ya.origin());
    if (!xa.originIsDefault() && originAt(xa) == End::Inside)
        crossing(false, xa.origin());
}

void Chart::rebuild()
{
    // The plot deletes what is cleared, so no pointer to a curve, bar or label may be kept from
    // one rebuild to the next.
    plot_->clearPlottables();
    plot_->clearItems();
    plot_->legend->clearItems();
    QCPAxis* x = plot_->xAxis;
    for (int g = 1; g <= 2; ++g) {
        const ChartGroup& group = groups_[g - 1];
        QCPAxis* valueAxis = g == 1 ? plot_->yAxis : y2_;
        const bool bars = group.drawingType() != DrawPlot;
        QCPBarsGroup* barsGroup = nullptr;
        int shownSeries = 0;
        // Counted beforehand, because the width of the first bar already depends on how many
        // series share the room.
        for (int s = 1; s <= group.seriesCount(); ++s)
            shownSeries += group.seriesShown(s) ? 1 : 0;
        for (int s = 1; s <= group.seriesCount(); ++s) {
            if (!group.seriesShown(s))
                continue;
            const ChartSeriesStyle style = group.effectiveStyle(s);
            const auto& ys = group.y(s);
            const std::vector<double> xs = group.x(s);
            // X and Y may differ in length; only points that have both are drawn.
            const std::size_t n = std::min(xs.size(), ys.size());
            const QString legend = s <= group.legendTexts().size() ? group.legendTexts()[s - 1] : QString();
            auto gap = [&](std::size_t p) { return !drawnAt(g, xs[p], ys[p]); };
            QCPAbstractPlottable* plottable = nullptr;
            if (bars) {
                auto* b = new QCPBars(x, valueAxis);
                QVector<double> keys, values;
                for (std::size_t p = 0; p < n; ++p)
                    if (!gap(p)) {
                        keys.append(xs[p]);
                        values.append(ys[p]);
                    }
                b->setData(keys, values);
                const QColor colour = fromRgb(style.line.color);
                b->setPen(QPen(colour.darker(130)));
                b->setBrush(colour);
                // Widths and gaps in X units, as barSpan() tells them, so that the bars of one
                // point stay around its X whatever the chart's size.
                b->setWidthType(QCPBars::wtPlotCoords);
                b->setWidth(ChartGroup::BarRoom / std::max(1, shownSeries));
                if (shownSeries > 1) {
                    if (!barsGroup) {
                        barsGroup = new QCPBarsGroup(plot_);
                        barsGroup->setSpacingType(QCPBarsGroup::stPlotCoords);
                        barsGroup->setSpacing(0);
                    }
                    // Bars in the group stand side by side in the order they are added, which is
                    // the order barSpan() counts in.
                    b->setBarsGroup(barsGroup);
                }
                plottable = b;
            } else {
                auto* c = new chartaxes::PlotCurve(x, valueAxis);
                const QPen pen = linePen(style.line);
                const bool line = pen.style() != Qt::NoPen;
                QVector<QCPCurveData> data;
                data.reserve(static_cast<int>(n));
                for (std::size_t p = 0; p < n; ++p) {
                    if (gap(p)) {
                        // The point of NaN stops the line and starts it again after the gap. With
                        // points 1, 2, a hole and 4, points 1 and 2 are joined and 4 stands alone.
                        // Symbols without a line need no such break.
                        if (line) // a gap breaks the line
                            data.append(QCPCurveData(static_cast<double>(p), qQNaN(), qQNaN()));
                    } else
                        data.append(QCPCurveData(static_cast<double>(p), xs[p], ys[p]));
                }
                // The data are declared sorted, which holds because the curve parameter is the
                // point's index. Points are thus joined in their stored order, even where X runs
                // backwards.
                c->data()->set(data, true);
                c->setPen(pen);
                c->setScatterStyle(scatterStyle(style.symbol));
                c->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
                plottable = c;
            }
            plottable->setName(legend);
            // A new plottable enters the legend by itself, so a series without a legend text has
            // to be taken out again.
            if (legend.isEmpty())
                plottable->removeFromLegend();
        }
    }
    int symbols = 0;
    for (int i = 0; i < plot_->plottableCount(); ++i)
        if (auto* c = qobject_cast<QCPCurve*>(plot_->plottable(i)); c && !c->scatterStyle().isNone())
            symbols += c->data()->size();
    // Many thousand symbols draw fast enough only as ready-made pictures.
    if (symbols > 5000) {
        for (int i = 0; i < plot_->plottableCount(); ++i) {
            auto* c = qobject_cast<QCPCurve*>(plot_->plottable(i));
            if (!c || c->scatterStyle().isNone())
                continue;
            const QCPScatterStyle style = c->scatterStyle();
            // The extra pixels leave room for the outline around the symbol: a size of 7 gives a
            // picture 10 pixels wide.
            const int side = static_cast<int>(std::ceil(style.size())) + 3;
            QPixmap picture(side, side);
            picture.fill(Qt::transparent);
            QCPPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            style.applyTo(&painter, style.pen());
            style.drawShape(&painter, side / 2.0, side / 2.0);
            painter.end();
            c->setScatterStyle(QCPScatterStyle(picture));
        }
    }
    // A label put below a peak hangs on the side of lower Y values, which a reversed axis draws up.
    const bool higherDown = yAxis().reversed() != (yAxis().min() > yAxis().max());
    for (int slot = 1; slot <= labelCount(); ++slot) {
        if (!labelDrawn(slot))
            continue;
        const ChartLabel& l = labels_[static_cast<std::size_t>(slot - 1)];
        auto* text = new chartaxes::ClearLabel(plot_, l.below != higherDown);
        text->setText(l.text);
        text->position->setType(QCPItemPosition::ptPlotCoords);
        text->position->setCoords(l.x, l.y);
    }
    // Must come after clearItems(), since it adds the crossing lines as items.
    applyAxes();
    static_cast<AxisTitle*>(titleElement_)->text = title_;
    QCPLayoutElement* wanted = legendShown_ ? static_cast<QCPLayoutElement*>(plot_->legend) : legendSpace_;
    if (legendColumn_->element(0, 0) != wanted) {
        // A cell of the grid takes only one element, so the old one has to leave before the other
        // can be put in.
        legendColumn_->take(legendColumn_->element(0, 0));
        legendColumn_->addElement(0, 0, wanted);
    }
    plot_->legend->setVisible(legendShown_);
    dirty_ = false;
}

// Rebuilds only when something changed but always redraws. Called directly, it also brings a chart
// on hold up to date; the hold is checked by its callers in this class.
void Chart::refresh()
{
    if (dirty_)
        rebuild();
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

void Chart::layOut()
{
    if (dirty_)
        rebuild();
    // A chart not yet shown has not passed its size on to the plot, whose numbers (and so the
    // room beside its axes) follow the size it is laid out at.
    plot_->setViewport(QRect(QPoint(0, 0), plotSize(size())));
    // The layout and drawing happen at once and only the screen update is queued, so callers can
    // read the plot area's place straight after this.
    plot_->replot(QCustomPlot::rpQueuedRefresh);
}

std::pair<int, int> Chart::layoutValues()
{
    layOut();
    const QRect area = plot_->axisRect()->rect();
    // The distances of the plot area from the left and right edges. QRect::right() is the last
    // pixel inside, hence the 1: in a plot 640 wide, an area whose right() is 599 leaves 40
    // pixels.
    return {area.left(), plot_->viewport().width() - 1 - area.right()};
}

void Chart::setLayoutValues(std::pair<int, int> values)
{
    // The plot area's own column lies between the titles and the legend, whose widths do not
    // depend on its margins: lay out once, then take the margins that put its edges there.
    QCPAxisRect* rect = plot_->axisRect();
    layOut();
    const QRect outer = rect->outerRect();
    // Left and right have to leave automatic mode, or the next layout would overwrite the margins
    // set below. Top and bottom go on following their numbers.
    rect->setAutoMargins(QCP::msTop | QCP::msBottom);
    QMargins m = rect->margins();
    // If the outer rect starts at pixel 20 and the area shall start at 60, the margin is 40. An
    // edge that would need a negative margin gets 0 and so stays at the outer rect.
    m.setLeft(std::max(0, values.first - outer.left()));
    m.setRight(std::max(0, values.second - (plot_->viewport().width() - 1 - outer.right())));
    rect->setMargins(m);
    changed();
}

QPixmap Chart::render(QSize size, double scale)
{
    // Pictures and prints show the current data even while the chart is on hold.
    if (dirty_)
        rebuild();
    QPixmap picture(size * scale);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    const QSize inner = plotSize(size);
    // The chart's margins scale by hand, while toPixmap() takes the unscaled size and scales
    // itself. At scale 3 a chart of 640 by 400 becomes a picture of 1920 by 1200.
    painter.drawPixmap(QPointF(margins_[0] * scale, margins_[1] * scale),
                       plot_->toPixmap(inner.width(), inner.height(), scale));
    return picture;
}

QPixmap Chart::picture() { return render(size(), 1.0); }

bool Chart::print(Printer& target, int format, int scale, int left, int top, int width, int height)
{
    constexpr double TwipsPerUnit = 567.0 / 238.0; // the units are 1/238 cm
    if (!target.beginDocument(title_.isEmpty() ? untitledPrintTitle_ : title_, untitledPrintTitle_))
        return false;
    const QSizeF page = target.pageSizeTwips();
    const QSizeF own(size().width() * 15.0, size().height() * 15.0); // at 96 dpi
    QRectF box(left * TwipsPerUnit, top * TwipsPerUnit, width * TwipsPerUnit, height * TwipsPerUnit);
    // Only when neither side was given does the whole page serve as the box.
    if (box.width() <= 0 && box.height() <= 0)
        box = QRectF(QPointF(0, 0), page);
    const double aspect = own.height() / own.width();
    QRectF place = box;
    switch (scale) {
    // The height follows the chart's proportions and may go beyond the box. A chart of 640 by 400
    // pixels in a box 4800 twips wide becomes 3000 high.
    case 2: place.setHeight(box.width() * aspect); break;  // to the width
    case 3: place.setWidth(box.height() / aspect); break;  // to the height
    case 5: break;                                          // stretched to the box
    default: {                                              // fitted into the box
        // The tighter side decides. That chart is 9600 by 6000 twips; in a box of 4800 by 6000 the
        // factors are 0.5 and 1, so it prints at 4800 by 3000 from the box's top left.
        const double f = std::min(box.width() / own.width(), box.height() / own.height());
        place.setSize(own * f);
    }
    }
    // The bitmap is the chart's pixels as shown; the meta files are drawn three times finer,
    // so that lines and text stay sharp at the printer's resolution.
    const double resolution = format == 1 ? 1.0 : 3.0;
    target.drawPixmap(place, render(size(), resolution));
    return target.endDocument();
}

std::optional<QByteArray> Chart::jpegBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(100);
    if (!writer.write(picture().toImage()))
        return std::nullopt;
    return bytes;
}

std::optional<QString> Chart::saveJpeg(const QString& path)
{
    // Encoding comes first, in memory, so a picture that cannot be encoded never touches the file
    // at this path. The result is a failure message, and an empty optional means success, the
    // opposite of jpegBytes().
    const std::optional<QByteArray> bytes = jpegBytes();
    if (!bytes)
        return QStringLiteral("the picture could not be encoded");
    // By the rules and in the words of every file the program writes.
    if (QString failure = writeWholeFileMessage(path, *bytes); !failure.isEmpty())
        return failure;
    return std::nullopt;
}

} // namespace platform
