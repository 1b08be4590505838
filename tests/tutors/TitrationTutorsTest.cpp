// The two titration calculators through their windows: defaults and layout, the curve of
// textbook titrations, kept curves, the log C-pH diagram with its initial line, validators,
// the pKa controls, Enter, reopening and printing.
#include "TutorFixture.h"

#include "core/Shared.h"
#include "platform/Printer.h"
#include "ScriptedSystemWrite.h"
#include "SystemPrinter.h"

#include <QGroupBox>
#include <cmath>

namespace {

// The pH of the curve at an added volume (ml, a multiple of 0.2).
double pHAt(const tutorcalc::TitrData& d, double ml)
{
    // Points lie 0.2 ml apart, so 10 ml is point 50. Rounding absorbs the binary error of the
    // division, and the check on d.ml reports a volume that is off the grid. The volume must lie
    // within 0 to 30 ml, points 0 to 150.
    const auto p = std::size_t(std::lround(ml / 0.2));
    EXPECT_NEAR(d.ml[p], ml, 1e-9);
    return d.pH[p];
}

// Black is the newest curve's colour; the other three turn up on kept curves.
const int Black = platform::chartRgb(0, 0, 0);
const int Green = platform::chartRgb(50, 255, 0);
const int Turquoise = platform::chartRgb(72, 209, 204);
const int Blue = platform::chartRgb(0, 0, 255);

} // namespace

