// The run's own figures around the output tables.
#include "optimisation/FitReport.h"

#include "optimisation/FitText.h"
#include "optimisation/LMFit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

int RoundMaxIts(double maxIts)
{
    // NaN must be caught first: std::clamp would pass it through, and converting NaN to int is
    // undefined.
    if (std::isnan(maxIts))
        return 0;
    const double r = std::nearbyint(maxIts); // the default rounding mode: ties to even
    // Clamping comes before the cast, so 40000 gives 32767 and an infinity stays convertible.
    return int(std::clamp(r, -32768.0, 32767.0));
}

FitRgb InfoCodeColour(int code)
{
    if (code == 3)
        return {0, 128, 0};
    if (code >= 5)
        return {255, 0, 0};
    // LMFit's codes 2 and 4 land here, and so does -1, a refused input or start.
    return {255, 255, 0};
}

double RoundedStdDev(double s)
{
    if (!std::isfinite(s))
        return std::nan("");
    // Rounds by printing and parsing back, so the number equals the text shown: 0.01267 gives
    // 0.013, 0.00012367 gives 1.237E-04.
    const std::string shown = s >= 0.001 ? fixedText(s, 3) : scientificText(s, 3);
    double value = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

double SumOfSquares(const std::vector<double>& residuals)
{
    double sum = 0.0;
    for (double r : residuals)
        sum += r * r;
    return sum;
}

std::string GoodnessOfFitText(double chi2, int n, int m)
{
    // GoodnessOfFitQ returns NaN when m <= n, so the finite test also covers that case.
    const double q = GoodnessOfFitQ(chi2, n, m);
    return std::isfinite(q) ? fixedText(q, 5) : std::string("n/a");
}

std::string TestValueText(double value)
{
    // LMFit sets deltaX to NaN when the scaled norm of x is 0.
    return std::isfinite(value) ? fixedText(value, 6) : std::string("n/a");
}

std::string NegativeWeightMessage(const SSRProblem& problem)
{
    // Reports the first offending column only; unticked or Empty columns may keep a negative
    // weight.
    for (int c = 1; c <= 15; ++c) {
        const OptColumn& column = problem.columns[c - 1];
        if (column.use == 1 && column.sel != SelEmpty && column.weight < 0)
            return "The weight of data column " + std::to_string(c) + " is below 0. A weight must be 0 or more.";
    }
    return {};
}

std::string NoSpeciesMessage(const SSRProblem& problem)
{
    for (int c = 1; c <= 15; ++c) {
        const OptColumn& column = problem.columns[c - 1];
        // A column's species list ends at its first 0, so a 0 in the first slot means nothing is
        // selected.
        if (column.use == 1 && column.sel != SelEmpty && column.spec[0] <= 0)
            return "Data column " + std::to_string(c)
                   + " has no species or component chosen. Choose one on the optimisation tab, or set the column to Empty.";
    }
    return {};
}

std::string NoDataColumnMessage(const SSRProblem& problem)
{
    // Tested first, because with no column taking part the loop below would fall through to the
    // weight message.
    if (NoOptCols(problem) == 0)
        return "No data column takes part in the fit. On the optimisation tab, choose what a data column measures "
               "and tick its Use.";
    for (const OptColumn& column : problem.columns)
        if (column.use == 1 && column.sel != SelEmpty && column.weight > 0)
            return {};
    return "Every data column that takes part in the fit has the weight 0, so no measurement counts. "
           "Give a data column a weight above 0 on the optimisation tab.";
}
