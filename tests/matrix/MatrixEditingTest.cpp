// In-place editing of the matrix grids: typing, Enter and Tab, the comma, scrolling and
// the commits that must never lose an edit.
#include "MatrixFixture.h"
#include "platform/Twips.h"

#include "matrix/MatrixLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QFocusEvent>

namespace {
// The comma test compares this whole text with the recorded message, so a changed word or line
// break in the program's message fails there.
const QString kCommaMessage = QStringLiteral(
    "Please use . (dot) as decimal symbol.\n"
    "Tervix always uses the dot as decimal symbol, whatever the language settings of the computer.\n"
    "For further information see the README file.");
}

// Each text goes through both the log B column and a coefficient column. The cell starts at 7, so
// a refused text shows as an untouched 7 and an accepted one as its normalised form.
TEST_F(MatrixFixture, TypedNumbersAreStoredNormalisedAndNonNumbersLeaveTheCell)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    // Accepted numbers lose trailing zeros and blanks, and very small or large ones take an
    // exponent of at least two digits: 0.00001 becomes 1E-05. 1e400 is beyond the range of a
    // double (about 1.8E308), so it counts as no number, and an emptied editor leaves the old
    // value too.
    const Case cases[] = {
        {"0.50", "0.5"}, {"1e3", "1000"}, {"0.00001", "1E-05"}, {"-2", "-2"}, {" 3.25 ", "3.25"},
        {"1.5E20", "1.5E+20"}, {"abc", "7"}, {"", "7"}, {"1e400", "7"}, {"1.2.3", "7"}, {"--1", "7"},
    };
    for (const Case& c : cases) {
        for (platform::FlexGrid* g : {w->Chem_PQR_Grid, w->Chem_MX_Grid}) {
            // Column 1 of Chem_MX_Grid holds names, which take any text, so the numeric check has
            // to use column 2 there.
            const int col = g == w->Chem_MX_Grid ? 2 : 1;
            QLineEdit* editor = g == w->Chem_MX_Grid ? w->GridText1 : w->GridText2;
            // The cell is filled before it is entered, because the editor takes its text from the
            // cell when it opens.
            g->setTextMatrix(10, col, QStringLiteral("7"));
            g->moveTo(10, col);
            ASSERT_TRUE(Input_Data::isOpen(editor));
            EXPECT_EQ(editor->text(), QStringLiteral("7"));
            // Removes the 7 loaded from the cell, so that the typed text stands alone and the ""
            // case really leaves with an empty editor.
            editor->clear();
            type(editor, QString::fromLatin1(c.typed));
            g->moveTo(12, col); // leaving writes the editor back
            EXPECT_EQ(g->textMatrix(10, col), QString::fromLatin1(c.stored))
                << g->objectName().toStdString() << " typed '" << c.typed << "'";
        }
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << "a non-number shows no message";
}

// A number typed that is wider than its cell: the cell holds it whole and its editor shows it
// whole, while the grid shows its sign and leading digits and "…", never the middle of it. The
// narrow coefficient and plane columns have no room for "-0.3…": they show "…" alone, never
// "-0…" or "0…", which read as zero; nor for "1…E-05": never "1…", which reads as 1.
TEST_F(MatrixFixture, ANumberWiderThanItsCellShowsItsLeadingDigits)
{
    // Row 7 serves all the cases, but a plane charge cell opens its editor only on a surface row,
    // so the row is made one first.
    makeSurfaceRows({7});
    struct Case {
        platform::FlexGrid* grid;
        QLineEdit* editor;
        int col;
        const char* typed;
        const char* head;
    };
    // An empty head means that the grid must show the ellipsis alone. The typed texts are already
    // in normalised form, so the cell can be compared with them unchanged.
    const Case cases[] = {
        {w->Chem_MX_Grid, w->GridText1, 2, "-7.2345678901", "-7.2"},
        {w->Chem_PQR_Grid, w->GridText2, 1, "-0.33333333", ""},
        {w->Chem_Q1Q2_Grid, w->GridText3, 0, "0.33333333", ""},
        {w->Chem_PQR_Grid, w->GridText2, 1, "1.23456E-05", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        click(c.grid, 7, c.col);
        ASSERT_TRUE(Input_Data::isOpen(c.editor));
        enter(c.editor, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.grid->textMatrix(7, c.col).toStdString(), c.typed);
        // textMatrix gives the stored text and shownText what is painted in the cell's width; only
        // the second may be shortened.
        const QString shown = c.grid->shownText(7, c.col);
        // Every string starts with an empty head, so the startsWith check below proves nothing for
        // these cases and this one has to pin them.
        if (!*c.head)
            EXPECT_EQ(shown, QString(QChar(0x2026)));
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.head))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Without its last character, the ellipsis, the shown text must be a prefix of the number:
        // "-7.2…" gives "-7.2", which begins "-7.2345678901". This rules out showing the middle or
        // the end.
        EXPECT_TRUE(QString::fromLatin1(c.typed).startsWith(shown.chopped(1))) << shown.toStdString();
        // Enter has left the cell, so it is opened again to see that the editor loads the stored
        // number and not the shortened one.
        click(c.grid, 7, c.col);
        EXPECT_EQ(c.editor->text().toStdString(), c.typed);
    }
}

