#pragma once
// A text box shows its text from the start whenever it is not being edited: once it is left,
// and when its text is set while it is not (a long number is never shown by its tail,
// "5678901" for -7.2345678901). A text too wide for the box is then drawn cut by the cell rule
// (platform/TextFit.h: "-7.2345…", "Surf.Co…"), so that neither a number nor an entry can be
// read as another; the box's text itself is unchanged. Header only, for the design style
// (platform/DesignStyle.h), which cuts a drop-down list's entry by the same rule.
#include "platform/TextFit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

// The text `font` shows of `text` in `width` pixels.
inline QString fieldText(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    return fitCellText(text, width, [&](const QString& t) { return metrics.horizontalAdvance(t); });
}

// Where a line edit lays its text out: its contents less its text margins (the text keeps two
// pixels more either side).
inline QRect lineEditContents(const QLineEdit* edit)
{
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->rect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    return edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit).marginsRemoved(edit->textMargins());
}
constexpr int kLineEditTextMargin = 2;

// Draws a line edit that no one edits with the start of its text, cut where it is too wide.
// Only its picture: its text, cursor and selection stay as they are.
class FieldStart : public QObject {
public:
    using QObject::QObject;

    // Installed again, the filter stays one.
    void keep(QLineEdit* edit) { edit->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        if (event->type() != QEvent::Paint || edit->hasFocus() || edit->echoMode() != QLineEdit::Normal || edit->text().isEmpty())
            return false;
        const QRect contents = lineEditContents(edit);
        const int room = contents.width() - 2 * kLineEditTextMargin;
        const QFontMetricsF widths(edit->font());
        // As the line edit judges it: the text and a pixel for the cursor.
        if (widths.horizontalAdvance(edit->text()) + 1 <= room)
            return false;
        // The box as it paints itself, its text then drawn over, cut to fit.
        static_cast<QObject*>(edit)->event(event);
        const QPalette::ColorGroup group = edit->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QFontMetrics metrics = edit->fontMetrics();
        const int left = contents.left() + kLineEditTextMargin;
        const int top = contents.top() + (contents.height() - metrics.height() + 1) / 2;
        QPainter p(edit);
        p.fillRect(contents, edit->palette().brush(group, edit->backgroundRole()));
        p.setPen(edit->palette().color(group, QPalette::Text));
        p.setFont(edit->font());
        // Placed as the line edit places a text that fits: at a whole pixel, a pixel kept for
        // the cursor.
        const QString shown = fieldText(edit->text(), edit->font(), room - 1);
        const int used = qRound(widths.horizontalAdvance(shown)) + 1;
        const Qt::Alignment across = QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
        int scroll = 0;
        if (across & Qt::AlignRight)
            scroll = used - room + 1;
        else if (across & Qt::AlignHCenter)
            scroll = (used - room) / 2;
        p.drawText(QPoint(left - scroll, top + metrics.ascent()), shown);
        return true;
    }
};

} // namespace platform
