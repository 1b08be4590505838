// Tab 3 of the input window: solid concentrations, capacitances, surface areas and Donnan
// volumes, one column per surface, edited in place through one floating box per grid.
#include "core/ErrorHandling.h"
#include "core/Keyboard.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "conditions/ConcKeyFilter.h"
#include "conditions/IrregularRun.h"
#include "conditions/SurfWidgets.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/Dialogs.h"
#include "platform/CellEditor.h"
#include "platform/FixedEntries.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using platform::FlexGrid;
using platform::SurfaceModel;

namespace {

const QColor kLineColour{128, 128, 128};
constexpr int kCaptionWidth = 1800;
constexpr int kSurfaceColWidth = 800;
// Rows count from 0 and point numbers from 1: the last of the 999 rows is row 998 and shows point
// 999.
constexpr int kIrLastRow = MaxIrrPoints - 1;
constexpr int kEditorWidth = 780, kEditorHeight = 210;
// Positions in twips, one entry per surface. The frames end at 5010 + 1605 = 6615, and the combos
// start just below them, at 6630 or 6645, so a change to the frames' top or height has to move the
// combos too.
constexpr int kFrameLefts[5] = {2430, 3240, 4035, 4830, 5640};
constexpr int kComboLefts[5] = {2445, 3240, 4035, 4830, 5640};
constexpr int kComboTops[5] = {6645, 6630, 6630, 6630, 6630};
constexpr int kModelTop = 5010;
// Captions and option buttons share these two values, which keeps them level: the sixth model
// stands at 5130 + 5 * 240 = 6330. The buttons subtract kModelTop because their positions count
// from the frame's top edge, not the page's.
constexpr int kLabelTop = 5130, kLabelStep = 240;

// Makes a grid with its fixed columns and one surface column; Nivå12B sets the real number of
// columns. The grid starts in the not-used colour, which isEditableSurfaceCell reads as closed to
// typing, so a cell takes entries once a layout has painted it otherwise.
FlexGrid* newSurfaceGrid(QWidget* page, const char* name, int rows, int fixedRows, int fixedCols,
                         FlexGrid::ScrollBars bars)
{
    auto* g = new FlexGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setRows(rows);
    g->setCols(fixedCols + 1);
    g->setFixedRows(fixedRows);
    g->setFixedCols(fixedCols);
    g->setScrollBars(bars);
    g->setBackColor(Input_Data::notUsedColour());
    g->setBackColorFixed(matrix::kHeadingColour);
    g->setGridColor(kLineColour);
    g->setBackColorBkg(kLineColour);
    // The columns fill the grid exactly: no frame, and rows that fit the grid's height.
    g->setFrameShape(QFrame::NoFrame);
    // The two grids with one row per quantity: 4 * 240 = 960 twips, within the height of 1000 that
    // buildSurfaceTab gives them. The irregular grid has 999 rows and scrolls instead.
    if (rows == 4)
        for (int r = 0; r < rows; ++r)
            g->setRowHeight(r, 240);
    g->setTopRow(fixedRows);
    g->setLeftCol(fixedCols);
    return g;
}

// The box starts hidden, and its CellEditor opens it over a cell. At 780 by 210 twips it is a
// little smaller than a cell of 800 by 240, so the grid lines around it stay in sight, and its
// base colour is that of a cell that needs a value.
QLineEdit* newSurfaceEditor(QWidget* page, const char* name)
{
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, Input_Data::infoColour());
    e->setPalette(pal);
    e->resize(platform::twipsToPixelsX(kEditorWidth), platform::twipsToPixelsY(kEditorHeight));
    e->hide();
    return e;
}

} // namespace

// The position in the list is cast to SurfaceModel, so the list must keep the order of that
// enumeration. A button that does not exist yet is passed over, and a surface with none checked
// counts as CCM. Surfaces count from 0 here, while their grid columns start at 1 or 2.
SurfaceModel Input_Data::surfaceModel(int surface) const
{
    const std::array<QRadioButton*, 5>* arrays[6] = {&CCM, &ECCM, &DLM, &Stern, &TpLM, &TPM};
    for (int m = 0; m < 6; ++m)
        if ((*arrays[m])[surface] && (*arrays[m])[surface]->isChecked())
            return SurfaceModel(m);
    return SurfaceModel::CCM;
}

