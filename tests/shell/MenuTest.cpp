/*
 * Checks the main window's menus, popup menus and status bar by triggering their actions and
 * reading back which items are enabled, which windows are loaded and what the shared variables
 * hold. Each test first starts the program with a location folder, since the main window and its
 * items are used from then on. The windows are reached through win, which loads a window on first
 * use, and dropped with unload; loading and unloading are themselves events that switch menu
 * items. State such as ResWinOpen and the file names is global, so the tests set it to telling
 * values before the command they try.
 */
#include "ShellFixture.h"

#include "addin/AddinServices.h"
#include "shell/Preferences.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "charts/ChartsServices.h"
#include "matrix/InputData.h"
#include "platform/FlexGrid.h"
#include "results/ResultsServices.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QMouseEvent>

namespace {

// One menu item as it must stand straight after the start. An empty shortcut means that the item
// has none, and start is the enabled state before any matrix, calculation or chart exists.
struct ItemRow {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool start;
};

// Items are looked up by name, so the order of the rows is not checked here; the menu bar's and
// the File menu's orders have their own lists in the test. Captions are compared with their "&",
// so moving an access key to another letter fails a row too.
const ItemRow menuTable[] = {
    {"MainFile", "&File", "", true},
    {"Main_New_ChemMx", "&New Chemical Matrix", "Ctrl+N", true},
    {"Main_Open_Calculation_cti", "&Open", "Ctrl+O", true},
    {"Main_Save_Calcul_cti", "&Save Calculation Input", "Ctrl+S", false},
    {"Main_SaveAs_Calculation_cti", "S&ave Calculation Input As...", "", false},
    {"Main_Close_ChemMx", "&Close...", "", true},
    {"CloseChemMx", "Close Chemical &Matrix", "", false},
    {"CloseUserCalcRes", "Close Calculation &Results", "", false},
    {"exportRes", "&Export Result", "Ctrl+E", false},
    {"MainPrint", "&Print...", "", true},
    {"PrintChemMx", "Print Chemical &Matrix", "", false},
    {"PrintInput", "Print &Input Data", "", false},
    {"PrintRes", "Print &Result", "Ctrl+P", false},
    {"PrintChart1", "Print User &Chart", "", false},
    {"PrintOptRes", "Print &Optimisation Results", "", false},
    {"MainExit", "&Exit", "Ctrl+Q", true},
    {"MainPref", "P&references", "", true},
    {"Calc", "&Calculate", "", true},
    {"Calc_Eq", "C&alculate Equilibrium Composition", "F9", false},
    {"Main_Edit", "C&olumn-Contents", "", true},
    {"FiAllSpec", "&Fi of Selected Component in all Species in Solution", "Ctrl+F", false},
    {"FiAllSpecS", "F&i of Selected Component in all Species including Solids", "", false},
    {"FiSumSpec", "C&alculate Fi for Selected Summarized Species", "", false},
    {"ConcSumSpec", "Sum of Species Concentration Containing Selected Component", "", false},
    {"ConcAllSpec", "C&onc. of all Species Containing Selected Component", "", false},
    {"logConcAllSpec", "&log Conc. of all Species Containing Selected Component", "", false},
    {"ActAllSpec", "&Activity of all Species Containing Selected Component", "", false},
    {"Main_ClearColCont", "&Clear Column Contents", "Shift+Del", false},
    {"Main_Diag", "&Diagrams", "", true},
    {"Main_PlotCalcData", "Plot &Calculation Data", "Ctrl+D", false},
    {"Main_DominanseDiag", "&Predominance Diagram", "", false},
    {"TutorialMenu", "&Tutorials", "", true},
    {"AcidBaseTutorMenu", "&Acid/base titration", "", true},
    {"AcidBaseGasTutorMenu", "Acid/base titration incl. &gas phase", "", true},
    {"BufferTutorMenu", "&Buffer preparation", "", true},
    {"Main_Win", "&View", "", true},
    {"Main_Win_ChemMx", "Chemical &Matrix", "Ctrl+M", false},
    {"Main_CalcResWin", "Calculation &Results", "", false},
    {"Main_Chart1Win", "Char&t", "", false},
    {"Main_Addins", "&Add-ins", "", true},
    {"Main_Addins_Ductrel", "Kino&mar input", "", true},
    {"Main_Help", "&Help", "", true},
    {"Hlp_HowToStart", "&Help", "F1", true},
    {"Main_ErrMess", "Show &Error Messages", "", true},
    {"Main_OptInfoCodes", "Show &Optimisation information codes", "", true},
    {"Main_About", "A&bout Tervix", "", true},
};

// The items that New and Open switch on and that closing the matrix switches off. Main_Win_ChemMx
// is left out on purpose: closing disables it, but New does not enable it, so the tests check it
// by itself.
const char* matrixOpenSet[] = {"PrintChemMx", "PrintInput", "Main_Save_Calcul_cti", "Main_SaveAs_Calculation_cti",
                               "CloseChemMx", "Calc_Eq"};
// The items that follow the results window: enabled when it loads, disabled when it unloads. The
// predominance diagram and the column contents are not among them, since loading the window alone
// is not expected to enable them.
const char* resultsSet[] = {"exportRes", "Main_PlotCalcData", "Main_ClearColCont", "CloseUserCalcRes", "PrintRes",
                            "Main_CalcResWin"};

// Delivers one left-button event to the middle of the widget. sendEvent runs the handler before it
// returns and does not take ownership, so the event can live on the stack and the result can be
// checked on the next line.
void mouse(QWidget* w, QEvent::Type type)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Only the press is sent, with no release, so a widget that acts on release would not react to
// this.
void click(QWidget* w) { mouse(w, QEvent::MouseButtonPress); }
// A real double click begins with an ordinary press; here that press is left out, so the
// double-click handler is tried by itself.
void doubleClick(QWidget* w) { mouse(w, QEvent::MouseButtonDblClick); }

} // namespace

