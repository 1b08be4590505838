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

    bool grey(platform::FlexGrid* g, int r, int c) const { return g->cellBackColor(r, c) == Input_Data::notUsedColour(); }
    bool required(platform::FlexGrid* g, int r, int c) const
    {
        return g->cellBackColor(r, c) == Input_Data::infoColour();
    }

    // A right click on a cell (the cell must be in view).
    static void rightClick(platform::FlexGrid* grid, int row, int col) { clickCell(grid, row, col, Qt::RightButton); }
};
