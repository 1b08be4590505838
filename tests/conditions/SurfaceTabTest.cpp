// Layout of the surfaces tab: which cells each surface needs, the grid widths, the model
// frames and the optimisation combos.
#include "SurfaceFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include "platform/Twips.h"
#include "WholeText.h"

using platform::FlexGrid;

namespace {
// setModel() uses these values as indexes into its array of button groups, so the order here and
// there must agree.
enum { CCM, ECCM, DLM, Stern, TLM, TPM };
}

// Tests set a surface's kind in VarOption, its model by radio button and the Donnan switch in
// UseDonnan, then call Nivå12B, which lays the tab out from all three. Colours, sizes and captions
// are read afterwards.
class SurfaceTabTest : public SurfaceFixture {
protected:
    void setModel(int t, int model)
    {
        // t counts surfaces from 0, while their grid columns start at 1.
        std::array<QRadioButton*, 5>* arrays[6] = {&w->CCM, &w->ECCM, &w->DLM, &w->Stern, &w->TpLM, &w->TPM};
        (*arrays[model])[t]->setChecked(true);
    }
};

// An irregular surface takes its concentrations from its own column, and the diffuse layer model
// uses neither capacitance. With the Donnan models off, the area is the one electrical value left.
TEST_F(SurfaceTabTest, IrregularDiffuseLayerSurfaceNeedsOnlyItsColumnAndArea)
{
    makeSurfaces({23});
    setModel(0, DLM);
    w->Nivå12B();
    for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(grey(w->SolConMsflex, r, 1)) << r;
    // First, middle and last row stand for the whole column of 999 points.
    for (int r : {0, 500, 998})
        EXPECT_TRUE(required(w->SolConIrMsflex, r, 2)) << r;
    EXPECT_TRUE(grey(w->ElekMSFlex, 0, 1));
    EXPECT_TRUE(grey(w->ElekMSFlex, 1, 1));
    EXPECT_TRUE(required(w->ElekMSFlex, 2, 1));
    EXPECT_TRUE(grey(w->ElekMSFlex, 3, 1));
    EXPECT_EQ(w->SolConMsflex->textMatrix(0, 1), "S1");
}

TEST_F(SurfaceTabTest, RequiredCellsFollowKindModelAndDonnan)
{
    struct Case {
        int kind, model;
        bool donnan;
        bool conc, step, burette, c1, c2, volume;
    };
    // The kind decides the concentration rows: 20 needs the first, 21 adds the step, 22 the
    // burette, and 23 none of them. The model decides C1 and C2, and the Donnan switch the volume.
    // Thus kind 22 with Stern and Donnan on needs concentration, burette, C1, area and volume, but
    // no step and no C2.
    const Case cases[] = {
        {20, CCM, false, true, false, false, true, false, false},
        {21, ECCM, false, true, true, false, true, true, false},
        {22, Stern, true, true, false, true, true, false, true},
        {20, TLM, false, true, false, false, true, true, false},
        {21, TPM, true, true, true, false, true, true, true},
        {23, CCM, false, false, false, false, true, false, false},
    };
    // One surface serves all the cases, so each layout must also turn back to grey what the
    // previous case required.
    makeSurfaces({20});
    for (const Case& k : cases) {
        VarOption(15) = int16_t(k.kind);
        setModel(0, k.model);
        UseDonnan = k.donnan ? TrueFlag : FalseFlag;
        w->Nivå12B();
        const std::string at = "kind " + std::to_string(k.kind) + " model " + std::to_string(k.model);
        EXPECT_EQ(required(w->SolConMsflex, 1, 1), k.conc) << at;
        EXPECT_EQ(required(w->SolConMsflex, 2, 1), k.step) << at;
        EXPECT_EQ(required(w->SolConMsflex, 3, 1), k.burette) << at;
        // Row 7 samples the irregular column, which is required exactly when the kind is 23.
        EXPECT_EQ(required(w->SolConIrMsflex, 7, 2), k.kind == 23) << at;
        EXPECT_EQ(required(w->ElekMSFlex, 0, 1), k.c1) << at;
        EXPECT_EQ(required(w->ElekMSFlex, 1, 1), k.c2) << at;
        EXPECT_TRUE(required(w->ElekMSFlex, 2, 1)) << at;
        EXPECT_EQ(required(w->ElekMSFlex, 3, 1), k.volume) << at;
        // Every cell is one of the two colours.
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(grey(w->SolConMsflex, r, 1) != required(w->SolConMsflex, r, 1)) << at;
    }
}

