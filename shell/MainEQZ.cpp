/*
 * Builds the program's main window, with its menu bar, pop-up menus, status bar and the area that
 * holds the child windows, and answers its commands. Each command is registered under a name that
 * leads both to its action and to its handler, so a click, a shortcut and a call by name end in
 * the same method. The handlers are thin: they pass the work to a window fetched with win<> or to
 * a free function, many of them inside runWithHandler with a tag of their own. The constructor
 * registers the window as the current one and as the menu service, and the destructor withdraws
 * both. Exit and the frame's close button share one shutdown routine that runs once.
 */
#include "shell/MainEQZ.h"

#include "addin/AddinServices.h"
#include "calc/CalculationRun.h"
#include "core/ErrorHandling.h"
#include "shell/HelpOnMx.h"
#include "shell/Preferences.h"
#include "shell/MenuKeys.h"
#include "shell/WindowAccessKeys.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "optimisation/OptimisationServices.h"
#include "platform/FlexGrid.h"
#include "results/ResultsServices.h"
#include "tutors/TutorsServices.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// The static inside the function is built on first use, so it does not depend on the start order
// of other globals. It is returned by reference because the constructor and destructor assign to
// it.
QPointer<MainEQZ>& current()
{
    static QPointer<MainEQZ> window;
    return window;
}

// Only asks the event loop to end with code 0: the call returns, and the code after it still runs.
void defaultProgramEnd()
{
    QCoreApplication::exit(0);
}

// Must not be null, because MDIForm_QueryUnload calls it unchecked; setProgramEndHandler keeps it
// so.
void (*programEnd)() = &defaultProgramEnd;

} // namespace

// Null before the window is built and once its destructor has started, so callers must test the
// result.
MainEQZ* mainEQZ()
{
    return current();
}

// Passing null brings the default handler back.
void setProgramEndHandler(void (*handler)())
{
    programEnd = handler ? handler : &defaultProgramEnd;
}

MainEQZ::MainEQZ()
{
    setObjectName(QStringLiteral("MainEQZ"));
    setWindowTitle(QStringLiteral("Tervix"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setBackground(QApplication::palette().brush(QPalette::Dark));
    // A child window larger than the area can be scrolled into view.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // The area is handed over before the constructor ends, so child windows opened later have a
    // place to go.
    windows::setMdiArea(m_mdi);
    current() = this;
    // From here on, code that knows only the menu service reaches the menus through this window.
    // The name maps are still empty until the build calls below have run.
    setMenuService(this);

    buildMenus();
    buildPopupMenus();
    buildStatusBar();
    // Both key helpers come after the build calls, so the menu bar they receive already holds its
    // menus.
    new WindowAccessKeys(menuBar(), this);
    new MenuKeys(menuBar(), this);
}

MainEQZ::~MainEQZ()
{
    // Only this window's own registration is withdrawn: if another window has taken the place
    // since, it stays. Clearing here also stops mainEQZ() from returning a window that is half
    // destroyed.
    if (current() == this)
        current() = nullptr;
    if (menuService() == this)
        setMenuService(nullptr);
}

// --------------------------------------------------------------------------------------
// Menus

QMenu* MainEQZ::addMenu(QMenu* parent, const QString& name, const QString& caption)
{
    // Without a parent the menu becomes a top-level entry of the menu bar, otherwise a submenu.
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The menu and its action get the same name, but the map keeps the action. Enabling or
    // disabling by a menu's name therefore acts on the whole submenu. No handler is stored for it,
    // so run() with a menu's name does nothing.
    menu->menuAction()->setObjectName(name);
    m_items.insert(name, menu->menuAction());
    return menu;
}

// Creates one command and enters it in both maps. The name is the key, so it must be unique across
// the menu bar and the pop-up menus: a second item of the same name would replace the first in the
// lookups, while both stayed visible.
QAction* MainEQZ::addItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                          bool enabled, void (MainEQZ::*handler)())
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    // An empty key sequence stands for a command without a shortcut.
    if (!key.isEmpty())
        action->setShortcut(key);
    action->setEnabled(enabled);
    // The lambda drops the checked flag that the signal carries, since the handlers take no
    // arguments. Naming this window as context ends the connection when the window is destroyed.
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    m_items.insert(name, action);
    m_handlers.insert(name, handler);
    return action;
}

