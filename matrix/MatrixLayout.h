#pragma once
// Layout data of the six chemical-matrix grids on the first input tab, and the
// small rules that place them. Sizes and positions are in twips.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace matrix {

// Rows shared by all six grids: two heading rows, then matrix rows 1-300.
inline constexpr int kHeadingRows = 2;
inline constexpr int kFirstMxRow = 2;
inline constexpr int kLastMxRow = 301;
inline constexpr int kMxGridRows = 302;
inline constexpr int kMinRowHeight = 315;

// Design places (left, top) and sizes of the grids.
inline constexpr int kGridTop = 1200;
inline constexpr int kMxLeft = 360, kMxWidth = 3900, kMxHeight = 4845;
inline constexpr int kPqrLeft = 3960, kPqrWidth = 2790, kPqrWidthOneComp = 1770;
inline constexpr int kShortGridHeight = 4845; // no horizontal scroll bar
inline constexpr int kTallGridHeight = 5090;  // room for the horizontal scroll bar
inline constexpr int kQ1Q2Left = 6400, kQ1Q2Width = 1580;
inline constexpr int kIonLeft = 7320, kIonWidth = 1110, kIonWidthSit = 1510;
inline constexpr int kDhtLeft = 7320, kDhtWidth = 1530;
inline constexpr int kPropertiesLeft = 6400, kPropertiesWidth = 2730;
inline constexpr int kCoefficientWidth = 400;

// Colours of the matrix grids.
inline const QColor kHeadingColour{255, 224, 192};
inline const QColor kGridLineColour{192, 192, 192};
inline const QColor kBeyondCellsColour{128, 128, 128};

// Chem_MX_Grid columns: row number, species name, log B, component mark.
inline constexpr int kMxColWidths[4] = {400, 2000, 900, 300};
QStringList mxHeadings();          // row 1: "", "Species", "log B", "C*"
QString dataFileHeading(const QString& dataFileName); // row 0, columns 1-3

// Chem_Ion_Grid columns by activity model (index of IonModOption, 0-6).
struct IonColumns {
    int count;
    int widths[3];
    QStringList headings; // row 1
};
IonColumns ionColumnsForModel(int modelIndex);
int ionGridWidthForModel(int modelIndex);

// Left edges of the grids right of the coefficient grid.
struct GridLefts {
    int q1q2;
    int ion;
    int dht;
    int properties;
};
// pqrColumnsWidth: the width the coefficient columns take beside them (all of them where the grid
// shows them all, six of 400 where it scrolls); current: the present lefts (a hidden grid keeps
// its own); ionWidth: the ion grid's present width.
GridLefts placeGrids(int pqrColumnsWidth, bool showQ1Q2, bool showIon, bool showDht, int ionWidth,
                     const GridLefts& current);

// The width Visible_Grids gives the window for a properties grid at left edge L,
// and the minimum width the resize rule keeps.
int windowWidthForPropertiesLeft(int propertiesLeft);
int minimumWindowWidth(int propertiesLeft);
inline constexpr int kMinWindowHeight = 9030;
inline constexpr int kDesignWindowWidth = 9975, kDesignWindowHeight = 8520;
inline constexpr int kDesignWindowLeft = 4305, kDesignWindowTop = 2970;
inline constexpr int kTabMarginWidth = 150, kTabMarginHeight = 765;
inline constexpr int kTabLeft = 120, kTabTop = 120;
inline constexpr int kTabRowHeight = 520; // one row of tabs; the pages' controls start below two

// Chem_Q1Q2_Grid_Scroll: the left column snapped to the first plane column of a surface.
int snapQ1Q2LeftCol(int leftCol);

// A typed number stored as the text of the parsed number ("0.50" -> "0.5", "1e3" -> "1000");
// nothing for a text that is no number.
std::optional<QString> normalisedNumber(const QString& text);

// The three lines shown when a comma is typed into a numeric cell.
QString commaMessage();

// Shown when a row is to be inserted while the last matrix row holds data.
QString fullMatrixMessage();

// The default heading of the coefficient grid and of the surface planes.
inline const QString kPqrHeading = QStringLiteral("'pqr' Matrix");
QString surfaceHeading(int surfaceIndex); // "Surface 1" .. "Surface 5"
QString planeHeading(int plane);          // "Q0", "Q1", "Q2"

} // namespace matrix
