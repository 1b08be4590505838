/*
 * Lets a radio button wrap its caption, and moves focus and selection through its group from the
 * keyboard. Arrow keys and a Tab arriving on an unselected button both go through the list from
 * groupButtons and pass over the buttons that canTakeFocus refuses. An arrow key clicks the button
 * it reaches before focusing it, so that focusInEvent there finds it checked and keeps the focus.
 * Painting and hit testing differ from the base class only while wrapping is on.
 */
#include "platform/OptionButton.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace platform {

namespace {

bool canTakeFocus(const QAbstractButton* b)
{
    // A button inside a hidden parent counts as not visible, so it is passed over as well.
    return b->isEnabled() && b->isVisible() && b->focusPolicy() != Qt::NoFocus;
}

} // namespace

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void OptionButton::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

// A button with no group that is not auto-exclusive, or has no parent, is a group of its own, and
// the arrow keys then find nowhere to go. Siblings that belong to a QButtonGroup are left out,
// since that group rules their selection.
std::vector<QAbstractButton*> OptionButton::groupButtons() const
{
    if (const QButtonGroup* g = group()) {
        const QList<QAbstractButton*> list = g->buttons();
        return {list.begin(), list.end()};
    }
    std::vector<QAbstractButton*> buttons;
    if (!autoExclusive() || !parentWidget())
        return {const_cast<OptionButton*>(this)};
    for (QObject* child : parentWidget()->children()) {
        auto* b = qobject_cast<QRadioButton*>(child);
        if (b && b->autoExclusive() && !b->group())
            buttons.push_back(b);
    }
    return buttons;
}

void OptionButton::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
    // Shift is not tested, so Shift with an arrow walks the group like the arrow alone.
    if ((!forward && !back) || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const std::vector<QAbstractButton*> buttons = groupButtons();
    const auto here = std::find(buttons.begin(), buttons.end(), this);
    if (here == buttons.end())
        return;
    const int n = int(buttons.size());
    const int at = int(here - buttons.begin());
    for (int step = 1; step < n; ++step) {
        // Backwards adds n - step instead of subtracting, which keeps the index from going
        // negative: with 4 buttons, back from 0 tries 3, 2, 1, and forward from 3 tries 0, 1, 2.
        // Since step stays below n, the walk ends before it returns to this button.
        QAbstractButton* b = buttons[std::size_t((at + (forward ? step : n - step)) % n)];
        if (!canTakeFocus(b))
            continue;
        // Selected first, so that the focus arrives on the group's selection.
        if (!b->isChecked()) {
            auto* option = qobject_cast<OptionButton*>(b);
            if (option)
                option->m_byArrow = true;
            // The click runs handlers that may delete the button; the flag and the focus are then
            // left alone.
            const QPointer<QAbstractButton> alive(b);
            b->click();
            if (option && alive)
                option->m_byArrow = false;
            if (!alive)
                return;
        }
        b->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void OptionButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (isChecked() || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason))
        return;
    // Tab came into the group: on to its selected button, which then alone is the group's Tab
    // stop, so that the next Tab leaves the group.
    for (QAbstractButton* b : groupButtons())
        if (b != this && b->isChecked() && canTakeFocus(b)) {
            // Handed on: whoever brought the focus to this button brought it there.
            b->setProperty(kHandedOn, true);
            // The focus events run inside this call, so the property must be set before it and
            // cleared after. The target is checked, so its own focusInEvent returns at once and
            // the focus is not passed on again.
            b->setFocus(reason);
            b->setProperty(kHandedOn, false);
            return;
        }
}

void OptionButton::paintEvent(QPaintEvent* event)
{
    if (!m_wordWrap) {
        QRadioButton::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyleOptionButton mark = opt;
    mark.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, mark);
    const QRect contents = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.drawItemText(contents, flags, opt.palette, isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The same flags and width as the caption's give the same line breaks, so the frame hugs
        // the wrapped lines, a pixel wider at each side and cut to the button.
        focus.rect = fontMetrics().boundingRect(contents, flags, text()).adjusted(-1, 0, 1, 0).intersected(rect());
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool OptionButton::hitButton(const QPoint& pos) const
{
    return m_wordWrap ? rect().contains(pos) : QRadioButton::hitButton(pos);
}

} // namespace platform
