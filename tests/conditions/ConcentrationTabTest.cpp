// Tab 2: the grids laid out for the kinds, typing into them, the final values, and the
// point, group and volume boxes with their key filters.
#include "ConditionsFixture.h"
#include "OneLineNumber.h"

#include <QMenu>
#include <QTextEdit>

#include "platform/CellEditor.h"
#include "shell/MainEQZ.h"

namespace {

// The info-coloured cells of ConcMSFlex rows 1-6, as (row, col) pairs.
std::vector<std::pair<int, int>> requiredCells(platform::FlexGrid* g)
{
    // The pairs come out column by column and, within a column, by rising row, and the tests
    // compare the vector as it stands. An expected list must therefore keep that order: {1, 1},
    // {1, 2}, {5, 2} and not sorted by row.
    std::vector<std::pair<int, int>> cells;
    // Column 0 is left out because it holds the row labels; component n stands in column n of this
    // grid.
    for (int c = 1; c < g->cols(); ++c)
        for (int r = 1; r <= 6; ++r)
            if (g->cellBackColor(r, c) == Input_Data::infoColour())
                cells.emplace_back(r, c);
    return cells;
}

} // namespace

using ConcentrationTab = ConditionsFixture;

TEST_F(ConcentrationTab, RequiredCellsAreColouredForEveryKind)
{
    // Kind -> the rows of its column that must be filled.
    const std::vector<std::pair<int, std::vector<int>>> table = {
        {1, {}}, {2, {1}}, {3, {1, 5}}, {4, {1, 4}}, {5, {1, 4}}, {6, {2, 5}},
        {7, {2, 5}}, {8, {}}, {9, {3}}, {10, {3, 5}}, {11, {3, 5}},
    };
    // With a single component, the one kind passed to layOut settles the colours of the whole tab,
    // so no other component can blur the result.
    setMatrix({"A"});
    for (const auto& [kind, rows] : table) {
        layOut({kind});
        // A kind with an empty row list must give no coloured cell at all in the upper grid, which
        // comparing the whole vector checks along with surplus cells.
        std::vector<std::pair<int, int>> expected;
        for (int r : rows)
            expected.emplace_back(r, 1);
        EXPECT_EQ(requiredCells(w->ConcMSFlex), expected) << "kind " << kind;
        // Kinds 1 and 8 take their values point by point, so they need nothing in the upper grid
        // and colour their column of the irregular grid instead.
        const bool irregular = kind == 1 || kind == 8;
        // The irregular grid has two label columns, so component n is in column n + 1. Checking
        // the first and the last row, 0 and 998, shows that the colouring runs down the full
        // column.
        EXPECT_EQ(w->ConcIrMSFlex->cellBackColor(0, 2), irregular ? info() : grey()) << "kind " << kind;
        EXPECT_EQ(w->ConcIrMSFlex->cellBackColor(998, 2), irregular ? info() : grey()) << "kind " << kind;
        // Row 6 is the computed final value, so it stays grey even for kinds that vary in steps.
        EXPECT_EQ(w->ConcMSFlex->cellBackColor(6, 1), grey());
    }
}

