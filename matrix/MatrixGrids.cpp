// The six chemical-matrix grids of the first input tab: building them, showing and
// placing the optional ones, and the coefficient columns.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"
#include "platform/FixedEntries.h"
#include "platform/ListWidth.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

using platform::FlexGrid;
using namespace matrix;

namespace {

// Each coefficient column is 400 twips wide, or wider where so few columns share the merged
// "'pqr' Matrix" heading that it would be cut: they take its text, the grid's padding (two
// pixels each side) and its line between them.
int coefficientColumnWidth(const FlexGrid* grid, int columns)
{
    const int headingPx = grid->fontMetrics().horizontalAdvance(kPqrHeading) + 2 * 2 + 1;
    // Dividing with columns - 1 added rounds up, so the columns together are at least as wide as
    // the heading. A 71 pixel heading over 3 columns gives (71 + 2) / 3 = 24, and 3 * 24 = 72. The
    // inner max keeps a grid with no columns from dividing by zero.
    const int perColumnPx = (headingPx + columns - 1) / std::max(columns, 1);
    // The conversion to twips is rounded up as well, so a fraction lost here cannot cut the
    // heading after all.
    return std::max(kCoefficientWidth, int(std::ceil(platform::pixelsToTwipsX(perColumnPx))));
}

// Gives a matrix grid the settings all six share; only the name, the column counts and the scroll
// bars differ. Redraw stays off until everything is set, so no half-configured grid is painted.
// Column widths, alignments and headings are left to Design_Chem_Mx and the layout methods it
// calls.
FlexGrid* newMatrixGrid(QWidget* page, const char* name, int cols, int fixedCols, FlexGrid::ScrollBars bars)
{
    auto* g = new FlexGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setRedraw(false);
    g->setRows(kMxGridRows);
    g->setCols(cols);
    g->setFixedRows(kHeadingRows);
    g->setFixedCols(fixedCols);
    g->setScrollBars(bars);
    g->setRowHeightMin(kMinRowHeight);
    g->setBackColorFixed(kHeadingColour);
    g->setGridColor(kGridLineColour);
    g->setBackColorBkg(kBeyondCellsColour);
    g->setBackColor(Input_Data::windowColour());
    // Start scrolled to the first matrix row and the first scrollable column.
    g->setTopRow(kHeadingRows);
    g->setLeftCol(fixedCols);
    g->setRedraw(true);
    return g;
}

// Makes one of the floating line editors. It has no frame, so that it can lie over a cell without
// a border of its own, and it starts hidden, because a new child widget would otherwise appear
// together with its page.
QLineEdit* newEditor(QWidget* page, const char* name, Qt::Alignment align)
{
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    e->setAlignment(align | Qt::AlignVCenter);
    e->hide();
    return e;
}

} // namespace

// Fixed white, not taken from the desktop palette. It is both the grids' background and the colour
// colourSurfacePlanes gives to a plane in use.
QColor Input_Data::windowColour()
{
    return QColor(255, 255, 255);
}

// More than decoration: isGreyPlaneCell compares a cell's background with exactly this value to
// tell an unused plane, so it must stay different from windowColour.
QColor Input_Data::notUsedColour()
{
    // The inactive-border grey of the classic desktop.
    return QColor(212, 208, 200);
}

// Asks for the editor's own hidden state, not whether it can be seen. An editor left open on a tab
// that is not in front still counts as open, whereas isVisible() would report it as closed.
bool Input_Data::isOpen(const QWidget* editor)
{
    return !editor->isHidden();
}

