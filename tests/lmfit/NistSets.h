/*
 * Reads a regression set into a plain struct, checks it against its own header, and presents it to
 * the least-squares fit as a residual function with derivatives. readNistSet fills whatever it
 * finds, and wholeSet has to pass before the set is used, because the models index rows and
 * parameters without bounds checks. NistFunc picks the model once by the set's name, then runs it
 * row by row for residuals or Jacobian. Throughout, row[0] is y, row[1] onward are predictors, and
 * b[k] is the parameter the file calls b(k+1).
 */
#pragma once
// The NIST StRD nonlinear regression sets: reading a set's file, and each set's model with
// its derivatives, written from the model formula the file states.
#include "optimisation/LMFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Holds one set as parsed. The defaults are values that wholeSet rejects, so a field the reader
// never reached shows up as a failure rather than as data.
struct NistSet {
    std::string name;
    bool lowerDifficulty = false;
    // Four parallel vectors, one entry per parameter line in file order; index k means the same
    // parameter in each, and the same b[k] in the models.
    std::vector<double> start1, start2, certified, certifiedSd;
    double certifiedSsr = 0.0;
    // Kept in long double because NistFunc subtracts y from the model before rounding; a y already
    // cut to double would spoil very small residuals.
    std::vector<std::vector<long double>> rows; // y, then the predictors, as written
    // What the file's header says it holds, so that a missing or cut file is noticed.
    bool opened = false;
    // -1 means the header line was not found.
    int statedObservations = -1, statedParameters = -1, statedPredictors = -1;
};

// A set fit to test with: its file was read and holds what its header says, so that no test
// passes on a missing, empty or cut data file.
inline testing::AssertionResult wholeSet(const NistSet& set)
{
    if (!set.opened)
        return testing::AssertionFailure() << set.name << ": its data file cannot be read";
    // Has to come before the size comparisons: a count left at -1 would turn into a huge value in
    // the std::size_t conversion below.
    if (set.statedObservations <= 0 || set.statedParameters <= 0 || set.statedPredictors <= 0)
        return testing::AssertionFailure() << set.name << ": the file's header does not say what it holds";
    if (int(set.rows.size()) != set.statedObservations)
        return testing::AssertionFailure() << set.name << ": " << set.rows.size() << " observations read, "
                                           << set.statedObservations << " stated";
    // The models read row[1], and Nelson row[2], unchecked, so a short row would be read past its
    // end.
    for (std::size_t i = 0; i < set.rows.size(); ++i)
        if (int(set.rows[i].size()) != 1 + set.statedPredictors)
            return testing::AssertionFailure() << set.name << ": observation " << i + 1 << " has "
                                               << set.rows[i].size() << " values";
    const std::size_t n = std::size_t(set.statedParameters);
    // Start, certified value and standard deviation are compared index by index after a fit, so
    // all four vectors need the full length.
    if (set.start1.size() != n || set.start2.size() != n || set.certified.size() != n
        || set.certifiedSd.size() != n)
        return testing::AssertionFailure() << set.name << ": " << set.certified.size() << " parameters read, "
                                           << n << " stated";
    // Written as a negated comparison so that NaN fails too. The value is later a divisor in the
    // relative error of the fitted sum of squares.
    if (!(set.certifiedSsr > 0))
        return testing::AssertionFailure() << set.name << ": no certified residual sum of squares";
    return testing::AssertionSuccess();
}

