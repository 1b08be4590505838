#pragma once
// The hidden scratch window that the matrix sort and the predominance diagram use.
#include "app/Windows.h"

class SortGrids : public ChildWindow {
public:
    SortGrids() : ChildWindow(QStringLiteral("SortGrids"), QStringLiteral("Sorts Data")) {}
    void Form_Load() override { hide(); }
};
