// The minimiser's driver: refusals, stopping rules, what it hands back, and models that
// misbehave.
#include "LambdaFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Vec = std::vector<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// y = a exp(-b t) at t = 0..9 with a little noise: a well-behaved two-parameter fit.
const Vec kT = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
Vec decayData()
{
    Vec y;
    for (double t : kT)
        y.push_back(5.0 * std::exp(-0.3 * t) + 0.01 * std::sin(3 * t));
    return y;
}

LambdaFunc decayModel()
{
    const Vec y = decayData();
    return LambdaFunc(
        [y](const Vec& p) {
            Vec f(kT.size());
            for (std::size_t i = 0; i < kT.size(); ++i)
                f[i] = p[0] * std::exp(-p[1] * kT[i]) - y[i];
            return f;
        },
        [](const Vec& p) {
            LMMatrix j(2, Vec(kT.size()));
            for (std::size_t i = 0; i < kT.size(); ++i) {
                j[0][i] = std::exp(-p[1] * kT[i]);
                j[1][i] = -p[0] * kT[i] * std::exp(-p[1] * kT[i]);
            }
            return j;
        });
}

TEST(LMFit, RefusesBadInputWithoutEvaluating)
{
    struct Case { const char* what; int n, m; double epsG, epsF, epsX; Vec x; };
    const Case cases[] = {
        {"n = 0", 0, 10, 1E-3, 1E-4, 1E-4, {}},
        {"m < n", 2, 1, 1E-3, 1E-4, 1E-4, {1, 1}},
        {"negative EpsG", 2, 10, -1E-3, 1E-4, 1E-4, {1, 1}},
        {"negative EpsF", 2, 10, 1E-3, -1E-4, 1E-4, {1, 1}},
        {"negative EpsX", 2, 10, 1E-3, 1E-4, -1E-4, {1, 1}},
        {"EpsF no number", 2, 10, 1E-3, kNaN, 1E-4, {1, 1}},
        {"x not of length n", 2, 10, 1E-3, 1E-4, 1E-4, {1}},
    };
    for (const Case& c : cases) {
        LambdaFunc model = decayModel();
        const FitRun r = runFit(model, c.n, c.m, c.x, false, c.epsG, c.epsF, c.epsX);
        EXPECT_EQ(r.info, -1) << c.what;
        EXPECT_TRUE(model.calls.empty()) << c.what;
        EXPECT_EQ(r.x, c.x) << c.what;
        EXPECT_EQ(r.fvec, Vec(std::max(c.m, 0), 0.0)) << c.what;
        ASSERT_EQ(r.stdDev.size(), std::size_t(std::max(c.n, 0))) << c.what;
        for (double sd : r.stdDev)
            EXPECT_TRUE(std::isnan(sd)) << c.what; // no deviation, not one of 0
        EXPECT_EQ(r.deltaF, -7) << c.what; // not written
    }
}

TEST(LMFit, FitsAndReturnsResidualsOfTheReturnedPoint)
{
    for (bool useJF : {true, false}) {
        LambdaFunc model = decayModel();
        const FitRun r = runFit(model, 2, 10, {1.0, 1.0}, useJF, 1E-3, 1E-10, 1E-10);
        EXPECT_TRUE(r.info >= 2 && r.info <= 8) << r.info;
        EXPECT_NEAR(r.x[0], 5.0, 0.02);
        EXPECT_NEAR(r.x[1], 0.3, 0.002);
        EXPECT_EQ(r.fvec, model.f(r.x));
        EXPECT_GT(r.stdDev[0], 0.0);
        EXPECT_GT(r.stdDev[1], 0.0);
    }
}

TEST(LMFit, NumericJacobianTakesAbsoluteStepsInOrder)
{
    LambdaFunc model([](const Vec& p) { return Vec{p[0] * p[0], 3 * p[1], 4 * p[2]}; });
    const Vec x = {1E6, 2.0, -1.0};
    const LMMatrix j = NumJacobian(model, x, 3, 3);
    ASSERT_EQ(model.calls.size(), 4u);
    EXPECT_EQ(model.calls[0], x);
    for (int k = 0; k < 3; ++k) {
        Vec expected = x;
        expected[k] += 2E-8; // absolute, even on 1E6
        EXPECT_EQ(model.calls[k + 1], expected);
    }
    EXPECT_NEAR(j[1][1], 3.0, 1E-6);
    EXPECT_NEAR(j[2][2], 4.0, 1E-6);
    EXPECT_EQ(j[0][1], 0.0);
    // d(x^2)/dx at 1E6 by a step far below x's resolution: rounding, not 2E6.
    EXPECT_NE(j[0][0], 2E6);
}

