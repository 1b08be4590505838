#include "tutors/TutorProblems.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tutorcalc {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double LogKw = -14.0;
constexpr int TitrationRequests = 2;
// Litres added from the burette per point (0.2 ml).
constexpr double VolumeStep = 0.0002;

// log K of the forms of an acid: minus the sum of the scroll values, divided by 100.
std::vector<double> bufferLogK(const int* pka, int count)
{
    std::vector<double> logK;
    int sum = 0;
    for (int j = 0; j < count; ++j) {
        sum += pka[j];
        logK.push_back(-double(sum) / 100);
    }
    return logK;
}

// log K of the forms of an acid: minus the running sum of the pKa values.
std::vector<double> titrationLogK(const int* pka, int count)
{
    std::vector<double> logK;
    double sum = 0;
    for (int j = 0; j < count; ++j) {
        sum += pka[j] / 100.0;
        logK.push_back(-sum);
    }
    return logK;
}

using LogKRule = std::vector<double> (*)(const int* pka, int count);

// A fresh problem with H+, the components of the chosen acids (A, then B) and the species
// rows in the calculators' order: the components, OH-, the forms of A, the forms of B.
TutorProblem problemOfAcids(int acids, const int* pkaA, int nA, const int* pkaB, int nB, LogKRule logK)
{
    TutorProblem p = emptyTutorProblem();
    const int nc = 1 + acids;
    int s = 0;
    for (int k = 1; k <= nc; ++k) {
        ++s;
        p.species(1 + k, s) = 1;
    }
    ++s;
    p.species(1, s) = LogKw;
    p.species(2, s) = -1;
    for (int acid = 1; acid <= acids; ++acid) {
        const std::vector<double> forms = acid == 1 ? logK(pkaA, nA) : logK(pkaB, nB);
        for (std::size_t j = 1; j <= forms.size(); ++j) {
            ++s;
            p.species(1, s) = forms[j - 1];
            p.species(2, s) = -double(j);
            p.species(2 + acid, s) = 1;
        }
    }
    p.intHead(1, 1) = nc;
    p.intHead(1, 4) = s;
    return p;
}

// The part both titration problems share: 151 points 0.2 ml apart from a burette of
// constant additions, the requests added volume and lg[H+], and the totals of H+ in the
// vessel and the burette by the type of titration. With strong acid as titrant (type 1) the
// vessel's total is minus `baseInVessel`, the strong base and the deprotonated acids (mM).
void writeTitration(TutorProblem& p, int type, double V0, double H0, double Ht, double baseInVessel)
{
    p.output(1, 1) = TitrationRequests;
    p.output(1, 2) = 0;
    p.output(2, 2) = 0;
    p.output(1, 3) = 2;
    p.output(2, 3) = 1;
    p.points(1, 1) = TitrationPoints;
    p.points(1, 2) = 0;
    p.conc(1, 1) = single(V0) / 1000;
    p.conc(1, 4) = VolumeStep;
    if (type == 1) {
        p.conc(2, 1) = -baseInVessel / 1000;
        p.conc(2, 5) = single(Ht) / 1000;
    } else {
        p.conc(2, 1) = single(H0) / 1000;
        p.conc(2, 5) = -single(Ht) / 1000;
    }
}

// A number as text with 15 significant digits, "." whatever the locale.
std::string fifteenDigitText(double value)
{
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
    return std::string(text, end);
}

// A value the solver wrote, as it reads back from its 15-digit text.
double fifteenDigits(double value)
{
    if (!std::isfinite(value))
        return value;
    const std::string text = fifteenDigitText(value);
    double read = value;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

double roundHalfEven(double value)
{
    const double rounded = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return rounded;
}

} // namespace

double single(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<double>::infinity();
    if (value < -largest)
        return -std::numeric_limits<double>::infinity();
    return double(float(value)); // NaN stays NaN
}

// ---------------------------------------------------------------------------
// Buffer

TutorProblem PrepairTutorMx(const BufferInput& in)
{
    const int nA = std::clamp(in.pKaCountA, 1, 3);
    const int nB = std::clamp(in.pKaCountB, 1, 3);
    const int nc = in.twoAcids ? 3 : 2;
    TutorProblem p = problemOfAcids(nc - 1, in.pkaA.data(), nA, in.pkaB.data(), nB, bufferLogK);

    p.output(1, 1) = 1;
    p.output(1, 2) = 2;
    p.output(2, 2) = 1;
    p.points(1, 1) = 1;
    p.points(1, 2) = 0;
    for (int k = 1; k <= nc; ++k)
        p.varKind(1, k) = 2;

    // Total H+ relative to the fully protonated acids, left to right as the mixture lists it.
    double TH = in.strongAcid - in.strongBase;
    for (int j = 1; j <= nA; ++j)
        TH -= j * in.formsA[std::size_t(j)];
    if (in.twoAcids)
        for (int j = 1; j <= nB; ++j)
            TH -= j * in.formsB[std::size_t(j)];
    p.conc(2, 1) = TH / 1000;

    double TA = 0;
    for (int j = 0; j <= nA; ++j)
        TA += in.formsA[std::size_t(j)];
    p.conc(3, 1) = TA / 1000;
    if (in.twoAcids) {
        double TB = 0;
        for (int j = 0; j <= nB; ++j)
            TB += in.formsB[std::size_t(j)];
        p.conc(4, 1) = TB / 1000;
    }
    return p;
}

