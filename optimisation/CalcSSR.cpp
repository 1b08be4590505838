// Calculated against measured data, column by column: the residual vector the minimiser
// sees and the DX table the output shows.
#include "optimisation/FitProblem.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for "no measurement"; it has to be tested with std::isnan, since a NaN compares unequal
// even to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

DXKind dxKind(CalcMark mark)
{
    switch (mark) {
    case CalcMark::NaN: return DXKind::NaN;
    case CalcMark::Err2: return DXKind::Err2;
    case CalcMark::Err3: return DXKind::Err3;
    case CalcMark::None: break;
    }
    return DXKind::Number;
}

// The result rows stand in blocks: row 1, then noComp rows of fluid totals, noComp rows of total
// concentrations, then one row per matrix row. With noComp = 3, matrix row 2 is result row 1 + 6 +
// 2 = 9.
int concRow(const SSRProblem& pr, int s) { return 1 + 2 * pr.noComp + s; }

// The scheme all computers share. markRow: the cell whose marker the point shows;
// value(p, v): the calculated value in the column's unit, false when it has none.
template <class Value>
double compareColumn(const SSRProblem& pr, const CalcTable& calc, int c, int u, int markRow, Value value,
                     std::vector<double>& resVec, DXTable& dx, const PointFlags* compared)
{
    const OptColumn& column = pr.columns[c - 1];
    // A named empty vector lets the reference below bind to either side without copying the
    // measured column.
    static const std::vector<double> none;
    const std::vector<double>& measured = c <= int(pr.measured.size()) ? pr.measured[c - 1] : none;
    const bool rowKnown = calc.hasRow(markRow);
    double ssr = 0.0;
    for (int p = 1; p <= pr.noOfPoints; ++p) {
        // Each used column owns a block of noOfPoints residuals, and u counts used columns only,
        // so skipped columns leave no gap. With 10 points, u = 2 and p = 3 give position 12.
        // Differences numbers its flags in the same order.
        const std::size_t pos = std::size_t(u - 1) * pr.noOfPoints + (p - 1);
        DXCell& cell = dx.at(c, p);
        // Set before any test, so a point that drops out keeps its place in the vector and adds
        // nothing.
        resVec[pos] = 0.0;
        // Exclusion is tested first: an excluded point shows "Exclude" even where the solver left
        // an error marker.
        if (p <= int(pr.excluded.size()) && pr.excluded[p - 1]) {
            cell.kind = DXKind::Exclude;
            continue;
        }
        // A row outside the table makes every point missing instead of being read out of range.
        const CalcMark mark = rowKnown ? calc.mark(markRow, p) : CalcMark::NaN;
        if (mark != CalcMark::None) {
            cell.kind = dxKind(mark);
            continue;
        }
        const double m = p <= int(measured.size()) ? measured[p - 1] : kNaN;
        // Filled only when value() returns true; the order of the tests below ensures that v is
        // not read before that.
        double v;
        // No measurement, no calculated value to compare, or a point the fit does not compare.
        if (std::isnan(m) || !value(p, v) || !std::isfinite(v) || (compared && !(*compared)[pos])) {
            cell.kind = DXKind::NaN;
            continue;
        }
        const double d = v - m;
        // The table gets the plain difference, the minimiser the weighted one. With v = 5, m = 3
        // and weight 2, the cell shows 2, the residual is 4, ssr grows by 4 and the returned sum
        // by 8. The weight thus enters the returned sum once, but the squared residuals twice.
        cell = {DXKind::Number, d};
        resVec[pos] = d * column.weight;
        ssr += d * d;
    }
    // Point 0 of a column is kept for its unweighted sum of squares.
    dx.at(c, 0) = {DXKind::Number, ssr};
    return ssr * column.weight;
}

// [x] of matrix row s in M, when the cell holds a number.
bool concentration(const CalcTable& calc, int row, int p, double& v)
{
    // The row test comes first because the marker may only be read from a row that exists.
    if (!calc.hasRow(row) || calc.mark(row, p) != CalcMark::None)
        return false;
    v = calc.value(row, p);
    return true;
}

// Serves the columns that compare a single row and differ only in which one. The factor 1000
// brings the result to the column's unit, so 0.002 is compared as 2; markers and values come from
// the same row.
double totals(const SSRProblem& pr, const CalcTable& calc, int c, int u, int row, std::vector<double>& resVec, DXTable& dx,
              const PointFlags* compared)
{
    return compareColumn(pr, calc, c, u, row, [&](int p, double& v) {
        if (!concentration(calc, row, p, v))
            return false;
        v *= 1000.0;
        return true;
    }, resVec, dx, compared);
}

