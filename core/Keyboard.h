#pragma once
// The keyboard's home: where the keys go whenever the user does not move them (a window chosen
// or made active again, a dialog or message answered, a pop-up closed, a page changed by keys,
// a control hidden with the keys). Qt's own choice on those roads never stands.
//
// Rules it keeps:
// - Every window, and every page of a tab control, remembers the control its keys were left
//   on by the user (a press, Tab, an access key) or by the program (give()), and gets them back
//   there: a box with its text, cursor and selection as left; a grid editor closed since, opened
//   again over its cell; else the first control in tab order, never a tab strip; in a group of
//   options, its chosen option.
// - The program gives the keys to a control through give(); a command that shows a window says
//   where they go (ChildWindow::showAndFocus), and a plain show() leaves it to this home.
// - A press on the frame or a blank of the window that has the keys leaves them where they are.
// - A value refused with a message goes through refuse(): the editor closed, then the message,
//   then the keys back on the refused cell.
// Who hands their own choice here: the map's invariant "The keyboard's home". Cases:
// tests/core/Keyboard*Test.cpp and the roads of tests/support/KeyboardRoads.h.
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
