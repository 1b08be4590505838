// The ionic-medium tab and the option boxes of the matrix tab: flags, enabled controls,
// activity models with the ion grid's columns, phase clean-up and the Donnan choices.
#include "SurfaceFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>

#include "platform/RichTextBox.h"

using platform::FlexGrid;

namespace {
// These values index w->IonModOption, so their order has to match the order of the buttons there:
// Pitzer is button 0, None 5 and SIT 6. Reordering them makes the tests check a different button
// without a compile error.
enum { Pitzer, DH, ExtDH, Guntelberg, Davies, None, SIT };
}

// Qt sets WA_ForceDisabled when a widget itself is disabled by setEnabled(false), whereas
// isEnabled() is also false under a disabled parent. Reading the attribute lets the tests tell the
// state of a control on tab 4 while that tab is shut or another one is in front.
class IonMediumTest : public SurfaceFixture {
protected:
    // A control's own enabled state, whatever its tab page.
    static bool on(QWidget* c) { return !c->testAttribute(Qt::WA_ForceDisabled); }
    // Plain text drops the formatting, so headings and formulas can be compared as words, whatever
    // their fonts and superscripts.
    QString descr() const { return w->IonModelDescr->document()->toPlainText(); }
};

TEST_F(IonMediumTest, IonicStrengthOffDisablesItsControlsAndTheDiffuseLayerModels)
{
    makeSurfaces({20, 20});
    w->Ionstr_Chk->setChecked(true);
    w->Temperature_chk->setChecked(true);
    EXPECT_EQ(UseIonStr, TrueFlag);
    EXPECT_EQ(ShowIon, TrueFlag);
    // This box needs both check boxes: with temperature dependence alone it stays disabled, as
    // TemperatureDependenceAloneEnablesTheTemperatureOnly checks.
    EXPECT_TRUE(on(w->DiElectricConst_txt));
    for (QWidget* c : {static_cast<QWidget*>(w->CatCha), static_cast<QWidget*>(w->AnConc),
                       static_cast<QWidget*>(w->IonModOption[SIT]), static_cast<QWidget*>(w->TPM[4])})
        EXPECT_TRUE(on(c));
    // Index 1 is the second surface. It is put on a diffuse layer model so that switching ionic
    // strength off has something to take back; the first surface is left alone for comparison.
    w->Stern[1]->setChecked(true);
    w->ElekMSFlex->setTextMatrix(0, 2, QStringLiteral("1"));

    w->Ionstr_Chk->setChecked(false);
    EXPECT_EQ(UseIonStr, FalseFlag);
    EXPECT_EQ(ShowIon, FalseFlag);
    EXPECT_FALSE(w->Temperature_chk->isChecked());
    EXPECT_FALSE(on(w->Temperature_chk));
    EXPECT_FALSE(on(w->DiElectricConst_txt));
    for (QWidget* c : {static_cast<QWidget*>(w->CatCha), static_cast<QWidget*>(w->CatConc),
                       static_cast<QWidget*>(w->AnCha), static_cast<QWidget*>(w->AnConc)})
        EXPECT_FALSE(on(c));
    for (QRadioButton* b : w->IonModOption)
        EXPECT_FALSE(on(b));
    for (int t = 0; t < 5; ++t)
        for (QRadioButton* b : {w->DLM[t], w->Stern[t], w->TpLM[t], w->TPM[t]})
            EXPECT_FALSE(on(b));
    // The Stern surface is back on the constant capacitance model, repainted.
    EXPECT_TRUE(w->CCM[1]->isChecked());
    // Each surface has three columns in this grid, the first at 3 * surface (see surfaceSpecies),
    // so column 5 = 3 * 1 + 2 is the last column of the second surface. It must be grey again once
    // that surface has lost the Stern model.
    EXPECT_TRUE(grey(w->Chem_Q1Q2_Grid, 2, 5));
    EXPECT_TRUE(w->CCM[0]->isChecked());
}

