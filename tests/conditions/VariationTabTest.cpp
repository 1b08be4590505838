// Tab 1: kinds chosen by clicking, the frames for the current matrix, and the
// predominance-diagram options that the kinds allow.
#include "ConditionsFixture.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QScrollBar>

namespace {

// Checks tab 1 through the real widgets: the tests click kind buttons, scroll frames, pick or type
// a diagram component, and read back VarOption or the widgets' state. Kinds are held per position,
// components at VarOption 0 to 14 and surfaces at 15 to 19. They decide whether ComboDom is
// enabled, and its choice in turn decides which of the seven option boxes are. Several effects
// appear only when a tab is shown, so a selectTab call between a change and its check is often
// part of the test.
const std::vector<QCheckBox*> sevenOptions(Input_Data* w)
{
    return {w->InklSolids, w->InklAllSolids, w->DomPQR, w->DomXtecken, w->DomYtecken, w->DomXEMF, w->DomYEMF};
}

} // namespace

using VariationTab = ConditionsFixture;

// Every click of a kind's button, a component's or a surface's, reads the kinds at once: no
// reader of VarOption waits for another tab to be shown.
TEST_F(VariationTab, ClickedKindsReachVarOptionAtOnce)
{
    // The second argument lists the matrix positions that are surfaces, counted from 0, so Cu2+
    // becomes the one surface, the one Surf[0] stands for.
    setMatrix({"H+", "Cu2+", "Cl-"}, {1});
    chooseKinds({1, 5, 11});
    EXPECT_EQ(VarOption(0), 1);
    EXPECT_EQ(VarOption(1), 5);
    EXPECT_EQ(VarOption(2), 11);
    EXPECT_EQ(VarOption(3), 2); // beyond NoComp the buttons are read too
    w->selectTab(1);
    w->Surf[0][1]->click();
    // A surface's kind is 20 plus its button's index, stored at 15 plus the surface's index:
    // Surf[0][1] gives 21 at 15, and Surf[4][3] gives 23 at 19.
    EXPECT_EQ(VarOption(15), 21);
    w->Surf[4][3]->click(); // beyond NoSurf too
    EXPECT_EQ(VarOption(19), 23);
    w->Surf[0][0]->click();
    EXPECT_EQ(VarOption(15), 20);
}

TEST_F(VariationTab, ButtonsCarryCodesAsCaptionsAndTheirToolTips)
{
    // A component's caption is its button's index plus 1, a surface's is the index plus 20, so
    // Comp[4][6] below is kind 7 and Surf[2][2] is kind 22.
    EXPECT_EQ(w->Comp[0][0]->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Comp[14][10]->text(), QStringLiteral("11"));
    EXPECT_EQ(w->Comp[4][6]->toolTip(), QStringLiteral("log Tc-dependent variable"));
    EXPECT_EQ(w->Comp[7][3]->toolTip(), QStringLiteral("Tc-Varied volume additions"));
    EXPECT_EQ(w->Surf[2][3]->text(), QStringLiteral("23"));
    EXPECT_EQ(w->Surf[2][2]->toolTip(), QStringLiteral("Solid phase conc.-Constant volume additions"));
    // The object name counts components from 1 but buttons from 0, so Comp[6][9] is Comp7_9
    // although its caption is 10.
    EXPECT_EQ(w->Comp[6][9]->objectName(), QStringLiteral("Comp7_9"));
    // Untouched groups start at constant: kind 2 for a component, kind 20 for a surface.
    EXPECT_TRUE(w->Comp[3][1]->isChecked());
    EXPECT_TRUE(w->Surf[4][0]->isChecked());
}

TEST_F(VariationTab, DiagramIsPossibleExactlyForOneSteppedOneDependentAndTheRestConstant)
{
    struct Case {
        std::initializer_list<int> kinds;
        bool possible;
    };
    // Kinds 7 and 11 are the dependent ones. The refused rows each break one part of the rule: 3,
    // 3, 7 steps twice, 3, 2, 2 has nothing dependent, 7, 11, 3 has two dependents, and in 5, 3, 7
    // the first component is varied by volume additions instead of being constant.
    const Case cases[] = {
        {{2, 3, 7}, true},   {{7, 2, 3}, true},   {{3, 7, 2}, true},   {{9, 10, 11}, true},
        {{6, 9, 7}, true},   {{3, 3, 7}, false},  {{3, 1, 2}, false},  {{3, 2, 2}, false},
        {{7, 11, 3}, false}, {{5, 3, 7}, false},  {{2, 2, 2}, false},  {{3, 7, 8}, false},
    };
    for (const Case& c : cases) {
        chooseKinds(c.kinds);
        EXPECT_EQ(w->ComboDom->isEnabled(), c.possible) << "kinds " << *c.kinds.begin();
        if (!c.possible)
            EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("No diagram"));
    }
}

