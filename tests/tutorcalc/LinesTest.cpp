// The lg C-pH lines of the three diagrams: closed forms, worked examples, the two-term bounds.
#include "ProtonBalance.h"
#include "tutors/TutorLines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tutorcalc;

namespace {

// The largest lead the drawn lines may have over the exact ones, for acids with two and three pKa
// values.
const double lg2 = std::log10(2.0);
const double lg3 = std::log10(3.0);

// The total in mM is entered as two equal halves, because the buffer input takes forms and not a
// total. The lines are then compared with lg(total / 1000).
BufferInput bufferAcid(double total, std::array<int, 3> pka, int count)
{
    BufferInput in;
    in.formsA = {total / 2, total / 2, 0, 0};
    in.pKaCountA = count;
    in.pkaA = pka;
    return in;
}

// Here the total goes in directly as B0, in mM; the number of acids stays at its default of one.
AcidBaseInput acidBaseAcid(double B0, std::array<int, 3> pka, int count)
{
    AcidBaseInput in;
    in.B0 = B0;
    in.pkaA = pka;
    in.pKaCountA = count;
    return in;
}

// A table whose every cell holds `v`, to see which columns a call leaves alone.
template <class Table>
Table filled(float v)
{
    Table t;
    for (int r = 0; r < Table::rows; ++r)
        for (int c = Table::firstColumn; c <= Table::lastColumn; ++c)
            t(r, c) = v;
    return t;
}

} // namespace

TEST(BufferLines, OnepKaLinesAreExactAndMatchTheWorkedValues)
{
    const BufferLines lines = CalcLogDia(bufferAcid(20, {476, 1400, 1400}, 1), 4.76);
    struct Row {
        int row;
        double HA, A;
    };
    // A row is 20 times the pH. Row 95 is pH 4.75, where HA = lg 0.02 - lg(1 + 10^-0.01) = -1.6990
    // - 0.2961 = -1.9950.
    for (Row r : {Row{0, -1.6990, -6.4590}, Row{95, -1.9950, -2.0050}, Row{96, -2.0205, -1.9805},
                  Row{140, -3.9415, -1.7015}, Row{280, -10.9390, -1.6990}}) {
        EXPECT_NEAR(lines(r.row, 3), r.HA, 5e-5) << r.row;
        EXPECT_NEAR(lines(r.row, 4), r.A, 5e-5) << r.row;
    }
    const double L = std::log10(0.02);
    for (int r = 0; r <= 280; ++r) {
        // With one pKa there are only two forms, so two terms are the whole sum and the line must
        // agree with the exact value, apart from float rounding.
        EXPECT_NEAR(lines(r, 3), reference::exactLine(L, {4.76}, 0, r / 20.0), 1e-5) << r;
        EXPECT_NEAR(lines(r, 4), reference::exactLine(L, {4.76}, 1, r / 20.0), 1e-5) << r;
        // Columns of forms the acid does not have are set to -100 and not left as they were, which
        // takes them out of the drawing.
        EXPECT_EQ(lines(r, 5), -100.0f);
        EXPECT_EQ(lines(r, 6), -100.0f);
        EXPECT_FLOAT_EQ(lines(r, 0), float(-r / 20.0));
        EXPECT_FLOAT_EQ(lines(r, 1), float(r / 20.0 - 14));
    }
    EXPECT_EQ(lines(0, 0), 0.0f);
    EXPECT_EQ(lines(280, 0), -14.0f);
    EXPECT_EQ(lines(0, 1), -14.0f);
    EXPECT_EQ(lines(280, 1), 0.0f);
}