// The flag after the key is the state at start. An item given false is greyed out and its shortcut
// is dead too, until its action is enabled. Other code finds the items by these names, so a
// renamed item must be renamed there as well.
void MainEQZ::buildMenus()
{
    const QKeySequence none;
    QMenu* file = addMenu(nullptr, QStringLiteral("MainFile"), QStringLiteral("&File"));
    addItem(file, "Main_New_ChemMx", "&New Chemical Matrix", QKeySequence(Qt::CTRL | Qt::Key_N), true,
            &MainEQZ::Main_New_ChemMx_Click);
    addItem(file, "Main_Open_Calculation_cti", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), true,
            &MainEQZ::Main_Open_Calculation_cti_Click);
    addItem(file, "Main_Save_Calcul_cti", "&Save Calculation Input", QKeySequence(Qt::CTRL | Qt::Key_S), false,
            &MainEQZ::Main_Save_Calcul_cti_Click);
    addItem(file, "Main_SaveAs_Calculation_cti", "S&ave Calculation Input As...", none, false,
            &MainEQZ::Main_SaveAs_Calculation_cti_Click);
    // This name belongs to the submenu, not to a command: the item that closes the matrix is
    // CloseChemMx inside it.
    QMenu* close = addMenu(file, QStringLiteral("Main_Close_ChemMx"), QStringLiteral("&Close..."));
    addItem(close, "CloseChemMx", "Close Chemical &Matrix", none, false, &MainEQZ::CloseChemMx_Click);
    addItem(close, "CloseUserCalcRes", "Close Calculation &Results", none, false, &MainEQZ::CloseUserCalcRes_Click);
    file->addSeparator();
    addItem(file, "exportRes", "&Export Result", QKeySequence(Qt::CTRL | Qt::Key_E), false, &MainEQZ::exportRes_Click);
    file->addSeparator();
    QMenu* print = addMenu(file, QStringLiteral("MainPrint"), QStringLiteral("&Print..."));
    addItem(print, "PrintChemMx", "Print Chemical &Matrix", none, false, &MainEQZ::PrintChemMx_Click);
    addItem(print, "PrintInput", "Print &Input Data", none, false, &MainEQZ::PrintInput_Click);
    addItem(print, "PrintRes", "Print &Result", QKeySequence(Qt::CTRL | Qt::Key_P), false, &MainEQZ::PrintRes_Click);
    addItem(print, "PrintChart1", "Print User &Chart", none, false, &MainEQZ::PrintChart1_Click);
    addItem(print, "PrintOptRes", "Print &Optimisation Results", none, false, &MainEQZ::PrintOptRes_Click);
    addItem(file, "MainExit", "&Exit", QKeySequence(Qt::CTRL | Qt::Key_Q), true, &MainEQZ::MainExit_Click);
    file->addSeparator();
    addItem(file, "MainPref", "P&references", none, true, &MainEQZ::MainPref_Click);

    QMenu* calc = addMenu(nullptr, QStringLiteral("Calc"), QStringLiteral("&Calculate"));
    addItem(calc, "Calc_Eq", "C&alculate Equilibrium Composition", QKeySequence(Qt::Key_F9), false,
            &MainEQZ::Calc_Eq_Click);

    QMenu* edit = addMenu(nullptr, QStringLiteral("Main_Edit"), QStringLiteral("C&olumn-Contents"));
    addItem(edit, "FiAllSpec", "&Fi of Selected Component in all Species in Solution",
            QKeySequence(Qt::CTRL | Qt::Key_F), false, &MainEQZ::FiAllSpec_Click);
    addItem(edit, "FiAllSpecS", "F&i of Selected Component in all Species including Solids", none, false,
            &MainEQZ::FiAllSpecS_Click);
    addItem(edit, "FiSumSpec", "C&alculate Fi for Selected Summarized Species", none, false,
            &MainEQZ::FiSumSpec_Click);
    addItem(edit, "ConcSumSpec", "Sum of Species Concentration Containing Selected Component", none, false,
            &MainEQZ::ConcSumSpec_Click);
    addItem(edit, "ConcAllSpec", "C&onc. of all Species Containing Selected Component", none, false,
            &MainEQZ::ConcAllSpec_Click);
    addItem(edit, "logConcAllSpec", "&log Conc. of all Species Containing Selected Component", none, false,
            &MainEQZ::logConcAllSpec_Click);
    addItem(edit, "ActAllSpec", "&Activity of all Species Containing Selected Component", none, false,
            &MainEQZ::ActAllSpec_Click);
    edit->addSeparator();
    addItem(edit, "Main_ClearColCont", "&Clear Column Contents", QKeySequence(Qt::SHIFT | Qt::Key_Delete), false,
            &MainEQZ::Main_ClearColCont_Click);

    QMenu* diag = addMenu(nullptr, QStringLiteral("Main_Diag"), QStringLiteral("&Diagrams"));
    addItem(diag, "Main_PlotCalcData", "Plot &Calculation Data", QKeySequence(Qt::CTRL | Qt::Key_D), false,
            &MainEQZ::Main_PlotCalcData_Click);
    diag->addSeparator();
    addItem(diag, "Main_DominanseDiag", "&Predominance Diagram", none, false, &MainEQZ::Main_DominanseDiag_Click);

    QMenu* tutor = addMenu(nullptr, QStringLiteral("TutorialMenu"), QStringLiteral("&Tutorials"));
    addItem(tutor, "AcidBaseTutorMenu", "&Acid/base titration", none, true, &MainEQZ::AcidBaseTutorMenu_Click);
    addItem(tutor, "AcidBaseGasTutorMenu", "Acid/base titration incl. &gas phase", none, true,
            &MainEQZ::AcidBaseGasTutorMenu_Click);
    addItem(tutor, "BufferTutorMenu", "&Buffer preparation", none, true, &MainEQZ::BufferTutorMenu_Click);

    QMenu* view = addMenu(nullptr, QStringLiteral("Main_Win"), QStringLiteral("&View"));
    addItem(view, "Main_Win_ChemMx", "Chemical &Matrix", QKeySequence(Qt::CTRL | Qt::Key_M), false,
            &MainEQZ::Main_Win_ChemMx_Click);
    addItem(view, "Main_CalcResWin", "Calculation &Results", none, false, &MainEQZ::Main_CalcResWin_Click);
    addItem(view, "Main_Chart1Win", "Char&t", none, false, &MainEQZ::Main_Chart1Win_Click);

    QMenu* addins = addMenu(nullptr, QStringLiteral("Main_Addins"), QStringLiteral("&Add-ins"));
    addItem(addins, "Main_Addins_Ductrel", "Kino&mar input", none, true, &MainEQZ::Main_Addins_Ductrel_Click);

    QMenu* help = addMenu(nullptr, QStringLiteral("Main_Help"), QStringLiteral("&Help"));
    addItem(help, "Hlp_HowToStart", "&Help", QKeySequence(Qt::Key_F1), true, &MainEQZ::Hlp_HowToStart_Click);
    addItem(help, "Main_ErrMess", "Show &Error Messages", none, true, &MainEQZ::Main_ErrMess_Click);
    addItem(help, "Main_OptInfoCodes", "Show &Optimisation information codes", none, true,
            &MainEQZ::Main_OptInfoCodes_Click);
    addItem(help, "Main_About", "A&bout Tervix", none, true, &MainEQZ::Main_About_Click);
}