// 1000 x the sum of coefficient x [x] over the member rows; a member without a value makes
// the point missing.
double weightedSum(const SSRProblem& pr, const CalcTable& calc, int c, int u, int markRow,
                   const std::vector<std::pair<int, double>>& members, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared, bool defined = true)
{
    // One member row outside the table leaves the whole column without values, and it also keeps
    // the unchecked array reads below within range.
    for (const auto& member : members)
        if (!calc.hasRow(member.first))
            defined = false;
    return compareColumn(pr, calc, c, u, markRow, [&](int p, double& v) {
        if (!defined)
            return false;
        const double* values = calc.values(p);
        const CalcMark* marks = calc.marks(p);
        double sum = 0.0;
        for (const auto& [row, a] : members) {
            // Only markRow passes its own marker on to the table. An Err.2 in another member makes
            // the point "NaN", because a partial sum would look like a real value.
            if (marks[row - 1] != CalcMark::None)
                return false;
            sum += a * values[row - 1];
        }
        v = 1000.0 * sum;
        return true;
    }, resVec, dx, compared);
}

} // namespace

// Reads a table that CalcSSR has already filled. EQZ_Optim takes the flags of its first run and
// hands them back as compared, so later runs use the same points; with observations set, columns
// without a positive weight are left out.
PointFlags Differences(const SSRProblem& problem, const DXTable& dx, bool observations)
{
    PointFlags flags(std::size_t(problem.noOfPoints) * NoOptCols(problem), 0);
    std::size_t pos = 0;
    for (int c = 1; c <= 15; ++c) {
        const OptColumn& column = problem.columns[c - 1];
        // The same filter as in NoOptCols and CalcSSR. If the three differed, the flags would no
        // longer line up with the residuals.
        if (column.use != 1 || column.sel == SelEmpty)
            continue;
        const bool counts = !observations || column.weight > 0;
        // pos also advances through columns that do not count, which keeps the later blocks in
        // place.
        for (int p = 1; p <= problem.noOfPoints; ++p, ++pos)
            flags[pos] = counts && p <= dx.points() && dx.at(c, p).kind == DXKind::Number;
    }
    return flags;
}

const char* DXMarkerText(DXKind kind)
{
    switch (kind) {
    case DXKind::Exclude: return "Exclude";
    case DXKind::NaN: return "NaN";
    case DXKind::Err2: return "Err.2";
    case DXKind::Err3: return "Err.3";
    default: return "";
    }
}

// Gives NaN for text that is no number, so callers test the result with std::isnan. Settings and
// result cells are read through it as well as measured data.
double MeasuredValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // A "+" may stand before the number's own "-" too ("+-2" reads as -2).
    if (text.starts_with("+-"))
        text.remove_prefix(1);
    // A value too small for a double is missing here, as one too large is.
    return platform::readNumberText(text, platform::Underflow::NoNumber).value_or(kNaN); // also "NaN" and "inf"
}

// An empty result means that no number was entered, which keeps it apart from an entered 0. Unlike
// a measured value, a weight too small for a double counts as 0.
std::optional<double> WeightNumber(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    // Without this return, text made only of blanks would make substr throw.
    if (first == std::string_view::npos)
        return std::nullopt;
    // For "  2.5 " the first and last characters kept are at 2 and 4, so the length is 4 - 2 + 1 =
    // 3.
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    return platform::readNumberText(text, platform::Underflow::Zero);
}

double OptWeightValue(std::string_view text)
{
    return WeightNumber(text).value_or(1.0);
}

// Gives the number of blocks in the residual vector, and so its length together with noOfPoints.
int NoOptCols(const SSRProblem& problem)
{
    int n = 0;
    for (const OptColumn& column : problem.columns)
        if (column.use == 1 && column.sel != SelEmpty)
            ++n;
    return n;
}

