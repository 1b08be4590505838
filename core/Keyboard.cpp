#include "core/Keyboard.h"

#include "core/Windows.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FieldText.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/TabControl.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace keyboard {
namespace {

// A box as the keys left it: a text box drops its selection when the keys go elsewhere.
struct BoxLeft {
    QPointer<QLineEdit> box;
    platform::BoxState state;
    int opening = -1; // a grid's editor: which opening of it (an editor opened since is another)
};

struct Memory {
    QPointer<QWidget> leftOn;
    int leftOnOpenings = -1; // left on a grid: which opening of its editor there was then
    QHash<const QWidget*, QPointer<QWidget>> pages; // the control left on, by page of a tab control
    QPointer<QWidget> held;                         // given while the window could not take it
    // Every box the keys left on a road that gives them back (a page changed, the window left),
    // until the user moves or types in it: a page's box keeps its note while the keys go
    // through the boxes of other pages.
    QHash<const QLineEdit*, BoxLeft> boxes;
    int choosing = 0;
};

QHash<const ChildWindow*, Memory>& memories()
{
    static QHash<const ChildWindow*, Memory> map;
    return map;
}

Memory& memoryOf(const ChildWindow& window)
{
    auto& map = memories();
    auto it = map.find(&window);
    if (it == map.end()) {
        it = map.insert(&window, Memory());
        QObject::connect(&window, &QObject::destroyed, [w = &window] { memories().remove(w); });
    }
    return *it;
}

// The window of the area a control lies in, through no window of its own (a list's pop-up, a
// dialog), or null.
ChildWindow* windowOf(QWidget* control)
{
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* window = dynamic_cast<ChildWindow*>(w))
            return window;
    return nullptr;
}

ChildWindow* windowInFrame(QObject* object)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(object);
    return frame ? dynamic_cast<ChildWindow*>(frame->widget()) : nullptr;
}

// How the keys left a box, or null.
const BoxLeft* noteOf(const ChildWindow& window, const QLineEdit* box)
{
    const auto& boxes = memoryOf(window).boxes;
    const auto it = boxes.constFind(box);
    return it != boxes.cend() && it->box == box ? &*it : nullptr;
}

void forgetNote(const ChildWindow& window, const QLineEdit* box) { memoryOf(window).boxes.remove(box); }

void note(const ChildWindow& window, QLineEdit* box, int opening)
{
    auto& boxes = memoryOf(window).boxes;
    boxes.removeIf([](const auto& it) { return !it.value().box; }); // deleted since
    boxes.insert(box, {box, platform::BoxState::of(box), opening});
}

// A QTabWidget's own focus goes to its strip (its focus proxy).
bool isTabStrip(const QWidget* w)
{
    return qobject_cast<const platform::TabControl*>(w) || qobject_cast<const QTabBar*>(w)
        || qobject_cast<const QTabWidget*>(w);
}

// The page of a tab control that holds the control, or null.
const QWidget* pageOf(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<const platform::TabControl*>(w->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            return w;
    return nullptr;
}

bool canTake(const QWidget& within, const QWidget* control)
{
    return control && within.isAncestorOf(control) && control->isVisible() && control->isEnabled();
}

// The first control under `within` that Tab reaches, a tab strip left out.
QWidget* firstInTabOrder(ChildWindow& window, const QWidget& within)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (canTake(within, w) && (w->focusPolicy() & Qt::TabFocus) && !isTabStrip(w))
            return w;
    return nullptr;
}

// The box a control types into: a text box, or a list's own field.
QLineEdit* boxOf(QObject* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        return box;
    auto* list = qobject_cast<QComboBox*>(control);
    return list ? list->lineEdit() : nullptr;
}

// How often the editor of a grid has been opened afresh; -1 for a control that is no grid with one.
int editorOpenings(const QWidget* control)
{
    const auto* grid = qobject_cast<const platform::FlexGrid*>(control);
    const platform::CellEditor* editor = grid ? grid->cellEditor() : nullptr;
    return editor ? editor->openings() : -1;
}