TEST_F(ConcentrationTab, GridsGetAColumnPerComponentWithItsName)
{
    // Three components give 1 + 3 columns above and 2 + 3 below. The kinds are chosen so that
    // component 2 needs a step and component 3 is irregular.
    layOut({2, 3, 1});
    EXPECT_EQ(w->ConcMSFlex->cols(), 4);
    EXPECT_EQ(w->ConcIrMSFlex->cols(), 5);
    EXPECT_EQ(w->ConcMSFlex->textMatrix(0, 2), QStringLiteral("Cu2+"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(5, 0), QStringLiteral("Step"));
    // Rows of the irregular grid count from 0 and points from 1, so row 998 is labelled 999.
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(998, 1), QStringLiteral("999"));
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(40, 0), QStringLiteral("Irregular variation"));
    EXPECT_EQ(requiredCells(w->ConcMSFlex), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {5, 2}}));
    EXPECT_EQ(w->ConcIrMSFlex->cellBackColor(500, 4), info());
    EXPECT_EQ(w->ConcIrMSFlex->cellBackColor(500, 3), grey());
    EXPECT_FALSE(w->NoPoints->isEnabled()); // the irregular component gives the count
    EXPECT_EQ(w->ConcMSFlex->colWidth(0), 1020);
    // The two label columns below are together as wide as the single one above, which keeps the
    // component columns of both grids in line.
    EXPECT_EQ(w->ConcIrMSFlex->colWidth(0) + w->ConcIrMSFlex->colWidth(1), 1020);

    // The widths are checked for few and for many components. The lower grid is 270 twips wider
    // with four components and 255 wider with ten, so one constant offset would not satisfy both.
    setMatrix({"A", "B", "C", "D"});
    layOut({2, 2, 2, 2});
    EXPECT_EQ(w->widthTwips(w->ConcMSFlex), 4250);
    EXPECT_EQ(w->widthTwips(w->ConcIrMSFlex), 4520);
    setMatrix({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"});
    layOut({2});
    EXPECT_EQ(w->widthTwips(w->ConcMSFlex), 8245);
    EXPECT_EQ(w->widthTwips(w->ConcIrMSFlex), 8500);
}

// Each case lays out the tab afresh and checks which boxes are enabled. With both burette kinds
// present the later component decides: {4, 5, 2} enables Vt, while {5, 4, 2} enables VtIrreg. The
// cases run in one window, so each must undo what the one before left behind.
TEST_F(ConcentrationTab, BoxesFollowTheKinds)
{
    struct Case {
        // An initializer_list does not own its elements. Their arrays live as long as the table
        // because it is initialised in place with braces; a Case copied out of it must not outlive
        // it.
        std::initializer_list<int> kinds;
        int surfaceKind; // 0: no surface
        bool v0, vt, vtIrreg, points;
        // The expected tab position of NoPoints: 0 when V0 and Vt are disabled, 2 when both are
        // enabled, and -1 when NoPoints itself is disabled.
        int pointsTab;
    };
    const Case cases[] = {
        {{2, 3, 2}, 0, false, false, false, true, 0},
        {{5, 2, 2}, 0, true, true, false, true, 2},
        {{4, 2, 2}, 0, true, false, true, false, -1},
        {{4, 5, 2}, 0, true, true, false, true, 2},
        {{5, 4, 2}, 0, true, false, true, false, -1},
        {{2, 2, 2}, 21, false, false, false, true, 0},
        {{3, 2, 2}, 23, false, false, false, false, -1},
        {{3, 8, 2}, 0, false, false, false, false, -1},
        {{2, 2, 9}, 0, false, false, false, false, -1},
    };
    for (const Case& c : cases) {
        if (c.surfaceKind) {
            // The index 1 marks SOH as a surface component, which puts "Surf.Comp." into row 2 + 1
            // = 3 of Chem_Properties_Grid.
            setMatrix({"H+", "SOH", "Cl-"}, {1});
            w->selectTab(1);
            // The surface kinds count from 20, so 21 clicks button 1 and 23 clicks button 3.
            w->Surf[0][c.surfaceKind - 20]->click();
        } else {
            // setMatrix writes the phase only for the surfaces it is given and does not reset a
            // row marked earlier. Without this line row 3 would stay "Surf.Comp." in the cases
            // after the two with a surface.
            w->Chem_Properties_Grid->setTextMatrix(3, 0, QStringLiteral("Soluble"));
            setMatrix({"H+", "Cu2+", "Cl-"});
            w->selectTab(1);
            // Button 0 takes back the surface kind that an earlier case may have clicked.
            w->Surf[0][0]->click();
        }
        layOut(c.kinds);
        const int first = *c.kinds.begin();
        EXPECT_EQ(w->V0->isEnabled(), c.v0) << first;
        EXPECT_EQ(w->Vt->isEnabled(), c.vt) << first;
        EXPECT_EQ(w->VtIrreg->isEnabled(), c.vtIrreg) << first;
        EXPECT_EQ(w->NoPoints->isEnabled(), c.points) << first;
        EXPECT_EQ(w->NoPoints->property("TabIndex").toInt(), c.pointsTab) << first;
        // The global VolAdditions must agree with V0, whichever of the two volume boxes is in use.
        EXPECT_EQ(VolAdditions, c.v0 ? TrueFlag : FalseFlag) << first;
        EXPECT_EQ(w->NoPoints->palette().color(QPalette::Base), c.points ? info() : grey());
        EXPECT_FALSE(w->NoGroups->isEnabled());
    }
}

TEST_F(ConcentrationTab, GroupsAreAskedForOnlyWithADiagramChosen)
{
    layOut({2, 3, 7});
    EXPECT_FALSE(w->NoGroups->isEnabled()); // "No diagram"
    w->selectTab(1);
    // The combo box is on tab 1, and pickDiagram emits activated itself because setCurrentIndex
    // does not. The groups box is checked after coming back to tab 2.
    pickDiagram(1);
    w->selectTab(2);
    EXPECT_TRUE(w->NoGroups->isEnabled());
    EXPECT_EQ(w->NoGroups->property("TabIndex").toInt(), 1); // after NoPoints
}

// The final value is start + (count - 1) * step. The count is NoPoints for kinds 3, 6 and 10 and
// NoGroups for 7 and 11: -6 with step 0.25 and 9 groups gives -6 + 8 * 0.25 = -4, although
// NoPoints says 700.
TEST_F(ConcentrationTab, FinalValueIsStartPlusStepsRoundedToTwoDecimals)
{
    struct Case {
        int kind;
        const char *start, *step, *points, *groups, *expected;
    };
    // The edge cases: an empty or zero count gives an empty result, an empty step or an unreadable
    // start counts as 0 ("abc", step 2, 3 points: 0 + 2 * 2 = 4), and kind 2 has no final value.
    // The tie 0.125 becomes 0.12, not 0.13. -12 + 3 * 0.333 = -11.001 shows as -11, without
    // trailing zeros.
    const Case cases[] = {
        {3, "1", "0.5", "11", "", "6"},      {3, "1", "0.1", "10", "", "1.9"},
        {3, "1", "0.5", "", "", ""},         {3, "1", "0.5", "0", "", ""},
        {3, "1", "", "11", "", "1"},         {3, "abc", "2", "3", "", "4"},
        {6, "-3", "-0.25", "5", "", "-4"},   {10, "-12", "0.333", "4", "", "-11"},
        {7, "-6", "0.25", "700", "9", "-4"}, {11, "-2", "-0.5", "3", "10", "-6.5"},
        {2, "5", "1", "10", "", ""},         {3, "0", "0.125", "2", "", "0.12"},
    };
    setMatrix({"A"});
    for (const Case& c : cases) {
        layOut({c.kind});
        // The start value has its own row for each family of kinds: row 1 up to kind 5, row 2 for
        // 6 and 7, row 3 above that.
        const int startRow = c.kind <= 5 ? 1 : (c.kind <= 7 ? 2 : 3);
        // Leftover text in the result cell makes the cases that expect an empty result meaningful:
        // the cell has to be cleared, not just left alone.
        w->ConcMSFlex->setTextMatrix(6, 1, QStringLiteral("stale"));
        w->ConcMSFlex->setTextMatrix(startRow, 1, QString::fromLatin1(c.start));
        w->ConcMSFlex->setTextMatrix(5, 1, QString::fromLatin1(c.step));
        w->NoGroups->setText(QString::fromLatin1(c.groups));
        // Set last, when start, step and groups are in place. QLineEdit emits no textChanged when
        // the text stays the same, so neighbouring cases should keep different point counts.
        w->NoPoints->setText(QString::fromLatin1(c.points));
        EXPECT_EQ(w->ConcMSFlex->textMatrix(6, 1), QString::fromLatin1(c.expected))
            << "kind " << c.kind << " start " << c.start << " step " << c.step;
    }
}

// The final value is worked out from the text still in the editor, at each key, before that text
// is committed to its cell.
TEST_F(ConcentrationTab, FinalValueFollowsTheTyping)
{
    setMatrix({"A"});
    layOut({3});
    w->NoPoints->setText(QStringLiteral("11"));
    click(w->ConcMSFlex, 1, 1);
    ASSERT_FALSE(w->ConcText->isHidden());
    typeAndEnter(w->ConcText, QStringLiteral("1"));
    ASSERT_EQ(w->ConcMSFlex->row(), 5); // on to the step, the next required cell
    w->ConcText->clear();
    // A step of 0 gives 1 + 10 * 0 = 1; once ".5" is added the step is 0.5 and the value 1 + 10 *
    // 0.5 = 6.
    type(w->ConcText, QStringLiteral("0"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(6, 1), QStringLiteral("1"));
    type(w->ConcText, QStringLiteral(".5"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(6, 1), QStringLiteral("6"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(5, 1), QString()); // not yet written
    // The key is added to the "11" already there, so the result is 1 + 110 * 0.5 = 56.
    type(w->NoPoints, QStringLiteral("1")); // 111 points
    EXPECT_EQ(w->ConcMSFlex->textMatrix(6, 1), QStringLiteral("56"));
}

TEST_F(ConcentrationTab, TypedNumbersAreStoredInTheirShortForm)
{
    // Trailing zeros, leading zeros and outer spaces go. Small values turn to exponent form below
    // 0.0001 and large ones by 1e15 at the latest, with a capital E, a sign and at least two
    // exponent digits.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"1.50", "1.5"},   {"1e-3", "0.001"},  {"0.0001", "0.0001"}, {"007", "7"},  {"0.00001", "1E-05"},
        {"2.5e20", "2.5E+20"}, {"1e15", "1E+15"}, {"-3.0", "-3"},   {" 12 ", "12"},
    };
    setMatrix({"A"});
    layOut({2});
    for (const auto& [typed, stored] : table) {
        click(w->ConcMSFlex, 1, 1);
        typeAndEnter(w->ConcText, QString::fromLatin1(typed));
        EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 1), QString::fromLatin1(stored)) << typed;
    }
    // None of the typed forms counts as an error, not even "007" or the one with spaces.
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ConcentrationTab, BadTextIsRefusedWithAMessageNamingTheFieldAndTheCellKeepsItsValue)
{
    layOut({2, 2, 2});
    w->ConcMSFlex->setTextMatrix(1, 2, QStringLiteral("4"));
    click(w->ConcMSFlex, 1, 2);
    typeAndEnter(w->ConcText, QStringLiteral("abc"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 2), QStringLiteral("4"));
    ASSERT_EQ(messages.texts.size(), 1);
    // The name in the message is put together from the row label, "Tc (mM)", and the component of
    // the column, Cu2+.
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Tc (mM) of Cu2+"))) << messages.texts[0].toStdString();

    click(w->ConcMSFlex, 1, 2);
    // A well-formed number, but above the largest single-precision value of about 3.4e38. It is
    // refused like letters are, while 2.5e20 in the test before is accepted.
    typeAndEnter(w->ConcText, QStringLiteral("1e39"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 2), QStringLiteral("4"));
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_TRUE(messages.texts[1].contains(QStringLiteral("Tc (mM) of Cu2+")));

    // Emptying the editor keeps the old value, silently.
    click(w->ConcMSFlex, 1, 2);
    typeAndEnter(w->ConcText, QString());
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 2), QStringLiteral("4"));
    EXPECT_EQ(messages.texts.size(), 2);
}

