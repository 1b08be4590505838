#pragma once
// The input value of every component and surface at every point of a fit, worked out
// from the variation kinds and the conditions grids' texts, without widgets. The
// optimisation tab shows this table beside the measured data.
#include <QString>
#include <array>
#include <vector>

namespace optpoints {

constexpr int MaxPoints = 999;  // rows of the measured-data grid
constexpr int MaxVolumes = 999; // room of the volume list

struct ComponentInput {
    QString name;
    int kind = 2;              // 1-11
    QString tc, logTc, loga, tcBurette, step; // rows 1-5 of the concentration grid
    std::vector<QString> irregular;           // its irregular column, point p in element p - 1
};

struct SurfaceInput {
    QString name;
    int kind = 20;             // 20-23
    QString solid, step, burette; // rows 1-3 of the solid grid
    std::vector<QString> irregular;
};

struct PointInput {
    std::vector<ComponentInput> components;
    std::array<int, 5> surfaceKinds{}; // all five elements, defined surfaces or not
    std::vector<SurfaceInput> surfaces;
    QString noPoints, v0, vt, vtIrreg;
};

struct PointColumn {
    QString name;
    QString label;               // row 1; empty for a refused component
    std::vector<QString> values; // one per point, already formatted; empty when not computable
};

struct PointTable {
    int points = 0;
    std::vector<PointColumn> columns; // components, then surfaces
    std::vector<std::pair<int, int>> refused; // (component's column, kind 7 or 11), in column order
};

// The added volumes of a titration with varied additions: one number per line (CR LF or
// LF); a last line without a line end counts, a trailing line end adds nothing. At most
// MaxVolumes are taken; a line that is no number is kept as a missing volume (NaN).
std::vector<double> volumeList(const QString& text);

// The number of points by the variation kinds (0 to MaxPoints).
int pointCount(const PointInput& in);

// A computed or copied value as the tab shows it: "0.000" from 0.001 up in magnitude,
// else "0.000E+00"; text that is no number stays as it is.
QString formatPointValue(const QString& text);

PointTable pointTable(const PointInput& in);

// The message refusing a dependent-variable kind in a fit.
QString refusalMessage(int component, int kind);

} // namespace optpoints
