// The canonical order of the matrix: components, other species, Donnan species, solids,
// empty rows, each group in its previous order, every cell travelling with its row.
#include "MatrixFixture.h"

#include "matrix/SortChemMatrix.h"
#include "matrix/SortGrids.h"

#include <QCheckBox>
#include <QRadioButton>

// Fills matrix rows in a known jumbled order, runs SortChemMx once or twice and compares names,
// cells and counts with the expected arrangement. Set-up loads the defaults and closes any open
// editor, because a pending edit would overwrite cells written directly. row and nameComponents
// write the cells, names reads the name column back from row 2, and individual cells are then
// checked to show that a row's other grids moved with its name. Tests that need more components or
// surfaces go through toggle and pickPhase, which also update the counts.
class Sorting : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        w->Default_Input_Data();
        w->show();
        w->Chem_Properties_Grid_Scroll(); // no editor open over the cells written below
    }
    // A species row with a name, log B and a first coefficient, all naming the row.
    void row(int r, const char* label, const char* phaseText = "Soluble")
    {
        species(r, QString::fromLatin1(label), QStringLiteral("1"), {QStringLiteral("1")});
        // Written straight into the cell, without the handler that pickPhase runs for a pick from
        // the list.
        w->Chem_Properties_Grid->setTextMatrix(r, 0, QString::fromLatin1(phaseText));
    }
    // Names of grid rows 2 .. 2 + n - 1.
    QStringList names(int n) const
    {
        QStringList out;
        for (int r = 2; r < 2 + n; ++r)
            out << name(r);
        return out;
    }
    // The defaults supply three components on rows 2 to 4, without names; these make them
    // recognisable after a sort.
    void nameComponents()
    {
        w->Chem_MX_Grid->setTextMatrix(2, 1, QStringLiteral("H+"));
        w->Chem_MX_Grid->setTextMatrix(3, 1, QStringLiteral("Cu2+"));
        w->Chem_MX_Grid->setTextMatrix(4, 1, QStringLiteral("Cl-"));
    }
};

TEST_F(Sorting, GroupsComeInOrderEachKeepingItsOwnOrder)
{
    nameComponents();
    row(5, "CuCl2(s)", "Solid");
    row(6, "D1", "Donnan");
    row(7, "OH-");
    row(8, "CO2(g)", "Gas");
    row(9, "CuO(s)", "Solid");
    row(10, ">SOH2+", "Surface");
    row(11, "unused");
    w->Chem_Properties_Grid->setTextMatrix(11, 1, QStringLiteral("Not Use"));
    // Half entered: a name and a second coefficient hold data, and the row stays a species.
    w->Chem_MX_Grid->setTextMatrix(12, 1, QStringLiteral("half"));
    w->Chem_PQR_Grid->setTextMatrix(12, 1, QStringLiteral("2"));
    row(13, "CuCl+");
    row(14, "D2", "Donnan");
    SortChemMx();
    // Rows 7, 8, 10, 11, 12 and 13 become 5 to 10, the Donnan rows 6 and 14 become 11 and 12, and
    // the solids 5 and 9 become 13 and 14. Gas, surface and unused rows have no group of their own
    // and stay among the species.
    EXPECT_EQ(names(13), texts({"H+", "Cu2+", "Cl-", "OH-", "CO2(g)", ">SOH2+", "unused", "half", "CuCl+", "D1",
                               "D2", "CuCl2(s)", "CuO(s)"}));
    // The half-entered row went from 12 to 9 and took its second coefficient along.
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(9, 1), QStringLiteral("2"));
    // Phase and usage moved with their rows; row numbers and counts as before.
    EXPECT_EQ(phase(4), QStringLiteral("Soluble"));
    EXPECT_EQ(phase(13), QStringLiteral("Solid"));
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(8, 1), QStringLiteral("Not Use"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 0), QStringLiteral("1 "));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(301, 0), QStringLiteral("300 "));
    EXPECT_EQ(NoComp, 3);
    EXPECT_EQ(NoSolids, 2);
    // The sort must leave both flags at zero, or the grids would still count as being updated or
    // rebuilt.
    EXPECT_EQ(GridUpdating, 0);
    EXPECT_EQ(MxRebuild, 0);
    EXPECT_TRUE(w->GridText1->isHidden());
}

TEST_F(Sorting, AMatrixInOrderStaysWhereItIs)
{
    nameComponents();
    row(5, "OH-");
    row(6, "CuCl+");
    row(7, "CuO(s)", "Solid");
    NoSpecies = 5;
    NoSolids = 1;
    // Seven names cover rows 2 to 8, so the first empty row is compared too.
    const QStringList before = names(7);
    SortChemMx();
    EXPECT_EQ(names(7), before);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(2, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(4, 2), QStringLiteral("1"));
    EXPECT_EQ(NoSpecies, 5);
}