// The loop checks what the two windows share through TitrationTutor, the blocks after it what each
// has of its own: default entries, captions, equations and the sample curve that is there before
// any calculation.
TEST_F(TutorTest, TitrationWindowsOpenAtTheirDesignSizeWithTheirDefaults)
{
    for (TitrationTutor* w : std::initializer_list<TitrationTutor*>{&acidBase(), &gas()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Titration simulation"));
        EXPECT_EQ(twips(w).size(), QSize(10380, 7725));
        EXPECT_TRUE(samePlace(twips(w->TitrationChart), QRect(5130, 840, 5055, 3315)));
        // The pH chart's design place (5130, 3810, 5055 x 3105) less the 345 twips it would
        // spend under the titration chart.
        EXPECT_TRUE(samePlace(twips(w->pHChart), QRect(5130, 4155, 5055, 2760)));
        EXPECT_TRUE(samePlace(twips(w->Calculate), QRect(60, 6600, 1515, 315)));
        // samePlace allows for whole pixels: at 96 dpi a width of 500 twips is 33.3 pixels and
        // cannot be met exactly.
        EXPECT_TRUE(samePlace(twips(w->V0), QRect(2820, 240, 500, 285)));
        EXPECT_TRUE(w->TitType[0]->isChecked());
        // The comparison is exact: the strong acid's caption ends in a space, the strong base's
        // does not.
        EXPECT_EQ(w->InclInitConc->text(), QStringLiteral("Include line for initial concentration of strong acid "));
        EXPECT_FALSE(w->KeepOldCurve->isChecked());
        EXPECT_EQ(w->V0->text(), QStringLiteral("25"));
        EXPECT_EQ(w->H0->text(), QStringLiteral("3"));
        EXPECT_EQ(w->Ht->text(), QStringLiteral("25"));
        EXPECT_FALSE(w->C0->isVisible());
        EXPECT_FALSE(w->SystemInfo[1]->isVisible());
        // InitLineType is 1 for a line of H+, -1 for one of OH- and 0 for none; H0 starts at 3,
        // hence 1.
        EXPECT_EQ(w->InitLineType, 1);
        EXPECT_EQ(w->pKaValues[3]->text(), QStringLiteral("pKa: 7.10"));
        EXPECT_EQ(w->TitrationChart->group(1).seriesCount(), 1);
        // From 0 to 30 ml in steps of 0.2 ml: 30 / 0.2 + 1 = 151 points.
        EXPECT_EQ(w->TitrationChart->group(1).pointCount(1), 151);
        EXPECT_FALSE(w->TitrationChart->legendShown());
        EXPECT_EQ(w->TitrationChart->yAxis().title(), QStringLiteral("Vt (ml)"));
        EXPECT_EQ(w->TitrationChart->yAxis().max(), 30);
    }
    AcidBaseTutor& ab = acidBase();
    EXPECT_EQ(ab.B0->text(), QStringLiteral("10"));
    EXPECT_EQ(ab.Label1[2]->text(), QStringLiteral("Concentration weak acid (A)"));
    EXPECT_TRUE(ab.NoAcid[1]->isChecked());
    EXPECT_EQ(ab.pKaValues[0]->text(), QStringLiteral("pKa: 4.76"));
    EXPECT_EQ(ab.Eq[0]->text(), QStringLiteral("HA <=> A- + H+"));
    EXPECT_FALSE(ab.pka[1]->isVisible());
    // The sample curve is the default titration: pH on X, ml on Y.
    const platform::ChartGroup& sample = ab.TitrationChart->group(1);
    // Chart points count from 1 while TitrData counts from 0, so chart point 51 is TitrData's
    // point 50, at 10 ml.
    EXPECT_NEAR(sample.x(1, 1), 2.5148, 1e-3);
    EXPECT_NEAR(sample.x(1, 51), 5.1301, 1e-3);
    EXPECT_NEAR(sample.x(1, 151), 11.8880, 1e-3);
    EXPECT_NEAR(sample.y(1, 151), 30, 1e-9);
    // Its diagram: H+, OH-, the initial line (not drawn), HA and A- with their names.
    EXPECT_EQ(ab.pHChart->group(1).seriesCount(), 5);
    // The initial line stays in the chart as series 3 without a pattern, so the acid's series keep
    // their numbers whether or not the box is ticked.
    EXPECT_EQ(ab.pHChart->group(1).effectiveStyle(3).line.pattern, int(platform::LineNone));
    EXPECT_EQ(ab.pHChart->label(4).text, QStringLiteral("A-"));
    // Half-way from the pKa to pH 14, the stretch where A- prevails: (4.76 + 14) / 2 = 9.38.
    EXPECT_NEAR(ab.pHChart->label(4).x, 9.38, 1e-12);
    // 0.3 above the total concentration: lg 0.01 = -2, so -1.7.
    EXPECT_NEAR(ab.pHChart->label(5).y, -1.7, 1e-12);
    EXPECT_FALSE(ab.pHChart->labelDrawn(3));

    AcidBaseGasTutor& g = gas();
    EXPECT_EQ(g.B0->text(), QStringLiteral("1"));
    EXPECT_EQ(g.Label1[2]->text(), QStringLiteral("Partial pressure (A)"));
    EXPECT_EQ(g.Label1[6]->text(), QStringLiteral("bar"));
    EXPECT_EQ(g.SystemInfo[0]->title(), QStringLiteral("System A (Volatile acid)"));
    EXPECT_TRUE(g.NopKa[1]->isChecked());
    EXPECT_EQ(g.Eq[0]->text(), QStringLiteral("H2A <=> HA- + H+"));
    EXPECT_EQ(g.Eq[2]->text(), QStringLiteral("H2A(g) <=> H2A(aq)"));
    // The volatile acid has two pKa at most here; its third value label and third equation serve
    // the gas's dissolution.
    EXPECT_EQ(g.pKaValues[2]->text(), QStringLiteral("lg K: -1.47"));
    EXPECT_EQ(g.pKaValues[1]->text(), QStringLiteral("pKa: 10.33"));
    EXPECT_NEAR(g.TitrationChart->group(1).x(1, 1), 2.5222, 1e-3);
    EXPECT_NEAR(g.TitrationChart->group(1).x(1, 151), 5.9090, 1e-3);
}

TEST_F(TutorTest, AcidBaseCurvesOfTextbookTitrations)
{
    AcidBaseTutor& w = acidBase();
    w.Calculate->click();
    // 25 ml of 3 mM strong acid and 10 mM HA (pKa 4.76) with 25 mM NaOH; proton balance with
    // dilution, ideal, Kw 1E-14.
    EXPECT_NEAR(pHAt(w.TitrData, 0), 2.5148, 5e-4);
    // Worked by hand: the strong acid uses 25 x 3 / 25 = 3 ml, so 7 of the weak acid's 10 ml are
    // in, and 4.76 + lg(7 / 3) = 5.13. At 15 ml there are 2 ml of base too many, 2 x 25 / 40 =
    // 1.25 mM OH-, which gives pH 11.10.
    EXPECT_NEAR(pHAt(w.TitrData, 10), 5.1301, 5e-4);
    EXPECT_NEAR(pHAt(w.TitrData, 15), 11.0969, 5e-4);
    EXPECT_NEAR(pHAt(w.TitrData, 30), 11.8880, 5e-4);
    // The steepest rise at the equivalence, 25 ml x 13 mM / 25 mM = 13.0 ml.
    std::size_t steepest = 0;
    // Looks at the 150 intervals between neighbouring points; the bound keeps p + 1 on the last
    // point, 150.
    for (std::size_t p = 0; p + 1 < 151; ++p)
        if (w.TitrData.pH[p + 1] - w.TitrData.pH[p] > w.TitrData.pH[steepest + 1] - w.TitrData.pH[steepest])
            steepest = p;
    // steepest is the left end of its interval, so 0.1 ml more is the middle. The tolerance 0.11
    // accepts either interval that touches 13.0 ml, with its middle at 12.9 or 13.1.
    EXPECT_NEAR(w.TitrData.ml[steepest] + 0.1, 13.0, 0.11);
    // The curve in the chart: one black line of width 2 without symbols, no legend.
    const platform::ChartGroup& g = w.TitrationChart->group(1);
    ASSERT_EQ(g.seriesCount(), 1);
    EXPECT_NEAR(g.x(1, 51), 5.1301, 5e-4);
    EXPECT_NEAR(g.y(1, 51), 10, 1e-9);
    EXPECT_EQ(g.effectiveStyle(1).line.color, Black);
    EXPECT_EQ(g.effectiveStyle(1).line.width, 2);
    EXPECT_EQ(g.effectiveStyle(1).symbol.size, 0);
    EXPECT_FALSE(w.TitrationChart->legendShown());

    // 10 mM HA alone: half-way at 5 ml (pKa plus the activity-free correction) and the
    // equivalence point of the weak acid at 10 ml.
    type(w.H0, QStringLiteral("0"));
    pressEnter(w.H0);
    EXPECT_NEAR(pHAt(w.TitrData, 5), 4.7636, 5e-4);
    // All the acid is now A-, 0.25 mmol in 35 ml or 7.14 mM, and the pH is 7 + (4.76 + lg 0.00714)
    // / 2 = 8.31.
    EXPECT_NEAR(pHAt(w.TitrData, 10), 8.3074, 5e-4);
    EXPECT_EQ(w.InitLineType, 0);
}

// The gas replaces the acid that the base uses up, so this curve has no equivalence jump; it
// flattens because only HA- grows with the added base.
TEST_F(TutorTest, GasWindowCurveLevelsOffNearpH59)
{
    AcidBaseGasTutor& w = gas();
    w.Calculate->click();
    EXPECT_NEAR(pHAt(w.TitrData, 0), 2.5222, 5e-4);
    EXPECT_NEAR(pHAt(w.TitrData, 10), 5.5192, 5e-4);
    // The rise from 10 to 30 ml follows from HA- alone. After 3 ml for the strong acid it is 7 x
    // 25 / 35 = 5.00 mM, then 27 x 25 / 55 = 12.27 mM, and lg(12.27 / 5.00) = 0.39 is the step
    // from 5.519 to 5.909.
    EXPECT_NEAR(pHAt(w.TitrData, 30), 5.9090, 5e-4);
    // Henry's law: the dissolved acid is held at lg(1 bar) - 1.47 whatever the pH.
    EXPECT_EQ(w.pHChart->group(1).seriesCount(), 6);
    // Series 4 is the dissolved acid, after H+, OH- and the initial line.
    EXPECT_NEAR(w.pHChart->group(1).y(4, 70), -1.47, 1e-6);
    EXPECT_EQ(w.pHChart->label(4).text, QStringLiteral("A 2-"));
    EXPECT_NEAR(w.pHChart->label(4).x, 6.425, 1e-9);
    // The name stands 0.3 above its line: -1.47 + 0.3 = -1.17.
    EXPECT_NEAR(w.pHChart->label(6).y, -1.17, 1e-9);
    EXPECT_EQ(NoPlotSeries, 0);
}

// With the box ticked, Calculate adds a series at the end, and the sample curve counts as the
// first. The newest is black with width 2, the one before it drops to width 1 and takes the colour
// of its place. The windows differ there: the second kept curve is black here and turquoise in the
// gas window, the third turquoise here and blue there.
TEST_F(TutorTest, KeptCurvesHandTheirColoursDown)
{
    AcidBaseTutor& w = acidBase();
    const platform::ChartGroup& g = w.TitrationChart->group(1);
    w.KeepOldCurve->click();
    // No entry has changed, so this curve lies on the sample; it is still added as a series of its
    // own.
    w.Calculate->click();
    ASSERT_EQ(g.seriesCount(), 2);
    EXPECT_EQ(g.effectiveStyle(1).line.color, Green);
    EXPECT_EQ(g.effectiveStyle(1).line.width, 1);
    EXPECT_EQ(g.effectiveStyle(2).line.color, Black);
    EXPECT_EQ(g.effectiveStyle(2).line.width, 2);
    EXPECT_TRUE(w.TitrationChart->legendShown());
    EXPECT_EQ(g.legendTexts(), (QStringList{"1", "2"}));
    w.pka[0]->setValue(600);
    w.Calculate->click();
    EXPECT_EQ(g.seriesCount(), 3);
    EXPECT_EQ(g.effectiveStyle(2).line.color, Black);
    EXPECT_EQ(g.effectiveStyle(2).line.width, 1);
    EXPECT_NE(g.x(3, 51), g.x(2, 51)); // a second curve beside the first
    w.Calculate->click();
    EXPECT_EQ(g.effectiveStyle(3).line.color, Turquoise);
    EXPECT_EQ(g.effectiveStyle(3).line.width, 1);
    EXPECT_EQ(g.effectiveStyle(4).line.color, Black);
    EXPECT_EQ(g.legendTexts(), (QStringList{"1", "2", "3", "4"}));

    // Unticking the box removes the kept curves with the next Calculate, and the legend goes with
    // them.
    w.KeepOldCurve->click();
    w.Calculate->click();
    EXPECT_EQ(g.seriesCount(), 1);
    EXPECT_EQ(g.effectiveStyle(1).line.color, Black);
    EXPECT_EQ(g.effectiveStyle(1).line.width, 2);
    EXPECT_FALSE(w.TitrationChart->legendShown());

    AcidBaseGasTutor& gw = gas();
    const platform::ChartGroup& gg = gw.TitrationChart->group(1);
    gw.KeepOldCurve->click();
    gw.Calculate->click();
    gw.Calculate->click();
    EXPECT_EQ(gg.effectiveStyle(2).line.color, Turquoise);
    gw.Calculate->click();
    EXPECT_EQ(gg.effectiveStyle(3).line.color, Blue);
}

// Series 3 is the level of the strong acid or base at the start. Both the titration type and the
// sign of H0 choose its name: a negative H0 in an acid titration gives OH-*, and so does a
// positive one in a base titration.
TEST_F(TutorTest, InitialLineOfTheStrongAcidOrBase)
{
    AcidBaseTutor& w = acidBase();
    const platform::ChartGroup& g = w.pHChart->group(1);
    // Before the first calculation: the initial data's line, named "H+*".
    w.InclInitConc->click();
    EXPECT_EQ(g.effectiveStyle(3).line.pattern, int(platform::LineShortDash));
    EXPECT_EQ(w.pHChart->label(3).text, QStringLiteral("H+*"));
    // H0 is in mM, so 3 is lg 0.003 = -2.52, and this name stands 0.3 below its line, at -2.82.
    EXPECT_NEAR(w.pHChart->label(3).y, std::log10(0.003) - 0.3, 1e-12);
    EXPECT_TRUE(w.pHChart->labelDrawn(3));

    type(w.H0, QStringLiteral("-3"));
    w.Calculate->click();
    EXPECT_EQ(w.InitLineType, -1);
    EXPECT_EQ(w.pHChart->label(3).text, QStringLiteral("OH-*"));
    // The logarithm is taken of the amount without its sign, so -3 gives the same level as 3.
    EXPECT_NEAR(g.y(3, 1), std::log10(0.003), 1e-6);

    w.TitType[1]->click();
    EXPECT_EQ(w.InclInitConc->text(), QStringLiteral("Include line for initial concentration of strong base"));
    type(w.H0, QStringLiteral("3"));
    w.Calculate->click();
    EXPECT_EQ(w.pHChart->label(3).text, QStringLiteral("OH-*"));

    // H0 set to 0 after the run, then the box ticked again: no logarithm of 0, nothing shown.
    type(w.H0, QStringLiteral("0"));
    // The box is still ticked from the start of the test: the first click unticks it, the second
    // ticks it with H0 now at 0 and no new calculation yet.
    w.InclInitConc->click();
    w.InclInitConc->click();
    EXPECT_EQ(g.effectiveStyle(3).line.pattern, int(platform::LineNone));
    EXPECT_FALSE(w.pHChart->labelDrawn(3));
    w.Calculate->click();
    EXPECT_EQ(w.InitLineType, 0);
    // -100 stands in place of lg 0, so the series holds a finite number.
    EXPECT_EQ(g.y(3, 1), -100);
}

// A refused entry goes back to the window's default, not to the value before it: H0 takes -2, and
// "abc" after it gives 3. An accepted one keeps its text as typed, so "1e-3" is not rewritten.
TEST_F(TutorTest, TitrationValidators)
{
    struct Case {
        const char* field;
        QString typed, after;
    };
    // V0 must be above 0, H0 and Ht may be negative, and B0 may be 0 but not less. A decimal
    // comma, letters and an empty entry are refused, and so is 1e300, although a double can hold
    // it. The rows run in order on one window.
    const Case ab[] = {
        {"V0", "0", "25"}, {"V0", "-5", "25"}, {"V0", "-0", "25"}, {"V0", "12.5", "12.5"},
        {"H0", "-2", "-2"}, {"H0", "abc", "3"}, {"H0", "1,5", "3"}, {"Ht", "-25", "-25"}, {"Ht", "", "25"},
        {"B0", "0", "0"}, {"B0", "-1", "10"}, {"C0", "2,5", "1"}, {"C0", "xyz", "1"}, {"C0", "", "1"},
        {"C0", "1e-3", "1e-3"}, {"V0", "1e300", "25"}, {"H0", "1e3", "1e3"},
    };
    AcidBaseTutor& w = acidBase();
    for (const Case& c : ab) {
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        // Without stay, type leaves the entry, so its validator has run before the text is read.
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.after) << c.field << " " << c.typed.toStdString();
    }
    // B0 is a partial pressure here and must be above 0, where the other window accepts 0 as a
    // concentration.
    const Case gasCases[] = {{"B0", "0", "1"}, {"B0", "0.01", "0.01"}, {"C0", "2,5", "10"}, {"C0", "0", "0"}};
    AcidBaseGasTutor& g = gas();
    for (const Case& c : gasCases) {
        auto* box = g.findChild<QLineEdit*>(QString::fromLatin1(c.field));
        type(box, c.typed);
        EXPECT_EQ(box->text(), c.after) << c.field << " " << c.typed.toStdString();
    }
}

