// In-place editing of the six matrix grids: the floating editors, their write-back,
// Enter and Tab, the comma refusal, and the routine that commits every pending edit
// and gives the six grids one top row.
#include "core/ErrorHandling.h"
#include "core/Keyboard.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Keys.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <array>
#include <functional>

using platform::CellEditor;
using platform::FlexGrid;
using namespace matrix;

namespace {

// Where the text editors stand inside their cells, in twips.
constexpr int kEditorTop = 60;

// The five text grids, each with its editor, its entry and leave handlers and its editor's
// place inside a cell (twips in from the left, twips narrower than the cell).
struct GridEditor {
    FlexGrid* grid;
    QLineEdit* editor;
    void (Input_Data::*enter)();
    void (Input_Data::*leave)();
    int leftPlus, widthLess;
};
std::array<GridEditor, 5> gridEditors(const Input_Data& w)
{
    return {{{w.Chem_MX_Grid, w.GridText1, &Input_Data::Chem_MX_Grid_EnterCell, &Input_Data::Chem_MX_Grid_LeaveCell, 40, 50},
             {w.Chem_PQR_Grid, w.GridText2, &Input_Data::Chem_PQR_Grid_EnterCell, &Input_Data::Chem_PQR_Grid_LeaveCell, 40, 50},
             {w.Chem_Q1Q2_Grid, w.GridText3, &Input_Data::Chem_Q1Q2_Grid_EnterCell, &Input_Data::Chem_Q1Q2_Grid_LeaveCell, 20, 50},
             {w.Chem_Ion_Grid, w.GridText4, &Input_Data::Chem_Ion_Grid_EnterCell, &Input_Data::Chem_Ion_Grid_LeaveCell, 40, 70},
             {w.Chem_DHT_Grid, w.GridText5, &Input_Data::Chem_DHT_Grid_EnterCell, &Input_Data::Chem_DHT_Grid_LeaveCell, 40, 70}}};
}

// The cell a key pressed in an editor acts from, taken before the key moves the editor.
struct KeyCell {
    int row, col;
};
KeyCell keyCell(const QLineEdit* editor)
{
    const CellEditor& e = *CellEditor::of(editor);
    return {e.keyRow(), e.keyCol()};
}

// Sets a flag for as long as it lives.
struct FlagWhile {
    explicit FlagWhile(bool& f) : flag(f), was(f) { flag = true; }
    ~FlagWhile() { flag = was; }
    bool& flag;
    bool was;
};
} // namespace

// Each editor belongs to the cell it was opened on (platform/CellEditor.h); written back, a
// component's new name heads its coefficient column, as after Enter.
void Input_Data::attachMatrixEditors()
{
    for (const GridEditor& g : gridEditors(*this)) {
        const QPoint inset(platform::twipsToPixelsX(g.leftPlus), platform::twipsToPixelsY(kEditorTop));
        CellEditor* editor = CellEditor::attach(g.grid, g.editor, inset);
        editor->fitInside(platform::twipsToPixelsX(g.widthLess));
        editor->onCommit = [this, leave = g.leave, names = g.editor == GridText1] {
            const bool name = names && CellEditor::of(GridText1)->col() == 1;
            std::invoke(leave, this);
            if (name)
                Insert_Comp_Name();
        };
    }
}

QLineEdit* Input_Data::editorOf(const FlexGrid* grid) const
{
    for (const GridEditor& g : gridEditors(*this))
        if (g.grid == grid)
            return g.editor;
    return GridText1;
}

void Input_Data::leaveCellOf(const QLineEdit* editor)
{
    for (const GridEditor& g : gridEditors(*this))
        if (g.editor == editor)
            std::invoke(g.leave, this);
}

void Input_Data::enterCellOf(const FlexGrid* grid)
{
    if (grid == Chem_Properties_Grid)
        Chem_Properties_Grid_EnterCell();
    for (const GridEditor& g : gridEditors(*this))
        if (g.grid == grid)
            std::invoke(g.enter, this);
}

