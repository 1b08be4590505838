// The input checks, driven from problems entered in the input window.
#include "InputChecksTestFixture.h"

#include <functional>

namespace {

// Tests compare these texts character for character with what the checks show, so a changed
// wording on either side must be changed on both.
const QString zMessage = QStringLiteral("There is in an error in the z or a/e column.");
const QString tempMatrixMessage = QStringLiteral("There is in an error in your temperature matrix.");
const QString blockMessage = QStringLiteral("There is a problem with the stoichiometry coefficient for the components");
const QString inputError = QStringLiteral("There is an error in your input");
const QString ionMessage = QStringLiteral("You have not entered all data for the ionic strength calculations");
const QString tempMessage = QStringLiteral("You have not entered all data for temperarute calculations");

} // namespace

// Drives TestChemMx, which returns 0 for a matrix that passes and -1 with a single message for one
// that does not. The helpers enter a small matrix and assert such a refusal.
class ChemMxCheck : public InputProblemFixture {
protected:
    // Two components and a species row, a solid row.
    void enterSmall(const QString& speciesA = QStringLiteral("4"), const QString& solidA = QString(),
                    const QString& speciesE = QStringLiteral("0.1"))
    {
        // The first entry lands in grid row 2, while messages count matrix rows from 1. HA is
        // therefore grid row 4 but "row 3 (HA)" in a message, and the solid is grid row 5. The
        // solid has no a by default, which lets the cases below show where a is needed.
        enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1", "9", "0.1"},
                        {"A-", "0", {"0", "1"}, "Soluble", "Use", "-1", "4", "0.1"},
                        {"HA", "4.7", {"1", "1"}, "Soluble", "Use", "0", speciesA, speciesE},
                        {"NaA(s)", "2", {"0", "1"}, "Solid", "Use", "0", solidA, ""}});
    }
    // The whole message list is compared, so a caller must clear messages.texts first if an
    // earlier step has left a message there.
    int16_t failsWith(const QString& message)
    {
        const int16_t r = TestChemMx();
        EXPECT_EQ(r, -1);
        EXPECT_EQ(messages.texts, QStringList{message});
        return r;
    }
};

TEST_F(ChemMxCheck, EmptyNumericCellsBecomeZeroAndPass)
{
    // Blanks are left in both log B and the coefficients. H+ is grid row 2 and HA grid row 4; each
    // gets "0" for its log B and for its second coefficient.
    enterMatrix(2, {{"H+", "", {"1", ""}}, {"A-", "0", {"", "1"}}, {"HA", "", {"1", ""}}});
    EXPECT_EQ(TestChemMx(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 2), "0");
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(4, 2), "0");
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(2, 1), "0");
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(4, 1), "0");
}

TEST_F(ChemMxCheck, EmptyPlaneChargesOfAConstantCapacitanceSurfaceBecomeZero)
{
    // SOH2+ in grid row 4 has a charge for the first plane and blanks for the other two, so the
    // entered 1 must survive while the blanks turn into 0.
    enterMatrix(2, {{"H+", "0", {"1", "0"}},
                    {"SOH", "0", {"0", "1"}, "Surf.Comp.", "Use", "", "", "", "", "", {"", "", ""}},
                    {"SOH2+", "7", {"1", "1"}, "Surface", "Use", "", "", "", "", "", {"1", "", ""}}});
    ASSERT_EQ(NoSurf, 1);
    setSurfaceModel(1, SurfModel::CCM);
    EXPECT_EQ(TestChemMx(), 0);
    // The H+ row was given no plane charges at all, and its cells must be filled as well.
    for (int r = 2; r <= 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(w->Chem_Q1Q2_Grid->textMatrix(r, c).isEmpty()) << r << "," << c;
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(4, 0), "1");
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(4, 2), "0");
}