TEST_F(Sorting, ALateComponentMovesUpAndKeepsItsCoefficientColumn)
{
    nameComponents();
    row(5, "A");
    row(6, "B");
    row(7, "C");
    row(8, "Zn2+");
    // Makes row 8 the fourth component, which adds a coefficient column and leaves A, B and C
    // between it and the other three.
    toggle(8);
    ASSERT_EQ(NoComp, 4);
    SortChemMx();
    EXPECT_EQ(names(7), texts({"H+", "Cu2+", "Cl-", "Zn2+", "A", "B", "C"}));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 3), QStringLiteral("C"));
    // The unit coefficient stays in the fourth column: Zn2+ changes its row but remains the fourth
    // component, so the species' coefficients still refer to the right columns.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, c), c == 3 ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(w->Chem_PQR_Grid->cols(), 4);
}

TEST_F(Sorting, ComponentCaptionsAreWrittenAgainForTheSortedRows)
{
    nameComponents();
    row(5, "A");
    row(6, "Zn2+");
    toggle(6);
    ASSERT_EQ(NoComp, 4);
    // Captions are written while Zn2+ is still on row 6, so the check below sees what the sort
    // makes of them once it stands on row 5.
    w->Insert_Comp_Name();
    SortChemMx();
    ASSERT_EQ(name(5), QStringLiteral("Zn2+"));
    QStringList captions;
    for (int c = 0; c < 4; ++c)
        captions << w->Chem_PQR_Grid->textMatrix(1, c);
    // Names of up to three characters stand whole here; the four characters of Cu2+ and Zn2+ are
    // cut to three and an ellipsis.
    EXPECT_EQ(captions, QStringList({u"H+"_qs, u"Cu2\u2026"_qs, u"Cl-"_qs, u"Zn2\u2026"_qs}));
}

TEST_F(Sorting, EveryFilledRowIsKeptWhateverTheCountsSay)
{
    // Counts left stale by edits, and a gap in the middle of the matrix.
    nameComponents();
    row(5, "OH-");
    row(7, "CuCl+");
    row(9, "CuO(s)", "Solid");
    for (int r = 250; r <= 301; ++r)
        row(r, "late");
    // Both counts claim there is nothing to sort, so a sort that relied on them would lose rows.
    NoSpecies = 0;
    NoSolids = 0;
    SortChemMx();
    EXPECT_EQ(names(6), texts({"H+", "Cu2+", "Cl-", "OH-", "CuCl+", "late"}));
    int late = 0;
    for (int r = 2; r <= 301; ++r)
        late += name(r) == QLatin1String("late");
    // Rows 250 to 301 are 52 rows, and all share one name so that a lost or doubled row changes
    // the tally.
    EXPECT_EQ(late, 52);
    // Three components, OH-, CuCl+ and 52 late rows make 57, which fill rows 2 to 58.
    EXPECT_EQ(name(59), QStringLiteral("CuO(s)")); // behind all 57 non-solid rows
    EXPECT_EQ(NoSolids, 1); // counted from the phases
}

