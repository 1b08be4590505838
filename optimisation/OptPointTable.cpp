/*
 * Works out the value of each component and surface at each point of a fit and returns it as
 * columns of display text. pointTable takes the number of points from pointCount, then fills one
 * column per component and one per surface, where the kind chooses a constant, a stepped value, a
 * diluted mixture or a cell of an irregular column. Inputs stay texts until a formula needs them
 * as numbers, and a formula with an unreadable input leaves its cell empty instead of failing.
 * Nothing is kept between calls.
 */
#include "optimisation/OptPointTable.h"

#include "platform/Values.h"
#include "results/CalcFormat.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <optional>

namespace optpoints {

namespace {

// Marks a volume that could not be read; mixed turns it into an empty cell.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::optional<double> number(const QString& text)
{
    return platform::parseNumber(text);
}

// A computed value as text with 15 significant digits; nothing when it cannot be had.
QString computed(double v)
{
    // A division or overflow that leaves no finite number ends as an empty cell, which
    // formatPointValue passes on unchanged.
    if (!std::isfinite(v))
        return QString();
    return QString::number(v, 'g', 15);
}

// Filled cells from the top down to the first empty one.
int filledCount(const std::vector<QString>& column)
{
    // A gap ends the count: the cells 1, 2, empty, 4 give 2.
    int n = 0;
    while (n < int(column.size()) && !column[std::size_t(n)].isEmpty())
        ++n;
    return n;
}

// Points count from 1, so point 1 reads element 0; a point past the end of the column gives an
// empty text.
QString cellOf(const std::vector<QString>& column, int p)
{
    return p - 1 < int(column.size()) ? column[std::size_t(p - 1)] : QString();
}

double volumeOf(const std::vector<double>& volumes, int p)
{
    return p - 1 < int(volumes.size()) ? volumes[std::size_t(p - 1)] : 0.0; // a missing volume counts as 0
}

// (V0 x0 + V xb) / (V0 + V), nothing when an input is no number or the volume is 0.
QString mixed(const QString& x0, const QString& xb, std::optional<double> v0, double v)
{
    const auto a = number(x0);
    const auto b = number(xb);
    if (!a || !b || !v0 || std::isnan(v) || *v0 + v == 0.0)
        return QString();
    // For example V0 = 50, x0 = 2, V = 10 and xb = 8 give (100 + 80) / 60 = 3.
    return computed((*v0 * *a + v * *b) / (*v0 + v));
}

// Point 1 holds the start value itself: start 2 and step 0.5 give 3.5 at point 4.
QString stepped(const QString& start, const QString& step, int p)
{
    const auto a = number(start);
    const auto s = number(step);
    if (!a || !s)
        return QString();
    return computed(*a + (p - 1) * *s);
}

} // namespace

std::vector<double> volumeList(const QString& text)
{
    std::vector<double> out;
    if (text.isEmpty())
        return out;
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast(); // the trailing line end
    for (QString line : lines) {
        if (int(out.size()) == MaxVolumes)
            break;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out.push_back(number(line).value_or(NaN));
    }
    return out;
}

// Irregular columns take precedence over steps, and steps over varied additions; with none of
// these there is a single point.
int pointCount(const PointInput& in)
{
    bool steps = false, irregular = false, additions = false;
    for (const ComponentInput& c : in.components) {
        steps = steps || c.kind == 3 || c.kind == 5 || c.kind == 6 || c.kind == 10;
        irregular = irregular || c.kind == 1 || c.kind == 8;
        additions = additions || c.kind == 4;
    }
    for (int k : in.surfaceKinds) {
        steps = steps || k == 21;
        irregular = irregular || k == 23;
    }
    int n = 1;
    if (steps && !irregular) {
        // The bounds are applied before the conversion to int, so a huge entry cannot overflow it.
        // Halves round to even: 2.5 gives 2 points.
        const auto v = number(in.noPoints); // empty or no number: no points
        n = v ? int(std::min(platform::bankersRound(std::max(*v, 0.0)), double(MaxPoints))) : 0;
    } else if (irregular) {
        n = 0;
        // The first irregular column with a filled top cell sets the count, components before
        // surfaces; longer columns after it do not raise it.
        for (const ComponentInput& c : in.components)
            if ((c.kind == 1 || c.kind == 8) && n == 0)
                n = filledCount(c.irregular);
        for (const SurfaceInput& s : in.surfaces)
            if (s.kind == 23 && n == 0)
                n = filledCount(s.irregular);
    } else if (additions) {
        n = int(volumeList(in.vtIrreg).size());
    }
    return std::min(n, MaxPoints);
}

QString formatPointValue(const QString& text)
{
    const auto x = number(text);
    if (!x)
        return text;
    // Zero is below the limit too and takes the scientific form.
    return std::fabs(*x) >= 0.001 ? rescalc::formatFixed(*x, 3) : rescalc::formatScientific(*x, 3);
}

PointTable pointTable(const PointInput& in)
{
    PointTable t;
    const int n = pointCount(in);
    t.points = n;
    bool additions = false;
    for (const ComponentInput& c : in.components)
        additions = additions || c.kind == 4;
    const std::vector<double> volumes = additions ? volumeList(in.vtIrreg) : std::vector<double>{};
    const auto v0 = number(in.v0);
    const auto vt = number(in.vt);
    // An unreadable Vt empties the whole column, the first point included, because 0 times NaN is
    // still NaN.
    const double vtValue = vt.value_or(NaN);

    int k = 0;
    for (const ComponentInput& c : in.components) {
        ++k;
        PointColumn col;
        col.name = c.name;
        // A refused component still gets a column with its name but no values, so that later
        // columns keep their positions.
        if (c.kind == 7 || c.kind == 11) {
            t.refused.emplace_back(k, c.kind);
            t.columns.push_back(col);
            continue;
        }
        col.label = c.kind == 6 ? QStringLiteral("log(|Tc|/M)")
                    : c.kind >= 8 ? QStringLiteral("log ({a}/M)")
                                  : QStringLiteral("Tc (mM)");
        for (int p = 1; p <= n; ++p) {
            QString v;
            switch (c.kind) {
            case 1: case 8: v = cellOf(c.irregular, p); break;
            case 2: v = c.tc; break;
            case 9: v = c.loga; break;
            case 3: v = stepped(c.tc, c.step, p); break;
            case 6: v = stepped(c.logTc, c.step, p); break;
            case 10: v = stepped(c.loga, c.step, p); break;
            // The listed volume of point p counts as the total added by then; it is not summed
            // with the earlier ones. Kind 5 below adds equal portions instead, with nothing added
            // yet at point 1.
            case 4: v = mixed(c.tc, c.tcBurette, v0, volumeOf(volumes, p)); break;
            case 5: v = mixed(c.tc, c.tcBurette, v0, (p - 1) * vtValue); break;
            default: break;
            }
            col.values.push_back(formatPointValue(v));
        }
        t.columns.push_back(col);
    }
    for (const SurfaceInput& s : in.surfaces) {
        PointColumn col;
        col.name = s.name;
        col.label = QStringLiteral("Solid (g/l)");
        for (int p = 1; p <= n; ++p) {
            QString v;
            switch (s.kind) {
            case 20: v = s.solid; break;
            case 21: v = stepped(s.solid, s.step, p); break;
            case 22: v = mixed(s.solid, s.burette, v0, (p - 1) * vtValue); break;
            case 23: v = cellOf(s.irregular, p); break;
            default: break;
            }
            col.values.push_back(formatPointValue(v));
        }
        t.columns.push_back(col);
    }
    return t;
}

QString refusalMessage(int component, int kind)
{
    // The parameters follow the order of the pairs in PointTable::refused, while the text names
    // the kind first.
    return QStringLiteral("It is not possible to use option %1 for Component %2 in optimisations.").arg(kind).arg(component);
}

} // namespace optpoints
