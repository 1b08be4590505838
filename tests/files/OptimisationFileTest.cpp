// Tab 5 through a problem file: what the chemist set and measured comes back after Save and
// Open, and after New or Open nothing of the last problem's tab is left.
#include "GridMouse.h"
#include "ProblemFilesFixture.h"

#include "platform/Clipboard.h"
#include "platform/UpDownControl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>

namespace {

// Drives tab 5 of the input window as a user would. typeProblem enters a system with six points,
// fillTab sets three optimisation columns on it, and a test then saves, opens or clears it. Of the
// two checks, expectTab knows the exact values fillTab entered and expectEmptyTab knows the
// untouched state, so a change in fillTab needs the matching change in expectTab.
class OptimisationFile : public ProblemFilesTest {
protected:
    void SetUp() override
    {
        ProblemFilesTest::SetUp();
        platform::setClipboard(&clip);
    }
    void TearDown() override
    {
        // The platform lets go of the clipboard here, before the fixture and its clip member are
        // destroyed.
        platform::setClipboard(nullptr);
        ProblemFilesTest::TearDown();
    }

    // Copper chloride with a pH series of 6 points, "&Optimisation" ticked.
    void typeProblem()
    {
        // The order of the rows fixes the species indices used below: 1 is H+, 2 Cu2+, 3 Cl-, 4
        // CuCl+ and 5 OH-.
        typeMatrix(3, {{"H+", "0", {"1", "0", "0"}},
                       {"Cu2+", "0", {"0", "1", "0"}},
                       {"Cl-", "0", {"0", "0", "1"}},
                       {"CuCl+", "0.4", {"0", "1", "1"}},
                       {"OH-", "-14", {"-1", "0", "0"}}});
        input->Optim_chk->setChecked(true);
        chooseKinds({6, 2, 2});
        // The series of component 1 starts at -2 and the next line gives its step of -0.5, so
        // point 6 lies at -2 + 5 * -0.5 = -4.5, which expectTab looks for.
        conc(2, 1, QStringLiteral("-2"));
        conc(5, 1, QStringLiteral("-0.5"));
        conc(1, 2, QStringLiteral("1"));
        conc(1, 3, QStringLiteral("10"));
        boxText("NoPoints", QStringLiteral("6"));
        // The editor takes the text of the grid's current cell, so the two agree before the tab is
        // changed.
        input->ConcText->setText(input->ConcMSFlex->text());
        input->selectTab(5);
        QApplication::processEvents();
    }

    // Clicks the up-down control one step at a time until it shows c; from 3 to 1 that is two
    // clicks down. Only one of the loops runs, and c must be a value the control can reach or the
    // loop does not end.
    void chooseColumn(int c)
    {
        while (input->OptUpDownColVal->value() < c)
            input->OptUpDownColVal->clickUp();
        while (input->OptUpDownColVal->value() > c)
            input->OptUpDownColVal->clickDown();
    }
    // The index counts from "None" at 0, so species s has index s. Setting the index from code
    // does not make a combo box send activated, which Qt keeps for the user's choice, so the
    // signal is emitted by hand.
    void chooseSpecies(int index)
    {
        input->OptSpecVal->setCurrentIndex(index);
        emit input->OptSpecVal->activated(index);
    }
    // A click on the point's mark, as the user clicks it.
    void toggle(int point)
    {
        platform::FlexGrid* g = input->MSFlexConcShow;
        // Point p stands in row p + 1, so point 2 is clicked in row 3. The row is scrolled to the
        // top first because a click needs the cell on view, and the grid holds 999 points.
        g->setTopRow(point + 1);
        clickCell(g, point + 1, 0);
    }
    QString data(int r, int c) const { return input->OptDataMSFlex->textMatrix(r, c); }
    QString spec(int r, int c) const { return input->OptSpecMSFlex->textMatrix(r, c); }
    QColor colour(int r, int c) const { return input->OptDataMSFlex->cellBackColor(r, c); }