// Goes through the file line by line in two modes: header patterns until the line that opens the
// data table, numbers after it. A missing file does not throw; the loop simply never runs and
// opened stays false. The folder argument lets a test point at its own damaged copies.
inline NistSet readNistSet(const std::string& name, const std::string& folder = TERVIX_TESTS_SOURCE "/lmfit/nist")
{
    NistSet set;
    set.name = name;
    std::ifstream in(folder + "/" + name + ".dat");
    set.opened = in.is_open();
    std::string line;
    const std::regex observations(R"(^Number of Observations:\s+(\d+))");
    // The leading whitespace is required, so the count must be the first thing on an indented
    // line; the next pattern also accepts the singular "Predictor".
    const std::regex parameters(R"(^\s+(\d+) Parameters\b)");
    const std::regex predictors(R"(^\s+(\d+) Predictors?\b)");
    // Four columns must follow the equals sign: start 1, start 2, certified value, standard
    // deviation. A line "b2 = 1 2 3 4" gives start1 1, start2 2, certified 3 and certifiedSd 4.
    // The number after b is not used; line order decides the index.
    const std::regex parameter(R"(^\s*b\d+\s*=\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+))");
    bool inData = false;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF ending on the line; without it both kinds
        // of file give the patterns the same text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::smatch match;
        // Once set, data mode lasts to the end of the file, so every later token has to start with
        // a number; std::stold throws on one that does not.
        if (inData) {
            std::istringstream s(line);
            std::vector<long double> row;
            for (std::string v; s >> v;)
                row.push_back(std::stold(v));
            // Blank lines add no row, otherwise the row count would not match the stated
            // observations.
            if (!row.empty())
                set.rows.push_back(row);
        } else if (std::regex_search(line, match, observations)) {
            set.statedObservations = std::stoi(match[1]);
        } else if (std::regex_search(line, match, parameters)) {
            set.statedParameters = std::stoi(match[1]);
        } else if (std::regex_search(line, match, predictors)) {
            set.statedPredictors = std::stoi(match[1]);
        } else if (line.find("Lower Level of Difficulty") != std::string::npos) {
            set.lowerDifficulty = true;
        } else if (std::regex_search(line, match, parameter)) {
            set.start1.push_back(std::stod(match[1]));
            set.start2.push_back(std::stod(match[2]));
            set.certified.push_back(std::stod(match[3]));
            set.certifiedSd.push_back(std::stod(match[4]));
        } else if (line.rfind("Residual Sum of Squares:", 0) == 0) {
            // The prefix test above guarantees the colon; stod skips the blanks after it.
            set.certifiedSsr = std::stod(line.substr(line.find(':') + 1));
        } else if (std::regex_search(line, std::regex(R"(^Data:\s+y\b)"))) {
            // The y is part of the pattern because a header line may also begin with "Data:" and
            // go on with a description; only the column heading switches modes.
            inData = true;
        }
    }
    return set;
}

// A model: the value at one row's predictors, and its gradient by the parameters.
// Evaluated in extended precision, so that a residual near 1E-13 (Lanczos1) keeps its digits;
// the minimiser itself sees doubles only.
struct NistModel {
    // Parameters come in as double, rows as long double. grad must leave at least b.size() entries
    // in g, since NistFunc::JF reads that many.
    std::function<long double(const std::vector<double>& b, const std::vector<long double>& row)> value;
    std::function<void(const std::vector<double>& b, const std::vector<long double>& row,
                       std::vector<long double>& g)> grad;
};

