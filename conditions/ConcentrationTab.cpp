// Tab 2 of the input window: the numbers that go with each component's variation kind.
// ConcMSFlex holds start values, burette concentrations and steps, ConcIrMSFlex the
// point-by-point values; the five boxes hold the volumes and the point and group counts.
#include "core/ErrorHandling.h"
#include "core/Keyboard.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "conditions/ConcKeyFilter.h"
#include "conditions/ConcentrationBoxes.h"
#include "conditions/ConditionsLook.h"
#include "conditions/IrregularRun.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

using platform::CellEditor;
using platform::FlexGrid;

namespace {

// The grid's row numbers are fixed by meaning: rows 1 to 3 take the start value in its three
// forms, row 4 the burette concentration, row 5 the step and row 6 the result worked out by
// UppdFinalValue. requiredRows, startRowOfKind and kRowHeadings rely on this order, so a new row
// has to be added in all of them together.
constexpr int kConcRows = 7;      // heading row, five input rows, "Final value"
constexpr int kFinalRow = 6;
constexpr int kStepRow = 5;
constexpr int kIrRows = MaxIrrPoints;
constexpr int kLastIrRow = kIrRows - 1;
constexpr int kMaxCount = 700;    // MaxPoints

// Entry i belongs to grid row i + 1, because row 0 holds the component names.
const char* const kRowHeadings[6] = {"Tc (mM)", "log |Tc| (M)", "log {a}", "Tc Byr. (mM)", "Step", "Final value"};

// The start row of ConcMSFlex for a kind: Tc, log |Tc| or log {a}.
int startRowOfKind(int kind)
{
    // Kinds 2 to 5 start in row 1, 6 and 7 in row 2, and whatever is left falls through to row 3.
    // Irregular kinds 1 and 8 would get row 3 too, though they have no cell in this grid, so
    // callers must sort those out first.
    if (kind >= 2 && kind <= 5)
        return 1;
    if (kind == 6 || kind == 7)
        return 2;
    return 3;
}

// The ConcMSFlex rows a kind needs.
std::vector<int> requiredRows(int kind)
{
    // Row 6 is in none of the lists, so the final value is never painted as an entry and no editor
    // opens on it. Kinds 1 and 8 get an empty list here because their values are entered point by
    // point in ConcIrMSFlex.
    switch (kind) {
    case 2: return {1};
    case 3: return {1, 5};
    case 4:
    case 5: return {1, 4};
    case 6:
    case 7: return {2, 5};
    case 9: return {3};
    case 10:
    case 11: return {3, 5};
    default: return {};
    }
}

// The three predicates decide where the numbers come from: stepped kinds take their count from
// NoPoints, dependent kinds from NoGroups, and irregular kinds have no final value at all.
bool isStepped(int kind) { return kind == 3 || kind == 6 || kind == 10; }
bool isDependent(int kind) { return kind == 7 || kind == 11; }
bool isIrregular(int kind) { return kind == 1 || kind == 8; }


QLineEdit* newBox(QWidget* page, const char* name)
{
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignCenter);
    return e;
}

// A number typed into a cell is stored in its normalised form. A text that is no number, or a
// number too large for the program to hold, leaves the cell as it was: the refusal's message,
// else nothing.
QString storeNumber(FlexGrid* grid, int r, int c, const QString& typed, const QString& field)
{
    const auto value = platform::parseNumber(typed);
    if (!value) {
        // Blank text, or text the user did not change, is passed over without a message, so
        // emptying a cell of ConcMSFlex and leaving it brings the old value back. Only new text
        // that is not a number is refused.
        if (!typed.trimmed().isEmpty() && typed != grid->textMatrix(r, c))
            return QStringLiteral("\"%1\" is not a number. %2 keeps its value.").arg(typed, field);
        return {};
    }
    // The range is tested in single precision, but the double is what gets formatted into the
    // cell.
    if (!platform::toSingle(*value))
        return QStringLiteral("%1 is too large a number for %2, which keeps its value.").arg(typed.trimmed(), field);
    grid->setTextMatrix(r, c, platform::formatGeneral(*value));
    return {};
}

// Holds a flag up while code aligns the two grids' columns.
struct FlagUp {
    // The destructor lowers the flag even when an exception leaves the scope. It sets false
    // instead of restoring an earlier value, so two of these must not be nested on one flag; the
    // scroll handlers ensure that by returning while the flag is up.
    explicit FlagUp(bool& flag) : flag(flag) { flag = true; }
    ~FlagUp() { flag = false; }
    bool& flag;
};

} // namespace

QColor Input_Data::infoColour()
{
    // The info-background colour of the classic desktop (tool tips): a required entry.
    return QColor(255, 255, 225);
}

// ---------------------------------------------------------------------------
// Building the tab