// The commands of the pop-up menus go through addItem like the others, so item() and run() find
// them. The menus themselves are kept apart in m_popups.
void MainEQZ::buildPopupMenus()
{
    const QKeySequence none;
    auto popup = [this](const QString& name, const QString& caption) {
        auto* menu = new QMenu(caption, this);
        menu->setObjectName(name);
        // Unlike in addMenu, this action is not entered in m_items, so setItemEnabled has no
        // effect on a whole pop-up menu.
        menu->menuAction()->setObjectName(name);
        m_popups.insert(name, menu);
        return menu;
    };
    QMenu* row = popup(QStringLiteral("PopMenu_Mx_Row"), QStringLiteral("Row"));
    addItem(row, "PopMenu_Insert_Row", "Insert Row", none, true, &MainEQZ::PopMenu_Insert_Row_Click);
    addItem(row, "PopMenu_Clear_Row", "Clear Row", none, true, &MainEQZ::PopMenu_Clear_Row_Click);
    addItem(row, "PopMenu_Delete_Row", "Delete Row", none, true, &MainEQZ::PopMenu_Delete_Row_Click);

    QMenu* res = popup(QStringLiteral("menuCalcRes"), QStringLiteral("Edit"));
    addItem(res, "menuCalcRes_Copy", "Copy", none, true, &MainEQZ::menuCalcRes_Copy_Click);
    res->addSeparator();
    addItem(res, "menuCalcRes_ClearColumn", "Clear Column", none, true, &MainEQZ::menuCalcRes_ClearColumn_Click);
    addItem(res, "menuCalcRes_ClearAllColumns", "Clear All Columns", none, true,
            &MainEQZ::menuCalcRes_ClearAllColumns_Click);

    // The caption is empty because this menu and InsertConc are opened by name at a point and hang
    // under no menu title.
    QMenu* data = popup(QStringLiteral("InsertData"), QString());
    addItem(data, "PasteDataGrid", "Paste", none, true, &MainEQZ::PasteDataGrid_Click);
    addItem(data, "ClearDataGrid", "Clear", none, true, &MainEQZ::ClearDataGrid_Click);

    QMenu* conc = popup(QStringLiteral("InsertConc"), QString());
    addItem(conc, "PasteConc", "Paste", none, true, &MainEQZ::PasteConc_Click);
    addItem(conc, "ClearConcGrid", "Clear grid", none, true, &MainEQZ::ClearConcGrid_Click);
}