TEST_F(ChemMxCheck, ChargesAndActivityParametersAsTheOptionsRequire)
{
    // Each case sets the options and blanks one kind of value. The table shows that z is needed
    // with ionic strength or Donnan on, even for a solid, while a and e depend on the model: model
    // 2 wants a of a species but not of a solid, model 6 wants e, and models 0, 1 and 4 want
    // neither.
    struct Case {
        const char* what;
        bool ion;
        int model;
        bool donnan;
        const char* speciesA;
        const char* solidA;
        const char* speciesE;
        const char* emptyZRow; // grid row whose z is emptied, or none
        bool passes;
    };
    const Case cases[] = {
        {"both off, empty z", false, 5, false, "4", "", "0.1", "solid", true},
        {"ionic strength on, empty z of a solid", true, 5, false, "4", "", "0.1", "solid", false},
        {"Donnan on, empty z of a solid", false, 5, true, "4", "", "0.1", "solid", false},
        {"Ext. DH, solid without a", true, 2, false, "4", "", "0.1", nullptr, true},
        {"Ext. DH, species without a", true, 2, false, "", "", "0.1", nullptr, false},
        {"S.I.T., species without e", true, 6, false, "4", "", "", nullptr, false},
        {"Davies tests only z", true, 4, false, "", "", "", nullptr, true},
        {"Debye-Hueckel tests only z", true, 1, false, "", "", "", nullptr, true},
        {"Pitzer tests only z", true, 0, false, "", "", "", nullptr, true},
        {"ionic strength off, Donnan on, no a", false, 2, true, "", "", "", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        ionicStrength(c.ion, c.model);
        donnan(c.donnan);
        enterSmall(c.speciesA, c.solidA, c.speciesE);
        // The text itself is not looked up: a value other than nullptr blanks z in grid row 5, the
        // solid.
        if (c.emptyZRow)
            w->Chem_Ion_Grid->setTextMatrix(5, 0, QString());
        // The value -99 is a marker. A passing check must leave it alone, and a refusal must
        // replace it with tab 0, so a ReturnTab left over from the previous case cannot hide an
        // error.
        ReturnTab = -99;
        EXPECT_EQ(TestChemMx(), c.passes ? 0 : -1);
        EXPECT_EQ(messages.texts, c.passes ? QStringList{} : QStringList{zMessage});
        EXPECT_EQ(ReturnTab, c.passes ? -99 : 0);
    }
}

TEST_F(ChemMxCheck, TemperatureDataOfNonComponentRowsOnly)
{
    box("temperatur")->setText(QStringLiteral("37"));
    temperatureDependence(true);
    enterSmall();
    // Rows 2 and 3 are the components, rows 4 and 5 the species and the solid. All start complete,
    // so each blank made below is the one thing that can decide the result.
    for (int r = 2; r <= 5; ++r) {
        w->Chem_DHT_Grid->setTextMatrix(r, 0, QStringLiteral("-10"));
        w->Chem_DHT_Grid->setTextMatrix(r, 1, QStringLiteral("25"));
    }
    w->Chem_DHT_Grid->setTextMatrix(2, 1, QString()); // a component row
    EXPECT_EQ(TestChemMx(), 0);

    w->Chem_DHT_Grid->setTextMatrix(5, 1, QString()); // the solid
    failsWith(tempMatrixMessage);
    EXPECT_EQ(ReturnTab, 0);

    // Ticked but disabled: nothing is tested.
    messages.texts.clear();
    // T1 of the solid is still blank from the step above. Passing now shows that the column is not
    // looked at once the box is disabled.
    w->TempDep_Chk->setEnabled(false);
    ShowDHT = FalseFlag;
    EXPECT_EQ(TestChemMx(), 0);
}

TEST_F(ChemMxCheck, TemperaturesAtOrBelowAbsoluteZeroAreRefused)
{
    temperatureDependence(true);
    enterSmall();
    // The component rows keep blank temperature cells, since the check does not ask for them.
    for (int r = 4; r <= 5; ++r) {
        w->Chem_DHT_Grid->setTextMatrix(r, 0, QStringLiteral("-10"));
        w->Chem_DHT_Grid->setTextMatrix(r, 1, QStringLiteral("25"));
    }
    // -273.15 is absolute zero itself, so this tests the limit as well as values below it.
    w->Chem_DHT_Grid->setTextMatrix(4, 1, QStringLiteral("-273.15"));
    EXPECT_EQ(TestChemMx(), -1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("T1 of row 3 (HA)")) << messages.texts[0].toStdString();

    messages.texts.clear();
    // -273 is 0.15 degrees above absolute zero and acceptable, which leaves the target temperature
    // of -300 as the cause of the next refusal. That one leads to tab 4 instead of naming a matrix
    // row.
    w->Chem_DHT_Grid->setTextMatrix(4, 1, QStringLiteral("-273"));
    box("temperatur")->setText(QStringLiteral("-300"));
    EXPECT_EQ(TestChemMx(), -1);
    EXPECT_EQ(ReturnTab, 4);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("absolute zero"));

    // A target temperature that is no number, with only the constants' box ticked.
    messages.texts.clear();
    // A decimal comma does not make a number here, so the text is refused instead of being read as
    // 25.
    box("temperatur")->setText(QStringLiteral("25,0"));
    failsWith(tempMessage);
    EXPECT_EQ(ReturnTab, 4);
}

TEST_F(ChemMxCheck, CellsBeforeAndInTheFailingRowAreCompleted)
{
    ionicStrength(true, 5);
    // H3A2+ in grid row 6 is the first row without z. Its blank log B and coefficients must be
    // filled before the refusal, whereas the row after it, H4A3+ in grid row 7, must stay as typed
    // because the check stops at the failing row.
    enterMatrix(2, {{"H+", "", {"1", ""}, "Soluble", "Use", "1"},
                    {"A-", "", {"", "1"}, "Soluble", "Use", "-1"},
                    {"HA", "", {"1", ""}, "Soluble", "Use", "0"},
                    {"H2A+", "", {"2", ""}, "Soluble", "Use", "1"},
                    {"H3A2+", "", {"", ""}, "Soluble", "Use", ""},
                    {"H4A3+", "", {"", ""}, "Soluble", "Use", "1"}});
    failsWith(zMessage);
    for (int r = 2; r <= 6; ++r) {
        EXPECT_EQ(w->Chem_MX_Grid->textMatrix(r, 2), "0") << r;
        EXPECT_FALSE(w->Chem_PQR_Grid->textMatrix(r, 1).isEmpty()) << r;
    }
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(7, 2), "");
}