TEST(BufferLines, TwopKaAtAStepLieLg2AboveTheFormTwoStepsAway)
{
    const BufferLines lines = CalcLogDia(bufferAcid(10, {400, 900, 1400}, 2), 7);
    EXPECT_NEAR(lines(80, 3), -2.3010, 5e-5);
    EXPECT_NEAR(lines(80, 4), -2.3010, 5e-5);
    EXPECT_NEAR(lines(80, 5), -7.0000, 5e-5);
    // At pH 4 the forms 0 and 1 are equal, and the exact sum counts both: -2 + lg(1E-5 / 2) =
    // -7.3010. The line has only one of them in its sum and gives -7.0000.
    EXPECT_NEAR(lines(80, 5) - reference::exactLine(-2, {4, 9}, 2, 4.0), lg2, 1e-4);
    // pH 6.5 lies midway between the two pKa values, so the outer forms are equal there. Leaving
    // one of them out changes little: -4.5014 against an exact -4.5027.
    EXPECT_NEAR(lines(130, 3), -4.5014, 5e-5);
    EXPECT_NEAR(lines(130, 4), -2.0014, 5e-5);
    EXPECT_NEAR(lines(130, 5), -4.5014, 5e-5);
    for (int r = 0; r <= 280; ++r)
        EXPECT_EQ(lines(r, 6), -100.0f);
}

TEST(BufferLines, ATotalOfZeroGivesTheNotDrawnLines)
{
    const BufferLines lines = CalcLogDia(bufferAcid(0, {476, 1400, 1400}, 1), 7);
    // A total of 0 is drawn as lg -100 instead of minus infinity, and the form's own term is still
    // added: at pH 0 A- is at -100 - 4.76.
    EXPECT_NEAR(lines(0, 3), -100.0, 1e-4);
    EXPECT_NEAR(lines(0, 4), -104.76, 1e-4);
    for (int r = 0; r <= 280; ++r)
        for (int c = 3; c <= 6; ++c)
            EXPECT_LE(lines(r, c), -100.0f + 1e-4f);
}

TEST(BufferLines, MarkerStepsDownAtTheResultingpH)
{
    struct Case {
        double pH;
        int firstDown; // first row holding -10
    };
    // The marker drops at the first row whose pH is not below the result: 7.01 lies between rows
    // 140 and 141 and so gives 141. A pH of 14.5 lies past the last row, so the column stays at 10
    // throughout. NaN must behave like a pH already reached and give -10 from row 0.
    for (Case c : {Case{7.0, 140}, Case{7.01, 141}, Case{14.5, 281}, Case{0.0, 0}, Case{-1, 0},
                   Case{std::nan(""), 0}}) {
        const BufferLines lines = CalcLogDia(BufferInput{}, c.pH);
        for (int r = 0; r <= 280; ++r)
            EXPECT_EQ(lines(r, 2), r < c.firstDown ? 10.0f : -10.0f) << c.pH << " row " << r;
    }
}

TEST(BufferLines, SecondAcidColumnsOnlyWithTwoAcids)
{
    BufferInput one = bufferAcid(20, {476, 1400, 1400}, 1);
    // B's forms are filled in but twoAcids stays false, so the kept columns show that the switch
    // decides and not the entries.
    one.formsB = {5, 5, 0, 0};
    const BufferLines kept = CalcLogDia(one, 4.76, filled<BufferLines>(42));
    BufferInput two = one;
    two.twoAcids = true;
    two.pKaCountB = 2;
    two.pkaB = {300, 800, 1400};
    const BufferLines written = CalcLogDia(two, 4.76, filled<BufferLines>(42));
    for (int r = 0; r <= 280; ++r)
        for (int c = 7; c <= 10; ++c) {
            EXPECT_EQ(kept(r, c), 42.0f);
            // B totals 5 + 5 = 10 mM, lg -2. With two pKa values column 10 belongs to no form and
            // is written as -100, unlike the 42 it keeps when the acid is not chosen.
            const double expected = c == 10 ? -100.0 : reference::exactLine(-2, {3, 8}, c - 7, r / 20.0);
            EXPECT_GE(written(r, c), expected - 1e-5);
            EXPECT_LT(written(r, c), expected + lg2 + 1e-5);
        }
}

