// Where the keyboard is in the input window, held while a save or a calculation commits the
// editors (and sorts the matrix, which rebuilds the grids), and given back after it, so that the
// keys a user types next act on the cell they were typing in.
#include "matrix/InputData.h"

#include "core/ErrorHandling.h"
#include "core/Keyboard.h"
#include "core/Windows.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/FieldText.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <utility>

using platform::CellEditor;
using platform::FlexGrid;

Input_Data::KeyboardPlace Input_Data::keyboardPlace() const
{
    KeyboardPlace place;
    place.tab = currentTab();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus)) {
        // The keys in another window (a save from the results window): a data grid they were left
        // on in this one keeps its cell through the layout the run makes.
        if (auto* grid = qobject_cast<FlexGrid*>(keyboard::leftOn(*this)); grid && !isMatrixGrid(grid)
            && grid->row() >= grid->fixedRows() && grid->col() >= grid->fixedCols()) {
            place.grid = grid;
            place.row = grid->row();
            place.col = grid->col();
        }
        return place;
    }
    place.widget = focus;
    const auto onCell = [&](FlexGrid* grid, int row, int col) {
        if (row >= grid->fixedRows() && col >= grid->fixedCols()) {
            place.grid = grid;
            place.row = row;
            place.col = col;
        }
    };
    if (const CellEditor* editor = CellEditor::of(qobject_cast<QLineEdit*>(focus)); editor && editor->isOpen()) {
        onCell(editor->grid(), editor->row(), editor->col());
        place.inEditor = true;
        return place;
    }
    for (QWidget* w = focus; w && w != this; w = w->parentWidget()) {
        if (w == GridCombo1 || w == GridCombo2) {
            onCell(Chem_Properties_Grid, m_propertiesRow, m_propertiesCol);
            place.widget = w;
            place.field = platform::BoxState::of(static_cast<QComboBox*>(w)->lineEdit());
            break;
        }
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            onCell(grid, grid->row(), grid->col());
            break;
        }
    }
    return place;
}

void Input_Data::holdKeyboard(KeyboardCell cell)
{
    if (m_keyboardHolds++ > 0)
        return;
    m_keyboard = keyboardPlace();
    m_keyboard.cell = cell;
    // A control keeps the keys: they leave it only in passing, as for a pop-up, before a tab
    // changed under it would hand them to another control for good. A box, or a list's field,
    // keeps its text, cursor and selection so; a phase or usage list too, which the commit hides
    // with its grid parked.
    QWidget* control = m_keyboard.widget.data();
    auto* list = qobject_cast<QComboBox*>(control);
    if (!control || (m_keyboard.grid && !isCellList(list)))
        return;
    if (auto* box = list ? list->lineEdit() : qobject_cast<QLineEdit*>(control))
        platform::FieldStart::takeInPassing(box);
    setFocus(Qt::PopupFocusReason);
}

void Input_Data::followKeyboardRow(const std::vector<int>& newRow)
{
    // Matrix row s stands on grid row s + 1. The rows without data (new row 0) follow the others
    // in their order, so that the keys go on in an empty row, never in a row of data sorted up.
    const auto sortedTo = [&](int gridRow) {
        const int s = gridRow - 1;
        if (s < 1 || s >= int(newRow.size()))
            return gridRow;
        if (newRow[std::size_t(s)] > 0)
            return newRow[std::size_t(s)] + 1;
        const auto empty = [&](std::size_t t) { return newRow[t] <= 0; };
        int withData = 0, emptyBefore = 0;
        for (std::size_t t = 1; t < newRow.size(); ++t) {
            withData += !empty(t);
            emptyBefore += empty(t) && int(t) < s;
        }
        return withData + emptyBefore + 1 + 1;
    };
    // A phase or usage list hidden with the keys comes back over its row where the sort took it.
    if (m_listLeft.list)
        m_listLeft.row = sortedTo(m_listLeft.row);
    if (!m_keyboard.grid || !isMatrixGrid(m_keyboard.grid))
        return;
    const int from = m_keyboard.row;
    m_keyboard.row = sortedTo(from);
    // The editor closed on that cell comes back there as it was left.
    if (CellEditor* editor = m_keyboard.grid->cellEditor(); editor && editor->kept().row == from)
        editor->moveKept(m_keyboard.row);
}