TEST_F(ShellTest, MenuTableCaptionsShortcutsAndStartStates)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    for (const ItemRow& row : menuTable) {
        SCOPED_TRACE(row.name);
        QAction* a = main->item(QString::fromUtf8(row.name));
        // The next lines use the pointer, so a missing item has to end the test here; the trace
        // above names the row.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QString::fromUtf8(row.name));
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption));
        // toString gives the portable form by default, so "Shift+Del" matches whatever the
        // language of the desktop.
        EXPECT_EQ(a->shortcut().toString(), QString::fromUtf8(row.shortcut));
        EXPECT_EQ(a->isEnabled(), row.start);
    }
    // The menu bar in order.
    QStringList bar;
    // A top menu's action carries the same object name as the menu, which lets the bar be read by
    // name here and the menu itself be found by that name below.
    for (QAction* a : main->menuBar()->actions())
        bar << a->objectName();
    EXPECT_EQ(bar, (QStringList{"MainFile", "Calc", "Main_Edit", "Main_Diag", "TutorialMenu", "Main_Win",
                                "Main_Addins", "Main_Help"}));
    // The File menu's order, separators included.
    QStringList file;
    for (QAction* a : main->findChild<QMenu*>(QStringLiteral("MainFile"))->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(file, (QStringList{"Main_New_ChemMx", "Main_Open_Calculation_cti", "Main_Save_Calcul_cti",
                                 "Main_SaveAs_Calculation_cti", "Main_Close_ChemMx", "-", "exportRes", "-",
                                 "MainPrint", "MainExit", "-", "MainPref"}));
}

TEST_F(ShellTest, NewOpensTheDefaultMatrixAndEnablesTheMatrixSet)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // Stale values are planted so that clearing them can be seen. The three file names must go,
    // while OpenFolder must outlive New.
    DataFileName = QStringLiteral("old");
    SaveFileName = QStringLiteral("old");
    ChartFileName = QStringLiteral("old");
    OpenFolder = QStringLiteral("/keep/");
    // Any number but the default 3 would do; with 3 already there, the check after New would prove
    // nothing.
    NoComp = 5;
    win<Input_Data>().InputTab->setTabEnabled(2, true);
    // Leaves the window on its third tab, so that index 0 afterwards shows that New went back to
    // the first.
    win<Input_Data>().InputTab->setCurrentIndex(2);

    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();

    EXPECT_TRUE(DataFileName.isEmpty());
    EXPECT_TRUE(SaveFileName.isEmpty());
    EXPECT_TRUE(ChartFileName.isEmpty());
    EXPECT_EQ(OpenFolder, QStringLiteral("/keep/"));
    EXPECT_EQ(NoComp, 3);
    EXPECT_TRUE(win<Input_Data>().isVisible());
    EXPECT_EQ(win<Input_Data>().InputTab->currentIndex(), 0);
    for (const char* name : matrixOpenSet)
        EXPECT_TRUE(enabled(name)) << name;
    // New does not touch the View item.
    EXPECT_FALSE(enabled("Main_Win_ChemMx"));
}

