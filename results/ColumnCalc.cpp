// Definitions, headings and dispatch of the results columns, and the columns of
// concentrations, activities and component totals.
#include "results/ColumnCalc.h"

#include "platform/RuntimeError.h"
#include "platform/Values.h"
#include "results/ColumnCalcCommon.h"

#include <QHash>
#include <algorithm>

namespace rescalc {

using namespace detail;

// ---------------------------------------------------------------------------
// Context and definitions

QString ResultsContext::name(int r) const
{
    // A field that cannot be read arrives as -1 and so gives an empty heading instead of a read
    // outside the list.
    return (r >= 0 && r < int(names.size())) ? names[std::size_t(r)] : QString();
}

QString ResultsContext::phase(int r) const
{
    return (r >= 0 && r < int(phases.size())) ? phases[std::size_t(r)] : QString();
}

ResultsContext contextFromShared()
{
    // Only the results are copied, into the snapshot. The other tables are held by pointer, so
    // they must stay in place and unchanged while columns are computed from this context. The
    // names, phases, surfaces and optEntries are not set here; the caller has to supply them
    // before asking for columns that use them.
    ResultsContext ctx;
    ctx.calcRes = &CalcRes;
    ctx.snapshot = snapshotResults(CalcRes);
    ctx.pqr = &PQR;
    ctx.logBOut = &LogBOut;
    ctx.noComp = NoComp;
    ctx.noSpecies = NoSpecies;
    ctx.noSolids = NoSolids;
    ctx.noSurf = NoSurf;
    ctx.noOfPoints = NoOfPoints;
    ctx.noOfBulkSpecies = NoOfBulkSpecies;
    ctx.useDonnan = UseDonnan == TrueFlag;
    for (int t = 1; t <= MaxSurf; ++t)
        ctx.surfCompNo[std::size_t(t)] = SurfCompNo(t);
    return ctx;
}

namespace {

// Reads a definition field as a whole number, cutting decimals off toward zero, so the text "2.7"
// gives 2. An empty or unreadable field gives -1, which the callers treat as "not set"; 0 cannot
// serve for that because it is a meaningful spec.
int fieldInt(const FortranArray<CellValue>& colDef, int c, int field)
{
    const CellValue& v = colDef(c, field);
    if (v.isNumber())
        return int(v.number());
    if (v.isText()) {
        if (const auto x = platform::parseNumber(v.text()))
            return int(*x);
    }
    return -1;
}

bool isSummed(int content) { return content == ContSumFi || content == ContSumConc; }

} // namespace

ColumnRequest requestFromColDef(const FortranArray<CellValue>& colDef, int c)
{
    ColumnRequest r;
    r.spec = fieldInt(colDef, c, ColSpec);
    r.content = fieldInt(colDef, c, ColContent);
    r.choice = fieldInt(colDef, c, ColChoice);
    // Only the summed contents have a species list and a sum heading; for the others these members
    // keep their initial values.
    if (!isSummed(r.content))
        return r;
    for (int f = ColSumSpecFirst; f <= ColSumSpecLast; ++f) {
        const int row = fieldInt(colDef, c, f);
        // The list ends at the first blank or negative field, so entries behind a gap are not
        // read. storeSumDefinition writes its list without gaps for this reason.
        if (colDef(c, f).isEmpty() || colDef(c, f).text().isEmpty() || row < 0)
            break;
        r.sumSpecies.push_back(row);
    }
    r.sumHead = colDef(c, ColSumHead).text();
    r.inclSolids = fieldInt(colDef, c, ColInclSolids) == 1;
    return r;
}

bool storeSumDefinition(FortranArray<CellValue>& colDef, int c, const ColumnRequest& request)
{
    const int capacity = ColSumSpecLast - ColSumSpecFirst + 1;
    // Tested before the first write, so a list that is too long leaves the stored definition as it
    // was.
    if (int(request.sumSpecies.size()) > capacity)
        return false;
    colDef(c, ColSpec) = CellValue(request.spec);
    colDef(c, ColContent) = CellValue(request.content);
    for (int i = 0; i < capacity; ++i) {
        // Fields behind the new list are blanked. Without that, storing two species over an
        // earlier list of five would leave the last three in the sum when it is read back.
        CellValue& field = colDef(c, ColSumSpecFirst + i);
        if (i < int(request.sumSpecies.size()))
            field = CellValue(request.sumSpecies[std::size_t(i)]);
        else
            field = CellValue(QString());
    }
    colDef(c, ColSumHead) = CellValue(request.sumHead);
    // The flag matters only for the Fi sum; a concentration sum leaves the field untouched.
    if (request.content == ContSumFi)
        colDef(c, ColInclSolids) = CellValue(request.inclSolids ? 1 : 0);
    return true;
}

void storeCells(const ColumnCells& cells, int c, ColumnTable& resGridCopy)
{
    if (!resGridCopy.isAllocated())
        return;
    for (std::size_t i = 0; i < cells.value.size(); ++i) {
        // The value of point 1 is element 0 and belongs in grid row 3. Values beyond the table's
        // last row are dropped.
        const int row = int(i) + 3;
        if (row > resGridCopy.upper(1))
            break;
        resGridCopy(row, c) = cells.value[i];
    }
}

QString cellText(const CellValue& value, NumberFormat format)
{
    if (value.isNumber())
        return formatAs(value.number(), format);
    return value.isText() ? value.text() : QString();
}

// Packs a column for display: a number stays a double with kind 0, and a text is stored once in
// m_texts with its position plus one as the kind. For the cells 1.5, "NaN", "NaN" the kinds are 0,
// 1, 1. Texts already made by the column are taken over as they are, and nothing is packed then.
ColumnTexts::ColumnTexts(const ColumnCells& cells) : m_format(cells.format)
{
    if (!cells.text.empty()) {
        m_all = cells.text;
        return;
    }
    const std::size_t n = cells.value.size();
    m_number.assign(n, 0.0);
    m_kind.assign(n, 0);
    // Texts come in runs (a marker over many points, one dominating species after another).
    QHash<QString, uint16_t> index;
    QString last;
    uint16_t lastKind = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const CellValue& v = cells.value[i];
        if (v.isNumber()) {
            m_number[i] = v.number();
            continue;
        }
        const QString t = v.isText() ? v.text() : QString();
        // A text equal to the previous one reuses its kind without a hash lookup, even when
        // numbers lie between them. The test for 0 is needed because `last` starts empty, and a
        // first empty text would otherwise match it and be given the kind of a number.
        if (lastKind == 0 || t != last) {
            auto it = index.constFind(t);
            if (it == index.constEnd()) {
                // Kinds 1 to 65535 are used up at this point; one more would wrap to 0 and read as
                // a number. The packed form is therefore dropped and every cell is formatted again
                // from the start.
                if (m_texts.size() >= 0xffff) { // never met: every text then kept as it is
                    m_number.clear();
                    m_kind.clear();
                    m_texts.clear();
                    m_all.reserve(n);
                    for (const CellValue& c : cells.value)
                        m_all.push_back(cellText(c, m_format));
                    return;
                }
                m_texts.push_back(t);
                // The size after the push is the position plus one, which keeps 0 free for
                // numbers.
                it = index.insert(t, uint16_t(m_texts.size()));
            }
            last = t;
            lastKind = *it;
        }
        m_kind[i] = lastKind;
    }
}

