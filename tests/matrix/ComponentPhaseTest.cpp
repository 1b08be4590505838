// The component toggle of the C* column, the phase and usage lists, and what a choice does.
#include "MatrixFixture.h"
#include "WholeText.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
const QString C = QStringLiteral("C");
} // namespace

TEST_F(MatrixFixture, AddingAComponentTakesItsPlaceInRowOrderAndAddsTheLastColumn)
{
    // Components on rows 2, 4 and 8; a species on row 5.
    toggle(3);
    toggle(8);
    ASSERT_EQ(NoComp, 3);
    species(5, QStringLiteral("CuCl+"), QStringLiteral("0.4"), texts({"2", "1", "3"}));
    w->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("7.5"));
    CalcResValid = TrueFlag;

    toggle(6);
    EXPECT_EQ(NoComp, 4);
    EXPECT_EQ(NoPQRCols, 4);
    EXPECT_EQ(CalcResValid, 0);
    EXPECT_EQ(w->Chem_PQR_Grid->cols(), 4);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 3), C);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 2), QStringLiteral("0"));
    const int rows[4] = {2, 4, 6, 8};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(rows[k], c), c == k ? QStringLiteral("1") : QStringLiteral("0"))
                << "row " << rows[k] << " column " << c;
    // The species keeps its cells; the new last column is empty.
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("2"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 2), QStringLiteral("3"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 3), QString());
    // One toggle per entry, and the name cell is current afterwards.
    EXPECT_EQ(w->Chem_MX_Grid->row(), 6);
    EXPECT_EQ(w->Chem_MX_Grid->col(), 1);
    EXPECT_EQ(w->MxToggling, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

// However few the components, the merged "'pqr' Matrix" heading stands whole over the
// coefficient columns, and the phase grid to their right starts where the columns end.
TEST_F(MatrixFixture, CoefficientHeadingStaysWholeWithFewComponents)
{
    const struct {
        int rowToggledOff; // 0: none
        int components;
    } cases[] = {{0, 3}, {4, 2}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        if (c.rowToggledOff)
            toggle(c.rowToggledOff);
        ASSERT_EQ(NoComp, c.components);
        platform::FlexGrid* g = w->Chem_PQR_Grid;
        ASSERT_EQ(g->cols(), c.components);
        const QRect first = g->cellRect(0, 0), last = g->cellRect(0, g->cols() - 1);
        const int heading = last.right() + 1 - first.left();
        // The text with the grid's two pixels of padding each side and its line.
        const int wanted = g->fontMetrics().horizontalAdvance(g->textMatrix(0, 0)) + 2 * 2 + 1;
        EXPECT_EQ(g->textMatrix(0, g->cols() - 1), QStringLiteral("'pqr' Matrix"));
        EXPECT_GE(heading, wanted) << "the heading is cut";
        EXPECT_GE(w->Chem_Properties_Grid->x(), g->x() + last.right()) << "the phase grid covers a coefficient column";
    }
}

TEST_F(MatrixFixture, AClickOnTheMarkTogglesOnceAndOpensTheNameEditor)
{
    click(w->Chem_MX_Grid, 6, 3);
    EXPECT_EQ(NoComp, 4);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 3), C);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    click(w->Chem_MX_Grid, 6, 3);
    EXPECT_EQ(NoComp, 3);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 3), QString());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 2), QString());
}

TEST_F(MatrixFixture, FifteenComponentsAtMostAndTheRefusedRowIsUnchanged)
{
    for (int r = 5; r <= 16; ++r)
        toggle(r);
    ASSERT_EQ(NoComp, 15);
    EXPECT_EQ(w->Chem_PQR_Grid->cols(), 15);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(16, 14), QStringLiteral("1"));
    EXPECT_EQ(w->widthTwips(w->Chem_PQR_Grid), 2790);
    EXPECT_TRUE(messages.texts.isEmpty());

    species(20, QStringLiteral("X"), QStringLiteral("4.5"), {});
    CalcResValid = TrueFlag;
    toggle(20);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The maximum of Components allowed is 15")});
    EXPECT_EQ(NoComp, 15);
    EXPECT_EQ(w->Chem_PQR_Grid->cols(), 15);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(20, 3), QString());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(20, 2), QStringLiteral("4.5"));
    EXPECT_EQ(CalcResValid, 0); // a refused toggle clears it too
}