// Two tests apply to the component rows, with different messages. The row of halves adds up to 1
// and passes the first, but 0.5 is neither 1 nor -1, so the permutation message follows. A row of
// 1 and 1 adds up to 2 and already fails the first. Swapped rows and a -1 are accepted.
TEST_F(ChemMxCheck, ComponentBlocks)
{
    struct Case {
        const char* what;
        std::vector<QString> row1, row2;
        QString message; // empty: passes
    };
    const QString permutation = QStringLiteral(
        "Each component row must hold 1 or -1 in a coefficient column of its own and 0 in the other component columns.");
    const Case cases[] = {
        {"swapped", {"0", "1"}, {"1", "0"}, {}},
        {"negative", {"1", "0"}, {"0", "-1"}, {}},
        {"halves", {"0.5", "0.5"}, {"0.5", "0.5"}, permutation},
        {"row sum 2", {"1", "1"}, {"0", "1"}, blockMessage},
        {"letter", {"1", "x"}, {"0", "1"}, blockMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        enterMatrix(2, {{"A", "0", c.row1}, {"B", "0", c.row2}, {"AB", "1", {"1", "1"}}});
        EXPECT_EQ(TestChemMx(), c.message.isEmpty() ? 0 : -1);
        EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    }
}

TEST_F(ChemMxCheck, SumsAreExact)
{
    // Added from left to right in double precision, 0.7 + 0.2 + 0.1 gives 0.9999999999999999, so a
    // comparison without tolerance refuses it as a wrong row sum. The halves of the previous test
    // add up to exactly 1 and get past this point.
    enterMatrix(3, {{"A", "0", {"0.7", "0.2", "0.1"}}, {"B", "0", {"0", "1", "0"}}, {"C", "0", {"0", "0", "1"}}});
    failsWith(blockMessage);
    messages.texts.clear();
    // With a single component the block is one cell, and both signs of 1 are allowed there. The 2
    // further down is not, although 2 is fine as the coefficient of the species A2.
    for (const char* v : {"1", "-1"}) {
        enterMatrix(1, {{"A", "0", {v}}, {"A2", "3", {"2"}}});
        EXPECT_EQ(TestChemMx(), 0) << v;
    }
    enterMatrix(1, {{"A", "0", {"2"}}});
    failsWith(blockMessage);
}

TEST_F(ChemMxCheck, ALogBThatIsNoNumberIsRefusedNamingTheRow)
{
    enterSmall();
    // The text is in the log B cell of HA. A blank there would become 0, but text that is no
    // number must not be turned into one.
    w->Chem_MX_Grid->setTextMatrix(4, 2, QStringLiteral("abc"));
    EXPECT_EQ(TestChemMx(), -1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("row 3 (HA)"));
    EXPECT_EQ(ReturnTab, 0);
}

// A species row that names no component, and values the solver's single precision cannot
// hold, are refused with the row, its species and the column.
TEST_F(ChemMxCheck, ARowOfNoComponentOrAValueBeyondSinglePrecisionIsRefused)
{
    // Builds the expected text. The row is the matrix row counted from 1, which is the grid row
    // minus 1.
    const auto noComponent = [](int row, const char* name) {
        return QStringLiteral("Every coefficient of row %1 (%2) is 0: a species must be formed from at least one component.")
            .arg(row)
            .arg(QString::fromLatin1(name));
    };
    const auto beyond = [](const char* column, int row, const char* name) {
        return QStringLiteral("The %1 of row %2 (%3) is beyond single precision: its size must stay below 3.4E+38.")
            .arg(QString::fromLatin1(column))
            .arg(row)
            .arg(QString::fromLatin1(name));
    };
    // One case is a matrix, an optional extra row, a change made after entry and the expected
    // message. The temperature switch decides whether dH and T1 are tested.
    struct Case {
        const char* what;
        MxRow extra;          // typed between HA and the solid; no name: none
        bool temperatureOn;
        std::function<void(Input_Data*)> edit;
        QString message;      // empty: the matrix passes
    };
    // Makes an edit that writes one cell of the grid chosen by the member pointer. The captures
    // are by value because the edit runs later, when the table is complete; the text pointer stays
    // valid since string literals are passed.
    const auto cell = [](platform::FlexGrid* Input_Data::*grid, int r, int c, const char* text) {
        return [=](Input_Data* in) { (in->*grid)->setTextMatrix(r, c, QString::fromLatin1(text)); };
    };
    const auto nothing = [](Input_Data*) {};
    const MxRow none;
    // Single precision ends near 3.4028E+38, so 3E+38 fits while -3.5E+38 and 1E+40 do not. A
    // value too small, such as 1E-50, is accepted. A coefficient of -0.5 is enough to make a
    // species, because being nonzero is what counts. For a component, or with the temperature
    // option off, an oversized dH is not refused.
    const Case cases[] = {
        {"a row with only its name", {"ghost", "", {}}, false, nothing, noComponent(4, "ghost")},
        {"a log B and zeros", {"X", "3", {"0", "0"}}, false, nothing, noComponent(4, "X")},
        {"a coefficient of -0.5", {"X", "3", {"0", "-0.5"}}, false, nothing, QString()},
        {"a solid of zeros", none, false, [](Input_Data* in) {
             // The solid was entered with the coefficients 0 and 1. Clearing the 1 to 0 leaves no
             // component, so solids fall under the same rule as species.
             in->Chem_PQR_Grid->setTextMatrix(5, 1, QStringLiteral("0"));
         }, noComponent(4, "NaA(s)")},
        {"log B 1E+40", none, false, cell(&Input_Data::Chem_MX_Grid, 4, 2, "1E+40"), beyond("log B", 3, "HA")},
        {"log B -3.5E+38", none, false, cell(&Input_Data::Chem_MX_Grid, 5, 2, "-3.5E+38"), beyond("log B", 4, "NaA(s)")},
        {"log B 3E+38", none, false, cell(&Input_Data::Chem_MX_Grid, 4, 2, "3E+38"), QString()},
        {"log B 1E-50", none, false, cell(&Input_Data::Chem_MX_Grid, 4, 2, "1E-50"), QString()},
        {"dH 1E+40", none, true, cell(&Input_Data::Chem_DHT_Grid, 4, 0, "1E+40"), beyond("dH (kJ)", 3, "HA")},
        {"T1 -1E+39", none, true, cell(&Input_Data::Chem_DHT_Grid, 5, 1, "-1E+39"), beyond("T1", 4, "NaA(s)")},
        {"dH 1E+40 of a component", none, true, cell(&Input_Data::Chem_DHT_Grid, 2, 0, "1E+40"), QString()},
        {"dH 1E+40 while the constants do not depend on temperature", none, false,
         cell(&Input_Data::Chem_DHT_Grid, 4, 0, "1E+40"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        ReturnTab = -99;
        temperatureDependence(c.temperatureOn);
        std::vector<MxRow> rows = {{"H+", "0", {"1", "0"}}, {"A-", "0", {"0", "1"}}, {"HA", "4.7", {"1", "1"}}};
        // The extra row becomes grid row 5, reported as row 4, and pushes the solid down to grid
        // row 6. The cases that edit the solid in grid row 5 therefore have no extra row.
        if (!c.extra.name.isEmpty())
            rows.push_back(c.extra);
        rows.push_back({"NaA(s)", "2", {"0", "1"}, "Solid"});
        // Every row gets complete temperature data, so a refusal with the option on can come only
        // from the cell that the case edits.
        for (MxRow& m : rows) {
            m.dH = QStringLiteral("-10");
            m.T1 = QStringLiteral("25");
        }
        // Cases differ in length, and an extra row from one would otherwise remain below a shorter
        // matrix in the next. Clearing starts at column 1 in Chem_MX_Grid but at column 0 in the
        // other two, where column 0 already holds data: the first coefficient and dH.
        for (int r = 2; r <= 8; ++r)
            for (platform::FlexGrid* g : {w->Chem_MX_Grid, w->Chem_PQR_Grid, w->Chem_DHT_Grid})
                for (int col = g == w->Chem_MX_Grid ? 1 : 0; col < g->cols(); ++col)
                    g->setTextMatrix(r, col, QString());
        enterMatrix(2, rows);
        // The edit must follow enterMatrix, which would otherwise write over the changed cell.
        c.edit(w);
        if (c.message.isEmpty()) {
            EXPECT_EQ(TestChemMx(), 0);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        } else {
            failsWith(c.message);
            EXPECT_EQ(ReturnTab, 0);
        }
    }
}

// ---------------------------------------------------------------------------

class ComponentCheck : public InputProblemFixture {
protected:
    // Each test starts from a complete problem with the components H+, Cu2+ and Cl- and then
    // spoils or changes one part of it.
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        enterCopperChloride();
        fillComponentInput();
    }
    // Expects the refusal to lead to tab 2 and name the component. The message list is not cleared
    // here, so a test that goes on must do that itself.
    void expectComponentFault(const char* name)
    {
        EXPECT_EQ(TestNivå12(), -1);
        EXPECT_EQ(ReturnTab, 2);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You have not entered the input for %1 correct").arg(name)});
    }
};

// The return value is a count: the number of values in the irregular lists, or 0 when nothing
// varies irregularly.
TEST_F(ComponentCheck, NothingIrregularGivesZero)
{
    EXPECT_EQ(TestNivå12(), 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ComponentCheck, IrregularColumnsCountAndMustAgree)
{
    // Component index i uses column i + 2 of ConcIrMSFlex, so indexes 0 and 2 read columns 2 and
    // 4. Kinds 1 and 8 both take their values from there. Twelve values in each give 12; with 13
    // in the second list the fault names Cl-, the later component.
    VarOption(0) = 1;
    VarOption(2) = 8;
    std::vector<QString> twelve(12, QStringLiteral("1"));
    irregular(w->ConcIrMSFlex, 2, twelve);
    irregular(w->ConcIrMSFlex, 4, twelve);
    EXPECT_EQ(TestNivå12(), 12);
    irregular(w->ConcIrMSFlex, 4, std::vector<QString>(13, QStringLiteral("1")));
    expectComponentFault("Cl-");
}

TEST_F(ComponentCheck, AColumnEndsAtItsFirstEmptyCell)
{
    VarOption(1) = 1;
    // Counting stops at the blank after five values, so the "x" behind it is never read as a value
    // and does no harm. A blank first cell is a fault, not a list of length 0.
    irregular(w->ConcIrMSFlex, 3, {"1", "2", "3", "4", "5", "", "x"});
    EXPECT_EQ(TestNivå12(), 5);
    irregular(w->ConcIrMSFlex, 3, {"", "2"});
    expectComponentFault("Cu2+");
}

TEST_F(ComponentCheck, AFullColumnFails998Pass)
{
    // The limit is 998 values, and one more is refused with a message of its own. The negative
    // entries show that the sign does not matter for kind 8.
    VarOption(0) = 8;
    irregular(w->ConcIrMSFlex, 2, std::vector<QString>(998, QStringLiteral("-7")));
    EXPECT_EQ(TestNivå12(), 998);
    // 999 values: the message names the cause.
    irregular(w->ConcIrMSFlex, 2, std::vector<QString>(999, QStringLiteral("-7")));
    EXPECT_EQ(TestNivå12(), -1);
    EXPECT_EQ(ReturnTab, 2);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The irregular variation of H+ holds more than 998 values.")});
}

TEST_F(ComponentCheck, CellsRequiredByEachKind)
{
    struct Case {
        int kind;
        int emptied; // ConcMSFlex row emptied
        bool passes;
    };
    // Read as kind, emptied row, outcome. Kind 2 needs row 1 but not row 5, kind 3 needs both, and
    // kind 9 needs row 3 but not row 1. Row 6 is not asked for by kinds 2 and 3.
    const Case cases[] = {{2, 1, false}, {2, 5, true}, {3, 5, false}, {3, 1, false}, {4, 4, false}, {5, 5, true},
                          {6, 2, false}, {7, 5, false}, {9, 3, false}, {9, 1, true}, {10, 5, false}, {11, 3, false},
                          {2, 6, true}, {3, 6, true}};
    // The boxes that volume additions and steps need hold their numbers.
    w->V0->setText(QStringLiteral("25"));
    w->Vt->setText(QStringLiteral("1"));
    w->NoPoints->setText(QStringLiteral("10"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " row " << c.emptied);
        // Refills the cell that the previous case emptied, so one blank is tested at a time.
        fillComponentInput();
        messages.texts.clear();
        VarOption(1) = int16_t(c.kind);
        // Column 2 of ConcMSFlex belongs to the second component, Cu2+. The offset here is 1,
        // unlike the offset of 2 in the irregular grid.
        concCell(c.emptied, 2, QString());
        if (c.passes)
            EXPECT_EQ(TestNivå12(), 0);
        else
            expectComponentFault("Cu2+");
    }
}

TEST_F(ComponentCheck, ValuesBeyondSinglePrecisionAreRefused)
{
    concCell(1, 3, QStringLiteral("1e39"));
    expectComponentFault("Cl-");
}

// The boxes are checked as the kinds need them, whether or not the tab has enabled them yet.
TEST_F(ComponentCheck, VolumeBoxes)
{
    VarOption(0) = 1;
    VarOption(1) = 4; // varied volume additions: V0 and the list of volumes
    irregular(w->ConcIrMSFlex, 2, std::vector<QString>(10, QStringLiteral("1")));
    w->V0->setText(QStringLiteral("25"));
    // Nine placeholders are each replaced by "1" and a line end, giving nine volumes against ten
    // irregular concentrations. The lengths must agree, so this is refused.
    w->VtIrreg->setPlainText(QString(9, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("1\n")));
    EXPECT_EQ(TestNivå12(), -1);
    EXPECT_EQ(messages.texts, QStringList{inputError});

    struct Case {
        QString text;
        int result;
    };
    // H+ no longer has an irregular list, so the number of volumes alone sets the result.
    VarOption(0) = 2;
    // Both kinds of line end work and a final one adds no volume, so two lines give 2. A blank
    // line between values, an empty box or text that is no number is refused.
    const Case cases[] = {{"1.5\r\n2.0\r\n", 2}, {"1.5\n2.0\n", 2}, {"1.5\r\n\r\n2.0", -1}, {"", -1}, {"1.5\nx", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w->VtIrreg->setPlainText(c.text);
        EXPECT_EQ(TestNivå12(), c.result);
    }
    // The list box still holds the bad text of the last case. The final pass with 0 shows that
    // kind 5 does not read it.
    VarOption(1) = 5; // constant volume additions: V0, the step and the number of points
    w->NoPoints->setText(QStringLiteral("10"));
    w->Vt->setText(QString());
    EXPECT_EQ(TestNivå12(), -1);
    w->Vt->setText(QStringLiteral("0.5"));
    EXPECT_EQ(TestNivå12(), 0);
}

TEST_F(ComponentCheck, MoreThan998VolumesAreRefused)
{
    VarOption(1) = 4;
    w->V0->setText(QStringLiteral("25"));
    QString volumes;
    // Writes 999 lines, one above the limit.
    for (int i = 0; i < 999; ++i)
        volumes += QStringLiteral("%1\n").arg(i);
    w->VtIrreg->setPlainText(volumes);
    messages.texts.clear(); // the box's own warning as the list was typed
    EXPECT_EQ(TestNivå12(), -1);
    EXPECT_EQ(ReturnTab, 2);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("998"));
}

TEST_F(ComponentCheck, PointsAndGroups)
{
    VarOption(1) = 3; // constant steps: the number of points
    // What cannot be a count of points is refused, not rounded: "0.6" would build no point
    // and "2.7" two.
    for (const char* text : {"0", "abc", "", "-3", "0.6", "2.7", "1e9"}) {
        messages.texts.clear();
        w->NoPoints->setText(QString::fromLatin1(text));
        EXPECT_EQ(TestNivå12(), -1) << text;
        EXPECT_EQ(messages.texts, QStringList{inputError});
    }
    w->NoPoints->setText(QStringLiteral("700"));
    EXPECT_EQ(TestNivå12(), 0);
    // A count may be written with decimals as long as its value is whole, so "3.0" converts to 3
    // while "2.7" above is refused.
    w->NoPoints->setText(QStringLiteral("3.0"));
    EXPECT_EQ(TestNivå12(), 0);
    EXPECT_EQ(toPointCount(QStringLiteral("3.0")), int16_t(3));
}

TEST_F(ComponentCheck, ADiagramMustNameAComponentAndFitThePointCount)
{
    // Both diagram variations are set, and the points multiply with the groups: 50 points in 20
    // groups make 1000.
    VarOption(0) = 10;
    VarOption(2) = 11;
    w->NoPoints->setText(QStringLiteral("50"));
    w->NoGroups->setText(QStringLiteral("20"));
    setDiagram(QStringLiteral("Cu2+"));
    EXPECT_EQ(TestNivå12(), 0);

    // Zn2+ is not a component of this problem, and the refusal leads to tab 1, not to tab 2 like
    // faults in the numbers.
    setDiagram(QStringLiteral("Zn2+"));
    EXPECT_EQ(TestNivå12(), -1);
    EXPECT_EQ(ReturnTab, 1);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("\"Zn2+\""));

    messages.texts.clear();
    setDiagram(QStringLiteral("Cu2+"));
    w->NoPoints->setText(QStringLiteral("700"));
    // The product must fit a 16-bit signed integer, whose largest value is 32767. Here 700 * 47 =
    // 32900 is too many, and 46 groups with 32200 points pass.
    w->NoGroups->setText(QStringLiteral("47")); // 32900 points
    EXPECT_EQ(TestNivå12(), -1);
    EXPECT_EQ(ReturnTab, 2);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("32767"));
    w->NoGroups->setText(QStringLiteral("46")); // 32200
    EXPECT_EQ(TestNivå12(), 0);
}

// ---------------------------------------------------------------------------

class SurfaceCheck : public InputProblemFixture {
protected:
    // Fills each surface cell that the tests may blank, so a refusal can be traced to the cell a
    // test has emptied. Row 0 of SolConMsflex holds the component's name, not a number.
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1"},
                        {"SOH", "0", {"0", "1"}, "Surf.Comp.", "Use", "0", "", "", "", "", {"0", "0", "0"}},
                        {"SOH2+", "7", {"1", "1"}, "Surface", "Use", "1", "", "", "", "", {"1", "0", "0"}}});
        surfCell(w->SolConMsflex, 0, 1, QStringLiteral("SOH"));
        for (int r = 1; r <= 3; ++r)
            surfCell(w->SolConMsflex, r, 1, QStringLiteral("1"));
        for (int r = 0; r <= 3; ++r)
            surfCell(w->ElekMSFlex, r, 1, QStringLiteral("1"));
    }
    // Clears the messages at the end, so it can be used several times within one test.
    void expectSurfaceFault()
    {
        EXPECT_EQ(TestNivå12B(), -1);
        EXPECT_EQ(ReturnTab, 3);
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You have not entered the surface input for SOH correct")});
        messages.texts.clear();
    }
};