void Input_Data::commitAndCloseEditors(const QWidget* keep)
{
    if (m_closingEditors)
        return;
    const FlagWhile closing(m_closingEditors);
    for (QLineEdit* e : {GridText1, GridText2, GridText3, GridText4, GridText5})
        if (e != keep)
            CellEditor::of(e)->commit();
    // A list left shown would not open again on its cell, which stays current: the property
    // grid is parked, as after a pick.
    if (keep != GridCombo1 && keep != GridCombo2 && (isOpen(GridCombo1) || isOpen(GridCombo2)))
        parkPropertiesGrid();
}

void Input_Data::beginEditing()
{
    m_propertiesRow = -1; // no phase or usage chosen in this problem yet
    if (Chem_MX_Grid->row() == kFirstMxRow && Chem_MX_Grid->col() == 1)
        Chem_MX_Grid_EnterCell();
    else
        Chem_MX_Grid->moveTo(kFirstMxRow, 1);
    // Given as the program's own move, so that the show of the window under way (its frame made
    // active, the first show of a run, a show from the results window) hands them nowhere else.
    const CellEditor* name = CellEditor::of(GridText1);
    giveFocus(name->isOpen() ? static_cast<QWidget*>(GridText1) : Chem_MX_Grid);
}

void Input_Data::openEditor(FlexGrid* grid, QLineEdit* editor)
{
    commitAndCloseEditors(editor);
    CurRow = int16_t(grid->row());
    CurCol = int16_t(grid->col());
    CellEditor::of(editor)->open();
}

bool Input_Data::writeBackNumber(QLineEdit* editor, bool skipGrey)
{
    const CellEditor& edit = *CellEditor::of(editor);
    if (!edit.edited())
        return false;
    FlexGrid* grid = edit.grid();
    const int r = edit.row(), c = edit.col();
    if (r < kFirstMxRow || r >= grid->rows() || c < 0 || c >= grid->cols())
        return false;
    if (skipGrey && isGreyPlaneCell(r, c))
        return false;
    const auto number = normalisedNumber(editor->text());
    if (!number)
        return false; // no number: the cell keeps its value
    grid->setTextMatrix(r, c, *number);
    return true;
}

// ---------------------------------------------------------------------------
// Entry

void Input_Data::Chem_MX_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In84)"), [&] {
        const int r = Chem_MX_Grid->row(), c = Chem_MX_Grid->col();
        CurRow = int16_t(r);
        CurCol = int16_t(c);
        if (c == 3 && r >= kFirstMxRow) {
            ToggleComponent();
            return;
        }
        MxToggling = FalseFlag;
        const bool editable = r >= kFirstMxRow && (c == 1 || (c == 2 && !isComponentRow(r)));
        if (!editable) {
            CellEditor::of(GridText1)->close();
            return;
        }
        openEditor(Chem_MX_Grid, GridText1);
    });
}

void Input_Data::Chem_PQR_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In85)"), [&] {
        const int r = Chem_PQR_Grid->row();
        if (r < kFirstMxRow || isComponentRow(r)) {
            CellEditor::of(GridText2)->close();
            return;
        }
        openEditor(Chem_PQR_Grid, GridText2);
    });
}

void Input_Data::Chem_Q1Q2_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In86)"), [&] {
        const int r = Chem_Q1Q2_Grid->row(), c = Chem_Q1Q2_Grid->col();
        if (r < kFirstMxRow || isGreyPlaneCell(r, c) || isPlaneLessPhase(phaseOf(r))) {
            CellEditor::of(GridText3)->close();
            return;
        }
        openEditor(Chem_Q1Q2_Grid, GridText3);
    });
}

void Input_Data::Chem_Ion_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In87)"), [&] {
        const int r = Chem_Ion_Grid->row(), c = Chem_Ion_Grid->col();
        const bool editable = r >= kFirstMxRow
                           && (c == 0 ? isComponentRow(r) : phaseOf(r) != QLatin1String("Solid"));
        if (!editable) {
            CellEditor::of(GridText4)->close();
            return;
        }
        openEditor(Chem_Ion_Grid, GridText4);
    });
}

void Input_Data::Chem_DHT_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In88)"), [&] {
        const int r = Chem_DHT_Grid->row();
        if (r < kFirstMxRow || isComponentRow(r)) {
            CellEditor::of(GridText5)->close();
            return;
        }
        openEditor(Chem_DHT_Grid, GridText5);
    });
}

