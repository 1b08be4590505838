#pragma once
// The mouse and keys as the user uses them: a click on a grid cell, and input delivered as the
// window system delivers it.
#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

// A press and release of the left button at a point of a widget, sent straight to it.
inline void clickAt(QWidget* target, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// A click on a grid cell, press and release, at the middle of the part of the cell that is in
// view (the cell must be at least partly in view).
inline void clickCell(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect shown = grid->cellRect(row, col).intersected(grid->viewport()->geometry());
    const QPointF at = shown.center() - grid->viewport()->pos();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
}

// A double-click on a grid cell as the window system sends it, all four events at the one place
// where the first press went down: press, release, double-click, release. The first press may
// scroll another row under the pointer before the rest arrive.
inline void doubleClickCell(platform::FlexGrid* grid, int row, int col)
{
    const QRect shown = grid->cellRect(row, col).intersected(grid->viewport()->geometry());
    const QPointF at = shown.center() - grid->viewport()->pos();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// Input as the window system delivers it: a press gives the focus to what it lands on, as on a
// screen, so that what a change of focus sets off happens too. The window must be active.
inline void deliverFromWindowSystem(QWidget* target, QEvent& event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

inline void clickFromWindowSystem(QWidget* target, QPointF at)
{
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    deliverFromWindowSystem(target, press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    deliverFromWindowSystem(target, release);
}

// Where the caption of a child window's title bar stands in its frame.
inline QPointF titleCaption(QMdiSubWindow* frame)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.text = frame->windowTitle();
    option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame).center();
}

// A click on the caption of a child window's title bar, as the user makes another window of
// the program the active one.
inline void clickTitleBar(QMdiSubWindow* frame)
{
    clickFromWindowSystem(frame, titleCaption(frame));
    QApplication::processEvents();
}

// The frame's bottom right corner dragged by `by`, as the user grows a child window: the
// pointer brought over the corner, pressed, moved and let go.
inline void dragFrameCorner(QMdiSubWindow* frame, QPoint by)
{
    const QPointF corner(frame->width() - 2, frame->height() - 2);
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, frame->mapToGlobal(at), button, buttons, Qt::NoModifier);
        deliverFromWindowSystem(frame, event);
    };
    send(QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, corner + QPointF(by) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, corner + QPointF(by), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, corner + QPointF(by), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
}

// A double-click on the caption of a child window's title bar, as the user maximises a window.
inline void doubleClickTitleBar(QMdiSubWindow* frame)
{
    const QPointF at = titleCaption(frame);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, frame->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        deliverFromWindowSystem(frame, event);
    };
    send(QEvent::MouseMove, Qt::NoButton);
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    QApplication::processEvents();
}

inline void clickCellFromWindowSystem(platform::FlexGrid* grid, int row, int col)
{
    clickFromWindowSystem(grid->viewport(), grid->cellRect(row, col).center() - grid->viewport()->pos());
}

// A click on a grid cell where the window system delivers it: to the widget on top at the
// cell's middle, so that an editor standing over the cell takes it, as on a screen. With `moved`,
// the pointer moves that far (in steps of 2 pixels) between the press and the release, as a hand
// on the mouse moves it a little while it clicks.
inline void clickCellOnTop(platform::FlexGrid* grid, int row, int col, QPoint moved = QPoint())
{
    QWidget* window = grid->window();
    const QRect shown = grid->cellRect(row, col).intersected(grid->viewport()->geometry());
    const QPoint at = grid->mapTo(window, shown.center());
    QWidget* target = window->childAt(at);
    if (!target)
        target = grid->viewport();
    const QPointF from = target->mapFrom(window, at);
    if (moved.isNull()) {
        clickFromWindowSystem(target, from);
        return;
    }
    const auto send = [target](QEvent::Type type, QPointF where, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, where, target->mapToGlobal(where), button, held, Qt::NoModifier);
        deliverFromWindowSystem(target, event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = std::max((std::max(std::abs(moved.x()), std::abs(moved.y())) + 1) / 2, 1);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + QPointF(moved) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPointF(moved), Qt::LeftButton, Qt::NoButton);
}

// A point of a cell that its editor leaves uncovered (the grid line it leaves in sight), in the
// grid's viewport's pixels, if any.
inline std::optional<QPoint> besideTheEditor(const platform::FlexGrid* grid, const QWidget* editor, int row, int col)
{
    const QRect cell = grid->cellRect(row, col).translated(-grid->viewport()->pos());
    const QRect covered(grid->viewport()->mapFrom(editor->parentWidget(), editor->geometry().topLeft()), editor->size());
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (!covered.contains(x, y) && grid->viewport()->rect().contains(x, y))
                return QPoint(x, y);
    return std::nullopt;
}

// A key pressed and released where the focus is; what takes the key as a shortcut (a list
// its Enter) takes the press.
inline void keyFromWindowSystem(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::NoModifier);
    shortcut.ignore();
    deliverFromWindowSystem(target, shortcut);
    if (!shortcut.isAccepted()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        deliverFromWindowSystem(target, press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    deliverFromWindowSystem(target, release);
}

// A key pressed and released where the focus is (with no widget focused, in the active window),
// sent as a program sends keys: the shortcuts of the window are tried first, as for a key typed.
inline void pressWhereFocused(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QPointer<QWidget> target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A button's access key pressed where the focus is, waiting while the button shows the click it
// then makes.
inline void pressAccessKey(int key, const QAbstractButton* button)
{
    pressWhereFocused(key, Qt::AltModifier, QString(QChar(key).toLower()));
    QElapsedTimer shown;
    shown.start();
    while (button->isDown() && shown.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A text typed character by character where the focus is.
inline void typeWhereFocused(const QString& text)
{
    for (QChar ch : text)
        pressWhereFocused(ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
}

// Where a click opens a combo box's list: its arrow.
inline QPoint comboArrow(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    return combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
}
