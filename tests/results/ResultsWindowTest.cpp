/*
 * Checks the results window from a stream of hand-written numbers, with the solver itself left
 * out. A test sets up the matrix and the stream, loads the window, then acts as a user would:
 * enters a column, picks a species, ticks an option and, for some contents, picks from a list.
 * Each such step goes into ColDef, and the column's text and unrounded values go into the grid and
 * ResGridCopy, which the tests compare. ColDef outlives the window, so a second load shows whether
 * the definitions are applied again or cleared, depending on CalcResValid. Flags such as UseIonStr
 * and SurfCompNo are shared state, and the options offered depend on them.
 */
#include "ResultsWindowTestFixture.h"
#include "CaptionCheck.h"
#include "WholeText.h"

#include "calc/CalculationRun.h"
#include "charts/ChartsServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include "platform/Twips.h"
#include "platform/Values.h"
#include <QMenu>
#include <QMouseEvent>

namespace {

// Both ends are included, so range(0, 6) gives seven numbers; with from above to the result is
// empty.
std::vector<int> range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// The result is sorted because the vectors are compared element by element, while the expected
// options are easier to write in groups. Duplicates are not removed, so a number given in two
// groups would make a comparison fail.
std::vector<int> joined(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Load and layout

TEST_F(ResultsWindowTest, GridRowsFollowThePointCountWithAtLeastFortyRows)
{
    // The row count is the larger of 40 and points + 5. The cases sit around the change: 35 points
    // still give 40 rows, 36 give 41, and 700 give 705.
    struct Case {
        int points, rows;
    };
    for (const Case& c : {Case{1, 40}, Case{34, 40}, Case{35, 40}, Case{36, 41}, Case{700, 705}}) {
        UserCalcRes& w = loadAcetate(c.points);
        EXPECT_EQ(w.UserGridRes->rows(), c.rows) << c.points;
        EXPECT_EQ(w.UserGridRes->cols(), 51);
        EXPECT_EQ(cell(w, 3, 0), "1 ");
        // Rows 0 to 2 are headings, so point p stands in row p + 2 and the last row, c.rows - 1,
        // carries the number c.rows - 3. With 36 points that is row 40 with the label "38 ", which
        // means that rows after the last point are numbered too.
        EXPECT_EQ(cell(w, c.rows - 1, 0), QString::number(c.rows - 3) + " ");
        // The stored copy ends at the row of the last point and does not follow the filler rows of
        // the grid: one point gives an upper bound of 3 although the grid has 40 rows.
        EXPECT_EQ(ResGridCopy.upper(1), c.points + 2);
        EXPECT_EQ(ResGridCopy.upper(2), 51);
    }
}

TEST_F(ResultsWindowTest, LayoutWritesTheHeadingsAndTheirColours)
{
    UserCalcRes& w = loadAcetate();
    EXPECT_EQ(cell(w, 0, 0), "Column:");
    EXPECT_EQ(cell(w, 1, 0), "Spec/Comp:");
    EXPECT_EQ(cell(w, 2, 0), "Content:");
    EXPECT_EQ(cell(w, 0, 7), "Column 7");
    EXPECT_EQ(cell(w, 0, 50), "Column 50");
    EXPECT_EQ(w.UserGridRes->cellBackColor(1, 3), QColor(192, 192, 192));
    EXPECT_EQ(w.UserGridRes->cellBackColor(2, 50), QColor(192, 192, 192));
    EXPECT_EQ(w.UserGridRes->cellBackColor(0, 0), QColor(255, 224, 192));
    // The two heading rows of the results columns are in 7-point type, the rest in the grid's.
    for (int c : {1, 25, 50}) {
        EXPECT_EQ(w.UserGridRes->cellFontSize(1, c), 7.0) << c;
        EXPECT_EQ(w.UserGridRes->cellFontSize(2, c), 7.0) << c;
        EXPECT_EQ(w.UserGridRes->cellFontSize(0, c), w.UserGridRes->font().pointSizeF()) << c;
        EXPECT_EQ(w.UserGridRes->cellFontSize(3, c), w.UserGridRes->font().pointSizeF()) << c;
    }
    EXPECT_EQ(w.UserGridRes->cellFontSize(1, 0), w.UserGridRes->font().pointSizeF());
    EXPECT_EQ(w.UserGridRes->colWidth(0), 1000);
    EXPECT_EQ(w.UserGridRes->colWidth(25), 1000);
    EXPECT_EQ(w.UserGridRes->cellAlignment(1, 0), platform::FlexGrid::AlignRightCenter);
    EXPECT_EQ(w.UserGridRes->cellAlignment(5, 4), platform::FlexGrid::AlignCenterCenter);
    EXPECT_EQ(w.windowTitle(), "Display Calculation Results");
    EXPECT_EQ(w.Frame1->title(), "Define Column Contents");
    // The frame is checked before its flags are read, since the ASSERT ends the test here and the
    // next lines would otherwise use a null pointer.
    ASSERT_NE(w.frame(), nullptr);
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.frame()->windowFlags() & Qt::WindowCloseButtonHint);
}

// The species list shows the start of a name too long for it, with "…" where it is cut
// ("Acetic_acid_proto" showed, cut with no mark), and opens as wide as its longest entry.
TEST_F(ResultsWindowTest, TheSpeciesListShowsTheStartOfALongNameAndOpensWideEnough)
{
    const QString name = QStringLiteral("Acetic_acid_protonated_form");
    setMatrix({"H+", "Ac-", "Na+", name, "OH-"}, 3);
    setStream(plainStream(2), 2);
    UserCalcRes& w = load();
    w.show();
    QApplication::processEvents();
    // Entry 0 of the list is "None", so the entry number equals the species' place in the matrix
    // counted from 1, and the fourth name is entry 4. The entries hold the full name; only the
    // drawn field is shortened.
    ASSERT_EQ(w.SpecVal->itemText(4), name);
    pickSpecies(w, 4);
    QApplication::processEvents();
    const QString read = whole_text::readStartOf(whole_text::fieldOf(w.SpecVal), name);
    EXPECT_TRUE(read.startsWith(QStringLiteral("Ac")) && read.endsWith(QChar(0x2026))) << "reads \"" << read.toStdString() << "\"";
    // An empty result means the opened list is wide enough. The text is streamed only when the
    // expectation fails, so *narrow is read only when there is a value.
    const std::optional<std::string> narrow = whole_text::listNarrowerThanEntries(w.SpecVal);
    EXPECT_FALSE(narrow) << *narrow;
}

TEST_F(ResultsWindowTest, LoadFillsTheListsFromTheMatrix)
{
    UserCalcRes& w = loadAcetate();
    // "None" and the five rows of the matrix make six entries, whereas the lists below hold "None"
    // and the three components, hence four.
    ASSERT_EQ(w.SpecVal->count(), 6);
    EXPECT_EQ(w.SpecVal->itemText(0), "None");
    EXPECT_EQ(w.SpecVal->itemText(4), "HAc");
    EXPECT_EQ(w.SpecVal->currentIndex(), 0);
    for (QComboBox* list : {w.ComboFi, w.Combonbar, w.ComboZ}) {
        ASSERT_EQ(list->count(), 4) << list->objectName().toStdString();
        EXPECT_EQ(list->itemText(3), "Na+");
    }
    EXPECT_EQ(w.ComboPot->itemText(4), "@ Diff.");
    EXPECT_EQ(w.ComboCha->itemText(4), "@ Diff. Lay.");
    // Without "&Optimisation" the data-column lists hold only "None".
    EXPECT_EQ(w.ComboDX->count(), 1);
    EXPECT_EQ(w.ComboOptData->count(), 1);
    for (QComboBox* list : {w.ComboFi, w.Combonbar, w.ComboZ, w.ComboPot, w.ComboCha, w.ComboDX, w.ComboOptData}) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->currentIndex(), 0);
    }
    EXPECT_EQ(CalcResValid, TrueFlag);
    EXPECT_FALSE(input->isVisible());
}