TEST_F(IonMediumTest, DonnanAloneShowsTheIonGridButNotTheModelOptions)
{
    makeSurfaces({20});
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    EXPECT_EQ(UseDonnan, TrueFlag);
    EXPECT_EQ(w->DonnanPhaseOn, TrueFlag);
    EXPECT_EQ(UseIonStr, FalseFlag);
    // ShowIon is set although UseIonStr is not: the Donnan phase also needs the ion grid, whose
    // first column holds the charges that its H+ candidates are chosen by.
    EXPECT_EQ(ShowIon, TrueFlag);
    EXPECT_FALSE(w->Chem_Ion_Grid->isHidden());
    EXPECT_TRUE(w->InputTab->isTabEnabled(4));
    // Tab 4 is open for the Donnan choices here, but the activity models and the medium's
    // concentrations still depend on the ionic strength box.
    EXPECT_FALSE(on(w->IonModOption[DH]));
    EXPECT_FALSE(on(w->CatConc));
    EXPECT_TRUE(on(w->ComboDonH));
    EXPECT_TRUE(on(w->ListDonYta));
}

TEST_F(IonMediumTest, TemperatureDependenceAloneEnablesTheTemperatureOnly)
{
    w->TempDep_Chk->setChecked(true);
    EXPECT_TRUE(w->InputTab->isTabEnabled(4));
    EXPECT_TRUE(on(w->temperatur));
    EXPECT_FALSE(on(w->DiElectricConst_txt));
    EXPECT_EQ(ShowDHT, TrueFlag);
    EXPECT_FALSE(w->Chem_DHT_Grid->isHidden());
    w->TempDep_Chk->setChecked(false);
    EXPECT_FALSE(on(w->temperatur));
    // Nothing else holds tab 4 open in this test, so unchecking the box has to shut it again.
    EXPECT_FALSE(w->InputTab->isTabEnabled(4));
    EXPECT_TRUE(w->Chem_DHT_Grid->isHidden());
}

TEST_F(IonMediumTest, ModelsNeedingIonParametersAskForThemAndOpenTheMatrix)
{
    w->Ionstr_Chk->setChecked(true);
    // Starting on tab 4 makes the later check of currentTab() mean something: only a jump made by
    // the choice of model can bring tab 0 to the front.
    showTab(4);
    w->IonModOption[ExtDH]->setChecked(true);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], "Go To the \"Chemical Matrix\" Tab and give the \"a\"-values");
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_EQ(w->Chem_Ion_Grid->cols(), 2);
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(1, 1), "a");
    EXPECT_EQ(w->widthTwips(w->Chem_Ion_Grid), 1110);
    EXPECT_EQ(w->heightTwips(w->Chem_Ion_Grid), 4845);
    EXPECT_TRUE(on(w->Para_b));
    EXPECT_FALSE(on(w->Para_d));

    showTab(4);
    w->IonModOption[SIT]->setChecked(true);
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[1], "Go To the \"Chemical Matrix\" Tab and give the \"Ba\" and \"e\"-values");
    EXPECT_EQ(w->currentTab(), 0);
    // SIT takes two parameters per ion, so there are three columns with the charge column, and the
    // grid grows from 1110 to 1510 twips.
    EXPECT_EQ(w->Chem_Ion_Grid->cols(), 3);
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(1, 1), "Ba");
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(1, 2), "e");
    EXPECT_EQ(w->widthTwips(w->Chem_Ion_Grid), 1510);

    // Read from a file: no message, the matrix tab all the same.
    MxRebuild = TrueFlag;
    // The SIT choice left tab 0 in front, so tab 4 has to be shown again or the check below would
    // pass without a jump. The message count stays at the 2 from before.
    showTab(4);
    w->IonModOption[ExtDH]->setChecked(true);
    EXPECT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(w->currentTab(), 0);
}

TEST_F(IonMediumTest, ParameterBoxesAndIonColumnsFollowTheModel)
{
    w->Ionstr_Chk->setChecked(true);
    w->IonModOption[ExtDH]->setChecked(true);
    // The value goes into the "a" column, which is there only because ExtDH was chosen first.
    // Davies then cuts the grid down to its charge column, and the value goes with it.
    w->Chem_Ion_Grid->setTextMatrix(5, 1, QStringLiteral("4.5"));
    w->IonModOption[Davies]->setChecked(true);
    EXPECT_FALSE(on(w->Para_b));
    EXPECT_TRUE(on(w->Para_d));
    EXPECT_EQ(w->Chem_Ion_Grid->cols(), 1);
    // An "a" value does not come back with the column.
    w->IonModOption[ExtDH]->setChecked(true);
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(5, 1), "");
}

