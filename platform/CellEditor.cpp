#include "platform/CellEditor.h"

#include "platform/FieldText.h"
#include "platform/FlexGrid.h"
#include "platform/TabControl.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>

#include <utility>

namespace platform {

CellEditor::CellEditor(FlexGrid* grid, QLineEdit* editor, QPoint inset)
    : QObject(editor), grid_(grid), editor_(editor), inset_(inset)
{
    connect(editor, &QLineEdit::textEdited, this, [this] {
        typed_ = isOpen();
        usersOwn_ = usersOwn_ || typed_;
        setShowsRefused(false);
    });
    editor->installEventFilter(this);
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && takenAsClickOnCell(event))
        return true;
    if (watched == editor_ && event->type() == QEvent::FocusOut && isOpen()) {
        away_ = BoxState::of(editor_);
        // A press gives its control the keys before the press itself is seen, and a control whose
        // getting the keys writes the grids back (the concentrations' boxes) would check the
        // refused text again: a press on another control of the window wins from here. On the
        // editor's own grid the press decides (below): its own cell is no press elsewhere.
        QWidget* to = QApplication::focusWidget();
        if (showsRefused_ && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && to
            && (!grid_ || (to != grid_ && !grid_->isAncestorOf(to))) && isElsewhereInWindow(to))
            dropRefused();
    }
    // The user's click elsewhere after a refusal's message wins: the text is not checked again
    // (its message would come a second time and take the click's place), and the cell keeps the
    // value it held, as that message said: the refusal wrote no cell.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press && showsRefused_ && watched->isWidgetType()
        && pressIsElsewhere(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event)->position().toPoint()))
        dropRefused();
    return false;
}

namespace {
// The whole text selected, the cursor at its start so that the start is in view.
void selectWhole(QLineEdit* box)
{
    const int length = int(box->text().size());
    box->setSelection(length, -length);
}
} // namespace

