#pragma once
// The computations behind the results columns, free of widgets.
//
// How the results window uses them:
//   1. Once per load (or whenever the inputs below change) it builds a ResultsContext:
//      contextFromShared() takes CalcRes (as a snapshot), PQR, LogBOut, the counts,
//      SurfCompNo and UseDonnan from the shared state; the window adds what it reads
//      from the input window at that moment (row names and phases, the Donnan volumes
//      and models of the surfaces, the initial volume V0) and from the optimisation grids.
//      Before that it rebuilds PQR (LoadPQR) and LogBOut (CopyLogBOut), see CalcTables.h.
//      The counts must be those of the calculation that filled CalcRes: its rows are laid
//      out by them, whatever the matrix holds now.
//   2. For a column c it describes the definition as a ColumnRequest (content code,
//      species entry, sub-choice, summed species); requestFromColDef(c) reads a stored
//      definition from ColDef.
//   3. computeColumn(request, context) returns the two heading texts (rows 1 and 2) and,
//      per point p = 1..NoOfPoints, the cell text (grid row p + 2) and the value behind it
//      (ResGridCopy(p + 2, c)). Content 21 with a Donnan phase also returns column c + 1.
//      A content that still waits for its sub-choice (ColChoice -1) returns filled = false:
//      nothing is written, the column keeps what it shows.
//   4. The window writes the headings and cells; storeCells() writes the values.
//
// Cell values: the computed number before formatting (in the column's unit, e.g. mM), a
// marker text, a name (dominating species), or empty. Markers:
//   "NaN", "Err.1", "Err.2", "Err.3"  a cell of CalcRes that holds no number, passed on;
//   "#NUM!"     the logarithm of a value that is zero or negative (also a computed
//               value that is infinite);
//   "#Div/0"    a zero total in the fraction columns (Fi, summed Fi);
//   "#DIV/0!"   a zero denominator in n-bar and Z, and a Donnan-phase row rescaled
//               while the Donnan volume fraction is 0.
// A marker never stops a column or the program: each point is computed on its own, and
// a marker met in any value a point needs (a total, a surface concentration, ...) becomes
// that point's cell. Emptied cells ("None" picked, Empty) hold the empty text and value.
// A typed number the columns need (V0, a Donnan volume) that is no number makes the
// values that use it "NaN"; an empty Donnan volume counts 0.
//
// The Donnan volume fraction of a point is F = sum over the surfaces of
// (Donnan volume, ml/g) x (surface-phase concentration, g/dm3) / 1000, the volume the
// solver gives the Donnan phase.
//
// Errors: a definition that the counts cannot serve (a row outside the matrix, a
// component without its own coefficient column, a plane 0, a data column 0) gives an
// emptied column. Only a CalcRes or LogBOut that does not match the counts raises
// platform::RuntimeError (9); the window reports it with columnErrorTag().
#include "core/Shared.h"
#include "results/CalcFormat.h"
#include "results/CalcTables.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rescalc {

// Content codes (the index of the content option, and the two summed contents).
enum Content : int {
    ContConc = 0, ContLogConc = 1, ContNegLogConc = 2, ContAct = 3, ContLogAct = 4,
    ContTf = 5, ContLogTf = 6, ContTc = 7, ContLogTc = 8, ContFiAq = 9, ContNbar = 10,
    ContVt = 11, ContVtotDonnanV = 12, ContTs = 13, ContDomSpec = 14, ContSurfConc = 15,
    ContSurfPot = 16, ContSurfCha = 17, ContEmpty = 18, ContDX = 19, ContLogB = 20,
    ContIonStr = 21, ContZ = 22, ContFiS = 23, ContOptData = 24,
    ContSumFi = 100, ContSumConc = 101,
};

// A compact copy of a result table (8 bytes a cell instead of a general cell), so that
// many columns over hundreds of rows read it fast. It copies the table as it is: make
// a new one whenever the table is filled again.
struct ResultSnapshot {
    int rows = 0, points = 0;
    std::vector<double> number;      // (row - 1) + (p - 1) * rows
    std::vector<uint8_t> marker;     // 0: a number (an empty cell reads 0); i: texts[i - 1]
    std::vector<QString> texts;
};
std::shared_ptr<const ResultSnapshot> snapshotResults(const FortranArray<CellValue>& calcRes);

