// Problems typed into the input window and calculated with F9; the numbers in the results
// grid are checked against chemistry worked out here by hand.
#include "EndToEndFixture.h"
#include "GridMouse.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>

namespace {

const double kw = 1e-14;
const double kaAcetic = std::pow(10.0, -4.76);

// H+, Ac-, OH- and HAc (log B 4.76 for H+ + Ac-).
std::vector<TypedRow> aceticAcid()
{
    return {{"H+", "0", {"1", "0"}, "Soluble", "1"},
            {"Ac-", "0", {"0", "1"}, "Soluble", "-1"},
            {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
            {"HAc", "4.76", {"1", "1"}, "Soluble", "0"}};
}

// [H+] of acetic acid (total ca) with sodium (total cna) from the charge balance
// h + Na = Ac- + OH-.
double aceticH(double ca, double cna)
{
    return EndToEndTest::logRoot(
        [&](double h) { return h + cna - ca * kaAcetic / (h + kaAcetic) - kw / h; }, 1e-14, 1.0);
}

} // namespace

TEST_F(EndToEndTest, WeakAcidGivesThePHOfTheQuadratic)
{
    typeMatrix(2, aceticAcid());
    chooseKinds({2, 2}); // both totals constant
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("100"));

    ASSERT_NO_FATAL_FAILURE(calculateShowing({
        {1, 2}, // - log [H+]
        {2, 0}, // [Ac-] (mM)
        {4, 0}  // [HAc] (mM)
    }));

    // h^2 + Ka h - Ka C = 0, water neglected (its share is below 1e-10 here).
    const double c = 0.1;
    const double h = (-kaAcetic + std::sqrt(kaAcetic * kaAcetic + 4 * kaAcetic * c)) / 2;
    EXPECT_EQ(heading(1, 1), "H+");
    EXPECT_EQ(heading(1, 2), "Ac-");
    EXPECT_EQ(heading(1, 3), "HAc");
    EXPECT_NEAR(shown(1, 1), -std::log10(h), 0.002); // 2.88
    EXPECT_NEAR(shown(1, 2), h * 1000, 0.005 * h * 1000);
    EXPECT_NEAR(shown(1, 3), (c - h) * 1000, 0.01);
    EXPECT_NEAR(shown(1, 2) + shown(1, 3), 100.0, 0.01) << "acetate balance";
    EXPECT_TRUE(heading(4, 1).isEmpty()) << "one point only";
}

TEST_F(EndToEndTest, WeakAcidTypedKeyByKey)
{
    // Names, component marks, log B and coefficients through the grids' own editors. A new
    // matrix offers three component rows; the third is unmarked to become OH-.
    ASSERT_EQ(NoComp, 3);
    toggle(4);
    ASSERT_EQ(NoComp, 2);
    input->Chem_MX_Grid->moveTo(2, 1);
    typeDown(input->GridText1, {"H+", "Ac-", "OH-", "HAc"});
    input->Chem_MX_Grid->moveTo(4, 2);
    typeDown(input->GridText1, {"-14", "4.76"});
    input->Chem_PQR_Grid->moveTo(4, 0);
    typeDown(input->GridText2, {"-1", "1"});
    input->Chem_PQR_Grid->moveTo(4, 1);
    typeDown(input->GridText2, {"0", "1"});
    input->Chem_MX_Grid->moveTo(30, 1);
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("100"));

    ASSERT_NO_FATAL_FAILURE(calculateShowing({
        {1, 2}, // - log [H+]
        {3, 2}  // - log [OH-]
    }));

    const double c = 0.1;
    const double h = (-kaAcetic + std::sqrt(kaAcetic * kaAcetic + 4 * kaAcetic * c)) / 2;
    EXPECT_EQ(heading(1, 1), "H+");
    EXPECT_EQ(heading(1, 2), "OH-");
    EXPECT_NEAR(shown(1, 1), -std::log10(h), 0.0051);
    EXPECT_NEAR(shown(1, 2), 14 + std::log10(h), 0.0051);
}

