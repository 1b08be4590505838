// The results tables of a fit.
#include "optimisation/OptOutput.h"

#include "optimisation/FitText.h"

#include <cmath>

namespace {

// Fixed with `decimals` when |value| >= limit, else scientific.
std::string fixedOrScientific(double value, int decimals, double limit)
{
    // The size decides, not the sign. With limit 0.001, 0.0005 goes scientific instead of showing
    // as 0.001 or 0.000.
    return std::abs(value) >= limit ? fixedText(value, decimals) : scientificText(value, decimals);
}

const std::string& textAt(const std::vector<std::string>& list, int i)
{
    // The result is a reference, so the empty text must outlive the call.
    static const std::string none;
    return i >= 0 && i < int(list.size()) ? list[i] : none;
}

const std::string& qText(const OptOutputTexts& texts, int row, int col)
{
    // Only the row is checked; col must be a valid index, and the callers here pass 0, 1 or 2.
    static const std::string none;
    return row >= 0 && row < int(texts.q.size()) ? texts.q[row][col] : none;
}

// A grid text as a number; 0 when it holds none.
double textValue(const std::string& text)
{
    const double v = MeasuredValue(text);
    return std::isnan(v) ? 0.0 : v;
}

// Cells that hold no number show the marker text of their kind, and empty ones stay blank.
std::string dxText(const DXCell& cell)
{
    switch (cell.kind) {
    case DXKind::Empty: return {};
    case DXKind::Number: return fixedOrScientific(cell.value, 3, 0.001);
    default: return DXMarkerText(cell.kind);
    }
}

} // namespace

