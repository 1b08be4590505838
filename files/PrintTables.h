#pragma once
// The printed tables as text, without widgets: the print window's store (PrintTable,
// PrintMxTable and the bounds the print grids read them by), the grid set-up each table
// asks for (columns with caption, alignment, shading and width; heading lines; the one
// column group of the input tables), the fill routines that build them from the texts
// and values of the windows, and the unbound read that serves the rows while printing.
// The windows hand their grids over as cell readers, so every rule here is tested without
// a window or a printer.
#include "core/Shared.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace printgrid {

// The shading of the label columns, as a Windows colour value (red 255, green 224, blue 192).
constexpr int LabelShade = 12640511;
// Cell alignment codes.
constexpr int AlignLeft = 0;
constexpr int AlignRight = 1;
constexpr int AlignCentre = 2;
// A column or group without its own width gets the width that fits its texts.
constexpr int DefaultWidth = -1;
constexpr int NoColour = -1;

struct PrintColumn {
    QString caption;            // a carriage return starts a new heading line
    int alignment = AlignLeft;
    int backColour = NoColour;  // Windows colour value
    int width = DefaultWidth;   // twips
};

struct ColumnGroup {
    QString caption;            // one entry per line, carriage returns between them
    int captionAlignment = AlignLeft;
    int width = 0;              // twips
    bool headingsOn = false;
    int headingLines = 1;
};

// What a fill routine sets up on its print grid.
struct GridSetup {
    std::vector<PrintColumn> columns; // index = table column
    int headingLines = 1;
    std::optional<ColumnGroup> group;
    int rows = 0;                     // the grid's row setting

    // Clears the column set (and the group).
    void clear();
    PrintColumn& addColumn(int alignment, const QString& caption = QString());
};

// The two print grids of the print window.
enum class PrintGridId { SSDBGrid1, SSprintmx };
QString gridCaption(PrintGridId grid); // "Calculation Results", "Chemical Matrix"

using TextTable = std::vector<std::vector<QString>>; // (row, column), both from 0

// The store of the print window.
struct PrintStore {
    TextTable PrintTable;
    TextTable PrintMxTable;
    int16_t PrintLastRow = 0;
    int16_t PrintLastCol = 0;
    int16_t PrintRowPos = 0;
};

// Dimensions a table (0 To lastRow, 0 To lastCol), every cell empty.
void dimension(TextTable& table, int lastRow, int lastCol);
// A cell of a table; empty outside it.
QString cell(const TextTable& table, int row, int col);

// The row buffer an unbound read fills.
struct RowBuffer {
    int requested = 0;                  // rows asked for
    std::vector<QStringList> values;    // per buffer row, columns 0..PrintLastCol
    std::vector<int16_t> bookmarks;     // per buffer row
    int returned = 0;                   // rows filled
};

// The unbound read of either grid: startBookmark is the bookmark of a row already served
// (nothing: from the start, or from PrintLastRow when reading backwards).
void unboundRead(PrintStore& store, PrintGridId grid, RowBuffer& buffer, std::optional<int16_t> startBookmark,
                 bool readPriorRows);

// Reads every row the grid serves, forwards, in buffers of the given size, as the grid
// does while it prints.
std::vector<QStringList> readAllRows(PrintStore& store, PrintGridId grid, int bufferRows = 40);

// A cell of a window's grid, addressed in the grid's own rows and columns.
using CellText = std::function<QString(int row, int col)>;

// ---- results (FixaResultGrid)
struct ResultPrintSource {
    int noOfPoints = 0;
    std::function<int(int column)> content;     // ColContent of results column 1..50
    CellText headings;                          // the results grid, rows 1 and 2, columns 0..50
    std::function<CellValue(int point, int column)> value; // ResGridCopy(point + 2, column)
};
// The cell text of a value in a column of the given content code.
QString resultCellText(const CellValue& value, int content);
void FixaResultGrid(PrintStore& store, GridSetup& grid, const ResultPrintSource& source);

// ---- input data (FixaInputGrid, FixaSurfInputGrid)
struct InputPrintSource {
    int noComp = 0;
    std::array<int, 15> kinds{};   // VarOption element c - 1 of component c
    CellText conc;                 // ConcMSFlex (row 0 the names, rows 1-6 with labels in column 0)
    CellText irregular;            // ConcIrMSFlex (row k - 1 = point k, column c + 1)
    QString noPoints, noGroups, v0, vt; // the four boxes
    QString vtIrreg;                    // the varied volume additions
};
// The text of a component's variation kind ("): Tc is constant"); empty outside 1-11.
QString componentKindText(int kind);
QString surfaceKindText(int kind);
// The number of leading rows (at most 100) of an irregular grid with a value in columns
// 2 .. lastCol.
int leadingIrregularRows(const CellText& grid, int lastCol);
// Fills the component table. True when the varied volume additions are left out (the
// caller says so: "It is not possible to print varied volume-additions").
bool FixaInputGrid(PrintStore& store, GridSetup& grid, const InputPrintSource& source);

struct SurfacePrintSource {
    int noSurf = 0;
    std::array<int, 5> kinds{};   // VarOption element 14 + t of surface t
    CellText solidConc;           // SolConMsflex
    CellText irregular;           // SolConIrMsflex
    CellText electric;            // ElekMSFlex
    std::array<QString, 5> models; // "CCM", "ECCM", "DLM", "Stern", "TLM" or "TPM"
};
void FixaSurfInputGrid(PrintStore& store, GridSetup& grid, const SurfacePrintSource& source);

// ---- chemical matrix (FixaMxGrid)
struct MatrixPrintSource {
    int noComp = 0;
    int noSurf = 0;
    int rows = 0;                 // N = NoSpecies + NoSolids after the recount
    bool showIon = false;
    int ionCols = 0;              // columns of the ion grid
    bool showDht = false;
    const FortranArray<float>* pqr = nullptr; // rebuilt from the coefficient grid
    CellText mx, pqrHeadings, q1q2, ion, dht, properties; // the matrix grids (grid rows)
};
void FixaMxGrid(PrintStore& store, GridSetup& grid, const MatrixPrintSource& source);

// ---- a screen grid copied cell by cell (FixaOptResultGrid, FixaOptDXResultGrid)
struct ScreenGridSource {
    int rows = 0, cols = 0;
    CellText text;
    std::function<int(int col)> widthTwips;
};
void FixaScreenGrid(PrintStore& store, GridSetup& grid, const ScreenGridSource& source);

} // namespace printgrid
