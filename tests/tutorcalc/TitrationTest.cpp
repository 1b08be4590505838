// The two titration calculators: their problem arrays and their curves against the proton
// balance with dilution.
#include "ProtonBalance.h"
#include "tutors/TutorProblems.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tutorcalc;

namespace {

// The inputs hold pKa values in hundredths, so 476 becomes 4.76. Just the first count entries are
// read: {300, 900, 1400} with a count of 2 gives 3.00 and 9.00.
std::vector<double> pKaList(const int* pka, int count)
{
    std::vector<double> out;
    for (int j = 0; j < count; ++j)
        out.push_back(pka[j] / 100.0);
    return out;
}

// pH after v ml: the vessel's contents diluted by the titrant, titrant type 0 (base Ht) or
// type 1 (acid Ht into the strong base and the deprotonated acids).
double referencepH(const AcidBaseInput& in, double v)
{
    // This factor applies to the weak acids' totals only; the protons are diluted separately in
    // TH. After 10 ml into 25 ml it is 25/35.
    const double dilution = in.V0 / (in.V0 + v);
    std::vector<reference::Acid> acids;
    double vesselH = in.titrationType == 0 ? in.H0 : -in.H0;
    if (in.acidCount >= 1) {
        acids.push_back({pKaList(in.pkaA.data(), in.pKaCountA), in.B0 / 1000 * dilution});
        // Protons are counted from the fully protonated acid. A type 0 acid therefore adds
        // nothing, while a deprotonated one owes one proton per pKa.
        if (in.titrationType == 1)
            vesselH -= in.pKaCountA * in.B0;
    }
    if (in.acidCount == 2) {
        acids.push_back({pKaList(in.pkaB.data(), in.pKaCountB), in.C0 / 1000 * dilution});
        if (in.titrationType == 1)
            vesselH -= in.pKaCountB * in.C0;
    }
    const double buretteH = in.titrationType == 0 ? -in.Ht : in.Ht;
    // Millimolar amounts weighted by volume, then converted to mol/l. The defaults at 10 ml give
    // (25 * 3 - 10 * 25) / 35 / 1000 = -0.005.
    const double TH = (in.V0 * vesselH + v * buretteH) / (in.V0 + v) / 1000;
    return reference::pHFromProtonBalance(TH, acids);
}

double referencepH(const GasInput& in, double v)
{
    // The gas phase holds this concentration fixed, so unlike the acid-base overload no dilution
    // is applied. With B0 = 1 and lgK = -147 it is 10^-1.47, about 0.034 mol/l.
    const double dissolved = std::pow(10.0, std::log10(in.B0) + in.lgK / 100.0);
    std::vector<reference::Acid> acids{{pKaList(in.pkaA.data(), in.pKaCountA), dissolved, true}};
    double vesselH = in.titrationType == 0 ? in.H0 : -in.H0;
    // The second acid is not a gas: its total is diluted, and in type 1 it starts deprotonated.
    // The gas acid adds nothing to the vessel's protons in either type.
    if (in.twoAcids) {
        acids.push_back({pKaList(in.pkaB.data(), in.pKaCountB), in.C0 / 1000 * in.V0 / (in.V0 + v)});
        if (in.titrationType == 1)
            vesselH -= in.pKaCountB * in.C0;
    }
    const double buretteH = in.titrationType == 0 ? -in.Ht : in.Ht;
    return reference::pHFromProtonBalance((in.V0 * vesselH + v * buretteH) / (in.V0 + v) / 1000, acids);
}

// Every point of the curve against the reference, and the stated values at their volumes.
template <class Input>
void expectCurve(const Input& in, std::initializer_list<std::pair<double, double>> stated)
{
    const TitrData curve = calculateTitration(in);
    // A missing point holds NaN, so a full curve is required before comparing. A failure here
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(curve.pointsWithValues(), TitrationPoints);
    for (int p = 0; p < TitrationPoints; ++p) {
        EXPECT_DOUBLE_EQ(curve.ml[p], 0.2 * p) << p;
        EXPECT_NEAR(curve.pH[p], referencepH(in, 0.2 * p), 1e-7) << p;
    }
    for (auto [ml, pH] : stated) {
        // Rounding keeps a quotient just below a whole number from falling to the previous point.
        // Stated volumes have to be multiples of 0.2 ml.
        const int p = int(std::lround(ml / 0.2));
        EXPECT_NEAR(curve.pH[p], pH, 5e-5) << ml << " ml";
        // The stated pH is also held against the reference, so an error shared by solver and
        // reference would show here. The tolerance is half a unit of the fourth decimal.
        EXPECT_NEAR(referencepH(in, ml), pH, 5e-5) << ml << " ml";
    }
}

} // namespace