void MainEQZ::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Nothing limits a calculation, and panel 3 shows a measured time only once there is one.
    const QString texts[7] = {QStringLiteral("Maximum calculation time: none"),
                              QStringLiteral("Elapsed calculation time:"),
                              QString(),
                              QStringLiteral("sec"),
                              QString(),
                              QString(),
                              QStringLiteral("Tervix - developed by the Tervix authors")};
    // Panels count from 1 in object names and click handlers but from 0 in m_panels: the label
    // named StatusBar_Panel3 is m_panels[2].
    for (int i = 0; i < 7; ++i) {
        auto* label = new QLabel(texts[i], bar);
        label->setObjectName(QStringLiteral("StatusBar_Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        // A QLabel has no click signal, so the window watches its mouse events in eventFilter.
        label->installEventFilter(this);
        // Only the last panel has a stretch factor, so it takes the spare width. Permanent widgets
        // are not covered by temporary status messages.
        if (i == 6)
            bar->addPermanentWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        m_panels.append(label);
    }
    // Panel 5 starts empty and would otherwise shrink to its frame and margins.
    m_panels[4]->setMinimumWidth(60);
}

// Null for an unknown name. For a menu bar menu it returns the action that opens the menu.
QAction* MainEQZ::item(const QString& name) const
{
    return m_items.value(name, nullptr);
}

QMenu* MainEQZ::popupMenu(const QString& name) const
{
    return m_popups.value(name, nullptr);
}

// Counts from 1: with seven panels, 1 gives m_panels[0], 7 gives m_panels[6], and 0 or 8 gives
// null.
QLabel* MainEQZ::panel(int index) const
{
    return (index >= 1 && index <= m_panels.size()) ? m_panels[index - 1] : nullptr;
}

bool MainEQZ::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // A watched object that is not a panel gives -1 from indexOf, which becomes 0 here and is
        // passed over. The third panel gives 2 and becomes 3.
        const int index = int(m_panels.indexOf(qobject_cast<QLabel*>(watched))) + 1;
        if (index > 0) {
            // A double click arrives as a press followed by a double-click event, so both handlers
            // run for it, the single-click one first. The mouse button is not looked at.
            if (event->type() == QEvent::MouseButtonPress)
                StatusBar_PanelClick(index);
            else
                StatusBar_PanelDblClick(index);
        }
    }
    // The event is not consumed: the label still receives it unless the base class filters it.
    return QMainWindow::eventFilter(watched, event);
}