TEST_F(SurfaceCheck, CellsRequiredByModelKindAndDonnan)
{
    ASSERT_EQ(NoSurf, 1);
    EXPECT_EQ(TestNivå12B(), 0);

    // Row 0 of ElekMSFlex is needed by CCM but not by DLM. DLM has a need of its own, the
    // electrolyte concentration, which is filled in so that it does not cause the refusal.
    surfCell(w->ElekMSFlex, 0, 1, QString());
    setSurfaceModel(1, SurfModel::DLM);
    box("CatConc")->setText(QStringLiteral("100"));
    EXPECT_EQ(TestNivå12B(), 0);
    setSurfaceModel(1, SurfModel::CCM);
    expectSurfaceFault();
    surfCell(w->ElekMSFlex, 0, 1, QStringLiteral("1.2"));

    // Row 1 is needed by TLM, but Stern and CCM do without it. It stays blank for the rest of the
    // test, which is why the model goes back to CCM before the next step.
    surfCell(w->ElekMSFlex, 1, 1, QString());
    setSurfaceModel(1, SurfModel::Stern);
    EXPECT_EQ(TestNivå12B(), 0);
    setSurfaceModel(1, SurfModel::TLM);
    expectSurfaceFault();
    setSurfaceModel(1, SurfModel::CCM);

    // Row 3 matters once the Donnan phase is in use, whatever CCM itself asks for. The flag is
    // reset afterwards so that this blank no longer counts.
    surfCell(w->ElekMSFlex, 3, 1, QString());
    EXPECT_EQ(TestNivå12B(), 0);
    UseDonnan = TrueFlag;
    expectSurfaceFault();
    UseDonnan = FalseFlag;

    // Row 2 of SolConMsflex may be blank until the surface's variation is set to kind 21.
    surfCell(w->SolConMsflex, 2, 1, QString());
    EXPECT_EQ(TestNivå12B(), 0);
    VarOption(15) = 21;
    expectSurfaceFault();
}

