#pragma once
// The program's shared problem state: counts, flags, folders, result tables and the
// arrays exchanged with the solver. Every window reads and writes these by name.
#include <QExplicitlySharedDataPointer>
#include <QSharedData>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

// ---------------------------------------------------------------------------
// A cell of a result table: a number, a text (markers such as "NaN", "Err.2"), or nothing.
// It takes 16 bytes: a result table holds a cell for every answer of every point, tens of
// thousands of points for a diagram.
class CellValue {
public:
    CellValue() = default;
    CellValue(double v) : m_value(v) {}
    CellValue(int v) : m_value(double(v)) {}
    CellValue(const QString& v) : m_value(Text(v)) {}
    CellValue(const char* v) : m_value(Text(QString::fromUtf8(v))) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<Text>(m_value); }

    // The value as a number: empty is 0, a text must read as a number
    // (otherwise run-time error 13, type mismatch).
    double number() const;
    // The value as a text: a number in the general format, empty as "".
    QString text() const;

    void clear() { m_value = std::monostate{}; }
    bool operator==(const CellValue& other) const = default;

private:
    // A text, shared by the copies of the value it was made for (one pointer where a QString
    // takes three); the empty text holds nothing.
    class Text {
    public:
        explicit Text(const QString& text) : m_data(text.isEmpty() ? nullptr : new Data(text)) {}
        QString string() const { return m_data ? m_data->text : QString(); }
        bool operator==(const Text& other) const { return m_data == other.m_data || string() == other.string(); }

    private:
        struct Data : QSharedData {
            explicit Data(const QString& t) : text(t) {}
            const QString text;
        };
        QExplicitlySharedDataPointer<const Data> m_data;
    };
    std::variant<std::monostate, double, Text> m_value;
};
static_assert(sizeof(CellValue) == 16);

// ---------------------------------------------------------------------------
// A 1- or 2-dimensional array with inclusive bounds (lower To upper), first index
// fastest in memory, so that data() is what the solver receives. Out-of-range
// access raises run-time error 9 (subscript out of range).
[[noreturn]] void throwSubscriptOutOfRange();

template <class T>
class FortranArray {
public:
    FortranArray() = default;
    FortranArray(int lo1, int hi1) { resize(lo1, hi1); }
    FortranArray(int lo1, int hi1, int lo2, int hi2) { resize(lo1, hi1, lo2, hi2); }

    // Re-dimensions the array; every element becomes T{} (as a fresh ReDim).
    void resize(int lo1, int hi1) { resize(lo1, hi1, 1, 1); m_dims = 1; }
    void resize(int lo1, int hi1, int lo2, int hi2)
    {
        if (hi1 < lo1 || hi2 < lo2)
            throwSubscriptOutOfRange();
        m_lo1 = lo1; m_hi1 = hi1; m_lo2 = lo2; m_hi2 = hi2; m_dims = 2;
        const std::size_t n = std::size_t(hi1 - lo1 + 1) * std::size_t(hi2 - lo2 + 1);
        // The same size again fills the storage it has; a much smaller one lets it go.
        if (n < m_data.capacity() / 2)
            std::vector<T>().swap(m_data);
        m_data.assign(n, T{});
    }
    // Drops the storage (an array that was never dimensioned).
    void erase() { m_data.clear(); m_lo1 = m_lo2 = 1; m_hi1 = m_hi2 = 0; m_dims = 0; }
    void fill(const T& value) { std::fill(m_data.begin(), m_data.end(), value); }

    T& operator()(int i) { return m_data[offset(i, m_lo2)]; }
    const T& operator()(int i) const { return m_data[offset(i, m_lo2)]; }
    T& operator()(int i, int j) { return m_data[offset(i, j)]; }
    const T& operator()(int i, int j) const { return m_data[offset(i, j)]; }

    T* data() { return m_data.data(); }
    const T* data() const { return m_data.data(); }
    std::size_t size() const { return m_data.size(); }
    bool isAllocated() const { return !m_data.empty(); }
    int dimensions() const { return m_dims; }
    int lower(int dim = 1) const { return dim == 1 ? m_lo1 : m_lo2; }
    int upper(int dim = 1) const { return dim == 1 ? m_hi1 : m_hi2; }

private:
    std::size_t offset(int i, int j) const
    {
        if (m_data.empty() || i < m_lo1 || i > m_hi1 || j < m_lo2 || j > m_hi2)
            throwSubscriptOutOfRange();
        return std::size_t(i - m_lo1) + std::size_t(j - m_lo2) * std::size_t(m_hi1 - m_lo1 + 1);
    }

    std::vector<T> m_data;
    int m_lo1 = 1, m_hi1 = 0, m_lo2 = 1, m_hi2 = 0;
    int m_dims = 0;
};

