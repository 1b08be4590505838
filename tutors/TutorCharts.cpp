/*
 * Decides, without touching a widget, what the calculator windows show: pKa bars pushed back into
 * order, label texts, chart sizes and the plan of each log C-pH diagram. The diagram functions
 * pick columns out of a line table through seriesOf and place the species names from the input.
 * The table has to be computed from that same input first, because the acid and pKa counts choose
 * which columns are read. Nothing is kept between calls.
 */
#include "tutors/TutorCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tutorcalc {

// ---------------------------------------------------------------------------
// pKa bars

std::array<int, 3> orderPka(std::array<int, 3> bars, int moved, int barCount)
{
    int& P1 = bars[0];
    int& P2 = bars[1];
    int& P3 = bars[2];
    // A copy, since a branch may rewrite the moved bar itself, as when bar 1 is set to 0 and
    // becomes 1. The clamp only keeps this read inside the array; an index outside 0-2 matches no
    // branch below.
    const int v = bars[std::size_t(std::clamp(moved, 0, 2))];
    if (barCount == 2) {
        if (moved == 0) {
            if (v == PkaMax)
                P2 = PkaMax;
            else if (v >= P2)
                P2 = v + 1;
        } else if (moved == 1) {
            if (v == PkaMax) {
            } else if (v == 0) {
                P1 = 0;
                P2 = 1;
            } else if (v <= P1)
                P1 = v - 1;
        }
    } else if (moved == 0) {
        if (v == PkaMax) {
            P2 = PkaMax;
            P3 = PkaMax;
        } else if (v >= P2) {
            // The push runs upwards in a chain: {500, 400, 450} with bar 0 moved gives P2 = 501,
            // which passes 450, so P3 becomes 502.
            P2 = v + 1;
            // From 1399 the next two steps would pass the end of the bars.
            if (P2 >= P3)
                P3 = std::min(P2 + 1, PkaMax);
        }
    } else if (moved == 1) {
        if (v == PkaMax)
            P3 = PkaMax;
        else if (v == 0) {
            P1 = 0;
            P2 = 1;
        } else if (v <= P1)
            P1 = v - 1;
        else if (v >= P3)
            P3 = v + 1;
    } else if (moved == 2) {
        // Below 2 there is no room for two smaller distinct values, so the lowest legal set is
        // taken. From 2 up the push runs downwards: {300, 400, 250} gives P2 = 249, then P1 = 248.
        if (v < 2) {
            P1 = 0;
            P2 = 1;
            P3 = 2;
        } else if (v <= P2) {
            P2 = v - 1;
            if (P2 <= P1)
                P1 = P2 - 1;
        }
    }
    for (int& b : bars)
        b = std::clamp(b, 0, PkaMax);
    return bars;
}

namespace {

std::string twoDecimals(int hundredths)
{
    // The sign is written separately because integer division loses it from -99 to -1: -47 / 100
    // is 0, yet the text has to be -0.47.
    char text[32];
    std::snprintf(text, sizeof text, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths) / 100,
                  std::abs(hundredths) % 100);
    return text;
}

} // namespace

std::string pKaLabel(int value) { return "pKa: " + twoDecimals(value); }
std::string lgKLabel(int value) { return "lg K: " + twoDecimals(value); }
std::string bufferpKaLabel(int value) { return "pKa: " + formatTwoDecimals(value / 100.0); }

// ---------------------------------------------------------------------------
// Chart sizes

TitrationChartSizes titrationChartSizes(float W, float H)
{
    TitrationChartSizes s{};
    const float r = H / W;
    if (r > 0.77f) {
        // Width beyond 10380 goes wholly to the charts, and both heights scale with it.
        s.pHWidth = W + 5055 - 10380;
        s.pHHeight = s.pHWidth / 5055 * 3105;
        s.titrationWidth = s.pHWidth;
        s.titrationHeight = s.titrationWidth / 5055 * 3315;
        s.pHTop = 840 + s.titrationHeight - 345;
        s.byWidth = true;
        // At 14000 by 11000 the ratio is 0.786, but the lower chart would end near 11512, so the
        // height rule overwrites these sizes and ends it at 10190.
        if (s.pHTop + s.pHHeight <= H)
            return s;
    }
    // Height beyond 7725 is split evenly between the two charts; their common width follows from
    // the lower one's height.
    s.pHHeight = (H - 7725) / 2 + 3105;
    s.pHWidth = s.pHHeight / 3105 * 5055;
    s.titrationHeight = (H - 7725) / 2 + 3315;
    s.titrationWidth = s.pHWidth;
    s.pHTop = 840 + s.titrationHeight - 345;
    s.byWidth = false;
    return s;
}