// GridText1 edits both the names in column 1 and log B in column 2, so the refusal has to depend
// on the column and not only on the editor.
TEST_F(MatrixFixture, CommaIsRefusedInNumericCellsButKeptInNames)
{
    click(w->Chem_MX_Grid, 6, 1);
    type(w->GridText1, QStringLiteral("Fe(OH)2,aq"));
    w->Chem_MX_Grid->moveTo(6, 2);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("Fe(OH)2,aq"));
    EXPECT_TRUE(messages.texts.isEmpty());

    for (const Target& t : editorTargets()) {
        // Cleared for each target, so that the count of one below belongs to this editor alone.
        messages.texts.clear();
        click(t.grid, t.row, t.col);
        ASSERT_TRUE(Input_Data::isOpen(t.editor)) << t.grid->objectName().toStdString();
        t.editor->clear();
        type(t.editor, QStringLiteral("1,5"));
        // Only the comma is dropped and typing goes on after the message, so "1,5" ends as "15"
        // with a single message.
        EXPECT_EQ(t.editor->text(), QStringLiteral("15")) << t.grid->objectName().toStdString();
        ASSERT_EQ(messages.texts.size(), 1) << t.grid->objectName().toStdString();
        EXPECT_EQ(messages.texts[0], kCommaMessage);
    }
}

TEST_F(MatrixFixture, ControlKeysReachEveryCellEditor)
{
    for (const Target& t : editorTargets()) {
        SCOPED_TRACE(t.grid->objectName().toStdString());
        click(t.grid, t.row, t.col);
        ASSERT_TRUE(Input_Data::isOpen(t.editor));
        expectControlKeysReach(t.editor);
    }
}

// Enter does three things in order: it writes the cell, moves one row down in the same column and
// opens the editor there. That is why the following enter calls need no click between them.
TEST_F(MatrixFixture, EnterWritesBackAndOpensTheCellBelow)
{
    click(w->Chem_MX_Grid, 5, 1);
    enter(w->GridText1, QStringLiteral("HCO3-"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("HCO3-"));
    EXPECT_EQ(w->Chem_MX_Grid->row(), 6);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    enter(w->GridText1, QStringLiteral("CO3-2"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("CO3-2"));

    // Down the coefficient column.
    click(w->Chem_PQR_Grid, 5, 1);
    enter(w->GridText2, QStringLiteral("1"));
    enter(w->GridText2, QStringLiteral("2"));
    // Enter normalises as leaving the cell does: 0.50 is stored as 0.5.
    enter(w->GridText2, QStringLiteral("0.50"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 1), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(6, 1), QStringLiteral("2"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(7, 1), QStringLiteral("0.5"));
    // Three Enters from row 5 fill rows 5, 6 and 7 and leave row 8 open.
    EXPECT_EQ(w->Chem_PQR_Grid->row(), 8);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText2));
}

TEST_F(MatrixFixture, EnterPastTheVisibleRowsScrollsAllGridsTogether)
{
    click(w->Chem_MX_Grid, 2, 1);
    // Rows 2 to 39 get the names S2 to S39, one Enter each, so the editor ends on row 40 without
    // any direct scroll call.
    for (int r = 2; r < 40; ++r)
        enter(w->GridText1, QStringLiteral("S%1").arg(r));
    EXPECT_EQ(w->Chem_MX_Grid->row(), 40);
    EXPECT_TRUE(w->Chem_MX_Grid->rowIsVisible(40));
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    const int top = w->Chem_MX_Grid->topRow();
    // A top row above 2 proves that the view has moved; without it the comparison of the grids
    // could pass with no scroll at all.
    EXPECT_GT(top, 2);
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), top) << g->objectName().toStdString();
    // All the names are read again at the end, because a scroll in mid-entry could drop an edit or
    // write it to the wrong row.
    for (int r = 2; r < 40; ++r)
        ASSERT_EQ(w->Chem_MX_Grid->textMatrix(r, 1), QStringLiteral("S%1").arg(r));
    // The editor lies over its cell after the scroll.
    const QRect cell = w->Chem_MX_Grid->cellRect(40, 1);
    // The editor's position is the grid's own offset, plus the cell's offset inside the grid, plus
    // a margin of 60 twips. A twip is 1/1440 inch, so the margin is 4 pixels at 96 dpi.
    EXPECT_EQ(w->GridText1->y(), w->Chem_MX_Grid->y() + cell.y() + platform::twipsToPixelsY(60));
}

