#pragma once
// Whether a combo box shows its current text whole, as the eye sees it: the text drawn in the
// combo's field spans as many pixel columns as the same text drawn on its own in the same face.
// An editable field scrolls a text too wide for it so that its start is out of sight; a list's
// field cuts it at its edge; either way fewer columns show. And what a field or text box shows
// of its text as it is read: whole, or its start and "…", told from a tail or an unmarked cut
// by the pixels of each column; and whether a list opens as wide as its entries.
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "platform/FieldText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace whole_text {

// The first and last pixel columns of `area` that hold a pixel of the text: darker than half-way
// from the field's own colour (its most frequent grey) to the text's (its darkest), or nothing.
struct Ink {
    int background = 255, text = 0;
};

inline Ink inkOf(const QImage& image, const QRect& area)
{
    std::array<int, 256> count{};
    Ink ink{0, 255};
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int g = qGray(image.pixel(x, y));
            ++count[std::size_t(g)];
            ink.text = std::min(ink.text, g);
        }
    ink.background = int(std::max_element(count.begin(), count.end()) - count.begin());
    return ink;
}

inline std::optional<std::pair<int, int>> inkColumns(const QImage& image, const QRect& area, const Ink& ink)
{
    const int threshold = (ink.background + ink.text) / 2;
    std::optional<std::pair<int, int>> span;
    if (ink.background - ink.text < 32)
        return span;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < threshold) {
                span = span ? std::make_pair(span->first, x) : std::make_pair(x, x);
                break;
            }
    return span;
}

// The text drawn on its own in the field's face and colours.
inline QImage drawnAlone(const QString& text, const QFont& font, const Ink& ink)
{
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, QFontMetrics(font).height() + 10, QImage::Format_RGB32);
    image.fill(QColor(ink.background, ink.background, ink.background));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(ink.text, ink.text, ink.text));
    p.drawText(image.rect().adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    return image;
}

// The columns the text takes drawn on its own.
inline int drawnWidth(const QString& text, const QFont& font, const Ink& ink)
{
    const QImage image = drawnAlone(text, font, ink);
    const auto span = inkColumns(image, image.rect(), ink);
    return span ? span->second - span->first + 1 : 0;
}

// A field's picture, the part of it that shows the text and its face, in device pixels.
struct Field {
    QImage shown;
    QRect area;
    QFont face;
};

inline Field fieldOf(QWidget* widget, const QRect& field, QFont face)
{
    Field f{widget->grab().toImage(), QRect(), face};
    const qreal ratio = f.shown.devicePixelRatio();
    f.face.setPixelSize(qRound(QFontInfo(face).pixelSize() * ratio));
    const QRect device(qRound(field.left() * ratio), qRound(field.top() * ratio), qRound(field.width() * ratio),
                       qRound(field.height() * ratio));
    f.area = device.intersected(f.shown.rect());
    return f;
}

// The field of a combo: its line edit, or the field a list that cannot be edited draws in.
inline Field fieldOf(QComboBox* combo)
{
    if (QLineEdit* edit = combo->lineEdit())
        return fieldOf(edit, QRect(QPoint(0, 0), edit->size()), edit->font());
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // Inside the frame's top and bottom lines and the button's separator.
    return fieldOf(combo,
                   combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).adjusted(0, 2, -1, -2),
                   combo->font());
}

// The pixel columns the field's text takes.
inline int seenWidth(const Field& f, const Ink& ink)
{
    const auto span = inkColumns(f.shown, f.area, ink);
    return span ? span->second - span->first + 1 : 0;
}

// How many pixels of the text each of its columns holds, from its first column to its last.
inline std::vector<int> inkProfile(const QImage& image, const QRect& area, const Ink& ink)
{
    std::vector<int> profile;
    const auto span = inkColumns(image, area, ink);
    if (!span)
        return profile;
    const int threshold = (ink.background + ink.text) / 2;
    for (int x = span->first; x <= span->second; ++x) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            n += qGray(image.pixel(x, y)) < threshold ? 1 : 0;
        profile.push_back(n);
    }
    return profile;
}

// The profile of a text drawn on its own.
inline std::vector<int> drawnProfile(const QString& text, const QFont& font, const Ink& ink)
{
    const QImage image = drawnAlone(text, font, ink);
    return inkProfile(image, image.rect(), ink);
}

// What a field shows of `text` as the eye reads it: the text whole, or its start and "…", the
// one of these whose drawn columns hold the field's pixels; empty when it shows neither (a
// tail or a middle piece of it, or a start cut without a mark).
inline QString readStartOf(const Field& f, const QString& text)
{
    const Ink ink = inkOf(f.shown, f.area);
    const std::vector<int> seen = inkProfile(f.shown, f.area, ink);
    const auto same = [&](const QString& candidate) {
        // Within a column and 5 % of the pixels: a face set by its points or its pixels may
        // place a glyph a fraction of a pixel apart.
        const std::vector<int> drawn = drawnProfile(candidate, f.face, ink);
        if (std::max(drawn.size(), seen.size()) > std::min(drawn.size(), seen.size()) + 1)
            return false;
        int differ = 0, total = 0;
        for (std::size_t x = 0; x < std::max(seen.size(), drawn.size()); ++x) {
            const int a = x < seen.size() ? seen[x] : 0, b = x < drawn.size() ? drawn[x] : 0;
            differ += std::abs(a - b);
            total += b;
        }
        return differ * 20 <= total;
    };
    if (same(text))
        return text;
    for (qsizetype n = text.size() - 1; n >= 0; --n)
        if (const QString cut = text.left(n) + QChar(0x2026); same(cut))
            return cut;
    return QString();
}

