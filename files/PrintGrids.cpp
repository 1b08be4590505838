/*
 * Turns the results, matrix, input and fit tables into printed pages. A command makes a PrintGrids
 * object, whose Fixa methods gather cell readers and counts from the windows and shared data and
 * pass them to the printgrid functions, which fill the store and a grid set-up. Then print hands
 * both to printGridTable, which begins the document, reads the rows back, measures the fonts on
 * the printer, has the pages laid out and draws them one by one. Filling must come before
 * printing, with the grid id that belongs to the set-up filled. The fit's grids come instead
 * through sources installed beforehand and print without a dialog.
 */
#include "files/PrintGrids.h"

#include "matrix/MatrixRowData.h"
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "files/PrintLayout.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/TextFit.h"
#include "platform/Printer.h"
#include "results/ResultsServices.h"
#include "results/UserCalcRes.h"

#include <QLineEdit>
#include <QTextEdit>

using namespace printgrid;

namespace {

QFont namedFont(const char* family, double points, bool bold)
{
    QFont f(QString::fromLatin1(family));
    // Where the named family is not installed, the hint steers Qt to a sans-serif face.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A Windows colour value (red in the low byte).
QColor windowsColour(int value)
{
    // Windows keeps the bytes as blue, green, red from high to low: 0x00FF00 gives pure green, and
    // 0x0000FF gives red, not blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// A code other than right or centre, known or not, prints left-aligned. Every case centres the
// text vertically in its row.
int qtAlignment(int code)
{
    switch (code) {
    case AlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case AlignCentre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The returned width function keeps a reference to the printer, so the measure must not outlive
// it. It sets its font again at each call, because the layout may switch between the three
// measures and the printer holds only one current font.
FontMeasure measureWith(platform::Printer& target, const QFont& font)
{
    target.setFont(font);
    FontMeasure m;
    m.lineHeight = target.textSizeTwips(QStringLiteral("Xg")).height();
    m.width = [&target, font](const QString& text) {
        target.setFont(font);
        return target.textSizeTwips(text).width();
    };
    return m;
}

// Draws one laid-out page. Shading goes down first, then the texts, then the rules, so that no
// fill covers a text or a line. Positions are those of the layout, in the twips its measures were
// taken in.
void drawPage(platform::Printer& target, PrintGridId grid, const GridSetup& setup, const std::vector<QStringList>& rows,
              const PrintLayout& layout, const PrintPage& page, const PrintGridFonts& fonts, double pageWidth)
{
    const double padX = CellPadX, padY = CellPadY;
    // Measures in whichever font is current, so the matching setFont must come before each
    // fitCellText that uses it, or texts are cut at the wrong place.
    const auto textWidth = [&target](const QString& text) { return target.textSizeTwips(text).width(); };
    target.setPen(Qt::black, 10);

    target.setFont(fonts.caption);
    target.drawText(QRectF(0, layout.captionTop, pageWidth, layout.captionHeight),
                    platform::fitCellText(gridCaption(grid), pageWidth, textWidth), Qt::AlignLeft | Qt::AlignVCenter);

    if (layout.groupHeight > 0 && setup.group) {
        target.setFont(fonts.headings);
        double widest = 0;
        for (const QString& line : layout.groupLines)
            widest = std::max(widest, target.textSizeTwips(line).width());
        // The box is as wide as the table or its widest padded line, whichever is more, but never
        // wider than the page. With a table of 5000, a line of 6000 and padding of 50 a side, it
        // is 6100 on a page of 9000.
        const double boxWidth = std::min(pageWidth, std::max(page.tableWidth, widest + 2 * padX));
        target.drawRect(QRectF(0, layout.groupTop, boxWidth, layout.groupHeight));
        // The lines share the height inside the padding; the divisor of at least 1 avoids a
        // division by zero when there are none. Below, a line takes at most one row height, so
        // spare room stays at the bottom of the box.
        const double lineHeight = (layout.groupHeight - 2 * padY) / std::max<qsizetype>(1, layout.groupLines.size());
        for (int i = 0; i < int(layout.groupLines.size()); ++i)
            target.drawText(QRectF(padX, layout.groupTop + padY + i * std::min(lineHeight, layout.rowHeight), boxWidth - 2 * padX,
                                   std::min(lineHeight, layout.rowHeight)),
                            platform::fitCellText(layout.groupLines[i], boxWidth - 2 * padX, textWidth),
                            qtAlignment(setup.group->captionAlignment));
    }

    // Both row numbers are inclusive: rows 40 to 79 make 40 rows. A page without rows has lastRow
    // one below firstRow, which puts the bottom at rowsTop.
    const double rowsBottom = layout.rowsTop + (page.lastRow - page.firstRow + 1) * layout.rowHeight;
    // Shading of the label columns under their cells.
    for (const PlacedColumn& col : page.columns) {
        // The placed column's index leads back to the set-up column and to the cell in the row, so
        // the columns of a page may be a selection of the table's.
        const PrintColumn& column = setup.columns[std::size_t(col.index)];
        if (column.backColour != NoColour && rowsBottom > layout.rowsTop)
            target.fillRect(QRectF(col.left, layout.rowsTop, col.width, rowsBottom - layout.rowsTop),
                            windowsColour(column.backColour));
    }
    // Column headings, each line cut with a mark where it is too wide for its column.
    target.setFont(fonts.headings);
    for (const PlacedColumn& col : page.columns) {
        QStringList lines = captionLines(setup.columns[std::size_t(col.index)].caption);
        for (QString& line : lines)
            line = platform::fitCellText(line, col.width - 2 * padX, textWidth);
        target.drawText(QRectF(col.left + padX, layout.headingTop + padY, col.width - 2 * padX, layout.headingHeight - 2 * padY),
                        lines.join(QLatin1Char('\n')), Qt::AlignHCenter | Qt::AlignBottom);
    }
    // Cells.
    target.setFont(fonts.cells);
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        // Rows are placed relative to the page's first row, so each page starts again at rowsTop.
        const double top = layout.rowsTop + (r - page.firstRow) * layout.rowHeight;
        const QStringList& row = rows[std::size_t(r)];
        for (const PlacedColumn& col : page.columns) {
            // A row may hold fewer cells than the table has columns; the cells it lacks stay
            // blank.
            if (col.index >= row.size() || row[col.index].isEmpty())
                continue;
            // Cut as on screen: a number never into another number, a name with a mark.
            const QString text = platform::fitCellText(row[col.index], col.width - 2 * padX, textWidth);
            target.drawText(QRectF(col.left + padX, top, col.width - 2 * padX, layout.rowHeight), text,
                            qtAlignment(setup.columns[std::size_t(col.index)].alignment));
        }
    }
    // Rules: around the headings, between the rows and between the columns.
    const double right = page.tableWidth;
    target.drawLine(QLineF(0, layout.headingTop, right, layout.headingTop));
    target.drawLine(QLineF(0, layout.rowsTop, right, layout.rowsTop));
    for (int r = page.firstRow; r <= page.lastRow; ++r) {
        const double bottom = layout.rowsTop + (r - page.firstRow + 1) * layout.rowHeight;
        target.drawLine(QLineF(0, bottom, right, bottom));
    }
    // Only left edges are drawn here, as a column's right edge is its neighbour's left one; the
    // last edge follows on its own. The maximum keeps a line from ending above the headings' lower
    // rule.
    for (const PlacedColumn& col : page.columns)
        target.drawLine(QLineF(col.left, layout.headingTop, col.left, std::max(rowsBottom, layout.rowsTop)));
    target.drawLine(QLineF(right, layout.headingTop, right, std::max(rowsBottom, layout.rowsTop)));

    // The page number is drawn in the cell font, which is still current here.
    target.drawText(QRectF(0, layout.footerTop, pageWidth, layout.footerTop > 0 ? layout.rowHeight : 0),
                    platform::fitCellText(QStringLiteral("Page %1").arg(page.number), pageWidth, textWidth),
                    Qt::AlignRight | Qt::AlignTop);
}

// A grid of a window as a cell reader.
CellText readerOf(const platform::FlexGrid* grid)
{
    // A grid that does not exist reads as empty cells. The reader holds only the pointer, so it
    // must be used while the window keeps its grid.
    return [grid](int row, int col) { return grid ? grid->textMatrix(row, col) : QString(); };
}

// A cell that holds no number becomes -1.
int16_t intOf(const CellValue& value)
{
    return value.isNumber() ? int16_t(value.number()) : int16_t(-1);
}

} // namespace

PrintGridFonts printGridFonts(PrintGridId grid)
{
    // The faces the grids were set up with; the installed substitutes draw them.
    if (grid == PrintGridId::SSprintmx)
        return {namedFont("MS Sans Serif", 8.25, true), namedFont("MS Sans Serif", 8.25, false),
                namedFont("MS Sans Serif", 8.25, false)};
    return {namedFont("Arial", 6.75, true), namedFont("MS Sans Serif", 8.25, false),
            namedFont("MS Sans Serif", 8.25, true)};
}

// The document is begun before anything is measured, so that text sizes and page size are those of
// the printer as the user's choices left it. A null failure pointer is allowed; the reason is then
// dropped.
bool printGridTable(platform::Printer& target, PrintGridId grid, PrintStore& store, const GridSetup& setup,
                    const QString& title, bool askUser, QString* failure)
{
    const bool begun = askUser ? target.beginDocument(title) : target.beginDocumentAsBefore(title);
    if (!begun) {
        if (failure)
            *failure = target.failure();
        return false;
    }
    // The grid fetches its rows through the unbound read, then lays them out.
    const std::vector<QStringList> rows = readAllRows(store, grid);
    const PrintGridFonts fonts = printGridFonts(grid);
    LayoutFonts measures;
    measures.cells = measureWith(target, fonts.cells);
    measures.headings = measureWith(target, fonts.headings);
    measures.caption = measureWith(target, fonts.caption);
    const QSizeF page = target.pageSizeTwips();
    const PrintLayout layout = layoutPrint(grid, setup, rows, page, measures);
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        // Beginning the document already gives the first page, so three pages need two calls.
        if (i > 0)
            target.newPage();
        drawPage(target, grid, setup, rows, layout, layout.pages[i], fonts, page.width());
    }
    // A job can still fail here after all its pages are drawn, so only this result tells whether
    // the table was printed.
    const bool ok = target.endDocument();
    if (!ok && failure)
        *failure = target.failure();
    return ok;
}

bool PrintGrids::print(PrintGridId grid, const QString& title, bool askUser)
{
    QString failure;
    // Any id but SSprintmx prints with SSDBGrid1. The id must match the Fixa method called before,
    // or the stored table meets a set-up that was not filled for it.
    const GridSetup& setup = grid == PrintGridId::SSprintmx ? SSprintmx : SSDBGrid1;
    platform::Printer& target = platform::printer();
    if (printGridTable(target, grid, store, setup, title, askUser, &failure))
        return true;
    platform::tellNotPrinted(target, title, failure);
    return false;
}

void PrintGrids::FixaResultGrid()
{
    const UserCalcRes& results = win<UserCalcRes>();
    ResultPrintSource source;
    source.noOfPoints = resultGridPoints();
    source.content = [](int c) { return intOf(ColDef(c, ColContent)); };
    source.headings = readerOf(results.UserGridRes);
    // A point the results table does not hold prints without values.
    source.value = [](int p, int c) -> CellValue { return resultGridValue(p, c); };
    // The qualified name is needed: inside the member, the plain name finds the member itself and
    // hides the printgrid function.
    printgrid::FixaResultGrid(store, SSDBGrid1, source);
}

void PrintGrids::FixaInputGrid()
{
    const Input_Data& input = win<Input_Data>();
    InputPrintSource source;
    source.noComp = NoComp;
    // Components count from 1 while both arrays start at 0, so component 1 reads VarOption(0) into
    // kinds[0].
    for (int c = 1; c <= NoComp; ++c)
        source.kinds[std::size_t(c - 1)] = VarOption(c - 1);
    source.conc = readerOf(input.ConcMSFlex);
    source.irregular = readerOf(input.ConcIrMSFlex);
    source.noPoints = input.NoPoints->text();
    source.noGroups = input.NoGroups->text();
    source.v0 = input.V0->text();
    source.vt = input.Vt->text();
    source.vtIrreg = input.VtIrreg->toPlainText();
    // The message does not stop the command: the table as filled is printed after it.
    if (printgrid::FixaInputGrid(store, SSDBGrid1, source))
        platform::msgBox(QStringLiteral("It is not possible to print varied volume-additions"));
}

void PrintGrids::FixaSurfInputGrid()
{
    const Input_Data& input = win<Input_Data>();
    // The order must follow the values of surfaceModel, which index this table: value 2 prints as
    // DLM. A new model needs its name at the matching place.
    static const char* const models[] = {"CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
    SurfacePrintSource source;
    source.noSurf = NoSurf;
    for (int t = 1; t <= NoSurf; ++t) {
        // Surfaces have their options further on in the same array: surface 1 reads VarOption(15)
        // into kinds[0], surface 2 VarOption(16) into kinds[1].
        source.kinds[std::size_t(t - 1)] = VarOption(14 + t);
        source.models[std::size_t(t - 1)] = QString::fromLatin1(models[int(input.surfaceModel(t - 1))]);
    }
    source.solidConc = readerOf(input.SolConMsflex);
    source.irregular = readerOf(input.SolConIrMsflex);
    source.electric = readerOf(input.ElekMSFlex);
    printgrid::FixaSurfInputGrid(store, SSDBGrid1, source);
}

void PrintGrids::FixaMxGrid()
{
    // Must stay first, since the row counts and PQR are read below and would otherwise date from
    // before the last edits of the matrix.
    loadCoefficientsFromMatrix(); // recounts the rows and rebuilds PQR
    const Input_Data& input = win<Input_Data>();
    MatrixPrintSource source;
    source.noComp = NoComp;
    source.noSurf = NoSurf;
    source.rows = NoSpecies + NoSolids;
    source.showIon = ShowIon == TrueFlag;
    source.ionCols = input.Chem_Ion_Grid ? input.Chem_Ion_Grid->cols() : 0;
    source.showDht = ShowDHT == TrueFlag;
    source.pqr = &PQR;
    // Every row that holds data is printed, rows without data between them or not.
    const matrix::MatrixRows rows = matrixRows();
    // One row selection serves the matrix and its side grids, so that the cells printed on a line
    // belong to the same matrix row.
    source.mx = rows.texts(input.Chem_MX_Grid);
    source.pqrHeadings = readerOf(input.Chem_PQR_Grid);
    source.q1q2 = rows.texts(input.Chem_Q1Q2_Grid);
    source.ion = rows.texts(input.Chem_Ion_Grid);
    source.dht = rows.texts(input.Chem_DHT_Grid);
    source.properties = rows.texts(input.Chem_Properties_Grid);
    printgrid::FixaMxGrid(store, SSprintmx, source);
}

void PrintGrids::FixaScreenGrid(const ScreenGridSource& source)
{
    printgrid::FixaScreenGrid(store, SSDBGrid1, source);
}

// ---- the print commands of the File menu

void PrintResultGrid()
{
    runWithHandler(QStringLiteral("-(Pr1)"), [] {
        PrintGrids grids;
        grids.FixaResultGrid();
        grids.print(PrintGridId::SSDBGrid1, printtitle::results, true);
    });
}

void PrintMxGrid()
{
    runWithHandler(QStringLiteral("-(Pr2)"), [] {
        PrintGrids grids;
        grids.FixaMxGrid();
        grids.print(PrintGridId::SSprintmx, printtitle::matrix, true);
    });
}

void PrintInputGrid()
{
    runWithHandler(QStringLiteral("-(Pr3)"), [] {
        Input_Data& input = win<Input_Data>();
        // Runs before the input tables are read for printing, as Nivå12B does before the surface
        // tables.
        input.Nivå12();
        // Stays false unless the first table was printed, and so decides whether the surface table
        // follows.
        bool printed = false;
        {
            PrintGrids grids;
            grids.FixaInputGrid();
            printed = grids.print(PrintGridId::SSDBGrid1, printtitle::input, true);
        }
        // The surface table follows with the choices of the same print; after a
        // cancelled dialog or a failed print the command prints nothing more.
        if (NoSurf > 0 && printed) {
            input.Nivå12B();
            PrintGrids grids;
            grids.FixaSurfInputGrid();
            grids.print(PrintGridId::SSDBGrid1, printtitle::input, false);
        }
    });
}

// ---- the fit's results (the "Print Optimisation" window)

namespace {

OptimisationPrintSources& sources()
{
    // Made at the first call, so it exists whenever a window installs its sources. Until then its
    // functions are empty.
    static OptimisationPrintSources installed;
    return installed;
}

// An item without a source counts as done, so the printout goes on to the next one. No dialog
// opens: the job takes the choices of the last one.
bool printScreenGrid(const std::function<ScreenGridSource()>& source, const QString& title)
{
    if (!source)
        return true;
    PrintGrids grids;
    grids.FixaScreenGrid(source());
    return grids.print(PrintGridId::SSDBGrid1, title, false);
}

} // namespace

// Replaces all the sources together, so one left empty in the argument is no longer offered for
// printing.
void setOptimisationPrintSources(OptimisationPrintSources installed) { sources() = std::move(installed); }
const OptimisationPrintSources& optimisationPrintSources() { return sources(); }

bool PrintOptResultGrid()
{
    // Starts as false, so that an error ending the print inside the handler also stops the rest of
    // the printout.
    bool goOn = false;
    runWithHandler(QStringLiteral("-(Pr4)"),
                   [&] { goOn = printScreenGrid(sources().modelGrid, printtitle::modelParameters); });
    return goOn;
}

bool PrintOptDXResultGrid()
{
    bool goOn = false;
    runWithHandler(QStringLiteral("-(Pr5)"), [&] { goOn = printScreenGrid(sources().residualGrid, printtitle::dxValues); });
    return goOn;
}