TEST_F(IonMediumTest, ControlKeysReachTheBoxesOfTheTab)
{
    w->Ionstr_Chk->setChecked(true);
    w->selectTab(4);
    ASSERT_TRUE(w->CatConc->isEnabled());
    expectControlKeysReach(w->CatConc);
}

TEST_F(IonMediumTest, IonGridChangedOnlyWhenTheGridWidthChanges)
{
    w->Ionstr_Chk->setChecked(true);
    w->IonModOption[ExtDH]->setChecked(true);
    ASSERT_EQ(IonGridChanged, TrueFlag);
    // The flag tells of the latest switch and does not stay set from an earlier one: after ExtDH
    // set it, going on to DH has to clear it.
    w->IonModOption[DH]->setChecked(true);
    EXPECT_EQ(IonGridChanged, FalseFlag);
    w->IonModOption[SIT]->setChecked(true);
    // Leaving SIT narrows the grid from 1510 to 1110 twips, so this switch counts as a change.
    w->IonModOption[Guntelberg]->setChecked(true);
    EXPECT_EQ(IonGridChanged, TrueFlag);
    EXPECT_EQ(w->widthTwips(w->Chem_Ion_Grid), 1110);
}

TEST_F(IonMediumTest, EachModelShowsItsOwnDescription)
{
    w->Ionstr_Chk->setChecked(true);
    EXPECT_EQ(descr(), "No Ionic Strength Model Selected");
    // Without this, ExtDH and SIT would each ask for their parameters and bring the matrix tab to
    // the front during the loop.
    MxRebuild = TrueFlag; // no messages
    const struct {
        int model;
        const char* heading;
    } cases[] = {{Pitzer, "Pitzer"}, {DH, "Debye-Hückel limiting law"}, {ExtDH, "Extended Debye-Hückel"},
                 {Guntelberg, "Güntelberg"}, {Davies, "Davies"}, {SIT, "Specific ion interaction theory"},
                 {None, "No activity model"}};
    // None stands last in the table because a button that is already checked sends no signal when
    // it is checked again; after SIT, choosing None is a real change and its description is
    // loaded.
    for (const auto& k : cases) {
        w->IonModOption[k.model]->setChecked(true);
        EXPECT_TRUE(descr().startsWith(QString::fromUtf8(k.heading))) << k.heading << ": " << descr().toStdString();
    }
}

// The linear term as the solver input forms it, z^2 b A ln 10 in ln g, is A z^2 b I in log g.
TEST_F(IonMediumTest, TheExtendedDebyeHueckelDescriptionShowsTheFormulaCalculated)
{
    w->Ionstr_Chk->click();
    w->selectTab(4);
    w->IonModOption[ExtDH]->click();
    // Superscripts read as plain digits.
    EXPECT_TRUE(descr().contains(QString::fromUtf8("log γ = - A z2 √I / (1 + B a √I) + A z2 b I")))
        << descr().toStdString();
    EXPECT_TRUE(descr().contains(QStringLiteral("b multiplies A z2 I"))) << descr().toStdString();
}

TEST_F(IonMediumTest, MissingDescriptionShowsAnEmptyBox)
{
    QTemporaryDir empty;
    // The folder is swapped before a model is chosen, so the description of Davies is looked for
    // where there is none. The box must then be empty instead of keeping the earlier text.
    AppFolder = empty.path();
    w->Ionstr_Chk->setChecked(true);
    w->IonModOption[Davies]->setChecked(true);
    EXPECT_TRUE(descr().isEmpty());
    EXPECT_TRUE(endedWith.isEmpty());
}

TEST_F(IonMediumTest, DonnanOffReturnsDonnanRowsToSolution)
{
    makeSurfaces({20});
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    w->Chem_Properties_Grid->setTextMatrix(8, 0, QStringLiteral("Donnan"));
    w->Chem_Properties_Grid->setTextMatrix(9, 0, QStringLiteral("Surface"));
    w->Donnan_Chk->setChecked(false);
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(8, 0), "Soluble");
    // Only rows in the Donnan phase change: the surface species on row 9 and the surface component
    // that makeSurfaces put on row 5 keep their phases.
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(9, 0), "Surface");
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(5, 0), "Surf.Comp.");
    EXPECT_EQ(UseDonnan, FalseFlag);
    EXPECT_EQ(w->DonnanPhaseOn, FalseFlag);
}