BufferResult calculateBuffer(const BufferInput& in)
{
    TutorProblem problem = PrepairTutorMx(in);
    const SolverOutput out = solveTutorProblem(problem);
    const StreamPoint point = readResultStream(out.stream, 1, 1).front();
    BufferResult result;
    result.marker = markerText(point, 1);
    result.pH = result.marker.empty() ? -point.values[0] : NaN;
    return result;
}

std::string formatTwoDecimals(double value)
{
    if (!std::isfinite(value))
        return "NaN";
    const double hundredths = roundHalfEven(value * 100.0);
    if (std::fabs(hundredths) >= 1e15) {
        std::string text = fifteenDigitText(hundredths / 100.0);
        std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
        return text;
    }
    const long long n = std::llabs(static_cast<long long>(hundredths));
    std::string text = n != 0 && hundredths < 0 ? "-" : "";
    text += std::to_string(n / 100);
    const int fraction = int(n % 100);
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

std::string pHCaption(const BufferResult& result)
{
    return "Resulting pH: " + (result.marker.empty() ? formatTwoDecimals(result.pH) : result.marker);
}

// ---------------------------------------------------------------------------
// Titrations

TutorProblem PrepairTutorMx(const AcidBaseInput& in)
{
    const int acids = std::clamp(in.acidCount, 0, 2);
    const int nA = std::clamp(in.pKaCountA, 1, 3);
    const int nB = std::clamp(in.pKaCountB, 1, 3);
    const int nc = acids + 1;
    TutorProblem p = problemOfAcids(acids, in.pkaA.data(), nA, in.pkaB.data(), nB, titrationLogK);
    // For a titration with strong acid the vessel holds the acids fully deprotonated.
    double base = in.H0;
    if (acids >= 1)
        base += nA * in.B0;
    if (acids == 2)
        base += nB * in.C0;
    writeTitration(p, in.titrationType, in.V0, in.H0, in.Ht, base);
    for (int k = 1; k <= nc; ++k)
        p.varKind(1, k) = 5;
    if (acids >= 1)
        p.conc(3, 1) = single(in.B0) / 1000;
    if (acids == 2)
        p.conc(4, 1) = single(in.C0) / 1000;
    return p;
}

TutorProblem PrepairTutorMx(const GasInput& in)
{
    const int nA = std::clamp(in.pKaCountA, 1, 2);
    const int nB = std::clamp(in.pKaCountB, 1, 3);
    const int nc = in.twoAcids ? 3 : 2;
    TutorProblem p = problemOfAcids(nc - 1, in.pkaA.data(), nA, in.pkaB.data(), nB, titrationLogK);
    // A adds nothing to the vessel's base: its dissolved form is held by the gas phase.
    double base = in.H0;
    if (in.twoAcids)
        base += nB * in.C0;
    writeTitration(p, in.titrationType, in.V0, in.H0, in.Ht, base);
    p.varKind(1, 1) = 5;
    p.varKind(1, 2) = 9; // dissolved A held by the gas phase
    if (in.twoAcids)
        p.varKind(1, 3) = 5;
    p.conc(3, 1) = std::log(in.B0) / std::log(10.0) + in.lgK / 100.0;
    if (in.twoAcids)
        p.conc(4, 1) = single(in.C0) / 1000;
    return p;
}

int TitrData::pointsWithValues() const
{
    int n = 0;
    for (int p = 0; p < TitrationPoints; ++p)
        n += std::isfinite(ml[std::size_t(p)]) && std::isfinite(pH[std::size_t(p)]);
    return n;
}

TitrData readTitrData(const std::vector<double>& stream)
{
    const std::vector<StreamPoint> points = readResultStream(stream, TitrationPoints, TitrationRequests);
    TitrData data;
    for (std::size_t p = 0; p < points.size(); ++p) {
        const std::vector<double>& v = points[p].values;
        data.ml[p] = std::isfinite(v[0]) ? 1000 * fifteenDigits(v[0]) : NaN;
        data.pH[p] = std::isfinite(v[1]) ? -fifteenDigits(v[1]) : NaN;
    }
    return data;
}

namespace {

template <class Input>
TitrData solveTitration(const Input& in)
{
    TutorProblem problem = PrepairTutorMx(in);
    return readTitrData(solveTutorProblem(problem).stream);
}

} // namespace

TitrData calculateTitration(const AcidBaseInput& in) { return solveTitration(in); }
TitrData calculateTitration(const GasInput& in) { return solveTitration(in); }

} // namespace tutorcalc