QString potentialPlaneText(int k)
{
    static const char* const texts[] = {"None", "@ Q0", "@ Q1", "@ Q2", "@ Diff."};
    // An index outside 0 to 4 gives an empty text, so the heading is still built, only without its
    // plane.
    return (k >= 0 && k <= 4) ? QString::fromLatin1(texts[k]) : QString();
}

QString chargePlaneText(int k)
{
    static const char* const texts[] = {"None", "@ Q0", "@ Q1", "@ Q2", "@ Diff. Lay."};
    return (k >= 0 && k <= 4) ? QString::fromLatin1(texts[k]) : QString();
}

// ---------------------------------------------------------------------------
// Headings and dispatch

std::pair<QString, QString> columnHeadings(const ColumnRequest& q, const ResultsContext& ctx)
{
    const QString t = ctx.name(q.spec);
    // Row 0 stands for "no species" and turns three contents into columns of the whole system:
    // total volume instead of a Donnan volume, lambda instead of log B, and a dominating species
    // without a name above it. computeColumn makes the same choice for the volumes, so the two
    // must change together.
    const bool none = q.spec == 0;
    // The choice indexes the same name list as the spec. As a lambda, the lookup runs only for the
    // headings that show it.
    const auto component = [&] { return ctx.name(q.choice); };
    switch (q.content) {
    case ContConc: return {t, QStringLiteral("[x] (mM)")};
    case ContLogConc: return {t, QStringLiteral("log ([x]/M)")};
    case ContNegLogConc: return {t, QStringLiteral("- log ([x]/M)")};
    case ContAct: return {t, QStringLiteral("{a} (M)")};
    case ContLogAct: return {t, QStringLiteral("log ({a}/M)")};
    case ContTf: return {t, QStringLiteral("Tf (mM)")};
    case ContLogTf: return {t, QStringLiteral("log |Tf| (M)")};
    case ContTc: return {t, QStringLiteral("Tc (mmol/dm3)")};
    case ContLogTc: return {t, QStringLiteral("log |Tc| (mol/dm3)")};
    case ContFiAq: return {t, QStringLiteral("Fi (aq) (") + component() + u')'};
    case ContFiS: return {t, QStringLiteral("Fi (s) (") + component() + u')'};
    case ContNbar: return {t, QStringLiteral("n-bar (") + component() + u')'};
    case ContZ: return {t, QStringLiteral("Z (") + component() + u')'};
    case ContVt: return {t, QStringLiteral("Vt (cm3)")};
    case ContVtotDonnanV:
        return none ? std::pair{QString(), QStringLiteral("Vtot (cm3)")}
                    : std::pair{t, QStringLiteral("Donnan V (cm3)")};
    case ContTs: return {t, QStringLiteral("Ts (mM)")};
    case ContDomSpec: return {none ? QString() : t, QStringLiteral("Dom. Spec.")};
    case ContSurfConc: return {t, QStringLiteral("Surf (g/dm3)")};
    case ContSurfPot: return {t, QStringLiteral("Psi ") + potentialPlaneText(q.choice) + QStringLiteral(" mV")};
    case ContSurfCha:
        // The diffuse layer has a shorter heading of its own, so chargePlaneText is not asked for
        // index 4 here.
        if (q.choice == 4)
            return {t, QStringLiteral("Cha @ D.L.(M)")};
        return {t, QStringLiteral("Cha ") + chargePlaneText(q.choice) + QStringLiteral(" (M)")};
    case ContEmpty: return {QString(), QString()};
    case ContDX:
        // optEntries is indexed from 0. A choice outside it leaves the second heading empty, but
        // the column keeps its first.
        return {QStringLiteral("DX"), q.choice >= 0 && q.choice < int(ctx.optEntries.size())
                                          ? ctx.optEntries[std::size_t(q.choice)] : QString()};
    case ContOptData:
        return {QStringLiteral("Optim.data"), q.choice >= 0 && q.choice < int(ctx.optEntries.size())
                                                  ? ctx.optEntries[std::size_t(q.choice)] : QString()};
    case ContLogB:
        return none ? std::pair{QString(), QStringLiteral("lambda")} : std::pair{t, QStringLiteral("log B")};
    case ContIonStr: return {QString(), QStringLiteral("Ionic Str (mM)")};
    case ContSumFi:
        return {q.sumHead, (q.inclSolids ? QStringLiteral("Fi (s) (") : QStringLiteral("Fi (aq) (")) + t + u')'};
    case ContSumConc: return {q.sumHead, QStringLiteral("c (mM)")};
    default: return {QString(), QString()};
    }
}