TEST_F(ConcentrationTab, CommaIsRefusedInEveryDecimalFieldAndLettersPassInTheBoxes)
{
    const QString comma = QStringLiteral("Please use . (dot) as decimal symbol.\nTervix always uses the dot as "
                                         "decimal symbol, whatever the language settings of the computer.\nFor "
                                         "further information see the README file.");
    // Kind 5 enables V0 and Vt, and kind 1 on component 2 makes column 3 of the irregular grid
    // editable, so one layout offers all four line edits.
    layOut({5, 1, 2});
    click(w->ConcMSFlex, 1, 1);
    click(w->ConcIrMSFlex, 0, 3);
    w->ConcIrText->setFocus();
    std::vector<QWidget*> fields = {w->ConcIrText, w->V0, w->Vt};
    click(w->ConcMSFlex, 1, 1);
    fields.push_back(w->ConcText);
    for (QWidget* f : fields) {
        messages.texts.clear();
        auto* line = qobject_cast<QLineEdit*>(f);
        // Starting from "1" shows that the refused comma leaves the existing text as it was.
        line->setText(QStringLiteral("1"));
        type(qobject_cast<QLineEdit*>(f), QStringLiteral(","));
        EXPECT_EQ(line->text(), QStringLiteral("1")) << f->objectName().toStdString();
        ASSERT_EQ(messages.texts.size(), 1) << f->objectName().toStdString();
        EXPECT_EQ(messages.texts[0], comma);
    }
    messages.texts.clear();
    // With kind 5 the regular volume box is the one in use. VtIrreg is enabled by hand because a
    // disabled widget takes no keys, and just its key filter is of interest here.
    w->VtIrreg->setEnabled(true);
    type(w->VtIrreg, QStringLiteral("2,"));
    EXPECT_EQ(w->VtIrreg->toPlainText(), QStringLiteral("2"));
    EXPECT_EQ(messages.texts.size(), 1);
    // V0 still holds the "1" from the loop, so a letter that passes gives "1x". The message count
    // stays at the one from the comma in VtIrreg.
    type(w->V0, QStringLiteral("x"));
    EXPECT_EQ(w->V0->text(), QStringLiteral("1x"));
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(ConcentrationTab, EnterWalksTheRequiredCellsAndOnToTheNextComponent)
{
    // The irregular component comes first, so the walk has to go through components 2 and 3 in the
    // upper grid and then wrap round into the lower one.
    layOut({1, 5, 3});
    click(w->ConcMSFlex, 1, 2);
    typeAndEnter(w->ConcText, QStringLiteral("10"));
    EXPECT_EQ(w->ConcMSFlex->row(), 4); // the burette row
    typeAndEnter(w->ConcText, QStringLiteral("100"));
    // Past the last required row of component 2: the start cell of component 3.
    EXPECT_EQ(w->ConcMSFlex->row(), 1);
    EXPECT_EQ(w->ConcMSFlex->col(), 3);
    typeAndEnter(w->ConcText, QStringLiteral("1"));
    typeAndEnter(w->ConcText, QStringLiteral("0.5"));
    // After the last component: component 1, which varies irregularly.
    EXPECT_TRUE(w->ConcText->isHidden());
    EXPECT_FALSE(w->ConcIrText->isHidden());
    EXPECT_EQ(w->ConcIrMSFlex->row(), 0);
    EXPECT_EQ(w->ConcIrMSFlex->col(), 2);
    EXPECT_EQ(w->ConcMSFlex->textMatrix(4, 2), QStringLiteral("100"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(5, 3), QStringLiteral("0.5"));

    // In the irregular grid each Enter goes one point down: "0.1" lands in row 0, "0.2" in row 1,
    // and the editor is left open on row 2.
    typeAndEnter(w->ConcIrText, QStringLiteral("0.1"));
    typeAndEnter(w->ConcIrText, QStringLiteral("0.2"));
    EXPECT_EQ(w->ConcIrMSFlex->row(), 2);
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(1, 2), QStringLiteral("0.2"));
    EXPECT_FALSE(w->ConcIrText->isHidden());
}

// The irregular values of a column run from point 1 without gaps: a point emptied closes its gap
// (the values below move up one point each) and Enter goes on to the value that followed it, now
// at that point; a value typed after an empty point is refused with no other point changed, and
// one typed right after the run's end extends it.
TEST_F(ConcentrationTab, IrregularValuesRunFromPointOneWithoutGaps)
{
    setMatrix({"A"});
    layOut({1});
    for (int r = 0; r < 5; ++r)
        w->ConcIrMSFlex->setTextMatrix(r, 2, QString::number(r + 1));
    // Seven rows joined by single spaces: each empty cell at the end leaves one trailing space, so
    // "1 2 3 5" is followed by three of them. The expected strings depend on that exact number.
    const auto column = [&] {
        QStringList t;
        for (int r = 0; r < 7; ++r)
            t << w->ConcIrMSFlex->textMatrix(r, 2);
        return t.join(u' ').toStdString();
    };
    // Row 3 emptied: 5 moves up into it, and Enter goes on to it there (it walked on to row 4).
    click(w->ConcIrMSFlex, 3, 2);
    typeAndEnter(w->ConcIrText, QString());
    EXPECT_EQ(column(), "1 2 3 5   ");
    EXPECT_EQ(w->ConcIrMSFlex->row(), 3);
    // The text alone could be a leftover, so the test also asks which cell the editor is bound to.
    // It must be the row that 5 has just moved into.
    EXPECT_TRUE(platform::CellEditor::of(w->ConcIrText)->holds(3, 2));
    EXPECT_EQ(w->ConcIrText->text(), QStringLiteral("5"));
    EXPECT_TRUE(messages.texts.isEmpty());
    // A value typed into row 5, after the empty row 4, is not kept, the message says so, and
    // nothing else changes.
    click(w->ConcIrMSFlex, 5, 2);
    type(w->ConcIrText, QStringLiteral("6"));
    // No Enter was pressed; leaving the cell by a click is what tries to commit the "6". Row 5 is
    // point 6, as the message says.
    click(w->ConcIrMSFlex, 0, 2);
    EXPECT_EQ(column(), "1 2 3 5   ");
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Point 6 of A")));
    // Row 0 emptied: kept.
    click(w->ConcIrMSFlex, 0, 2);
    typeAndEnter(w->ConcIrText, QString());
    // Point 1 does not close its gap as row 3 did: it keeps its 1, and no message is added to the
    // one from row 5.
    EXPECT_EQ(column(), "1 2 3 5   ");
    EXPECT_EQ(messages.texts.size(), 1);
    // A value typed right after the run's end extends it.
    click(w->ConcIrMSFlex, 4, 2);
    typeAndEnter(w->ConcIrText, QStringLiteral("7"));
    EXPECT_EQ(column(), "1 2 3 5 7  ");
    EXPECT_EQ(messages.texts.size(), 1);
}

// The irregular values wrap their texts, but a number stands on one line, cut after its
// leading digits (−7.2345678901 showed "23456789", a middle piece of it).
TEST_F(ConcentrationTab, AnIrregularValueStandsOnOneLineCutAfterItsLeadingDigits)
{
    layOut({1, 2, 2});
    click(w->ConcIrMSFlex, 0, 2);
    typeAndEnter(w->ConcIrText, QStringLiteral("-7.2345678901"));
    typeAndEnter(w->ConcIrText, QStringLiteral("-4.123456789"));
    // The cells must hold the numbers in full, since the cut concerns the display alone. If the
    // text were stored shortened, the check below would prove nothing.
    ASSERT_EQ(w->ConcIrMSFlex->textMatrix(1, 2), QStringLiteral("-4.123456789"));
    for (int r : {0, 1})
        expectNumberOnOneLine(w->ConcIrMSFlex, r, 2);
}

// Point 999 takes no value: one typed there is refused with a message, and the editor stays on
// that point holding it, all of it selected, for the next keys to correct.
TEST_F(ConcentrationTab, TheLastIrregularRowStaysEmpty)
{
    setMatrix({"A"});
    layOut({8});
    // Rows 0 to 997 are filled so that row 998 follows directly on the run. The refusal then comes
    // from the limit and not from a gap before the point.
    for (int r = 0; r < 998; ++r)
        w->ConcIrMSFlex->setTextMatrix(r, 2, QStringLiteral("-7"));
    // Row 997 has to be in view before it can be clicked.
    w->ConcIrMSFlex->setTopRow(990);
    click(w->ConcIrMSFlex, 997, 2);
    typeAndEnter(w->ConcIrText, QStringLiteral("-7.5"));
    // Enter does go on to the last row, although that row accepts no value.
    ASSERT_EQ(w->ConcIrMSFlex->row(), 998);
    typeAndEnter(w->ConcIrText, QStringLiteral("-8"));
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(997, 2), QStringLiteral("-7.5"));
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(998, 2), QString());
    EXPECT_FALSE(w->ConcIrText->isHidden());
    EXPECT_TRUE(platform::CellEditor::of(w->ConcIrText)->holds(998, 2));
    EXPECT_EQ(w->ConcIrText->selectedText(), QStringLiteral("-8"));
    EXPECT_EQ(w->ConcIrMSFlex->row(), 998);
    ASSERT_EQ(messages.texts.size(), 1);
    // The message gives 998, the last point that can hold a value, and not the refused point 999.
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("998")));
}