TEST_F(ResultsWindowTest, PredominanceRecordsAreCopiedWhenTheWindowLoads)
{
    setMatrix({"H+", "OH-"}, 1);
    setStream(plainStream(2), 2);
    // Both the count and the table are set before the load, since that is when the window takes
    // its own copy of them.
    NoDomPoints(1, 1) = 2;
    DomDiaRes.resize(1, 50, 1, 2);
    DomDiaRes(1, 2) = 7.5;
    load();

    // A teaching calculator or a fitting evaluation runs the solver again.
    NoDomPoints(1, 1) = 0;
    // The shared table is now smaller than the record that is read below, so the 7.5 can come only
    // from ShownDomDiaRes. If the window kept reading the shared arrays, the next solver run would
    // change what it shows.
    DomDiaRes.resize(1, 50, 1, 1);

    EXPECT_EQ(ShownDomPoints, 2);
    EXPECT_EQ(ShownDomDiaRes(1, 2), 7.5);
}

// ---------------------------------------------------------------------------------------
// Options per choice

TEST_F(ResultsWindowTest, NoChoiceOffersOnlyWhatNeedsNoSpecies)
{
    UserCalcRes& w = loadAcetate();
    EXPECT_EQ(enabledOptions(w), (std::vector<int>{14, 18}));
    EXPECT_EQ(w.selectedOption(), -1);

    // These settings change after the load, so the species is picked again before the options are
    // read, even though "None" is already the choice. Options 11, 12, 19, 20, 21 and 24 join the
    // 14 and 18 that are there from the start.
    VolAdditions = UseIonStr = UseDonnan = TrueFlag;
    input->Optim_chk->setChecked(true);
    pickSpecies(w, 0);
    EXPECT_EQ(enabledOptions(w), (std::vector<int>{11, 12, 14, 18, 19, 20, 21, 24}));
    for (const char* item : {"FiAllSpec", "ConcAllSpec", "ActAllSpec"})
        EXPECT_FALSE(enabled(item)) << item;
}

TEST_F(ResultsWindowTest, OptionsForComponentsSpeciesSolidsAndSurfaces)
{
    // Each case gives the picked list entry, the problem's surfaces, solids and flags, and then
    // the full list of enabled options, so an option too many fails just as one missing does. The
    // last field tells whether the menu commands that work on all species of a component are
    // enabled.
    struct Case {
        const char* what;
        int entry;
        int surfaces, solids;
        bool ionStr, donnan;
        std::vector<int> expected;
        bool commands;
    };
    // Rows: H+ Ac- Na+ HAc OH- (and a solid NaAc(s) as row 6 when solids are counted).
    const Case cases[] = {
        {"component, no surfaces or solids", 1, 0, 0, false, false,
         joined({range(0, 6), {9, 10, 14, 18, 22}}), true},
        {"component with ionic strength", 2, 0, 0, true, false, joined({range(0, 6), {9, 10, 14, 18, 20, 22}}), true},
        {"component with solids", 1, 0, 1, false, false, joined({range(0, 10), {14, 18, 22, 23}}), true},
        {"component of a problem with surfaces", 1, 1, 0, false, false,
         joined({range(0, 6), {9, 10, 13, 14, 18, 22}}), true},
        {"surface component in a Donnan problem", 3, 1, 0, false, true,
         joined({range(0, 6), {9, 10, 12, 13, 14, 15, 16, 17, 18, 22}}), true},
        {"aqueous species", 4, 0, 0, false, false, {0, 1, 2, 3, 4, 9, 18}, false},
        {"solid", 6, 0, 1, false, false, {0, 1, 2, 3, 4, 9, 18, 23}, false},
    };
    for (const Case& c : cases) {
        setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-", "NaAc(s)"}, 3, c.solids, c.surfaces);
        if (c.solids == 0)
            NoSpecies = 6;
        // Component 3, Na+, is the surface component. This separates the two surface cases: entry
        // 1 only gains option 13 because the problem has a surface, while entry 3 is the surface
        // component itself and also gets 12 and 15 to 17 in the Donnan problem.
        SurfCompNo(1) = 3;
        // Both flags are written in each round, also when they are off, because they would
        // otherwise carry over from the case before.
        UseIonStr = c.ionStr ? TrueFlag : FalseFlag;
        UseDonnan = c.donnan ? TrueFlag : FalseFlag;
        setStream(plainStream(1), 1);
        UserCalcRes& w = load();
        pickSpecies(w, c.entry);
        EXPECT_EQ(enabledOptions(w), c.expected) << c.what;
        for (const char* item : {"FiAllSpec", "FiAllSpecS", "FiSumSpec", "ConcSumSpec", "ConcAllSpec",
                                 "logConcAllSpec", "ActAllSpec"})
            EXPECT_EQ(enabled(item), c.commands) << c.what << " " << item;
        // Picking a species enables none of the lists; a list is enabled only once an option that
        // needs it is chosen.
        for (QComboBox* list : {w.ComboFi, w.Combonbar, w.ComboZ, w.ComboPot, w.ComboCha})
            EXPECT_FALSE(list->isEnabled()) << c.what;
    }
}

