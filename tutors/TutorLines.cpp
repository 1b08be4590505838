/*
 * Computes the tables behind the log C-pH diagrams, one row per pH step and one column per line.
 * Each CalcLogDia overload converts totals and pKa bars once, then fills the rows, with
 * writeAcidColumns asking twoTermLine for an acid's four forms. Columns of an acid not in use keep
 * what the caller passed in, so a reader has to select columns by the same counts.
 */
#include "tutors/TutorLines.h"

#include <algorithm>
#include <cmath>

namespace tutorcalc {

namespace {

double lg(double x) { return std::log(x) / std::log(10.0); }

// lg of a total in mM as mol/l; a total that is not above 0 gives the not-drawn value
// (the validators keep the entries at 0 or above, so only 0 reaches here normally).
double lgTotal(double mM) { return mM > 0 ? lg(mM / 1000) : double(NotDrawn); }

// L + lg of the share of a species against one other, 10^(d - c) times as abundant.
double share(double L, double c, double d) { return L + c - lg(std::pow(10.0, c) + std::pow(10.0, d)); }

// pKa values of an acid with `count` steps; the missing ones are AbsentpKa.
std::array<double, 3> pKaValues(const int* pka, int count)
{
    // The marker stays for missing steps because twoTermLine compares against it exactly; a value
    // left in an unused bar is not read.
    std::array<double, 3> K{AbsentpKa, AbsentpKa, AbsentpKa};
    for (int j = 0; j < count && j < 3; ++j)
        K[std::size_t(j)] = pka[j] / 100.0;
    return K;
}

template <class Table>
void writeAcidColumns(Table& lines, int row, int firstColumn, double L, const std::array<double, 3>& K, double pH)
{
    for (int form = 0; form < 4; ++form)
        lines(row, firstColumn + form) = float(twoTermLine(form, L, K[0], K[1], K[2], pH));
}

} // namespace

double twoTermLine(int form, double L, double K1, double K2, double K3, double x)
{
    // Form 0 is fully protonated and each higher form has lost one more proton; the pKa have to
    // ascend. Each share weighs the form against a single competitor: with L = -2 and x = K1, form
    // 0 gives -2.30, half the total.
    switch (form) {
    case 0:
        // The highest range comes first: past K3 form 0 falls three units per pH, past K2 two,
        // past K1 one.
        if (x >= K2 && x >= K3)
            return share(L, K1 + K2 + K3, 3 * x);
        if (x >= K2)
            return share(L, K1 + K2, 2 * x);
        return share(L, -x, -K1);
    case 1:
        if (x >= K3)
            return share(L, K2 + K3, 2 * x);
        // Form 1 has a neighbour on either side. Each share ignores the other neighbour, so the
        // smaller one is the limit that counts.
        return std::min(share(L, -K1, -x), share(L, K2, x));
    case 2:
        if (K2 == AbsentpKa)
            return NotDrawn;
        if (x > K1)
            return std::min(share(L, K3, x), share(L, -K2, -x));
        return share(L, -K1 - K2, -2 * x);
    case 3:
        if (K3 == AbsentpKa)
            return NotDrawn;
        if (x > K2)
            return share(L, -K3, -x);
        if (x > K1)
            return share(L, -K2 - K3, -2 * x);
        return share(L, -K1 - K2 - K3, -3 * x);
    default:
        return NotDrawn;
    }
}

BufferLines CalcLogDia(const BufferInput& in, double resultpH, BufferLines lines)
{
    const int nA = std::clamp(in.pKaCountA, 1, 3);
    const int nB = std::clamp(in.pKaCountB, 1, 3);
    double TA = in.formsA[1] + in.formsA[0];
    if (nA >= 2)
        TA += in.formsA[2];
    if (nA == 3)
        TA += in.formsA[3];
    double TB = in.formsB[1] + in.formsB[0];
    if (nB >= 2)
        TB += in.formsB[2];
    if (nB == 3)
        TB += in.formsB[3];
    const double LA = lgTotal(TA);
    const double LB = lgTotal(TB);
    const std::array<double, 3> KA = pKaValues(in.pkaA.data(), nA);
    const std::array<double, 3> KB = pKaValues(in.pkaB.data(), in.twoAcids ? nB : 0);

    for (int r = 0; r < BufferLines::rows; ++r) {
        const double p = r / 20.0;
        lines(r, 0) = float(-p);
        lines(r, 1) = float(p - 14);
        // Makes a step at the result: for a pH of 7 the row at 6.95 holds 10 and the row at 7.0
        // holds -10.
        lines(r, 2) = p < resultpH ? 10.0f : -10.0f;
        writeAcidColumns(lines, r, 3, LA, KA, p);
        if (in.twoAcids)
            writeAcidColumns(lines, r, 7, LB, KB, p);
    }
    return lines;
}

AcidBaseLines CalcLogDia(const AcidBaseInput& in, AcidBaseLines lines)
{
    const int acids = std::clamp(in.acidCount, 0, 2);
    // H0 carries a sign, so its magnitude is used; 0 has no logarithm.
    const double LH = in.H0 != 0 ? lg(std::fabs(in.H0) / 1000) : double(NotDrawn);
    const double LA = lgTotal(in.B0);
    const double LB = lgTotal(in.C0);
    const std::array<double, 3> KA = pKaValues(in.pkaA.data(), acids >= 1 ? std::clamp(in.pKaCountA, 1, 3) : 0);
    const std::array<double, 3> KB = pKaValues(in.pkaB.data(), acids == 2 ? std::clamp(in.pKaCountB, 1, 3) : 0);

    for (int i = 0; i < AcidBaseLines::rows; ++i) {
        const double x = i / 10.0;
        lines(i, 0) = float(-x);
        lines(i, 1) = float(x - 14);
        lines(i, 2) = float(LH);
        if (acids >= 1)
            writeAcidColumns(lines, i, 3, LA, KA, x);
        if (acids == 2)
            writeAcidColumns(lines, i, 7, LB, KB, x);
    }
    return lines;
}

GasLines CalcLogDia(const GasInput& in, GasLines lines)
{
    const int nA = std::clamp(in.pKaCountA, 1, 2);
    const double L0 = in.H0 != 0 ? lg(std::fabs(in.H0) / 1000) : double(NotDrawn);
    // A partial pressure that is not above 0 holds no dissolved A.
    const double P = in.B0 > 0 ? lg(in.B0) : double(NotDrawn);
    const double K = in.lgK / 100.0;
    const double KA1 = in.pkaA[0] / 100.0;
    const double KA2 = nA == 2 ? in.pkaA[1] / 100.0 : AbsentpKa;
    const double CB = lgTotal(in.C0);
    const std::array<double, 3> KB = pKaValues(in.pkaB.data(), in.twoAcids ? std::clamp(in.pKaCountB, 1, 3) : 0);

    for (int i = 0; i < GasLines::rows; ++i) {
        const double x = i / 10.0;
        // Column 0 is left as passed in; gasDiagram's shift of 1 matches this.
        lines(i, 1) = float(-x);
        lines(i, 2) = float(x - 14);
        lines(i, 3) = float(L0);
        // The marker is stored unchanged, since adding K and the pH terms would turn it into other
        // numbers.
        if (P == NotDrawn) {
            lines(i, 4) = lines(i, 5) = lines(i, 6) = NotDrawn;
        } else {
            // The gas fixes the dissolved acid, so no total caps the other forms and they rise in
            // straight lines. P = -2, K = -1.47 and KA1 = 6.35 give -3.47 and, at pH 8, -1.82.
            lines(i, 4) = float(P + K);
            lines(i, 5) = float(P + K + x - KA1);
            lines(i, 6) = nA == 1 ? NotDrawn : float(P + K + 2 * x - KA1 - KA2);
        }
        if (in.twoAcids)
            writeAcidColumns(lines, i, 8, CB, KB, x);
    }
    return lines;
}

} // namespace tutorcalc
