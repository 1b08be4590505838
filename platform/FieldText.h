#pragma once
// A text box shows its text from the start whenever it is not being edited: once it is left,
// and when its text is set while it is not (a long number is never shown by its tail,
// "5678901" for -7.2345678901). A text too wide for the box is then drawn cut by the cell rule
// (platform/TextFit.h: "-7.2345…", "Surf.Co…"), so that neither a number nor an entry can be
// read as another; the box's text itself is unchanged. A box or a list's field that holds the
// focus shows the start of its text too, until the user types or moves the cursor in it (a
// line edit scrolls its cursor into view, and the focus or a text set by code leaves the
// cursor at the end). Header only, for the design style (platform/DesignStyle.h), which cuts a
// drop-down list's entry by the same rule.
#include "platform/TextFit.h"

#include <QComboBox>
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

// Draws a line edit that no one edits with the start of its text, cut where it is too wide,
// and brings the start of its text into view while it holds the focus and the user has neither
// typed in it nor moved its cursor since it took the focus or its text was set.
class FieldStart : public QObject {
public:
    using QObject::QObject;

    // Installed again, the filter stays one. A list's keys and focus reach its field through
    // the list.
    void keep(QLineEdit* edit)
    {
        edit->installEventFilter(this);
        if (auto* list = qobject_cast<QComboBox*>(edit->parentWidget()))
            list->installEventFilter(this);
        if (edit->property(kWatched).toBool())
            return;
        edit->setProperty(kWatched, true);
        // A change the user typed is told before the change itself.
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyped, true); });
        connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (edit->property(kTyped).toBool())
                edit->setProperty(kTyped, false);
            else
                edit->setProperty(kUntouched, true);
        });
    }

    // The start of the text in view, its selection kept: a text selected whole is selected from
    // its end back to its start, so that the cursor stands at the start and typing still
    // replaces it; a cursor left at the end of a text with nothing selected goes to its start.
    static void bringStartIntoView(QLineEdit* edit)
    {
        const int length = int(edit->text().size());
        if (length == 0 || edit->cursorPosition() != length)
            return;
        if (!edit->hasSelectedText())
            edit->setCursorPosition(0);
        else if (edit->selectionStart() == 0 && edit->selectedText().size() == length)
            edit->setSelection(length, -length);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* list = qobject_cast<QComboBox*>(watched)) {
            // Its button pressed moves no cursor; a press on its field goes to the field.
            const QEvent::Type type = event->type();
            const bool keyOrFocus = type == QEvent::FocusIn || type == QEvent::KeyPress || type == QEvent::InputMethod;
            if (QLineEdit* field = list->lineEdit(); field && keyOrFocus && field->property(kWatched).toBool())
                noteInput(field, event);
            return false;
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (!edit)
            return false;
        if (isInput(event->type()))
            noteInput(edit, event);
        if (event->type() == QEvent::Paint && edit->hasFocus() && edit->property(kUntouched).toBool())
            bringStartIntoView(edit);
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

private:
    static constexpr const char* kWatched = "tervixFieldStartWatched";
    static constexpr const char* kTyped = "tervixFieldStartTyped";
    static constexpr const char* kUntouched = "tervixFieldStartUntouched";

    static bool isInput(QEvent::Type type)
    {
        return type == QEvent::FocusIn || type == QEvent::KeyPress || type == QEvent::InputMethod
            || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    }

    // The focus taken makes a field untouched; a key, a typed text or a press in it touches it.
    static void noteInput(QLineEdit* edit, const QEvent* event) { edit->setProperty(kUntouched, event->type() == QEvent::FocusIn); }
};

} // namespace platform