TEST_F(ResultsWindowTest, TheSelectedOptionSurvivesAChangeOfChoiceButNotToNone)
{
    // Option 5 is offered for a component such as entry 1, but not for the species HAc at entry 4.
    // Moving between them leaves it ticked though disabled, and only the choice "None" takes the
    // tick away.
    UserCalcRes& w = loadAcetate();
    pickSpecies(w, 1);
    w.OptionB[5]->click();
    ASSERT_EQ(w.selectedOption(), 5);
    pickSpecies(w, 4);
    EXPECT_EQ(w.selectedOption(), 5);
    EXPECT_FALSE(w.OptionB[5]->isEnabled());
    pickSpecies(w, 0);
    EXPECT_EQ(w.selectedOption(), -1);
}

// ---------------------------------------------------------------------------------------
// The dispatch

TEST_F(ResultsWindowTest, ChoosingAContentStoresTheDefinitionAndWritesTheHeadings)
{
    UserCalcRes& w = loadAcetate();
    struct Case {
        int entry, option;
        const char* row1;
        const char* row2;
    };
    // All three flags are on so that the contents for added volume, ionic strength and the Donnan
    // phase can be stored by the same loop.
    UseIonStr = UseDonnan = VolAdditions = TrueFlag;
    // Some options write different headings depending on the entry: 12 is "Vtot (cm3)" for "None"
    // but "Donnan V (cm3)" for Na+, and 20 is "lambda" for "None" but "log B" for HAc. With "None"
    // the first heading row is blank, except for option 11, which writes "None" there. Option 18
    // leaves both rows blank.
    const Case cases[] = {
        {4, 0, "HAc", "[x] (mM)"},
        {4, 1, "HAc", "log ([x]/M)"},
        {4, 2, "HAc", "- log ([x]/M)"},
        {5, 3, "OH-", "{a} (M)"},
        {5, 4, "OH-", "log ({a}/M)"},
        {1, 5, "H+", "Tf (mM)"},
        {1, 6, "H+", "log |Tf| (M)"},
        {2, 7, "Ac-", "Tc (mmol/dm3)"},
        {2, 8, "Ac-", "log |Tc| (mol/dm3)"},
        {0, 11, "None", "Vt (cm3)"},
        {0, 12, "", "Vtot (cm3)"},
        {3, 12, "Na+", "Donnan V (cm3)"},
        {3, 13, "Na+", "Ts (mM)"},
        {0, 14, "", "Dom. Spec."},
        {2, 14, "Ac-", "Dom. Spec."},
        {3, 15, "Na+", "Surf (g/dm3)"},
        {0, 20, "", "lambda"},
        {4, 20, "HAc", "log B"},
        {0, 18, "", ""},
    };
    int column = 1;
    for (const Case& c : cases) {
        w.goToColumn(column);
        pickSpecies(w, c.entry);
        // An undefined column shows option 18 ticked, so the ticks are cleared first; the last
        // case could otherwise select an option that is already on, which would be no change.
        w.deselectOptions();
        w.selectOption(c.option);
        EXPECT_EQ(cell(w, 1, column), c.row1) << c.option;
        EXPECT_EQ(cell(w, 2, column), c.row2) << c.option;
        // The definition holds the list entry, so "None" is stored as 0. That differs from -1,
        // which marks a column that was never defined.
        EXPECT_EQ(colDef(column, ColSpec), c.entry) << c.option;
        EXPECT_EQ(colDef(column, ColContent), c.option);
        EXPECT_EQ(colDef(column, ColChoice), -1) << "an option never sets the sub-choice";
        ++column;
    }
    // Only the current column was defined each time.
    EXPECT_EQ(colDef(column, ColContent), -1);
}

TEST_F(ResultsWindowTest, ASubChoiceContentWaitsForItsPickAndThePickWritesTheColumn)
{
    UserCalcRes& w = loadAcetate();
    w.goToColumn(3);
    pickSpecies(w, 4);
    // A finished content is put in the column first, so that the blank wait of a sub-choice option
    // can be told apart from a column that keeps its old heading.
    w.selectOption(0);
    ASSERT_EQ(cell(w, 2, 3), "[x] (mM)");

    w.selectOption(9);
    EXPECT_EQ(colDef(3, ColContent), 9);
    EXPECT_TRUE(w.ComboFi->isEnabled());
    EXPECT_EQ(w.ComboFi->currentIndex(), 0);
    EXPECT_EQ(cell(w, 2, 3), "[x] (mM)") << "the column keeps what it showed until the pick";

    // The list stood on entry 0, so this is a real change of index and counts as the pick. It
    // writes both headings and the sub-choice in one go.
    w.ComboFi->setCurrentIndex(2);
    EXPECT_EQ(cell(w, 1, 3), "HAc");
    EXPECT_EQ(cell(w, 2, 3), "Fi (aq) (Ac-)");
    EXPECT_EQ(colDef(3, ColChoice), 2);

    // The list is held as a pointer to member, so one loop can serve the four different lists;
    // w.*(p.list) gives the list of the window under test.
    struct Pick {
        int option;
        QComboBox* UserCalcRes::*list;
        int entry;
        const char* row2;
    };
    NoSurf = 1;
    // Component 2, Ac-, is made the surface component because the loop picks entry 2 each time and
    // uses options 16 and 17, which are offered only for such a component.
    SurfCompNo(1) = 2;
    const Pick picks[] = {
        {23, &UserCalcRes::ComboFi, 1, "Fi (s) (H+)"},
        {10, &UserCalcRes::Combonbar, 3, "n-bar (Na+)"},
        {22, &UserCalcRes::ComboZ, 1, "Z (H+)"},
        {16, &UserCalcRes::ComboPot, 2, "Psi @ Q1 mV"},
        {16, &UserCalcRes::ComboPot, 4, "Psi @ Diff. mV"},
        {17, &UserCalcRes::ComboCha, 1, "Cha @ Q0 (M)"},
        {17, &UserCalcRes::ComboCha, 4, "Cha @ D.L.(M)"},
    };
    for (const Pick& p : picks) {
        pickSpecies(w, 2);
        w.deselectOptions();
        w.selectOption(p.option);
        QComboBox* list = w.*(p.list);
        ASSERT_TRUE(list->isEnabled()) << p.row2;
        list->setCurrentIndex(p.entry);
        EXPECT_EQ(cell(w, 1, 3), "Ac-") << p.row2;
        EXPECT_EQ(cell(w, 2, 3), p.row2);
        EXPECT_EQ(colDef(3, ColChoice), p.entry) << p.row2;
        EXPECT_EQ(colDef(3, ColContent), p.option) << p.row2;
    }
    // The user picks "None", the entry the list shows after the option.
    pickSpecies(w, 2);
    w.deselectOptions();
    w.selectOption(9);
    // The list already stands on entry 0, and setting the same index again would send no signal.
    // The signal is therefore emitted by hand, as when a user opens the list and picks the entry
    // already shown.
    emit w.ComboFi->activated(0);
    EXPECT_EQ(cell(w, 2, 3), "Fi (aq) (None)");
    EXPECT_EQ(colDef(3, ColChoice), 0);
    EXPECT_EQ(cell(w, 3, 3), "");
    // The copy must hold an empty text here and not the number 0, so that a column with no result
    // cannot be mistaken for one with zeros.
    EXPECT_FALSE(ResGridCopy(3, 3).isNumber());
    EXPECT_EQ(ResGridCopy(3, 3).text(), "");
}