TEST_F(ConcentrationTab, GreyCellsAreNotEditable)
{
    layOut({2, 2, 2});
    // Written straight into the cell, since kind 2 does not use the step row and no editor opens
    // there.
    w->ConcMSFlex->setTextMatrix(5, 1, QStringLiteral("0.3"));
    click(w->ConcMSFlex, 5, 1);
    EXPECT_TRUE(w->ConcText->isHidden());
    click(w->ConcIrMSFlex, 0, 2);
    EXPECT_TRUE(w->ConcIrText->isHidden());
    // A kind that uses the row shows the kept value again.
    layOut({3, 2, 2});
    EXPECT_EQ(w->ConcMSFlex->textMatrix(5, 1), QStringLiteral("0.3"));
    click(w->ConcMSFlex, 5, 1);
    EXPECT_FALSE(w->ConcText->isHidden());
    EXPECT_EQ(w->ConcText->text(), QStringLiteral("0.3"));
}

TEST_F(ConcentrationTab, ABoxGettingTheFocusCommitsThePendingEdit)
{
    layOut({5, 2, 2});
    click(w->ConcMSFlex, 1, 1);
    w->ConcText->setText(QStringLiteral("2.50"));
    // V0 can take the focus because kind 5 enables it. The pending "2.50" is then stored as "2.5",
    // the same short form that Enter gives.
    w->V0->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 1), QStringLiteral("2.5"));
    EXPECT_TRUE(w->ConcText->isHidden());
}

