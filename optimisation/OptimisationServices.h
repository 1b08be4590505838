#pragma once
// The optimisation run and its windows.
#include "core/Windows.h"
#include "optimisation/OptInfo.h"

class OptResult : public ChildWindow {
public:
    OptResult() : ChildWindow(QStringLiteral("OptResult"), QStringLiteral("Optimisation Results")) {}
};

// One optimisation run from the solver input just built.
void StartOptim();