TEST_F(MatrixFixture, ComponentNamesEnteredWithEnterHeadTheirColumns)
{
    // Rows 2 to 4 get an identity matrix: row 2 + k has its 1 in column k. This ties each
    // component row to one column, so the name in row 3 heads column 1.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            w->Chem_PQR_Grid->setTextMatrix(2 + k, c, c == k ? QStringLiteral("1") : QStringLiteral("0"));
    click(w->Chem_MX_Grid, 2, 1);
    enter(w->GridText1, QStringLiteral("H+"));
    enter(w->GridText1, QStringLiteral("Fe3+"));
    enter(w->GridText1, QStringLiteral("Cl-"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 0), QStringLiteral("H+"));
    // A heading keeps three characters. "Fe3+" has four and is cut to "Fe3" with the ellipsis,
    // while "Cl-" just fits and stays whole.
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 1), QStringLiteral("Fe3\u2026"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 2), QStringLiteral("Cl-"));
}

// A component's heading that cannot hold its whole name says so: "CO3-2" never heads its
// column as "CO3" (another species) in the heading the printout reads; a short name heads it
// whole. On screen the three letters show whole, and the mark only where it fits beside them
// (tests/matrix/CoefficientHeadingsTest.cpp).
TEST_F(MatrixFixture, AComponentNameCutInItsHeadingEndsInAnEllipsis)
{
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            w->Chem_PQR_Grid->setTextMatrix(2 + k, c, c == k ? QStringLiteral("1") : QStringLiteral("0"));
    click(w->Chem_MX_Grid, 2, 1);
    enter(w->GridText1, QStringLiteral("H+"));
    enter(w->GridText1, QStringLiteral("CO3-2"));
    enter(w->GridText1, QStringLiteral("Ca+2"));
    const QChar ellipsis(0x2026);
    EXPECT_EQ(w->Chem_PQR_Grid->shownText(1, 0), QStringLiteral("H+"));
    // The names in rows 3 and 4 head columns 1 and 2, so the expected headings are "CO3…" and
    // "Ca+…".
    for (const auto& [col, name] : {std::pair{1, QStringLiteral("CO3-2")}, std::pair{2, QStringLiteral("Ca+2")}}) {
        SCOPED_TRACE(name.toStdString());
        const QString heading = w->Chem_PQR_Grid->textMatrix(1, col);
        EXPECT_EQ(heading, name.left(3) + ellipsis);
        const QString shown = w->Chem_PQR_Grid->shownText(1, col);
        EXPECT_TRUE(shown == name.left(3) || shown == heading) << shown.toStdString();
    }
}

// Row 301 is the last row, so Enter has nowhere to go: the row stays current and its editor stays
// open.
TEST_F(MatrixFixture, EnterOnTheLastRowStaysAndTheEditIsKept)
{
    w->Chem_MX_Grid->moveTo(301, 1);
    enter(w->GridText1, QStringLiteral("last"));
    EXPECT_EQ(w->Chem_MX_Grid->row(), 301);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    // Runs the shared commit that a scroll triggers. The cell is read only after it, so the test
    // asks that the edit survives, not which of the two steps wrote it.
    w->Chem_Properties_Grid_Scroll();
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(301, 1), QStringLiteral("last"));
}