void Input_Data::buildConcentrationTab()
{
    QWidget* page = InputTab->widget(2);
    page->setFont(conditions::tabFont());

    ConcMSFlex = new FlexGrid(page);
    ConcMSFlex->setObjectName(QStringLiteral("ConcMSFlex"));
    ConcMSFlex->setRows(kConcRows);
    // The column counts set here are provisional: layoutConcGridsFixedParts cuts both grids down
    // to their heading columns at the end of the build, and Nivå12 adds one column per component.
    ConcMSFlex->setCols(16);
    ConcMSFlex->setFixedRows(1);
    ConcMSFlex->setFixedCols(1);
    ConcMSFlex->setScrollBars(FlexGrid::ScrollBarsHorizontal);
    ConcMSFlex->setHighLight(FlexGrid::HighLightNever);
    placeTwips(ConcMSFlex, 600, 1350, 4250, 1665);

    ConcIrMSFlex = new FlexGrid(page);
    ConcIrMSFlex->setObjectName(QStringLiteral("ConcIrMSFlex"));
    ConcIrMSFlex->setRows(kIrRows);
    ConcIrMSFlex->setCols(17);
    ConcIrMSFlex->setFixedRows(0);
    // Two fixed columns, the heading and the point number, against one in ConcMSFlex. Component k
    // (from 0) therefore stands in column k + 2 here and in column k + 1 there, and code that goes
    // from one grid to the other has to shift by one.
    ConcIrMSFlex->setFixedCols(2);
    ConcIrMSFlex->setTopRow(0); // point 1 is an ordinary row, in view from the start
    ConcIrMSFlex->setHighLight(FlexGrid::HighLightNever);
    placeTwips(ConcIrMSFlex, 600, 3045, 4520, 3360);

    for (FlexGrid* g : {ConcMSFlex, ConcIrMSFlex}) {
        g->setBackColor(notUsedColour());
        g->setBackColorFixed(matrix::kHeadingColour);
        g->setRowHeightMin(210);
    }

    ConcText = newBox(page, "ConcText");
    ConcIrText = newBox(page, "ConcIrText");
    for (QLineEdit* e : {ConcText, ConcIrText}) {
        e->setFrame(false);
        e->setAlignment(Qt::AlignLeft);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, infoColour());
        e->setPalette(p);
        e->resize(platform::twipsToPixelsX(780), platform::twipsToPixelsY(210));
        e->hide();
    }
    // Each editor writes back through the same handler that the grid calls on leaving a cell, so a
    // value meets the same checks whether the cell is left or the editor is committed from
    // elsewhere.
    CellEditor::attach(ConcMSFlex, ConcText)->onCommit = [this] { ConcMSFlex_LeaveCell(); };
    CellEditor::attach(ConcIrMSFlex, ConcIrText)->onCommit = [this] { ConcIrMSFlex_LeaveCell(); };

    V0 = newBox(page, "V0");
    placeTwips(V0, 1620, 6525, 855, 300);
    Vt = newBox(page, "Vt");
    placeTwips(Vt, 1620, 6945, 855, 300);
    VtIrreg = new QTextEdit(page);
    VtIrreg->setObjectName(QStringLiteral("VtIrreg"));
    VtIrreg->setAcceptRichText(false);
    // Tab and Shift+Tab go on to the next and previous control, as from every other box; Enter
    // starts a new line.
    VtIrreg->setTabChangesFocus(true);
    VtIrreg->setAlignment(Qt::AlignCenter);
    placeTwips(VtIrreg, 3450, 6525, 795, 930);
    NoPoints = newBox(page, "NoPoints");
    placeTwips(NoPoints, 1620, 7695, 855, 300);
    NoGroups = newBox(page, "NoGroups");
    placeTwips(NoGroups, 4440, 7695, 795, 300);

    // The boxes' captions, placed like the boxes in the tab control's coordinates.
    auto label = [&](const char* caption, int left, int top, int width, int height,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto* l = new QLabel(QString::fromLatin1(caption), page);
        l->setAlignment(align);
        l->setWordWrap(height > 300);
        placeTwips(l, left, top, width, height);
    };
    label("Initial volume", 360, 6525, 1200, 300, Qt::AlignRight | Qt::AlignVCenter);
    label("ml", 2535, 6525, 300, 300);
    label("Step", 360, 6945, 1200, 300, Qt::AlignRight | Qt::AlignVCenter);
    label("ml", 2535, 6945, 300, 300);
    label("Volume varies irregular ", 4320, 6525, 1100, 600, Qt::AlignLeft | Qt::AlignTop);
    label("No. of points", 360, 7695, 1200, 300, Qt::AlignRight | Qt::AlignVCenter);
    label("No. of groups in Predominance diagram", 2580, 7590, 1800, 510, Qt::AlignRight | Qt::AlignVCenter);
    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("ConcLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    placeTwips(line, 360, 7530, 4900, 30);

    // The boxes start out disabled and stay so until Nivå12 has read the variation kinds.
    for (QWidget* w : {static_cast<QWidget*>(V0), static_cast<QWidget*>(Vt), static_cast<QWidget*>(VtIrreg),
                       static_cast<QWidget*>(NoPoints), static_cast<QWidget*>(NoGroups)})
        setConcBox(w, false, -1);

    CalcEq1 = new QPushButton(QStringLiteral("C&alculate"), page);
    CalcEq1->setObjectName(QStringLiteral("CalcEq1"));
    QFont f = CalcEq1->font();
    f.setBold(true);
    CalcEq1->setFont(f);
    placeTwips(CalcEq1, 7000, 7600, 2145, 375); // where CalcEq2 stands on its tab
    QObject::connect(CalcEq1, &QPushButton::clicked, this, [this] { CalcEq1_Click(); });

    // Events.
    ConcMSFlex->onEnterCell = [this] { ConcMSFlex_EnterCell(); };
    ConcMSFlex->onLeaveCell = [this] { ConcMSFlex_LeaveCell(); };
    ConcMSFlex->onClick = [this] { ConcMSFlex_Click(); };
    ConcMSFlex->onScroll = [this] { ConcMSFlex_Scroll(); };
    ConcIrMSFlex->onEnterCell = [this] { ConcIrMSFlex_EnterCell(); };
    ConcIrMSFlex->onLeaveCell = [this] { ConcIrMSFlex_LeaveCell(); };
    ConcIrMSFlex->onClick = [this] { ConcIrMSFlex_Click(); };
    ConcIrMSFlex->onScroll = [this] { ConcIrMSFlex_Scroll(); };
    ConcIrMSFlex->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        ConcIrMSFlex_MouseDown(b);
    };
    // textChanged also fires when code sets the text, not just on typing. countChanged relies on
    // that when it replaces a count above the limit.
    QObject::connect(ConcText, &QLineEdit::textChanged, this, [this] { ConcText_Change(); });
    QObject::connect(NoPoints, &QLineEdit::textChanged, this, [this] { NoPoints_Change(); });
    QObject::connect(NoGroups, &QLineEdit::textChanged, this, [this] { NoGroups_Change(); });
    // One filter serves all seven boxes and picks the handler by comparing pointers. V0, Vt and
    // VtIrreg are the ones that reach the last branch.
    auto* keys = new conditions::ConcKeyFilter(this);
    keys->onKeyPress = [this](QObject* box, int& code) {
        if (box == ConcText)
            ConcText_KeyPress(code);
        else if (box == ConcIrText)
            ConcIrText_KeyPress(code);
        else if (box == NoPoints || box == NoGroups)
            IntegerBox_KeyPress(code);
        else
            DecimalBox_KeyPress(static_cast<QWidget*>(box), code);
    };
    // The two cell editors are left out because ConcBox_GotFocus writes back and closes any open
    // editor; run for an editor, it would close the cell just as the user began to type in it.
    keys->onGotFocus = [this](QObject* box, Qt::FocusReason reason) {
        if (box != ConcText && box != ConcIrText)
            ConcBox_GotFocus(static_cast<QWidget*>(box), reason);
    };
    for (QWidget* w : {static_cast<QWidget*>(ConcText), static_cast<QWidget*>(ConcIrText), static_cast<QWidget*>(V0),
                       static_cast<QWidget*>(Vt), static_cast<QWidget*>(VtIrreg), static_cast<QWidget*>(NoPoints),
                       static_cast<QWidget*>(NoGroups)})
        w->installEventFilter(keys);
    // Qt asks the filter installed last first, so Tab is taken here before the shared key filter
    // sees it. Both Tab filters are children of their editor and are deleted with it.
    ConcText->installEventFilter(new conditions::TabKeyFilter(ConcText, [this](bool forward) {
        runWithHandler(QStringLiteral("-(In31)"),
                       [&] { tabFromCell(ConcMSFlex, ConcText, [this] { ConcMSFlex_LeaveCell(); }, forward); });
    }));
    ConcIrText->installEventFilter(new conditions::TabKeyFilter(ConcIrText, [this](bool forward) {
        runWithHandler(QStringLiteral("-(In25)"),
                       [&] { tabFromCell(ConcIrMSFlex, ConcIrText, [this] { ConcIrMSFlex_LeaveCell(); }, forward); });
    }));

    layoutConcGridsFixedParts();
}