void Input_Data::Chem_Properties_Grid_EnterCell()
{
    if (GridUpdating == TrueFlag) {
        // One entry consumes the flag that a commit or a combo choice set.
        GridUpdating = FalseFlag;
        return;
    }
    runWithHandler(QStringLiteral("-(In89)"), [&] {
        const int r = Chem_Properties_Grid->row(), c = Chem_Properties_Grid->col();
        CurRow = int16_t(r);
        CurCol = int16_t(c);
        if (r >= kFirstMxRow) {
            m_propertiesRow = r;
            m_propertiesCol = c;
        }
        if (r < kFirstMxRow) {
            GridCombo1->hide();
            GridCombo2->hide();
            return;
        }
        QComboBox* combo = c == 0 ? GridCombo1 : GridCombo2;
        commitAndCloseEditors(combo);
        (c == 0 ? GridCombo2 : GridCombo1)->hide();
        loadPropertyList(combo, r, c);
        // No scrolling here: the grid has already brought a clicked cell into view.
        const QRect cell = Chem_Properties_Grid->cellRect(r, c);
        // No taller than the cell: the grid line below it stays in sight.
        combo->setGeometry(Chem_Properties_Grid->pos().x() + cell.x(), Chem_Properties_Grid->pos().y() + cell.y(),
                           cell.width(), std::min(combo->height(), cell.height() - 1));
        combo->show();
        combo->raise();
    });
}

void Input_Data::loadPropertyList(QComboBox* combo, int row, int col)
{
    if (col == 0)
        FillPhaseList(row);
    else
        FillUsageList(row);
    // The new list's current entry is the cell's own. Left on the first, the box would take
    // the cell's text for a pick of another entry as soon as its list opens and takes the
    // focus: the pick closes the box and the list never shows.
    const QString text = Chem_Properties_Grid->textMatrix(row, col);
    const int entry = combo->findText(text, Qt::MatchFixedString);
    if (entry >= 0)
        combo->setCurrentIndex(entry);
    else
        combo->setEditText(text);
}

// F4 and Alt+Down (or Alt+Up) open the list shown over the current cell, as they open any
// list; a pick from it runs the same handler as a pick with the mouse.
void Input_Data::Chem_Properties_Grid_KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    const bool alt = shift & Qt::AltModifier;
    const bool opens = (key == Qt::Key_F4 && !(shift & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)))
                    || (alt && (key == Qt::Key_Down || key == Qt::Key_Up));
    if (!opens)
        return;
    QComboBox* combo = Chem_Properties_Grid->col() == 0 ? GridCombo1 : GridCombo2;
    if (!isOpen(combo))
        return;
    key = 0;
    combo->showPopup();
}

// ---------------------------------------------------------------------------
// Write-back

void Input_Data::Chem_MX_Grid_LeaveCell()
{
    if (GridUpdating == TrueFlag || MxToggling == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In90)"), [&] {
        const CellEditor& edit = *CellEditor::of(GridText1);
        if (!edit.edited() || edit.row() < kFirstMxRow)
            return;
        if (edit.col() == 1)
            Chem_MX_Grid->setTextMatrix(edit.row(), 1, edit.text()); // a name is taken as typed
        else if (edit.col() == 2)
            writeBackNumber(GridText1, false);
    });
}

void Input_Data::Chem_PQR_Grid_LeaveCell()
{
    if (GridUpdating == TrueFlag || MxToggling == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In91)"), [&] {
        if (!CellEditor::of(GridText2)->isOpen())
            return;
        writeBackNumber(GridText2, false);
        if (ShowIon == TrueFlag)
            UppdChargeZ();
    });
}

void Input_Data::Chem_Q1Q2_Grid_LeaveCell()
{
    if (GridUpdating == TrueFlag || MxToggling == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In92)"), [&] { writeBackNumber(GridText3, true); });
}

void Input_Data::Chem_Ion_Grid_LeaveCell()
{
    if (GridUpdating == TrueFlag || MxToggling == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In93)"), [&] {
        if (!CellEditor::of(GridText4)->isOpen())
            return;
        writeBackNumber(GridText4, false);
        UppdChargeZ();
    });
}

void Input_Data::Chem_DHT_Grid_LeaveCell()
{
    if (GridUpdating == TrueFlag || MxToggling == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In94)"), [&] { writeBackNumber(GridText5, false); });
}

