#pragma once
// The chemical model a fit minimises: each trial vector is written into the solver's input,
// the solver runs over all points and its results are compared with the measured data. The
// solver sits behind FitSolver, so the model runs without windows and a stand-in can drive it.
#include "optimisation/FitProblem.h"
#include "optimisation/LMFit.h"

#include <array>
#include <vector>

// The entries of the solver input a trial writes, and one run over all points.
struct FitSolver {
    virtual ~FitSolver() = default;
    // log K of matrix row s.
    virtual void setLogK(int s, double logK) = 0;
    // Plane charge of matrix row s at plane 0, 1 or 2 of the first surface.
    virtual void setPlaneCharge(int s, int plane, double q) = 0;
    // Capacitance 1 or 2 (F/m2) of surface t (1-5).
    virtual void setCapacitance(int t, int which, double c) = 0;
    // Runs the solver over all points and unpacks its results into calc (rows 1 .. d,
    // points 1 .. NoOfPoints). Points the solver marks stay in calc as markers.
    virtual void run(CalcTable& calc) = 0;
};

// What a trial needs of the input, read once before the run.
struct EQZOptimInput {
    OptVariables vars;
    // Per log B variable i (1-10): what the solver-input build adds to the entered log B (the
    // temperature correction), so that a trial is the entered value and "Move" writes it back.
    std::array<double, 11> logBShift{};
    // Per plane-charge variable i (1-10): the entered Q0, Q1, Q2 of its row, first surface.
    std::array<std::array<double, 3>, 11> enteredQ{};
    // Per surface t (1-5): the entered C1 and C2.
    std::array<double, 6> enteredC1{}, enteredC2{};
    SSRProblem ssr;
};

// Residuals of a rejected trial: large enough that the minimiser never accepts the step.
constexpr double RejectedResidual = 1E+100;

class EQZ_Optim : public LMFunc {
public:
    EQZ_Optim(const EQZOptimInput& input, FitSolver& solver);

    std::vector<double> F(const std::vector<double>& x) override { return LMFunc_F(x); }
    std::vector<std::vector<double>> JF(const std::vector<double>& x) override { return LMFunc_JF(x); }

    // x: the NoOptVar trial values (log B, then Q0, then C1), 0-based.
    std::vector<double> LMFunc_F(const std::vector<double>& x);
    // The fit always uses the numeric Jacobian.
    std::vector<std::vector<double>> LMFunc_JF(const std::vector<double>&) { return {}; }

    // Writes x into the solver input, runs the solver once and compares (no copy returned).
    // False when the trial was rejected (ResVec then holds RejectedResidual). The first
    // evaluation that runs the solver is the start: the points that carry a difference there
    // are the ones the fit compares. Later, a point without a difference at the start stays
    // a missing value, and a trial at which an observation of the start has none is rejected,
    // so that the fit cannot improve by losing data.
    bool evaluate(const std::vector<double>& x);

    int residualCount() const { return m_input.ssr.noOfPoints * NoOptCols(m_input.ssr); }
    // The residuals that are observations: points of the start with a difference, in columns
    // whose weight is above 0; -1 before the start has been evaluated.
    int Observations() const override { return m_observations; }
    // Whether the latest evaluation was rejected (its residuals are RejectedResidual).
    bool Rejected() const override { return m_rejected; }
    const std::vector<double>& ResVec() const { return m_resVec; }
    const DXTable& dxTable() const { return m_dx; }
    const CalcTable& calcRes() const { return m_calc; }
    double totalSSR() const { return m_total; }
    const EQZOptimInput& input() const { return m_input; }

    // C2 that keeps 1/Ctot of the entered pair for a trial C1; NaN when no positive finite
    // C2 exists.
    static double keptC2(double enteredC1, double enteredC2, double trialC1);

private:
    EQZOptimInput m_input;
    FitSolver& m_solver;
    std::vector<double> m_resVec;
    DXTable m_dx;
    CalcTable m_calc; // reused between evaluations
    double m_total = 0;
    bool m_started = false;
    PointFlags m_compared, m_observed; // at the start: every difference, the observations
    int m_observations = -1;
    bool m_rejected = false;
};
