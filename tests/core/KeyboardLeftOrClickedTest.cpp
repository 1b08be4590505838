// A key typed goes where the user left the keys or clicked, never anywhere else: a box given the
// keys back on any road (another page and back, another window and back, a pop-up closed, a
// save) has its text, cursor and selection as left, whatever gave it the keys first; the first
// press on an editor that the Enter walk, Tab or the program put on a cell is a click on that
// cell, its whole text selected, and a press in an editor the user opened places the cursor; the
// keys that reach a group of options go to its chosen option, from which the arrows move the
// choice.
#include "Keyboard.h"
#include "KeyboardRoads.h"
#include "KeyboardWhereLeftFixture.h"

#include "platform/CellEditor.h"
#include "platform/TabControl.h"

#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <functional>

namespace {

class KeyboardLeftOrClicked : public KeyboardWhereLeft {
protected:
    static QWidget* focus() { return QApplication::focusWidget(); }
    static std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }
    static QLineEdit* focusedBox() { return qobject_cast<QLineEdit*>(focus()); }

    // The problem opened as it was first written: a save on the way wrote the file over.
    void openAfresh()
    {
        writeAll(path, writeCti(acetateInMedium()));
        open(path);
    }

    // A kind clicked on the variation page, as the user clicks its button's mark.
    void chooseKind(int component, int kind)
    {
        showTab(1);
        QRadioButton* button = input->Comp[std::size_t(component)][std::size_t(kind - 1)];
        QStyleOptionButton option;
        option.initFrom(button);
        clickAt(button, button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button).center());
        QApplication::processEvents();
    }

    // Ac- from a burette at constant volume additions, "25" typed into V0: the concentrations'
    // page with V0 and the Step box.
    void aceticFromABurette()
    {
        chooseKind(1, 5);
        showTab(2);
        typeIntoBox(box("V0"), QStringLiteral("25"));
    }

    // The File menu opened from the menu bar by a click and closed by Escape.
    void fileMenuClosedByEscape()
    {
        auto* bar = main->findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
        QAction* file = bar->actions().value(0);
        ASSERT_TRUE(file && file->menu());
        clickFromWindowSystem(bar, QPointF(bar->actionGeometry(file).center()));
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(qobject_cast<QMenu*>(popup)) << "no menu opened";
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        deliverFromWindowSystem(popup, escape);
        QApplication::processEvents();
        ASSERT_FALSE(QApplication::activePopupWidget());
    }

    void saveAs(const QString& answer)
    {
        dialogs.answers.enqueue(answer);
        main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
        QApplication::processEvents();
    }

    // How the user clicks the cell an editor stands on.
    enum class Click {
        OnTheEditor,        // where the editor stands: the editor takes the press
        MovedBeforeRelease, // the same, the pointer moving 8 pixels before the release
        OnTheGridLine,      // on the grid line the editor leaves in sight: the grid takes it
    };
    static const char* nameOf(Click how)
    {
        static const char* const names[] = {"a click on the editor",
                                            "a click on the editor, the pointer moving 8 px before the release",
                                            "a click on the cell's grid line beside the editor"};
        return names[int(how)];
    }
    static void clickTheCell(Click how, platform::FlexGrid* grid, int row, int col)
    {
        if (how == Click::OnTheEditor) {
            clickCellOnTop(grid, row, col);
        } else if (how == Click::OnTheGridLine) {
            const platform::CellEditor* editor = grid->cellEditor();
            ASSERT_TRUE(editor && editor->holds(row, col));
            const std::optional<QPoint> beside = besideTheEditor(grid, editor->editor(), row, col);
            ASSERT_TRUE(beside) << "the editor covers its whole cell";
            clickFromWindowSystem(grid->viewport(), QPointF(*beside));
        } else {
            clickCellOnTop(grid, row, col, QPoint(8, 0));
        }
        QApplication::processEvents();
    }

    // The text of a cell's editor after a click on that cell where the editor stands, then
    // `typed` and Enter.
    QString clickTypeAndEnter(platform::FlexGrid* grid, int row, int col, const QString& typed,
                              Click how = Click::OnTheEditor)
    {
        clickTheCell(how, grid, row, col);
        QLineEdit* editor = focusedBox();
        EXPECT_TRUE(editor && platform::CellEditor::of(editor) && platform::CellEditor::of(editor)->holds(row, col))
            << "the keys are on " << nameOf(focus());
        if (editor)
            EXPECT_EQ(editor->selectedText().toStdString(), editor->text().toStdString())
                << "the click did not leave the cell's whole text selected";
        typeHere(typed);
        pressHere(Qt::Key_Return);
        return grid->textMatrix(row, col);
    }
};

