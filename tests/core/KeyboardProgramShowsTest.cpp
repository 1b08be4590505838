// The program itself hides the input window and shows it again: New and Open (the first show of
// a run too, and chosen from the results window after F9), a save made from the results window
// after F9, the add-in's Cancel. New and Open give the keys to row 1's name; the other roads give
// them back where the user left them, and what is typed next goes on there.
#include "KeyboardWhereLeftFixture.h"

#include "platform/CellEditor.h"

#include <QCheckBox>
#include <QMdiArea>

namespace {

QWidget* focus() { return QApplication::focusWidget(); }
std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }

// The keys in the editor over row 1's name, opened as the user opens it: its whole text selected,
// so that the name typed replaces it.
void expectInRowOnesName(const Input_Data& input)
{
    auto* editor = qobject_cast<QLineEdit*>(focus());
    const platform::CellEditor* over = platform::CellEditor::of(editor);
    ASSERT_TRUE(over && over->grid() == input.Chem_MX_Grid) << "the keys are on " << nameOf(focus());
    EXPECT_TRUE(over->holds(2, 1)) << over->row() << ", " << over->col();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), editor->text());
}

// The program as it starts, its input window never shown yet.
class KeyboardFirstShow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
        platform::setFileDialogs(&dialogs);
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
        ASSERT_FALSE(isLoaded<Input_Data>() && win<Input_Data>().isVisible());
    }
    void TearDown() override
    {
        platform::setFileDialogs(nullptr);
        SaveFolder.clear();
        OpenFolder.clear();
        DataFileName.clear();
        SaveFileName.clear();
        ShellTest::TearDown();
        setStartValues();
    }
    platform::ScriptedFileDialogs dialogs;
};

