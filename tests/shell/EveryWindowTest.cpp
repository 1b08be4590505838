// Every window of the program opened as a user opens it, one after another in one session, and
// each checked the same way: shown at its documented size in a frame that holds it, inside the
// main window's visible area (or at its edge with the area scrolling to the rest), no caption
// cut or running into the title of its frame, and no two controls on top of each other
// beyond the overlaps its layout table itself makes (tests/support/CaptionCheck.h). Every list
// shows its current entry whole (tests/support/WholeText.h); every text box and list field that
// Tab reaches, given a text too wide for it, shows its start selected whole; every option button
// is a platform::OptionButton. The program runs from a folder whose path the help window must
// wrap, and the calculators are taken also in their states with the longest captions
// (tests/tutors/TutorStates.h). A new window gets a row in the table.
//
// For a look by eye: TERVIX_WINDOWS_PNG=<folder> saves a picture of each window there. Under
// a real X server (xvfb-run with QT_QPA_PLATFORM=xcb) the pictures are taken from the screen,
// frames and all.
#include "../results/EndToEndFixture.h"
#include "../tutors/TutorStates.h"
#include "CaptionCheck.h"
#include "GridMouse.h"
#include "WholeText.h"

#include "addin/AddinServices.h"
#include "charts/ChartEditor.h"
#include "charts/ChartsServices.h"
#include "conditions/SurfaceModelPicture.h"
#include "files/FilesServices.h"
#include "optimisation/OptInfo.h"
#include "optimisation/OptResult.h"
#include "platform/FieldText.h"
#include "platform/OptionButton.h"
#include "platform/Twips.h"
#include "results/ErrorMessages.h"
#include "results/SummedColumnDialogs.h"
#include "shell/HelpOnMx.h"
#include "shell/Preferences.h"
#include "shell/Welcome.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kAny = -1; // a size no layout table gives

// The six grids of the chemical matrix read as one table: each grid's left edge lies where
// the columns of the grid to its left end, over that grid's border and scroll bar.
std::vector<caption_check::AllowedOverlap> matrixGrids()
{
    static const char* const grids[] = {"Chem_MX_Grid",  "Chem_PQR_Grid", "Chem_Q1Q2_Grid",
                                        "Chem_Ion_Grid", "Chem_DHT_Grid", "Chem_Properties_Grid"};
    std::vector<caption_check::AllowedOverlap> joined;
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            joined.push_back({grids[a], grids[b], "the matrix grids are joined into one table"});
    return joined;
}

// The optimisation tab's grids: the point list reaches under the two data grids, and the
// settings view under the measured data, as the tab's table places them.
const std::vector<caption_check::AllowedOverlap> kOptimisationGrids = {
    {"MSFlexConcShow", "OptSpecMSFlex", "placed 285 twips into each other"},
    {"MSFlexConcShow", "OptDataMSFlex", "placed 285 twips into each other"},
    {"OptSpecMSFlex", "OptDataMSFlex", "the settings view reaches 270 twips over the data"},
};

// The input window: 9800 twips wide while the phase grid stands at 6400 or left of it, and at
// its minimum height of 9030.
constexpr int kInputWidth = 9800, kInputHeight = 9030;

// The chart editor's tabs, in the order of its strip and of the chart window's buttons.
const char* const kEditorTabs[] = {"chart-editor-print-save", "chart-editor-title-axes", "chart-editor-legends",
                                   "chart-editor-scaling",    "chart-editor-symbols",    "chart-editor-lines"};

// The two titration calculators as they open.
constexpr int kTitrationWidth = 10380, kTitrationHeight = 7725;

} // namespace