    // What the chemist does on tab 5: log [x] of H+ with weight 2, the sum of CuCl+ and Cu2+
    // unused, typed and pasted values, two points excluded.
    void fillTab()
    {
        // The column comes first, since the species, option, weight and use box that follow are
        // set for the column chosen at that moment.
        chooseColumn(1);
        chooseSpecies(1);
        input->OptOptionB[1]->click();
        input->OptWeight_txt->setText(QStringLiteral("2"));
        chooseColumn(2);
        chooseSpecies(4);
        input->OptOptionB[4]->click();
        // With option 4 chosen, this second species joins the first in the sum: the column's
        // species fields end as 4, 2, 0.
        chooseSpecies(2);
        // The box starts ticked, so one click takes the column out of use.
        input->OptUse_Check->click();
        chooseColumn(3);
        chooseSpecies(3);
        input->OptOptionB[6]->click();
        input->OptWeight_txt->setText(QStringLiteral("0.5"));

        input->OptDataMSFlex->setCol(1);
        input->OptDataMSFlex->setRow(1);
        input->OptDataMSFlex_Click();
        typeDown(input->OptDataText, {"-2.01", "x", "-3.5"}); // a letter makes the point NaN
        // Two lines of two tab-separated values, pasted from row 4, column 2: 0.25 lands in (4,2),
        // 10 in (4,3), 0.5 in (5,2) and abc in (5,3). Unlike the typed letter, the pasted abc is
        // expected back as it is.
        clip.content = QStringLiteral("0.25\t10\r\n0.5\tabc\r\n");
        input->PasteRow = 4;
        input->PasteCol = 2;
        input->PasteConcOptdata();
        toggle(2);
        toggle(5);
        // Typed but not entered: the save writes it.
        input->OptDataMSFlex->setCol(3);
        input->OptDataMSFlex->setRow(1);
        input->OptDataMSFlex_Click();
        input->OptDataText->setText(QStringLiteral("9.75"));
    }

    // Reads the stored settings and the grids before it touches a control, so that opening the tab
    // or choosing a column cannot put right what the file failed to bring back.
    void expectTab(const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(input->Optim_chk->isChecked());
        EXPECT_EQ(OptColSettings(1, OptSel), CellValue(1));
        EXPECT_EQ(OptColSettings(1, OptSpecFirst), CellValue(1));
        // The weight is expected as the text typed, whereas a column never touched holds the
        // number 1.
        EXPECT_EQ(OptColSettings(1, OptWeight), CellValue(QStringLiteral("2")));
        EXPECT_EQ(OptColSettings(2, OptSel), CellValue(4));
        EXPECT_EQ(OptColSettings(2, OptUse), CellValue(0));
        EXPECT_EQ(OptColSettings(2, OptSpecFirst), CellValue(4));
        EXPECT_EQ(OptColSettings(2, OptSpecFirst + 1), CellValue(2));
        // The field after the last species must be 0, or the sum would have a third term.
        EXPECT_EQ(OptColSettings(2, OptSpecFirst + 2), CellValue(0));
        EXPECT_EQ(OptColSettings(3, OptSel), CellValue(6));
        // Column 4 was never chosen and keeps the option that expectEmptyTab expects of every
        // column.
        EXPECT_EQ(OptColSettings(4, OptSel), CellValue(5));
        struct Cell {
            int row, col;
            const char* text;
        };
        // In this view row 1 holds the kind of quantity, row 2 the weight and the rows from 3 on
        // the species.
        for (const Cell& e : {Cell{1, 1, "log ([x]/M)"}, Cell{2, 1, "2"}, Cell{3, 1, "H+"}, Cell{1, 2, "Sum [x] (mM)"},
                              Cell{3, 2, "CuCl+"}, Cell{4, 2, "Cu2+"}, Cell{1, 3, "Tc (mM)"}, Cell{2, 3, "0.5"},
                              Cell{1, 4, ""}})
            EXPECT_EQ(spec(e.row, e.col), QString::fromLatin1(e.text)) << "view " << e.row << "," << e.col;
        for (const Cell& e : {Cell{1, 1, "-2.01"}, Cell{2, 1, "NaN"}, Cell{3, 1, "-3.5"}, Cell{4, 2, "0.25"},
                              Cell{5, 3, "abc"}, Cell{1, 3, "9.75"}})
            EXPECT_EQ(data(e.row, e.col), QString::fromLatin1(e.text)) << "data " << e.row << "," << e.col;
        EXPECT_EQ(colour(1, 1), Input_Data::infoColour());
        // Column 2 holds pasted data but is out of use, so it has the same colour as column 4,
        // which was never set.
        EXPECT_EQ(colour(4, 2), Input_Data::notUsedColour()); // not used
        EXPECT_EQ(colour(999, 3), Input_Data::infoColour());
        EXPECT_EQ(colour(1, 4), Input_Data::notUsedColour());
        // Covers the points beyond the six of the series too; ASSERT stops at the first wrong mark
        // instead of reporting hundreds.
        for (int p = 1; p <= 999; ++p)
            ASSERT_EQ(input->MSFlexConcShow->textMatrix(p + 1, 0),
                      p == 2 || p == 5 ? QStringLiteral("Exclude") : QStringLiteral("Include"))
                << "point " << p;

        // The tab opened, and each column chosen in turn, shows its settings.
        input->selectTab(5);
        chooseColumn(1);
        EXPECT_TRUE(input->OptOptionB[1]->isChecked());
        EXPECT_EQ(input->OptSpecVal->currentText(), QStringLiteral("H+"));
        EXPECT_EQ(input->OptWeight_txt->text(), QStringLiteral("2"));
        EXPECT_TRUE(input->OptUse_Check->isChecked());
        chooseColumn(2);
        EXPECT_TRUE(input->OptOptionB[4]->isChecked());
        EXPECT_FALSE(input->OptUse_Check->isChecked());
        // The count is asserted because the next line dereferences the second item.
        ASSERT_EQ(input->OptSumConcList->count(), 2);
        EXPECT_EQ(input->OptSumConcList->item(1)->text(), QStringLiteral("Cu2+"));
        // Row 7 is point 6, the last of the series, at -4.5; row 8 must be blank.
        EXPECT_EQ(input->MSFlexConcShow->textMatrix(7, 1), QStringLiteral("-4.500"));
        EXPECT_EQ(input->MSFlexConcShow->textMatrix(8, 1), QString());
    }