bool CellEditor::takenAsClickOnCell(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (swallowingClick_ && (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        swallowingClick_ = type != QEvent::MouseButtonRelease;
        return true; // no drag selects a part of the text
    }
    if (type != QEvent::MouseButtonPress || !isOpen() || usersOwn_
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // The walk's editor, or the program's: the press is the user's click on the cell it stands
    // on, which selects the cell's whole text; the user's own from now on.
    usersOwn_ = true;
    swallowingClick_ = true;
    if (!editor_->hasFocus())
        editor_->setFocus(Qt::MouseFocusReason);
    selectWhole(editor_);
    return true;
}

QWidget* CellEditor::ownWindow() const
{
    // A press on the frame itself (its title bar, its edges) is on no control of it.
    for (QWidget* w = editor_->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->widget();
    return editor_->window();
}

bool CellEditor::isElsewhereInWindow(const QWidget* target) const
{
    if (target == editor_ || editor_->isAncestorOf(target))
        return false;
    const QWidget* within = ownWindow();
    return within && within->isAncestorOf(target);
}

namespace {
// A press on `target` lands on no control of the window `within`: on a plain container (a page, a
// frame or a group's blank) or a caption, in none of the window's controls but its tab controls,
// whose pages they hold. It is on none of the window's controls, as a press on its title bar is.
// Only a press on a tab control's own tabs (`at`, in the target's pixels) is on that control: a
// press on a page's blank goes on to the control itself once the page has ignored it.
bool isOnNoControl(const QWidget* target, QPoint at, const QWidget* within)
{
    for (const QWidget* w = target; w && w != within; w = w->parentWidget()) {
        const auto* tabs = qobject_cast<const TabControl*>(w);
        if (qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w)
            || (tabs && (w != target || tabs->tabAt(at) < 0)))
            continue;
        const QMetaObject* kind = w->metaObject();
        if (w->focusPolicy() != Qt::NoFocus
            || (kind != &QWidget::staticMetaObject && kind != &QFrame::staticMetaObject
                && kind != &QGroupBox::staticMetaObject && kind != &QLabel::staticMetaObject))
            return false;
    }
    return true;
}
} // namespace

bool CellEditor::pressIsElsewhere(QWidget* target, QPoint at) const
{
    if (!isElsewhereInWindow(target) || isOnNoControl(target, at, ownWindow()))
        return false;
    // The part of its own cell that the editor leaves uncovered is the cell still.
    if (grid_ && (target == grid_ || grid_->isAncestorOf(target)))
        return !grid_->cellRect(row_, col_).contains(target->mapTo(grid_.data(), at));
    return true;
}

void CellEditor::setShowsRefused(bool shows)
{
    if (shows == showsRefused_)
        return;
    showsRefused_ = shows;
    if (shows)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void CellEditor::dropRefused()
{
    dropping_ = true;
    close();
    dropping_ = false;
    // The cell stays kept: the keys given back to it (its page shown again after a click on
    // another page's tab) find the editor over it, holding the cell's value whole selected, as
    // the program puts an editor on a cell.
    kept_.box = {kept_.cell, 0, 0, int(kept_.cell.size())};
    kept_.refused = false;
    kept_.usersOwn = false;
}

CellEditor* CellEditor::attach(FlexGrid* grid, QLineEdit* editor, QPoint inset)
{
    auto* binder = new CellEditor(grid, editor, inset);
    grid->cellEditor_ = binder;
    return binder;
}

CellEditor* FlexGrid::cellEditor() const { return cellEditor_; }

CellEditor* CellEditor::of(const QLineEdit* editor)
{
    return editor ? editor->findChild<CellEditor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool CellEditor::edited() const { return isOpen() && (typed_ || editor_->text() != loaded_); }

QString CellEditor::text() const { return editor_->text(); }

int CellEditor::keyRow() const { return isOpen() || !grid_ ? row_ : grid_->row(); }
int CellEditor::keyCol() const { return isOpen() || !grid_ ? col_ : grid_->col(); }

void CellEditor::open()
{
    if (!grid_)
        return;
    const int r = grid_->row(), c = grid_->col();
    if (isOpen() && !holds(r, c))
        commit();
    const bool again = holds(r, c);
    row_ = r;
    col_ = c;
    // Opened by the user's click on its cell (the click that opens it again counts too).
    const bool clicked = grid_->isHandlingClick();
    if (!again) {
        loaded_ = grid_->textMatrix(r, c);
        typed_ = false;
        usersOwn_ = clicked;
        swallowingClick_ = false;
        away_.reset();
        ++openings_;
    }
    // Bringing the cell into view must not commit or move the editor being opened.
    opening_ = true;
    try {
        grid_->cellLeft();
    } catch (...) {
        opening_ = false;
        throw;
    }
    opening_ = false;
    if (!holds(r, c))
        return; // a handler of the scroll closed it
    place();
    if (again) {
        // The user's click on the part of its cell the editor leaves in sight (its grid line) is a
        // click on the cell as much as a press on the editor is: an editor the user has not made
        // their own selects its whole text, and is theirs from then on.
        const bool firstClick = clicked && !usersOwn_;
        usersOwn_ = usersOwn_ || clicked;
        editor_->show();
        editor_->raise();
        if (editor_->isVisible())
            editor_->setFocus();
        if (firstClick)
            selectWhole(editor_);
        return;
    }
    FlexGrid::presentEditor(editor_, loaded_);
    // Not where the cell has changed since (a paste, a clear): what was typed is gone then.
    const bool givenBack = GivingBack::active() && kept_.row == r && kept_.col == c && kept_.cell == loaded_;
    if (!givenBack) {
        kept_ = Kept();
        return;
    }
    setShowsRefused(kept_.refused);
    usersOwn_ = usersOwn_ || kept_.usersOwn;
    // As the user left it: the text typed (the cell may hold it in its stored form, "5E+99"
    // for "5e99"), with its cursor and selection.
    kept_.box.restore(editor_);
    FieldStart::asLeft(editor_);
    // Its text went through the write-back when it was closed, and the cell holds what that made
    // of it: it is written again only once the user types, so that a write-back that turns a text
    // into another ("" over a measurement into "NaN") is not run a second time on its own result.
    // A refused text was never written, and is checked again.
    if (!kept_.refused)
        loaded_ = editor_->text();
}

CellEditor* CellEditor::fitInside(int widthLess)
{
    widthLess_ = std::max(widthLess, 0);
    return this;
}

void CellEditor::place()
{
    const QRect cell = grid_->cellRect(row_, col_);
    QRect shape;
    if (widthLess_ >= 0) {
        // The grid draws a cell's lines on its last pixel column and row: they stay in sight.
        const QRect inside(cell.x(), cell.y(), cell.width() - 1, cell.height() - 1);
        shape = QRect(cell.topLeft() + inset_, QSize(cell.width() - widthLess_, cell.height() - inset_.y()))
                    .intersected(inside);
    } else {
        // As wide as the cell up to its grid line, so that nothing of the cell's own text shows beside it.
        shape = QRect(cell.topLeft() + inset_, QSize(std::max(cell.width() - inset_.x() - 1, 1), editor_->height()));
    }
    QWidget* host = editor_->parentWidget();
    QPoint at = shape.topLeft();
    if (!host)
        at = grid_->mapToGlobal(at);
    else if (host->isAncestorOf(grid_))
        at = grid_->mapTo(host, at);
    else
        at = host->mapFromGlobal(grid_->mapToGlobal(at));
    editor_->setGeometry(QRect(at, shape.size()));
}

void CellEditor::commit()
{
    // The scroll that brings the cell of an editor being opened into view commits nothing.
    if (!isOpen() || committing_ || opening_)
        return;
    committing_ = true;
    try {
        if (onCommit)
            onCommit();
    } catch (...) {
        committing_ = false;
        close();
        throw;
    }
    committing_ = false;
    close();
}

void CellEditor::close()
{
    if (isOpen()) {
        kept_.row = row_;
        kept_.col = col_;
        kept_.box = BoxState::of(editor_);
        // Closed while the keys are away: as they left it, its selection included.
        if (!editor_->hasFocus() && away_ && away_->text == kept_.box.text && away_->cursor == kept_.box.cursor)
            kept_.box = *away_;
        // A refused text comes back whole selected, so that the next keys replace it.
        if (refusing_)
            kept_.box = {kept_.box.text, 0, 0, int(kept_.box.text.size())};
        kept_.refused = std::exchange(refusing_, false);
        kept_.usersOwn = usersOwn_ || typed_;
        kept_.cell = grid_ ? grid_->textMatrix(row_, col_) : QString();
    }
    row_ = col_ = -1;
    loaded_.clear();
    typed_ = false;
    usersOwn_ = false;
    setShowsRefused(false);
    // Hidden with the focus, the box would hand it on to the next control of the tab order.
    if (editor_->hasFocus() && grid_ && grid_->isVisible())
        grid_->setFocus();
    editor_->hide();
    editor_->clear();
}

void CellEditor::closeRefused()
{
    refusing_ = isOpen();
    close();
}

void CellEditor::gridScrolled()
{
    if (!isOpen() || opening_ || committing_)
        return;
    if (grid_->cellIsInView(row_, col_))
        place();
    else
        commit();
}

void CellEditor::gridPressed(int r, int c)
{
    if (isOpen() && !holds(r, c))
        commit();
}

} // namespace platform