// V0 given the keys by Shift+Tab from "Step" ("25" all selected), by Tab, or by a click and
// Shift+Left ("5" selected); then another page and back (by the tabs or by Ctrl+PgUp and
// Ctrl+PgDn), another window and back, a pop-up menu closed, a save: "7" replaces what was
// selected (the tab strip's click handed the keys back to V0 with its cursor at the start and
// nothing selected, and "7" made "725").
TEST_F(KeyboardLeftOrClicked, ABoxComesBackWithItsSelectionOnEveryRoad)
{
    using keyboard_roads::Road;
    struct Start {
        const char* name;
        std::function<void(QLineEdit* v0, QLineEdit* step)> reach;
        const char* after; // V0 once "7" is typed
    };
    const Start starts[] = {
        {"Shift+Tab from Step",
         [](QLineEdit*, QLineEdit* step) {
             clickFromWindowSystem(step, step->rect().center());
             pressShiftTab();
         },
         "7"},
        {"Tab",
         [](QLineEdit*, QLineEdit* step) {
             clickFromWindowSystem(step, step->rect().center());
             pressShiftTab();
             pressShiftTab();
             pressKey(Qt::Key_Tab);
         },
         "7"},
        {"a click and Shift+Left",
         [](QLineEdit* v0, QLineEdit*) {
             clickFromWindowSystem(v0, v0->rect().center());
             pressHere(Qt::Key_End);
             pressHere(Qt::Key_Left, Qt::ShiftModifier);
         },
         "27"},
    };
    struct Way {
        const char* name;
        std::function<void()> go;
    };
    const auto road = [this](Road r) { return [this, r] { ASSERT_TRUE(keyboard_roads::run(r, main.get(), 0)); }; };
    const Way ways[] = {
        {"another page's tab and back", road(Road::PagesByClicksThereAndBack)},
        {"Ctrl+PgUp, Ctrl+PgDn", road(Road::PagesByKeysThereAndBack)},
        {"a calculator opened and closed", road(Road::CalculatorOpenedAndClosed)},
        {"Preferences cancelled", road(Road::PreferencesCancelled)},
        {"the area's next window and back", road(Road::AreaSwitchThereAndBack)},
        {"minimised and restored", road(Road::MinimisedAndRestored)},
        {"a calculator, then the title bar", road(Road::TitleBarAfterAnother)},
        {"the File menu closed by Escape", [this] { fileMenuClosedByEscape(); }},
        {"Ctrl+S", [] { pressHere(Qt::Key_S, Qt::ControlModifier); }},
        {"Save As cancelled", [this] { saveAs(QString()); }},
    };
    for (const Way& way : ways) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::string(start.name) + ", " + way.name);
            openAfresh();
            aceticFromABurette();
            QLineEdit* v0 = box("V0");
            QLineEdit* step = box("Vt");
            ASSERT_TRUE(v0 && step);
            start.reach(v0, step);
            QApplication::processEvents();
            ASSERT_EQ(focus(), v0) << "the keys are on " << nameOf(focus());
            const keyboard_roads::Left left = keyboard_roads::left();
            ASSERT_GE(left.selectionStart, 0) << "nothing selected in V0";
            way.go();
            const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, u'7');
            EXPECT_FALSE(fault) << *fault;
            EXPECT_EQ(v0->text().toStdString(), start.after);
        }
    }
}

