#include "results/ResultsServices.h"

#include "app/MainEQZ.h"
#include "app/Shared.h"

void UserCalcRes::Form_Load()
{
    ResWinOpen = TrueFlag;
    setResultsSetEnabled(true);
    setMenuItemsEnabled({"Main_CalcResWin"}, true);
}

void UserCalcRes::Form_Unload()
{
    ResWinOpen = FalseFlag;
    setResultsSetEnabled(false);
    setMenuItemsEnabled({"Main_CalcResWin", "Main_DominanseDiag"}, false);
    setColumnContentsEnabled(false);
}

void UserCalcRes::ClearColCont() { clearColDef(); }
void UserCalcRes::CopySelection() {}
void UserCalcRes::ClearClickedColumn() {}

void FillFiAllSpec() {}
void FillFiAllSpecS() {}
void FillConcAllSpec() {}
void FillLogConcAllSpec() {}
void FillActAllSpec() {}
