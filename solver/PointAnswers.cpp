// The answers of a point: a plan fixed for the call (rows by phase, each
// column's terms of the balances, the constants' coefficients by slot),
// then per point the concentrations, activities, totals, conditional
// constants and surface answers from the solution, with the balances summed
// again term by term as an independent check; and the request list decoded
// into runs that a point copies straight into its output.
#include "solver/CallInternals.h"
#include "solver/RowKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace eqz::entry {

void planAnswers(const Problem& P, bool wantAct, AnswerPlan& plan)
{
    plan.act = wantAct;
    plan.nBulk = plan.nOther = plan.nInvalid = 0;
    for (int s = 0; s < P.nRows; ++s) {
        plan.cols[s] = 0;
        for (int e = 0; e < P.nzCount[s]; ++e)
            plan.cols[s] |= 1u << P.nzCol[s][e];
        if (P.invalid[s])
            plan.invalid[plan.nInvalid++] = s;
        else if (P.phase[s] == Phase::Bulk)
            plan.bulk[plan.nBulk++] = s;
        else
            plan.other[plan.nOther++] = s;
    }
    plan.bulkFirst = plan.nBulk > 0 && plan.bulk[plan.nBulk - 1] == plan.nBulk - 1;
    plan.bulkBalanced = std::none_of(plan.bulk, plan.bulk + plan.nBulk, [&](int s) { return P.excluded[s]; });
    int rep[kMaxRows]; // first row of each class
    plan.nGamCls = 0;
    for (int b = 0; b < plan.nBulk; ++b) {
        const int s = plan.bulk[b];
        int k = 0;
        while (k < plan.nGamCls &&
               !(P.z[rep[k]] == P.z[s] && P.ionA[rep[k]] == P.ionA[s] && P.ionB3[rep[k]] == P.ionB3[s]))
            ++k;
        if (k == plan.nGamCls)
            rep[plan.nGamCls++] = s;
        plan.gamCls[s] = k;
    }
    // the bulk rows class by class, so that a point's branches on gamma go alike
    std::stable_sort(plan.bulk, plan.bulk + plan.nBulk,
                     [&](int a, int b) { return plan.gamCls[a] < plan.gamCls[b]; });
    for (int k = 0, b = 0; k <= plan.nGamCls; ++k) {
        while (b < plan.nBulk && plan.gamCls[plan.bulk[b]] < k)
            ++b;
        plan.clsStart[k] = b;
    }
    plan.actByClass = plan.nBulk >= 3 * plan.nGamCls;
    if (plan.bulkFirst)
        for (int s = 0; s < plan.nBulk; ++s)
            plan.gamClsOf[s] = static_cast<uint16_t>(plan.gamCls[s]);
    // (only activity coefficients move the constants)
    plan.nLogBSlots = 0;
    if (P.act != ActModel::Ideal)
        for (int s = 0; s < P.nRows; ++s)
            plan.nLogBSlots = std::max(plan.nLogBSlots, P.nzCount[s]);
    for (int k = 0; k < plan.nLogBSlots; ++k)
        for (int s = 0; s < P.nRows; ++s) {
            const bool has = k < P.nzCount[s];
            plan.logBCoef[k][s] = has ? P.nzCoef[s][k] : -0.0;
            plan.logBCol[k][s] = static_cast<uint16_t>(has ? P.nzCol[s][k] : kMaxComp);
        }
    int n = 0;
    plan.anySplit = false;
    for (int j = 0; j < P.nComp; ++j) {
        plan.termStart[j] = n;
        for (const bool fluid : {true, false}) {
            for (int s = 0; s < P.nRows; ++s) {
                if (P.invalid[s] || P.p[s][j] == 0.0 ||
                    (P.phase[s] == Phase::Bulk || P.phase[s] == Phase::Donnan) != fluid)
                    continue;
                plan.termRow[n] = s;
                plan.termCoef[n++] = P.p[s][j];
            }
            if (fluid)
                plan.fluidEnd[j] = n;
        }
        plan.anySplit |= plan.fluidEnd[j] != n;
    }
    plan.termStart[P.nComp] = n;
    // the dense sums where they cost fewer instructions (about 4 a row and
    // four columns and 60 a point, against 5 a term and 15 a column); where w
    // is not finite, the sparse sums still serve
    plan.nChunks = (P.nComp + 3) / 4;
    int onTop[kMaxRows];
    std::fill(onTop, onTop + P.nRows, -1);
    plan.nOnTop = 0;
    for (int j = 0; j < P.nComp; ++j)
        for (int t = plan.fluidEnd[j]; t < plan.termStart[j + 1]; ++t)
            if (onTop[plan.termRow[t]] < 0) {
                onTop[plan.termRow[t]] = 0;
                plan.onTopRow[plan.nOnTop++] = plan.termRow[t];
            }
    std::sort(plan.onTopRow, plan.onTopRow + plan.nOnTop);
    for (int k = 0; k < plan.nOnTop; ++k)
        onTop[plan.onTopRow[k]] = k;
    const int denseCost = 60 + plan.nChunks * (P.nRows + plan.nOnTop) * 4;
    plan.dense = plan.nInvalid == 0 && denseCost < 15 * P.nComp + 5 * n;
    if (plan.dense) {
        for (int s = 0; s < P.nRows; ++s) {
            std::fill(plan.fluidDense[s], plan.fluidDense[s] + kCompPadded, 0.0);
            std::fill(plan.onTopDense[s], plan.onTopDense[s] + kCompPadded, 0.0);
        }
        for (int j = 0; j < P.nComp; ++j)
            for (int t = plan.termStart[j]; t < plan.termStart[j + 1]; ++t)
                if (t < plan.fluidEnd[j])
                    plan.fluidDense[plan.termRow[t]][j] = plan.termCoef[t];
                else
                    plan.onTopDense[onTop[plan.termRow[t]]][j] = plan.termCoef[t];
    }
}

