#pragma once
// PrintGrids holds the store of the printed tables and the set-up of the two print grids,
// fills them from the windows and has the grid print its table through the printer seam.
// It is a plain object, not a window: each printed table is filled into one of its own, gone
// once that table is printed, so that the next table starts from an empty store. A command
// makes one per table it prints: Print Input two when there are surfaces (the component
// table, then the surface table), the fit's results one per grid.
#include "files/PrintTables.h"

#include <QFont>
#include <QString>
#include <functional>

namespace platform {
class Printer;
}

// The fonts of a print grid: the cells (and page numbers), the headings, the grid's caption.
// The faces the grids were set up with (the results grid's cells Arial 6.75 bold, the rest MS
// Sans Serif), which the installed faces draw (platform/Fonts.h).
struct PrintGridFonts {
    QFont cells, headings, caption;
};
PrintGridFonts printGridFonts(printgrid::PrintGridId grid);

// The titles of the printouts: what the print dialog shows and a file printed to is named after.
namespace printtitle {
inline const QString matrix = QStringLiteral("Chemical Matrix");
inline const QString input = QStringLiteral("Input Data");
inline const QString results = QStringLiteral("Calculation Results");
inline const QString modelParameters = QStringLiteral("Optimisation Model Parameters");
inline const QString dxValues = QStringLiteral("Optimisation DX Values");
inline const QString dxGraph = QStringLiteral("Optimisation DX Graph");
} // namespace printtitle

// Prints a filled table on the printer as the document `title`: askUser opens the print
// dialog, otherwise the job takes the choices of the last one. False when nothing was
// printed; *failure then says why, or stays empty when the user cancelled.
bool printGridTable(platform::Printer& target, printgrid::PrintGridId grid, printgrid::PrintStore& store,
                    const printgrid::GridSetup& setup, const QString& title, bool askUser, QString* failure);

class PrintGrids {
public:
    printgrid::PrintStore store;
    printgrid::GridSetup SSDBGrid1;
    printgrid::GridSetup SSprintmx;

    // Fill routines, reading the results window and the input window.
    void FixaResultGrid();
    void FixaInputGrid();
    void FixaSurfInputGrid();
    void FixaMxGrid();
    // Copies a screen grid cell by cell into the results grid's table.
    void FixaScreenGrid(const printgrid::ScreenGridSource& source);

    // The grid's print call, as the document `title`. A failing printer shows a message
    // naming the cause; a cancelled dialog shows nothing. True when the table was printed.
    bool print(printgrid::PrintGridId grid, const QString& title, bool askUser);
};

// What the optimisation results window offers to print: its model-parameter grid
// (OptModelMSFlex) and residual grid (OptResultMSFlex) as cell texts with their screen
// widths, and its residual chart (DXChart) printing itself as shown. The optimisation
// results window installs them; an item without a source prints nothing.
struct OptimisationPrintSources {
    std::function<printgrid::ScreenGridSource()> modelGrid;
    std::function<printgrid::ScreenGridSource()> residualGrid;
    // True when printed; otherwise *failure says why (empty after a cancelled dialog).
    std::function<bool(platform::Printer& target, QString* failure)> printChart;
};
void setOptimisationPrintSources(OptimisationPrintSources sources);
const OptimisationPrintSources& optimisationPrintSources();