TEST_F(ResultsWindowTest, PicksDoNothingWhileSilencedOrDisabled)
{
    UserCalcRes& w = loadAcetate();
    w.goToColumn(2);
    pickSpecies(w, 1);
    w.selectOption(10);
    ASSERT_TRUE(w.Combonbar->isEnabled());

    // While GridUpdating is set, a change in an enabled list must neither store a sub-choice nor
    // write a heading. The flag is put back before the checks, so they see only what the silenced
    // pick left behind.
    GridUpdating = TrueFlag;
    w.Combonbar->setCurrentIndex(1);
    GridUpdating = FalseFlag;
    EXPECT_EQ(colDef(2, ColChoice), -1);
    EXPECT_EQ(cell(w, 2, 2), "");

    // LoadingColDef silences both the lists and the options. Without it, showing a stored
    // definition would be taken for user input and would write over that definition.
    w.LoadingColDef = TrueFlag;
    w.Combonbar->setCurrentIndex(2);
    w.deselectOptions();
    w.selectOption(0);
    w.LoadingColDef = FalseFlag;
    EXPECT_EQ(colDef(2, ColChoice), -1);
    EXPECT_EQ(colDef(2, ColContent), 10) << "the dispatch changed nothing while a definition was shown";
    EXPECT_EQ(cell(w, 2, 2), "");

    w.ComboZ->setCurrentIndex(1); // disabled list
    EXPECT_EQ(cell(w, 2, 2), "");
    EXPECT_EQ(colDef(2, ColChoice), -1);
}

TEST_F(ResultsWindowTest, IonicStrengthWithTheDonnanPhaseFillsTwoColumnsAndIsRefusedInTheLast)
{
    UseIonStr = TrueFlag;
    UseDonnan = TrueFlag;
    UserCalcRes& w = loadAcetate();
    // The next column is given its own content beforehand, to show that the Donnan heading written
    // into it does not touch its stored definition.
    ColDef(5, ColContent) = CellValue(3);
    w.goToColumn(4);
    w.selectOption(21);
    EXPECT_EQ(cell(w, 2, 4), "Ionic Str (mM)");
    EXPECT_EQ(cell(w, 2, 5), "Ionic Don. (mM)");
    EXPECT_EQ(colDef(5, ColContent), 3) << "the next column keeps its own definition";

    // The content needs the column after it as well, and column 50 is the last one. The choice
    // must therefore be refused before anything is stored, with one message, and the controls go
    // back to option 18, as for any undefined column.
    w.goToColumn(50);
    w.deselectOptions();
    w.selectOption(21);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("column 50")));
    EXPECT_EQ(colDef(50, ColContent), -1);
    EXPECT_EQ(cell(w, 2, 50), "");
    EXPECT_EQ(w.selectedOption(), 18) << "the controls show the column as it is";

    // Without the Donnan phase the last column may show the ionic strength.
    UseDonnan = FalseFlag;
    w.deselectOptions();
    w.selectOption(21);
    EXPECT_EQ(colDef(50, ColContent), 21);
    EXPECT_EQ(cell(w, 2, 50), "Ionic Str (mM)");
}

TEST_F(ResultsWindowTest, AChoiceWithNoSpeciesSelectedCountsForNone)
{
    UserCalcRes& w = loadAcetate();
    w.goToColumn(6);
    {
        // The blocker keeps the window from reacting to the index -1 and ends with this block. The
        // option chosen afterwards is thus the first step to meet the missing selection, and it
        // sets the list to "None" and stores entry 0.
        const QSignalBlocker quiet(w.SpecVal);
        w.SpecVal->setCurrentIndex(-1);
    }
    w.deselectOptions();
    w.selectOption(14);
    EXPECT_EQ(w.SpecVal->currentIndex(), 0);
    EXPECT_EQ(colDef(6, ColSpec), 0);
    EXPECT_EQ(colDef(6, ColContent), 14);
    EXPECT_EQ(cell(w, 2, 6), "Dom. Spec.");
}

// ---------------------------------------------------------------------------------------
// Re-applying and clearing definitions