void Input_Data::layoutConcGridsFixedParts()
{
    // Clears both grids, values included, and leaves just the heading columns. The component
    // columns come back with the next Nivå12, so this must not be called to refresh a grid whose
    // values are still needed.
    ConcMSFlex->setRedraw(false);
    ConcMSFlex->clear();
    ConcMSFlex->setCols(1);
    ConcMSFlex->setColWidth(0, 1020);
    ConcMSFlex->setColAlignment(0, FlexGrid::AlignRightCenter);
    ConcMSFlex->setFixedAlignment(0, FlexGrid::AlignRightCenter);
    for (int r = 1; r < kConcRows; ++r)
        ConcMSFlex->setTextMatrix(r, 0, QString::fromLatin1(kRowHeadings[r - 1]));
    ConcMSFlex->setRedraw(true);

    ConcIrMSFlex->setRedraw(false);
    ConcIrMSFlex->clear();
    ConcIrMSFlex->setCols(2);
    ConcIrMSFlex->setColWidth(0, 670);
    ConcIrMSFlex->setColWidth(1, 350);
    ConcIrMSFlex->setColAlignment(0, FlexGrid::AlignCenterCenter);
    ConcIrMSFlex->setColAlignment(1, FlexGrid::AlignCenterCenter);
    ConcIrMSFlex->setFixedAlignment(0, FlexGrid::AlignCenterCenter);
    ConcIrMSFlex->setFixedAlignment(1, FlexGrid::AlignCenterCenter);
    ConcIrMSFlex->setMergeCells(FlexGrid::MergeFree);
    // The same heading goes into column 0 of every row so that the equal neighbours can merge into
    // one tall cell.
    ConcIrMSFlex->setMergeCol(0, true);
    ConcIrMSFlex->setWordWrap(true);
    const QString heading = QStringLiteral("Irregular variation");
    for (int r = 0; r < kIrRows; ++r) {
        ConcIrMSFlex->setTextMatrix(r, 0, heading);
        ConcIrMSFlex->setTextMatrix(r, 1, QString::number(r + 1));
    }
    ConcIrMSFlex->setRedraw(true);
}

// ---------------------------------------------------------------------------
// The new problem

