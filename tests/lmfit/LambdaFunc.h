#pragma once
// A model given by two functions, recording every point F is evaluated at.
#include "optimisation/LMFit.h"

#include <functional>
#include <vector>

struct LambdaFunc : LMFunc {
    using Vec = std::vector<double>;
    std::function<Vec(const Vec&)> f;
    std::function<LMMatrix(const Vec&)> jf;
    std::vector<Vec> calls;
    // Points the model rejects, as a chemical model rejects a trial it cannot evaluate.
    std::function<bool(const Vec&)> rejects;
    bool rejected = false;

    LambdaFunc(std::function<Vec(const Vec&)> f_, std::function<LMMatrix(const Vec&)> jf_ = {})
        : f(std::move(f_)), jf(std::move(jf_)) {}
    Vec F(const Vec& x) override
    {
        calls.push_back(x);
        rejected = rejects && rejects(x);
        return f(x);
    }
    LMMatrix JF(const Vec& x) override { return jf ? jf(x) : LMMatrix{}; }
    bool Rejected() const override { return rejected; }
};

// Everything LMFit hands back.
struct FitRun {
    std::vector<double> x;
    int info = 12345;
    std::vector<double> fvec, stdDev;
    double deltaG = -7, deltaF = -7, deltaX = -7;
};

inline FitRun runFit(LMFunc& func, int n, int m, std::vector<double> x, bool useJF, double epsG = 1E-3,
                     double epsF = 1E-4, double epsX = 1E-4, int maxIts = 100)
{
    FitRun r;
    r.x = std::move(x);
    LMFit(func, n, m, r.x, epsG, epsF, epsX, maxIts, r.info, r.fvec, r.stdDev, r.deltaG, r.deltaF, r.deltaX, useJF);
    return r;
}
