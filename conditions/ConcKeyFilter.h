#pragma once
// Hands the keys typed into a text box to a KeyPress handler (character codes: 13 Enter,
// 8 Backspace, a typed character's code; control keys pass untouched) and reports when the
// box gets the focus, and why (Tab, a click, Qt's own hand-over). TabKeyFilter hands Tab and
// Shift+Tab to a handler of their own, before the box moves the keys on.
#include "core/ErrorHandling.h"
#include "platform/Keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace conditions {

class ConcKeyFilter : public QObject {
public:
    using QObject::QObject;

    // The handler may set the code to 0 to discard the key.
    std::function<void(QObject* box, int& keyAscii)> onKeyPress;
    std::function<void(QObject* box, Qt::FocusReason reason)> onGotFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && onGotFocus) {
            stopAtEdge([&] { onGotFocus(watched, static_cast<QFocusEvent*>(event)->reason()); });
            return false;
        }
        if (event->type() != QEvent::KeyPress || !onKeyPress)
            return false;
        int code = platform::keyPressCode(static_cast<QKeyEvent*>(event));
        if (code == 0)
            return false;
        // A failure has already been reported by the handler's own error box.
        if (!stopAtEdge([&] { onKeyPress(watched, code); }))
            return true;
        return code == 0;
    }
};

class TabKeyFilter : public QObject {
public:
    // `onTab(forward)` moves the keys itself.
    TabKeyFilter(QObject* parent, std::function<void(bool forward)> onTab) : QObject(parent), onTab_(std::move(onTab)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // A failure has already been reported by the handler's own error box.
        stopAtEdge([&] { onTab_(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)); });
        return true;
    }

private:
    std::function<void(bool)> onTab_;
};

} // namespace conditions
