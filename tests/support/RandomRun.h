#pragma once
// The seeds and length of a seeded random test. The suite runs the test's own short default;
// before a push a contributor can run far more from the environment:
//   TERVIX_RANDOM_SEED     the first seed (the seeds then count up from it)
//   TERVIX_RANDOM_SEEDS    how many seeds
//   TERVIX_RANDOM_ACTIONS  actions per seed
// With a count but no first seed, the default seeds run first and further ones count up from
// the last of them. A seed kept for a fault it finds past the default length runs to that
// fault's action (`longer`), unless TERVIX_RANDOM_ACTIONS says how many.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

struct RandomRun {
    std::vector<unsigned> seeds;
    int actions = 0;
    std::map<unsigned, int> longer; // seeds that run more actions than `actions`

    int actionsOf(unsigned seed) const
    {
        const auto it = longer.find(seed);
        return it == longer.end() ? actions : std::max(actions, it->second);
    }

    // How to run one seed again, for a failure's message.
    std::string again(unsigned seed, const char* test) const
    {
        return "run it again: TERVIX_RANDOM_SEED=" + std::to_string(seed) + " TERVIX_RANDOM_SEEDS=1 TERVIX_RANDOM_ACTIONS="
             + std::to_string(actionsOf(seed)) + " <test program> --gtest_filter=" + test;
    }
};

// `longer`: seeds, among the defaults, kept for what they find past `defaultActions`, each with
// the number of actions that reaches it.
inline RandomRun randomRun(std::vector<unsigned> defaults, int defaultActions, std::map<unsigned, int> longer = {})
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
    const bool lengthGiven = actionsGiven && actions > 0;
    run.actions = lengthGiven ? int(std::min<qulonglong>(actions, 100'000'000)) : defaultActions;
    if (!lengthGiven)
        run.longer = std::move(longer);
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
