// Editing the surface grids in place: write-back rules, the Enter tour, the comma key,
// the paste anchor and the commits by other code.
#include "OneLineNumber.h"
#include "SurfaceFixture.h"

#include <QComboBox>

#include "platform/CellEditor.h"

using platform::FlexGrid;

// Each test puts surfaces into the matrix with makeSurfaces, one variation kind per surface, then
// opens an editor by moving a grid's current cell. It ends the edit with Enter, a direct LeaveCell
// call, a click elsewhere, a scroll or a change of tab, and reads the result back from the grid.
// Solid concentrations, irregular values and electrical data stand in three grids with one line
// edit each, so the tests also check which editor is open afterwards.
class SurfaceEditingTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        // The base SetUp loads the window and clears the updating flags, so it has to run before a
        // tab can be shown.
        SurfaceFixture::SetUp();
        showTab(3);
    }
};

// The cell receives the number's own text, not what was typed: "1.50" becomes "1.5" and "007"
// becomes "7".
TEST_F(SurfaceEditingTest, NumberIsNormalisedAndEnterGoesToTheNextRequiredRow)
{
    makeSurfaces({20});
    w->ElekMSFlex->moveTo(0, 1);
    ASSERT_FALSE(w->ElekText->isHidden());
    enter(w->ElekText, QStringLiteral("1.50"));
    EXPECT_EQ(w->ElekMSFlex->textMatrix(0, 1), "1.5");
    // C2 is grey under CCM: the editor is now on the surface area.
    EXPECT_EQ(w->ElekMSFlex->row(), 2);
    // The second entry is typed without another moveTo, so it reaches row 2 only because Enter
    // left the editor open there.
    EXPECT_FALSE(w->ElekText->isHidden());
    enter(w->ElekText, QStringLiteral("007"));
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 1), "7");
}