TEST_F(MatrixFixture, RemovingTheFirstComponentShiftsTheColumnsAndDropsTheLast)
{
    species(5, QStringLiteral("S"), QStringLiteral("1"), texts({"1", "2", "3"}));
    toggle(2);
    EXPECT_EQ(NoComp, 2);
    EXPECT_EQ(w->Chem_PQR_Grid->cols(), 2);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 3), QString());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 2), QString());
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(3, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(3, 1), QStringLiteral("0"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(4, 0), QStringLiteral("0"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(4, 1), QStringLiteral("1"));
    // Positional columns: the species' first column now belongs to the former second component.
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 1), QStringLiteral("2"));
}

TEST_F(MatrixFixture, TheOnlyComponentStaysWithItsPhaseAndTheGridNarrows)
{
    toggle(3);
    toggle(4);
    ASSERT_EQ(NoComp, 1);
    EXPECT_EQ(w->widthTwips(w->Chem_PQR_Grid), 1770);
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_EQ(NoSurf, 1);

    toggle(2);
    EXPECT_EQ(NoComp, 1);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 3), C);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(2, 2), QStringLiteral("0"));
    EXPECT_EQ(phase(2), QStringLiteral("Surf.Comp."));
    EXPECT_EQ(ShowQ1Q2, TrueFlag);
    EXPECT_EQ(NoSurf, 1);
    EXPECT_FALSE(w->Chem_Q1Q2_Grid->isHidden());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(MatrixFixture, RemovingTheSurfaceComponentTurnsItSolubleAndHidesThePlanes)
{
    ASSERT_TRUE(pickPhase(3, QStringLiteral("Surf.Comp.")));
    ASSERT_EQ(ShowQ1Q2, TrueFlag);
    toggle(3);
    EXPECT_EQ(NoComp, 2);
    EXPECT_EQ(phase(3), QStringLiteral("Soluble"));
    EXPECT_EQ(ShowQ1Q2, 0);
    EXPECT_EQ(NoSurf, 0);
    EXPECT_TRUE(w->Chem_Q1Q2_Grid->isHidden());
}

TEST_F(MatrixFixture, PhaseListsFollowTheRowKindSurfacesAndDonnan)
{
    const QStringList species3 = texts({"Soluble", "Gas", "Solid"});
    EXPECT_EQ(listOffered(6, 0), species3);
    EXPECT_EQ(listOffered(2, 0), texts({"Soluble", "Gas", "Surf.Comp."}));
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(listOffered(3, 0), texts({"Soluble", "Gas", "Surf.Comp.", "Surface"}));
    EXPECT_EQ(listOffered(6, 0), texts({"Soluble", "Gas", "Solid", "Surface"}));
    UseDonnan = TrueFlag;
    EXPECT_EQ(listOffered(6, 0), texts({"Soluble", "Gas", "Solid", "Surface", "Donnan"}));
    EXPECT_EQ(listOffered(3, 0), texts({"Soluble", "Gas", "Surf.Comp.", "Surface"}));
}

