// The working solver against the frozen reference copy of it on a generated
// corpus: the same answers to 1e-9 (relative; where the balances leave a
// concentration less determined than that, to what they determine), and no
// point that the reference answered left without an answer, except one where
// a solid made only of columns of fixed activity is supersaturated: such a
// point has no equilibrium with a finite amount of the solid, and is flagged
// Err.3 now where the reference answered it with the solid absent.
// The solver's other tests check chemistry with known answers (textbook cases, mass and charge
// balance), never its own output; this is the one comparison with earlier output. The
// reference stays code (tests/solver/reference, never edited) rather than stored answers: the
// corpus is drawn through the standard library's distributions, whose draws differ between
// library implementations; the answers would be megabytes against about 110 kB of code; and
// answering whatever corpus is drawn is what leaves further speed work free to change the solver.
#include "CorpusGenerator.h"
#include "reference/EqzReference.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace eqztest;

namespace {

struct Tally {
    int points = 0, compared = 0, lost = 0, gained = 0, differing = 0;
    int fixedFlagged = 0; // answered before, now Err.3 for a supersaturated solid of fixed columns alone
    long long answers = 0, banded = 0; // answers compared; those beyond 1e-9 but within their band
    double worst = 0;
};

// Values of one kind of answer are compared on the scale of that kind at the
// point (a potential near 0 is compared against the largest potential), so
// that a quantity that is a difference of large terms is judged on them.
bool close(double a, double b, double scale)
{
    if (a == b || (std::isnan(a) && std::isnan(b)))
        return true;
    return std::fabs(a - b) <= 1e-9 * std::max({std::fabs(a), std::fabs(b), scale});
}

// amountNoise > 0: a solid the reference reports absent may be reported
// present with an amount below amountNoise times every total it enters (the
// balances leave such an amount undetermined), and saturated.
void compare(const Generated& G, Problem& pr, Tally& t, const std::string& what, double amountNoise = 0.0)
{
    pr.build();
    const Outcome now = pr.call();
    const Outcome ref = pr.call(EQZ_REFERENCE);
    ASSERT_EQ(now.pts.size(), ref.pts.size()) << what;
    const int nc = now.nComp, N = now.N;
    // The solids made only of columns of fixed activity (kinds 8 to 11), whose
    // saturation ratio the reference reports as the {a} of an absent solid.
    std::vector<int> fixedSolids;
    {
        const auto rows = pr.orderedRows();
        std::vector<bool> fixedCol(nc, false);
        for (int k = 0; k < nc; ++k)
            fixedCol[pr.column.empty() ? k : pr.column[k]] = pr.comps[k].kind >= 8 && pr.comps[k].kind <= 11;
        for (int s = N - pr.nSolids(); s < N; ++s) {
            bool only = !rows[s].excluded;
            for (int j = 0; j < nc && only; ++j)
                only = rows[s].p[j] == 0 || fixedCol[j];
            if (only)
                fixedSolids.push_back(s);
        }
    }
    long long lbNow = 0, lbRef = 0; // constants groups, one per point with a result
    for (size_t p = 0; p < now.pts.size(); ++p) {
        ++t.points;
        const Point &a = now.pts[p], &b = ref.pts[p];
        const bool hasA = !a.v.empty(), hasB = !b.v.empty();
        if (hasB && b.flag == 0) {
            double omega = 0; // the largest ratio of those solids
            for (int s : fixedSolids)
                omega = std::max(omega, b.v[1 + 2 * nc + N + s]);
            if (omega > 1 + 1e-8) {
                ++t.fixedFlagged;
                if (a.flag != 3)
                    ADD_FAILURE() << what << " point " << p << ": a solid of fixed columns at ratio " << omega
                                  << ", not flagged Err.3 but " << a.flag;
                lbNow += hasA;
                lbRef += hasB;
                continue;
            }
            if (a.flag != 0 && !(a.flag == 3 && omega >= 1 - 1e-8)) {
                ++t.lost;
                ADD_FAILURE() << what << " point " << p << ": answered before, now flagged " << a.flag;
            }
        }
        t.gained += b.flag != 0 && a.flag == 0;
        if (!(hasA && hasB) || a.flag != 0 || b.flag != 0) {
            lbNow += hasA;
            lbRef += hasB;
            continue;
        }
        ++t.compared;
        // scales: totals per component, concentrations, activities, then the surface answers
        double scale[4] = {};
        for (int i = 0; i < now.d; ++i) {
            const int kind = i < 1 + 2 * nc ? 0 : i < 1 + 2 * nc + N ? 1 : i < 1 + 2 * nc + 2 * N ? 2 : 3;
            if (std::isfinite(b.v[i]))
                scale[kind] = std::max(scale[kind], std::fabs(b.v[i]));
        }
        // Both solutions meet the balances to 1e-10 of their size; along a
        // direction that only small species span, or between nearly dependent
        // solids, that leaves activities and amounts less determined than
        // 1e-9. An answer is compared to 1e-9 plus that band: the KKT system
        // [H A'; A 0] (H = P' diag(c) P over the dissolved rows, A the present
        // solids) maps balance errors |dg_j| <= 1e-10 S_j to d ln c, d ln Omega
        // and dn.
        std::vector<double> band(N, 0.0);
        if (pr.nSurf == 0 && !pr.twoPhases) {
            const auto rows = pr.orderedRows();
            const int nSol = pr.nSolids();
            std::vector<int> cols, solids;
            for (int j = 0; j < nc; ++j)
                if (!G.fixed[j])
                    cols.push_back(j);
            const int m = static_cast<int>(cols.size());
            auto pv = [&](int s) {
                Eigen::VectorXd v(m);
                for (int k = 0; k < m; ++k)
                    v[k] = rows[s].p[cols[k]];
                return v;
            };
            Eigen::VectorXd S = Eigen::VectorXd::Zero(m);
            for (int s = 0; s < N; ++s) {
                const double c = b.v[1 + 2 * nc + s];
                S += (pv(s) * c).cwiseAbs();
                if (s >= N - nSol && c > 0)
                    solids.push_back(s);
            }
            const int np = static_cast<int>(solids.size());
            Eigen::MatrixXd K = Eigen::MatrixXd::Zero(m + np, m + np);
            for (int s = 0; s < N - nSol; ++s)
                K.topLeftCorner(m, m) += b.v[1 + 2 * nc + s] * pv(s) * pv(s).transpose();
            for (int i = 0; i < np; ++i) {
                K.block(0, m + i, m, 1) = pv(solids[i]);
                K.block(m + i, 0, 1, m) = pv(solids[i]).transpose();
            }
            // scaled to a unit diagonal first: the curvature of a tiny species
            // must not read as a rank deficiency
            Eigen::VectorXd D = Eigen::VectorXd::Ones(m + np);
            for (int k = 0; k < m; ++k)
                if (K(k, k) > 0)
                    D[k] = 1 / std::sqrt(K(k, k));
            const Eigen::MatrixXd Kinv =
                D.asDiagonal() * (D.asDiagonal() * K * D.asDiagonal()).partialPivLu().inverse() * D.asDiagonal();
            const Eigen::VectorXd err = 1e-10 * S;
            auto spread = [&](const Eigen::VectorXd& w) {
                const double d = w.cwiseAbs().dot(err);
                return std::isfinite(d) ? 2 * d : HUGE_VAL;
            };
            if (m > 0) {
                // dissolved rows and the saturation of absent solids follow the activities
                for (int s = 0; s < N; ++s)
                    band[s] = spread(Kinv.topLeftCorner(m, m).transpose() * pv(s));
                for (int i = 0; i < np; ++i)
                    band[solids[i]] = spread(Kinv.block(m + i, 0, 1, m).transpose()) / b.v[1 + 2 * nc + solids[i]];
            }
        }
        bool same = true;
        t.answers += now.d;
        for (int i = 0; i < now.d; ++i) {
            const int kind = i < 1 + 2 * nc ? 0 : i < 1 + 2 * nc + N ? 1 : i < 1 + 2 * nc + 2 * N ? 2 : 3;
            // concentrations and activities are each on their own scale; totals
            // and surface answers on their group's (differences of large terms)
            const double sc = kind == 1 || kind == 2 ? 0.0 : scale[kind];
            if (close(a.v[i], b.v[i], sc))
                continue;
            const double rel = std::fabs(a.v[i] - b.v[i]) / std::max(std::fabs(b.v[i]), sc);
            if ((kind == 1 || kind == 2) && rel <= 1e-9 + band[(i - 1 - 2 * nc) % N]) {
                ++t.banded;
                continue;
            }
            if (amountNoise > 0 && (kind == 1 || kind == 2) && (i - 1 - 2 * nc) % N >= N - pr.nSolids()) {
                const int s = (i - 1 - 2 * nc) % N;
                const double amtNow = a.v[1 + 2 * nc + s], amtRef = b.v[1 + 2 * nc + s];
                const auto row = pr.orderedRows()[s];
                bool noise = amtRef == 0 && amtNow >= 0;
                for (int j = 0; j < nc && noise; ++j)
                    if (row.p[j] != 0)
                        noise = amtNow * std::fabs(row.p[j]) <= amountNoise * std::fabs(a.v[1 + nc + j]);
                // its saturation then is 1, or within rounding of it
                if (noise && (kind == 1 || std::fabs(a.v[i] - b.v[i]) <= 1e-9)) {
                    ++t.banded;
                    continue;
                }
            }
            same = false;
            t.worst = std::max(t.worst, rel);
            ADD_FAILURE() << what << " point " << p << " answer " << i << ": " << a.v[i] << " now, " << b.v[i]
                          << " before";
            break;
        }
        for (int i = 0; i < N + 3 && same; ++i) {
            const double x = now.logB[(lbNow) * (N + 3) + i], y = ref.logB[(lbRef) * (N + 3) + i];
            if (!close(x, y, 0.0)) {
                same = false;
                ADD_FAILURE() << what << " point " << p << " constant " << i << ": " << x << " now, " << y
                              << " before";
            }
        }
        ++lbNow;
        ++lbRef;
        t.differing += !same;
    }
}

// A free component to vary, or -1.
int freeComponent(const Generated& G, std::mt19937_64& rng)
{
    std::vector<int> cand;
    for (int k = 0; k < static_cast<int>(G.pr.comps.size()); ++k)
        if (!G.fixed[k] && G.pr.comps[k].r1 > 0)
            cand.push_back(k);
    if (cand.empty())
        return -1;
    return cand[std::uniform_int_distribution<size_t>(0, cand.size() - 1)(rng)];
}

} // namespace