TEST(AcidBaseCurve, DefaultsFollowTheProtonBalanceWithDilution)
{
    // Past the equivalence volume the excess base sets the pH: at 15 ml it is (15 * 25 - 25 * 13)
    // / 40 = 1.25 mM, which gives 14 + lg 0.00125 = 11.0969.
    expectCurve(AcidBaseInput{}, {{0, 2.5148}, {10, 5.1301}, {15, 11.0969}, {30, 11.8880}});
}

TEST(AcidBaseCurve, DefaultsRiseSteepestAtTheEquivalenceVolume)
{
    const TitrData curve = calculateTitration(AcidBaseInput{});
    int steepest = 1;
    // The slope is taken across both neighbours, so the first and last points are left out. On a
    // tie the earlier point stays.
    for (int p = 1; p < TitrationPoints - 1; ++p)
        if (curve.pH[p + 1] - curve.pH[p - 1] > curve.pH[steepest + 1] - curve.pH[steepest - 1])
            steepest = p;
    // 25 ml holding 3 mM strong and 10 mM weak acid needs 25 * 13 / 25 = 13 ml of 25 mM base.
    EXPECT_DOUBLE_EQ(curve.ml[steepest], 13.0);
}

TEST(AcidBaseCurve, WeakAcidAlone)
{
    AcidBaseInput in;
    // Without strong acid the equivalence moves to 10 ml. At 5 ml half the acid is neutralised, so
    // the pH lies close to the pKa of 4.76.
    in.H0 = 0;
    expectCurve(in, {{5, 4.7636}, {10, 8.3074}});
}

TEST(AcidBaseCurve, OtherSetUpsFollowTheProtonBalance)
{
    AcidBaseInput none;
    none.acidCount = 0;
    AcidBaseInput twoAcids;
    twoAcids.acidCount = 2;
    twoAcids.pKaCountA = 2;
    twoAcids.pkaA = {300, 900, 1400};
    twoAcids.pKaCountB = 3;
    twoAcids.pkaB = {215, 720, 1235};
    // Copied after both acids are filled in, so that only the titration type and H0 differ.
    AcidBaseInput withAcid = twoAcids;
    withAcid.titrationType = 1;
    withAcid.H0 = 2;
    AcidBaseInput acidTitrant;
    acidTitrant.Ht = -25;
    for (const AcidBaseInput& in : {none, twoAcids, withAcid, acidTitrant})
        expectCurve(in, {});
}

TEST(GasCurve, DefaultsLevelOffNearSixAsAnOpenSystem)
{
    // At 10 ml the bicarbonate is about 5 mM against a fixed 10^-1.47 M of dissolved acid: 6.35 +
    // lg(0.005 / 0.0339) = 5.519.
    expectCurve(GasInput{}, {{0, 2.5222}, {10, 5.5192}, {30, 5.9090}});
}

TEST(GasCurve, OtherSetUpsFollowTheProtonBalance)
{
    GasInput onepKa;
    onepKa.pKaCountA = 1;
    onepKa.B0 = 0.01;
    GasInput withB;
    withB.twoAcids = true;
    withB.pKaCountB = 2;
    withB.pkaB = {400, 1000, 1400};
    GasInput withAcid = withB;
    withAcid.titrationType = 1;
    for (const GasInput& in : {onepKa, withB, withAcid})
        expectCurve(in, {});
}