TEST_F(MatrixFixture, UsageListsOfferFittingOnlyWhereItApplies)
{
    EXPECT_EQ(listOffered(6, 1), texts({"Use", "Not Use"}));
    w->Optim_chk->setChecked(true);
    EXPECT_EQ(listOffered(6, 1), texts({"Use", "Not Use", "Optimise logB"}));
    EXPECT_EQ(listOffered(2, 1), texts({"Use", "Not Use"}));

    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surface")));
    ASSERT_EQ(NoSurf, 1);
    EXPECT_EQ(listOffered(6, 1), texts({"Use", "Not Use", "Optimise logB"})); // constant capacitance
    for (QRadioButton* model : {w->ECCM[0], w->TpLM[0], w->Stern[0]}) {
        model->setChecked(true);
        EXPECT_EQ(listOffered(6, 1), texts({"Use", "Not Use", "Optimise logB", "Optimise logB & Q"}))
            << model->objectName().toStdString();
    }
    EXPECT_EQ(listOffered(7, 1), texts({"Use", "Not Use", "Optimise logB"})); // not a surface species
    // A second surface takes the plane-charge fitting away.
    ASSERT_TRUE(pickPhase(3, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(listOffered(6, 1), texts({"Use", "Not Use", "Optimise logB"}));
}

TEST_F(MatrixFixture, PickingAUsageChangesOnlyThatCell)
{
    CalcResValid = TrueFlag;
    ASSERT_TRUE(pickUsage(6, QStringLiteral("Not Use")));
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(6, 1), QStringLiteral("Not Use"));
    EXPECT_EQ(phase(6), QStringLiteral("Soluble"));
    EXPECT_EQ(CalcResValid, TrueFlag);
    EXPECT_TRUE(w->GridCombo2->isHidden());
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 0);
}

// The property lists opened as the user opens them, with the mouse and keys a window system
// delivers, so that the focus moves to the list as on a screen.
class PropertyListOpening : public MatrixFixture {
protected:
    // The offscreen platform leaves a closed list's popup the active window; a window system
    // gives the activation back to the window.
    void activate()
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    QComboBox* comboOf(int col) const { return col == 0 ? w->GridCombo1 : w->GridCombo2; }
    QString cell(int row, int col) const { return w->Chem_Properties_Grid->textMatrix(row, col); }
    // Clicks the cell, then opens its combo's list: a click on the arrow, or a click into the
    // text and F4.
    void open(int row, int col, bool byKey)
    {
        activate();
        clickCellFromWindowSystem(w->Chem_Properties_Grid, row, col);
        QComboBox* combo = comboOf(col);
        ASSERT_TRUE(combo->isVisible()) << "the cell's combo is shown";
        if (byKey) {
            clickFromWindowSystem(combo->lineEdit(), combo->lineEdit()->rect().center());
            keyFromWindowSystem(Qt::Key_F4);
        } else {
            clickFromWindowSystem(combo, comboArrow(combo));
        }
        QApplication::processEvents();
    }
};

