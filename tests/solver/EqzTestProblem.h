/*
 * Turns components, reactions and surfaces given by name into the flat, fixed-stride arrays of the
 * solver's interface, then cuts what comes back into one entry per point. Data runs from Problem's
 * lists through orderedRows(), which fixes the matrix order, into build(), then through call()
 * into an Outcome. The arrays are shared state: build() refills them all, so a test that alters
 * one must do so after build() and before call(), since run() would rebuild it. Lookups by row
 * name depend on the same order, so add every row before asking for a number.
 */
#pragma once
// Builds the solver's thirteen input arrays from a readable problem
// description, calls NEWDLLEQZ and splits the result stream into points.
#include "solver/eqz.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace eqztest {

// Compares unequal even to itself, so results that may hold it need std::isnan rather than an
// equality check.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Comp {
    std::string name;
    int kind = 2;             // variation kind 1-11
    double r1 = 0, r4 = 0, r5 = 0; // start, step, burette (EQZ_Conc rows 1, 4, 5)
    std::vector<double> pts;  // rows 20.. for kinds 1 and 8
    double z = 0, a = 0, b3 = 0;
    double coef = 1.0;        // coefficient of the component row in its own column
    std::vector<double> q;    // plane charges Q0, Q1, Q2 of each surface in turn
};

// When both flags are set, solid wins over donnan: such a row is placed and counted with the
// solids.
struct Row {
    std::string name;
    double logK = 0;
    std::vector<double> p;    // one coefficient per component (column order)
    double z = 0, a = 0, b3 = 0;
    bool solid = false;
    bool excluded = false;
    bool donnan = false;      // a Donnan-phase row (placed after the bulk rows)
    std::vector<double> q;    // plane charges Q0, Q1, Q2 of each surface in turn
};

struct Point {
    int flag = 0;             // 0 ordinary, 1 Err.1, 2 Err.2, 3 Err.3
    std::vector<double> v;    // the d answers (empty for Err.2/Err.3)
};

// The named accessors are offsets into the standard list: k counts components from 0, row counts
// matrix rows from 1. With 2 components and 5 rows, V is answer 0, Tf 1-2, Tc 3-4, c 5-9 and a
// 10-14. After a custom request list, use at() with the position in that list.
struct Outcome {
    int d = 0, N = 0, nComp = 0;
    std::vector<Point> pts;
    std::vector<double> raw;     // the stream as written
    std::vector<double> logB;    // constants output as written
    long long rawUsed = 0;
    std::vector<std::vector<int>> records; // the rows of each predominance record, when a diagram was asked

    // answers of the standard request list
    double V(int p) const { return at(p, 0); }
    double Tf(int p, int k) const { return at(p, 1 + k); }
    double Tc(int p, int k) const { return at(p, 1 + nComp + k); }
    double c(int p, int row) const { return at(p, 1 + 2 * nComp + (row - 1)); }
    double a(int p, int row) const { return at(p, 1 + 2 * nComp + N + (row - 1)); }
    double at(int p, int i) const
    {
        const Point& pt = pts.at(p);
        // A point without answers reads as NaN instead of throwing, whereas a point or answer
        // index out of range does throw.
        if (pt.v.empty())
            return NaN;
        return pt.v.at(i);
    }
};

class Problem {
public:
    std::vector<Comp> comps;
    std::vector<Row> rows;        // non-component rows; solids are moved last
    int actCode = 0;
    double T = 298.15, eps = 78.54;
    double bg[4] = {1e98, 1, 1e98, -1};
    double V0 = NaN, Vt = NaN;
    std::vector<double> Virr;     // cumulative added volumes (kind 4)
    int nPoints = 1, nGroups = 0;
    long long resultCap = -1, logBCap = -1; // -1: sized to the problem
    std::vector<std::pair<int, int>> requests; // empty: the standard list
    std::vector<int> column;      // coefficient column of component k (0-based); empty: identity
    int nSurf = 0;
    bool twoPhases = false;       // Donnan phase on
    std::vector<std::string> donnanNamed; // the charged surface species it balances (up to 3)
    std::vector<std::vector<double>> surfCol; // rows 1..21 of each surface column (index 0 = row 1)
    std::vector<int> surfKind;

