#pragma once
// The Kinomar add-in.
#include "core/Windows.h"

class DuctrelInput : public ChildWindow {
public:
    DuctrelInput() : ChildWindow(QStringLiteral("DuctrelInput"), QStringLiteral("Input for Kinomar")) {}
    // Paste and clear of the mol-weight column (pop-up menu InsertConc).
    void PasteConcInGrid();
    void ClearConcGrid();
};

// Checks the matrix and opens the add-in window.
void Addin_Start();