// The cases run in order on the same cells. A rejected entry must restore nothing and change
// nothing, so "600" and "3" still stand when the next case begins.
TEST_F(SurfaceEditingTest, EntriesThatAreNoNumberKeepTheCell)
{
    makeSurfaces({23});
    // Points 1 and 2 are the only ones filled. When the last case empties point 2, no later value
    // can move up into it and the cell reads empty.
    w->SolConIrMsflex->setTextMatrix(0, 2, QStringLiteral("3"));
    w->SolConIrMsflex->setTextMatrix(1, 2, QStringLiteral("4"));
    w->ElekMSFlex->setTextMatrix(2, 1, QStringLiteral("600"));
    struct Case {
        FlexGrid* grid;
        QLineEdit* editor;
        int row, col;
        const char* typed;
        const char* after;
    };
    // 1e400 is written as a number but exceeds the largest double, about 1.8e308, so it counts as
    // no usable value.
    const Case cases[] = {
        {w->ElekMSFlex, w->ElekText, 2, 1, "", "600"},        // emptied: kept
        {w->ElekMSFlex, w->ElekText, 2, 1, "abc", "600"},     // no number: kept
        {w->ElekMSFlex, w->ElekText, 2, 1, "1e400", "600"},   // out of range: kept
        {w->SolConIrMsflex, w->SolConIrText, 0, 2, "", "3"},  // row 0 emptied: kept
        {w->SolConIrMsflex, w->SolConIrText, 0, 2, "x", "3"}, // no number: kept
        {w->SolConIrMsflex, w->SolConIrText, 1, 2, "", ""},   // below row 0 emptied: empty
    };
    for (const Case& k : cases) {
        k.grid->moveTo(k.row, k.col);
        // setText bypasses the key presses, so what is tested here is the check made when the cell
        // is left.
        k.editor->setText(QString::fromLatin1(k.typed));
        if (k.grid == w->ElekMSFlex)
            w->ElekMSFlex_LeaveCell();
        else
            w->SolConIrMsflex_LeaveCell();
        EXPECT_EQ(k.grid->textMatrix(k.row, k.col), QString::fromLatin1(k.after)) << k.typed;
        EXPECT_TRUE(k.editor->isHidden());
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// "Solid conc. varies irregular" wraps its texts, but a number stands on one line, cut after
// its leading digits.
TEST_F(SurfaceEditingTest, AnIrregularSolidConcentrationStandsOnOneLine)
{
    // In the irregular grid column 0 holds the caption, column 1 the point numbers and column 2
    // surface 1. Rows count from 0, so point n stands in row n - 1.
    makeSurfaces({23});
    w->SolConIrMsflex->moveTo(0, 2);
    ASSERT_FALSE(w->SolConIrText->isHidden());
    // Enter after the first number moves the editor to row 1, which is where the second one lands.
    enter(w->SolConIrText, QStringLiteral("-7.2345678901"));
    enter(w->SolConIrText, QStringLiteral("-4.123456789"));
    ASSERT_EQ(w->SolConIrMsflex->textMatrix(1, 2), QStringLiteral("-4.123456789"));
    for (int r : {0, 1})
        expectNumberOnOneLine(w->SolConIrMsflex, r, 2);
}

// The irregular values run from point 1 without gaps, silently: an entry after an empty point is
// dropped with no other point changed, and a point emptied closes its gap.
TEST_F(SurfaceEditingTest, IrregularEntryAfterAnEmptyPointIsDroppedAndAPointEmptiedClosesTheGap)
{
    makeSurfaces({23});
    // Points 1 to 4 hold 1 to 4; point 5 is the empty one that the entry in point 6 would leave
    // behind as a gap.
    for (int r = 0; r < 4; ++r)
        w->SolConIrMsflex->setTextMatrix(r, 2, QString::number(r + 1));
    // Joins the first six points with single spaces. An empty point adds only its separator, so
    // four values and two empty points read "1 2 3 4" followed by two spaces.
    const auto column = [&] {
        QStringList t;
        for (int r = 0; r < 6; ++r)
            t << w->SolConIrMsflex->textMatrix(r, 2);
        return t.join(u' ').toStdString();
    };
    w->SolConIrMsflex->moveTo(5, 2);
    w->SolConIrText->setText(QStringLiteral("2.5"));
    w->SolConIrMsflex_LeaveCell();
    EXPECT_EQ(column(), "1 2 3 4  ");
    // The editor is emptied along with the entry, so the dropped 2.5 does not linger in it.
    EXPECT_EQ(w->SolConIrText->text(), "");
    // Emptying point 2 moves 3 and 4 up one row each, which leaves three empty points at the end
    // of the six.
    w->SolConIrMsflex->moveTo(1, 2);
    w->SolConIrText->setText(QString());
    w->SolConIrMsflex_LeaveCell();
    EXPECT_EQ(column(), "1 3 4   ");
    EXPECT_TRUE(messages.texts.isEmpty());
}

// A refused comma costs only itself: the characters around it stay, so "1,5" leaves "15" in the
// editor.
TEST_F(SurfaceEditingTest, CommaIsRefusedInEveryEditor)
{
    makeSurfaces({23});
    // Element 15 holds surface 1's kind. Under kind 23 the constant concentration cell is grey, so
    // the kind is set to 20 and the tab laid out again before that cell is used.
    VarOption(15) = 20;
    w->Nivå12B();
    w->SolConMsflex->moveTo(1, 1);
    type(w->SolConText, QStringLiteral("1,5"));
    EXPECT_EQ(w->SolConText->text(), "15");
    w->ElekMSFlex->moveTo(0, 1);
    type(w->ElekText, QStringLiteral(","));
    EXPECT_EQ(w->ElekText->text(), "");
    // The irregular column is required only under kind 23, so the kind goes back before its editor
    // is tried.
    VarOption(15) = 23;
    w->Nivå12B();
    w->SolConIrMsflex->moveTo(0, 2);
    type(w->SolConIrText, QStringLiteral("2,"));
    EXPECT_EQ(w->SolConIrText->text(), "2");
    // One message per comma typed, one comma in each of the three editors.
    ASSERT_EQ(messages.texts.size(), 3);
    for (const QString& m : messages.texts)
        EXPECT_EQ(m, QStringLiteral("Please use . (dot) as decimal symbol.\nTervix always uses the dot as "
                                    "decimal symbol, whatever the language settings of the computer.\nFor further "
                                    "information see the README file."));
}

// The kind is switched midway because no single kind makes both the constant and the irregular
// concentration cells editable.
TEST_F(SurfaceEditingTest, ControlKeysReachEveryEditor)
{
    makeSurfaces({23});
    VarOption(15) = 20;
    w->Nivå12B();
    w->SolConMsflex->moveTo(1, 1);
    expectControlKeysReach(w->SolConText);
    w->ElekMSFlex->moveTo(0, 1);
    expectControlKeysReach(w->ElekText);
    VarOption(15) = 23;
    w->Nivå12B();
    w->SolConIrMsflex->moveTo(0, 2);
    expectControlKeysReach(w->SolConIrText);
}

TEST_F(SurfaceEditingTest, EnterTourWalksTheRequiredCellsOfEverySurface)
{
    // Surface 1 constant with CCM, surface 2 irregular, Donnan models off.
    makeSurfaces({20, 23});
    // Surface t has column t in the constant and electrical grids but column t + 1 in the
    // irregular one, which has an extra column of point numbers. Surface 2 is therefore column 3
    // there.
    w->SolConMsflex->moveTo(1, 1);
    enter(w->SolConText, QStringLiteral("2"));
    EXPECT_EQ(w->SolConMsflex->textMatrix(1, 1), "2");
    EXPECT_EQ(w->ElekMSFlex->row(), 0);
    EXPECT_EQ(w->ElekMSFlex->col(), 1);
    EXPECT_FALSE(w->ElekText->isHidden());
    EXPECT_TRUE(w->SolConText->isHidden());
    enter(w->ElekText, QStringLiteral("1.1"));
    EXPECT_EQ(w->ElekMSFlex->row(), 2); // C2 grey, passed
    enter(w->ElekText, QStringLiteral("50"));
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 1), "50");
    // Surface 1 has nothing left after its area, as the Donnan volume is not required, so the tour
    // crosses to surface 2, whose first required cell is point 1 of the irregular column.
    EXPECT_EQ(w->SolConIrMsflex->row(), 0);
    EXPECT_EQ(w->SolConIrMsflex->col(), 3);
    EXPECT_FALSE(w->SolConIrText->isHidden());
    EXPECT_TRUE(w->ElekText->isHidden());
    enter(w->SolConIrText, QStringLiteral("0.1"));
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(0, 3), "0.1");
    EXPECT_EQ(w->SolConIrMsflex->row(), 1);
    // From the last required row of surface 2 back to surface 1.
    w->ElekMSFlex->moveTo(2, 2);
    enter(w->ElekText, QStringLiteral("30"));
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 2), "30");
    EXPECT_EQ(w->SolConMsflex->row(), 1);
    EXPECT_EQ(w->SolConMsflex->col(), 1);
    EXPECT_FALSE(w->SolConText->isHidden());
}