TEST(AcidBaseProblem, NoWeakAcidIsAStrongAcidStrongBaseTitration)
{
    AcidBaseInput in;
    in.acidCount = 0;
    const TutorProblem p = PrepairTutorMx(in);
    EXPECT_EQ(p.intHead(1, 1), 1);
    EXPECT_EQ(p.intHead(1, 2), 1);
    EXPECT_EQ(p.intHead(1, 3), 0);
    EXPECT_EQ(p.intHead(1, 4), 2);
    EXPECT_EQ(p.intHead(1, 7), 0);
    EXPECT_EQ(p.excluded(1, 1), 0);
    // The first index of species is the field, the second the row. Field 1 is the lg of the
    // formation constant and field 2 the proton count, so OH- is -14 and -1.
    const double rows[2][2] = {{0, 1}, {-14.0, -1}};
    for (int s = 1; s <= 2; ++s)
        for (int f = 1; f <= 2; ++f)
            EXPECT_EQ(p.species(f, s), rows[s - 1][f - 1]);
    EXPECT_EQ(p.species(3, 1), 0);
    // the two requests: (0, 0) added volume, (2, 1) lg[H+]
    EXPECT_EQ(p.output(1, 1), 2);
    EXPECT_EQ(p.output(2, 1), 0);
    EXPECT_EQ(p.output(1, 2), 0);
    EXPECT_EQ(p.output(2, 2), 0);
    EXPECT_EQ(p.output(1, 3), 2);
    EXPECT_EQ(p.output(2, 3), 1);
    // 150 steps of 0.2 ml and the starting point.
    EXPECT_EQ(p.points(1, 1), 151);
    EXPECT_EQ(p.points(1, 2), 0);
    EXPECT_EQ(p.varKind(1, 1), 5);
    EXPECT_EQ(p.varKind(1, 2), 0);
    // Volumes are in litres and concentrations in mol/l. Column 1 describes the vessel, column 4
    // the volume step and column 5 the burette, where base counts as negative protons.
    EXPECT_DOUBLE_EQ(p.conc(1, 1), 0.025);
    EXPECT_DOUBLE_EQ(p.conc(1, 4), 0.0002);
    EXPECT_DOUBLE_EQ(p.conc(2, 1), 0.003);
    EXPECT_DOUBLE_EQ(p.conc(2, 5), -0.025);
    EXPECT_EQ(p.conc(3, 1), 0);
}

TEST(AcidBaseProblem, ThreepKaFormsCarryTheirRunningSums)
{
    AcidBaseInput in;
    in.pKaCountA = 3;
    in.pkaA = {215, 720, 1235};
    const TutorProblem p = PrepairTutorMx(in);
    EXPECT_EQ(p.intHead(1, 1), 2);
    EXPECT_EQ(p.intHead(1, 4), 6);
    // Each form's constant adds up the pKa values passed so far: -2.15, then -2.15 - 7.20 = -9.35,
    // then -9.35 - 12.35 = -21.70.
    const double rows[6][3] = {{0, 1, 0},          {0, 0, 1},         {-14.0, -1, 0},
                               {-2.15, -1, 1},     {-9.35, -2, 1},    {-21.7, -3, 1}};
    for (int s = 1; s <= 6; ++s)
        for (int f = 1; f <= 3; ++f)
            EXPECT_NEAR(p.species(f, s), rows[s - 1][f - 1], 1e-12) << s << "," << f;
    EXPECT_EQ(p.varKind(1, 2), 5);
    EXPECT_DOUBLE_EQ(p.conc(3, 1), 0.01);
    EXPECT_EQ(p.conc(3, 5), 0);
}

TEST(AcidBaseProblem, TotalsOfHByTitrationType)
{
    AcidBaseInput type1;
    type1.titrationType = 1;
    type1.pKaCountA = 2;
    type1.H0 = 3;
    type1.B0 = 10;
    type1.Ht = 25;
    TutorProblem p = PrepairTutorMx(type1);
    // 3 mM of strong base and two protons missing from each of 10 mM acid: -(3 + 2 * 10) / 1000.
    EXPECT_DOUBLE_EQ(p.conc(2, 1), -0.023);
    EXPECT_DOUBLE_EQ(p.conc(2, 5), 0.025);

    AcidBaseInput acidTitrant;
    // A negative Ht turns the type 0 base into an acid, so the sign flips to +0.025.
    acidTitrant.Ht = -25;
    p = PrepairTutorMx(acidTitrant);
    EXPECT_DOUBLE_EQ(p.conc(2, 5), 0.025);

    // the type-1 vessel sum is taken in double precision, the other entries in single
    AcidBaseInput fine;
    // Values such as 0.1 and 25.1 differ between float and double, which lets the exact
    // comparisons below tell the two precisions apart. The expected sum has to keep its order of
    // operations.
    fine.titrationType = 1;
    fine.acidCount = 2;
    fine.pKaCountB = 3;
    fine.H0 = 0.1;
    fine.B0 = 0.1;
    fine.C0 = 0.1;
    fine.V0 = 25.1;
    fine.Ht = 0.3;
    p = PrepairTutorMx(fine);
    EXPECT_EQ(p.conc(2, 1), -(0.1 + 1 * 0.1 + 3 * 0.1) / 1000);
    EXPECT_EQ(p.conc(1, 1), double(25.1f) / 1000);
    EXPECT_EQ(p.conc(2, 5), double(0.3f) / 1000);
    EXPECT_EQ(p.conc(3, 1), double(0.1f) / 1000);
    EXPECT_EQ(p.conc(4, 1), double(0.1f) / 1000);
    EXPECT_EQ(p.conc(4, 5), 0);
    EXPECT_EQ(p.intHead(1, 4), 4 + 1 + 3);
}

