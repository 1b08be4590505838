#pragma once
// The user chart, its editor, the plot-columns and measured-data windows, and the
// predominance diagram.
#include "core/Windows.h"

class QTabWidget;

class ResultChart : public ChildWindow {
public:
    ResultChart() : ChildWindow(QStringLiteral("ResultChart"), QStringLiteral("User Chart")) {}
    void Form_Unload() override;
};

class ModifyChart : public ChildWindow {
public:
    ModifyChart();
    QTabWidget* SSTabChart = nullptr;
};

class DefColsToPlot : public ChildWindow {
public:
    DefColsToPlot() : ChildWindow(QStringLiteral("DefColsToPlot"), QStringLiteral("Define Columns to Plot")) {}
};

class UserData : public ChildWindow {
public:
    UserData() : ChildWindow(QStringLiteral("UserData"), QStringLiteral("User Data")) {}
    void PasteDatabutton_Click();
    void ClearButton_Click();
};

// Turns the predominance records of the last calculation into the diagram.
void PreparDomDia();
