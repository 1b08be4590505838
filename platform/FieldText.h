#pragma once
// A text box shows its text from the start whenever it is not being edited: once it is left,
// and when its text is set while it is not (a long number is never shown by its tail,
// "5678901" for -7.2345678901). A text too wide for the box is then drawn cut by the cell rule
// (platform/TextFit.h: "-7.2345…", "Surf.Co…"), so that neither a number nor an entry can be
// read as another; the box's text itself is unchanged. A box or a list's field that holds the
// focus shows the start of its text too, until the user types or moves the cursor in it (a
// line edit scrolls its cursor into view, and the focus or a text set by code leaves the
// cursor at the end). From the user's first key or press after the focus came, only the user
// moves the cursor, whatever sets the text, until another control of the box's window takes
// the focus: the focus away in a pop-up, a menu, a message box or another of the program's
// windows, and back, leaves the cursor and selection as the user left them. An entry picked
// from a list, by mouse or keys, is no typing: the field shows it from its start. Qt's own
// dialogs (file, print, colour) keep their boxes as Qt draws them. Header only, for the design
// style (platform/DesignStyle.h), which cuts a drop-down list's entry by the same rule.
#include "platform/FixedEntries.h"
#include "platform/TextFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

#include <algorithm>
#include <vector>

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

// Qt's own dialogs: no box of them is a cell or a field of the program.
inline bool partOfQtDialog(const QWidget* widget)
{
    static const char* const dialogs[] = {"QFileDialog", "QColorDialog", "QFontDialog", "QInputDialog",
                                          "QAbstractPrintDialog", "QPageSetupDialog", "QPrintPreviewDialog"};
    for (const QWidget* w = widget; w; w = w->parentWidget())
        for (const char* name : dialogs)
            if (w->inherits(name))
                return true;
    return false;
}

// The child window (an MDI frame) or top-level window a widget stands in; a pop-up is a window
// of its own.
inline const QWidget* windowOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w))
            return w;
    return nullptr;
}

// Draws a line edit that no one edits with the start of its text, cut where it is too wide,
// and brings the start of its text into view while it holds the focus and the user has neither
// typed in it nor moved its cursor since it took the focus or its text was set.
// A box's text with its cursor and selection, as the user left it, and put back so.
struct BoxState {
    QString text;
    int cursor = 0;
    int selectionStart = -1; // -1: nothing selected
    int selectionLength = 0;

    static BoxState of(const QLineEdit* box)
    {
        return {box->text(), box->cursorPosition(), box->hasSelectedText() ? box->selectionStart() : -1,
                int(box->selectedText().size())};
    }
    // The cursor and selection put back (the text as well, where it differs), the cursor at the
    // same end of the selection as before.
    void restore(QLineEdit* box) const
    {
        if (box->text() != text)
            box->setText(text);
        if (selectionStart >= 0) {
            const int anchor = cursor == selectionStart ? selectionStart + selectionLength : selectionStart;
            box->setSelection(anchor, cursor - anchor);
        } else {
            box->setCursorPosition(cursor);
        }
    }
};

class FieldStart : public QObject {
public:
    using QObject::QObject;

    // Installed again, the filter stays one. A list's keys and focus reach its field through
    // the list.
    void keep(QLineEdit* edit)
    {
        if (partOfQtDialog(edit))
            return;
        followFocus();
        edit->installEventFilter(this);
        auto* list = qobject_cast<QComboBox*>(edit->parentWidget());
        if (list) {
            list->installEventFilter(this);
            if (QWidget* popup = list->view()->parentWidget())
                popup->installEventFilter(this);
        }
        if (edit->property(kWatched).toBool())
            return;
        edit->setProperty(kWatched, true);
        // A change the user typed is told before the change itself. A text set while the user
        // types in the box (a completer, a value held at its limit) leaves the cursor to them.
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyped, true); });
        connect(edit, &QLineEdit::textChanged, edit, [edit] {
            if (edit->property(kTyped).toBool())
                edit->setProperty(kTyped, false);
            else if (!edit->property(kTouched).toBool())
                edit->setProperty(kUntouched, true);
        });
        // An entry picked from the list, by mouse or keys, is no typing: the field shows it from
        // its start, also after a press in the field.
        if (list)
            connect(list, &QComboBox::activated, edit, [edit] {
                if (!edit->property(kPicking).toBool())
                    return;
                edit->setProperty(kPicking, false);
                edit->setProperty(kTouched, false);
                edit->setProperty(kUntouched, true);
            });
    }

    // The program takes the keyboard from a box for a while (a save, a calculation) and gives it
    // back: the user's turn in the box, and so its cursor and selection, lasts through it, as
    // through a pop-up. The box taking the focus again ends the passing.
    static void takeInPassing(QLineEdit* edit) { edit->setProperty(kPassing, true); }
    // A box the program shows again as the user left it (a cell's editor given back): its cursor
    // and selection are the user's, as though the user's turn in it had gone on.
    static void asLeft(QLineEdit* edit)
    {
        edit->setProperty(kTouched, true);
        edit->setProperty(kUntouched, false);
        edit->setProperty(kPassing, true);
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
            // Its button pressed moves no cursor, nor does a key that picks or opens its list;
            // a press on its field goes to the field. What the list reports picked after a key
            // or the wheel steps to another entry is a pick.
            const QEvent::Type type = event->type();
            QLineEdit* field = list->lineEdit();
            if (!field || !field->property(kWatched).toBool())
                return false;
            const auto* key = type == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
            const bool letter = key && picksByLetter(list, key);
            const bool picks = key && (letter || picksFromList(key));
            if (key || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
                field->setProperty(kPicking, type == QEvent::Wheel || letter || (picks && stepsToAnotherEntry(key)));
            const bool input = type == QEvent::FocusIn || type == QEvent::InputMethod || (key && !picks);
            if (input)
                noteInput(field, event);
            return false;
        }
        // A list's pop-up closing: what the list reports picked next is picked from it.
        if (auto* popup = qobject_cast<QWidget*>(watched); popup && popup->isWindow() && event->type() == QEvent::Hide)
            if (auto* list = qobject_cast<QComboBox*>(popup->parent()); list && list->lineEdit())
                list->lineEdit()->setProperty(kPicking, true);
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
        // As the line edit judges it: the text, placed at a whole pixel, and a pixel for the
        // cursor fit, and it draws the text unscrolled. Beyond that it scrolls the text, and
        // still shows it whole, margins included, while its glyphs are no wider than its
        // contents: drawn whole here too.
        const QFontMetricsF widths(edit->font());
        if (qRound(widths.horizontalAdvance(edit->text())) + 1 <= room)
            return false;
        const QRectF glyphs = widths.boundingRect(edit->text());
        const bool whole = glyphs.width() <= contents.width();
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
        const QString shown = whole ? edit->text() : fieldText(edit->text(), edit->font(), room - 1);
        const int used = qRound(widths.horizontalAdvance(shown)) + 1;
        const Qt::Alignment across = QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
        int scroll = 0;
        if (across & Qt::AlignRight)
            scroll = used - room + 1;
        else if (across & Qt::AlignHCenter)
            scroll = (used - room) / 2;
        int x = left - scroll;
        if (whole) // every glyph inside the contents, the first before the last
            x = std::max(std::min(x, qFloor(contents.left() + contents.width() - glyphs.right())),
                         qCeil(contents.left() - glyphs.left()));
        p.drawText(QPoint(x, top + metrics.ascent()), shown);
        return true;
    }