TEST_F(VariationTab, AKindThatForbidsTheDiagramDisablesTheOptionsAndKeepsTheirTicks)
{
    chooseKinds({2, 3, 7});
    // Item 0 of the list is "No diagram", so item n is the nth component and 2 is Cu2+.
    pickDiagram(2);
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("Cu2+"));
    w->InklSolids->click();
    w->DomXtecken->click();
    // The kinds go from 2, 3, 7 to 2, 3, 2, which leaves no dependent component.
    w->Comp[2][1]->click(); // component 3 back to constant
    EXPECT_FALSE(w->ComboDom->isEnabled());
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("No diagram"));
    for (QCheckBox* c : sevenOptions(w))
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->InklSolids->isChecked());
    EXPECT_TRUE(w->DomXtecken->isChecked());
}

TEST_F(VariationTab, ChoosingAComponentEnablesTheOptionsAndAllSolidsFollowsSolidsOfComponent)
{
    chooseKinds({2, 3, 7});
    EXPECT_TRUE(w->ComboDom->isEnabled());
    for (QCheckBox* c : sevenOptions(w))
        EXPECT_FALSE(c->isEnabled());
    pickDiagram(1);
    // InklAllSolids is left out because it needs InklSolids ticked as well as a component chosen.
    for (QCheckBox* c : {w->InklSolids, w->DomPQR, w->DomXtecken, w->DomYtecken, w->DomXEMF, w->DomYEMF})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_FALSE(w->InklAllSolids->isEnabled());
    w->InklSolids->click();
    EXPECT_TRUE(w->InklAllSolids->isEnabled());
    w->InklAllSolids->click();
    // This second click clears InklSolids, which must untick InklAllSolids as well as disable it.
    w->InklSolids->click();
    EXPECT_FALSE(w->InklAllSolids->isEnabled());
    EXPECT_FALSE(w->InklAllSolids->isChecked());

    // "No diagram" from the list disables all seven without clearing; a component again
    // brings them back with their ticks.
    w->InklSolids->click();
    w->DomPQR->click();
    pickDiagram(0);
    for (QCheckBox* c : sevenOptions(w))
        EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(w->DomPQR->isChecked());
    pickDiagram(3);
    // InklSolids kept its tick while disabled, so its dependent box is usable again without
    // another click.
    EXPECT_TRUE(w->InklAllSolids->isEnabled());
    EXPECT_TRUE(w->DomPQR->isChecked());
}

TEST_F(VariationTab, EHBoxesExcludeEachOtherAndBringTheSignOfTheirAxis)
{
    chooseKinds({2, 3, 7});
    pickDiagram(1);
    w->DomXtecken->click();
    EXPECT_FALSE(w->DomXEMF->isChecked()); // a sign alone changes nothing else
    // Clears the sign again, so that the tick found after the E(H) click can only come from that
    // click.
    w->DomXtecken->click();
    w->DomXEMF->click();
    EXPECT_TRUE(w->DomXtecken->isChecked());
    w->DomYEMF->click();
    EXPECT_FALSE(w->DomXEMF->isChecked());
    EXPECT_TRUE(w->DomYtecken->isChecked());
    // Moving E(H) to the other axis unticks the X box but leaves the X sign as it was.
    EXPECT_TRUE(w->DomXtecken->isChecked());
    w->DomYtecken->click(); // clearing the sign clears E(H) on that axis
    EXPECT_FALSE(w->DomYEMF->isChecked());
    w->DomXEMF->click();
    w->DomXtecken->click();
    EXPECT_FALSE(w->DomXEMF->isChecked());
}