TEST_F(EndToEndTest, TitrationOfAceticAcidWithSodiumHydroxide)
{
    // 50 ml of 0.1 M HAc; 25 ml of 0.1 M NaOH per addition: start, half and full
    // neutralisation. NaOH in the burette is -100 mM of H+.
    typeAceticTitration(QStringLiteral("25"), QStringLiteral("3"));
    ASSERT_TRUE(input->V0->isEnabled() && input->Vt->isEnabled() && input->NoPoints->isEnabled());

    ASSERT_NO_FATAL_FAILURE(calculateShowing({
        {1, 11}, // added volume (cm3)
        {1, 2}, // - log [H+]
        {3, 0}  // [Na+] (mM)
    }));

    EXPECT_EQ(heading(2, 1), "Vt (cm3)");
    const double added[] = {0.0, 25.0, 50.0};
    for (int p = 1; p <= 3; ++p) {
        const double v = added[p - 1];
        const double ca = 0.1 * 50 / (50 + v), cna = 0.1 * v / (50 + v);
        EXPECT_NEAR(shown(p, 1), v, 0.005) << "point " << p;
        EXPECT_NEAR(shown(p, 2), -std::log10(aceticH(ca, cna)), 0.0051) << "point " << p;
        EXPECT_NEAR(shown(p, 3), cna * 1000, 1e-4 * 100) << "sodium diluted, point " << p;
    }
    // Half neutralisation: pH = pKa + log(([Na+] + h) / (C/2 - h)), 4.76 as shown.
    const double half = shown(2, 2);
    EXPECT_NEAR(half, 4.76, 0.0051);
    // Equivalence: acetate 0.05 M hydrolyses, [OH-] = sqrt(Kw / Ka * C).
    const double oh = std::sqrt(kw / kaAcetic * 0.05);
    EXPECT_NEAR(shown(3, 2), 14 + std::log10(oh), 0.005); // 8.73
}

TEST_F(EndToEndTest, ATitrationCannotStartFromANegativeVolume)
{
    const QString autoSave = QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti"));
    for (const char* v0 : {"-25", "-0.001"}) {
        SCOPED_TRACE(v0);
        unload<UserCalcRes>();
        QFile::remove(autoSave);
        typeAceticTitration(QStringLiteral("25"), QStringLiteral("3"));
        boxText("V0", QString::fromLatin1(v0));
        messages.texts.clear();

        pressF9();

        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("There is an error in your input")});
        EXPECT_FALSE(isLoaded<UserCalcRes>());
        EXPECT_FALSE(QFile::exists(autoSave)) << "stopped before the build and the automatic save";
    }

    // No volume at the start is a titration still: its first point has no value.
    typeAceticTitration(QStringLiteral("25"), QStringLiteral("3"));
    boxText("V0", QStringLiteral("0"));
    messages.texts.clear();
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 11}, {3, 0}}));
    EXPECT_TRUE(QFile::exists(autoSave));
    EXPECT_EQ(heading(2, 1), "Vt (cm3)");
    // After 25 and 50 ml of 0.1 M NaOH alone, sodium is 100 mM.
    EXPECT_NEAR(shown(2, 1), 25.0, 0.005);
    EXPECT_NEAR(shown(2, 2), 100.0, 1e-4 * 100);
    EXPECT_NEAR(shown(3, 2), 100.0, 1e-4 * 100);
    // At the start the vessel holds nothing, so nothing has a concentration.
    EXPECT_NEAR(shown(1, 1), 0.0, 0.005);
    EXPECT_EQ(win<UserCalcRes>().UserGridRes->textMatrix(3, 2), QStringLiteral("NaN"));
}

