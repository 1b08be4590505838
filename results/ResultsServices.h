#pragma once
// The results window and the Column-Contents commands.
#include "app/Windows.h"
#include "results/UserCalcRes.h"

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