TEST_F(ConcentrationTab, PointAndGroupCountsTakeIntegersUpTo700)
{
    // Kind 7 together with a chosen diagram is what enables NoGroups; without the diagram it would
    // take no keys.
    layOut({2, 3, 7});
    w->selectTab(1);
    pickDiagram(1);
    w->selectTab(2);
    type(w->NoPoints, QStringLiteral("99"));
    EXPECT_EQ(w->NoPoints->text(), QStringLiteral("99"));
    // The third 9 makes 999, which is cut to 700 at once and without a message.
    type(w->NoPoints, QStringLiteral("9"));
    EXPECT_EQ(w->NoPoints->text(), QStringLiteral("700"));
    EXPECT_TRUE(messages.texts.isEmpty());
    // In the count boxes a comma gets "Only integers" like any other wrong character, not the
    // decimal symbol text of the volume boxes.
    for (const char* bad : {"-", ".", ",", "a", " "}) {
        messages.texts.clear();
        type(w->NoGroups, QString::fromLatin1(bad));
        EXPECT_EQ(w->NoGroups->text(), QString()) << bad;
        ASSERT_EQ(messages.texts.size(), 1) << bad;
        EXPECT_EQ(messages.texts[0], QStringLiteral("Only integers"));
    }
    messages.texts.clear();
    // The limit applies to the value and not to the number of characters: "0700" is 700 and keeps
    // its leading zero.
    type(w->NoGroups, QStringLiteral("0700"));
    EXPECT_EQ(w->NoGroups->text(), QStringLiteral("0700"));
    // Backspace arrives with character code 8, which is no digit either, yet the filter has to let
    // it through, as it does Enter.
    key(w->NoGroups, Qt::Key_Backspace, QString(QChar(8)));
    enter(w->NoGroups);
    EXPECT_EQ(w->NoGroups->text(), QStringLiteral("070"));
    EXPECT_TRUE(messages.texts.isEmpty());
    // Put there without the keyboard: a value beyond 16 bits is left alone, 701 is cut.
    w->NoPoints->setText(QStringLiteral("40000"));
    EXPECT_EQ(w->NoPoints->text(), QStringLiteral("40000"));
    w->NoGroups->setText(QStringLiteral("701"));
    EXPECT_EQ(w->NoGroups->text(), QStringLiteral("700"));
}

