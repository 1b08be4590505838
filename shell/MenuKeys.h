#pragma once
// A menu item's shortcut key runs its command from every control of the main window, a text box
// included, as the menu shows it. On X, Qt's text boxes claim some of those keys for their own
// editing before the menus are asked (Ctrl+E moves to the end of the line, Shift+Delete cuts,
// Ctrl+K deletes to the end), so that Ctrl+E in a cell editor exported nothing. While the focus is
// in the main window, a control is not asked for a key that an enabled menu item holds: the
// shortcut is looked up as from any other control.
#include <QObject>
#include <QPointer>

class QKeySequence;
class QMenuBar;

class MenuKeys : public QObject {
public:
    // Watches the application's keys for the menu bar's window; owned by `parent`.
    MenuKeys(QMenuBar* menus, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether an enabled item of the menus holds `key` as its shortcut.
    bool menusHold(const QKeySequence& key) const;

private:
    QPointer<QMenuBar> m_menus;
};