// ---------------------------------------------------------------------------
// A table of cell values addressed as a 2-dimensional FortranArray (lower To upper, first
// index fastest), whose columns take memory only once a cell of theirs is written: the
// results window's value copy has 52 columns over up to 32 767 points, but holds only the
// columns defined. A cell never written reads as the value the table was last filled with
// (nothing after a resize). A resize to the same bounds keeps the columns' storage, emptied,
// for the next results to fill; other bounds let it go.
class ColumnTable {
public:
    void resize(int lo1, int hi1, int lo2, int hi2)
    {
        if (hi1 < lo1 || hi2 < lo2)
            throwSubscriptOutOfRange();
        const bool sameRows = m_dims == 2 && lo1 == m_lo1 && hi1 == m_hi1;
        if (!sameRows)
            m_columns.clear();
        m_lo1 = lo1; m_hi1 = hi1; m_lo2 = lo2; m_hi2 = hi2; m_dims = 2;
        m_columns.resize(std::size_t(hi2 - lo2 + 1));
        fill(CellValue());
    }
    // Drops the storage (a table that was never dimensioned).
    void erase() { m_columns.clear(); m_blank.clear(); m_lo1 = m_lo2 = 1; m_hi1 = m_hi2 = 0; m_dims = 0; }
    // Every cell reads `value`; the columns keep their storage, emptied.
    void fill(const CellValue& value)
    {
        for (std::vector<CellValue>& column : m_columns)
            column.clear();
        m_blank = value;
    }

    const CellValue& operator()(int i, int j) const
    {
        const std::vector<CellValue>& column = m_columns[columnIndex(i, j)];
        return column.empty() ? m_blank : column[std::size_t(i - m_lo1)];
    }
    // The cell to write: its column takes its storage now, every cell as the last fill left it.
    CellValue& operator()(int i, int j)
    {
        std::vector<CellValue>& column = m_columns[columnIndex(i, j)];
        if (column.empty())
            column.assign(std::size_t(m_hi1 - m_lo1 + 1), m_blank);
        return column[std::size_t(i - m_lo1)];
    }

    bool isAllocated() const { return m_dims != 0; }
    int dimensions() const { return m_dims; }
    int lower(int dim = 1) const { return dim == 1 ? m_lo1 : m_lo2; }
    int upper(int dim = 1) const { return dim == 1 ? m_hi1 : m_hi2; }
    // The columns that hold cells of their own.
    int heldColumns() const
    {
        return int(std::count_if(m_columns.begin(), m_columns.end(), [](const auto& c) { return !c.empty(); }));
    }

private:
    std::size_t columnIndex(int i, int j) const
    {
        if (m_dims == 0 || i < m_lo1 || i > m_hi1 || j < m_lo2 || j > m_hi2)
            throwSubscriptOutOfRange();
        return std::size_t(j - m_lo2);
    }

    std::vector<std::vector<CellValue>> m_columns;
    CellValue m_blank;
    int m_lo1 = 1, m_hi1 = 0, m_lo2 = 1, m_hi2 = 0;
    int m_dims = 0;
};

// ---------------------------------------------------------------------------
// Named limits.
constexpr int16_t MaxComp = 15;
constexpr int16_t MaxMxRows = 300;
constexpr int16_t MaxSolids = 31;
constexpr int16_t MaxSurf = 5;
constexpr int16_t MaxResCols = 50;
constexpr int16_t MaxIrrPoints = 999;
// The values an irregular column holds: its MaxIrrPoints rows end in an empty point.
constexpr int16_t MaxIrrValues = MaxIrrPoints - 1;
constexpr int16_t MaxPoints = 700;
constexpr int16_t MaxOptVar = 10;
constexpr int16_t MaxOptCols = 15;
constexpr int32_t LogBResSize = 300000;
constexpr int32_t ResultSize = 500000;
constexpr int32_t DomPointsSize = 50000;

constexpr int16_t TrueFlag = -1;
constexpr int16_t FalseFlag = 0;

// The program's version, shown by the splash and the status bar.
inline const QString TervixVersion = QStringLiteral("4.2.10");

// ---------------------------------------------------------------------------
// Counts and positions.
extern int16_t NoComp;
extern int16_t NoSpecies;
extern int16_t NoSolids;
extern int16_t NoSurf;
extern int16_t NoOfPoints;
extern int16_t NoPQRCols;
extern int16_t NoOfBulkSpecies;
extern int16_t ReturnTab;
extern int16_t FileNo;
extern int16_t MxRowClicked;
extern int16_t ResColClicked;
extern int16_t NoOptVar;
extern int16_t NoPlotSeries;
extern int16_t PlotXCol;

