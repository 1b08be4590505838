// Species charges derived from the components' charges and the coefficients:
// z(species) = sum over components of coefficient × z(component).
#include "MatrixFixture.h"

#include <QCheckBox>


class Charges : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        w->Default_Input_Data(); // identity coefficients on the three components
        w->show();
        w->Ionstr_Chk->setChecked(true); // the charge column shown
        ASSERT_EQ(ShowIon, TrueFlag);
    }
    // Types a component's charge into its cell and leaves it, as the user would.
    void typeCharge(int row, const QString& charge)
    {
        w->Chem_Ion_Grid->moveTo(row, 0);
        w->Chem_Ion_Grid_Click(); // also when the cell was current already
        ASSERT_TRUE(Input_Data::isOpen(w->GridText4));
        enter(w->GridText4, charge);
    }
};

TEST_F(Charges, SpeciesChargesAreTheCoefficientWeightedSums)
{
    struct Case {
        QStringList coefficients;
        const char* phase;
        const char* z;
    };
    // Components: +1, -2 and an empty charge (0).
    const Case cases[] = {
        {texts({"1", "1", "0"}), "Soluble", "-1"},
        {texts({"2", "1", "0"}), "Soluble", "0"},
        {texts({"-1", "0", "0"}), "Soluble", "-1"},
        {texts({"0", "0.5", "0"}), "Soluble", "-1"},
        {texts({"0.5", "0", "0"}), "Soluble", "0.5"},
        {texts({"0.3333333333", "0", "0"}), "Soluble", "0.3333333"},
        {texts({"-1", "1", "0"}), "Donnan", "-3"},
        {texts({"0", "0", "4"}), "Soluble", "0"},
        {texts({"1", "1", "0"}), "Solid", "0"},
        {texts({"2", "0", "0"}), "Gas", "0"},
        {texts({"2", "0", "0"}), "Surface", "0"},
    };
    int row = 5;
    for (const Case& c : cases) {
        species(row, QStringLiteral("S%1").arg(row), QStringLiteral("1"), c.coefficients);
        w->Chem_Properties_Grid->setTextMatrix(row, 0, QString::fromLatin1(c.phase));
        w->Chem_Ion_Grid->setTextMatrix(row, 0, QStringLiteral("99"));
        ++row;
    }
    // A row below a row without data is charged too.
    species(row + 1, QStringLiteral("beyond"), QStringLiteral("1"), texts({"1", "0", "0"}));
    w->Chem_Ion_Grid->setTextMatrix(row + 1, 0, QStringLiteral("7"));

    typeCharge(3, QStringLiteral("-2"));
    typeCharge(2, QStringLiteral("1"));
    row = 5;
    for (const Case& c : cases) {
        EXPECT_EQ(z(row), QString::fromLatin1(c.z)) << "row " << row << " (" << c.phase << ")";
        ++row;
    }
    EXPECT_EQ(z(row + 1), QStringLiteral("1"));
    EXPECT_EQ(z(2), QStringLiteral("1"));
    EXPECT_EQ(z(3), QStringLiteral("-2"));
    EXPECT_EQ(z(4), QString());
}

TEST_F(Charges, ACoefficientWrittenBackDerivesTheChargeAgain)
{
    w->Chem_Ion_Grid->setTextMatrix(2, 0, QStringLiteral("-1"));
    species(5, QStringLiteral("S"), QStringLiteral("1"), texts({"", "0", "0"}));
    w->Chem_PQR_Grid->moveTo(5, 0);
    enter(w->GridText2, QStringLiteral("3"));
    EXPECT_EQ(z(5), QStringLiteral("-3"));
}

TEST_F(Charges, SurfaceComponentRowsCarryNoCharge)
{
    w->Chem_Ion_Grid->setTextMatrix(4, 0, QStringLiteral("3"));
    ASSERT_TRUE(pickPhase(4, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(z(4), QStringLiteral("0"));
    species(5, QStringLiteral(">SOH2+"), QStringLiteral("5"), texts({"1", "0", "1"}));
    typeCharge(2, QStringLiteral("1"));
    EXPECT_EQ(z(5), QStringLiteral("1"));
}

TEST_F(Charges, AMinusOneIdentityRowStandsForTheInverseOfItsComponent)
{
    // The component row is OH- = (H+)^-1: the component H+ has charge +1.
    w->Chem_PQR_Grid->setTextMatrix(2, 0, QStringLiteral("-1"));
    species(5, QStringLiteral("H2O-ish"), QStringLiteral("1"), texts({"1", "0", "0"}));
    species(6, QStringLiteral("X"), QStringLiteral("1"), texts({"-2", "0", "0"}));
    typeCharge(2, QStringLiteral("-1"));
    EXPECT_EQ(z(5), QStringLiteral("1"));
    EXPECT_EQ(z(6), QStringLiteral("-2"));
    EXPECT_EQ(z(2), QStringLiteral("-1"));
}

TEST_F(Charges, AMatrixWhoseFirstRowIsEmptyGetsNoCharges)
{
    // A matrix whose first row is empty has no filled rows.
    for (int c = 1; c <= 3; ++c)
        w->Chem_MX_Grid->setTextMatrix(2, c, QString());
    w->Chem_PQR_Grid->setTextMatrix(2, 0, QString());
    w->Chem_Ion_Grid->setTextMatrix(3, 0, QStringLiteral("5"));
    w->UppdChargeZ();
    EXPECT_EQ(z(3), QStringLiteral("5"));
}

TEST_F(Charges, AComponentChargeThatIsNoNumberStopsTheDerivationQuietly)
{
    species(5, QStringLiteral("S"), QStringLiteral("1"), texts({"1", "0", "0"}));
    w->Chem_Ion_Grid->setTextMatrix(5, 0, QStringLiteral("4"));
    w->Chem_Ion_Grid->setTextMatrix(2, 0, QStringLiteral("abc"));
    w->UppdChargeZ();
    EXPECT_EQ(z(5), QStringLiteral("4"));
    EXPECT_TRUE(messages.texts.isEmpty());
}