class EveryWindow : public EndToEndTest {
protected:
    void SetUp() override
    {
        // The program's own files (descriptions, model pictures, the README), as the build lays
        // them out, in a folder whose path the help window cannot show on one line.
        programSubfolder = QStringLiteral("Equilibrium calculations/programs/tervix-4.2.10/build-release");
        ASSERT_TRUE(QDir(programDir.path()).mkpath(programSubfolder));
        for (const QFileInfo& f : QDir(QStringLiteral(TERVIX_PROGRAMFILES)).entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), QDir(programFolder()).filePath(f.fileName()));
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
        pictures = QString::fromLocal8Bit(qgetenv("TERVIX_WINDOWS_PNG"));
    }
    void TearDown() override
    {
        for (void (*u)() : {&unload<DuctrelInput>, &unload<DuctrelInfo>, &unload<OptResult>, &unload<OptInfo>,
                            &unload<ModifyChart>, &unload<ResultChart>, &unload<UserData>, &unload<AcidBaseTutor>,
                            &unload<AcidBaseGasTutor>, &unload<BuffTutor>, &unload<DefColsToPlot>, &unload<Preferences>,
                            &unload<HelpOnMx>, &unload<ErrorMessages>, &unload<SumOfSpeciesFi>,
                            &unload<SumofSpeciesConc>, &unload<SurfModel>, &unload<PrintOptimsationResults>})
            u();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setFileDialogs(nullptr);
        EndToEndTest::TearDown();
    }

    // Lets the window system catch up: a real X server maps and sizes frames in its own time.
    static void settle()
    {
        QElapsedTimer t;
        t.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        while (t.elapsed() < (QGuiApplication::platformName() == QLatin1String("xcb") ? 250 : 0));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void trigger(const char* item)
    {
        QAction* a = main->item(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    // A left click on a control, as the mouse gives it.
    static void click(QWidget* w)
    {
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    // Saves a picture of the window for a look by eye, when asked for.
    void picture(const QString& name, QWidget* window)
    {
        if (pictures.isEmpty())
            return;
        QDir().mkpath(pictures);
        QWidget* framed = window->parentWidget() ? window->parentWidget() : window;
        QPixmap shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // What the screen shows, other windows on top included.
            const QRect r(framed->mapToGlobal(QPoint(0, 0)), framed->size());
            shot = QGuiApplication::primaryScreen()->grabWindow(0, r.x() - 8, r.y() - 8, r.width() + 16, r.height() + 16);
            QGuiApplication::primaryScreen()->grabWindow(0).save(pictures + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
        } else {
            shot = framed->grab();
        }
        EXPECT_TRUE(shot.save(pictures + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    }

    // The acetic-acid titration with log B of HAc fitted to measured log [H+], as the
    // optimisation tests type it, and a predominance diagram over H+ asked for.
    void typeFitProblem()
    {
        const int points = 11;
        typeAceticTitration(QStringLiteral("4.5"), QString::number(points));
        input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("4.5"));
        input->Optim_chk->setChecked(true);
        input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Optimise logB"));
        input->selectTab(5);
        settle();
        input->OptSpecVal->setCurrentIndex(1); // H+
        emit input->OptSpecVal->activated(1);
        input->OptOptionB[1]->click(); // log ([x]/M)
        for (int p = 1; p <= points; ++p)
            input->OptDataMSFlex->setTextMatrix(p, 1, QString::number(-2.9 - 0.4 * p));
    }

    // A surface on a new row of the matrix: the row made a component with a click on its mark,
    // then "Surf.Comp." picked from its phase list.
    void typeSurface()
    {
        const int row = 7;
        input->Chem_MX_Grid->setTextMatrix(row, 1, QStringLiteral("SOH"));
        input->Chem_MX_Grid->moveTo(row, 1);
        input->Chem_MX_Grid->moveTo(row, 3);
        input->Chem_Properties_Grid->moveTo(row, 0);
        const int i = input->GridCombo1->findText(QStringLiteral("Surf.Comp."), Qt::MatchExactly);
        ASSERT_GE(i, 0) << "the phase list offers no surface";
        input->GridCombo1->setCurrentIndex(i);
        input->GridCombo1_Click();
    }

    platform::ScriptedFileDialogs dialogs;
    QString pictures;
    std::unique_ptr<Welcome> splash;
};

// Whether a control stands in the window itself, not in another window framed inside it.
bool ownControl(const QWidget* control, const QWidget* window)
{
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w == window)
            return true;
        if (qobject_cast<const QMdiSubWindow*>(w))
            return false;
    }
    return false;
}

// A text box or list field taken with Tab shows the start of a text too wide for it, selected
// whole; a description of what it shows otherwise, or nothing. The text is put in with the
// box's signals held, so that no handler of the window runs on it, and the box's own text is
// put back before the focus moves on.
std::optional<std::string> focusedStartFault(QLineEdit* field)
{
    auto* list = qobject_cast<QComboBox*>(field->parentWidget());
    QWidget* taker = list ? static_cast<QWidget*>(list) : field;
    const std::string name = taker->objectName().toStdString();
    if (!(taker->focusPolicy() & Qt::TabFocus))
        return std::nullopt; // Tab never reaches it
    QString wide = QStringLiteral("-7.");
    const int room = platform::lineEditContents(field).width();
    while (field->fontMetrics().horizontalAdvance(wide) < 2 * room + 20)
        wide += QStringLiteral("2345678901");
    const QString before = field->text();
    const auto put = [&](const QString& text) {
        const QSignalBlocker quietField(field);
        const QSignalBlocker quietList(list);
        field->setText(text);
    };
    put(wide);
    // A list's closed popup may still stand as the active window until events are processed.
    QApplication::processEvents();
    QApplication::setActiveWindow(field->window());
    // Arriving by Tab: from elsewhere (a page shown gives its first control the keys already).
    if (taker->hasFocus() || field->hasFocus())
        QApplication::focusWidget()->clearFocus();
    taker->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    std::optional<std::string> fault;
    if (!field->hasFocus())
        fault = name + " takes no focus";
    else if (field->selectedText() != field->text()) // a window's own handler may load the box afresh
        fault = name + " taken with Tab selects \"" + field->selectedText().toStdString() + "\", not its whole text";
    else
        fault = whole_text::focusedFieldShowsNotItsStart(field);
    put(before);
    return fault;
}

// The rows of the table: how the user opens the window, the window, its documented size in
// twips, the overlaps its layout table makes, and whether it has a fixed border. To add a
// window, add a row: open it as the user does in `open` (the rows run in order, in one session,
// so a row may rely on what the rows before it opened) and return the window in `window`.
struct WindowRow {
    const char* name; // the picture's name
    std::function<void()> open;
    std::function<QWidget*()> window;
    int widthTwips, heightTwips;
    std::vector<caption_check::AllowedOverlap> allowed;
    bool fixedBorder = false; // its frame can be neither resized nor maximised
    int titleButtons = -1;    // those its title bar shows; unless given: a close box only with
                              // a fixed border, else all three
};

constexpr bool kFixed = true;
enum TitleButton { kMinimise = 1, kMaximise = 2, kClose = 4 };

// The buttons a child window's frame shows on its title bar, as its style lays them out.
int titleButtons(QMdiSubWindow* frame)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    int shown = 0;
    for (auto [control, button] : {std::pair{QStyle::SC_TitleBarMinButton, kMinimise},
                                   {QStyle::SC_TitleBarMaxButton, kMaximise}, {QStyle::SC_TitleBarCloseButton, kClose}})
        if (frame->style()->subControlRect(QStyle::CC_TitleBar, &option, control, frame).isValid())
            shown |= button;
    return shown;
}

// What a child window's frame offers the user for changing its size: "Size" or "Maximize" in
// its menu (from its icon or a right-click on its title), and a resize cursor over its edges
// and corners, the pointer brought over each in turn.
std::vector<std::string> resizingOffered(QMdiSubWindow* frame)
{
    std::vector<std::string> offered;
    if (const QMenu* menu = frame->systemMenu())
        for (const QAction* item : menu->actions()) {
            const QString text = QString(item->text()).remove(u'&');
            if (item->isVisible() && item->isEnabled() && (text == "Size" || text == "Maximize"))
                offered.push_back('"' + text.toStdString() + "\" in its menu");
        }
    const qreal right = frame->width() - 2, bottom = frame->height() - 2, middleX = frame->width() / 2.0,
                middleY = frame->height() / 2.0;
    const struct {
        const char* name;
        QPointF at;
    } places[] = {{"its left edge", {1, middleY}},        {"its right edge", {right, middleY}},
                  {"its top edge", {middleX, 1}},         {"its bottom edge", {middleX, bottom}},
                  {"its top left corner", {1, 1}},        {"its top right corner", {right, 1}},
                  {"its bottom left corner", {1, bottom}}, {"its bottom right corner", {right, bottom}}};
    const auto pointAt = [frame](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, frame->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        deliverFromWindowSystem(frame, move);
    };
    for (const auto& place : places) {
        pointAt(place.at);
        const Qt::CursorShape shape = frame->cursor().shape();
        if (shape == Qt::SizeVerCursor || shape == Qt::SizeHorCursor || shape == Qt::SizeBDiagCursor
            || shape == Qt::SizeFDiagCursor || shape == Qt::SizeAllCursor)
            offered.push_back(std::string("a resize cursor over ") + place.name);
    }
    pointAt({middleX, middleY});
    return offered;
}

TEST_F(EveryWindow, EveryWindowIsWholeAtItsSizeAndInsideTheMainWindow)
{
    const auto editorRow = [](int tab) {
        return WindowRow{kEditorTabs[tab], [tab] { win<ResultChart>().cmdChart[std::size_t(tab)]->click(); },
                         []() -> QWidget* { return &win<ModifyChart>(); }, 5235, 4245, {}, kFixed};
    };
    const std::vector<WindowRow> rows = {
        // Shown maximised: its size is the screen's.
        {"main-window", [] {}, [this]() -> QWidget* { return main.get(); }, kAny, kAny, {}},
        {"splash",
         [this] {
             splash = std::make_unique<Welcome>();
             splash->lblVersion->setText(QStringLiteral("Version: ") + TervixVersion);
             splash->show();
         },
         [this]() -> QWidget* { return splash.get(); }, 7380, 4185, {}},
        {"input-tab0",
         [this] {
             splash.reset();
             // A new matrix, as the user sees it.
             trigger("Main_New_ChemMx");
             input->selectTab(0);
         },
         [this]() -> QWidget* { return input; }, kInputWidth, kInputHeight, matrixGrids()},
        {"input-tab1",
         [this] {
             // The name editor goes to an empty row, or the run's commit of pending edits would
             // write its empty text over the first name typed below.
             input->Chem_MX_Grid->moveTo(30, 1);
             input->selectTab(1);
         },
         [this]() -> QWidget* { return input; }, kInputWidth, kInputHeight, {}},
        {"input-tab5",
         [this] {
             typeFitProblem();
             input->selectTab(5);
         },
         [this]() -> QWidget* { return input; }, kInputWidth, kInputHeight, kOptimisationGrids},
        {"input-tab2", [this] { input->selectTab(2); }, [this]() -> QWidget* { return input; }, kInputWidth,
         kInputHeight, {}},
        {"input-tab4", [this] { input->selectTab(4); }, [this]() -> QWidget* { return input; }, kInputWidth,
         kInputHeight, {}},
        {"results",
         [this] {
             pressF9();
             // Two columns to plot later: log [H+] and [Ac-] (mM).
             define(1, 1, 2);
             define(2, 2, 0);
         },
         []() -> QWidget* { return &win<UserCalcRes>(); }, 15000, 11000, {}, false, kMinimise | kClose},
        // Its load makes it 9105 wide and its resize holds it at 9630 with the frame, 9240 inside.
        {"optimisation-results", [] { win<OptResult>().showAndFocus(); },
         []() -> QWidget* { return &win<OptResult>(); }, 9105, 9240,
         {{"DXChart", "DXPlotCombo", "the column choice stands on the chart"}}},
        {"print-optimisation", [this] { trigger("PrintOptRes"); },
         []() -> QWidget* { return &win<PrintOptimsationResults>(); }, 2715, 2235, {}, kFixed},
        {"optimisation-information", [this] { trigger("Main_OptInfoCodes"); },
         []() -> QWidget* { return &win<OptInfo>(); }, 5490, 7605, {}, kFixed},
        // No layout table gives the preferences' size.
        {"preferences-optimisation", [] { win<OptInfo>().OptimOption->click(); },
         []() -> QWidget* { return &win<Preferences>(); }, kAny, kAny, {}, kFixed},
        {"preferences-information", [this] { trigger("Main_About"); },
         []() -> QWidget* { return &win<Preferences>(); }, kAny, kAny, {}, kFixed},
        {"preferences-location", [this] { trigger("MainPref"); },
         []() -> QWidget* { return &win<Preferences>(); }, kAny, kAny, {}, kFixed},
        {"summed-fi",
         [this] {
             win<Preferences>().PrefCancel->click();
             UserCalcRes& r = win<UserCalcRes>();
             r.showAndFocus();
             r.SpecVal->setCurrentIndex(1); // H+, a component
             r.SpecVal_Click();
             trigger("FiSumSpec");
         },
         []() -> QWidget* { return &win<SumOfSpeciesFi>(); }, 6255, 3120, {}, kFixed},
        {"summed-concentration", [this] { trigger("ConcSumSpec"); },
         []() -> QWidget* { return &win<SumofSpeciesConc>(); }, 6210, 2745, {}, kFixed},
        {"plot-columns", [this] { trigger("Main_PlotCalcData"); },
         []() -> QWidget* { return &win<DefColsToPlot>(); }, 5715, 7560, {}, kFixed},
        {"user-chart", [] { win<DefColsToPlot>().PlotOK->click(); },
         []() -> QWidget* { return &win<ResultChart>(); }, 9225, 5940, {}, kFixed, kMinimise | kClose},
        // The chart editor on each of its tabs, as the chart window's buttons show them.
        editorRow(0), editorRow(1), editorRow(2), editorRow(3), editorRow(4), editorRow(5),
        {"measured-data",
         [] {
             win<ModifyChart>().hide();
             win<ResultChart>().cmdChart[6]->click();
         },
         []() -> QWidget* { return &win<UserData>(); }, 2985, 5880, {}, kFixed},
        {"predominance-chart",
         [this] {
             unload<UserData>();
             trigger("Main_New_ChemMx");
             input->Chem_MX_Grid->moveTo(30, 1);
             typeDiproticAcidDiagram();
             pressF9();
             trigger("Main_DominanseDiag");
         },
         []() -> QWidget* { return &win<ResultChart>(); }, 9225, 5940, {}, kFixed, kMinimise | kClose},
        {"help", [this] { trigger("Hlp_HowToStart"); }, []() -> QWidget* { return &win<HelpOnMx>(); }, 6990,
         1245, {}, kFixed},
        {"error-messages", [this] { trigger("Main_ErrMess"); },
         []() -> QWidget* { return &win<ErrorMessages>(); }, 4665, 5040, {}, kFixed},
        // The calculators as the Tutorials menu opens them, and in the states with their
        // longest captions. Before the add-in, which greys the menus while it is shown.
        {"acid-base-calculator", [this] { trigger("AcidBaseTutorMenu"); },
         []() -> QWidget* { return &win<AcidBaseTutor>(); }, kTitrationWidth, kTitrationHeight, {}},
        {"acid-base-calculator-everything-shown",
         [] { tutor_states::titrationWithEverythingShown(win<AcidBaseTutor>()); },
         []() -> QWidget* { return &win<AcidBaseTutor>(); }, kTitrationWidth, kTitrationHeight, {}},
        {"gas-calculator",
         [this] {
             unload<AcidBaseTutor>();
             trigger("AcidBaseGasTutorMenu");
         },
         []() -> QWidget* { return &win<AcidBaseGasTutor>(); }, kTitrationWidth, kTitrationHeight, {}},
        {"gas-calculator-everything-shown",
         [] { tutor_states::titrationWithEverythingShown(win<AcidBaseGasTutor>()); },
         []() -> QWidget* { return &win<AcidBaseGasTutor>(); }, kTitrationWidth, kTitrationHeight, {}},
        {"buffer-calculator",
         [this] {
             unload<AcidBaseGasTutor>();
             trigger("BufferTutorMenu");
         },
         []() -> QWidget* { return &win<BuffTutor>(); }, 10380, 6750, {}},
        {"buffer-calculator-everything-shown", [] { tutor_states::bufferWithEverythingShown(win<BuffTutor>()); },
         []() -> QWidget* { return &win<BuffTutor>(); }, 10380, 6750, {}},
        {"addin",
         [this] {
             unload<BuffTutor>();
             dialogs.answers.enqueue(locationDir.filePath(QStringLiteral("addin.cti")));
             trigger("Main_Addins_Ductrel");
         },
         []() -> QWidget* { return &win<DuctrelInput>(); }, 4665, 6210,
         {{"Molweightgrid", "MolText", "the grid's floating editor stands over its current cell"}}, kFixed},
        {"addin-information", [] { win<DuctrelInput>().DuktInput_Info->click(); },
         []() -> QWidget* { return &win<DuctrelInfo>(); }, 4680, 1905, {}, kFixed},
        {"user-comments",
         [this] {
             win<DuctrelInput>().DuktInput_cancel->click();
             settle();
             input->showAndFocus();
             input->selectTab(0);
             input->AboutChMx->click();
         },
         // Left through its two buttons only.
         []() -> QWidget* { return &win<AboutChemicalMx>(); }, 4680, 3195, {}, kFixed, 0},
        {"input-tab3",
         [this] {
             win<AboutChemicalMx>().AboutChMxOK->click();
             input->showAndFocus();
             typeSurface();
             input->selectTab(1);
             input->selectTab(3);
         },
         // Wider: the plane-charge grid pushes the phase grid right.
         [this]() -> QWidget* { return input; }, kAny, kInputHeight, matrixGrids()},
        {"surface-model-picture", [this] { click(input->Label2[1]); },
         []() -> QWidget* { return &win<SurfModel>(); }, 4110, 3345, {}, kFixed},
    };

    int fieldsChecked = 0;
    for (const WindowRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        settle();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QStringLiteral(" | ")).toStdString();
        QWidget* window = row.window();
        ASSERT_NE(window, nullptr);
        const QSize documented(row.widthTwips == kAny ? -1 : platform::twipsToPixelsX(row.widthTwips),
                               row.heightTwips == kAny ? -1 : platform::twipsToPixelsY(row.heightTwips));
        for (const std::string& fault : caption_check::windowFaults(window, documented))
            ADD_FAILURE() << fault;
        for (const std::string& fault : caption_check::layoutFaults(window, row.allowed))
            ADD_FAILURE() << fault;
        // Every list shows its entry whole, and opens at least as wide as its longest entry.
        for (QComboBox* list : window->findChildren<QComboBox*>())
            if (list->isVisible()) {
                if (const std::optional<std::string> cut = whole_text::comboTextCut(list))
                    ADD_FAILURE() << *cut;
                if (const std::optional<std::string> narrow = whole_text::listNarrowerThanEntries(list))
                    ADD_FAILURE() << *narrow;
            }
        // Every box and list field that takes the focus shows the start of its text while it
        // holds it.
        int fields = 0;
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            if (ownControl(field, window) && field->isVisible() && field->isEnabled() && !field->isReadOnly()
                && field->echoMode() == QLineEdit::Normal) {
                if (const std::optional<std::string> fault = focusedStartFault(field))
                    ADD_FAILURE() << *fault;
                ++fields;
            }
        fieldsChecked += fields;
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QStringLiteral(" | ")).toStdString();
        // Every option button is the program's, whose group takes the keys as on the desktop.
        for (QRadioButton* option : window->findChildren<QRadioButton*>())
            EXPECT_TRUE(qobject_cast<platform::OptionButton*>(option)) << option->objectName().toStdString();
        picture(QString::fromLatin1(row.name), window);
        if (auto* child = dynamic_cast<ChildWindow*>(window); child && child->frame()) {
            const int wanted = row.titleButtons >= 0 ? row.titleButtons
                               : row.fixedBorder     ? int(kClose)
                                                     : kMinimise | kMaximise | kClose;
            EXPECT_EQ(titleButtons(child->frame()), wanted) << "title-bar buttons (1 minimise, 2 maximise, 4 close)";
        }
        // A fixed border offers no resizing, neither in the frame's menu nor by its cursor; any
        // other border offers it in both.
        if (auto* child = dynamic_cast<ChildWindow*>(window); child && child->frame()) {
            const std::vector<std::string> offered = resizingOffered(child->frame());
            if (row.fixedBorder)
                for (const std::string& offer : offered)
                    ADD_FAILURE() << "a fixed border offers " << offer;
            else
                for (const std::string offer : {"\"Size\" in its menu", "a resize cursor over its bottom right corner"})
                    EXPECT_NE(std::find(offered.begin(), offered.end(), offer), offered.end())
                        << "a border the user may resize does not offer " << offer;
        }
        // A fixed border: a drag on the frame's corner and a double-click on its title leave
        // the frame at its size.
        if (row.fixedBorder) {
            auto* child = dynamic_cast<ChildWindow*>(window);
            QMdiSubWindow* frame = child ? child->frame() : nullptr;
            ASSERT_NE(frame, nullptr);
            const QSize before = frame->size();
            dragFrameCorner(frame, QPoint(90, 60));
            EXPECT_EQ(frame->size(), before) << "after a drag on its corner";
            doubleClickTitleBar(frame);
            EXPECT_FALSE(frame->isMaximized());
            EXPECT_EQ(frame->size(), before) << "after a double-click on its title";
            EXPECT_EQ(window->size(), before.shrunkBy(frame->contentsMargins()));
        }
    }
    EXPECT_GE(fieldsChecked, 40);
}
