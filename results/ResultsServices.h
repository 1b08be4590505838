#pragma once
// The results window and the Column-Contents commands.
#include "app/Windows.h"

class UserCalcRes : public ChildWindow {
public:
    UserCalcRes() : ChildWindow(QStringLiteral("UserCalcRes"), QStringLiteral("Display Calculation Results")) {}
    void Form_Load() override;
    void Form_Unload() override;

    // Empties the results grid and all 50 column definitions.
    void ClearColCont();
    // The results pop-up menu menuCalcRes.
    void CopySelection();
    void ClearClickedColumn();
};

void FillFiAllSpec();
void FillFiAllSpecS();
void FillConcAllSpec();
void FillLogConcAllSpec();
void FillActAllSpec();

class SumOfSpeciesFi : public ChildWindow {
public:
    SumOfSpeciesFi() : ChildWindow(QStringLiteral("SumOfSpeciesFi"), QStringLiteral("Distribution of Summarized Species")) {}
};

class SumofSpeciesConc : public ChildWindow {
public:
    SumofSpeciesConc() : ChildWindow(QStringLiteral("SumofSpeciesConc"), QStringLiteral("Concentration of Summarized Species")) {}
};

class ErrorMessages : public ChildWindow {
public:
    ErrorMessages() : ChildWindow(QStringLiteral("ErrorMessages"), QStringLiteral("Error Messages")) {}
};
