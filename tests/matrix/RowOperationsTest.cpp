// Insert, clear and delete of whole matrix rows across the six grids.
#include "MatrixFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <functional>

#include "matrix/MatrixLayout.h"

// Runs the row menu's commands on marked rows and checks where each row's content ends up. Set-up
// loads the defaults, whose components stand on rows 2 to 4, and turns on the ion and enthalpy
// options. fillRow stamps a row with its own number, run names the target through MxRowClicked and
// calls the command, and expectRowFrom or expectEmptyRow then reads the grids. Later steps in a
// test build on the rows left by earlier ones, so their order matters.
class RowOperations : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        w->Default_Input_Data();
        w->show();
        w->Ionstr_Chk->setChecked(true);
        w->TempDep_Chk->setChecked(true);
        // With charges 1, 0 and 0, a row whose three coefficients are all 7 has the derived charge
        // 7*1 + 7*0 + 7*0 = 7, equal to its stamp.
        for (int r = 2; r <= 4; ++r)
            w->Chem_Ion_Grid->setTextMatrix(r, 0, r == 2 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A species row whose every cell says which row it was written on: with the components'
    // charges above, the charge derived from its coefficients wherever it stands is that number too.
    void fillRow(int r)
    {
        const QString n = QString::number(r);
        species(r, QStringLiteral("S") + n, n, {n, n, n});
        w->Chem_Ion_Grid->setTextMatrix(r, 0, n);
        w->Chem_DHT_Grid->setTextMatrix(r, 0, n);
        w->Chem_DHT_Grid->setTextMatrix(r, 1, n);
        w->Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Not Use"));
    }
    // Takes the row to look at and the row it was stamped on: after deleting row 6,
    // expectRowFrom(6, 7) says that old row 7 now stands on row 6.
    void expectRowFrom(int r, int written)
    {
        const QString n = QString::number(written);
        EXPECT_EQ(name(r), QStringLiteral("S") + n) << "row " << r;
        EXPECT_EQ(w->Chem_MX_Grid->textMatrix(r, 2), n) << "row " << r;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(r, c), n) << "row " << r;
        EXPECT_EQ(z(r), n) << "row " << r;
        EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(r, 1), n) << "row " << r;
        EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(r, 1), QStringLiteral("Not Use")) << "row " << r;
    }
    // Column 0 of the matrix grid is skipped because it holds the row number. For the properties
    // grid the last column is set to -1, so the loop does not run: its two columns are never blank
    // on an empty row but return to Soluble and Use, checked separately below.
    void expectEmptyRow(int r)
    {
        for (platform::FlexGrid* g : grids()) {
            const int first = g == w->Chem_MX_Grid ? 1 : 0;
            const int last = g == w->Chem_Properties_Grid ? -1 : g->cols() - 1;
            for (int c = first; c <= last; ++c)
                EXPECT_EQ(g->textMatrix(r, c), QString()) << g->objectName().toStdString() << " row " << r << " col " << c;
        }
        EXPECT_EQ(phase(r), QStringLiteral("Soluble"));
        EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(r, 1), QStringLiteral("Use"));
    }
    // After an insert or delete the numbers carry no trailing space, unlike the "6 " that a row
    // keeps when it is only cleared. The 302 rows are indices 0 to 301, with the matrix on 2 to
    // 301, so a shift must not change the grid's size.
    void expectPlainNumbers()
    {
        for (int r = 2; r <= 301; ++r)
            ASSERT_EQ(w->Chem_MX_Grid->textMatrix(r, 0), QString::number(r - 1));
        for (platform::FlexGrid* g : grids())
            ASSERT_EQ(g->rows(), 302) << g->objectName().toStdString();
    }
    // std::invoke rather than (w->*command)(): GCC 12's vptr sanitizer checks the fixture only
    // on the virtual-function branch of that call and then passes an unset register as the
    // window, which crashes the sanitizer build.
    void run(int row, void (Input_Data::*command)())
    {
        // The commands take no argument; the clicked row reaches them through this global, which
        // must be set before the call.
        MxRowClicked = int16_t(row);
        std::invoke(command, w);
    }
};

