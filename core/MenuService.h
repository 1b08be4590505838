#pragma once
// What the windows ask of the main window's menus, by item name, without knowing the main
// window: enable or disable items, show a pop-up menu, run a menu command. The main window
// provides the service at start-up; without one (a window tested on its own) every request
// does nothing.
#include <QString>
#include <initializer_list>

class QPoint;
class QWidget;

class MenuService {
public:
    virtual ~MenuService() = default;
    // Items and menus by name, e.g. "Calc_Eq", "MainFile" or "PopMenu_Clear_Row".
    virtual void setItemEnabled(const QString& name, bool enabled) = 0;
    virtual bool itemEnabled(const QString& name) const = 0;
    // A pop-up menu by name ("PopMenu_Mx_Row", "menuCalcRes", "InsertData", "InsertConc"),
    // shown at a global position without waiting for the choice.
    virtual void popup(const QString& menuName, const QPoint& globalPos) = 0;
    // Runs a menu item's handler, whether or not the item is enabled.
    virtual void run(const QString& itemName) = 0;
    // Runs the enabled item of a pop-up menu that has this caption ("Copy", "Paste"; its "&"
    // aside); whether the menu has one.
    virtual bool runPopupItem(const QString& menuName, const QString& caption)
    {
        (void)menuName, (void)caption;
        return false;
    }
    // The measured duration of the last calculation or fit, for the status bar.
    virtual void showCalculationTime(double seconds) { (void)seconds; }
    // Shows the preferences window at the given tab.
    virtual void openPreferences(int tab) { (void)tab; }
    // The minimiser's last test values, into the preferences' labels (the window loaded, hidden).
    virtual void showFitTestValues(const QString& deltaF, const QString& deltaG, const QString& deltaX)
    {
        (void)deltaF, (void)deltaG, (void)deltaX;
    }
};

// The service in force (null when there is none). The provider removes itself on destruction.
void setMenuService(MenuService* service);
MenuService* menuService();

void setMenuItemsEnabled(std::initializer_list<const char*> names, bool enabled);
bool menuItemEnabled(const QString& name);
// A grid's menu, opened on that grid: its commands act on the grid it was opened on, whatever
// window is shown when one is chosen (a menu such as InsertConc serves grids of several
// windows). Asked for by a key on the grid (platform/GridMenuKeys.h), it shows at the grid's
// current cell, or runs the item the key asks for instead.
void showPopupMenu(const QString& menuName, const QPoint& globalPos, QWidget* openedOn);
// The grid the last pop-up menu was opened on (null when there was none, or it is gone).
QWidget* popupMenuGrid();
void runMenuCommand(const QString& itemName);
// A calculation or fit reports how long it took (seconds).
void reportCalculationTime(double seconds);
void showPreferencesTab(int tab);
// A fit's last test values (EpsF, EpsG, EpsX are tested against them), as texts.
void reportFitTestValues(const QString& deltaF, const QString& deltaG, const QString& deltaX);

// The sets of items that the windows switch together.
// Matrix-open set: PrintChemMx, PrintInput, Main_Save_Calcul_cti,
// Main_SaveAs_Calculation_cti, CloseChemMx, Calc_Eq.
void setMatrixOpenSetEnabled(bool enabled);
// Results set: exportRes, Main_PlotCalcData, Main_ClearColCont, CloseUserCalcRes, PrintRes.
void setResultsSetEnabled(bool enabled);
// The seven Column-Contents commands FiAllSpec ... ActAllSpec.
void setColumnContentsEnabled(bool enabled);
// The top menus MainFile, Calc, Main_Edit, Main_Diag, TutorialMenu, Main_Win.
void setTopMenusEnabled(bool enabled);
