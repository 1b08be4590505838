// Paste of spreadsheet text into the irregular-data and measured-data grids, and their
// "Clear grid", from the pop-up menu InsertConc.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "conditions/IrregularRun.h"
#include "matrix/InputData.h"
#include "platform/CellEditor.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/GridPaste.h"

#include <QLineEdit>

using platform::FlexGrid;

namespace {

// One grid of the family with its floating editor and the block that "Clear grid" empties.
struct DataGrid {
    FlexGrid* grid;
    QLineEdit* editor; // bound to the grid (platform/CellEditor.h)
    int firstClearedRow;
    int firstClearedCol;
    bool numbered; // column 1 holds the point numbers
};

void paste(Input_Data& w, const DataGrid& d)
{
    if (w.PasteRow == -1 || w.PasteCol == -1)
        return;
    const QString text = platform::clipboard().text();
    if (!platform::pasteFits(*d.grid, w.PasteRow, w.PasteCol, text))
        return;
    if (d.numbered && w.PasteRow + platform::pastedLineCount(text) > MaxIrrValues) {
        platform::msgBox(conditions::irregularPasteMessage());
        return;
    }
    // A value typed before is written first; the paste then writes over it where it reaches.
    platform::CellEditor::of(d.editor)->commit();
    platform::pasteTextBlock(*d.grid, w.PasteRow, w.PasteCol, text);
    // An empty cell (or one of blanks) pasted inside a run of irregular values closes its gap, and
    // values pasted after an empty point follow the run: each column stays one run from point 1.
    if (d.numbered)
        for (int c = d.firstClearedCol; c < d.grid->cols(); ++c)
            conditions::closeIrregularGaps(*d.grid, c);
    w.PasteRow = -1;
    w.PasteCol = -1;
}

void clear(const DataGrid& d)
{
    FlexGrid* g = d.grid;
    // Every cell is emptied, the one being edited too: nothing typed comes back.
    platform::CellEditor::of(d.editor)->close();
    g->setRedraw(false);
    for (int r = d.firstClearedRow; r < g->rows(); ++r)
        for (int c = d.firstClearedCol; c < g->cols(); ++c)
            g->setTextMatrix(r, c, QString());
    if (d.numbered)
        for (int r = 0; r < g->rows(); ++r)
            g->setTextMatrix(r, 1, QString::number(r + 1));
    g->setRedraw(true);
    g->moveTo(0, 1);
}

} // namespace

void Input_Data::PasteConcInGrid()
{
    runWithHandler(QStringLiteral("-(In74)"), [&] { paste(*this, {ConcIrMSFlex, ConcIrText, 0, 2, true}); });
}

void Input_Data::PasteSolConcInGrid()
{
    runWithHandler(QStringLiteral("-(In75)"), [&] { paste(*this, {SolConIrMsflex, SolConIrText, 0, 2, true}); });
}

void Input_Data::PasteConcOptdata()
{
    runWithHandler(QStringLiteral("-(In148)"), [&] {
        paste(*this, {OptDataMSFlex, OptDataText, 1, 1, false});
    });
}

void Input_Data::ClearConcInGrid()
{
    runWithHandler(QStringLiteral("-(In76)"), [&] { clear({ConcIrMSFlex, ConcIrText, 0, 2, true}); });
}

void Input_Data::ClearSolConcInGrid()
{
    runWithHandler(QStringLiteral("-(In77)"), [&] { clear({SolConIrMsflex, SolConIrText, 0, 2, true}); });
}

void Input_Data::ClearConcOptdata()
{
    runWithHandler(QStringLiteral("-(In149)"), [&] {
        clear({OptDataMSFlex, OptDataText, 1, 1, false});
    });
}
