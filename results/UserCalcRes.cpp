/*
 * Runs the results window: a grid in which each column shows one quantity over the calculated
 * points, chosen by a species entry, a content option and, for some contents, a sub-choice list. A
 * choice is stored in ColDef and then fills its column. Moving between columns only shows the
 * stored definitions, while a new calculation replays them through the same handlers. Setting a
 * control by code can run those handlers too, so the shared flags LoadingColDef, GridUpdating and
 * LayoutRunning hold them back. Loading has to size the grid and fill the lists before definitions
 * are applied, because these store list positions.
 */
#include "results/UserCalcResColumns.h"

#include "core/ErrorHandling.h"
#include "calc/InputAccess.h"
#include "core/MenuService.h"
#include "calc/SolverBridge.h"
#include "matrix/MatrixRowData.h"
#include "charts/DomAreas.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/Twips.h"
#include "platform/UpDownControl.h"
#include "platform/Values.h"
#include "results/ColumnOptions.h"
#include "results/ErrorMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <algorithm>

// Point count of the diagram that goes with the results on show; zero when the window loaded
// without results.
int32_t ShownDomPoints = 0;
// The first index runs over the values of a record, the second over the records, both from 1. It
// is erased when there is nothing to draw.
FortranArray<double> ShownDomDiaRes;