BufferChartSizes bufferChartSizes(float W, float H)
{
    BufferChartSizes s{};
    const float r = H / W;
    const float t = float(6645.0 / 10380.0);
    if (r > t) {
        s.pHWidth = W + 5055 - 10380;
        s.pHHeight = s.pHWidth / 5055 * 3885;
    } else {
        s.pHHeight = H - 6645 + 3885;
        s.pHWidth = s.pHHeight / 3885 * 5055;
    }
    s.labelTop = s.pHHeight + 4620 - 3885;
    return s;
}

// ---------------------------------------------------------------------------
// Diagrams

namespace {

double lg(double x) { return std::log(x) / std::log(10.0); }

double adjustedHeight(double y) { return y <= -0.5 ? y + 0.3 : y - 0.3; }

LabelPlacement named(int slot, const char* text, double x, double y) { return {slot, false, text, x, y}; }
LabelPlacement hiddenLabel(int slot) { return {slot, true, {}, 0, HiddenLabelY}; }

// Slots first..first+3 of an acid with 1-3 pKa (K in pKa units), names from the fully
// deprotonated form down, each in the middle of the range where its form predominates.
void acidLabels(std::vector<LabelPlacement>& out, int first, char acid, int count, const std::array<double, 3>& K,
                double y)
{
    const std::string A(1, acid);
    auto add = [&](int k, const std::string& text, double x) { out.push_back({first + k, false, text, x, y}); };
    // K has to be ascending. A pKa of 4.76 puts A- at 9.38 and HA at 2.38. Each case writes all
    // four slots, hiding the spare ones, so that a name from an earlier diagram with more pKa does
    // not stay.
    switch (count) {
    case 1:
        add(0, A + "-", (K[0] + 14) / 2);
        add(1, "H" + A, K[0] / 2);
        out.push_back(hiddenLabel(first + 2));
        out.push_back(hiddenLabel(first + 3));
        break;
    case 2:
        add(0, A + " 2-", (K[1] + 14) / 2);
        add(1, "H" + A + "-", (K[0] + K[1]) / 2);
        add(2, "H2" + A, K[0] / 2);
        out.push_back(hiddenLabel(first + 3));
        break;
    default:
        add(0, A + " 3-", (K[2] + 14) / 2);
        add(1, "H" + A + " 2-", (K[1] + K[2]) / 2);
        add(2, "H2" + A + " -", (K[0] + K[1]) / 2);
        add(3, "H3" + A, K[0] / 2);
        break;
    }
}

void hideSlots(std::vector<LabelPlacement>& out, int first, int last)
{
    for (int s = first; s <= last; ++s)
        out.push_back(hiddenLabel(s));
}

std::array<double, 3> pKa(const std::array<int, 3>& bars)
{
    return {bars[0] / 100.0, bars[1] / 100.0, bars[2] / 100.0};
}

// Series s (1..nA) shows column s-1 (+ shift), series nA+k column 6+k (+ shift).
template <class Table>
std::vector<std::vector<double>> seriesOf(const Table& lines, int nA, int nB, int shift)
{
    // The second acid's columns start at a fixed place, so a first acid with fewer pKa leaves a
    // gap: nA = 5, nB = 2 and no shift read columns 0-4, then 7-8.
    std::vector<std::vector<double>> y;
    auto column = [&](int c) {
        std::vector<double> v(std::size_t(Table::rows));
        for (int r = 0; r < Table::rows; ++r)
            v[std::size_t(r)] = double(lines(r, c));
        y.push_back(std::move(v));
    };
    for (int s = 1; s <= nA; ++s)
        column(s - 1 + shift);
    for (int k = 1; k <= nB; ++k)
        column(6 + k + shift);
    return y;
}

double sumOfForms(const std::array<double, 4>& forms, int count)
{
    // An acid with `count` pKa has count + 1 forms. CalcLogDia takes the same sum for the buffer's
    // lines, which keeps names and lines at matching heights.
    double c = forms[0] + forms[1];
    if (count >= 2)
        c += forms[2];
    if (count == 3)
        c += forms[3];
    return c;
}

} // namespace

double speciesLabelHeight(double totalmM)
{
    // The negated test also catches NaN before the logarithm. 100 mM gives lg 0.1 = -1 and a
    // height of -0.7.
    if (!(totalmM > 0))
        return EmptyTotalLabelY;
    return adjustedHeight(lg(totalmM / 1000));
}

int initLineType(double H0, int titrationType)
{
    if (H0 == 0)
        return 0;
    // The sign of H0 counts relative to the titration type: 10 is an acid for type 0 and a base
    // otherwise, -10 the reverse.
    const bool acidInVessel = titrationType == 0 ? H0 > 0 : H0 < 0;
    return acidInVessel ? 1 : -1;
}