TEST_F(SurfaceCheck, IrregularSolidConcentrations)
{
    // Entry 15 of VarOption belongs to the first surface and column 2 of SolConIrMsflex to its
    // list. As with the components, the result is the length of the list, a blank first cell is a
    // fault and 998 values are the limit.
    VarOption(15) = 23;
    irregular(w->SolConIrMsflex, 2, std::vector<QString>(9, QStringLiteral("0.5")));
    EXPECT_EQ(TestNivå12B(), 9);
    irregular(w->SolConIrMsflex, 2, {""});
    expectSurfaceFault();
    irregular(w->SolConIrMsflex, 2, std::vector<QString>(998, QStringLiteral("0.5")));
    EXPECT_EQ(TestNivå12B(), 998);
    irregular(w->SolConIrMsflex, 2, std::vector<QString>(999, QStringLiteral("0.5")));
    EXPECT_EQ(TestNivå12B(), -1);
    EXPECT_EQ(ReturnTab, 3);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The irregular variation of SOH holds more than 998 values.")});
}

TEST_F(SurfaceCheck, ADiffuseLayerWithoutIonicStrengthNeedsTheElectrolyte)
{
    setSurfaceModel(1, SurfModel::DLM);
    // Ionic strength is not switched on, yet the diffuse layer still needs this concentration. The
    // refusal leads to tab 4, where it is entered, and not to the surface tab 3.
    box("CatConc")->setText(QString());
    EXPECT_EQ(TestNivå12B(), -1);
    EXPECT_EQ(ReturnTab, 4);
    EXPECT_EQ(messages.texts, QStringList{ionMessage});
    // A number too large for single precision is named.
    messages.texts.clear();
    // 1e99 is a valid number in double precision, so it gets past a test for being numeric and
    // must be caught by the range test.
    box("CatConc")->setText(QStringLiteral("1e99"));
    EXPECT_EQ(TestNivå12B(), -1);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The cation concentration of the background electrolyte is beyond "
                                                         "single precision: its size must stay below 3.4E+38.")});
}

