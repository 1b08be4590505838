// The keyboard stays on the cell the user was typing in when a save or F9 commits the editors:
// after Save, Save As, F9 refused by a check and F9 carried out (the input window shown again),
// and after the save and the calculation called on no menu's road (the add-in's save, a
// Calculate button's or a benchmark's run),
// the cell's editor is back with the text the user typed and the cursor where it was left, so
// that the next keys go on from there. And the concentrations' "Final
// value" follows what the cells keep once an editor is left. Keys go where the focus is.
#include "../files/DataGridsFixture.h"
#include "Keyboard.h"

#include "calc/CalculationRun.h"
#include "files/FilesServices.h"
#include "platform/TabControl.h"

#include <QAction>

namespace {

class KeyboardAfterSave : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("acetate.cti");
        openActive(path, acetateProblem());
    }

    QString saved() const { return QString::fromLatin1(readAll(path)); }

    QString path;
};

} // namespace

// Ctrl+S, Save As and F9 (refused, or carried out and the input window shown again from the
// View menu) while a log B is typed: the editor holds what was typed, its cursor at the end and
// nothing selected, and "7" and Enter go on from there.
TEST_F(KeyboardAfterSave, KeysAfterASaveOrF9ActOnTheMatrixCellTheUserWasTypingIn)
{
    struct Road {
        const char* name;
        const char* typed;
        std::function<void()> act;
    };
    const Road roads[] = {
        {"Ctrl+S", "5", [&] { pressHere(Qt::Key_S, Qt::ControlModifier); }},
        {"Save As", "5",
         [&] {
             dialogs.answers.enqueue(path);
             main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
             QApplication::processEvents();
         }},
        {"Save As cancelled", "5",
         [&] {
             dialogs.answers.enqueue(QString());
             main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
             QApplication::processEvents();
         }},
        {"F9 refused", "4.757e99", [&] { pressHere(Qt::Key_F9); }},
        {"F9 carried out", "5",
         [&] {
             pressHere(Qt::Key_F9);
             ASSERT_TRUE(win<UserCalcRes>().isVisible()) << messages.texts.join(u'|').toStdString();
             main->item(QStringLiteral("Main_Win_ChemMx"))->trigger();
             QApplication::processEvents();
         }},
        {"Save_cti called", "5", [&] { Save_cti(); }},
        {"RunCalculation called, carried out", "5",
         [&] {
             RunCalculation();
             ASSERT_TRUE(win<UserCalcRes>().isVisible()) << messages.texts.join(u'|').toStdString();
             main->item(QStringLiteral("Main_Win_ChemMx"))->trigger();
             QApplication::processEvents();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        messages.texts.clear();
        open(path);
        typeIntoCell(input->Chem_MX_Grid, 5, 2, QString::fromLatin1(road.typed));
        road.act();
        if (QLatin1String(road.name) == QLatin1String("F9 refused")) {
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("HAc"))) << messages.texts[0].toStdString();
        } else if (!QLatin1String(road.name).contains(QLatin1String("carried out"))
                   && QLatin1String(road.name) != QLatin1String("Save As cancelled")) {
            EXPECT_TRUE(saved().contains(QStringLiteral("\"HAc\",\"5\","))) << saved().toStdString();
        }
        const QString typed = QString::fromLatin1(road.typed);
        ASSERT_EQ(QApplication::focusWidget(), input->GridText1);
        EXPECT_EQ(input->GridText1->text(), typed);
        EXPECT_EQ(input->GridText1->cursorPosition(), typed.size());
        EXPECT_FALSE(input->GridText1->hasSelectedText());
        // A value the check refused is mended where the cursor stands.
        if (QLatin1String(road.name) == QLatin1String("F9 refused"))
            for (int i = 0; i < 3; ++i)
                pressHere(Qt::Key_Backspace);
        typeHere(QStringLiteral("7"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 2).toStdString(),
                  QLatin1String(road.name) == QLatin1String("F9 refused") ? "4.7577" : "57");
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(4, 2).toStdString(), "-13.997");
    }
}