    // Returns the component's 1-based number, which is also its matrix row; its index in comps is
    // one less.
    int addComp(const std::string& name, int kind, double r1, double r4 = 0, double r5 = 0)
    {
        Comp c;
        c.name = name;
        c.kind = kind;
        c.r1 = r1;
        c.r4 = r4;
        c.r5 = r5;
        comps.push_back(c);
        return static_cast<int>(comps.size());
    }
    // The reference points into rows and may dangle after the next add() or addSolid(), so set
    // further fields on it at once.
    Row& add(const std::string& name, double logK, std::vector<double> p, double z = 0)
    {
        Row r;
        r.name = name;
        r.logK = logK;
        r.p = std::move(p);
        r.z = z;
        rows.push_back(r);
        return rows.back();
    }
    Row& addSolid(const std::string& name, double logK, std::vector<double> p)
    {
        Row& r = add(name, logK, std::move(p));
        r.solid = true;
        return r;
    }

    int nSolids() const
    {
        int n = 0;
        for (const Row& r : rows)
            n += r.solid;
        return n;
    }
    int N() const { return static_cast<int>(comps.size() + rows.size()); }

    // 1-based matrix row of a name
    int row(const std::string& name) const
    {
        // Searches the reordered list, so the number can differ from the order of adding and can
        // shift when more rows are added. Components come first, and of two rows with the same
        // name the first is found.
        const auto ordered = orderedRows();
        for (size_t i = 0; i < ordered.size(); ++i)
            if (ordered[i].name == name)
                return static_cast<int>(i) + 1;
        throw std::runtime_error("no row " + name);
    }

    // Components, bulk rows, Donnan rows, then solids, each group in the order it was added. With
    // 3 components, 3 soluble rows and 2 solids, the solids are rows 7 and 8 even if they were
    // added first.
    std::vector<Row> orderedRows() const
    {
        std::vector<Row> out;
        const int nc = static_cast<int>(comps.size());
        for (int k = 0; k < nc; ++k) {
            Row r;
            r.name = comps[k].name;
            r.p.assign(nc, 0.0);
            // A component's own row has a single non-zero coefficient, which column may move away
            // from the diagonal.
            r.p[column.empty() ? k : column[k]] = comps[k].coef;
            r.z = comps[k].z;
            r.a = comps[k].a;
            r.b3 = comps[k].b3;
            r.q = comps[k].q;
            out.push_back(r);
        }
        for (const Row& r : rows)
            if (!r.solid && !r.donnan)
                out.push_back(r);
        for (const Row& r : rows)
            if (!r.solid && r.donnan)
                out.push_back(r);
        for (const Row& r : rows)
            if (r.solid)
                out.push_back(r);
        return out;
    }

    // Must equal the length of the list that build() writes when requests is empty; change both
    // together.
    int standardD() const { return 1 + 2 * static_cast<int>(comps.size()) + 2 * N() + 9 * nSurf; }

    // The arrays, public so that contract tests can poke at them.
    std::vector<int32_t> intHead, diagram, donnan, excluded, surfPairs, output, points, varKind;
    std::vector<double> realHead, backElec, conc, species, ionPar;

