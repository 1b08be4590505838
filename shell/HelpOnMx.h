#pragma once
// The help window: where to read about using the program.
#include "core/Windows.h"

#include <QString>

// The README beside the program, as the help window names it (a full path).
QString readmePath();

class HelpOnMx : public ChildWindow {
public:
    HelpOnMx();
};
