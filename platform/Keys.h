#pragma once
// The character code a key press hands to a window's KeyPress handler.
#include <QKeyEvent>

namespace platform {

// Enter 13, Backspace 8, a typed printable character its code; 0 for a key that types
// nothing and for the control keys (Delete, which carries U+007F under X11, Escape, and
// Ctrl+A/C/V/X/Z), which no KeyPress handler sees and which go on to the box untouched.
// Tab is the caller's to map, as only some handlers take it.
inline int keyPressCode(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return 0;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

} // namespace platform