    void build()
    {
        const int nc = static_cast<int>(comps.size());
        const auto ordered = orderedRows();
        const int N = static_cast<int>(ordered.size());
        const int nSol = nSolids();
        // what the program leaves in unused entries is arbitrary
        intHead.assign(7, 0x7ffffff0);
        realHead.assign(2, NaN);
        diagram.assign(4, 0);
        backElec.assign(4, NaN);
        donnan.assign(5, -7);
        excluded.assign(301, 0x7ffffff0);
        surfPairs.assign(604, 0);
        output.assign(1400, 0x7ffffff0);
        points.assign(2, 0);
        varKind.assign(20, 0x7ffffff0);
        conc.assign(21 * 1020, NaN);
        species.assign(41 * 301, NaN);
        ionPar.assign(3 * 300, NaN);

        // The counts here must agree with the order of orderedRows(), because they carry no names
        // to check against.
        intHead[0] = nc;
        intHead[1] = 1;
        intHead[3] = N - nSol;
        // With two phases the soluble rows are split into bulk and Donnan counts: 10 rows with 2
        // solids and 3 Donnan rows give 5 and 3. With one phase, element 3 holds all soluble rows
        // and element 2 keeps its filler.
        if (twoPhases) {
            int nD = 0;
            for (const Row& r : rows)
                nD += r.donnan && !r.solid;
            intHead[1] = 2;
            intHead[2] = N - nSol - nD;
            intHead[3] = nD;
            donnan[0] = donnan[1] = 0;
            // Unused places become 0, which is no valid row number; an unknown name makes row()
            // throw.
            for (int e = 0; e < 3; ++e)
                donnan[2 + e] = e < static_cast<int>(donnanNamed.size()) ? row(donnanNamed[e]) : 0;
        }
        intHead[4] = nSol;
        intHead[5] = nSurf;
        intHead[6] = actCode;
        realHead[0] = T;
        realHead[1] = eps;
        for (int i = 0; i < 4; ++i)
            backElec[i] = bg[i];
        int nEx = 0;
        // Element 0 is the count, so the 1-based row numbers start at element 1 and there is room
        // for 300.
        for (int s = 0; s < N; ++s)
            if (ordered[s].excluded)
                excluded[1 + nEx++] = s + 1;
        excluded[0] = nEx;
        for (int s = 0; s < N; ++s) {
            const Row& r = ordered[s];
            species[s * 41] = r.logK;
            // Each species row is 41 values wide: log K, the coefficients, then three charges per
            // surface. Short lists are padded with zeros and surplus entries are ignored.
            for (int j = 0; j < nc; ++j)
                species[s * 41 + 1 + j] = j < static_cast<int>(r.p.size()) ? r.p[j] : 0.0;
            for (int k = 0; k < 3 * nSurf; ++k)
                species[s * 41 + nc + 1 + k] = k < static_cast<int>(r.q.size()) ? r.q[k] : 0.0;
            // Solids keep NaN here, and so does every row when there is neither an activity model
            // nor a surface. The parameters a and b3 are filled in only for codes with remainder 2
            // on division by 3.
            if (s < N - nSol && (actCode != 0 || nSurf > 0)) {
                ionPar[3 * s] = r.z;
                if (actCode % 3 == 2) {
                    ionPar[3 * s + 1] = r.a;
                    ionPar[3 * s + 2] = r.b3;
                }
            }
        }
        // requests
        std::vector<std::pair<int, int>> req = requests;
        if (req.empty()) {
            req.push_back({0, 0});
            // Requests name coefficient columns but are issued in component order, so that Tf(p,
            // k) and Tc(p, k) refer to comps[k] even when column permutes them.
            for (int k = 0; k < nc; ++k)
                req.push_back({7, column.empty() ? k + 1 : column[k] + 1});
            for (int k = 0; k < nc; ++k)
                req.push_back({9, column.empty() ? k + 1 : column[k] + 1});
            for (int s = 1; s <= N; ++s)
                req.push_back({1, s});
            for (int s = 1; s <= N; ++s)
                req.push_back({3, s});
            for (int t = 1; t <= nSurf; ++t)
                for (int j = 1; j <= 9; ++j)
                    req.push_back({t, -j});
        }
        output[0] = static_cast<int32_t>(req.size());
        for (size_t i = 0; i < req.size(); ++i) {
            // Pair i starts at element 2(i + 1), so the first lies at 2 and 3 and element 1 keeps
            // its filler. The 1400 elements hold at most 699 pairs.
            output[2 * (i + 1)] = req[i].first;
            output[2 * (i + 1) + 1] = req[i].second;
        }
        points[0] = nPoints;
        points[1] = nGroups;
        for (int k = 0; k < nc; ++k) {
            const Comp& c = comps[k];
            varKind[k] = c.kind;
            // Column and row are 1-based over a stride of 21: column 2, row 4 is element 1 + 3 *
            // 21 = 64. Column 1 holds volumes, so component k uses column k + 2, whatever the
            // coefficient mapping says.
            auto C = [&](int col, int row) -> double& { return conc[(col - 1) + (row - 1) * 21]; };
            C(1 + k + 1, 1) = c.r1;
            C(1 + k + 1, 4) = c.r4;
            C(1 + k + 1, 5) = c.r5;
            for (size_t p = 0; p < c.pts.size(); ++p)
                C(1 + k + 1, 20 + static_cast<int>(p)) = c.pts[p];
        }
        auto C1 = [&](int row) -> double& { return conc[(row - 1) * 21]; };
        C1(1) = V0;
        C1(4) = Vt;
        for (size_t p = 0; p < Virr.size(); ++p)
            C1(20 + static_cast<int>(p)) = Virr[p];
        for (int t = 0; t < nSurf; ++t) {
            // Surface kinds start at slot 15 of 20, which leaves room for 15 components and 5
            // surfaces. A surface without a given kind gets 20.
            varKind[15 + t] = t < static_cast<int>(surfKind.size()) ? surfKind[t] : 20;
            if (t < static_cast<int>(surfCol.size()))
                for (size_t r = 0; r < surfCol[t].size(); ++r)
                    conc[(nc + 1 + t) + r * 21] = surfCol[t][r];
        }
    }