TEST_F(ShellTest, OpenEnablesTheMatrixSetEvenWhenCancelled)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    platform::ScriptedFileDialogs dialogs; // answers Cancel
    // The scripted dialogs are a local object, so the pointer is taken back right after the
    // command, before the object goes out of scope. The single request recorded shows that the
    // dialog was really asked for and the cancelled path taken.
    platform::setFileDialogs(&dialogs);
    main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
    platform::setFileDialogs(nullptr);
    EXPECT_EQ(dialogs.requests.size(), 1);
    for (const char* name : matrixOpenSet)
        EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(ShellTest, ClosingTheMatrixDisablesItsItemsAndClosesTheResults)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    main->item(QStringLiteral("Main_Win_ChemMx"))->setEnabled(true); // as after a calculation
    // The reference is not needed: the call loads the results window, and that enables its items,
    // as the next line confirms. Closing the matrix must then take this window along.
    win<UserCalcRes>();
    ASSERT_TRUE(enabled("CloseUserCalcRes"));

    main->item(QStringLiteral("CloseChemMx"))->trigger();

    EXPECT_FALSE(isLoaded<Input_Data>());
    EXPECT_FALSE(isLoaded<UserCalcRes>());
    for (const char* name : matrixOpenSet)
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(enabled("Main_Win_ChemMx"));
    for (const char* name : resultsSet)
        EXPECT_FALSE(enabled(name)) << name;
    // ResWinOpen is -1 while the results window is loaded and 0 once it is gone.
    EXPECT_EQ(ResWinOpen, 0);

    // New loads the input window again.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    EXPECT_TRUE(isLoaded<Input_Data>());
    EXPECT_TRUE(enabled("Calc_Eq"));
}

TEST_F(ShellTest, ResultsWindowLoadAndUnloadSwitchTheResultsItems)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<UserCalcRes>();
    for (const char* name : resultsSet)
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(ResWinOpen, -1);
    // Loading the results window does not account for these items, so they are switched on by
    // hand; otherwise finding them disabled after the close would prove nothing.
    setColumnContentsEnabled(true);
    main->item(QStringLiteral("Main_DominanseDiag"))->setEnabled(true);

    main->item(QStringLiteral("CloseUserCalcRes"))->trigger();

    EXPECT_FALSE(isLoaded<UserCalcRes>());
    for (const char* name : resultsSet)
        EXPECT_FALSE(enabled(name)) << name;
    for (const char* name : {"Main_DominanseDiag", "FiAllSpec", "FiAllSpecS", "FiSumSpec", "ConcSumSpec",
                             "ConcAllSpec", "logConcAllSpec", "ActAllSpec"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_EQ(ResWinOpen, 0);
}

TEST_F(ShellTest, PredominanceDiagramEnablesTheChartViewAndChartUnloadDisablesIt)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // The item is disabled at the start, and a disabled action ignores trigger(), so it is enabled
    // first. The same holds for PrintChart1 further down.
    main->item(QStringLiteral("Main_DominanseDiag"))->setEnabled(true);
    main->item(QStringLiteral("Main_DominanseDiag"))->trigger();
    EXPECT_TRUE(enabled("Main_Chart1Win"));
    main->item(QStringLiteral("PrintChart1"))->setEnabled(true);
    main->item(QStringLiteral("Main_Chart1Win"))->trigger();
    EXPECT_TRUE(win<ResultChart>().isVisible());
    // Unloading the chart, rather than hiding it, is what must disable both the view item and the
    // print item.
    unload<ResultChart>();
    EXPECT_FALSE(enabled("Main_Chart1Win"));
    EXPECT_FALSE(enabled("PrintChart1"));
}