void Input_Data::giveKeyboardBack()
{
    if (m_keyboardHolds == 0 || --m_keyboardHolds > 0)
        return;
    const KeyboardPlace place = std::exchange(m_keyboard, KeyboardPlace());
    // The page the user left, wherever the keys were: in this window or another (a save or F9
    // made from the results window), on a box, a cell, a list, a button, an option or the tab
    // strip. A save shows the matrix tab on its way, a refused run leaves the window there.
    if (place.tab >= 0 && place.tab != currentTab() && InputTab->isTabEnabled(place.tab))
        selectTab(place.tab);
    FlexGrid* grid = place.grid;
    // The grid back on its cell, with no editor opened by the move.
    const auto backOnCell = [&] {
        const FlexGrid::EntriesHeld quiet;
        grid->moveTo(place.row, place.col);
    };
    if (!place.widget) {
        if (grid && place.row < grid->rows() && place.col < grid->cols())
            backOnCell();
        return;
    }
    const bool cell = grid && grid->isVisibleTo(this) && place.row < grid->rows() && place.col < grid->cols();
    if (!cell) {
        giveFocus(place.widget);
        return;
    }
    // A phase or usage list the keys were in comes back over its cell, on its row where the sort
    // took it, its field as left while it shows the same entry: the next key acts in the list.
    if (auto* list = qobject_cast<QComboBox*>(place.widget.data());
        isCellList(list) && place.cell == KeyboardCell::Entered) {
        enterCell(grid, place.row, place.col);
        if (!list->isVisibleTo(this)) {
            giveFocus(grid);
            return;
        }
        if (list->lineEdit()->text() == place.field.text)
            place.field.restore(list->lineEdit());
        platform::FieldStart::asLeft(list->lineEdit());
        giveFocus(list);
        return;
    }
    // An editor comes back as the user left it. A data grid the keys were on with no editor (after
    // a paste from its menu) comes back as it was left, on its cell, opening no editor the user
    // did not open; so does every grid at the add-in's end (its row followed through the sort).
    // A matrix cell the keys were on opens afresh: the matrix is typed into in its editors, and
    // the sort has rebuilt its grids.
    if (!place.inEditor && (!isMatrixGrid(grid) || place.cell == KeyboardCell::AsLeft)) {
        backOnCell();
        giveFocus(grid);
        return;
    }
    giveFocus(place.inEditor ? giveBackCell(grid, place.row, place.col) : enterCell(grid, place.row, place.col));
}

QWidget* Input_Data::enterCell(FlexGrid* grid, int row, int col)
{
    if (!isMatrixGrid(grid))
        return ChildWindow::enterCell(grid, row, col);
    // The component mark toggles its row when entered: the keyboard goes to the name.
    const int c = grid == Chem_MX_Grid && col == 3 ? 1 : col;
    // Brought whole into view first: a scroll on entering it would park the property grid.
    if (!grid->cellIsInView(row, c))
        Chem_Properties_Grid->setTopRow(row);
    goToTourCell({grid, row, c});
    // The cell's editor takes the keys; a cell that takes none leaves them to its grid.
    const CellEditor* bound = grid->cellEditor();
    return bound && bound->isOpen() ? static_cast<QWidget*>(bound->editor()) : grid;
}

// A phase or usage list that the park of the property grid hid: shown again over its cell,
// its field as the user left it, where the cell holds what it held.
QWidget* Input_Data::giveBackHidden(QWidget* control)
{
    const ListLeft left = m_listLeft;
    if (!left.list || control != left.list || left.row >= Chem_Properties_Grid->rows()
        || !Chem_Properties_Grid->isVisible() || Chem_Properties_Grid->textMatrix(left.row, left.col) != left.cell)
        return nullptr;
    enterCell(Chem_Properties_Grid, left.row, left.col);
    if (!left.list->isVisible())
        return nullptr;
    left.field.restore(left.list->lineEdit());
    platform::FieldStart::asLeft(left.list->lineEdit());
    return left.list;
}

bool Input_Data::isCellList(const QComboBox* list) const { return list && (list == GridCombo1 || list == GridCombo2); }

// The focus now, or, while the window is hidden (a calculation's results on show), once it
// is chosen from a menu.
void Input_Data::giveFocus(QWidget* widget) { keyboard::give(*this, widget); }

KeyboardKept::KeyboardKept(KeyboardCell cell)
{
    if (isLoaded<Input_Data>()) {
        win<Input_Data>().holdKeyboard(cell);
        held_ = true;
    }
}

KeyboardKept::~KeyboardKept()
{
    if (!held_ || !isLoaded<Input_Data>())
        return;
    stopAtEdge([] { runIgnoringErrors([] { win<Input_Data>().giveKeyboardBack(); }); });
}