TEST(AcidBaseLines, StrongAcidOrBaseLineIndependentOfSign)
{
    for (double H0 : {3.0, -3.0, 0.0}) {
        AcidBaseInput in;
        in.H0 = H0;
        for (int type : {0, 1}) {
            in.titrationType = type;
            const AcidBaseLines lines = CalcLogDia(in);
            // The line is lg(|H0| / 1000), so 3 and -3 both give -2.52288. Zero needs its own
            // case, since it has no logarithm.
            for (int i = 0; i <= 140; ++i)
                EXPECT_NEAR(lines(i, 2), H0 == 0 ? -100.0 : -2.52288, 1e-5) << H0;
        }
    }
}

TEST(AcidBaseLines, ColumnsOfAcidsNotChosenAreKept)
{
    AcidBaseInput none;
    none.acidCount = 0;
    const AcidBaseLines noAcid = CalcLogDia(none, filled<AcidBaseLines>(42));
    const AcidBaseLines oneAcid = CalcLogDia(AcidBaseInput{}, filled<AcidBaseLines>(42));
    for (int i = 0; i <= 140; ++i) {
        EXPECT_NEAR(noAcid(i, 0), -i / 10.0, 1e-6);
        EXPECT_NEAR(noAcid(i, 1), i / 10.0 - 14, 1e-6);
        // Two kinds of unused columns must be told apart: those of an acid not chosen keep their
        // old contents, while the spare forms of a chosen acid, columns 5 and 6 below, are
        // overwritten with -100.
        for (int c = 3; c <= 10; ++c)
            EXPECT_EQ(noAcid(i, c), 42.0f);
        for (int c = 7; c <= 10; ++c)
            EXPECT_EQ(oneAcid(i, c), 42.0f);
        EXPECT_EQ(oneAcid(i, 5), -100.0f);
        EXPECT_EQ(oneAcid(i, 6), -100.0f);
    }
    EXPECT_FLOAT_EQ(noAcid(70, 0), -7.0f);
    EXPECT_FLOAT_EQ(noAcid(70, 1), -7.0f);
}

TEST(AcidBaseLines, WorkedValues)
{
    const AcidBaseLines at5 = CalcLogDia(acidBaseAcid(10, {500, 1400, 1400}, 1));
    // At pH = pKa both forms hold half of the total: -2 - lg 2 = -2.30103.
    EXPECT_NEAR(at5(50, 3), -2.30103, 1e-5);
    EXPECT_NEAR(at5(50, 4), -2.30103, 1e-5);

    const AcidBaseLines at476 = CalcLogDia(acidBaseAcid(10, {476, 1400, 1400}, 1));
    // Row 48 is pH 4.8, 0.04 above the pKa: HA is at -2 - lg(1 + 10^0.04) and A- at -2 - lg(1 +
    // 10^-0.04).
    EXPECT_NEAR(at476(48, 3), -2.32149, 1e-5);
    EXPECT_NEAR(at476(48, 4), -2.28149, 1e-5);

    const AcidBaseLines two = CalcLogDia(acidBaseAcid(10, {400, 1000, 1400}, 2));
    // The reference line after this one shows the exact value, lg 2 lower, because forms 0 and 1
    // are equally large at pH 4.
    EXPECT_NEAR(two(40, 5), -8.0, 1e-5);
    EXPECT_NEAR(reference::exactLine(-2, {4, 10}, 2, 4.0), -8.30103, 1e-5);

    const AcidBaseLines zero = CalcLogDia(acidBaseAcid(0, {400, 1000, 1400}, 2));
    for (int i = 0; i <= 140; ++i)
        for (int c = 3; c <= 6; ++c)
            EXPECT_LE(zero(i, c), -100.0f + 1e-4f);

    AcidBaseInput noB;
    noB.acidCount = 2;
    noB.C0 = 0;
    const AcidBaseLines zeroB = CalcLogDia(noB);
    for (int i = 0; i <= 140; ++i)
        for (int c = 7; c <= 10; ++c)
            EXPECT_LE(zeroB(i, c), -100.0f + 1e-4f);
}