// The list is built afresh on every entry; a row whose entry is not the list's first opens it
// as any other row does, and nothing is written by opening or closing it.
TEST_F(PropertyListOpening, EveryRowOpensItsListOnTheArrowAndOnF4)
{
    w->Optim_chk->setChecked(true);
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surface")));
    w->ECCM[0]->setChecked(true);
    struct Case {
        int row, col;
        const char* text;
        const char* shown; // the list's entry the box shows
    };
    const Case cases[] = {
        {6, 1, "Use", "Use"},
        {7, 1, "Not Use", "Not Use"},
        {8, 1, "Optimise logB", "Optimise logB"},
        {6, 1, "Optimise logB & Q", "Optimise logB & Q"},
        {9, 1, "use", "Use"}, // a file may hold any case
        {7, 0, "Soluble", "Soluble"},
        {8, 0, "Gas", "Gas"},
        {9, 0, "Solid", "Solid"},
    };
    for (const Case& c : cases)
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.text) + (byKey ? ", F4" : ", arrow"));
            const QString text = QString::fromLatin1(c.text);
            w->Chem_Properties_Grid->setTextMatrix(c.row, c.col, text);
            QComboBox* combo = comboOf(c.col);
            open(c.row, c.col, byKey);
            EXPECT_TRUE(combo->isVisible());
            EXPECT_TRUE(combo->view()->isVisible()) << "the list is open";
            EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown));
            EXPECT_EQ(cell(c.row, c.col), text);
            keyFromWindowSystem(Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(combo->view()->isVisible());
            EXPECT_EQ(cell(c.row, c.col), text);
            combo->hidePopup();
        }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PropertyListOpening, ARowJustSetToOptimiseLogBOpensItsListAgain)
{
    w->Optim_chk->setChecked(true);
    open(6, 1, false);
    ASSERT_TRUE(w->GridCombo2->view()->isVisible());
    // "Optimise logB" is the third entry: two steps down from "Use", then Enter.
    keyFromWindowSystem(Qt::Key_Down);
    keyFromWindowSystem(Qt::Key_Down);
    keyFromWindowSystem(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(cell(6, 1), QStringLiteral("Optimise logB"));
    EXPECT_TRUE(w->GridCombo2->isHidden());

    open(6, 1, false);
    EXPECT_TRUE(w->GridCombo2->view()->isVisible());
    EXPECT_EQ(w->GridCombo2->currentText(), QStringLiteral("Optimise logB"));
    w->GridCombo2->hidePopup();
    EXPECT_EQ(cell(6, 1), QStringLiteral("Optimise logB"));
}

// A list opens at least as wide as its longest entry, however narrow its cell: no entry is cut
// ("Surf.Comp." on a component row showed "Sur…mp.").
TEST_F(PropertyListOpening, AListOpensAtLeastAsWideAsItsLongestEntry)
{
    w->Optim_chk->setChecked(true);
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surface")));
    w->ECCM[0]->setChecked(true);
    struct Case {
        int row, col;
        const char* longest;
    };
    const Case cases[] = {{3, 0, "Surf.Comp."}, {7, 0, "Surface"}, {6, 1, "Optimise logB & Q"}, {7, 1, "Optimise logB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.longest);
        open(c.row, c.col, false);
        QComboBox* combo = comboOf(c.col);
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(view->isVisible());
        ASSERT_GE(combo->findText(QString::fromLatin1(c.longest)), 0);
        const QFontMetrics fm(view->font());
        for (int i = 0; i < combo->count(); ++i) {
            const QModelIndex index = combo->model()->index(i, 0);
            const int room = std::min(view->visualRect(index).width(), view->viewport()->width());
            EXPECT_GE(room, view->sizeHintForIndex(index).width()) << combo->itemText(i).toStdString();
            EXPECT_GT(room, fm.horizontalAdvance(combo->itemText(i))) << combo->itemText(i).toStdString();
        }
        combo->hidePopup();
        QApplication::processEvents();
    }
}

// A list laid over a cell too narrow for its entry shows the entry's start, with "…" where it
// is cut, never its tail ("f.Comp." for "Surf.Comp.", "ptimise logB & Q").
TEST_F(PropertyListOpening, AListOverANarrowCellShowsTheStartOfItsEntry)
{
    w->Optim_chk->setChecked(true);
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surface")));
    w->ECCM[0]->setChecked(true);
    ASSERT_TRUE(pickUsage(6, QStringLiteral("Optimise logB & Q")));
    struct Case {
        int row, col;
        const char* entry;
    };
    const Case cases[] = {{2, 0, "Surf.Comp."}, {6, 1, "Optimise logB & Q"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        listOffered(c.row, c.col); // the list stands over the cell
        QApplication::processEvents();
        QComboBox* combo = comboOf(c.col);
        ASSERT_TRUE(combo->isVisible());
        ASSERT_EQ(combo->currentText(), QString::fromLatin1(c.entry));
        const QString read = whole_text::readStartOf(whole_text::fieldOf(combo), combo->currentText());
        EXPECT_FALSE(read.isEmpty()) << "neither the entry whole nor its start and \"…\"";
        EXPECT_TRUE(read.endsWith(QChar(0x2026))) << read.toStdString() << ": the cell is narrower than the entry";
    }
}

TEST_F(MatrixFixture, PhaseChoiceCountsSurfacesAndRefusesASixth)
{
    for (int r = 5; r <= 7; ++r)
        toggle(r);
    const int surfaceRows[5] = {2, 3, 4, 5, 7};
    for (int r : surfaceRows)
        ASSERT_TRUE(pickPhase(r, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(NoSurf, 5);
    EXPECT_EQ(ShowQ1Q2, TrueFlag);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cols(), 15);
    EXPECT_TRUE(w->InputTab->isTabEnabled(3));
    EXPECT_TRUE(w->Donnan_Chk->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty());

    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The maximum number of surfaces allowed is 5")});
    EXPECT_EQ(phase(6), QStringLiteral("Soluble"));
    EXPECT_EQ(NoSurf, 5);

    // The surfaces go one by one; with the last the tab and the Donnan box go too.
    for (int r : surfaceRows)
        ASSERT_TRUE(pickPhase(r, QStringLiteral("Gas")));
    EXPECT_EQ(NoSurf, 0);
    EXPECT_EQ(ShowQ1Q2, 0);
    EXPECT_FALSE(w->InputTab->isTabEnabled(3));
    EXPECT_FALSE(w->Donnan_Chk->isEnabled());
}

TEST_F(MatrixFixture, PhaseChoiceCountsSolidsAndRefusesA32nd)
{
    // Species rows: a row without data is no solid, whatever its phase.
    for (int r = 6; r <= 40; ++r)
        w->Chem_MX_Grid->setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Solid")));
    EXPECT_EQ(NoSolids, 1);
    for (int r = 7; r < 7 + 30; ++r)
        w->Chem_Properties_Grid->setTextMatrix(r, 0, QStringLiteral("Solid"));
    ASSERT_TRUE(pickPhase(40, QStringLiteral("Solid")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("The maximum number of Solids allowed is 31")});
    EXPECT_EQ(phase(40), QStringLiteral("Soluble"));
    EXPECT_EQ(NoSolids, 31);
    // Re-choosing a solid's own phase is no new solid.
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Solid")));
    EXPECT_EQ(messages.texts.size(), 1);
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Gas")));
    EXPECT_EQ(NoSolids, 30);
}

TEST_F(MatrixFixture, PhaseChoiceLeavesPlaneChargesOnlyOnSurfaceRows)
{
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(6, QStringLiteral("Surface")));
    w->Chem_Q1Q2_Grid->setTextMatrix(6, 0, QStringLiteral("1"));
    w->Chem_Q1Q2_Grid->setTextMatrix(7, 0, QStringLiteral("2"));
    w->Chem_Q1Q2_Grid->setTextMatrix(8, 0, QStringLiteral("0"));
    ASSERT_TRUE(pickPhase(9, QStringLiteral("Gas")));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(7, 0), QString());
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(8, 0), QStringLiteral("0"));
}

TEST_F(MatrixFixture, ANewSurfaceGetsTheConstantCapacitanceModel)
{
    ASSERT_TRUE(pickPhase(2, QStringLiteral("Surf.Comp.")));
    w->ECCM[1]->setChecked(true); // left over from an earlier surface 2
    ASSERT_TRUE(pickPhase(3, QStringLiteral("Surf.Comp.")));
    EXPECT_EQ(NoSurf, 2);
    EXPECT_TRUE(w->CCM[1]->isChecked());
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(10, 3), Input_Data::windowColour());
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(10, 4), Input_Data::notUsedColour());
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(10, 5), Input_Data::notUsedColour());
}

