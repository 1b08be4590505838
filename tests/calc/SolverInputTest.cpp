// The solver input built from problems entered in the input window: every element the
// build writes, the elements it leaves alone, and the single-precision conversions.
#include "InputChecksTestFixture.h"

#include "solver/eqz.h"

#include <algorithm>
#include <cmath>

namespace {

// The value converts exactly to int32_t, so one marker serves both the integer and the real
// arrays. A cell that still equals it after a build was not written, which is how the tests tell
// an untouched element from one set to zero.
constexpr double Sentinel = -12345.0;
// Natural logarithm of 10, which turns natural-log quantities into the log10 scale used for log K
// and for the third ion parameter.
constexpr double Ln10 = 2.302585092994046;
// Debye-Hückel constants of water at 25 °C, dielectric constant 78.54.
constexpr double A25 = 0.5079053904472094;
// Equals sqrt(78.54 · 298.15) / 50.3, the reciprocal of the B constant at 25 °C.
constexpr double InvB25 = 3.0422497931848813;

// Single precision widened, as the grids' values reach the table.
double widened(float v)
{
    // Widening is exact, so the rounding error of the float stays visible: 0.1f becomes
    // 0.100000001490116, not 0.1. Tests compare against this where a grid value goes through
    // single precision.
    return double(v);
}

} // namespace

// Fixture for tests that enter a problem in the window, run the checks and then inspect the EQZ
// arrays. These arrays are shared between builds, so they are filled with the marker before a
// test, and again inside tests that build repeatedly and look for untouched cells.
class SolverInputBuild : public InputProblemFixture {
protected:
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        for (auto* a : {&EQZ_IntHead, &EQZ_Diagram, &EQZ_Donnan, &EQZ_Excluded, &EQZ_SurfPairs, &EQZ_Output,
                        &EQZ_Points, &EQZ_VarKind})
            a->fill(int32_t(Sentinel));
        for (auto* a : {&EQZ_RealHead, &EQZ_BackElec, &EQZ_Conc, &EQZ_Species, &EQZ_IonPar})
            a->fill(Sentinel);
    }

    // The checks a calculation runs, then the build with their point count.
    void checkAndBuild()
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the expectations
        // after a failed check still run and may add failures of their own. The first message in
        // the output is the one to read.
        ASSERT_EQ(TestChemMx(), 0) << messages.texts.join('|').toStdString();
        int16_t points = TestNivå12();
        ASSERT_GE(points, 0) << messages.texts.join('|').toStdString();
        // The surface check can replace the point count of the first check: a negative result is a
        // failure, 0 keeps the earlier count, and a positive value takes its place.
        if (NoSurf > 0) {
            const int16_t c = TestNivå12B();
            ASSERT_GE(c, 0) << messages.texts.join('|').toStdString();
            if (c != 0)
                points = c;
        }
        // The count has to come from the checks just run, because the build takes it as an
        // argument. The message list must still be empty afterwards, which also catches a build
        // that reports a problem without failing in another way.
        Skapar_EQZ_rader(points);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    }

    // Conditions of a one-surface Donnan problem whose bulk proton is H+.
    void donnanConditions(const QStringList& chargedSurfaceSpecies)
    {
        // Component input is filled first and the surface cells are written after it, so the
        // values set here are the ones the checks see. The list is cleared before adding, so that
        // it holds exactly the species passed in.
        fillComponentInput();
        for (int r = 0; r <= 3; ++r)
            surfCell(w->ElekMSFlex, r, 1, QStringLiteral("1"));
        surfCell(w->SolConMsflex, 1, 1, QStringLiteral("1"));
        combo("ComboDonH")->setEditText(QStringLiteral("H+"));
        list("ListDonYta")->clear();
        list("ListDonYta")->addItems(chargedSurfaceSpecies);
    }

    // A surface problem: H+, the site SOH, Cl-; then species up to ten non-solid rows.
    void enterSurfaceProblem(SurfModel model)
    {
        // SOH2Cl is the telling row. Its coefficients are all 1 and its three plane charges, 1,
        // -0.5 and -1, are nonzero and different, so a charge passed to the wrong plane or dropped
        // by a model shows up at once.
        std::vector<MxRow> rows = {
            {"H+", "0", {"1", "0", "0"}, "Soluble", "Use", "1", "9", "", "", "", {"0", "0", "0"}},
            {"SOH", "0", {"0", "1", "0"}, "Surf.Comp.", "Use", "0", "", "", "", "", {"0", "0", "0"}},
            {"Cl-", "0", {"0", "0", "1"}, "Soluble", "Use", "-1", "3", "", "", "", {"0", "0", "0"}},
            {"OH-", "-14", {"-1", "0", "0"}, "Soluble", "Use", "-1", "3.5", "", "", "", {"0", "0", "0"}},
            {"SOH2+", "7", {"1", "1", "0"}, "Surface", "Use", "1", "", "", "", "", {"1", "0", "0"}},
            {"SO-", "-9", {"-1", "1", "0"}, "Surface", "Use", "-1", "", "", "", "", {"-1", "0", "0"}},
            {"SOH2Cl", "8", {"1", "1", "1"}, "Surface", "Use", "0", "", "", "", "", {"1", "-0.5", "-1"}},
            {"HCl", "-0.7", {"1", "0", "1"}, "Soluble", "Use", "0", "4", "", "", "", {"0", "0", "0"}},
            {"Cl2-", "-5", {"0", "0", "2"}, "Soluble", "Use", "-2", "4", "", "", "", {"0", "0", "0"}},
            {"H2Cl+", "-3", {"2", "0", "1"}, "Soluble", "Use", "1", "4", "", "", "", {"0", "0", "0"}},
        };
        enterMatrix(3, rows);
        setSurfaceModel(1, model);
        fillComponentInput();
        // Rows of this grid are the site component, the constant or starting solid value, the step
        // and the burette value. With 2.5, 0.5 and 10 all different, a test can see which row a
        // kind of variation reads.
        surfCell(w->SolConMsflex, 0, 1, QStringLiteral("SOH"));
        surfCell(w->SolConMsflex, 1, 1, QStringLiteral("2.5"));
        surfCell(w->SolConMsflex, 2, 1, QStringLiteral("0.5"));
        surfCell(w->SolConMsflex, 3, 1, QStringLiteral("10"));
        // Rows 0 and 1 are the two capacitances, row 2 goes to element 8 of the surface column and
        // row 3 is the Donnan volume. The volume is entered even for problems without Donnan, to
        // show that it is then passed as 0.
        surfCell(w->ElekMSFlex, 0, 1, QStringLiteral("1.2"));
        surfCell(w->ElekMSFlex, 1, 1, QStringLiteral("0.2"));
        surfCell(w->ElekMSFlex, 2, 1, QStringLiteral("600"));
        surfCell(w->ElekMSFlex, 3, 1, QStringLiteral("3"));
    }
};

// ---------------------------------------------------------------------------
// Header arrays

