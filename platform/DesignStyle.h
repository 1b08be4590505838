#pragma once
// The control metrics the windows were laid out for: round and square marks of 195 twips
// with a 60-twip gap to their captions and drop-down buttons of 255 twips, on the Fusion
// style on every machine, so that a desktop's own style cannot widen the marks and buttons
// and push captions into their neighbours or cut a combo's text. Every drop-down list it
// polishes opens as wide as its longest entry (platform/ListWidth.h), and every text box and
// list field shows the start of its text, cut by the cell rule where it is too wide
// (platform/FieldText.h).
// Header only: the test and benchmark mains set it up before any window library is linked.
#include "platform/FieldText.h"
#include "platform/ListWidth.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace platform {

class DesignStyle : public QProxyStyle {
public:
    DesignStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Twips at the widget's resolution (the screen's; 96 dpi without a widget).
        const auto px = [widget](int twips) { return qRound(twips * (widget ? widget->logicalDpiX() : 96) / 1440.0); };
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_ExclusiveIndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorHeight:
            return px(195);
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
            return px(60);
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // A drop-down button of 255 twips, so that a combo's text keeps the width it was given.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox || (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField))
            return r;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        const int spare = std::max(0, arrow.width() - qRound(255 * (widget ? widget->logicalDpiX() : 96) / 1440.0));
        const bool rtl = option->direction == Qt::RightToLeft;
        // The button stands against the one-pixel border, its separator line included.
        const int outer = rtl ? std::max(0, arrow.left() - option->rect.left() - 2) : std::max(0, option->rect.right() - 1 - arrow.right());
        if (sub == SC_ComboBoxArrow)
            return rtl ? r.adjusted(-outer, 0, -spare - outer, 0) : r.adjusted(spare + outer, 0, outer, 0);
        // The text field runs from just inside the one-pixel border to the button.
        const int border = rtl ? std::max(0, option->rect.right() - r.right() - 1) : std::max(0, r.left() - option->rect.left() - 1);
        return rtl ? r.adjusted(-spare - outer, 0, border, 0) : r.adjusted(-border, 0, spare + outer, 0);
    }

    // The text of a combo's field starts a pixel inside it, and the room a line edit keeps
    // after its text (its margin, the cursor) may lie over the button's edge, so that a
    // narrow list shows its entry whole instead of scrolling its start out of sight.
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subElementRect(element, option, widget);
        if (element == SE_LineEditContents && widget && qobject_cast<const QComboBox*>(widget->parentWidget()))
            return option->direction == Qt::RightToLeft ? r.adjusted(-LineEditRoom, 0, LineEditLead, 0)
                                                        : r.adjusted(-LineEditLead, 0, LineEditRoom, 0);
        return r;
    }

    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* box = qobject_cast<QComboBox*>(widget))
            keepListWideEnough(box);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            fieldStart_.keep(edit);
    }
    using QProxyStyle::polish;

    // A list that cannot be edited draws the start of its entry, cut where it is too wide.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || !box || box->editable || box->currentText.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The room the label is drawn in (QCommonStyle's: the field less a pixel either side).
        QRect field = subControlRect(CC_ComboBox, box, SC_ComboBoxEditField, widget).adjusted(1, 0, -1, 0);
        if (!box->currentIcon.isNull())
            field.setLeft(field.left() + box->iconSize.width() + 4);
        QStyleOptionComboBox cut(*box);
        cut.currentText = fieldText(box->currentText, widget ? widget->font() : painter->font(), field.width());
        QProxyStyle::drawControl(element, &cut, painter, widget);
    }

private:
    FieldStart fieldStart_;

    // A line edit keeps 2 pixels either side of its text: the field's text starts 1 pixel in,
    // and 3 pixels of the room after it may lie past the field's edge.
    static constexpr int LineEditLead = 1;
    static constexpr int LineEditRoom = 3;
};

} // namespace platform