// Every species line of all three diagrams against the exact closed-system value: at or
// above it, equal with one pKa, within lg 2 with two and lg 3 with three; continuous (no
// line moves faster than 3 lg units per pH unit, the slope of a form three steps away).
TEST(TwoTermLines, BoundsAndContinuityForAscendingpKa)
{
    struct Set {
        std::array<int, 3> pka;
        int count;
    };
    // The sets cover the ends of the bars, pKa values far apart, nearly equal and all equal. They
    // have to be ascending, as the calculators' bars keep them; the bounds are checked for that
    // order only.
    const Set sets[] = {{{476, 1400, 1400}, 1}, {{0, 1400, 1400}, 1},    {{400, 900, 1400}, 2},
                        {{400, 1000, 1400}, 2}, {{700, 710, 1400}, 2},   {{215, 720, 1235}, 3},
                        {{500, 500, 500}, 3},   {{1400, 1400, 1400}, 3}, {{100, 200, 1300}, 3}};
    for (const Set& s : sets) {
        std::vector<double> pKa;
        for (int j = 0; j < s.count; ++j)
            pKa.push_back(s.pka[j] / 100.0);
        // The added 1E-5 allows for the tables holding floats while the reference is a double.
        const double bound = s.count == 1 ? 1e-5 : s.count == 2 ? lg2 + 1e-5 : lg3 + 1e-5;

        const BufferLines buffer = CalcLogDia(bufferAcid(10, s.pka, s.count), 7);
        // The first acid gets a total of 0 and the set goes to the second one, so the buffer run
        // covers the columns of A and the other two diagrams those of B.
        AcidBaseInput ab = acidBaseAcid(0, {476, 1400, 1400}, 1);
        ab.acidCount = 2;
        ab.C0 = 10;
        ab.pkaB = s.pka;
        ab.pKaCountB = s.count;
        const AcidBaseLines acidBase = CalcLogDia(ab);
        GasInput gas;
        gas.twoAcids = true;
        gas.C0 = 10;
        gas.pkaB = s.pka;
        gas.pKaCountB = s.count;
        const GasLines gasLines = CalcLogDia(gas);

        for (int form = 0; form <= s.count; ++form) {
            auto check = [&](const char* which, double line, double pH, double previous, double step) {
                const double exact = reference::exactLine(-2, pKa, form, pH);
                EXPECT_GE(line, exact - 1e-5) << which << " set " << s.pka[0] << " form " << form << " pH " << pH;
                EXPECT_LT(line - exact, bound) << which << " set " << s.pka[0] << " form " << form << " pH " << pH;
                // The first row has no predecessor and passes NaN. For the others the limit is
                // three times the pH step, 0.15 for the buffer table and 0.3 for the other two,
                // which would expose a jump where the formula changes from one pH range to the
                // next.
                if (!std::isnan(previous))
                    EXPECT_LE(std::fabs(line - previous), 3 * step + 1e-4) << which << " pH " << pH;
            };
            for (int r = 0; r <= 280; ++r)
                check("buffer", buffer(r, 3 + form), r / 20.0, r ? buffer(r - 1, 3 + form) : std::nan(""), 0.05);
            for (int i = 0; i <= 140; ++i) {
                check("acid/base", acidBase(i, 7 + form), i / 10.0, i ? acidBase(i - 1, 7 + form) : std::nan(""), 0.1);
                check("gas", gasLines(i, 8 + form), i / 10.0, i ? gasLines(i - 1, 8 + form) : std::nan(""), 0.1);
            }
        }
        // These loops start at the first form the set does not have; for a set with three pKa
        // values they do not run.
        for (int form = s.count + 1; form <= 3; ++form)
            for (int i = 0; i <= 140; ++i) {
                EXPECT_EQ(acidBase(i, 7 + form), -100.0f);
                EXPECT_EQ(gasLines(i, 8 + form), -100.0f);
            }
    }
}

