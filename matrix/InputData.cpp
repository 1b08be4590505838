// The input window's shell: loading, unloading, resizing, the six tabs and what a
// change of tab commits and lays out again.
#include "matrix/InputData.h"

#include "calc/SolverBridge.h"
#include "core/ErrorHandling.h"
#include "core/Keyboard.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "files/FilesServices.h"
#include "matrix/MatrixLayout.h"
#include "optimisation/OptimisationServices.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/Printer.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ResultsServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

using platform::FlexGrid;

namespace {

// Runs a function whenever the watched widget moves or changes size.
class GeometryWatch : public QObject {
public:
    GeometryWatch(QWidget* watched, std::function<void()> changed)
        : QObject(watched), m_changed(std::move(changed))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

Input_Data::Input_Data()
    : ChildWindow(QStringLiteral("Input_Data"), QStringLiteral("Input for Tervix Calculation"))
{
    InputTab = new platform::TabControl(this);
    InputTab->setObjectName(QStringLiteral("InputTab"));
    // Two rows of three tabs: the six captions do not fit one row.
    InputTab->setTabsPerRow(3);
    InputTab->setTabHeightTwips(matrix::kTabRowHeight);
    static const char* const captions[6] = {"Chemical &Matrix", " Variation for Each Compo&nent",
                                            "Input data: Each com&ponent", "&Input data: Surfaces",
                                            "Ionic Media, Donnan and &Temperature", "&Optimisation: Input data"};
    for (int t = 0; t < 6; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("InputTab_Page%1").arg(t));
        InputTab->addTab(page, QString::fromUtf8(captions[t]));
    }
    placeTwips(InputTab, matrix::kTabLeft, matrix::kTabTop, 9721, 8265);
    // Controls on a page are placed by their position on the tab control; where the page
    // starts (below the strip, inside the frame) is read from the page, and read again
    // whenever the tab control lays its pages out.
    new GeometryWatch(InputTab->widget(0), [this] { placePageControls(); });

    buildMatrixTab(InputTab->widget(0));
    buildConditionTabs();
    connectMatrixGrids();

    QObject::connect(InputTab, &platform::TabControl::currentChanged, this, [this](int tab) {
        const int previous = m_lastTab;
        m_lastTab = tab;
        InputTab_Click(previous);
    });
    // A click on the tab already shown runs the change handler as well.
    QObject::connect(InputTab, &platform::TabControl::tabBarClicked, this, [this](int tab) {
        if (tab >= 0 && tab == InputTab->currentIndex())
            InputTab_Click(tab);
    });

    // An edit pending when the focus leaves the window is written into its cell.
    // One matrix editor at a time: one left for another control of the window is written back
    // and hidden.
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now))) {
            commitOpenEditors();
            return;
        }
        const bool editorLeft = old && old != now && (old == GridText1 || old == GridText2 || old == GridText3
                                                      || old == GridText4 || old == GridText5);
        if (!editorLeft || !isOpen(old) || m_closingEditors
            || platform::CellEditor::of(static_cast<QLineEdit*>(old))->isOpening())
            return;
        // A list's own text field stands for its list, which stays.
        const QWidget* keep = now;
        for (QWidget* list : {static_cast<QWidget*>(GridCombo1), static_cast<QWidget*>(GridCombo2)})
            if (now == list || list->isAncestorOf(now))
                keep = list;
        stopAtEdge([&] { runIgnoringErrors([&] { commitAndCloseEditors(keep); }); });
    });

    resize(platform::twipsToPixelsX(matrix::kDesignWindowWidth), platform::twipsToPixelsY(matrix::kDesignWindowHeight));
}

Input_Data::~Input_Data()
{
    // The editors go before the window's last breath: no focus change may reach them then.
    QObject::disconnect(m_focusWatch);
    for (QLineEdit* e : {GridText1, GridText2, GridText3, GridText4, GridText5})
        e->removeEventFilter(this);
}

// ---------------------------------------------------------------------------
// Load and unload

void Input_Data::Form_Load()
{
    runWithHandler(QStringLiteral("-(In57)"), [&] {
        if (QMdiSubWindow* f = frame())
            f->move(platform::twipsToPixelsX(matrix::kDesignWindowLeft), platform::twipsToPixelsY(matrix::kDesignWindowTop));
        setWindowSizeTwips(matrix::kDesignWindowWidth, matrix::kDesignWindowHeight);
        // The optional grids follow the window's own option boxes, all unticked at load.
        ShowQ1Q2 = FalseFlag;
        ShowIon = FalseFlag;
        ShowDHT = FalseFlag;
        IonGridChanged = FalseFlag;
        Design_Chem_Mx();
        Default_OptData();
        selectTab(0);
        for (int t = 2; t <= 5; ++t)
            InputTab->setTabEnabled(t, false);
        // A missing description shows an empty box.
        for (platform::RichTextBox* box : {Descriptions, SurfRef_rtf}) {
            box->loadFile(AppFolder + (box == Descriptions ? QStringLiteral("/Descr.rtf") : QStringLiteral("/ytmod.rtf")));
            box->moveCursor(QTextCursor::Start); // shown from its beginning
        }
    });
}