// Each grid has its own editor: GridText1 for names and log B, GridText2 for coefficients,
// GridText5 for enthalpies and the two combos for phase and usage. When Tab crosses to another
// grid, the old editor must close and the next one open on the same row.
TEST_F(MatrixFixture, TabToursARowAcrossTheGrids)
{
    // Species row 5, no optional grids: name, log B, three coefficients, its phase and usage,
    // next row's name.
    click(w->Chem_MX_Grid, 5, 1);
    tab(w->GridText1, QStringLiteral("CuOH+"));
    tab(w->GridText1, QStringLiteral("-7.5"));
    EXPECT_EQ(w->Chem_PQR_Grid->row(), 5);
    EXPECT_EQ(w->Chem_PQR_Grid->col(), 0);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText2));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText1));
    tab(w->GridText2, QStringLiteral("-1"));
    tab(w->GridText2, QStringLiteral("1"));
    tab(w->GridText2, QStringLiteral("0"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("CuOH+"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 2), QStringLiteral("-7.5"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("-1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 1), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 2), QStringLiteral("0"));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText2));
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 5);
    EXPECT_EQ(w->Chem_Properties_Grid->col(), 0);
    EXPECT_TRUE(Input_Data::isOpen(w->GridCombo1));
    // From here Tab is sent to the property grid itself, which has to move on while one of its
    // combos is open.
    key(w->Chem_Properties_Grid, Qt::Key_Tab);
    EXPECT_EQ(w->Chem_Properties_Grid->col(), 1);
    EXPECT_TRUE(Input_Data::isOpen(w->GridCombo2));
    EXPECT_FALSE(Input_Data::isOpen(w->GridCombo1));
    key(w->Chem_Properties_Grid, Qt::Key_Tab);
    EXPECT_FALSE(Input_Data::isOpen(w->GridCombo2));
    ASSERT_TRUE(Input_Data::isOpen(w->GridText1));
    EXPECT_EQ(w->Chem_MX_Grid->row(), 6);
    EXPECT_EQ(w->Chem_MX_Grid->col(), 1);

    // With the enthalpy grid shown the tour goes through dH and T1 first.
    w->TempDep_Chk->setChecked(true);
    // Column 2 is the last coefficient, so the next Tab leaves this grid; with the enthalpy grid
    // shown it must land there and not on the phase.
    click(w->Chem_PQR_Grid, 6, 2);
    tab(w->GridText2, QStringLiteral("2"));
    EXPECT_EQ(w->Chem_DHT_Grid->row(), 6);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText5));
    tab(w->GridText5, QStringLiteral("-55.8"));
    tab(w->GridText5, QStringLiteral("25"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(6, 0), QStringLiteral("-55.8"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(6, 1), QStringLiteral("25"));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText5));
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 6);
    EXPECT_EQ(w->Chem_Properties_Grid->col(), 0);
    EXPECT_TRUE(Input_Data::isOpen(w->GridCombo1));
}

TEST_F(MatrixFixture, TabFromASurfaceRowGoesToItsPlaneChargesAndPassesGreyPlanes)
{
    makeSurfaceRows({4});
    // The phase "Surface" is what gives a species row its plane charges, so row 6 becomes a stop
    // for Tab.
    w->Chem_Properties_Grid->setTextMatrix(6, 0, QStringLiteral("Surface"));
    click(w->Chem_PQR_Grid, 6, 2);
    tab(w->GridText2, QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->row(), 6);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->col(), 0);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText3));
    // Constant capacitance: Q1 and Q2 are grey, so Tab leaves for the row's phase.
    tab(w->GridText3, QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 0), QStringLiteral("1"));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText3));
    EXPECT_TRUE(Input_Data::isOpen(w->GridCombo1));
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 6);
    EXPECT_EQ(w->Chem_Properties_Grid->col(), 0);

    // Three planes: Tab walks Q0, Q1, Q2.
    w->TPM_Click(0);
    click(w->Chem_Q1Q2_Grid, 6, 0);
    tab(w->GridText3, QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->col(), 1);
    tab(w->GridText3, QStringLiteral("-1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->col(), 2);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 1), QStringLiteral("-1"));

    // A grey cell opens no editor and is never written.
    w->CCM_Click(0);
    w->Chem_Q1Q2_Grid->moveTo(6, 1);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText3));
}

