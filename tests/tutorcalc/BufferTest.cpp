// The buffer calculator: its problem arrays, its pH against the proton balance and the caption.
#include "ProtonBalance.h"
#include "tutors/TutorProblems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tutorcalc;

namespace {

// Entries are in mM and pKa values in hundredths, so 476 stands for 4.76. The count of pKa values
// is left at its default of one, which makes the two 1400 entries fillers that take no part.
BufferInput oneAcid(double HA, double A, int pka = 476)
{
    BufferInput in;
    in.formsA = {HA, A, 0, 0};
    in.pkaA = {pka, 1400, 1400};
    return in;
}

// The mixture of the two-acid example: phosphate-like A (2.15, 7.20, 12.35) as H2A- and HA2-
// 10 mM each, B (9.25) as HB and B- 5 mM each, and 1 mM strong acid.
BufferInput twoAcidExample()
{
    BufferInput in;
    in.twoAcids = true;
    in.strongAcid = 1;
    in.pKaCountA = 3;
    in.pkaA = {215, 720, 1235};
    in.formsA = {0, 10, 10, 0};
    in.pKaCountB = 1;
    in.pkaB = {925, 1400, 1400};
    in.formsB = {5, 5, 0, 0};
    return in;
}

// The proton balance of a buffer mixture, built from the entries by the chemistry alone.
double referencepH(const BufferInput& in)
{
    // TH is kept in mM like the entries and turned into mol/l only in the return, while acid.T is
    // converted as it is summed. For the two-acid example TH = 1 - (1*10 + 2*10) - 1*5 = -34 mM,
    // passed on as -0.034.
    double TH = in.strongAcid - in.strongBase;
    std::vector<reference::Acid> acids;
    auto addAcid = [&](const std::array<int, 3>& pka, int count, const std::array<double, 4>& forms) {
        reference::Acid acid;
        for (int j = 0; j < count; ++j)
            acid.pKa.push_back(pka[j] / 100.0);
        // An acid with `count` pKa values has count + 1 forms, hence <= here and < in the loop
        // above. Entries past that are left out of both T and TH.
        for (int j = 0; j <= count; ++j) {
            acid.T += forms[j] / 1000;
            TH -= j * forms[j]; // form j has given off j protons
        }
        acids.push_back(acid);
    };
    addAcid(in.pkaA, in.pKaCountA, in.formsA);
    // B's entries may hold numbers while twoAcids is false, so they must not reach the balance.
    if (in.twoAcids)
        addAcid(in.pkaB, in.pKaCountB, in.formsB);
    return reference::pHFromProtonBalance(TH / 1000, acids);
}

} // namespace

TEST(BufferpH, MatchesTheProtonBalanceAndShowsTwoDecimals)
{
    BufferInput withAcid = oneAcid(10, 10);
    withAcid.strongAcid = 1;
    BufferInput phosphate;
    phosphate.pKaCountA = 3;
    phosphate.pkaA = {215, 720, 1235};
    phosphate.formsA = {0, 10, 10, 0};
    BufferInput base;
    base.strongBase = 10;

    struct Case {
        const char* name;
        BufferInput in;
        const char* caption;
    };
    // The captions can be checked by hand. With 1 mM strong acid HA becomes 11 and A- 9 mM, so the
    // pH is 4.76 + lg(9/11) = 4.67. For A- alone [OH-] is about 10^((-9.24 - 2)/2) = 10^-5.62,
    // which gives 8.38.
    const Case cases[] = {
        {"HA and A- 10 mM each", oneAcid(10, 10), "Resulting pH: 4.76"},
        {"with 1 mM strong acid", withAcid, "Resulting pH: 4.67"},
        {"A- alone", oneAcid(0, 10), "Resulting pH: 8.38"},
        {"HA alone 100 mM", oneAcid(100, 0), "Resulting pH: 2.88"},
        {"H2A- and HA2-", phosphate, "Resulting pH: 7.2"},
        {"every box 0", BufferInput{}, "Resulting pH: 7"},
        {"strong base alone", base, "Resulting pH: 12"},
        {"two weak acids", twoAcidExample(), "Resulting pH: 7.55"},
    };
    for (const Case& c : cases) {
        const double expected = referencepH(c.in);
        const BufferResult r = calculateBuffer(c.in);
        // A marker takes the place of the number in the caption, so it has to be empty before the
        // pH means anything.
        EXPECT_TRUE(r.marker.empty()) << c.name;
        EXPECT_NEAR(r.pH, expected, 1e-7) << c.name;
        EXPECT_EQ(pHCaption(r), c.caption) << c.name;
        // Formatting the reference pH as well ties the literal caption to the chemistry, not just
        // to what the calculator returns.
        EXPECT_EQ("Resulting pH: " + formatTwoDecimals(expected), c.caption) << c.name;
    }
}