TEST_F(SolverInputBuild, RequestsOfThreeComponentsAndTenRows)
{
    enterCopperChloride();
    fillComponentInput();
    checkAndBuild();
    // The count is 1 + 2·3 + 2·10 = 27: one general request, two per component and two per matrix
    // row. It sits in column 1, so the requests themselves fill columns 2 to 28 and column 29 must
    // stay untouched.
    ASSERT_EQ(EQZ_Output(1, 1), 27);
    EXPECT_EQ(EQZ_Output(2, 1), int32_t(Sentinel));
    // The (0, 0) request is the one whose answer is the added volume in a titration, as the
    // equivalence-point test reads it.
    EXPECT_EQ(EQZ_Output(1, 2), 0);
    EXPECT_EQ(EQZ_Output(2, 2), 0);
    // The first element is the type of the request and the second the component it asks about. All
    // type 7 requests come before the type 9 ones, so the solver's answers are grouped by type and
    // not by component.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(EQZ_Output(1, 2 + k), 7);
        EXPECT_EQ(EQZ_Output(2, 2 + k), k);
        EXPECT_EQ(EQZ_Output(1, 5 + k), 9);
        EXPECT_EQ(EQZ_Output(2, 5 + k), k);
    }
    for (int s = 1; s <= 10; ++s) {
        EXPECT_EQ(EQZ_Output(1, 8 + s), 1);
        EXPECT_EQ(EQZ_Output(2, 8 + s), s);
        EXPECT_EQ(EQZ_Output(1, 18 + s), 3);
        EXPECT_EQ(EQZ_Output(2, 18 + s), s);
    }
    EXPECT_EQ(EQZ_Output(1, 29), int32_t(Sentinel));

    // Without Donnan: element 3 keeps what it held.
    EXPECT_EQ(EQZ_IntHead(1, 1), 3);
    EXPECT_EQ(EQZ_IntHead(1, 2), 1);
    EXPECT_EQ(EQZ_IntHead(1, 3), int32_t(Sentinel));
    // Without Donnan this element counts the ten rows of the problem. With Donnan on, the bulk
    // rows go to element 3 and this one holds the Donnan rows.
    EXPECT_EQ(EQZ_IntHead(1, 4), 10);
    EXPECT_EQ(EQZ_IntHead(1, 5), 0);
    EXPECT_EQ(EQZ_IntHead(1, 6), 0);
    EXPECT_EQ(EQZ_IntHead(1, 7), 0);
    EXPECT_EQ(NoOfBulkSpecies, 0);
    // Nothing varies: one point, one group, no diagram.
    EXPECT_EQ(NoOfPoints, 1);
    EXPECT_EQ(EQZ_Points(1, 1), 1);
    // With no group axis the second element is 0 and not 1, while the total number of points is
    // still 1.
    EXPECT_EQ(EQZ_Points(1, 2), 0);
    for (int e = 1; e <= 4; ++e)
        EXPECT_EQ(EQZ_Diagram(1, e), 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(EQZ_VarKind(1, k), 2);
    // The first 15 slots belong to components and slot 16 starts the surfaces. Slots beyond the
    // three components, and the surface slots of a problem without surfaces, are left as they
    // were, so the solver has to go by the counts in the header.
    EXPECT_EQ(EQZ_VarKind(1, 4), int32_t(Sentinel));
    EXPECT_EQ(EQZ_VarKind(1, 16), int32_t(Sentinel));
    EXPECT_EQ(EQZ_Excluded(1, 1), 0);
    // Unlike the unused kind slots, the pair table is written with zeros, checked here at two
    // elements far apart.
    EXPECT_EQ(EQZ_SurfPairs(1, 1), 0);
    EXPECT_EQ(EQZ_SurfPairs(2, 302), 0);
    // No surfaces: the ion parameters are not written.
    EXPECT_EQ(EQZ_IonPar(1, 1), Sentinel);
}

TEST_F(SolverInputBuild, OneSurfaceAddsNineRequests)
{
    enterSurfaceProblem(SurfModel::CCM);
    ASSERT_EQ(NoSurf, 1);
    checkAndBuild();
    // Same sizes as the copper chloride problem, so 27 requests plus nine for the surface.
    ASSERT_EQ(EQZ_Output(1, 1), 36);
    // Surface requests carry the surface number first and a negative code from -1 to -9 second.
    // The sign is what keeps (1, -3) for surface 1 apart from (1, 3), the type 1 request for
    // matrix row 3.
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(EQZ_Output(1, 28 + j), 1);
        EXPECT_EQ(EQZ_Output(2, 28 + j), -j);
    }
    EXPECT_EQ(EQZ_IntHead(1, 6), 1);
    EXPECT_EQ(EQZ_VarKind(1, 16), 20);
    EXPECT_EQ(EQZ_VarKind(1, 17), int32_t(Sentinel));
}

TEST_F(SolverInputBuild, DonnanSizesAndSpecies)
{
    // H+ stands in rows 1 and 8 and SO- in rows 5 and 12. The repeated names make a search from
    // the top and one from the bottom give different row numbers, so the test pins down which is
    // used for which element.
    std::vector<MxRow> rows = {{"H+", "0", {"1", "0", "0"}, "Soluble", "Use", "1"},
                               {"SOH", "0", {"0", "1", "0"}, "Surf.Comp.", "Use", "0", "", "", "", "", {"0", "0", "0"}},
                               {"Na+", "0", {"0", "0", "1"}, "Soluble", "Use", "1"},
                               {"OH-", "-14", {"-1", "0", "0"}, "Soluble", "Use", "-1"},
                               {"SO-", "-9", {"-1", "1", "0"}, "Surface", "Use", "-1", "", "", "", "", {"-1", "0", "0"}},
                               {"SOH2+", "7", {"1", "1", "0"}, "Surface", "Use", "1", "", "", "", "", {"1", "0", "0"}},
                               {"SONa", "-7", {"-1", "1", "1"}, "Surface", "Use", "0", "", "", "", "", {"0", "0", "0"}},
                               {"H+", "0", {"1", "0", "0"}, "Soluble", "Use", "1"},
                               {"H+d", "0", {"1", "0", "0"}, "Donnan", "Use", "1", "", "", "", "", {"0", "0", "0"}},
                               {"Na+d", "0", {"0", "0", "1"}, "Donnan", "Use", "1", "", "", "", "", {"0", "0", "0"}},
                               {"OH-d", "-14", {"-1", "0", "0"}, "Donnan", "Use", "-1", "", "", "", "", {"0", "0", "0"}},
                               {"SO-", "-9", {"-1", "1", "0"}, "Donnan", "Use", "-1", "", "", "", "", {"0", "0", "0"}}};
    donnan(true);
    enterMatrix(3, rows);
    ASSERT_EQ(UseDonnan, TrueFlag);
    donnanConditions({QStringLiteral("SO-"), QStringLiteral("SOH2+")});
    // The check returns the row of the Donnan proton, H+d in row 9. The build passes the same
    // number on as element 2 of the Donnan array.
    ASSERT_EQ(TestDonnan(), 9);
    checkAndBuild();
    // Rows 1 to 8 are bulk and rows 9 to 12 Donnan. The split shows in the header as 8 and 4, with
    // 2 in element 2 where a problem without Donnan has 1.
    EXPECT_EQ(NoOfBulkSpecies, 8);
    EXPECT_EQ(EQZ_IntHead(1, 2), 2);
    EXPECT_EQ(EQZ_IntHead(1, 3), 8);
    EXPECT_EQ(EQZ_IntHead(1, 4), 4);
    EXPECT_EQ(EQZ_IntHead(1, 7), 3);
    // The bulk proton is the first row of its name, the one the check compared; the listed
    // species are the last rows of theirs, and a third entry that is missing is 0.
    EXPECT_EQ(EQZ_Donnan(1, 1), 1);
    EXPECT_EQ(EQZ_Donnan(1, 2), 9);
    EXPECT_EQ(EQZ_Donnan(1, 3), 12);
    EXPECT_EQ(EQZ_Donnan(1, 4), 6);
    EXPECT_EQ(EQZ_Donnan(1, 5), 0);
    // Donnan volume passed with Donnan on.
    EXPECT_EQ(EQZ_Conc(5, 9), 1.0);
}