// ---------------------------------------------------------------------------
// Building the tab

void Input_Data::buildSurfaceTab()
{
    QWidget* p3 = InputTab->widget(3);
    SolConMsflex = newSurfaceGrid(p3, "SolConMsflex", 4, 1, 1, FlexGrid::ScrollBarsNone);
    placeTwips(SolConMsflex, 600, 1350, kCaptionWidth + kSurfaceColWidth, 1000);
    SolConIrMsflex = newSurfaceGrid(p3, "SolConIrMsflex", 999, 0, 2, FlexGrid::ScrollBarsVertical);
    placeTwips(SolConIrMsflex, 600, 2340, 2080 + kSurfaceColWidth, 1485);
    ElekMSFlex = newSurfaceGrid(p3, "ElekMSFlex", 4, 0, 1, FlexGrid::ScrollBarsNone);
    placeTwips(ElekMSFlex, 600, 4000, kCaptionWidth + kSurfaceColWidth, 1000);
    SolConText = newSurfaceEditor(p3, "SolConText");
    SolConIrText = newSurfaceEditor(p3, "SolConIrText");
    ElekText = newSurfaceEditor(p3, "ElekText");
    SolConText->installEventFilter(new conditions::KeyPressFilter(SolConText, [this](int& k) { SolConText_KeyPress(k); }));
    SolConIrText->installEventFilter(
        new conditions::KeyPressFilter(SolConIrText, [this](int& k) { SolConIrText_KeyPress(k); }));
    // Qt runs the event filter installed last first, so this one sees a key before the
    // KeyPressFilter above does. Tab leaves the cell through the same leave handler as every other
    // way out, so the rules of the run hold for it too.
    SolConIrText->installEventFilter(new conditions::TabKeyFilter(SolConIrText, [this](bool forward) {
        runWithHandler(QStringLiteral("-(In52)"), [&] {
            tabFromCell(SolConIrMsflex, SolConIrText, [this] { SolConIrMsflex_LeaveCell(); }, forward);
        });
    }));
    ElekText->installEventFilter(new conditions::KeyPressFilter(ElekText, [this](int& k) { ElekText_KeyPress(k); }));

    SolConMsflex->onEnterCell = [this] { SolConMsflex_EnterCell(); };
    SolConMsflex->onLeaveCell = [this] { SolConMsflex_LeaveCell(); };
    SolConMsflex->onClick = [this] { SolConMsflex_Click(); };
    SolConIrMsflex->onEnterCell = [this] { SolConIrMsflex_EnterCell(); };
    SolConIrMsflex->onLeaveCell = [this] { SolConIrMsflex_LeaveCell(); };
    SolConIrMsflex->onClick = [this] { SolConIrMsflex_Click(); };
    SolConIrMsflex->onScroll = [this] { SolConIrMsflex_Scroll(); };
    SolConIrMsflex->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        SolConIrMsflex_MouseDown(b);
    };
    using platform::CellEditor;
    // A commit asked of the editor runs the same handler as leaving the cell, so each grid has one
    // place where typed text is written. The attaching has to come before the first CellEditor::of
    // on these boxes, which the enter and leave handlers and Nivå12B rely on.
    CellEditor::attach(SolConMsflex, SolConText)->onCommit = [this] { SolConMsflex_LeaveCell(); };
    CellEditor::attach(SolConIrMsflex, SolConIrText)->onCommit = [this] { SolConIrMsflex_LeaveCell(); };
    CellEditor::attach(ElekMSFlex, ElekText)->onCommit = [this] { ElekMSFlex_LeaveCell(); };
    ElekMSFlex->onEnterCell = [this] { ElekMSFlex_EnterCell(); };
    ElekMSFlex->onLeaveCell = [this] { ElekMSFlex_LeaveCell(); };
    ElekMSFlex->onClick = [this] { ElekMSFlex_Click(); };

    // The model captions, each level with its row of option buttons.
    static const char* const models[6] = {"CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
    // Captions count from 1, as the list in Label2_Click does with its empty entry 0, while the
    // names here count from 0. Caption 3 is therefore DLM, at 5130 + 2 * 240 = 5610.
    for (int i = 1; i <= 6; ++i) {
        auto* label = new conditions::ClickLabel(QString::fromLatin1(models[i - 1]), p3);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setContentsMargins(0, 0, 2, 0); // the longer captions clear of the border
        label->setToolTip(QStringLiteral("Click to view a picture illustrating the model"));
        label->onClick = [this, i] { Label2_Click(i); };
        placeTwips(label, 1755, kLabelTop + (i - 1) * kLabelStep, 600, 255);
        Label2[i] = label;
    }

    static const char* const tips[6] = {"Constant Capacitance Model", "Extended Constant Capacitance Model",
                                        "Diffuse Layer Model", "Stern Model", "Triple Layer Model",
                                        "Three Plane Model"};
    static const char* const names[6] = {"CCM", "ECCM", "DLM", "Stern", "TpLM", "TPM"};
    std::array<QRadioButton*, 5>* arrays[6] = {&CCM, &ECCM, &DLM, &Stern, &TpLM, &TPM};
    // The controls of all MaxSurf surfaces are made once; Nivå12B then shows or hides them by the
    // number of surfaces in the problem.
    for (int t = 0; t < MaxSurf; ++t) {
        YtModFrame[t] = new QGroupBox(p3);
        YtModFrame[t]->setObjectName(QStringLiteral("YtModFrame_%1").arg(t));
        placeTwips(YtModFrame[t], kFrameLefts[t], kModelTop, 700, 1605);
        // In Qt a disabled group box disables the buttons inside it as well, whatever each
        // button's own setting; that setting counts once the frame is enabled.
        YtModFrame[t]->setEnabled(false);
        // A button group is exclusive by default, so each surface has one model checked at a time,
        // independent of the other surfaces.
        auto* group = new QButtonGroup(YtModFrame[t]);
        for (int m = 0; m < 6; ++m) {
            auto* b = new platform::OptionButton(YtModFrame[t]);
            b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(names[m])).arg(t));
            b->setToolTip(QString::fromLatin1(tips[m]));
            // The circle only, level with the model's caption.
            b->setGeometry(platform::twipsToPixelsX(250), platform::twipsToPixelsY(kLabelTop - kModelTop + m * kLabelStep),
                           platform::twipsToPixelsX(195), platform::twipsToPixelsY(255));
            // m follows the order of SurfaceModel, so the first two buttons, CCM and ECCM, start
            // enabled and the other four do not.
            b->setEnabled(m <= int(SurfaceModel::ECCM));
            group->addButton(b);
            (*arrays[m])[t] = b;
        }
        // Checked before the toggled handlers are connected, so the default model does not run
        // applySurfaceModel while the tab is still being built.
        CCM[t]->setChecked(true);
        // Choosing a model, by hand or from code, applies it to the surface.
        for (int m = 0; m < 6; ++m)
            QObject::connect((*arrays[m])[t], &QRadioButton::toggled, this, [this, t, m](bool on) {
                // One change of model toggles two buttons, the old one off and the new one on.
                // Acting on the second alone applies the model once.
                if (on)
                    applySurfaceModel(t, SurfaceModel(m));
            });

        Opt_surf_combo[t] = new QComboBox(p3);
        Opt_surf_combo[t]->setObjectName(QStringLiteral("Opt_surf_combo_%1").arg(t));
        Opt_surf_combo[t]->setEditable(true);
        Opt_surf_combo[t]->setInsertPolicy(QComboBox::NoInsert);
        Opt_surf_combo[t]->addItems({QStringLiteral("None"), QStringLiteral("C1")});
        platform::takeOnlyEntries(Opt_surf_combo[t]);
        Opt_surf_combo[t]->setEnabled(false);
        placeTwips(Opt_surf_combo[t], kComboLefts[t], kComboTops[t], 700, 315);
        // Qt emits activated for a choice by the user and not for setCurrentIndex, which is why
        // Nivå12B calls Opt_surf_combo_Click itself after refilling the list.
        QObject::connect(Opt_surf_combo[t], &QComboBox::activated, this, [this, t](int) { Opt_surf_combo_Click(t); });
    }

    Label8 = new QLabel(QStringLiteral("Optimise"), p3);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(Label8, 1755, 6705, 660, 255); // room for the caption, short of the first frame

    CapaInfo = new QLabel(QStringLiteral("Optimising C1 will change C2 to keep Ctot constant. 1/Ctot = 1/C1 + 1/C2"), p3);
    CapaInfo->setObjectName(QStringLiteral("CapaInfo"));
    CapaInfo->setWordWrap(true);
    CapaInfo->setAlignment(Qt::AlignCenter);
    QFont bold = CapaInfo->font();
    bold.setBold(true);
    CapaInfo->setFont(bold);
    placeTwips(CapaInfo, 7350, 5880, 1845, 855);
    CapaInfo->hide();

    SurfRef_rtf = new platform::RichTextBox(p3);
    SurfRef_rtf->setObjectName(QStringLiteral("SurfRef_rtf"));
    placeTwips(SurfRef_rtf, 615, 6990, 6030, 1140);

    CalcEq2 = new QPushButton(QStringLiteral("C&alculate"), p3);
    CalcEq2->setObjectName(QStringLiteral("CalcEq2"));
    CalcEq2->setFont(bold);
    placeTwips(CalcEq2, 7000, 7600, 2145, 375);
    QObject::connect(CalcEq2, &QPushButton::clicked, this, [this] { CalcEq2_Click(); });

    layoutSurfaceGridsFixedParts();
}