TEST_F(ResultsWindowTest, ANewCalculationOfTheSameMatrixAppliesEveryDefinitionAgain)
{
    // Ac- must be a surface component for option 16 in column 5, so this is set before the load,
    // which is told of one surface.
    SurfCompNo(1) = 2;
    UserCalcRes& first = loadAcetate(2, 1);
    first.goToColumn(2);
    pickSpecies(first, 4);
    first.selectOption(0);
    first.goToColumn(5);
    pickSpecies(first, 2);
    first.selectOption(16);
    first.ComboPot->setCurrentIndex(2);
    first.goToColumn(7);
    pickSpecies(first, 1);
    first.selectOption(9);
    emit first.ComboFi->activated(0);
    first.goToColumn(9);
    pickSpecies(first, 3);
    first.selectOption(10); // never picked
    first.goToColumn(11);
    first.selectOption(18);
    // The old definitions are kept for comparison over all 50 columns and 25 fields: applying a
    // definition again may fill the grid but must not change what is stored, including the content
    // in column 9 that still waits for its pick.
    FortranArray<CellValue> before = ColDef;

    // From here on the checks go through w, the window of the second load; first belongs to the
    // load before it.
    UserCalcRes& w = load();

    for (int c = 1; c <= 50; ++c)
        for (int f = 1; f <= 25; ++f)
            EXPECT_EQ(ColDef(c, f), before(c, f)) << c << "," << f;
    EXPECT_EQ(cell(w, 1, 2), "HAc");
    EXPECT_EQ(cell(w, 2, 2), "[x] (mM)");
    EXPECT_EQ(cell(w, 1, 5), "Ac-");
    EXPECT_EQ(cell(w, 2, 5), "Psi @ Q1 mV");
    EXPECT_EQ(cell(w, 2, 7), "Fi (aq) (None)");
    EXPECT_EQ(cell(w, 2, 9), "") << "a content waiting for its pick stays blank";
    EXPECT_EQ(cell(w, 2, 11), "");
    EXPECT_EQ(cell(w, 2, 1), "");
    // It ends on column 1, shown as it is.
    EXPECT_EQ(w.currentColumn(), 1);
    EXPECT_EQ(w.UpDownColVal->value(), 1);
    EXPECT_EQ(w.SpecVal->currentIndex(), 0);
    EXPECT_EQ(w.selectedOption(), 18);
    // The flag must be off again after the load, since the lists ignore every pick while it is
    // set.
    EXPECT_EQ(GridUpdating, FalseFlag);
}

TEST_F(ResultsWindowTest, ReapplyingFromColumnFiftyDownLetsIonicStrengthOverwriteTheNextColumn)
{
    // Column 4 has its own content and column 3 then gets the ionic strength, which also fills
    // column 4. After the load column 4 shows "Ionic Don. (mM)", which is possible only if column
    // 3 is applied after column 4. In rising order "[x] (mM)" would win. The stored content of
    // column 4 stays 0 throughout.
    UseIonStr = UseDonnan = TrueFlag;
    UserCalcRes& first = loadAcetate();
    first.goToColumn(4);
    pickSpecies(first, 1);
    first.selectOption(0);
    first.goToColumn(3);
    pickSpecies(first, 0);
    first.selectOption(21);

    UserCalcRes& w = load();
    EXPECT_EQ(cell(w, 2, 3), "Ionic Str (mM)");
    EXPECT_EQ(cell(w, 2, 4), "Ionic Don. (mM)");
    EXPECT_EQ(colDef(4, ColContent), 0);
}

TEST_F(ResultsWindowTest, AChangedMatrixClearsTheDefinitionsAtTheNextLoad)
{
    UserCalcRes& first = loadAcetate();
    first.goToColumn(2);
    pickSpecies(first, 4);
    first.selectOption(0);
    // A false CalcResValid makes the next load clear the definitions instead of applying them. The
    // load sets it to true again, so the clearing happens once.
    CalcResValid = FalseFlag; // the matrix gained a row

    UserCalcRes& w = load();

    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(colDef(c, ColSpec), -1);
        EXPECT_EQ(colDef(c, ColContent), -1);
        EXPECT_EQ(ColDef(c, ColSumHead), CellValue(QString()));
    }
    EXPECT_EQ(cell(w, 1, 2), "");
    EXPECT_EQ(cell(w, 2, 2), "");
    EXPECT_EQ(cell(w, 0, 2), "Column 2");
    EXPECT_EQ(w.SpecVal->currentIndex(), 0);
    // After clearing no option is ticked, whereas a load that applies the definitions again ends
    // with 18 ticked on an undefined column 1.
    EXPECT_EQ(w.selectedOption(), -1);
    EXPECT_EQ(w.currentColumn(), 1);
    EXPECT_EQ(CalcResValid, TrueFlag);
}

TEST_F(ResultsWindowTest, ClearingAllColumnsKeepsTheLabelsOfUnstablePoints)
{
    setMatrix({"H+", "OH-"}, 1);
    std::vector<double> stream = plainStream(1);
    // StreamErr1 comes before the values of its point, and those values still follow it. The
    // second point is therefore unstable but complete.
    stream.push_back(StreamErr1);
    for (double v : plainStream(1))
        stream.push_back(v);
    // StreamErr2 stands alone, with no values after it, and counts as the third point. Its row
    // keeps the ordinary label "3 ".
    stream.push_back(StreamErr2);
    setStream(stream, 3);
    CalcResValid = FalseFlag;

    UserCalcRes& w = load();
    EXPECT_EQ(cell(w, 3, 0), "1 ");
    EXPECT_EQ(cell(w, 4, 0), "Err.1") << "also when the load cleared the columns";
    EXPECT_EQ(cell(w, 5, 0), "3 ");
    // The second point's first value is 1001, the first number of plainStream(1), so the marker
    // before it was used for the label and not stored as a result.
    EXPECT_EQ(CalcRes(1, 2), CellValue(1001.0));

    w.goToColumn(3);
    pickSpecies(w, 2);
    w.selectOption(0);
    main->item(QStringLiteral("Main_ClearColCont"))->trigger();
    EXPECT_EQ(cell(w, 4, 0), "Err.1");
    EXPECT_EQ(cell(w, 2, 3), "");
    EXPECT_EQ(colDef(3, ColContent), -1);

    load();
    EXPECT_EQ(cell(win<UserCalcRes>(), 4, 0), "Err.1") << "and when the definitions are applied again";
}

// ---------------------------------------------------------------------------------------
// Navigation, definition display, pop-up