TEST_F(SolverInputBuild, ActivityCodes)
{
    struct Case {
        bool ion;
        int model;
        bool donnan;
        int code;
    };
    // The code is built from two parts. Ionic strength off, or model 5, gives 0; model 0 gives 1;
    // models 2 and 4 give 2. Donnan adds 3, so model 4 goes from 2 to 5, and Donnan alone gives 3.
    const Case cases[] = {{false, 5, false, 0}, {true, 5, false, 0}, {true, 0, false, 1}, {true, 4, false, 2},
                          {true, 2, false, 2},  {false, 5, true, 3}, {true, 5, true, 3},  {true, 0, true, 4},
                          {true, 4, true, 5},   {true, 6, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ion << " model " << c.model << " donnan " << c.donnan);
        ionicStrength(c.ion, c.model);
        donnan(c.donnan);
        enterCopperChloride();
        fillComponentInput();
        if (c.donnan) {
            // A Donnan proton so that the build's own call of the Donnan check passes.
            w->Chem_MX_Grid->setTextMatrix(12, 1, QStringLiteral("H+d"));
            w->Chem_MX_Grid->setTextMatrix(12, 2, QStringLiteral("0"));
            for (int k = 0; k < 3; ++k)
                w->Chem_PQR_Grid->setTextMatrix(12, k, k == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            w->Chem_Properties_Grid->setTextMatrix(12, 0, QStringLiteral("Donnan"));
            w->Chem_Ion_Grid->setTextMatrix(12, 0, QStringLiteral("1"));
            w->Chem_Ion_Grid->setTextMatrix(12, 1, QStringLiteral("9"));
            w->Chem_Ion_Grid->setTextMatrix(12, 2, QStringLiteral("0"));
            // The row was written straight into the grids, past the helper that enters a matrix,
            // so the species count is raised by hand. Without it the Donnan proton would lie
            // outside the rows that are read.
            NoSpecies = 11;
            combo("ComboDonH")->setEditText(QStringLiteral("H+"));
            list("ListDonYta")->clear();
            list("ListDonYta")->addItem(QStringLiteral("CuCl+"));
        }
        // Grid rows 2 to 12 are matrix rows 1 to 11, so the added Donnan row gets a value too.
        // Model 6 passes this column on as the third ion parameter.
        for (int r = 2; r <= 12; ++r)
            w->Chem_Ion_Grid->setTextMatrix(r, 2, QStringLiteral("0.1"));
        checkAndBuild();
        EXPECT_EQ(EQZ_IntHead(1, 7), c.code);
    }
}

TEST_F(SolverInputBuild, BackgroundElectrolyte)
{
    box("CatConc")->setText(QStringLiteral("100"));
    box("CatCha")->setText(QStringLiteral("1"));
    box("AnConc")->setText(QStringLiteral("50"));
    box("AnCha")->setText(QStringLiteral("-2"));
    ionicStrength(true, 4);
    enterCopperChloride();
    fillComponentInput();
    checkAndBuild();
    EXPECT_EQ(EQZ_IntHead(1, 7), 2);
    // Concentrations are entered in mM and passed in M: 100 becomes 0.1 and 50 becomes 0.05. The
    // charges go through unscaled.
    EXPECT_DOUBLE_EQ(EQZ_BackElec(1, 1), 0.1);
    EXPECT_EQ(EQZ_BackElec(1, 2), 1.0);
    EXPECT_DOUBLE_EQ(EQZ_BackElec(1, 3), 0.05);
    EXPECT_EQ(EQZ_BackElec(1, 4), -2.0);

    // The boxes keep their entries, yet model 5 replaces all four values: 1e98 for both
    // concentrations and charges of 1 and -1. The anion charge entered as -2 therefore comes out
    // as -1.
    ionicStrength(true, 5);
    checkAndBuild();
    EXPECT_EQ(EQZ_IntHead(1, 7), 0);
    EXPECT_EQ(EQZ_BackElec(1, 1), 1e98);
    EXPECT_EQ(EQZ_BackElec(1, 2), 1.0);
    EXPECT_EQ(EQZ_BackElec(1, 3), 1e98);
    EXPECT_EQ(EQZ_BackElec(1, 4), -1.0);
}

TEST_F(SolverInputBuild, ADiffuseLayerTakesTheElectrolyteWithoutIonicStrength)
{
    box("CatConc")->setText(QStringLiteral("100"));
    ionicStrength(true, 5);
    enterSurfaceProblem(SurfModel::DLM);
    checkAndBuild();
    EXPECT_EQ(EQZ_IntHead(1, 7), 0);
    EXPECT_EQ(DiffuseLayerSurf, TrueFlag);
    // Model 5 on its own would put 1e98 here, as in the test above. The diffuse layer makes the
    // build pass the entered 100 mM instead, although the activity code stays 0. The anion charge
    // is -1 either way, so the concentration is what tells the two apart.
    EXPECT_DOUBLE_EQ(EQZ_BackElec(1, 1), 0.1);
    EXPECT_EQ(EQZ_BackElec(1, 4), -1.0);
}

TEST_F(SolverInputBuild, TemperatureAndDielectricConstant)
{
    struct Case {
        bool temperatureChk, ion, tempDep;
        double kelvin, epsilon;
    };
    // The entered 37 °C counts when temperature dependence is on, or when the temperature box and
    // ionic strength are both on. The entered dielectric constant needs the latter pair. In the
    // last case the box is ticked without ionic strength, and both values fall back to 298.15 K
    // and 78.54.
    const Case cases[] = {{true, true, false, 310.15, 74.2},
                          {false, false, true, 310.15, 78.54},
                          {false, false, false, 298.15, 78.54},
                          {true, false, false, 298.15, 78.54}};
    box("temperatur")->setText(QStringLiteral("37"));
    box("DiElectricConst_txt")->setText(QStringLiteral("74.2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.temperatureChk << c.ion << c.tempDep);
        ionicStrength(c.ion, 1);
        w->Temperature_chk->setEnabled(true);
        w->Temperature_chk->setChecked(c.temperatureChk);
        temperatureDependence(c.tempDep);
        enterCopperChloride();
        fillComponentInput();
        // Grid rows 5 to 11 are matrix rows 4 to 10, the species after the three components. An
        // enthalpy of 0 at 25 °C gives the check complete data and leaves log K unchanged.
        for (int r = 5; r <= 11; ++r) {
            w->Chem_DHT_Grid->setTextMatrix(r, 0, QStringLiteral("0"));
            w->Chem_DHT_Grid->setTextMatrix(r, 1, QStringLiteral("25"));
        }
        checkAndBuild();
        EXPECT_DOUBLE_EQ(EQZ_RealHead(1, 1), c.kelvin);
        EXPECT_DOUBLE_EQ(EQZ_RealHead(1, 2), c.epsilon);
    }
}

TEST_F(SolverInputBuild, DiagramCodesAndAxes)
{
    enterCopperChloride();
    fillComponentInput();
    // VarOption counts columns from 0, while the EQZ arrays count from 1.
    VarOption(0) = 3;  // stepped: the x axis
    VarOption(2) = 11; // dependent: the y axis
    w->NoPoints->setEnabled(true);
    w->NoGroups->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("50"));
    w->NoGroups->setText(QStringLiteral("20"));
    setDiagram(QStringLiteral("Cu2+"));
    check("InklSolids")->setChecked(true);
    check("InklAllSolids")->setChecked(true);
    check("DomPQR")->setChecked(true);
    check("DomXtecken")->setChecked(true);
    checkAndBuild();
    // The three boxes for solids and DomPQR choose the tens of the code, and the final 2 is common
    // to all the cases here. All three on gives 70; the cases below give 60 for none, 50 for
    // InklSolids alone, 80 for InklSolids with DomPQR, and 90 for InklAllSolids with DomPQR.
    EXPECT_EQ(EQZ_Diagram(1, 1), 72);
    // An axis is passed as its component number, with a minus sign when its sign box is ticked: x
    // is component 1, so -1. The loop below swaps the two sign boxes and gets 1 and -3.
    EXPECT_EQ(EQZ_Diagram(1, 2), -1);
    EXPECT_EQ(EQZ_Diagram(1, 3), 3);
    EXPECT_EQ(EQZ_Diagram(1, 4), 2);
    EXPECT_EQ(combo("ComboDom")->currentIndex(), 2);
    // Points times groups: 50 · 20 = 1000. The two factors are also passed separately.
    EXPECT_EQ(NoOfPoints, 1000);
    EXPECT_EQ(EQZ_Points(1, 1), 50);
    EXPECT_EQ(EQZ_Points(1, 2), 20);

    struct Case {
        bool inkl, inklAll, pqr;
        int code;
    };
    for (const Case& c : {Case{false, false, false, 62}, Case{true, false, false, 52}, Case{false, true, true, 92},
                          Case{true, false, true, 82}}) {
        // All boxes are set in each pass, because the window keeps its state from the build
        // before.
        check("InklSolids")->setChecked(c.inkl);
        check("InklAllSolids")->setChecked(c.inklAll);
        check("DomPQR")->setChecked(c.pqr);
        check("DomXtecken")->setChecked(false);
        check("DomYtecken")->setChecked(true);
        checkAndBuild();
        EXPECT_EQ(EQZ_Diagram(1, 1), c.code);
        EXPECT_EQ(EQZ_Diagram(1, 2), 1);
        EXPECT_EQ(EQZ_Diagram(1, 3), -3);
    }
}

TEST_F(SolverInputBuild, ComponentRowsInOtherColumnsThanTheirOrder)
{
    // Component 1 owns coefficient column 2 and component 2 column 1.
    enterMatrix(2, {{"A", "0", {"0", "1"}}, {"B", "0", {"1", "0"}}, {"AB", "3", {"1", "1"}}});
    VarOption(0) = 2; // column 1: B
    VarOption(1) = 3; // column 2: A
    concCell(0, 1, QStringLiteral("B"));
    concCell(0, 2, QStringLiteral("A"));
    concCell(1, 1, QStringLiteral("7"));
    concCell(1, 2, QStringLiteral("1"));
    concCell(5, 2, QStringLiteral("0.5"));
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("11"));
    checkAndBuild();
    // CompColumn leads from the order of the component rows to the coefficient column each one
    // owns. The two orders are crossed here, so a missing or doubled mapping gives a wrong number,
    // which the usual identity matrix would hide.
    EXPECT_EQ(CompColumn(1), 2);
    EXPECT_EQ(CompColumn(2), 1);
    // Kinds are stored in component order: slot 1 is A and takes the option of column 2, which is
    // 3. The concentration table, in contrast, stays in column order.
    EXPECT_EQ(EQZ_VarKind(1, 1), 3);
    EXPECT_EQ(EQZ_VarKind(1, 2), 2);
    // Requests follow component order but name the coefficient column, so the request for
    // component 1 asks for column 2.
    EXPECT_EQ(EQZ_Output(2, 3), 2);
    EXPECT_EQ(EQZ_Output(2, 4), 1);
    // A's values from grid column 2 land in table column 2; B's in column 3.
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 1), 0.001);
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 4), 0.0005);
    EXPECT_DOUBLE_EQ(EQZ_Conc(3, 1), 0.007);
    EXPECT_EQ(NoOfPoints, 11);
}