// A control left on: itself where it can take the keys; a grid's editor closed since, its cell
// given back (the editor opened again as the user left it, else the grid); a grid whose editor
// opened afresh since, that editor; a control the window hid since, shown again by the window
// where it can be; else null.
QWidget* takerOf(ChildWindow& window, QWidget* control)
{
    // A grid the keys were left on whose editor has been opened afresh since: the press that
    // gave the grid the keys went on to its cell once a message the press raised was answered,
    // while the window was not yet active again, so that the editor's taking them was Qt's
    // activation as far as this home saw. The keys are the editor's.
    if (auto* grid = qobject_cast<platform::FlexGrid*>(control); grid && control == memoryOf(window).leftOn)
        if (const platform::CellEditor* editor = grid->cellEditor(); editor && editor->isOpen()
            && editor->openings() != memoryOf(window).leftOnOpenings && canTake(window, editor->editor()))
            return editor->editor();
    if (canTake(window, control))
        return control;
    const auto* editor = platform::CellEditor::of(qobject_cast<QLineEdit*>(control));
    if (!editor && control && window.isAncestorOf(control) && control->isEnabled())
        if (QWidget* shown = window.giveBackHidden(control); canTake(window, shown))
            return shown;
    if (!editor || editor->isOpen() || !canTake(window, editor->grid()))
        return nullptr;
    platform::FlexGrid* grid = editor->grid();
    const platform::CellEditor::Kept& kept = editor->kept();
    if (kept.row < grid->fixedRows() || kept.col < grid->fixedCols() || kept.row >= grid->rows()
        || kept.col >= grid->cols())
        return grid;
    return window.giveBackCell(grid, kept.row, kept.col);
}

// The pages of the window's tab controls now shown.
std::vector<QWidget*> pagesShown(const ChildWindow& window)
{
    std::vector<QWidget*> pages;
    for (auto* tabs : window.findChildren<platform::TabControl*>())
        if (tabs->isVisible())
            if (QWidget* page = tabs->widget(tabs->currentIndex()); page && page->isVisible())
                pages.push_back(page);
    return pages;
}

// An option of a group whose choice is another: the keys go to the chosen option, from which
// the arrows move the choice (a page's first control, an option left on whose group was set by
// the program since).
QWidget* chosenIn(ChildWindow& window, QWidget* control)
{
    auto* option = qobject_cast<platform::OptionButton*>(control);
    if (!option || option->isChecked())
        return control;
    for (QAbstractButton* b : option->groupButtons())
        if (b->isChecked() && canTake(window, b) && b->focusPolicy() != Qt::NoFocus)
            return b;
    return control;
}

// The control the keys were left on in the window, else the one left on the page shown, else
// the first control.
QWidget* placeLeftIn(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    if (QWidget* taker = takerOf(window, memory.leftOn))
        return taker;
    for (QWidget* page : pagesShown(window)) {
        if (QWidget* taker = takerOf(window, memory.pages.value(page)))
            return taker;
        if (QWidget* first = firstInTabOrder(window, *page))
            return first;
    }
    return firstInTabOrder(window, window);
}

// Where the keys land in the window: the place left, in a group of options its chosen one.
QWidget* placeIn(ChildWindow& window) { return chosenIn(window, placeLeftIn(window)); }

QMdiArea* theArea()
{
    return windows::mdiArea();
}

ChildWindow* activeWindow()
{
    QMdiArea* area = theArea();
    QMdiSubWindow* frame = area ? area->activeSubWindow() : nullptr;
    return frame ? windowInFrame(frame) : nullptr;
}

// Follows the keyboard into the windows of the area, and gives it back wherever Qt hands it on
// by itself.
class Home : public QObject {
public:
    using QObject::QObject;

    void record(ChildWindow& window, QWidget* control)
    {
        Memory& memory = memoryOf(window);
        if (memory.leftOn != control)
            before_ = memory.leftOn;
        memory.leftOn = control;
        memory.leftOnOpenings = editorOpenings(control);
        if (const QWidget* page = pageOf(control))
            memory.pages.insert(page, control);
    }

    // Gives the keyboard to a control as the program's own move.
    void giveTo(ChildWindow& window, QWidget* control)
    {
        if (!control->isVisible())
            return; // hidden since it was named: the place left stands
        record(window, control);
        if (control->hasFocus())
            return;
        ++giving_;
        control->setFocus(Qt::OtherFocusReason);
        --giving_;
        restoreBox(window, control);
    }