// Chooses by name, exactly or by prefix for the Lanczos and Gauss families. The lambdas capture by
// value because they outlive this call. An unknown name yields empty functions, and calling one
// throws std::bad_function_call, so each name in nistSetNames needs a branch here.
inline NistModel nistModel(const std::string& name)
{
    using V = std::vector<double>;
    using R = std::vector<long double>;
    using G = std::vector<long double>;
    constexpr long double pi = std::numbers::pi_v<long double>;
    // First predictor. Its long double type lifts the products with b, and with them the std::exp
    // and std::pow overloads, to extended precision.
    auto x = [](const R& row) { return row[1]; };

    if (name == "Misra1a" || name == "BoxBOD")
        return {[=](const V& b, const R& r) { return b[0] * (1 - std::exp(-b[1] * x(r))); },
                [=](const V& b, const R& r, G& g) {
                    const long double e = std::exp(-b[1] * x(r));
                    g = {1 - e, b[0] * x(r) * e};
                }};
    if (name == "Chwirut1" || name == "Chwirut2")
        return {[=](const V& b, const R& r) { return std::exp(-b[0] * x(r)) / (b[1] + b[2] * x(r)); },
                [=](const V& b, const R& r, G& g) {
                    const long double u = std::exp(-b[0] * x(r)), v = b[1] + b[2] * x(r);
                    // Quotient u / v: b[0] acts only through u, b[1] and b[2] only through v,
                    // hence the v * v in the last two.
                    g = {-x(r) * u / v, -u / (v * v), -x(r) * u / (v * v)};
                }};
    if (name.rfind("Lanczos", 0) == 0)
        return {[=](const V& b, const R& r) {
                    long double y = 0;
                    // Parameters come in pairs: amplitude at 2k, decay rate at 2k + 1, so k = 2
                    // uses b[4] and b[5].
                    for (int k = 0; k < 3; ++k)
                        y += b[2 * k] * std::exp(-b[2 * k + 1] * x(r));
                    return y;
                },
                [=](const V& b, const R& r, G& g) {
                    g.assign(6, 0.0);
                    for (int k = 0; k < 3; ++k) {
                        const long double e = std::exp(-b[2 * k + 1] * x(r));
                        g[2 * k] = e;
                        g[2 * k + 1] = -x(r) * b[2 * k] * e;
                    }
                }};
    if (name.rfind("Gauss", 0) == 0) {
        // One Gaussian peak. With a null g it gives the value only; otherwise it also writes three
        // consecutive derivatives, by height, centre and width, in the order the parameters have
        // in b.
        auto peak = [](long double xv, double height, double centre, double width, long double* g) {
            const long double d = xv - centre, e = std::exp(-d * d / (width * width));
            if (g) {
                g[0] = e;
                g[1] = height * e * 2 * d / (width * width);
                g[2] = height * e * 2 * d * d / (width * width * width);
            }
            return height * e;
        };
        return {[=](const V& b, const R& r) {
                    return b[0] * std::exp(-b[1] * x(r)) + peak(x(r), b[2], b[3], b[4], nullptr)
                           + peak(x(r), b[5], b[6], b[7], nullptr);
                },
                [=](const V& b, const R& r, G& g) {
                    g.assign(8, 0.0);
                    const long double e = std::exp(-b[1] * x(r));
                    g[0] = e;
                    g[1] = -x(r) * b[0] * e;
                    // The pointer offsets match the parameter indices: this call fills g[2] to
                    // g[4], the next g[5] to g[7].
                    peak(x(r), b[2], b[3], b[4], &g[2]);
                    peak(x(r), b[5], b[6], b[7], &g[5]);
                }};
    }
    if (name == "DanWood")
        return {[=](const V& b, const R& r) { return b[0] * std::pow(x(r), b[1]); },
                [=](const V& b, const R& r, G& g) {
                    const long double p = std::pow(x(r), b[1]);
                    // The logarithm needs a predictor above zero.
                    g = {p, b[0] * p * std::log(x(r))};
                }};
    if (name == "Misra1b")
        return {[=](const V& b, const R& r) { return b[0] * (1 - std::pow(1 + b[1] * x(r) / 2, -2)); },
                [=](const V& b, const R& r, G& g) {
                    const long double u = 1 + b[1] * x(r) / 2;
                    // The factor 2 from the exponent cancels the half inside u, leaving plain x.
                    // In Misra1c below, 0.5 and 2 cancel the same way.
                    g = {1 - std::pow(u, -2), b[0] * x(r) * std::pow(u, -3)};
                }};
    if (name == "Misra1c")
        return {[=](const V& b, const R& r) { return b[0] * (1 - std::pow(1 + 2 * b[1] * x(r), -0.5)); },
                [=](const V& b, const R& r, G& g) {
                    const long double u = 1 + 2 * b[1] * x(r);
                    g = {1 - std::pow(u, -0.5), b[0] * x(r) * std::pow(u, -1.5)};
                }};
    if (name == "Misra1d")
        return {[=](const V& b, const R& r) { return b[0] * b[1] * x(r) / (1 + b[1] * x(r)); },
                [=](const V& b, const R& r, G& g) {
                    const long double u = 1 + b[1] * x(r);
                    g = {b[1] * x(r) / u, b[0] * x(r) / (u * u)};
                }};
    if (name == "Kirby2" || name == "Hahn1" || name == "Thurber") {
        // Rational function: numerator degree d, denominator degree e (constant term 1).
        const int d = name == "Kirby2" ? 2 : 3;
        // Equal degrees give d + e + 1 parameters: 5 for Kirby2, 7 for the other two. Numerator
        // coefficients are b[0] to b[d], denominator ones b[d + 1] to b[d + e].
        const int e = d;
        auto parts = [=](const V& b, long double xv, long double& num, long double& den) {
            num = 0;
            for (int k = d; k >= 0; --k)
                num = num * xv + b[k];
            den = 0;
            // Horner's scheme without the constant term, which is added last as the fixed 1. With
            // d = 2, x = 2, b[3] = 3 and b[4] = 5: (0 + 5) * 2 = 10, (10 + 3) * 2 = 26, plus 1 is
            // 27, the same as 1 + 3 * 2 + 5 * 4.
            for (int k = e; k >= 1; --k)
                den = (den + b[d + k]) * xv;
            den += 1;
        };
        return {[=](const V& b, const R& r) {
                    long double num, den;
                    parts(b, x(r), num, den);
                    return num / den;
                },
                [=](const V& b, const R& r, G& g) {
                    long double num, den;
                    parts(b, x(r), num, den);
                    g.assign(d + e + 1, 0.0);
                    for (int k = 0; k <= d; ++k)
                        g[k] = std::pow(x(r), k) / den;
                    for (int k = 1; k <= e; ++k)
                        g[d + k] = -num * std::pow(x(r), k) / (den * den);
                }};
    }
    if (name == "Nelson") // fitted on log y
        return {[=](const V& b, const R& r) { return b[0] - b[1] * r[1] * std::exp(-b[2] * r[2]); },
                [=](const V& b, const R& r, G& g) {
                    const long double e = std::exp(-b[2] * r[2]);
                    g = {1, -r[1] * e, b[1] * r[1] * r[2] * e};
                }};
    if (name == "MGH17")
        return {[=](const V& b, const R& r) {
                    return b[0] + b[1] * std::exp(-x(r) * b[3]) + b[2] * std::exp(-x(r) * b[4]);
                },
                [=](const V& b, const R& r, G& g) {
                    // e4 and e5 follow the file's count from 1: they belong to b[3] and b[4].
                    const long double e4 = std::exp(-x(r) * b[3]), e5 = std::exp(-x(r) * b[4]);
                    g = {1, e4, e5, -x(r) * b[1] * e4, -x(r) * b[2] * e5};
                }};
    if (name == "Roszman1")
        return {[=](const V& b, const R& r) { return b[0] - b[1] * x(r) - std::atan(b[2] / (x(r) - b[3])) / pi; },
                [=](const V& b, const R& r, G& g) {
                    // k is the derivative of atan(u) / pi by u; the chain rule then needs only
                    // du/db[2] = 1 / d and du/db[3] = b[2] / (d * d).
                    const long double d = x(r) - b[3], u = b[2] / d, k = 1 / (pi * (1 + u * u));
                    g = {1, -x(r), -k / d, -k * b[2] / (d * d)};
                }};
    if (name == "ENSO") {
        auto wave = [=](long double xv, long double period, long double c, long double s) {
            const long double t = 2 * pi * xv / period;
            return c * std::cos(t) + s * std::sin(t);
        };
        return {[=](const V& b, const R& r) {
                    // The first wave has a fixed period of 12 and so only two parameters; the
                    // other two fit their period as well.
                    return b[0] + wave(x(r), 12, b[1], b[2]) + wave(x(r), b[3], b[4], b[5])
                           + wave(x(r), b[6], b[7], b[8]);
                },
                [=](const V& b, const R& r, G& g) {
                    const long double t12 = 2 * pi * x(r) / 12;
                    g.assign(9, 0.0);
                    g[0] = 1;
                    g[1] = std::cos(t12);
                    g[2] = std::sin(t12);
                    // w is the index of a period; its cosine and sine coefficients follow at w + 1
                    // and w + 2.
                    for (int w : {3, 6}) {
                        const long double t = 2 * pi * x(r) / b[w];
                        // Derivative of the angle by the period, which sits in the denominator,
                        // hence the minus sign and the square.
                        const long double dt = -2 * pi * x(r) / (b[w] * b[w]);
                        g[w] = (-b[w + 1] * std::sin(t) + b[w + 2] * std::cos(t)) * dt;
                        g[w + 1] = std::cos(t);
                        g[w + 2] = std::sin(t);
                    }
                }};
    }
    if (name == "MGH09")
        return {[=](const V& b, const R& r) {
                    const long double xv = x(r);
                    return b[0] * (xv * xv + xv * b[1]) / (xv * xv + xv * b[2] + b[3]);
                },
                [=](const V& b, const R& r, G& g) {
                    const long double xv = x(r), num = xv * xv + xv * b[1], den = xv * xv + xv * b[2] + b[3];
                    g = {num / den, b[0] * xv / den, -b[0] * num * xv / (den * den), -b[0] * num / (den * den)};
                }};
    if (name == "Rat42")
        return {[=](const V& b, const R& r) { return b[0] / (1 + std::exp(b[1] - b[2] * x(r))); },
                [=](const V& b, const R& r, G& g) {
                    const long double e = std::exp(b[1] - b[2] * x(r)), q = (1 + e) * (1 + e);
                    // At b[1] = b[2] * x, e is 1 and q is 4, so the value is b[0] / 2 and the
                    // slope by b[1] is -b[0] / 4.
                    g = {1 / (1 + e), -b[0] * e / q, b[0] * x(r) * e / q};
                }};
    if (name == "MGH10")
        return {[=](const V& b, const R& r) { return b[0] * std::exp(b[1] / (x(r) + b[2])); },
                [=](const V& b, const R& r, G& g) {
                    const long double d = x(r) + b[2], e = std::exp(b[1] / d);
                    g = {e, b[0] * e / d, -b[0] * e * b[1] / (d * d)};
                }};
    if (name == "Eckerle4")
        return {[=](const V& b, const R& r) {
                    const long double z = (x(r) - b[2]) / b[1];
                    return b[0] / b[1] * std::exp(-0.5 * z * z);
                },
                [=](const V& b, const R& r, G& g) {
                    const long double z = (x(r) - b[2]) / b[1], e = std::exp(-0.5 * z * z);
                    // b[1] is both divisor and width, and its two effects combine to z * z - 1:
                    // the derivative is zero one width from the centre, negative inside and
                    // positive outside.
                    g = {e / b[1], b[0] * e / (b[1] * b[1]) * (z * z - 1), b[0] / b[1] * e * z / b[1]};
                }};
    if (name == "Rat43")
        return {[=](const V& b, const R& r) { return b[0] / std::pow(1 + std::exp(b[1] - b[2] * x(r)), 1 / b[3]); },
                [=](const V& b, const R& r, G& g) {
                    const long double e = std::exp(b[1] - b[2] * x(r)), base = 1 + e;
                    const long double p = std::pow(base, -1 / b[3]);
                    const long double dBase = -b[0] / b[3] * p / base; // d y / d base
                    // The first three go through p or base; b[3] appears only in the exponent,
                    // which brings in log(base).
                    g = {p, dBase * e, dBase * (-x(r) * e), b[0] * p * std::log(base) / (b[3] * b[3])};
                }};
    if (name == "Bennett5")
        return {[=](const V& b, const R& r) { return b[0] * std::pow(b[1] + x(r), -1 / b[2]); },
                [=](const V& b, const R& r, G& g) {
                    // b[1] + x has to stay positive, or the power and the logarithm below give no
                    // finite number.
                    const long double u = b[1] + x(r), p = std::pow(u, -1 / b[2]);
                    g = {p, -b[0] / b[2] * p / u, b[0] * p * std::log(u) / (b[2] * b[2])};
                }};
    return {};
}