TEST_F(SurfaceTabTest, FiveSurfacesWidenTheGridsAndShowEveryFrame)
{
    w->Optim_chk->setChecked(true);
    makeSurfaces({20, 21, 22, 23, 20});
    EXPECT_EQ(NoSurf, 5);
    // Five surface columns of 800 twips take 4000 of the 5800. The irregular grid is wider as it
    // also has the point numbers, which is why it has 7 columns and not 6.
    EXPECT_EQ(w->widthTwips(w->SolConMsflex), 5800);
    EXPECT_EQ(w->widthTwips(w->SolConIrMsflex), 6080);
    EXPECT_EQ(w->widthTwips(w->ElekMSFlex), 5800);
    EXPECT_EQ(w->SolConMsflex->cols(), 6);
    EXPECT_EQ(w->SolConIrMsflex->cols(), 7);
    EXPECT_EQ(w->ElekMSFlex->cols(), 6);
    for (int t = 0; t < 5; ++t) {
        // isHidden tells whether the widget itself was hidden. isVisible would also be false just
        // because its page is not the one on show.
        EXPECT_FALSE(w->YtModFrame[t]->isHidden()) << t;
        EXPECT_FALSE(w->Opt_surf_combo[t]->isHidden()) << t;
        // Asked relative to the page, so a disabled tab does not make its lists count as disabled.
        EXPECT_TRUE(w->Opt_surf_combo[t]->isEnabledTo(w->InputTab->widget(3))) << t;
        EXPECT_EQ(w->SolConMsflex->textMatrix(0, t + 1), QStringLiteral("S%1").arg(t + 1));
        EXPECT_EQ(w->SolConMsflex->colWidth(t + 1), 800);
    }
    // Surface 4 is the irregular one, in column 4 + 1 of this grid; surface 3 has the burette kind
    // and needs row 3.
    EXPECT_TRUE(required(w->SolConIrMsflex, 0, 5));
    EXPECT_TRUE(required(w->SolConMsflex, 3, 3));
}

TEST_F(SurfaceTabTest, CellTurnedGreyKeepsItsValue)
{
    makeSurfaces({21});
    w->SolConMsflex->setTextMatrix(2, 1, QStringLiteral("0.5"));
    w->ElekMSFlex->setTextMatrix(3, 1, QStringLiteral("2"));
    UseDonnan = TrueFlag;
    w->Nivå12B();
    EXPECT_TRUE(required(w->SolConMsflex, 2, 1));
    EXPECT_TRUE(required(w->ElekMSFlex, 3, 1));
    // Going from kind 21 with Donnan to kind 20 without it makes both cells unused. Only their
    // colour may change, so a user who switches back finds the old values.
    VarOption(15) = 20;
    UseDonnan = FalseFlag;
    w->Nivå12B();
    EXPECT_TRUE(grey(w->SolConMsflex, 2, 1));
    EXPECT_TRUE(grey(w->ElekMSFlex, 3, 1));
    EXPECT_EQ(w->SolConMsflex->textMatrix(2, 1), "0.5");
    EXPECT_EQ(w->ElekMSFlex->textMatrix(3, 1), "2");
}