void Input_Data::Form_Unload()
{
    runWithHandler(QStringLiteral("-(In58)"), [&] {
        setMenuItemsEnabled({"Main_Win_ChemMx", "PrintChemMx", "PrintInput", "CloseChemMx", "Main_Save_Calcul_cti",
                             "Main_SaveAs_Calculation_cti", "Calc_Eq"},
                            false);
        unload<UserCalcRes>();
        if (Optim_chk->isChecked())
            unload<OptResult>();
    });
}

// ---------------------------------------------------------------------------
// Geometry in twips

QPoint Input_Data::pageOffset(const QWidget* parent) const
{
    if (!InputTab || !parent || InputTab->indexOf(const_cast<QWidget*>(parent)) < 0)
        return {};
    return parent->mapTo(InputTab, QPoint(0, 0));
}

void Input_Data::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    m_twips[w] = {left, top, width, height};
    const QPoint offset = pageOffset(w->parentWidget());
    w->setGeometry(platform::twipsToPixelsX(left) - offset.x(), platform::twipsToPixelsY(top) - offset.y(),
                   platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}

void Input_Data::placePageControls()
{
    for (const auto& [w, r] : m_twips) {
        if (w->parentWidget() == this || !InputTab || InputTab->indexOf(w->parentWidget()) < 0)
            continue;
        const QPoint offset = pageOffset(w->parentWidget());
        const QPoint at(platform::twipsToPixelsX(r.left) - offset.x(), platform::twipsToPixelsY(r.top) - offset.y());
        if (w->pos() != at)
            const_cast<QWidget*>(w)->move(at);
    }
}

void Input_Data::setLeftTwips(QWidget* w, int left)
{
    TwipRect r = m_twips[w];
    placeTwips(w, left, r.top, r.width, r.height);
}

void Input_Data::setWidthTwips(QWidget* w, int width)
{
    TwipRect r = m_twips[w];
    placeTwips(w, r.left, r.top, width, r.height);
}

void Input_Data::setHeightTwips(QWidget* w, int height)
{
    TwipRect r = m_twips[w];
    placeTwips(w, r.left, r.top, r.width, height);
}

int Input_Data::leftTwips(const QWidget* w) const
{
    auto it = m_twips.find(w);
    return it == m_twips.end() ? int(platform::pixelsToTwipsX(w->x())) : it->second.left;
}

int Input_Data::widthTwips(const QWidget* w) const
{
    auto it = m_twips.find(w);
    return it == m_twips.end() ? int(platform::pixelsToTwipsX(w->width())) : it->second.width;
}

int Input_Data::heightTwips(const QWidget* w) const
{
    auto it = m_twips.find(w);
    return it == m_twips.end() ? int(platform::pixelsToTwipsY(w->height())) : it->second.height;
}

int Input_Data::windowWidthTwips() const
{
    return qRound(platform::pixelsToTwipsX(width()));
}

int Input_Data::windowHeightTwips() const
{
    return qRound(platform::pixelsToTwipsY(height()));
}

void Input_Data::setWindowSizeTwips(int w, int h)
{
    setSizeTwips(w, h);
}

// ---------------------------------------------------------------------------
// Resize rule

void Input_Data::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    applyResizeRule();
}