// The Enter walk (a Tc typed, Enter; OH-'s log B typed, Enter), Tab (from OH-'s name to its log
// B) or the program (row 1's name after Open) puts the editor on a cell, its value selected, and
// a save or another page and back gives it back so, still the program's; a click on that cell is
// the user's click on the cell, where the editor stands, also where the pointer moves a little
// before the release, and on the grid line the editor leaves in sight: the value stays selected
// and what is typed replaces it (the click on the walk's editor put the cursor there, and "15"
// over 10 made 1015, "5" over HAc's 4.757 made 4.7557; the move ended the selection, "15" made
// 1015; the grid line's click left the cursor at the start, nothing selected).
TEST_F(KeyboardLeftOrClicked, AClickOnTheCellAnEditorWasPutOnReplacesItsValue)
{
    struct Case {
        const char* name;
        std::function<void()> put; // the editor put on the cell below
        const char* grid;
        int row, col;
        const char* typed;
    };
    const Case cases[] = {
        {"H+'s Tc typed, Enter: Ac-'s Tc",
         [this] {
             chooseKind(0, 2);
             showTab(2);
             typeIntoCell(input->ConcMSFlex, 1, 1, QStringLiteral("20"));
             pressHere(Qt::Key_Return);
         },
         "ConcMSFlex", 1, 2, "15"},
        {"OH-'s log B typed, Enter: HAc's log B",
         [this] {
             typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-14"));
             pressHere(Qt::Key_Return);
         },
         "Chem_MX_Grid", 5, 2, "5"},
        {"OH-'s log B typed, Enter, Ctrl+S: HAc's log B given back",
         [this] {
             typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-14"));
             pressHere(Qt::Key_Return);
             pressHere(Qt::Key_S, Qt::ControlModifier);
         },
         "Chem_MX_Grid", 5, 2, "5"},
        {"OH-'s log B typed, Enter, another page and back: HAc's log B given back",
         [this] {
             typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-14"));
             pressHere(Qt::Key_Return);
             showTab(2);
             showTab(0);
         },
         "Chem_MX_Grid", 5, 2, "5"},
        {"OH-'s name, Tab: its log B",
         [this] {
             clickCellFromWindowSystem(input->Chem_MX_Grid, 4, 1);
             QApplication::processEvents();
             pressKey(Qt::Key_Tab);
         },
         "Chem_MX_Grid", 4, 2, "-13"},
        {"Open: row 1's name", [] {}, "Chem_MX_Grid", 2, 1, "Na+"},
    };
    for (const Click how : {Click::OnTheEditor, Click::MovedBeforeRelease, Click::OnTheGridLine})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(how));
            openAfresh();
            c.put();
            QApplication::processEvents();
            auto* grid = find<platform::FlexGrid>(c.grid);
            QLineEdit* editor = focusedBox();
            const platform::CellEditor* cell = platform::CellEditor::of(editor);
            ASSERT_TRUE(cell && cell->grid() == grid && cell->holds(c.row, c.col))
                << "the keys are on " << nameOf(focus());
            ASSERT_EQ(editor->selectedText(), editor->text());
            EXPECT_EQ(clickTypeAndEnter(grid, c.row, c.col, QString::fromLatin1(c.typed), how).toStdString(), c.typed);
        }
}

