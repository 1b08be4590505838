#pragma once
// The hidden scratch window that the matrix sort and the predominance diagram use.
#include "core/Windows.h"
#include "platform/FlexGrid.h"

class SortGrids : public ChildWindow {
public:
    SortGrids() : ChildWindow(QStringLiteral("SortGrids"), QStringLiteral("Sorts Data"))
    {
        SortChMxGrid = new platform::FlexGrid(this);
        SortChMxGrid->setObjectName(QStringLiteral("SortChMxGrid"));
        SortChMxGrid->hide();
    }
    void Form_Load() override { hide(); }

    // Scratch table of the matrix sort: one row per matrix row, never shown.
    platform::FlexGrid* SortChMxGrid = nullptr;
};