TEST(LMFit, IterationLimit)
{
    // MaxIts = 1 ends after the first trial, accepted or not.
    LambdaFunc model = decayModel();
    FitRun r = runFit(model, 2, 10, {1.0, 1.0}, true, 0, 0, 0, 1);
    EXPECT_EQ(r.info, 5);
    EXPECT_EQ(model.calls.size(), 2u);

    // MaxIts <= 0: no limit; the run still ends by the other tests.
    for (int maxIts : {0, -5}) {
        LambdaFunc unlimited = decayModel();
        r = runFit(unlimited, 2, 10, {1.0, 1.0}, true, 0, 1E-12, 1E-12, maxIts);
        EXPECT_NE(r.info, 5);
        EXPECT_GT(r.info, 1);
        EXPECT_NEAR(r.x[1], 0.3, 0.002);
    }
}

TEST(LMFit, LimitEndingAfterARejectedTrialKeepsTheAcceptedPoint)
{
    // Every trial away from the start gives residuals the model cannot have.
    const Vec start = {2.0};
    LambdaFunc model([&](const Vec& p) { return p == start ? Vec{1.0, 2.0} : Vec{kNaN, kNaN}; },
                     [](const Vec&) { return LMMatrix{{1.0, 1.0}}; });
    const FitRun r = runFit(model, 1, 2, start, true, 0, 0, 0, 1);
    EXPECT_EQ(r.info, 5);
    EXPECT_EQ(r.x, start);
    EXPECT_EQ(r.fvec, (Vec{1.0, 2.0}));
    EXPECT_EQ(model.calls.size(), 2u);
    EXPECT_NE(model.calls.back(), start); // the model last saw the rejected trial
}

TEST(LMFit, GradientTestOnlyAfterAnAcceptedStep)
{
    // EpsG = 1 is met by any gradient, yet the run first takes a step; a linear model is
    // then solved, and the next outer iteration ends with code 4.
    LambdaFunc model([](const Vec& p) { return Vec{p[0] - 1, p[0] - 3, p[1] - 2}; },
                     [](const Vec&) { return LMMatrix{{1, 1, 0}, {0, 0, 1}}; });
    const FitRun r = runFit(model, 2, 3, {10.0, 10.0}, true, 1.0, 0, 0);
    EXPECT_EQ(r.info, 4);
    EXPECT_NEAR(r.x[0], 2.0, 1E-12);
    EXPECT_NEAR(r.x[1], 2.0, 1E-12);
    EXPECT_EQ(model.calls.size(), 2u);
}

TEST(LMFit, ZeroGradientAtTheStartStopsWithCode3)
{
    // Residuals not 0, start not 0, Jacobian 0: a zero step, actred = prered = 0.
    LambdaFunc model([](const Vec& p) { return Vec{std::cos(p[0] - 1) + 1, 1.0}; },
                     [](const Vec& p) { return LMMatrix{{-std::sin(p[0] - 1), 0.0}}; });
    const FitRun r = runFit(model, 1, 2, {1.0}, true);
    EXPECT_EQ(r.info, 3);
    EXPECT_EQ(r.x, Vec{1.0});
    EXPECT_EQ(model.calls.size(), 2u);
}

TEST(LMFit, ResidualsAllZeroAtTheStartReturnTheStartWithCode4)
{
    LambdaFunc model([](const Vec& p) { return Vec{p[0] - 1, 2 * (p[0] - 1), p[1] - 5}; });
    const FitRun r = runFit(model, 2, 3, {1.0, 5.0}, false);
    EXPECT_EQ(r.info, 4);
    EXPECT_EQ(r.x, (Vec{1.0, 5.0}));
    EXPECT_EQ(r.fvec, (Vec{0, 0, 0}));
    EXPECT_EQ(r.deltaG, 0.0);
    EXPECT_EQ(r.deltaF, 0.0);
    // A perfect fit with a degree of freedom left: deviations 0.
    EXPECT_EQ(r.stdDev, (Vec{0, 0}));
    EXPECT_EQ(model.calls.size(), 1u + 3u); // the start and one Jacobian, no trial
}

TEST(LMFit, StartAtTheOriginReportsNoRelativeStep)
{
    // x = 0 and every trial rejected: xnorm stays 0, so deltaX has no value; the run ends.
    LambdaFunc model([](const Vec& p) { return p[0] == 0 ? Vec{1.0, 1.0} : Vec{kNaN, 1.0}; },
                     [](const Vec&) { return LMMatrix{{1.0, 0.5}}; });
    const FitRun r = runFit(model, 1, 2, {0.0}, true, 1E-3, 1E-4, 1E-4, 0);
    EXPECT_TRUE(std::isnan(r.deltaX));
    EXPECT_EQ(r.info, 7);
    EXPECT_EQ(r.x, Vec{0.0});
}