QString columnErrorTag(const ColumnRequest& q, bool recompute)
{
    // The tag is picked by content alone, with two exceptions: the sums have a second number for a
    // recomputation, and the volume content depends on whether a species is given. A recomputed
    // concentration sum gives "-(Ca14)", a new one "-(Ca13)".
    int n = 0;
    switch (q.content) {
    case ContConc: n = 2; break;
    case ContLogConc: n = 3; break;
    case ContNegLogConc: n = 4; break;
    case ContAct: n = 5; break;
    case ContLogAct: n = 6; break;
    case ContTf: n = 7; break;
    case ContTs: n = 8; break;
    case ContLogTf: n = 9; break;
    case ContTc: n = 10; break;
    case ContLogTc: n = 11; break;
    case ContFiAq: case ContFiS: n = 12; break;
    case ContSumConc: n = recompute ? 14 : 13; break;
    case ContSumFi: n = recompute ? 16 : 15; break;
    case ContNbar: n = 17; break;
    case ContZ: n = 18; break;
    case ContVt: n = 19; break;
    case ContVtotDonnanV: n = q.spec == 0 ? 20 : 23; break;
    case ContDomSpec: n = 21; break;
    case ContSurfConc: n = 22; break;
    case ContSurfPot: n = 24; break;
    case ContSurfCha: n = 25; break;
    case ContIonStr: n = 26; break;
    case ContLogB: n = 27; break;
    case ContEmpty: n = 28; break;
    case ContDX: n = 30; break;
    case ContOptData: n = 31; break;
    default: return QStringLiteral("-(UCR11)");
    }
    return QStringLiteral("-(Ca%1)").arg(n);
}