TEST_F(VariationTab, OptimisationMovesDependentVariablesToConstantAndDisablesTheirButtons)
{
    chooseKinds({2, 3, 11});
    w->Optim_chk->setChecked(true);
    // Showing another tab makes the kinds be read with optimisation on; that reading turns kind 11
    // into 2.
    w->selectTab(2);
    EXPECT_EQ(VarOption(2), 2);
    EXPECT_TRUE(w->Comp[2][1]->isChecked());
    // Buttons 6 and 10 are the dependent kinds 7 and 11, disabled for all 15 components and not
    // just the three in use.
    for (int n = 0; n < 15; ++n) {
        EXPECT_FALSE(w->Comp[n][6]->isEnabled());
        EXPECT_FALSE(w->Comp[n][10]->isEnabled());
    }
    w->Optim_chk->setChecked(false);
    EXPECT_FALSE(w->Comp[0][6]->isEnabled()); // until the kinds are read again
    w->selectTab(1);
    EXPECT_TRUE(w->Comp[0][6]->isEnabled());
    EXPECT_TRUE(w->Comp[14][10]->isEnabled());
}

TEST_F(VariationTab, ComponentFramesArePagedFourAtATime)
{
    // Uses isHidden because isVisible is also false whenever a parent, such as the window or tab
    // page, is not shown.
    auto visibleFrames = [&] {
        std::vector<int> shown;
        for (int n = 0; n < 15; ++n)
            if (!w->Frame2[n]->isHidden())
                shown.push_back(n);
        return shown;
    };
    setMatrix({"A", "B", "C", "D"});
    w->selectTab(1);
    EXPECT_TRUE(w->CompVScroll->isHidden());
    EXPECT_EQ(visibleFrames(), (std::vector<int>{0, 1, 2, 3}));

    setMatrix({"A", "B", "C", "D", "E"});
    w->selectTab(1);
    EXPECT_FALSE(w->CompVScroll->isHidden());
    // The maximum is the number of components less the four that fit: 5 gives 1, and 7 gives 3.
    EXPECT_EQ(w->CompVScroll->maximum(), 1);

    setMatrix({"A", "B", "C", "D", "E", "F", "G"});
    w->selectTab(1);
    EXPECT_EQ(w->CompVScroll->maximum(), 3);
    w->CompVScroll->setValue(3);
    EXPECT_EQ(visibleFrames(), (std::vector<int>{3, 4, 5, 6}));
    // The frame scrolled to slot k must take that slot's place, 720 twips below the one before:
    // 1461, 2181, 2901 and 3621.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w->Frame2[3 + k]->mapTo(w->InputTab, QPoint(0, 0)).y(), platform::twipsToPixelsY(1461 + 720 * k));
    EXPECT_EQ(w->Frame2[6]->title(), QStringLiteral("Component 7 G"));

    // Opening the tab again starts from the top.
    setMatrix({"A", "B"});
    w->selectTab(1);
    EXPECT_EQ(w->CompVScroll->value(), 0);
    EXPECT_EQ(visibleFrames(), (std::vector<int>{0, 1}));
}

TEST_F(VariationTab, SurfaceFramesOneAtATime)
{
    setMatrix({"H+", "SOH", "Cl-", "XOH"}, {1, 3});
    w->selectTab(1);
    EXPECT_FALSE(w->Frame3->isHidden());
    EXPECT_FALSE(w->SurfVScroll->isHidden());
    EXPECT_EQ(w->SurfVScroll->maximum(), 1);
    EXPECT_FALSE(w->SFrame1[0]->isHidden());
    EXPECT_EQ(w->SFrame1[0]->title(), QStringLiteral("Surface 1 SOH"));
    // Surfaces are numbered among themselves, so XOH is Surface 2 although it is the fourth
    // component.
    EXPECT_EQ(w->SFrame1[1]->title(), QStringLiteral("Surface 2 XOH"));
    w->SurfVScroll->setValue(1);
    EXPECT_TRUE(w->SFrame1[0]->isHidden());
    EXPECT_FALSE(w->SFrame1[1]->isHidden());

    // A component's row in this grid is its matrix index plus 2: XOH at index 3 is row 5, and SOH
    // at index 1 is row 3 further down.
    w->Chem_Properties_Grid->setTextMatrix(5, 0, QStringLiteral("Soluble"));
    setMatrix({"H+", "SOH", "Cl-", "XOH"}, {1});
    w->selectTab(1);
    EXPECT_FALSE(w->Frame3->isHidden());
    EXPECT_TRUE(w->SurfVScroll->isHidden());
    EXPECT_FALSE(w->SFrame1[0]->isHidden());

    w->Chem_Properties_Grid->setTextMatrix(3, 0, QStringLiteral("Soluble"));
    setMatrix({"H+", "SOH", "Cl-", "XOH"});
    w->selectTab(1);
    EXPECT_TRUE(w->Frame3->isHidden());
    EXPECT_TRUE(w->SFrame1[0]->isHidden());
}

