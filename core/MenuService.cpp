/*
 * Passes menu requests, made by item name, to the one MenuService registered through
 * setMenuService(). The functions that switch a set of items hand a fixed list of names to
 * setMenuItemsEnabled(), which sends them on one at a time. A pop-up also leaves behind the grid
 * it was opened on, for its commands to read through popupMenuGrid().
 */
#include "core/MenuService.h"

#include "platform/GridMenuKeys.h"

#include <QPointer>
#include <QWidget>

namespace {
MenuService* service = nullptr;
// Goes null by itself when the grid is destroyed, so a late command finds no grid rather than a
// dangling pointer.
QPointer<QWidget> menuGrid;
} // namespace

void setMenuService(MenuService* s) { service = s; }
MenuService* menuService() { return service; }

void setMenuItemsEnabled(std::initializer_list<const char*> names, bool enabled)
{
    if (!service)
        return;
    for (const char* name : names)
        service->setItemEnabled(QString::fromUtf8(name), enabled);
}

bool menuItemEnabled(const QString& name)
{
    return service && service->itemEnabled(name);
}

void showPopupMenu(const QString& menuName, const QPoint& globalPos, QWidget* openedOn)
{
    platform::GridMenuRequest* key = platform::takeGridMenuRequest();
    // Set before the menu is shown or an item run, because a command run inside runPopupItem() may
    // already ask for its grid.
    menuGrid = openedOn;
    if (!service)
        return;
    if (!key) {
        service->popup(menuName, globalPos);
    } else if (key->item.isEmpty()) {
        // No item named: the key wants the menu itself, at the key's own position instead of
        // globalPos.
        service->popup(menuName, key->at);
        key->served = true;
    } else {
        key->served = service->runPopupItem(menuName, key->item);
    }
}

QWidget* popupMenuGrid() { return menuGrid; }

void runMenuCommand(const QString& itemName)
{
    if (service)
        service->run(itemName);
}

void reportCalculationTime(double seconds)
{
    if (service)
        service->showCalculationTime(seconds);
}

void showPreferencesTab(int tab)
{
    if (service)
        service->openPreferences(tab);
}

void setMatrixOpenSetEnabled(bool enabled)
{
    setMenuItemsEnabled({"PrintChemMx", "PrintInput", "Main_Save_Calcul_cti", "Main_SaveAs_Calculation_cti",
                         "CloseChemMx", "Calc_Eq"},
                        enabled);
}

void setResultsSetEnabled(bool enabled)
{
    setMenuItemsEnabled({"exportRes", "Main_PlotCalcData", "Main_ClearColCont", "CloseUserCalcRes", "PrintRes"},
                        enabled);
}

void setColumnContentsEnabled(bool enabled)
{
    setMenuItemsEnabled({"FiAllSpec", "FiAllSpecS", "FiSumSpec", "ConcSumSpec", "ConcAllSpec", "logConcAllSpec",
                         "ActAllSpec"},
                        enabled);
}

void setTopMenusEnabled(bool enabled)
{
    setMenuItemsEnabled({"MainFile", "Calc", "Main_Edit", "Main_Diag", "TutorialMenu", "Main_Win"}, enabled);
}

void reportFitTestValues(const QString& deltaF, const QString& deltaG, const QString& deltaX)
{
    if (service)
        service->showFitTestValues(deltaF, deltaG, deltaX);
}