// --------------------------------------------------------------------------------------
// Enabled states

void MainEQZ::setItemEnabled(const QString& name, bool enabled)
{
    // An unknown name is ignored silently, so a misspelt one shows up only as an item that never
    // changes.
    if (QAction* a = item(name))
        a->setEnabled(enabled);
}

bool MainEQZ::itemEnabled(const QString& name) const
{
    // False means either disabled or unknown.
    QAction* a = item(name);
    return a && a->isEnabled();
}

void MainEQZ::popup(const QString& menuName, const QPoint& globalPos)
{
    // Opens the menu and returns at once, so the caller goes on before the user has picked
    // anything.
    if (QMenu* menu = popupMenu(menuName))
        menu->popup(globalPos);
}

// Picks an entry of a pop-up menu by its visible text, without showing the menu. The result tells
// whether an entry was triggered, not whether its command succeeded; an unknown menu, an unknown
// caption and a disabled entry all give false.
bool MainEQZ::runPopupItem(const QString& menuName, const QString& caption)
{
    QMenu* menu = popupMenu(menuName);
    if (!menu)
        return false;
    // Access-key marks are removed from the entry's text but not from the caption, which must be
    // given without them. The comparison is exact, so "Clear Column" does not match "Clear All
    // Columns".
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled() && QString(a->text()).remove(QLatin1Char('&')) == caption) {
            // Triggering the action takes the same road as a click, through the connection made in
            // addItem.
            a->trigger();
            return true;
        }
    return false;
}

// Calls the handler directly, past the action: a disabled command runs all the same, whereas
// runPopupItem skips it. A caller that cares about the state must ask itemEnabled first. Unknown
// names do nothing.
void MainEQZ::run(const QString& itemName)
{
    if (auto handler = m_handlers.value(itemName, nullptr))
        (this->*handler)();
}

// --------------------------------------------------------------------------------------
// File menu

void MainEQZ::Main_New_ChemMx_Click()
{
    runWithHandler(QStringLiteral("-(Ma10)"), [] {
        // The file names are emptied and the chart discarded before the new matrix is set up, so
        // nothing of these carries over from the previous one.
        DataFileName.clear();
        SaveFileName.clear();
        ChartFileName.clear();
        discardUserChart();
        // The component count is set before the input window is fetched and filled with its
        // defaults.
        NoComp = 3;
        Input_Data& input = win<Input_Data>();
        input.InputTab->setCurrentIndex(0);
        input.Default_Input_Data();
        input.show();
        setMatrixOpenSetEnabled(true);
        // The first tab is chosen again after filling and showing, so that editing begins there
        // whatever those steps did to the current tab.
        input.InputTab->setCurrentIndex(0);
        input.beginEditing();
    });
}

void MainEQZ::Main_Open_Calculation_cti_Click()
{
    runWithHandler(QStringLiteral("-(Ma11)"), [] {
        OpenDialog_cti();
        setMatrixOpenSetEnabled(true);
    });
}