TEST(LMFit, ModelsThatMisbehave)
{
    // Not a number at the start: refused after that one evaluation.
    LambdaFunc nanStart([](const Vec&) { return Vec{kNaN, 1.0}; });
    FitRun r = runFit(nanStart, 1, 2, {1.0}, false);
    EXPECT_EQ(r.info, -1);
    EXPECT_EQ(nanStart.calls.size(), 1u);

    // Not a number, infinity or 1E+100 beyond x = 3: those trials are rejected, the fit
    // stays where the model has values and ends.
    for (double bad : {kNaN, std::numeric_limits<double>::infinity(), 1E100}) {
        LambdaFunc model([bad](const Vec& p) { return p[0] > 3 ? Vec{bad, bad} : Vec{p[0] - 10, p[0] - 12}; },
                         [](const Vec&) { return LMMatrix{{1.0, 1.0}}; });
        r = runFit(model, 1, 2, {0.5}, true, 1E-3, 1E-4, 1E-4, 0);
        EXPECT_GE(r.info, 2) << bad;
        EXPECT_LE(r.x[0], 3.0) << bad;
        EXPECT_GT(r.x[0], 2.9) << bad;
        EXPECT_TRUE(std::isfinite(r.stdDev[0])) << bad;
    }

    // A Jacobian that is no number at the start: refused.
    LambdaFunc badJacobian([](const Vec& p) { return Vec{p[0], p[0]}; },
                           [](const Vec&) { return LMMatrix{{kNaN, 1.0}}; });
    r = runFit(badJacobian, 1, 2, {1.0}, true);
    EXPECT_EQ(r.info, -1);
}

// The data pull x past 3, where the model has no value: the fit ends at the edge, and no
// slope is ever formed from a rejected point (a forward step across the edge would measure
// the sentinel, 1E+100 / 2E-8, and give a deviation of 1E-108). The slope there is 1, so the
// deviation is sqrt(SSR / (m - 1) / m).
TEST(LMFit, NumericSlopesAtTheEdgeOfTheComputableValuesComeFromTheSideThatHasValues)
{
    const Vec y{3.5, 4.0, 4.5, 5.0};
    struct Case { const char* what; double bad; bool hook; };
    const Case cases[] = {
        {"the model rejects the point", 1E100, true},
        {"no number", kNaN, false},
        {"infinite", std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LambdaFunc model([&](const Vec& p) {
            Vec f;
            for (double yi : y)
                f.push_back(p[0] > 3 ? c.bad : p[0] - yi);
            return f;
        });
        if (c.hook)
            model.rejects = [](const Vec& p) { return p[0] > 3; };
        const FitRun r = runFit(model, 1, 4, {0.5}, false, 1E-12, 1E-12, 1E-12, 0);
        EXPECT_GE(r.info, 2);
        EXPECT_LE(r.x[0], 3.0);
        EXPECT_GT(r.x[0], 2.999);
        double ssr = 0;
        for (double yi : y)
            ssr += (r.x[0] - yi) * (r.x[0] - yi);
        EXPECT_NEAR(r.stdDev[0], std::sqrt(ssr / 3 / 4), 1E-6) << r.stdDev[0];
    }
}

// A parameter whose every neighbour the model rejects has no slope: the run stops, x cannot
// improve (7), and that parameter has no deviation while the others keep theirs.
TEST(LMFit, AParameterWithoutASlopeOnEitherSideStopsTheRunWithoutItsDeviation)
{
    LambdaFunc model([](const Vec& p) { return Vec{p[0] - 1, p[0] - 2, p[0] - 4, p[1] - 1}; });
    model.rejects = [](const Vec& p) { return p[1] != 2.0; };
    const FitRun r = runFit(model, 2, 4, {0.0, 2.0}, false);
    EXPECT_EQ(r.info, 7);
    EXPECT_EQ(r.x, (Vec{0.0, 2.0}));
    // SSR at the start 1 + 4 + 16 + 1, two degrees of freedom, slope 1 on three residuals.
    EXPECT_NEAR(r.stdDev[0], std::sqrt(22.0 / 2 / 3), 1E-6);
    EXPECT_TRUE(std::isnan(r.stdDev[1]));
}

// A start the model rejects is no start: refused after that one evaluation, no deviation.
TEST(LMFit, AStartTheModelRejectsIsRefused)
{
    LambdaFunc model([](const Vec&) { return Vec{1E100, 1E100, 1E100}; });
    model.rejects = [](const Vec&) { return true; };
    const FitRun r = runFit(model, 1, 3, {1.0}, false);
    EXPECT_EQ(r.info, -1);
    EXPECT_EQ(model.calls.size(), 1u);
    EXPECT_EQ(r.x, Vec{1.0});
    EXPECT_EQ(r.fvec, (Vec{0, 0, 0}));
    EXPECT_TRUE(std::isnan(r.stdDev[0]));
}

TEST(LMFit, ParameterWithoutEffectAndNoDegreesOfFreedom)
{
    // Parameter 2 changes no residual: parameter 1 is fitted, 2 stays, and no deviation
    // can be given (zero row of J^T J).
    LambdaFunc idle([](const Vec& p) { return Vec{p[0] - 1, p[0] - 2, p[0] - 4}; });
    FitRun r = runFit(idle, 2, 3, {0.0, 7.0}, false, 1E-3, 1E-10, 1E-10);
    EXPECT_NEAR(r.x[0], 7.0 / 3, 1E-6);
    EXPECT_EQ(r.x[1], 7.0);
    EXPECT_TRUE(std::isnan(r.stdDev[0]) && std::isnan(r.stdDev[1]));

    // m = n: solved, but no deviation can be given.
    LambdaFunc square([](const Vec& p) { return Vec{p[0] + p[1] - 3, p[0] - p[1] - 1}; });
    r = runFit(square, 2, 2, {0.0, 0.0}, false, 1E-3, 1E-10, 1E-10);
    EXPECT_NEAR(r.x[0], 2.0, 1E-6);
    EXPECT_NEAR(r.x[1], 1.0, 1E-6);
    EXPECT_TRUE(std::isnan(r.stdDev[0]) && std::isnan(r.stdDev[1]));
}

TEST(LMFit, MoreResidualsThanA16BitCounterHolds)
{
    const int m = 40000;
    LambdaFunc model([m](const Vec& p) {
        Vec f(m);
        for (int i = 0; i < m; ++i)
            f[i] = p[0] + p[1] * (i / double(m)) - (1.0 + 2.0 * (i / double(m))) - (i % 2 ? 1E-3 : -1E-3);
        return f;
    });
    const FitRun r = runFit(model, 2, m, {0.0, 0.0}, false, 1E-3, 1E-10, 1E-10);
    EXPECT_GT(r.info, 1);
    EXPECT_NEAR(r.x[0], 1.0, 1E-4);
    EXPECT_NEAR(r.x[1], 2.0, 1E-4);
    EXPECT_EQ(r.fvec.size(), std::size_t(m));
}

TEST(LMFit, StoppingCodesWithEpsFZero)
{
    // EpsF = 0: code 3 needs no reduction at all; code 2 ends the run once the step bound is
    // small while the sum of squares still changes.
    LambdaFunc model = decayModel();
    const FitRun r = runFit(model, 2, 10, {1.0, 1.0}, true, 0, 0, 1E-3, 0);
    EXPECT_TRUE(r.info == 2 || r.info == 3 || r.info >= 6) << r.info;
    if (r.info == 2)
        EXPECT_GT(r.deltaF, 0.0);
    EXPECT_LE(r.deltaX, 1E-3);
}

} // namespace