// Creates the widgets of the matrix tab and sets their places. Among siblings Qt puts a later
// child in front of an earlier one, so the order of creation is also the stacking order: grids
// first, then the editors and lists that must cover them. The grids' callbacks are attached
// separately, in connectMatrixGrids.
void Input_Data::buildMatrixTab(QWidget* page)
{
    // Created back to front: each grid lies over the right border of the one to its left.
    Chem_MX_Grid = newMatrixGrid(page, "Chem_MX_Grid", 4, 1, FlexGrid::ScrollBarsVertical);
    Chem_PQR_Grid = newMatrixGrid(page, "Chem_PQR_Grid", 15, 0, FlexGrid::ScrollBarsBoth);
    // A component's name cut to the three letters heading its column shows them whole.
    Chem_PQR_Grid->setStartsShownWhole(1, true);
    Chem_Q1Q2_Grid = newMatrixGrid(page, "Chem_Q1Q2_Grid", 3, 0, FlexGrid::ScrollBarsBoth);
    Chem_Ion_Grid = newMatrixGrid(page, "Chem_Ion_Grid", 1, 0, FlexGrid::ScrollBarsVertical);
    Chem_DHT_Grid = newMatrixGrid(page, "Chem_DHT_Grid", 2, 0, FlexGrid::ScrollBarsVertical);
    Chem_Properties_Grid = newMatrixGrid(page, "Chem_Properties_Grid", 2, 0, FlexGrid::ScrollBarsVertical);
    placeTwips(Chem_MX_Grid, kMxLeft, kGridTop, kMxWidth, kMxHeight);
    placeTwips(Chem_PQR_Grid, kPqrLeft, kGridTop, kPqrWidth, kTallGridHeight);
    placeTwips(Chem_Q1Q2_Grid, kQ1Q2Left, kGridTop, kQ1Q2Width, kTallGridHeight);
    placeTwips(Chem_Ion_Grid, kIonLeft, kGridTop, kIonWidth, kShortGridHeight);
    placeTwips(Chem_DHT_Grid, kDhtLeft, kGridTop, kDhtWidth, kShortGridHeight);
    placeTwips(Chem_Properties_Grid, kPropertiesLeft, kGridTop, kPropertiesWidth, kShortGridHeight);
    Chem_Properties_Grid->setToolTip(QStringLiteral("Click cell to select property"));
    Chem_DHT_Grid->setToolTip(QStringLiteral(
        "All Temperatures in (C) !!!! T2, The Target Temp is given on The Ionic Media / Donnan / Temp. Page (Tab)."));

    // The floating editors lie in front of all six grids.
    GridText1 = newEditor(page, "GridText1", Qt::AlignLeft);
    GridText2 = newEditor(page, "GridText2", Qt::AlignHCenter);
    GridText3 = newEditor(page, "GridText3", Qt::AlignHCenter);
    GridText4 = newEditor(page, "GridText4", Qt::AlignHCenter);
    GridText5 = newEditor(page, "GridText5", Qt::AlignHCenter);
    // The editors write in the grids' own type, so a cell looks the same while edited.
    for (QLineEdit* e : {GridText1, GridText2, GridText3, GridText4, GridText5})
        e->setFont(Chem_MX_Grid->font());
    for (QLineEdit* e : {GridText1, GridText2, GridText3, GridText4, GridText5})
        e->installEventFilter(this);
    attachMatrixEditors();
    GridCombo1 = new QComboBox(page);
    GridCombo1->setObjectName(QStringLiteral("GridCombo1"));
    // Editable only in form: NoInsert keeps Enter from adding typed text to the list as a new
    // entry.
    GridCombo1->setEditable(true);
    GridCombo1->setInsertPolicy(QComboBox::NoInsert);
    // The list takes the focus from a click but not from the Tab key, so tabbing through the page
    // does not stop on it.
    GridCombo1->setFocusPolicy(Qt::ClickFocus);
    GridCombo1->hide();
    GridCombo2 = new QComboBox(page);
    GridCombo2->setObjectName(QStringLiteral("GridCombo2"));
    GridCombo2->setEditable(true);
    GridCombo2->setInsertPolicy(QComboBox::NoInsert);
    GridCombo2->setFocusPolicy(Qt::ClickFocus);
    GridCombo2->addItems({QStringLiteral("Use"), QStringLiteral("Not Use")});
    GridCombo2->hide();
    // Laid over cells narrower than their entries, the lists open wider than their boxes.
    platform::keepListWideEnough(GridCombo1);
    platform::keepListWideEnough(GridCombo2);
    // A phase or usage is picked, never typed: a letter picks the entry it begins.
    platform::takeOnlyEntries(GridCombo1);
    platform::takeOnlyEntries(GridCombo2);
    // The activated signal comes from a choice by the user, even of the entry already current, and
    // not from changes made in code. Refilling the list in Design_Chem_Mx therefore does not run
    // the click handler.
    QObject::connect(GridCombo1, &QComboBox::activated, this, [this](int) { GridCombo1_Click(); });
    QObject::connect(GridCombo2, &QComboBox::activated, this, [this](int) { GridCombo2_Click(); });

    // The options of the matrix tab, below the grids.
    auto check = [&](QCheckBox*& box, const char* name, const char* caption, int left, int top, int width) {
        // The box is passed as a reference to the member pointer, so this assignment is what fills
        // the member. An ampersand in the caption marks the letter used with Alt and is not shown
        // as text.
        box = new QCheckBox(QString::fromUtf8(caption), page);
        box->setObjectName(QString::fromLatin1(name));
        placeTwips(box, left, top, width, 285);
    };
    // Stacked above "Optimisation", which stands indented below them.
    check(Ionstr_Chk, "Ionstr_Chk", "Use Ionic &Strength Calculations", 360, 6480, 5600);
    check(Temperature_chk, "Temperature_chk", "Calculate at a Different Temperature (&25 C is default)", 360, 6780, 5600);
    check(TempDep_Chk, "TempDep_Chk", "Use Temper&ature Dependent Constants", 360, 7080, 5600);
    check(Donnan_Chk, "Donnan_Chk", "&Use Donnan Models for Surface Complexation", 360, 7380, 5600);
    check(Optim_chk, "Optim_chk", "&Optimisation", 2550, 7680, 1380);
    Temperature_chk->setEnabled(false);
    // The toggled signal also fires when code changes a box with setChecked, not just on a click,
    // so setting one of these options in code runs its handler too.
    QObject::connect(Ionstr_Chk, &QCheckBox::toggled, this, [this] { Ionstr_Chk_Click(); });
    QObject::connect(Donnan_Chk, &QCheckBox::toggled, this, [this] { Donnan_Chk_Click(); });
    QObject::connect(Temperature_chk, &QCheckBox::toggled, this, [this] { Temperature_chk_Click(); });
    QObject::connect(TempDep_Chk, &QCheckBox::toggled, this, [this] { TempDep_Chk_Click(); });
    QObject::connect(Optim_chk, &QCheckBox::toggled, this, [this] { Optim_chk_Click(); });

    AboutChMx = new QPushButton(QStringLiteral("User comments"), page);
    AboutChMx->setObjectName(QStringLiteral("AboutChMx"));
    placeTwips(AboutChMx, 6400, 6480, 1500, 375);
    QObject::connect(AboutChMx, &QPushButton::clicked, this, [this] { AboutChMx_Click(); });

    ComponentsLabel = new QLabel(QStringLiteral("*C = Components"), page);
    ComponentsLabel->setObjectName(QStringLiteral("ComponentsLabel"));
    placeTwips(ComponentsLabel, 360, 6150, 2000, 255);
}