// The save and the calculation hold the page and the keys themselves, on every road to them.
void MainEQZ::Main_Save_Calcul_cti_Click() { Save_cti(); }
void MainEQZ::Main_SaveAs_Calculation_cti_Click() { SaveAsDialog_cti(); }

void MainEQZ::CloseChemMx_Click()
{
    runWithHandler(QStringLiteral("-(Ma5)"), [] { unload<Input_Data>(); });
}

void MainEQZ::CloseUserCalcRes_Click()
{
    runWithHandler(QStringLiteral("-(Ma6)"), [] { unload<UserCalcRes>(); });
}

void MainEQZ::exportRes_Click() { ExportResultDialog(); }
void MainEQZ::PrintChemMx_Click() { PrintMxGrid(); }
void MainEQZ::PrintInput_Click() { PrintInputGrid(); }
void MainEQZ::PrintRes_Click() { PrintResultGrid(); }

// Prints nothing by itself: it opens the chart editor on its tab 0. The optimisation results
// command below likewise opens a window, while the print commands above call a print routine
// directly.
void MainEQZ::PrintChart1_Click() { showChartEditorTab(0); }

void MainEQZ::PrintOptRes_Click() { win<PrintOptimsationResults>().show(); }

void MainEQZ::MainExit_Click()
{
    MDIForm_QueryUnload();
}

void MainEQZ::MainPref_Click() { showPreferences(1); }

// The close is always accepted; nothing here lets the user or a child window call it off.
void MainEQZ::closeEvent(QCloseEvent* event)
{
    MDIForm_QueryUnload();
    event->accept();
}

void MainEQZ::MDIForm_QueryUnload()
{
    // Closing can be asked for again while a shutdown is under way, for example by a close event
    // after Exit. The flag is never reset, so the steps below run once in the life of the window.
    if (m_unloading)
        return;
    m_unloading = true;
    // The children go first, while the main window, its area and its menus still exist for any of
    // them that uses these on unloading. The end handler comes last, when nothing is left on show.
    windows::unloadAll();
    hide();
    programEnd();
}

// --------------------------------------------------------------------------------------
// Calculate, Column-Contents, Diagrams

void MainEQZ::Calc_Eq_Click()
{
    runWithHandler(QStringLiteral("-(Ma4)"), [] { RunCalculation(); });
}

void MainEQZ::FiAllSpec_Click() { FillFiAllSpec(); }
void MainEQZ::FiAllSpecS_Click() { FillFiAllSpecS(); }
// The two sum commands open a window of their own, whereas the other commands that fill columns
// call their fill function at once. The two class names differ in the case of "Of".
void MainEQZ::FiSumSpec_Click() { win<SumOfSpeciesFi>().show(); }
void MainEQZ::ConcSumSpec_Click() { win<SumofSpeciesConc>().show(); }
void MainEQZ::ConcAllSpec_Click() { FillConcAllSpec(); }
void MainEQZ::logConcAllSpec_Click() { FillLogConcAllSpec(); }
void MainEQZ::ActAllSpec_Click() { FillActAllSpec(); }
// Clears all 50 columns and their definitions, not just the current one; the pop-up entry "Clear
// All Columns" calls the same method.
void MainEQZ::Main_ClearColCont_Click() { win<UserCalcRes>().ClearColCont(); }
void MainEQZ::Main_PlotCalcData_Click() { win<DefColsToPlot>().show(); }

void MainEQZ::Main_DominanseDiag_Click()
{
    runWithHandler(QStringLiteral("-(Ma9)"), [] {
        PreparDomDia();
        // Reached only when PreparDomDia returns normally: an exception thrown from it leaves the
        // chart's View item as it was.
        setMenuItemsEnabled({"Main_Chart1Win"}, true);
    });
}

// --------------------------------------------------------------------------------------
// Tutorials, View, Add-ins, Help