TEST_F(ShellTest, AddinStartCanDisableAndEnableTheTopMenus)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    setTopMenusEnabled(false);
    for (const char* name : {"MainFile", "Calc", "Main_Edit", "Main_Diag", "TutorialMenu", "Main_Win"})
        EXPECT_FALSE(enabled(name)) << name;
    // Add-ins and Help stay usable while the other top menus are off.
    EXPECT_TRUE(enabled("Main_Addins"));
    EXPECT_TRUE(enabled("Main_Help"));
    setTopMenusEnabled(true);
    EXPECT_TRUE(enabled("MainFile"));
}

TEST_F(ShellTest, WindowCommandsShowTheirWindows)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // A command, the object name of the window it must show, and that window's title. The two
    // titration windows share a title, so only the object name tells them apart.
    struct Shown {
        const char* item;
        const char* window;
        const char* caption;
    };
    const Shown cases[] = {
        {"AcidBaseTutorMenu", "AcidBaseTutor", "Titration simulation"},
        {"AcidBaseGasTutorMenu", "AcidBaseGasTutor", "Titration simulation"},
        {"BufferTutorMenu", "BuffTutor", "Buffer preparation"},
        {"Hlp_HowToStart", "HelpOnMx", "Help"},
        {"Main_ErrMess", "ErrorMessages", "Error Messages"},
        {"Main_OptInfoCodes", "OptInfo", "Optimisation information"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.item);
        main->item(QString::fromUtf8(c.item))->trigger();
        // The search starts at the main window, so a window that is not among its descendants
        // counts as not found.
        auto* w = main->findChild<QWidget*>(QString::fromUtf8(c.window));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
    }
    // PrintChart1 opens the chart editor on its print tab.
    main->item(QStringLiteral("PrintChart1"))->setEnabled(true);
    main->item(QStringLiteral("PrintChart1"))->trigger();
    EXPECT_TRUE(win<ModifyChart>().isVisible());
    EXPECT_EQ(win<ModifyChart>().SSTabChart->currentIndex(), 0);
}

TEST_F(ShellTest, PopupMenusHaveTheirItems)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    struct Popup {
        const char* name;
        const char* title;
        QStringList items;
    };
    // The items are listed in order, with "-" for a separator. Both paste menus have an empty
    // title, and only the texts of their second items differ.
    const Popup popups[] = {
        {"PopMenu_Mx_Row", "Row", {"Insert Row", "Clear Row", "Delete Row"}},
        {"menuCalcRes", "Edit", {"Copy", "-", "Clear Column", "Clear All Columns"}},
        {"InsertData", "", {"Paste", "Clear"}},
        {"InsertConc", "", {"Paste", "Clear grid"}},
    };
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.name);
        QMenu* menu = main->popupMenu(QString::fromUtf8(p.name));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), QString::fromUtf8(p.title));
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(items, p.items);
        // Not part of the menu bar.
        EXPECT_FALSE(main->menuBar()->actions().contains(menu->menuAction()));
    }
}