void Input_Data::applyResizeRule()
{
    if (!Chem_Properties_Grid)
        return;
    runIgnoringErrors([&] {
        const int L = leftTwips(Chem_Properties_Grid);
        const int minWidth = matrix::minimumWindowWidth(L);
        // Compared in pixels: a twip width does not always convert back to itself.
        if (width() < platform::twipsToPixelsX(minWidth))
            setWindowSizeTwips(minWidth, windowHeightTwips());
        const int w = std::max(windowWidthTwips(), minWidth);
        setWidthTwips(OptSpecMSFlex, w - 5210);
        setWidthTwips(OptDataMSFlex, w - 5210);
        setWidthTwips(InputTab, w - matrix::kTabMarginWidth);
        int h = windowHeightTwips();
        if (height() >= platform::twipsToPixelsY(matrix::kMinWindowHeight)) {
            setHeightTwips(InputTab, h - matrix::kTabMarginHeight);
        } else {
            setWindowSizeTwips(w, matrix::kMinWindowHeight);
            h = matrix::kMinWindowHeight;
            setHeightTwips(InputTab, matrix::kMinWindowHeight - matrix::kTabMarginHeight);
        }
        setHeightTwips(MSFlexConcShow, h - 4440);
        setHeightTwips(OptDataMSFlex, h - 4680);
        fitPointListToData();
        // Hidden for a moment (its frame maximised or restored), the data grid takes its new
        // size, and with it its scroll bars, only when shown again: the list follows it then.
        if (!OptDataMSFlex->isVisible())
            QTimer::singleShot(0, this, [this] { fitPointListToData(); });
    });
}

// ---------------------------------------------------------------------------
// Tabs

int Input_Data::currentTab() const
{
    return InputTab->currentIndex();
}

void Input_Data::selectTab(int tab)
{
    if (InputTab->currentIndex() == tab)
        InputTab_Click(tab);
    else
        InputTab->setCurrentIndex(tab);
}

void Input_Data::InputTab_Click(int previousTab)
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In41)"), [&] {
        const int T = InputTab->currentIndex();
        // Commit what the tabs being left hold; a click on the tab shown commits its data
        // editors too, before the tab is laid out again.
        const bool again = previousTab == T;
        if (T != 0)
            Chem_Properties_Grid_Scroll();
        if (T != 2 || again) {
            ConcMSFlex_LeaveCell();
            ConcIrMSFlex_LeaveCell();
        }
        if (T != 5 || again)
            commitOptDataEditor();
        if (T != 3 || again) {
            SolConMsflex_LeaveCell();
            SolConIrMsflex_LeaveCell();
            ElekMSFlex_LeaveCell();
        }
        // Lay out the tab entered.
        switch (T) {
        case 0:
            Insert_Comp_Name();
            Chem_Properties_Grid_Scroll();
            if (IonGridChanged == TrueFlag)
                Visible_Grids();
            break;
        case 1:
            VarComp();
            CompClick();
            InputTab->setTabEnabled(2, true);
            if (NoSurf > 0)
                InputTab->setTabEnabled(3, true);
            break;
        case 2:
            Nivå10();
            Nivå12();
            UppdFinalValue();
            break;
        case 3:
            Nivå10();
            Nivå12B();
            break;
        case 4:
            if (previousTab == 4)
                return;
            IonInput();
            break;
        case 5:
            if (previousTab == 5)
                return;
            PrepairOptTab();
            break;
        default:
            break;
        }
        TabStopOnOff();
    });
}

void Input_Data::TabStopOnOff()
{
    runWithHandler(QStringLiteral("-(In110)"), [&] {
        const bool on = InputTab->currentIndex() != 0;
        for (int i = 0; i < 5; ++i) {
            SFrame1[i]->setEnabled(on);
            YtModFrame[i]->setEnabled(on);
        }
        Frame1->setEnabled(on);
        for (QWidget* box : {static_cast<QWidget*>(V0), static_cast<QWidget*>(Vt), static_cast<QWidget*>(NoPoints),
                             static_cast<QWidget*>(NoGroups), static_cast<QWidget*>(VtIrreg)})
            box->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        for (QGroupBox* f : {DonnanFrame, Frame3, Frame4, Frame5, Frame6, Frame7})
            f->setEnabled(on);
        for (QGroupBox* f : Frame2)
            f->setEnabled(on);
    });
}

void Input_Data::EnabledTabs()
{
    runWithHandler(QStringLiteral("-(In112)"), [&] {
        InputTab->setTabEnabled(4, Ionstr_Chk->isChecked() || Donnan_Chk->isChecked() || TempDep_Chk->isChecked());
    });
}

void Input_Data::Insert_Comp_Name()
{
    Chem_MX_Grid_LeaveCell();
    Chem_PQR_Grid_LeaveCell();
    runIgnoringErrors([&] {
        for (int c = 0; c < NoComp; ++c)
            Chem_PQR_Grid->setTextMatrix(1, c, QString());
        int headings = 0;
        for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow && headings < NoComp; ++r) {
            if (Chem_MX_Grid->textMatrix(r, 3) != QLatin1String("C"))
                continue;
            for (int c = 0; c < NoComp; ++c) {
                const QString coefficient = Chem_PQR_Grid->textMatrix(r, c);
                if (!coefficient.isEmpty() && coefficient != QLatin1String("0")) {
                    // The first three letters, marked as cut where the name goes on: "CO3-2"
                    // must not head its column as "CO3", another species. The screen shows the
                    // three letters whole and the mark where it fits too (the grid's heading row
                    // shows its starts whole); a printout, the whole text.
                    const QString name = Chem_MX_Grid->textMatrix(r, 1);
                    Chem_PQR_Grid->setTextMatrix(1, c, name.size() > 3 ? name.left(3) + QChar(0x2026) : name);
                    ++headings;
                    break;
                }
            }
        }
        fitCoefficientColumns();
    });
}