void MainEQZ::AcidBaseTutorMenu_Click()
{
    runWithHandler(QStringLiteral("-(Ma2)"), [] { win<AcidBaseTutor>().showAndFocus(); });
}

void MainEQZ::AcidBaseGasTutorMenu_Click()
{
    runWithHandler(QStringLiteral("-(Ma1)"), [] { win<AcidBaseGasTutor>().showAndFocus(); });
}

void MainEQZ::BufferTutorMenu_Click()
{
    runWithHandler(QStringLiteral("-(Ma3)"), [] { win<BuffTutor>().showAndFocus(); });
}

void MainEQZ::Main_Win_ChemMx_Click()
{
    runWithHandler(QStringLiteral("-(Ma12)"), [] { win<Input_Data>().showAndFocus(); });
}

void MainEQZ::Main_CalcResWin_Click()
{
    runWithHandler(QStringLiteral("-(Ma7)"), [] { win<UserCalcRes>().showAndFocus(); });
}

void MainEQZ::Main_Chart1Win_Click()
{
    runWithHandler(QStringLiteral("-(Ma8)"), [] { win<ResultChart>().showAndFocus(); });
}

void MainEQZ::Main_Addins_Ductrel_Click() { Addin_Start(); }
void MainEQZ::Hlp_HowToStart_Click() { win<HelpOnMx>().show(); }
void MainEQZ::Main_ErrMess_Click() { win<ErrorMessages>().show(); }
void MainEQZ::Main_OptInfoCodes_Click() { win<OptInfo>().showAndFocus(); }

// The tab number is passed on unchecked. Within this window, tab 1 serves the Preferences command,
// and tab 0 serves About and the clicks on status panel 7.
void MainEQZ::openPreferences(int tab) { showPreferences(tab); }
void MainEQZ::Main_About_Click() { showPreferences(0); }

// Writes the three texts into the fields of the Preferences window as they come, without
// converting them and without showing the window from here.
void MainEQZ::showFitTestValues(const QString& deltaF, const QString& deltaG, const QString& deltaX)
{
    Preferences& p = win<Preferences>();
    p.DeltaF->setText(deltaF);
    p.DeltaG->setText(deltaG);
    p.DeltaX->setText(deltaX);
}

// --------------------------------------------------------------------------------------
// Pop-up menus

void MainEQZ::PopMenu_Insert_Row_Click() { win<Input_Data>().PopMenu_Insert_Row_Click(); }
void MainEQZ::PopMenu_Clear_Row_Click() { win<Input_Data>().PopMenu_Clear_Row_Click(); }
void MainEQZ::PopMenu_Delete_Row_Click() { win<Input_Data>().PopMenu_Delete_Row_Click(); }
void MainEQZ::menuCalcRes_Copy_Click() { win<UserCalcRes>().CopySelection(); }
void MainEQZ::menuCalcRes_ClearColumn_Click() { win<UserCalcRes>().ClearClickedColumn(); }
void MainEQZ::menuCalcRes_ClearAllColumns_Click() { win<UserCalcRes>().ClearColCont(); }
// The InsertData commands go straight to UserData, without asking which grid the menu was opened
// on as the InsertConc commands below do.
void MainEQZ::PasteDataGrid_Click() { win<UserData>().PasteDatabutton_Click(); }
void MainEQZ::ClearDataGrid_Click() { win<UserData>().ClearButton_Click(); }