TEST_F(Sorting, HiddenIonParametersAndEnthalpiesTravelWithTheirRows)
{
    nameComponents();
    row(5, "CuO(s)", "Solid");
    row(6, "OH-");
    // Entered while the options were on, then switched off.
    w->Chem_Ion_Grid->setTextMatrix(5, 0, QStringLiteral("0"));
    w->Chem_Ion_Grid->setTextMatrix(6, 0, QStringLiteral("-1"));
    w->Chem_DHT_Grid->setTextMatrix(5, 0, QStringLiteral("-20"));
    w->Chem_DHT_Grid->setTextMatrix(6, 0, QStringLiteral("55.8"));
    w->Chem_DHT_Grid->setTextMatrix(6, 1, QStringLiteral("25"));
    // Guards the premise: with both options off, the sort must still carry the cells of the grids
    // they control.
    ASSERT_FALSE(w->Ionstr_Chk->isChecked());
    ASSERT_FALSE(w->TempDep_Chk->isChecked());
    // The solid on row 5 and the species on row 6 change places.
    SortChemMx();
    ASSERT_EQ(name(5), QStringLiteral("OH-"));
    EXPECT_EQ(z(5), QStringLiteral("-1"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(5, 0), QStringLiteral("55.8"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(5, 1), QStringLiteral("25"));
    EXPECT_EQ(z(6), QStringLiteral("0"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(6, 0), QStringLiteral("-20"));
}

TEST_F(Sorting, AllThreeSitParametersTravel)
{
    w->Ionstr_Chk->setChecked(true);
    w->IonModOption[6]->setChecked(true);
    w->IonModOption_Click(6);
    // The three columns must exist before the values 1, 2 and 3 are written to them.
    ASSERT_EQ(w->Chem_Ion_Grid->cols(), 3);
    nameComponents();
    row(5, "CuO(s)", "Solid");
    row(6, "CuCl+");
    for (int c = 0; c < 3; ++c)
        w->Chem_Ion_Grid->setTextMatrix(6, c, QString::number(c + 1));
    SortChemMx();
    ASSERT_EQ(name(5), QStringLiteral("CuCl+"));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(5, c), QString::number(c + 1));
    // The solid had no parameters, so its new row must be blank and not keep what CuCl+ left
    // there.
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(6, 2), QString());
}

TEST_F(Sorting, SurfaceComponentsAreRecordedWithTheirPlaneCharges)
{
    nameComponents();
    toggle(5);
    w->Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral(">SOH"));
    ASSERT_TRUE(pickPhase(3, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(5, QStringLiteral("Surf.Comp.")));
    ASSERT_EQ(NoSurf, 2);
    row(6, "CuO(s)", "Solid");
    row(7, ">SOCu+", "Surface");
    w->Chem_Q1Q2_Grid->setTextMatrix(7, 0, QStringLiteral("1"));
    w->Chem_Q1Q2_Grid->setTextMatrix(7, 3, QStringLiteral("2"));
    // A marker value in all five entries, to tell those the sort writes from those it leaves
    // alone.
    for (int t = 1; t <= 5; ++t)
        SurfCompNo(t) = 77;
    SortChemMx();
    // The entries are component numbers, one less than the grid row: the surfaces on rows 3 and 5
    // give 2 and 4. With two surfaces only the first two entries are written.
    EXPECT_EQ(SurfCompNo(1), 2);
    EXPECT_EQ(SurfCompNo(2), 4);
    for (int t = 3; t <= 5; ++t)
        EXPECT_EQ(SurfCompNo(t), 77);
    ASSERT_EQ(name(6), QStringLiteral(">SOCu+"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 3), QStringLiteral("2"));
    // Row 7 now holds the solid, so the plane charge that stood there must be gone.
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(7, 0), QString());
    // The surface models' colours are applied again.
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(100, 4), Input_Data::notUsedColour());
    EXPECT_EQ(NoSurf, 2);
}

TEST_F(Sorting, WithoutSurfacesTheSurfaceListIsLeftAlone)
{
    nameComponents();
    // An arbitrary value that has to survive, since no surface component is present to be
    // recorded.
    SurfCompNo(1) = 9;
    SortChemMx();
    EXPECT_EQ(SurfCompNo(1), 9);
    EXPECT_TRUE(win<SortGrids>().isHidden());
}

TEST_F(Sorting, RowsNoRuleKeysStayBehindTheComponents)
{
    nameComponents();
    row(5, "odd mark");
    w->Chem_MX_Grid->setTextMatrix(5, 3, QStringLiteral("x"));
    row(6, "unmarked surface component", "Surf.Comp.");
    row(7, "OH-");
    SortChemMx();
    // A mark other than C, or a surface component phase without the mark, does not make a row a
    // component. Both rows sort as species, in the order entered.
    EXPECT_EQ(names(6), texts({"H+", "Cu2+", "Cl-", "odd mark", "unmarked surface component", "OH-"}));
}

// The key orders rows by its value alone: rows whose log B differ only in the 8th digit, and
// a full matrix whose species keys run close together, keep their order and every digit.
TEST_F(Sorting, RowsKeepTheirOrderAndEveryDigitWhateverTheirValues)
{
    nameComponents();
    row(5, "CuO(s)", "Solid");
    row(6, "A");
    // The values run neither up nor down: ascending order would be B, C, A and descending A, C, B.
    // Any influence of log B on the order would therefore show.
    w->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("1.2345679"));
    row(7, "B");
    w->Chem_MX_Grid->setTextMatrix(7, 2, QStringLiteral("1.2345678"));
    row(8, "C");
    w->Chem_MX_Grid->setTextMatrix(8, 2, QStringLiteral("1.23456785"));
    SortChemMx();
    EXPECT_EQ(names(7), texts({"H+", "Cu2+", "Cl-", "A", "B", "C", "CuO(s)"}));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 2), QStringLiteral("1.2345679"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("1.2345678"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(7, 2), QStringLiteral("1.23456785"));

    // 296 species behind a solid: their keys climb from 2 to about 31.5 in steps of 0.1.
    for (int r = 5; r <= 301; ++r)
        row(r, QString::number(r).toLatin1().constData());
    // Set after the loop, because row writes Soluble into the rows it fills, this one included.
    w->Chem_Properties_Grid->setTextMatrix(5, 0, QStringLiteral("Solid"));
    SortChemMx();
    for (int r = 5; r <= 300; ++r)
        ASSERT_EQ(name(r), QString::number(r + 1)) << r;
    // The solid passes all 296 species from row 5 to the last row, and each species moves up by
    // one, so row 5 now holds the name "6".
    EXPECT_EQ(name(301), QStringLiteral("5"));
}