    // Nothing of a filled tab is left.
    void expectEmptyTab(const char* when)
    {
        SCOPED_TRACE(when);
        for (int c = 1; c <= MaxOptCols; ++c) {
            EXPECT_EQ(OptColSettings(c, OptUse), CellValue(1)) << c;
            EXPECT_EQ(OptColSettings(c, OptSel), CellValue(5)) << c;
            EXPECT_EQ(OptColSettings(c, OptWeight), CellValue(1)) << c;
            // A species field may be empty or 0; only a number other than 0 counts as left over.
            for (int f = OptSpecFirst; f <= 35; ++f)
                EXPECT_FALSE(OptColSettings(c, f).isNumber() && OptColSettings(c, f).number() != 0) << c << "," << f;
            for (int r = 1; r <= 32; ++r)
                EXPECT_EQ(spec(r, c), QString()) << r << "," << c;
            for (int r = 1; r <= 999; ++r) {
                ASSERT_EQ(data(r, c), QString()) << r << "," << c;
                ASSERT_EQ(colour(r, c), Input_Data::notUsedColour()) << r << "," << c;
            }
        }
        for (int r = 2; r <= 1000; ++r)
            ASSERT_EQ(input->MSFlexConcShow->textMatrix(r, 0), QStringLiteral("Include")) << r;
        // Ticked again and opened: the species list and the controls hold the new problem.
        input->Optim_chk->setChecked(true);
        input->selectTab(5);
        QStringList names;
        for (int i = 0; i < input->OptSpecVal->count(); ++i)
            names << input->OptSpecVal->itemText(i);
        QStringList expected{QStringLiteral("None")};
        // Species come first and solids after them, as in the matrix grid, where entry s has its
        // name in row s + 1.
        for (int s = 1; s <= NoSpecies + NoSolids; ++s)
            expected << input->Chem_MX_Grid->textMatrix(s + 1, 1);
        EXPECT_EQ(names, expected);
        // These are the three columns fillTab changes.
        for (int c = 1; c <= 3; ++c) {
            chooseColumn(c);
            EXPECT_EQ(input->OptSpecVal->currentIndex(), 0) << c;
            EXPECT_EQ(input->OptWeight_txt->text(), QStringLiteral("1")) << c;
            EXPECT_TRUE(input->OptUse_Check->isChecked()) << c;
            // An empty list and a single "None" both stand for no species in the sum.
            EXPECT_TRUE(input->OptSumConcList->count() == 0 ||
                        (input->OptSumConcList->count() == 1 &&
                         input->OptSumConcList->item(0)->text() == QLatin1String("None")))
                << c;
        }
        EXPECT_EQ(input->MSFlexConcShow->textMatrix(0, 1), input->ConcMSFlex->textMatrix(0, 1));
        EXPECT_EQ(input->MSFlexConcShow->cols(), 1 + NoComp + NoSurf);
        EXPECT_TRUE(input->OptDataText->isHidden());
    }

    // A problem typed and its tab filled, then a stored problem opened over it.
    void openOverAFilledTab(const char* fixture, const char* name)
    {
        typeProblem();
        fillTab();
        input->selectTab(0);
        openThroughMenu(place(QString::fromLatin1(fixture), QString::fromLatin1(name)));
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }

