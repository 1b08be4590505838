#pragma once
// Keys as the user presses them: each goes to the widget that has the focus when it is pressed
// (QApplication::focusWidget()), as the window system delivers it, so that Tab, Shift+Tab and
// the arrows move the focus as they do on the screen.
#include "GridMouse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// False when nothing has the focus to take the key.
inline bool pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, modifiers);
    shortcut.ignore();
    deliverFromWindowSystem(target, shortcut);
    if (!shortcut.isAccepted()) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        deliverFromWindowSystem(target, press);
    }
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        deliverFromWindowSystem(now, release);
    }
    return true;
}

inline bool pressShiftTab() { return pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }

// Tab pressed until the focus reaches `wanted`, at most `limit` times; the number of presses it
// took, or -1 when Tab never reached it.
inline int tabTo(const QWidget* wanted, int limit = 80)
{
    for (int n = 1; n <= limit; ++n) {
        if (!pressKey(Qt::Key_Tab))
            return -1;
        if (QApplication::focusWidget() == wanted)
            return n;
    }
    return -1;
}