TEST_F(SolverInputBuild, ExcludedRows)
{
    enterCopperChloride();
    fillComponentInput();
    // Grid row 5 is matrix row 4 and grid row 8 is matrix row 7, because of the heading row.
    w->Chem_Properties_Grid->setTextMatrix(5, 1, QStringLiteral("Not Use"));
    w->Chem_Properties_Grid->setTextMatrix(8, 0, QStringLiteral("Gas"));
    w->Chem_Properties_Grid->setTextMatrix(8, 1, QStringLiteral("Not Use"));
    // A value planted just past the expected list shows that the build does not clear the rest of
    // the array. The count in element 1 is what limits the list: 2, then rows 4 and 7.
    EQZ_Excluded(1, 4) = 99;
    checkAndBuild();
    EXPECT_EQ(EQZ_Excluded(1, 1), 2);
    EXPECT_EQ(EQZ_Excluded(1, 2), 4);
    EXPECT_EQ(EQZ_Excluded(1, 3), 7);
    EXPECT_EQ(EQZ_Excluded(1, 4), 99);
}

// ---------------------------------------------------------------------------
// Concentration table

class ConcentrationTable : public SolverInputBuild {
protected:
    // The problem is entered once here, after the arrays have been filled with the marker. The
    // tests then change just the options and cells they are about before building.
    void SetUp() override
    {
        SolverInputBuild::SetUp();
        enterCopperChloride();
        fillComponentInput();
    }
    // H+ titrated: 1 mM at the start in 25 ml, 100 mM in the burette.
    void titration(int kind)
    {
        // Grid row 1 is the start and row 4 the burette, both in mM, while V0 is in ml. Kind 4
        // takes varied additions and kind 5 a constant one; the additions themselves are set by
        // the test.
        VarOption(0) = int16_t(kind);
        concCell(1, 1, QStringLiteral("1"));
        concCell(4, 1, QStringLiteral("100"));
        w->V0->setEnabled(true);
        w->V0->setText(QStringLiteral("25"));
    }
};

TEST_F(ConcentrationTable, StartStepAndBuretteByKind)
{
    // In the table, first index 1 is the volume and component column c goes to c + 1. The second
    // index is 1 for the start, 4 for the step, 5 for the burette and 20 onwards for irregular
    // values. Kind 2 is constant, so no step is expected; kinds 3 and 6 are stepped.
    VarOption(0) = 2;
    concCell(1, 1, QStringLiteral("2.5"));
    VarOption(1) = 3;
    concCell(1, 2, QStringLiteral("1"));
    concCell(5, 2, QStringLiteral("0.5"));
    VarOption(2) = 6;
    concCell(2, 3, QStringLiteral("-3"));
    concCell(5, 3, QStringLiteral("0.1"));
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("10"));
    checkAndBuild();
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 1), 0.0025);
    EXPECT_EQ(EQZ_Conc(2, 4), Sentinel);
    EXPECT_EQ(EQZ_Conc(2, 5), Sentinel);
    EXPECT_DOUBLE_EQ(EQZ_Conc(3, 1), 0.001);
    EXPECT_DOUBLE_EQ(EQZ_Conc(3, 4), 0.0005);
    // Kind 6 reads its start from grid row 2 and passes it and its step unscaled. Kind 3 divides
    // both by 1000, so its step of 0.5 becomes 0.0005.
    EXPECT_EQ(EQZ_Conc(4, 1), -3.0);
    EXPECT_EQ(EQZ_Conc(4, 4), widened(0.1f));
    EXPECT_NEAR(EQZ_Conc(4, 4), 0.100000001490116, 1e-15);
    // Guards the single-precision step: a direct conversion to double would give exactly 0.1 and
    // fail here.
    EXPECT_NE(EQZ_Conc(4, 4), 0.1);
    EXPECT_EQ(EQZ_Conc(1, 1), Sentinel); // no titration: the volume column is not written
}