TEST_F(VariationTab, TheDiagramChoiceFollowsItsComponentThroughMatrixChanges)
{
    chooseKinds({3, 7, 2});
    pickDiagram(3); // Cl-
    // The first component removed (the first two kinds still allow a diagram): Cl- is
    // now item 2, and the choice stays on it.
    setMatrix({"Cu2+", "Cl-"});
    // Leaving tab 1 and returning makes it take up the changed matrix.
    w->selectTab(0);
    w->selectTab(1);
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("Cl-"));
    EXPECT_EQ(w->ComboDom->currentIndex(), 2);
    // "No diagram" and the two remaining components.
    EXPECT_EQ(w->ComboDom->count(), 3);

    // Renamed: the old name is gone, so back to "No diagram"; still possible, so enabled.
    setMatrix({"H+", "Cu2+", "Cl-"});
    chooseKinds({2, 3, 7});
    pickDiagram(3);
    setMatrix({"H+", "Cu2+", "Chloride"});
    w->selectTab(0);
    w->selectTab(1);
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("No diagram"));
    EXPECT_TRUE(w->ComboDom->isEnabled());
    // The options need a chosen component, not merely kinds that allow a diagram.
    EXPECT_FALSE(w->InklSolids->isEnabled());
}

TEST_F(VariationTab, ATypedDiagramTextMustNameAComponentOrChangesNothing)
{
    chooseKinds({2, 3, 7});
    // The text replaced by keys typed into the list's text field, then Enter.
    const auto typeIn = [&](const QString& text) {
        QLineEdit* field = w->ComboDom->lineEdit();
        // With everything selected, the first key replaces the old text instead of adding to it.
        field->selectAll();
        for (QChar ch : text) {
            // Qt's key codes for letters are their capitals, so "u" is sent as key U while the
            // event's text stays "u".
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
    };
    typeIn(QStringLiteral("Cu2+"));
    EXPECT_EQ(w->ComboDom->currentIndex(), 2);
    EXPECT_TRUE(w->InklSolids->isEnabled());
    EXPECT_TRUE(messages.texts.isEmpty());
    // No component of that name: the diagram stays on Cu2+, and the list keeps its entries.
    typeIn(QStringLiteral("Zn2+"));
    EXPECT_EQ(w->ComboDom->currentIndex(), 2);
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("Cu2+"));
    // An editable combo box by default adds an unknown text as a new entry on Enter, which would
    // make five here.
    EXPECT_EQ(w->ComboDom->count(), 4);
    EXPECT_TRUE(w->InklSolids->isEnabled());
    // Stops the test here if no message came, since the next line reads the first one.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Zn2+")));
}

TEST_F(VariationTab, ANewProblemPutsEveryKindBackAndTheDiagramOff)
{
    chooseKinds({2, 3, 7});
    pickDiagram(2);
    w->InklSolids->click();
    w->Surf[1][3]->click();
    w->Default_Input_Data();
    for (int n = 0; n < 15; ++n)
        EXPECT_TRUE(w->Comp[n][1]->isChecked());
    for (int t = 0; t < 5; ++t)
        EXPECT_TRUE(w->Surf[t][0]->isChecked());
    EXPECT_FALSE(w->ComboDom->isEnabled());
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("No diagram"));
    for (QCheckBox* c : sevenOptions(w)) {
        EXPECT_FALSE(c->isEnabled());
        // Unlike a kind that forbids the diagram, a new problem also clears the ticks.
        EXPECT_FALSE(c->isChecked());
    }
}