TEST_F(MatrixFixture, RenderAfterToggleAndPhaseChoice)
{
    const QByteArray path = qgetenv("TERVIX_MATRIX_PNG");
    if (path.isEmpty())
        GTEST_SKIP() << "set TERVIX_MATRIX_PNG to save a picture";
    const char* names[] = {"H+", "Cu2+", ">SOH", "OH-", "CuOH+", ">SOCu+", "Cu(OH)2(s)"};
    for (int r = 0; r < 7; ++r)
        w->Chem_MX_Grid->setTextMatrix(2 + r, 1, QString::fromLatin1(names[r]));
    w->Ionstr_Chk->setChecked(true);
    toggle(4);
    toggle(4);
    ASSERT_TRUE(pickPhase(4, QStringLiteral("Surf.Comp.")));
    ASSERT_TRUE(pickPhase(7, QStringLiteral("Surface")));
    ASSERT_TRUE(pickPhase(8, QStringLiteral("Solid")));
    species(5, QStringLiteral("OH-"), QStringLiteral("-13.78"), texts({"-1", "0", "0"}));
    w->Chem_Ion_Grid->setTextMatrix(2, 0, QStringLiteral("1"));
    w->Chem_Ion_Grid->setTextMatrix(3, 0, QStringLiteral("2"));
    w->UppdChargeZ();
    w->Chem_MX_Grid->moveTo(6, 1);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
}