TEST_F(ConcentrationTable, LogActivityKinds)
{
    // Kinds 9 and 10 take a log activity from grid row 3, fixed and stepped in turn. The values
    // are not divided by 1000, and they are exact in single precision, so plain equality holds.
    VarOption(0) = 9;
    concCell(3, 1, QStringLiteral("-7"));
    VarOption(1) = 10;
    concCell(3, 2, QStringLiteral("-6"));
    concCell(5, 2, QStringLiteral("0.25"));
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("5"));
    checkAndBuild();
    EXPECT_EQ(EQZ_Conc(2, 1), -7.0);
    EXPECT_EQ(EQZ_Conc(2, 4), Sentinel);
    EXPECT_EQ(EQZ_Conc(3, 1), -6.0);
    EXPECT_EQ(EQZ_Conc(3, 4), 0.25);
}

TEST_F(ConcentrationTable, IrregularValues)
{
    VarOption(0) = 1;
    // In the irregular grid, component column c stands in grid column c + 1. Reading stops at the
    // first empty cell, so the 8 after the gap is dropped and three points remain.
    irregular(w->ConcIrMSFlex, 2, {"1", "2", "4", "", "8"});
    VarOption(2) = 8;
    irregular(w->ConcIrMSFlex, 4, {"-7.5", "-7", "-6.5"});
    checkAndBuild();
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 20), 0.001);
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 21), 0.002);
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 22), 0.004);
    EXPECT_EQ(EQZ_Conc(2, 23), Sentinel);
    EXPECT_EQ(EQZ_Conc(2, 24), Sentinel);
    EXPECT_EQ(EQZ_Conc(2, 1), Sentinel);
    // Kind 8 passes its values as entered, while kind 1 above converts mM to M. Neither writes a
    // start value at second index 1.
    EXPECT_EQ(EQZ_Conc(4, 20), -7.5);
    EXPECT_EQ(EQZ_Conc(4, 22), -6.5);
    EXPECT_EQ(NoOfPoints, 3);
    EXPECT_EQ(EQZ_Points(1, 1), 3);
}

TEST_F(ConcentrationTable, ConstantVolumeAdditions)
{
    titration(5);
    w->Vt->setEnabled(true);
    w->Vt->setText(QStringLiteral("0.5"));
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("40"));
    checkAndBuild();
    // Concentrations and volumes are both divided by 1000: 1 and 100 mM become 0.001 and 0.1 M,
    // and 25 and 0.5 ml become 0.025 and 0.0005 l. The constant addition goes to element 4 of the
    // volume column, the place a step has in a component column.
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 1), 0.001);
    EXPECT_DOUBLE_EQ(EQZ_Conc(2, 5), 0.1);
    EXPECT_EQ(EQZ_Conc(2, 4), Sentinel);
    EXPECT_DOUBLE_EQ(EQZ_Conc(1, 1), 0.025);
    EXPECT_DOUBLE_EQ(EQZ_Conc(1, 4), 0.0005);
    EXPECT_EQ(EQZ_Conc(1, 20), Sentinel);
    EXPECT_EQ(NoOfPoints, 40);
}

TEST_F(ConcentrationTable, VariedVolumeAdditions)
{
    titration(4);
    w->VtIrreg->setEnabled(true);
    // One addition per line. The line break at the end does not count as a fourth, empty point.
    // The volumes go from element 20 of the volume column and the constant addition at element 4
    // stays untouched.
    w->VtIrreg->setPlainText(QStringLiteral("0.5\n1.0\n2.0\n"));
    checkAndBuild();
    EXPECT_DOUBLE_EQ(EQZ_Conc(1, 20), 0.0005);
    EXPECT_DOUBLE_EQ(EQZ_Conc(1, 21), 0.001);
    EXPECT_DOUBLE_EQ(EQZ_Conc(1, 22), 0.002);
    EXPECT_EQ(EQZ_Conc(1, 23), Sentinel);
    EXPECT_EQ(EQZ_Conc(1, 4), Sentinel);
    EXPECT_EQ(NoOfPoints, 3);
}

TEST_F(ConcentrationTable, ValuesPassThroughSinglePrecision)
{
    concCell(1, 2, QStringLiteral("0.1234567891"));
    checkAndBuild();
    EXPECT_DOUBLE_EQ(EQZ_Conc(3, 1), 0.00012345679104328156);
    // The order matters: the text is rounded to float, widened and then divided in double.
    // Dividing in single precision would round a second time and miss this exact comparison.
    EXPECT_EQ(EQZ_Conc(3, 1), widened(0.1234567891f) / 1000.0);
}

// ---------------------------------------------------------------------------
// Species and ion-parameter tables

