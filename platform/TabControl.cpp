/*
 * Shows one of several pages below rows of tabs that the control paints itself. Tab positions are
 * computed from the index, the control's width and the tabs per row, and painting, hit testing and
 * the page area all use that same calculation. Clicks, keys and mnemonics end in setCurrentIndex,
 * which swaps the visible page and emits currentChanged. Whatever alters the number of rows or the
 * tab height must lay the pages out again, since their top edge depends on both.
 */
#include "platform/TabControl.h"

#include "platform/Twips.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace platform {

namespace {

constexpr int kFrame = 2;        // the raised edge round the pages, in pixels
constexpr int kCaptionMargin = 6; // free space each side of a caption, in pixels

// The caption as shown: "&&" is an ampersand, a single "&" marks the mnemonic.
QString shownCaption(const QString& caption)
{
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        // "&File" gives "File" and "A&&B" gives "A&B". An ampersand at the very end has nothing to
        // mark and is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption.at(i);
    }
    return shown;
}

} // namespace

TabControl::TabControl(QWidget* parent) : QWidget(parent)
{
    // The Tab key gives the focus, a mouse click does not.
    setFocusPolicy(Qt::TabFocus);
}

// The page must not be null. The first page added becomes current at once and currentChanged is
// emitted from within this call, so a slot connected later misses it.
int TabControl::addTab(QWidget* page, const QString& caption)
{
    m_tabs.push_back({page, caption});
    grabMnemonic(m_tabs.back());
    page->setParent(this);
    page->setGeometry(pageRect());
    const int index = count() - 1;
    layoutPages(); // a new row of tabs moves every page down
    if (m_current < 0) {
        m_current = index;
        page->show();
        emit currentChanged(index);
    } else {
        page->hide();
    }
    update();
    return index;
}

QWidget* TabControl::widget(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)].page : nullptr;
}

int TabControl::indexOf(const QWidget* page) const
{
    for (int i = 0; i < count(); ++i)
        if (m_tabs[size_t(i)].page == page)
            return i;
    return -1;
}

QString TabControl::tabText(int index) const
{
    return index >= 0 && index < count() ? m_tabs[size_t(index)].caption : QString();
}

void TabControl::setTabText(int index, const QString& caption)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[size_t(index)].caption = caption;
    // The new caption may have another mnemonic or none, so the old key is given up and the new
    // one taken.
    grabMnemonic(m_tabs[size_t(index)]);
    update();
}

bool TabControl::isTabEnabled(int index) const
{
    return index >= 0 && index < count() && m_tabs[size_t(index)].enabled;
}

void TabControl::setTabEnabled(int index, bool enabled)
{
    if (index < 0 || index >= count())
        return;
    Tab& tab = m_tabs[size_t(index)];
    tab.enabled = enabled;
    tab.page->setEnabled(enabled);
    setShortcutEnabled(tab.shortcut, enabled);
    if (!enabled && index == m_current) {
        // Looks to the right first, then to the left: with three enabled tabs, disabling the
        // current tab 2 finds nothing after it and goes to tab 1. When no other tab is enabled,
        // the disabled one stays current.
        int next = nextEnabled(index, 1);
        if (next <= index)
            next = nextEnabled(index, -1);
        if (next >= 0 && next != index)
            setCurrentIndex(next);
    }
    update();
}

// The first enabled tab after (step 1) or before (step -1) a tab, without wrapping; -1 if none.
int TabControl::nextEnabled(int from, int step) const
{
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (m_tabs[size_t(i)].enabled)
            return i;
    return -1;
}

// Does not ask whether the tab is enabled: the mouse, key and mnemonic handlers check that
// themselves, so a direct call can also show a disabled page. Choosing the current tab again emits
// nothing.
void TabControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    if (QWidget* old = widget(m_current))
        old->hide();
    m_current = index;
    QWidget* page = m_tabs[size_t(index)].page;
    page->setGeometry(pageRect());
    page->show();
    update();
    // Emitted last, so that slots find the new index set and the new page shown.
    emit currentChanged(index);
}

