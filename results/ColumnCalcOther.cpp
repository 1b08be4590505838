// Volume, surface, ionic-strength, log B, dominating-species and optimisation columns.
#include "results/ColumnCalc.h"

#include "platform/RuntimeError.h"
#include "platform/Values.h"
#include "results/ColumnCalcCommon.h"

namespace rescalc {

using namespace detail;

namespace {

// The surface whose "Surf.Comp." component is row s; 0 when s is no surface's.
int surfaceOf(const ResultsContext& ctx, int s)
{
    if (s < 1)
        return 0;
    for (int t = 1; t <= std::min(ctx.noSurf, int(MaxSurf)); ++t)
        if (ctx.surfCompNo[std::size_t(t)] == s)
            return t;
    return 0;
}

// A number typed into the input window; empty counts 0 when emptyIsZero, any other
// text that is no number is indeterminate (the cells show "NaN").
double typedNumber(const QString& text, bool emptyIsZero)
{
    if (emptyIsZero && text.trimmed().isEmpty())
        return 0.0;
    const auto v = platform::parseNumber(text);
    return v ? *v : std::nan("");
}

// One value of surface t per point.
ColumnCells surfaceValueColumn(const ResultsContext& ctx, int t, int j, NumberFormat format)
{
    const Results res(ctx);
    return mapRow(ctx, res, res.rows.surf(t, j), [&](Column& col, int p, double v) { col.number(p, v, format); });
}

// The volume added up to each point (litres) in cm3, plus a start volume.
ColumnCells volumeColumn(const ResultsContext& ctx, double startVolume)
{
    const Results res(ctx);
    return mapRow(ctx, res, res.rows.volume(), [&](Column& col, int p, double v) {
        col.number(p, 1000.0 * v + startVolume, NumberFormat::Fixed2);
    });
}

// LogBOut must hold N + 3 rows and a column per point.
const FortranArray<double>& logBTable(const ResultsContext& ctx)
{
    static const FortranArray<double> none;
    const FortranArray<double>& t = ctx.logBOut ? *ctx.logBOut : none;
    if (ctx.noOfPoints > 0 && (!t.isAllocated() || t.upper(1) < ctx.n() + 3 || t.upper(2) < ctx.noOfPoints))
        throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
    return t;
}

// The solver writes a group of constants for every point that has a result, so the
// group of point p is p less the points without one ("Err.2", "Err.3") up to p. A point
// whose volume cell holds another marker shows it and still owns its group.
template <class PerPoint, class PerMarker>
void forLogBGroups(const ResultsContext& ctx, PerPoint perPoint, PerMarker perMarker)
{
    const Results res(ctx);
    int withoutResult = 0;
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const Value v = res.at(res.rows.volume(), p);
        if (!v.isMarker) {
            perPoint(p, p - withoutResult);
            continue;
        }
        perMarker(p, v.marker);
        if (v.marker == QLatin1String("Err.2") || v.marker == QLatin1String("Err.3"))
            ++withoutResult;
    }
}

// The optimisation columns copy a grid's texts: numbers are shown in the plain format
// of their magnitude, everything else (the passed markers, an empty cell, a result
// marker) as it stands; the value behind the cell is the text as read. Where `exact` knows
// the value itself of a number the grid holds rounded (the fit's residual), that is shown
// and is the value behind the cell, at full precision as every other column's: the export,
// a chart of the column and the printout (in its own format) take it, not the grid's text.
ColumnCells optimisationColumn(const ResultsContext& ctx, int d, const std::function<QString(int, int)>& cell,
                               int rowOffset,
                               const std::function<std::optional<double>(int, int)>& exact = nullptr)
{
    const bool inUse = d >= 1 && d <= MaxOptCols
        && !(d < int(ctx.optEntries.size()) && ctx.optEntries[std::size_t(d)] == QLatin1String(" "));
    if (!inUse || !cell)
        return emptyColumn(ctx);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const QString v = cell(p + rowOffset, d);
        CellValue stored = v.isEmpty() ? CellValue() : CellValue(v);
        const bool marker = v == QLatin1String("NaN") || v == QLatin1String("Exclude");
        std::optional<double> x = marker ? std::nullopt : platform::parseNumber(v);
        if (x && exact) {
            if (const std::optional<double> value = exact(p, d)) {
                x = value;
                stored = CellValue(*value);
            }
        }
        col.text(p, x ? formatPlainAbs(*x) : v, stored);
    }
    return col.take();
}

} // namespace

ColumnCells ColVt(const ResultsContext& ctx)
{
    return volumeColumn(ctx, 0.0);
}

ColumnCells ColVtot(const ResultsContext& ctx)
{
    // The initial volume as a 32-bit real, as typed.
    double v0 = typedNumber(ctx.v0, false);
    if (std::isfinite(v0)) {
        const auto single = platform::toSingle(v0);
        v0 = single ? double(*single) : std::nan("");
    }
    return volumeColumn(ctx, v0);
}

