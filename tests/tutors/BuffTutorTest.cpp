// The buffer calculator through its window: defaults, the pH of textbook mixtures, the
// diagram, the validators, the pKa controls, a second run and a reopened window.
#include "TutorFixture.h"

#include "core/Shared.h"

#include <QGroupBox>
#include <cmath>

namespace {

struct Mixture {
    const char* name;
    QString strongAcid, strongBase;
    std::array<QString, 4> A;
    int pKaCount;
    std::array<int, 3> pka;
    QString expected;
};

} // namespace

TEST_F(TutorTest, BufferOpensFromTheMenuAtItsDesignSizeWithItsDefaults)
{
    BuffTutor& w = buffer();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Buffer preparation"));
    EXPECT_EQ(twips(&w).size(), QSize(10380, 6750));
    EXPECT_TRUE(samePlace(twips(w.pHChart), QRect(5160, 690, 5055, 3885)));
    EXPECT_FALSE(w.pH->isVisible());
    EXPECT_TRUE(w.NoAcid[0]->isChecked());
    EXPECT_TRUE(w.NopKa[0]->isChecked());
    EXPECT_TRUE(w.NopKa[3]->isChecked());
    EXPECT_FALSE(w.SystemInfo[1]->isVisible());
    EXPECT_FALSE(w.SystemInfo[3]->isVisible());
    EXPECT_EQ(w.pka[0]->value(), 476);
    EXPECT_EQ(w.pka[3]->value(), 710);
    EXPECT_EQ(w.pKaValues[0]->text(), QStringLiteral("pKa: 4.76"));
    EXPECT_EQ(w.pKaValues[3]->text(), QStringLiteral("pKa: 7.1"));
    EXPECT_EQ(w.pKaValues[1]->text(), QStringLiteral("pKa: 14"));
    EXPECT_EQ(w.Eq[0]->text(), QStringLiteral("HA <=> A- + H+"));
    EXPECT_EQ(w.Label2[0]->text(), QStringLiteral("HA"));
    EXPECT_EQ(w.Label2[1]->text(), QStringLiteral("A-"));
    EXPECT_FALSE(w.B0[2]->isVisible());
    EXPECT_EQ(w.Tervix->text(), QStringLiteral("Information about Tervix can be found in the README file."));
    // Before the first calculation: H+ and OH- with their names, nothing else in sight.
    EXPECT_EQ(w.pHChart->group(1).seriesCount(), 5);
    EXPECT_EQ(w.pHChart->group(1).pointCount(), 281);
    EXPECT_TRUE(w.pHChart->labelDrawn(1));
    EXPECT_TRUE(w.pHChart->labelDrawn(2));
    for (int s = 3; s <= 11; ++s)
        EXPECT_FALSE(w.pHChart->labelDrawn(s)) << s;

    // The menu item again only brings the window forward.
    type(w.B0[0], QStringLiteral("7"));
    EXPECT_EQ(&buffer(), &w);
    EXPECT_EQ(w.B0[0]->text(), QStringLiteral("7"));
}