// Plane rows here are 4 and 7, made surfaces, and 9, a species with the phase "Surface". Enter has
// to go 4, 7, 9 and pass over 5, 6 and 8.
TEST_F(MatrixFixture, EnterInThePlaneChargesPassesRowsWithoutPlanes)
{
    makeSurfaceRows({4, 7});
    w->Chem_Properties_Grid->setTextMatrix(9, 0, QStringLiteral("Surface"));
    click(w->Chem_Q1Q2_Grid, 4, 0);
    enter(w->GridText3, QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->row(), 7);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText3));
    enter(w->GridText3, QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->row(), 9);
    // No plane row follows: it stops on the last row, without an editor there.
    enter(w->GridText3, QStringLiteral("-1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->row(), 301);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText3));
    // No editor was opened on the last row, so no request to spare one may be left behind;
    // CommitSparesTheEditorThatEnterJustOpened shows what such a flag does in the species grid.
    EXPECT_EQ(w->Q1Q2NoCommit, 0);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(4, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(9, 0), QStringLiteral("-1"));
}

TEST_F(MatrixFixture, ChargeEditorOpensOnComponentsOnlyAndEnterPassesSpecies)
{
    w->Ionstr_Chk->setChecked(true);
    // The mark "C" in column 3 makes row 8 a component. Enter from row 4 must then pass the
    // species rows 5 to 7 and stop at 8.
    w->Chem_MX_Grid->setTextMatrix(8, 3, QStringLiteral("C"));
    w->Chem_Ion_Grid->moveTo(5, 0);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText4));
    click(w->Chem_Ion_Grid, 4, 0);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText4));
    enter(w->GridText4, QStringLiteral("2"));
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(4, 0), QStringLiteral("2"));
    EXPECT_EQ(w->Chem_Ion_Grid->row(), 8);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText4));
}

// Column 3 is never left as the current cell: entering it sends the selection back to the name in
// column 1. MxToggling must be zero again afterwards, so that nothing of this entry carries over
// to the next.
TEST_F(MatrixFixture, EnteringTheComponentMarkLeavesTheNameCellCurrent)
{
    click(w->Chem_MX_Grid, 6, 3);
    EXPECT_EQ(w->Chem_MX_Grid->row(), 6);
    EXPECT_EQ(w->Chem_MX_Grid->col(), 1);
    EXPECT_EQ(w->MxToggling, 0);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
}

// Row 3 is a component, so its log B, coefficient and enthalpy cells must open no editor, and
// passing through log B must leave its 0 in place.
TEST_F(MatrixFixture, ComponentRowsKeepLogBZeroAndTheirCoefficients)
{
    w->Chem_MX_Grid->moveTo(3, 2);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText1));
    w->Chem_MX_Grid->moveTo(3, 1);
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(3, 2), QStringLiteral("0"));
    w->Chem_PQR_Grid->moveTo(3, 0);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText2));
    w->TempDep_Chk->setChecked(true);
    w->Chem_DHT_Grid->moveTo(3, 0);
    EXPECT_FALSE(Input_Data::isOpen(w->GridText5));
    // The counter-check: species row 5 does open in the same grid, so row 3 stayed closed because
    // of its kind and not because the grid was unusable.
    click(w->Chem_DHT_Grid, 5, 0);
    EXPECT_TRUE(Input_Data::isOpen(w->GridText5));
}