// Delete (U+007F under X11) and the Ctrl keys edit the count and volume boxes as in any text
// box; "Only integers" is for typed characters only.
TEST_F(ConcentrationTab, ControlKeysReachTheCountAndVolumeBoxes)
{
    layOut({2, 3, 7});
    w->selectTab(1);
    pickDiagram(1);
    w->selectTab(2);
    for (QLineEdit* box : {w->NoPoints, w->NoGroups}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // A disabled box would take no keys, so the check of the control keys needs this to hold
        // first.
        ASSERT_TRUE(box->isEnabled());
        expectControlKeysReach(box);
    }
    layOut({4, 5, 2}); // a burette: both volumes
    for (QLineEdit* box : {w->V0, w->Vt}) {
        SCOPED_TRACE(box->objectName().toStdString());
        ASSERT_TRUE(box->isEnabled());
        expectControlKeysReach(box);
    }
}

TEST_F(ConcentrationTab, EnterRefusesAVolumeLineBeyondTheLimit)
{
    // Kind 4 as the sole burette component enables VtIrreg.
    layOut({4, 2, 2});
    QStringList lines;
    // QString::number writes six significant digits, so 3 * 0.1 becomes "0.3" and the lines run
    // from 0 to 99.6.
    for (int i = 0; i < 997; ++i)
        lines << QString::number(i * 0.1);
    w->VtIrreg->setPlainText(lines.join(QLatin1Char('\n')));
    EXPECT_TRUE(messages.texts.isEmpty());
    w->VtIrreg->setFocus();
    // Enter must add its line at the end of the text. The first one makes 998 lines, the second is
    // refused with a message.
    w->VtIrreg->moveCursor(QTextCursor::End);
    enter(w->VtIrreg);
    EXPECT_EQ(w->VtIrreg->document()->blockCount(), 998);
    enter(w->VtIrreg);
    EXPECT_EQ(w->VtIrreg->document()->blockCount(), 998);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Volume varies irregular")));
    // A paste of more lines keeps every line (the calculation's check reports them).
    lines << QStringLiteral("99.7") << QStringLiteral("99.8");
    w->VtIrreg->setPlainText(lines.join(QLatin1Char('\n')));
    // 999 lines have 998 line breaks between them, so nothing was cut off, and the message count
    // is still the one from the refused Enter.
    EXPECT_EQ(w->VtIrreg->toPlainText().count(QLatin1Char('\n')), 998);
    EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(ConcentrationTab, ScrollingTheIrregularGridCommitsAndParksTheCurrentCell)
{
    layOut({1, 2, 2});
    click(w->ConcIrMSFlex, 2, 2);
    w->ConcIrText->setText(QStringLiteral("3"));
    // Points 1 and 2 are filled before the scroll commits row 2; a value after an empty point
    // would be refused.
    w->ConcIrMSFlex->setTextMatrix(0, 2, QStringLiteral("1"));
    w->ConcIrMSFlex->setTextMatrix(1, 2, QStringLiteral("2"));
    w->ConcIrMSFlex->setTopRow(10);
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(2, 2), QStringLiteral("3"));
    // The current cell moves to the point-number column of the same row, where there is no value
    // to edit.
    EXPECT_EQ(w->ConcIrMSFlex->col(), 1);
    EXPECT_EQ(w->ConcIrMSFlex->row(), 2);
    EXPECT_TRUE(w->ConcIrText->isHidden());
}