TEST_F(IonMediumTest, WithoutSurfacesResetPhasesClearsTheSurfacePhasesAndDonnan)
{
    makeSurfaces({20});
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    w->Chem_Properties_Grid->setTextMatrix(9, 0, QStringLiteral("Surface"));
    w->Chem_Properties_Grid->setTextMatrix(10, 0, QStringLiteral("Donnan"));
    ShowQ1Q2 = FalseFlag; // the last surface row was removed
    // Unlike unchecking Donnan, which leaves surface phases alone, this has to turn all three
    // kinds into "Soluble": the surface component on row 5, the surface species on row 9 and the
    // Donnan row 10. It also unchecks the Donnan box itself.
    w->ResetPhases();
    EXPECT_FALSE(w->Donnan_Chk->isChecked());
    EXPECT_EQ(UseDonnan, FalseFlag);
    for (int r : {5, 9, 10})
        EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(r, 0), "Soluble") << r;
    EXPECT_TRUE(endedWith.isEmpty());
}

TEST_F(IonMediumTest, NewProblemRestoresTheDefaults)
{
    w->Ionstr_Chk->setChecked(true);
    // The flag is up just long enough to choose SIT without its message, and is down again before
    // the defaults are restored.
    MxRebuild = TrueFlag;
    w->IonModOption[SIT]->setChecked(true);
    MxRebuild = FalseFlag;
    w->CatConc->setText(QStringLiteral("100"));
    w->Para_b->setText(QStringLiteral("0.3"));
    w->temperatur->setText(QStringLiteral("37"));
    w->ComboDonH->addItem(QStringLiteral("H+"));
    w->ListDonYta->addItem(QStringLiteral("SO-"));
    w->Default_Input_Data();
    EXPECT_FALSE(w->Ionstr_Chk->isChecked());
    EXPECT_TRUE(w->IonModOption[None]->isChecked());
    EXPECT_EQ(w->CatCha->text(), "1");
    EXPECT_EQ(w->AnCha->text(), "-1");
    EXPECT_EQ(w->CatConc->text(), "0");
    EXPECT_EQ(w->AnConc->text(), "0");
    EXPECT_EQ(w->Para_b->text(), "0.2");
    EXPECT_EQ(w->Para_d->text(), "0.2");
    EXPECT_EQ(w->temperatur->text(), "25");
    EXPECT_EQ(w->DiElectricConst_txt->text(), "78.54");
    EXPECT_EQ(w->ComboDonH->count(), 0);
    // An editable combo box has a text of its own in its field, so an empty list alone does not
    // show that the choice is gone.
    EXPECT_EQ(w->ComboDonH->currentText(), "");
    EXPECT_EQ(w->ListDonYta->count(), 0);
    EXPECT_EQ(w->DonnanPhaseOn, FalseFlag);
    EXPECT_EQ(UseIonStr, FalseFlag);
}

TEST_F(IonMediumTest, CommaIsRefusedInTheBoxesOfTheTab)
{
    w->Ionstr_Chk->setChecked(true);
    w->selectTab(4);
    // The box is emptied first because its default "0" would otherwise mix with the typed text. Of
    // "0,1" the comma is dropped with one message and the "1" after it still goes in, which gives
    // "01".
    w->CatConc->setText(QString());
    type(w->CatConc, QStringLiteral("0,1"));
    EXPECT_EQ(w->CatConc->text(), "01");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Please use . (dot) as decimal symbol."));
}

// ---------------------------------------------------------------------------
// Donnan choices