TEST_F(SurfaceTabTest, RemovedSurfaceDropsTheLastColumnAndRenamesTheRest)
{
    makeSurfaces({20, 20, 20});
    for (int t = 1; t <= 3; ++t)
        w->ElekMSFlex->setTextMatrix(2, t, QString::number(t * 10));
    // Matrix row 6 is the second surface. Making it soluble leaves two surfaces, S1 and S3.
    w->Chem_Properties_Grid->setTextMatrix(6, 0, QStringLiteral("Soluble"));
    w->Visible_Grids();
    w->Nivå12B();
    EXPECT_EQ(NoSurf, 2);
    EXPECT_EQ(w->ElekMSFlex->cols(), 3);
    EXPECT_EQ(w->SolConMsflex->textMatrix(0, 2), "S3");
    // Values stay with their column, not with the surface's name: column 2 is now headed S3 and
    // still holds the 20 entered there, while the last column, with 30, is gone.
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 2), "20");
}

// Each list shows one of its entries: the one its text names, else "None" (a text that names
// neither, "c2", is never shown nor kept).
TEST_F(SurfaceTabTest, OptimisationCombosSelectTheEntryTheirTextNamesElseNone)
{
    w->Optim_chk->setChecked(true);
    // The texts are set before the layout, which then turns each into a selection: "C1" is entry
    // 1, and "c2" matches nothing and falls back to entry 0, "None".
    w->Opt_surf_combo[0]->setEditText(QStringLiteral("C1"));
    w->Opt_surf_combo[2]->setEditText(QStringLiteral("c2"));
    makeSurfaces({20, 20, 20});
    EXPECT_EQ(w->Opt_surf_combo[0]->currentIndex(), 1);
    EXPECT_EQ(w->Opt_surf_combo[0]->currentText(), "C1");
    EXPECT_EQ(w->Opt_surf_combo[1]->currentIndex(), 0);
    EXPECT_EQ(w->Opt_surf_combo[1]->currentText(), "None");
    EXPECT_EQ(w->Opt_surf_combo[2]->currentIndex(), 0);
    EXPECT_EQ(w->Opt_surf_combo[2]->currentText(), "None");
    // The unmatched text must not have been added to the list as a third entry.
    EXPECT_EQ(w->Opt_surf_combo[2]->count(), 2);

    // With optimisation off the lists of the three existing surfaces are disabled but stay on
    // show. What belongs to surfaces 4 and 5 is hidden.
    w->Optim_chk->setChecked(false);
    w->Nivå12B();
    for (int t = 0; t < 3; ++t) {
        EXPECT_FALSE(w->Opt_surf_combo[t]->isEnabledTo(w->InputTab->widget(3)));
        EXPECT_FALSE(w->Opt_surf_combo[t]->isHidden());
    }
    EXPECT_TRUE(w->Opt_surf_combo[3]->isHidden());
    EXPECT_TRUE(w->YtModFrame[4]->isHidden());
}

// Each surface's "Optimise" list shows its entry whole, "None" as well as "C1", at the screen's
// resolution (the tests run it at 96 and at 192 dpi).
TEST_F(SurfaceTabTest, OptimisationListsShowTheirEntryWhole)
{
    w->Optim_chk->setChecked(true);
    w->Opt_surf_combo[1]->setEditText(QStringLiteral("C1"));
    makeSurfaces({20, 20, 20, 20, 20});
    showTab(3);
    for (int t = 0; t < 5; ++t) {
        QComboBox* list = w->Opt_surf_combo[std::size_t(t)];
        // The page has to be on show for this, as the text is judged in the list as it is laid out
        // on screen.
        ASSERT_TRUE(list->isVisible()) << t;
        const std::optional<std::string> cut = whole_text::comboTextCut(list);
        // The message is evaluated only when the expectation fails, that is when cut holds a
        // value, so dereferencing it is sound.
        EXPECT_FALSE(cut) << *cut;
    }
    EXPECT_EQ(w->Opt_surf_combo[0]->currentText(), "None");
}

