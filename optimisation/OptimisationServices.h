#pragma once
// The optimisation run and its windows.
#include "core/Windows.h"

class OptResult : public ChildWindow {
public:
    OptResult() : ChildWindow(QStringLiteral("OptResult"), QStringLiteral("Optimisation Results")) {}
};

class OptInfo : public ChildWindow {
public:
    OptInfo() : ChildWindow(QStringLiteral("OptInfo"), QStringLiteral("Optimisation information")) {}
};

// One optimisation run from the solver input just built.
void StartOptim();