private:
    static constexpr const char* kWatched = "tervixFieldStartWatched";
    static constexpr const char* kTyped = "tervixFieldStartTyped";
    // The user has keyed or pressed in it since the focus came.
    static constexpr const char* kTouched = "tervixFieldStartTouched";
    // Its start is to be brought into view while it holds the focus.
    static constexpr const char* kUntouched = "tervixFieldStartUntouched";
    // A list's field: what the list reports picked next is a pick (from its pop-up, just closed,
    // or by a key or the wheel stepping to another entry), no typing.
    static constexpr const char* kPicking = "tervixFieldStartPicking";
    // The program has the keyboard in passing (takeInPassing).
    static constexpr const char* kPassing = "tervixFieldStartPassing";

    static bool isInput(QEvent::Type type)
    {
        return type == QEvent::FocusIn || type == QEvent::KeyPress || type == QEvent::InputMethod
            || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    }

    // The keys an editable list takes for its entries rather than passing to its field.
    static bool picksFromList(const QKeyEvent* key)
    {
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
        }
    }

    // A letter typed into a list that takes only its entries picks one (platform/FixedEntries.h).
    static bool picksByLetter(const QComboBox* list, const QKeyEvent* key)
    {
        return takesOnlyEntries(list) && isEntryLetter(key);
    }

    // The keys with which a list steps to another entry with its pop-up closed.
    static bool stepsToAnotherEntry(const QKeyEvent* key)
    {
        const int k = key->key();
        return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    }

    // The focus coming to a field the user has not touched makes it untouched; a key, a typed
    // text or a press in it touches it, until another control of its own window takes the focus
    // (focusMoved). The focus away in a pop-up, a menu, a message box or another window of the
    // program, and back, leaves the user's cursor and selection as they were.
    void noteInput(QLineEdit* edit, const QEvent* event)
    {
        if (event->type() == QEvent::FocusIn) {
            edit->setProperty(kPassing, false);
            if (!edit->property(kTouched).toBool())
                edit->setProperty(kUntouched, true);
            else if (std::find(touched_.begin(), touched_.end(), edit) == touched_.end())
                touched_.emplace_back(edit); // touched as left (asLeft): its turn ends as any other
            return;
        }
        edit->setProperty(kPicking, false);
        edit->setProperty(kTouched, true);
        edit->setProperty(kUntouched, false);
        if (std::find(touched_.begin(), touched_.end(), edit) == touched_.end())
            touched_.emplace_back(edit);
    }

    void followFocus()
    {
        if (following_)
            return;
        following_ = true;
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    }

    // Another control of a touched box's own window has taken the focus: the user's turn in the
    // box is over. A child window's frame (its title bar clicked) is no control of it.
    void focusMoved(const QWidget* now)
    {
        if (!now || qobject_cast<const QMdiSubWindow*>(now))
            return;
        const QWidget* window = windowOf(now);
        std::erase_if(touched_, [&](const QPointer<QLineEdit>& box) {
            if (!box || !box->property(kTouched).toBool())
                return true;
            const QWidget* list = qobject_cast<QComboBox*>(box->parentWidget());
            if (now == box || (list && (now == list || list->isAncestorOf(now))) || windowOf(box) != window
                || box->property(kPassing).toBool())
                return false;
            box->setProperty(kTouched, false);
            return true;
        });
    }

    bool following_ = false;
    std::vector<QPointer<QLineEdit>> touched_; // boxes the user has touched, in their turn
};

} // namespace platform
