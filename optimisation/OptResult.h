#pragma once
// "Optimisation results": the fitted parameters with their start values and deviations, the
// residuals of every data column by point, and their bar chart. The run fills it; "Move"
// copies a fitted value back into the input grids, and only into a row that still holds the
// fitted species. New and Open unload the window (Input_Data::Default_Input_Data), so that no
// "Move" of the last problem's fit reaches the next one.
#include "core/Windows.h"
#include "optimisation/OptOutput.h"

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
namespace platform {
class Chart;
class FlexGrid;
}

// What "Move" needs of the run that filled the window: its parameter lists, and per position
// k (1-10) what the fitted row was when the run began: the species name in its matrix row, or
// the surface's heading.
struct MovedFit {
    OptVariables vars;
    std::array<std::string, 11> owner;
};

class OptResult : public ChildWindow {
public:
    OptResult();
    void Form_Load() override;
    void Form_Unload() override;

    // Draws the residuals of every data column as bars, each point's at its own number, and
    // shows all columns that take part in the fit.
    void PlotAllDX(const DXTable& dx);
    void DXPlotCombo_Click();
    void OptModelMSFlex_Click();

    // The grids' texts as tables, as the run reads and writes them.
    TextTable residualTable() const;
    TextTable modelTable() const;
    void setResidualTable(const TextTable& table);
    void setModelTable(const TextTable& table);
    // The lists "Move" acts on: those of the run whose results the window shows.
    void setMovedFit(const MovedFit& fit) { m_fit = fit; }
    // The residuals of the fit the window shows, as the fit computed them: the residual grid
    // shows them to three decimals, the results window's DX column to its own figures.
    void setFitResiduals(const DXTable& dx) { m_residuals = dx; }
    // The residual of point p in data column d where the fit computed one (not a marker).
    std::optional<double> fitResidual(int p, int d) const;

    platform::FlexGrid* OptModelMSFlex = nullptr;
    platform::FlexGrid* OptResultMSFlex = nullptr;
    QLabel* Label3 = nullptr;
    platform::Chart* DXChart = nullptr;
    QComboBox* DXPlotCombo = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void moveValue(int r);
    void installPrintSources();
    MovedFit m_fit;
    DXTable m_residuals;
    int m_points = 0; // points of the drawn residuals
    // Per data column (index 1-15): it takes part in the drawn residuals. "All colomns" shows
    // these only, so that a column that takes no part takes no place beside the others.
    std::array<bool, 16> m_takesPart{};
};
