// The calculator windows' rules without widgets: the pKa ordering, the chart sizes, and what
// each log C-pH diagram puts into its chart.
#include "tutors/TutorCharts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tutorcalc;

namespace {

using Bars = std::array<int, 3>;

// Plays one bar being dragged: the new value is stored first, and orderPka then gets the array,
// possibly out of order, with the index of the bar that moved. `count` is the number of bars in
// use.
Bars moved(Bars bars, int bar, int value, int count = 3)
{
    bars[std::size_t(bar)] = value;
    return orderPka(bars, bar, count);
}

// Finds a label by its slot number, which is not its position in the list. A missing slot throws
// and so fails the test. The reference points into `plan` and ends its use when the plan is
// assigned anew.
const LabelPlacement& slot(const DiagramPlan& plan, int n)
{
    for (const LabelPlacement& l : plan.labels)
        if (l.slot == n)
            return l;
    throw std::out_of_range("no such label slot");
}

} // namespace

TEST(PkaOrder, EveryMoveOfTheTableKeepsTheBarsAscending)
{
    struct Case {
        Bars start;
        int bar, value;
        Bars expected;
    };
    // A neighbour moves only when it is passed, and then stands 1 beyond the moved bar: 0 to 600
    // pushes 500 to 601 and leaves 900. The moved bar itself gives way where the lower ones would
    // fall below 0, so bar 2 set to 1 ends at 2 over 0 and 1. At the upper end the bars may be
    // equal at 1400.
    const Case cases[] = {
        {{476, 1400, 1400}, 0, 1400, {1400, 1400, 1400}}, // defaults: nothing else moves
        {{200, 500, 900}, 0, 600, {600, 601, 900}},
        {{200, 500, 900}, 1, 150, {149, 150, 900}},
        {{200, 500, 900}, 1, 950, {200, 950, 951}},
        {{200, 500, 900}, 1, 0, {0, 1, 900}},
        {{200, 500, 900}, 2, 400, {200, 399, 400}},
        {{200, 500, 900}, 2, 190, {188, 189, 190}},
        {{200, 500, 900}, 2, 1, {0, 1, 2}},
        {{200, 500, 600}, 0, 600, {600, 601, 602}},
        {{200, 500, 900}, 0, 1400, {1400, 1400, 1400}},
        {{1400, 1400, 1400}, 2, 1300, {1298, 1299, 1300}},
        {{1400, 1400, 1400}, 1, 1000, {999, 1000, 1400}},
        {{200, 500, 900}, 1, 1400, {200, 1400, 1400}},
        // From 1399 the rule would ask for 1401: held at the end of the bars.
        {{200, 500, 900}, 0, 1399, {1399, 1400, 1400}},
        {{200, 500, 900}, 0, 300, {300, 500, 900}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved(c.start, c.bar, c.value), c.expected)
            << c.start[0] << " " << c.start[1] << " " << c.start[2] << " bar " << c.bar << " to " << c.value;
}

TEST(PkaOrder, TheVolatileAcidHasTwoBars)
{
    // The 7 in the third place lies below the other two on purpose: with a count of 2 it must be
    // neither ordered nor changed.
    EXPECT_EQ(moved({635, 1033, 7}, 1, 1400, 2), (Bars{635, 1400, 7}));
    EXPECT_EQ(moved({635, 1033, 7}, 1, 500, 2), (Bars{499, 500, 7}));
    EXPECT_EQ(moved({635, 1033, 7}, 0, 1200, 2), (Bars{1200, 1201, 7}));
    EXPECT_EQ(moved({635, 1033, 7}, 0, 1400, 2), (Bars{1400, 1400, 7}));
    EXPECT_EQ(moved({635, 1033, 7}, 1, 0, 2), (Bars{0, 1, 7}));
}

TEST(PkaOrder, ValueLabels)
{
    EXPECT_EQ(pKaLabel(0), "pKa: 0.00");
    EXPECT_EQ(pKaLabel(5), "pKa: 0.05");
    EXPECT_EQ(pKaLabel(476), "pKa: 4.76");
    EXPECT_EQ(pKaLabel(1030), "pKa: 10.30");
    EXPECT_EQ(pKaLabel(1400), "pKa: 14.00");
    // The buffer window drops trailing zeros where the other label keeps two decimals: 710 gives
    // 7.1 here and would give 7.10 there.
    EXPECT_EQ(bufferpKaLabel(476), "pKa: 4.76");
    EXPECT_EQ(bufferpKaLabel(710), "pKa: 7.1");
    EXPECT_EQ(bufferpKaLabel(1400), "pKa: 14");
    EXPECT_EQ(bufferpKaLabel(0), "pKa: 0");
    EXPECT_EQ(lgKLabel(-147), "lg K: -1.47");
    // Between -99 and -1 the whole part is 0 and carries no sign, so the minus has to come from
    // the value itself.
    EXPECT_EQ(lgKLabel(-5), "lg K: -0.05");
    EXPECT_EQ(lgKLabel(0), "lg K: 0.00");
    EXPECT_EQ(lgKLabel(700), "lg K: 7.00");
    EXPECT_EQ(lgKLabel(-700), "lg K: -7.00");
}

TEST(ChartSizes, TitrationWindowsByWidthOrByHeight)
{
    // The expected widths follow window width - 5325, here 10380 - 5325 = 5055.
    const TitrationChartSizes design = titrationChartSizes(10380, 7725);
    EXPECT_FLOAT_EQ(design.pHWidth, 5055);
    EXPECT_FLOAT_EQ(design.pHHeight, 3105);
    EXPECT_FLOAT_EQ(design.titrationWidth, 5055);
    EXPECT_FLOAT_EQ(design.titrationHeight, 3315);
    EXPECT_FLOAT_EQ(design.pHTop, 3810);

    // Extra height alone changes nothing, since the width still limits the charts.
    const TitrationChartSizes tall = titrationChartSizes(10380, 9000);
    EXPECT_TRUE(tall.byWidth);
    EXPECT_FLOAT_EQ(tall.pHWidth, 5055);
    EXPECT_FLOAT_EQ(tall.titrationHeight, 3315);

    // By the width the pH chart would be 12000 - 5325 = 6675 wide and about 4100 high, more than
    // the height allows. By the height each chart gets half of the added 9000 - 7725 = 1275, so
    // 3105 + 637.5 = 3742.5, and the width follows in the ratio 5055 : 3105.
    const TitrationChartSizes wide = titrationChartSizes(12000, 9000);
    EXPECT_FALSE(wide.byWidth);
    EXPECT_FLOAT_EQ(wide.pHHeight, 3742.5f);
    EXPECT_NEAR(wide.pHWidth, 6092.86, 0.01);
    EXPECT_FLOAT_EQ(wide.titrationHeight, 3952.5f);
    EXPECT_FLOAT_EQ(wide.titrationWidth, wide.pHWidth);
    EXPECT_FLOAT_EQ(wide.pHTop, 4447.5f);
}

TEST(ChartSizes, AtThePrintingSizeBothTitrationChartsEndInsideTheWindow)
{
    // By the width the lower chart would end at about 13106 twips, below the page.
    const TitrationChartSizes print = titrationChartSizes(15255, 12000);
    EXPECT_FALSE(print.byWidth);
    EXPECT_LE(print.pHTop + print.pHHeight, 12000);
    // Half of the added 12000 - 7725 = 4275 goes to each chart: 3105 + 2137.5 and 3315 + 2137.5.
    EXPECT_FLOAT_EQ(print.pHHeight, 5242.5f);
    EXPECT_FLOAT_EQ(print.titrationHeight, 5452.5f);
}

TEST(ChartSizes, BufferWindow)
{
    const BufferChartSizes design = bufferChartSizes(10380, 6750);
    EXPECT_FLOAT_EQ(design.pHWidth, 5055);
    EXPECT_FLOAT_EQ(design.pHHeight, 3885);
    EXPECT_FLOAT_EQ(design.labelTop, 4620);
    // The height follows the width in the design ratio, 9930 * 3885 / 5055 = 7632, and the label
    // stands 735 below that height, as it does at the design size.
    const BufferChartSizes print = bufferChartSizes(15255, 12000);
    EXPECT_FLOAT_EQ(print.pHWidth, 9930);
    EXPECT_NEAR(print.pHHeight, 7632, 1);
    EXPECT_NEAR(print.labelTop, 8367, 1);
    // A window lower than the design height keeps the design sizes, however wide it is.
    const BufferChartSizes low = bufferChartSizes(12000, 6645);
    EXPECT_FLOAT_EQ(low.pHHeight, 3885);
    EXPECT_FLOAT_EQ(low.pHWidth, 5055);
}

TEST(Diagrams, SpeciesNamesStandBesideTheAcidsPlateau)
{
    // Totals come in mM: 10 mM is lg 0.01 = -2, and the name stands 0.3 above it.
    EXPECT_NEAR(speciesLabelHeight(10), -1.7, 1e-12);
    EXPECT_NEAR(speciesLabelHeight(500), std::log10(0.5) - 0.3, 1e-12);
    // Just at or below lg -0.5 the names go above the plateau, just above it below.
    EXPECT_NEAR(speciesLabelHeight(316), std::log10(0.316) + 0.3, 1e-12);
    EXPECT_NEAR(speciesLabelHeight(317), std::log10(0.317) - 0.3, 1e-12);
    // A total of 0 or less has no logarithm, so a fixed height is returned for it.
    EXPECT_EQ(speciesLabelHeight(0), -10);
    EXPECT_EQ(speciesLabelHeight(-1), -10);
}

TEST(Diagrams, BufferSeriesAndNames)
{
    BufferInput in;
    in.formsA = {10, 10, 0, 0};
    const BufferLines lines = CalcLogDia(in, 4.76);
    DiagramPlan plan = bufferDiagram(in, lines);
    // Five series: H+, OH-, the pH marker and the two forms of the acid. Each has 281 points, pH 0
    // to 14 in steps of 0.05.
    ASSERT_EQ(plan.y.size(), 5u);
    EXPECT_EQ(plan.y[3].size(), 281u);
    EXPECT_EQ(plan.y[4][96], double(lines(96, 4)));
    EXPECT_EQ(slot(plan, 4).text, "A-");
    // A name is centred over the range where its form prevails: A- between 4.76 and 14 at 9.38, HA
    // between 0 and 4.76 at 2.38.
    EXPECT_NEAR(slot(plan, 4).x, 9.38, 1e-12);
    EXPECT_NEAR(slot(plan, 5).x, 2.38, 1e-12);
    EXPECT_NEAR(slot(plan, 5).y, std::log10(0.02) + 0.3, 1e-12); // total 20 mM
    EXPECT_TRUE(slot(plan, 6).hidden);
    EXPECT_TRUE(slot(plan, 11).hidden);

    // Two acids, three pKa each: every style slot in use; B's series from column 7 on.
    in.twoAcids = true;
    in.pKaCountA = in.pKaCountB = 3;
    in.pkaA = {215, 720, 1235};
    in.pkaB = {300, 600, 900};
    in.formsB = {5, 5, 0, 0};
    const BufferLines three = CalcLogDia(in, 7);
    plan = bufferDiagram(in, three);
    // 3 common series and 4 forms for each acid. Series and table column have the same number
    // here, unlike in the gas diagram.
    ASSERT_EQ(plan.y.size(), 11u);
    EXPECT_EQ(plan.y[7][100], double(three(100, 7)));
    // Slots count up from the form without protons: 4 to 7 for A and 8 to 11 for B. Slot 10 is
    // therefore the form of B between pKa 3.00 and 6.00, centred at 4.5.
    EXPECT_EQ(slot(plan, 6).text, "H2A -");
    EXPECT_EQ(slot(plan, 5).text, "HA 2-");
    EXPECT_EQ(slot(plan, 11).text, "H3B");
    EXPECT_NEAR(slot(plan, 10).x, 4.5, 1e-12);
}

TEST(Diagrams, AcidBaseSeriesInitialLineAndNames)
{
    AcidBaseInput in; // defaults: one acid, pKa 4.76, 10 mM, strong acid 3 mM
    DiagramPlan plan = acidBaseDiagram(in, CalcLogDia(in));
    EXPECT_EQ(plan.y.size(), 5u);
    EXPECT_EQ(plan.initLineType, 1);
    EXPECT_EQ(slot(plan, 4).text, "A-");
    EXPECT_NEAR(slot(plan, 4).y, -1.7, 1e-12);

    in.acidCount = 0;
    plan = acidBaseDiagram(in, CalcLogDia(in));
    // Only H+, OH- and the initial line are left without an acid, and every name slot of both
    // acids must be hidden.
    EXPECT_EQ(plan.y.size(), 3u);
    for (int s = 4; s <= 11; ++s)
        EXPECT_TRUE(slot(plan, s).hidden) << s;

    in.acidCount = 2;
    plan = acidBaseDiagram(in, CalcLogDia(in));
    EXPECT_EQ(plan.y.size(), 7u);
    EXPECT_EQ(slot(plan, 9).text, "HB");

    struct Kind {
        double H0;
        int type, expected;
    };
    // Type 1 turns the meaning of the sign of H0 round, and an H0 of 0 gives no line under either
    // type.
    for (Kind k : {Kind{3, 0, 1}, Kind{-3, 0, -1}, Kind{3, 1, -1}, Kind{-3, 1, 1}, Kind{0, 0, 0}, Kind{0, 1, 0}})
        EXPECT_EQ(initLineType(k.H0, k.type), k.expected) << k.H0 << " " << k.type;
}

TEST(Diagrams, InitialLineCheckBox)
{
    // The height uses the size of H0 in mM, not its sign: lg 0.003 - 0.3 = -2.8229 for 3 and -3
    // alike. The text comes from the line type, 1 for H+ and -1 for OH-.
    InitLine line = initLine(true, 1, 3);
    EXPECT_TRUE(line.shown);
    EXPECT_NEAR(line.labelY, std::log10(0.003) - 0.3, 1e-12);
    EXPECT_EQ(line.text, "H+*");
    line = initLine(true, -1, -3);
    EXPECT_EQ(line.text, "OH-*");
    EXPECT_NEAR(line.labelY, -2.8229, 1e-4);
    EXPECT_FALSE(initLine(false, 1, 3).shown);
    EXPECT_FALSE(initLine(true, 0, 3).shown);
    // An H0 of 0 since the last calculation: no line, the name out of sight.
    line = initLine(true, 1, 0);
    EXPECT_FALSE(line.shown);
    EXPECT_EQ(line.labelY, HiddenLabelY);
}

TEST(Diagrams, GasDefaultsAndSecondAcid)
{
    GasInput in;
    DiagramPlan plan = gasDiagram(in, CalcLogDia(in));
    // Column numbers start at 1 in the gas table, so series k is column k + 1 up to the forms of
    // A.
    EXPECT_EQ(plan.y.size(), 6u);
    EXPECT_EQ(plan.y[0][70], -7.0); // column 1: H+
    EXPECT_EQ(slot(plan, 4).text, "A 2-");
    // The name stands left of where its rising line crosses -4.5. For A 2-, -1.47 + 2 pH - 16.68 =
    // -4.5 gives pH 6.825, less 0.4. For the form before it the crossing is at 3.32, less 0.8.
    EXPECT_NEAR(slot(plan, 4).x, 6.425, 1e-9);
    EXPECT_EQ(slot(plan, 4).y, -4.5);
    EXPECT_NEAR(slot(plan, 5).x, 2.52, 1e-9);
    EXPECT_EQ(slot(plan, 6).text, "H2A");
    EXPECT_EQ(slot(plan, 6).x, 14);
    // The dissolved acid is a level line at -1.47; its name goes 0.3 above it, at the right edge.
    EXPECT_NEAR(slot(plan, 6).y, -1.17, 1e-9);
    for (int s = 8; s <= 11; ++s)
        EXPECT_TRUE(slot(plan, s).hidden);
    EXPECT_EQ(plan.initLineType, 1);

    in.twoAcids = true;
    in.C0 = 10;
    const GasLines lines = CalcLogDia(in);
    plan = gasDiagram(in, lines);
    ASSERT_EQ(plan.y.size(), 8u);
    // Series 6 is column 8: column 7 is not plotted, so the shift between series and column grows
    // from 1 to 2 for the second acid.
    EXPECT_EQ(plan.y[6][50], double(lines(50, 8)));
    EXPECT_NEAR(slot(plan, 8).x, 10.55, 1e-9);
    EXPECT_NEAR(slot(plan, 9).x, 3.55, 1e-9);
    EXPECT_NEAR(slot(plan, 9).y, -1.7, 1e-9);

    // Dissolved acid at -0.2 (10 bar, lg K -1.2): its name 0.3 below.
    in.B0 = 10;
    in.lgK = -120;
    plan = gasDiagram(in, CalcLogDia(in));
    // The height is lg 10 - 1.2 = -0.2, above the -0.5 limit, so the name moves below the line.
    EXPECT_NEAR(slot(plan, 6).y, -0.5, 1e-9);
}