// The first Ctrl+N of a run: "H+" typed at once is row 1's name.
TEST_F(KeyboardFirstShow, TheFirstNewOfARunGivesTheKeysToRowOnesName)
{
    pressWhereFocused(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(isLoaded<Input_Data>() && win<Input_Data>().isVisible());
    Input_Data& input = win<Input_Data>();
    expectInRowOnesName(input);
    typeWhereFocused(QStringLiteral("H+"));
    pressWhereFocused(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(input.Chem_MX_Grid->textMatrix(2, 1).toStdString(), "H+");
}

// The first File > Open of a run: "Zz" typed at once replaces row 1's name, H+.
TEST_F(KeyboardFirstShow, TheFirstOpenOfARunGivesTheKeysToRowOnesName)
{
    const QString path = locationDir.path() + QStringLiteral("/acetate.cti");
    writeAll(path, writeCti(acetateProblem()));
    dialogs.answers.enqueue(path);
    main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    Input_Data& input = win<Input_Data>();
    ASSERT_EQ(input.Chem_MX_Grid->textMatrix(2, 1).toStdString(), "H+");
    expectInRowOnesName(input);
    typeWhereFocused(QStringLiteral("Zz"));
    pressWhereFocused(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(input.Chem_MX_Grid->textMatrix(2, 1).toStdString(), "Zz");
}

class KeyboardProgramShows : public KeyboardWhereLeft {
protected:
    void TearDown() override
    {
        unload<BuffTutor>();
        KeyboardWhereLeft::TearDown();
    }
    static void expectEditorAsLeft(const platform::FlexGrid* grid, int row, int col, const QString& text)
    {
        auto* editor = qobject_cast<QLineEdit*>(focus());
        const platform::CellEditor* over = platform::CellEditor::of(editor);
        ASSERT_TRUE(over && over->grid() == grid) << "the keys are on " << nameOf(focus());
        EXPECT_TRUE(over->holds(row, col)) << over->row() << ", " << over->col();
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(editor->cursorPosition(), text.size());
        EXPECT_FALSE(editor->hasSelectedText()) << editor->selectedText().toStdString();
    }
};

} // namespace

// F9, then New or Open chosen from the results window (by its key or the File menu): the input
// window comes back with the keys in row 1's name, whatever they were left on in the problem
// before (an editor held through F9, the ionic-strength tick box).
TEST_F(KeyboardProgramShows, NewOrOpenFromTheResultsWindowGivesTheKeysToRowOnesName)
{
    const QString other = folder + QStringLiteral("other.cti");
    writeAll(other, writeCti(acetateProblem()));
    const struct {
        const char* name;
        bool open;
        bool byKey;
    } commands[] = {{"Ctrl+N", false, true}, {"File > New", false, false}, {"Ctrl+O", true, true}, {"File > Open", true, false}};
    const struct {
        const char* name;
        std::function<void()> leave;
    } places[] = {
        {"HAc's log B typed", [&] { typeIntoCell(input->Chem_MX_Grid, 5, 2, QStringLiteral("5")); }},
        {"the ionic-strength tick box",
         [&] {
             QCheckBox* tick = input->Ionstr_Chk;
             clickFromWindowSystem(tick, QPointF(tick->height() / 2.0, tick->height() / 2.0));
             clickFromWindowSystem(tick, QPointF(tick->height() / 2.0, tick->height() / 2.0));
             QApplication::processEvents();
             ASSERT_EQ(focus(), tick) << nameOf(focus());
         }},
    };
    for (const auto& command : commands)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(command.name) + " after " + place.name);
            open(path);
            place.leave();
            calculate();
            ASSERT_TRUE(win<UserCalcRes>().isAncestorOf(focus())) << nameOf(focus());
            if (command.open)
                dialogs.answers.enqueue(other);
            if (command.byKey)
                pressHere(command.open ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
            else
                choose(command.open ? "Main_Open_Calculation_cti" : "Main_New_ChemMx");
            ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            ASSERT_TRUE(input->isVisible());
            expectInRowOnesName(*input);
            typeHere(QStringLiteral("Q"));
            pressHere(Qt::Key_Return);
            EXPECT_EQ(input->Chem_MX_Grid->textMatrix(2, 1).toStdString(), "Q");
        }
}

// A value typed in a matrix editor, F9, a save made from the results window (Ctrl+S or Save As),
// then the input window chosen again (View > Chemical Matrix or Ctrl+M): the editor is back over
// the same cell, its text and cursor as left, and what is typed goes on there. The save sorts the
// matrix; the keys follow their row.
TEST_F(KeyboardProgramShows, ASaveFromTheResultsWindowAfterF9KeepsTheEditorOnTheMatrixPage)
{
    const struct {
        const char* name;
        int row, col;
        const char* typed;
        const char* then;
        const char* value;
    } cells[] = {
        {"HAc's log B", 5, 2, "4.75", "9", "4.759"},
        {"OH-'s log B", 4, 2, "-13.99", "7", "-13.997"},
        {"HAc's name", 5, 1, "HA", "c", "HAc"},
    };
    const struct {
        const char* name;
        bool saveAs;
        bool byKey;
    } roads[] = {{"Ctrl+S, Ctrl+M", false, true}, {"Save As, View > Chemical Matrix", true, false}};
    for (const auto& road : roads)
        for (const auto& cell : cells) {
            SCOPED_TRACE(std::string(road.name) + ", " + cell.name);
            open(path);
            platform::FlexGrid* mx = input->Chem_MX_Grid;
            typeIntoCell(mx, cell.row, cell.col, QString::fromLatin1(cell.typed));
            calculate();
            if (road.saveAs) {
                dialogs.answers.enqueue(path);
                choose("Main_SaveAs_Calculation_cti");
            } else {
                pressHere(Qt::Key_S, Qt::ControlModifier);
            }
            ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            ASSERT_FALSE(input->isVisible());
            if (road.byKey)
                pressHere(Qt::Key_M, Qt::ControlModifier);
            else
                choose("Main_Win_ChemMx");
            ASSERT_TRUE(input->isVisible());
            EXPECT_EQ(input->currentTab(), 0);
            ASSERT_NO_FATAL_FAILURE(expectEditorAsLeft(mx, cell.row, cell.col, QString::fromLatin1(cell.typed)));
            typeHere(QString::fromLatin1(cell.then));
            pressHere(Qt::Key_Return);
            EXPECT_EQ(mx->textMatrix(cell.row, cell.col).toStdString(), cell.value);
        }
}

// A value typed on a page, then Add-ins > Kinomar input ended by Cancel or by "Create textfiles
// for Kinomar input", or refused by its checks (a species row that reacts with no component): the
// input window comes back on the page the user left, with the keys in the editor as left, and
// what is typed goes on there: HAc's log B "5", then "1", gives 51; Ac-'s Tc "1", then "7", gives
// 17. No other cell changes, in the window or in the saved file.
TEST_F(KeyboardProgramShows, TheAddinsEndGivesTheKeysBackWhereLeftOnThePageLeft)
{
    const struct {
        const char* name;
        int tab;
        const char* grid;
        int row, col;
        const char* typed;
        const char* then;
        const char* value;
    } places[] = {
        {"HAc's log B", 0, "Chem_MX_Grid", 5, 2, "5", "1", "51"},
        {"Ac-'s Tc", 2, "ConcMSFlex", 1, 2, "1", "7", "17"},
    };
    enum End { Cancel, CreateTextfiles, Refused };
    const struct {
        const char* name;
        End end;
    } ends[] = {{"Cancel", Cancel}, {"Create textfiles", CreateTextfiles}, {"refused by its checks", Refused}};
    for (const auto& end : ends)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(place.name) + ", " + end.name);
            CtiDocument problem = acetateInMedium();
            if (end.end == Refused) {
                problem.rows.push_back(ctiRow("Zz", "1", false, {"0", "0"}, "0"));
                ++problem.noSpecies;
            }
            writeAll(path, writeCti(problem));
            open(path);
            if (place.tab > 0)
                showTab(place.tab);
            auto* grid = findWidget<platform::FlexGrid>(place.grid);
            ASSERT_TRUE(grid);
            typeIntoCell(grid, place.row, place.col, QString::fromLatin1(place.typed));
            if (end.end == Refused) {
                choose("Main_Addins_Ductrel");
                ASSERT_FALSE(isLoaded<DuctrelInput>());
                ASSERT_EQ(messages.texts.size(), 2) << messages.texts.join(u'|').toStdString();
                EXPECT_EQ(messages.texts.last(),
                          QStringLiteral("There is some error in the input. Please check the chemical matrix data."));
                messages.texts.clear();
            } else if (end.end == CreateTextfiles) {
                choose("Main_Addins_Ductrel");
                ASSERT_TRUE(isLoaded<DuctrelInput>() && win<DuctrelInput>().isVisible());
                dialogs.answers.enqueue(folder + QStringLiteral("kinomar_matrix.txt"));
                dialogs.answers.enqueue(folder + QStringLiteral("kinomar_constants.txt"));
                QPushButton* create = win<DuctrelInput>().CreateTextFile;
                clickFromWindowSystem(create, create->rect().center());
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
                ASSERT_FALSE(isLoaded<DuctrelInput>()) << messages.texts.join(u'|').toStdString();
            } else {
                ASSERT_NO_FATAL_FAILURE(openAndCancelTheAddin());
            }
            ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            EXPECT_EQ(input->currentTab(), place.tab);
            ASSERT_NO_FATAL_FAILURE(expectEditorAsLeft(grid, place.row, place.col, QString::fromLatin1(place.typed)));
            typeHere(QString::fromLatin1(place.then));
            pressHere(Qt::Key_Return);
            EXPECT_EQ(grid->textMatrix(place.row, place.col).toStdString(), place.value);
            pressHere(Qt::Key_S, Qt::ControlModifier);
            const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr);
            ASSERT_TRUE(saved.has_value());
            const CtiDocument& expected = problem;
            ASSERT_EQ(saved->rows.size(), expected.rows.size());
            for (std::size_t r = 0; r < expected.rows.size(); ++r) {
                EXPECT_EQ(saved->rows[r].name.toStdString(), expected.rows[r].name.toStdString()) << "row " << r + 1;
                EXPECT_EQ(saved->rows[r].logB.toStdString(),
                          r == 3 && place.tab == 0 ? place.value : expected.rows[r].logB.toStdString())
                    << "row " << r + 1;
            }
            EXPECT_EQ(saved->components[1].conc[0].toStdString(), place.tab == 2 ? place.value : "10");
            EXPECT_EQ(saved->components[0].conc[2].toStdString(), "-4");
        }
}