// Attaches the handlers to the grids. It uses the grid pointers at once, so buildMatrixTab must
// have run before it.
void Input_Data::connectMatrixGrids()
{
    Chem_MX_Grid->onEnterCell = [this] { Chem_MX_Grid_EnterCell(); };
    Chem_PQR_Grid->onEnterCell = [this] { Chem_PQR_Grid_EnterCell(); };
    Chem_Q1Q2_Grid->onEnterCell = [this] { Chem_Q1Q2_Grid_EnterCell(); };
    Chem_Ion_Grid->onEnterCell = [this] { Chem_Ion_Grid_EnterCell(); };
    Chem_DHT_Grid->onEnterCell = [this] { Chem_DHT_Grid_EnterCell(); };
    Chem_Properties_Grid->onEnterCell = [this] {
        // The flag is raised when a cell of this grid is left and lowered when the next one is
        // entered, so it is true just between the two. It has to drop before the enter handler
        // runs, or that handler would still see a move under way.
        m_propertiesMoving = false;
        Chem_Properties_Grid_EnterCell();
    };
    Chem_Properties_Grid->onLeaveCell = [this] { m_propertiesMoving = true; };
    for (FlexGrid* g : matrixGrids()) {
        // The key arrives by reference, and setting it to 0 is how a handler marks it as dealt
        // with. The grid is captured by value because the loop variable is gone by the time a key
        // is pressed.
        g->onKeyDown = [this, g](int& key, Qt::KeyboardModifiers modifiers) {
            // Steps of our own, with no handler: a key whose step failed goes no further.
            bool done = false;
            stopAtEdge([&] {
                done = runIgnoringErrors([&] {
                    // The phase and usage grid sees the key first. If its own handler sets the key
                    // to 0, the step shared by all the grids is skipped.
                    if (g == Chem_Properties_Grid)
                        Chem_Properties_Grid_KeyDown(key, modifiers);
                    if (key != 0)
                        matrixGridKeyDown(g, key, modifiers);
                });
            });
            if (!done)
                key = 0;
        };
        // The keyboard entering a grid stands on a row in view (eventFilter).
        g->installEventFilter(this);
    }
    // A press on any grid writes back the editor shown first (eventFilter).
    for (FlexGrid* g : matrixGrids())
        g->viewport()->installEventFilter(this);

    Chem_MX_Grid->onLeaveCell = [this] { Chem_MX_Grid_LeaveCell(); };
    Chem_PQR_Grid->onLeaveCell = [this] { Chem_PQR_Grid_LeaveCell(); };
    Chem_Q1Q2_Grid->onLeaveCell = [this] { Chem_Q1Q2_Grid_LeaveCell(); };
    Chem_Ion_Grid->onLeaveCell = [this] { Chem_Ion_Grid_LeaveCell(); };
    Chem_DHT_Grid->onLeaveCell = [this] { Chem_DHT_Grid_LeaveCell(); };

    Chem_MX_Grid->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) {
        stopAtEdge([&] { Chem_MX_Grid_MouseDown(b, m, at); });
    };
    Chem_MX_Grid->onClick = [this] { Chem_MX_Grid_Click(); };
    Chem_PQR_Grid->onClick = [this] { Chem_PQR_Grid_Click(); };
    Chem_Q1Q2_Grid->onClick = [this] { Chem_Q1Q2_Grid_Click(); };
    Chem_Ion_Grid->onClick = [this] { Chem_Ion_Grid_Click(); };
    Chem_DHT_Grid->onClick = [this] { Chem_DHT_Grid_Click(); };

    Chem_MX_Grid->onScroll = [this] { Chem_MX_Grid_Scroll(); };
    Chem_PQR_Grid->onScroll = [this] { Chem_PQR_Grid_Scroll(); };
    Chem_Q1Q2_Grid->onScroll = [this] { Chem_Q1Q2_Grid_Scroll(); };
    Chem_Ion_Grid->onScroll = [this] { Chem_Ion_Grid_Scroll(); };
    Chem_DHT_Grid->onScroll = [this] { Chem_DHT_Grid_Scroll(); };
    Chem_Properties_Grid->onScroll = [this] { Chem_Properties_Grid_Scroll(); };
}