    platform::ScriptedClipboard clip;
};

TEST_F(OptimisationFile, SettingsMeasuredDataAndPointStatesComeBackFromTheFile)
{
    typeProblem();
    fillTab();
    const QString path = folder + QStringLiteral("fit.cti");
    saveAsThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QByteArray saved = readAll(path);
    const auto doc = readCti(saved, nullptr);
    ASSERT_TRUE(doc.has_value());
    ASSERT_TRUE(doc->optim.has_value());
    // Read straight from the file, this shows that the value still in the editor was saved.
    EXPECT_EQ(doc->optim->cell(1, 3), QStringLiteral("9.75"));

    // New clears the tab before the file is opened, so what expectTab finds must come from the
    // file.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    expectTab("opened");

    // Saved again without a change: the same bytes.
    saveThroughMenu();
    // Opening the tab and choosing columns in expectTab must not have changed anything that is
    // saved.
    EXPECT_EQ(readAll(path), saved);
}

TEST_F(OptimisationFile, NewAndOpenLeaveNothingOfTheLastProblemsTab)
{
    typeProblem();
    fillTab();
    // New while the data editor is open on tab 5.
    input->selectTab(5);
    input->OptDataMSFlex->setCol(1);
    // fillTab leaves cell (7,1) empty, so a 4 found there after New could only come from the open
    // editor.
    input->OptDataMSFlex->setRow(7);
    input->OptDataMSFlex_Click();
    input->OptDataText->setText(QStringLiteral("4"));
    chooseColumn(3);
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_FALSE(input->Optim_chk->isChecked());
    EXPECT_FALSE(input->InputTab->isTabEnabled(5));
    expectEmptyTab("after New");

    // A file without an optimisation block, opened over a filled tab.
    ASSERT_NO_FATAL_FAILURE(openOverAFilledTab("version0.cti", "old.cti"));
    expectEmptyTab("after opening an old file");

    // A file with a block of its own: only what it holds.
    ASSERT_NO_FATAL_FAILURE(openOverAFilledTab("version2.1.cti", "other.cti"));
    // The file itself, read apart from the window, says what each data cell must hold.
    const auto doc = readCti(readAll(folder + QStringLiteral("other.cti")), nullptr);
    ASSERT_TRUE(doc.has_value() && doc->optim.has_value());
    for (int c = 1; c <= MaxOptCols; ++c)
        for (int r = 1; r <= 999; ++r)
            ASSERT_EQ(data(r, c), doc->optim->cell(r, c)) << r << "," << c;
    // Rows 3 and 6 are points 2 and 5, which fillTab excluded.
    EXPECT_EQ(input->MSFlexConcShow->textMatrix(3, 0), QStringLiteral("Include"));
    EXPECT_EQ(input->MSFlexConcShow->textMatrix(6, 0), QStringLiteral("Include"));
    EXPECT_NE(spec(3, 2), QStringLiteral("CuCl+"));
}

// Acetic acid with the constant of HAc to be fitted: the row's usage list opens on the arrow as
// every row's does, with "Optimise logB" as its current entry.
TEST_F(OptimisationFile, AnOptimiseLogBRowOfAnOpenedFileOffersItsUsageList)
{
    CtiDocument d;
    d.noComp = 2;
    d.noSpecies = 4;
    d.optimisation = true;
    auto row = [](const char* name, const char* logB, const char* mark, QStringList coefficients, const char* usage) {
        CtiMatrixRow r;
        r.name = QString::fromLatin1(name);
        r.logB = QString::fromLatin1(logB);
        r.mark = QString::fromLatin1(mark);
        r.coefficients = coefficients;
        r.phase = QStringLiteral("Soluble");
        r.usage = QString::fromLatin1(usage);
        return r;
    };
    // HAc is the third species and therefore stands in grid row 4, which the checks and the click
    // below use.
    d.rows = {row("H+", "0", "C", {"1", "0"}, "Use"), row("Ac-", "0", "C", {"0", "1"}, "Use"),
              row("HAc", "4.76", "", {"1", "1"}, "Optimise logB"), row("OH-", "-14", "", {"-1", "0"}, "Use")};
    d.components.resize(2);
    d.optim = CtiOptimisation::reset();
    const QString path = folder + QStringLiteral("acetic.cti");
    writeAll(path, writeCti(d));
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(input->Optim_chk->isChecked());
    ASSERT_EQ(input->Chem_MX_Grid->textMatrix(4, 1), QStringLiteral("HAc"));
    ASSERT_EQ(input->Chem_Properties_Grid->textMatrix(4, 1), QStringLiteral("Optimise logB"));

    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    // The clicks go in through the window system rather than to a handler, so showing the combo
    // box and opening its list are both tested as the user meets them.
    clickCellFromWindowSystem(input->Chem_Properties_Grid, 4, 1);
    QComboBox* combo = input->GridCombo2;
    ASSERT_TRUE(combo->isVisible());
    clickFromWindowSystem(combo, comboArrow(combo));
    QApplication::processEvents();
    // The click on the arrow must not hide the combo box itself, or its list would go with it.
    EXPECT_TRUE(combo->isVisible());
    EXPECT_TRUE(combo->view()->isVisible()) << "the list is open";
    EXPECT_EQ(combo->currentText(), QStringLiteral("Optimise logB"));
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
    // Closing the list without a choice leaves the cell's entry as it was.
    EXPECT_EQ(input->Chem_Properties_Grid->textMatrix(4, 1), QStringLiteral("Optimise logB"));
}

} // namespace
