#pragma once
// Whether a combo box shows its current text whole, as the eye sees it: the text drawn in the
// combo's field spans as many pixel columns as the same text drawn on its own in the same face.
// An editable field scrolls a text too wide for it so that its start is out of sight; a list's
// field cuts it at its edge; either way fewer columns show.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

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

// The columns the text takes drawn on its own, in the field's colours.
inline int drawnWidth(const QString& text, const QFont& font, const Ink& ink)
{
    QImage image(QFontMetrics(font).horizontalAdvance(text) + 40, QFontMetrics(font).height() + 10, QImage::Format_RGB32);
    image.fill(QColor(ink.background, ink.background, ink.background));
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(ink.text, ink.text, ink.text));
    p.drawText(image.rect().adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    const auto span = inkColumns(image, image.rect(), ink);
    return span ? span->second - span->first + 1 : 0;
}

// A description of the cut, or nothing when the combo shows its text whole.
inline std::optional<std::string> comboTextCut(QComboBox* combo)
{
    const QString text = combo->currentText();
    if (text.isEmpty())
        return std::nullopt;
    QImage shown;
    QRect field;
    QFont face = combo->font();
    if (QLineEdit* edit = combo->lineEdit()) {
        shown = edit->grab().toImage();
        field = QRect(QPoint(0, 0), edit->size());
        face = edit->font();
    } else {
        shown = combo->grab().toImage();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    }
    // The picture is in device pixels.
    const qreal ratio = shown.devicePixelRatio();
    face.setPixelSize(qRound(QFontInfo(face).pixelSize() * ratio));
    const QRect device(qRound(field.left() * ratio), qRound(field.top() * ratio), qRound(field.width() * ratio),
                       qRound(field.height() * ratio));
    const QRect area = device.intersected(shown.rect());
    const Ink ink = inkOf(shown, area);
    const auto span = inkColumns(shown, area, ink);
    const int whole = drawnWidth(text, face, ink);
    const int seen = span ? span->second - span->first + 1 : 0;
    if (seen >= whole)
        return std::nullopt;
    return combo->objectName().toStdString() + " shows " + std::to_string(seen) + " of the " + std::to_string(whole)
           + " pixel columns of \"" + text.toStdString() + "\"";
}

} // namespace whole_text