// Edits are typed in three grids before a single scroll. One scroll of any grid must leave all of
// them in their cells, close the editors and bring every grid to the same top row.
TEST_F(MatrixFixture, ScrollingCommitsPendingEditsAndAlignsTheGrids)
{
    w->Ionstr_Chk->setChecked(true);
    click(w->Chem_PQR_Grid, 5, 0);
    type(w->GridText2, QStringLiteral("3"));
    click(w->Chem_Ion_Grid, 2, 0);
    type(w->GridText4, QStringLiteral("1"));
    click(w->Chem_MX_Grid, 6, 1);
    type(w->GridText1, QStringLiteral("Cu(OH)2"));

    w->Chem_MX_Grid->setTopRow(40);
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), 40) << g->objectName().toStdString();
    EXPECT_EQ(w->MxTopRow, 40);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("3"));
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(2, 0), QStringLiteral("1"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("Cu(OH)2"));
    for (QLineEdit* e : {w->GridText1, w->GridText2, w->GridText3, w->GridText4, w->GridText5})
        EXPECT_FALSE(Input_Data::isOpen(e)) << e->objectName().toStdString();
    // The commit parks the property grid on a heading cell, row 0, where neither combo is open.
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 0);
    EXPECT_EQ(w->Chem_Properties_Grid->col(), 1);
    EXPECT_TRUE(w->GridCombo1->isHidden());
    EXPECT_TRUE(w->GridCombo2->isHidden());
    // A flag left set would swallow the next entry into the property grid, as
    // PropertyComboOpensOnEntryAndWritesThePick shows.
    EXPECT_EQ(GridUpdating, 0);

    // Scrolling the property grid or the coefficient grid aligns the others as well.
    w->Chem_Properties_Grid->setTopRow(100);
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), 100) << g->objectName().toStdString();
    w->Chem_PQR_Grid->setTopRow(20);
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), 20) << g->objectName().toStdString();
}

TEST_F(MatrixFixture, ClickOnAPartlyShownRowScrollsAllGridsAndOpensItsEditor)
{
    // Leaves an edit pending in another grid, so that the scroll caused by the later click has
    // something to lose.
    click(w->Chem_PQR_Grid, 5, 1);
    type(w->GridText2, QStringLiteral("2"));
    auto* mx = w->Chem_MX_Grid;
    // The first row below the fully shown ones.
    int partly = mx->topRow();
    // Goes down while the next row is visible and its bottom edge lies inside the viewport. It
    // stops on the last fully shown row, and the step after the loop gives the first one that is
    // cut off.
    while (mx->rowIsVisible(partly + 1) && mx->cellRect(partly + 1, 1).bottom() < mx->viewport()->height())
        ++partly;
    ++partly;
    // At least the top of the row must lie within the grid, or the click would miss it and the
    // test would prove nothing.
    ASSERT_LT(mx->cellRect(partly, 1).top(), mx->viewport()->height() + mx->viewport()->y());
    click(mx, partly, 1);
    EXPECT_EQ(mx->row(), partly);
    EXPECT_GT(mx->topRow(), 2);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText1));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 1), QStringLiteral("2"));
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), mx->topRow()) << g->objectName().toStdString();
    type(w->GridText1, QStringLiteral("Cu2(OH)2+2"));
    key(w->GridText1, Qt::Key_Return);
    EXPECT_EQ(mx->textMatrix(partly, 1), QStringLiteral("Cu2(OH)2+2"));
}

// Each surface takes three columns, so the left column may only rest at 0, 3 or 6. A move to the
// right goes on to the next surface: 1 asked from 0 gives 3, and 4 asked from 3 gives 6.
TEST_F(MatrixFixture, PlaneChargeGridScrollsByWholeSurfaces)
{
    makeSurfaceRows({4, 6, 8});
    auto* q = w->Chem_Q1Q2_Grid;
    q->setLeftCol(1);
    EXPECT_EQ(q->leftCol(), 3);
    q->setLeftCol(4);
    EXPECT_EQ(q->leftCol(), 6);
    // A scroll to the left returns to the first surface.
    q->setLeftCol(5);
    EXPECT_EQ(q->leftCol(), 0);
    // A vertical scroll keeps the surface shown.
    q->setLeftCol(2);
    ASSERT_EQ(q->leftCol(), 3);
    w->Chem_Properties_Grid->setTopRow(60);
    EXPECT_EQ(q->topRow(), 60);
    EXPECT_EQ(q->leftCol(), 3);
}