TEST(AcidBaseProblem, SecondAcidIgnoredUnlessChosen)
{
    AcidBaseInput a;
    AcidBaseInput b = a;
    // acidCount stays at its default, so none of B's three changed inputs may reach any array.
    b.C0 = 77;
    b.pkaB = {100, 200, 300};
    b.pKaCountB = 3;
    EXPECT_TRUE(PrepairTutorMx(a) == PrepairTutorMx(b));
}

TEST(GasProblem, DissolvedAcidFromPartialPressureAndlgK)
{
    TutorProblem p = PrepairTutorMx(GasInput{});
    EXPECT_EQ(p.intHead(1, 1), 2);
    EXPECT_EQ(p.intHead(1, 4), 5);
    EXPECT_EQ(p.varKind(1, 1), 5);
    EXPECT_EQ(p.varKind(1, 2), 9);
    // Kind 9 takes the lg of the concentration, not the 0.01 style total of kind 5: lg 1 - 1.47 =
    // -1.47. A pressure of 0.01 lowers it by 2.
    EXPECT_DOUBLE_EQ(p.conc(3, 1), -1.47);
    EXPECT_EQ(p.conc(3, 5), 0);
    EXPECT_NEAR(p.species(1, 4), -6.35, 1e-12);
    EXPECT_NEAR(p.species(1, 5), -16.68, 1e-12);
    EXPECT_EQ(p.output(1, 1), 2);
    EXPECT_EQ(p.points(1, 1), 151);

    GasInput low;
    low.B0 = 0.01;
    EXPECT_NEAR(PrepairTutorMx(low).conc(3, 1), -3.47, 1e-12);
}

TEST(GasProblem, RowCountsAndTheStrongAcidTitrantVessel)
{
    GasInput one;
    one.pKaCountA = 1;
    EXPECT_EQ(PrepairTutorMx(one).intHead(1, 4), 4);
    one.twoAcids = true;
    one.pKaCountB = 3;
    TutorProblem p = PrepairTutorMx(one);
    EXPECT_EQ(p.intHead(1, 1), 3);
    // H+, OH- and the two acids make four rows, and the pKa values add 1 + 3.
    EXPECT_EQ(p.intHead(1, 4), 8);
    EXPECT_EQ(p.varKind(1, 3), 5);
    EXPECT_DOUBLE_EQ(p.conc(4, 1), 0.01);

    // The gas acid's pKa count must not alter the vessel's protons; only H0 and the second acid
    // enter the sum.
    for (int nA : {1, 2}) {
        GasInput type1;
        type1.titrationType = 1;
        type1.pKaCountA = nA;
        p = PrepairTutorMx(type1);
        EXPECT_DOUBLE_EQ(p.conc(2, 1), -0.003) << nA;
        EXPECT_DOUBLE_EQ(p.conc(2, 5), 0.025) << nA;
        type1.twoAcids = true;
        type1.pKaCountB = 2;
        EXPECT_DOUBLE_EQ(PrepairTutorMx(type1).conc(2, 1), -(3 + 2 * 10.0) / 1000) << nA;
    }
}

TEST(TitrationCurve, EntriesBeyondRangeGiveGapsNotACrash)
{
    struct Case {
        const char* name;
        AcidBaseInput in;
    };
    // 1e300 exceeds single precision and becomes infinite, so no point gets a value. The other
    // cases may give gaps, but a finite pH has to stay between -3 and 17.
    AcidBaseInput huge;
    huge.H0 = 1e300;
    AcidBaseInput noVolume;
    noVolume.V0 = 0;
    AcidBaseInput negativeVolume;
    negativeVolume.V0 = -5;
    AcidBaseInput nan;
    nan.B0 = std::nan("");
    for (const Case& c : {Case{"huge H0", huge}, Case{"V0 0", noVolume}, Case{"V0 -5", negativeVolume},
                          Case{"B0 NaN", nan}}) {
        const TitrData curve = calculateTitration(c.in);
        for (int p = 0; p < TitrationPoints; ++p)
            if (std::isfinite(curve.pH[p]))
                EXPECT_TRUE(curve.pH[p] > -3 && curve.pH[p] < 17) << c.name << " " << p;
    }
    EXPECT_EQ(calculateTitration(huge).pointsWithValues(), 0);

    GasInput noPressure;
    // A pressure of 0 has no finite logarithm; the calculation still has to return a curve, with
    // or without gaps.
    noPressure.B0 = 0;
    const TitrData curve = calculateTitration(noPressure);
    EXPECT_LE(curve.pointsWithValues(), TitrationPoints);
}