TEST_F(ResultsWindowTest, EnteringAColumnShowsItsDefinitionWithoutComputing)
{
    SurfCompNo(1) = 2;
    UserCalcRes& w = loadAcetate(2, 1);
    w.goToColumn(4);
    pickSpecies(w, 2);
    w.selectOption(16);
    w.ComboPot->setCurrentIndex(2);
    w.goToColumn(6);
    pickSpecies(w, 5);
    w.selectOption(3);
    // The heading is overwritten by hand. If entering the column computed it again, the right
    // heading would come back and the marker would be gone.
    w.UserGridRes->setTextMatrix(2, 4, QStringLiteral("marker"));

    w.UserGridRes->moveTo(5, 4);
    EXPECT_EQ(w.currentColumn(), 4);
    EXPECT_EQ(w.UpDownColVal->value(), 4);
    EXPECT_EQ(w.SpecVal->currentIndex(), 2);
    EXPECT_EQ(w.selectedOption(), 16);
    EXPECT_TRUE(w.ComboPot->isEnabled());
    EXPECT_EQ(w.ComboPot->currentIndex(), 2);
    EXPECT_FALSE(w.ComboFi->isEnabled());
    EXPECT_EQ(cell(w, 2, 4), "marker") << "showing a definition computes nothing";
    EXPECT_EQ(w.LoadingColDef, FalseFlag);

    // A column never defined shows "None" and "Empty".
    w.UpDownColVal->clickUp();
    EXPECT_EQ(w.currentColumn(), 5);
    EXPECT_EQ(w.SpecVal->currentIndex(), 0);
    EXPECT_EQ(w.selectedOption(), 18);
    for (QComboBox* list : {w.ComboFi, w.Combonbar, w.ComboZ, w.ComboPot, w.ComboCha, w.ComboDX, w.ComboOptData})
        EXPECT_FALSE(list->isEnabled());

    w.UpDownColVal->clickUp();
    EXPECT_EQ(w.SpecVal->currentIndex(), 5);
    EXPECT_EQ(w.selectedOption(), 3);

    // The label column does not change the current column.
    w.UserGridRes->moveTo(5, 0);
    // Column 0 holds the row labels and has no definition, so the window stays on column 6,
    // reached by the second click of the arrow.
    EXPECT_EQ(w.currentColumn(), 6);
    // The arrows stop at the ends.
    w.goToColumn(50);
    w.UpDownColVal->clickUp();
    EXPECT_EQ(w.currentColumn(), 50);
}

TEST_F(ResultsWindowTest, RightClickOpensThePopUpAndClearColumnEmptiesOnlyThatColumn)
{
    UserCalcRes& w = loadAcetate(3);
    w.show();
    for (int c : {2, 3}) {
        w.goToColumn(c);
        pickSpecies(w, 4);
        w.selectOption(0);
        // Columns 2 and 3 get the same texts and stored values, so that clearing one can be
        // checked against the other, in the grid and in the copy.
        for (int p = 1; p <= 3; ++p) {
            w.UserGridRes->setTextMatrix(p + 2, c, QStringLiteral("x"));
            ResGridCopy(p + 2, c) = CellValue(1.5);
        }
    }
    QMenu* menu = main->popupMenu(QStringLiteral("menuCalcRes"));
    ASSERT_NE(menu, nullptr);
    const QPoint at = w.UserGridRes->cellRect(4, 3).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at - w.UserGridRes->viewport()->pos()),
                      w.UserGridRes->viewport()->mapToGlobal(QPointF(at)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // sendEvent delivers the click before it returns, so the clicked column and the open menu can
    // be checked at once.
    QApplication::sendEvent(w.UserGridRes->viewport(), &press);
    EXPECT_EQ(ResColClicked, 3);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    main->item(QStringLiteral("menuCalcRes_ClearColumn"))->trigger();
    EXPECT_EQ(cell(w, 1, 3), "");
    EXPECT_EQ(cell(w, 2, 3), "");
    EXPECT_EQ(cell(w, 0, 3), "Column 3");
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(cell(w, p + 2, 3), "");
        EXPECT_EQ(ResGridCopy(p + 2, 3), CellValue(QString()));
        EXPECT_EQ(cell(w, p + 2, 2), "x");
    }
    // A column cleared by the user is stored as "None" with content 18, not as -1 for undefined,
    // which is what a load after a changed matrix leaves.
    EXPECT_EQ(colDef(3, ColSpec), 0);
    EXPECT_EQ(colDef(3, ColContent), 18);
    EXPECT_EQ(colDef(2, ColContent), 0);

    // On the label column nothing is cleared.
    ResColClicked = 0;
    main->item(QStringLiteral("menuCalcRes_ClearColumn"))->trigger();
    EXPECT_EQ(cell(w, 3, 0), "1 ");
    EXPECT_EQ(cell(w, 1, 0), "Spec/Comp:");
}