// ---------------------------------------------------------------------------
// Clicks run the entry again, so a click on the current cell reopens its editor; a click on
// a heading does so only where the current cell is in view (after a read it is the last row).

void Input_Data::Chem_MX_Grid_Click()
{
    if (!Chem_MX_Grid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In9)"), [&] { Chem_MX_Grid_EnterCell(); });
}

void Input_Data::Chem_PQR_Grid_Click()
{
    if (!Chem_PQR_Grid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In10)"), [&] { Chem_PQR_Grid_EnterCell(); });
}

void Input_Data::Chem_Q1Q2_Grid_Click()
{
    if (!Chem_Q1Q2_Grid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In11)"), [&] { Chem_Q1Q2_Grid_EnterCell(); });
}

void Input_Data::Chem_Ion_Grid_Click()
{
    if (!Chem_Ion_Grid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In8)"), [&] { Chem_Ion_Grid_EnterCell(); });
}

void Input_Data::Chem_DHT_Grid_Click()
{
    if (!Chem_DHT_Grid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In7)"), [&] { Chem_DHT_Grid_EnterCell(); });
}

// ---------------------------------------------------------------------------
// Scrolling

void Input_Data::gridScrolled(FlexGrid* grid)
{
    if (m_aligning)
        return; // the commit routine is giving every grid its top row
    MxTopRow = int16_t(grid->topRow());
    Chem_Properties_Grid->setTopRow(MxTopRow);
    // Where the property grid could not follow, align the grids to it.
    if (grid->topRow() != Chem_Properties_Grid->topRow())
        Chem_Properties_Grid_Scroll();
}

void Input_Data::Chem_MX_Grid_Scroll()
{
    gridScrolled(Chem_MX_Grid); // the editor has followed its cell (platform/CellEditor.h)
}

void Input_Data::Chem_PQR_Grid_Scroll()
{
    gridScrolled(Chem_PQR_Grid); // the editor has followed its cell (platform/CellEditor.h)
}

void Input_Data::Chem_Ion_Grid_Scroll()
{
    gridScrolled(Chem_Ion_Grid); // the editor has followed its cell (platform/CellEditor.h)
}

void Input_Data::Chem_DHT_Grid_Scroll()
{
    gridScrolled(Chem_DHT_Grid); // the editor has followed its cell (platform/CellEditor.h)
}

void Input_Data::parkPropertiesGrid()
{
    // A list shown goes with the park (hidden with its page too): kept as it was left.
    for (QComboBox* list : {GridCombo1, GridCombo2})
        if (!list->isHidden() && m_propertiesRow >= kFirstMxRow && m_propertiesRow < Chem_Properties_Grid->rows())
            m_listLeft = {list, m_propertiesRow, m_propertiesCol,
                          Chem_Properties_Grid->textMatrix(m_propertiesRow, m_propertiesCol),
                          platform::BoxState::of(list->lineEdit())};
    // Park the current cell on the heading row without opening a combo there: every move
    // is made with GridUpdating set, which the grid's entry consumes.
    GridCombo1->hide();
    if (!m_propertiesMoving) {
        GridUpdating = TrueFlag;
        Chem_Properties_Grid->moveTo(0, 0);
        GridCombo2->hide();
        GridUpdating = TrueFlag;
        Chem_Properties_Grid->moveTo(0, 1);
    }
    GridCombo1->hide();
    GridCombo2->hide();
    GridUpdating = FalseFlag;
}

void Input_Data::Chem_Properties_Grid_Scroll()
{
    runWithHandler(QStringLiteral("-(In95)"), [&] {
        if (MxNoCommit != TrueFlag) {
            CellEditor::of(GridText1)->commit();
        }
        if (PQRNoCommit != TrueFlag) {
            CellEditor::of(GridText2)->commit();
        }
        if (Q1Q2NoCommit != TrueFlag) {
            CellEditor::of(GridText3)->commit();
        }
        if (IonNoCommit != TrueFlag) {
            CellEditor::of(GridText4)->commit();
        }
        if (DHTNoCommit != TrueFlag) {
            CellEditor::of(GridText5)->commit();
        }

        parkPropertiesGrid();

        MxTopRow = int16_t(Chem_Properties_Grid->topRow());
        const bool wasAligning = m_aligning;
        m_aligning = true;
        try {
            for (FlexGrid* g : {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid})
                g->setTopRow(MxTopRow);
        } catch (...) {
            m_aligning = wasAligning;
            throw;
        }
        m_aligning = wasAligning;
        clearNoCommitFlags();
    });
}

