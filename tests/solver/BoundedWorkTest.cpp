// Bounded work: every point of any problem the checks accept ends, with an
// answer or with Err.2/Err.3, and a call stops once its outputs are full.
#include "EqzTestProblem.h"
#include "TestMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

using namespace eqztest;

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

// The solver promises tens of milliseconds a point; the test allows ten times
// that (shared, loaded machines) and catches the searches that ran for seconds.
constexpr double kPointLimitMs = 500.0;

struct OneComponent {
    Problem pr;
    double logHMin = -1e300, logHMax = 1e300; // the window the solids leave for log {H+}
};

// H+ (1 mM), OH- and 31 solids made of H+ alone with coefficients +-1, +-2.
// A solid with p > 0 caps log h at -log K / p, one with p < 0 bounds it from
// below. With `feasible` the bounds are drawn around a centre so that a window
// is left; otherwise log K is drawn from -5..15 and scaled by `scale`.
OneComponent oneComponent(std::mt19937_64& rng, bool feasible, double scale)
{
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    OneComponent oc;
    oc.pr.addComp("H+", 2, 1e-3);
    oc.pr.add("OH-", -14 * scale, {-1});
    const double coefs[] = {-2, -1, 1, 2};
    const double centre = uni(-11, -3);
    for (int s = 0; s < 31; ++s) {
        const double p = coefs[pick(0, 3)];
        double logK;
        if (feasible) {
            const double bound = p > 0 ? centre + uni(0.0, 4.0) : centre - uni(0.0, 4.0);
            logK = -bound * p;
        } else {
            logK = uni(-5, 15) * scale;
        }
        oc.pr.addSolid("P" + std::to_string(s), logK, {p});
        const double bound = -logK / p;
        if (p > 0)
            oc.logHMax = std::min(oc.logHMax, bound);
        else
            oc.logHMin = std::max(oc.logHMin, bound);
    }
    return oc;
}

} // namespace

TEST(BoundedWork, ThirtyOneSolidsOfOneComponentEndQuicklyWithTheWindowedAnswer)
{
    // Without solids log h solves h - Kw/h = 1e-3; the solids clip it to their window.
    const double free = bisectLog([](double h) { return h - 1e-14 / h - 1e-3; });
    std::mt19937_64 rng(27);
    double worst = 0;
    int answered = 0, flagged = 0;
    for (int i = 0; i < 120; ++i) {
        const bool feasible = i % 3 == 0;
        const double scale = i % 3 == 2 ? 1e10 : 1.0;
        OneComponent oc = oneComponent(rng, feasible, scale);
        const double t0 = cpuMs();
        Outcome r = oc.pr.run();
        const double ms = cpuMs() - t0;
        worst = std::max(worst, ms);
        EXPECT_LT(ms, kPointLimitMs) << "problem " << i;
        ASSERT_EQ(r.pts.size(), 1u);
        const int flag = r.pts[0].flag;
        if (oc.logHMin > oc.logHMax) {
            // no {H+} satisfies every solid: the search gives up
            EXPECT_TRUE(flag == 2 || flag == 3) << "problem " << i << " flag " << flag;
            flagged += flag != 0;
            continue;
        }
        ASSERT_EQ(flag, 0) << "problem " << i;
        ++answered;
        const double expected = std::clamp(free, oc.logHMin, oc.logHMax);
        EXPECT_NEAR(std::log10(r.c(0, 1)), expected, 1e-9) << "problem " << i;
    }
    std::printf("[ bounded ] %d one-component problems answered, %d flagged; slowest point %.2f ms\n", answered,
                flagged, worst);
}

TEST(BoundedWork, RandomProblemsWithThirtyOneSolidsEndQuickly)
{
    // up to 15 components and 300 rows, 31 solids, log K up to 60 and, for a
    // sixth of the rows, up to what single precision holds
    std::mt19937_64 rng(31);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    double worst = 0;
    int flags[4] = {};
    for (int i = 0; i < 60; ++i) {
        Problem pr;
        const int nc = pick(1, 15);
        const int nAq = pick(0, 300 - nc - 31);
        const double big = i % 2 ? 1e10 : 3e38;
        for (int j = 0; j < nc; ++j) {
            pr.addComp("C" + std::to_string(j), 2, std::pow(10.0, uni(-15, 1)) * (pick(0, 4) == 0 ? -1 : 1));
            pr.comps[j].z = pick(-2, 2);
        }
        auto coefs = [&](int most) {
            std::vector<double> p(nc, 0.0);
            for (int k = pick(1, std::min(most, nc)); k > 0; --k)
                p[pick(0, nc - 1)] = pick(0, 3) == 0 ? -pick(1, 2) : pick(1, 3);
            return p;
        };
        auto logK = [&]() { return uni(-1, 1) * (pick(0, 5) == 0 ? big : 60.0); };
        for (int s = 0; s < nAq; ++s)
            pr.add("S" + std::to_string(s), logK(), coefs(4), pick(-3, 3));
        for (int s = 0; s < 31; ++s)
            pr.addSolid("P" + std::to_string(s), logK(), coefs(3));
        if (i % 3 == 0) {
            pr.actCode = 1 + i % 2;
            for (auto& c : pr.comps)
                c.a = 3, c.b3 = 0.1;
            for (auto& r : pr.rows)
                r.a = 3, r.b3 = 0.1;
        }
        const double t0 = cpuMs();
        Outcome r = pr.run();
        const double ms = cpuMs() - t0;
        worst = std::max(worst, ms);
        EXPECT_LT(ms, kPointLimitMs) << "problem " << i << " (" << nc << " components, " << pr.rows.size()
                                     << " rows)";
        ASSERT_EQ(r.pts.size(), 1u);
        ++flags[r.pts[0].flag];
    }
    std::printf("[ bounded ] random 31-solid problems: %d answered, %d Err.1, %d Err.2, %d Err.3; slowest point "
                "%.2f ms\n",
                flags[0], flags[1], flags[2], flags[3], worst);
}

TEST(BoundedWork, CallStopsOnceNothingMoreCanBeWritten)
{
    // about a million points asked for; the outputs hold a handful
    auto problem = [] {
        Problem pr;
        pr.addComp("H+", 3, 1e-3, 1e-6);
        pr.addComp("A-", 2, 1e-3);
        pr.add("OH-", -14, {-1, 0});
        pr.add("HA", 4.76, {1, 1});
        pr.nPoints = 32767;
        pr.nGroups = 32767;
        return pr;
    };
    struct Case {
        const char* what;
        bool noRequests;
        long long resultCap, logBCap;
    };
    // with requests a point needs the stream; without, a failed point still
    // writes its marker there
    for (const Case& c : {Case{"stream of 3 points", false, 3 * 13, 0}, Case{"no requests, 5 constants groups", true, 0, 5 * 7},
                          Case{"no requests, nothing to write", true, 0, 0}}) {
        Problem pr = problem();
        pr.resultCap = c.resultCap;
        pr.logBCap = c.logBCap;
        pr.build();
        if (c.noRequests)
            pr.output[0] = 0;
        auto t0 = std::chrono::steady_clock::now();
        Outcome r = pr.call();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(s, 0.5) << c.what;
        if (!c.noRequests) {
            ASSERT_EQ(r.pts.size(), 3u) << c.what;
            EXPECT_DOUBLE_EQ(r.Tc(2, 0), 1e-3 + 2e-6);
        }
        // the constants groups written are those of the first points
        for (long long g = 0; g < c.logBCap / 7; ++g)
            EXPECT_DOUBLE_EQ(r.logB[g * 7 + 3], 4.76) << c.what;
    }
}