    // the solver's entry point, or another with its signature
    using Entry = void (*)(int32_t*, double*, int32_t*, double*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                           int32_t*, double*, double*, double*, double*, double*, int32_t*, int32_t*, int32_t*,
                           double*);

    Outcome call(Entry entry = NEWDLLEQZ)
    {
        Outcome run;
        run.nComp = static_cast<int>(comps.size());
        run.N = N();
        run.d = output[0];
        // Zero groups still means one series of points.
        const long long np = static_cast<long long>(points[0]) * (points[1] > 0 ? points[1] : 1);
        // The longest point is an Err.1 one, its marker plus d answers, hence d + 1 values each: d
        // = 15 and 360 points give 5760.
        long long rcap = resultCap >= 0 ? resultCap : (run.d + 1) * np;
        long long lcap = logBCap >= 0 ? logBCap : (run.N + 3) * np;
        // guard zone after the capacity: must stay untouched
        const double guard = 12345.678;
        run.raw.assign(rcap + 16, guard);
        run.logB.assign(lcap + 16, guard);
        int32_t rc = static_cast<int32_t>(rcap), lc = static_cast<int32_t>(lcap);
        int32_t nDom = 10;
        std::vector<double> dom(50 * 10 + 16, guard);
        entry(intHead.data(), realHead.data(), diagram.data(), backElec.data(), donnan.data(), excluded.data(),
              surfPairs.data(), output.data(), points.data(), varKind.data(), conc.data(), species.data(),
              ionPar.data(), run.logB.data(), run.raw.data(), &lc, &rc, &nDom, dom.data());
        // Exact comparison is right because an untouched guard keeps its bits. The offsets use the
        // capacities as computed here, not rc and lc, whose addresses were passed to the solver.
        for (int i = 0; i < 16; ++i) {
            if (run.raw[rcap + i] != guard || run.logB[lcap + i] != guard || dom[50 * 10 + i] != guard)
                throw std::runtime_error("solver wrote past a capacity");
        }
        // A record is 50 values: two axis values, the number of rows, then the row numbers. Only
        // the rows are kept here.
        for (int i = 0; i < nDom && i < 10; ++i) {
            const double* r = &dom[50 * static_cast<size_t>(i)];
            std::vector<int> rows;
            for (int k = 0; k < static_cast<int>(r[2]); ++k)
                rows.push_back(static_cast<int>(r[3 + k]));
            run.records.push_back(rows);
        }
        // split the stream as the program reads it
        long long pos = 0;
        for (long long p = 0; p < np && pos < rcap; ++p) {
            Point pt;
            double v = run.raw[pos];
            if (v == -99991.0 || v == -99992.0) {
                pt.flag = v == -99991.0 ? 2 : 3;
                ++pos;
            } else {
                // An Err.1 marker precedes a full set of answers, while the other two markers
                // stand alone. With d = 3, the stream -99990, 1, 2, 3, -99991 is two points and
                // uses 5 values.
                if (v == -99990.0) {
                    pt.flag = 1;
                    ++pos;
                }
                // Answers cut off by the capacity are dropped whole, so pts can be shorter than
                // the number of points asked for. An Err.1 marker just before the cut still counts
                // in rawUsed.
                if (pos + run.d > rcap)
                    break;
                pt.v.assign(run.raw.begin() + pos, run.raw.begin() + pos + run.d);
                pos += run.d;
            }
            run.pts.push_back(pt);
        }
        run.rawUsed = pos;
        return run;
    }

    Outcome run()
    {
        build();
        return call();
    }
};

} // namespace eqztest