class DonnanChoicesTest : public IonMediumTest {
protected:
    // Components H+ (z 1), Na+ (z 1), Cl- (z -1); surfaces S1, S2, S3 on rows 5-7;
    // surface species on rows 8-10.
    void SetUp() override
    {
        // The inherited set-up has to run first, since everything below works on w.
        IonMediumTest::SetUp();
        const char* names[3] = {"H+", "Na+", "Cl-"};
        const char* z[3] = {"1", "1", "-1"};
        for (int k = 0; k < 3; ++k) {
            w->Chem_MX_Grid->setTextMatrix(2 + k, 1, QString::fromLatin1(names[k]));
            w->Chem_Ion_Grid->setTextMatrix(2 + k, 0, QString::fromLatin1(z[k]));
        }
        makeSurfaces({20, 20, 20});
        w->Donnan_Chk->setEnabled(true);
        w->Donnan_Chk->setChecked(true);
        surfaceSpecies(8, "SOH2+", 0, "1");
        surfaceSpecies(9, "SO-", 0, "-1");
        surfaceSpecies(10, "TO-", 2, "-1"); // charged on the third surface only
        // SOH on row 11 is a surface species without charge. It is here to be left out: the
        // candidate list must not show it.
        surfaceSpecies(11, "SOH", 0, "0");
    }
    // Enters the name, the "Surface" phase and one charge for a row. The surface counts from 0 and
    // its first charge column is 3 * surface, so TO- on surface 2 has its charge in column 6.
    void surfaceSpecies(int row, const char* name, int surface, const char* q0)
    {
        w->Chem_MX_Grid->setTextMatrix(row, 1, QString::fromLatin1(name));
        w->Chem_Properties_Grid->setTextMatrix(row, 0, QStringLiteral("Surface"));
        w->Chem_Q1Q2_Grid->setTextMatrix(row, 3 * surface, QString::fromLatin1(q0));
    }
    QStringList items(QComboBox* c) const
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    QStringList listed() const
    {
        QStringList l;
        for (int i = 0; i < w->ListDonYta->count(); ++i)
            l << w->ListDonYta->item(i)->text();
        return l;
    }
    // Setting the index from code does not send the signal of a user's choice, so the handler is
    // called by hand. The name must be in the list: findText gives -1 for an unknown one, and the
    // handler would then run with no entry chosen.
    void pick(const QString& name)
    {
        w->ComboDonYta->setCurrentIndex(w->ComboDonYta->findText(name));
        w->ComboDonYta_Click();
    }
};

TEST_F(DonnanChoicesTest, CandidatesComeFromTheMatrixInRowOrder)
{
    w->IonInput();
    // Cl- is missing because its charge is -1; H+ and Na+ have the charge 1 that a candidate
    // needs.
    EXPECT_EQ(items(w->ComboDonH), QStringList({"H+", "Na+"}));
    // TO- qualifies although it is charged on the third surface only, so the charges of all
    // surfaces count, not just those of the first.
    EXPECT_EQ(items(w->ComboDonYta), QStringList({"SOH2+", "SO-", "TO-"}));
    // No earlier choice: none is made.
    EXPECT_EQ(w->ComboDonH->currentText(), "");
    EXPECT_EQ(w->ComboDonYta->currentText(), "");
}

TEST_F(DonnanChoicesTest, ProtonChoiceIsKeptOrReplacedByTheFirstCandidate)
{
    w->IonInput();
    w->ComboDonH->setCurrentIndex(1);
    // Rows inserted above it move it in the list; it stays chosen.
    w->Chem_MX_Grid->setTextMatrix(12, 1, QStringLiteral("K+"));
    w->Chem_Ion_Grid->setTextMatrix(12, 0, QStringLiteral("1"));
    w->Chem_MX_Grid->setTextMatrix(2, 1, QStringLiteral("Li+"));
    // The candidates are now Li+ (row 2, in place of H+), Na+ (row 3) and K+ (row 12), and the
    // choice made before must survive the refill.
    w->IonInput();
    EXPECT_EQ(w->ComboDonH->currentText(), "Na+");
    // Na+ becomes a gas: the first candidate is chosen.
    w->Chem_Properties_Grid->setTextMatrix(3, 0, QStringLiteral("Gas"));
    w->IonInput();
    EXPECT_EQ(w->ComboDonH->currentText(), "Li+");
    EXPECT_EQ(w->ComboDonH->currentIndex(), 0);
    // No candidate left: no choice.
    for (int r : {2, 12})
        w->Chem_Ion_Grid->setTextMatrix(r, 0, QStringLiteral("2"));
    // A charge of 2 rules out Li+ and K+, and Na+ is still a gas, so the list ends up empty and
    // the field must not keep "Li+".
    w->IonInput();
    EXPECT_EQ(w->ComboDonH->count(), 0);
    EXPECT_EQ(w->ComboDonH->currentText(), "");
}

