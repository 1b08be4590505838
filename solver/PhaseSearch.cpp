// The phase search at fixed activity coefficients: from a first set, a
// converged set drops its most negative solid amount or adds its most
// supersaturated absent solid (exchanging it where it depends on present
// ones); sets solved once are not solved again, and when no move is left
// the remaining combinations are enumerated, smallest sets first.
#include "solver/SolverInternals.h"

namespace eqz {

namespace {
struct Visited {
    uint32_t masks[kMaxCombinations + 8];
    int n = 0;
    bool has(uint32_t m) const
    {
        for (int i = 0; i < n; ++i)
            if (masks[i] == m)
                return true;
        return false;
    }
};
} // namespace

// The set cur holds: its amounts negative within what the balances resolve are 0.
__attribute__((always_inline)) inline Status Solver::acceptSet(uint32_t cur, uint32_t& set, double* amount) const
{
    for (int i = 0; i < ns_; ++i)
        if ((cur >> i & 1) && amount[i] < 0.0)
            amount[i] = 0.0;
    set = cur;
    return Status::Ok;
}

// The present solid (of set cur) whose amount is the most negative beyond
// what the finest balance it enters resolves; -1: none.
__attribute__((always_inline)) inline int Solver::mostNegative(uint32_t cur, const double* amount) const
{
    double worstNeg = 0.0;
    int negIdx = -1;
    for (int i = 0; i < ns_; ++i) {
        if (cur >> i & 1) {
            // amount relative to what the finest balance it enters resolves
            double sc = std::numeric_limits<double>::infinity();
            for (int f = 0; f < nf_; ++f)
                if (Ps_[i][f] != 0.0)
                    sc = std::min(sc, scale_[f] / std::fabs(Ps_[i][f]));
            const double rel = amount[i] / (sc > 0.0 && std::isfinite(sc) ? sc : 1.0);
            if (rel < -1e-10 && rel < worstNeg) {
                worstNeg = rel;
                negIdx = i;
            }
        }
    }
    return negIdx;
}

// Solves the point at fixed activity coefficients from the phase set `set`
// and searches for the set that holds at the solution. amount[i] receives
// the amount of each solid of the set returned; the others' are not set.
Status Solver::solveFixedGamma(double* x, uint32_t& set, double* amount)
{
    const int maxIter = 200;
    if (ns_ == 0) {
        set = 0;
        return solveSet(x, 0, amount, maxIter) == 0 ? Status::Ok : Status::Unstable;
    }
    // the work allowed for a point ran out: the search stops as at its limit
    if (budget_ <= 0 || work_ <= 0.0)
        return Status::TooManyCombinations;
    // Mostly the set of the start holds at the solution: the search starts
    // only when it does not.
    const uint32_t cur = ns_ >= 32 ? set : set & ((1u << ns_) - 1);
    double xFrom[kMaxVar];
    for (int f = 0; f < nf_; ++f)
        xFrom[f] = x[f];
    const int rc = solveSet(x, cur, amount, maxIter);
    if (rc == 0 && (cur == 0 || mostNegative(cur, amount) < 0)) {
        int supIdx[kMaxSolids];
        if (supersaturated(cur, x, supIdx) == 0)
            return acceptSet(cur, set, amount);
    }
    return searchSets(x, set, amount, cur, xFrom, rc);
}

// The search from the first set cur, solved from xFirst with result rc (see solveSet).
__attribute__((noinline)) Status Solver::searchSets(double* x, uint32_t& set, double* amount, uint32_t cur,
                                                    const double* xFirst, int rc)
{
    const int maxIter = 200;
    Visited visited;
    int attempts = 0;
    const uint64_t all = ns_ >= 32 ? ~0ull : ((1ull << ns_) - 1);
    double xGood[kMaxVar];
    // where the search started: xFrom until the second attempt (a point
    // found at its first mostly is done before then)
    double xStart[kMaxVar], xFrom[kMaxVar];
    bool haveGood = false;
    double xCold[kMaxVar];
    bool haveCold = false;
    uint32_t cands[2 * kMaxSolids + kMaxSolids * kMaxSolids];
    int nCand = 0, ci = 0;
    // every amount is set from here on, also where the search fails (a first
    // set solved has set its own)
    for (int i = 0; i < ns_; ++i)
        if (rc != 0 || !(cur >> i & 1))
            amount[i] = 0.0;

    // The exhaustive fallback runs through the sets of 0, 1, ... nf_ solids
    // (more cannot be independent), each size in increasing order. The sets
    // it passes over (seen, or dependent) count as work too: with many solids
    // they are far more than any point can afford.
    int enumSize = 0;
    uint64_t enumMask = 0; // the last set of size enumSize returned
    bool enumStarted = false;
    enum class Next { Found, Exhausted, GaveUp };
    auto nextFromEnumeration = [&](uint32_t& out) -> Next {
        const int maxSize = std::min(nf_, ns_);
        while (enumSize <= maxSize) {
            uint64_t mk;
            if (!enumStarted) {
                mk = (1ull << enumSize) - 1;
                enumStarted = true;
            } else if (enumSize == 0) {
                mk = all + 1; // the empty set is the only one of its size
            } else {
                // next set of the same size (Gosper)
                const uint64_t c = enumMask & (~enumMask + 1);
                const uint64_t r = enumMask + c;
                mk = (((r ^ enumMask) >> 2) / c) | r;
            }
            if (mk > all) {
                ++enumSize;
                enumStarted = false;
                continue;
            }
            enumMask = mk;
            const uint32_t m32 = static_cast<uint32_t>(mk);
            spend(visited.n);
            if (visited.has(m32) || !independentSolids(m32)) {
                if (work_ < 0.0)
                    return Next::GaveUp;
                continue;
            }
            out = m32;
            return Next::Found;
        }
        return Next::Exhausted;
    };

    for (;;) {
        if (++attempts > kMaxCombinations)
            return Status::TooManyCombinations;
        if (attempts == 1) {
            std::memcpy(xFrom, xFirst, sizeof(double) * nf_);
        } else {
            // the work allowed for a point ran out: the search stops as at its limit
            if (budget_ <= 0 || work_ <= 0.0)
                return Status::TooManyCombinations;
            if (attempts == 2)
                std::memcpy(xStart, xFrom, sizeof(double) * nf_);
            std::memcpy(xFrom, x, sizeof(double) * nf_);
            rc = solveSet(x, cur, amount, maxIter);
        }
        // a set that was only passed through may be entered again later, from
        // elsewhere; one that was solved (or failed) is done with
        if (rc != 2)
            visited.masks[visited.n++] = cur;
        if (rc == 2) {
            // stopped where an absent solid saturates: go on from there with it
            haveGood = true;
            std::memcpy(xGood, x, sizeof(double) * nf_);
            nCand = 0;
            ci = 0;
            const uint32_t add = cur | (1u << blockedBy_);
            if (independentSolids(add)) {
                cands[nCand++] = add;
            } else {
                for (int i = 0; i < ns_; ++i)
                    if ((cur >> i & 1) && independentSolids(add & ~(1u << i)))
                        cands[nCand++] = add & ~(1u << i);
            }
            bool found = false;
            while (ci < nCand && !found) {
                const uint32_t c = cands[ci++];
                if (!visited.has(c)) {
                    cur = c;
                    found = true;
                }
            }
            if (found)
                continue;
            rc = 1;
        }
        if (rc != 0) {
            // the set may have a solution that this start does not reach:
            // try once more from the cold start
            if (!haveCold) {
                coldStart(xCold);
                haveCold = true;
            }
            if (std::memcmp(xFrom, xCold, sizeof(double) * nf_) != 0) {
                std::memcpy(x, xCold, sizeof(double) * nf_);
                rc = solveSet(x, cur, amount, maxIter);
            }
        }
        bool found = false;
        if (rc == 0) {
            // consistency of the set
            nCand = 0;
            ci = 0;
            int supIdx[kMaxSolids];
            const int nSup = supersaturated(cur, x, supIdx);
            const int negIdx = mostNegative(cur, amount);
            if (negIdx < 0 && nSup == 0)
                return acceptSet(cur, set, amount);
            haveGood = true;
            std::memcpy(xGood, x, sizeof(double) * nf_);
            // candidate moves, best first: drop the most undersaturated
            // present solid, else add the most supersaturated absent one
            if (negIdx >= 0)
                cands[nCand++] = cur & ~(1u << negIdx);
            // adding a solid that depends on present ones means exchanging it
            // for one of them
            for (int a = 0; a < nSup; ++a) {
                const uint32_t add = cur | (1u << supIdx[a]);
                if (independentSolids(add)) {
                    cands[nCand++] = add;
                    continue;
                }
                for (int i = 0; i < ns_; ++i)
                    if ((cur >> i & 1) && independentSolids(add & ~(1u << i)))
                        cands[nCand++] = add & ~(1u << i);
            }
            for (int i = 0; i < ns_; ++i)
                if ((cur >> i & 1) && i != negIdx)
                    cands[nCand++] = cur & ~(1u << i);
            for (int a = 0; a < nSup; ++a)
                for (int i = 0; i < ns_; ++i)
                    if (cur >> i & 1)
                        cands[nCand++] = (cur | (1u << supIdx[a])) & ~(1u << i);
        } else {
            // A set without a minimum runs off along a direction that some
            // absent solid bounds: the solids most supersaturated where it
            // stopped are the ones to try next.
            nCand = 0;
            ci = 0;
            int idx[kMaxSolids];
            const int nl = supersaturated(cur, x, idx);
            for (int a = 0; a < nl; ++a)
                cands[nCand++] = cur | (1u << idx[a]);
            std::memcpy(x, haveGood ? xGood : attempts == 1 ? xFrom : xStart, sizeof(double) * nf_);
        }
        while (ci < nCand) {
            const uint32_t c = cands[ci++];
            if (!visited.has(c) && independentSolids(c)) {
                cur = c;
                found = true;
                break;
            }
        }
        if (!found) {
            uint32_t c;
            const Next nx = nextFromEnumeration(c);
            if (nx == Next::Exhausted)
                return Status::NoCombination;
            if (nx == Next::GaveUp)
                return Status::TooManyCombinations;
            cur = c;
        }
    }
}

} // namespace eqz
