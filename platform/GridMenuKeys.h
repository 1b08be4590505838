#pragma once
// The keyboard's way to a grid's pop-up menu, which its window opens on a right click: the
// context-menu key and Shift+F10 open it at the grid's current cell, and the copy and paste
// keys (Ctrl+C, Ctrl+V) run its "Copy" and "Paste" items. The grid stands a right click on its
// current cell, which the window answers as it answers the mouse (the paste anchor, the
// clicked column, the menu by name); while it does, the request below tells the menu service
// where to show that menu, or which of its items to run instead of showing it. A grid whose
// window opens no menu there, or whose menu has no such item, leaves the key alone.
#include <QPoint>
#include <QString>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace platform {

class FlexGrid;

enum class GridMenuKey { None, Show, Copy, Paste };
// What a key press asks of a grid's menu.
GridMenuKey gridMenuKey(const QKeyEvent* key);

struct GridMenuRequest {
    QPoint at;           // the current cell's middle, global: where the menu shows
    QString item;        // the caption of the item to run; empty: show the menu
    bool served = false; // the menu was shown, or its item ran
};
// The request of the key being handled, taken by the first menu asked for while it is (null
// outside one, and for any further menu).
GridMenuRequest* takeGridMenuRequest();

// Stands a right click on the grid's current cell for the key, or, where its window opens no
// menu there, on the heading of the cell's row (a row's menu); whether the menu was shown or
// its item ran.
bool runGridMenuKey(FlexGrid& grid, GridMenuKey what);

// The grid's own handling of an event that may ask for its menu (a key press, or the
// context-menu event the window system sends ahead of the context-menu key); true when the
// event was taken.
bool gridMenuEvent(FlexGrid& grid, QEvent* event);

// A grid's text editor takes those keys for the grid its binder ties it to
// (platform/CellEditor.h): the context-menu key and Shift+F10 open the grid's menu, and Ctrl+V
// runs its Paste when the clipboard holds a block of cells (a tab or a line end in it); the grid
// takes the focus then, as from a right click. A single value is pasted, and copied, by the
// editor as by any text box. Installed once per editor.
void routeGridMenuKeys(QLineEdit* editor);

} // namespace platform