TEST_F(TutorTest, EnterInAnEntryRunsTheValidatorsThenCalculate)
{
    AcidBaseTutor& w = acidBase();
    type(w.H0, QStringLiteral("3,0"), true);
    type(w.V0, QStringLiteral("-1"), true);
    pressEnter(w.V0);
    EXPECT_EQ(w.V0->text(), QStringLiteral("25"));
    EXPECT_EQ(w.H0->text(), QStringLiteral("3"));
    // The pH of the defaults: the calculation read 25 and 3 after the validators had put them
    // back, not the refused text.
    EXPECT_NEAR(pHAt(w.TitrData, 0), 2.5148, 5e-4);
}

TEST_F(TutorTest, EnterOnAnotherButtonPressesThatButtonOnly)
{
    platform::RecordingPrinter printer;
    platform::setPrinter(&printer);
    AcidBaseTutor& w = acidBase();
    w.Calculate->click();
    // The reference for both halves: equal to the last digit after Print, since nothing may be
    // calculated, and different after Calculate, which takes in H0 = 0.
    const double pH0 = pHAt(w.TitrData, 0);
    // a new entry, not yet calculated: Enter on Print prints and leaves the curve alone
    type(w.H0, QStringLiteral("0"));
    w.Print_button->setFocus();
    pressEnter(w.Print_button);
    EXPECT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(pHAt(w.TitrData, 0), pH0);
    // Enter on Calculate itself runs it once
    w.Calculate->setFocus();
    pressEnter(w.Calculate);
    EXPECT_EQ(printer.documents.size(), 1);
    EXPECT_NE(pHAt(w.TitrData, 0), pH0);
    platform::setPrinter(nullptr);
}