TEST_F(DonnanChoicesTest, PickingAddsUpToThreeAndPickingAgainRemoves)
{
    w->IonInput();
    pick("TO-");
    pick("SO-");
    // Within a visit the list keeps the order of picking: TO- from row 10 stands before SO- from
    // row 9.
    EXPECT_EQ(listed(), QStringList({"TO-", "SO-"}));
    EXPECT_EQ(w->ComboDonYta->currentText(), "");
    pick("SOH2+");
    // The matrix offers just three charged species, so a fourth is put into the combo box by hand
    // to try the limit. With three listed, picking it changes nothing.
    w->ComboDonYta->addItem(QStringLiteral("XO-"));
    pick("XO-");
    EXPECT_EQ(listed(), QStringList({"TO-", "SO-", "SOH2+"}));
    pick("SO-");
    EXPECT_EQ(listed(), QStringList({"TO-", "SOH2+"}));
    // A new visit lists the kept species in matrix-row order.
    w->IonInput();
    // SOH2+ is on row 8 and TO- on row 10, so the refill turns the picking order round.
    EXPECT_EQ(listed(), QStringList({"SOH2+", "TO-"}));
    // One that no longer qualifies is dropped.
    w->Chem_Q1Q2_Grid->setTextMatrix(10, 6, QStringLiteral("0"));
    // Column 6 = 3 * 2 held the only charge of TO-. With 0 there it is charged on no surface, so
    // the refill drops it from the picked species too.
    w->IonInput();
    EXPECT_EQ(listed(), QStringList({"SOH2+"}));
}

// The surface species' list takes only its entries: "7" typed into its field shows and lists
// nothing, and a letter picks the next species it begins as a pick from the list does ("t": TO-,
// "s": SOH2+), its field empty again.
TEST_F(DonnanChoicesTest, ALetterPicksASpeciesAndATextNamingNoneChangesNothing)
{
    w->InputTab->setTabEnabled(4, true);
    w->selectTab(4);
    ASSERT_TRUE(w->ComboDonYta->isEnabled());
    key(w->ComboDonYta, Qt::Key_7, QStringLiteral("7"));
    EXPECT_EQ(w->ComboDonYta->lineEdit()->text(), "");
    EXPECT_TRUE(listed().isEmpty());
    key(w->ComboDonYta, Qt::Key_T, QStringLiteral("t"));
    // Both SOH2+ and SO- begin with "s"; SOH2+ is taken because it comes first in the list, from
    // row 8 against row 9.
    key(w->ComboDonYta, Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(listed(), QStringList({"TO-", "SOH2+"}));
    EXPECT_EQ(w->ComboDonYta->currentText(), "");
}

TEST_F(DonnanChoicesTest, WithDonnanOffTheTabEmptiesTheChoices)
{
    w->IonInput();
    w->ComboDonH->setCurrentIndex(0);
    pick("SO-");
    w->Donnan_Chk->setChecked(false);
    w->IonInput();
    EXPECT_EQ(w->ComboDonH->count(), 0);
    EXPECT_EQ(w->ComboDonH->currentText(), "");
    EXPECT_EQ(w->ComboDonYta->count(), 0);
    EXPECT_EQ(w->ListDonYta->count(), 0);
    w->Donnan_Chk->setChecked(true);
    w->IonInput();
    // Switching Donnan on again does not bring the old choices back. Nor is the first candidate
    // chosen, as it is when a chosen one stops qualifying: with no earlier choice the field stays
    // empty.
    EXPECT_EQ(w->ComboDonH->currentText(), "");
    EXPECT_EQ(w->ListDonYta->count(), 0);
}

TEST_F(DonnanChoicesTest, EnteringTabFourRefillsTheLists)
{
    w->InputTab->setTabEnabled(4, true);
    w->selectTab(4);
    // IonInput is not called here, unlike in the tests above: selecting the tab has to fill the
    // lists by itself.
    EXPECT_EQ(items(w->ComboDonH), QStringList({"H+", "Na+"}));
}