// Fills res with one column per data column and par with one row per optimised parameter, and
// returns the model's total. In res, rows 1 to 4 hold the weighted sum, its percentage of the
// total, the plain sum and the heading; the points follow.
double OptOutput(const EQZ_Optim& model, const std::vector<double>& optParam, const OptOutputTexts& texts,
                 TextTable& res, TextTable& par)
{
    const EQZOptimInput& in = model.input();
    const SSRProblem& ssr = in.ssr;
    const OptVariables& v = in.vars;
    const DXTable& dx = model.dxTable();
    const double total = model.totalSSR();
    const int points = ssr.noOfPoints;

    // Point p sits in row p + 4, so row 5 is labelled 1.
    res.resize(points + 5, 16);
    for (int r = 5; r < res.rows(); ++r)
        res.at(r, 0) = std::to_string(r - 4) + " ";

    // A sum of squares over no compared point is no figure: it shows "n/a", never a 0 that
    // would read as a perfect fit.
    auto comparedAny = [&](int j) {
        for (int p = 1; p <= std::min(points, dx.points()); ++p)
            if (dx.at(j, p).kind == DXKind::Number)
                return true;
        return false;
    };
    bool anyCompared = false;

    for (int j = 1; j <= 15; ++j) {
        const OptColumn& column = ssr.columns[j - 1];
        // Row 0 is left alone; an unselected column is blanked below it so that no earlier results
        // remain.
        if (column.sel == SelEmpty) {
            for (int r = 1; r < res.rows(); ++r)
                res.at(r, j).clear();
            continue;
        }
        // Entry 0 of a column holds its sum, the points start at 1.
        const DXCell& sum = dx.at(j, 0);
        const bool compared = column.use == 1 && comparedAny(j);
        anyCompared = anyCompared || compared;
        res.at(1, j).clear();
        res.at(2, j).clear();
        res.at(4, j).clear();
        if (column.use == 1 && sum.kind == DXKind::Number) {
            const double weighted = column.weight * sum.value;
            res.at(1, j) = compared ? scientificText(weighted, 3) : "n/a";
            // An exact fit (or nothing compared) has no shares: the cells stay empty.
            if (total != 0 && compared) {
                // A weighted sum of 5E-4 in a total of 2E-3 gives 25.0. Shares below 0.001 go
                // scientific, as one decimal would show them as 0.0.
                const double share = 100 * weighted / total;
                res.at(2, j) = share < 0.001 ? scientificText(share, 3) : fixedText(share, 1);
            }
        }
        if (column.use == 1)
            res.at(4, j) = texts.selection[j] + " " + texts.firstSpec[j];
        // Unlike row 1, this row is also filled for a column whose use is not 1: a numeric sum
        // there shows "n/a", since compared is false.
        res.at(3, j) = sum.kind != DXKind::Number ? std::string() : compared ? scientificText(sum.value, 3) : "n/a";
        // Points beyond the end of the model's table are blanked.
        for (int p = 1; p <= points; ++p)
            res.at(p + 4, j) = p <= dx.points() ? dxText(dx.at(j, p)) : std::string();
    }

    // Grows the table where needed but never shrinks it; ten parameters take rows 2 to 11. The
    // cell pointers below are taken after this, since a resize could move the cells.
    par.resize(std::max(par.rows(), 12), std::max(par.cols(), 6));
    par.at(0, 3) = anyCompared ? scientificText(total, 3) : "n/a";
    for (int i = 1; i <= 10; ++i) {
        std::string* cell[6] = {};
        for (int c = 1; c <= 5; ++c)
            cell[c] = &par.at(i + 1, c);
        // A parameter missing from optParam is shown as 0.
        const double x = i <= int(optParam.size()) ? optParam[i - 1] : 0.0;
        if (i > v.NoOptVar()) {
            for (int c = 1; c <= 5; ++c)
                cell[c]->clear();
            continue;
        }
        // Parameters come in the order log B, Q, capacitance. With two log B and one Q, i = 3 is
        // the first Q and i = 4 the first capacitance.
        if (i <= v.NoOptLogB) {
            const int r = v.OptLogBRow[i];
            *cell[1] = "log B: " + textAt(texts.mxName, r);
            *cell[2] = textAt(texts.mxLogB, r);
            *cell[3] = fixedOrScientific(x, 3, 0.01);
        } else if (i - v.NoOptLogB <= v.NoOptQ) {
            const int r = v.OptQRow[i - v.NoOptLogB];
            // Element 0 of OptQRow is a flag for all Q pairs, not a row; the rows start at 1.
            const int q = v.OptQRow[0] != 0 ? 1 : 2;
            *cell[1] = (q == 1 ? "Q0 & Q1: " : "Q0 & Q2: ") + textAt(texts.mxName, r);
            *cell[2] = qText(texts, r, 0) + " & " + qText(texts, r, q);
            // The pair keeps the sum of its start values: texts 0.3 and 0.7 with a fitted 0.4 give
            // 0.6 for the second.
            const double second = textValue(qText(texts, r, 0)) + textValue(qText(texts, r, q)) - x;
            *cell[3] = fixedOrScientific(x, 2, 0.01) + " & " + fixedOrScientific(second, 2, 0.01);
        } else {
            const int k = i - v.NoOptLogB - v.NoOptQ;
            // The same shifted index serves surfHeading, c1 and c2, so the three lists must stay
            // aligned.
            const int t = v.OptCapSurf[k][1] + 1;
            // With 1 here only the first capacitance is fitted; otherwise the second is derived
            // from it.
            if (v.OptCapSurf[k][2] == 1) {
                *cell[1] = "Capacitance 1: " + texts.surfHeading[t];
                *cell[2] = texts.c1[t];
                *cell[3] = fixedOrScientific(x, 3, 0.01);
            } else {
                *cell[1] = "Capacitance 1 & 2: " + texts.surfHeading[t];
                *cell[2] = texts.c1[t] + " & " + texts.c2[t];
                // The series capacitance keeps its start value; a C1 that leaves no C2 has none.
                const double c2 = EQZ_Optim::keptC2(textValue(texts.c1[t]), textValue(texts.c2[t]), x);
                *cell[3] = fixedOrScientific(x, 3, 0.01) + " & "
                           + (std::isnan(c2) ? std::string("n/a") : fixedOrScientific(c2, 3, 0.01));
            }
        }
        *cell[5] = "Move";
    }
    return total;
}