namespace {

// A model that says how many of its residuals are observations.
struct ObservedFunc : LambdaFunc {
    int observations;
    ObservedFunc(std::function<Vec(const Vec&)> f_, int obs) : LambdaFunc(std::move(f_)), observations(obs) {}
    int Observations() const override { return observations; }
};

} // namespace

// f_i = x - y_i on the first three of five residuals, 0 on the last two (no observations):
// the deviation is s / sqrt(3) with s^2 = SSR / (observations - 1), over the observations the
// model counts; none when they leave no degree of freedom.
TEST(LMFit, DeviationsCountTheModelsObservations)
{
    const std::vector<double> y{1, 2, 4};
    const double mean = 7.0 / 3, ssr = std::pow(1 - mean, 2) + std::pow(2 - mean, 2) + std::pow(4 - mean, 2);
    struct Case {
        int observations;
        double sd; // NaN: none
    };
    const Case cases[] = {{3, std::sqrt(ssr / 2 / 3)}, {-1, std::sqrt(ssr / 4 / 3)}, {1, NAN}, {0, NAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.observations);
        ObservedFunc func([&](const std::vector<double>& x) { return std::vector<double>{x[0] - y[0], x[0] - y[1], x[0] - y[2], 0, 0}; },
                          c.observations);
        const FitRun r = runFit(func, 1, 5, {0.0}, false, 1E-10, 1E-10, 1E-10);
        EXPECT_NEAR(r.x[0], mean, 1E-6);
        ASSERT_EQ(r.stdDev.size(), 1u);
        if (std::isnan(c.sd))
            EXPECT_TRUE(std::isnan(r.stdDev[0]));
        else
            EXPECT_NEAR(r.stdDev[0], c.sd, 1E-6 * c.sd);
    }
}