// Residuals model - response, with the analytic Jacobian.
class NistFunc : public LMFunc {
public:
    // Keeps a reference to the set, not a copy, so the set must outlive this object; do not pass a
    // temporary.
    NistFunc(const NistSet& set) : m_set(set), m_model(nistModel(set.name)) {}

    std::vector<double> F(const std::vector<double>& b) override
    {
        ++evaluations;
        std::vector<double> f(m_set.rows.size());
        // The difference is taken in long double and only then rounded. Rounding both terms first
        // would leave little of a residual that is tiny beside y.
        for (std::size_t i = 0; i < f.size(); ++i)
            f[i] = double(m_model.value(b, m_set.rows[i]) - response(i));
        return f;
    }
    // Indexed parameter first, then observation: jac[k][i]. The response does not depend on b, so
    // the model's gradient is already the residual's, for Nelson too.
    std::vector<std::vector<double>> JF(const std::vector<double>& b) override
    {
        std::vector<std::vector<double>> jac(b.size(), std::vector<double>(m_set.rows.size()));
        // One buffer for all rows; each grad replaces its whole content, so nothing carries over.
        std::vector<long double> g;
        for (std::size_t i = 0; i < m_set.rows.size(); ++i) {
            m_model.grad(b, m_set.rows[i], g);
            for (std::size_t k = 0; k < b.size(); ++k)
                jac[k][i] = double(g[k]);
        }
        return jac;
    }
    // Counts calls of F only, not of JF; fitSet reads it once the fit has returned.
    int evaluations = 0;

private:
    long double response(std::size_t i) const
    {
        const long double y = m_set.rows[i][0];
        // The logarithm needs y above zero.
        return m_set.name == "Nelson" ? std::log(y) : y;
    }
    const NistSet& m_set;
    NistModel m_model;
};

// Each name serves as data file name, as key in nistModel and as test name suffix, so it must stay
// within the letters, digits and underscores that GoogleTest allows there. The list is built on
// the first call and lives to the end of the program, which keeps the returned reference valid.
inline const std::vector<std::string>& nistSetNames()
{
    static const std::vector<std::string> names = {
        "Misra1a", "Chwirut2", "Chwirut1", "Lanczos3", "Gauss1", "Gauss2", "DanWood", "Misra1b",
        "Kirby2", "Hahn1", "Nelson", "MGH17", "Lanczos1", "Lanczos2", "Gauss3", "Misra1c", "Misra1d",
        "Roszman1", "ENSO", "MGH09", "Thurber", "BoxBOD", "Rat42", "MGH10", "Eckerle4", "Rat43", "Bennett5"};
    return names;
}