TEST_F(RowOperations, InsertMovesEveryRowDownAndOpensTheNameOfTheNewRow)
{
    for (int r = 5; r <= 8; ++r)
        fillRow(r);
    run(2, &Input_Data::PopMenu_Insert_Row_Click);
    expectEmptyRow(2);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(3, 3), QStringLiteral("C")); // the component moved with its row
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(3, 0), QStringLiteral("1"));
    for (int r = 5; r <= 8; ++r)
        expectRowFrom(r + 1, r);
    expectPlainNumbers();
    // The insert leaves the current cell on the new row's name, with its editor open for typing.
    EXPECT_EQ(w->Chem_MX_Grid->row(), 2);
    EXPECT_EQ(w->Chem_MX_Grid->col(), 1);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    EXPECT_TRUE(messages.texts.isEmpty());

    // On the last row, while it is empty, the last row stays empty.
    run(301, &Input_Data::PopMenu_Insert_Row_Click);
    expectEmptyRow(301);
    // Old row 8 moved to 9 with the first insert; the one on row 301 must shift nothing above it.
    expectRowFrom(9, 8);
}

TEST_F(RowOperations, InsertIntoAFullMatrixIsRefusedAndNothingMoves)
{
    fillRow(6);
    // First pass: a name fills the last row. Second pass: the name is empty and only the phase
    // differs from an empty row. Both must refuse, as a shift would push that data off the end.
    for (const QString& last : {QStringLiteral("Last"), QString()}) {
        w->Chem_MX_Grid->setTextMatrix(301, 1, last);
        if (last.isEmpty())
            w->Chem_Properties_Grid->setTextMatrix(301, 0, QStringLiteral("Solid")); // a phase is data too
        run(3, &Input_Data::PopMenu_Insert_Row_Click);
        // Messages add up over the passes, hence one after the first and two after the second.
        EXPECT_EQ(messages.texts.size(), last.isEmpty() ? 2 : 1);
        EXPECT_EQ(messages.texts.last(), matrix::fullMatrixMessage());
        expectRowFrom(6, 6);
        EXPECT_EQ(w->Chem_MX_Grid->textMatrix(3, 3), QStringLiteral("C"));
    }
    EXPECT_EQ(phase(301), QStringLiteral("Solid"));
}

TEST_F(RowOperations, DeleteMovesTheRowsBelowUpAndAppendsAnEmptyRow)
{
    for (int r = 5; r <= 8; ++r)
        fillRow(r);
    fillRow(301);
    run(6, &Input_Data::PopMenu_Delete_Row_Click);
    expectRowFrom(5, 5);
    expectRowFrom(6, 7);
    expectRowFrom(7, 8);
    expectRowFrom(300, 301);
    expectEmptyRow(301);
    expectPlainNumbers();

    // No row lies below 301, so deleting it may only empty it; row 300 must keep the content that
    // the first delete moved there.
    run(301, &Input_Data::PopMenu_Delete_Row_Click);
    expectEmptyRow(301);
    expectRowFrom(300, 301);

    // A component row cannot be deleted or cleared.
    run(2, &Input_Data::PopMenu_Delete_Row_Click);
    run(2, &Input_Data::PopMenu_Clear_Row_Click);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 3), QStringLiteral("C"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(2, 0), QStringLiteral("1"));
}

