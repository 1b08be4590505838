#include "platform/GridMenuKeys.h"

#include "platform/CellEditor.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>

namespace platform {

namespace {

GridMenuRequest* pending = nullptr;

// The widget whose keyboard context-menu event opened a menu: the context-menu key's own
// press, which the window system sends after that event, then opens nothing more.
QPointer<QWidget> openedByContextEvent;

bool isKeyboardContextMenu(const QEvent* e)
{
    return e->type() == QEvent::ContextMenu
           && static_cast<const QContextMenuEvent*>(e)->reason() == QContextMenuEvent::Keyboard;
}

bool holdsBlock(const QString& text)
{
    return text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// An event of `widget` (the grid, or its editor) that may ask for the grid's menu; true when
// taken.
bool menuEvent(QWidget* widget, FlexGrid& grid, QEvent* event, bool isEditor)
{
    if (!grid.onMouseDown)
        return false; // a grid without a mouse handler has no menu
    GridMenuKey what = GridMenuKey::None;
    bool contextEvent = isKeyboardContextMenu(event);
    if (contextEvent) {
        openedByContextEvent = nullptr;
        what = GridMenuKey::Show;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        what = gridMenuKey(key);
        if (what == GridMenuKey::Show && key->key() == Qt::Key_Menu && openedByContextEvent == widget) {
            openedByContextEvent = nullptr;
            event->accept();
            return true;
        }
        if (isEditor && (what == GridMenuKey::Copy || (what == GridMenuKey::Paste && !holdsBlock(clipboard().text()))))
            return false;
    }
    if (what == GridMenuKey::None)
        return false;
    // From an editor the grid takes the focus, as from a right click: a paste hides the editor.
    // For the menu it has it in passing (closed by Escape, the keys go back to the editor); a
    // paste run at once leaves the keys on the grid.
    const bool fromEditor = isEditor && widget->hasFocus();
    if (fromEditor)
        grid.setFocus(what == GridMenuKey::Show ? Qt::PopupFocusReason : Qt::OtherFocusReason);
    if (!runGridMenuKey(grid, what)) {
        if (fromEditor && widget->isVisible())
            widget->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (contextEvent)
        openedByContextEvent = widget;
    event->accept();
    return true;
}

class EditorMenuKeys : public QObject {
public:
    explicit EditorMenuKeys(QLineEdit* editor) : QObject(editor) { setObjectName(QStringLiteral("gridMenuKeys")); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool asks = isKeyboardContextMenu(event)
                          || (event->type() == QEvent::KeyPress
                              && gridMenuKey(static_cast<QKeyEvent*>(event)) != GridMenuKey::None);
        if (!asks)
            return false;
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (!editor || !editor->isVisible())
            return false;
        const CellEditor* binder = CellEditor::of(editor);
        FlexGrid* grid = binder ? binder->grid() : nullptr;
        return grid && menuEvent(editor, *grid, event, true);
    }
};

} // namespace

GridMenuKey gridMenuKey(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier))
        return GridMenuKey::Show;
    if (key->matches(QKeySequence::Copy))
        return GridMenuKey::Copy;
    if (key->matches(QKeySequence::Paste))
        return GridMenuKey::Paste;
    return GridMenuKey::None;
}

GridMenuRequest* takeGridMenuRequest()
{
    GridMenuRequest* request = pending;
    pending = nullptr;
    return request;
}

bool runGridMenuKey(FlexGrid& grid, GridMenuKey what)
{
    if (what == GridMenuKey::None || !grid.onMouseDown)
        return false;
    GridMenuRequest request;
    request.item = what == GridMenuKey::Copy ? QStringLiteral("Copy")
                   : what == GridMenuKey::Paste ? QStringLiteral("Paste")
                                                : QString();
    (void)grid.cellLeft(); // the current cell into view, where the menu shows
    const QRect cell = grid.cellRect(grid.row(), grid.col());
    request.at = grid.mapToGlobal(cell.center());
    const QPointer<FlexGrid> alive(&grid);
    const int heading = grid.fixedCols() > 0 && grid.col() > 0 ? 0 : -1;
    // The request lives only while the window answers the stand-in click.
    struct Pending {
        explicit Pending(GridMenuRequest* r) { pending = r; }
        ~Pending() { pending = nullptr; }
    };
    for (int col : {grid.col(), heading}) {
        if (!alive || col < 0)
            break;
        const Pending asking(&request);
        alive->pressRightOn(alive->row(), col);
        if (request.served)
            break;
    }
    return request.served;
}

bool gridMenuEvent(FlexGrid& grid, QEvent* event) { return menuEvent(&grid, grid, event, false); }

void routeGridMenuKeys(QLineEdit* editor)
{
    if (editor->findChild<QObject*>(QStringLiteral("gridMenuKeys"), Qt::FindDirectChildrenOnly))
        return;
    editor->installEventFilter(new EditorMenuKeys(editor));
}

} // namespace platform