// Ctrl+S sorts the matrix. With an empty row inserted above OH- (row 3), the save sorts it after
// HAc and OH- and HAc one row up: a log B typed in HAc's row, or the keyboard on the empty row,
// then "7" and Enter act on that row where the sort put it.
TEST_F(KeyboardAfterSave, KeysAfterASaveActOnTheMatrixRowWhereTheSortPutIt)
{
    struct Case {
        const char* name;
        int row;            // the grid row the user types in
        const char* typed;  // before Ctrl+S
        int sortedTo;       // its grid row after the sort
        const char* rowName; // the name in that row afterwards
    };
    const Case cases[] = {
        {"HAc's row, moved up", 6, "5", 5, "HAc"},
        {"the empty row, sorted last", 4, "", 6, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        writeAll(path, writeCti(acetateProblem()));
        open(path);
        ASSERT_TRUE(rightClickAndChoose(input->Chem_MX_Grid, 4, 0, "PopMenu_Insert_Row"));
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(4, 1).toStdString(), "");
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(6, 1).toStdString(), "HAc");
        typeIntoCell(input->Chem_MX_Grid, k.row, 2, QString::fromLatin1(k.typed));
        pressHere(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        const QStringList names = {input->Chem_MX_Grid->textMatrix(2, 1), input->Chem_MX_Grid->textMatrix(3, 1),
                                   input->Chem_MX_Grid->textMatrix(4, 1), input->Chem_MX_Grid->textMatrix(5, 1),
                                   input->Chem_MX_Grid->textMatrix(6, 1)};
        ASSERT_EQ(names.join(u',').toStdString(), "H+,Ac-,OH-,HAc,");
        typeHere(QStringLiteral("7"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(k.sortedTo, 1).toStdString(), k.rowName);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(k.sortedTo, 2).toStdString(), std::string(k.typed) + "7");
        for (int r = 4; r <= 6; ++r) // OH- and HAc keep their log B where the keys did not go
            if (r != k.sortedTo)
                EXPECT_EQ(input->Chem_MX_Grid->textMatrix(r, 2).toStdString(), r == 4 ? "-13.997" : r == 5 ? "4.757" : "")
                    << "row " << r;
    }
}

// Emptied and left by a click on another cell, log {a} keeps -4 and "Final value" reads -10 again.
TEST_F(KeyboardAfterSave, FinalValueFollowsTheCellsOnceAnEmptiedEditorIsLeft)
{
    showTab(2);
    platform::FlexGrid* grid = input->ConcMSFlex;
    ASSERT_EQ(grid->textMatrix(6, 1).toStdString(), "-10");
    const struct {
        const char* name;
        int row, col;
    } clicks[] = {{"H+'s step", 5, 1}, {"Ac-'s step, grey", 5, 2}, {"H+'s final value", 6, 1}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        clickCellFromWindowSystem(grid, 3, 1);
        pressHere(Qt::Key_Backspace);
        ASSERT_EQ(input->ConcText->text().toStdString(), "");
        EXPECT_EQ(grid->textMatrix(6, 1).toStdString(), "-6") << "the final value while the start is emptied";
        clickCellFromWindowSystem(grid, click.row, click.col);
        EXPECT_EQ(grid->textMatrix(3, 1).toStdString(), "-4");
        EXPECT_EQ(grid->textMatrix(6, 1).toStdString(), "-10");
    }
}