void Input_Data::Default_Conditions_Tab12()
{
    // The old flag is put back at the end instead of being lowered, so a caller that already holds
    // GridUpdating up keeps its protection. While it is up, the enter and leave handlers and
    // UppdFinalValue return at once, and none of the resets below can write a typed value or
    // compute a final one.
    const int16_t before = GridUpdating;
    GridUpdating = TrueFlag;
    for (auto& buttons : Comp)
        buttons[1]->setChecked(true);
    for (auto& buttons : Surf)
        buttons[0]->setChecked(true);
    // The buttons' handlers are silenced here, but the kinds they stand for must be read
    // all the same, or the last problem's kinds would go to the checks and the solver.
    Nivå10();
    if (ComboDom->count() > 0 && ComboDom->itemText(0) == QLatin1String("No diagram"))
        ComboDom->setCurrentIndex(0);
    // The text is set even if the list lacks that entry, since concentrationBoxes compares the
    // text itself: anything other than an empty string or exactly "No diagram" would ask for the
    // number of groups.
    ComboDom->setEditText(QStringLiteral("No diagram"));
    ComboDom->setEnabled(false);
    for (QCheckBox* c : {InklSolids, InklAllSolids, DomPQR, DomXtecken, DomYtecken, DomXEMF, DomYEMF}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    // Nothing typed into the last problem stays in an editor, and the grids open at their start.
    for (QLineEdit* e : {ConcText, ConcIrText})
        CellEditor::of(e)->close();
    layoutConcGridsFixedParts();
    // Both grids are parked on a fixed column, where no cell can be edited.
    ConcMSFlex->moveTo(1, 0);
    ConcIrMSFlex->moveTo(0, 1);
    ConcIrMSFlex->setTopRow(0);
    V0->clear();
    Vt->clear();
    VtIrreg->clear();
    NoPoints->clear();
    NoGroups->clear();
    GridUpdating = before;
}

// ---------------------------------------------------------------------------
// Layout for the current kinds

void Input_Data::setConcBox(QWidget* box, bool required, int tabPosition)
{
    box->setEnabled(required);
    QPalette p = box->palette();
    const QColor colour = required ? infoColour() : notUsedColour();
    // All three colour groups are set because a disabled widget paints with the Disabled group;
    // otherwise the "not used" colour would not show on the very boxes it is meant for.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, colour);
    box->setPalette(p);
    // A dynamic property that Nivå12 sorts the enabled boxes by; -1 marks a box outside the Tab
    // walk.
    box->setProperty("TabIndex", required ? tabPosition : -1);
}

void Input_Data::Nivå12()
{
    runWithHandler(QStringLiteral("-(In54)"), [&] {
        // What was typed is written before the cells are painted again.
        ConcMSFlex_LeaveCell();
        // Both write-backs have to come before GridUpdating goes up, because the leave handlers do
        // nothing while it is set.
        ConcIrMSFlex_LeaveCell();
        for (QWidget* w : {static_cast<QWidget*>(V0), static_cast<QWidget*>(Vt), static_cast<QWidget*>(VtIrreg),
                           static_cast<QWidget*>(NoPoints), static_cast<QWidget*>(NoGroups)})
            setConcBox(w, false, -1);
        // Lowered first and raised again below only if V0 is needed, which means that some
        // component has volume kind 4 or 5.
        VolAdditions = FalseFlag;
        GridUpdating = TrueFlag;
        // At least one component column is laid out even when NoComp is 0, so the ranges painted
        // below are never empty.
        const int n = std::clamp<int>(NoComp, 1, MaxComp);

        ConcMSFlex->setRedraw(false);
        ConcMSFlex->setCols(n + 1);
        // The background colour is more than decoration: the enter and leave handlers and the
        // Enter-key walk read it to tell whether a cell takes input. So every cell is first marked
        // unused and the required ones are marked again below. A different colour scheme would
        // have to keep notUsedColour() exclusive to closed cells.
        ConcMSFlex->setCellBackColor(1, 1, kFinalRow, n, notUsedColour());
        // The j-th matrix row marked "C" names column j. Counting stops at n, so surplus rows
        // cannot write past the last column.
        int j = 0;
        for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow && j < n; ++r)
            if (Chem_MX_Grid->textMatrix(r, 3) == QLatin1String("C"))
                ConcMSFlex->setTextMatrix(0, ++j, Chem_MX_Grid->textMatrix(r, 1));
        // Up to nine components the grid grows with its columns: four give 4 * 800 + 1050 = 4250
        // twips, the width it was built with. From ten on the width stays at 8245 and the grid
        // scrolls.
        setWidthTwips(ConcMSFlex, n < 10 ? n * 800 + 1050 : 8245);
        ConcMSFlex->setCol(0);

        ConcIrMSFlex->setRedraw(false);
        ConcIrMSFlex->setCols(n + 2);
        ConcIrMSFlex->setCellBackColor(0, 2, kLastIrRow, n + 1, notUsedColour());
        // Four components give 4 * 805 + 1300 = 4520 twips, again the width set when the tab was
        // built.
        setWidthTwips(ConcIrMSFlex, n < 10 ? n * 805 + 1300 : 8500);
        ConcIrMSFlex->setCol(0);

        for (int k = 0; k < n; ++k) {
            const int kind = VarOption(k);
            for (FlexGrid* g : {ConcMSFlex, ConcIrMSFlex}) {
                // The same component, one column further right in the irregular grid because of
                // its extra fixed column.
                const int c = g == ConcMSFlex ? k + 1 : k + 2;
                g->setColWidth(c, 800);
                g->setColAlignment(c, FlexGrid::AlignCenterCenter);
                g->setFixedAlignment(c, FlexGrid::AlignCenterCenter);
            }
            for (int r : requiredRows(kind))
                ConcMSFlex->setCellBackColor(r, k + 1, infoColour());
            if (isIrregular(kind))
                ConcIrMSFlex->setCellBackColor(0, k + 2, kLastIrRow, k + 2, infoColour());
        }
        ConcMSFlex->setRedraw(true);
        ConcIrMSFlex->setRedraw(true);
        // From here on the cell handlers work again; every move of the current cell made by the
        // layout had to happen before this.
        GridUpdating = FalseFlag;

        // The boxes by the rule the check and the solver-input build read too.
        const conditions::ConcentrationBoxes boxes = conditions::concentrationBoxes(ComboDom->currentText());
        // Positions are handed out without gaps to the boxes in use. With one component of kind 5
        // and a diagram chosen, V0 gets 0, Vt 1, NoPoints 2 and NoGroups 3. With kind 4 instead,
        // VtIrreg takes position 1, and NoPoints drops out because the problem is then irregular.
        int tab = 0;
        if (boxes.v0) {
            setConcBox(V0, true, tab++);
            VolAdditions = TrueFlag;
        }
        if (boxes.vt)
            setConcBox(Vt, true, tab++);
        if (boxes.vtIrreg)
            setConcBox(VtIrreg, true, tab++);
        if (boxes.noPoints)
            setConcBox(NoPoints, true, tab++);
        if (boxes.noGroups)
            setConcBox(NoGroups, true, tab++);

        // The Tab key walks the required boxes in their order.
        QList<QWidget*> order;
        for (QWidget* w : {static_cast<QWidget*>(V0), static_cast<QWidget*>(Vt), static_cast<QWidget*>(VtIrreg),
                           static_cast<QWidget*>(NoPoints), static_cast<QWidget*>(NoGroups)})
            if (w->isEnabled())
                order.append(w);
        std::sort(order.begin(), order.end(), [](QWidget* a, QWidget* b) {
            return a->property("TabIndex").toInt() < b->property("TabIndex").toInt();
        });
        // setTabOrder places the second widget directly after the first, so the pairs must be
        // linked from the front of the list to its end.
        for (qsizetype i = 1; i < order.size(); ++i)
            QWidget::setTabOrder(order[i - 1], order[i]);

        // Brings the first component column into view. If the grid scrolls, ConcIrMSFlex_Scroll
        // sets ConcMSFlex to its column 1 to match.
        ConcIrMSFlex->setLeftCol(2);
    });
}