void Input_Data::Chem_Q1Q2_Grid_Scroll()
{
    runWithHandler(QStringLiteral("-(In96)"), [&] {
        MxTopRow = int16_t(Chem_Q1Q2_Grid->topRow());
        if (!m_aligning) {
            Chem_Properties_Grid->setTopRow(MxTopRow);
            if (Chem_Q1Q2_Grid->topRow() != Chem_Properties_Grid->topRow())
                Chem_Properties_Grid_Scroll();
        }
        CellEditor::of(GridText3)->commit();
        if (m_inQ1Q2Scroll)
            return; // our own snap below
        int L = Chem_Q1Q2_Grid->leftCol();
        if (L == Q1Q2LeftCol)
            return; // a vertical scroll keeps the surface shown
        if (Q1Q2LeftCol >= L)
            L = 0;
        {
            // A left column the grid refuses is ignored.
            const FlagWhile snapping(m_inQ1Q2Scroll);
            runIgnoringErrors([&] { Chem_Q1Q2_Grid->setLeftCol(snapQ1Q2LeftCol(L)); });
        }
        Q1Q2LeftCol = int16_t(Chem_Q1Q2_Grid->leftCol());
    });
}

// ---------------------------------------------------------------------------
// Keys

bool Input_Data::refuseComma(int& keyAscii)
{
    if (keyAscii != ',')
        return false;
    keyAscii = 0;
    platform::msgBox(commaMessage());
    return true;
}

void Input_Data::moveTo(FlexGrid* grid, int row, int col)
{
    grid->moveTo(row, col);
}

// Tab from a grid's last cell: on to the next cell of the row's tour in another grid, or the
// next row's name. No row follows the last one: the edit is kept and the editor stays.
void Input_Data::tabOutOfGrid(QLineEdit* editor)
{
    const CellEditor& edit = *CellEditor::of(editor);
    FlexGrid* grid = edit.grid();
    TourCell to;
    if (!tourNeighbour(grid, edit.keyRow(), edit.keyCol(), true, to)) {
        leaveCellOf(editor);
        return;
    }
    goToTourCell(to);
    realignAfterKey(grid);
}

// The row's cells in the order Tab visits them: name and log B, the coefficients, a surface
// row's plane charges that are not grey, a component's ion parameters where the ion grid
// shows, else the enthalpies where they show; last its phase and usage.
std::vector<Input_Data::TourCell> Input_Data::rowTour(int row) const
{
    std::vector<TourCell> cells{{Chem_MX_Grid, row, 1}, {Chem_MX_Grid, row, 2}};
    for (int c = 0; c < std::min(int(NoComp), Chem_PQR_Grid->cols()); ++c)
        cells.push_back({Chem_PQR_Grid, row, c});
    const QString phase = phaseOf(row);
    if (ShowQ1Q2 == TrueFlag && (phase == QLatin1String("Surf.Comp.") || phase == QLatin1String("Surface"))) {
        for (int c = 0; c < Chem_Q1Q2_Grid->cols(); ++c)
            if (!isGreyPlaneCell(row, c))
                cells.push_back({Chem_Q1Q2_Grid, row, c});
    }
    if (isComponentRow(row) && ShowIon == TrueFlag) {
        for (int c = 0; c < Chem_Ion_Grid->cols(); ++c)
            cells.push_back({Chem_Ion_Grid, row, c});
    } else if (ShowDHT == TrueFlag) {
        cells.push_back({Chem_DHT_Grid, row, 0});
        cells.push_back({Chem_DHT_Grid, row, 1});
    }
    cells.push_back({Chem_Properties_Grid, row, 0});
    cells.push_back({Chem_Properties_Grid, row, 1});
    return cells;
}

