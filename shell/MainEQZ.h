#pragma once
// The main window: an MDI frame whose menus are the program's command table.
#include "core/MenuService.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <initializer_list>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

class MainEQZ : public QMainWindow, public MenuService {
    Q_OBJECT
public:
    MainEQZ();
    ~MainEQZ() override;

    QMdiArea* mdiArea() const { return m_mdi; }
    // A menu item (or menu) by its name, e.g. "Calc_Eq" or "MainFile".
    QAction* item(const QString& name) const;
    // A pop-up menu by its name: "PopMenu_Mx_Row", "menuCalcRes", "InsertData", "InsertConc".
    QMenu* popupMenu(const QString& name) const;
    // The menu service the windows use.
    void setItemEnabled(const QString& name, bool enabled) override;
    bool itemEnabled(const QString& name) const override;
    void popup(const QString& menuName, const QPoint& globalPos) override;
    void run(const QString& itemName) override;
    bool runPopupItem(const QString& menuName, const QString& caption) override;
    void showCalculationTime(double seconds) override;
    void openPreferences(int tab) override;
    void showFitTestValues(const QString& deltaF, const QString& deltaG, const QString& deltaX) override;
    // A status bar panel, 1-7.
    QLabel* panel(int index) const;

    // Menu handlers.
    void Main_New_ChemMx_Click();
    void Main_Open_Calculation_cti_Click();
    void Main_Save_Calcul_cti_Click();
    void Main_SaveAs_Calculation_cti_Click();
    void CloseChemMx_Click();
    void CloseUserCalcRes_Click();
    void exportRes_Click();
    void PrintChemMx_Click();
    void PrintInput_Click();
    void PrintRes_Click();
    void PrintChart1_Click();
    void PrintOptRes_Click();
    void MainExit_Click();
    void MainPref_Click();
    void Calc_Eq_Click();
    void FiAllSpec_Click();
    void FiAllSpecS_Click();
    void FiSumSpec_Click();
    void ConcSumSpec_Click();
    void ConcAllSpec_Click();
    void logConcAllSpec_Click();
    void ActAllSpec_Click();
    void Main_ClearColCont_Click();
    void Main_PlotCalcData_Click();
    void Main_DominanseDiag_Click();
    void AcidBaseTutorMenu_Click();
    void AcidBaseGasTutorMenu_Click();
    void BufferTutorMenu_Click();
    void Main_Win_ChemMx_Click();
    void Main_CalcResWin_Click();
    void Main_Chart1Win_Click();
    void Main_Addins_Ductrel_Click();
    void Hlp_HowToStart_Click();
    void Main_ErrMess_Click();
    void Main_OptInfoCodes_Click();
    void Main_About_Click();

    // Pop-up menu handlers.
    void PopMenu_Insert_Row_Click();
    void PopMenu_Clear_Row_Click();
    void PopMenu_Delete_Row_Click();
    void menuCalcRes_Copy_Click();
    void menuCalcRes_ClearColumn_Click();
    void menuCalcRes_ClearAllColumns_Click();
    void PasteDataGrid_Click();
    void ClearDataGrid_Click();
    void PasteConc_Click();
    void ClearConcGrid_Click();

    // Status bar (panel index 1-7).
    void StatusBar_PanelClick(int index);
    void StatusBar_PanelDblClick(int index);

    // Unloads every child window (each runs its unload handler) and ends the program.
    void MDIForm_QueryUnload();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPopupMenus();
    void buildStatusBar();
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                     bool enabled, void (MainEQZ::*handler)());

    QMdiArea* m_mdi = nullptr;
    QHash<QString, QAction*> m_items;
    QHash<QString, void (MainEQZ::*)()> m_handlers;
    QHash<QString, QMenu*> m_popups;
    QList<QLabel*> m_panels;
    bool m_unloading = false;
};

// The main window in force (null before start-up and after it was destroyed).
MainEQZ* mainEQZ();

// The menu-state functions the windows call live in core/MenuService.h.

// Which routine "Paste" / "Clear grid" of the pop-up menu InsertConc uses now, by the grid the
// menu was last opened on: "DuctrelInput.PasteConcInGrid", "PasteConcInGrid", "PasteSolConcInGrid",
// "PasteConcOptdata" (and the Clear counterparts), or an empty text for none.
QString concPasteTarget();
QString concClearTarget();

// Ends the program after the main window was unloaded (replaceable for tests).
void setProgramEndHandler(void (*handler)());