void Input_Data::UppdFinalValue()
{
    if (GridUpdating == TrueFlag)
        return;
    // A column whose final value cannot be worked out shows none and the next goes on: the final
    // value is only a guide.
    auto count = [](QLineEdit* box) -> int {
        // Text that is no number, or a number outside the 16-bit range, counts as 0, which the
        // loop below treats as no count and therefore no final value.
        const auto v = platform::parseNumber(box->text());
        if (!v)
            return 0;
        const auto n = platform::toInteger16(*v);
        return n ? int(*n) : 0;
    };
    // The column count is tested as well, because NoComp can already have grown while the grid
    // still has the columns of the last layout.
    for (int k = 0; k < NoComp && k + 1 < ConcMSFlex->cols(); ++k) {
        runIgnoringErrors([&] {
            const int c = k + 1;
            // Emptied before anything is tested, so each early return below leaves a blank and not
            // an outdated result.
            ConcMSFlex->setTextMatrix(kFinalRow, c, QString());
            const int kind = VarOption(k);
            if (!isStepped(kind) && !isDependent(kind))
                return;
            const int n = count(isDependent(kind) ? NoGroups : NoPoints);
            if (n == 0)
                return;
            const int startRow = startRowOfKind(kind);
            // While the editor is open on the cell, its text counts instead of the stored value,
            // which lets the final value follow each keystroke. Text that is no number, a blank
            // included, counts as 0; a number too large for single precision gives no value, and
            // the column stays blank.
            auto valueAt = [&](int r) -> std::optional<float> {
                QString text = ConcMSFlex->textMatrix(r, c);
                if (CellEditor::of(ConcText)->holds(r, c))
                    text = ConcText->text();
                const auto v = platform::parseNumber(text);
                if (!v)
                    return 0.0f;
                return platform::toSingle(*v);
            };
            const auto v = valueAt(startRow);
            const auto s = valueAt(kStepRow);
            if (!v || !s)
                return;
            // The first point lies at the start value itself, hence n - 1 steps: start 1, step 0.5
            // and 11 points end at 1 + 0.5 * 10 = 6. The sum can overflow even when both terms
            // fit, which the next test catches.
            const float last = *v + *s * float(n - 1);
            if (!std::isfinite(last))
                return;
            // Rounded to two decimals with halves going to the even digit: 0.125 becomes 12.5,
            // then 12, and shows as 0.12.
            const double rounded = platform::bankersRound(double(last) * 100.0) / 100.0;
            const auto single = platform::toSingle(rounded);
            if (!single)
                return;
            ConcMSFlex->setTextMatrix(kFinalRow, c, platform::formatSingle(*single));
        });
    }
}

// ---------------------------------------------------------------------------
// Cell editing

QString Input_Data::concFieldName(int row, int col) const
{
    // Builds the name used in refusal messages, such as "Step of component 2" when column 2 has no
    // heading.
    const QString name = ConcMSFlex->textMatrix(0, col);
    const QString component = name.isEmpty() ? QStringLiteral("component %1").arg(col) : name;
    return QStringLiteral("%1 of %2").arg(ConcMSFlex->textMatrix(row, 0), component);
}

void Input_Data::ConcMSFlex_EnterCell()
{
    // A layout's moves leave an open editor on its own cell.
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In27)"), [&] {
        // Moving from one grid to the other does not leave a cell in the first one, so its open
        // editor is written back here. ConcIrMSFlex_EnterCell does the same the other way round.
        ConcIrMSFlex_LeaveCell();
        const int r = ConcMSFlex->row(), c = ConcMSFlex->col();
        // On a heading or an unused cell no editor opens, but one still open elsewhere in this
        // grid is written back.
        if (r < 1 || c < 1 || ConcMSFlex->cellBackColor(r, c) == notUsedColour()) {
            CellEditor::of(ConcText)->commit();
            return;
        }
        CellEditor::of(ConcText)->open();
    });
}

