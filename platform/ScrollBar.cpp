/*
 * Maps the arrow, page, Home and End keys to slider actions, the same for both orientations, and
 * draws a focus rectangle on the thumb. Keys it does not map go to QScrollBar.
 */
#include "platform/ScrollBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ScrollBar::keyPressEvent(QKeyEvent* event)
{
    // Combinations with Ctrl or Alt keep whatever meaning QScrollBar gives them.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    SliderAction action = SliderNoAction;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = SliderPageStepSub; break;
    case Qt::Key_PageDown: action = SliderPageStepAdd; break;
    case Qt::Key_Home: action = SliderToMinimum; break;
    case Qt::Key_End: action = SliderToMaximum; break;
    default: QScrollBar::keyPressEvent(event); return;
    }
    event->accept();
    triggerAction(action);
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    // The bar is painted first, so that the focus rectangle lies on top of it.
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The style says where the thumb is for the current value; the rectangle sits one pixel inside
    // it.
    focus.rect = style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this).adjusted(1, 1, -1, -1);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

} // namespace platform
