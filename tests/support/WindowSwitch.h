#pragma once
// Another window of the program made active and back, as the user does it: a click on a
// window's title bar (its frame in the main window's area).
#include "GridMouse.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

inline QMdiSubWindow* frameOf(QWidget* window) { return qobject_cast<QMdiSubWindow*>(window->parentWidget()); }

// A press and release on the middle of the window's title bar; false where it has no frame.
inline bool clickTitleBar(QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    if (!frame || !frame->isVisible())
        return false;
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    clickFromWindowSystem(frame, QPointF(frame->width() / 2.0, height / 2.0));
    QApplication::processEvents();
    return true;
}
