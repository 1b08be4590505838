#pragma once
// The "Optimisation information" window: what the minimiser's information codes mean, and a
// way to the settings they refer to.
#include "core/Windows.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

class OptInfo : public ChildWindow {
public:
    OptInfo();
    void Form_Load() override;
    // Opens the preferences at the tab where EpsF, EpsX, EpsG and MaxIts are edited.
    void OptimOption_Click();

    QGroupBox* Frame1 = nullptr; // "Detailed code information"
    QGroupBox* Frame2 = nullptr; // "General code information"
    std::array<QLabel*, 14> Label1{};
    QPushButton* OptimOption = nullptr;
};