// Edits are left in two grids, since leaving the tab must commit them all and not only the one in
// the current editor.
TEST_F(MatrixFixture, ChangingTabCommitsThePendingEdit)
{
    click(w->Chem_PQR_Grid, 5, 1);
    type(w->GridText2, QStringLiteral("2"));
    click(w->Chem_MX_Grid, 5, 1);
    type(w->GridText1, QStringLiteral("CuCl+"));
    w->selectTab(1);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 1), QStringLiteral("2"));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("CuCl+"));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText1));

    // Back on the matrix tab the editors are closed and the grids aligned.
    w->selectTab(0);
    EXPECT_EQ(w->currentTab(), 0);
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->topRow(), w->Chem_Properties_Grid->topRow());
}

TEST_F(MatrixFixture, ClickingTheTabAlreadyShownCommitsAgain)
{
    click(w->Chem_PQR_Grid, 5, 2);
    type(w->GridText2, QStringLiteral("-2"));
    // The current index does not change here, so Qt sends no currentChanged signal; the commit has
    // to hang on the click signal itself.
    emit w->InputTab->tabBarClicked(0);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 2), QStringLiteral("-2"));
    EXPECT_FALSE(Input_Data::isOpen(w->GridText2));
}

TEST_F(MatrixFixture, ChargeEditorWritesBackWhenItLosesTheFocus)
{
    w->Ionstr_Chk->setChecked(true);
    click(w->Chem_Ion_Grid, 3, 0);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText4));
    type(w->GridText4, QStringLiteral("-1"));
    // The event is sent by hand, so the test needs no real window focus. The current cell does not
    // move, so losing the focus alone has to cause the write.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w->GridText4, &out);
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(3, 0), QStringLiteral("-1"));
}

TEST_F(MatrixFixture, CalculateButtonsCommitTheMatrixEdits)
{
    // The grid and its flag are set directly, without the check box, to make the enthalpy cell
    // editable for this test.
    w->Chem_DHT_Grid->show();
    ShowDHT = TrueFlag;
    click(w->Chem_DHT_Grid, 5, 0);
    type(w->GridText5, QStringLiteral("12.5"));
    // The click handler has to commit before it does anything with the data, or the calculation
    // would miss the number still in the editor.
    w->CalcEq3_Click();
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(5, 0), QStringLiteral("12.5"));
    click(w->Chem_PQR_Grid, 5, 0);
    type(w->GridText2, QStringLiteral("4"));
    w->CalcEq1_Click();
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(5, 0), QStringLiteral("4"));
}

TEST_F(MatrixFixture, LosingTheFocusCommitsThePendingEdit)
{
    // A second window that accepts focus, so that the editor loses it in the real way and not
    // through an event made by hand.
    QWidget elsewhere;
    elsewhere.setFocusPolicy(Qt::StrongFocus);
    elsewhere.show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    click(w->Chem_PQR_Grid, 9, 2);
    ASSERT_TRUE(Input_Data::isOpen(w->GridText2));
    w->GridText2->setFocus();
    QApplication::processEvents();
    // Some platforms give a test window no focus. The loss could not happen there, so the test is
    // skipped instead of failing.
    if (QApplication::focusWidget() != w->GridText2)
        GTEST_SKIP() << "no focus on this platform";
    type(w->GridText2, QStringLiteral("-3"));
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    // Focus changes may arrive through the event loop, so the events are run before the cell is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(9, 2), QStringLiteral("-3"));
}

TEST_F(MatrixFixture, CommitSparesTheEditorThatEnterJustOpened)
{
    click(w->Chem_MX_Grid, 5, 1);
    type(w->GridText1, QStringLiteral("Cl"));
    // Set by hand to the state that Enter leaves after opening an editor. The first commit only
    // uses up the flag: the editor stays open and the cell stays empty.
    MxNoCommit = TrueFlag;
    w->Chem_Properties_Grid_Scroll();
    EXPECT_TRUE(Input_Data::isOpen(w->GridText1));
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 1), QString());
    EXPECT_EQ(MxNoCommit, 0);
    // The next commit writes it.
    w->Chem_Properties_Grid_Scroll();
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("Cl"));
}

