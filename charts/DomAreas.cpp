#include "charts/DomAreas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace charts {

namespace {

// A record's sort key: its entries in text order, preceded by n when the problem has no
// solids (then n and the first entry were the only keys). Missing cells sort first.
using Key = std::array<int, MaxDomEntries + 1>;

// Entries ordered as text, by character code (12 before 9, 100 before 11), so that one set
// always reads the same way whatever order the solver gave it in.
std::array<int, MaxDomEntries> entriesAsText(const DomRecord& record)
{
    std::array<int, MaxDomEntries> entries{INT_MIN, INT_MIN, INT_MIN};
    std::copy(record.rows, record.rows + record.n, entries.begin());
    std::sort(entries.begin(), entries.begin() + record.n,
              [](int a, int b) { return std::to_string(a) < std::to_string(b); });
    return entries;
}

// A value as the diagram table held it: to single precision (about seven digits).
double throughSingle(double value)
{
    if (!(std::abs(value) <= std::numeric_limits<float>::max()))
        return value; // beyond single precision: kept rather than undefined
    return static_cast<double>(static_cast<float>(value));
}

std::string rowName(const std::vector<std::string>& rowNames, int row)
{
    if (row < 1 || static_cast<std::size_t>(row) > rowNames.size())
        return {};
    return rowNames[static_cast<std::size_t>(row - 1)];
}

} // namespace

AreaResult buildAreas(const std::vector<DomRecord>& records, int noOfPoints, int noSolids,
                      const std::vector<std::string>& rowNames)
{
    AreaResult result;
    const long long missing = static_cast<long long>(noOfPoints) - static_cast<long long>(records.size());
    if (missing == 1)
        result.messages.push_back("In 1 point has not the equilibrium composition been obtained.");
    else if (missing > 1)
        result.messages.push_back("In " + std::to_string(missing) +
                                  " points have not the equilibrium composition been obtained.");

    for (const DomRecord& record : records) {
        if (record.n > MaxDomEntries) {
            result.messages.push_back("Sorry, TERVIX can only make predominance diagram with maxiumum "
                                      "three solid phases present at the same time!!");
            result.stopped = true;
            return result;
        }
    }

    struct Sorted {
        Key key;
        std::array<int, MaxDomEntries> entries;
        int n;
        int index;
    };
    std::vector<Sorted> sorted;
    sorted.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const DomRecord& record = records[i];
        if (record.n < 1)
            continue; // a point without a predominating row belongs to no area
        Sorted s{{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, entriesAsText(record), record.n, static_cast<int>(i)};
        // Every entry is a key, so that each set is one run of rows: keys that stopped at the
        // solid count let sets sharing their first cells interleave.
        std::size_t k = 0;
        if (noSolids <= 0)
            s.key[k++] = record.n;
        std::copy(s.entries.begin(), s.entries.end(), s.key.begin() + static_cast<std::ptrdiff_t>(k));
        sorted.push_back(s);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Sorted& a, const Sorted& b) { return a.key < b.key; });

    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Sorted& s = sorted[i];
        if (i == 0 || s.n != sorted[i - 1].n || s.entries != sorted[i - 1].entries) {
            Area area;
            for (int e = 0; e < s.n; ++e) {
                if (e > 0)
                    area.heading += ' ';
                area.heading += rowName(rowNames, s.entries[static_cast<std::size_t>(e)]);
            }
            result.areas.push_back(std::move(area));
        }
        result.areas.back().records.push_back(s.index);
    }
    return result;
}

double potentialFactor(double celsius)
{
    return (celsius + 273.15) * 8.314472 * 2.302585092994046 / 96485.34 * 1000.0;
}

AreaSeries areaSeries(const std::vector<DomRecord>& records, const std::vector<Area>& areas,
                      double xFactor, double yFactor)
{
    AreaSeries series;
    series.x.reserve(records.size());
    for (const DomRecord& record : records) {
        const double x = throughSingle(record.x) * xFactor;
        series.x.push_back(x);
        series.xMin = std::min(series.xMin, x);
    }
    series.y.assign(areas.size(), std::vector<double>(records.size(), std::numeric_limits<double>::quiet_NaN()));
    for (std::size_t a = 0; a < areas.size(); ++a) {
        for (int p : areas[a].records) {
            const double y = throughSingle(records[static_cast<std::size_t>(p)].y) * yFactor;
            series.y[a][static_cast<std::size_t>(p)] = y;
            series.yMin = std::min(series.yMin, y);
        }
    }
    return series;
}

} // namespace charts