ColumnOutput computeColumn(const ColumnRequest& q, const ResultsContext& ctx)
{
    ColumnOutput out;
    // These contents use the choice as an index or a component number. A negative one, as fieldInt
    // returns for a blank field, ends here with `filled` still false, before a column function can
    // index with it. A new content that depends on the choice has to be added to this list.
    const bool needsChoice = q.content == ContFiAq || q.content == ContFiS || q.content == ContNbar
        || q.content == ContZ || q.content == ContSurfPot || q.content == ContSurfCha
        || q.content == ContDX || q.content == ContOptData;
    if (needsChoice && q.choice < 0)
        return out;
    const int s = q.spec, k = q.choice;
    switch (q.content) {
    case ContConc: out.cells = ColConc(ctx, s); break;
    case ContLogConc: out.cells = ColLogConc(ctx, s); break;
    case ContNegLogConc: out.cells = ColNegLogConc(ctx, s); break;
    case ContAct: out.cells = ColAct(ctx, s); break;
    case ContLogAct: out.cells = ColLogAct(ctx, s); break;
    case ContTf: out.cells = ColTf(ctx, s); break;
    case ContLogTf: out.cells = ColLogTf(ctx, s); break;
    case ContTc: out.cells = ColTc(ctx, s); break;
    case ContLogTc: out.cells = ColLogTc(ctx, s); break;
    case ContTs: out.cells = ColTs(ctx, s); break;
    case ContFiAq: out.cells = ColFi(ctx, s, k, false); break;
    case ContFiS: out.cells = ColFi(ctx, s, k, true); break;
    case ContNbar: out.cells = ColNbar(ctx, s, k); break;
    case ContZ: out.cells = ColZ(ctx, s, k); break;
    case ContVt: out.cells = ColVt(ctx); break;
    case ContVtotDonnanV: out.cells = s == 0 ? ColVtot(ctx) : ColDonnanV(ctx, s); break;
    case ContDomSpec: out.cells = ColDomSpec(ctx, s); break;
    case ContSurfConc: out.cells = ColSurfConc(ctx, s); break;
    case ContSurfPot: out.cells = ColSurfPot(ctx, s, k); break;
    case ContSurfCha: out.cells = ColSurfCha(ctx, s, k); break;
    case ContEmpty: out.cells = ColEmpty(ctx); break;
    case ContDX: out.cells = ColDX(ctx, k); break;
    case ContOptData: out.cells = ColOptData(ctx, k); break;
    case ContLogB: out.cells = ColLogB(ctx, s); break;
    case ContIonStr: {
        // One pass yields both ionic strengths. The second becomes a column of its own, with its
        // own heading, only when the Donnan model is on; otherwise it is dropped.
        auto [ionic, donnan] = ColIonStr(ctx);
        out.cells = std::move(ionic);
        if (ctx.useDonnan) {
            out.hasNext = true;
            out.nextHeading2 = QStringLiteral("Ionic Don. (mM)");
            out.next = std::move(donnan);
        }
        break;
    }
    case ContSumFi: out.cells = ColSumFi(ctx, s, q.sumSpecies, q.inclSolids); break;
    case ContSumConc: out.cells = ColSumConc(ctx, s, q.sumSpecies); break;
    default: return out;
    }
    // Reached only when a case above supplied cells, a deliberately empty column included. An
    // unknown content returns earlier, so the caller can tell "nothing computed" from "computed
    // and blank".
    out.filled = true;
    std::tie(out.heading1, out.heading2) = columnHeadings(q, ctx);
    return out;
}