// What the input window holds for surface t when a column is computed.
struct SurfaceState {
    QString donnanVolume;   // ElekMSFlex row 3, column t (ml/g), as typed
    bool ccm = false;       // the surface's model is CCM
    bool eccm = false;      // the surface's model is ECCM
};

struct ResultsContext {
    const FortranArray<CellValue>* calcRes = nullptr;
    std::shared_ptr<const ResultSnapshot> snapshot;  // read instead of calcRes; without one,
                                                     // every column takes its own copy
    const FortranArray<float>* pqr = nullptr;        // LoadPQR over the current matrix
    const FortranArray<double>* logBOut = nullptr;   // CopyLogBOut of this calculation
    // Counts of the calculation that filled calcRes (its row layout depends on them).
    int noComp = 0, noSpecies = 0, noSolids = 0, noSurf = 0, noOfPoints = 0;
    int noOfBulkSpecies = 0;                         // 0: no Donnan phase
    bool useDonnan = false;
    std::array<int, 6> surfCompNo{};                 // [t] matrix row of surface t's "Surf.Comp.", t = 1..5
    std::array<SurfaceState, 6> surfaces;            // [t], t = 1..5
    QString v0;                                      // text of V0, the initial volume (ml)
    std::vector<QString> names;                      // [0] "None", [r] name of matrix row r
    std::vector<QString> phases;                     // [r] phase text of matrix row r
    std::vector<QString> optEntries;                 // data-column lists: [0] "None", [d] entry text
    std::function<QString(int row, int col)> optResultCell;  // OptResultMSFlex text
    // The last fit's residual of point p in data column d, where it computed one: the DX
    // column shows it rather than the residual grid's rounded text.
    std::function<std::optional<double>(int p, int d)> optResidual;
    std::function<QString(int row, int col)> optDataCell;    // OptDataMSFlex text
    // Compute the point cells' values only, leaving their texts to ColumnTexts (see
    // ColumnCells); for a window that shows a few of many cells at a time.
    bool valuesOnly = false;

    int n() const { return noSpecies + noSolids; }
    QString name(int r) const;       // "" outside the list
    QString phase(int r) const;      // "" outside the list
};

// The shared tables and counts: CalcRes (with its snapshot), PQR, LogBOut, NoComp ..
// NoOfPoints, NoOfBulkSpecies, UseDonnan, SurfCompNo. Texts and names are left empty.
// Make it when the results window has read the solver's output, and again after each
// new reading.
ResultsContext contextFromShared();

// One column's definition.
struct ColumnRequest {
    int content = -1;                  // ColContent
    int spec = 0;                      // ColSpec: 0 "None", else matrix row
    int choice = -1;                   // ColChoice: component, plane or data column; -1 never picked
    std::vector<int> sumSpecies;       // ColSumSpec: matrix rows of a summed column, in order
    QString sumHead;                   // ColSumHead
    bool inclSolids = false;           // ColInclSolids (summed Fi over Tc)
};

// Fields 1-3 (an empty field reads -1) and, for contents 100 and 101, 4-25.
ColumnRequest requestFromColDef(const FortranArray<CellValue>& colDef, int c);
// Stores a summed column's definition in row c: ColSpec, ColContent, the species from
// field 4 on with every later species field emptied, ColSumHead and, for content 100,
// ColInclSolids. Returns false, storing nothing, when the species do not fit the
// ColSumSpec fields.
bool storeSumDefinition(FortranArray<CellValue>& colDef, int c, const ColumnRequest& request);

// The point cells of one column: index p - 1 for point p. A column computed for values
// only leaves text empty when every text follows from its value: a number shown in the
// column's format, a text (marker, name) as it stands, an empty value as "".
struct ColumnCells {
    std::vector<QString> text;
    std::vector<CellValue> value;
    NumberFormat format = NumberFormat::PlainSigned;   // of the number values
};

// The text of a value in a column of that format.
QString cellText(const CellValue& value, NumberFormat format);