// ---------------------------------------------------------------------------

class MediumChecks : public InputProblemFixture {};

TEST_F(MediumChecks, IonicMedium)
{
    // Model 5 does without Para_b but needs the cation concentration. Model 4 further down needs
    // Para_d.
    ionicStrength(true, 5);
    box("Para_b")->setText(QString());
    EXPECT_EQ(TestIonMod(), 0);
    box("CatConc")->setText(QString());
    EXPECT_EQ(TestIonMod(), -1);
    EXPECT_EQ(ReturnTab, 4);
    EXPECT_EQ(messages.texts, QStringList{ionMessage});
    // The concentration is filled in again so that the blank Para_d is what remains to be refused.
    box("CatConc")->setText(QStringLiteral("0"));
    ionicStrength(true, 4);
    box("Para_d")->setText(QString());
    EXPECT_EQ(TestIonMod(), -1);
}

TEST_F(MediumChecks, Temperature)
{
    box("temperatur")->setText(QStringLiteral("25"));
    box("DiElectricConst_txt")->setText(QStringLiteral("78.54"));
    // Success is 1 here, unlike TestChemMx, where it is 0.
    EXPECT_EQ(TestTemp(), 1);
    for (const char* bad : {"25,0", "", "-273.15", "-400"}) {
        messages.texts.clear();
        box("temperatur")->setText(QString::fromLatin1(bad));
        EXPECT_EQ(TestTemp(), -1) << bad;
        EXPECT_EQ(ReturnTab, 4);
        EXPECT_EQ(messages.texts.size(), 1);
    }
    // A good temperature is restored first, or the -400 left by the loop would cause the refusal
    // instead of the dielectric constant.
    box("temperatur")->setText(QStringLiteral("25"));
    box("DiElectricConst_txt")->setText(QStringLiteral("1e40"));
    EXPECT_EQ(TestTemp(), -1);
}