// Flags (-1 true, 0 false): files and other code compare them with those values, so they keep
// them; a flag of our own that nothing compares is a bool.
extern int16_t GridUpdating;
extern int16_t CalcResValid;
extern int16_t ResWinOpen;
extern int16_t MxRebuild;
extern int16_t MxNoCommit;
extern int16_t UseDonnan;
extern int16_t UseIonStr;
extern int16_t VolAdditions;
extern int16_t ShowQ1Q2;
extern int16_t ShowIon;
extern int16_t ShowDHT;
extern int16_t IonGridChanged;

// Folders and names. Folders from the file dialogs end in one "/".
extern QString AppFolder;
extern QString DefaultFileLocation;
extern QString OpenFolder;
extern QString DataFileName;
extern QString SaveFolder;
extern QString SaveFileName;
extern QString ChartFolder;
extern QString ChartFileName;
extern QString ExportFolder;
extern QString ExportFileName;
extern QString SurfModelName;

// Arrays.
extern FortranArray<int16_t> VarOption;       // (0 To 20)
extern FortranArray<int16_t> CompColumn;      // (1 To 15)
extern FortranArray<int16_t> SurfCompNo;      // (1 To 5)
extern FortranArray<double> LMOpt;            // (1 To 4): EpsF, EpsX, EpsG, MaxIts
extern FortranArray<CellValue> ColDef;        // (1 To 50, 1 To 25)
extern FortranArray<CellValue> OptColSettings; // (1 To 15, 0 To 35)
extern FortranArray<CellValue> CalcRes;       // (1 To d + 1, 1 To NoOfPoints + 1), sized on reading
extern ColumnTable ResGridCopy;               // (0 To NoOfPoints + 2, 0 To 51), sized by the results window
// The value behind the results grid's cell of point p in column c, ResGridCopy(p + 2, c);
// nothing where the table has no such cell.
const CellValue& resultGridValue(int point, int column);
// The points of the results on show: those the results window loaded, whatever a later run
// built or refused (0 when it shows none). Export, printing and charts read this many.
int resultGridPoints();
extern FortranArray<float> PQR;               // (1 To NoComp, 1 To NoSpecies + NoSolids)
extern FortranArray<int16_t> PlotYCols;       // (0 To n)
extern float PlotLimit;

// Fields of a ColDef row.
constexpr int ColSpec = 1;
constexpr int ColContent = 2;
constexpr int ColChoice = 3;
constexpr int ColSumSpecFirst = 4;
constexpr int ColSumSpecLast = 23;
constexpr int ColSumHead = 24;
constexpr int ColInclSolids = 25;

// Fields of an OptColSettings row.
constexpr int OptUse = 0;
constexpr int OptSel = 1;
constexpr int OptWeight = 2;
constexpr int OptSpecFirst = 3;
constexpr int OptSpecLast = 32;

// Solver input arrays (fixed shapes; EQZ_Diagram carries the diagram component's
// coefficient column as a 4th element).
extern FortranArray<int32_t> EQZ_IntHead;   // (1 To 1, 1 To 7)
extern FortranArray<double> EQZ_RealHead;   // (1 To 1, 1 To 2)
extern FortranArray<int32_t> EQZ_Diagram;   // (1 To 1, 1 To 4)
extern FortranArray<double> EQZ_BackElec;   // (1 To 1, 1 To 4)
extern FortranArray<int32_t> EQZ_Donnan;    // (1 To 1, 1 To 5)
extern FortranArray<int32_t> EQZ_Excluded;  // (1 To 1, 1 To 301)
extern FortranArray<int32_t> EQZ_SurfPairs; // (1 To 2, 1 To 302)
extern FortranArray<int32_t> EQZ_Output;    // (1 To 2, 1 To 700)
extern FortranArray<int32_t> EQZ_Points;    // (1 To 1, 1 To 2)
extern FortranArray<int32_t> EQZ_VarKind;   // (1 To 1, 1 To 20)
extern FortranArray<double> EQZ_Conc;       // (1 To 21, 1 To 1020)
extern FortranArray<double> EQZ_Species;    // (1 To 41, 1 To 301)
extern FortranArray<double> EQZ_IonPar;     // (1 To 3, 1 To 300)

// Solver output arrays, sized to the problem before every call.
extern FortranArray<double> EQZ_LogBRes;    // (1 To n, 1 To 1)
extern FortranArray<double> EQZ_Result;     // (1 To n, 1 To 1)
extern FortranArray<int32_t> NoDomPoints;   // (1 To 1, 1 To 1)
extern FortranArray<double> DomDiaRes;      // (1 To 50, 1 To n)

// Sets the start values of an empty three-component problem, as start-up does
// after reading the settings file.
void setStartValues();
// Fields 1-3 of every ColDef row := -1, fields 4-25 := the empty text.
void clearColDef();