// The keys left on a grid itself (Paste from the irregular values' menu on H+'s point 2, which
// writes the pasted value and leaves the keys on the grid, its editor closed), then a road on
// which the program hides the input window and shows it again: the add-in and its Cancel, or F9,
// Ctrl+S from the results window and View > Chemical Matrix. The grid has the keys back on that
// cell, and no editor shows that the user did not open.
TEST_F(KeyboardProgramShows, TheProgramsShowsGiveAGridBackWithNoEditorOpened)
{
    for (const bool addin : {true, false}) {
        SCOPED_TRACE(addin ? "the add-in's Cancel" : "F9, a save from the results window, the View menu");
        ASSERT_NO_FATAL_FAILURE(pastedIntoIrregularPoint2());
        platform::FlexGrid* ir = input->ConcIrMSFlex;
        if (addin) {
            ASSERT_NO_FATAL_FAILURE(openAndCancelTheAddin());
        } else {
            ASSERT_NO_FATAL_FAILURE(calculate());
            pressHere(Qt::Key_S, Qt::ControlModifier);
            choose("Main_Win_ChemMx");
        }
        EXPECT_EQ(input->currentTab(), 2);
        EXPECT_EQ(focus(), ir) << nameOf(focus());
        EXPECT_FALSE(input->ConcIrText->isVisible());
        EXPECT_EQ(ir->row(), 1);
        EXPECT_EQ(ir->col(), 2);
    }
}

