#pragma once
// Where the keyboard goes when the program, not the user, moves it: a window chosen from a
// menu, a place held for the keyboard while a command runs, a command that moves grids' current
// cells. Each of these asks here, so that the next key acts where the user left it and nothing
// of one moment or problem sends the keys somewhere later.
//
// - Every window of the area remembers the control its keyboard was left on (a tab strip only
//   where the user put it there, by a click or Tab); a window chosen from a menu gives it back.
// - The program gives the keyboard to a control through give(): now where its window is shown,
//   else once the window is chosen from a menu. Any other show of the window, and forget() (its
//   problem replaced), drop that place.
// - A command that moves grids' current cells holds their entries (platform::FlexGrid::
//   EntriesHeld), so that no editor opens by itself, and names where the keyboard goes after.
class ChildWindow;
class QWidget;

namespace keyboard {

// Starts following the keyboard into the windows (once; every window asks as it is made).
void follow();

// Where the keyboard goes in a window chosen from a menu (wasShown: it was shown before): the
// place the window holds for it, else, shown before, the control it was left on, or its first
// control in tab order that is no tab strip; null: the window itself (one shown now).
QWidget* placeForChosen(ChildWindow& window, bool wasShown);

// The program gives the keyboard to a control of the window: at once where it can be seen, else
// once the window is chosen from a menu again.
void give(ChildWindow& window, QWidget* control);
// The window's problem is replaced: the place held for it and the control it was left on go.
void forget(ChildWindow& window);

// Told by a window as it is shown; a show made while it is chosen from a menu keeps its place.
void shown(ChildWindow& window);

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