TEST(BufferpH, FormsBeyondThepKaCountAndTheHiddenSecondAcidChangeNothing)
{
    BufferInput plain = oneAcid(10, 10);
    BufferInput extra = plain;
    extra.formsA[2] = 7;
    extra.formsA[3] = 9;
    extra.formsB = {3, 4, 5, 6};
    extra.pkaB = {300, 600, 900};
    // Equality is asked of the whole problem, so an unused entry may not leave a trace in any
    // array. Equal problems then allow the exact comparison of the pH below, without a tolerance.
    EXPECT_TRUE(PrepairTutorMx(plain) == PrepairTutorMx(extra));
    EXPECT_EQ(calculateBuffer(plain).pH, calculateBuffer(extra).pH);
}

TEST(BufferProblem, OneAcidOnepKa)
{
    const TutorProblem p = PrepairTutorMx(oneAcid(10, 10));
    // Indices start at 1. The component count is 2 here, H+ and A, and 3 with a second acid.
    // intHead(1, 4) counts the species rows: 2 components + OH- + A- = 4.
    EXPECT_EQ(p.intHead(1, 1), 2);
    EXPECT_EQ(p.intHead(1, 2), 1);
    EXPECT_EQ(p.intHead(1, 3), 0);
    EXPECT_EQ(p.intHead(1, 4), 4);
    EXPECT_EQ(p.intHead(1, 5), 0);
    EXPECT_EQ(p.intHead(1, 6), 0);
    EXPECT_EQ(p.intHead(1, 7), 0);
    EXPECT_EQ(p.realHead(1, 1), 298.15);
    EXPECT_EQ(p.realHead(1, 2), 78.54);
    for (int e = 1; e <= 4; ++e)
        EXPECT_EQ(p.diagram(1, e), 0);
    EXPECT_EQ(p.excluded(1, 1), 0);
    EXPECT_EQ(p.output(1, 1), 1);
    EXPECT_EQ(p.output(1, 2), 2);
    EXPECT_EQ(p.output(2, 2), 1);
    EXPECT_EQ(p.points(1, 1), 1);
    EXPECT_EQ(p.points(1, 2), 0);
    EXPECT_EQ(p.varKind(1, 1), 2);
    EXPECT_EQ(p.varKind(1, 2), 2);
    EXPECT_EQ(p.varKind(1, 3), 0);

    // rows: H+, A, OH-, A-; fields log beta, coefficient of H+, of A
    const double rows[4][3] = {{0, 1, 0}, {0, 0, 1}, {-14.0, -1, 0}, {-4.76, -1, 1}};
    // species takes the field first and the row second, the reverse of the literal table. In the
    // row of A-, -4.76, -1, 1 reads as A less one proton with lg beta = -pKa.
    for (int s = 1; s <= 4; ++s)
        for (int f = 1; f <= 3; ++f)
            EXPECT_DOUBLE_EQ(p.species(f, s), rows[s - 1][f - 1]) << s << "," << f;
    // The row after the last species has to stay 0.
    EXPECT_EQ(p.species(1, 5), 0);
    // Totals are in mol/l, with H+ counted from the fully protonated acid: 10 mM A- lacks 10 mM
    // protons, hence -0.01. The total of A is 10 + 10 mM = 0.02.
    EXPECT_DOUBLE_EQ(p.conc(2, 1), -0.01);
    EXPECT_DOUBLE_EQ(p.conc(3, 1), 0.02);
    EXPECT_EQ(p.conc(4, 1), 0);
    EXPECT_EQ(p.conc(1, 1), 0);
}