    // A box given back as the keys left it: its cursor and selection, where its text is the same
    // and the user has not pressed or typed in it since.
    static void restoreBox(ChildWindow& window, QWidget* control)
    {
        QLineEdit* box = boxOf(control);
        const BoxLeft* left = noteOf(window, box);
        if (!left || box->text() != left->state.text || !control->hasFocus())
            return;
        if (const platform::CellEditor* editor = platform::CellEditor::of(box);
            editor && (!editor->isOpen() || editor->openings() != left->opening))
            return; // opened afresh since: the editor's own rule stands
        if (left->state.selectionStart < 0 && !box->hasSelectedText() && box->cursorPosition() == left->state.cursor)
            return;
        left->state.restore(box);
        // The user's turn in the box goes on: nothing brings its start into view now.
        platform::FieldStart::asLeft(box);
    }

    // The keys back where the active window was left, once the hand-over now under way is done.
    void settleLater(ChildWindow* window)
    {
        QPointer<ChildWindow> w = window;
        QMetaObject::invokeMethod(this, [this, w] { settle(w); }, Qt::QueuedConnection);
    }

    void settle(ChildWindow* window)
    {
        if (!window || !window->isVisible() || activeWindow() != window || QApplication::activePopupWidget()
            || QApplication::activeModalWidget() || QApplication::activeWindow() != window->window())
            return;
        QWidget* place = placeIn(*window);
        QWidget* focus = QApplication::focusWidget();
        if (!place) {
            if (focus != window && !window->isAncestorOf(focus))
                window->setFocus(Qt::OtherFocusReason);
        } else if (place != focus) {
            giveTo(*window, place);
        } else {
            // Qt's hand-over reached the place already: it is the window's place from now on,
            // so that the next road away notes the box as it is left. (A box Qt hands the keys
            // back to is already put as it was left, when the focus arrives.)
            record(*window, place);
        }
    }