InitLine initLine(bool ticked, int lineType, double H0)
{
    InitLine line;
    if (ticked && lineType != 0 && H0 != 0 && std::isfinite(H0)) {
        line.shown = true;
        // H0 may be negative, so its magnitude is used: 10 mM has its line at -2 and the name at
        // -2.3.
        line.labelY = lg(std::fabs(H0) / 1000) - 0.3;
        line.text = lineType == 1 ? "H+*" : "OH-*";
    }
    return line;
}

DiagramPlan bufferDiagram(const BufferInput& in, const BufferLines& lines)
{
    const int countA = std::clamp(in.pKaCountA, 1, 3);
    const int countB = std::clamp(in.pKaCountB, 1, 3);
    // Three general series plus the countA + 1 forms of the first acid; the second acid adds only
    // its own forms.
    const int nA = 4 + countA;
    const int nB = in.twoAcids ? 1 + countB : 0;
    DiagramPlan plan;
    plan.y = seriesOf(lines, nA, nB, 0);
    acidLabels(plan.labels, 4, 'A', countA, pKa(in.pkaA), speciesLabelHeight(sumOfForms(in.formsA, countA)));
    if (in.twoAcids)
        acidLabels(plan.labels, 8, 'B', countB, pKa(in.pkaB), speciesLabelHeight(sumOfForms(in.formsB, countB)));
    else
        hideSlots(plan.labels, 8, 11);
    return plan;
}

DiagramPlan acidBaseDiagram(const AcidBaseInput& in, const AcidBaseLines& lines)
{
    const int acids = std::clamp(in.acidCount, 0, 2);
    const int countA = std::clamp(in.pKaCountA, 1, 3);
    const int countB = std::clamp(in.pKaCountB, 1, 3);
    const int nA = acids == 0 ? 3 : 4 + countA;
    const int nB = acids == 2 ? 1 + countB : 0;
    DiagramPlan plan;
    plan.y = seriesOf(lines, nA, nB, 0);
    plan.initLineType = initLineType(in.H0, in.titrationType);
    if (acids >= 1)
        acidLabels(plan.labels, 4, 'A', countA, pKa(in.pkaA), speciesLabelHeight(in.B0));
    else
        hideSlots(plan.labels, 4, 7);
    if (acids == 2)
        acidLabels(plan.labels, 8, 'B', countB, pKa(in.pkaB), speciesLabelHeight(in.C0));
    else
        hideSlots(plan.labels, 8, 11);
    return plan;
}

DiagramPlan gasDiagram(const GasInput& in, const GasLines& lines)
{
    const int countA = std::clamp(in.pKaCountA, 1, 2);
    const int countB = std::clamp(in.pKaCountB, 1, 3);
    const int nA = 4 + countA;
    const int nB = in.twoAcids ? 1 + countB : 0;
    DiagramPlan plan;
    // Columns 1.. of the gas table; B's from column 8.
    plan.y = seriesOf(lines, nA, nB, 1);
    plan.initLineType = initLineType(in.H0, in.titrationType);

    // The volatile acid's names: the dissolved acid at the height of its line, the
    // deprotonated forms at -4.5 where the rising lines cross it.
    const double yA = in.B0 > 0 ? adjustedHeight(lg(in.B0) + in.lgK / 100.0) : EmptyTotalLabelY;
    const double K1 = in.pkaA[0] / 100.0, K2 = in.pkaA[1] / 100.0;
    if (countA == 1) {
        // The A- line, lg P + lg K + pH - pKa1, meets -4.5 at pH = pKa1 - 4.5 - (lg P + lg K).
        // Taking yA instead shifts the name left of that point: for lg P + lg K = -3.47 and pKa1 =
        // 6.35 the crossing is at 5.32 and the name at 4.52.
        plan.labels.push_back(named(4, "A-", -yA - 5 + K1, -4.5));
        plan.labels.push_back(named(5, "HA", 14, yA));
        plan.labels.push_back(hiddenLabel(6));
    } else {
        // This line climbs two units per pH, hence the halving.
        plan.labels.push_back(named(4, "A 2-", (-yA - 5 + K1 + K2) / 2, -4.5));
        plan.labels.push_back(named(5, "HA-", -yA - 5 + K1, -4.5));
        plan.labels.push_back(named(6, "H2A", 14, yA));
    }
    if (in.twoAcids)
        acidLabels(plan.labels, 8, 'B', countB, pKa(in.pkaB), speciesLabelHeight(in.C0));
    else
        hideSlots(plan.labels, 8, 11);
    return plan;
}

} // namespace tutorcalc
