#include "core/Windows.h"

#include "core/Keyboard.h"

#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

struct Entry {
    ChildWindow* window;
    void (*forget)();
};

std::vector<Entry>& loaded()
{
    static std::vector<Entry> list;
    return list;
}

QPointer<QMdiArea>& area()
{
    static QPointer<QMdiArea> a;
    return a;
}

// Removes a window from the list; returns its forget function (or null).
void (*takeEntry(ChildWindow* w))()
{
    auto& list = loaded();
    auto it = std::find_if(list.begin(), list.end(), [w](const Entry& e) { return e.window == w; });
    if (it == list.end())
        return nullptr;
    auto forget = it->forget;
    list.erase(it);
    return forget;
}

// The frame's close box unloads the window, as closing a child window does.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(ChildWindow* w) : m_window(w) {}

protected:
    // Whenever it is shown, the frame holds its window at the window's own size (a frame that
    // was never shown, or was hidden while its window changed size, keeps a size of its own,
    // down to a bare title bar), and stands inside the area's visible part.
    void showEvent(QShowEvent* event) override
    {
        QMdiSubWindow::showEvent(event);
        holdToWindow();
        if (!m_window || isMaximized() || isMinimized())
            return;
        const QMargins m = contentsMargins();
        const QSize wanted = m_window->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (size() != wanted)
            resize(wanted);
        moveIntoView();
    }

public:
    // Moved in just far enough where its place would leave the visible part; a frame larger
    // than the area starts at its edge, and the area scrolls to the rest. The area shows its
    // scroll bars only later, for this frame or another one that reaches past its view: the
    // room they will take is left free now.
    void moveIntoView()
    {
        const QMdiArea* a = mdiArea();
        if (!a)
            return;
        QSize view = a->viewport()->size();
        QRect others;
        for (const QMdiSubWindow* w : a->subWindowList())
            if (w != this && w->isVisible() && !w->isMinimized())
                others |= w->geometry();
        const int bar = a->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, a);
        bool down = a->verticalScrollBar()->isVisible(), across = a->horizontalScrollBar()->isVisible();
        // twice: the room one bar takes can bring the other
        for (int pass = 0; pass < 2; ++pass) {
            const QRect v(QPoint(0, 0), view);
            if (!down && (height() > view.height() || others.top() < v.top() || others.bottom() > v.bottom())) {
                down = true;
                view.rwidth() -= bar;
            }
            if (!across && (width() > view.width() || others.left() < v.left() || others.right() > v.right())) {
                across = true;
                view.rheight() -= bar;
            }
        }
        const auto inside = [](int start, int extent, int room) {
            return extent >= room ? 0 : std::clamp(start, 0, room - extent);
        };
        const QPoint to(inside(x(), width(), view.width()), inside(y(), height(), view.height()));
        if (to != pos())
            move(to);
    }

protected:
    // The frame grows no larger than its window can: a window of a held height (the fit's
    // results) is widened by a drag on the frame's corner, or maximised, but not made taller.
    // The frame's border and title change with its state and style, and the limit with them.
    bool event(QEvent* event) override
    {
        const bool done = QMdiSubWindow::event(event);
        if (event->type() == QEvent::ContentsRectChange || event->type() == QEvent::WindowStateChange)
            holdToWindow();
        return done;
    }
    void holdToWindow()
    {
        if (!m_window)
            return;
        const QMargins m = contentsMargins();
        const QSize most = m_window->maximumSize();
        const auto limit = [](int window, int border) {
            return window >= QWIDGETSIZE_MAX - border ? QWIDGETSIZE_MAX : window + border;
        };
        setMaximumSize(limit(most.width(), m.left() + m.right()), limit(most.height(), m.top() + m.bottom()));
    }

    // A press on the frame is taken for the part of it under the pointer at the press. Qt's
    // frame notes the title-bar button under the pointer only on a move that finds no drag of
    // the title pending, and the pointer over the caption (after a click or a double-click on
    // it, or just resting there) leaves one pending until the first move off it: the press that
    // followed a single move from the caption onto the close box was taken for one on the
    // caption, and the close box needed a second click. The frame looks at the place twice,
    // first ending the pending drag, then noting the button.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
            QMouseEvent look(QEvent::MouseMove, event->position(), event->globalPosition(), Qt::NoButton,
                             Qt::NoButton, event->modifiers());
            QMdiSubWindow::mouseMoveEvent(&look);
            QMdiSubWindow::mouseMoveEvent(&look);
        }
        QMdiSubWindow::mousePressEvent(event);
    }

    // A frame of no buttons goes without the fixed-size hint (applyFrameFlags), so Qt still
    // takes its border for one that gives way: over a window of a fixed size it shows no resize
    // cursor either, and its menu (a right-click on the title) no "Size".
    bool heldFixed() const
    {
        return m_window && m_window->minimumSize() == m_window->maximumSize()
            && !(windowFlags() & (Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QMdiSubWindow::mouseMoveEvent(event);
        if (!heldFixed() || event->buttons() != Qt::NoButton)
            return;
        switch (cursor().shape()) {
        case Qt::SizeVerCursor:
        case Qt::SizeHorCursor:
        case Qt::SizeBDiagCursor:
        case Qt::SizeFDiagCursor:
            unsetCursor();
            break;
        default:
            break;
        }
    }

public:
    void takeSizeFromMenu()
    {
        if (QMenu* menu = systemMenu())
            for (QAction* item : menu->actions())
                if (item->text() == QCoreApplication::translate("QMdiSubWindow", "&Size"))
                    menu->removeAction(item);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (!m_window)
            return;
        if (auto forget = takeEntry(m_window)) {
            forget();
            ChildWindow* w = m_window;
            m_window = nullptr;
            windows::detail::unloadWindow(w);
        }
    }

private:
    QPointer<ChildWindow> m_window;
};

} // namespace