TEST_F(SolverInputBuild, LogKCorrectedByVantHoff)
{
    box("temperatur")->setText(QStringLiteral("37"));
    temperatureDependence(true);
    enterCopperChloride();
    fillComponentInput();
    // Takes the matrix row and adds 1 for the heading row of the grid. The enthalpy is in kJ/mol
    // and the reference temperature in °C.
    auto dht = [&](int matrixRow, const char* dH, const char* t1) {
        w->Chem_DHT_Grid->setTextMatrix(matrixRow + 1, 0, QString::fromLatin1(dH));
        w->Chem_DHT_Grid->setTextMatrix(matrixRow + 1, 1, QString::fromLatin1(t1));
    };
    // Gives all rows a neutral enthalpy first, so that the rows changed below are the ones under
    // test.
    for (int s = 1; s <= 10; ++s)
        dht(s, "0", "25");
    dht(1, "50", "25");    // a component row
    dht(4, "10", "25");    // corrected
    dht(5, "10", "37");    // T1 equal to the target
    dht(6, "0", "10");     // no enthalpy
    dht(7, "10", "0");     // T1 of 0 °C: not corrected
    dht(8, "-20", "50");   // negative dH, T2 below T1
    checkAndBuild();
    // Log K change per unit of 1/T1 - 1/T2 for 10 kJ/mol, about 522.3 K. For row 4, 1/298.15 -
    // 1/310.15 is about 1.298e-4, so log K rises by about 0.068, from -13.997 to about -13.929.
    const double slope = 10000.0 / (8.314472 * Ln10);
    // A component row keeps its log K of 0 even with an enthalpy of 50.
    EXPECT_EQ(EQZ_Species(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(EQZ_Species(1, 4), -13.997 + slope * (1.0 / 298.15 - 1.0 / 310.15));
    EXPECT_GT(EQZ_Species(1, 4), -13.997);
    EXPECT_DOUBLE_EQ(EQZ_Species(1, 5), -8.0);
    EXPECT_EQ(EQZ_Species(1, 6), -17.3);
    EXPECT_EQ(EQZ_Species(1, 7), 0.4);
    // The enthalpy is -2 times that of the slope and the temperature difference is negative as
    // well, so the two signs cancel and log K rises from -0.1 to about 0.036.
    EXPECT_DOUBLE_EQ(EQZ_Species(1, 8), -0.1 - 2.0 * slope * (1.0 / 323.15 - 1.0 / 310.15));
    EXPECT_EQ(EQZ_Species(1, 9), -2.3);

    // The second build returns the entered values, which shows that the correction is applied to
    // what is passed and not written back to the grids.
    temperatureDependence(false);
    checkAndBuild();
    EXPECT_EQ(EQZ_Species(1, 4), -13.997);
    EXPECT_EQ(EQZ_Species(1, 8), -0.1);
}

TEST_F(SolverInputBuild, CoefficientsAndPlaneChargesByModel)
{
    struct Case {
        SurfModel model;
        bool q1, q2;
    };
    for (const Case& c : {Case{SurfModel::CCM, false, false}, Case{SurfModel::ECCM, true, false},
                          Case{SurfModel::DLM, false, false}, Case{SurfModel::Stern, false, true},
                          Case{SurfModel::TLM, true, false}, Case{SurfModel::TPM, true, true}}) {
        SCOPED_TRACE(int(c.model));
        enterSurfaceProblem(c.model);
        checkAndBuild();
        // SOH2Cl, matrix row 7: coefficients 1 1 1, planes 1, -0.5, -1.
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(EQZ_Species(1 + j, 7), 1.0);
        // First index 1 is log K, 2 to 4 are the three coefficients and 5 to 7 the plane charges
        // of the surface. Q0 is passed for all six models. Q1 and Q2 depend on the model, and a
        // plane the model lacks is written as 0, not left alone.
        EXPECT_EQ(EQZ_Species(5, 7), 1.0);
        EXPECT_EQ(EQZ_Species(6, 7), c.q1 ? -0.5 : 0.0);
        EXPECT_EQ(EQZ_Species(7, 7), c.q2 ? -1.0 : 0.0);
        EXPECT_EQ(EQZ_Species(8, 7), Sentinel);
        EXPECT_EQ(EQZ_Species(2, 4), -1.0);
    }
}

TEST_F(SolverInputBuild, IonParametersByModel)
{
    struct Case {
        int model;
        double a2, a3; // expected for Cu2+ (z 2, a 6, e 0.1)
        bool written;
    };
    const double b = 0.2; // Para_b, read as a double
    // The second parameter is a for model 2, 1/B for models 3 and 4, and a/B for model 6, about
    // 18.25. The third is z²·b·A·ln 10 for model 2, about 0.936, the same with d for model 4,
    // about 1.403, and e·ln 10 for model 6. Models 0 and 5 leave both untouched.
    const Case cases[] = {
        {1, 0.0, 0.0, true},
        {2, 6.0, 4.0 * b * A25 * Ln10, true},
        {3, InvB25, 0.0, true},
        {4, InvB25, 4.0 * 0.3 * A25 * Ln10, true},
        {6, 6.0 * InvB25, 0.1 * Ln10, true},
        {0, Sentinel, Sentinel, false},
        {5, Sentinel, Sentinel, false},
    };
    box("Para_d")->setText(QStringLiteral("0.3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // Without a new fill, values from the previous model would remain and the cases that
        // expect untouched cells would fail.
        for (auto* a : {&EQZ_IonPar})
            a->fill(Sentinel);
        ionicStrength(true, c.model);
        enterCopperChloride();
        for (int r = 2; r <= 11; ++r)
            w->Chem_Ion_Grid->setTextMatrix(r, 2, QStringLiteral("0.1"));
        fillComponentInput();
        checkAndBuild();
        // The charge is passed for all the listed models, including 0 and 5, which write no other
        // parameter.
        EXPECT_EQ(EQZ_IonPar(1, 2), 2.0);
        EXPECT_NEAR(EQZ_IonPar(2, 2), c.a2, 1e-13);
        // The tolerance is far below the error of a single-precision 0.1, about 1.5e-9, so the
        // coefficients must arrive in double precision, unlike the grid values in the
        // concentration table.
        EXPECT_NEAR(EQZ_IonPar(3, 2), c.a3, 1e-13);
        EXPECT_EQ(EQZ_IonPar(1, 6), 0.0);
    }
}

TEST_F(SolverInputBuild, DebyeHuckelConstantsAtTheTargetTemperature)
{
    // 25 °C and 78.54 typed in: the box values pass through single precision.
    box("temperatur")->setText(QStringLiteral("25"));
    box("DiElectricConst_txt")->setText(QStringLiteral("78.54"));
    w->Temperature_chk->setEnabled(true);
    w->Temperature_chk->setChecked(true);
    ionicStrength(true, 3);
    enterCopperChloride();
    fillComponentInput();
    checkAndBuild();
    // 78.54 is not exact as a float and becomes 78.54000091552734, while 25 is exact and gives
    // 298.15 K. The product differs slightly from that of the default constants, so the result
    // must not equal InvB25.
    const double x = 78.54000091552734 * 298.15;
    EXPECT_DOUBLE_EQ(EQZ_IonPar(2, 2), 1.0 / (50.3 / std::sqrt(x)));
    EXPECT_NE(EQZ_IonPar(2, 2), InvB25);
    // A colder, less polar solution.
    box("temperatur")->setText(QStringLiteral("5"));
    box("DiElectricConst_txt")->setText(QStringLiteral("86"));
    checkAndBuild();
    // 86 and 5 are exact in single precision, so no widened constant is needed: sqrt(86 · 278.15)
    // / 50.3 is about 3.075.
    EXPECT_DOUBLE_EQ(EQZ_IonPar(2, 2), std::sqrt(86.0 * 278.15) / 50.3);
    // Temperature box without ionic strength: the constants of 25 °C.
    const DebyeHuckel dh = debyeHuckelConstants(78.54 * 298.15);
    EXPECT_NEAR(dh.A, A25, 1e-15);
    EXPECT_NEAR(dh.invB, InvB25, 1e-14);
}

TEST_F(SolverInputBuild, SurfaceChargesWithoutIonicStrength)
{
    enterSurfaceProblem(SurfModel::CCM);
    checkAndBuild();
    EXPECT_EQ(DiffuseLayerSurf, FalseFlag);
    // Without ionic strength or a diffuse layer the charges are written as 0, even for ions such
    // as H+. The rest of the ion table is left alone.
    for (int s = 1; s <= 10; ++s)
        EXPECT_EQ(EQZ_IonPar(1, s), 0.0) << s;
    EXPECT_EQ(EQZ_IonPar(2, 1), Sentinel);

    // The same problem with a diffuse layer passes the true charges, 1 for H+ and -2 for Cl2-,
    // still without the second parameter.
    enterSurfaceProblem(SurfModel::Stern);
    checkAndBuild();
    EXPECT_EQ(DiffuseLayerSurf, TrueFlag);
    EXPECT_EQ(EQZ_IonPar(1, 1), 1.0);
    EXPECT_EQ(EQZ_IonPar(1, 9), -2.0);
    EXPECT_EQ(EQZ_IonPar(2, 1), Sentinel);
}

TEST_F(SolverInputBuild, SolidRowsGetNoActivityParameters)
{
    ionicStrength(true, 2);
    enterMatrix(2, {{"Ca2+", "0", {"1", "0"}, "Soluble", "Use", "2", "6"},
                    {"CO32-", "0", {"0", "1"}, "Soluble", "Use", "-2", "4.5"},
                    {"CaCO3", "3.2", {"1", "1"}, "Soluble", "Use", "0", "4"},
                    {"CaCO3(s)", "8.48", {"1", "1"}, "Solid", "Use", "0", ""}});
    fillComponentInput();
    checkAndBuild();
    EXPECT_EQ(EQZ_IonPar(2, 1), 6.0);
    EXPECT_EQ(EQZ_IonPar(1, 4), Sentinel);
    EXPECT_EQ(EQZ_IonPar(2, 4), Sentinel);
    // The solid is passed with its log K like other rows, although its ion parameters stay
    // untouched. It also counts in the requests: two for each of the four rows gives the 8 below.
    EXPECT_EQ(EQZ_Species(1, 4), 8.48);
    EXPECT_EQ(EQZ_IntHead(1, 5), 1);
    EXPECT_EQ(EQZ_Output(1, 1), 1 + 4 + 8);
}

// ---------------------------------------------------------------------------
// Surface data

TEST_F(SolverInputBuild, SurfaceColumnByModel)
{
    struct Case {
        SurfModel model;
        double c1, c2, flag;
    };
    // The entered capacitances are 1.2 and 0.2. ECCM, TLM and TPM pass both, CCM replaces the
    // second by 0, Stern replaces it by 1e99, and DLM replaces both by 1e99. The flag is 1 for the
    // four models with a diffuse layer.
    for (const Case& c : {Case{SurfModel::CCM, 1.2, 0.0, 0}, Case{SurfModel::ECCM, 1.2, 0.2, 0},
                          Case{SurfModel::DLM, 1e99, 1e99, 1}, Case{SurfModel::Stern, 1.2, 1e99, 1},
                          Case{SurfModel::TLM, 1.2, 0.2, 1}, Case{SurfModel::TPM, 1.2, 0.2, 1}}) {
        SCOPED_TRACE(int(c.model));
        enterSurfaceProblem(c.model);
        checkAndBuild();
        // The surface columns follow the volume column and the components, so with three
        // components surface 1 is column 1 + 3 + 1 = 5.
        EXPECT_EQ(EQZ_Conc(5, 1), 2.5);
        EXPECT_EQ(EQZ_Conc(5, 4), Sentinel);
        EXPECT_EQ(EQZ_Conc(5, 5), Sentinel);
        EXPECT_EQ(EQZ_Conc(5, 6), c.c1);
        EXPECT_EQ(EQZ_Conc(5, 7), c.c2);
        EXPECT_EQ(EQZ_Conc(5, 8), 600.0);
        EXPECT_EQ(EQZ_Conc(5, 9), 0.0); // Donnan off, although a volume is entered
        EXPECT_EQ(EQZ_Conc(5, 10), c.flag);
        EXPECT_EQ(EQZ_Conc(5, 11), 2.0); // the site component is component 2
        EXPECT_EQ(EQZ_Conc(5, 2), Sentinel);
    }
}

TEST_F(SolverInputBuild, SurfaceSolidKinds)
{
    enterSurfaceProblem(SurfModel::CCM);
    // VarOption index 15 is the first surface, which becomes kind slot 16. Kind 21 is stepped and
    // passes its step at element 4; kind 22 passes the burette value at element 5. Neither is
    // divided by 1000.
    VarOption(15) = 21;
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("4"));
    checkAndBuild();
    EXPECT_EQ(EQZ_Conc(5, 4), 0.5);
    EXPECT_EQ(EQZ_Conc(5, 5), Sentinel);
    VarOption(15) = 22;
    checkAndBuild();
    EXPECT_EQ(EQZ_Conc(5, 5), 10.0);

    // The two builds before wrote elements 1, 4 and 5 of this column. The table is filled again so
    // that the check of element 1 below can show that kind 23 writes no start value.
    EQZ_Conc.fill(Sentinel);
    w->NoPoints->setEnabled(false);
    VarOption(15) = 23;
    irregular(w->SolConIrMsflex, 2, {"1", "2", "3", "4", "5", "", "7"});
    checkAndBuild();
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(EQZ_Conc(5, 19 + p), double(p));
    // The sixth value is empty and ends the list, so its place at 25 and the place of the 7 at 26
    // both stay untouched. Five points result.
    EXPECT_EQ(EQZ_Conc(5, 25), Sentinel);
    EXPECT_EQ(EQZ_Conc(5, 26), Sentinel);
    EXPECT_EQ(EQZ_Conc(5, 1), Sentinel);
    EXPECT_EQ(EQZ_VarKind(1, 16), 23);
    EXPECT_EQ(NoOfPoints, 5);
}

// ---------------------------------------------------------------------------
// The arrays as the solver reads them: a strong acid gives its own concentration of H+.

TEST_F(SolverInputBuild, TheBuiltArraysSolveAStrongAcid)
{
    enterMatrix(2, {{"H+", "0", {"1", "0"}}, {"Cl-", "0", {"0", "1"}}, {"OH-", "-14", {"-1", "0"}}});
    fillComponentInput();
    concCell(1, 1, QStringLiteral("1"));   // 1 mM H+ total
    concCell(1, 2, QStringLiteral("1"));   // 1 mM Cl-
    checkAndBuild();
    // The number of requests is also the number of answers per point, which sizes the buffers. It
    // is kept at 1 or more so that a count of 0 cannot give an empty result.
    const int d = std::max(EQZ_Output(1, 1), 1);
    ASSERT_EQ(d, 1 + 4 + 6);
    std::vector<double> logB(std::size_t(d + 10) * 4, 0.0), result(std::size_t(d + 1) * 4, 0.0);
    std::vector<double> dom(50 * 4, 0.0);
    // The solver receives the buffer sizes by pointer, so they must be taken from the vectors
    // after these have their final length.
    int32_t logBCap = int32_t(logB.size()), resultCap = int32_t(result.size()), domPoints = 0;
    NEWDLLEQZ(EQZ_IntHead.data(), EQZ_RealHead.data(), EQZ_Diagram.data(), EQZ_BackElec.data(), EQZ_Donnan.data(),
              EQZ_Excluded.data(), EQZ_SurfPairs.data(), EQZ_Output.data(), EQZ_Points.data(), EQZ_VarKind.data(),
              EQZ_Conc.data(), EQZ_Species.data(), EQZ_IonPar.data(), logB.data(), result.data(), &logBCap,
              &resultCap, &domPoints, dom.data());
    // [H+] + [H+] from water: x = 1e-3 + 1e-14/x.
    const double h = (1e-3 + std::sqrt(1e-6 + 4e-14)) / 2;
    // Requests: (0,0), Tf x2, Tc x2, then [x] of the three rows.
    EXPECT_NEAR(result[5] / h, 1.0, 1e-8);
    // Index 7 is request 8, the third row, OH-. Its product with [H+] has to give the water
    // constant of 1e-14, which checks that the log K of -14 and the coefficient of -1 both reached
    // the solver.
    EXPECT_NEAR(result[7] * h / 1e-14, 1.0, 1e-6);
}

TEST_F(SolverInputBuild, FifteenComponentsAndFiveSurfacesFillTheLargestShapes)
{
    // Components 1-10 in solution, 11-15 the sites of surfaces 1-5 (one model each, TPM last);
    // then one species per surface holding H+ and its site.
    std::vector<MxRow> rows;
    // Each component has a 1 in its own column and 0 elsewhere. The 15 plane cells are three for
    // each of the five surfaces.
    for (int k = 1; k <= 15; ++k) {
        MxRow m{QStringLiteral("C%1").arg(k), "0", std::vector<QString>(15, QStringLiteral("0"))};
        m.coefs[k - 1] = QStringLiteral("1");
        m.z = QStringLiteral("0");
        m.phase = k > 10 ? QStringLiteral("Surf.Comp.") : QStringLiteral("Soluble");
        m.planes = std::vector<QString>(15, QStringLiteral("0"));
        rows.push_back(m);
    }
    for (int t = 1; t <= 5; ++t) {
        MxRow m{QStringLiteral("S%1H").arg(t), "5", std::vector<QString>(15, QStringLiteral("0"))};
        m.coefs[0] = QStringLiteral("1");
        // Zero-based index 9 + t is component 10 + t, the site of surface t; index 0 above is C1,
        // the H+ of this problem.
        m.coefs[9 + t] = QStringLiteral("1");
        m.z = QStringLiteral("1");
        m.phase = QStringLiteral("Surface");
        m.planes = std::vector<QString>(15, QStringLiteral("0"));
        // Surface t owns three plane cells in a row starting at 3(t - 1), so surface 5 uses
        // indices 12 to 14.
        m.planes[3 * (t - 1)] = QStringLiteral("1");
        m.planes[3 * (t - 1) + 1] = QStringLiteral("0.25");
        m.planes[3 * (t - 1) + 2] = QStringLiteral("-0.5");
        rows.push_back(m);
    }
    enterMatrix(15, rows);
    ASSERT_EQ(NoSurf, 5);
    const SurfModel models[5] = {SurfModel::CCM, SurfModel::ECCM, SurfModel::DLM, SurfModel::TLM, SurfModel::TPM};
    for (int t = 1; t <= 5; ++t) {
        setSurfaceModel(t, models[t - 1]);
        surfCell(w->SolConMsflex, 0, t, QStringLiteral("C%1").arg(10 + t));
        surfCell(w->SolConMsflex, 1, t, QString::number(t));
        for (int r = 0; r <= 3; ++r)
            surfCell(w->ElekMSFlex, r, t, QStringLiteral("0.5"));
    }
    fillComponentInput();
    checkAndBuild();
    // One general request, two for each of 15 components, two for each of 20 rows and nine for
    // each of five surfaces: 116. With the count in column 1, the last request lies in column 117.
    ASSERT_EQ(EQZ_Output(1, 1), 1 + 30 + 40 + 45);
    EXPECT_EQ(EQZ_Output(1, 117), 5);
    EXPECT_EQ(EQZ_Output(2, 117), -9);
    EXPECT_EQ(EQZ_IntHead(1, 6), 5);
    // The plane charges of surface 5 (three plane) end at first index 31.
    EXPECT_EQ(EQZ_Species(29, 20), 1.0);
    // The first index is 1 for log K, plus 15 coefficients, plus 3 for each of the four surfaces
    // before, plus the plane: 28 + 2 = 30 for Q1. The second index, 20, is the row of S5H.
    EXPECT_EQ(EQZ_Species(30, 20), 0.25);
    EXPECT_EQ(EQZ_Species(31, 20), -0.5);
    EXPECT_EQ(EQZ_Species(32, 20), Sentinel);
    // Surface 1 (constant capacitance) passes Q0 only.
    EXPECT_EQ(EQZ_Species(17, 16), 1.0);
    // The entered charges 0.25 and -0.5 are replaced by 0, because the model of this surface has
    // no such planes.
    EXPECT_EQ(EQZ_Species(18, 16), 0.0);
    EXPECT_EQ(EQZ_Species(19, 16), 0.0);
    // Surface columns 17-21, each naming its site component.
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(EQZ_Conc(16 + t, 1), double(t));
        EXPECT_EQ(EQZ_Conc(16 + t, 11), double(10 + t));
        EXPECT_EQ(EQZ_VarKind(1, 15 + t), 20);
    }
    EXPECT_EQ(EQZ_Conc(18, 7), 0.5);   // ECCM: capacitance 2
    EXPECT_EQ(EQZ_Conc(19, 6), 1e99);  // DLM
    EXPECT_EQ(EQZ_Conc(21, 10), 1.0);
    EXPECT_EQ(DiffuseLayerSurf, TrueFlag);
}

TEST_F(SolverInputBuild, DonnanWithoutIonicStrengthPassesUncheckedParametersAsZero)
{
    // Ext. Debye-Hückel chosen, ionic strength off: the a column is never checked, so an
    // empty one must not stop the build.
    ionicStrength(false, 2);
    // Donnan is on by itself here, so the code is 3, and the ion parameters are still written
    // because the Donnan case passes them.
    donnan(true);
    enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1", "9"},
                    {"SOH", "0", {"0", "1"}, "Surf.Comp.", "Use", "0", "", "", "", "", {"0", "0", "0"}},
                    {"SO-", "-9", {"-1", "1"}, "Surface", "Use", "-1", "", "", "", "", {"-1", "0", "0"}},
                    {"H+d", "0", {"1", "0"}, "Donnan", "Use", "1", "", "", "", "", {"0", "0", "0"}}});
    donnanConditions({QStringLiteral("SO-")});
    // A text that is not a number stands in for the coefficient b. With ionic strength off it is
    // not checked, and the third parameter comes out as 0.
    box("Para_b")->setText(QStringLiteral("x"));
    checkAndBuild();
    EXPECT_EQ(EQZ_IntHead(1, 7), 3);
    EXPECT_EQ(EQZ_IonPar(1, 1), 1.0);
    // An a value that is present is passed as entered, 9 for H+. The empty one of SO- in row 3
    // becomes 0 instead of stopping the build.
    EXPECT_EQ(EQZ_IonPar(2, 1), 9.0);
    EXPECT_EQ(EQZ_IonPar(2, 3), 0.0);
    EXPECT_EQ(EQZ_IonPar(3, 3), 0.0);
}