// ---------------------------------------------------------------------------

void Input_Data::Design_Chem_Mx()
{
    // Serves two cases, told apart by MxRebuild. A rebuild lays the grids out again but keeps the
    // ion parameters and the number of surfaces; otherwise a new matrix is started, with the extra
    // steps at the end.
    runWithHandler(QStringLiteral("-(In82)"), [&] {
        GridUpdating = TrueFlag;
        for (FlexGrid* g : {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid,
                            Chem_Properties_Grid})
            g->setRedraw(false);
        // The properties grid is not in this list because both of its columns are rewritten for
        // every matrix row further down. Clearing also removes the headings, which is why they are
        // all set again below.
        for (FlexGrid* g : {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_DHT_Grid})
            g->clear();
        // The sort's rebuild keeps the ion parameters where they are; a new matrix keeps
        // nothing of the last problem, whose charges would otherwise be calculated with.
        if (MxRebuild != TrueFlag)
            Chem_Ion_Grid->clear();
        // Nothing typed into the last matrix stays shown or is written into this one.
        for (QLineEdit* e : {GridText1, GridText2, GridText3, GridText4, GridText5})
            platform::CellEditor::of(e)->close();

        // Species, log B and the component mark.
        Chem_MX_Grid->setMergeCells(FlexGrid::MergeFree);
        // Neighbouring cells with equal text in a merging row are drawn as one. That is why the
        // same heading is written into each column of row 0 here and in the other grids.
        Chem_MX_Grid->setMergeRow(0, true);
        const QStringList mxHead = mxHeadings();
        for (int c = 0; c < 4; ++c) {
            Chem_MX_Grid->setColWidth(c, kMxColWidths[c]);
            Chem_MX_Grid->setTextMatrix(1, c, mxHead[c]);
            // Column 0 holds the row numbers and stays out of the merged data file heading.
            if (c > 0) {
                Chem_MX_Grid->setTextMatrix(0, c, dataFileHeading(DataFileName));
                Chem_MX_Grid->setCellFontBold(0, c, true);
            }
        }
        Chem_MX_Grid->setColAlignment(1, FlexGrid::AlignLeftCenter);
        Chem_MX_Grid->setColAlignment(2, FlexGrid::AlignCenterCenter);
        Chem_MX_Grid->setColAlignment(3, FlexGrid::AlignCenterCenter);
        Chem_MX_Grid->moveTo(1, 0);

        // Coefficients.
        Chem_PQR_Grid->setMergeCells(FlexGrid::MergeFree);
        Chem_PQR_Grid->setMergeRow(0, true);
        // PQR_Kolumner sizes the grid from NoPQRCols, so the count has to be set before the call.
        NoPQRCols = NoComp;
        PQR_Kolumner();
        Chem_PQR_Grid->moveTo(kLastMxRow, 0);

        // Plane charges: columns and headings come with Visible_Grids.
        Chem_Q1Q2_Grid->setMergeCells(FlexGrid::MergeFree);
        Chem_Q1Q2_Grid->setMergeRow(0, true);
        Chem_Q1Q2_Grid->moveTo(kLastMxRow, 0);

        // The columns follow the activity model.
        Chem_Ion_Grid->setMergeCells(FlexGrid::MergeFree);
        Chem_Ion_Grid->setMergeRow(0, true);
        // Must come before Visible_Grids, which places the neighbouring grids by the width this
        // call gives the ion grid.
        layoutIonColumns(selectedIonModel());
        Chem_Ion_Grid->moveTo(kLastMxRow, 0);

        // Reaction enthalpies.
        Chem_DHT_Grid->setMergeCells(FlexGrid::MergeFree);
        Chem_DHT_Grid->setMergeRow(0, true);
        Chem_DHT_Grid->setColWidth(0, 800);
        Chem_DHT_Grid->setColWidth(1, 400);
        Chem_DHT_Grid->setColAlignment(0, FlexGrid::AlignCenterCenter);
        Chem_DHT_Grid->setColAlignment(1, FlexGrid::AlignCenterCenter);
        Chem_DHT_Grid->setTextMatrix(1, 0, QStringLiteral("dH (kJ)"));
        Chem_DHT_Grid->setTextMatrix(1, 1, QStringLiteral("T1"));
        Chem_DHT_Grid->moveTo(kLastMxRow, 0);

        // Phase and usage.
        Chem_Properties_Grid->setTextMatrix(1, 0, QStringLiteral("Phase"));
        Chem_Properties_Grid->setTextMatrix(1, 1, QStringLiteral("Usage"));
        Chem_Properties_Grid->setColWidth(0, 900);
        Chem_Properties_Grid->setColWidth(1, 1500);
        Chem_Properties_Grid->setColAlignment(0, FlexGrid::AlignCenterCenter);
        Chem_Properties_Grid->setColAlignment(1, FlexGrid::AlignCenterCenter);

        for (int r = kFirstMxRow; r <= kLastMxRow; ++r) {
            // Rows 0 and 1 are headings, so the number shown is one less than the grid row: row 2
            // reads 1.
            Chem_MX_Grid->setTextMatrix(r, 0, QString::number(r - 1) + QLatin1Char(' '));
            Chem_Properties_Grid->setTextMatrix(r, 0, QStringLiteral("Soluble"));
            Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Use"));
        }

        // Brings the list back to the three phases that need no surface, dropping whatever was
        // added for the last matrix.
        GridCombo1->clear();
        GridCombo1->addItems({QStringLiteral("Soluble"), QStringLiteral("Gas"), QStringLiteral("Solid")});

        // Comes before the colouring because it decides how many plane columns there are, and
        // colourSurfacePlanes skips columns that do not exist.
        Visible_Grids();

        // Colour the plane columns of every surface by its model.
        reapplySurfaceModels();

        for (FlexGrid* g : {Chem_MX_Grid, Chem_PQR_Grid, Chem_Q1Q2_Grid, Chem_Ion_Grid, Chem_DHT_Grid,
                            Chem_Properties_Grid})
            g->setRedraw(true);
        GridUpdating = FalseFlag;

        if (MxRebuild != TrueFlag) {
            // A new matrix starts with three components.
            for (int r = 2; r <= 4; ++r) {
                // The C is what isComponentRow looks for, so these three rows count as components
                // from the start, each with a log B of 0.
                Chem_MX_Grid->setTextMatrix(r, 3, QStringLiteral("C"));
                Chem_MX_Grid->setTextMatrix(r, 2, QStringLiteral("0"));
            }
            // The other grids' first cells are current without an entry: the one editor shown
            // is the first name's.
            GridUpdating = TrueFlag;
            Chem_PQR_Grid->moveTo(2, 0);
            Chem_Q1Q2_Grid->moveTo(2, 0);
            Chem_Ion_Grid->moveTo(2, 0);
            Chem_DHT_Grid->moveTo(2, 0);
            GridUpdating = FalseFlag;
            Chem_Properties_Grid->moveTo(0, 0);
            Chem_MX_Grid->moveTo(2, 1);
            // Hiding comes after the moves above, so that a list or editor opened by one of them
            // does not stay on the screen.
            GridCombo1->hide();
            GridCombo2->hide();
            Chem_Q1Q2_Grid->hide();
            Chem_Ion_Grid->hide();
            Chem_DHT_Grid->hide();
            for (QLineEdit* e : {GridText3, GridText4, GridText5})
                e->hide();
            clearNoCommitFlags();
            ShowQ1Q2 = FalseFlag;
            Donnan_Chk->setEnabled(false);
        }
    });
}