TEST_F(EndToEndTest, SilverChlorideSaturatesAtTheRootOfItsSolubilityProduct)
{
    // 1 mM each of Ag+ and Cl-, far above the solubility 1.3e-5 M: AgCl(s) precipitates.
    const double logKsp = -9.74;
    typeMatrix(2, {{"Ag+", "0", {"1", "0"}, "Soluble", "1"},
                   {"Cl-", "0", {"0", "1"}, "Soluble", "-1"},
                   {"AgCl(s)", "9.74", {"1", "1"}, "Solid", "0"}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("1"));
    conc(1, 2, QStringLiteral("1"));

    ASSERT_NO_FATAL_FAILURE(calculateShowing({
        {1, 2}, // - log [Ag+]
        {2, 2}, // - log [Cl-]
        {1, 0}  // [Ag+] (mM)
    }));

    // Equal totals: [Ag+] = [Cl-] = sqrt(Ksp), 1.35e-5 M.
    EXPECT_EQ(heading(1, 1), "Ag+");
    EXPECT_EQ(heading(1, 2), "Cl-");
    EXPECT_NEAR(shown(1, 1), -logKsp / 2, 0.0051);
    EXPECT_NEAR(shown(1, 2), -logKsp / 2, 0.0051);
    // Shown to three decimals in mM.
    EXPECT_NEAR(shown(1, 3), std::pow(10.0, logKsp / 2) * 1000, 0.00051);
}

// pH 10 and log {Cu+2} -2 held, CuO(s) of log K -8: its ratio 10^10 flags both points Err.3.
// Chloride steps from 1 mM by -2 mM, so the second point's total, -1 mM, is one that no row
// can hold (Cl- carries it positively only): that point cannot be calculated, and shows what
// it has, NaN and its prescribed chloride total, never the flag of the point before.
TEST_F(EndToEndTest, APointThatCannotBeCalculatedAfterAnErr3PointShowsItsOwnAnswers)
{
    typeMatrix(3, {{"H+", "0", {"1", "0", "0"}, "Soluble", "1"},
                   {"Cu+2", "0", {"0", "1", "0"}, "Soluble", "2"},
                   {"Cl-", "0", {"0", "0", "1"}, "Soluble", "-1"},
                   {"OH-", "-14", {"-1", "0", "0"}, "Soluble", "-1"},
                   {"CuOH+", "-7.95", {"-1", "1", "0"}, "Soluble", "1"},
                   {"CuO(s)", "-8", {"-2", "1", "0"}, "Solid", "0"}});
    chooseKinds({9, 9, 3});
    conc(3, 1, QStringLiteral("-10"));
    conc(3, 2, QStringLiteral("-2"));
    conc(1, 3, QStringLiteral("1"));
    conc(5, 3, QStringLiteral("-2"));
    boxText("NoPoints", QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{3, 0}})); // [Cl-] (mM)

    EXPECT_EQ(cell(win<UserCalcRes>(), 3, 1), "Err.3");
    EXPECT_EQ(cell(win<UserCalcRes>(), 4, 1), "NaN");
    const int d = 1 + 2 * 3 + 2 * 6, tcChloride = 1 + 3 + 3;
    for (int r = 1; r <= d; ++r) {
        EXPECT_EQ(CalcRes(r, 1), CellValue("Err.3")) << r;
        if (r == 1) // the volume added: none
            EXPECT_EQ(CalcRes(r, 2), CellValue(0.0));
        else if (r == tcChloride)
            EXPECT_TRUE(CalcRes(r, 2).isNumber() && std::abs(CalcRes(r, 2).number() + 0.001) < 1e-15)
                << CalcRes(r, 2).text().toStdString();
        else
            EXPECT_EQ(CalcRes(r, 2), CellValue("NaN")) << r;
    }
}