// The captions, caption widths and point numbers of the three grids (a new problem's layout).
void Input_Data::layoutSurfaceGridsFixedParts()
{
    // Leaves the caption column alone; the surface columns come back with the next Nivå12B, which
    // also paints and sizes them.
    SolConMsflex->setCols(1);
    SolConMsflex->setColWidth(0, kCaptionWidth);
    SolConMsflex->setTextMatrix(1, 0, QStringLiteral("Solid conc. (g/l)"));
    SolConMsflex->setTextMatrix(2, 0, QStringLiteral("Step (g/l)"));
    SolConMsflex->setTextMatrix(3, 0, QStringLiteral("Solid conc. Byr. (g/l)"));

    // Redrawing is held back while about two thousand texts are written, and turned on again after
    // the loop.
    SolConIrMsflex->setRedraw(false);
    SolConIrMsflex->setCols(2);
    SolConIrMsflex->setColWidth(0, 1450);
    SolConIrMsflex->setColWidth(1, 350);
    SolConIrMsflex->setColAlignment(0, FlexGrid::AlignCenterCenter);
    SolConIrMsflex->setColAlignment(1, FlexGrid::AlignCenterCenter);
    // Every row carries the same caption in column 0, so that the merged column can show it as one
    // block beside the point numbers.
    SolConIrMsflex->setMergeCells(FlexGrid::MergeFree);
    SolConIrMsflex->setMergeCol(0, true);
    SolConIrMsflex->setWordWrap(true);
    for (int r = 0; r < SolConIrMsflex->rows(); ++r) {
        SolConIrMsflex->setTextMatrix(r, 0, QStringLiteral("Solid conc. varies irregular (g/l)"));
        SolConIrMsflex->setTextMatrix(r, 1, QString::number(r + 1));
    }
    SolConIrMsflex->setRedraw(true);

    ElekMSFlex->setColWidth(0, kCaptionWidth);
    ElekMSFlex->setTextMatrix(0, 0, QStringLiteral("Capacitance 1 (F/m2)"));
    ElekMSFlex->setTextMatrix(1, 0, QStringLiteral("Capacitance 2 (F/m2)"));
    ElekMSFlex->setTextMatrix(2, 0, QStringLiteral("Surface area  (m2/g)"));
    ElekMSFlex->setTextMatrix(3, 0, QStringLiteral("Donnan volume (ml/g)"));
}

