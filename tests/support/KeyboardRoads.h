#pragma once
// The roads by which the keys leave a window and come back to it without the user moving them
// there: another window opened and closed, Preferences answered, Help, a pop-up menu closed by
// Escape, the area's switch there and back (Ctrl+Tab's), the pages by keys or by clicks on their
// tabs there and back, a minimise and restore, the window made active again by its title bar or by a click on its blank
// body. After each, one character typed must land at the cursor of the control the user left
// (or, on a grid, open its current cell's editor with it), and nothing else may change: the
// random tests of the editors run these roads and check with typeOneWhereLeft(). The roads on
// which the program itself hides the input window and shows it again (ProgramRoad) follow.
#include "GridMouse.h"
#include "Keyboard.h"
#include "WindowSwitch.h"

#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/TabControl.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include <optional>
#include <string>

namespace keyboard_roads {

enum class Road {
    CalculatorOpenedAndClosed, // a calculator from the Tutorials menu, closed by its frame's close box
    PreferencesCancelled,      // File > Preferences, Cancel
    PreferencesOk,             // File > Preferences, OK
    HelpOpenedAndClosed,       // Help (F1), closed by its frame's close box
    PopupClosedByEscape,       // the grid's menu from the keyboard (Shift+F10), Escape
    AreaSwitchThereAndBack,    // the area's next window and the one before it (Ctrl+Tab's road)
    PagesByKeysThereAndBack,   // Ctrl+PgUp, Ctrl+PgDn (from the first page the other way)
    MinimisedAndRestored,      // the frame minimised, restored by its button, its title bar clicked
    TitleBarAfterAnother,      // a calculator, then the window's title bar
    BlankBodyAfterAnother,     // a calculator, then a click on a blank part of the window
    PagesByClicksThereAndBack, // a click on another page's tab, then on the tab of the page left
};
inline constexpr int kRoadCount = 11;

inline const char* name(Road road)
{
    static const char* const names[kRoadCount] = {
        "a calculator opened and closed", "Preferences cancelled", "Preferences OK", "Help opened and closed",
        "the grid's menu closed by Escape", "the area's next window and back", "Ctrl+PgUp, Ctrl+PgDn",
        "minimised and restored", "a calculator, then the title bar", "a calculator, then a blank part of the window",
        "another page's tab clicked, then the page left's"};
    return names[int(road)];
}

// Where the user left the keys: the control, and a box's text, cursor and selection.
struct Left {
    QPointer<QWidget> control;
    QPointer<QWidget> window; // the program's window that holds it
    QString text;
    int cursor = 0, selectionStart = -1, selectionLength = 0;
    // A grid's editor: its grid and cell.
    QPointer<platform::FlexGrid> grid;
    int row = -1, col = -1;
};

// The box a control types into: a text box, or a list's own field.
inline QLineEdit* fieldOf(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box;
    auto* list = qobject_cast<QComboBox*>(control);
    return list ? list->lineEdit() : nullptr;
}

inline Left left()
{
    Left l;
    l.control = QApplication::focusWidget();
    l.window = programWindowOf(l.control);
    if (auto* box = fieldOf(l.control)) {
        // As the user sees it: painted, a box just given the keys shows the start of its text.
        if (box->isVisible())
            box->repaint();
        l.text = box->text();
        l.cursor = box->cursorPosition();
        l.selectionStart = box->hasSelectedText() ? box->selectionStart() : -1;
        l.selectionLength = int(box->selectedText().size());
        if (const platform::CellEditor* editor = platform::CellEditor::of(box); editor && editor->isOpen()) {
            l.grid = editor->grid();
            l.row = editor->row();
            l.col = editor->col();
        }
    }
    return l;
}

namespace detail {

inline QAction* action(QWidget* mainWindow, const char* name)
{
    auto* a = mainWindow->findChild<QAction*>(QLatin1String(name));
    return a && a->isEnabled() ? a : nullptr;
}

inline bool trigger(QWidget* mainWindow, const char* name)
{
    QAction* a = action(mainWindow, name);
    if (!a)
        return false;
    a->trigger();
    QApplication::processEvents();
    return true;
}

inline void closeFrameOf(QWidget* window)
{
    if (QMdiSubWindow* frame = window ? frameOf(window) : nullptr) {
        frame->close();
        QApplication::processEvents();
    }
}

inline void pressOnPopup(int key)
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    deliverFromWindowSystem(popup, press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    deliverFromWindowSystem(popup, release);
    QApplication::processEvents();
}

inline QPushButton* button(QWidget* window, const char* name)
{
    auto* b = window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    return b && b->isVisible() ? b : nullptr;
}

// A point of the window where nothing but the window (or a page, a frame) lies, or nothing.
inline std::optional<QPoint> blankPoint(QWidget* window)
{
    for (int y = window->height() - 4; y > 4; y -= 9)
        for (int x = window->width() - 4; x > 4; x -= 9) {
            QWidget* at = window->childAt(x, y);
            if (!at || (at->focusPolicy() == Qt::NoFocus && !qobject_cast<platform::TabControl*>(at)
                        && !qobject_cast<platform::TabControl*>(at->parentWidget())
                        && at->metaObject()->className() == QByteArray("QWidget")))
                return QPoint(x, y);
        }
    return std::nullopt;
}

// A point of a page, in its lower right part, where none of its controls lies, or nothing: most
// of what a user sees blank in a window is a page.
inline std::optional<QPoint> blankPointOfPage(const QWidget* page)
{
    for (int y = page->height() / 2; y < page->height() - 4; y += 7)
        for (int x = page->width() - 10; x > page->width() / 2; x -= 7)
            if (!page->childAt(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

} // namespace detail

// Runs the road from where the keys are (`calculator`: which of the three calculators the road
// passes through); false where it does not apply there, with nothing done.
inline bool run(Road road, QWidget* mainWindow, int calculator = 0)
{
    const Left from = left();
    QWidget* window = from.window;
    if (!window)
        return false;
    QMdiSubWindow* frame = frameOf(window);
    static const char* const calculators[] = {"AcidBaseTutorMenu", "AcidBaseGasTutorMenu", "BufferTutorMenu"};
    const char* calculatorItem = calculators[calculator % 3];
    switch (road) {
    case Road::CalculatorOpenedAndClosed: {
        if (!detail::trigger(mainWindow, calculatorItem))
            return false;
        QWidget* opened = programWindowOf(QApplication::focusWidget());
        if (opened == window)
            return true;
        detail::closeFrameOf(opened);
        return true;
    }
    case Road::PreferencesCancelled:
    case Road::PreferencesOk: {
        if (!detail::trigger(mainWindow, "MainPref"))
            return false;
        QWidget* preferences = programWindowOf(QApplication::focusWidget());
        QPushButton* answer =
            detail::button(preferences, road == Road::PreferencesOk ? "PrefOK" : "PrefCancel");
        if (!answer) {
            detail::closeFrameOf(preferences);
            return true;
        }
        clickFromWindowSystem(answer, answer->rect().center());
        QApplication::processEvents();
        return true;
    }
    case Road::HelpOpenedAndClosed: {
        if (!detail::trigger(mainWindow, "Hlp_HowToStart"))
            return false;
        QWidget* help = programWindowOf(QApplication::focusWidget());
        if (help && help != window)
            detail::closeFrameOf(help);
        else if (QWidget* shown = mainWindow->findChild<QWidget*>(QStringLiteral("HelpOnMx")))
            detail::closeFrameOf(shown);
        return true;
    }
    case Road::PopupClosedByEscape: {
        if (!from.grid && !qobject_cast<platform::FlexGrid*>(from.control.data()))
            return false;
        pressWhereFocused(Qt::Key_F10, Qt::ShiftModifier);
        QApplication::processEvents();
        if (!qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            return true; // no menu on that grid: the key did nothing
        detail::pressOnPopup(Qt::Key_Escape);
        return true;
    }
    case Road::AreaSwitchThereAndBack: {
        QMdiArea* area = frame ? frame->mdiArea() : nullptr;
        if (!area || area->subWindowList().size() < 2)
            return false;
        area->activateNextSubWindow();
        QApplication::processEvents();
        area->activatePreviousSubWindow();
        QApplication::processEvents();
        if (area->activeSubWindow() != frame) {
            area->setActiveSubWindow(frame);
            QApplication::processEvents();
        }
        return true;
    }
    case Road::PagesByKeysThereAndBack: {
        auto* tabs = qobject_cast<platform::TabControl*>(window->findChild<platform::TabControl*>());
        if (!tabs || !tabs->isVisible() || !tabs->isAncestorOf(from.control))
            return false;
        // Away to the page before, back with the page after (from the first page the other way)
        // until the page left shows again: a page shown may enable others on the way.
        const int page = tabs->currentIndex();
        const bool first = page == 0;
        pressWhereFocused(first ? Qt::Key_PageDown : Qt::Key_PageUp, Qt::ControlModifier);
        QApplication::processEvents();
        for (int i = 0; i < tabs->count() && tabs->currentIndex() != page && QApplication::focusWidget(); ++i) {
            pressWhereFocused(first ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::ControlModifier);
            QApplication::processEvents();
        }
        return true;
    }
    case Road::PagesByClicksThereAndBack: {
        // Clicked as the window system delivers a press on a strip that takes no focus itself:
        // the window's frame takes it first and hands it back, before the page changes.
        auto* tabs = qobject_cast<platform::TabControl*>(window->findChild<platform::TabControl*>());
        if (!tabs || !tabs->isVisible() || !tabs->isAncestorOf(from.control))
            return false;
        const int page = tabs->currentIndex();
        int other = -1;
        for (int i = 0; i < tabs->count() && other < 0; ++i)
            if (i != page && tabs->isTabEnabled(i))
                other = i;
        if (other < 0)
            return false;
        for (const int tab : {other, page}) {
            clickFromWindowSystem(tabs, QPointF(tabs->tabRect(tab).center()));
            QApplication::processEvents();
        }
        return true;
    }
    case Road::MinimisedAndRestored: {
        if (!frame)
            return false;
        frame->showMinimized();
        QApplication::processEvents();
        // Restored by its button, whose press makes the minimised frame active first.
        clickTitleBar(frame);
        frame->showNormal();
        QApplication::processEvents();
        // On its caption: the title bar's buttons are elsewhere, whatever its width.
        clickTitleBar(frame);
        return true;
    }
    case Road::TitleBarAfterAnother:
    case Road::BlankBodyAfterAnother: {
        const std::optional<QPoint> blank =
            road == Road::BlankBodyAfterAnother ? detail::blankPoint(window) : std::nullopt;
        if (road == Road::BlankBodyAfterAnother && !blank)
            return false;
        if (!chooseCalculator(mainWindow, calculator, window))
            return false;
        if (road == Road::TitleBarAfterAnother)
            return clickTitleBar(window);
        clickFromWindowSystem(window, QPointF(*blank));
        QApplication::processEvents();
        return true;
    }
    }
    return false;
}

// `ch` typed as the user types it after a road: a fault where the keys are not on the control
// left (a grid's editor: an editor over the same cell), or, in a box, the character did not go
// in at the cursor the user left, over the selection; in a list of fixed entries, its field is
// not as left, or a character that begins no entry changed it.
// The input window's counts (the number of points, of groups) hold at most 700: a key that
// would take one past it leaves the limit, as the window's own rule writes it.
inline bool countAtItsLimit(const QLineEdit* box, const QString& typed)
{
    constexpr int kMostPoints = 700;
    bool number = false;
    const int n = typed.toInt(&number);
    return (box->objectName() == QLatin1String("NoPoints") || box->objectName() == QLatin1String("NoGroups")) && number
        && n > kMostPoints && box->text() == QString::number(kMostPoints);
}

inline std::optional<std::string> typeOneWhereLeft(const Left& l, QChar ch)
{
    QWidget* now = QApplication::focusWidget();
    const auto nameOf = [](const QWidget* w) { return w ? w->objectName().toStdString() : std::string("nothing"); };
    if (!l.control)
        return std::nullopt;
    QLineEdit* box = fieldOf(now);
    if (l.grid) {
        const platform::CellEditor* editor = platform::CellEditor::of(box);
        if (!editor || editor->grid() != l.grid || !editor->holds(l.row, l.col))
            return "the keys are on " + nameOf(now) + ", not in the editor over " + nameOf(l.grid) + "("
                 + std::to_string(l.row) + "," + std::to_string(l.col) + ") where they were left";
    } else if (now != l.control) {
        return "the keys are on " + nameOf(now) + ", not on " + nameOf(l.control) + " where they were left";
    }
    // A list of fixed entries takes no typing: its field comes back as left, and a character
    // that begins none of its entries changes nothing.
    auto* list = box ? qobject_cast<QComboBox*>(box->parentWidget()) : nullptr;
    const bool onlyEntries = list && box->isReadOnly();
    if (!box || (box->isReadOnly() && !onlyEntries))
        return std::nullopt;
    if (box->text() != l.text || box->cursorPosition() != l.cursor
        || (box->hasSelectedText() ? box->selectionStart() : -1) != l.selectionStart)
        return nameOf(box) + " came back holding \"" + box->text().toStdString() + "\" with its cursor at "
             + std::to_string(box->cursorPosition()) + " (selection from "
             + std::to_string(box->hasSelectedText() ? box->selectionStart() : -1) + "), left holding \""
             + l.text.toStdString() + "\" at " + std::to_string(l.cursor) + " (selection from "
             + std::to_string(l.selectionStart) + ")";
    QString expected = l.text;
    if (onlyEntries) {
        for (int i = 0; i < list->count(); ++i)
            if (list->itemText(i).startsWith(ch, Qt::CaseInsensitive))
                return std::nullopt; // a pick, not typing
    } else {
        int at = l.cursor;
        if (l.selectionStart >= 0) {
            at = l.selectionStart;
            expected.remove(at, l.selectionLength);
        }
        expected.insert(at, ch);
    }
    pressWhereFocused(ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
    QApplication::processEvents();
    if (QApplication::focusWidget() == now && box->text() != expected && box->validator() == nullptr
        && !countAtItsLimit(box, expected))
        return "\"" + QString(ch).toStdString() + "\" typed into " + nameOf(box) + " made \"" + box->text().toStdString()
             + "\", not \"" + expected.toStdString() + "\"";
    return std::nullopt;
}

// The roads on which the program itself hides the input window and shows it again, each taken
// from a control of the input window. After the first two the keys are where the user left them,
// on the page they were left on (a sort on the way moves the user's row); after the last, in row
// 1's name.
enum class ProgramRoad {
    SaveFromResultsAfterF9,     // F9, then Ctrl+S or Save As in the results window, View > Chemical Matrix or Ctrl+M
    AddinEnded,                 // Add-ins > Kinomar input, then its Cancel or "Create textfiles for Kinomar input"
    NewOrOpenFromResultsAfterF9 // F9, then Ctrl+N, File > New or File > Open in the results window
};
inline constexpr int kProgramRoadCount = 3;

inline const char* name(ProgramRoad road)
{
    static const char* const names[kProgramRoadCount] = {"F9, a save from the results window, the input window again",
                                                         "the add-in opened and ended",
                                                         "F9, then New or Open from the results window"};
    return names[int(road)];
}

// What a program road came to.
enum class Outcome {
    NotTaken,   // the keys were not in the input window: nothing done
    Refused,    // F9 or the add-in refused with a message, the input window shown again
    BackAsLeft, // the input window shown again, the keys where the user left them
    NewProblem, // a new problem: the keys in row 1's name
};

// Runs the road from where the keys are (`variant` picks the key or the menu, the save or the
// open, the add-in's Cancel or its files made); `file` answers the file dialog it meets (Save As,
// Open, a new problem's first save); the add-in's two files go beside it.
inline Outcome run(ProgramRoad road, QWidget* mainWindow, platform::ScriptedFileDialogs& dialogs, const QString& file,
                   int variant = 0)
{
    QWidget* input = left().window;
    if (!input || input->objectName() != QLatin1String("Input_Data") || !input->isVisible())
        return Outcome::NotTaken;
    const struct Answered {
        platform::ScriptedFileDialogs& dialogs;
        ~Answered() { dialogs.answers.clear(); }
    } answered{dialogs};
    dialogs.answers.enqueue(file);
    if (road == ProgramRoad::AddinEnded) {
        if (!detail::trigger(mainWindow, "Main_Addins_Ductrel"))
            return Outcome::NotTaken;
        const bool create = variant % 2 == 1;
        QPushButton* end = detail::button(mainWindow, create ? "CreateTextFile" : "DuktInput_cancel");
        if (!end)
            return Outcome::Refused; // the checks failed: a message, the input window shown again
        if (create) {
            const QString folder = QFileInfo(file).absolutePath() + u'/';
            dialogs.answers.clear();
            dialogs.answers.enqueue(folder + QStringLiteral("kinomar_matrix.txt"));
            dialogs.answers.enqueue(folder + QStringLiteral("kinomar_constants.txt"));
        }
        clickFromWindowSystem(end, end->rect().center());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return Outcome::BackAsLeft;
    }
    pressWhereFocused(Qt::Key_F9);
    QApplication::processEvents();
    if (input->isVisible())
        return Outcome::Refused;
    if (road == ProgramRoad::SaveFromResultsAfterF9) {
        if (variant % 2 == 0)
            pressWhereFocused(Qt::Key_S, Qt::ControlModifier);
        else
            detail::trigger(mainWindow, "Main_SaveAs_Calculation_cti");
        if (variant / 2 % 2 == 0)
            pressWhereFocused(Qt::Key_M, Qt::ControlModifier);
        else
            detail::trigger(mainWindow, "Main_Win_ChemMx");
        QApplication::processEvents();
        return Outcome::BackAsLeft;
    }
    switch (variant % 3) {
    case 0:
        pressWhereFocused(Qt::Key_N, Qt::ControlModifier);
        break;
    case 1:
        detail::trigger(mainWindow, "Main_New_ChemMx");
        break;
    default:
        detail::trigger(mainWindow, "Main_Open_Calculation_cti");
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the windows New and Open unloaded
    QApplication::processEvents();
    return Outcome::NewProblem;
}

// A fault where the keys are not in the editor over row 1's name, opened as the user opens it
// (its whole text selected), as after New and Open.
inline std::optional<std::string> notInRowOnesName(QWidget* input)
{
    QWidget* now = QApplication::focusWidget();
    auto* box = qobject_cast<QLineEdit*>(now);
    const platform::CellEditor* editor = platform::CellEditor::of(box);
    if (!editor || editor->grid() != input->findChild<platform::FlexGrid*>(QStringLiteral("Chem_MX_Grid"))
        || !editor->holds(2, 1) || !box->isVisible())
        return "the keys are on " + (now ? now->objectName().toStdString() : std::string("nothing"))
             + ", not in the editor over row 1's name";
    if (box->selectedText() != box->text())
        return "row 1's name editor holds \"" + box->text().toStdString() + "\" with \"" + box->selectedText().toStdString()
             + "\" selected, not all of it";
    return std::nullopt;
}

} // namespace keyboard_roads
