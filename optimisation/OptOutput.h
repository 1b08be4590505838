#pragma once
// The two tables of a fit's results as texts: the residual table (SSR per data column and DX
// per point) and the model table (total SSR and every fitted parameter with its start and
// fitted value). "Move", printing and the results window's DX column read these texts back,
// so every text and format here is an interface.
#include "optimisation/EQZOptim.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// A grid's cell texts.
class TextTable {
public:
    TextTable(int rows = 0, int cols = 0) { resize(rows, cols); }
    void resize(int rows, int cols)
    {
        std::vector<std::string> cells(std::size_t(rows) * cols);
        for (int r = 0; r < std::min(rows, m_rows); ++r)
            for (int c = 0; c < std::min(cols, m_cols); ++c)
                cells[std::size_t(r) * cols + c] = std::move(at(r, c));
        m_rows = rows;
        m_cols = cols;
        m_cells = std::move(cells);
    }
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    std::string& at(int r, int c) { return m_cells[std::size_t(r) * m_cols + c]; }
    const std::string& at(int r, int c) const { return m_cells[std::size_t(r) * m_cols + c]; }

private:
    int m_rows = 0, m_cols = 0;
    std::vector<std::string> m_cells;
};

// The input texts the model table quotes, as the grids hold them.
struct OptOutputTexts {
    // By Chem_MX_Grid row: the name (column 1) and the log B text (column 2).
    std::vector<std::string> mxName, mxLogB;
    // By grid row: Chem_Q1Q2_Grid columns 0-2 (first surface Q0, Q1, Q2).
    std::vector<std::array<std::string, 3>> q;
    // By surface column t (1-5): the SolConMsflex heading and the ElekMSFlex rows 0 and 1.
    std::array<std::string, 6> surfHeading, c1, c2;
    // By data column j (1-15): OptSpecMSFlex row 1 (selection) and row 3 (first species).
    std::array<std::string, 16> selection, firstSpec;
};

// Writes the cells the fit owns: the residual table (resized to NoOfPoints + 5 rows, 16
// columns) and rows 0-11 of the model table (12 x 6), leaving the set-up texts and the cells
// the run completes alone. The figures are those of the model's latest evaluation (the run
// makes it at the fitted values); optParam is the fitted vector. Returns the total SSR.
double OptOutput(const EQZ_Optim& model, const std::vector<double>& optParam, const OptOutputTexts& texts,
                 TextTable& residuals, TextTable& parameters);