// In an editor the user opened by a click on its cell, or has typed in (also given back after a
// save), a press places the cursor as in any text box, and what is typed goes in there; in the
// walk's editor too, from the second press on (the first is the click on the cell, on the editor
// or on the grid line it leaves in sight). An editor that a click on the cell already current
// opens, at the click's release, is the user's as much (a value pasted into H+'s point 2, a
// click on it, a press at the end, "5": -4.255; it was taken for the program's, and the press
// selected the whole value: 5).
TEST_F(KeyboardLeftOrClicked, APressInAnEditorTheUserOpenedPlacesTheCursor)
{
    struct Case {
        const char* name;
        std::function<void()> open; // the editor on the cell below, the user's own
        const char* grid;
        int row, col;
        const char* after; // "9" typed after a press at the end of the text
    };
    const auto walkedToHAc = [this] {
        typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-14"));
        pressHere(Qt::Key_Return);
    };
    const Case cases[] = {
        {"opened by a click", [this] { clickCellOnTop(input->Chem_MX_Grid, 5, 2); }, "Chem_MX_Grid", 5, 2, "4.7579"},
        {"typed in after the walk",
         [&] {
             walkedToHAc();
             typeHere(QStringLiteral("4.7"));
         },
         "Chem_MX_Grid", 5, 2, "4.79"},
        {"typed in after the walk, then saved (given back)",
         [&] {
             walkedToHAc();
             typeHere(QStringLiteral("4.7"));
             pressHere(Qt::Key_S, Qt::ControlModifier);
         },
         "Chem_MX_Grid", 5, 2, "4.79"},
        {"the walk's, clicked once",
         [&] {
             walkedToHAc();
             clickCellOnTop(input->Chem_MX_Grid, 5, 2);
         },
         "Chem_MX_Grid", 5, 2, "4.7579"},
        {"the walk's, its cell's grid line clicked once",
         [&] {
             walkedToHAc();
             clickTheCell(Click::OnTheGridLine, input->Chem_MX_Grid, 5, 2);
         },
         "Chem_MX_Grid", 5, 2, "4.7579"},
        {"the walk's on Ac-'s Tc, its cell's grid line clicked once",
         [this] {
             chooseKind(0, 2);
             showTab(2);
             typeIntoCell(input->ConcMSFlex, 1, 1, QStringLiteral("20"));
             pressHere(Qt::Key_Return);
             clickTheCell(Click::OnTheGridLine, input->ConcMSFlex, 1, 2);
         },
         "ConcMSFlex", 1, 2, "109"},
        {"opened at the release of a click on the cell already current, a value pasted there",
         [this] {
             ASSERT_NO_FATAL_FAILURE(pastedIntoIrregularPoint2());
             clickCellOnTop(input->ConcIrMSFlex, 1, 2);
         },
         "ConcIrMSFlex", 1, 2, "-4.259"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openAfresh();
        c.open();
        if (HasFatalFailure())
            return;
        QApplication::processEvents();
        auto* grid = find<platform::FlexGrid>(c.grid);
        QLineEdit* editor = focusedBox();
        const platform::CellEditor* cell = platform::CellEditor::of(editor);
        ASSERT_TRUE(cell && cell->grid() == grid && cell->holds(c.row, c.col)) << "the keys are on " << nameOf(focus());
        // A press past the end of the text: the cursor at its end, nothing selected.
        clickFromWindowSystem(editor, QPointF(editor->width() - 3, editor->height() / 2.0));
        QApplication::processEvents();
        EXPECT_FALSE(editor->hasSelectedText()) << editor->selectedText().toStdString();
        EXPECT_EQ(editor->cursorPosition(), editor->text().size());
        typeHere(QStringLiteral("9"));
        EXPECT_EQ(editor->text().toStdString(), c.after);
        pressHere(Qt::Key_Return);
        EXPECT_EQ(grid->textMatrix(c.row, c.col).toStdString(), c.after);
    }
}

// The variation page reached by a click on its tab or by Ctrl+PgDn from the matrix: the keys
// are on component 1's chosen kind (H+: 10), and Right chooses the kind after it, Left the one
// before (the keys went to its option "1": Right made H+ kind 2, Left kind 11).
TEST_F(KeyboardLeftOrClicked, TheKeysReachAGroupOfOptionsOnItsChosenOption)
{
    struct Road {
        const char* name;
        std::function<void()> go;
    };
    const Road roads[] = {
        {"its tab clicked",
         [this] {
             clickFromWindowSystem(input->InputTab, QPointF(input->InputTab->tabRect(1).center()));
             QApplication::processEvents();
         }},
        {"Ctrl+PgDn", [] { pressHere(Qt::Key_PageDown, Qt::ControlModifier); }},
    };
    for (const Road& road : roads)
        for (const auto& [key, kind] : {std::pair{Qt::Key_Right, 11}, std::pair{Qt::Key_Left, 9}}) {
            SCOPED_TRACE(std::string(road.name) + (key == Qt::Key_Right ? ", Right" : ", Left"));
            openAfresh();
            ASSERT_EQ(VarOption(0), 10);
            road.go();
            ASSERT_EQ(input->InputTab->currentIndex(), 1);
            EXPECT_EQ(focus(), input->Comp[0][9]) << "the keys are on " << nameOf(focus());
            pressHere(key);
            EXPECT_EQ(VarOption(0), kind);
            EXPECT_TRUE(input->Comp[0][std::size_t(kind - 1)]->isChecked());
            EXPECT_EQ(focus(), input->Comp[0][std::size_t(kind - 1)]) << "the keys are on " << nameOf(focus());
        }
}

} // namespace