TEST_F(SurfaceEditingTest, EnterOnTheLastIrregularRowOpensThatSurfacesC1)
{
    makeSurfaces({23});
    // In the second pass C1 is already the electrical grid's current cell. Enter must open its
    // editor even though going there changes no cell.
    for (bool alreadyCurrent : {false, true}) {
        if (alreadyCurrent)
            w->ElekMSFlex->moveTo(0, 1);
        // Stepping through row 997 makes the arrival at row 998 a real change of cell in both
        // passes, also when the grid still stands on 998 from the first.
        w->SolConIrMsflex->moveTo(997, 2);
        w->SolConIrMsflex->moveTo(998, 2);
        ASSERT_FALSE(w->SolConIrText->isHidden());
        enter(w->SolConIrText, QString());
        EXPECT_EQ(w->ElekMSFlex->row(), 0);
        EXPECT_EQ(w->ElekMSFlex->col(), 1);
        EXPECT_FALSE(w->ElekText->isHidden()) << alreadyCurrent;
        EXPECT_TRUE(w->SolConIrText->isHidden());
    }
}

TEST_F(SurfaceEditingTest, TheLastIrregularRowKeepsNoValue)
{
    // 998 values at most: a value typed into point 999 is refused with a message, and the editor
    // stays on that point holding it, all of it selected, rather than walking on to the next
    // surface's capacitance.
    makeSurfaces({23});
    // Points 1 to 998 are filled so that 0.5 does not follow an empty point; such an entry would
    // be dropped silently and the message never reached.
    for (int r = 0; r < 998; ++r)
        w->SolConIrMsflex->setTextMatrix(r, 2, QStringLiteral("0.1"));
    w->SolConIrMsflex->moveTo(997, 2);
    w->SolConIrMsflex->moveTo(998, 2);
    ASSERT_FALSE(w->SolConIrText->isHidden());
    enter(w->SolConIrText, QStringLiteral("0.5"));
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(998, 2), QString());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral(
                                  "Point 999 of S1: an irregular variation holds at most 998 points, so 0.5 was not kept.")});
    EXPECT_TRUE(platform::CellEditor::of(w->SolConIrText)->holds(998, 2));
    EXPECT_EQ(w->SolConIrText->selectedText(), QStringLiteral("0.5"));
    EXPECT_TRUE(w->ElekText->isHidden());
}