namespace {

// The conditional constants log B of every row at the point's activity
// coefficients: (ln K - ln gamma + sum of a_j ln gamma_j of the components) / ln 10.
[[gnu::noinline]] void computeLogBAt(const Problem& P, const Solver& S, const AnswerPlan& plan, PointAnswers& ans)
{
    const double* lnGam = S.lnGammas();
    if (ans.logBValid) {
        // compared bit for bit, in blocks: the first rows mostly tell
        uint64_t changed = 0;
        constexpr int kBlock = 16;
        int s = 0;
        for (; s + kBlock <= P.nRows && !changed; s += kBlock)
            for (int k = s; k < s + kBlock; ++k)
                changed |= std::bit_cast<uint64_t>(ans.logBLnGam[k]) ^ std::bit_cast<uint64_t>(lnGam[k]);
        for (; s < P.nRows && !changed; ++s)
            changed |= std::bit_cast<uint64_t>(ans.logBLnGam[s]) ^ std::bit_cast<uint64_t>(lnGam[s]);
        if (!changed)
            return;
    }
    double lnGamCol[kMaxComp + 1];
    bool colGamma = false; // some component has an activity coefficient
    for (int j = 0; j < P.nComp; ++j) {
        const int k = P.colComp[j];
        lnGamCol[j] = k >= 0 ? lnGam[k] / P.compCoef[k] : 0.0;
        colGamma |= lnGamCol[j] != 0.0;
    }
    lnGamCol[kMaxComp] = 0.0;
    double* lb = ans.logB;
    if (colGamma) {
        // each row adds its terms in column order
        gatheredRowSums(P.lnK, lnGam, plan.nLogBSlots, plan.logBCoef, plan.logBCol, lnGamCol, kMaxComp + 1, kLn10, lb,
                        P.nRows);
    } else {
        for (int s = 0; s < P.nRows; ++s)
            lb[s] = (P.lnK[s] - lnGam[s]) / kLn10;
    }
    for (int i = 0; i < plan.nInvalid; ++i)
        lb[plan.invalid[i]] = kNaN;
    std::copy(lnGam, lnGam + P.nRows, ans.logBLnGam);
    ans.logBValid = true;
    ans.logBGammaOne = S.gammaOne();
}

inline void computeLogB(const Problem& P, const Solver& S, const AnswerPlan& plan, PointAnswers& ans)
{
    // (they stay put while every ln gamma stays 0)
    if (!(ans.logBValid && ans.logBGammaOne && S.gammaOne()))
        computeLogBAt(P, S, plan, ans);
}

// Copies n values to a (and to b unless it is null); returns whether any is
// NaN, tested two at a time (a loop that vectorizes).
inline bool copyTestingNaN(double* a, double* b, const double* src, int n)
{
    using V2 = double __attribute__((vector_size(16)));
    using M2 = int64_t __attribute__((vector_size(16)));
    M2 m0 = {0, 0}, m1 = {0, 0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        V2 v0, v1;
        std::memcpy(&v0, src + i, sizeof v0);
        std::memcpy(&v1, src + i + 2, sizeof v1);
        std::memcpy(a + i, &v0, sizeof v0);
        std::memcpy(a + i + 2, &v1, sizeof v1);
        if (b) {
            std::memcpy(b + i, &v0, sizeof v0);
            std::memcpy(b + i + 2, &v1, sizeof v1);
        }
        m0 |= v0 != v0;
        m1 |= v1 != v1;
    }
    m0 |= m1;
    bool nan = (m0[0] | m0[1]) != 0;
    for (; i < n; ++i) {
        a[i] = src[i];
        if (b)
            b[i] = src[i];
        nan |= std::isnan(src[i]);
    }
    return nan;
}

// Stores Tf and Tc of column j; returns whether a prescribed total is met to
// 1e-10 of the size of its terms (w: the concentration of each row in the
// balances).
inline bool storeColumn(const AnswerPlan& plan, const PointInput& in, const double* wv, int j, double tf, double tc,
                        PointAnswers& ans)
{
    ans.Tf[j] = tf;
    if (in.fixed[j]) {
        ans.Tc[j] = tc;
        return true;
    }
    // prescribed totals are reported as given; the size of the terms is
    // needed only where the total alone is too small a scale (a sum that
    // is not NaN has a size that is not NaN, and the scale is at least |T|)
    const double T = in.total[j];
    ans.Tc[j] = T;
    if (std::fabs(tc - T) <= 1e-10 * std::fabs(T))
        return true;
    double size = 0.0;
    for (int t = plan.termStart[j]; t < plan.termStart[j + 1]; ++t)
        size += std::fabs(plan.termCoef[t] * wv[plan.termRow[t]]);
    return std::fabs(tc - T) <= 1e-10 * std::max(size, std::fabs(T));
}

// The balances column by column, term by term (a row out of the balances
// adds a signed zero, which leaves a sum started at +0 as it is). Four
// partial sums: a column in most rows is not one chain of additions. Tf is
// their sum over the dissolved rows, to which the others add on (only with
// split: some column has them).
template <bool split>
bool sparseBalances(const Problem& P, const AnswerPlan& plan, const PointInput& in, const double* wv,
                    PointAnswers& ans)
{
    bool balanced = true;
    for (int j = 0; j < P.nComp; ++j) {
        const int end = plan.termStart[j + 1];
        const int fluidEnd = split ? plan.fluidEnd[j] : end;
        double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
        int t = plan.termStart[j];
        auto sumTo = [&](int stop) {
            for (; t + 4 <= stop; t += 4) {
                t0 += plan.termCoef[t] * wv[plan.termRow[t]];
                t1 += plan.termCoef[t + 1] * wv[plan.termRow[t + 1]];
                t2 += plan.termCoef[t + 2] * wv[plan.termRow[t + 2]];
                t3 += plan.termCoef[t + 3] * wv[plan.termRow[t + 3]];
            }
            for (; t < stop; ++t)
                t0 += plan.termCoef[t] * wv[plan.termRow[t]];
            return (t0 + t1) + (t2 + t3);
        };
        const double tf = sumTo(fluidEnd);
        const double tc = split && t < end ? sumTo(end) : tf;
        balanced &= storeColumn(plan, in, wv, j, tf, tc, ans);
    }
    return balanced;
}

// The sums of the balances over the rows (plan.dense), four columns at a
// time, each column's terms in the order of its rows, Tc adding those of the
// rows onTop on Tf; built for AVX2 too, where the loader finds it. A w that
// is not finite makes every sum NaN or infinite (0 times it is NaN): false
// then, and the sums are taken term by term.
__attribute__((target_clones("arch=x86-64-v3", "default"))) bool
denseSums(int nChunks, int nRows, const double (*fluid)[kCompPadded], int nOnTop, const int* onTop,
          const double (*onTopCoef)[kCompPadded], const double* wv, double* tf, double* tc)
{
    using V4 = double __attribute__((vector_size(32)));
    using M4 = int64_t __attribute__((vector_size(32)));
    M4 bad = {0, 0, 0, 0};
    for (int k = 0; k < 4 * nChunks; k += 4) {
        auto add = [&](V4& sum, const double* coef, double w) {
            V4 c;
            std::memcpy(&c, coef + k, sizeof c);
            sum += c * V4{w, w, w, w};
        };
        // even and odd rows in two sums: two chains of additions
        V4 f0 = {0.0, 0.0, 0.0, 0.0}, f1 = f0;
        int r = 0;
        for (; r + 4 <= nRows; r += 4) {
            add(f0, fluid[r], wv[r]);
            add(f1, fluid[r + 1], wv[r + 1]);
            add(f0, fluid[r + 2], wv[r + 2]);
            add(f1, fluid[r + 3], wv[r + 3]);
        }
        for (; r < nRows; ++r)
            add(f0, fluid[r], wv[r]);
        const V4 f = f0 + f1;
        V4 a = f;
        for (int e = 0; e < nOnTop; ++e)
            add(a, onTopCoef[e], wv[onTop[e]]);
        // f - f is 0 for a finite f, NaN otherwise
        bad |= ((f - f) != 0.0) | ((a - a) != 0.0);
        std::memcpy(tf + k, &f, sizeof f);
        std::memcpy(tc + k, &a, sizeof a);
    }
    return (bad[0] | bad[1] | bad[2] | bad[3]) == 0;
}

// The balances: Tf and Tc of each column, and whether every prescribed total
// is met.
bool balances(const Problem& P, const AnswerPlan& plan, const PointInput& in, const double* wv, PointAnswers& ans)
{
    double tf[kCompPadded], tc[kCompPadded];
    if (plan.dense && denseSums(plan.nChunks, P.nRows, plan.fluidDense, plan.nOnTop, plan.onTopRow, plan.onTopDense,
                                wv, tf, tc)) {
        bool balanced = true;
        for (int j = 0; j < P.nComp; ++j)
            balanced &= storeColumn(plan, in, wv, j, tf[j], tc[j], ans);
        return balanced;
    }
    return plan.anySplit ? sparseBalances<true>(P, plan, in, wv, ans) : sparseBalances<false>(P, plan, in, wv, ans);
}

// The activities of the bulk rows 0 .. nBulk - 1 from their concentrations,
// c gamma by class in one pass (the exponentials of the classes in one); false
// where a row's ln gamma is not its class's, or its gamma or product is out
// of range: the caller then takes the rows one by one.
[[gnu::noinline]] bool bulkActivitiesInOrder(const AnswerPlan& plan, const double* lnGamma, PointAnswers& ans)
{
    double clsLn[kMaxRows], clsG[kMaxRows];
    for (int k = 0; k < plan.nGamCls; ++k)
        clsLn[k] = lnGamma[plan.bulk[plan.clsStart[k]]];
    // (a gamma out of range, or not finite, fails the test below)
    expAll(clsLn, clsG, plan.nGamCls);
    return classProducts(ans.conc, lnGamma, clsG, clsLn, plan.nGamCls, plan.gamClsOf, ans.act, plan.nBulk);
}

} // namespace