// Sets up a problem with two Donnan rows, H+d and H+d2, whose coefficients both equal those of H+,
// so the tests can show which is taken as the proton and when neither qualifies.
class DonnanCheck : public InputProblemFixture {
protected:
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        enterMatrix(2, {{"H+", "0", {"1", "0"}},
                        {"Na+", "0", {"0", "1"}},
                        {"NaOH", "-14", {"-1", "1"}},
                        {"H+d", "0", {"1", "0"}, "Donnan"},
                        {"Na+d", "0", {"0", "1"}, "Donnan"},
                        {"H+d2", "0", {"1", "0"}, "Donnan"}});
        // The proton is given as typed text, so it need not be an entry of the list, and a test
        // can name a species the matrix lacks.
        combo("ComboDonH")->setEditText(QStringLiteral("H+"));
        list("ListDonYta")->clear();
        list("ListDonYta")->addItem(QStringLiteral("NaOH"));
    }
};

TEST_F(DonnanCheck, TheFirstMatchingDonnanRowIsTheProton)
{
    // H+d is the fourth matrix row, in grid row 5, and wins over H+d2 in the sixth. The repeated
    // call below checks that the first one leaves nothing behind that changes the answer.
    EXPECT_EQ(TestDonnan(), 4);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(TestDonnan(), 4);
}