// The pKa values of one acid ascend by at least one bar step, 0.01, except where they meet the end
// of the scale. A bar that is moved pushes its neighbours, and gives way itself only where a
// neighbour can go no further.
TEST_F(TutorTest, OrderingRuleThroughTheBars)
{
    AcidBaseGasTutor& w = gas();
    w.NoAcid[1]->click();
    EXPECT_TRUE(w.SystemInfo[1]->isVisible());
    EXPECT_TRUE(w.C0->isVisible());
    // Bars 3 to 5 belong to system B, whose order is kept apart from that of system A.
    w.pka[3]->setValue(200);
    w.pka[4]->setValue(500);
    w.pka[5]->setValue(900);
    w.pka[4]->setValue(0);
    // Bar 4 at 0 pushes bar 3 from 200 down to 0, the end of the scale, and must then step up to 1
    // itself to stay above it.
    EXPECT_EQ(w.pka[3]->value(), 0);
    EXPECT_EQ(w.pka[4]->value(), 1);
    EXPECT_EQ(w.pKaValues[4]->text(), QStringLiteral("pKa: 0.01"));
    // The volatile acid's second bar pushes the first down.
    w.pka[1]->setValue(500);
    EXPECT_EQ(w.pka[0]->value(), 499);
    EXPECT_EQ(w.pKaValues[0]->text(), QStringLiteral("pKa: 4.99"));

    // A hidden bar is kept in order too, and shows its value when the count grows.
    AcidBaseTutor& ab = acidBase();
    // EnableChange is 0 only while the hidden bar is placed at 5.00; it is back at -1 before bar 0
    // moves, so the step to 6.01 comes from that move.
    ab.EnableChange = 0;
    ab.pka[1]->setValue(500);
    ab.EnableChange = -1;
    ab.pka[0]->setValue(600);
    EXPECT_EQ(ab.pka[1]->value(), 601);
    ab.NopKa[1]->click();
    EXPECT_TRUE(ab.pka[1]->isVisible());
    EXPECT_EQ(ab.pKaValues[1]->text(), QStringLiteral("pKa: 6.01"));
    EXPECT_EQ(ab.Eq[1]->text(), QStringLiteral("HA- <=> A 2- + H+"));
    // From 13.99 the third bar would go past the end: it stays at 14.00.
    ab.NopKa[2]->click();
    ab.pka[0]->setValue(1399);
    EXPECT_EQ(ab.pka[1]->value(), 1400);
    EXPECT_EQ(ab.pka[2]->value(), 1400);
}