void attachWindow(ChildWindow* w)
{
    QMdiArea* a = area();
    if (!a)
        return;
    auto* frame = new ChildFrame(w);
    frame->setWidget(w);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->setWindowTitle(w->windowTitle());
    // A window of a fixed border is not maximised either where the area maximises the window it
    // makes active because the one before was: the area is told so before it looks (this
    // connection runs before its own), for this one activation.
    QObject::connect(frame, &QMdiSubWindow::aboutToActivate, frame, [window = QPointer<ChildWindow>(w), a] {
        if (!window || !window->m_fixed || a->testOption(QMdiArea::DontMaximizeSubWindowOnActivation))
            return;
        a->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        QTimer::singleShot(0, a, [a] { a->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false); });
    });
    a->addSubWindow(frame);
    QObject::connect(frame, &QMdiSubWindow::aboutToActivate, frame, [] { keyboard::activating(); });
    w->m_frame = frame;
    frame->hide();
    if (w->m_fixed || w->m_frameButtons)
        w->applyFrameFlags();
}

// A fixed-size window's frame has a title and, unless its window says otherwise, a close box
// and no minimise or maximise button; the fixed-size hint takes the resizing away from its
// edges and its menu. Qt gives a frame of that hint a menu, and with it a close box, so a frame
// of no buttons at all goes without it: its size limits, its window's, hold it as they are,
// and it offers no resizing by its cursor or its menu either.
void ChildWindow::applyFrameFlags()
{
    const Qt::WindowFlags buttons = m_frameButtons.value_or(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons;
    if (m_fixed) {
        flags &= ~Qt::WindowMaximizeButtonHint;
        if (buttons & Qt::WindowSystemMenuHint)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    m_frame->setWindowFlags(flags);
    if (m_fixed && !(buttons & Qt::WindowSystemMenuHint))
        static_cast<ChildFrame*>(m_frame.data())->takeSizeFromMenu();
}

void ChildWindow::setFrameButtons(Qt::WindowFlags buttons)
{
    m_frameButtons = buttons;
    if (m_frame)
        applyFrameFlags();
}

ChildWindow::ChildWindow(const QString& name, const QString& caption)
{
    setObjectName(name);
    setWindowTitle(caption);
    keyboard::follow();
}

ChildWindow::~ChildWindow()
{
    takeEntry(this);
}

void ChildWindow::setVisible(bool visible)
{
    if (visible && !isVisible())
        keyboard::shown(*this);
    std::optional<keyboard::Hiding> hiding;
    if (!visible && isVisible()) {
        hiding.emplace(*this);
        // Given up before the hide, so that Qt hands it to no control of the window, nor to the
        // frame, which would then give it back to itself when next made active.
        QWidget* holder = m_frame ? static_cast<QWidget*>(m_frame.data()) : this;
        if (QWidget* focus = QApplication::focusWidget(); focus && holder->isAncestorOf(focus))
            focus->clearFocus();
    }
    const keyboard::Showing showing;
    QWidget::setVisible(visible);
    if (m_frame && !m_syncing && m_frame->isVisible() != visible) {
        m_syncing = true;
        m_frame->setVisible(visible);
        m_syncing = false;
    }
}

void ChildWindow::showAndFocus()
{
    {
        const keyboard::Choosing choosing(*this);
        show();
    }
    // Brought forward, it comes into view as well: the area's scroll bars may have come and
    // gone since it was first shown.
    if (auto* f = dynamic_cast<ChildFrame*>(m_frame.data()); f && !f->isMaximized() && !f->isMinimized())
        f->moveIntoView();
    // Given before the frame is made active, which would otherwise hand the keyboard to the
    // window's first control on the way and so end the user's turn in the box left.
    QWidget* place = keyboard::placeForChosen(*this);
    if (place)
        keyboard::give(*this, place);
    if (m_frame && m_frame->mdiArea())
        m_frame->mdiArea()->setActiveSubWindow(m_frame);
    activateWindow();
    if (!place)
        setFocus();
    else if (QApplication::focusWidget() != place && place->isVisible())
        keyboard::give(*this, place);
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The window a control belongs to: the nearest child window around it.
    const auto own = [this](const QWidget* w) {
        for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (const auto* window = dynamic_cast<const ChildWindow*>(p))
                return window == this;
        return false;
    };
    QPushButton* pressed = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!own(pressed)) {
        pressed = nullptr;
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && own(b)) {
                pressed = b;
                break;
            }
    }
    if (!pressed || !pressed->isVisible() || !pressed->isEnabled()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    pressed->click();
}

QWidget* ChildWindow::giveBackCell(platform::FlexGrid* grid, int row, int col)
{
    const platform::CellEditor::GivingBack givingBack;
    return enterCell(grid, row, col);
}

QWidget* ChildWindow::enterCell(platform::FlexGrid* grid, int row, int col)
{
    // Entered as after a move to it, which opens its editor.
    if (grid->row() == row && grid->col() == col) {
        if (grid->onEnterCell)
            grid->onEnterCell();
    } else {
        grid->moveTo(row, col);
    }
    const platform::CellEditor* bound = grid->cellEditor();
    return bound && bound->isOpen() ? static_cast<QWidget*>(bound->editor()) : grid;
}

void ChildWindow::setFixedSizeTwips(int widthTwips, int heightTwips)
{
    // A window may be made fixed in its load, when its frame is already there.
    const bool was = m_fixed;
    m_fixed = true;
    if (!was && m_frame)
        applyFrameFlags();
    setFixedSize(platform::twipsToPixelsX(widthTwips), platform::twipsToPixelsY(heightTwips));
}

void ChildWindow::setSizeTwips(int widthTwips, int heightTwips)
{
    const QSize wanted(platform::twipsToPixelsX(widthTwips), platform::twipsToPixelsY(heightTwips));
    // A frame not yet shown may still have its own small size, whatever the window's is.
    if (wanted == size() && (!m_frame || m_frame->isVisible()))
        return;
    if (m_frame) {
        // A frame that was never shown has no size of its own yet: its border is read from
        // its margins (title bar and edges), which it keeps up to date.
        const QMargins m = m_frame->contentsMargins();
        const QSize border = m_frame->isVisible() ? m_frame->size() - size()
                                                  : QSize(m.left() + m.right(), m.top() + m.bottom());
        m_frame->resize(wanted + border);
    }
    // A hidden frame passes its size on only when shown; the window takes it now.
    if (!m_frame || !m_frame->isVisible())
        resize(wanted);
}

namespace windows {

void setMdiArea(QMdiArea* a)
{
    area() = a;
    keyboard::watchArea(a);
}
QMdiArea* mdiArea() { return area(); }

namespace detail {

void registerWindow(ChildWindow* w, void (*forget)())
{
    loaded().push_back({w, forget});
    attachWindow(w);
}

void unloadWindow(ChildWindow* w)
{
    takeEntry(w);
    w->Form_Unload();
    w->hide();
    // The window may be unloading itself from one of its own handlers.
    if (QMdiSubWindow* f = w->frame())
        f->deleteLater();
    else
        w->deleteLater();
}

void discardWindow(ChildWindow* w)
{
    takeEntry(w);
    if (QMdiSubWindow* f = w->frame())
        delete f;
    else
        delete w;
}

} // namespace detail

void unloadAll()
{
    while (!loaded().empty()) {
        Entry e = loaded().back();
        e.forget();
        detail::unloadWindow(e.window);
    }
}

} // namespace windows