// ---------------------------------------------------------------------------
// Layout for the current surfaces

void Input_Data::Nivå12B()
{
    runWithHandler(QStringLiteral("-(In81)"), [&] {
        // The frames, combos and option buttons exist for MaxSurf surfaces, so the count is held
        // to that range before it is used as an index or a column number.
        const int n = std::clamp<int>(NoSurf, 0, MaxSurf);
        SolConMsflex->setCols(n + 1);

        // Names of the surfaces, in matrix row order.
        int t = 1;
        // t is both the next heading column and the count of names found: the scan ends after n
        // surface rows even if the matrix has more. These headings also name the surface when
        // SolConIrMsflex_LeaveCell refuses a value.
        for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow && t <= n; ++r)
            if (Chem_Properties_Grid->textMatrix(r, 0) == QLatin1String("Surf.Comp."))
                SolConMsflex->setTextMatrix(0, t++, Chem_MX_Grid->textMatrix(r, 1));

        for (int i = 0; i < MaxSurf; ++i) {
            QComboBox* combo = Opt_surf_combo[i];
            if (i >= n) {
                YtModFrame[i]->hide();
                combo->hide();
                continue;
            }
            YtModFrame[i]->show();
            // Without optimisation the combo is disabled but keeps its text and its visibility, so
            // the choice is still there when optimisation is turned on again.
            if (!Optim_chk->isChecked()) {
                combo->setEnabled(false);
                continue;
            }
            combo->show();
            combo->setEnabled(true);
            // The list shows one of its entries, never another text: "None" where its text names
            // neither.
            const QString remembered = combo->currentText();
            combo->clear();
            combo->addItems({QStringLiteral("None"), QStringLiteral("C1")});
            // findText gives -1 for a text that is not in the list, and max turns that into 0,
            // "None"; a remembered "C1" gives 1. The text had to be read before clear(), which
            // removes it.
            combo->setCurrentIndex(std::max(0, combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive)));
            Opt_surf_combo_Click(i);
        }

        // What was typed is written before the cells are painted again.
        commitSurfaceEditors();
        // While this flag is set the enter and leave handlers return at once, so the changes of
        // columns below neither open nor write an editor. That is also why the commit stands
        // before it: made later, it would write nothing, and a cell already painted grey would
        // refuse its value.
        GridUpdating = TrueFlag;
        const QColor grey = notUsedColour();
        SolConMsflex->setCellBackColor(1, 1, 3, n, grey);
        setWidthTwips(SolConMsflex, kCaptionWidth + kSurfaceColWidth * n);
        SolConIrMsflex->setCols(n + 2);
        SolConIrMsflex->setCellBackColor(0, 2, kIrLastRow, n + 1, grey);
        setWidthTwips(SolConIrMsflex, 2080 + kSurfaceColWidth * n);
        ElekMSFlex->setCols(n + 1);
        ElekMSFlex->setCellBackColor(0, 1, 3, n, grey);
        setWidthTwips(ElekMSFlex, kCaptionWidth + kSurfaceColWidth * n);

        const QColor need = infoColour();
        for (int s = 1; s <= n; ++s) {
            for (FlexGrid* g : {SolConMsflex, ElekMSFlex}) {
                g->setColWidth(s, kSurfaceColWidth);
                g->setColAlignment(s, FlexGrid::AlignCenterCenter);
            }
            SolConIrMsflex->setColWidth(s + 1, kSurfaceColWidth);
            SolConIrMsflex->setColAlignment(s + 1, FlexGrid::AlignCenterCenter);

            // Surface 1 reads option 15, surface 2 option 16. Kind 20 opens row 1, kind 21 rows 1
            // and 2, kind 22 rows 1 and 3, and kind 23 the surface's whole column in the irregular
            // grid. That column is s + 1, because the irregular grid has two fixed columns and the
            // others one.
            const int kind = VarOption(14 + s);
            if (kind == 20 || kind == 21 || kind == 22)
                SolConMsflex->setCellBackColor(1, s, need);
            if (kind == 21)
                SolConMsflex->setCellBackColor(2, s, need);
            if (kind == 22)
                SolConMsflex->setCellBackColor(3, s, need);
            if (kind == 23)
                SolConIrMsflex->setCellBackColor(0, s + 1, kIrLastRow, s + 1, need);
            // Grid columns count surfaces from 1, the option buttons from 0.
            const SurfaceModel model = surfaceModel(s - 1);
            if (needsC1(model))
                ElekMSFlex->setCellBackColor(0, s, need);
            if (needsC2(model))
                ElekMSFlex->setCellBackColor(1, s, need);
            ElekMSFlex->setCellBackColor(2, s, need);
            if (UseDonnan == TrueFlag)
                ElekMSFlex->setCellBackColor(3, s, need);
        }

        // The typed texts were committed above, so the boxes are closed without another write, and
        // before the flag is cleared: none stays open over a cell whose place or colour has
        // changed.
        for (QLineEdit* e : {SolConText, SolConIrText, ElekText})
            platform::CellEditor::of(e)->close();
        GridUpdating = FalseFlag;
    });
}