// "Paste" and "Clear grid" act on the grid their menu was opened on, the add-in's window open
// beside the input window or not; an input grid only while its tab is the current one.
TEST_F(ShellTest, PasteAndClearActOnTheGridTheirMenuWasOpenedOn)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    Input_Data& input = win<Input_Data>();
    platform::TabControl* tabs = input.InputTab;
    // The walk below visits tabs 0 to 5, so they are all enabled first.
    for (int t = 0; t <= 5; ++t)
        tabs->setTabEnabled(t, true);
    EXPECT_EQ(concPasteTarget(), QString()) << "no menu opened yet";
    DuctrelInput& addin = win<DuctrelInput>();
    const auto openMenuOn = [](QWidget* grid) { showPopupMenu(QStringLiteral("InsertConc"), QPoint(), grid); };
    // Each grid with the targets that paste and clear must name for it. The add-in's targets carry
    // the prefix "DuctrelInput.", which keeps its PasteConcInGrid apart from the input window's.
    const struct {
        int tab; // the grid's tab; -1: the add-in's grid
        QWidget* grid;
        const char* paste;
        const char* clear;
    } cases[] = {
        {2, input.ConcIrMSFlex, "PasteConcInGrid", "ClearConcInGrid"},
        {3, input.SolConIrMsflex, "PasteSolConcInGrid", "ClearSolConcInGrid"},
        {5, input.OptDataMSFlex, "PasteConcOptdata", "ClearConcOptdata"},
        {-1, addin.Molweightgrid, "DuctrelInput.PasteConcInGrid", "DuctrelInput.ClearConcGrid"},
    };
    // Two states of the add-in, four grids and six tabs give 48 combinations, so a target that
    // depends on the wrong window or tab shows up.
    for (const bool addinShown : {false, true}) {
        addin.setVisible(addinShown);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.paste << (addinShown ? ", add-in shown" : ""));
            for (int t = 0; t <= 5; ++t) {
                tabs->setCurrentIndex(t);
                openMenuOn(c.grid);
                // ConcIrMSFlex, with tab 2, acts at t = 2 only, add-in shown or not. The add-in's
                // grid, with tab -1, acts at all six tabs while its window is shown and at none
                // while it is hidden.
                const bool acts = c.tab == t || (c.tab < 0 && addinShown);
                EXPECT_EQ(concPasteTarget(), acts ? QString::fromUtf8(c.paste) : QString()) << "tab " << t;
                EXPECT_EQ(concClearTarget(), acts ? QString::fromUtf8(c.clear) : QString()) << "tab " << t;
                main->item(QStringLiteral("PasteConc"))->trigger(); // routes without a fault
            }
        }
    }
    // A menu of another grid, and one opened on no grid, act nowhere.
    openMenuOn(input.Chem_MX_Grid);
    EXPECT_EQ(concPasteTarget(), QString());
    openMenuOn(nullptr);
    EXPECT_EQ(concClearTarget(), QString());
    // Without an input window nothing is pasted.
    tabs->setCurrentIndex(5);
    // The menu is opened on a grid that would be a valid target on tab 5, and only then is the
    // window unloaded. The target must therefore come out empty although the last menu belonged to
    // a grid of that window.
    openMenuOn(input.OptDataMSFlex);
    unload<Input_Data>();
    EXPECT_EQ(concPasteTarget(), QString());
    main->item(QStringLiteral("ClearConcGrid"))->trigger();
    // Since win loads a window on first use, a command that reached for the input window
    // carelessly would bring it back; it must stay unloaded.
    EXPECT_FALSE(isLoaded<Input_Data>());
}

TEST_F(ShellTest, StatusBarPanelsAndPanelSevenOpensInformation)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // No false figures: nothing limits a calculation, and no time before the first one.
    EXPECT_EQ(main->panel(1)->text(), QStringLiteral("Maximum calculation time: none"));
    EXPECT_EQ(main->panel(1)->toolTip(), QString());
    EXPECT_EQ(main->panel(2)->text(), QStringLiteral("Elapsed calculation time:"));
    EXPECT_EQ(main->panel(3)->text(), QString());
    EXPECT_EQ(main->panel(4)->text(), QStringLiteral("sec"));
    EXPECT_EQ(main->panel(5)->text(), QString());

    // Panels other than the seventh must not open anything, here tried with a double click on one
    // and a single click on another.
    doubleClick(main->panel(6));
    click(main->panel(1));
    EXPECT_FALSE(isLoaded<Preferences>());

    doubleClick(main->panel(7));
    ASSERT_TRUE(isLoaded<Preferences>());
    EXPECT_TRUE(win<Preferences>().isVisible());
    EXPECT_EQ(win<Preferences>().SSTab1->currentIndex(), 0);
    // Without this the window would still be loaded, and the single click below would pass without
    // doing anything.
    unload<Preferences>();

    click(main->panel(7));
    ASSERT_TRUE(isLoaded<Preferences>());
    EXPECT_EQ(win<Preferences>().SSTab1->currentIndex(), 0);
}

TEST_F(ShellTest, PreferencesAndAboutOpenOnTheirTabs)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    main->item(QStringLiteral("MainPref"))->trigger();
    EXPECT_EQ(win<Preferences>().SSTab1->currentIndex(), 1);
    // Makes About load the window itself instead of finding it left open on tab 1.
    unload<Preferences>();
    main->item(QStringLiteral("Main_About"))->trigger();
    EXPECT_EQ(win<Preferences>().SSTab1->currentIndex(), 0);
}