TEST_F(ResultsWindowTest, CopyPutsTheSelectedCellsOnTheClipboard)
{
    UserCalcRes& w = loadAcetate(3);
    for (int r = 3; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            w.UserGridRes->setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    w.UserGridRes->moveTo(3, 1);
    w.UserGridRes->setRowSel(4);
    w.UserGridRes->setColSel(3);
    main->item(QStringLiteral("menuCalcRes_Copy"))->trigger();
    // Cells are separated by a tab and rows by a single carriage return, with nothing after the
    // last cell.
    EXPECT_EQ(clip.content, "3.1\t3.2\t3.3\r4.1\t4.2\t4.3");
}

// ---------------------------------------------------------------------------------------
// Window size and menus

TEST_F(ResultsWindowTest, ShownInItsFrameTheWindowOpensAtItsDesignSize)
{
    // Not at its least size: all the columns the design shows are in view.
    UserCalcRes& w = loadAcetate();
    w.show();
    QApplication::processEvents();
    ASSERT_NE(w.frame(), nullptr);
    EXPECT_TRUE(w.frame()->isVisible());
    EXPECT_NEAR(w.widthTwips(), 15000, 30);
    EXPECT_NEAR(w.heightTwips(), 11000, 30);
}

TEST_F(ResultsWindowTest, TheWindowKeepsItsLeastSizeAndTheGridFollowsIt)
{
    UserCalcRes& w = loadAcetate();
    EXPECT_NEAR(w.widthTwips(), 15000, 30);
    EXPECT_NEAR(w.heightTwips(), 11000, 30);
    // Both sizes asked for are below the least size, so the window stops at 11580 by 9390 twips.
    // The margin of 30 twips in these checks leaves room for rounding to whole pixels.
    w.setSizeTwips(9000, 8000);
    EXPECT_NEAR(w.widthTwips(), 11580, 30);
    EXPECT_NEAR(w.heightTwips(), 9390, 30);
    w.setSizeTwips(16000, 12000);
    // The grid takes the window's size less a fixed border: 16000 - 3225 = 12775 wide and 12000 -
    // 915 = 11085 high. It starts at 2985, which leaves 240 twips free on its right.
    EXPECT_NEAR(platform::pixelsToTwipsX(w.UserGridRes->width()), 16000 - 3225, 30);
    EXPECT_NEAR(platform::pixelsToTwipsY(w.UserGridRes->height()), 12000 - 915, 30);
    EXPECT_NEAR(platform::pixelsToTwipsX(w.UserGridRes->x()), 2985, 30);
}

TEST_F(ResultsWindowTest, UnloadTurnsOffTheResultsItemsAndKeepsTheDefinitions)
{
    UserCalcRes& w = loadAcetate();
    EXPECT_TRUE(enabled("Main_CalcResWin"));
    EXPECT_FALSE(enabled("Main_DominanseDiag")) << "no diagram was asked for";
    w.goToColumn(2);
    pickSpecies(w, 1);
    w.selectOption(5);
    EXPECT_TRUE(enabled("FiAllSpec"));

    main->item(QStringLiteral("CloseUserCalcRes"))->trigger();
    for (const char* item : {"Main_CalcResWin", "Main_PlotCalcData", "PrintRes", "exportRes", "CloseUserCalcRes",
                             "Main_ClearColCont", "Main_DominanseDiag", "FiAllSpec", "ActAllSpec"})
        EXPECT_FALSE(enabled(item)) << item;
    EXPECT_EQ(ResWinOpen, FalseFlag);
    // Closing turns off the menu items but leaves ColDef alone; this is what lets the next load
    // apply the columns again.
    EXPECT_EQ(colDef(2, ColContent), 5);
}

// ---------------------------------------------------------------------------------------
// Values through the window

namespace {

// One point of 0.1 M acetic acid (pKa 4.76) with 0.05 M sodium: [H+] solves
// h^2 + (Na + Ka) h - Ka (TAc - Na) = 0 by hand, h = 1.7378E-05 M (pH 4.76 in this buffer).
std::vector<double> acetatePoint(double scale)
{
    const double ka = std::pow(10.0, -4.76);
    const double tac = 0.1 * scale, na = 0.05 * scale;
    // The equation comes from the charge balance Na + h = Ac with Ac = Ka TAc / (h + Ka); OH- is
    // left out as negligible here. Only the root with the plus sign is positive, as long as there
    // is more acid than sodium.
    const double h = (-(na + ka) + std::sqrt((na + ka) * (na + ka) + 4 * ka * (tac - na))) / 2;
    const double ac = ka * tac / (h + ka);
    const double hac = tac - ac;
    const double oh = 1e-14 / h;
    // Vt, Tf(H+, Ac-, Na+), Tc(...), [x] of H+ Ac- Na+ HAc OH-, {a} of the same.
    return {0, hac + h - oh, tac, na, hac + h - oh, tac, na, h, ac, na, hac, oh, h, ac, na, hac, oh};
}

} // namespace

TEST_F(ResultsWindowTest, ColumnsShowTheResultsAndAreRecomputedAfterANewCalculation)
{
    setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-"}, 3);
    setStream(acetatePoint(1.0), 1);
    UserCalcRes& first = load();
    first.goToColumn(1);
    pickSpecies(first, 4);
    first.selectOption(0);
    first.goToColumn(2);
    pickSpecies(first, 1);
    first.selectOption(1);
    first.goToColumn(3);
    pickSpecies(first, 5);
    first.selectOption(0);
    first.goToColumn(4);
    pickSpecies(first, 2);
    first.selectOption(9);
    first.ComboFi->setCurrentIndex(2);

    // In this buffer h is close to Ka, so HAc is close to 0.05 M and log h to -4.76.
    const double ka = std::pow(10.0, -4.76);
    // Index 7 follows from the order of the returned list, counted from 0: the volume, three Tf,
    // three Tc, then the concentrations.
    const double h = acetatePoint(1.0)[7];
    EXPECT_NEAR(h, ka, 1e-7);
    EXPECT_EQ(cell(first, 3, 1), QString::number((0.1 - ka * 0.1 / (h + ka)) * 1000, 'f', 3));
    EXPECT_EQ(cell(first, 3, 2), QString::number(std::log10(h), 'f', 3));
    EXPECT_EQ(cell(first, 3, 3), "5.758E-07") << "1E-14 / h in mM (h = 1.7366E-05), in the exponent pattern";
    // The fraction of acetate free as Ac-: Ka / (h + Ka).
    EXPECT_EQ(cell(first, 3, 4), QString::number(ka / (h + ka), 'f', 3));
    // The copy keeps the unrounded value in mM, while the cell shows three decimals, hence the
    // much narrower margin here.
    EXPECT_NEAR(ResGridCopy(3, 1).number(), (0.1 - ka * 0.1 / (h + ka)) * 1000, 1e-9);

    // A new calculation of the same matrix: ten times the totals.
    setStream(acetatePoint(10.0), 1);
    UserCalcRes& w = load();
    // Counted from 0, entry 2 is the Tf of Ac-, 7 is [H+], 8 is [Ac-] and 10 is [HAc]. The
    // fraction in column 4 is thus entry 8 divided by entry 2.
    const std::vector<double> point = acetatePoint(10.0);
    EXPECT_EQ(cell(w, 3, 1), QString::number(point[10] * 1000, 'f', 3));
    EXPECT_EQ(cell(w, 3, 2), QString::number(std::log10(point[7]), 'f', 3));
    EXPECT_EQ(cell(w, 2, 4), "Fi (aq) (Ac-)");
    EXPECT_EQ(cell(w, 3, 4), QString::number(point[8] / point[2], 'f', 3));
}

TEST_F(ResultsWindowTest, ALongTableShowsEveryPointWhenReadCopiedAndCleared)
{
    // 700 points, point 300 unstable; value r of point p is p * 1000 + r.
    setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-"}, 3);
    std::vector<double> stream;
    for (int p = 1; p <= 700; ++p) {
        // The marker is extra and does not replace a value, so point 300 still has its full set
        // and is expected to show its result like the others; only its label changes.
        if (p == 300)
            stream.push_back(StreamErr1);
        for (int r = 1; r <= requests(); ++r)
            stream.push_back(p * 1000.0 + r);
    }
    setStream(stream, 700);
    UserCalcRes& w = load();
    w.show();
    w.goToColumn(2);
    pickSpecies(w, 4);
    w.selectOption(1); // log [HAc]
    // The place of [HAc] counted from 1: one volume, three Tf and three Tc, then the fourth
    // concentration, so 11. For point 1 the value is 1011 and the cell shows log10(1011) as 3.005.
    const int row = 1 + 2 * 3 + 4; // of [HAc] in the stream
    auto shown = [row](int p) { return QString::number(std::log10(p * 1000.0 + row), 'f', 3); };
    for (int p : {1, 253, 254, 255, 300, 511, 700})
        EXPECT_EQ(cell(w, p + 2, 2), shown(p)) << p;
    // Point 700 is in row 702, so this is the first filler row. It stays empty although it has a
    // number in the label column.
    EXPECT_EQ(cell(w, 703, 2), "");
    EXPECT_NEAR(ResGridCopy(702, 2).number(), std::log10(700 * 1000.0 + row), 1e-12);
    EXPECT_EQ(cell(w, 301, 0), "299 ");
    EXPECT_EQ(cell(w, 302, 0), "Err.1");
    EXPECT_EQ(cell(w, 702, 0), "700 ");
    EXPECT_EQ(cell(w, 704, 0), "702 ");

    w.UserGridRes->moveTo(257, 1);
    w.UserGridRes->setRowSel(258);
    w.UserGridRes->setColSel(2);
    main->item(QStringLiteral("menuCalcRes_Copy"))->trigger();
    // Rows 257 and 258 belong to points 255 and 256. Column 1 is undefined and empty, so each
    // copied line begins with the tab.
    EXPECT_EQ(clip.content, QStringLiteral("\t") + shown(255) + QStringLiteral("\r\t") + shown(256));

    // The column is set directly in place of a right click, as the clear command works on
    // ResColClicked and not on the current column.
    ResColClicked = 2;
    main->item(QStringLiteral("menuCalcRes_ClearColumn"))->trigger();
    for (int p : {1, 255, 700}) {
        EXPECT_EQ(cell(w, p + 2, 2), "") << p;
        EXPECT_EQ(ResGridCopy(p + 2, 2), CellValue(QString())) << p;
    }
    EXPECT_EQ(cell(w, 302, 0), "Err.1");
}

TEST_F(ResultsWindowTest, WithOptimisationTheDataColumnsAreOffered)
{
    // The box and the texts are set before the load because the two data lists are filled then.
    input->Optim_chk->setChecked(true);
    input->OptSpecMSFlex->setTextMatrix(1, 2, QStringLiteral("Conc."));
    input->OptSpecMSFlex->setTextMatrix(3, 2, QStringLiteral("HAc"));
    UserCalcRes& w = loadAcetate();
    for (QComboBox* list : {w.ComboDX, w.ComboOptData}) {
        // "None" and fifteen data columns make sixteen entries. Entry k joins rows 1 and 3 of grid
        // column k with a space, so column 2 reads "Conc. HAc" and a column without texts is a
        // single space.
        ASSERT_EQ(list->count(), 16);
        EXPECT_EQ(list->itemText(2), "Conc. HAc");
        EXPECT_EQ(list->itemText(5), " ");
    }
    EXPECT_EQ(enabledOptions(w), (std::vector<int>{14, 18, 19, 24}));

    w.goToColumn(8);
    w.selectOption(19);
    ASSERT_TRUE(w.ComboDX->isEnabled());
    w.ComboDX->setCurrentIndex(2);
    EXPECT_EQ(cell(w, 1, 8), "DX");
    EXPECT_EQ(cell(w, 2, 8), "Conc. HAc");
    EXPECT_EQ(colDef(8, ColChoice), 2);
    w.deselectOptions();
    w.selectOption(24);
    w.ComboOptData->setCurrentIndex(2);
    EXPECT_EQ(cell(w, 1, 8), "Optim.data");
    EXPECT_EQ(cell(w, 2, 8), "Conc. HAc");
}

TEST_F(ResultsWindowTest, ASummedColumnIsRecomputedFromItsStoredSpecies)
{
    setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-"}, 3);
    // Species s has its coefficients in grid row s + 1, so HAc, the fourth, is in row 5, and
    // column 0 belongs to H+.
    input->Chem_PQR_Grid->setTextMatrix(5, 0, QStringLiteral("1")); // HAc holds one H+
    setStream(plainStream(2), 2);
    // The first load leaves the definitions valid. The sum is then written straight into ColDef,
    // and the second load has to build the column from those fields alone.
    load();
    // Column 6: the sum of H+ over H+ and HAc, as the sum dialog stores it.
    ColDef(6, ColSpec) = CellValue(1);
    ColDef(6, ColContent) = CellValue(101);
    // The species to be summed are stored one after another from ColSumSpecFirst on, by their row
    // in the matrix: 1 for H+ and 4 for HAc.
    ColDef(6, ColSumSpecFirst) = CellValue(1);
    ColDef(6, ColSumSpecFirst + 1) = CellValue(4);
    ColDef(6, ColSumHead) = CellValue(QStringLiteral("H+ total"));

    UserCalcRes& w = load();

    EXPECT_EQ(cell(w, 1, 6), "H+ total");
    EXPECT_EQ(cell(w, 2, 6), "c (mM)");
    // [H+] is stream row 8 and [HAc] row 11 of each point (value p * 1000 + row, in M).
    EXPECT_NEAR(ResGridCopy(3, 6).number(), (1008.0 + 1011.0) * 1000, 1e-6);
    EXPECT_NEAR(ResGridCopy(4, 6).number(), (2008.0 + 2011.0) * 1000, 1e-6);
    EXPECT_EQ(colDef(6, ColContent), 101);
    // Showing it ticks no option.
    w.goToColumn(6);
    // Content 101 has no option button of its own, so nothing is ticked, but the species list
    // still shows the stored component.
    EXPECT_EQ(w.selectedOption(), -1);
    EXPECT_EQ(w.SpecVal->currentIndex(), 1);
}

// The content options and their lists as the window lays them out: no caption is cut or runs
// into another control ("Fi (aq) /" beside "Fi (s)", "Surf. Cha. (mol/dm3)" beside its list).
TEST_F(ResultsWindowTest, NoCaptionOfTheColumnFrameIsCutOrTouchesAnotherControl)
{
    UserCalcRes& w = loadAcetate();
    // Each fault is added as a failure of its own and does not end the test, so one run lists them
    // all.
    for (const std::string& fault : caption_check::captionFaults(&w))
        ADD_FAILURE() << fault;
    // For a look by eye: TERVIX_RESULTS_PNG=<file> saves the window there.
    if (const QByteArray path = qgetenv("TERVIX_RESULTS_PNG"); !path.isEmpty())
        EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(path)));
}
