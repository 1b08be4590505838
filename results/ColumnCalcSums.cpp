// Columns that combine several values of a point: fractions, summed species, n-bar, Z.
#include "results/ColumnCalc.h"
#include "results/ColumnCalcCommon.h"

namespace rescalc {

using namespace detail;

namespace {

// A row of a sum with its coefficient.
struct Term {
    int row;
    double coef;
};

// The summed species of component s with their coefficients of s; none when s is no
// component with its own coefficient column.
std::vector<Term> summedTerms(const ResultsContext& ctx, int s, const std::vector<int>& species)
{
    const FortranArray<float>& pqr = pqrOf(ctx);
    const int i = validComponent(ctx, s) ? identityColumn(pqr, ctx.noComp, s) : 0;
    if (i == 0)
        return {};
    std::vector<Term> terms;
    terms.reserve(species.size());
    for (int d : species)
        if (validRow(ctx, d))
            terms.push_back({d, double(coefficient(pqr, i, d))});
    return terms;
}

// sum := the terms' coefficient x [x] at one point; returns the marker of the first
// term that has one (the sum then holds the terms before it), else 0.
uint8_t weightedSum(const Results::Point& x, const std::vector<Term>& terms, double& sum)
{
    sum = 0.0;
    for (const Term& term : terms) {
        if (const uint8_t m = x.marker[term.row])
            return m;
        sum += x.conc[term.row] * term.coef;
    }
    return 0;
}

} // namespace

ColumnCells ColFi(const ResultsContext& ctx, int s, int k, bool solids)
{
    if (!validRow(ctx, s) || !validComponent(ctx, k))
        return emptyColumn(ctx);
    const FortranArray<float>& pqr = pqrOf(ctx);
    const int j = identityColumn(pqr, ctx.noComp, k);
    if (j == 0)
        return emptyColumn(ctx);
    const double a = coefficient(pqr, j, s);
    const Results res(ctx);
    return mapRow(ctx, res, res.rows.conc(s), [&](Column& col, int p, double v) {
        const Value total = solids ? res.tc(k, p) : res.tf(k, p);
        if (total.isMarker)
            col.marker(p, total.marker);
        else if (total.x == 0.0)
            col.marker(p, markerFiDivZero());
        else
            col.number(p, (v / total.x) * a, NumberFormat::Fixed3);
    });
}

ColumnCells ColSumConc(const ResultsContext& ctx, int s, const std::vector<int>& species)
{
    const std::vector<Term> terms = summedTerms(ctx, s, species);
    if (terms.empty())
        return emptyColumn(ctx);
    const Results res(ctx);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        double sum;
        if (const uint8_t marker = weightedSum(res.concentrations(p), terms, sum))
            col.marker(p, res.markerText(marker));
        else
            col.number(p, sum * 1000.0, NumberFormat::PlainSigned);
    }
    return col.take();
}

ColumnCells ColSumFi(const ResultsContext& ctx, int s, const std::vector<int>& species, bool solids)
{
    const std::vector<Term> terms = summedTerms(ctx, s, species);
    if (terms.empty())
        return emptyColumn(ctx);
    const Results res(ctx);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        double sum = 0.0;
        bool divZero = false;
        const Value* stop = nullptr;
        Value x, total;
        for (const Term& term : terms) {
            x = res.conc(term.row, p);
            if (x.isMarker) {
                stop = &x;
                break;
            }
            total = solids ? res.tc(s, p) : res.tf(s, p);
            if (total.isMarker) {
                stop = &total;
                break;
            }
            if (total.x == 0.0)
                divZero = true;
            else
                sum += (x.x / total.x) * term.coef;
        }
        if (stop)
            col.marker(p, stop->marker);
        else if (divZero)
            col.marker(p, markerFiDivZero());
        else
            col.number(p, sum, NumberFormat::Fixed3);
    }
    return col.take();
}

ColumnCells ColNbar(const ResultsContext& ctx, int s, int m)
{
    if (!validComponent(ctx, s) || !validComponent(ctx, m))
        return emptyColumn(ctx);
    const FortranArray<float>& pqr = pqrOf(ctx);
    // a and b: the last coefficient columns in which s and m have a coefficient (for
    // component rows, their own columns).
    int a = 0, b = 0;
    for (int i = 1; i <= ctx.noComp; ++i) {
        if (coefficient(pqr, i, s) != 0.0f)
            a = i;
        if (coefficient(pqr, i, m) != 0.0f)
            b = i;
    }
    if (a == 0 || b == 0)
        return emptyColumn(ctx);
    // Every row that contains m, solids included; the denominator is m's total in the fluid.
    std::vector<Term> terms;
    for (int j = 1; j <= ctx.n(); ++j)
        if (coefficient(pqr, b, j) != 0.0f)
            terms.push_back({j, double(coefficient(pqr, a, j))});
    const Results res(ctx);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        double sum;
        if (const uint8_t marker = weightedSum(res.concentrations(p), terms, sum)) {
            col.marker(p, res.markerText(marker));
            continue;
        }
        const Value total = res.tf(m, p);
        if (total.isMarker)
            col.marker(p, total.marker);
        else if (total.x == 0.0)
            col.marker(p, markerDivZero());
        else
            col.number(p, sum / total.x, NumberFormat::Fixed3);
    }
    return col.take();
}

ColumnCells ColZ(const ResultsContext& ctx, int s, int m)
{
    if (!validComponent(ctx, s) || !validComponent(ctx, m))
        return emptyColumn(ctx);
    const FortranArray<float>& pqr = pqrOf(ctx);
    const int i = identityColumn(pqr, ctx.noComp, s);
    if (i == 0)
        return emptyColumn(ctx);
    // The first row made of nothing but minus one unit of s (OH- for the proton).
    int lone = 0;
    for (int r = 1; r <= ctx.n() && lone == 0; ++r) {
        if (coefficient(pqr, i, r) != -1.0f)
            continue;
        double sumAbs = 0.0;
        for (int j = 1; j <= ctx.noComp; ++j)
            sumAbs += std::fabs(double(coefficient(pqr, j, r)));
        if (sumAbs == 1.0)
            lone = r;
    }
    const Results res(ctx);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const Value t = res.tc(s, p);
        const Value f = res.conc(s, p);
        const Value tm = res.tc(m, p);
        const Value o = lone ? res.conc(lone, p) : Value{};
        if (t.isMarker)
            col.marker(p, t.marker);
        else if (f.isMarker)
            col.marker(p, f.marker);
        else if (tm.isMarker)
            col.marker(p, tm.marker);
        else if (tm.x == 0.0)
            col.marker(p, markerDivZero());
        else if (o.isMarker)
            col.marker(p, o.marker);
        else
            col.number(p, (t.x - f.x + o.x) / tm.x, NumberFormat::Fixed3);
    }
    return col.take();
}

} // namespace rescalc