// ---------------------------------------------------------------------------
// Reading the results

std::shared_ptr<const ResultSnapshot> snapshotResults(const FortranArray<CellValue>& calcRes)
{
    // The storage of the last copy, once nobody reads it any more, takes the next one: the
    // results window copies a table of a million cells at every load, and memory the
    // program holds already is much cheaper to fill than memory fresh from the system.
    static std::shared_ptr<ResultSnapshot> last;
    std::shared_ptr<ResultSnapshot> snap;
    // A count of 1 means that only `last` still holds the copy, so no reader can see it being
    // overwritten. The static has no lock, so calls must come one at a time.
    if (last && last.use_count() == 1) {
        snap = std::move(last);
        // The sizes are reset because the early return below hands the copy out as it is; old
        // sizes over cleared vectors would pass the range test in Results. clear() keeps the
        // capacity, which is what the reuse is for.
        snap->rows = snap->points = 0;
        snap->number.clear();
        snap->marker.clear();
        snap->texts.clear();
    } else {
        snap = std::make_shared<ResultSnapshot>();
    }
    // The caller and `last` now share the copy, so its storage can be reused only after every
    // context holding it is gone.
    last = snap;
    // A table that does not start at 1 in both directions gives an empty snapshot. Results then
    // raises its subscript error if points are expected.
    if (!calcRes.isAllocated() || calcRes.lower(1) != 1 || calcRes.lower(2) != 1)
        return snap;
    // With lower bounds of 1 the upper bounds are also the counts.
    snap->rows = calcRes.upper(1);
    snap->points = calcRes.upper(2);
    const std::size_t size = std::size_t(snap->rows) * std::size_t(snap->points);
    // Each cell written once, in order: no pass that zeroes the copy first. The storage of a
    // much larger table goes.
    if (size < snap->number.capacity() / 2) {
        // clear() would keep the memory; swapping with a temporary frees it. With room for
        // 1,000,000 cells, a table of 400,000 lets the old storage go, while one of 600,000 reuses
        // it.
        std::vector<double>().swap(snap->number);
        std::vector<uint8_t>().swap(snap->marker);
    }
    snap->number.reserve(size);
    snap->marker.reserve(size);
    // The copy keeps the storage order of the table, so whatever indexes the snapshot must follow
    // that order.
    const CellValue* cell = calcRes.data();
    for (std::size_t i = 0; i < size; ++i, ++cell) {
        if (cell->isNumber()) {
            snap->number.push_back(cell->number());
            snap->marker.push_back(0);
            continue;
        }
        const Value v = readCell(*cell);
        // Both vectors grow by one entry for each cell whatever it holds, so they stay in step. A
        // cell that is neither a number nor a marker remains 0 with marker 0.
        snap->number.push_back(0.0);
        snap->marker.push_back(0);
        if (!v.isMarker)
            continue;
        // Few distinct markers ("NaN", "Err.2", ...): a short search beats a map.
        auto it = std::find(snap->texts.begin(), snap->texts.end(), v.marker);
        if (it == snap->texts.end()) {
            // A marker code is one byte and 0 means "number", which leaves codes 1 to 255. A
            // further text is kept as a NaN number, losing its wording but not passing as a valid
            // value.
            if (snap->texts.size() == 255) {
                snap->number.back() = std::nan("");   // never met: 255 different texts
                continue;
            }
            snap->texts.push_back(v.marker);
            it = snap->texts.end() - 1;
        }
        snap->marker.back() = uint8_t(it - snap->texts.begin() + 1);
    }
    return snap;
}

