#pragma once
// The control metrics the windows were laid out for: round and square marks of 195 twips
// with a 60-twip gap to their captions and drop-down buttons of 255 twips, on the Fusion
// style on every machine, so that a desktop's own style cannot widen the marks and buttons
// and push captions into their neighbours or cut a combo's text.
// Header only: the test and benchmark mains set it up before any window library is linked.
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
        if (sub == SC_ComboBoxArrow)
            return rtl ? r.adjusted(0, 0, -spare, 0) : r.adjusted(spare, 0, 0, 0);
        // The text field runs from just inside the one-pixel border to the button.
        const int border = rtl ? std::max(0, option->rect.right() - r.right() - 1) : std::max(0, r.left() - option->rect.left() - 1);
        return rtl ? r.adjusted(-spare, 0, border, 0) : r.adjusted(-border, 0, spare, 0);
    }
};

} // namespace platform