// The index of NoAcid is the number of weak acids. A base titration swaps the strong acid and base
// captions and calls the weak acids deprotonated.
TEST_F(TutorTest, AcidCountAndTitrationTypeCaptions)
{
    AcidBaseTutor& w = acidBase();
    w.NoAcid[0]->click();
    EXPECT_FALSE(w.SystemInfo[0]->isVisible());
    EXPECT_FALSE(w.B0->isVisible());
    EXPECT_FALSE(w.C0->isVisible());
    w.TitType[1]->click();
    EXPECT_EQ(w.Label1[1]->text(), QStringLiteral("Concentration strong base"));
    EXPECT_EQ(w.Label2[0]->text(), QStringLiteral("Concentration strong acid"));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("Number of deprotonated weak acids:"));
    // The acids' boxes were hidden when the type changed; shown again, they carry the new
    // captions.
    w.NoAcid[2]->click();
    EXPECT_TRUE(w.SystemInfo[0]->isVisible());
    EXPECT_TRUE(w.SystemInfo[1]->isVisible());
    EXPECT_EQ(w.Label1[2]->text(), QStringLiteral("Conc. deprotonated weak acid (A)"));
    EXPECT_EQ(w.Label1[3]->text(), QStringLiteral("Conc. deprotonated weak acid (B)"));
    w.Calculate->click();
    // H+, OH- and the initial line, then HA, A-, HB and B-: seven. Labels have a numbering of
    // their own, and HB's name is label 9.
    EXPECT_EQ(w.pHChart->group(1).seriesCount(), 7);
    EXPECT_EQ(w.pHChart->label(9).text, QStringLiteral("HB"));
}