namespace detail {

// Readers of the results start here. A context that carries a snapshot shares it, and one without
// gets a private copy kept alive by m_own. m_snap is a plain pointer, so in the shared case the
// context must outlive this object.
Results::Results(const ResultsContext& ctx)
    : rows{ctx.noComp, ctx.n()}
{
    if (!ctx.snapshot) {
        static const FortranArray<CellValue> none;
        m_own = snapshotResults(ctx.calcRes ? *ctx.calcRes : none);
    }
    m_snap = ctx.snapshot ? ctx.snapshot.get() : m_own.get();
    // The rows a complete result needs: one, two per component, two per matrix row and nine per
    // surface. With noComp 2, n() 10 and one surface that is 1 + 4 + 20 + 9 = 34. Testing the size
    // once here spares the column functions a range test at each point. With no points an empty
    // snapshot is accepted.
    const int d = 1 + 2 * ctx.noComp + 2 * ctx.n() + 9 * ctx.noSurf;
    if (ctx.noOfPoints > 0 && (m_snap->rows < d || m_snap->points < ctx.noOfPoints))
        throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
}

const FortranArray<float>& pqrOf(const ResultsContext& ctx)
{
    // An empty table stands in for a missing one, and coefficient() reads 0 everywhere in it, so
    // callers need no null test.
    static const FortranArray<float> none;
    return ctx.pqr ? *ctx.pqr : none;
}

} // namespace detail

// ---------------------------------------------------------------------------
// The Donnan volume fraction and the rescaling of concentrations and totals

namespace {

// F(p) = sum over the surfaces of V(t) x cs(t, p) / 1000. The volumes are read once; an
// empty volume counts 0, a text that is no number makes F indeterminate.
class DonnanFraction {
public:
    DonnanFraction(const ResultsContext& ctx, const Results& res) : m_res(res), m_noSurf(ctx.noSurf)
    {
        // Surfaces count from 1, and m_volume has six places with index 0 unused, so MaxSurf may
        // not exceed 5 unless the array grows with it.
        for (int t = 1; t <= std::min(ctx.noSurf, int(MaxSurf)); ++t) {
            const QString text = ctx.surfaces[std::size_t(t)].donnanVolume.trimmed();
            if (text.isEmpty())
                m_volume[std::size_t(t)] = 0.0;
            else if (const auto v = platform::parseNumber(text))
                m_volume[std::size_t(t)] = *v;
            else
                m_volume[std::size_t(t)] = std::nan("");
        }
    }