// A cell's place along a row, left to right across the grids.
int Input_Data::tourOrder(const FlexGrid* grid, int col) const
{
    const FlexGrid* order[] = {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid,
                               Chem_Properties_Grid};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (order[i] == grid)
            return i * 1000 + col;
    return -1;
}

bool Input_Data::tourNeighbour(const FlexGrid* grid, int row, int col, bool forward, TourCell& to) const
{
    if (row < kFirstMxRow || row > kLastMxRow)
        return false;
    // Measured by place, so that a cell the tour passes (a species' ion parameter) has
    // neighbours too.
    const int at = tourOrder(grid, col);
    const std::vector<TourCell> cells = rowTour(row);
    if (forward) {
        for (const TourCell& t : cells) {
            if (tourOrder(t.grid, t.col) > at) {
                to = t;
                return true;
            }
        }
        if (row >= kLastMxRow)
            return false;
        to = {Chem_MX_Grid, row + 1, 1};
        return true;
    }
    for (auto t = cells.rbegin(); t != cells.rend(); ++t) {
        if (tourOrder(t->grid, t->col) < at) {
            to = *t;
            return true;
        }
    }
    if (row <= kFirstMxRow)
        return false;
    to = rowTour(row - 1).back();
    return true;
}

void Input_Data::goToTourCell(const TourCell& to)
{
    commitAndCloseEditors(nullptr);
    moveTo(to.grid, to.row, to.col);
    // The entry runs even where the target's current cell was already this one.
    enterCellOf(to.grid);
    if (to.grid == Chem_Properties_Grid || !isOpen(editorOf(to.grid))) {
        // A cell that takes no editor, or whose list opens from the grid: the keys go on
        // from its grid.
        to.grid->cellLeft(); // brought into view
        to.grid->setFocus();
    }
}

void Input_Data::matrixGridKeyDown(FlexGrid* grid, int& key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    int r = grid->row(), c = grid->col();
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (tab && grid == Chem_Properties_Grid && r < kFirstMxRow && m_propertiesRow >= kFirstMxRow
        && grid->rowIsVisible(m_propertiesRow)) {
        // Parked after a pick: Tab goes on from the cell picked on.
        r = m_propertiesRow;
        c = m_propertiesCol;
    }
    TourCell to;
    bool found = false;
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift))
        found = tourNeighbour(grid, r, c, false, to);
    else if (key == Qt::Key_Tab)
        found = tourNeighbour(grid, r, c, true, to);
    else if (!shift && key == Qt::Key_Right && c == grid->cols() - 1)
        found = tourNeighbour(grid, r, c, true, to) && to.row == r; // into the next grid
    else if (!shift && key == Qt::Key_Left && c == grid->fixedCols())
        found = tourNeighbour(grid, r, c, false, to) && to.row == r;
    if (!found)
        return;
    key = 0;
    goToTourCell(to);
    realignAfterKey(to.grid);
}

void Input_Data::realignAfterKey(FlexGrid* grid)
{
    MxTopRow = int16_t(grid->topRow());
    Chem_Properties_Grid->setTopRow(MxTopRow);
    // The flag that Enter set has kept its editor open through this re-alignment; a later
    // commit (a calculation, a tab change) must write that editor like any other.
    clearNoCommitFlags();
}

void Input_Data::clearNoCommitFlags()
{
    MxNoCommit = FalseFlag;
    PQRNoCommit = FalseFlag;
    Q1Q2NoCommit = FalseFlag;
    IonNoCommit = FalseFlag;
    DHTNoCommit = FalseFlag;
}

void Input_Data::GridText1_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In99)"), [&] {
        const KeyCell cell = keyCell(GridText1);
        if (keyAscii == ',' && cell.col == 2) {
            refuseComma(keyAscii);
            return;
        }
        if (keyAscii == 13) {
            keyAscii = 0;
            if (cell.row >= kFirstMxRow && cell.row < kLastMxRow) {
                Chem_MX_Grid->setRow(cell.row + 1);
                Insert_Comp_Name();
                MxNoCommit = TrueFlag;
            }
            realignAfterKey(Chem_MX_Grid);
        } else if (keyAscii == 9) {
            keyAscii = 0;
            if (cell.col == 1) {
                Chem_MX_Grid->setCol(2);
                Insert_Comp_Name();
                return;
            }
            tabOutOfGrid(GridText1);
        }
    });
}