TEST_F(ConcentrationTab, TheTwoGridsScrollTogetherSideways)
{
    // Twelve components make the grids wide enough to scroll sideways.
    setMatrix({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
    layOut({2});
    w->ConcMSFlex->setLeftCol(4);
    // The lower grid has one label column more, so the same component is one column further right
    // there: 4 above is 5 below, and 3 below is 2 above.
    EXPECT_EQ(w->ConcIrMSFlex->leftCol(), 5);
    w->ConcIrMSFlex->setLeftCol(3);
    EXPECT_EQ(w->ConcMSFlex->leftCol(), 2);
}

TEST_F(ConcentrationTab, RightClickOnAValueCellAnchorsThePaste)
{
    layOut({1, 2, 2});
    // Neither a right click on the label columns 0 and 1 nor a left click on a value column sets
    // the anchor; -1 means there is none.
    click(w->ConcIrMSFlex, 3, 1, Qt::RightButton);
    click(w->ConcIrMSFlex, 3, 0, Qt::RightButton);
    click(w->ConcIrMSFlex, 3, 3, Qt::LeftButton);
    EXPECT_EQ(w->PasteRow, -1);
    EXPECT_EQ(w->PasteCol, -1);
    const int row = w->ConcIrMSFlex->row(), col = w->ConcIrMSFlex->col();
    // Column 3 belongs to a component of kind 2, so this cell is grey, yet it can anchor a paste.
    // The right click leaves the current cell where it was.
    click(w->ConcIrMSFlex, 4, 3, Qt::RightButton);
    EXPECT_EQ(w->PasteRow, 4);
    EXPECT_EQ(w->PasteCol, 3);
    EXPECT_EQ(w->ConcIrMSFlex->row(), row);
    EXPECT_EQ(w->ConcIrMSFlex->col(), col);
    // The right click has opened the popup menu, so it is closed here and does not stay open
    // beyond this test.
    if (MainEQZ* main = mainEQZ())
        if (QMenu* menu = main->popupMenu(QStringLiteral("InsertConc")))
            menu->close();
}

TEST_F(ConcentrationTab, WhileGridUpdatingMovesNeitherWriteNorOpenAnEditor)
{
    layOut({2, 2, 2});
    // "0.50" is not the short form, so a write through the editor would show up as "0.5", and one
    // of the leftover text as "9".
    w->ConcMSFlex->setTextMatrix(1, 2, QStringLiteral("0.50"));
    w->ConcText->setText(QStringLiteral("9"));
    // A global flag that has to be lowered again before the last part, which checks ordinary
    // moves.
    GridUpdating = TrueFlag;
    w->ConcMSFlex->moveTo(1, 2);
    w->ConcMSFlex->moveTo(1, 3);
    w->ConcMSFlex_LeaveCell();
    GridUpdating = FalseFlag;
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 2), QStringLiteral("0.50"));
    EXPECT_TRUE(w->ConcText->isHidden());
    // Nor does the text left in the hidden editor reach a cell later.
    w->ConcMSFlex->moveTo(1, 2);
    w->ConcMSFlex->moveTo(1, 3);
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 2), QStringLiteral("0.50"));
}

