#pragma once
// The help window: where to read about using the program.
#include "core/Windows.h"

class HelpOnMx : public ChildWindow {
public:
    HelpOnMx();
};