    // Gives F for point p, or the first marker met among the surface values, which then takes the
    // place of the number in the cell.
    Value at(int p) const
    {
        double sum = 0.0;
        for (int t = 1; t <= std::min(m_noSurf, int(MaxSurf)); ++t) {
            const double v = m_volume[std::size_t(t)];
            // A surface without volume is skipped before its value is read, so a marker there does
            // not spoil the sum. A NaN volume is not equal to 0 and does reach the sum.
            if (v == 0.0)
                continue;
            const Value cs = m_res.surf(t, 9, p);
            if (cs.isMarker)
                return cs;
            sum += v * cs.x;
        }
        Value f;
        // For a single surface with V = 2 and cs = 50, F is 100 / 1000 = 0.1.
        f.x = sum / 1000.0;
        return f;
    }

private:
    // Held by reference, so the Results object must be declared before the DonnanFraction that
    // uses it, as the column functions do.
    const Results& m_res;
    int m_noSurf;
    std::array<double, 6> m_volume{};
};

bool isSurfaceOrSolidPhase(const QString& phase)
{
    return phase == QLatin1String("Surface") || phase == QLatin1String("Surf.Comp.")
        || phase == QLatin1String("Solid");
}

// [x] of row s (any scale) as the columns show it with a Donnan phase: Donnan-phase rows
// per litre of Donnan phase, surface and solid rows per litre of suspension.
Value rescaleConc(const ResultsContext& ctx, const DonnanFraction& donnan, int s, int p, double x)
{
    Value out;
    out.x = x;
    // Without a count of bulk species there is no Donnan phase to scale for, and the value passes
    // through.
    if (ctx.noOfBulkSpecies <= 0)
        return out;
    // Donnan rows are the species behind the bulk ones: with 8 bulk species of 12, rows 9 to 12.
    // Solids come after noSpecies and are recognised by their phase instead.
    const bool donnanRow = s > ctx.noOfBulkSpecies && s <= ctx.noSpecies;
    // Other rows return before F is computed, so a marker in the surface values does not reach
    // them.
    if (!donnanRow && !isSurfaceOrSolidPhase(ctx.phase(s)))
        return out;
    const Value f = donnan.at(p);
    if (f.isMarker)
        return f;
    if (donnanRow) {
        // With no Donnan volume there is no litre to refer to, so the cell shows the division
        // marker instead of an infinity.
        if (f.x == 0.0)
            return markerValue(markerDivZero());
        // With F = 0.2, an x of 0.001 becomes 0.001 x 0.8 / 0.2 = 0.004; a surface or solid row
        // with the same x gives 0.0008 in the branch below.
        out.x = x * (1.0 - f.x) / f.x;
    } else {
        out.x = x * (1.0 - f.x);
    }
    return out;
}

// Totals have no phase of their own, so with a Donnan phase each one is multiplied by 1 - F. A
// marker in F replaces the total.
Value rescaleTotal(const ResultsContext& ctx, const DonnanFraction& donnan, int p, double total)
{
    Value out;
    out.x = total;
    if (ctx.noOfBulkSpecies <= 0)
        return out;
    const Value f = donnan.at(p);
    if (f.isMarker)
        return f;
    out.x = total * (1.0 - f.x);
    return out;
}

enum class Show { Plain, Log, NegLog };

ColumnCells concColumn(const ResultsContext& ctx, int s, Show show)
{
    // Tested before Results is built, so an invalid row gives blank cells and not a subscript
    // error.
    if (!validRow(ctx, s))
        return emptyColumn(ctx);
    const Results res(ctx);
    const DonnanFraction donnan(ctx, res);
    return mapRow(ctx, res, res.rows.conc(s), [&](Column& col, int p, double v) {
        // Plain cells are in mM, hence the factor 1000; logarithms are taken of the value in M.
        // The rescaling is proportional, so it may follow the factor.
        const Value x = rescaleConc(ctx, donnan, s, p, show == Show::Plain ? 1000.0 * v : v);
        if (x.isMarker)
            col.marker(p, x.marker);
        else if (show == Show::Plain)
            col.number(p, x.x, NumberFormat::PlainSigned);
        else
            col.logarithm(p, x.x, show == Show::NegLog);
    });
}

ColumnCells activityColumn(const ResultsContext& ctx, int s, bool logarithm)
{
    if (!validRow(ctx, s))
        return emptyColumn(ctx);
    const Results res(ctx);
    // Activities are shown as stored, without the Donnan rescaling that concentrations get.
    return mapRow(ctx, res, res.rows.act(s), [&](Column& col, int p, double v) {
        if (logarithm)
            col.logarithm(p, v);
        else
            col.number(p, v, NumberFormat::PlainSigned);
    });
}

ColumnCells totalColumn(const ResultsContext& ctx, int k, bool solids, bool logarithm)
{
    if (!validComponent(ctx, k))
        return emptyColumn(ctx);
    const Results res(ctx);
    const DonnanFraction donnan(ctx, res);
    return mapRow(ctx, res, solids ? res.rows.tc(k) : res.rows.tf(k), [&](Column& col, int p, double v) {
        // The same units as in concColumn: mM for plain cells, the unscaled value for logarithms.
        const Value t = rescaleTotal(ctx, donnan, p, logarithm ? v : 1000.0 * v);
        if (t.isMarker)
            col.marker(p, t.marker);
        else if (logarithm)
            col.logarithm(p, std::fabs(t.x));
        else
            col.number(p, t.x, NumberFormat::PlainAbs);
    });
}

} // namespace