TEST_F(RowOperations, ClearEmptiesEveryColumnOfTheRowWithTwoSurfacesAndSit)
{
    // The option is chosen before the row is filled because it gives the ion grid the further
    // columns written below.
    w->IonModOption[6]->setChecked(true);
    w->IonModOption_Click(6);
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(3, QStringLiteral("Surf.Comp.")));
    ASSERT_EQ(NoSurf, 2);
    fillRow(7);
    w->Chem_Properties_Grid->setTextMatrix(7, 0, QStringLiteral("Surface"));
    for (int c = 0; c < 6; ++c)
        w->Chem_Q1Q2_Grid->setTextMatrix(7, c, QStringLiteral("1"));
    w->Chem_Ion_Grid->setTextMatrix(7, 1, QStringLiteral("0.1"));
    w->Chem_Ion_Grid->setTextMatrix(7, 2, QStringLiteral("0.2"));
    fillRow(8);
    run(7, &Input_Data::PopMenu_Clear_Row_Click);
    expectEmptyRow(7);
    // The trailing space shows that the number was not rewritten.
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(7, 0), QStringLiteral("6 ")); // no row moves, none renumbered
    expectRowFrom(8, 8);
}

TEST_F(RowOperations, ClearWhileTheNameEditorIsOpenOnTheRowLeavesItEmpty)
{
    fillRow(7);
    // Moving to the cell opens the name editor, and the typed text stays in it until the editor is
    // closed.
    w->Chem_MX_Grid->moveTo(7, 1);
    w->GridText1->setText(QStringLiteral("pending"));
    w->Chem_PQR_Grid->moveTo(7, 1);
    w->GridText2->setText(QStringLiteral("5"));
    run(7, &Input_Data::PopMenu_Clear_Row_Click);
    // Leaving the cells is when a pending edit would be written; had the clear kept the editors'
    // text, "pending" and "5" would land in row 7 here.
    w->Chem_MX_Grid->moveTo(9, 1);
    w->Chem_PQR_Grid->moveTo(9, 1);
    w->Chem_Properties_Grid_Scroll();
    EXPECT_EQ(name(7), QString());
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(7, 1), QString());
}

TEST_F(RowOperations, APendingEditIsWrittenIntoItsOwnRowBeforeTheRowsShift)
{
    w->Chem_MX_Grid->moveTo(8, 1);
    w->GridText1->setText(QStringLiteral("Typed"));
    run(6, &Input_Data::PopMenu_Insert_Row_Click);
    // Typed on row 8, then moved down by the insert on row 6. Written after the shift instead, it
    // would have ended on row 8, which now holds the former, empty row 7.
    EXPECT_EQ(name(9), QStringLiteral("Typed"));
    EXPECT_EQ(name(8), QString());
}

TEST_F(RowOperations, SurfacePlanesAreGreyOnEveryRowAgainAfterInsertAndDelete)
{
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_EQ(NoSurf, 1);
    for (auto command : {&Input_Data::PopMenu_Insert_Row_Click, &Input_Data::PopMenu_Delete_Row_Click}) {
        run(10, command);
        // Rows above, at and below the changed one, and the last, which the delete appends afresh.
        // With one surface only the first plane column is in use.
        for (int r : {2, 10, 200, 301}) {
            EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 0), Input_Data::windowColour()) << r;
            EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 1), Input_Data::notUsedColour()) << r;
            EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 2), Input_Data::notUsedColour()) << r;
        }
    }
}

TEST_F(RowOperations, SolidsAreCountedAgainAfterClearAndDelete)
{
    for (int r : {6, 7, 8}) {
        fillRow(r);
        ASSERT_TRUE(pickPhase(r, QStringLiteral("Solid")));
    }
    ASSERT_EQ(NoSolids, 3);
    // Traced: clearing row 6 leaves solids on 7 and 8; deleting 7 moves the last one up to 7;
    // inserting at 5 moves it down to 8 with the count unchanged.
    run(6, &Input_Data::PopMenu_Clear_Row_Click);
    EXPECT_EQ(NoSolids, 2);
    run(7, &Input_Data::PopMenu_Delete_Row_Click);
    EXPECT_EQ(NoSolids, 1);
    run(5, &Input_Data::PopMenu_Insert_Row_Click);
    EXPECT_EQ(NoSolids, 1);
    EXPECT_EQ(phase(8), QStringLiteral("Solid"));
    EXPECT_EQ(NoSurf, 0);
}