TEST_F(EndToEndTest, AHalfEnteredRowStaysASpeciesAndTheSolidStaysTheSolid)
{
    // AgCl2- typed with its second coefficient only, ahead of the solid: it is a dissolved
    // species (log B and first coefficient read as 0), and AgCl(s) is still the solid.
    const double logKsp = -9.74;
    typeMatrix(2, {{"Ag+", "0", {"1", "0"}, "Soluble", "1"},
                   {"Cl-", "0", {"0", "1"}, "Soluble", "-1"},
                   {"AgCl", "3.3", {"1", "1"}, "Soluble", "0"},
                   {"AgCl2-", "", {"", "2"}, "Soluble", "-1"},
                   {"AgCl(s)", "9.74", {"1", "1"}, "Solid", "0"}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("1"));
    conc(1, 2, QStringLiteral("1"));

    // The first F9 already sends two components, four dissolved species and the solid as
    // the last row (a second F9 would find the row completed by the check and hide the fault).
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(EQZ_IntHead(1, 1), 2);
    EXPECT_EQ(EQZ_IntHead(1, 4), 4);
    EXPECT_EQ(EQZ_IntHead(1, 5), 1);
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("AgCl2-"));
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("AgCl(s)"));

    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}, {2, 2}}));
    // Equal totals and a negligible AgCl2- (log B 0): [Ag+] = [Cl-] = sqrt(Ksp).
    EXPECT_NEAR(shown(1, 1), -logKsp / 2, 0.0051);
    EXPECT_NEAR(shown(1, 2), -logKsp / 2, 0.0051);
    // The status bar shows how long the calculation took, in seconds.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]{2}$")).match(main->panel(3)->text()).hasMatch())
        << main->panel(3)->text().toStdString();
}

TEST_F(EndToEndTest, F9RightAfterNewStopsAtTheConcentrationCheck)
{
    // The kinds as start-up leaves them (none chosen), then New and the names only.
    for (int k = 0; k <= 20; ++k)
        VarOption(k) = 0;
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    QApplication::processEvents();
    input->Chem_MX_Grid->moveTo(30, 1); // the editor New opened leaves the name cells
    const char* names[] = {"H+", "Ac-", "Na+"};
    for (int r = 2; r <= 4; ++r)
        input->Chem_MX_Grid->setTextMatrix(r, 1, QString::fromLatin1(names[r - 2]));
    messages.texts.clear();

    pressF9();

    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(VarOption(k), 2) << k;
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You have not entered the input for H+ correct")});
    EXPECT_FALSE(isLoaded<UserCalcRes>());
}

// A check's message, and the input window shown again on the page F9 was made from, not on the
// matrix tab the run went through.
TEST_F(EndToEndTest, AFailedCheckShowsItsMessageAndThePageLeft)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"no total for Ac-", [this] { conc(1, 2, QString()); },
         QStringLiteral("You have not entered the input for Ac- correct")},
        {"log B no number", [this] { input->Chem_MX_Grid->setTextMatrix(5, 2, QStringLiteral("4.7x")); },
         QStringLiteral("The log B, a coefficient or a plane charge of row 4 (HAc) is not a number.")},
    };
    for (const Case& c : cases) {
        typeMatrix(2, aceticAcid());
        chooseKinds({2, 2});
        conc(1, 1, QStringLiteral("100"));
        conc(1, 2, QStringLiteral("100"));
        c.spoil();
        messages.texts.clear();
        input->selectTab(2);

        pressF9();

        EXPECT_EQ(messages.texts, QStringList{c.message}) << c.what;
        EXPECT_TRUE(input->isVisible()) << c.what;
        EXPECT_EQ(input->currentTab(), 2) << c.what;
        EXPECT_FALSE(isLoaded<UserCalcRes>()) << c.what;
        EXPECT_FALSE(enabled("Main_CalcResWin")) << c.what;
    }
}

