#pragma once
// One fit of the chosen constants to the measured data, on the solver input the calculation
// run has just built: the parameters, the minimiser over the chemical model, the results into
// the optimisation results window, and the results window reloaded at the fitted values.
// No events are processed from the minimiser's start to the results shown (a wait cursor
// shows): nothing the user does can change the problem under a running fit. The minimiser's
// last test values go to the preferences through the menu service (reportFitTestValues).
#include "optimisation/EQZOptim.h"

#include <vector>

// The real solver behind the fit: a trial's values go into the solver's input arrays, and a
// run unpacks the solver's output into CalcRes (so that the results window later shows the
// last evaluation) and from there into the model's table.
class SolverArraysFit : public FitSolver {
public:
    void setLogK(int s, double logK) override;
    void setPlaneCharge(int s, int plane, double q) override;
    void setCapacitance(int t, int which, double c) override;
    void run(CalcTable& calc) override;
    // The solver's last output into CalcRes and calc.
    void unpack(CalcTable& calc);
};

// The solver a fit runs: the solver arrays unless a test has put a stand-in here.
FitSolver*& fitSolverOverride();

// What a trial needs, read from the input window and the solver input just built.
EQZOptimInput optimInputFromProblem(const OptVariables& vars);
// The start vector: the entered log B, Q0 and C1 of the fitted parameters, in that order.
std::vector<double> startValues(const OptVariables& vars);

// Called by the calculation run with "&Optimisation" ticked, after the checks and the build.
void StartOptim();