ColumnCells ColConc(const ResultsContext& ctx, int s) { return concColumn(ctx, s, Show::Plain); }
ColumnCells ColLogConc(const ResultsContext& ctx, int s) { return concColumn(ctx, s, Show::Log); }
ColumnCells ColNegLogConc(const ResultsContext& ctx, int s) { return concColumn(ctx, s, Show::NegLog); }
ColumnCells ColAct(const ResultsContext& ctx, int s) { return activityColumn(ctx, s, false); }
ColumnCells ColLogAct(const ResultsContext& ctx, int s) { return activityColumn(ctx, s, true); }
ColumnCells ColTf(const ResultsContext& ctx, int k) { return totalColumn(ctx, k, false, false); }
ColumnCells ColLogTf(const ResultsContext& ctx, int k) { return totalColumn(ctx, k, false, true); }
ColumnCells ColTc(const ResultsContext& ctx, int k) { return totalColumn(ctx, k, true, false); }
ColumnCells ColLogTc(const ResultsContext& ctx, int k) { return totalColumn(ctx, k, true, true); }

ColumnCells ColTs(const ResultsContext& ctx, int k)
{
    const FortranArray<float>& pqr = pqrOf(ctx);
    // The component's own column supplies the coefficients. If its row holds no 1, there is
    // nothing to sum with and the column stays blank.
    const int j = validComponent(ctx, k) ? identityColumn(pqr, ctx.noComp, k) : 0;
    if (j == 0)
        return emptyColumn(ctx);
    const Results res(ctx);
    // Only rows of phase "Soluble" add; every species row still takes part in the marker test.
    std::vector<double> coef(std::size_t(ctx.noSpecies + 1), 0.0);
    // Collected once, so the loop over the points needs no phase comparison or table test. Index 0
    // is unused, and rows of other phases keep 0.
    for (int r = 1; r <= ctx.noSpecies; ++r)
        if (ctx.phase(r) == QLatin1String("Soluble"))
            coef[std::size_t(r)] = coefficient(pqr, j, r);
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const Results::Point x = res.concentrations(p);
        double sum = 0.0;
        int r = 1;
        // Stops at the first species row with a marker, even one whose coefficient is 0, and
        // leaves r on it. The marker of the lowest such row is therefore the one shown.
        for (; r <= ctx.noSpecies && !x.marker[r]; ++r)
            sum += coef[std::size_t(r)] * x.conc[r];
        // r has passed noSpecies only if no marker was met. Coefficients 1 and 2 with 0.001 and
        // 0.0005 M then sum to 0.002, shown as 2.000 mM.
        if (r <= ctx.noSpecies)
            col.marker(p, res.markerText(x.marker[r]));
        else
            col.number(p, 1000.0 * sum, NumberFormat::PlainSigned);
    }
    return col.take();
}

ColumnCells ColEmpty(const ResultsContext& ctx)
{
    return emptyColumn(ctx);
}

} // namespace rescalc
