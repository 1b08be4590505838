#pragma once
// The seeds and length of a seeded random test. The suite runs the test's own short default;
// before a push a contributor can run far more from the environment:
//   TERVIX_RANDOM_SEED     the first seed (the seeds then count up from it)
//   TERVIX_RANDOM_SEEDS    how many seeds
//   TERVIX_RANDOM_ACTIONS  actions per seed
// With a count but no first seed, the default seeds run first and further ones count up from
// the last of them. A seed kept for a fault it finds past the default length runs to that
// fault's action (`longer`), unless TERVIX_RANDOM_ACTIONS says how many. A failure's line
// (again()) names the seed that failed and the seeds of the run before it.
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
    bool firstGiven = false;        // the seeds counted up from TERVIX_RANDOM_SEED
    bool actionsGiven = false;      // every seed's length from TERVIX_RANDOM_ACTIONS
    int defaultTotal = 0;           // the actions of the default run, all its seeds together

    int actionsOf(unsigned seed) const
    {
        const auto it = longer.find(seed);
        return it == longer.end() ? actions : std::max(actions, it->second);
    }

    // How to run the seed at `index` again, for a failure's message. The seeds of a run share one
    // session of the program, as a user's long session does: the seeds before the one that
    // failed run again first, the same seeds with the same lengths (the run's own first seed and
    // length, or the defaults up to it).
    std::string again(std::size_t index, const char* test) const
    {
        const unsigned seed = seeds[index];
        std::string line = "seed " + std::to_string(seed) + " failed";
        if (index > 0)
            line += ", seed " + std::to_string(index + 1) + " of the run: the " + std::to_string(index)
                  + " before it run first";
        line += "; run it again: ";
        if (index == 0)
            line += "TERVIX_RANDOM_SEED=" + std::to_string(seed) + " TERVIX_RANDOM_SEEDS=1 TERVIX_RANDOM_ACTIONS="
                  + std::to_string(actionsOf(seed));
        else
            line += (firstGiven ? "TERVIX_RANDOM_SEED=" + std::to_string(seeds.front()) + " " : std::string())
                  + "TERVIX_RANDOM_SEEDS=" + std::to_string(index + 1)
                  + (actionsGiven ? " TERVIX_RANDOM_ACTIONS=" + std::to_string(actions) : std::string());
        return line + " <test program> --gtest_filter=" + test;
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
    for (const unsigned seed : defaults) {
        const auto it = longer.find(seed);
        run.defaultTotal += it == longer.end() ? defaultActions : std::max(defaultActions, it->second);
    }
    const bool lengthGiven = actionsGiven && actions > 0;
    run.firstGiven = firstGiven;
    run.actionsGiven = lengthGiven;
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