TEST(CorpusComparison, AnswersAsTheReferenceAcrossKindsActivityModelsSolidsAndSurfaces)
{
    std::mt19937_64 rng(2727);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Tally t;
    for (int i = 0; i < 700; ++i) {
        const int variant = i % 7;
        const bool surface = variant == 6;
        Generated G = surface ? generateSurface(rng) : generate(rng, variant == 1 || variant == 4);
        Problem& pr = G.pr;
        if (variant == 4 && pr.actCode == 2)
            pr.actCode = 1; // the Debye-Hückel term alone
        const int j = freeComponent(G, rng);
        std::string what = "problem " + std::to_string(i) + " variant " + std::to_string(variant);
        switch (variant) {
        case 0:
        case 1:
            break; // single points, ideal and Davies
        case 2:
        case 4:
            // a total swept over decades, up and down (kind 6), 8 points
            if (j >= 0) {
                Comp& c = pr.comps[j];
                const double lo = std::log10(c.r1), hi = std::min(lo + 3.0, 1.0);
                c.kind = 6;
                c.r1 = i % 2 ? lo : hi;
                c.r4 = (i % 2 ? hi - lo : lo - hi) / 7;
                pr.nPoints = 8;
            }
            break;
        case 3:
            // a titration (kind 5) adding the component, the rest diluted
            if (j >= 0) {
                Comp& c = pr.comps[j];
                c.kind = 5;
                c.r5 = c.r1 * uni(2, 20);
                for (auto& o : pr.comps)
                    if (o.kind == 2) {
                        o.kind = 5;
                        o.r5 = 0.0;
                    }
                pr.V0 = 0.05;
                pr.Vt = 0.05 / 10 / 10;
                pr.nPoints = 10;
            }
            break;
        case 5:
            // two groups over a second total (kind 7), a linear sweep of the first (kind 3)
            if (j >= 0) {
                Comp& c = pr.comps[j];
                c.kind = 3;
                c.r4 = c.r1 * 0.2;
                pr.nPoints = 5;
                int k2 = -1;
                for (int k = 0; k < static_cast<int>(pr.comps.size()); ++k)
                    if (k != j && !G.fixed[k] && pr.comps[k].r1 > 0)
                        k2 = k;
                if (k2 >= 0) {
                    Comp& d = pr.comps[k2];
                    d.kind = 7;
                    d.r1 = std::log10(d.r1);
                    d.r4 = 0.5;
                    pr.nGroups = 2;
                }
            }
            // a fixed activity swept as well (kind 10), where there is one
            for (size_t k = 0; k < pr.comps.size(); ++k)
                if (G.fixed[k]) {
                    pr.comps[k].kind = 10;
                    pr.comps[k].r4 = -0.3;
                    break;
                }
            break;
        case 6:
            // surfaces: single points and pH series
            if (i % 2) {
                Comp& h = pr.comps[0];
                h.kind = 3;
                h.r4 = -std::max(std::fabs(h.r1), 1e-3) * 0.05;
                pr.nPoints = 10;
            }
            break;
        }
        compare(G, pr, t, what);
    }
    std::printf("[ compare ] %d points, %d compared (%lld answers, %lld of them beyond 1e-9 but within what the "
                "balances determine); %d answered only now, %d lost, %d differing (worst %.3g); %d flagged now for a "
                "supersaturated solid of fixed columns alone\n",
                t.points, t.compared, t.answers, t.banded, t.gained, t.lost, t.differing, t.worst, t.fixedFlagged);
    EXPECT_GT(t.points, 2500);
    EXPECT_EQ(t.lost, 0);
    EXPECT_EQ(t.differing, 0);
}