// ---------------------------------------------------------------------------
// Buttons

namespace {
void startCalculation()
{
    runMenuCommand(QStringLiteral("Calc_Eq"));
}
} // namespace

void Input_Data::CalcEq1_Click()
{
    runWithHandler(QStringLiteral("-(In14)"), [&] {
        commitOpenEditors();
        startCalculation();
    });
}

void Input_Data::CalcEq2_Click()
{
    runWithHandler(QStringLiteral("-(In15)"), [&] {
        commitOpenEditors();
        startCalculation();
    });
}

void Input_Data::CalcEq3_Click()
{
    runWithHandler(QStringLiteral("-(In16)"), [&] {
        commitOpenEditors();
        startCalculation();
    });
}

void Input_Data::commitOpenEditors()
{
    Chem_MX_Grid_LeaveCell();
    Chem_PQR_Grid_LeaveCell();
    Chem_Q1Q2_Grid_LeaveCell();
    Chem_Ion_Grid_LeaveCell();
    Chem_DHT_Grid_LeaveCell();
}

void Input_Data::AboutChMx_Click()
{
    runWithHandler(QStringLiteral("-(In14)"), [&] { win<AboutChemicalMx>().show(); });
}

// ---------------------------------------------------------------------------
// A new problem

void Input_Data::Default_Input_Data()
{
    runWithHandler(QStringLiteral("-(In1)"), [&] {
        NoComp = 3;
        NoSurf = 0;
        NoSpecies = 0;
        NoSolids = 0;
        UseDonnan = FalseFlag;
        VolAdditions = FalseFlag;
        UseIonStr = FalseFlag;
        // Valid results on show are hidden; the results window stays loaded.
        if (CalcResValid == TrueFlag && ResWinOpen == TrueFlag && isLoaded<UserCalcRes>())
            win<UserCalcRes>().hide();
        CalcResValid = FalseFlag;
        // The solver's last answers belong to the last problem: a results window loaded for
        // this one before it is calculated shows none of them.
        forgetSolverOutput();
        // Where the keyboard was belongs to the last problem.
        keyboard::forget(*this);
        // So do the names the user gave its printouts: each printout of this one proposes
        // its own title again, in the folder last printed to.
        platform::printer().forgetGivenNames();
        m_listLeft = ListLeft();
        GridUpdating = TrueFlag;
        hide();

        // The option boxes; a box that was ticked runs its handler.
        ShowQ1Q2 = FalseFlag;
        Ionstr_Chk->setChecked(false);
        ShowIon = FalseFlag;
        Donnan_Chk->setChecked(false);
        Temperature_chk->setChecked(false);
        TempDep_Chk->setChecked(false);
        ShowDHT = FalseFlag;
        Optim_chk->setChecked(false);
        // The last fit belongs to the last problem: its "Move" cells would write into this one.
        unload<OptResult>();
        selectTab(0);
        for (int t = 2; t <= 4; ++t)
            InputTab->setTabEnabled(t, false);

        // The matrix: three components with identity coefficients and no description.
        Design_Chem_Mx();
        if (AboutChemicalMx* about = isLoaded<AboutChemicalMx>() ? &win<AboutChemicalMx>() : nullptr)
            about->TextBoxAboutChMx->clear();
        for (int r = 2; r <= 4; ++r)
            for (int c = 0; c <= 2; ++c)
                Chem_PQR_Grid->setTextMatrix(r, c, r - 2 == c ? QStringLiteral("1") : QStringLiteral("0"));

        // Tabs 1 and 2 (variation kinds, predominance options, concentration grids, volume
        // and point boxes) are reset here, by the conditions tabs' own reset.
        Default_Conditions_Tab12();

        // Tabs 3 and 4: surface grids and models, ionic medium, Donnan choices, temperature.
        Default_Conditions_Tab34();
        IonModOption_Click(5);

        // Tab 5: the optimisation data.
        for (FlexGrid* g : {OptSpecMSFlex, OptDataMSFlex, MSFlexConcShow})
            g->clear();
        Default_OptData();
        GridUpdating = FalseFlag;
    });
}

