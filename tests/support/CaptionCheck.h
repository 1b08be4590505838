#pragma once
// Whether a window looks finished: its captions whole and clear of their neighbours, no two
// controls on top of each other, every control whole on what holds it and, in a titled frame,
// inside the lines the frame draws and below its title, and the window itself at its size,
// in a frame that holds it, inside the area it is shown in.
//
// captionFaults: a label, check box or option button whose caption is cut by its own size,
// or whose mark or text overlaps another caption or comes within a pixel of another control.
// A caption that wraps (a label's, or an option button's with a true "wordWrap" property) is
// measured over the lines it breaks into.
// layoutFaults: those, and the rest of the list above for the controls of a window.
// windowFaults: the window's size and place.
#include "platform/TabControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace caption_check {

// The part of a captioned control that its mark and caption take, in its parent's
// coordinates, and whether the caption fits the control whole.
struct Ink {
    QRect rect;
    bool fits = true;
    QSize wanted, given; // the caption's size and the room it has, where it does not fit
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
        if (c->property("wordWrap").toBool()) {
            // A caption that wraps, as a label's does, takes the lines it breaks into.
            const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
            const QRect text = c->fontMetrics().boundingRect(contents, flags, b->text());
            return {mark.united(text.intersected(contents)).translated(g.topLeft()), contents.contains(text), text.size(),
                    contents.size()};
        }
        const int textWidth = c->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
        const bool rtl = opt.direction == Qt::RightToLeft;
        const int textHeight = c->fontMetrics().height();
        const QRect text(rtl ? contents.right() + 1 - textWidth : contents.left(),
                         contents.top() + (contents.height() - textHeight) / 2, textWidth, textHeight);
        return {mark.united(text).translated(g.topLeft()), textWidth <= contents.width() && textHeight <= g.height(),
                text.size(), QSize(contents.width(), g.height())};
    }
    if (auto* l = qobject_cast<const QLabel*>(c)) {
        const QRect box = l->contentsRect();
        int flags = int(l->alignment());
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        const QRect text = l->fontMetrics().boundingRect(box, flags, l->text());
        return {text.intersected(box).translated(g.topLeft()), box.contains(text), text.size(), box.size()};
    }
    return {g, true};
}

inline std::string nameOf(const QWidget* c)
{
    return (c->objectName().isEmpty() ? captionOf(c) : c->objectName()).toStdString();
}

// Whether a caption's ink meets another control: two captions touch when their marks or texts
// overlap; a caption touches any other control when it comes closer than one free pixel. A
// frame round the caption is its place, not a collision.
inline bool touches(const QRect& ink, const QWidget* other)
{
    if (isCaptioned(other) ? !inkOf(other).rect.intersects(ink) : !other->geometry().intersects(ink.adjusted(-1, -1, 1, 1)))
        return false;
    auto* frame = qobject_cast<const QGroupBox*>(other);
    return !(frame && frame->geometry().contains(ink));
}

inline std::string cutText(const QWidget* c, const Ink& ink)
{
    return nameOf(c) + " is cut (its caption takes " + std::to_string(ink.wanted.width()) + " x " +
           std::to_string(ink.wanted.height()) + " px, the control gives it " + std::to_string(ink.given.width()) + " x " +
           std::to_string(ink.given.height()) + ")";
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
            faults.push_back(cutText(c, ink));
        for (const QWidget* other : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != c && !other->isHidden() && touches(ink.rect, other))
                faults.push_back(nameOf(c) + " touches " + nameOf(other));
    }
    return faults;
}

// ---------------------------------------------------------------------------
// The whole window

// Two controls that a window's layout table itself puts on top of each other, with the reason
// (for the reader of the table; the check only matches the names).
struct AllowedOverlap {
    const char* first;
    const char* second;
    const char* why;
};

namespace detail {

inline std::string rectText(const QRect& r)
{
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " px at (" + std::to_string(r.x()) + ", " +
           std::to_string(r.y()) + ")";
}

// Frames, pages and plain panels hold the controls a window places; the parts of a composite
// control (a list's scroll bars, a combo's field, a grid's editor) are its own business.
inline bool holdsControls(const QWidget* w)
{
    const char* cls = w->metaObject()->className();
    for (const char* container : {"QWidget", "QFrame", "QGroupBox", "QStackedWidget", "QTabWidget", "QStatusBar", "platform::TabControl"})
        if (std::strcmp(cls, container) == 0)
            return true;
    return false;
}

inline bool allowed(const std::vector<AllowedOverlap>& list, const std::string& a, const std::string& b)
{
    for (const AllowedOverlap& o : list)
        if ((a == o.first && b == o.second) || (a == o.second && b == o.first))
            return true;
    return false;
}

// Whether a push button's caption fits the room the style leaves inside its border.
inline bool buttonCaptionFits(const QPushButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    const QFontMetrics fm = b->fontMetrics();
    return fm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) <= room.width() && fm.height() <= room.height();
}