// ---------------------------------------------------------------------------
// Cell editors

bool Input_Data::isEditableSurfaceCell(FlexGrid* grid, int row, int col) const
{
    // The cell's colour is the rule for what may be edited: what Nivå12B and applySurfaceModel
    // paint grey is closed, with no second record to keep in step. The range is tested first,
    // since an editor may ask about a cell of a column that has since been removed. Row 0 of
    // SolConMsflex holds the surface names; the other two grids have no heading row.
    if (row < 0 || row >= grid->rows() || col < 0 || col >= grid->cols())
        return false;
    if (grid->cellBackColor(row, col) == notUsedColour())
        return false;
    if (grid == SolConMsflex)
        return row >= 1 && col >= 1;
    if (grid == SolConIrMsflex)
        return col >= 2;
    return col >= 1;
}

void Input_Data::commitSurfaceEditors()
{
    for (QLineEdit* e : {SolConText, SolConIrText, ElekText})
        platform::CellEditor::of(e)->commit();
}

namespace {
// The opening step shared by the three grids' cell-entry handlers. A layout's moves leave an
// open editor on its own cell.
template <class CommitOthers>
void enterSurfaceCell(Input_Data& w, FlexGrid* grid, QLineEdit* editor, CommitOthers commitOthers)
{
    if (GridUpdating == TrueFlag)
        return;
    // The other two grids' boxes are written and closed before this one opens, so a value typed
    // there is not lost. A cell that cannot be edited opens nothing, but what was typed in this
    // grid's own box is still committed.
    commitOthers();
    if (!w.isEditableSurfaceCell(grid, grid->row(), grid->col())) {
        platform::CellEditor::of(editor)->commit();
        return;
    }
    platform::CellEditor::of(editor)->open();
}
} // namespace