void Input_Data::ConcMSFlex_LeaveCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In28)"), [&] {
        // What was typed goes into the cell the editor was opened on, and only there.
        CellEditor& editor = *CellEditor::of(ConcText);
        // The position comes from the editor, since the grid's current cell may be a different one
        // by now. Text is stored only if it was edited, so merely passing through a cell does not
        // reformat its value.
        const int r = editor.row(), c = editor.col();
        const bool wasOpen = editor.isOpen();
        if (editor.edited() && ConcMSFlex->cellBackColor(r, c) != notUsedColour())
            if (const QString refusal = storeNumber(ConcMSFlex, r, c, ConcText->text(), concFieldName(r, c));
                !refusal.isEmpty())
                keyboard::refuse(editor, refusal);
        // The editor closes after a refusal too; valueTaken then asks it whether the value was
        // refused and decides where the focus goes.
        editor.close();
        // The final values followed the editor's text while it showed; now they follow the cells.
        if (wasOpen)
            UppdFinalValue();
    });
}

void Input_Data::ConcMSFlex_Click()
{
    // Needed for a click on the cell that is already current, for instance after its editor was
    // closed: the current cell does not change, so the editor has to be opened from here.
    if (!ConcMSFlex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In26)"), [&] { ConcMSFlex_EnterCell(); });
}

void Input_Data::ConcMSFlex_Scroll()
{
    // Setting the left column of one grid can fire its own scroll handler, which would set the
    // first grid in turn. The shared flag stops that echo.
    if (m_concAligning)
        return;
    runWithHandler(QStringLiteral("-(In29)"), [&] {
        FlagUp aligning(m_concAligning);
        // One column more for the second fixed column: left column 3 here matches left column 4
        // there.
        ConcIrMSFlex->setLeftCol(ConcMSFlex->leftCol() + 1);
    });
}

void Input_Data::ConcText_Change()
{
    runWithHandler(QStringLiteral("-(In30)"), [&] { UppdFinalValue(); });
}

void Input_Data::ConcText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In31)"), [&] {
        // Only Enter is handled further; other accepted keys go on to the box with their code
        // unchanged.
        if (refuseComma(keyAscii) || keyAscii != 13)
            return;
        // Code 0 makes the key filter swallow the Enter.
        keyAscii = 0;
        // Down to the next cell the kind uses ...
        const CellEditor& editor = *CellEditor::of(ConcText);
        // Read before valueTaken, which closes the editor.
        int r = editor.keyRow();
        const int c = editor.keyCol();
        if (!valueTaken(ConcMSFlex, ConcText, [this] { ConcMSFlex_LeaveCell(); }))
            return;
        // Steps down until a cell is not marked unused. For kind 3 Enter in row 1 passes rows 2 to
        // 4 and stops at the step in row 5; Enter in row 5 finds only the closed row 6, and the
        // walk goes on to the next component.
        while (r < kFinalRow) {
            ConcMSFlex->moveTo(r + 1, c);
            if (ConcMSFlex->cellBackColor(r + 1, c) != notUsedColour())
                return;
            ConcMSFlex_LeaveCell();
            ++r;
        }
        ConcMSFlex_LeaveCell();
        // ... or on to the start cell of the next component.
        const int next = c < NoComp ? c + 1 : 1;
        // Components count from 1 in the grid but from 0 in VarOption. After the last component
        // the walk starts over at the first.
        const int kind = VarOption(next - 1);
        if (isIrregular(kind)) {
            const int col = next + 1;
            // MoveKey tells ConcIrMSFlex_Scroll that a scroll belongs to this move; without it the
            // handler would close the editor just opened and park the grid on column 1.
            MoveKey = 13;
            // If the target is already the current cell there is no move to trigger the enter
            // handler, so it is called directly. The same holds for ConcMSFlex below.
            if (ConcIrMSFlex->row() == 0 && ConcIrMSFlex->col() == col) {
                ConcIrMSFlex_EnterCell();
            } else {
                ConcIrMSFlex->setCol(col);
                ConcIrMSFlex->setRow(0);
            }
            MoveKey = 0;
            return;
        }
        // For kinds 2 to 7 and 9 to 11 this row is among requiredRows, so the walk lands on a cell
        // that can be edited.
        const int row = startRowOfKind(kind);
        if (ConcMSFlex->row() == row && ConcMSFlex->col() == next) {
            ConcMSFlex_EnterCell();
        } else {
            ConcMSFlex->setCol(next);
            ConcMSFlex->setRow(row);
        }
    });
    // Lowered once more outside the handler, in case an error left the body between raising and
    // lowering it; a MoveKey stuck at 13 would keep scrolling from closing the editor.
    MoveKey = 0;
}

void Input_Data::ConcIrMSFlex_EnterCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In21)"), [&] {
        ConcMSFlex_LeaveCell();
        const int r = ConcIrMSFlex->row(), c = ConcIrMSFlex->col();
        // No row test is needed as in ConcMSFlex, because this grid has no heading row: row 0 is
        // point 1.
        if (c < 2 || ConcIrMSFlex->cellBackColor(r, c) == notUsedColour()) {
            CellEditor::of(ConcIrText)->commit();
            return;
        }
        CellEditor::of(ConcIrText)->open();
    });
}

