#pragma once
// The two parts of a chemical fit that need no window: which constants are fitted, and how
// calculated and measured data are compared column by column. Both work on plain read-only
// copies of what the input window and the solver hold; the optimisation run fills these
// copies. Lists indexed like the program's own tables keep those indices (element 0 of a
// 1-based list is unused unless it says otherwise).
#include "platform/SurfaceModel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// Fitted parameters.

// A surface's model, as the fit names it.
using FitSurfModel = platform::SurfaceModel;

struct OptVarSurface {
    FitSurfModel model = FitSurfModel::CCM;
    bool fitC1 = false;                    // its Opt_surf_combo shows "C1"
    double enteredC1 = 0, enteredC2 = 0;   // ElekMSFlex rows 0 and 1
};

struct OptVarProblem {
    std::vector<std::string> usage;        // usage text of matrix rows 1 .. NoSpecies + NoSolids
    std::vector<OptVarSurface> surfaces;   // surfaces 0 .. NoSurf - 1
    int noOfPoints = 0;
};

struct OptVariables {
    int NoOptLogB = 0, NoOptQ = 0, NoOptCap = 0;
    std::array<int, 11> OptLogBRow{};               // 1-10: grid row (matrix row + 1)
    std::array<int, 11> OptQRow{};                  // 1-10: grid row; 0: partner plane, 1 = Q1, 0 = Q2
    std::array<std::array<int, 3>, 6> OptCapSurf{}; // (1-5, 1): surface index 0-4; (k, 2): 1 or 2 capacitances
    int NoOptVar() const { return NoOptLogB + NoOptQ + NoOptCap; }
};

constexpr int MaxFitPoints = 999; // rows of the measured-data grid

// Finds the fitted parameters. Returns "" when the run may start, else the message to show
// (the run then does not start). Entries past the counts keep what they held.
std::string OptimVariables(const OptVarProblem& problem, OptVariables& vars);

// ---------------------------------------------------------------------------
// Residuals and sums of squares.

// A calculated result cell: a number, or one of the solver's markers.
enum class CalcMark : unsigned char { None, NaN, Err2, Err3 };

// CalcRes as the comparison reads it: rows 1 .. rows, points 1 .. points.
class CalcTable {
public:
    void resize(int rows, int points)
    {
        m_rows = rows;
        m_points = points;
        m_value.assign(std::size_t(rows) * points, 0.0);
        m_mark.assign(std::size_t(rows) * points, CalcMark::None);
    }
    int rows() const { return m_rows; }
    int points() const { return m_points; }
    bool hasRow(int row) const { return row >= 1 && row <= m_rows; }
    void set(int row, int p, double v, CalcMark mark = CalcMark::None)
    {
        m_value[index(row, p)] = v;
        m_mark[index(row, p)] = mark;
    }
    double value(int row, int p) const { return m_value[index(row, p)]; }
    CalcMark mark(int row, int p) const { return m_mark[index(row, p)]; }
    // Point p's cells, row 1 first.
    const double* values(int p) const { return m_value.data() + index(1, p); }
    const CalcMark* marks(int p) const { return m_mark.data() + index(1, p); }

private:
    std::size_t index(int row, int p) const { return std::size_t(p - 1) * m_rows + (row - 1); }
    int m_rows = 0, m_points = 0;
    std::vector<double> m_value;
    std::vector<CalcMark> m_mark;
};

// Selection codes of a data column.
enum OptSelection { SelConc = 0, SelLogConc = 1, SelTotFluid = 2, SelTotSolution = 3, SelSumConc = 4,
                    SelEmpty = 5, SelTotConc = 6 };

// One data column's settings (OptColSettings fields 0-32).
struct OptColumn {
    int use = 0;                   // 1: "Use" ticked
    int sel = SelEmpty;
    double weight = 1.0;
    std::array<int, 30> spec{};    // fields 3-32: matrix rows; a sum ends at the first 0
};

struct SSRProblem {
    int noComp = 0, noSpecies = 0, noOfPoints = 0;
    std::array<OptColumn, 15> columns;
    // measured[c - 1][p - 1]: the measured value, NaN where there is none. The grid cannot
    // change during a run, so its texts are read once (MeasuredValue).
    std::vector<std::vector<double>> measured;
    std::vector<bool> excluded;      // [p - 1]: the point is marked "Exclude"
    // Coefficient of component column j in matrix row r at [(r - 1) * noComp + j - 1], as PQR.
    std::vector<double> pqr;
    std::vector<bool> soluble;       // [r - 1], rows 1 .. noSpecies: phase "Soluble"
};

// A DX cell: empty, a number, or a marker.
enum class DXKind : unsigned char { Empty, Number, Exclude, NaN, Err2, Err3 };
struct DXCell {
    DXKind kind = DXKind::Empty;
    double value = 0.0;
};

// Per data column c (1-15) and point p (0 = the column's unweighted SSR, 1 .. points).
class DXTable {
public:
    void clear(int points)
    {
        m_points = points;
        m_cells.assign(std::size_t(15) * (points + 1), DXCell{});
    }
    DXCell& at(int c, int p) { return m_cells[std::size_t(c - 1) * (m_points + 1) + p]; }
    const DXCell& at(int c, int p) const { return m_cells[std::size_t(c - 1) * (m_points + 1) + p]; }
    int points() const { return m_points; }

private:
    int m_points = 0;
    std::vector<DXCell> m_cells;
};

// The text a marker cell shows ("Exclude", "NaN", "Err.2", "Err.3"); "" otherwise.
const char* DXMarkerText(DXKind kind);

// A measured text as a value, blanks and tabs around it allowed: NaN when empty, "NaN", no
// number ("." decimal symbol) or beyond the range of a double either way.
double MeasuredValue(std::string_view text);
// The number a weight text holds, read alike by the tab's check and by the fit: blanks around
// it allowed, one too small for a double is 0; nothing when it holds no number.
std::optional<double> WeightNumber(std::string_view text);
// A weight text as a value: 1 when it is no number.
double OptWeightValue(std::string_view text);

// Columns that take part: "Use" ticked and a selection other than Empty.
int NoOptCols(const SSRProblem& problem);

// One flag per residual position (the layout of resVec): 1 where the point carries a
// difference.
using PointFlags = std::vector<char>;

// Fills resVec (NoOfPoints x NoOptCols, blocks in column order; DX x weight, the weight being
// 1/sigma of the column's measurements) and dx from the calculated results, and returns the
// total weighted SSR as the tables show it (weight x SSR per column). compared, when given:
// a point whose flag is 0 stays a missing value even where it could be compared now.
double CalcSSR(const SSRProblem& problem, const CalcTable& calc, std::vector<double>& resVec, DXTable& dx,
               const PointFlags* compared = nullptr);

// The points of dx that carry a difference (their DX cell holds a number); observations:
// only those of columns whose weight is above 0, the points the statistics count.
PointFlags Differences(const SSRProblem& problem, const DXTable& dx, bool observations);

// The computers for data column c, residual block u (both 1-based); each returns the
// column's weighted SSR (compared: as for CalcSSR).
double SSR_Conc(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                const PointFlags* compared = nullptr);
double SSR_LogConc(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared = nullptr);
double SSR_TotFluid(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                    const PointFlags* compared = nullptr);
double SSR_TotSolution(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                       const PointFlags* compared = nullptr);
double SSR_SumConc(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared = nullptr);
double SSR_TotConc(const SSRProblem& problem, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared = nullptr);