void Input_Data::SolConMsflex_EnterCell()
{
    runWithHandler(QStringLiteral("-(In46)"), [&] {
        enterSurfaceCell(*this, SolConMsflex, SolConText, [this] {
            SolConIrMsflex_LeaveCell();
            ElekMSFlex_LeaveCell();
        });
    });
}

void Input_Data::SolConIrMsflex_EnterCell()
{
    runWithHandler(QStringLiteral("-(In50)"), [&] {
        enterSurfaceCell(*this, SolConIrMsflex, SolConIrText, [this] {
            SolConMsflex_LeaveCell();
            ElekMSFlex_LeaveCell();
        });
    });
}

void Input_Data::ElekMSFlex_EnterCell()
{
    runWithHandler(QStringLiteral("-(In33)"), [&] {
        enterSurfaceCell(*this, ElekMSFlex, ElekText, [this] {
            SolConMsflex_LeaveCell();
            SolConIrMsflex_LeaveCell();
        });
    });
}

void Input_Data::SolConMsflex_Click()
{
    // Clicking the cell that is already current changes no cell, so the editor is opened from
    // here. A click elsewhere is left to the cell change and its enter handler.
    if (!SolConMsflex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In47)"), [&] { SolConMsflex_EnterCell(); });
}

void Input_Data::SolConIrMsflex_Click()
{
    if (!SolConIrMsflex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In43)"), [&] { SolConIrMsflex_EnterCell(); });
}

void Input_Data::ElekMSFlex_Click()
{
    if (!ElekMSFlex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In32)"), [&] { ElekMSFlex_EnterCell(); });
}

namespace {
// Writes a number typed into a grid with one value per cell back into the cell its editor
// was opened on.
void writeBackSurfaceCell(Input_Data& w, FlexGrid* grid, QLineEdit* editor)
{
    if (GridUpdating == TrueFlag)
        return;
    platform::CellEditor& open = *platform::CellEditor::of(editor);
    // The target is the cell the editor was opened on, because the grid's current cell may have
    // moved on by now. An untouched box writes nothing, and a text without a number leaves the old
    // value. The box closes in each case, so calling this with nothing typed does no harm to the
    // cell.
    if (open.edited() && w.isEditableSurfaceCell(grid, open.row(), open.col())) {
        if (const auto number = matrix::normalisedNumber(editor->text()))
            grid->setTextMatrix(open.row(), open.col(), *number);
    }
    open.close();
}
} // namespace