namespace {

// The grid the InsertConc commands act on: the one the menu was opened on, the add-in's
// mol-weight grid while its window is visible, or the input window's grid on its current tab
// (2, 3 or 5); -1 for none. Which window is visible decides nothing else: the add-in's window
// stays open beside the input window that the fit results' "Move" shows.
int concGridChoice()
{
    // With no grid remembered for the menu there is nothing to act on.
    const QWidget* grid = popupMenuGrid();
    if (!grid)
        return -1;
    // win<> returns a reference and so cannot report a missing window; isLoaded has to be asked
    // first, here and for the input window below.
    if (isLoaded<DuctrelInput>()) {
        const DuctrelInput& addin = win<DuctrelInput>();
        // A match settles the choice: when the add-in's window is hidden the answer is -1, and the
        // input window is not tried.
        if (grid == addin.Molweightgrid)
            return addin.isVisible() ? 0 : -1;
    }
    if (!isLoaded<Input_Data>())
        return -1;
    const Input_Data& input = win<Input_Data>();
    const int tab = input.InputTab->currentIndex();
    // Grid and tab must agree. With tab 3 in front, SolConIrMsflex gives 3, but ConcIrMSFlex gives
    // -1 because it belongs to tab 2.
    if ((tab == 2 && grid == input.ConcIrMSFlex) || (tab == 3 && grid == input.SolConIrMsflex)
        || (tab == 5 && grid == input.OptDataMSFlex))
        return tab;
    return -1;
}

// The routine names by grid choice, paste first.
QString concTarget(bool paste)
{
    // These names mirror the calls in runConcCommand case by case, so a change in one switch needs
    // the same change in the other. The add-in's routines carry a class prefix because
    // PasteConcInGrid exists in both windows.
    switch (concGridChoice()) {
    case 0: return paste ? QStringLiteral("DuctrelInput.PasteConcInGrid") : QStringLiteral("DuctrelInput.ClearConcGrid");
    case 2: return paste ? QStringLiteral("PasteConcInGrid") : QStringLiteral("ClearConcInGrid");
    case 3: return paste ? QStringLiteral("PasteSolConcInGrid") : QStringLiteral("ClearSolConcInGrid");
    case 5: return paste ? QStringLiteral("PasteConcOptdata") : QStringLiteral("ClearConcOptdata");
    // No matching grid gives an empty name, just as runConcCommand then does nothing.
    default: return QString();
    }
}

// The choice is worked out anew when the command runs, not kept from when the menu opened. If the
// tab has changed in between, the grid no longer matches and nothing is pasted or cleared.
void runConcCommand(bool paste)
{
    switch (concGridChoice()) {
    case 0: paste ? win<DuctrelInput>().PasteConcInGrid() : win<DuctrelInput>().ClearConcGrid(); break;
    case 2: paste ? win<Input_Data>().PasteConcInGrid() : win<Input_Data>().ClearConcInGrid(); break;
    case 3: paste ? win<Input_Data>().PasteSolConcInGrid() : win<Input_Data>().ClearSolConcInGrid(); break;
    case 5: paste ? win<Input_Data>().PasteConcOptdata() : win<Input_Data>().ClearConcOptdata(); break;
    default: break;
    }
}

} // namespace

// Tells which routine Paste would call at this moment, without calling it; concClearTarget does
// the same for Clear.
QString concPasteTarget() { return concTarget(true); }
QString concClearTarget() { return concTarget(false); }
void MainEQZ::PasteConc_Click() { runConcCommand(true); }
void MainEQZ::ClearConcGrid_Click() { runConcCommand(false); }

// --------------------------------------------------------------------------------------
// Status bar

void MainEQZ::showCalculationTime(double seconds)
{
    // Index 2 is panel 3, between the label text and "sec". Two decimals are shown with a point in
    // any locale, so 1.239 reads "1.24".
    m_panels[2]->setText(QString::number(seconds, 'f', 2));
}

void MainEQZ::StatusBar_PanelClick(int index)
{
    runWithHandler(QStringLiteral("-(Ma18)"), [index] {
        // Only panel 7, the one with the program's name, reacts; clicks on the others are passed
        // over.
        if (index == 7)
            showPreferences(0);
    });
}

void MainEQZ::StatusBar_PanelDblClick(int index)
{
    runWithHandler(QStringLiteral("-(Ma19)"), [index] {
        // By now the press that began the double click has already been through
        // StatusBar_PanelClick, so this asks for the same tab a second time.
        if (index == 7)
            showPreferences(0);
    });
}
