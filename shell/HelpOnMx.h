#pragma once
// The help window: where to find examples of using the program.
#include "core/Windows.h"

class HelpOnMx : public ChildWindow {
public:
    HelpOnMx();
};
