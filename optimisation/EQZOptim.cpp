// One evaluation of the chemical model for a trial vector.
#include "optimisation/EQZOptim.h"

#include <algorithm>
#include <cmath>

EQZ_Optim::EQZ_Optim(const EQZOptimInput& input, FitSolver& solver) : m_input(input), m_solver(solver)
{
    m_dx.clear(m_input.ssr.noOfPoints);
}

double EQZ_Optim::keptC2(double enteredC1, double enteredC2, double trialC1)
{
    const double invTot = 1.0 / enteredC1 + 1.0 / enteredC2;
    const double c2 = 1.0 / (invTot - 1.0 / trialC1);
    return std::isfinite(c2) && c2 > 0 ? c2 : std::nan("");
}

bool EQZ_Optim::evaluate(const std::vector<double>& x)
{
    const OptVariables& v = m_input.vars;
    m_resVec.assign(std::size_t(residualCount()), 0.0);
    m_rejected = true; // until the comparison accepts it

    for (int i = 1; i <= v.NoOptLogB; ++i)
        m_solver.setLogK(v.OptLogBRow[i] - 1, x[i - 1] + m_input.logBShift[i]);

    // Q0 moves against its partner plane so that their entered sum holds.
    const int partner = v.OptQRow[0] == 1 ? 1 : 2;
    for (int i = 1; i <= v.NoOptQ; ++i) {
        const int s = v.OptQRow[i] - 1;
        const auto& q = m_input.enteredQ[i];
        const double q0 = x[v.NoOptLogB + i - 1];
        m_solver.setPlaneCharge(s, partner, q[0] + q[partner] - q0);
        m_solver.setPlaneCharge(s, 0, q0);
    }

    // A two-capacitance surface keeps its total: a C1 that leaves no C2 is no model at all,
    // so the trial is rejected before the solver sees it.
    for (int i = 1; i <= v.NoOptCap; ++i) {
        const int t = v.OptCapSurf[i][1] + 1;
        const double c1 = x[v.NoOptLogB + v.NoOptQ + i - 1];
        if (v.OptCapSurf[i][2] == 2) {
            const double c2 = keptC2(m_input.enteredC1[t], m_input.enteredC2[t], c1);
            if (std::isnan(c2)) {
                m_resVec.assign(m_resVec.size(), RejectedResidual);
                return false;
            }
            m_solver.setCapacitance(t, 2, c2);
        }
        m_solver.setCapacitance(t, 1, c1);
    }

    m_solver.run(m_calc);
    const SSRProblem& ssr = m_input.ssr;
    if (!m_started) {
        m_total = CalcSSR(ssr, m_calc, m_resVec, m_dx);
        m_started = true;
        m_compared = Differences(ssr, m_dx, false);
        m_observed = Differences(ssr, m_dx, true);
        m_observations = int(std::count(m_observed.begin(), m_observed.end(), 1));
        m_rejected = false;
        return true;
    }
    m_total = CalcSSR(ssr, m_calc, m_resVec, m_dx, &m_compared);
    const PointFlags now = Differences(ssr, m_dx, true);
    for (std::size_t i = 0; i < now.size(); ++i)
        if (m_observed[i] && !now[i]) {
            m_resVec.assign(m_resVec.size(), RejectedResidual);
            return false;
        }
    m_rejected = false;
    return true;
}

std::vector<double> EQZ_Optim::LMFunc_F(const std::vector<double>& x)
{
    evaluate(x);
    return m_resVec;
}