ColumnCells ColDonnanV(const ResultsContext& ctx, int s)
{
    const int t = surfaceOf(ctx, s);
    if (t == 0)
        return emptyColumn(ctx);
    const double volume = typedNumber(ctx.surfaces[std::size_t(t)].donnanVolume, true);
    const Results res(ctx);
    return mapRow(ctx, res, res.rows.surf(t, 9), [&](Column& col, int p, double cs) {
        col.number(p, cs * volume, NumberFormat::Fixed2);
    });
}

ColumnCells ColSurfConc(const ResultsContext& ctx, int s)
{
    const int t = surfaceOf(ctx, s);
    if (t == 0)
        return emptyColumn(ctx);
    return surfaceValueColumn(ctx, t, 9, NumberFormat::Fixed2);
}

ColumnCells ColSurfPot(const ResultsContext& ctx, int s, int k)
{
    const int t = surfaceOf(ctx, s);
    if (t == 0 || k < 1 || k > 4)
        return emptyColumn(ctx);
    const SurfaceState& surface = ctx.surfaces[std::size_t(t)];
    // Planes the model does not have: Q1 under CCM, Q2 and the diffuse layer under CCM and ECCM.
    const bool missing = (k == 2 && surface.ccm) || ((k == 3 || k == 4) && (surface.ccm || surface.eccm));
    if (!missing)
        return surfaceValueColumn(ctx, t, k + 4, NumberFormat::Fixed2);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p)
        col.marker(p, markerNaN());
    return col.take();
}

ColumnCells ColSurfCha(const ResultsContext& ctx, int s, int k)
{
    const int t = surfaceOf(ctx, s);
    if (t == 0 || k < 1 || k > 4)
        return emptyColumn(ctx);
    return surfaceValueColumn(ctx, t, k, NumberFormat::PlainSigned);
}

std::pair<ColumnCells, ColumnCells> ColIonStr(const ResultsContext& ctx)
{
    const FortranArray<double>& logB = logBTable(ctx);
    const int n = ctx.n();
    Column ionic(ctx), donnan(ctx);
    forLogBGroups(
        ctx,
        [&](int p, int q) {
            ionic.number(p, 1000.0 * logB(n + 1, q), NumberFormat::Fixed2);
            if (ctx.useDonnan)
                donnan.number(p, 1000.0 * logB(n + 2, q), NumberFormat::Fixed2);
        },
        [&](int p, const QString& marker) {
            ionic.marker(p, marker);
            if (ctx.useDonnan)
                donnan.marker(p, marker);
        });
    return {ionic.take(), donnan.take()};
}

ColumnCells ColLogB(const ResultsContext& ctx, int s)
{
    if (s < 0 || s > ctx.n())
        return emptyColumn(ctx);
    const FortranArray<double>& logB = logBTable(ctx);
    const int r = s == 0 ? ctx.n() + 3 : s;
    Column col(ctx);
    forLogBGroups(
        ctx, [&](int p, int q) { col.number(p, logB(r, q), NumberFormat::Fixed3); },
        [&](int p, const QString& marker) { col.marker(p, marker); });
    return col.take();
}

ColumnCells ColDomSpec(const ResultsContext& ctx, int s)
{
    if (s < 0 || s > ctx.n())
        return emptyColumn(ctx);
    const FortranArray<float>& pqr = pqrOf(ctx);
    const int j = s > 0 ? identityColumn(pqr, ctx.noComp, s) : 0;
    if (s > 0 && j == 0)
        return emptyColumn(ctx);
    // With a component chosen, the rows holding it (either sign) compete; with "None", all.
    std::vector<char> competes(std::size_t(ctx.n() + 1), 1);
    if (s > 0)
        for (int r = 1; r <= ctx.n(); ++r)
            competes[std::size_t(r)] = coefficient(pqr, j, r) != 0.0f;
    const Results res(ctx);
    Column col(ctx);
    // A row's name is made into a value once, which the cells it wins share.
    std::vector<CellValue> names(std::size_t(ctx.n() + 1));
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const Results::Point x = res.concentrations(p);
        double best = 0.0;
        int winner = 0;
        int r = 1;
        for (; r <= ctx.n() && !x.marker[r]; ++r) {
            if (competes[std::size_t(r)] && x.conc[r] > best) {
                best = x.conc[r];
                winner = r;
            }
        }
        if (r <= ctx.n()) {
            col.marker(p, res.markerText(x.marker[r]));
            continue;
        }
        // Nothing above 0 (the component is absent at this point): the cell stays empty.
        if (winner > 0) {
            CellValue& name = names[std::size_t(winner)];
            if (!name.isText())
                name = CellValue(ctx.name(winner));
            col.text(p, name.text(), name);
        }
    }
    return col.take();
}

// The residual as the fit computed it, shown and behind the cell, not the residual grid's three
// decimals read back (-0.00128 would show as -1.000E-03 and export as -0.001); "NaN" and
// "Exclude" pass through.
ColumnCells ColDX(const ResultsContext& ctx, int d)
{
    return optimisationColumn(ctx, d, ctx.optResultCell, 4, ctx.optResidual);
}

ColumnCells ColOptData(const ResultsContext& ctx, int d)
{
    return optimisationColumn(ctx, d, ctx.optDataCell, 0);
}

} // namespace rescalc