TEST_F(TutorTest, BufferpHOfTextbookMixtures)
{
    // Expected values from the proton balance of the ideal solution (Kw 1E-14) worked by
    // hand: Henderson-Hasselbalch for the buffers, the weak acid and base formulas alone.
    const Mixture cases[] = {
        {"acetate buffer", "0", "0", {"10", "10", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 4.76"},
        {"with 1 mM strong acid", "1", "0", {"10", "10", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 4.67"},
        {"acetate alone", "0", "0", {"0", "10", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 8.38"},
        {"acetic acid alone", "0", "0", {"100", "0", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 2.88"},
        {"phosphate buffer", "0", "0", {"0", "10", "10", "0"}, 3, {215, 720, 1235}, "Resulting pH: 7.2"},
        {"nothing", "0", "0", {"0", "0", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 7"},
        {"strong base alone", "0", "10", {"0", "0", "0", "0"}, 1, {476, 1400, 1400}, "Resulting pH: 12"},
    };
    BuffTutor& w = buffer();
    for (const Mixture& m : cases) {
        w.NopKa[std::size_t(m.pKaCount - 1)]->click();
        for (std::size_t j = 0; j < 3; ++j)
            w.pka[j]->setValue(m.pka[j]);
        type(w.H0[0], m.strongAcid);
        type(w.H0[1], m.strongBase);
        for (std::size_t j = 0; j < 4; ++j)
            type(w.B0[j], m.A[j]);
        w.Calculate->click();
        EXPECT_EQ(w.pH->text(), m.expected) << m.name;
        EXPECT_TRUE(w.pH->isVisible());
    }
}

TEST_F(TutorTest, BufferOfTwoAcids)
{
    BuffTutor& w = buffer();
    w.NoAcid[1]->click();
    EXPECT_TRUE(w.SystemInfo[1]->isVisible());
    EXPECT_TRUE(w.SystemInfo[3]->isVisible());
    w.NopKa[2]->click();
    w.pka[0]->setValue(215);
    w.pka[1]->setValue(720);
    w.pka[2]->setValue(1235);
    w.pka[3]->setValue(925);
    type(w.H0[0], QStringLiteral("1"));
    type(w.B0[1], QStringLiteral("10"));
    type(w.B0[2], QStringLiteral("10"));
    type(w.C0[0], QStringLiteral("5"));
    type(w.C0[1], QStringLiteral("5"));
    w.Calculate->click();
    EXPECT_EQ(w.pH->text(), QStringLiteral("Resulting pH: 7.55"));
    // A with three pKa: 7 series; B's two after them, HB in style 8's colour.
    EXPECT_EQ(w.pHChart->group(1).seriesCount(), 9);
    EXPECT_EQ(w.pHChart->label(8).text, QStringLiteral("B-"));
    EXPECT_NEAR(w.pHChart->label(9).x, 4.625, 1e-12);
    EXPECT_NEAR(w.pHChart->label(9).y, std::log10(0.01) + 0.3, 1e-12);
    EXPECT_EQ(NoPlotSeries, 0); // the user chart's count stays its own
}

TEST_F(TutorTest, BufferEnterInABadEntryResetsItBeforeTheCalculation)
{
    BuffTutor& w = buffer();
    type(w.B0[0], QStringLiteral("10"));
    type(w.B0[1], QStringLiteral("-10"), true); // the focus stays in the entry
    pressEnter(w.B0[1]);
    EXPECT_EQ(w.B0[1]->text(), QStringLiteral("0"));
    // 10 mM acetic acid alone: [H+] = (-Ka + sqrt(Ka^2 + 4 Ka C)) / 2 = 4.08E-4.
    EXPECT_EQ(w.pH->text(), QStringLiteral("Resulting pH: 3.39"));
}

TEST_F(TutorTest, BufferValidators)
{
    struct Case {
        QString typed, after;
    };
    const Case cases[] = {
        {"abc", "0"}, {"-1", "0"}, {"", "0"}, {"2,5", "0"}, {"1e3", "1e3"}, {"-0", "-0"},
        {"1e300", "0"}, {" 5 ", " 5 "}, {"0.25", "0.25"}, {"1.5.2", "0"},
    };
    BuffTutor& w = buffer();
    for (QLineEdit* box : {w.H0[0], w.H0[1], w.B0[0], w.B0[3], w.C0[0], w.C0[2]})
        for (const Case& c : cases) {
            type(box, c.typed);
            EXPECT_EQ(box->text(), c.after) << box->objectName().toStdString() << " " << c.typed.toStdString();
        }
}

TEST_F(TutorTest, BufferDiagramOfTheAcetateBuffer)
{
    BuffTutor& w = buffer();
    type(w.B0[0], QStringLiteral("10"));
    pressEnter(w.B0[0]);
    type(w.B0[1], QStringLiteral("10"), true);
    pressEnter(w.B0[1]);
    ASSERT_EQ(w.pH->text(), QStringLiteral("Resulting pH: 4.76"));
    const platform::ChartGroup& g = w.pHChart->group(1);
    ASSERT_EQ(g.seriesCount(), 5);
    EXPECT_EQ(g.pointCount(), 281);
    // HA and A- cross between pH 4.75 and 4.80, where the marker steps down.
    EXPECT_GT(g.y(4, 96), g.y(5, 96));
    EXPECT_LT(g.y(4, 97), g.y(5, 97));
    EXPECT_EQ(g.y(3, 96), 10);
    EXPECT_EQ(g.y(3, 97), -10);
    // Henderson-Hasselbalch at pH 7: [A-] = 20 mM / (1 + 10^-2.24).
    EXPECT_NEAR(g.y(5, 141), std::log10(0.02 / (1 + std::pow(10.0, 4.76 - 7))), 1e-5);
    EXPECT_NEAR(g.y(4, 141), std::log10(0.02 / (1 + std::pow(10.0, 7 - 4.76))), 1e-5);
    EXPECT_EQ(w.pHChart->label(4).text, QStringLiteral("A-"));
    EXPECT_EQ(w.pHChart->label(5).text, QStringLiteral("HA"));
    EXPECT_NEAR(w.pHChart->label(5).x, 2.38, 1e-12);
    EXPECT_NEAR(w.pHChart->label(4).y, std::log10(0.02) + 0.3, 1e-12);
    EXPECT_TRUE(w.pHChart->labelDrawn(4));
    EXPECT_FALSE(w.pHChart->labelDrawn(6));
    // Two pKa: a third line and name; the hidden pKa at 14 puts A 2- at the right edge.
    w.NopKa[1]->click();
    w.Calculate->click();
    EXPECT_EQ(g.seriesCount(), 6);
    EXPECT_EQ(w.pHChart->label(6).text, QStringLiteral("H2A"));
    EXPECT_EQ(w.pHChart->label(4).text, QStringLiteral("A 2-"));
    EXPECT_EQ(w.pHChart->label(4).x, 14);

    // A second calculation leaves nothing of the first: back to one pKa, nothing mixed.
    w.NopKa[0]->click();
    for (QLineEdit* box : w.B0)
        type(box, QStringLiteral("0"));
    w.Calculate->click();
    EXPECT_EQ(w.pH->text(), QStringLiteral("Resulting pH: 7"));
    EXPECT_EQ(g.seriesCount(), 5);
    EXPECT_FALSE(w.pHChart->labelDrawn(4)); // a total of 0: the names out of sight
    EXPECT_EQ(w.pHChart->label(4).y, -10);
    EXPECT_FALSE(w.pHChart->labelDrawn(6));
}

TEST_F(TutorTest, BufferClosedAndReopenedStartsAfresh)
{
    BuffTutor& w = buffer();
    type(w.B0[1], QStringLiteral("10"));
    w.NoAcid[1]->click();
    w.Calculate->click();
    ASSERT_TRUE(w.pH->isVisible());
    w.frame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<BuffTutor>());
    BuffTutor& again = buffer();
    EXPECT_FALSE(again.pH->isVisible());
    EXPECT_EQ(again.B0[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(again.NoAcid[0]->isChecked());
    EXPECT_EQ(again.pHChart->group(1).seriesCount(), 5);
    EXPECT_FALSE(again.pHChart->labelDrawn(4));
}

TEST_F(TutorTest, BufferSpeciesRowsFollowThepKaCount)
{
    BuffTutor& w = buffer();
    w.NoAcid[1]->click();
    w.NopKa[5]->click();
    type(w.C0[3], QStringLiteral("4"));
    EXPECT_EQ(w.Label2[4]->text(), QStringLiteral("H3B"));
    EXPECT_EQ(w.Label2[6]->text(), QStringLiteral("HB 2-"));
    EXPECT_EQ(w.Label2[7]->text(), QStringLiteral("B 3-"));
    EXPECT_EQ(w.Eq[5]->text(), QStringLiteral("HB 2- <=> B 3- + H+"));
    EXPECT_TRUE(w.C0[3]->isVisible());
    w.NopKa[3]->click();
    EXPECT_FALSE(w.C0[2]->isVisible());
    EXPECT_FALSE(w.C0[3]->isVisible());
    EXPECT_FALSE(w.Label2[6]->isVisible());
    EXPECT_FALSE(w.Label5[7]->isVisible());
    EXPECT_FALSE(w.pka[4]->isVisible());
    EXPECT_EQ(w.Label2[4]->text(), QStringLiteral("HB"));
    w.NopKa[5]->click();
    EXPECT_EQ(w.C0[3]->text(), QStringLiteral("4"));
}

TEST_F(TutorTest, ACalculationAfterAMainProblemWithExcludedRowsGivesTheSamepH)
{
    BuffTutor& w = buffer();
    type(w.B0[0], QStringLiteral("10"));
    type(w.B0[1], QStringLiteral("10"));
    w.Calculate->click();
    const QString before = w.pH->text();
    // What a main calculation leaves in the shared arrays: two excluded rows.
    EQZ_Excluded(1, 1) = 2;
    EQZ_Excluded(1, 2) = 3;
    EQZ_Excluded(1, 3) = 4;
    w.Calculate->click();
    EXPECT_EQ(w.pH->text(), before);
    EXPECT_EQ(before, QStringLiteral("Resulting pH: 4.76"));
    EXPECT_EQ(EQZ_Excluded(1, 1), 2); // and the main problem's arrays stay its own
    EQZ_Excluded(1, 1) = EQZ_Excluded(1, 2) = EQZ_Excluded(1, 3) = 0;
}
