#pragma once
// The matrix tests' loaded input window, with helpers that put surfaces into the matrix
// and show a conditions tab.
#include "../matrix/MatrixFixture.h"
#include "conditions/SurfaceModelPicture.h"

#include <QCheckBox>
#include <QRadioButton>

class SurfaceFixture : public MatrixFixture {
protected:
    void SetUp() override
    {
        UseIonStr = UseDonnan = FalseFlag;
        MxRebuild = GridUpdating = FalseFlag;
        SurfModelName.clear();
        MatrixFixture::SetUp();
    }

    void TearDown() override
    {
        unload<SurfModel>();
        MxRebuild = GridUpdating = FalseFlag;
        MatrixFixture::TearDown();
    }

    // Surfaces on the matrix rows after the three components, named "S1", "S2", ...;
    // kinds[t] is the solid-phase variation kind of surface t + 1 (20-23).
    void makeSurfaces(std::vector<int> kinds)
    {
        for (size_t t = 0; t < kinds.size(); ++t) {
            const int row = 5 + int(t);
            w->Chem_MX_Grid->setTextMatrix(row, 1, QStringLiteral("S%1").arg(t + 1));
            w->Chem_Properties_Grid->setTextMatrix(row, 0, QStringLiteral("Surf.Comp."));
            VarOption(15 + int(t)) = int16_t(kinds[t]);
        }
        ShowQ1Q2 = TrueFlag;
        w->Visible_Grids();
        w->Nivå12B();
        // The matrix editor applies every surface's model after a change of phases.
        for (int t = 0; t < NoSurf; ++t)
            w->applySurfaceModel(t, w->surfaceModel(t));
    }

    // Shows a tab without running its layout (tests lay it out themselves).
    void showTab(int tab)
    {
        w->InputTab->setTabEnabled(tab, true);
        GridUpdating = TrueFlag;
        w->InputTab->setCurrentIndex(tab);
        GridUpdating = FalseFlag;
        QApplication::processEvents();
    }

    bool grey(platform::FlexGrid* g, int r, int c) const { return g->cellBackColor(r, c) == Input_Data::notUsedColour(); }
    bool required(platform::FlexGrid* g, int r, int c) const
    {
        return g->cellBackColor(r, c) == Input_Data::infoColour();
    }

    // A right click on a cell (the cell must be in view).
    static void rightClick(platform::FlexGrid* grid, int row, int col) { clickCell(grid, row, col, Qt::RightButton); }
};