// The texts of a column's point cells, made when read from a compact copy of its values (a
// double and a small index a cell): text(i) is the text of cell i, the same whether the
// column was computed with its texts or for values only.
class ColumnTexts {
public:
    explicit ColumnTexts(const ColumnCells& cells);
    int size() const { return int(m_kind.size() + m_all.size()); }
    QString text(int i) const
    {
        if (!m_all.empty())
            return m_all[std::size_t(i)];
        const uint16_t k = m_kind[std::size_t(i)];
        return k == 0 ? formatAs(m_number[std::size_t(i)], m_format) : m_texts[k - 1];
    }

private:
    NumberFormat m_format = NumberFormat::PlainSigned;
    std::vector<double> m_number;
    std::vector<uint16_t> m_kind;    // 0: the number; k: m_texts[k - 1]
    std::vector<QString> m_texts;    // the distinct texts
    std::vector<QString> m_all;      // every text, for a column computed with its texts
};

struct ColumnOutput {
    bool filled = false;           // false: nothing to write (waiting for a sub-choice)
    QString heading1, heading2;    // grid rows 1 and 2
    ColumnCells cells;
    bool hasNext = false;          // content 21 with a Donnan phase: column c + 1 as well
    QString nextHeading1, nextHeading2;
    ColumnCells next;
};

ColumnOutput computeColumn(const ColumnRequest& request, const ResultsContext& ctx);

// The heading texts of a definition (what computeColumn returns as heading1/heading2).
std::pair<QString, QString> columnHeadings(const ColumnRequest& request, const ResultsContext& ctx);

// The error tag of the computation behind a definition, e.g. "-(Ca2)" for content 0.
// recompute: the stored summed column recomputed after a new calculation.
QString columnErrorTag(const ColumnRequest& request, bool recompute = false);

// Writes cells.value into ResGridCopy(p + 2, c) for every point the table holds.
void storeCells(const ColumnCells& cells, int c, ColumnTable& resGridCopy);

// The sub-choice lists of the plane columns.
QString potentialPlaneText(int k);   // "None", "@ Q0", "@ Q1", "@ Q2", "@ Diff."
QString chargePlaneText(int k);      // "None", "@ Q0", "@ Q1", "@ Q2", "@ Diff. Lay."

// The computations, one per content; s is the species entry, k the sub-choice.
ColumnCells ColConc(const ResultsContext& ctx, int s);
ColumnCells ColLogConc(const ResultsContext& ctx, int s);
ColumnCells ColNegLogConc(const ResultsContext& ctx, int s);
ColumnCells ColAct(const ResultsContext& ctx, int s);
ColumnCells ColLogAct(const ResultsContext& ctx, int s);
ColumnCells ColTf(const ResultsContext& ctx, int k);
ColumnCells ColLogTf(const ResultsContext& ctx, int k);
ColumnCells ColTc(const ResultsContext& ctx, int k);
ColumnCells ColLogTc(const ResultsContext& ctx, int k);
ColumnCells ColTs(const ResultsContext& ctx, int k);
ColumnCells ColFi(const ResultsContext& ctx, int s, int k, bool solids);
ColumnCells ColSumConc(const ResultsContext& ctx, int s, const std::vector<int>& species);
ColumnCells ColSumFi(const ResultsContext& ctx, int s, const std::vector<int>& species, bool solids);
ColumnCells ColNbar(const ResultsContext& ctx, int s, int m);
ColumnCells ColZ(const ResultsContext& ctx, int s, int m);
ColumnCells ColVt(const ResultsContext& ctx);
ColumnCells ColVtot(const ResultsContext& ctx);
ColumnCells ColDonnanV(const ResultsContext& ctx, int s);
ColumnCells ColDomSpec(const ResultsContext& ctx, int s);
ColumnCells ColSurfConc(const ResultsContext& ctx, int s);
ColumnCells ColSurfPot(const ResultsContext& ctx, int s, int k);
ColumnCells ColSurfCha(const ResultsContext& ctx, int s, int k);
// Column c and, with a Donnan phase (useDonnan), the Donnan phase's ionic strength.
std::pair<ColumnCells, ColumnCells> ColIonStr(const ResultsContext& ctx);
ColumnCells ColLogB(const ResultsContext& ctx, int s);
ColumnCells ColEmpty(const ResultsContext& ctx);
ColumnCells ColDX(const ResultsContext& ctx, int d);
ColumnCells ColOptData(const ResultsContext& ctx, int d);

} // namespace rescalc