TEST(GasLines, OpenSystemLinesOfTheDefaults)
{
    // Starting from a filled table shows which columns the defaults leave alone: column 7, and 8
    // to 11 as long as there is no second acid.
    const GasLines lines = CalcLogDia(GasInput{}, filled<GasLines>(42));
    for (int i = 0; i <= 140; ++i) {
        const double x = i / 10.0;
        EXPECT_FLOAT_EQ(lines(i, 1), float(-x));
        EXPECT_FLOAT_EQ(lines(i, 2), float(x - 14));
        EXPECT_NEAR(lines(i, 3), -2.5229, 5e-5);
        // The gas holds H2A at a fixed concentration, so this line is level. Each proton given off
        // adds one pH and subtracts one more pKa: 6.35, then 6.35 + 10.33 = 16.68.
        EXPECT_NEAR(lines(i, 4), -1.47, 1e-5);
        EXPECT_NEAR(lines(i, 5), -1.47 + x - 6.35, 1e-5);
        EXPECT_NEAR(lines(i, 6), -1.47 + 2 * x - 16.68, 1e-5);
        EXPECT_EQ(lines(i, 7), 42.0f);
        for (int c = 8; c <= 11; ++c)
            EXPECT_EQ(lines(i, c), 42.0f);
    }
    // The open-system lines are the exact ones: [H2A] fixed, each step one pKa further.
    const double dissolved = -1.47;
    for (int i = 0; i <= 140; i += 7) {
        const double x = i / 10.0;
        const std::vector<double> tau = reference::formShares({6.35, 10.33}, x);
        for (int j = 0; j <= 2; ++j)
            EXPECT_NEAR(lines(i, 4 + j), dissolved + std::log10(tau[j]), 1e-4) << x;
    }
}

TEST(GasLines, EdgeCases)
{
    GasInput in;
    in.H0 = -3;
    in.pKaCountA = 1;
    GasLines lines = CalcLogDia(in);
    for (int i = 0; i <= 140; ++i) {
        // The initial line uses the size of H0 only, so -3 gives the same height as 3.
        EXPECT_NEAR(lines(i, 3), -2.5229, 5e-5);
        // With one pKa the acid has no third form, so column 6 is set to -100.
        EXPECT_EQ(lines(i, 6), -100.0f);
    }
    in.H0 = 0;
    EXPECT_EQ(CalcLogDia(in)(70, 3), -100.0f);

    GasInput b;
    b.twoAcids = true;
    b.C0 = 1;
    b.pkaB = {710, 1400, 1400};
    lines = CalcLogDia(b);
    // Row 71 is pH 7.1, the pKa of B, so 1 mM is split in halves: -3 - lg 2.
    EXPECT_NEAR(lines(71, 8), -3.30103, 1e-5);
    EXPECT_NEAR(lines(71, 9), -3.30103, 1e-5);
    EXPECT_EQ(lines(71, 10), -100.0f);
    EXPECT_EQ(lines(71, 11), -100.0f);

    b.pKaCountB = 2;
    b.pkaB = {400, 1000, 1400};
    lines = CalcLogDia(b);
    // At pH 10 the line counts form 0 against one form only, 1 + 1E6. The exact sum also holds
    // form 2, as large as form 1 there, which puts the exact value lg 2 lower.
    EXPECT_NEAR(lines(100, 8), -3 - std::log10(1 + 1e6), 1e-5);
    EXPECT_NEAR(lines(100, 8) - reference::exactLine(-3, {4, 10}, 0, 10), lg2, 1e-4);

    b.C0 = 0;
    lines = CalcLogDia(b);
    for (int i = 0; i <= 140; ++i)
        for (int c = 8; c <= 11; ++c)
            EXPECT_LE(lines(i, c), -100.0f + 1e-4f);

    // A partial pressure of 0 holds no dissolved acid: its lines are not drawn.
    GasInput none;
    none.B0 = 0;
    lines = CalcLogDia(none);
    for (int c = 4; c <= 6; ++c)
        EXPECT_EQ(lines(70, c), -100.0f);
}
