/*
 * Routes both arrow buttons through the public click methods, so a click made from code takes the
 * same path as the user's, handler included.
 */
#include "platform/UpDownControl.h"

#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

namespace platform {

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setObjectName(QStringLiteral("Up"));
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setObjectName(QStringLiteral("Down"));
    QObject::connect(m_up, &QToolButton::clicked, this, [this] { clickUp(); });
    QObject::connect(m_down, &QToolButton::clicked, this, [this] { clickDown(); });
}

void UpDownControl::setValue(int v)
{
    m_value = std::clamp(v, m_lo, m_hi);
}

void UpDownControl::setRange(int lo, int hi)
{
    // lo must not exceed hi, as std::clamp requires; a value of 40 becomes 10 under 1 to 10.
    m_lo = lo;
    m_hi = hi;
    setValue(m_value);
}

void UpDownControl::clickUp()
{
    setValue(m_value + 1);
    // Runs even when the value was already at m_hi.
    if (onUpClick)
        onUpClick();
}

void UpDownControl::clickDown()
{
    setValue(m_value - 1);
    if (onDownClick)
        onDownClick();
}

void UpDownControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    // Takes the spare pixel of an odd height: 25 gives 12 and 13.
    m_down->setGeometry(0, h, width(), height() - h);
}

} // namespace platform
