#include "matrix/SortChemMatrix.h"

#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "matrix/MatrixRowData.h"
#include "matrix/SortGrids.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <numeric>
#include <vector>

using platform::FlexGrid;

namespace {

// Columns of the scratch table.
constexpr int kScratchCols = 41;
constexpr int kName = 0, kLogB = 1, kMark = 2;
constexpr int kFirstCoefficient = 3;  // 15 coefficient columns: 3-17
constexpr int kFirstPlane = 18;       // 5 surfaces of three planes: 18-32
constexpr int kZ = 33, kSize = 34, kE = 40;
constexpr int kDH = 35, kT1 = 36;
constexpr int kPhase = 37, kUsage = 38;
constexpr int kMaxPlanes = 3 * MaxSurf;
constexpr float kEmptyKey = 9999.0f;

// One cell of a matrix grid and where it stands in the scratch table.
struct Carried {
    FlexGrid* grid;
    int gridCol;
    int scratchCol;
};

// Every column each grid has: hidden ion parameters and enthalpies travel with their
// rows too, so that switching an option on again finds them where they belong.
std::vector<Carried> carriedCells(const Input_Data& in)
{
    std::vector<Carried> cells{{in.Chem_MX_Grid, 1, kName},
                               {in.Chem_MX_Grid, 2, kLogB},
                               {in.Chem_MX_Grid, 3, kMark},
                               {in.Chem_DHT_Grid, 0, kDH},
                               {in.Chem_DHT_Grid, 1, kT1},
                               {in.Chem_Properties_Grid, 0, kPhase},
                               {in.Chem_Properties_Grid, 1, kUsage}};
    for (int c = 0; c < std::min<int>(in.Chem_PQR_Grid->cols(), MaxComp); ++c)
        cells.push_back({in.Chem_PQR_Grid, c, kFirstCoefficient + c});
    for (int c = 0; c < std::min(in.Chem_Q1Q2_Grid->cols(), kMaxPlanes); ++c)
        cells.push_back({in.Chem_Q1Q2_Grid, c, kFirstPlane + c});
    const int ionCols = in.Chem_Ion_Grid->cols();
    const int ionScratch[3] = {kZ, kSize, kE};
    for (int c = 0; c < std::min(ionCols, 3); ++c)
        cells.push_back({in.Chem_Ion_Grid, c, ionScratch[c]});
    return cells;
}

// Sort keys: components from 0 in steps of 0.05, other species from 2 in steps of 0.1,
// Donnan species from 100 and solids from 1000 in steps of 1, empty rows 9999.
class Keys {
public:
    float keyOf(const QString& mark, const QString& phase, bool empty)
    {
        bool keyed = false;
        float key = 0.0f;
        if (mark == QLatin1String("C")) {
            key = take(m_component, 0.05f);
            keyed = true;
        }
        if (phase != QLatin1String("Surf.Comp.")) {
            if (phase == QLatin1String("Solid")) {
                key = take(m_solid, 1.0f);
                keyed = true;
            } else if (phase == QLatin1String("Donnan")) {
                key = take(m_donnan, 1.0f);
                keyed = true;
            } else if (mark.isEmpty()) {
                key = take(m_species, 0.1f);
                keyed = true;
            }
        }
        if (empty)
            return kEmptyKey;
        // A row no rule places (an unmarked surface component, an unknown mark) stays with
        // the species rather than going ahead of the components.
        if (!keyed)
            key = take(m_species, 0.1f);
        return key;
    }

private:
    static float take(float& counter, float step)
    {
        const float value = counter;
        counter = counter + step;
        return value;
    }
    float m_component = 0.0f, m_species = 2.0f, m_donnan = 100.0f, m_solid = 1000.0f;
};

bool sorting = false;

} // namespace

void SortChemMx()
{
    // A second sort never runs inside a running one.
    if (sorting)
        return;
    sorting = true;
    try {
        runWithHandler(QStringLiteral("-(SoCM1)"), [] {
            Input_Data& in = win<Input_Data>();
            SortGrids& scratchWindow = win<SortGrids>();
            FlexGrid* scratch = scratchWindow.SortChMxGrid;
            scratchWindow.hide();

            in.recountPhaseCounts();

            scratch->clear();
            scratch->setFixedRows(0);
            scratch->setFixedCols(0);
            scratch->setCols(kScratchCols);
            scratch->setRows(MaxMxRows);
            scratch->clear();

            // Keys as numbers, so that the order never depends on how a key would be shown.
            Keys keys;
            std::vector<float> key(MaxMxRows);
            for (int s = 0; s < MaxMxRows; ++s) {
                const int r = s + matrix::kFirstMxRow;
                const bool empty = !matrix::rowHoldsData(*in.Chem_MX_Grid, *in.Chem_PQR_Grid, r);
                key[std::size_t(s)] = keys.keyOf(in.Chem_MX_Grid->textMatrix(r, 3), in.Chem_Properties_Grid->textMatrix(r, 0), empty);
            }
            // Whole rows by the key, equal keys keeping their order: scratch row i holds
            // matrix row from[i] + 1.
            std::vector<int> from(MaxMxRows);
            std::iota(from.begin(), from.end(), 0);
            std::stable_sort(from.begin(), from.end(),
                             [&](int a, int b) { return key[std::size_t(a)] < key[std::size_t(b)]; });
            for (const Carried& cell : carriedCells(in))
                for (int i = 0; i < MaxMxRows; ++i)
                    scratch->setTextMatrix(i, cell.scratchCol,
                                           cell.grid->textMatrix(from[std::size_t(i)] + matrix::kFirstMxRow, cell.gridCol));

            MxRebuild = TrueFlag;
            try {
                in.Design_Chem_Mx();
            } catch (...) {
                MxRebuild = FalseFlag;
                throw;
            }
            MxRebuild = FalseFlag;

            // Every row goes back, whatever the counts said: no filled row is left behind.
            for (const Carried& cell : carriedCells(in))
                for (int s = 0; s < MaxMxRows; ++s)
                    cell.grid->setTextMatrix(s + matrix::kFirstMxRow, cell.gridCol, scratch->textMatrix(s, cell.scratchCol));

            // The data columns of a fit name their species by row: they go where their rows went,
            // and a row sorted among the empty ones is no species any more.
            std::vector<int> newRow(MaxMxRows + 1, 0);
            for (int i = 0; i < MaxMxRows; ++i)
                if (key[std::size_t(from[std::size_t(i)])] != kEmptyKey)
                    newRow[std::size_t(from[std::size_t(i)] + 1)] = i + 1;
            in.followMatrixRows(newRow);

            for (QLineEdit* e : {in.GridText1, in.GridText2, in.GridText3, in.GridText4, in.GridText5}) {
                e->clear();
                e->hide();
            }
            in.GridCombo1->hide();
            in.GridCombo2->hide();
            // The rebuild wrote the captions while the grids were empty: write them for the rows now back.
            in.Insert_Comp_Name();

            if (NoSurf > 0) {
                int k = 1;
                for (int s = 1; s <= NoComp && s <= MaxMxRows && k <= MaxSurf; ++s) {
                    if (in.Chem_Properties_Grid->textMatrix(s + 1, 0) == QLatin1String("Surf.Comp.")) {
                        SurfCompNo(k) = int16_t(s);
                        ++k;
                    }
                }
            }
            GridUpdating = FalseFlag;
        });
    } catch (...) {
        sorting = false;
        throw;
    }
    sorting = false;
}