void Input_Data::GridText2_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In100)"), [&] {
        if (refuseComma(keyAscii))
            return;
        const KeyCell cell = keyCell(GridText2);
        if (keyAscii == 13) {
            keyAscii = 0;
            if (cell.row >= kFirstMxRow && cell.row < kLastMxRow) {
                const bool leftComponent = isComponentRow(cell.row);
                Chem_PQR_Grid->setRow(cell.row + 1);
                if (leftComponent)
                    Insert_Comp_Name();
                PQRNoCommit = TrueFlag;
            }
            realignAfterKey(Chem_PQR_Grid);
        } else if (keyAscii == 9) {
            keyAscii = 0;
            if (cell.col < NoComp - 1 && cell.col + 1 < Chem_PQR_Grid->cols()) {
                const int next = cell.col + 1;
                if (next > Chem_PQR_Grid->leftCol() + 4)
                    Chem_PQR_Grid->setLeftCol(next - 4);
                Chem_PQR_Grid->setCol(next);
                if (isComponentRow(cell.row))
                    Insert_Comp_Name();
                return;
            }
            tabOutOfGrid(GridText2);
        }
    });
}

void Input_Data::GridText3_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In101)"), [&] {
        if (refuseComma(keyAscii))
            return;
        const KeyCell cell = keyCell(GridText3);
        if (keyAscii == 13) {
            keyAscii = 0;
            if (cell.row >= kFirstMxRow && cell.row < kLastMxRow) {
                // On to the next row that has plane charges; the last row stops the search.
                int target = cell.row + 1;
                while (target < kLastMxRow && isPlaneLessPhase(phaseOf(target)))
                    ++target;
                const bool found = !isPlaneLessPhase(phaseOf(target));
                Chem_Q1Q2_Grid->setRow(target);
                if (found)
                    Q1Q2NoCommit = TrueFlag;
            }
            realignAfterKey(Chem_Q1Q2_Grid);
        } else if (keyAscii == 9) {
            keyAscii = 0;
            for (int c = cell.col + 1; c < Chem_Q1Q2_Grid->cols(); ++c) {
                if (!isGreyPlaneCell(cell.row, c)) {
                    Chem_Q1Q2_Grid->setCol(c);
                    return;
                }
            }
            tabOutOfGrid(GridText3);
        }
    });
}

void Input_Data::GridText4_KeyPress(int& keyAscii)
{
    if (refuseComma(keyAscii))
        return;
    const KeyCell cell = keyCell(GridText4);
    if (keyAscii == 13) {
        keyAscii = 0;
        if (cell.row >= kFirstMxRow && cell.row < kLastMxRow) {
            // Rows whose cell in this column cannot be edited are passed.
            auto passed = [&](int r) {
                return cell.col == 0 ? !isComponentRow(r) : phaseOf(r) == QLatin1String("Solid");
            };
            int target = cell.row + 1;
            while (target < kLastMxRow && passed(target))
                ++target;
            const bool found = !passed(target);
            Chem_Ion_Grid->setRow(target);
            if (found)
                IonNoCommit = TrueFlag;
        }
        realignAfterKey(Chem_Ion_Grid);
    } else if (keyAscii == 9) {
        keyAscii = 0;
        if (cell.col < Chem_Ion_Grid->cols() - 1) {
            Chem_Ion_Grid->setCol(cell.col + 1);
            return;
        }
        tabOutOfGrid(GridText4);
    }
}

void Input_Data::GridText5_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In103)"), [&] {
        if (refuseComma(keyAscii))
            return;
        const KeyCell cell = keyCell(GridText5);
        if (keyAscii == 13) {
            keyAscii = 0;
            if (cell.row >= kFirstMxRow && cell.row < kLastMxRow) {
                Chem_DHT_Grid->setRow(cell.row + 1);
                DHTNoCommit = TrueFlag;
            }
            realignAfterKey(Chem_DHT_Grid);
        } else if (keyAscii == 9) {
            keyAscii = 0;
            if (cell.col == 0) {
                Chem_DHT_Grid->setCol(1);
                return;
            }
            tabOutOfGrid(GridText5);
        }
    });
}

