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