TEST_F(TutorTest, ResizeRules)
{
    AcidBaseTutor& w = acidBase();
    w.frame()->showNormal();
    w.setSizeTwips(12000, 9000);
    QCoreApplication::processEvents();
    // The pH chart by the rules (height 3742.5 at top 4447.5) less the 345 twips under the
    // titration chart, whose lower edge it starts at.
    EXPECT_NEAR(twips(w.pHChart).height(), 3742.5 - 345, 15);
    // Each chart takes half of the added height: 3315 + (9000 - 7725) / 2 = 3952.5.
    EXPECT_NEAR(twips(w.TitrationChart).height(), 3952.5, 15);
    EXPECT_NEAR(twips(w.pHChart).width(), 6092.86, 15);
    EXPECT_NEAR(twips(w.pHChart).top(), 4447.5 + 345, 15);
    // QRect's bottom() is the last row inside the chart, so the next chart starts one pixel
    // further down.
    EXPECT_EQ(w.pHChart->y(), w.TitrationChart->geometry().bottom() + 1);
    w.setSizeTwips(9000, 7000);
    QCoreApplication::processEvents();
    // A size below the design in both directions ends at the design size, with the charts in their
    // first places.
    EXPECT_EQ(twips(&w).size(), QSize(10380, 7725));
    EXPECT_TRUE(samePlace(twips(w.pHChart), QRect(5130, 4155, 5055, 2760)));

    BuffTutor& b = buffer();
    b.setSizeTwips(15255, 12000);
    QCoreApplication::processEvents();
    EXPECT_NEAR(twips(b.pHChart).width(), 9930, 15);
    EXPECT_NEAR(twips(b.pH).top(), 8367, 15);
}

