// The keys land where the user left them on every road back to a window: another window closed
// (its frame's close box, a dialog's Cancel), minimised, or left by the area's own switch; a
// message box answered and a click on the window's blank page; a pop-up menu closed by Escape;
// the pages changed by keys; F9 and a save made from the results window; a window opened for the
// first time. What is typed after each road goes on at the cursor of the control the user left.
#include "KeyboardRoads.h"
#include "KeyboardWhereLeftFixture.h"
#include "RealMessages.h"
#include "TypedNames.h"
#include "WindowSwitch.h"

#include "platform/CellEditor.h"
#include "platform/TabControl.h"
#include "shell/HelpOnMx.h"
#include "shell/Preferences.h"
#include "tutors/TitrationTutors.h"

#include <QMdiArea>
#include <QMenu>
#include <QComboBox>
#include <QPushButton>

namespace {

class KeyboardEveryRoad : public KeyboardWhereLeft {
protected:
    void TearDown() override
    {
        unload<AcidBaseTutor>();
        unload<Preferences>();
        unload<HelpOnMx>();
        KeyboardWhereLeft::TearDown();
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }

    // HAc's log B typed "4.75": the editor open with its cursor at the end.
    void typeHAcLogB() { typeIntoCell(input->Chem_MX_Grid, 5, 2, QStringLiteral("4.75")); }
    // "7" and Enter: HAc's log B reads 4.757 again where the keys went on in its editor.
    void finishHAcLogB(const char* road)
    {
        typeHere(QStringLiteral("7"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 2).toStdString(), "4.757") << road;
    }
    void cancelPreferences()
    {
        QPushButton* cancel = win<Preferences>().PrefCancel;
        ASSERT_TRUE(cancel && cancel->isVisible());
        clickFromWindowSystem(cancel, cancel->rect().center());
        QApplication::processEvents();
    }
    static void closeByItsFrame(QWidget* window)
    {
        QMdiSubWindow* frame = frameOf(window);
        ASSERT_TRUE(frame);
        frame->close();
        QApplication::processEvents();
    }
    // A key as the window system sends it while a pop-up is open: to the pop-up.
    static void pressOnPopup(int key)
    {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_TRUE(popup) << "no pop-up open";
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        deliverFromWindowSystem(popup, press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        deliverFromWindowSystem(popup, release);
        QApplication::processEvents();
    }
    static void expectEditorAsLeft(const QString& text)
    {
        auto* editor = qobject_cast<QLineEdit*>(focus());
        ASSERT_TRUE(editor && platform::CellEditor::of(editor)) << "the keys are on " << nameOf(focus());
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(editor->cursorPosition(), text.size());
        EXPECT_FALSE(editor->hasSelectedText()) << editor->selectedText().toStdString();
    }
};

} // namespace

// A window closed hands the keys to the window the user came from, on the control left there:
// the titration calculator's box typed in, Preferences opened and cancelled, "0" goes on in the
// box (not into the input window, made earlier); HAc's log B typed, then Preferences cancelled,
// Help or a calculator closed by its frame's close box: "7" goes on in the log B.
TEST_F(KeyboardEveryRoad, AClosedWindowHandsTheKeysToTheWindowTheUserCameFrom)
{
    // The titration calculator, made after the input window.
    choose("AcidBaseTutorMenu");
    AcidBaseTutor& titration = win<AcidBaseTutor>();
    clickFromWindowSystem(titration.B0, titration.B0->rect().center());
    pressHere(Qt::Key_A, Qt::ControlModifier);
    typeHere(QStringLiteral("1"));
    choose("MainPref");
    ASSERT_NO_FATAL_FAILURE(cancelPreferences());
    EXPECT_EQ(focus(), titration.B0) << nameOf(focus());
    typeHere(QStringLiteral("0"));
    EXPECT_EQ(titration.B0->text().toStdString(), "10");
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 2).toStdString(), "4.757");
    closeByItsFrame(&titration);

    const struct {
        const char* name;
        std::function<void()> away; // another window opened and closed again
    } roads[] = {
        {"Preferences cancelled", [&] { choose("MainPref"); cancelPreferences(); }},
        {"Help closed by its frame", [&] { choose("Hlp_HowToStart"); closeByItsFrame(&win<HelpOnMx>()); }},
        {"a calculator closed by its frame", [&] { choose("BufferTutorMenu"); closeByItsFrame(&win<BuffTutor>()); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        typeHAcLogB();
        road.away();
        expectEditorAsLeft(QStringLiteral("4.75"));
        finishHAcLogB(road.name);
    }
}

// The input window minimised and restored (then its title bar clicked, or restored by its button,
// whose press makes the minimised frame active first), and left for another window by the area's
// own switch (the activation Ctrl+Tab makes) and back: the keys go on in the log B typed.
TEST_F(KeyboardEveryRoad, AWindowMinimisedOrSwitchedAwayFromAndBackTakesTheKeysWhereLeft)
{
    choose("BufferTutorMenu");
    choose("Main_Win_ChemMx");
    QMdiSubWindow* frame = frameOf(input);
    QMdiArea* area = frame->mdiArea();
    const struct {
        const char* name;
        std::function<void()> road;
    } roads[] = {
        {"minimised and restored",
         [&] {
             frame->showMinimized();
             QApplication::processEvents();
             EXPECT_FALSE(input->isAncestorOf(focus())) << nameOf(focus());
             // Restored as from its title bar's button, then its title bar clicked.
             frame->showNormal();
             QApplication::processEvents();
             ASSERT_TRUE(clickTitleBar(input));
         }},
        {"minimised, and restored by its button",
         [&] {
             frame->showMinimized();
             QApplication::processEvents();
             // The button's press makes the minimised frame active; its release restores it. A
             // slow hand lets the event loop turn in between: the frame pressed stays active.
             ASSERT_TRUE(clickTitleBar(input));
             for (int i = 0; i < 3; ++i)
                 QApplication::processEvents();
             EXPECT_EQ(area->activeSubWindow(), frame) << "the press's activation was handed back";
             frame->showNormal();
             QApplication::processEvents();
             EXPECT_EQ(area->activeSubWindow(), frame);
         }},
        {"the area's next window and back",
         [&] {
             area->activateNextSubWindow();
             QApplication::processEvents();
             ASSERT_NE(area->activeSubWindow(), frame);
             area->setActiveSubWindow(frame);
             QApplication::processEvents();
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        typeHAcLogB();
        r.road();
        expectEditorAsLeft(QStringLiteral("4.75"));
        finishHAcLogB(r.name);
    }
}

// After F9, a measured value typed, the comma refused by the program's real message box,
// answered, the value typed on; a click on the page's blank part beside the grids, Ctrl+A and
// "1": the keys act on the measured value's editor, never on another box of the page (the fit's
// weight).
TEST_F(KeyboardEveryRoad, AClickOnTheBlankPageAfterAMessageLeavesTheKeysInTheEditor)
{
    open(writeProblem(QStringLiteral("stepped.cti")));
    showTab(5);
    // F9 with the keyboard in the window, which the calculation hides, and the window back.
    clickCellFromWindowSystem(input->OptDataMSFlex, 3, 1);
    pressHere(Qt::Key_F9);
    choose("Main_Win_ChemMx");
    ASSERT_EQ(input->currentTab(), 5);
    platform::FlexGrid* data = input->OptDataMSFlex;
    const QString weight = input->OptWeight_txt->text();
    typeIntoCell(data, 2, 1, QStringLiteral("4"));
    {
        RealMessages boxes;
        typed_names::pressAndRelease(',', QStringLiteral(","));
        QApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1);
    }
    // The comma's message gives the keys back to the editor, after its text.
    typeHere(QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), input->OptDataText);
    EXPECT_EQ(input->OptDataText->text().toStdString(), "45");
    QWidget* page = input->InputTab->widget(5);
    QPoint blank;
    for (int y = page->height() - 5; y > 0 && blank.isNull(); y -= 7)
        for (int x = page->width() - 5; x > 0; x -= 7)
            if (!page->childAt(x, y)) {
                blank = QPoint(x, y);
                break;
            }
    ASSERT_FALSE(blank.isNull()) << "no blank part on the page";
    clickFromWindowSystem(page, blank);
    QApplication::processEvents();
    pressHere(Qt::Key_A, Qt::ControlModifier);
    typeHere(QStringLiteral("1"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(data->textMatrix(2, 1).toStdString(), "1");
    EXPECT_EQ(input->OptWeight_txt->text(), weight);
}

// OH-'s log B typed, the matrix's row menu opened from the keyboard or by a right click on the
// row number, and closed by Escape: the editor is back as it was left, and "7" goes on in it.
TEST_F(KeyboardEveryRoad, APopupMenuClosedByEscapeGivesTheEditorBackAsItWasLeft)
{
    const struct {
        const char* name;
        std::function<void()> open;
    } roads[] = {
        {"Shift+F10", [&] { pressHere(Qt::Key_F10, Qt::ShiftModifier); }},
        {"the menu key", [&] { pressHere(Qt::Key_Menu); }},
        {"a right click on the row number",
         [&] {
             clickCell(input->Chem_MX_Grid, 4, 0, Qt::RightButton);
             QApplication::processEvents();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        open(path);
        typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-13.99"));
        road.open();
        ASSERT_TRUE(qobject_cast<QMenu*>(QApplication::activePopupWidget())) << "no menu";
        pressOnPopup(Qt::Key_Escape);
        ASSERT_FALSE(QApplication::activePopupWidget());
        expectEditorAsLeft(QStringLiteral("-13.99"));
        typeHere(QStringLiteral("7"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(4, 2).toStdString(), "-13.997");
    }
}

// Ctrl+PgUp and Ctrl+PgDn move between the pages; the keys go to the control left on the page
// shown (or its first control), never to the strip: a Tc typed "10" goes on as "100", the cation
// box typed "1" as "017".
TEST_F(KeyboardEveryRoad, ThePagesByKeysGiveTheKeysToTheControlLeftOnThePageShown)
{
    showTab(2);
    typeIntoCell(input->ConcMSFlex, 1, 2, QStringLiteral("10"));
    pressHere(Qt::Key_PageUp, Qt::ControlModifier);
    ASSERT_EQ(input->currentTab(), 1);
    QWidget* f = focus();
    EXPECT_TRUE(f && input->InputTab->widget(1)->isAncestorOf(f)) << "on page 1 the keys are on " << nameOf(f);
    pressHere(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(input->currentTab(), 2);
    expectEditorAsLeft(QStringLiteral("10"));
    typeHere(QStringLiteral("0"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 2).toStdString(), "100");

    showTab(4);
    QLineEdit* cation = box("CatConc");
    typeIntoBox(cation, QStringLiteral("1"));
    pressHere(Qt::Key_PageUp, Qt::ControlModifier);
    pressHere(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(input->currentTab(), 4);
    EXPECT_EQ(focus(), cation) << nameOf(focus());
    typeHere(QStringLiteral("7"));
    EXPECT_EQ(cation->text().toStdString(), "017");
}

// A Tc typed, F9 carried out, Ctrl+S pressed in the results window (the save goes through the
// matrix tab), the input window chosen again: it shows the page the user left, the keys in the
// Tc's editor as it was left.
TEST_F(KeyboardEveryRoad, F9AndASaveFromTheResultsWindowLeaveThePageAndTheCellAsLeft)
{
    showTab(2);
    typeIntoCell(input->ConcMSFlex, 1, 2, QStringLiteral("10"));
    calculate();
    ASSERT_TRUE(win<UserCalcRes>().isAncestorOf(focus())) << nameOf(focus());
    pressHere(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    choose("Main_Win_ChemMx");
    EXPECT_EQ(input->currentTab(), 2);
    expectEditorAsLeft(QStringLiteral("10"));
    typeHere(QStringLiteral("0"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 2).toStdString(), "100");
}

// A window opened for the first time takes the keys on its first control in tab order, not on
// the window itself, where the first key would be lost.
TEST_F(KeyboardEveryRoad, AWindowOpenedForTheFirstTimeTakesTheKeysOnItsFirstControl)
{
    for (const char* item : {"AcidBaseTutorMenu", "AcidBaseGasTutorMenu", "BufferTutorMenu"}) {
        SCOPED_TRACE(item);
        choose(item);
        QWidget* window = programWindowOf(focus());
        ASSERT_TRUE(window) << nameOf(focus());
        EXPECT_NE(focus(), window);
        EXPECT_TRUE(focus()->focusPolicy() & Qt::TabFocus) << nameOf(focus());
        closeByItsFrame(window);
    }
}

// Every road back to a window, from HAc's log B typed, from HAc's log B as its editor opens
// (its whole text selected) and from the cation box typed: one key typed after it lands at the
// cursor the user left, in the control the user left, over the selection left. (A click on a
// tab of the input window reaches its frame first, which hands the keys back to the editor with
// its selection dropped by the way: the editor then came back with nothing selected.)
TEST_F(KeyboardEveryRoad, EveryRoadBackLeavesTheNextKeyAtTheCursorLeft)
{
    using keyboard_roads::Road;
    enum Start { LogBTyped, LogBOpened, CationBox };
    for (int r = 0; r < keyboard_roads::kRoadCount; ++r) {
        const Road road = Road(r);
        for (const Start start : {LogBTyped, LogBOpened, CationBox}) {
            if (start == CationBox && road == Road::PopupClosedByEscape)
                continue; // a box has no grid's menu
            SCOPED_TRACE(std::string(keyboard_roads::name(road))
                         + (start == CationBox ? ", cation box" : start == LogBOpened ? ", log B opened" : ", log B"));
            open(path);
            QLineEdit* cation = nullptr;
            if (start == CationBox) {
                showTab(4);
                cation = this->box("CatConc");
                typeIntoBox(cation, QStringLiteral("1"));
            } else if (start == LogBOpened) {
                clickCellFromWindowSystem(input->Chem_MX_Grid, 5, 2);
                QApplication::processEvents();
                ASSERT_EQ(qobject_cast<QLineEdit*>(focus())->selectedText().toStdString(), "4.757");
            } else {
                typeHAcLogB();
            }
            const keyboard_roads::Left left = keyboard_roads::left();
            ASSERT_TRUE(keyboard_roads::run(road, main.get(), r)) << "the road does not apply";
            const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, u'7');
            EXPECT_FALSE(fault) << *fault;
            if (start == CationBox) {
                EXPECT_EQ(cation->text().toStdString(), "017");
                continue;
            }
            pressHere(Qt::Key_Return);
            EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 2).toStdString(), start == LogBOpened ? "7" : "4.757");
        }
    }
}

// F9 pressed while a calculator has the keys, then the input window chosen from the View menu:
// the keys go to the control the user left there (HAc's log B typed before), not to the window.
TEST_F(KeyboardEveryRoad, F9FromACalculatorThenTheViewMenuGivesTheKeysToTheControlLeft)
{
    typeHAcLogB();
    choose("BufferTutorMenu");
    ASSERT_FALSE(input->isAncestorOf(focus()));
    pressHere(Qt::Key_F9);
    ASSERT_TRUE(win<UserCalcRes>().isVisible()) << messages.texts.join(u'|').toStdString();
    choose("Main_Win_ChemMx");
    QWidget* f = focus();
    ASSERT_TRUE(f && f != input && input->isAncestorOf(f)) << nameOf(f);
    expectEditorAsLeft(QStringLiteral("4.75"));
    finishHAcLogB("F9 from a calculator");
}

// A row's phase or usage list holding the keys, its field's cursor moved by the user, its list
// opened and closed between: every road back gives the list back over its cell, its text and
// cursor as left; "7", which begins none of its entries, changes nothing, and the cell keeps its
// value (Ctrl+PgUp and Ctrl+PgDn go to the pages, never to the list as a pick of another entry).
TEST_F(KeyboardEveryRoad, EveryRoadBackGivesAListBackAsLeft)
{
    using keyboard_roads::Road;
    for (int r = 0; r < keyboard_roads::kRoadCount; ++r) {
        const Road road = Road(r);
        if (road == Road::PopupClosedByEscape)
            continue; // a list has no grid's menu
        for (const int col : {0, 1}) {
            SCOPED_TRACE(std::string(keyboard_roads::name(road)) + (col == 0 ? ", phase" : ", usage"));
            open(path);
            platform::FlexGrid* properties = input->Chem_Properties_Grid;
            const std::string value = properties->textMatrix(5, col).toStdString();
            clickCellFromWindowSystem(properties, 5, col);
            QApplication::processEvents();
            QComboBox* list = col == 0 ? input->GridCombo1 : input->GridCombo2;
            ASSERT_TRUE(list->isVisible());
            QLineEdit* field = list->lineEdit();
            clickFromWindowSystem(field, field->rect().center());
            QApplication::processEvents();
            pressHere(Qt::Key_Home);
            pressHere(Qt::Key_Right);
            pressHere(Qt::Key_F4);
            ASSERT_TRUE(list->view()->isVisible());
            pressOnPopup(Qt::Key_Escape);
            ASSERT_EQ(field->text().toStdString(), value);
            ASSERT_EQ(field->cursorPosition(), 1);
            ASSERT_TRUE(keyboard_roads::run(road, main.get(), r)) << "the road does not apply";
            EXPECT_TRUE(list->isVisible());
            EXPECT_EQ(focus(), list) << nameOf(focus());
            EXPECT_EQ(field->cursorPosition(), 1);
            typeHere(QStringLiteral("7"));
            EXPECT_EQ(field->text().toStdString(), value);
            EXPECT_EQ(properties->textMatrix(5, col).toStdString(), value);
        }
    }
}

// The add-in's window minimised with a mol weight's editor open on its value, all of it selected,
// and restored: the keys Qt hands back to the editor on the way are the window's own, not a move
// of the user's, so the editor comes back as it was left, its whole text selected (the keys went
// to the window's first button as it went down, which took the selection away), and "7" replaces
// the value.
TEST_F(KeyboardEveryRoad, AWindowRestoredGivesTheEditorBackWithItsSelection)
{
    choose("Main_Addins_Ductrel");
    ASSERT_TRUE(isLoaded<DuctrelInput>());
    DuctrelInput& addin = win<DuctrelInput>();
    platform::FlexGrid* weights = addin.Molweightgrid;
    typeIntoCell(weights, 1, 2, QStringLiteral("25"));
    pressHere(Qt::Key_Return);
    clickCellFromWindowSystem(weights, 1, 2);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(focus());
    ASSERT_TRUE(editor && platform::CellEditor::of(editor)) << "the keys are on " << nameOf(focus());
    ASSERT_EQ(editor->selectedText().toStdString(), "25");
    QMdiSubWindow* frame = frameOf(&addin);
    frame->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(addin.isAncestorOf(focus())) << nameOf(focus());
    frame->showNormal();
    QApplication::processEvents();
    ASSERT_EQ(focus(), editor) << nameOf(focus());
    EXPECT_EQ(editor->selectedText().toStdString(), "25");
    typeHere(QStringLiteral("7"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(weights->textMatrix(1, 2).toStdString(), "7");
}