TEST_F(SurfaceTabTest, LayoutEndsWithGridUpdatingClearAndEditorsClosed)
{
    makeSurfaces({20});
    // Set beforehand so that the test sees the layout clear the flag. A flag left on would make
    // later cell moves count as the program's own.
    GridUpdating = TrueFlag;
    w->Nivå12B();
    EXPECT_EQ(GridUpdating, FalseFlag);
    for (QLineEdit* e : {w->SolConText, w->SolConIrText, w->ElekText})
        EXPECT_TRUE(e->isHidden());
}

TEST_F(SurfaceTabTest, EnteringTheTabLaysItOut)
{
    makeSurfaces({22});
    // The name changes after the layout has run, so the new caption must come from entering the
    // tab.
    w->Chem_MX_Grid->setTextMatrix(5, 1, QStringLiteral("FeOH"));
    w->InputTab->setTabEnabled(3, true);
    w->selectTab(3);
    EXPECT_EQ(w->SolConMsflex->textMatrix(0, 1), "FeOH");
}

TEST_F(SurfaceTabTest, NewProblemWritesTheCaptions)
{
    makeSurfaces({20, 20});
    w->Default_Input_Data();
    // With no surface left only the fixed columns remain: the captions, and in the irregular grid
    // the point numbers as well.
    EXPECT_EQ(w->SolConMsflex->cols(), 1);
    EXPECT_EQ(w->SolConIrMsflex->cols(), 2);
    EXPECT_EQ(w->SolConMsflex->textMatrix(1, 0), "Solid conc. (g/l)");
    EXPECT_EQ(w->SolConMsflex->textMatrix(3, 0), "Solid conc. Byr. (g/l)");
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(998, 1), "999");
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(0, 0), "Solid conc. varies irregular (g/l)");
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 0), "Surface area  (m2/g)");
    EXPECT_EQ(w->ElekMSFlex->textMatrix(3, 0), "Donnan volume (ml/g)");
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(w->CCM[t]->isChecked());
}

// A new problem cuts the surface columns off, and the next surface brings column 1 back. It must
// come back empty, without the values it held before.
TEST_F(SurfaceTabTest, ANewProblemShowsEmptySurfaceCells)
{
    // The last problem's surface values, then a new problem that gains a surface again.
    makeSurfaces({20, 20});
    for (int c = 1; c <= 2; ++c) {
        for (int r = 0; r <= 3; ++r)
            w->ElekMSFlex->setTextMatrix(r, c, QStringLiteral("1.5"));
        // Row 0 of this grid holds the surface names, so values start at row 1.
        for (int r = 1; r <= 3; ++r)
            w->SolConMsflex->setTextMatrix(r, c, QStringLiteral("2"));
    }
    w->SolConIrMsflex->setTextMatrix(0, 2, QStringLiteral("3"));
    w->Default_Input_Data();
    makeSurfaces({20});
    // Stops here if the column did not return, since the empty texts expected below would then
    // prove nothing.
    ASSERT_GE(w->ElekMSFlex->cols(), 2);
    for (int r = 0; r <= 3; ++r)
        EXPECT_EQ(w->ElekMSFlex->textMatrix(r, 1), QString()) << r;
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(w->SolConMsflex->textMatrix(r, 1), QString()) << r;
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(0, 2), QString());
    // The caption column is not part of what is emptied.
    EXPECT_EQ(w->ElekMSFlex->textMatrix(0, 0), "Capacitance 1 (F/m2)");
}

