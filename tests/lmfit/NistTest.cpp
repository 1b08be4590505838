// The minimiser on the NIST StRD nonlinear regression sets, from both starts, with analytic
// derivatives and with the program's own forward-difference Jacobian.
#include "NistSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

// Tight tolerances: the run should end only when machine precision stops it.
constexpr double kEps = 1E-15;
constexpr int kMaxIts = 5000;

// Correct significant digits of an estimate against a certified value (log relative error).
double digits(double estimate, double certified)
{
    if (!std::isfinite(estimate))
        return 0.0;
    if (estimate == certified)
        return 15.0;
    return std::clamp(-std::log10(std::fabs(estimate - certified) / std::fabs(certified)), 0.0, 15.0);
}

struct FitOutcome {
    int info = 0;
    int evaluations = 0;
    double paramDigits = 15, ssrDigits = 15, sdDigits = 15;
};

FitOutcome fitSet(const NistSet& set, const std::vector<double>& start, bool analytic)
{
    NistFunc func(set);
    std::vector<double> b = start, fvec, sd;
    const int n = int(b.size()), m = int(set.rows.size());
    FitOutcome out;
    double dg, df, dx;
    LMFit(func, n, m, b, kEps, kEps, kEps, kMaxIts, out.info, fvec, sd, dg, df, dx, analytic);
    out.evaluations = func.evaluations;
    for (int k = 0; k < n; ++k) {
        out.paramDigits = std::min(out.paramDigits, digits(b[k], set.certified[k]));
        out.sdDigits = std::min(out.sdDigits, digits(sd[k], set.certifiedSd[k]));
    }
    double ssr = 0;
    for (double f : fvec)
        ssr += f * f;
    out.ssrDigits = digits(ssr, set.certifiedSsr);
    return out;
}

class NistStRD : public testing::TestWithParam<std::string> {};

TEST_P(NistStRD, ModelDerivativesMatchCentralDifferences)
{
    // Guards the test's own models: a wrong derivative would fail the fits for the wrong reason.
    const NistSet set = readNistSet(GetParam());
    ASSERT_TRUE(wholeSet(set));
    NistFunc func(set);
    const auto jac = func.JF(set.start2);
    for (std::size_t k = 0; k < set.start2.size(); ++k) {
        std::vector<double> up = set.start2, down = set.start2;
        const double h = 1E-5 * (set.start2[k] != 0 ? std::fabs(set.start2[k]) : 1.0);
        up[k] += h;
        down[k] -= h;
        const auto fu = func.F(up), fd = func.F(down);
        for (std::size_t i = 0; i < set.rows.size(); ++i) {
            const double numeric = (fu[i] - fd[i]) / (2 * h);
            EXPECT_NEAR(jac[k][i], numeric, 1E-5 * (std::fabs(numeric) + std::fabs(jac[k][i])) + 1E-9)
                << "b" << k + 1 << ", observation " << i + 1;
        }
    }
}

TEST_P(NistStRD, SecondStartWithAnalyticDerivativesReachesCertifiedValues)
{
    const NistSet set = readNistSet(GetParam());
    ASSERT_TRUE(wholeSet(set));
    const FitOutcome out = fitSet(set, set.start2, true);
    // Lanczos1's certified sum of squares (about 1.4E-25) sits at the edge of double precision.
    const double ssrNeeded = set.name == "Lanczos1" ? 4 : 6;
    EXPECT_GE(out.paramDigits, 6) << "info " << out.info;
    EXPECT_GE(out.ssrDigits, ssrNeeded) << "info " << out.info;
    EXPECT_GE(out.sdDigits, 4) << "info " << out.info;
}

TEST_P(NistStRD, LowerDifficultySetsWithNumericJacobian)
{
    const NistSet set = readNistSet(GetParam());
    ASSERT_TRUE(wholeSet(set));
    if (!set.lowerDifficulty)
        GTEST_SKIP() << "average or higher difficulty";
    for (const auto* start : {&set.start1, &set.start2}) {
        const FitOutcome out = fitSet(set, *start, false);
        EXPECT_GE(out.paramDigits, 4) << "start " << (start == &set.start1 ? 1 : 2) << ", info " << out.info;
        EXPECT_GE(out.ssrDigits, 4) << "start " << (start == &set.start1 ? 1 : 2) << ", info " << out.info;
        EXPECT_GE(out.sdDigits, 4) << "start " << (start == &set.start1 ? 1 : 2) << ", info " << out.info;
    }
}

// Every test above starts with wholeSet: a set whose file is missing, empty or cut must fail
// those tests, never let them compare nothing and pass.
TEST(NistStRDFiles, AMissingEmptyOrCutFileIsNoSetToTestWith)
{
    char folder[] = "/tmp/tervix-nist-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    std::ifstream whole(std::string(TERVIX_TESTS_SOURCE "/lmfit/nist/Misra1a.dat"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(whole, line);)
        lines.push_back(line + "\n");
    ASSERT_EQ(lines.size(), 74u);
    auto write = [&](const std::string& name, std::size_t count, const std::string& extra = {}) {
        std::ofstream out(dir + "/" + name + ".dat", std::ios::binary);
        for (std::size_t i = 0; i < count; ++i)
            out << lines[i];
        out << extra;
    };
    write("Whole", lines.size());
    write("Empty", 0);
    write("HeaderOnly", 60);
    write("CutInTheData", 70);
    write("CutInTheParameters", 41);
    write("OneValueMissing", 73, "      1.0\n");

    EXPECT_TRUE(wholeSet(readNistSet("Whole", dir)));
    for (const char* name : {"Absent", "Empty", "HeaderOnly", "CutInTheData", "CutInTheParameters", "OneValueMissing"})
        EXPECT_FALSE(wholeSet(readNistSet(name, dir))) << name;
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(AllSets, NistStRD, testing::ValuesIn(nistSetNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The table of every set from both starts; printed for the record, checked above.
TEST(NistStRDTable, PrintsDigitsReached)
{
    std::printf("%-9s %-4s | %-33s | %-33s\n", "set", "diff", "analytic: start 1 / start 2 (info b ssr sd)",
                "numeric: start 1 / start 2 (info b ssr sd)");
    for (const std::string& name : nistSetNames()) {
        const NistSet set = readNistSet(name);
        if (!wholeSet(set)) {
            ADD_FAILURE() << wholeSet(set).message();
            continue;
        }
        std::printf("%-9s %-4s", name.c_str(), set.lowerDifficulty ? "low" : "");
        for (bool analytic : {true, false})
            for (const auto* start : {&set.start1, &set.start2}) {
                const FitOutcome o = fitSet(set, *start, analytic);
                std::printf(" | %d %4.1f %4.1f %4.1f", o.info, o.paramDigits, o.ssrDigits, o.sdDigits);
            }
        std::printf("\n");
    }
}

} // namespace
