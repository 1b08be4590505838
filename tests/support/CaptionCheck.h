#pragma once
// Whether the captions of a window are whole and clear of their neighbours: a label, check
// box or option button whose caption is cut by its own size, or whose mark or text overlaps
// another caption or comes within a pixel of another control.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

#include <string>
#include <vector>

namespace caption_check {

// The part of a captioned control that its mark and caption take, in its parent's
// coordinates, and whether the caption fits the control whole.
struct Ink {
    QRect rect;
    bool fits = true;
};

inline bool isCaptioned(const QWidget* c)
{
    return qobject_cast<const QLabel*>(c) || qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c);
}

inline QString captionOf(const QWidget* c)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(c))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    return {};
}

inline Ink inkOf(const QWidget* c)
{
    const QRect g = c->geometry();
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
        // The mark and the caption as the style draws them.
        const auto* b = static_cast<const QAbstractButton*>(c);
        const bool radio = qobject_cast<const QRadioButton*>(c);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect mark = c->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, c);
        const QRect contents = c->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, c);
        const int textWidth = c->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
        const bool rtl = opt.direction == Qt::RightToLeft;
        const int textHeight = c->fontMetrics().height();
        const QRect text(rtl ? contents.right() + 1 - textWidth : contents.left(),
                         contents.top() + (contents.height() - textHeight) / 2, textWidth, textHeight);
        return {mark.united(text).translated(g.topLeft()), textWidth <= contents.width() && textHeight <= g.height()};
    }
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        const QRect box = l->contentsRect();
        int flags = int(l->alignment());
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        const QRect text = l->fontMetrics().boundingRect(box, flags, l->text());
        return {text.intersected(box).translated(g.topLeft()), box.contains(text)};
    }
    return {g, true};
}

inline std::string nameOf(const QWidget* c)
{
    return (c->objectName().isEmpty() ? captionOf(c) : c->objectName()).toStdString();
}

// Every fault among the shown captions under root, one text each.
inline std::vector<std::string> captionFaults(const QWidget* root)
{
    std::vector<std::string> faults;
    for (const QWidget* c : root->findChildren<QWidget*>()) {
        if (!isCaptioned(c) || c->isHidden() || captionOf(c).isEmpty() || !c->parentWidget())
            continue;
        const Ink ink = inkOf(c);
        if (!ink.fits)
            faults.push_back(nameOf(c) + " is cut (" + std::to_string(c->sizeHint().width()) + " px wanted, " +
                             std::to_string(c->width()) + " given)");
        for (const QWidget* other : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == c || other->isHidden())
                continue;
            // Two captions touch when their marks or texts overlap; a caption touches any
            // other control when it comes closer than one free pixel.
            if (isCaptioned(other) ? !inkOf(other).rect.intersects(ink.rect)
                                   : !other->geometry().intersects(ink.rect.adjusted(-1, -1, 1, 1)))
                continue;
            // A frame around the caption is its place, not a collision.
            if (auto* frame = qobject_cast<const QGroupBox*>(other); frame && frame->geometry().contains(ink.rect))
                continue;
            faults.push_back(nameOf(c) + " touches " + nameOf(other));
        }
    }
    return faults;
}

} // namespace caption_check