void TabControl::setTabsPerRow(int n)
{
    // At least 1, because rowCount and tabRect divide by it.
    m_tabsPerRow = std::max(1, n);
    layoutPages();
}

void TabControl::setTabHeightTwips(int twips)
{
    m_tabHeightTwips = std::max(0, twips);
    layoutPages();
}

int TabControl::rowCount() const
{
    // Rounds up: 7 tabs at 3 per row give (7 + 2) / 3 = 3 rows. Without tabs one row is still
    // reserved.
    return std::max(1, (count() + m_tabsPerRow - 1) / m_tabsPerRow);
}

int TabControl::tabHeight() const
{
    return twipsToPixelsY(m_tabHeightTwips);
}

int TabControl::stripHeight() const
{
    return rowCount() * tabHeight();
}

QRect TabControl::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // Rows keep their places; choosing a tab does not bring its row next to the pages. At 3 per
    // row, tab 4 is in row 1, column 1.
    const int row = index / m_tabsPerRow;
    const int col = index % m_tabsPerRow;
    // Equal tabs share the width; the last of a full row takes what rounding leaves over.
    const int left = width() * col / m_tabsPerRow;
    // This is also the left edge of the next column, so neighbours meet without gap or overlap: a
    // width of 100 with 3 per row gives edges at 0, 33, 66 and 100.
    const int right = width() * (col + 1) / m_tabsPerRow;
    return QRect(left, row * tabHeight(), right - left, tabHeight());
}

QRect TabControl::pageRect() const
{
    const int top = stripHeight() + kFrame;
    // In a control smaller than its tabs and frame the size stops at 0 and does not turn negative.
    return QRect(kFrame, top, std::max(0, width() - 2 * kFrame), std::max(0, height() - top - kFrame));
}

int TabControl::tabAt(const QPoint& pos) const
{
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(pos))
            return i;
    return -1;
}

bool TabControl::captionFits(int index) const
{
    const QRect r = tabRect(index);
    // Measured without the mnemonic mark, which takes no room. A caption 40 pixels wide needs a
    // tab of 40 + 2 * 6 = 52.
    return fontMetrics().horizontalAdvance(shownCaption(tabText(index))) + 2 * kCaptionMargin <= r.width() &&
           fontMetrics().height() <= r.height();
}

void TabControl::grabMnemonic(Tab& tab)
{
    // An id of 0 means that the tab holds no key. The old key is released first, or it would go on
    // choosing this control after a caption change.
    if (tab.shortcut)
        releaseShortcut(tab.shortcut);
    const QKeySequence key = QKeySequence::mnemonic(tab.caption);
    tab.shortcut = key.isEmpty() ? 0 : grabShortcut(key);
    // A newly grabbed shortcut is active, so a disabled tab's has to be switched off again.
    if (tab.shortcut)
        setShortcutEnabled(tab.shortcut, tab.enabled);
}

void TabControl::layoutPages()
{
    const QRect r = pageRect();
    // Hidden pages are resized too, so they already fit when they are shown.
    for (const Tab& tab : m_tabs)
        tab.page->setGeometry(r);
    update();
}

bool TabControl::event(QEvent* e)
{
    // Qt delivers a grabbed key as a Shortcut event carrying the id that grabShortcut returned.
    // Ids that match no tab go on to QWidget.
    if (e->type() == QEvent::Shortcut) {
        const int id = static_cast<QShortcutEvent*>(e)->shortcutId();
        for (int i = 0; i < count(); ++i)
            if (m_tabs[size_t(i)].shortcut == id) {
                if (m_tabs[size_t(i)].enabled)
                    setCurrentIndex(i);
                return true;
            }
    }
    return QWidget::event(e);
}

void TabControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutPages();
}

void TabControl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const int index = tabAt(e->position().toPoint());
    // The press was on the page frame or on an unfilled place in the last row.
    if (index < 0) {
        QWidget::mousePressEvent(e);
        return;
    }
    // Sent before any change, and also for a disabled or already current tab, unlike
    // currentChanged.
    emit tabBarClicked(index);
    if (m_tabs[size_t(index)].enabled)
        setCurrentIndex(index);
}

