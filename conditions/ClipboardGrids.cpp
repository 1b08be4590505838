// Paste of spreadsheet text into the irregular-data and measured-data grids, and their
// "Clear grid", from the pop-up menu InsertConc.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "conditions/IrregularLimit.h"
#include "matrix/InputData.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>

using platform::FlexGrid;

namespace {

// One grid of the family with its floating editor and the block that "Clear grid" empties.
struct DataGrid {
    FlexGrid* grid;
    QLineEdit* editor; // may be missing
    int firstClearedRow;
    int firstClearedCol;
    bool numbered; // column 1 holds the point numbers
};

// Writes the clipboard's rows into the grid from (row, col). Rows end with CR LF, LF or
// CR; cells are separated by TAB; text after the last separator is not a finished cell.
// Every row starts at the anchor column, and cells beyond the grid are dropped.
void pasteBlock(const DataGrid& d, int row, int col, const QString& text)
{
    int r = row, c = col;
    QString cell;
    d.grid->setRedraw(false);
    auto write = [&] {
        if (r < d.grid->rows() && c < d.grid->cols())
            d.grid->setTextMatrix(r, c, cell);
        cell.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t')) {
            write();
            ++c;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            write();
            ++r;
            c = col;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            cell += ch;
        }
    }
    d.grid->setRedraw(true);
}

// The rows and the first row's cells of a block of clipboard text.
struct BlockSize {
    int rows = 0;
    int width = 1;
};
BlockSize blockSize(const QString& text)
{
    BlockSize b;
    bool firstRow = true;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('\t') && firstRow) {
            ++b.width;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            ++b.rows;
            firstRow = false;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        }
    }
    return b;
}

void paste(Input_Data& w, const DataGrid& d)
{
    if (w.PasteRow == -1 || w.PasteCol == -1)
        return;
    const QString text = platform::clipboard().text();
    const BlockSize size = blockSize(text);
    if (w.PasteRow + size.rows > d.grid->rows() || w.PasteCol + size.width > d.grid->cols()) {
        platform::msgBox(QStringLiteral(
            "The information cannot be pasted because the copy area and the paste area are not the same size and shape"));
        return;
    }
    if (d.numbered && w.PasteRow + size.rows > conditions::kMaxIrregularValues) {
        platform::msgBox(conditions::irregularPasteMessage());
        return;
    }
    pasteBlock(d, w.PasteRow, w.PasteCol, text);
    if (d.editor) {
        d.editor->setText(d.grid->text());
        d.editor->hide();
    }
    w.PasteRow = -1;
    w.PasteCol = -1;
}

void clear(const DataGrid& d)
{
    FlexGrid* g = d.grid;
    if (d.editor)
        d.editor->clear();
    g->setRedraw(false);
    for (int r = d.firstClearedRow; r < g->rows(); ++r)
        for (int c = d.firstClearedCol; c < g->cols(); ++c)
            g->setTextMatrix(r, c, QString());
    if (d.numbered)
        for (int r = 0; r < g->rows(); ++r)
            g->setTextMatrix(r, 1, QString::number(r + 1));
    g->setRedraw(true);
    if (d.editor) {
        d.editor->setText(g->text());
        d.editor->hide();
    }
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
        paste(*this, {OptDataMSFlex, findChild<QLineEdit*>(QStringLiteral("OptDataText")), 1, 1, false});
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
        clear({OptDataMSFlex, findChild<QLineEdit*>(QStringLiteral("OptDataText")), 1, 1, false});
    });
}