TEST_F(DonnanCheck, ProtonFaults)
{
    const QString proton = QStringLiteral("You have not entered the proton as a species in the Donnan phase");
    // With a second coefficient of 1, both Donnan rows differ from the 1 and 0 of H+, and no
    // proton is found.
    w->Chem_PQR_Grid->setTextMatrix(5, 1, QStringLiteral("1"));
    w->Chem_PQR_Grid->setTextMatrix(7, 1, QStringLiteral("1"));
    EXPECT_EQ(TestDonnan(), -1);
    EXPECT_EQ(ReturnTab, 0);
    EXPECT_EQ(messages.texts, QStringList{proton});

    // H+d2 has matching coefficients again, but its type is now spelled with a small d. The
    // comparison is case-sensitive, so the row still does not count.
    w->Chem_PQR_Grid->setTextMatrix(7, 1, QStringLiteral("0"));
    w->Chem_Properties_Grid->setTextMatrix(7, 0, QStringLiteral("donnan"));
    messages.texts.clear();
    EXPECT_EQ(TestDonnan(), -1);

    // The type is put right, which leaves a valid proton row for H+. The refusal now comes from
    // the chosen name, since H3O+ is not in the matrix.
    w->Chem_Properties_Grid->setTextMatrix(7, 0, QStringLiteral("Donnan"));
    combo("ComboDonH")->setEditText(QStringLiteral("H3O+"));
    messages.texts.clear();
    EXPECT_EQ(TestDonnan(), -1);
    EXPECT_EQ(messages.texts, QStringList{proton});
}

TEST_F(DonnanCheck, ASurfaceSpeciesMustBeChosen)
{
    // The proton is still valid, so the empty list is the cause. This refusal leads to tab 4,
    // while a missing proton leads to the matrix on tab 0.
    list("ListDonYta")->clear();
    EXPECT_EQ(TestDonnan(), -1);
    EXPECT_EQ(ReturnTab, 4);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You have not entered a surface for the the Donnan phase")});
}

TEST_F(MediumChecks, TheModelsParameterIsReadEvenWhenItsBoxIsDisabled)
{
    ionicStrength(true, 2);
    // Disabling the box does not excuse the blank: model 2 needs Para_b either way. This differs
    // from the temperature tick box, where disabling switches the test off.
    box("Para_b")->setEnabled(false);
    box("Para_b")->setText(QString());
    EXPECT_EQ(TestIonMod(), -1);
    EXPECT_EQ(messages.texts, QStringList{ionMessage});
}