// A measured value emptied in its editor (which writes "NaN": the point has no measurement), F9
// and Ctrl+S from the results window, then View > Chemical Matrix: the editor is given back empty,
// as left, and neither the save nor the editor given back writes its text a second time over the
// "NaN" it made (which turned the mark into an empty cell in the saved file).
TEST_F(KeyboardProgramShows, AnEmptiedMeasuredValueKeepsItsNaNThroughTheProgramsShows)
{
    open(writeProblem(QStringLiteral("measured.cti")));
    showTab(5);
    platform::FlexGrid* data = input->OptDataMSFlex;
    typeIntoCell(data, 16, 1, QStringLiteral("702.157"));
    pressHere(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(data->textMatrix(16, 1).toStdString(), "702.157");
    auto* box = qobject_cast<QLineEdit*>(focus());
    ASSERT_EQ(box, input->OptDataText) << nameOf(focus());
    box->selectAll();
    pressHere(Qt::Key_Backspace);
    pressHere(Qt::Key_F9);
    EXPECT_EQ(data->textMatrix(16, 1).toStdString(), "NaN");
    pressHere(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(data->textMatrix(16, 1).toStdString(), "NaN");
    choose("Main_Win_ChemMx");
    EXPECT_EQ(focus(), input->OptDataText) << nameOf(focus());
    EXPECT_EQ(input->OptDataText->text().toStdString(), "");
    EXPECT_EQ(data->textMatrix(16, 1).toStdString(), "NaN");
    const std::optional<CtiDocument> saved = readCti(readAll(folder + QStringLiteral("measured.cti")), nullptr);
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(saved->optim.has_value());
    EXPECT_EQ(saved->optim->cell(16, 1).toStdString(), "NaN");
}