TEST_F(ConcentrationTab, ANewProblemEmptiesTheTab)
{
    layOut({5, 3, 1});
    w->ConcMSFlex->setTextMatrix(1, 1, QStringLiteral("3"));
    w->ConcIrMSFlex->setTextMatrix(0, 4, QStringLiteral("3"));
    for (QLineEdit* e : {w->V0, w->Vt, w->NoPoints, w->NoGroups})
        e->setText(QStringLiteral("12"));
    w->VtIrreg->setPlainText(QStringLiteral("1\n2"));
    // The reset leaves just the label columns, one above and two below, with their texts in place.
    w->Default_Input_Data();
    EXPECT_EQ(w->ConcMSFlex->cols(), 1);
    EXPECT_EQ(w->ConcIrMSFlex->cols(), 2);
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 0), QStringLiteral("Tc (mM)"));
    EXPECT_EQ(w->ConcMSFlex->textMatrix(6, 0), QStringLiteral("Final value"));
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(0, 1), QStringLiteral("1"));
    for (QLineEdit* e : {w->V0, w->Vt, w->NoPoints, w->NoGroups})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(w->VtIrreg->toPlainText().isEmpty());
    // The next layout starts from empty cells.
    setMatrix({"H+", "Cu2+", "Cl-"});
    // The old layout had a 3 in cell (1, 1); columns laid out again must not bring it back.
    layOut({2, 2, 2});
    EXPECT_EQ(w->ConcMSFlex->textMatrix(1, 1), QString());
    EXPECT_EQ(w->ConcMSFlex->textMatrix(0, 1), QStringLiteral("H+"));
}

TEST_F(ConcentrationTab, RenderForInspection)
{
    // This test draws pictures for a person to look at and is skipped unless the variable names a
    // file.
    const QByteArray path = qgetenv("TERVIX_CONDITIONS_PNG");
    if (path.isEmpty())
        GTEST_SKIP() << "set TERVIX_CONDITIONS_PNG to save pictures of tabs 1 and 2";
    setMatrix({"H+", "Cu2+", "Cl-", "OH-", "SOH"}, {4});
    chooseKinds({2, 3, 7, 2, 2});
    pickDiagram(2);
    w->InklSolids->click();
    QApplication::processEvents();
    QString base = QString::fromLocal8Bit(path);
    // The suffix goes in before the last dot, so "out.png" becomes "out-tab1.png" and later
    // "out-tab2.png".
    EXPECT_TRUE(w->grab().save(QString(base).insert(base.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tab1"))));
    // Component 1 changes to kind 5 and component 4 to kind 1 for the second picture, which brings
    // in the volume boxes and an irregular column, number 4 + 1 = 5.
    w->Comp[0][4]->click();
    w->Comp[3][0]->click();
    w->selectTab(2);
    w->ConcMSFlex->setTextMatrix(1, 1, QStringLiteral("1"));
    w->ConcMSFlex->setTextMatrix(4, 1, QStringLiteral("100"));
    w->ConcMSFlex->setTextMatrix(1, 2, QStringLiteral("0.5"));
    w->ConcMSFlex->setTextMatrix(5, 2, QStringLiteral("0.1"));
    w->ConcMSFlex->setTextMatrix(2, 3, QStringLiteral("-6"));
    w->ConcMSFlex->setTextMatrix(5, 3, QStringLiteral("0.25"));
    for (int r = 0; r < 4; ++r)
        w->ConcIrMSFlex->setTextMatrix(r, 5, QString::number(r * 0.5));
    w->V0->setText(QStringLiteral("25"));
    w->Vt->setText(QStringLiteral("0.1"));
    w->NoGroups->setText(QStringLiteral("9"));
    w->selectTab(2);
    // Opens the editor on a required cell so that it appears in the picture too.
    click(w->ConcMSFlex, 1, 2);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QString(base).insert(base.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tab2"))));
}
