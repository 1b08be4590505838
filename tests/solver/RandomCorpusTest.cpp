// The generated corpus: every problem must converge from a cold start.
#include "CorpusGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace eqztest;


TEST(RandomCorpus, ThousandsOfGeneratedProblemsConvergeFromColdStart)
{
    std::mt19937_64 rng(20261214);
    const int n = 1200;
    int converged = 0, balanced = 0, sound = 0, matched = 0, flagged = 0;
    double worst = 0;
    for (int i = 0; i < n; ++i) {
        Generated G = generate(rng, i % 10 == 9);
        Outcome r = G.pr.run();
        ASSERT_EQ(r.pts.size(), 1u);
        if (r.pts[0].flag != 0) {
            ++flagged;
            ADD_FAILURE() << "problem " << i << " flagged " << r.pts[0].flag << " (" << G.pr.comps.size()
                          << " components, " << G.pr.rows.size() << " rows, " << G.pr.nSolids() << " solids)";
            continue;
        }
        ++converged;
        Check ck = check(G, r, G.pr.actCode == 0);
        worst = std::max(worst, ck.worst);
        balanced += ck.balanced;
        sound += ck.sound;
        matched += ck.matches;
        EXPECT_TRUE(ck.balanced) << "problem " << i << " balance error " << ck.worst;
        EXPECT_TRUE(ck.charged) << "problem " << i;
        EXPECT_TRUE(ck.sound) << "problem " << i;
        // The constructed free concentrations are not asserted: a component
        // whose free concentration lies below the rounding of its total
        // (1e-16 of it) is fixed by the balances only to that rounding.
    }
    std::printf("[ corpus ] %d of %d problems converged, %d balanced to 1e-10, %d phase-sound, %d match the "
                "constructed answer; worst relative balance error %.3g\n",
                converged, n, balanced, sound, matched, worst);
    EXPECT_EQ(converged, n);
}

TEST(RandomCorpus, SeriesWarmStartedAcrossWideRanges)
{
    // one total swept over up to four decades in 25 log steps: every point warm-starts
    // from the previous one, through phase changes. Only totals above the
    // constructed one are used: adding to a component keeps a problem
    // well-posed, taking away may not.
    std::mt19937_64 rng(99);
    int series = 0, points = 0, good = 0;
    for (int i = 0; i < 250; ++i) {
        Generated G = generate(rng, i % 5 == 4);
        int j = -1;
        for (int k = 0; k < static_cast<int>(G.pr.comps.size()); ++k)
            if (!G.fixed[k] && G.pr.comps[k].r1 > 0) {
                j = k;
                break;
            }
        if (j < 0)
            continue;
        Comp& c = G.pr.comps[j];
        // up to four decades, never above 10 M
        const double lo = std::log10(c.r1), hi = std::min(lo + 4.0, 1.0);
        if (hi - lo < 0.5)
            continue;
        c.kind = 6;
        const bool up = i % 2 == 0;
        c.r1 = up ? lo : hi;
        c.r4 = (up ? hi - lo : lo - hi) / 24;
        G.pr.nPoints = 25;
        Outcome r = G.pr.run();
        ++series;
        for (int p = 0; p < 25; ++p) {
            ++points;
            Check ck = check(G, r, false, p);
            const bool ok = ck.balanced && ck.sound && ck.charged;
            good += ok;
            EXPECT_TRUE(ok) << "series " << i << " point " << p << (ck.flagged ? " flagged" : "");
        }
    }
    std::printf("[ corpus ] %d series, %d of %d points converged, balanced and phase-sound\n", series, good, points);
}

TEST(RandomCorpus, SurfaceProblemsConvergeFromColdStart)
{
    // single points and 25-point pH series of 1-5 surfaces under the six models
    std::mt19937_64 rng(4242);
    const int n = 600;
    int converged = 0, points = 0, high = 0, donnan = 0;
    double maxPsi = 0;
    for (int i = 0; i < n; ++i) {
        Generated G = generateSurface(rng);
        const bool series = i % 3 == 2;
        if (series) {
            // the H+ total swept from its constructed value down by up to 0.1 M of base
            Comp& h = G.pr.comps[0];
            h.kind = 3;
            h.r4 = -std::max(std::fabs(h.r1), 1e-3) * 0.1;
            G.pr.nPoints = 25;
        }
        Outcome r = G.pr.run();
        const int np = series ? 25 : 1;
        ASSERT_EQ(static_cast<int>(r.pts.size()), np);
        for (int p = 0; p < np; ++p) {
            ++points;
            donnan += G.pr.twoPhases;
            Check ck = check(G, r, false, p);
            if (ck.flagged) {
                ADD_FAILURE() << "problem " << i << " point " << p << " flagged " << r.pts[p].flag << " ("
                              << G.pr.comps.size() << " components, " << G.pr.nSurf << " surfaces)";
                continue;
            }
            ++converged;
            EXPECT_TRUE(ck.balanced) << "problem " << i << " point " << p << " balance error " << ck.worst;
            EXPECT_TRUE(ck.charged) << "problem " << i << " point " << p;
            bool anyHigh = false;
            for (int t = 0; t < G.pr.nSurf; ++t) {
                const double psi = r.at(p, 1 + 2 * r.nComp + 2 * r.N + 9 * t + 4);
                EXPECT_TRUE(std::isfinite(psi));
                maxPsi = std::max(maxPsi, std::fabs(psi));
                anyHigh |= std::fabs(psi) > 300;
            }
            high += anyHigh;
        }
    }
    std::printf("[ corpus ] %d of %d surface points (%d with a Donnan phase) converged from a cold start or warm "
                "series; %d with a potential above 300 mV (largest %.0f mV)\n",
                converged, points, donnan, high, maxPsi);
    EXPECT_EQ(converged, points);
    EXPECT_GT(high, 0);
}
