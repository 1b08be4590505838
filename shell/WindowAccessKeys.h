#pragma once
// A window in the main window's area takes its own access keys before the main window's menu
// titles. The window's controls and the menu bar are shortcuts of the same top-level window, so
// a letter both claim is ambiguous to Qt, which hands such a key to each claimant in turn: the
// first Alt+C in a calculator opened the Calculate menu and the next only gave its "&Calculate"
// the focus. While the focus is in a window with a shown, enabled control on the pressed key,
// the menu bar stands aside (disabled) for that one lookup, so the window's controls answer the
// key as they would alone; on keys the window does not take the menus keep theirs.
#include <QObject>
#include <QPointer>

class QKeySequence;
class QMenuBar;
class QWidget;

class WindowAccessKeys : public QObject {
public:
    // Watches the application's keys for the menu bar's window; owned by `parent`.
    WindowAccessKeys(QMenuBar* menus, QObject* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreMenus();
    QPointer<QMenuBar> m_menus;
    bool m_standingAside = false;
};

// Whether a shown, enabled control of `window` takes `key` as its access key.
bool windowTakesAccessKey(const QWidget* window, const QKeySequence& key);