    // A window hidden or minimised while active: the window active before it takes over.
    void handOverFrom(ChildWindow* leaving)
    {
        QMdiArea* area = theArea();
        if (!area)
            return;
        if (leaving && leaving->isVisible() && leaving->frame() && !leaving->frame()->isMinimized())
            return; // back already (restored before the hand-over came round)
        for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
            ChildWindow* w = *it;
            if (!w || w == leaving || !w->isVisible() || !w->frame() || w->frame()->isMinimized())
                continue;
            if (area->activeSubWindow() != w->frame())
                area->setActiveSubWindow(w->frame());
            settle(w);
            return;
        }
    }

    void handOverLater(ChildWindow* leaving)
    {
        QPointer<ChildWindow> from = leaving;
        QMetaObject::invokeMethod(this, [this, from] { handOverFrom(from); }, Qt::QueuedConnection);
    }

    // Qt picks a window of its own while one is hidden: no activation the user made.
    bool handingOver_ = false;

    void activated(QMdiSubWindow* frame)
    {
        // The frame restores its focus only after it is told active: the flag lasts until that
        // focus arrives, unless the keys are in the window already and no restore comes.
        ChildWindow* window = windowInFrame(frame);
        if (QWidget* focus = QApplication::focusWidget(); focus != frame && frame->isAncestorOf(focus))
            activating_ = false;
        if (!window || handingOver_)
            return;
        std::erase_if(history_, [&](const QPointer<ChildWindow>& w) { return !w || w == window; });
        history_.emplace_back(window);
        settleLater(window);
    }

    int showing_ = 0; // a window is being shown
    bool lastUsers_ = true; // the last focus arrived was the user's or the program's

    // A flag that lasts until the event loop turns (unless cleared before).
    void setForThisTurn(bool& flag)
    {
        if (flag)
            return;
        flag = true;
        QMetaObject::invokeMethod(this, [&flag] { flag = false; }, Qt::QueuedConnection);
    }

    void beginActivation() { setForThisTurn(activating_); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            forgetBoxIfIn(watched);
            rightPressedGrid_ = nullptr; // a menu a key opens is no right click's
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool ctrl = key->modifiers() & Qt::ControlModifier;
            const int k = key->key();
            // An option group's arrows move the keyboard as Tab does.
            const bool tabs = !ctrl && (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Left
                                        || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down);
            userMove_ = tabs ? UserMove::Tab : UserMove::Key;
            inputWindow_ = watched->isWidgetType() ? windowOf(static_cast<QWidget*>(watched)) : nullptr;
            if (qobject_cast<QMenu*>(watched) && k == Qt::Key_Escape)
                menuEscaped_ = watched;
            // Ctrl+PgUp and Ctrl+PgDn on a list of a page move between the pages, as on every
            // other control there: the list itself would take them as a pick of another entry.
            if (ctrl && (k == Qt::Key_PageUp || k == Qt::Key_PageDown))
                if (auto* list = qobject_cast<QComboBox*>(watched); list && pageOf(list) && list->parentWidget()) {
                    QKeyEvent toPages(QEvent::KeyPress, k, key->modifiers(), key->text());
                    QCoreApplication::sendEvent(list->parentWidget(), &toPages);
                    return true;
                }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            forgetBoxIfIn(watched);
            userMove_ = UserMove::Press;
            inputWindow_ = watched->isWidgetType() ? windowOf(static_cast<QWidget*>(watched)) : nullptr;
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
                rightPressed(watched);
            else
                rightPressedGrid_ = nullptr;
            return false;
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                lastOut_ = static_cast<QWidget*>(watched);
            if (QLineEdit* box = boxOf(watched))
                if (ChildWindow* window = windowOf(box)) {
                    // Left by the user's own Tab, arrow or press in its window: nothing to give
                    // back. Not so a box hidden with the keys (the press changed the page): it
                    // is given back as left when its page shows again.
                    if ((userMove_ == UserMove::Tab || userMove_ == UserMove::Press) && inputWindow_ == window
                        && box->isVisible()) {
                        forgetNote(*window, box);
                        return false;
                    }
                    // Only the box the keys were left on: one Qt handed them to on the way is none.
                    if (memoryOf(*window).leftOn != watched)
                        return false;
                    // Left again before it was given back as it was (no key or press in it since,
                    // which would have dropped the note): the note of how the user left it stands.
                    const BoxLeft* noted = noteOf(*window, box);
                    if (noted && noted->state.text == box->text() && noted->state.cursor == box->cursorPosition()
                        && !box->hasSelectedText())
                        return false;
                    const platform::CellEditor* editor = platform::CellEditor::of(box);
                    note(*window, box, editor ? editor->openings() : -1);
                }
            return false;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
            // The focus the press moved has been given by now, and the menu it opened shown.
            userMove_ = UserMove::None;
            if (event->type() == QEvent::MouseButtonRelease)
                rightPressedGrid_ = nullptr;
            return false;
        case QEvent::Show:
            if (qobject_cast<QMenu*>(watched)) {
                menuOwner_ = activeWindow();
                menuEscaped_ = nullptr;
                menuShown();
            }
            return false;
        case QEvent::Hide:
            // Hidden with the keys, a control hands them to the next one of the tab order.
            if (watched->isWidgetType()
                && (watched == QApplication::focusWidget()
                    || static_cast<QWidget*>(watched)->isAncestorOf(QApplication::focusWidget())))
                hidingFocus_ = true;
            if (qobject_cast<QMenu*>(watched))
                menuClosed(watched);
            else if (ChildWindow* window = windowInFrame(watched);
                     window && !handingOver_ && activeWindow() == window)
                handOverLater(window); // a frame hidden by itself
            return false;
        case QEvent::WindowStateChange:
            if (ChildWindow* window = windowInFrame(watched)) {
                const auto* change = static_cast<QWindowStateChangeEvent*>(event);
                if (window->frame()->isMinimized()) {
                    // Only as it goes down: a minimised frame made active again (a press on it)
                    // keeps the area's activation.
                    if (!(change->oldState() & Qt::WindowMinimized) && activeWindow() == window)
                        handOverLater(window);
                } else if (change->oldState() & Qt::WindowMinimized) {
                    // Restored: every focus the frame hands out on the way (its first control, then
                    // its own record) is Qt's, not the user's; the window's place follows.
                    setForThisTurn(restoring_);
                    settleLater(window);
                }
            }
            return false;
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A focus a control hands on as it arrives (an option group to its selected button) is
        // taken as the focus that came to it was.
        const bool handedOn = control->property(platform::OptionButton::kHandedOn).toBool();
        // A grid given the keys by its editor as a press elsewhere drops the editor's refused text
        // has them in passing: the editor, given back over its cell, stays the place left (a
        // click on another page's tab, then on the page's own, found the keys on the grid).
        const auto* grid = qobject_cast<platform::FlexGrid*>(control);
        const bool passing = grid && grid->cellEditor() && grid->cellEditor()->isDroppingRefused();
        const bool users = !passing && (handedOn ? lastUsers_ : giving_ || isUsersMove(control, reason));
        lastUsers_ = users;
        hidingFocus_ = false;
        if (!isTabStrip(control))
            activating_ = false; // the focus a frame made active restores has come (past a strip)
        if (ChildWindow* framed = windowInFrame(control)) {
            // The frame itself took the keys (its title bar, a restore): the control it hands
            // them to next is its own record, not the user's; its window's place follows.
            beginActivation();
            // A press on the frame or a blank of the window that had the keys: they go straight
            // back to the control that had them. The frame's record is the control it had when
            // the window was last left, kept while this program gave the keys back itself, and
            // getting them runs that control's handlers (a box that writes the grids back
            // checked a refused value again, its message a second time).
            if (QWidget* had = lastOut_.data(); had && reason == Qt::MouseFocusReason && had != control
                && framed->isAncestorOf(had) && had->isVisible() && had->isEnabled())
                had->setFocus(Qt::OtherFocusReason);
            settleLater(framed);
            return false;
        }
        ChildWindow* window = windowOf(control);
        if (!window)
            return false;
        if (control == window) {
            if (!giving_)
                settleLater(window);
            return false;
        }
        if (users) {
            record(*window, control);
            return false;
        }
        // Qt's own hand-over: a box the user is typing in keeps its turn while the keys are
        // away, and the window's place is given back once the hand-over is done.
        if (QWidget* left = memoryOf(*window).leftOn; left && left != control)
            if (QLineEdit* box = boxOf(left))
                platform::FieldStart::takeInPassing(box);
        // Handed back to the box the keys left, it is as they left it at once. A press on a tab
        // reaches the window's frame first (the strip takes no focus of its own), which hands the
        // keys back to the box with its selection dropped on the way; the page change the press
        // then makes closes the box, and the state it keeps must be the user's.
        if (noteOf(*window, boxOf(control)))
            restoreBox(*window, control);
        // Back from a pop-up: a menu's end decides (menuClosed), a list's is where it was.
        if (reason == Qt::PopupFocusReason && !isTabStrip(control))
            return false;
        settleLater(window);
        return false;
    }

