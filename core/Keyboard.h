#pragma once
// Where the keyboard goes whenever it is not the user who moves it: a window chosen from a menu,
// another window closed or minimised, a dialog's or message's answer, a title bar or blank body
// clicked, Ctrl+Tab, a restore, a pop-up closed by Escape, a page changed by keys, a control
// hidden with the keys. Qt's own choice on those roads never stands on its own.
//
// - Every window remembers the control its keys were left on, and every page of a tab control
//   the control left there. Only the user's moves count (a press, Tab, an access key) and the
//   program's (give()); a tab strip only where the user put the keys on it.
// - When a window becomes active again, or the keys come back to it (placeIn): the control left
//   on; a grid editor the program closed since, opened again over its cell as left
//   (ChildWindow::giveBackCell); a grid whose editor has been opened afresh since, that editor
//   (the press that gave the grid the keys raised a message, and went on to its cell before the
//   window was active again); the control left on the page shown; else the first control in
//   tab order, never a tab strip; in a group of options, its chosen option, from which the
//   arrows move the choice. A box comes back with its text, cursor and selection as left,
//   however it got the keys first (a click, Tab, Shift+Tab): every box the keys leave on such a
//   road keeps a note of how it was left (its page changed by a click on a tab too, which hides
//   it with the keys), until the user presses, types or Tabs in it.
// - The program gives the keys to a control through give(); a command that shows a window names
//   where they go: showAndFocus() for the place it holds, give() for a control of its own. A
//   plain show() leaves it to this home.
// - Three places decide for themselves and hand their choice here through give(): the input
//   window around a save, F9 or the add-in (KeyboardKept, matrix/KeyboardPlace.cpp); a new or
//   opened problem, whose first row's name takes the keys (Input_Data::beginEditing,
//   matrix/MatrixEditors.cpp); and a value refused with a message as Enter or Tab leaves its
//   cell or F9 writes it back, which takes the keys back (Input_Data::valueTaken,
//   conditions/ConcentrationTab.cpp).
//   A click on another cell that leaves a refused value goes on to the clicked cell: the user's
//   click wins (platform/CellEditor.h).
// - A press on the frame or a blank of the window that has the keys leaves them on the control
//   that had them: the frame's own record, kept from when the window was last left, never
//   receives them (its handlers would run: a box that writes the grids back).
class ChildWindow;
class QMdiArea;
class QString;
class QWidget;
namespace platform {
class CellEditor;
}

namespace keyboard {

// Starts following the keyboard into the windows (once; every window asks as it is made).
void follow();
// Follows the activation of the area's windows (set by the main window).
void watchArea(QMdiArea* area);
// Told by a window's frame as it is about to be made active: the focus Qt restores on the way
// is not the user's.
void activating();

// Where the keyboard goes in a window chosen from a menu: the place the window holds for it (a
// grid's editor closed since: opened again over its cell as left), else where placeIn() puts it.
QWidget* placeForChosen(ChildWindow& window);

// The program gives the keyboard to a control of the window: at once where it can be seen, else
// once the window is chosen from a menu again.
void give(ChildWindow& window, QWidget* control);
// The keyboard goes back where the window was left (a command of the window has run).
void giveBack(ChildWindow& window);

// A value of a grid's cell editor refused with a message, in the one order every grid keeps:
// the editor first, then the message, then the keys. The editor is closed keeping the text to give
// back (CellEditor::closeRefused), so that the message's own focus changes write nothing twice.
// The cell takes the keys back where Enter, Tab or F9 left it: the caller gives it back once its
// write-back has returned (Input_Data::valueTaken); a click that left it goes on to the clicked
// control (platform/CellEditor.h). A refused key (a comma) closes nothing: the message is answered
// and this home gives the keys back to the editor, as to any control left with them.
void refuse(platform::CellEditor& editor, const QString& message);
// The control the window's keyboard was left on, or null.
QWidget* leftOn(const ChildWindow& window);
// The window's problem is replaced: the place held for it and the controls it was left on go.
void forget(ChildWindow& window);

// Told by a window as it is shown; a show made while it is chosen from a menu keeps its place.
void shown(ChildWindow& window);
// While one lives, the window is being hidden (closed, minimised); active, it hands the keyboard
// over to the window active before it once hidden, whatever window Qt picked on the way.
class Hiding {
public:
    explicit Hiding(ChildWindow& window);
    ~Hiding();
    Hiding(const Hiding&) = delete;
    Hiding& operator=(const Hiding&) = delete;

private:
    ChildWindow& window_;
    bool active_ = false;
    bool wasHandingOver_ = false;
};

// Whether the focus that arrived last was the user's or the program's move, not one of Qt's own
// hand-overs (read by a handler of that same focus, which must not act on a hand-over as on Tab).
bool lastFocusWasMoved();

// While one lives, a window is being shown: the focus Qt gives on the way (the control its frame
// last recorded) is not the user's.
class Showing {
public:
    Showing();
    ~Showing();
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
};

// While one lives, the window is being chosen from a menu.
class Choosing {
public:
    explicit Choosing(ChildWindow& window);
    ~Choosing();
    Choosing(const Choosing&) = delete;
    Choosing& operator=(const Choosing&) = delete;

private:
    ChildWindow& window_;
};

} // namespace keyboard