// The inside of the box a titled frame draws, clear of its lines, in the frame's own
// coordinates, and the top a control may start at: a caption (whose ink may not reach the
// title's line space) below the title and the top line, any other control below the title's
// text (a box may stand over the line, as the layout tables place some).
struct FrameInside {
    QRect box;
    int captionTop;
    int controlTop;
};

// The box inside the lines the frame draws, found in its picture: the frame alone (without
// its controls) painted over its background, then from its middle out, each way, to the
// first pixel that stands out from the inside's colour (the faint etch beside a line does
// not). What the style reports of its frame need not be where it draws the lines: one
// style's contents start on the top line.
inline QRect drawnInside(const QGroupBox* frame, int clearOfColumns)
{
    QImage picture(frame->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(frame->palette().color(frame->backgroundRole()));
    const_cast<QGroupBox*>(frame)->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    const int w = picture.width(), h = picture.height();
    if (w < 3 || h < 3)
        return frame->rect();
    // A column clear of the title, where the top line runs unbroken.
    const int x = clearOfColumns + 4 < w ? (clearOfColumns + w) / 2 : w / 2;
    const int y = h / 2;
    const QRgb inside = picture.pixel(x, y);
    const auto same = [&](int px, int py) {
        const QRgb p = picture.pixel(px, py);
        constexpr int faint = 12;
        return std::abs(qRed(p) - qRed(inside)) <= faint && std::abs(qGreen(p) - qGreen(inside)) <= faint &&
               std::abs(qBlue(p) - qBlue(inside)) <= faint;
    };
    int top = y, bottom = y, left = x, right = x;
    while (top > 0 && same(x, top - 1))
        --top;
    while (bottom < h - 1 && same(x, bottom + 1))
        ++bottom;
    while (left > 0 && same(left - 1, y))
        --left;
    while (right < w - 1 && same(right + 1, y))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

inline FrameInside frameInside(const QGroupBox* frame)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.textAlignment = frame->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle* style = frame->style();
    const QRect title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
    const QRect box = drawnInside(frame, title.right());
    return {box, std::max(box.top(), title.bottom() + 1), title.bottom() + 1};
}

// A separator line runs from edge to edge of what holds it, by design.
inline bool isLine(const QWidget* w)
{
    const auto* line = qobject_cast<const QFrame*>(w);
    return line && line->frameShape() == QFrame::HLine;
}

// The controls that hold (or are) the controls of the window, visible ones only.
inline void collectContainers(const QWidget* w, std::vector<const QWidget*>& out)
{
    out.push_back(w);
    for (const QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && holdsControls(c))
            collectContainers(c, out);
}

} // namespace detail

// The faults of a shown window's controls: captionFaults, captions of buttons, frames and tabs
// that are cut, two visible sibling controls overlapping by more than a pixel each way (a
// frame round a control is its place; `allowed` lists what the layout itself overlaps), a
// control reaching past the edge of the page, frame or window that holds it, and a control
// of a titled frame outside the box the frame draws or up in its title.
inline std::vector<std::string> layoutFaults(const QWidget* root, const std::vector<AllowedOverlap>& allowed = {})
{
    std::vector<std::string> faults;
    std::vector<const QWidget*> containers;
    detail::collectContainers(root, containers);
    for (const QWidget* holder : containers) {
        std::vector<const QWidget*> shown;
        for (const QWidget* c : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisible() && !c->isWindow() && !c->objectName().startsWith(QLatin1String("qt_")))
                shown.push_back(c);
        const auto* titled = qobject_cast<const QGroupBox*>(holder);
        if (titled && titled->title().isEmpty())
            titled = nullptr;
        const detail::FrameInside inside = titled ? detail::frameInside(titled) : detail::FrameInside{};
        for (const QWidget* c : shown) {
            const bool captioned = isCaptioned(c) && !captionOf(c).isEmpty();
            const Ink ink = captioned ? inkOf(c) : Ink{c->geometry()};
            if (!ink.fits)
                faults.push_back(cutText(c, ink));
            if (captioned)
                for (const QWidget* other : shown)
                    if (other != c && touches(ink.rect, other))
                        faults.push_back(nameOf(c) + " touches " + nameOf(other));
            if (!detail::isLine(c) && !holder->rect().contains(c->geometry()))
                faults.push_back(nameOf(c) + " (" + detail::rectText(c->geometry()) + ") reaches past the edge of " +
                                 nameOf(holder) + " (" + detail::rectText(holder->rect()) + ")");
            if (titled && !detail::isLine(c)) {
                const int top = captioned ? inside.captionTop : inside.controlTop;
                QRect box = inside.box;
                box.setTop(std::min(box.top(), top));
                if (ink.rect.top() < top)
                    faults.push_back(nameOf(c) + (ink.rect.top() < inside.controlTop ? " reaches into the title of "
                                                                                      : " sits on the top line of ") +
                                     nameOf(titled) + " (at y " + std::to_string(ink.rect.top()) +
                                     ", the frame's inside at y " + std::to_string(top) + ")");
                else if (!box.contains(ink.rect))
                    faults.push_back(nameOf(c) + " (" + detail::rectText(ink.rect) + ") is not inside the box of " +
                                     nameOf(titled) + " (" + detail::rectText(box) + ")");
            }
            if (auto* b = qobject_cast<const QPushButton*>(c); b && !detail::buttonCaptionFits(b))
                faults.push_back(nameOf(c) + " is cut (the button's caption does not fit its " + std::to_string(b->width()) +
                                 " x " + std::to_string(b->height()) + " px)");
            if (auto* frame = qobject_cast<const QGroupBox*>(c); frame && !frame->title().isEmpty()) {
                const int wanted = frame->fontMetrics().horizontalAdvance(QString(frame->title()).remove(QLatin1Char('&')));
                if (wanted + 8 > frame->width())
                    faults.push_back(nameOf(c) + "'s title is cut (" + std::to_string(wanted) + " px in a frame of " +
                                     std::to_string(frame->width()) + ")");
            }
            if (auto* tabs = qobject_cast<const platform::TabControl*>(c))
                for (int i = 0; i < tabs->count(); ++i)
                    if (!tabs->captionFits(i))
                        faults.push_back(nameOf(c) + "'s tab \"" + tabs->tabText(i).toStdString() + "\" is cut");
        }
        // Siblings on top of each other.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QWidget* a = shown[i];
                const QWidget* b = shown[j];
                const QRect both = a->geometry().intersected(b->geometry());
                if (both.width() <= 1 || both.height() <= 1)
                    continue;
                if ((qobject_cast<const QGroupBox*>(a) && a->geometry().contains(b->geometry())) ||
                    (qobject_cast<const QGroupBox*>(b) && b->geometry().contains(a->geometry())))
                    continue;
                if (detail::allowed(allowed, nameOf(a), nameOf(b)))
                    continue;
                faults.push_back(nameOf(a) + " and " + nameOf(b) + " overlap by " + detail::rectText(both));
            }
    }
    return faults;
}