namespace {

using platform::twipsToPixelsX;
using platform::twipsToPixelsY;

const QColor HeadingGrey(192, 192, 192);
const QColor FixedOrange(255, 224, 192);

// Sizes are in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so this width is
// 1000 pixels.
constexpr int WindowWidth = 15000;
constexpr int WindowHeight = 11000;
constexpr int MinWidth = 11580;
constexpr int MinHeight = 9390;
constexpr int GridLeft = 2985;
constexpr int GridTop = 300;
// Taken off the window width to get the grid width: 15000 - 3225 = 11775. With the grid starting
// at 2985, 240 twips stay free on the right.
constexpr int GridWidthLess = 3225;
// Works the same way for the height: 11000 - 915 = 10085, which from top 300 leaves 615 twips
// below the grid.
constexpr int GridHeightLess = 915;

// One content option. The index serves as button id, as place in OptionB and as the content number
// stored in ColDef, so renumbering would change what stored definitions mean. The tip may be null.
struct OptionPlace {
    int index;
    const char* caption;
    int left;
    int top;
    int width;
    const char* tip;
};

// The content options from top to bottom.
const OptionPlace optionPlaces[] = {
    {0, "[x] (&mM) Conc.", 100, 1110, 2600, "Concentration of the Selected Species/Solid/Surface Group"},
    {1, "log ([x]/M)", 100, 1411, 2600, "Logarithm of the Concentration of the Selected Species/Solid/Surface Group"},
    {2, "&- log ([x]/M)", 100, 1712, 2600,
     "Negative Logarithm of the Concentration of the Selected Species/Solid/Surface Group"},
    {3, "{&a} (M) Activity", 100, 2013, 2600, "Activity of the Selected Species/Solid/Surface Group"},
    {4, "log {&a} ({a}/M)", 100, 2314, 2600, "Logarithm of the Activity of the Selected Species/Solid/Surface Group"},
    {5, "&Tf (mM) Total Conc. in Fluid", 100, 2615, 2700,
     "Total Concentration of the Selected Component in fluid (solids excluded)"},
    {6, "log ( | &Tf | / M )", 100, 2916, 2600,
     "Logarithm of the Absolute Value of the Total Concentration of the Selected Component in fluid (solids excluded)"},
    {13, "Ts (mM) Total Conc. in Solution", 100, 3217, 2700,
     "Total Concentration of the Selected Component in Solution (solids and surface complexes excluded)"},
    {7, "Tc (mmo&l/dm3) Total Conc.", 100, 3518, 2600,
     "Total Concentration of the Selected Component (solids and surface complexes included)"},
    {8, "&log ( | Tc | / M )", 100, 3819, 2600,
     "Logarithm of the Absolute Value of the Total Concentration of the Selected Component (solids and surface "
     "complexes included)"},
    {9, "Fi (a&q) /", 100, 4120, 860, "Distribution of Chosen Component in Chosen Species/Component"},
    {23, "Fi (&s)", 960, 4120, 720,
     "Distribution of Chosen Component in Chosen Species/Component including Solids"},
    {22, "&Z", 100, 4460, 1500, nullptr},
    {10, "n-ba&r", 100, 4800, 1500, nullptr},
    {11, "Vt (cm&3)", 100, 5145, 2600, "Total Added Volume in a Titration"},
    {12, "Vtot / Donnan volume (cm&3)", 100, 5445, 2700, "Total Volume / Donnan volume"},
    {14, "Dominating Sp&ecies", 100, 5745, 2600, "Dominating Species containing selected componet"},
    {15, "Conc. Surface Phase (g/dm&3)", 100, 6045, 2700, "Solid concentration"},
    {16, "Surface &Pot. (mV)", 100, 6345, 1750, nullptr},
    {17, "Surf. Cha. (mol/dm&3)", 100, 6645, 1750, nullptr},
    {21, "&Ionic Strength (mM)", 100, 6945, 2600, nullptr},
    {20, "log &B / lambda", 100, 7245, 2600, nullptr},
    {24, "Optim.data", 100, 7500, 1180, nullptr},
    {19, "DX", 100, 7800, 1180, nullptr},
    {18, "Empt&y", 100, 8100, 1500, nullptr},
};

// What choosing a content that fills its column at once writes into heading row 2.
QString contentHeading(int content)
{
    // Contents 12 and 20 are absent because their heading depends on whether "None" is chosen;
    // OptionB_Click writes those itself. The sub-choice contents get theirs from the list
    // handlers.
    switch (content) {
    case 0: return QStringLiteral("[x] (mM)");
    case 1: return QStringLiteral("log ([x]/M)");
    case 2: return QStringLiteral("- log ([x]/M)");
    case 3: return QStringLiteral("{a} (M)");
    case 4: return QStringLiteral("log ({a}/M)");
    case 5: return QStringLiteral("Tf (mM)");
    case 6: return QStringLiteral("log |Tf| (M)");
    case 7: return QStringLiteral("Tc (mmol/dm3)");
    case 8: return QStringLiteral("log |Tc| (mol/dm3)");
    case 11: return QStringLiteral("Vt (cm3)");
    case 13: return QStringLiteral("Ts (mM)");
    case 14: return QStringLiteral("Dom. Spec.");
    case 15: return QStringLiteral("Surf (g/dm3)");
    case 21: return QStringLiteral("Ionic Str (mM)");
    default: return QString();
    }
}

// Contents that wait for a pick in a sub-choice list.
bool needsSubChoice(int content)
{
    // These numbers must be the ones for which listForContent returns a list, since OptionB_Click
    // uses that pointer without a test.
    switch (content) {
    case 9: case 10: case 16: case 17: case 19: case 22: case 23: case 24: return true;
    default: return false;
    }
}

bool inputBoxTicked(const char* name)
{
    auto* box = inputControl<QCheckBox>(name);
    // A control that is not found counts as not ticked.
    return box && box->isChecked();
}

int16_t int16Of(const CellValue& v)
{
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    return int16_t(platform::bankersRound(v.number()));
}

QString ionicStrengthRefusal()
{
    // The text names column 50 outright while the test in OptionB_Click uses MaxResCols, so the
    // two have to be changed together.
    return QStringLiteral("With the Donnan phase the ionic strength also fills the next column, and column 50 is "
                          "the last one. Please choose the ionic strength for a column before column 50.");
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction

UserCalcRes::UserCalcRes() : ChildWindow(QStringLiteral("UserCalcRes"), QStringLiteral("Display Calculation Results"))
{
    buildControls();
}

UserCalcRes::~UserCalcRes() = default;

void UserCalcRes::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

void UserCalcRes::buildControls()
{
    // The frame's places are in twips for the classic small sans-serif face.
    QFont face(QStringLiteral("Arial"));
    face.setPointSizeF(8.25);
    setFont(face);

    Label3 = new QLabel(QStringLiteral("Calculation Results:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    placeTwips(Label3, 3060, 90, 3000, 195); // clear of the grid's top edge

    UserGridRes = new platform::FlexGrid(this);
    UserGridRes->setObjectName(QStringLiteral("UserGridRes"));
    placeTwips(UserGridRes, GridLeft, GridTop, WindowWidth - GridWidthLess, WindowHeight - GridHeightLess);
    UserGridRes->onEnterCell = [this] { UserGridRes_EnterCell(); };
    UserGridRes->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint pos) {
        UserGridRes_MouseDown(b, pos);
    };

    Frame1 = new QGroupBox(QStringLiteral("Define Column Contents"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 105, 240, 2835, 8520);

    const QString colTip = QStringLiteral("Up/Down Click to Choose Column to Display Results In");
    Label1 = new QLabel(QStringLiteral("Column No:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeTwips(Label1, 180, 300, 900, 195);
    ColValtxt = new QLineEdit(QStringLiteral("1"), Frame1);
    ColValtxt->setObjectName(QStringLiteral("ColValtxt"));
    // Read-only, because currentColumn takes the column number from this text; free typing could
    // point the handlers at a column that does not exist.
    ColValtxt->setReadOnly(true);
    ColValtxt->setAlignment(Qt::AlignCenter);
    ColValtxt->setFont(bold);
    ColValtxt->setToolTip(colTip);
    placeTwips(ColValtxt, 180, 540, 555, 315);
    UpDownColVal = new platform::UpDownControl(Frame1);
    UpDownColVal->setObjectName(QStringLiteral("UpDownColVal"));
    UpDownColVal->setRange(1, MaxResCols);
    UpDownColVal->setValue(1);
    UpDownColVal->setToolTip(colTip);
    UpDownColVal->onUpClick = [this] { UpDownColVal_UpClick(); };
    UpDownColVal->onDownClick = [this] { UpDownColVal_DownClick(); };
    placeTwips(UpDownColVal, 720, 540, 240, 315);

    Label2 = new QLabel(QStringLiteral("Component/Species:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeTwips(Label2, 1080, 300, 1700, 195);
    SpecVal = new QComboBox(Frame1);
    SpecVal->setObjectName(QStringLiteral("SpecVal"));
    SpecVal->setToolTip(QStringLiteral("Choose Component/Species/Solid/Surface to Display Calculation Results for"));
    SpecVal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    placeTwips(SpecVal, 1080, 540, 1635, 315);
    // The user's pick; code goes through selectSpecies, which runs the handler itself.
    connect(SpecVal, &QComboBox::activated, this, [this](int) { SpecVal_Click(); });

    m_options = new QButtonGroup(this);
    m_options->setExclusive(true);
    for (const OptionPlace& place : optionPlaces) {
        auto* option = new platform::OptionButton(QString::fromUtf8(place.caption), Frame1);
        option->setObjectName(QStringLiteral("OptionB_%1").arg(place.index));
        if (place.tip)
            option->setToolTip(QString::fromUtf8(place.tip));
        placeTwips(option, place.left, place.top, place.width, 270);
        // Only a starting state. EnableColOptions sets each option anew as soon as
        // fillSpeciesLists selects its first entry.
        option->setEnabled(place.index >= 18);
        m_options->addButton(option, place.index);
        OptionB[size_t(place.index)] = option;
        const int index = place.index;
        // toggled also fires for the option that loses the selection, so only the newly checked
        // one dispatches. Checking an option that is already checked emits nothing.
        connect(option, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                OptionB_Click(index);
        });
    }
    // The sans-serif face sets this caption a few pixels wider than the room left of its
    // plane list; a slightly tighter spacing keeps it whole.
    QFont tight = OptionB[17]->font();
    tight.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
    OptionB[17]->setFont(tight);
    QFont emptyFont = OptionB[18]->font();
    emptyFont.setBold(true);
    OptionB[18]->setFont(emptyFont);
    {
        // The design's selection, not a choice.
        const QSignalBlocker quiet(OptionB[18]);
        // Without the blocker this would run OptionB_Click while the sub-choice lists it works on
        // do not exist yet.
        OptionB[18]->setChecked(true);
    }

    auto makeList = [this](const char* name, bool editable, int left, int top, int width, void (UserCalcRes::*handler)()) {
        auto* list = new QComboBox(Frame1);
        list->setObjectName(QString::fromLatin1(name));
        list->setEditable(editable);
        if (editable) {
            // The entries are fixed: a typed text becomes none of them, and once typed it
            // gives way to the entry chosen, which it has not changed.
            list->setInsertPolicy(QComboBox::NoInsert);
            connect(list->lineEdit(), &QLineEdit::editingFinished, list, [list] {
                if (list->currentText() != list->itemText(list->currentIndex()))
                    list->setEditText(list->itemText(list->currentIndex()));
            });
        }
        // "None" goes in before the signals are connected, so that building a list runs no
        // handler.
        list->addItem(QStringLiteral("None"));
        list->setEnabled(false);
        placeTwips(list, left, top - 15, width, 300); // level with its option, within the option's row
        // A new entry set by code or picked runs the handler; so does picking the entry
        // already shown (a pick writes the same column again, so running twice is harmless).
        connect(list, &QComboBox::currentIndexChanged, this, [this, handler](int) { (this->*handler)(); });
        connect(list, &QComboBox::activated, this, [this, handler](int) { (this->*handler)(); });
        return list;
    };
    ComboFi = makeList("ComboFi", false, 1680, 4120, 1095, &UserCalcRes::ComboFi_Click);
    ComboZ = makeList("ComboZ", false, 1680, 4460, 1095, &UserCalcRes::ComboZ_Click);
    Combonbar = makeList("Combonbar", false, 1680, 4800, 1095, &UserCalcRes::Combonbar_Click);
    ComboPot = makeList("ComboPot", true, 1875, 6345, 900, &UserCalcRes::ComboPot_Click);
    ComboCha = makeList("ComboCha", true, 1875, 6645, 900, &UserCalcRes::ComboCha_Click);
    ComboOptData = makeList("ComboOptData", false, 1305, 7500, 1470, &UserCalcRes::ComboOptData_Click);
    ComboDX = makeList("ComboDX", false, 1305, 7800, 1470, &UserCalcRes::ComboDX_Click);
    // "log B / lambda" stands only 255 twips above "Optim.data": the two optimisation lists
    // start level with their options, a little lower, so that they stay clear of it.
    for (QComboBox* list : {ComboOptData, ComboDX})
        list->setGeometry(list->x(), list->y() + twipsToPixelsY(15), list->width(), twipsToPixelsY(285));
    // Definitions store the entry's position, so the order is fixed: "@ Q1" is 2 in both lists,
    // and the diffuse layer added below is 4.
    for (const char* plane : {"@ Q0", "@ Q1", "@ Q2"}) {
        ComboPot->addItem(QString::fromLatin1(plane));
        ComboCha->addItem(QString::fromLatin1(plane));
    }
    ComboPot->addItem(QStringLiteral("@ Diff."));
    // ComboCha_Click compares against this exact text to pick a shorter heading.
    ComboCha->addItem(QStringLiteral("@ Diff. Lay."));

    setMinimumSize(twipsToPixelsX(MinWidth), twipsToPixelsY(MinHeight));
    resize(twipsToPixelsX(WindowWidth), twipsToPixelsY(WindowHeight));
}

// ---------------------------------------------------------------------------------------
// Load and unload

void UserCalcRes::Form_Load()
{
    runWithHandler(QStringLiteral("-(UCR9)"), [this] {
        // Sizable, but without a maximise button.
        if (QMdiSubWindow* f = frame())
            f->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        // The frame exists now: it opens at the design size, not at its minimum.
        setSizeTwips(WindowWidth, WindowHeight);
        // Rows 0 to 2 stand for the three heading rows and point p for row p + 2, as in the grid.
        // Ten points give rows 0 to 12.
        ResGridCopy.resize(0, NoOfPoints + 2, 0, MaxResCols + 1);
        // Starts from a known state, since UserGridRes_EnterCell ignores cell changes while this
        // is set.
        LayoutRunning = FalseFlag;
        ResWinOpen = TrueFlag;

        win<Input_Data>().hide();

        setResultsSetEnabled(true);
        auto* dom = inputControl<QComboBox>("ComboDom");
        // The diagram command is switched on only when the input asks for a diagram. If the combo
        // is not found, the menu stays as it is.
        if (dom && dom->currentText() != QLatin1String("No diagram"))
            setMenuItemsEnabled({"Main_DominanseDiag"}, true);
        setMenuItemsEnabled({"Main_CalcResWin"}, true);

        UserGridRes->setRedraw(false);
        // One more than the result columns, because column 0 carries the row labels.
        UserGridRes->setCols(MaxResCols + 1);
        // Small problems still get a full-looking grid: 34 points give 40 rows, and so do 35. With
        // 100 points there are 105 rows, the last point stands in row 102 and two rows stay spare.
        UserGridRes->setRows(NoOfPoints < 35 ? 40 : NoOfPoints + 5);
        UserGridRes->setFixedRows(3);
        UserGridRes->setFixedCols(1);
        LayoutResGrid();

        // Must come before UppdColCont below, which selects species and sub-choices by their
        // stored positions.
        fillSpeciesLists();

        const CellValue read = ReadEQZResult();
        // Only the number 1 counts as success; a value that is not a number is treated as no
        // results.
        const bool haveResults = read.isNumber() && read.number() == 1;
        // No answers to this problem (a refused run): the window shows no results, and
        // nothing that reads the results table finds a point in it.
        if (!haveResults)
            ResGridCopy.resize(0, 2, 0, MaxResCols + 1);
        readResultsForColumns();
        m_err1Points = Err1Points;
        // LayoutResGrid has already written the labels once, but with the previous error points.
        // They are written again now that those of these results are known.
        writeRowLabels();
        copyShownDomRecords(haveResults);

        if (haveResults) {
            // Stored definitions are replayed only while they are still marked as valid. Otherwise
            // all columns start empty, and from then on the new definitions count as valid.
            if (CalcResValid == TrueFlag)
                UppdColCont();
            else
                ClearColCont();
            CalcResValid = TrueFlag;
        }
        // Without answers to read (a refused run) the stored column definitions stay as valid
        // as they were: the next results of this matrix show them again.
        UserGridRes->setRedraw(true);

        // Height and then width go to the design size. Each call also runs resizeRule, so the grid
        // ends up fitted to the final window.
        setSizeTwips(widthTwips(), WindowHeight);
        setSizeTwips(WindowWidth, heightTwips());
    });
}

void UserCalcRes::copyShownDomRecords(bool haveResults)
{
    // The diagram belongs to these results, whatever runs the solver later.
    ShownDomPoints = haveResults && NoDomPoints.isAllocated() ? NoDomPoints(1, 1) : 0;
    if (!haveResults || !DomDiaRes.isAllocated()) {
        ShownDomDiaRes.erase();
        return;
    }
    // The solver's records are 50 values long; the diagram reads no more than these.
    const int rows = std::min(3 + charts::MaxDomEntries, DomDiaRes.upper(1));
    // The solver's count is held within the records that exist: a count of 1200 with room for 1000
    // copies 1000, and a negative count copies none.
    const int records = std::clamp(ShownDomPoints, 0, DomDiaRes.upper(2));
    // At least one record is allocated, so that the array has valid bounds even when the count is
    // zero.
    ShownDomDiaRes.resize(1, rows, 1, std::max(records, 1));
    // Each record is copied in one block, which relies on the first index running fastest in
    // memory, as in Fortran.
    for (int i = 1; i <= records; ++i)
        std::copy_n(&DomDiaRes(1, i), rows, &ShownDomDiaRes(1, i));
}

void UserCalcRes::Form_Unload()
{
    runWithHandler(QStringLiteral("-(UCR10)"), [this] {
        // Lets go of the copy of the results now, not when the window is deleted later: the
        // next load, which comes first, then fills that storage again instead of new memory.
        m_columns.reset();
        ResWinOpen = FalseFlag;
        setMenuItemsEnabled({"Main_CalcResWin"}, false);
        setResultsSetEnabled(false);
        // Only the command is switched off here. The copied diagram records stay until the next
        // load replaces or erases them.
        setMenuItemsEnabled({"Main_DominanseDiag"}, false);
        setColumnContentsEnabled(false);
    });
}

void UserCalcRes::fillSpeciesLists()
{
    // No blocker is needed: SpecVal is connected to activated alone, which changes made by code do
    // not emit.
    SpecVal->clear();
    SpecVal->addItem(QStringLiteral("None"));
    const auto names = matrixRows().texts(inputControl<platform::FlexGrid>("Chem_MX_Grid"));
    // Species come first and solids after them, so entry k is matrix row k, whose name stands in
    // grid row k + 1.
    for (int k = 1; k <= NoSpecies + NoSolids; ++k)
        SpecVal->addItem(names(k + 1, 1));
    // Choosing "None" also unchecks the content option, through EnableColOptions.
    selectSpecies(0);

    // Disabled before anything else, because subChoiceClick ignores a disabled list. The index
    // resets at the end of this method can then write no column.
    for (QComboBox* list : subChoiceLists())
        list->setEnabled(false);
    // ComboPot and ComboCha are left out: their entries are the fixed planes made in
    // buildControls, and only the text of entry 0 is set again below.
    for (QComboBox* list : {ComboFi, Combonbar, ComboZ, ComboDX, ComboOptData}) {
        const QSignalBlocker quiet(list);
        list->clear();
        list->addItem(QStringLiteral("None"));
    }
    {
        const QSignalBlocker quietPot(ComboPot);
        const QSignalBlocker quietCha(ComboCha);
        ComboPot->setItemText(0, QStringLiteral("None"));
        ComboCha->setItemText(0, QStringLiteral("None"));
    }
    // Components take the first NoComp matrix rows, so entry k in these three lists is component
    // k.
    for (int k = 1; k <= NoComp; ++k) {
        const QString name = names(k + 1, 1);
        for (QComboBox* list : {ComboFi, Combonbar, ComboZ}) {
            const QSignalBlocker quiet(list);
            list->addItem(name);
        }
    }
    if (inputBoxTicked("Optim_chk")) {
        if (auto* spec = inputControl<platform::FlexGrid>("OptSpecMSFlex")) {
            // Starting at 1 keeps entry k equal to grid column k, with "None" as entry 0. The
            // entry text joins rows 1 and 3 of that column.
            for (int k = 1; k <= spec->cols() - 1; ++k) {
                const QString entry = spec->textMatrix(1, k) + QLatin1Char(' ') + spec->textMatrix(3, k);
                for (QComboBox* list : {ComboDX, ComboOptData}) {
                    const QSignalBlocker quiet(list);
                    list->addItem(entry);
                }
            }
        }
    }
    for (QComboBox* list : subChoiceLists())
        list->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------------------
// Grid layout, Err.1 labels, clearing

void UserCalcRes::LayoutResGrid()
{
    runWithHandler(QStringLiteral("-(UCR16)"), [this] {
        LayoutRunning = TrueFlag;
        platform::FlexGrid& g = *UserGridRes;
        // The redraw state is saved and put back rather than switched on at the end, since
        // Form_Load and ClearColCont call this with redrawing off and still have work to do.
        const bool redraw = g.redraw();
        g.setRedraw(false);
        g.setBackColorFixed(FixedOrange);
        QFont cellFont = g.font();
        cellFont.setFamily(gridFontFamily());
        g.setFont(cellFont);
        g.setColWidth(0, 1000);
        for (int c = 1; c <= MaxResCols; ++c) {
            g.setColWidth(c, 1000);
            g.setColAlignment(c, platform::FlexGrid::AlignCenterCenter);
            g.setTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
            g.setCellBackColor(1, c, HeadingGrey);
            g.setCellBackColor(2, c, HeadingGrey);
        }
        g.setCellFontSize(1, 1, 2, MaxResCols, 7.0);
        writeRowLabels();
        g.setTextMatrix(0, 0, QStringLiteral("Column:"));
        g.setTextMatrix(1, 0, QStringLiteral("Spec/Comp:"));
        g.setTextMatrix(2, 0, QStringLiteral("Content:"));
        for (int r = 0; r <= 2; ++r)
            g.setCellAlignment(r, 0, platform::FlexGrid::AlignRightCenter);
        g.setRedraw(redraw);
        LayoutRunning = FalseFlag;
    });
}

void UserCalcRes::writeRowLabels()
{
    // Made as they are shown: a diagram has tens of thousands of rows.
    std::vector<int16_t> err1 = m_err1Points;
    // Sorted for the binary search below; working on a copy leaves the order in m_err1Points
    // alone.
    std::sort(err1.begin(), err1.end());
    // The function owns its list of points, so labels made later do not follow changes in
    // m_err1Points. After such a change this method has to be called again.
    UserGridRes->setColumnTexts(0, 3, UserGridRes->rows() - 3, [err1 = std::move(err1)](int r) {
        // Three heading rows come first, so row 3 is point 1 and row 7 is point 5.
        if (std::binary_search(err1.begin(), err1.end(), int16_t(r - 2)))
            return QStringLiteral("Err.1");
        return QString::number(r - 2) + QLatin1Char(' ');
    });
}

void UserCalcRes::ClearColCont()
{
    runWithHandler(QStringLiteral("-(UCR3)"), [this] {
        platform::FlexGrid& g = *UserGridRes;
        const bool redraw = g.redraw();
        g.setRedraw(false);
        // Clearing takes the headings and row labels along with the values, which is why
        // LayoutResGrid has to run again below.
        g.clear();
        g.clearFormats();
        clearColDef();
        // The values behind the cells go too: export and printing read them.
        ResGridCopy.fill(CellValue(QString()));
        LayoutResGrid();
        selectSpecies(0);
        g.setRedraw(redraw);
        // Both are set: the arrows count on from the control's value, while currentColumn reads
        // the text.
        UpDownColVal->setValue(1);
        ColValtxt->setText(QStringLiteral("1"));
    });
}

// ---------------------------------------------------------------------------------------
// Column navigation

int UserCalcRes::currentColumn() const
{
    // The text box is the one source for the current column. Text that is no number gives 0, which
    // the handlers reject as below 1.
    return ColValtxt->text().toInt();
}

void UserCalcRes::goToColumn(int c)
{
    UpDownColVal->setValue(c);
    // The value is read back from the control, so text and arrows agree even if the control did
    // not take c as given.
    ColValtxt->setText(QString::number(UpDownColVal->value()));
    ShowColDef();
}

void UserCalcRes::UserGridRes_EnterCell()
{
    if (LayoutRunning == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(UCR17)"), [this] {
        const int c = UserGridRes->col();
        // Column 0 holds the row labels and has no definition to show.
        if (c <= 0)
            return;
        ColValtxt->setText(QString::number(c));
        UpDownColVal->setValue(c);
        ShowColDef();
    });
}

void UserCalcRes::UpDownColVal_DownClick()
{
    runWithHandler(QStringLiteral("-(UCR13)"), [this] {
        ColValtxt->setText(QString::number(UpDownColVal->value()));
        ShowColDef();
    });
}

void UserCalcRes::UpDownColVal_UpClick()
{
    runWithHandler(QStringLiteral("-(UCR14)"), [this] {
        ColValtxt->setText(QString::number(UpDownColVal->value()));
        ShowColDef();
    });
}

void UserCalcRes::UserGridRes_MouseDown(Qt::MouseButton button, QPoint pos)
{
    if (button != Qt::RightButton)
        return;
    runWithHandler(QStringLiteral("-(UCR18)"), [this, pos] {
        const int c = UserGridRes->mouseCol();
        // The menu commands read this column later, so it is set before the menu opens. A position
        // outside the columns is clamped; 0 means the label column, which ClearClickedColumn
        // skips.
        ResColClicked = int16_t(std::clamp(c, 0, int(MaxResCols)));
        showPopupMenu(QStringLiteral("menuCalcRes"), UserGridRes->mapToGlobal(pos), UserGridRes);
    });
}

// ---------------------------------------------------------------------------------------
// Species list and options

void UserCalcRes::selectSpecies(int index)
{
    {
        const QSignalBlocker quiet(SpecVal);
        SpecVal->setCurrentIndex(index);
    }
    // Runs once for each call, also when the index is unchanged, because the allowed options
    // depend on the problem's settings as well as on the species.
    SpecVal_Click();
}

void UserCalcRes::SpecVal_Click()
{
    runWithHandler(QStringLiteral("-(UCR12)"), [this] { EnableColOptions(); });
}

int UserCalcRes::selectedOption() const
{
    // Gives -1 when no option is checked, which matches no content number.
    return m_options->checkedId();
}

void UserCalcRes::selectOption(int index)
{
    // Dispatches through toggled, so nothing happens if the option is already checked. A caller
    // that wants a new run has to uncheck it first, as applyDefinition does.
    OptionB[size_t(index)]->setChecked(true);
}

void UserCalcRes::deselectOptions()
{
    QAbstractButton* checked = m_options->checkedButton();
    if (!checked)
        return;
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted for this one
    // step. The handler ignores the resulting signal because the option goes off.
    m_options->setExclusive(false);
    checked->setChecked(false);
    m_options->setExclusive(true);
}

void UserCalcRes::EnableColOptions()
{
    runWithHandler(QStringLiteral("-(UCR2)"), [this] {
        for (QComboBox* list : {ComboFi, Combonbar, ComboZ, ComboPot, ComboCha})
            list->setEnabled(false);
        // Switched off first and back on at the end only for a kind of choice that allows the
        // commands.
        setColumnContentsEnabled(false);

        results::OptionContext context;
        context.volAdditions = VolAdditions == TrueFlag;
        context.useIonStr = UseIonStr == TrueFlag;
        context.useDonnan = UseDonnan == TrueFlag;
        context.showDHT = ShowDHT == TrueFlag;
        context.optimisation = inputBoxTicked("Optim_chk");
        context.hasSolids = NoSolids > 0;
        context.hasSurfaces = NoSurf > 0;

        // Entries 1 to NoComp are components. With NoComp = 3, entry 2 is a component, or a
        // surface component if some SurfCompNo equals 2, and entry 5 is another matrix row.
        const int k = SpecVal->currentIndex();
        results::ChoiceKind kind = results::ChoiceKind::OtherRow;
        if (SpecVal->currentText() == QLatin1String("None")) {
            kind = results::ChoiceKind::None;
        } else if (k >= 1 && k <= NoComp) {
            kind = results::ChoiceKind::Component;
            for (int t = 1; t <= NoSurf; ++t)
                if (SurfCompNo(t) == k)
                    kind = results::ChoiceKind::SurfaceComponent;
        }
        // This makes order matter for callers: the species has to be selected before the option,
        // or the option is lost again.
        if (kind == results::ChoiceKind::None)
            deselectOptions();
        const auto allowed = results::allowedOptions(kind, context);
        // Enabling and disabling does not uncheck, so an option that is no longer allowed can stay
        // checked until another one is selected.
        for (int i = 0; i < results::ContentOptionCount; ++i)
            OptionB[size_t(i)]->setEnabled(allowed[size_t(i)]);
        if (results::columnContentsCommandsAllowed(kind))
            setColumnContentsEnabled(true);
    });
}

// ---------------------------------------------------------------------------------------
// Sub-choice lists

std::array<QComboBox*, 7> UserCalcRes::subChoiceLists() const
{
    return {ComboFi, Combonbar, ComboZ, ComboPot, ComboCha, ComboDX, ComboOptData};
}

QComboBox* UserCalcRes::listForContent(int content) const
{
    // Contents 9 and 23 share one list. Contents without a list give null, among them -1 and the
    // summed columns 100 and 101.
    switch (content) {
    case 9: case 23: return ComboFi;
    case 10: return Combonbar;
    case 22: return ComboZ;
    case 16: return ComboPot;
    case 17: return ComboCha;
    case 19: return ComboDX;
    case 24: return ComboOptData;
    default: return nullptr;
    }
}

void UserCalcRes::resetSubChoiceLists()
{
    for (QComboBox* list : subChoiceLists()) {
        // Disabling comes first, so that the index change on the next line is ignored by
        // subChoiceClick.
        list->setEnabled(false);
        list->setCurrentIndex(0);
    }
}

void UserCalcRes::subChoiceClick(QComboBox* list, const char* tag, int content, const HeadingRule& headings)
{
    runWithHandler(QString::fromLatin1(tag), [&] {
        // Three cases are not real picks: applyDefinition resetting the other lists, a list whose
        // option is not selected, and ShowColDef merely showing a stored choice.
        if (GridUpdating == TrueFlag || !list->isEnabled() || LoadingColDef == TrueFlag)
            return;
        const int c = currentColumn();
        const int s = SpecVal->currentIndex();
        const QString t = SpecVal->currentText();
        const int k = list->currentIndex();
        // No species entry selected gives no column to fill either.
        if (k < 0 || s < 0 || c < 1 || c > MaxResCols)
            return;
        const auto [row1, row2] = headings(t, list->itemText(k));
        setHeadings(c, row1, row2);
        // Only the choice is stored here, since OptionB_Click has already stored species and
        // content. Entry 0, "None", is stored and passed on like the others.
        ColDef(c, ColChoice) = CellValue(k);
        fillSubChoice(content, c, s, k);
    });
}

void UserCalcRes::ComboFi_Click()
{
    // The list serves two contents, so the checked option tells which one is meant. With option 23
    // and entry "H" the heading reads "Fi (s) (H)".
    const bool solids = selectedOption() == 23;
    subChoiceClick(ComboFi, "-(UCR4)", solids ? 23 : 9, [solids](const QString& t, const QString& entry) {
        return std::pair(t, (solids ? QStringLiteral("Fi (s) (") : QStringLiteral("Fi (aq) (")) + entry + QLatin1Char(')'));
    });
}

void UserCalcRes::Combonbar_Click()
{
    subChoiceClick(Combonbar, "-(UCR5)", 10, [](const QString& t, const QString& entry) {
        return std::pair(t, QStringLiteral("n-bar (") + entry + QLatin1Char(')'));
    });
}

void UserCalcRes::ComboZ_Click()
{
    subChoiceClick(ComboZ, "-(UCR6)", 22, [](const QString& t, const QString& entry) {
        return std::pair(t, QStringLiteral("Z (") + entry + QLatin1Char(')'));
    });
}

void UserCalcRes::ComboPot_Click()
{
    subChoiceClick(ComboPot, "-(UCR7)", 16, [](const QString& t, const QString& entry) {
        // Entry "@ Q0" gives the heading "Psi @ Q0 mV".
        return std::pair(t, QStringLiteral("Psi ") + entry + QStringLiteral(" mV"));
    });
}

void UserCalcRes::ComboCha_Click()
{
    subChoiceClick(ComboCha, "-(UCR8)", 17, [](const QString& t, const QString& entry) {
        // The diffuse layer gets a shortened heading, while "@ Q1" becomes "Cha @ Q1 (M)".
        return std::pair(t, entry == QLatin1String("@ Diff. Lay.") ? QStringLiteral("Cha @ D.L.(M)")
                                                                   : QStringLiteral("Cha ") + entry + QStringLiteral(" (M)"));
    });
}

void UserCalcRes::ComboDX_Click()
{
    // The species plays no part in this heading: row 1 reads "DX" whatever is chosen.
    subChoiceClick(ComboDX, "-(UCR6)", 19, [](const QString&, const QString& entry) {
        return std::pair(QStringLiteral("DX"), entry);
    });
}

void UserCalcRes::ComboOptData_Click()
{
    subChoiceClick(ComboOptData, "-(UCR19)", 24, [](const QString&, const QString& entry) {
        return std::pair(QStringLiteral("Optim.data"), entry);
    });
}

// ---------------------------------------------------------------------------------------
// The dispatch of the content options

void UserCalcRes::OptionB_Click(int index)
{
    // ShowColDef checks options only to show them. Without this return, moving to a column would
    // store its definition anew and fill it again.
    if (LoadingColDef == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(UCR11)"), [this, index] {
        const int c = currentColumn();
        if (c < 1 || c > MaxResCols)
            throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
        int s = SpecVal->currentIndex();
        if (s < 0) {
            // No species entry is selected: the choice counts for "None", when it may.
            selectSpecies(0);
            // Selecting "None" has just unchecked the option. Checking it again runs this handler
            // a second time with species 0, and that inner run does the work.
            if (OptionB[size_t(index)]->isEnabled())
                selectOption(index);
            return;
        }
        if (index == 21 && UseDonnan == TrueFlag && c == MaxResCols) {
            platform::msgBox(ionicStrengthRefusal(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
            // The refusal comes before anything is stored, so the controls can go back to the
            // definition the column still has.
            ShowColDef();
            return;
        }
        const QString t = SpecVal->currentText();
        const bool none = t == QLatin1String("None");
        // The definition is stored before the cells are filled. A content with a sub-choice is
        // therefore on record even before an entry is picked.
        ColDef(c, ColSpec) = CellValue(s);
        ColDef(c, ColContent) = CellValue(index);
        resetSubChoiceLists();

        if (needsSubChoice(index)) {
            // Nothing is written to the column yet: its headings and values stay until
            // subChoiceClick receives a pick.
            listForContent(index)->setEnabled(true);
            return;
        }
        switch (index) {
        case 12:
            // One option stands for two quantities: the total volume under "None", the Donnan
            // volume for a chosen component. Content 20 is split the same way into lambda and log
            // B.
            if (none)
                setHeadings(c, QString(), QStringLiteral("Vtot (cm3)"));
            else
                setHeadings(c, t, QStringLiteral("Donnan V (cm3)"));
            break;
        case 14:
            setHeadings(c, none ? QString() : t, contentHeading(14));
            break;
        case 18:
            setHeadings(c, QString(), QString());
            break;
        case 20:
            if (none)
                setHeadings(c, QString(), QStringLiteral("lambda"));
            else
                setHeadings(c, t, QStringLiteral("log B"));
            break;
        case 21:
            setHeadings(c, QString(), contentHeading(21));
            // Column c + 1 exists here because the last column was refused above. Ionic strength
            // in column 7 also puts a heading on column 8.
            if (UseDonnan == TrueFlag)
                setHeadings(c + 1, QString(), QStringLiteral("Ionic Don. (mM)"));
            break;
        default:
            setHeadings(c, t, contentHeading(index));
            break;
        }
        fillContent(index, c, s);
    });
}

// ---------------------------------------------------------------------------------------
// Showing and applying stored definitions

void UserCalcRes::ShowColDef()
{
    runWithHandler(QStringLiteral("-(UCR1)"), [this] {
        // While this is set, the option and list handlers return at once, so the controls can be
        // changed without touching the column.
        LoadingColDef = TrueFlag;
        const int c = currentColumn();
        if (c < 1 || c > MaxResCols)
            throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
        const int spec = int16Of(ColDef(c, ColSpec));
        const int content = int16Of(ColDef(c, ColContent));
        const int choice = int16Of(ColDef(c, ColChoice));
        selectSpecies(spec);
        // These two are the summed columns, which have no option button of their own.
        if (content == 100 || content == 101) {
            deselectOptions();
        } else if (content == -1) {
            // "None" first: choosing it clears the options, and the column reads as Empty.
            selectSpecies(0);
            selectOption(18);
        } else if (content >= 0 && content < results::ContentOptionCount) {
            selectOption(content);
        }
        // Null for a content without a list. The comparison below then fails for each list, and
        // all of them are reset.
        QComboBox* own = listForContent(content);
        for (QComboBox* list : subChoiceLists()) {
            if (list == own) {
                list->setCurrentIndex(choice);
                list->setEnabled(true);
            } else {
                list->setCurrentIndex(0);
                list->setEnabled(false);
            }
        }
        LoadingColDef = FalseFlag;
    });
}

void UserCalcRes::UppdColCont()
{
    runWithHandler(QStringLiteral("-(UCR15)"), [this] {
        refreshColumnInputs();
        {
            // The rollback clears the flag at the end of the block, also when applying a
            // definition throws.
            const QScopedValueRollback<bool> applying(m_applying, true);
            // Runs from right to left, so that ionic strength, which also writes the column to its
            // right, comes after that column's own definition. With it in column 7, column 8 is
            // applied first and then receives the second heading.
            for (int c = MaxResCols; c >= 1; --c)
                applyDefinition(c);
        }
        // End on column 1 as its definition reads, also when it has none.
        UpDownColVal->setValue(1);
        ColValtxt->setText(QStringLiteral("1"));
        ShowColDef();
    });
}

void UserCalcRes::applyDefinition(int c)
{
    // The handlers started below read the column from this text. The arrows are left alone here
    // and set once by UppdColCont at the end.
    ColValtxt->setText(QString::number(c));
    const int spec = int16Of(ColDef(c, ColSpec));
    const int content = int16Of(ColDef(c, ColContent));
    const int choice = int16Of(ColDef(c, ColChoice));
    // Comes before the option for two reasons: OptionB_Click reads the species from SpecVal, and
    // choosing "None" unchecks the option.
    selectSpecies(spec);
    if (content == 100 || content == 101) {
        // Summed columns bypass the option handlers and are filled directly from their definition.
        fillSummedColumn(content, c);
        return;
    }
    // A column without a definition holds -1 and is left as it is.
    if (content < 0 || content >= results::ContentOptionCount)
        return;
    // The dispatch runs only for an option that becomes selected.
    if (selectedOption() == content)
        deselectOptions();
    // Unlike in ShowColDef, the handlers are live here. This one call stores the definition again,
    // writes the headings and fills the column, or enables the list that has to finish the job.
    selectOption(content);
    QComboBox* own = listForContent(content);
    for (QComboBox* list : subChoiceLists()) {
        if (list == own) {
            // No entry first, so that the stored one is a new pick, "None" included.
            list->setCurrentIndex(-1);
            // The list was enabled by OptionB_Click, so this change passes the guards in
            // subChoiceClick and fills the column. The step to -1 just before is dropped there as
            // no entry.
            list->setCurrentIndex(choice);
            list->setEnabled(true);
        } else {
            // Covers a list that is still enabled while its index changes, which would otherwise
            // be taken as a pick for this column.
            GridUpdating = TrueFlag;
            list->setCurrentIndex(0);
            list->setEnabled(false);
            GridUpdating = FalseFlag;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Pop-up menu

void UserCalcRes::CopySelection()
{
    runWithHandler(QStringLiteral("-(Ma15)"), [this] {
        platform::clipboard().setText(QString());
        platform::clipboard().setText(UserGridRes->clip());
    });
}

void UserCalcRes::ClearClickedColumn()
{
    runWithHandler(QStringLiteral("-(Ma14)"), [this] {
        const int c = ResColClicked;
        // The label column has no definition: nothing to clear there.
        if (c < 1 || c > MaxResCols)
            return;
        // The right-clicked column need not be the current one, so the option and list controls
        // are not touched.
        setHeadings(c, QString(), QString());
        ColDef(c, ColSpec) = CellValue(0);
        // The column is stored as "None" with content 18, the Empty option, so showing or
        // replaying it later gives an empty column again.
        ColDef(c, ColContent) = CellValue(18);
        emptyPointCells(c);
    });
}

// ---------------------------------------------------------------------------------------
// Size

int UserCalcRes::widthTwips() const
{
    return int(platform::pixelsToTwipsX(width()));
}

int UserCalcRes::heightTwips() const
{
    return int(platform::pixelsToTwipsY(height()));
}

void UserCalcRes::setSizeTwips(int w, int h)
{
    ChildWindow::setSizeTwips(w, h);
    // Called directly as well, because setting an unchanged size need not bring a resize event.
    resizeRule();
}

void UserCalcRes::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    resizeRule();
}

void UserCalcRes::resizeRule()
{
    // Keeps a resize that arrives during the layout from starting a second one inside it.
    if (m_inResize)
        return;
    const QScopedValueRollback<bool> resizing(m_inResize, true);
    // A window being minimised has no sensible size; the next resize lays it out.
    runIgnoringErrors([&] {
        // A smaller window is laid out as if it had the minimum size: 9000 twips count as 11580,
        // which gives a grid 8355 wide and keeps its size positive.
        const int w = std::max(widthTwips(), MinWidth);
        const int h = std::max(heightTwips(), MinHeight);
        placeTwips(UserGridRes, GridLeft, GridTop, w - GridWidthLess, h - GridHeightLess);
    });
}