// What a text box shows of its text (readStartOf), read inside its frame.
inline QString readStartOf(QLineEdit* box)
{
    return readStartOf(fieldOf(box, box->rect().adjusted(3, 3, -3, -3), box->font()), box->text());
}

// A text box or list field that holds the focus, read with its selection drawn in the field's
// own colours and without its cursor, which change nothing of where the text stands, so that
// the text's columns read as when the field is left.
inline Field focusedField(QLineEdit* edit)
{
    const QPalette palette = edit->palette();
    const bool readOnly = edit->isReadOnly();
    QPalette plain = palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        plain.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
        plain.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    edit->setPalette(plain);
    edit->setReadOnly(true); // no cursor is drawn
    const Field f = fieldOf(edit, platform::lineEditContents(edit), edit->font());
    edit->setReadOnly(readOnly);
    edit->setPalette(palette);
    return f;
}

// A description of what a text box or list field that holds the focus shows wrong, or nothing
// when its first pixel columns are its text's first columns as far as the field reaches (the
// text whole, or its start running on past the field's edge).
inline std::optional<std::string> focusedFieldShowsNotItsStart(QLineEdit* edit)
{
    const QString text = edit->text();
    const std::string name = (qobject_cast<QComboBox*>(edit->parentWidget()) ? edit->parentWidget() : edit)->objectName().toStdString();
    if (text.isEmpty())
        return std::nullopt;
    const Field f = focusedField(edit);
    const Ink ink = inkOf(f.shown, f.area);
    const std::vector<int> seen = inkProfile(f.shown, f.area, ink);
    const std::vector<int> drawn = drawnProfile(text, f.face, ink);
    if (seen.empty())
        return name + " shows nothing of \"" + text.toStdString() + "\"";
    // Within a column and 5 % of the pixels, as readStartOf judges.
    const std::size_t n = std::min(seen.size(), drawn.size());
    int differ = 0, total = 0;
    for (std::size_t x = 0; x + 1 < n; ++x) {
        differ += std::abs(seen[x] - drawn[x]);
        total += drawn[x];
    }
    if (seen.size() <= drawn.size() + 1 && differ * 20 <= total)
        return std::nullopt;
    return name + " shows " + std::to_string(seen.size()) + " pixel columns of \"" + text.toStdString()
           + "\" that are not its first";
}

// Whether a text box shows the last pixel columns of its text at its end (a text too wide for
// it, scrolled to its end as a line edit does with its cursor there), read inside its contents.
inline bool showsItsEnd(QLineEdit* edit)
{
    const Field f = fieldOf(edit, platform::lineEditContents(edit), edit->font());
    const Ink ink = inkOf(f.shown, f.area);
    const std::vector<int> seen = inkProfile(f.shown, f.area, ink);
    const std::vector<int> drawn = drawnProfile(edit->text(), f.face, ink);
    if (seen.empty() || seen.size() > drawn.size() + 1)
        return false;
    // Within a column and 5 % of the pixels, as readStartOf judges; the first column seen may
    // be a glyph cut at the field's edge.
    int differ = 0, total = 0;
    for (std::size_t x = 1; x + 1 < seen.size(); ++x) {
        differ += std::abs(seen[seen.size() - 1 - x] - drawn[drawn.size() - 1 - x]);
        total += drawn[drawn.size() - 1 - x];
    }
    return differ * 20 <= total;
}

// Whether a text box that holds the focus shows its text whole (read as focusedField reads it).
inline bool focusedFieldShowsWhole(QLineEdit* edit)
{
    return !edit->text().isEmpty() && readStartOf(focusedField(edit), edit->text()) == edit->text();
}

// A description of the cut, or nothing when the combo shows its text whole.
inline std::optional<std::string> comboTextCut(QComboBox* combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return std::nullopt;
    const Field f = fieldOf(combo);
    const Ink ink = inkOf(f.shown, f.area);
    const int whole = drawnWidth(text, f.face, ink);
    const int seen = seenWidth(f, ink);
    if (seen >= whole)
        return std::nullopt;
    return combo->objectName().toStdString() + " shows " + std::to_string(seen) + " of the " + std::to_string(whole)
           + " pixel columns of \"" + text.toStdString() + "\"";
}

// A description of the entries the combo's list, opened, shows narrower than they are, or
// nothing when it opens at least as wide as its longest entry.
inline std::optional<std::string> listNarrowerThanEntries(QComboBox* combo)
{
    if (combo->count() == 0)
        return std::nullopt;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const int room = view->viewport()->width();
    std::optional<std::string> fault;
    for (int i = 0; i < combo->count(); ++i) {
        const int needed = view->sizeHintForIndex(combo->model()->index(i, combo->modelColumn(), combo->rootModelIndex())).width();
        if (needed > room) {
            fault = combo->objectName().toStdString() + "'s list opens " + std::to_string(room) + " pixels wide, \""
                    + combo->itemText(i).toStdString() + "\" takes " + std::to_string(needed);
            break;
        }
    }
    combo->hidePopup();
    return fault;
}

} // namespace whole_text