void TabControl::keyPressEvent(QKeyEvent* e)
{
    int step = 0;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Keys a page's child leaves unused travel up to this widget. The arrows therefore count only
    // when the control itself has the focus, while Ctrl+Tab and Ctrl+Page Down also work from
    // within a page.
    if ((e->key() == Qt::Key_Tab && ctrl) || (e->key() == Qt::Key_PageDown && ctrl) ||
        (e->key() == Qt::Key_Right && hasFocus()))
        step = 1;
    else if (e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_PageUp && ctrl) ||
             (e->key() == Qt::Key_Left && hasFocus()))
        step = -1;
    if (step == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Disabled tabs are passed over and there is no wrapping: on the last enabled tab a step
    // forward does nothing.
    const int next = nextEnabled(m_current, step);
    if (next >= 0)
        setCurrentIndex(next);
    // Accepted even when no tab was found, so that the key does not go on to the parent.
    e->accept();
}

void TabControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const int strip = stripHeight();

    // The raised panel of the pages.
    const QRect panel(0, strip, width(), height() - strip);
    p.fillRect(panel, pal.window());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(panel.topLeft(), panel.topRight());
    p.drawLine(panel.topLeft(), panel.bottomLeft());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(panel.bottomLeft(), panel.bottomRight());
    p.drawLine(panel.topRight(), panel.bottomRight());
    p.setPen(pal.color(QPalette::Dark));
    // A second line one pixel further in makes the lower and right edges two pixels wide, as wide
    // as the frame that pageRect leaves free.
    p.drawLine(panel.bottomLeft() + QPoint(1, -1), panel.bottomRight() + QPoint(-1, -1));
    p.drawLine(panel.topRight() + QPoint(-1, 1), panel.bottomRight() + QPoint(-1, -1));

    // Only this row touches the panel, so only a current tab in it can open onto the pages.
    const int lastRow = rowCount() - 1;
    for (int i = 0; i < count(); ++i) {
        const bool current = i == m_current;
        QRect r = tabRect(i);
        // Rounded top corners; the current tab is lighter and, in the row next to the
        // pages, opens onto them.
        p.fillRect(r.adjusted(1, 1, -1, 0), current ? pal.window() : QBrush(pal.color(QPalette::Button).darker(108)));
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.left(), r.top() + 2, r.left(), r.bottom());
        p.drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
        p.drawPoint(r.left() + 1, r.top() + 1);
        p.setPen(pal.color(QPalette::Shadow));
        p.drawLine(r.right(), r.top() + 2, r.right(), r.bottom());
        p.drawPoint(r.right() - 1, r.top() + 1);
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom());
        // Paints over the panel's light top line below the tab but spares the tab's own edges: for
        // a tab 50 wide at 0 it covers pixels 1 to 47, leaving the light edge at 0 and the dark
        // ones at 48 and 49.
        if (current && i / m_tabsPerRow == lastRow)
            p.fillRect(QRect(r.left() + 1, strip, r.width() - 3, 1), pal.window());

        const bool enabled = m_tabs[size_t(i)].enabled && isEnabled();
        const QRect text = r.adjusted(kCaptionMargin, 2, -kCaptionMargin, 0);
        // The style takes the text colour from the palette's current group: a tab that cannot
        // be chosen gets the disabled group, so that its caption is greyed.
        QPalette captionPalette = pal;
        captionPalette.setCurrentColorGroup(enabled ? pal.currentColorGroup() : QPalette::Disabled);
        style()->drawItemText(&p, text, Qt::AlignCenter | Qt::TextShowMnemonic, captionPalette, enabled,
                              m_tabs[size_t(i)].caption, QPalette::WindowText);
        if (current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The rectangle follows the caption's text and not the whole tab, with a little room
            // around it.
            focus.rect = style()->itemTextRect(fontMetrics(), text, Qt::AlignCenter | Qt::TextShowMnemonic, enabled,
                                               m_tabs[size_t(i)].caption)
                             .adjusted(-2, -1, 2, 1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
}

} // namespace platform