// Fills the answers (log B only with wantLogB; activities of bulk rows and
// absent solids only where asked for); returns whether the reported
// concentrations meet every prescribed total to 1e-10 of the size of its
// terms (an independent check of what the iteration claims).
bool computeAnswers(const Problem& P, const AnswerPlan& plan, const Solver& S, const PointInput& in,
                    const PointState& st, bool wantLogB, PointAnswers& ans)
{
    ans.IDonnan = 0.0;
    const bool zeroCols = S.anyZeroColumn(), boltzmann = S.anyBoltzmann();
    uint32_t zeroMask = 0;
    if (zeroCols)
        for (int j = 0; j < P.nComp; ++j)
            if (S.zeroColumn(j))
                zeroMask |= 1u << j;
    // gamma of each class of bulk rows, computed once per ln gamma value; a
    // class meeting a new value looks first among the classes computed at
    // this point (rows of opposite charge often share it)
    double clsLn[kMaxRows], clsGam[kMaxRows];
    int seen[16], nSeen = 0;
    if (plan.act)
        std::fill(clsLn, clsLn + plan.nGamCls, kNaN);
    auto gamma = [&](int s, double lnGam) {
        const int k = plan.gamCls[s];
        if (clsLn[k] != lnGam) {
            int i = 0;
            while (i < nSeen && clsLn[seen[i]] != lnGam)
                ++i;
            if (i < nSeen) {
                clsGam[k] = clsGam[seen[i]];
            } else {
                clsGam[k] = std::exp(lnGam);
                if (nSeen < 16)
                    seen[nSeen++] = k;
            }
            clsLn[k] = lnGam;
        }
        return clsGam[k];
    };
    // ln activity from mass action at the solution, where it is needed
    auto lnAct = [&](int s) {
        double la = P.lnK[s] + (boltzmann ? S.lnBoltzmann(s) : 0.0);
        for (int e = 0; e < P.nzCount[s]; ++e)
            la += P.nzCoef[s][e] * st.x[P.nzCol[s][e]];
        return la;
    };
    // w: the concentration of each row in the balances, 0 for the others;
    // the balances read the concentrations themselves where w would be
    // their copy (wIsConc), which the bulk rows' fast pass leaves it
    double w[kMaxRows];
    bool wIsConc = false;
    const bool wantAct = plan.act;
    for (int i = 0; i < plan.nInvalid; ++i) {
        const int s = plan.invalid[i];
        ans.conc[s] = ans.act[s] = kNaN;
    }
    const double* lnGamma = S.lnGammas();
    // the activity of a bulk row from its solved concentration: c gamma where
    // both are within range, else from mass action
    auto solvedAct = [&](int s, double c) {
        const double lnGam = lnGamma[s];
        if (lnGam == 0.0)
            return c;
        const double g = gamma(s, lnGam), a = c * g;
        return std::isnormal(g) && std::isnormal(a) ? a : std::exp(lnAct(s));
    };
    // Where every bulk row has a solved concentration, the bulk rows take
    // them in one pass without tests (a copy where the rows lie in order),
    // and their activities class by class. The answers are those of the
    // general loop below, which takes any point where some row needs more.
    const double* solved = S.solvedConcs();
    bool bulkDone = false;
    if (solved && !zeroMask && plan.bulkBalanced) {
        const int nb = plan.nBulk;
        const int* index = S.balanceIndex();
        bool nan = false;
        // the compact index ascends from 0: the last row at nb - 1 puts every row at its own
        const bool inOrder = plan.bulkFirst && index[nb - 1] == nb - 1;
        // activities equal to the concentrations are copied with them
        const bool actIsConc = wantAct && S.gammaOne();
        if (inOrder) {
            nan = copyTestingNaN(ans.conc, actIsConc ? ans.act : nullptr, solved, nb);
        } else {
            for (int b = 0; b < nb; ++b) {
                const int s = plan.bulk[b];
                const int r = index[s];
                const double c = r >= 0 ? solved[r] : kNaN;
                ans.conc[s] = c;
                nan |= std::isnan(c);
            }
        }
        bulkDone = wIsConc = !nan;
        if (bulkDone && wantAct) {
            if (actIsConc) {
                if (!inOrder)
                    for (int b = 0; b < nb; ++b)
                        ans.act[plan.bulk[b]] = ans.conc[plan.bulk[b]];
            } else if (!plan.actByClass) {
                for (int b = 0; b < nb; ++b)
                    ans.act[plan.bulk[b]] = solvedAct(plan.bulk[b], ans.conc[plan.bulk[b]]);
            } else if (inOrder) {
                if (!bulkActivitiesInOrder(plan, lnGamma, ans))
                    for (int b = 0; b < nb; ++b)
                        ans.act[b] = solvedAct(b, ans.conc[b]);
            } else {
                for (int k = 0; k < plan.nGamCls; ++k) {
                    const int b0 = plan.clsStart[k], b1 = plan.clsStart[k + 1];
                    if (b0 == b1)
                        continue;
                    // the class's ln gamma; a row without it, or a product
                    // out of range, takes the class row by row
                    const double lnGam = lnGamma[plan.bulk[b0]];
                    bool odd = false;
                    if (lnGam == 0.0) {
                        for (int b = b0; b < b1; ++b) {
                            const int s = plan.bulk[b];
                            ans.act[s] = ans.conc[s];
                            odd |= lnGamma[s] != lnGam;
                        }
                    } else {
                        const double g = gamma(plan.bulk[b0], lnGam);
                        odd = !std::isnormal(g);
                        for (int b = b0; b < b1 && !odd; ++b) {
                            const int s = plan.bulk[b];
                            const double a = ans.conc[s] * g;
                            ans.act[s] = a;
                            odd |= (lnGamma[s] != lnGam) | !(std::fabs(a) >= std::numeric_limits<double>::min() &&
                                                             std::fabs(a) <= std::numeric_limits<double>::max());
                        }
                    }
                    if (odd)
                        for (int b = b0; b < b1; ++b)
                            ans.act[plan.bulk[b]] = solvedAct(plan.bulk[b], ans.conc[plan.bulk[b]]);
                }
            }
        }
    }
    for (int b = 0; b < plan.nBulk && !bulkDone; ++b) {
        const int s = plan.bulk[b];
        // the iteration's own concentration where it has one: one
        // exponential fewer per row
        const double c = S.solvedConc(s);
        if (plan.cols[s] & zeroMask) {
            ans.conc[s] = ans.act[s] = w[s] = 0.0;
        } else if (!std::isnan(c)) {
            ans.conc[s] = c;
            w[s] = c; // a solved concentration is one of a row in the balances
            if (wantAct)
                ans.act[s] = solvedAct(s, c);
        } else {
            const double lnGam = lnGamma[s];
            const double la = lnAct(s);
            const double a = std::exp(la);
            ans.act[s] = a;
            ans.conc[s] = lnGam == 0.0 ? a : std::exp(la - lnGam);
            w[s] = S.inBalances(s) ? ans.conc[s] : 0.0;
        }
    }
    for (int o = 0; o < plan.nOther; ++o) {
        const int s = plan.other[o];
        if (plan.cols[s] & zeroMask) {
            ans.conc[s] = ans.act[s] = w[s] = 0.0;
            continue;
        }
        switch (P.phase[s]) {
        case Phase::Solid: {
            const int i = s - P.nNonSolid;
            const bool present = !P.excluded[s] && (st.solids >> i & 1);
            ans.conc[s] = present ? st.amount[i] : 0.0;
            if (present)
                ans.act[s] = 1.0;
            else if (wantAct)
                ans.act[s] = std::exp(lnAct(s));
            break;
        }
        case Phase::Surface: {
            const double c = S.solvedConc(s);
            ans.act[s] = ans.conc[s] = std::isnan(c) ? std::exp(lnAct(s)) : c;
            break;
        }
        case Phase::Donnan: {
            // per litre of bulk; no Donnan volume: the phase holds nothing
            const double la = lnAct(s);
            ans.act[s] = std::exp(la);
            ans.conc[s] = S.donnanActive() ? std::exp(la + S.donnanShift()) : 0.0;
            if (S.donnanActive() && !P.excluded[s])
                ans.IDonnan += 0.5 * P.z[s] * P.z[s] * ans.act[s];
            break;
        }
        case Phase::Bulk:
            break;
        }
        w[s] = S.inBalances(s) ? ans.conc[s] : 0.0;
        wIsConc &= std::bit_cast<uint64_t>(w[s]) == std::bit_cast<uint64_t>(ans.conc[s]);
    }
    if (bulkDone && !wIsConc)
        for (int b = 0; b < plan.nBulk; ++b)
            w[plan.bulk[b]] = ans.conc[plan.bulk[b]];
    const double* wv = wIsConc ? ans.conc : w;
    const bool balanced = balances(P, plan, in, wv, ans);
    if (wantLogB) {
        computeLogB(P, S, plan, ans);
        ans.lambda = std::exp(S.lnLambda());
    }
    ans.I = S.ionicStrength();
    const double mV = 1000.0 * kGasR * P.T / kFaraday;
    for (int t = 0; t < P.nSurf; ++t) {
        ans.elec[t] = S.electrostatic(t);
        for (int k = 0; k < 4; ++k)
            ans.psi[t][k] = S.planeU(t, k) * mV;
    }
    return balanced;
}