TEST_F(TutorTest, PrintingOneLandscapePageWithBothChartsWhole)
{
    platform::RecordingPrinter printer;
    platform::setPrinter(&printer);
    // Portrait at the start, so that the landscape page and the return to the user's setting can
    // be told apart.
    printer.setOrientation(platform::PageOrientation::Portrait);
    AcidBaseTutor& w = acidBase();
    w.Calculate->click();
    const QSize before = w.size();
    const QFont labelFont = w.Eq[0]->font();
    w.Print_button->click();
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.pageCounts.value(0), 1);
    EXPECT_EQ(printer.orientations.value(0), platform::PageOrientation::Landscape);
    ASSERT_EQ(printer.items.size(), 1);
    // The page is one picture of the whole window, enlarged to 15255 x 12000 twips for it, so both
    // charts are on it.
    EXPECT_EQ(printer.items[0].pixmapSize, QSize(platform::twipsToPixelsX(15255), platform::twipsToPixelsY(12000)));
    // Back as it was.
    EXPECT_EQ(printer.orientation(), platform::PageOrientation::Portrait);
    EXPECT_EQ(w.size(), before);
    EXPECT_EQ(w.Eq[0]->font().family(), labelFont.family());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(samePlace(twips(w.pHChart), QRect(5130, 4155, 5055, 2760)));

    // Without a printer nothing is printed and the window is as before.
    printer.available = false;
    // The count of documents stays at the 1 of the first printout.
    w.Print_button->click();
    EXPECT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(w.size(), before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(endedTag.isEmpty());
    platform::setPrinter(nullptr);
}

// A calculator's printout that cannot be made says why: to a PDF file on a disk that fills
// up, as a save does, keeping the older file; without a printer, with its cause. The window
// comes back as it was either way.
TEST_F(TutorTest, APrintoutThatFailsSaysWhyAndTheWindowComesBack)
{
    AcidBaseTutor& w = acidBase();
    const QSize before = w.size();
    {
        // The inner block ends this printer's life before the RecordingPrinter below is put in
        // place.
        SystemPrinterToFiles system;
        const QString file = system.file("titration.pdf");
        {
            // The braces close the older file, so its text is on the disk before the printout
            // tries to replace it.
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        // The answer must be waiting before the click, because the print dialog takes it from the
        // queue.
        system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(file));
        {
            // The disk fills up only for as long as this object lives; the checks after it read
            // the folder normally.
            const ScriptedSystemWrite disk(ScriptedSystemWrite::diskFillsUp());
            w.Print_button->click();
        }
        EXPECT_EQ(messages.texts, QStringList{file + " could not be written: there is not enough space on the disk."});
        EXPECT_EQ(system.bytes(file), QByteArray("older"));
        // The failed attempt leaves no partly written file beside the older one.
        EXPECT_EQ(system.files(), QStringList{"titration.pdf"});
    }
    // Cleared so that the next comparison sees the second failure's message alone.
    messages.texts.clear();
    platform::RecordingPrinter none;
    none.available = false;
    platform::setPrinter(&none);
    w.Print_button->click();
    platform::setPrinter(nullptr);
    EXPECT_EQ(messages.texts, QStringList{"\"Titration simulation\" was not printed: no printer is available."});
    EXPECT_EQ(w.size(), before);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(endedTag.isEmpty());
}

