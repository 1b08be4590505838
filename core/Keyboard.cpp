#include "core/Keyboard.h"

#include "core/Windows.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/TabControl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>

#include <utility>

namespace keyboard {
namespace {

struct Memory {
    QPointer<QWidget> leftOn;
    QPointer<QWidget> held; // given while the window could not take it
    int choosing = 0;
};

QHash<const ChildWindow*, Memory>& memories()
{
    static QHash<const ChildWindow*, Memory> map;
    return map;
}

Memory& memoryOf(const ChildWindow& window)
{
    auto& map = memories();
    auto it = map.find(&window);
    if (it == map.end()) {
        it = map.insert(&window, Memory());
        QObject::connect(&window, &QObject::destroyed, [w = &window] { memories().remove(w); });
    }
    return *it;
}

// The window of the area a control lies in, through no window of its own (a list's pop-up, a
// dialog), or null.
ChildWindow* windowOf(QWidget* control)
{
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* window = dynamic_cast<ChildWindow*>(w))
            return window;
    return nullptr;
}

bool isTabStrip(const QWidget* w) { return qobject_cast<const platform::TabControl*>(w) || qobject_cast<const QTabBar*>(w); }

// Follows the keyboard into the windows of the area. A tab strip takes the keyboard on its own
// now and then (Qt hands the focus on when a control is hidden, or when a frame is made active),
// so it counts as left on only where the user's own Tab or press put it there.
class Follower : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            userMove_ = key == Qt::Key_Tab || key == Qt::Key_Backtab ? UserMove::Tab : UserMove::None;
            return false;
        }
        case QEvent::MouseButtonPress:
            userMove_ = UserMove::Press;
            pressed_ = watched;
            return false;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            // The focus the press moved has been given by now.
            userMove_ = UserMove::None;
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        ChildWindow* window = windowOf(control);
        if (!window || control == window)
            return false;
        if (isTabStrip(control) && !(userMove_ == UserMove::Tab || (userMove_ == UserMove::Press && pressed_ == control)))
            return false;
        memoryOf(*window).leftOn = control;
        return false;
    }

private:
    enum class UserMove { None, Tab, Press };
    UserMove userMove_ = UserMove::None; // the key or press being handled
    QPointer<QObject> pressed_;
};

bool canTake(const ChildWindow& window, const QWidget* control)
{
    return control && window.isAncestorOf(control) && control->isVisible() && control->isEnabled();
}

// The first control of the window that Tab reaches, a tab strip left out.
QWidget* firstInTabOrder(ChildWindow& window)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (canTake(window, w) && (w->focusPolicy() & Qt::TabFocus) && !isTabStrip(w))
            return w;
    return nullptr;
}

// The control of the window that last had the keyboard and may have it again (a grid's editor
// closed since: its grid), or null.
QWidget* leftOn(const ChildWindow& window)
{
    QWidget* control = memoryOf(window).leftOn;
    if (canTake(window, control))
        return control;
    if (const auto* editor = platform::CellEditor::of(qobject_cast<QLineEdit*>(control)))
        if (canTake(window, editor->grid()))
            return editor->grid();
    return nullptr;
}

} // namespace

void follow()
{
    static QPointer<Follower> follower;
    if (follower || !qApp)
        return;
    follower = new Follower(qApp);
    qApp->installEventFilter(follower);
}

QWidget* placeForChosen(ChildWindow& window, bool wasShown)
{
    Memory& memory = memoryOf(window);
    QWidget* target = std::exchange(memory.held, nullptr);
    if (canTake(window, target))
        return target;
    if (!wasShown)
        return nullptr;
    if (QWidget* left = leftOn(window))
        return left;
    return firstInTabOrder(window);
}

void give(ChildWindow& window, QWidget* control)
{
    Memory& memory = memoryOf(window);
    memory.held = nullptr;
    if (!control)
        return;
    if (window.isVisible()) {
        if (control->isVisible())
            control->setFocus(Qt::PopupFocusReason);
    } else {
        memory.held = control;
    }
}

void forget(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    memory.held = nullptr;
    memory.leftOn = nullptr;
}

void shown(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    if (memory.choosing == 0)
        memory.held = nullptr;
}

Choosing::Choosing(ChildWindow& window) : window_(window) { ++memoryOf(window).choosing; }
Choosing::~Choosing() { --memoryOf(window_).choosing; }

} // namespace keyboard
