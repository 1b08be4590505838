#pragma once
// Small widgets of the conditions tabs: a key filter that hands the typed key code to a
// handler (as the form's KeyPress events do), and a label that reports clicks.
#include "core/ErrorHandling.h"
#include "platform/Keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QObject>
#include <functional>

namespace conditions {

// Passes Enter as 13, Backspace as 8 and a typed character as its code to the handler; a
// handler that sets the code to 0 swallows the key. Enter never reaches the box itself; every
// other key, Tab and the control keys included, does unless it was swallowed.
class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject* parent, std::function<void(int&)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        int code = platform::keyPressCode(static_cast<QKeyEvent*>(event));
        if (code == 0)
            return false;
        const int typed = code;
        // A failure has already been reported by the handler's own error box.
        if (!stopAtEdge([&] { m_handler(code); }))
            return true;
        return code == 0 || typed == 13;
    }

private:
    std::function<void(int&)> m_handler;
};

// A caption that runs onClick when the left button is released over it.
class ClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            stopAtEdge(onClick);
    }
};

} // namespace conditions