TEST_F(SolverInputBuild, ATitrationReachesItsEquivalencePointAtTheAddedVolume)
{
    // 25 ml of 1 mM HCl, 0.125 ml of 100 mM NaOH (written as -100 mM H+) per point: the
    // third point has 0.25 ml added, the equivalence point, where [H+] = sqrt(Kw).
    enterMatrix(2, {{"H+", "0", {"1", "0"}}, {"Cl-", "0", {"0", "1"}}, {"OH-", "-14", {"-1", "0"}}});
    fillComponentInput();
    // Kind 5 is a titration with a constant addition, so the burette concentration, V0 and Vt all
    // have to be given.
    VarOption(0) = 5;
    concCell(1, 1, QStringLiteral("1"));
    concCell(4, 1, QStringLiteral("-100"));
    w->V0->setEnabled(true);
    w->V0->setText(QStringLiteral("25"));
    w->Vt->setEnabled(true);
    w->Vt->setText(QStringLiteral("0.125"));
    w->NoPoints->setEnabled(true);
    w->NoPoints->setText(QStringLiteral("5"));
    checkAndBuild();
    const int d = std::max(EQZ_Output(1, 1), 1);
    ASSERT_EQ(NoOfPoints, 5);
    std::vector<double> logB(std::size_t(d + 10) * 5, 0.0), result(std::size_t(d + 1) * 5, 0.0), dom(50 * 5, 0.0);
    int32_t logBCap = int32_t(logB.size()), resultCap = int32_t(result.size()), domPoints = 0;
    NEWDLLEQZ(EQZ_IntHead.data(), EQZ_RealHead.data(), EQZ_Diagram.data(), EQZ_BackElec.data(), EQZ_Donnan.data(),
              EQZ_Excluded.data(), EQZ_SurfPairs.data(), EQZ_Output.data(), EQZ_Points.data(), EQZ_VarKind.data(),
              EQZ_Conc.data(), EQZ_Species.data(), EQZ_IonPar.data(), logB.data(), result.data(), &logBCap,
              &resultCap, &domPoints, dom.data());
    // Answers lie point after point, d values each, and both arguments count from 1. Request 6 of
    // point 3 is therefore at index 2·11 + 5 = 27.
    auto answer = [&](int point, int request) { return result[std::size_t((point - 1) * d + request - 1)]; };
    // Request 1 answers with the added volume in litres. The first point has none, so point p has
    // p - 1 additions, and point 3 has 0.00025 l. That carries 2.5e-5 mol, equal to the 0.025 l ·
    // 0.001 M at the start.
    for (int p = 1; p <= 5; ++p)
        EXPECT_NEAR(answer(p, 1), (p - 1) * 0.000125, 1e-15) << p;
    EXPECT_NEAR(answer(3, 6) / 1e-7, 1.0, 1e-6);
    // Before it the acid is diluted by the added volume: 25 - 0.125·100 µmol in 25.125 ml.
    const double tc2 = (0.025 * 0.001 - 0.000125 * 0.1) / 0.025125;
    // Positive root of h = tc2 + 1e-14 / h, the same balance as in the strong acid test but with
    // the diluted total of about 4.975e-4 M.
    const double h2 = (tc2 + std::sqrt(tc2 * tc2 + 4e-14)) / 2;
    EXPECT_NEAR(answer(2, 6) / h2, 1.0, 1e-6);
    // Request 4 is the first type 9 request, after the general one and two of type 7. It answers
    // with the total H+ of the diluted solution, so the dilution is checked apart from the
    // equilibrium.
    EXPECT_NEAR(answer(2, 4), tc2, 1e-12);
}