void Input_Data::Visible_Grids()
{
    // Brings the optional grids in line with ShowQ1Q2, ShowIon and ShowDHT, so callers set those
    // flags first. Open cells are left, the editors closed, the grids shown or hidden and placed,
    // and then the plane columns are built from the number of surfaces.
    runWithHandler(QStringLiteral("-(In83)"), [&] {
        // The leave handlers run before the editors are closed, while these still hold what was
        // typed.
        if (ShowQ1Q2 == TrueFlag)
            Chem_Q1Q2_Grid_LeaveCell();
        if (ShowIon == TrueFlag)
            Chem_Ion_Grid_LeaveCell();
        if (ShowDHT == TrueFlag)
            Chem_DHT_Grid_LeaveCell();
        for (QLineEdit* e : {GridText3, GridText4, GridText5})
            platform::CellEditor::of(e)->close();

        Chem_Q1Q2_Grid->setVisible(ShowQ1Q2 == TrueFlag);
        Chem_Ion_Grid->setVisible(ShowIon == TrueFlag);
        Chem_DHT_Grid->setVisible(ShowDHT == TrueFlag);

        placeGridsRightOfCoefficients();

        // Not counted during a rebuild: Design_Chem_Mx has just set every phase to Soluble, so a
        // count would find no surface and lose the plane columns. NoSurf keeps its earlier value
        // instead.
        if (MxRebuild == FalseFlag) {
            NoSurf = 0;
            if (ShowQ1Q2 == TrueFlag) {
                for (int r = kFirstMxRow; r <= kLastMxRow; ++r)
                    if (Chem_Properties_Grid->textMatrix(r, 0) == QLatin1String("Surf.Comp."))
                        ++NoSurf;
            }
        }

        if (ShowQ1Q2 == TrueFlag) {
            // Three columns for each surface, and three even when there is none, so the grid is
            // not left without columns.
            Chem_Q1Q2_Grid->setCols(NoSurf == 0 ? 3 : 3 * NoSurf);
            setHeightTwips(Chem_Q1Q2_Grid, NoSurf <= 1 ? kShortGridHeight : kTallGridHeight);
            // Columns run surface by surface. Column 4, for instance, is surface 4 / 3 = 1 and
            // plane 4 % 3 = 1, both counted from 0.
            for (int c = 0; c < Chem_Q1Q2_Grid->cols(); ++c) {
                Chem_Q1Q2_Grid->setTextMatrix(0, c, surfaceHeading(c / 3));
                Chem_Q1Q2_Grid->setTextMatrix(1, c, planeHeading(c % 3));
            }
            for (int c = 0; c < 3 * NoSurf; ++c) {
                Chem_Q1Q2_Grid->setColWidth(c, kCoefficientWidth);
                Chem_Q1Q2_Grid->setColAlignment(c, FlexGrid::AlignCenterCenter);
            }
        }

        // The tab is only switched off here; finding a surface does not switch it on again in this
        // method.
        if (NoSurf == 0)
            InputTab->setTabEnabled(3, false);
    });
}