private:
    enum class UserMove { None, Tab, Key, Press };

    // A right click on a grid that opens its menu: the keys are on the grid in passing, and an
    // editor of the window that the press closed stays the place left, until a menu item is
    // chosen. (Qt gives the focus of a press before the press itself is seen here.)
    void rightPressed(QObject* watched)
    {
        auto* pressed = qobject_cast<QWidget*>(watched);
        auto* grid = pressed ? qobject_cast<platform::FlexGrid*>(pressed->parentWidget()) : nullptr;
        rightPressedGrid_ = grid ? grid : qobject_cast<platform::FlexGrid*>(pressed);
    }

    void menuShown()
    {
        QPointer<platform::FlexGrid> grid = std::exchange(rightPressedGrid_, nullptr);
        ChildWindow* window = grid ? windowOf(grid) : nullptr;
        if (!window)
            return;
        Memory& memory = memoryOf(*window);
        auto* editor = qobject_cast<QLineEdit*>(before_.data());
        if (memory.leftOn == grid.data() && platform::CellEditor::of(editor) && windowOf(editor) == window)
            memory.leftOn = editor;
    }

    // The user's own key or press in a box: its cursor and selection are theirs from then on.
    static void forgetBoxIfIn(QObject* watched)
    {
        QLineEdit* box = boxOf(watched);
        if (ChildWindow* window = box ? windowOf(box) : nullptr)
            forgetNote(*window, box);
    }

    bool isUsersMove(QWidget* control, Qt::FocusReason reason) const
    {
        if (isTabStrip(control))
            return userMove_ == UserMove::Tab && !activating_ && !restoring_ && showing_ == 0;
        const bool activating = activating_ || restoring_ || showing_ > 0;
        switch (reason) {
        case Qt::MouseFocusReason:
            // Given by a press before the press is seen; a frame made active gives none.
            return !activating;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // Qt's hand-over from a control hidden with the keys, or a frame made active.
            return !hidingFocus_ && !activating;
        case Qt::ShortcutFocusReason:
            return true;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            return false;
        default:
            return !activating;
        }
    }

    // A pop-up menu closed: by Escape, the keys go back where they were left (a grid editor its
    // right click closed comes back); otherwise (an item chosen, a press elsewhere) the control
    // under the menu is where they were left, and the item moves them on from there.
    void menuClosed(QObject* menu)
    {
        const bool escaped = menuEscaped_ == menu;
        menuEscaped_ = nullptr;
        if (QApplication::activePopupWidget() && QApplication::activePopupWidget() != menu)
            return; // a submenu closed; its menu is still open
        if (!escaped) {
            QWidget* focus = QApplication::focusWidget();
            if (ChildWindow* window = windowOf(focus); window && focus != window && !isTabStrip(focus))
                record(*window, focus);
            return;
        }
        QPointer<ChildWindow> owner = menuOwner_;
        QMetaObject::invokeMethod(
            this,
            [this, owner] {
                if (owner && !QApplication::activePopupWidget())
                    settle(owner);
            },
            Qt::QueuedConnection);
    }

    UserMove userMove_ = UserMove::None; // the key or press being handled
    QPointer<QWidget> before_; // the control left on before the last one recorded
    QPointer<QWidget> lastOut_; // the control that last lost the keys
    QPointer<platform::FlexGrid> rightPressedGrid_;
    QPointer<ChildWindow> inputWindow_; // the window of the key or press being handled
    bool activating_ = false; // a frame is being made active
    bool hidingFocus_ = false; // a control holding the keys is being hidden
    bool restoring_ = false; // a frame is being restored from minimised
    int giving_ = 0;
    QPointer<ChildWindow> menuOwner_;
    QPointer<QObject> menuEscaped_;
    std::vector<QPointer<ChildWindow>> history_; // the windows in the order they were made active
};