TEST(BufferProblem, TwoAcidsWithThreeAndOnepKa)
{
    const TutorProblem p = PrepairTutorMx(twoAcidExample());
    EXPECT_EQ(p.intHead(1, 1), 3);
    EXPECT_EQ(p.intHead(1, 4), 8);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(p.varKind(1, k), 2);
    // rows 1-3 the components, 4 OH-, 5-7 the forms of A, 8 the form of B
    const double rows[8][4] = {{0, 1, 0, 0},         {0, 0, 1, 0},       {0, 0, 0, 1},
                               {-14.0, -1, 0, 0},    {-2.15, -1, 1, 0},  {-9.35, -2, 1, 0},
                               {-21.7, -3, 1, 0},    {-9.25, -1, 0, 1}};
    // Each form's lg beta is minus the sum of the pKa values passed so far, and its H+ coefficient
    // the number of protons lost. The third form of A has 215 + 720 + 1235 = 2170, so -21.7 and
    // -3.
    for (int s = 1; s <= 8; ++s)
        for (int f = 1; f <= 4; ++f)
            EXPECT_DOUBLE_EQ(p.species(f, s), rows[s - 1][f - 1]) << s << "," << f;
    // integer sums first: 215 + 720 = 935 -> -9.35 exactly as the literal reads
    EXPECT_EQ(p.species(1, 6), -9.35);
    EXPECT_EQ(p.species(1, 7), -21.7);
    // H+ is 1 mM strong acid less 10 + 20 for the forms of A and 5 for B-, together -34 mM.
    EXPECT_DOUBLE_EQ(p.conc(2, 1), -0.034);
    EXPECT_DOUBLE_EQ(p.conc(3, 1), 0.02);
    EXPECT_DOUBLE_EQ(p.conc(4, 1), 0.01);
}

TEST(BufferProblem, StrongBaseAlone)
{
    // The acid entries stay at their default, which must add up to a total of 0 for the check of
    // conc(3, 1) to hold.
    BufferInput in;
    in.strongBase = 10;
    const TutorProblem p = PrepairTutorMx(in);
    EXPECT_DOUBLE_EQ(p.conc(2, 1), -0.01);
    EXPECT_EQ(p.conc(3, 1), 0);
}

TEST(BufferCaption, TwoDecimalsHalvesToEvenWithoutTrailingZeros)
{
    struct Case {
        double pH;
        const char* text;
    };
    // 4.125 and 4.375 are exact in binary and so true ties: 412.5 goes to the even 412 and 437.5
    // to the even 438. A value that rounds to zero from below must lose its minus sign, as -0.004
    // shows.
    const Case cases[] = {
        {4.756, "4.76"}, {7.1, "7.1"},     {7.0, "7"},      {7.2, "7.2"},     {12.0, "12"},
        {4.125, "4.12"}, {4.375, "4.38"},  {2.999, "3"},    {0.004, "0"},     {-0.004, "0"},
        {-1.5, "-1.5"},  {14.0, "14"},     {10.10, "10.1"}, {0.05, "0.05"},   {8.3849, "8.38"},
        {1e20, "1E+20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatTwoDecimals(c.pH), c.text) << c.pH;
}

TEST(BufferCaption, MarkersStandInsteadOfTheNumber)
{
    EXPECT_EQ(pHCaption(BufferResult{4.756, ""}), "Resulting pH: 4.76");
    // The marker alone decides the text; the NaN beside it must not be formatted.
    for (const char* marker : {"Err.2", "Err.3", "NaN"})
        EXPECT_EQ(pHCaption(BufferResult{std::nan(""), marker}), std::string("Resulting pH: ") + marker);
}

TEST(BufferpH, HugeEntriesGiveADefinedResult)
{
    // Sums of such entries can leave the range of a double, so no particular pH is expected. What
    // must hold is a caption with its usual beginning, and a NaN pH whenever a marker is set.
    BufferInput in = oneAcid(1e300, 1e300);
    in.strongAcid = 1e300;
    const BufferResult r = calculateBuffer(in);
    EXPECT_EQ(pHCaption(r).rfind("Resulting pH: ", 0), 0u);
    if (!r.marker.empty())
        EXPECT_TRUE(std::isnan(r.pH));
}