// Sets the width of the coefficient grid, lines up the grids to its right and fits the window to
// the result. It reads the present column widths and the ion grid's width, so it has to run again
// whenever one of these or a Show flag changes.
void Input_Data::placeGridsRightOfCoefficients()
{
    // Up to six columns the grid shows them all, and the grids to its right start where they
    // end; more scroll within the width of six.
    // A column not laid out yet counts as wide as PQR_Kolumner will make it.
    const int least = coefficientColumnWidth(Chem_PQR_Grid, NoPQRCols);
    int columns = 0;
    for (int c = 0; c < NoPQRCols; ++c)
        columns += c < Chem_PQR_Grid->cols() ? std::max(least, Chem_PQR_Grid->colWidth(c)) : least;
    // With more than six columns the sum is fixed at 6 * 400 = 2400, so the grid gets no extra
    // width. With up to six the real sum counts: six columns of 450 make 2700 and widen the grid
    // by 300, while three of 500 make 1500 and add nothing.
    if (NoPQRCols > 6)
        columns = 6 * kCoefficientWidth;
    // Columns wider together than six of 400 widen the grid by as much.
    setWidthTwips(Chem_PQR_Grid, (NoComp == 1 ? kPqrWidthOneComp : kPqrWidth) + std::max(0, columns - 6 * kCoefficientWidth));
    const GridLefts now{leftTwips(Chem_Q1Q2_Grid), leftTwips(Chem_Ion_Grid), leftTwips(Chem_DHT_Grid),
                        leftTwips(Chem_Properties_Grid)};
    const GridLefts l = placeGrids(columns, ShowQ1Q2 == TrueFlag, ShowIon == TrueFlag, ShowDHT == TrueFlag,
                                   widthTwips(Chem_Ion_Grid), now);
    setLeftTwips(Chem_Q1Q2_Grid, l.q1q2);
    setLeftTwips(Chem_Ion_Grid, l.ion);
    setLeftTwips(Chem_DHT_Grid, l.dht);
    setLeftTwips(Chem_Properties_Grid, l.properties);
    // The window's width follows from the left edge of the properties grid; its height is kept as
    // it is.
    setWindowSizeTwips(windowWidthForPropertiesLeft(l.properties), windowHeightTwips());
    applyResizeRule();
}