QPointer<Home>& home()
{
    static QPointer<Home> h;
    return h;
}

} // namespace

void follow()
{
    if (home() || !qApp)
        return;
    home() = new Home(qApp);
    qApp->installEventFilter(home());
}

void watchArea(QMdiArea* area)
{
    follow();
    if (!area || !home())
        return;
    QObject::connect(area, &QMdiArea::subWindowActivated, home(), [](QMdiSubWindow* frame) {
        if (home() && frame)
            home()->activated(frame);
    });
}

Hiding::Hiding(ChildWindow& window) : window_(window)
{
    if (!home())
        return;
    active_ = activeWindow() == &window || window.isAncestorOf(QApplication::focusWidget());
    wasHandingOver_ = std::exchange(home()->handingOver_, true);
}

Hiding::~Hiding()
{
    if (!home())
        return;
    home()->handingOver_ = wasHandingOver_;
    if (active_ && !wasHandingOver_)
        home()->handOverFrom(&window_);
}

Showing::Showing()
{
    if (home())
        ++home()->showing_;
}

Showing::~Showing()
{
    if (home())
        --home()->showing_;
}

void activating()
{
    if (home())
        home()->beginActivation();
}

bool lastFocusWasMoved() { return !home() || home()->lastUsers_; }

QWidget* placeForChosen(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    // A grid's editor held and closed since (a save made while the window was hidden) comes
    // back over its cell as it was left.
    if (QWidget* target = takerOf(window, std::exchange(memory.held, nullptr)))
        return chosenIn(window, target);
    return placeIn(window);
}

void give(ChildWindow& window, QWidget* control)
{
    Memory& memory = memoryOf(window);
    memory.held = nullptr;
    if (!control)
        return;
    if (!window.isVisible()) {
        memory.held = control;
        return;
    }
    if (home())
        home()->giveTo(window, control);
    else if (control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}

void refuse(platform::CellEditor& editor, const QString& message)
{
    editor.closeRefused();
    platform::msgBox(message);
}

QWidget* leftOn(const ChildWindow& window) { return memoryOf(window).leftOn; }

void giveBack(ChildWindow& window)
{
    if (QWidget* place = placeIn(window); place && home())
        home()->giveTo(window, place);
}

void forget(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    memory.held = nullptr;
    memory.leftOn = nullptr;
    memory.pages.clear();
    memory.boxes.clear();
    // Nor does an editor of the window come back as it was left in the problem before.
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (platform::CellEditor* editor = platform::CellEditor::of(box))
            editor->forgetKept();
}

void shown(ChildWindow& window)
{
    Memory& memory = memoryOf(window);
    if (memory.choosing == 0)
        memory.held = nullptr;
    // Shown again while active (its frame restored from minimised), its place takes the keys
    // from the frame.
    if (home())
        home()->settleLater(&window);
}

Choosing::Choosing(ChildWindow& window) : window_(window) { ++memoryOf(window).choosing; }
Choosing::~Choosing() { --memoryOf(window_).choosing; }

} // namespace keyboard