// The whole problem from the keyboard: New, the rows typed with Enter and Tab, a phase set
// from its list with F4, the totals typed on the input tab, and F9. An acetate buffer (0.1 M
// acetic acid, 0.1 M sodium acetate) with a gas row of the same formation constant: as a gas
// the row takes no part in the balances, so the pH is the buffer's and the gas row's value
// is that of dissolved HAc.
TEST_F(EndToEndTest, ABufferTypedAndCalculatedWithTheKeyboardAlone)
{
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
    pressWhereFocused(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), input->GridText1);

    // The three components down the names, then the species across their rows.
    for (const char* name : {"H+", "Ac-", "Na+"}) {
        typeWhereFocused(QString::fromLatin1(name));
        pressWhereFocused(Qt::Key_Return);
    }
    const char* speciesRows[][5] = {{"OH-", "-14", "-1", "0", "0"},
                                    {"HAc", "4.76", "1", "1", "0"},
                                    {"HAc(g)", "4.76", "1", "1", "0"}};
    for (const auto& row : speciesRows) {
        for (const char* cell : row) {
            typeWhereFocused(QString::fromLatin1(cell));
            pressWhereFocused(Qt::Key_Tab);
        }
        // On past the row's phase and usage, as they stand.
        pressWhereFocused(Qt::Key_Tab);
        pressWhereFocused(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), input->GridText1);
    EXPECT_EQ(input->Chem_MX_Grid->row(), 8);

    // Back along the rows to the first name, and from there to the property grid, on the first
    // row's usage; down to the gas row's phase; Gas from its list.
    for (int i = 0; i < 80 && !(QApplication::focusWidget() == input->GridText1 && input->Chem_MX_Grid->row() == 2);
         ++i)
        pressWhereFocused(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), input->GridText1);
    pressWhereFocused(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), input->Chem_Properties_Grid);
    ASSERT_EQ(input->Chem_Properties_Grid->row(), 2);
    for (int i = 0; i < 5; ++i)
        pressWhereFocused(Qt::Key_Down);
    pressWhereFocused(Qt::Key_Left);
    ASSERT_EQ(input->Chem_Properties_Grid->row(), 7);
    pressWhereFocused(Qt::Key_F4);
    ASSERT_TRUE(input->GridCombo1->view()->isVisible());
    pressWhereFocused(Qt::Key_Down);
    pressWhereFocused(Qt::Key_Return);
    EXPECT_EQ(input->Chem_Properties_Grid->textMatrix(7, 0), QStringLiteral("Gas"));

    // The totals: the variation tab once (every total constant after New), then the input tab.
    pressWhereFocused(Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(input->currentTab(), 1);
    pressWhereFocused(Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(input->currentTab(), 2);
    // Tab to the totals grid, then to its first cell, whose editor opens.
    for (int i = 0; i < 40 && QApplication::focusWidget() != input->ConcMSFlex; ++i)
        pressWhereFocused(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), input->ConcMSFlex);
    pressWhereFocused(Qt::Key_Down);
    pressWhereFocused(Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), input->ConcText);
    for (const char* total : {"100", "200", "100"}) {
        typeWhereFocused(QString::fromLatin1(total));
        pressWhereFocused(Qt::Key_Return);
    }
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 3), QStringLiteral("100"));

    pressWhereFocused(Qt::Key_F9);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(isLoaded<UserCalcRes>());
    define(1, 1, 2); // - log [H+]
    define(2, 5, 0); // [HAc] (mM)
    define(3, 6, 0); // HAc(g)
    pressWhereFocused(Qt::Key_F9);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    EXPECT_EQ(heading(1, 1), "H+");
    EXPECT_EQ(heading(1, 3), "HAc(g)");
    const double h = aceticH(0.2, 0.1);
    EXPECT_NEAR(shown(1, 1), -std::log10(h), 0.0051); // 4.76
    const double hac = 0.2 * h / (h + kaAcetic);
    EXPECT_NEAR(shown(1, 2), hac * 1000, 0.001 * hac * 1000);
    EXPECT_NEAR(shown(1, 3), shown(1, 2), 0.001 * hac * 1000) << "the gas row follows dissolved HAc";
}