// Series in which only a fixed activity steps evenly from point to point (a
// diagram's axis): the start of each point comes from the last solutions and
// their tangents there, across changes of the phase set, with two groups
// over a second total in some.
TEST(CorpusComparison, FixedActivitySeriesAnswerAsTheReference)
{
    std::mt19937_64 rng(4141);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Tally t;
    int withSolids = 0;
    for (int i = 0; i < 240; ++i) {
        const bool surface = i % 4 == 3;
        Generated G = surface ? generateSurface(rng) : generate(rng, false);
        Problem& pr = G.pr;
        const int nc = static_cast<int>(pr.comps.size());
        // the stepping column: H+ on a surface, else a fixed column (or a free
        // one made fixed at its chosen activity: the first point is unchanged)
        int j = surface ? 0 : -1;
        for (int k = 0; k < nc && j < 0; ++k)
            if (G.fixed[k])
                j = k;
        if (j < 0)
            j = pick(0, nc - 1);
        Comp& c = pr.comps[j];
        c.kind = 10;
        c.r1 = G.logC[j];
        c.r4 = (pick(0, 1) ? 1 : -1) * uni(0.01, 0.25);
        pr.nPoints = 40;
        if (i % 3 == 1)
            for (int k = 0; k < nc; ++k)
                if (k != j && pr.comps[k].kind == 2 && pr.comps[k].r1 > 0) {
                    Comp& d = pr.comps[k];
                    d.kind = 7;
                    d.r1 = std::log10(d.r1);
                    d.r4 = 0.3;
                    pr.nGroups = 2;
                    break;
                }
        withSolids += pr.nSolids() > 0;
        compare(G, pr, t, "series " + std::to_string(i), 1e-10);
    }
    std::printf("[ compare ] %d points, %d compared, %d answered only now, %d lost, %d differing (worst %.3g); "
                "%d flagged now for a supersaturated solid of fixed columns alone\n",
                t.points, t.compared, t.gained, t.lost, t.differing, t.worst, t.fixedFlagged);
    EXPECT_GT(t.compared, 7000);
    EXPECT_GT(t.fixedFlagged, 100); // the corpus holds such solids
    EXPECT_GT(withSolids, 80);
    EXPECT_EQ(t.lost, 0);
    EXPECT_EQ(t.differing, 0);
}