void Input_Data::ConcIrMSFlex_LeaveCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In22)"), [&] {
        CellEditor& editor = *CellEditor::of(ConcIrText);
        const int r = editor.row(), c = editor.col();
        bool emptied = false;
        if (editor.edited() && c >= 2 && ConcIrMSFlex->cellBackColor(r, c) != notUsedColour()) {
            const QString typed = ConcIrText->text();
            // This grid carries no component names, so they are taken from the heading of
            // ConcMSFlex, one column to the left. Row 0, column 3 without a name reads "Point 1 of
            // component 2".
            const QString name = ConcMSFlex->textMatrix(0, c - 1);
            const QString field = QStringLiteral("Point %1 of %2").arg(r + 1).arg(
                name.isEmpty() ? QStringLiteral("component %1").arg(c - 1) : name);
            // The values of a column run from point 1 without gaps (conditions/IrregularRun.h).
            QString refusal;
            // The entry is classified against the column as it stands, before anything is written.
            // Unlike in ConcMSFlex, a cell can be emptied here.
            switch (conditions::irregularEntry(*ConcIrMSFlex, r, c, typed)) {
            case conditions::IrregularEntry::Emptied:
                ConcIrMSFlex->setTextMatrix(r, c, QString());
                emptied = true;
                break;
            case conditions::IrregularEntry::Kept: break;
            case conditions::IrregularEntry::AfterAGap:
                refusal = QStringLiteral("%1: the irregular values must follow each other from point 1 "
                                         "without an empty point, so %2 was not kept.")
                              .arg(field, typed.trimmed());
                break;
            case conditions::IrregularEntry::BeyondLimit:
                refusal = conditions::irregularLimitMessage(field, typed.trimmed());
                break;
            // An entry that is allowed at this point can still be refused by storeNumber as no
            // number or as too large.
            case conditions::IrregularEntry::Value: refusal = storeNumber(ConcIrMSFlex, r, c, typed, field); break;
            }
            if (!refusal.isEmpty())
                keyboard::refuse(editor, refusal);
        }
        // Closed before the gap is, so that the values moving up do not shift beneath an open
        // editor.
        editor.close();
        if (emptied)
            conditions::closeIrregularGap(*ConcIrMSFlex, r, c);
    });
}

void Input_Data::ConcIrMSFlex_Click()
{
    if (!ConcIrMSFlex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In20)"), [&] { ConcIrMSFlex_EnterCell(); });
}

void Input_Data::ConcIrMSFlex_Scroll()
{
    if (m_concAligning)
        return;
    runWithHandler(QStringLiteral("-(In24)"), [&] {
        {
            // The inner block ends the alignment before the cell is left below, so the flag covers
            // nothing but the other grid's scroll.
            FlagUp aligning(m_concAligning);
            ConcMSFlex->setLeftCol(ConcIrMSFlex->leftCol() - 1);
        }
        // Scrolls caused by the Enter walk or by the editor opening itself must leave the editor
        // alone. After any other scroll the value is written back and the grid is parked on the
        // point-number column, so no component cell stays current.
        if (MoveKey == 13 || CellEditor::of(ConcIrText)->isOpening())
            return;
        ConcIrMSFlex_LeaveCell();
        ConcIrMSFlex->setCol(1);
    });
}

void Input_Data::ConcIrMSFlex_MouseDown(Qt::MouseButton button)
{
    runWithHandler(QStringLiteral("-(In23)"), [&] {
        const int r = ConcIrMSFlex->mouseRow(), c = ConcIrMSFlex->mouseCol();
        if (button != Qt::RightButton || r < 0 || c < 2)
            return;
        // The target is stored before the menu appears, because the paste command reads PasteRow
        // and PasteCol and does nothing while either is -1. A completed paste sets both back to
        // -1.
        PasteRow = int16_t(r);
        PasteCol = int16_t(c);
        showPopupMenu(QStringLiteral("InsertConc"), QCursor::pos(), ConcIrMSFlex);
    });
}

void Input_Data::ConcIrText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In25)"), [&] {
        if (refuseComma(keyAscii) || keyAscii != 13)
            return;
        keyAscii = 0;
        const CellEditor& editor = *CellEditor::of(ConcIrText);
        int r = editor.keyRow();
        const int c = editor.keyCol();
        // From a point emptied inside the run the walk goes on to the value that followed it,
        // which moves up into that point.
        const bool closesGap = editor.edited() && conditions::closesIrregularGap(*ConcIrMSFlex, r, c, ConcIrText->text());
        if (!valueTaken(ConcIrMSFlex, ConcIrText, [this] { ConcIrMSFlex_LeaveCell(); }))
            return;
        // With points 1 to 5 filled and point 3 emptied, the old point 4 has moved up into point
        // 3, so Enter stays on that row instead of skipping a value.
        if (closesGap) {
            MoveKey = 13;
            if (ConcIrMSFlex->row() == r && ConcIrMSFlex->col() == c)
                ConcIrMSFlex_EnterCell();
            else
                ConcIrMSFlex->moveTo(r, c);
            MoveKey = 0;
            return;
        }
        // MoveKey is up only during the move itself, so that a scroll needed to show the next
        // point keeps the editor open. At the last row the cell is simply left; unlike in
        // ConcMSFlex, the walk does not go on to another component.
        while (r < kLastIrRow) {
            MoveKey = 13;
            ConcIrMSFlex->moveTo(r + 1, c);
            MoveKey = 0;
            if (ConcIrMSFlex->cellBackColor(r + 1, c) != notUsedColour())
                return;
            ConcIrMSFlex_LeaveCell();
            ++r;
        }
        ConcIrMSFlex_LeaveCell();
    });
    MoveKey = 0;
}