TEST_F(SurfaceEditingTest, ClickOnAGreyCellOpensNothingButCommitsTheOtherGrid)
{
    makeSurfaces({20});
    w->SolConMsflex->moveTo(1, 1);
    // Left uncommitted on purpose: the click in the other grid has to write it, normalised from
    // "4.0" to "4".
    w->SolConText->setText(QStringLiteral("4.0"));
    click(w->ElekMSFlex, 1, 1); // C2, grey under CCM
    EXPECT_EQ(w->SolConMsflex->textMatrix(1, 1), "4");
    EXPECT_TRUE(w->SolConText->isHidden());
    EXPECT_TRUE(w->ElekText->isHidden());
    click(w->ElekMSFlex, 0, 1);
    EXPECT_FALSE(w->ElekText->isHidden());
}

// Column 1 holds the point numbers, so a right click there leaves row and column at -1, meaning no
// anchor. From column 2 on the clicked cell becomes the anchor.
TEST_F(SurfaceEditingTest, RightClickAnchorsAPasteOnlyRightOfThePointNumbers)
{
    makeSurfaces({23});
    rightClick(w->SolConIrMsflex, 2, 1);
    EXPECT_EQ(w->PasteRow, -1);
    EXPECT_EQ(w->PasteCol, -1);
    rightClick(w->SolConIrMsflex, 2, 2);
    EXPECT_EQ(w->PasteRow, 2);
    EXPECT_EQ(w->PasteCol, 2);
}

TEST_F(SurfaceEditingTest, ScrollingTheIrregularGridCommitsAndClosesTheEditor)
{
    makeSurfaces({23});
    w->SolConIrMsflex->moveTo(0, 2);
    w->SolConIrText->setText(QStringLiteral("0.25"));
    // No Enter and no LeaveCell call here: the scroll itself must commit. It also moves the
    // current cell to the point number column, away from the values.
    w->SolConIrMsflex->setTopRow(20);
    EXPECT_EQ(w->SolConIrMsflex->textMatrix(0, 2), "0.25");
    EXPECT_TRUE(w->SolConIrText->isHidden());
    EXPECT_EQ(w->SolConIrMsflex->col(), 1);
}

TEST_F(SurfaceEditingTest, ChangingTheTabCommitsTheOpenEdit)
{
    makeSurfaces({20});
    w->InputTab->setTabEnabled(3, true);
    w->selectTab(3);
    w->ElekMSFlex->moveTo(2, 1);
    w->ElekText->setText(QStringLiteral("125"));
    // Leaving the tab is the only thing that can commit the 125 here.
    w->selectTab(0);
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 1), "125");
    EXPECT_TRUE(w->ElekText->isHidden());
}

TEST_F(SurfaceEditingTest, CodeMovingCellsWhileUpdatingOpensNoEditorAndWritesNothing)
{
    makeSurfaces({20});
    w->ElekMSFlex->setTextMatrix(2, 1, QStringLiteral("5"));
    w->ElekMSFlex->moveTo(0, 1);
    w->ElekText->setText(QStringLiteral("99"));
    // With the flag set a move counts as the program's own, so leaving C1 must not write the
    // pending 99.
    GridUpdating = TrueFlag;
    w->ElekMSFlex->moveTo(2, 1);
    GridUpdating = FalseFlag;
    EXPECT_EQ(w->ElekMSFlex->textMatrix(0, 1), "");
    // The edit pending on C1 stays C1's: a commit writes it there, not into the surface area.
    w->ElekMSFlex_LeaveCell();
    // The current row is 2 by now, so this holds only if the commit uses the cell the editor was
    // opened on.
    EXPECT_EQ(w->ElekMSFlex->textMatrix(0, 1), "99");
    EXPECT_EQ(w->ElekMSFlex->textMatrix(2, 1), "5");
}
