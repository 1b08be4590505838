#pragma once
// Where the keyboard goes whenever it is not the user who moves it. One home decides, on every
// road by which a window of the area becomes active again or a control of ours loses the keys
// under the user: a window chosen from a menu, another window closed or minimised, a dialog's
// or a message's OK or Cancel, a title bar or a window's blank body clicked, Ctrl+Tab, a
// restore, a pop-up menu closed by Escape, a page changed by keys, a control hidden while it
// had the keys. Qt's own choice on those roads (its stored focus in a window, the next control
// of the tab order, its order of windows) never stands on its own.
//
// - Every window of the area remembers the control its keyboard was left on, and every page of
//   a tab control in it the control left on that page. Only the user's own moves count (a
//   press on the control, Tab, an access key) and the program's (a control given the focus
//   outside a hand-over); a tab strip only where the user's press or Tab put the keys on it; a
//   grid's right click, whose menu closes again, counts only once a menu item is chosen.
// - Where the keys land when a window becomes active, or come back to a window after a hand-
//   over (placeIn): the control left on, where it can take them; a grid editor the program
//   closed since, opened again over its cell as the user left it (ChildWindow::giveBackCell);
//   the control left on the page shown; the first control of that page, else of the window, in
//   tab order, never a tab strip. A box is given back with the text, cursor and selection the
//   keys left it with; a box Qt hands the keys back to on its own (a press on a tab strip goes to
//   the window's frame first, which hands them back) is put so at once, before the press acts.
// - A window hidden or minimised while active hands over to the window active before it.
// - The program gives the keyboard to a control through give(): now where its window is shown,
//   else once the window is chosen from a menu (a grid's editor held so and closed since comes
//   back over its cell as it was left). Any other show of the window, and forget() (its problem
//   replaced), drop that place.
// - A command that shows a window names where the keys go: showAndFocus() for the place the
//   window holds or was left with (a menu, the add-in's end), give() for a control of its own
//   (New and Open: row 1's name, also in a show still under way); a plain show() leaves it to
//   the home, which gives the keys back where the window was left.
// - A command that moves grids' current cells holds their entries (platform::FlexGrid::
//   EntriesHeld), so that no editor opens by itself, and names where the keyboard goes after.
//
// A new road needs nothing of its own: the hand-over it causes reaches the home as a focus
// change that is not the user's (see Follower in Keyboard.cpp) and the window's place is given
// back; a road that moves the keys on purpose gives them through give().
class ChildWindow;
class QMdiArea;
class QWidget;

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