// Runs the grid's own leave handler and reads the outcome from the editor. True means that no
// editor was open or that its value was not refused; false means a refusal. With giveBack the
// focus then returns to the cell, whose position is noted beforehand because leaving closes the
// editor. Callers must stop their own move when they get false.
bool Input_Data::valueTaken(FlexGrid* grid, QLineEdit* box, const std::function<void()>& leaveCell, bool giveBack)
{
    CellEditor& editor = *CellEditor::of(box);
    if (!editor.isOpen())
        return true;
    const int r = editor.row(), c = editor.col();
    leaveCell();
    if (!editor.refused())
        return true;
    if (giveBack)
        giveFocus(giveBackCell(grid, r, c));
    return false;
}

bool Input_Data::editorValuesTaken()
{
    // The grids are taken in turn and the first refusal ends the chain, so the user deals with one
    // message and one cell at a time.
    return valueTaken(ConcMSFlex, ConcText, [this] { ConcMSFlex_LeaveCell(); })
        && valueTaken(ConcIrMSFlex, ConcIrText, [this] { ConcIrMSFlex_LeaveCell(); })
        && valueTaken(SolConIrMsflex, SolConIrText, [this] { SolConIrMsflex_LeaveCell(); });
}

namespace {
// The control Tab (or Shift+Tab) reaches from `from` within the window, as Qt's own walk of the
// focus chain finds it.
QWidget* reachedByTab(const QWidget& window, QWidget* from, bool forward)
{
    // Where the platform lets Tab reach all controls, the Tab bit is enough. Otherwise the whole
    // of StrongFocus is required, and controls that take focus by Tab but not by click are passed
    // over.
    const Qt::FocusPolicy wanted =
        QGuiApplication::styleHints()->tabFocusBehavior() == Qt::TabFocusAllControls ? Qt::TabFocus : Qt::StrongFocus;
    const auto takesTab = [wanted](const QWidget* w) {
        return (w->focusPolicy() & wanted) == wanted && !w->focusProxy() && w->isVisible() && w->isEnabled();
    };
    // The focus chain is a ring, so the walk ends on coming back to where it began; null then
    // means that no other control in the window takes Tab.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
        if (window.isAncestorOf(w) && takesTab(w))
            return w;
    return nullptr;
}
} // namespace

void Input_Data::tabFromCell(FlexGrid* grid, QLineEdit* box, const std::function<void()>& leaveCell, bool forward)
{
    // Found first: the write-back hides the editor, and the keys with it.
    QPointer<QWidget> next = reachedByTab(*this, box, forward);
    // On a refusal valueTaken has already handed the focus back to the cell, and moving on would
    // undo that.
    if (!valueTaken(grid, box, leaveCell))
        return;
    // The write-back can run handlers that hide or delete the target, which is why it is held in a
    // QPointer and tested again here. If the focus is already there, it is not set a second time.
    if (QWidget* from = QApplication::focusWidget(); next && next != from && next->isVisible())
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// ---------------------------------------------------------------------------
// The five boxes

void Input_Data::ConcBox_GotFocus(QWidget* box, Qt::FocusReason reason)
{
    const char* tag = box == V0 ? "-(In114)"
                    : box == Vt ? "-(In115)"
                    : box == VtIrreg ? "-(In116)"
                    : box == NoPoints ? "-(In42)"
                                      : "-(In38)";
    runWithHandler(QString::fromLatin1(tag), [&] {
        // Tab from a value the cell refuses goes back to it, as Enter does.
        const bool byTab = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        // After a mouse click the focus stays in the box that was clicked, even if the value is
        // refused. The second grid is tried only when the first had nothing to refuse.
        if (valueTaken(ConcMSFlex, ConcText, [this] { ConcMSFlex_LeaveCell(); }, byTab))
            valueTaken(ConcIrMSFlex, ConcIrText, [this] { ConcIrMSFlex_LeaveCell(); }, byTab);
    });
}

namespace {
// Final values follow the count; a count above the limit becomes the limit.
void countChanged(Input_Data& w, QLineEdit* box)
{
    // Typing 900 first computes the final values for 900; replacing the text with 700 then fires
    // textChanged, which runs this function again for 700. That inner call finds nothing above the
    // limit, so the recursion ends there.
    w.UppdFinalValue();
    const auto value = platform::parseNumber(box->text());
    if (!value)
        return;
    const auto n = platform::toInteger16(*value);
    if (n && *n > kMaxCount)
        box->setText(QString::number(kMaxCount));
}
} // namespace

void Input_Data::NoPoints_Change()
{
    runWithHandler(QStringLiteral("-(In39)"), [&] { countChanged(*this, NoPoints); });
}

void Input_Data::NoGroups_Change()
{
    runWithHandler(QStringLiteral("-(In40)"), [&] { countChanged(*this, NoGroups); });
}

void Input_Data::IntegerBox_KeyPress(int& keyAscii)
{
    // Backspace (8) and Enter (13) arrive as character codes like the digits and have to be let
    // through explicitly.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 13)
        return;
    keyAscii = 0;
    platform::msgBox(QStringLiteral("Only integers"));
}

void Input_Data::DecimalBox_KeyPress(QWidget* box, int& keyAscii)
{
    if (refuseComma(keyAscii))
        return;
    // Each line of VtIrreg is one text block and holds one volume, so the block count is the
    // number of volumes. With MaxIrrValues lines present, another Enter would start one too many
    // and is discarded; in the other boxes Enter passes on.
    if (box == VtIrreg && keyAscii == 13 && VtIrreg->document()->blockCount() >= MaxIrrValues) {
        keyAscii = 0;
        platform::msgBox(QStringLiteral("Volume varies irregular: at most %1 volumes, one per line, can be used.")
                             .arg(MaxIrrValues));
    }
}
