/*
 * Hands a key press to the shortcut lookup when the menu bar holds it, by filtering the events of
 * the whole application.
 */
#include "shell/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool holds(const QList<QAction*>& actions, const QKeySequence& key)
{
    for (const QAction* action : actions) {
        // A hidden or disabled submenu is skipped with all its items, since the recursion below is
        // not reached for it.
        if (!action->isVisible() || !action->isEnabled())
            continue;
        if (action->shortcuts().contains(key))
            return true;
        if (const QMenu* sub = action->menu(); sub && holds(sub->actions(), key))
            return true;
    }
    return false;
}

} // namespace

MenuKeys::MenuKeys(QMenuBar* menus, QObject* parent) : QObject(parent), m_menus(menus)
{
    qApp->installEventFilter(this);
}

bool MenuKeys::menusHold(const QKeySequence& key) const
{
    return m_menus && m_menus->isEnabled() && holds(m_menus->actions(), key);
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Sent to the focus before the shortcuts are looked up: a control that accepts it keeps the key.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() || !m_menus)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys pressed in other top-level windows, such as a dialog, keep their normal handling.
    if (static_cast<QWidget*>(watched)->window() != m_menus->window()
        || !menusHold(QKeySequence(key->keyCombination())))
        return false;
    // Left unaccepted, the key goes on to the shortcut lookup.
    key->ignore();
    return true;
}