// The faults of a shown window's own size and place. A child window: at its documented size
// in pixels (within a pixel; a negative width or height: not documented), its frame holding it
// whole, the frame inside the area's visible part, or, when larger, at its top or left with the
// area scrolling to the rest. A top-level window: inside the screen's available area.
inline std::vector<std::string> windowFaults(const QWidget* window, QSize documented = QSize(-1, -1))
{
    std::vector<std::string> faults;
    const std::string name = nameOf(window);
    if (!window->isVisible())
        return {name + " is not shown"};
    if ((documented.width() >= 0 && std::abs(window->width() - documented.width()) > 1) ||
        (documented.height() >= 0 && std::abs(window->height() - documented.height()) > 1))
        faults.push_back(name + " is " + std::to_string(window->width()) + " x " + std::to_string(window->height()) +
                         " px, documented " + std::to_string(documented.width()) + " x " +
                         std::to_string(documented.height()));
    auto* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        const QScreen* screen = window->screen();
        if (screen && !screen->availableGeometry().contains(window->frameGeometry()))
            faults.push_back(name + " (" + detail::rectText(window->frameGeometry()) +
                             ") is not inside the screen's available area " +
                             detail::rectText(screen->availableGeometry()));
        return faults;
    }
    if (!frame->isVisible())
        faults.push_back(name + "'s frame is not shown");
    if (!frame->contentsRect().contains(window->geometry()))
        faults.push_back(name + "'s frame (" + detail::rectText(frame->geometry()) + ") does not hold the window (" +
                         detail::rectText(window->geometry()) + ")");
    const QMdiArea* area = frame->mdiArea();
    if (!area)
        return faults;
    const QRect view = area->viewport()->rect();
    const QRect f = frame->geometry();
    // Each way: inside the view, or, when it cannot fit, at the view's start with the rest
    // within reach of the scroll bar.
    auto check = [&](const char* way, int start, int extent, int viewExtent, const QScrollBar* bar) {
        if (extent <= viewExtent) {
            if (start < 0 || start + extent > viewExtent)
                faults.push_back(name + "'s frame (" + detail::rectText(f) + ") leaves the area's visible part " +
                                 detail::rectText(view) + " " + way);
            return;
        }
        if (start < 0 || start > 0)
            faults.push_back(name + "'s frame (" + detail::rectText(f) + ") is larger than the area " + way +
                             " but does not start at its edge");
        if (!bar->isVisible() || bar->maximum() - bar->value() < start + extent - viewExtent)
            faults.push_back(name + "'s frame (" + detail::rectText(f) + ") is larger than the area " + way +
                             " and the area does not scroll to its end");
    };
    check("across", f.left(), f.width(), view.width(), area->horizontalScrollBar());
    check("down", f.top(), f.height(), view.height(), area->verticalScrollBar());
    return faults;
}

} // namespace caption_check