// A step of a matrix editor's keys under that editor's key handler, whose tag it bears. The ion
// editor's keys have no handler of their own: their steps end silently. False when it failed.
bool Input_Data::editorKeyStep(const QLineEdit* editor, const std::function<void()>& step)
{
    if (editor == GridText4)
        return runIgnoringErrors(step);
    const char* tag = editor == GridText1 ? "-(In99)"
                    : editor == GridText2 ? "-(In100)"
                    : editor == GridText3 ? "-(In101)"
                                          : "-(In103)";
    runWithHandler(QString::fromLatin1(tag), step);
    return true;
}

void Input_Data::GridText4_LostFocus()
{
    Chem_Ion_Grid_LeaveCell();
}

// Tab or Shift+Tab from another control into a grid whose current cell is a heading (the
// property grid parked) or out of view (the last row, left there by filling the grids): the
// current cell goes to the row the user was on, or else the first row in view, so that the
// keys go on from a row the user sees and no grid scrolls.
void Input_Data::enterRowInView(FlexGrid* grid, bool back)
{
    const int r = grid->row();
    if (r >= kFirstMxRow && r <= kLastMxRow && grid->rowIsVisible(r))
        return;
    int row = CurRow;
    if (row < kFirstMxRow || row > kLastMxRow || !grid->rowIsVisible(row))
        row = grid->topRow();
    int col = grid->col();
    if (grid == Chem_Properties_Grid)
        col = back ? 1 : 0;
    else if (grid == Chem_MX_Grid && col != 2)
        col = 1; // never onto the component mark, which toggles the row
    moveTo(grid, row, std::max(col, grid->fixedCols()));
}

bool Input_Data::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab into a grid enters a row in view; the same reason on a hand-over of Qt's own (a
        // window made active again) enters nothing: the keys go back where they were left.
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && keyboard::lastFocusWasMoved()) {
            for (FlexGrid* g : matrixGrids()) {
                if (watched == g) {
                    const bool back = reason == Qt::BacktabFocusReason;
                    stopAtEdge([&] { runIgnoringErrors([&] { enterRowInView(g, back); }); });
                    break;
                }
            }
        }
        return ChildWindow::eventFilter(watched, event);
    }
    // A press on a matrix grid writes back the editor shown over another grid, as Enter does,
    // before the press does what it does; the pressed grid's own editor is its grid's to
    // commit (platform/CellEditor.h).
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (const FlexGrid* g : matrixGrids()) {
            if (watched == g->viewport()) {
                const QLineEdit* own = g == Chem_Properties_Grid ? nullptr : editorOf(g);
                stopAtEdge([&] { runIgnoringErrors([&] { commitAndCloseEditors(own); }); });
                break;
            }
        }
        return ChildWindow::eventFilter(watched, event);
    }
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor)
        return ChildWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && editor == GridText4) {
        GridText4_LostFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return ChildWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))) {
        // Shift+Tab goes back to the cell before along the row; before the first row's name it
        // leaves the matrix as from any control.
        const CellEditor& edit = *CellEditor::of(editor);
        FlexGrid* grid = edit.grid();
        TourCell to;
        if (!tourNeighbour(grid, edit.keyRow(), edit.keyCol(), false, to))
            return false;
        // Under the editor's key handler, as Tab's step the other way.
        stopAtEdge([&] {
            editorKeyStep(editor, [&] {
                goToTourCell(to);
                realignAfterKey(grid);
            });
        });
        return true;
    }
    int code = platform::keyPressCode(key);
    if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        code = 9;
    if (code == 0)
        return false;
    const int typed = code;
    // A key whose handler failed goes no further.
    bool done = false;
    stopAtEdge([&] {
        if (editor == GridText4) {
            done = editorKeyStep(GridText4, [&] { GridText4_KeyPress(code); });
            return;
        }
        if (editor == GridText1)
            GridText1_KeyPress(code);
        else if (editor == GridText2)
            GridText2_KeyPress(code);
        else if (editor == GridText3)
            GridText3_KeyPress(code);
        else if (editor == GridText5)
            GridText5_KeyPress(code);
        done = true;
    });
    if (!done)
        return true;
    // A swallowed key (or an Enter or Tab the handler let pass) goes no further.
    return code == 0 || typed == 13 || typed == 9;
}