double CalcSSR(const SSRProblem& problem, const CalcTable& calc, std::vector<double>& resVec, DXTable& dx,
               const PointFlags* compared)
{
    dx.clear(problem.noOfPoints);
    resVec.assign(std::size_t(problem.noOfPoints) * NoOptCols(problem), 0.0);
    double total = 0.0;
    int u = 0;
    for (int c = 1; c <= 15; ++c) {
        const OptColumn& column = problem.columns[c - 1];
        if (column.use != 1 || column.sel == SelEmpty)
            continue;
        // Advances before the code is looked at, so a column with an unknown code still uses up
        // its block and the next column does not write into it.
        ++u;
        switch (column.sel) {
        case SelConc: total += SSR_Conc(problem, calc, c, u, resVec, dx, compared); break;
        case SelLogConc: total += SSR_LogConc(problem, calc, c, u, resVec, dx, compared); break;
        case SelTotFluid: total += SSR_TotFluid(problem, calc, c, u, resVec, dx, compared); break;
        case SelTotSolution: total += SSR_TotSolution(problem, calc, c, u, resVec, dx, compared); break;
        case SelSumConc: total += SSR_SumConc(problem, calc, c, u, resVec, dx, compared); break;
        case SelTotConc: total += SSR_TotConc(problem, calc, c, u, resVec, dx, compared); break;
        default: // an unknown code compares nothing: its block stays 0
            dx.at(c, 0) = {DXKind::Number, 0.0};
            break;
        }
    }
    return total;
}

double SSR_Conc(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                const PointFlags* compared)
{
    return totals(pr, calc, c, u, concRow(pr, pr.columns[c - 1].spec[0]), resVec, dx, compared);
}

double SSR_LogConc(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared)
{
    // The logarithm is taken of the concentration as the solver gives it, without the factor 1000
    // of the other columns: 0.001 is compared as -3.
    const int row = concRow(pr, pr.columns[c - 1].spec[0]);
    return compareColumn(pr, calc, c, u, row, [&](int p, double& v) {
        // A logarithm of 0 or less has no value: the point is missing.
        if (!concentration(calc, row, p, v) || !(v > 0.0))
            return false;
        v = std::log(v) / std::log(10.0);
        return true;
    }, resVec, dx, compared);
}

double SSR_TotFluid(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                    const PointFlags* compared)
{
    // The first block of totals: with noComp = 3, component 2 is row 3 here and row 6 in
    // SSR_TotConc.
    return totals(pr, calc, c, u, 1 + pr.columns[c - 1].spec[0], resVec, dx, compared);
}

double SSR_TotConc(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared)
{
    return totals(pr, calc, c, u, 1 + pr.noComp + pr.columns[c - 1].spec[0], resVec, dx, compared);
}

double SSR_SumConc(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                   const PointFlags* compared)
{
    const std::array<int, 30>& spec = pr.columns[c - 1].spec;
    std::vector<std::pair<int, double>> members;
    // The list ends at its first 0; entries after it are ignored.
    for (int s : spec) {
        if (s == 0)
            break;
        members.emplace_back(concRow(pr, s), 1.0);
    }
    // The first species of the list supplies the markers shown for the sum.
    return weightedSum(pr, calc, c, u, concRow(pr, spec[0]), members, resVec, dx, compared);
}

double SSR_TotSolution(const SSRProblem& pr, const CalcTable& calc, int c, int u, std::vector<double>& resVec, DXTable& dx,
                       const PointFlags* compared)
{
    const int k = pr.columns[c - 1].spec[0];
    // Coefficients are stored row by row, with r and j counted from 1: with noComp = 3, row 2 and
    // column 1 are at index 3.
    auto coefficient = [&](int r, int j) { return pr.pqr[std::size_t(r - 1) * pr.noComp + (j - 1)]; };
    // The component's own coefficient column: the first with a coefficient of exactly 1.
    int j = 0;
    // A k outside the components leaves j at 0, which is passed on below as "not defined" and
    // leaves the column without calculated values.
    if (k >= 1 && k <= pr.noComp)
        for (int col = 1; col <= pr.noComp && j == 0; ++col)
            if (coefficient(k, col) == 1.0)
                j = col;
    // Members: the soluble rows that hold the component.
    std::vector<std::pair<int, double>> members;
    // The loop stops at noSpecies, so solids are never members, and soluble needs no entries for
    // them.
    if (j > 0)
        for (int r = 1; r <= pr.noSpecies; ++r)
            if (pr.soluble[r - 1] && coefficient(r, j) != 0.0)
                members.emplace_back(concRow(pr, r), coefficient(r, j));
    return weightedSum(pr, calc, c, u, concRow(pr, k), members, resVec, dx, compared, j > 0);
}