TEST_F(MatrixFixture, PropertyComboOpensOnEntryAndWritesThePick)
{
    // An entry while GridUpdating is set only clears the flag.
    GridUpdating = TrueFlag;
    w->Chem_Properties_Grid->moveTo(5, 0);
    EXPECT_EQ(GridUpdating, 0);
    EXPECT_TRUE(w->GridCombo1->isHidden());

    w->Chem_Properties_Grid->moveTo(6, 0);
    ASSERT_FALSE(w->GridCombo1->isHidden());
    EXPECT_EQ(w->GridCombo1->currentText(), QStringLiteral("Soluble"));
    w->GridCombo1->setCurrentIndex(w->GridCombo1->findText(QStringLiteral("Gas")));
    // The handler is called directly to stand for the user's pick. It writes the cell, hides the
    // combo and returns the grid to row 0.
    w->GridCombo1_Click();
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(6, 0), QStringLiteral("Gas"));
    EXPECT_TRUE(w->GridCombo1->isHidden());
    EXPECT_EQ(w->Chem_Properties_Grid->row(), 0);
    // The flag must be clear again, or the entry into row 7 below would open no combo.
    EXPECT_EQ(GridUpdating, 0);

    // A text typed into the combo is not a pick.
    w->Chem_Properties_Grid->moveTo(7, 0);
    w->GridCombo1->setEditText(QStringLiteral("Plasma"));
    w->GridCombo1_Click();
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(7, 0), QStringLiteral("Soluble"));
    // An editable combo can add typed text to its list; this one must not, or the wrong phase
    // could be picked later.
    EXPECT_EQ(w->GridCombo1->findText(QStringLiteral("Plasma")), -1);

    // Column 1 has its own combo, and opening it must hide the one of column 0. The pick may
    // change only its own column, so the phase of row 6 stays "Gas".
    w->Chem_Properties_Grid->moveTo(6, 1);
    ASSERT_FALSE(w->GridCombo2->isHidden());
    EXPECT_TRUE(w->GridCombo1->isHidden());
    w->GridCombo2->setCurrentIndex(w->GridCombo2->findText(QStringLiteral("Not Use")));
    w->GridCombo2_Click();
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(6, 1), QStringLiteral("Not Use"));
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(6, 0), QStringLiteral("Gas"));
}

TEST_F(MatrixFixture, AnyTextInAnyCellNeverEndsTheProgram)
{
    // Besides plain rubbish, these are texts that some number parsers accept, such as nan, inf and
    // 0x1F, numbers beyond the range of a double, unfinished numbers and a text with a null
    // character inside.
    const QString nasty[] = {
        QStringLiteral("1e999999"), QStringLiteral("-"), QStringLiteral("nan"), QStringLiteral("inf"),
        QStringLiteral("0x1F"), QStringLiteral("\t\n"), QStringLiteral("Ä∑≈\u0000"), QString(5000, QLatin1Char('9')),
        QStringLiteral(".") , QStringLiteral("e5"), QStringLiteral("1e"), QStringLiteral("+"),
    };
    for (const Target& t : editorTargets()) {
        t.grid->setTextMatrix(t.row, t.col, QStringLiteral("1"));
        for (const QString& text : nasty) {
            click(t.grid, t.row, t.col);
            ASSERT_TRUE(Input_Data::isOpen(t.editor)) << t.grid->objectName().toStdString();
            // setText bypasses the key handling that would refuse a character while typing, so the
            // checks made at the commit have to cope alone.
            t.editor->setText(text);
            int enterKey = 13;
            // Two commit routes are covered: the Enter handler for GridText1 (13 is the Enter
            // key's character code) and the shared scroll commit for the other editors.
            if (t.editor == w->GridText1)
                w->GridText1_KeyPress(enterKey);
            else
                w->Chem_Properties_Grid_Scroll();
            // Leaves the cell whichever route was taken, so that the next text starts with a new
            // entry into it.
            t.grid->moveTo(t.row + 1, t.col);
        }
        // One look after the whole list is enough: a refused text writes nothing, so a text
        // accepted on the way would still stand here in place of the 1.
        const QString kept = t.grid->textMatrix(t.row, t.col);
        // 5000 nines is a number (about 1E+5000 overflows, so it is no number either).
        EXPECT_EQ(kept, QStringLiteral("1")) << t.grid->objectName().toStdString();
    }
    EXPECT_TRUE(endedWith.isEmpty());
}