void Input_Data::SolConMsflex_LeaveCell()
{
    runWithHandler(QStringLiteral("-(In48)"), [&] { writeBackSurfaceCell(*this, SolConMsflex, SolConText); });
}

void Input_Data::ElekMSFlex_LeaveCell()
{
    runWithHandler(QStringLiteral("-(In34)"), [&] { writeBackSurfaceCell(*this, ElekMSFlex, ElekText); });
}

void Input_Data::SolConIrMsflex_LeaveCell()
{
    runWithHandler(QStringLiteral("-(In51)"), [&] {
        if (GridUpdating == TrueFlag)
            return;
        FlexGrid* g = SolConIrMsflex;
        platform::CellEditor& open = *platform::CellEditor::of(SolConIrText);
        // Copied before the editor closes, since the gap is closed afterwards at this same cell.
        const int r = open.row(), c = open.col();
        if (!open.edited() || !isEditableSurfaceCell(g, r, c)) {
            open.close();
            return;
        }
        const QString entry = SolConIrText->text();
        // The values of a column run from point 1 without gaps (conditions/IrregularRun.h); an
        // entry after an empty point, or that is no number, is dropped without a message.
        bool emptied = false;
        switch (conditions::irregularEntry(*g, r, c, entry)) {
        case conditions::IrregularEntry::Emptied:
            g->setTextMatrix(r, c, QString());
            emptied = true;
            break;
        case conditions::IrregularEntry::Kept:
        case conditions::IrregularEntry::AfterAGap: break;
        case conditions::IrregularEntry::BeyondLimit:
            // Refused while the editor is still open on the point. The heading is taken from c -
            // 1: surface 1 is column 2 here and column 1 in SolConMsflex.
            keyboard::refuse(open, conditions::irregularLimitMessage(
                QStringLiteral("Point %1 of %2").arg(r + 1).arg(SolConMsflex->textMatrix(0, c - 1)), entry.trimmed()));
            break;
        case conditions::IrregularEntry::Value:
            if (const auto number = matrix::normalisedNumber(entry))
                g->setTextMatrix(r, c, *number);
            break;
        }
        open.close();
        if (emptied)
            conditions::closeIrregularGap(*g, r, c);
    });
}

void Input_Data::SolConIrMsflex_Scroll()
{
    runWithHandler(QStringLiteral("-(In45)"), [&] {
        // Two kinds of scrolling come from the program itself: the Enter walk moving to the next
        // point (MoveKey is 13) and the editor being opened. Closing the box for those would end
        // the entry just begun; for other scrolling the value is written first, as the box would
        // no longer lie over its cell.
        if (MoveKey == 13 || platform::CellEditor::of(SolConIrText)->isOpening())
            return;
        SolConIrMsflex_LeaveCell();
        // The point-number column is not editable, so the editor closes.
        SolConIrMsflex->setCol(1);
    });
}

void Input_Data::SolConIrMsflex_MouseDown(Qt::MouseButton button)
{
    runWithHandler(QStringLiteral("-(In44)"), [&] {
        if (button != Qt::RightButton)
            return;
        const int r = SolConIrMsflex->mouseRow(), c = SolConIrMsflex->mouseCol();
        // Columns 0 and 1 hold the caption and the point numbers, and a negative row is no row of
        // the grid; neither can take a paste.
        if (r < 0 || c <= 1)
            return;
        // The clicked cell is recorded before the menu opens, apart from the grid's current cell.
        // Rows reach 998, which fits the 16 bits.
        PasteRow = int16_t(r);
        PasteCol = int16_t(c);
        showPopupMenu(QStringLiteral("InsertConc"), QCursor::pos(), SolConIrMsflex);
    });
}

// ---------------------------------------------------------------------------
// Enter tours