// Makes each column wide enough for the start of its name in row 1, and narrows it again when a
// shorter name no longer needs the room. No column goes below its share of the merged heading.
void Input_Data::fitCoefficientColumns()
{
    const int least = coefficientColumnWidth(Chem_PQR_Grid, NoPQRCols);
    bool widthChanged = false;
    // Both limits are needed, since NoPQRCols may already have changed while the grid still has
    // its old columns.
    for (int c = 0; c < NoPQRCols && c < Chem_PQR_Grid->cols(); ++c) {
        const int width = std::max(least, Chem_PQR_Grid->widthShowingStartWhole(1, c));
        if (Chem_PQR_Grid->colWidth(c) != width) {
            Chem_PQR_Grid->setColWidth(c, width);
            widthChanged = true;
        }
    }
    // Placing the grids also resizes the window, so it is done only when a width really changed.
    if (widthChanged)
        placeGridsRightOfCoefficients();
}

// Rebuilds the coefficient columns for the current NoPQRCols. Every width returns to the common
// minimum, so widths fitted to longer names are lost here. The method does not itself place the
// grids to the right; in Design_Chem_Mx the later call to Visible_Grids does that.
void Input_Data::PQR_Kolumner()
{
    runWithHandler(QStringLiteral("-(In83)"), [&] {
        setHeightTwips(Chem_PQR_Grid, NoPQRCols <= 6 ? kShortGridHeight : kTallGridHeight);
        // The column count comes first, because the widths, headings and names that follow need
        // their columns to exist.
        Chem_PQR_Grid->setCols(NoPQRCols);
        const int columnWidth = coefficientColumnWidth(Chem_PQR_Grid, NoPQRCols);
        for (int c = 0; c < NoPQRCols; ++c) {
            Chem_PQR_Grid->setColWidth(c, columnWidth);
            Chem_PQR_Grid->setColAlignment(c, FlexGrid::AlignCenterCenter);
            Chem_PQR_Grid->setTextMatrix(0, c, kPqrHeading);
        }
        Insert_Comp_Name();
    });
}