TEST_F(SurfaceTabTest, RenderForInspection)
{
    // The variable holds the path of the picture to write. Without it the test skips, so normal
    // runs leave no files behind.
    const QByteArray path = qgetenv("TERVIX_CONDITIONS_PNG");
    if (path.isEmpty())
        GTEST_SKIP() << "set TERVIX_CONDITIONS_PNG to save pictures of tabs 3 and 4";
    w->Ionstr_Chk->setChecked(true);
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    w->Optim_chk->setChecked(true);
    makeSurfaces({20, 23, 21});
    w->ECCM[1]->setChecked(true);
    w->DLM[2]->setChecked(true);
    w->ElekMSFlex->setTextMatrix(0, 1, QStringLiteral("1.2"));
    w->ElekMSFlex->setTextMatrix(2, 1, QStringLiteral("600"));
    // Column 3 is surface 2, the irregular one; its first five points get 0.5, 1, 1.5, 2 and 2.5.
    for (int r = 0; r < 5; ++r)
        w->SolConIrMsflex->setTextMatrix(r, 3, QString::number(0.5 * (r + 1)));
    for (int tab : {3, 4})
        w->InputTab->setTabEnabled(tab, true);
    w->selectTab(3);
    QApplication::processEvents();
    QString p3 = QString::fromLocal8Bit(path);
    // The suffix goes before the last dot, so "out.png" becomes "out-tab3.png". The path needs an
    // extension, from which save also takes the image format.
    p3.insert(p3.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tab3"));
    EXPECT_TRUE(w->grab().save(p3));
    w->IonModOption[4]->setChecked(true);
    w->selectTab(4);
    QApplication::processEvents();
    QString p4 = QString::fromLocal8Bit(path);
    p4.insert(p4.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tab4"));
    EXPECT_TRUE(w->grab().save(p4));
}

TEST_F(SurfaceTabTest, CalculateButtonsStandWhereTheTablesPlaceThemOnTheirTabs)
{
    // Measured on the tab control (96 dpi twips), whatever the page's own offset is.
    w->show();
    QApplication::processEvents();
    // At 96 dpi a pixel is 15 twips, so the button is expected near (467, 507) and 143 by 25
    // pixels in size.
    const QRect expected(platform::twipsToPixelsX(7000), platform::twipsToPixelsY(7600), platform::twipsToPixelsX(2145),
                         platform::twipsToPixelsY(375));
    const struct {
        QPushButton* button;
        int tab;
    } cases[] = {{w->CalcEq1, 2}, {w->CalcEq2, 3}, {w->CalcEq3, 4}};
    for (const auto& c : cases) {
        // Each button lives on its own page, so its tab is shown before the button is measured.
        showTab(c.tab);
        const QRect shown(c.button->mapTo(w->InputTab, QPoint(0, 0)), c.button->size());
        // Two pixels either way allow for rounding from twips to pixels.
        EXPECT_LE(std::abs(shown.left() - expected.left()), 2) << c.tab;
        EXPECT_LE(std::abs(shown.top() - expected.top()), 2) << c.tab;
        EXPECT_LE(std::abs(shown.width() - expected.width()), 2) << c.tab;
        EXPECT_LE(std::abs(shown.height() - expected.height()), 2) << c.tab;
    }
}

// Positions are taken relative to the frame, so where the frame itself stands does not matter. At
// 96 dpi ComboDom's 1320 by 240 twips is 88 by 16 pixels.
TEST_F(SurfaceTabTest, PredominanceOptionsStandWhereTheTablePlacesThemInTheirFrame)
{
    w->show();
    showTab(1);
    const struct {
        QWidget* control;
        int left, top;
    } cases[] = {{w->ComboDom, 1320, 240},   {w->InklSolids, 120, 600},  {w->InklAllSolids, 120, 960},
                 {w->DomPQR, 120, 1320},     {w->DomXtecken, 1080, 1920}, {w->DomYtecken, 1800, 1920},
                 {w->DomXEMF, 1080, 2400},   {w->DomYEMF, 1800, 2400}};
    for (const auto& c : cases) {
        const QPoint at = c.control->mapTo(w->Frame6, QPoint(0, 0));
        EXPECT_LE(std::abs(at.x() - platform::twipsToPixelsX(c.left)), 2) << c.control->objectName().toStdString();
        EXPECT_LE(std::abs(at.y() - platform::twipsToPixelsY(c.top)), 2) << c.control->objectName().toStdString();
    }
}
