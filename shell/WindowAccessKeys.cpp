#include "WindowAccessKeys.h"

#include "platform/TabControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

// The controls that hold their caption's access key as a shortcut of their window.
bool takesKey(const QWidget* w, const QKeySequence& key)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->shortcut() == key;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->buddy() && QKeySequence::mnemonic(label->text()) == key;
    if (const auto* frame = qobject_cast<const QGroupBox*>(w))
        return QKeySequence::mnemonic(frame->title()) == key;
    if (const auto* tabs = qobject_cast<const platform::TabControl*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && QKeySequence::mnemonic(tabs->tabText(i)) == key)
                return true;
    }
    return false;
}

// The window in the area that holds the focus, if any.
QWidget* focusedAreaWindow()
{
    for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->widget();
    return nullptr;
}

} // namespace

bool windowTakesAccessKey(const QWidget* window, const QKeySequence& key)
{
    if (!window)
        return false;
    if (takesKey(window, key))
        return true;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    return std::any_of(controls.begin(), controls.end(), [&](const QWidget* w) { return takesKey(w, key); });
}

WindowAccessKeys::WindowAccessKeys(QMenuBar* menus, QObject* parent) : QObject(parent), m_menus(menus)
{
    qApp->installEventFilter(this);
}

bool WindowAccessKeys::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Sent to the focus before the shortcuts are looked up.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_standingAside || !m_menus || !m_menus->isEnabled() || !(key->modifiers() & Qt::AltModifier))
            break;
        QWidget* window = focusedAreaWindow();
        if (!window || window->window() != m_menus->window()
            || !windowTakesAccessKey(window, QKeySequence(key->keyCombination())))
            break;
        m_standingAside = true;
        m_menus->setEnabled(false);
        // Should no shortcut come of the key (the focus kept it), the menus return all the same.
        QTimer::singleShot(0, this, &WindowAccessKeys::restoreMenus);
        break;
    }
    case QEvent::Shortcut:
    case QEvent::KeyPress:
        // The lookup is over: the key went to the window's control, or to the focus.
        restoreMenus();
        break;
    default:
        break;
    }
    return false;
}

void WindowAccessKeys::restoreMenus()
{
    if (!m_standingAside)
        return;
    m_standingAside = false;
    if (m_menus)
        m_menus->setEnabled(true);
}