namespace {

// Charge of plane k of surface t, mol/l: the sum of q c over its species.
double planeCharge(const Problem& P, const PointAnswers& ans, int t, int k)
{
    double q = 0.0;
    for (int s = 0; s < P.nNonSolid; ++s)
        if (P.q[s][t][k] != 0.0 && !P.excluded[s] && !P.invalid[s])
            q += P.q[s][t][k] * ans.conc[s];
    return q;
}

double surfaceAnswer(const Problem& P, const PointAnswers& ans, const PointConditions& pc, int t, int j,
                     bool haveAnswers)
{
    if (j == 9)
        return pc.solidConc[t];
    if (!haveAnswers)
        return kNaN;
    // planes the model uses: 1 with a second capacitance, 2 when charges sit at the d plane
    const bool plane1 = P.diffuse[t] ? P.cap1[t] < kInfiniteCap && P.cap2[t] < kInfiniteCap
                                     : P.cap2[t] > 0.0 && P.cap2[t] < kInfiniteCap;
    const bool plane2 = P.diffuse[t] && P.usesQ2[t];
    switch (j) {
    case 1: return planeCharge(P, ans, t, 0);
    case 2: return plane1 ? planeCharge(P, ans, t, 1) : 0.0;
    case 3: return plane2 ? planeCharge(P, ans, t, 2) : 0.0;
    case 4: {
        // the diffuse layer balances the charge of the planes
        if (!P.diffuse[t] || !ans.elec[t])
            return 0.0;
        double q = planeCharge(P, ans, t, 0);
        if (plane1)
            q += planeCharge(P, ans, t, 1);
        if (plane2)
            q += planeCharge(P, ans, t, 2);
        return -q;
    }
    case 5: return ans.psi[t][0];
    case 6: return plane1 ? ans.psi[t][1] : 0.0;
    case 7: return plane2 ? ans.psi[t][2] : 0.0;
    case 8: return P.diffuse[t] ? ans.psi[t][3] : 0.0;
    default: return kNaN;
    }
}

} // namespace