// Gives the ion grid the columns, headings and total width of one activity model. Since the total
// width may change, the grids to its right need placing again afterwards.
void Input_Data::layoutIonColumns(int model)
{
    const IonColumns ion = ionColumnsForModel(model);
    Chem_Ion_Grid->setCols(ion.count);
    for (int c = 0; c < ion.count; ++c) {
        Chem_Ion_Grid->setColWidth(c, ion.widths[c]);
        Chem_Ion_Grid->setColAlignment(c, FlexGrid::AlignCenterCenter);
        Chem_Ion_Grid->setTextMatrix(0, c, QStringLiteral("Ion Str."));
        Chem_Ion_Grid->setTextMatrix(1, c, ion.headings[c]);
    }
    setWidthTwips(Chem_Ion_Grid, ionGridWidthForModel(model));
}

// ---------------------------------------------------------------------------
// Rows

bool Input_Data::isComponentRow(int row) const
{
    // An exact match: a small c or a C with a space beside it does not make the row a component.
    return Chem_MX_Grid->textMatrix(row, 3) == QLatin1String("C");
}

QString Input_Data::phaseOf(int row) const
{
    return Chem_Properties_Grid->textMatrix(row, 0);
}

// True for the four phases that carry no plane charges. The comparison is exact, so any other
// text, Surf.Comp. and an empty cell included, gives false.
bool Input_Data::isPlaneLessPhase(const QString& phase)
{
    return phase == QLatin1String("Soluble") || phase == QLatin1String("Solid") || phase == QLatin1String("Gas")
        || phase == QLatin1String("Donnan");
}

// The cell's colour is the record of whether its plane is in use, so painting a plane cell by any
// other route changes the answer given here.
bool Input_Data::isGreyPlaneCell(int row, int col) const
{
    return Chem_Q1Q2_Grid->cellBackColor(row, col) == notUsedColour();
}

// Paints the three plane columns of one surface, counted from 0, so surface 1 has columns 3 to 5.
// Used planes are painted as well as unused ones, which turns a grey column white again when the
// surface's model changes.
void Input_Data::colourSurfacePlanes(int surface, bool q0, bool q1, bool q2)
{
    const bool used[3] = {q0, q1, q2};
    for (int q = 0; q < 3; ++q) {
        const int c = 3 * surface + q;
        // A surface may have no columns in the grid yet; those are passed over instead of being
        // painted outside it.
        if (c >= Chem_Q1Q2_Grid->cols())
            continue;
        // Colours the column from the first matrix row to the last and leaves its two heading rows
        // alone.
        Chem_Q1Q2_Grid->setCellBackColor(kFirstMxRow, c, kLastMxRow, c, used[q] ? windowColour() : notUsedColour());
    }
}
