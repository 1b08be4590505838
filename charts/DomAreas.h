#pragma once
// Predominance areas: the solver's predominance records grouped by the set of species or
// solids that predominate, one area per distinct set. No widgets; the diagram window draws
// the areas.
#include <string>
#include <vector>

namespace charts {

// One predominance record: the point (x, y) and the n matrix rows (1-based) that
// predominate there; only the first n entries of rows count.
struct DomRecord {
    double x = 0, y = 0;
    int n = 0;
    int rows[3] = {0, 0, 0};
};

struct Area {
    std::string heading;      // names of the area's rows, joined by blanks
    std::vector<int> records; // 0-based indices into the records, in their given order
};

struct AreaResult {
    std::vector<std::string> messages; // to be shown in turn, each in an OK box
    bool stopped = false;              // a record had more than three entries: no diagram
    std::vector<Area> areas;
};

// The most entries a record may have for a diagram to be drawn.
constexpr int MaxDomEntries = 3;

// Groups the records into areas. noOfPoints: the calculation points of the problem
// (records missing against it are reported); noSolids: the problem's solid phases;
// rowNames[s - 1]: the name of matrix row s (a row beyond the list is named by nothing).
AreaResult buildAreas(const std::vector<DomRecord>& records, int noOfPoints, int noSolids,
                      const std::vector<std::string>& rowNames);

// Millivolts per pe unit at t degrees Celsius: (t + 273.15) R ln 10 / F x 1000.
double potentialFactor(double celsius);

// The diagram's data: one X vector over all records and, per area, a Y vector over the
// same records with a gap (NaN) wherever a record lies outside the area. x and y pass
// through single precision and are then multiplied by their factor (1 for none).
struct AreaSeries {
    std::vector<double> x;
    std::vector<std::vector<double>> y; // y[a][p]
    double xMin = 9999.0;               // smallest x, 9999 without records
    double yMin = 9999.0;               // smallest y of any area member, 9999 without
};
AreaSeries areaSeries(const std::vector<DomRecord>& records, const std::vector<Area>& areas,
                      double xFactor, double yFactor);

} // namespace charts