double answer(const Problem& P, const Layout& L, const PointAnswers& ans, const PointConditions& pc, int code,
              int idx, bool haveAnswers)
{
    if (idx < 0) {
        if (code < 1 || code > L.nSurf || idx < -9)
            return kNaN;
        return surfaceAnswer(P, ans, pc, code - 1, -idx, haveAnswers);
    }
    switch (code) {
    case 0:
        return idx == 0 ? pc.V : kNaN;
    case 1:
    case 2:
    case 3: {
        if (idx < 1 || idx > P.nRows || !haveAnswers)
            return kNaN;
        if (code == 3)
            return ans.act[idx - 1];
        const double c = ans.conc[idx - 1];
        return code == 1 ? c : logConc(c);
    }
    case 7:
    case 9:
        if (idx < 1 || idx > P.nComp)
            return kNaN;
        if (!haveAnswers)
            return kNaN;
        return code == 7 ? ans.Tf[idx - 1] : ans.Tc[idx - 1];
    default:
        return kNaN;
    }
}

namespace {

// The requests decoded once per call, so that a point's answers are mostly
// plain reads; whatever is not a row or column answer takes answer().
struct Request {
    Op op = Op::Other;
    int i = 0; // 0-based row or column
};

Request decodeRequest(const Problem& P, bool valid, int code, int idx)
{
    Request q;
    if (!valid)
        return q;
    if (code >= 1 && code <= 3 && idx >= 1 && idx <= P.nRows) {
        q.op = code == 1 ? Op::Conc : code == 2 ? Op::LogConc : Op::Act;
        q.i = idx - 1;
    } else if ((code == 7 || code == 9) && idx >= 1 && idx <= P.nComp) {
        q.op = code == 7 ? Op::Tf : Op::Tc;
        q.i = idx - 1;
    }
    return q;
}

} // namespace

