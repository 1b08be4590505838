#pragma once
// The figures a fit's run writes beside the output tables: the iteration limit it passes,
// the colour of the information code, the standard deviations as the table shows them and
// the goodness of fit. No Qt.
#include "optimisation/FitProblem.h"

#include <string>
#include <vector>

// The iteration limit from the preferences' MaxIts: the nearest integer, halves to the even
// neighbour (100.5 -> 100, 101.5 -> 102), held within 16 bits; 0 (no limit) when it is no number.
int RoundMaxIts(double maxIts);

struct FitRgb {
    int red, green, blue;
    bool operator==(const FitRgb&) const = default;
};
// The information code's background: 3 green, 5 and above red, every other code yellow.
FitRgb InfoCodeColour(int code);

// A standard deviation rounded as the table rounds it: "0.000" from 0.001 on, "0.000E+00"
// below. NaN stays NaN (no deviation can be given).
double RoundedStdDev(double s);

// The sum of squares of the residuals.
double SumOfSquares(const std::vector<double>& residuals);

// The goodness-of-fit text: Q = GammaQ((m - n) / 2, chi2 / 2) in "0.00000", m the residuals
// that are observations; "n/a" when m <= n (no degrees of freedom) or the chi-square is no
// number.
std::string GoodnessOfFitText(double chi2, int n, int m);

// "0.000000" for the minimiser's last test values; "n/a" for a value it could not form.
std::string TestValueText(double value);

// A message when a taking-part column's weight is below 0 (a weight is 1/sigma of the
// column's measurements), "" otherwise.
std::string NegativeWeightMessage(const SSRProblem& problem);

// A message when a taking-part column has no species or component (its species was set to
// "None", or its row was deleted or emptied): it would be compared with an unrelated result row.
std::string NoSpeciesMessage(const SSRProblem& problem);

// A message when no measurement can count in the fit: no data column takes part (each is Empty
// or has "Use" unticked), or every one that does has the weight 0; "" otherwise.
std::string NoDataColumnMessage(const SSRProblem& problem);
