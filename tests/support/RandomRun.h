#pragma once
// The seeds and length of a seeded random test. The suite runs the test's own short default;
// before a push a contributor can run far more from the environment:
//   TERVIX_RANDOM_SEED     the first seed (the seeds then count up from it)
//   TERVIX_RANDOM_SEEDS    how many seeds
//   TERVIX_RANDOM_ACTIONS  actions per seed
// With a count but no first seed, the default seeds run first and further ones count up from
// the last of them.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>

#include <string>
#include <vector>

struct RandomRun {
    std::vector<unsigned> seeds;
    int actions = 0;

    // How to run one seed again, for a failure's message.
    std::string again(unsigned seed, const char* test) const
    {
        return "run it again: TERVIX_RANDOM_SEED=" + std::to_string(seed) + " TERVIX_RANDOM_SEEDS=1 TERVIX_RANDOM_ACTIONS="
             + std::to_string(actions) + " <test program> --gtest_filter=" + test;
    }
};

inline RandomRun randomRun(std::vector<unsigned> defaults, int defaultActions)
{
    const auto number = [](const char* name, bool& given) {
        const QByteArray text = qgetenv(name);
        bool ok = false;
        const qulonglong v = text.trimmed().toULongLong(&ok);
        given = ok;
        return v;
    };
    bool firstGiven = false, countGiven = false, actionsGiven = false;
    const qulonglong first = number("TERVIX_RANDOM_SEED", firstGiven);
    const qulonglong count = number("TERVIX_RANDOM_SEEDS", countGiven);
    const qulonglong actions = number("TERVIX_RANDOM_ACTIONS", actionsGiven);

    RandomRun run;
    run.actions = actionsGiven && actions > 0 ? int(std::min<qulonglong>(actions, 100'000'000)) : defaultActions;
    if (firstGiven) {
        for (qulonglong i = 0; i < (countGiven ? count : 1); ++i)
            run.seeds.push_back(unsigned(first + i));
    } else {
        run.seeds = defaults;
        if (countGiven) {
            if (count < run.seeds.size())
                run.seeds.resize(std::size_t(count));
            while (run.seeds.size() < count)
                run.seeds.push_back(run.seeds.empty() ? 1u : run.seeds.back() + 1);
        }
    }
    return run;
}
