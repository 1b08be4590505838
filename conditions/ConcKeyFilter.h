#pragma once
// Hands the keys typed into a text box to a KeyPress handler (character codes: 13 Enter,
// 8 Backspace, control codes for key combinations) and reports when the box gets the focus.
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
    std::function<void(QObject* box)> onGotFocus;

    // The character code of a key event, or 0 for a key that types nothing (arrows, F-keys, Tab).
    static int keyAscii(const QKeyEvent* key)
    {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return 13;
        if (key->key() == Qt::Key_Backspace)
            return 8;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
            return 0;
        const QString text = key->text();
        return text.isEmpty() ? 0 : text.at(0).unicode();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && onGotFocus) {
            try {
                onGotFocus(watched);
            } catch (...) {
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress || !onKeyPress)
            return false;
        int code = keyAscii(static_cast<QKeyEvent*>(event));
        if (code == 0)
            return false;
        // Nothing may leave an event handler: a failure has already been reported.
        try {
            onKeyPress(watched, code);
        } catch (...) {
            return true;
        }
        return code == 0;
    }
};

} // namespace conditions
