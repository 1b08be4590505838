/*
 * Builds random equilibrium problems for a solver and judges the reported outcome. Both generators
 * draw log concentrations first, derive row constants or amounts from them, and add a row's share
 * to the running totals T at the moment the row is accepted; T is copied into the components once
 * those rows are in place. The checker then works back from reported amounts to the totals, the
 * charge and the state of the solids. Draws share the caller's random engine, so adding or moving
 * one changes what later draws yield for the same seed.
 */
#pragma once
// Generator of well-posed problems: the free concentrations and the phase set
// are chosen first and the totals computed from them, so the answer is known.
#include "EqzTestProblem.h"

#include <algorithm>
#include <random>
#include <string>

namespace eqztest {

// amount has one entry per solid accepted into pr, in the order of addition; check uses its length
// to find the solid rows. generateSurface leaves it empty.
struct Generated {
    Problem pr;
    std::vector<double> logC;     // chosen log free concentration (activity) per component
    std::vector<double> amount;   // chosen solid amounts (0 = absent)
    // A fixed component is given by its log activity instead of a total, so it has no balance to
    // check.
    std::vector<bool> fixed;
};

// Gram-Schmidt: each row loses its projection on the earlier unit vectors, and a row with almost
// nothing left is dependent. For {1,1} and {2,2} the second leaves zero, so the result is false.
// Rows must not be all zero, since the relative test cannot catch 0 < 0; generate ensures this
// through touchesFree.
inline bool independent(const std::vector<std::vector<double>>& rows)
{
    std::vector<std::vector<double>> basis;
    for (auto v : rows) {
        double n0 = 0;
        for (double x : v)
            n0 += x * x;
        for (auto& b : basis) {
            double d = 0;
            for (size_t i = 0; i < v.size(); ++i)
                d += v[i] * b[i];
            for (size_t i = 0; i < v.size(); ++i)
                v[i] -= d * b[i];
        }
        double n1 = 0;
        for (double x : v)
            n1 += x * x;
        // The comparison is on squared lengths, so 1e-8 means a remainder shorter than 1e-4 of the
        // original row, whatever its scale.
        if (n1 < 1e-8 * n0)
            return false;
        for (double& x : v)
            x /= std::sqrt(n1);
        basis.push_back(v);
    }
    return true;
}

inline Generated generate(std::mt19937_64& rng, bool withActivity)
{
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Generated G;
    Problem& pr = G.pr;
    const int nc = pick(1, 15);
    const int nSol = pick(0, 2) == 0 ? 0 : pick(1, 31);
    // Components, solids and aqueous rows together stay within 300. With 15 components and 31
    // solids, 254 aqueous rows remain, and a draw of 285 is cut to that.
    const int maxAq = 300 - nc - nSol;
    const int nAq = std::min(maxAq, pick(0, 3) == 0 ? pick(0, 285) : pick(0, 40));
    G.logC.resize(nc);
    G.fixed.resize(nc);
    for (int j = 0; j < nc; ++j) {
        G.logC[j] = uni(-30, -0.5);
        G.fixed[j] = pick(0, 9) == 0;
    }
    std::vector<double> T(nc, 0.0);
    for (int j = 0; j < nc; ++j) {
        pr.addComp("C" + std::to_string(j), 2, 0.0);
        // The free component counts towards its own total with coefficient 1, before any complex
        // is added.
        T[j] += std::pow(10.0, G.logC[j]);
        pr.comps[j].z = pick(-2, 2);
    }
    // The same component can be drawn twice; the later coefficient then replaces the earlier one,
    // so a row may have fewer than k entries but never none.
    auto coefs = [&](int maxComps, bool allowNeg) {
        std::vector<double> p(nc, 0.0);
        const int k = pick(1, std::min(maxComps, nc));
        for (int i = 0; i < k; ++i) {
            const int j = pick(0, nc - 1);
            double c = pick(1, 3);
            if (allowNeg && pick(0, 3) == 0)
                c = -pick(1, 2);
            p[j] = c;
        }
        return p;
    };
    for (int s = 0; s < nAq; ++s) {
        auto p = coefs(4, true);
        double sum = 0;
        for (int j = 0; j < nc; ++j)
            sum += p[j] * G.logC[j];
        const double target = uni(-40, -1.5);
        // Mass action solved for the constant: log c = lk + sum. With logC {-3, -5}, p {1, 2} and
        // target -6, sum is -13 and lk is 7.
        const double lk = target - sum;
        // Skipping before T is touched keeps the totals in step with the rows really added; it
        // only leaves a gap in the names.
        if (std::fabs(lk) > 60)
            continue;
        // the charge of a row follows from its composition
        double z = 0;
        for (int j = 0; j < nc; ++j)
            z += p[j] * pr.comps[j].z;
        pr.add("S" + std::to_string(s), lk, p, z);
        for (int j = 0; j < nc; ++j)
            T[j] += p[j] * std::pow(10.0, target);
    }
    // solids: a present set of independent rows with Omega = 1, the rest undersaturated
    std::vector<std::vector<double>> present;
    // Independent rows cannot outnumber the free columns, so nFree caps the solids present
    // together.
    int nFree = 0;
    for (int j = 0; j < nc; ++j)
        nFree += !G.fixed[j];
    for (int s = 0; s < nSol; ++s) {
        auto p = coefs(3, pick(0, 4) == 0);
        double sum = 0;
        bool touchesFree = false;
        for (int j = 0; j < nc; ++j) {
            sum += p[j] * G.logC[j];
            touchesFree |= p[j] != 0 && !G.fixed[j];
        }
        // With fixed components alone, no total would determine the amount of this solid.
        if (!touchesFree)
            continue;
        bool makePresent = pick(0, 2) == 0 && static_cast<int>(present.size()) < nFree;
        if (makePresent) {
            std::vector<double> pf;
            // Fixed columns are zeroed because they constrain no amount. Solids {1,0} and {1,2}
            // with the second component fixed both become {1,0}, and the later one is refused.
            for (int j = 0; j < nc; ++j)
                pf.push_back(G.fixed[j] ? 0.0 : p[j]);
            auto trial = present;
            trial.push_back(pf);
            makePresent = independent(trial);
            if (makePresent)
                present = trial;
        }
        // log Omega is lk + sum. For sum = -12 a present solid gets lk 12, so Omega = 1; an absent
        // one with a draw of 2 gets 10, so Omega = 0.01. A candidate that failed the independence
        // test takes the absent branch.
        double lk = -sum - (makePresent ? 0.0 : uni(0.05, 8.0));
        if (std::fabs(lk) > 60)
            continue;
        pr.addSolid("P" + std::to_string(s), lk, p);
        double n = makePresent ? std::pow(10.0, uni(-9, -1.5)) : 0.0;
        G.amount.push_back(n);
        for (int j = 0; j < nc; ++j)
            T[j] += p[j] * n;
    }
    for (int j = 0; j < nc; ++j) {
        if (G.fixed[j]) {
            pr.comps[j].kind = 9;
            pr.comps[j].r1 = G.logC[j];
        } else {
            pr.comps[j].r1 = T[j];
        }
    }
    // The totals above were computed with activity coefficients of 1, so under this model logC is
    // no longer the expected answer.
    if (withActivity) {
        pr.actCode = 2; // Davies
        const double A = 1.82e6 * std::pow(298.15 * 78.54, -1.5), B = 50.3 * std::pow(298.15 * 78.54, -0.5);
        for (auto& c : pr.comps) {
            // a = 1/B makes B times a equal 1, which turns the Debye-Hückel denominator into the 1
            // + sqrt(I) of Davies. The factor ln 10 in b3 converts from decimal to natural
            // logarithms; for z = 2, b3 is about 1.40.
            c.a = 1.0 / B;
            c.b3 = c.z * c.z * 0.3 * A * std::log(10.0);
        }
        for (auto& r : pr.rows) {
            r.a = 1.0 / B;
            r.b3 = r.z * r.z * 0.3 * A * std::log(10.0);
        }
    }
    return G;
}

// A problem with 1-5 surfaces under random models: each surface has its own
// site component (total 1e-9 .. 1 M) with amphoteric sites and metal
// complexes charged on the planes its model uses. The totals come from
// free concentrations chosen without electrostatics: well-posed, but the
// answer is the solver's to find.
inline Generated generateSurface(std::mt19937_64& rng)
{
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Generated G;
    Problem& pr = G.pr;
    const int nSurf = pick(1, 5);
    const int nAqComp = pick(1, 15 - nSurf);
    const int nc = nAqComp + nSurf;
    G.logC.assign(nc, 0.0);
    G.fixed.assign(nc, false);
    std::vector<double> T(nc, 0.0);
    for (int j = 0; j < nAqComp; ++j) {
        pr.addComp(j == 0 ? "H+" : "M" + std::to_string(j), 2, 0.0);
        pr.comps[j].z = j == 0 ? 1 : pick(-2, 3);
        G.logC[j] = j == 0 ? -uni(2, 12) : uni(-12, -1);
    }
    for (int t = 0; t < nSurf; ++t) {
        pr.addComp("S" + std::to_string(t) + "OH", 2, 0.0);
        G.logC[nAqComp + t] = uni(-9.5, 0.0);
    }
    // Adds a row only if its implied log concentration la is at most 0.5, about 3 M, and updates T
    // only then. A row containing a site component gets z = 0, as its charge is carried by the
    // plane charges q.
    auto addRow = [&](const std::string& name, const std::vector<double>& p, double lk, std::vector<double> q) {
        double z = 0, la = lk;
        bool surface = false;
        for (int j = 0; j < nc; ++j) {
            la += p[j] * G.logC[j];
            if (j < nAqComp)
                z += p[j] * pr.comps[j].z;
            else
                surface |= p[j] != 0;
        }
        if (std::fabs(lk) > 60 || la > 0.5)
            return;
        Row& r = pr.add(name, lk, p, surface ? 0.0 : z);
        r.q = std::move(q);
        for (int j = 0; j < nc; ++j)
            T[j] += p[j] * std::pow(10.0, la);
    };
    for (int j = 0; j < nc; ++j)
        T[j] += std::pow(10.0, G.logC[j]);
    auto P = [&](std::initializer_list<std::pair<int, double>> e) {
        std::vector<double> p(nc, 0.0);
        for (auto [j, c] : e)
            p[j] = c;
        return p;
    };
    addRow("OH-", P({{0, -1}}), -14, {});
    for (int s = 0, n = pick(0, 30); s < n; ++s) {
        // With H+ as the sole aqueous component the modulo gives m = 0, a valid index for P, and
        // the row is skipped below.
        const int m = pick(1, std::max(1, nAqComp - 1)) % nAqComp;
        const int h = pick(-2, 1);
        auto p = P({{m, 1.0 * pick(1, 2)}, {0, h}});
        if (m == 0)
            continue;
        addRow("A" + std::to_string(s), p, uni(-12, 12), {});
    }
    const double models[6][3] = {{0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}};
    pr.nSurf = nSurf;
    for (int t = 0; t < nSurf; ++t) {
        const int model = pick(0, 5); // CCM ECCM DLM Stern TLM TPM
        const bool plane1 = model == 1 || model == 4 || model == 5, plane2 = model == 3 || model == 5;
        const int site = nAqComp + t;
        // Three slots per surface: q0 goes on plane 0 and outer on the plane the model uses. In
        // model 4 with t = 1, q(-1, 2) sets v[3] = -1 and v[4] = 2. Models 0 and 2 have no such
        // plane, so outer is dropped.
        auto q = [&](double q0, double outer) {
            std::vector<double> v(3 * nSurf, 0.0);
            v[3 * t] = q0;
            if (plane1)
                v[3 * t + 1] = outer;
            else if (plane2)
                v[3 * t + 2] = outer;
            return v;
        };
        addRow("S" + std::to_string(t) + "OH2+", P({{0, 1}, {site, 1}}), uni(4, 9), q(1, 0));
        addRow("S" + std::to_string(t) + "O-", P({{0, -1}, {site, 1}}), -uni(6, 11), q(-1, 0));
        for (int m = 1; m < nAqComp && m < 4; ++m) {
            const double zm = pr.comps[m].z;
            // The metal's charge sits either wholly on plane 0 or on the outer plane. For zm = 2
            // that is +1, or -1 and +2, the same sum where the model has an outer plane.
            if (pick(0, 1))
                addRow("S" + std::to_string(t) + "OM" + std::to_string(m), P({{0, -1}, {site, 1}, {m, 1}}), uni(-4, 6),
                       pick(0, 1) ? q(zm - 1, 0) : q(-1, zm));
        }
        std::vector<double> col(21, 0.0);
        col[0] = std::pow(10.0, uni(-2, 2)); // g/l
        const double C1 = uni(0.2, 3.0), C2 = uni(0.1, 1.5);
        const bool diffuse = models[model][0] != 0;
        // 1e99 stands for an infinite capacitance, that is, no potential drop across that layer.
        col[5] = model == 2 ? 1e99 : C1;
        col[6] = model == 0 ? 0.0 : (model == 2 || model == 3) ? 1e99 : C2;
        col[7] = std::pow(10.0, uni(0, 3)); // m2/g
        col[9] = diffuse ? 1.0 : 0.0;
        // Component numbers in surfCol count from 1.
        col[10] = site + 1;
        pr.surfCol.push_back(col);
        pr.surfKind.push_back(20);
    }
    for (int j = 0; j < nc; ++j)
        pr.comps[j].r1 = T[j];
    // a third have a Donnan phase (up to 15 % of the volume) holding copies of
    // the charged bulk components and OH-, balancing surface 1's charged sites
    if (pick(0, 2) == 0) {
        pr.twoPhases = true;
        pr.actCode = 3;
        // Taken before Donnan rows are appended, so the OH- search covers bulk rows alone. T is
        // already stored, so the solver must share the same totals between bulk and Donnan phase.
        const size_t nBulk = pr.rows.size();
        for (int j = 0; j < nAqComp; ++j)
            if (pr.comps[j].z != 0) {
                std::vector<double> p(nc, 0.0);
                p[j] = 1;
                pr.add(pr.comps[j].name + "(D)", 0, p, pr.comps[j].z).donnan = true;
            }
        for (size_t s = 0; s < nBulk; ++s)
            if (pr.rows[s].name == "OH-") {
                // Copied by value, because push_back may reallocate pr.rows and invalidate a
                // reference into it.
                Row copy = pr.rows[s];
                copy.name = "OH-(D)";
                copy.donnan = true;
                pr.rows.push_back(copy);
            }
        // addRow may have dropped either site row, so names are taken from the rows that exist.
        for (const Row& r : pr.rows)
            if (r.name == "S0O-" || r.name == "S0OH2+")
                pr.donnanNamed.push_back(r.name);
        // Converts a volume fraction to ml/g. A draw of 0.1 at 10 g/l with two surfaces gives 5
        // ml/g, a fraction of 0.05 for that surface.
        for (auto& col : pr.surfCol)
            col[8] = uni(0.01, 0.15) * 1000.0 / col[0] / nSurf;
    }
    if (pick(0, 2) == 0) {
        pr.bg[0] = pr.bg[2] = std::pow(10.0, uni(-3, 0));
        pr.bg[1] = 1;
        pr.bg[3] = -1;
    }
    return G;
}

struct Check {
    bool balanced = true;
    bool charged = true; // charge balance of the reported rows
    bool flagged = false;
    bool sound = true;
    // Stays true when no comparison was asked for, so it then proves nothing.
    bool matches = true;
    // Largest relative balance error. A NaN error does not show here, as std::max keeps the old
    // value; balanced reports it.
    double worst = 0;
};

// Balances, charge balance and phase soundness of point p, from the reported values.
inline Check check(const Generated& G, const Outcome& r, bool compareAnswer, int p = 0)
{
    Check ck;
    if (r.pts.at(p).flag != 0) {
        ck.flagged = true;
        ck.balanced = ck.charged = ck.sound = ck.matches = false;
        return ck;
    }
    const auto rows = G.pr.orderedRows();
    const int nc = static_cast<int>(G.pr.comps.size());
    // Zero-based index of the first solid, relying on orderedRows placing solids last; the Outcome
    // accessors take row numbers from 1.
    const int first = static_cast<int>(rows.size()) - static_cast<int>(G.amount.size());
    for (int j = 0; j < nc; ++j) {
        if (G.fixed[j])
            continue;
        double sum = 0, scale = 0;
        for (size_t s = 0; s < rows.size(); ++s) {
            const double t = rows[s].p[j] * r.c(p, static_cast<int>(s) + 1);
            sum += t;
            // Absolute terms set the scale, so a total that nearly cancels between positive and
            // negative coefficients is not held to an impossible tolerance.
            scale += std::fabs(t);
        }
        const double err = std::fabs(sum - r.Tc(p, j)) / std::max(scale, 1e-300);
        ck.worst = std::max(ck.worst, err);
        // Written as a negated comparison so that NaN fails; the checks below do the same.
        if (!(err <= 1e-10))
            ck.balanced = false;
    }
    // charge: sum z [s] over all rows (solids by their formula charge) equals
    // sum z_j Tc_j when every fixed column is left out of both sides
    bool anyFixed = false;
    for (int j = 0; j < nc; ++j)
        anyFixed |= G.fixed[j];
    if (!anyFixed) {
        double q = 0, qs = 0, qt = 0;
        for (size_t s = 0; s < rows.size(); ++s) {
            double z = 0;
            for (int j = 0; j < nc; ++j)
                z += rows[s].p[j] * G.pr.comps[j].z;
            const double t = z * r.c(p, static_cast<int>(s) + 1);
            q += t;
            qs += std::fabs(t);
        }
        // the charge is a combination of the balances: its tolerance is the
        // same combination of theirs
        for (int j = 0; j < nc; ++j) {
            qt += G.pr.comps[j].z * r.Tc(p, j);
            double sj = 0;
            for (size_t s = 0; s < rows.size(); ++s)
                sj += std::fabs(rows[s].p[j] * r.c(p, static_cast<int>(s) + 1));
            // A neutral row adds nothing to qs above, yet its balance terms carry rounding errors;
            // weighting them by component charge allows for that.
            qs = std::max(qs, 0.0) + std::fabs(G.pr.comps[j].z) * sj;
        }
        if (!(std::fabs(q - qt) <= 1e-10 * std::max(qs, 1e-300)))
            ck.charged = false;
    }
    for (size_t i = 0; i < G.amount.size(); ++i) {
        const int row = first + static_cast<int>(i) + 1;
        const double n = r.c(p, row), om = r.a(p, row);
        // A solid with a positive amount must report exactly 1, while an absent one may exceed 1
        // by up to 1e-8.
        if (!(n >= 0) || !(om <= 1 + 1e-8) || (n > 0 && om != 1.0))
            ck.sound = false;
    }
    // Meaningful for problems from generate without activity, where logC is the answer. A free
    // concentration of zero gives an infinite logarithm and so fails.
    if (compareAnswer)
        for (int j = 0; j < nc; ++j)
            if (!G.fixed[j] && !(std::fabs(std::log10(r.c(p, j + 1)) - G.logC[j]) < 1e-6))
                ck.matches = false;
    return ck;
}

} // namespace eqztest