// The same in the grids of values: Ctrl+S, and F9 refused (a fit with nothing to fit), while a
// value is typed; "8" and Enter then go on in that cell, on the tab the user was on.
TEST_F(KeyboardAfterSave, KeysAfterASaveOrF9ActOnTheCellOfAGridOfValues)
{
    const QString stepped = writeProblem(QStringLiteral("stepped.cti"));
    std::optional<CtiDocument> doc = readCti(readAll(stepped), nullptr);
    ASSERT_TRUE(doc.has_value());
    doc->surfaces[0].capacitanceFit = QStringLiteral("None");
    const QString nothingToFit = folder + QStringLiteral("nothing-to-fit.cti");
    writeAll(nothingToFit, writeCti(*doc));
    const struct {
        DataGrid where;
        int row, col;
    } cells[] = {
        {{"ConcMSFlex", "ConcText", 2}, 1, 2},       {{"ConcIrMSFlex", "ConcIrText", 2}, 1, 2},
        {{"SolConMsflex", "SolConText", 3}, 2, 1},  {{"ElekMSFlex", "ElekText", 3}, 0, 1},
        {{"OptDataMSFlex", "OptDataText", 5}, 2, 1},
    };
    for (bool f9 : {false, true}) {
        for (const auto& cell : cells) {
            SCOPED_TRACE(std::string(cell.where.grid) + (f9 ? ", F9" : ", Ctrl+S"));
            messages.texts.clear();
            open(nothingToFit);
            showWindowOf(cell.where);
            platform::FlexGrid* g = grid(cell.where);
            typeIntoCell(g, cell.row, cell.col, QStringLiteral("9"));
            pressHere(f9 ? Qt::Key_F9 : Qt::Key_S, f9 ? Qt::NoModifier : Qt::ControlModifier);
            EXPECT_EQ(messages.texts.size(), f9 ? 1 : 0) << messages.texts.join(u'|').toStdString();
            EXPECT_EQ(g->textMatrix(cell.row, cell.col).toStdString(), "9");
            EXPECT_EQ(input->currentTab(), cell.where.tab);
            typeHere(QStringLiteral("8"));
            pressHere(Qt::Key_Return);
            EXPECT_EQ(g->textMatrix(cell.row, cell.col).toStdString(), "98");
        }
    }
}

// A box of the ionic-medium tab keeps the keyboard and its cursor through Ctrl+S and a refused
// F9: the next key goes on from where the last one left it.
TEST_F(KeyboardAfterSave, ABoxKeepsTheKeyboardAndItsCursorThroughASaveOrF9)
{
    CtiDocument d = acetateProblem();
    withIonicStrength(d, 1);
    d.rows[3].logB = QStringLiteral("4.757E+99"); // F9 is refused
    for (bool f9 : {false, true}) {
        SCOPED_TRACE(f9 ? "F9" : "Ctrl+S");
        writeAll(path, writeCti(d));
        messages.texts.clear();
        open(path);
        showTab(4);
        auto* box = input->findChild<QLineEdit*>(QStringLiteral("CatConc"));
        ASSERT_TRUE(box && box->isVisible());
        clickFromWindowSystem(box, box->rect().center());
        pressHere(Qt::Key_End);
        typeHere(QStringLiteral("1"));
        pressHere(f9 ? Qt::Key_F9 : Qt::Key_S, f9 ? Qt::NoModifier : Qt::ControlModifier);
        EXPECT_EQ(messages.texts.size(), f9 ? 1 : 0) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(input->currentTab(), 4);
        typeHere(QStringLiteral("5"));
        EXPECT_EQ(box->text().toStdString(), "015");
    }
}

// A refused F9 made from the tab strip (the ionic medium's page shown by its tab, Shift+Tab to
// the strip) shows the input window again on that page with the keys on the strip, as from any
// control: not on the matrix tab the run went through before its checks.
TEST_F(KeyboardAfterSave, ARefusedF9FromTheTabStripShowsThePageLeftWithTheKeysOnTheStrip)
{
    CtiDocument d = acetateProblem();
    withIonicStrength(d, 1);
    d.rows[3].logB = QStringLiteral("4.757E+99"); // F9 is refused
    writeAll(path, writeCti(d));
    open(path);
    showTab(4);
    platform::TabControl* tabs = input->InputTab;
    for (int i = 0; i < 40 && QApplication::focusWidget() && QApplication::focusWidget() != tabs; ++i)
        pressShiftTab();
    ASSERT_EQ(QApplication::focusWidget(), tabs)
        << "the keys are on " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    messages.texts.clear();
    pressHere(Qt::Key_F9);
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 4);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
}