void Input_Data::goToSurfaceCell(FlexGrid* grid, int row, int col)
{
    // Moving a grid to the cell it already stands on enters no new cell, so the enter handler is
    // called directly. This happens in the tours, as each grid keeps its current cell while the
    // user works in another.
    if (grid->row() == row && grid->col() == col) {
        if (grid == SolConMsflex)
            SolConMsflex_EnterCell();
        else if (grid == SolConIrMsflex)
            SolConIrMsflex_EnterCell();
        else
            ElekMSFlex_EnterCell();
    } else {
        grid->moveTo(row, col);
    }
}

void Input_Data::walkDownSurfaceColumn(FlexGrid* grid, int lastRow, const std::function<void()>& atEnd)
{
    // Goes to the next cell below that is not grey. For kind 22, row 2 is grey, so Enter in row 1
    // leads to row 3. With none left down to lastRow, atEnd chooses the next grid.
    const int c = grid->col();
    for (int r = grid->row() + 1; r <= lastRow; ++r) {
        if (grid->cellBackColor(r, c) != notUsedColour()) {
            grid->moveTo(r, c);
            return;
        }
    }
    atEnd();
}

void Input_Data::SolConText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In49)"), [&] {
        if (refuseComma(keyAscii) || keyAscii != 13)
            return;
        keyAscii = 0;
        // Both grids have one caption column, so the same column number is the same surface in
        // ElekMSFlex. The value is written before the tour moves on, because no move inside this
        // grid does it.
        const int c = SolConMsflex->col();
        walkDownSurfaceColumn(SolConMsflex, 3, [&] {
            SolConMsflex_LeaveCell();
            goToSurfaceCell(ElekMSFlex, 0, c);
        });
    });
}

void Input_Data::ElekText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In35)"), [&] {
        if (refuseComma(keyAscii) || keyAscii != 13)
            return;
        keyAscii = 0;
        const int c = ElekMSFlex->col();
        walkDownSurfaceColumn(ElekMSFlex, 3, [&] {
            ElekMSFlex_LeaveCell();
            // Goes round the surfaces: with three of them, column 1 leads to 2, 2 to 3 and 3 back
            // to 1. Without surfaces the remainder would divide by zero, so 1 is taken. The next
            // surface starts in the irregular grid when its option is 23, one column further right
            // there.
            const int next = NoSurf > 0 ? c % NoSurf + 1 : 1;
            if (VarOption(14 + next) == 23)
                goToSurfaceCell(SolConIrMsflex, 0, next + 1);
            else
                goToSurfaceCell(SolConMsflex, 1, next);
        });
    });
}

void Input_Data::SolConIrText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In52)"), [&] {
        if (refuseComma(keyAscii) || keyAscii != 13)
            return;
        keyAscii = 0;
        const int r = SolConIrMsflex->row(), c = SolConIrMsflex->col();
        // From a point emptied inside the run the walk goes on to the value that followed it,
        // which moves up into that point.
        const platform::CellEditor& open = *platform::CellEditor::of(SolConIrText);
        // Worked out before valueTaken, whose leave handler empties the point and moves the values
        // up; afterwards the old value is no longer there to compare with. The editor must also be
        // on the current cell and have been changed.
        const bool closesGap = open.holds(r, c) && open.edited()
                            && conditions::closesIrregularGap(*SolConIrMsflex, r, c, SolConIrText->text());
        // When the value is not taken, the walk stops here and stays on this point.
        if (!valueTaken(SolConIrMsflex, SolConIrText, [this] { SolConIrMsflex_LeaveCell(); }))
            return;
        if (closesGap) {
            // With -3 -4 -5 -6 and point 2 emptied, -5 now stands at point 2. Going on to row r +
            // 1 would skip it, so the editor opens again on the same cell.
            goToSurfaceCell(SolConIrMsflex, r, c);
            return;
        }
        if (r < kIrLastRow) {
            // Tells SolConIrMsflex_Scroll that a scroll during this move belongs to the walk. It
            // is reset on failure too: left at 13, it would keep the box open through the user's
            // later scrolling.
            MoveKey = 13;
            try {
                SolConIrMsflex->setRow(r + 1);
            } catch (...) {
                MoveKey = 0;
                throw;
            }
            MoveKey = 0;
            return;
        }
        // From the last row the tour goes on to the capacitances of the same surface, whose column
        // there is one less.
        SolConIrMsflex_LeaveCell();
        goToSurfaceCell(ElekMSFlex, 0, c - 1);
    });
}