std::vector<Run> decodeRuns(const Problem& P, bool valid, const int32_t* output, int d)
{
    std::vector<Run> runs;
    for (int r = 0; r < d; ++r) {
        const Request q = decodeRequest(P, valid, output[2 * (r + 1)], output[2 * (r + 1) + 1]);
        if (q.op != Op::Other && !runs.empty() && runs.back().op == q.op && runs.back().first + runs.back().n == q.i)
            ++runs.back().n;
        else
            runs.push_back(Run{q.op, q.i, 1, r});
    }
    return runs;
}

// Copies the runs into out in order; returns whether some value lies in the
// markers' range (the caller then moves it off). Four values at a time; built
// for AVX2 too, where the loader finds it.
__attribute__((target_clones("arch=x86-64-v3", "default"))) bool copyRuns(double* out, const CopyRun* runs,
                                                                          int nRuns)
{
    using V4 = double __attribute__((vector_size(32)));
    using M4 = int64_t __attribute__((vector_size(32)));
    constexpr V4 lo = {-99992.0, -99992.0, -99992.0, -99992.0};
    constexpr V4 hi = {-99990.0, -99990.0, -99990.0, -99990.0};
    M4 near = {0, 0, 0, 0};
    bool nearTail = false;
    for (int r = 0; r < nRuns; ++r) {
        const double* src = runs[r].src;
        double* dst = out + runs[r].at;
        const int n = runs[r].n;
        auto block = [&](int i) {
            V4 v;
            std::memcpy(&v, src + i, sizeof v);
            std::memcpy(dst + i, &v, sizeof v);
            near |= (v >= lo) & (v <= hi);
        };
        if (runs[r].whole) {
            for (int i = 0; i < n; i += 4)
                block(i);
        } else if (n >= 4) {
            // the last block overlaps the one before
            int i = 0;
            for (; i + 4 <= n; i += 4)
                block(i);
            if (i < n)
                block(n - 4);
        } else {
            for (int i = 0; i < n; ++i) {
                dst[i] = src[i];
                nearTail |= src[i] >= -99992.0 && src[i] <= -99990.0;
            }
        }
    }
    return nearTail || (near[0] | near[1] | near[2] | near[3]) != 0;
}

} // namespace eqz::entry
