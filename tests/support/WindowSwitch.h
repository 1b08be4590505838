#pragma once
// Another window of the program made active and back, as the user does it: a click on a
// window's title bar (its frame in the main window's area), or the window chosen from a menu.
#include "GridMouse.h"

#include <QAction>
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

// The window of the program's area that holds `widget`, or null.
inline QWidget* programWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    return nullptr;
}

// One of the calculators opened from the Tutorials menu (which: 0, 1 or 2); false where it
// did not take the keyboard from `back`.
inline bool chooseCalculator(QWidget* mainWindow, int which, const QWidget* back)
{
    static const char* const items[] = {"AcidBaseTutorMenu", "AcidBaseGasTutorMenu", "BufferTutorMenu"};
    auto* item = mainWindow->findChild<QAction*>(QLatin1String(items[which % 3]));
    if (!item)
        return false;
    item->trigger();
    QApplication::processEvents();
    return programWindowOf(QApplication::focusWidget()) != back;
}

// A calculator chosen from the Tutorials menu, then the window that had the keyboard made active
// again by its title bar. False, with nothing done, where no window of the area has the keyboard.
inline bool toAnotherWindowAndBack(QWidget* mainWindow, int which)
{
    QWidget* back = programWindowOf(QApplication::focusWidget());
    if (!back || !chooseCalculator(mainWindow, which, back))
        return false;
    return clickTitleBar(back);
}

// The same with the input window chosen again from the View menu ("Chemical Matrix"). False,
// with nothing done, where the keyboard is in no control of the input window or the item is
// not enabled (before a problem's first calculation).
inline bool chooseAnotherWindowAndBack(QWidget* mainWindow, int which)
{
    QWidget* back = programWindowOf(QApplication::focusWidget());
    auto* view = mainWindow->findChild<QAction*>(QStringLiteral("Main_Win_ChemMx"));
    if (!back || back->objectName() != QLatin1String("Input_Data") || !view || !view->isEnabled()
        || !chooseCalculator(mainWindow, which, back))
        return false;
    view->trigger();
    QApplication::processEvents();
    return true;
}