// The two titration calculators share their caption "Titration simulation" but are two
// printouts: a name the user gives one's printout is proposed again, numbered, for that one
// alone; the other proposes its caption.
TEST_F(TutorTest, ANameGivenToOneTitrationCalculatorsPrintoutIsNotTheOthers)
{
    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    // Only the first dialog has an answer waiting; the two later printouts end up under the names
    // proposed to them.
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("weak acid.pdf")));
    acidBase().Print_button->click();
    gas().Print_button->click();
    // The second printout of the same window: "weak acid.pdf" exists by now, so "weak acid-2.pdf"
    // is proposed.
    acidBase().Print_button->click();
    EXPECT_EQ(system.dialogs.titles, QStringList(3, QStringLiteral("Titration simulation")));
    // The first proposal was made before any name was given, so mid(1) leaves it out.
    EXPECT_EQ(system.dialogs.proposedFiles.mid(1),
              (QStringList{system.file("Titration simulation.pdf"), system.file("weak acid-2.pdf")}));
    EXPECT_EQ(system.files(), (QStringList{"Titration simulation.pdf", "weak acid-2.pdf", "weak acid.pdf"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
}

TEST_F(TutorTest, TitrationWindowReopensWithTheSampleCurve)
{
    AcidBaseTutor& w = acidBase();
    w.KeepOldCurve->click();
    w.Calculate->click();
    type(w.V0, QStringLiteral("50"));
    w.frame()->close();
    // Closing only posts the deletion; this carries it out, so acidBase() below builds a new
    // window. The reference w must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AcidBaseTutor& again = acidBase();
    EXPECT_EQ(again.V0->text(), QStringLiteral("25"));
    EXPECT_FALSE(again.KeepOldCurve->isChecked());
    EXPECT_EQ(again.TitrationChart->group(1).seriesCount(), 1);
    EXPECT_NEAR(again.TitrationChart->group(1).x(1, 1), 2.5148, 1e-3);
}

TEST_F(TutorTest, TitrationsAtTheEdgesOfTheEntriesNeverEndTheProgram)
{
    AcidBaseTutor& w = acidBase();
    w.NoAcid[2]->click();
    w.NopKa[2]->click();
    w.NopKa[5]->click();
    // Both acids have three pKa, and the first at the end of the scale pushes the other two there,
    // so all three are equal at 14.00.
    w.pka[0]->setValue(1400);
    w.pka[3]->setValue(1400);
    w.Calculate->click();
    EXPECT_EQ(w.pka[2]->value(), 1400);
    EXPECT_EQ(w.TitrData.pointsWithValues(), 151);
    // H+, OH- and the initial line, then four species for each acid with three pKa: 3 + 4 + 4 =
    // 11.
    EXPECT_EQ(w.pHChart->group(1).seriesCount(), 11);

    struct Case {
        QString V0, H0, B0, C0, Ht;
    };
    // Very large and very small entries, an all-zero solution and negative strengths; 3e38 is
    // close to the largest float.
    for (const Case& c : {Case{"1e-30", "3e38", "3e38", "0", "-3e38"}, Case{"3e38", "0", "0", "0", "0"},
                          Case{"25", "-1e-30", "1e-30", "1e-30", "1e-30"}}) {
        type(w.V0, c.V0);
        type(w.H0, c.H0);
        type(w.B0, c.B0);
        type(w.C0, c.C0);
        type(w.Ht, c.Ht);
        messages.texts.clear();
        w.Calculate->click();
        // No fixed number is expected: the chart and the messages must agree with however many
        // points got a value.
        const int withValues = w.TitrData.pointsWithValues();
        // Points without a value are gaps; a curve with none says so.
        EXPECT_EQ(w.TitrationChart->group(1).drawnPointCount(1), withValues) << c.H0.toStdString();
        EXPECT_EQ(messages.texts.size(), withValues == 0 ? 1 : 0) << c.H0.toStdString();
        EXPECT_TRUE(endedTag.isEmpty()) << endedTag.toStdString();
    }
}

TEST_F(TutorTest, ACurveWithoutValuesIsDrawnAsGaps)
{
    AcidBaseTutor& w = acidBase();
    w.TitrData.ml.fill(std::nan(""));
    w.TitrData.pH.fill(std::nan(""));
    w.TitrData.ml[3] = 0.6;
    w.TitrData.pH[3] = 3;
    // Draws the data set by hand; Calculate would overwrite it. Only point 3, at 3 x 0.2 = 0.6 ml,
    // has a value, so 151 points are held and one is drawn.
    w.PlotTitrCurve();
    EXPECT_EQ(w.TitrationChart->group(1).pointCount(1), 151);
    EXPECT_EQ(w.TitrationChart->group(1).drawnPointCount(1), 1);
}

// Marks are put into the global arrays first, so that a calculator writing to them shows up as a
// changed mark.
TEST_F(TutorTest, TitrationsLeaveTheMainProblemsArraysAlone)
{
    EQZ_IntHead(1, 1) = 7;
    EQZ_Excluded(1, 1) = 1;
    EQZ_Excluded(1, 2) = 5;
    // Up to ten results are copied; the minimum keeps a shorter or empty array from being read
    // past its end.
    const std::vector<double> before(EQZ_Result.data(), EQZ_Result.data() + std::min<std::size_t>(EQZ_Result.size(), 10));
    acidBase().Calculate->click();
    gas().Calculate->click();
    EXPECT_EQ(EQZ_IntHead(1, 1), 7);
    EXPECT_EQ(EQZ_Excluded(1, 2), 5);
    EXPECT_EQ(std::vector<double>(EQZ_Result.data(), EQZ_Result.data() + before.size()), before);
    // The arrays outlive this test, so the marks are cleared for the tests after it.
    EQZ_IntHead(1, 1) = 0;
    EQZ_Excluded(1, 1) = EQZ_Excluded(1, 2) = 0;
}
