// Tab 5 of the input window: the measured data of a fit, what each data column is compared
// with, and the input value of every point beside them.
#include "conditions/ConcKeyFilter.h"
#include "conditions/ConditionsLook.h"
#include "conditions/IrregularRun.h"
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "optimisation/FitProblem.h"
#include "optimisation/OptPointTable.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/Twips.h"
#include "platform/UpDownControl.h"
#include "platform/Values.h"
#include "results/ErrorMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>

#include <vector>

using platform::FlexGrid;

namespace {

constexpr int kDataRows = 1000;   // rows 1-999 hold points
constexpr int kLastDataRow = 999;
constexpr int kSpecRows = 33;     // rows 3-32 hold species
constexpr int kShowRows = 1001;   // point p in row p + 1
constexpr int kMaxSumSpecies = OptSpecLast - OptSpecFirst + 1;
constexpr int SelSum = 4;
constexpr int SelEmptyCode = 5;

const char* const kOptionCaptions[7] = {"[x] (&mM) Conc.", "log ([x]/M)", "&Tf (mM) Total Conc. in Fluid",
                                        "Ts (mM) Total Conc. in Solution", "&Sum [x] (&mM) Conc.", "Empt&y",
                                        "Tc (mM) Total Conc."};
const char* const kKindTexts[7] = {"[x] (mM)", "log ([x]/M)", "Tf (mM)", "Ts (mM)", "Sum [x] (mM)", "", "Tc (mM)"};

void placeIn(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
                   platform::twipsToPixelsY(height));
}

QLabel* newLabel(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* l = new QLabel(caption, parent);
    placeIn(l, left, top, width, 255);
    return l;
}

FlexGrid* newGrid(QWidget* page, const char* name, int rows, int cols, int fixedRows)
{
    auto* g = new FlexGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setRows(rows);
    g->setCols(cols);
    g->setFixedRows(fixedRows);
    g->setFixedCols(1);
    g->setBackColor(Input_Data::notUsedColour());
    g->setBackColorFixed(matrix::kHeadingColour);
    g->setGridColor(QColor(128, 128, 128));
    g->setRowHeightMin(210);
    return g;
}

// A setting as a whole number; nothing or text that is no number gives the fallback.
int settingInt(const CellValue& v, int fallback)
{
    if (v.isNumber())
        return int(v.number());
    if (v.isText())
        if (const auto d = platform::parseNumber(v.text()))
            return int(*d);
    return fallback;
}

QString settingText(const CellValue& v)
{
    return v.text();
}

} // namespace

// ---------------------------------------------------------------------------
// Building

void Input_Data::buildOptimisationTab()
{
    QWidget* p5 = InputTab->widget(5);
    OptSpecMSFlex = newGrid(p5, "OptSpecMSFlex", kSpecRows, 16, 3);
    placeTwips(OptSpecMSFlex, 3990, 1635, 4590, 2445);
    OptDataMSFlex = newGrid(p5, "OptDataMSFlex", kDataRows, 16, 1);
    placeTwips(OptDataMSFlex, 3990, 3810, 4590, 4350);
    MSFlexConcShow = newGrid(p5, "MSFlexConcShow", kShowRows, 21, 2);
    placeTwips(MSFlexConcShow, 120, 3570, 4155, 4590);
    // The settings and the point list sit above the data grid.
    OptDataMSFlex->lower();

    Label4 = new QLabel(QStringLiteral("Analysed Parameters"), p5);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont bold = Label4->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label4->setFont(bold);
    Label4->adjustSize();
    placeTwips(Label4, 5100, 1335, int(platform::pixelsToTwipsX(Label4->width())), 255);

    Frame8 = new QGroupBox(QStringLiteral("Define Analysed Parameters"), p5);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    placeTwips(Frame8, 150, 1110, 3825, 2445);
    Frame8->setFont(conditions::tabFont()); // the frame's positions assume the small font

    newLabel(Frame8, QStringLiteral("Column No:"), 120, 270, 870);
    OptColValtxt = new QLineEdit(QStringLiteral("1"), Frame8);
    OptColValtxt->setObjectName(QStringLiteral("ColValtxt"));
    OptColValtxt->setReadOnly(true);
    OptColValtxt->setAlignment(Qt::AlignCenter);
    QFont f = OptColValtxt->font();
    f.setBold(true);
    OptColValtxt->setFont(f);
    // A free pixel or two right of its caption.
    placeIn(OptColValtxt, 1020, 240, 450, 285);
    OptUpDownColVal = new platform::UpDownControl(Frame8);
    OptUpDownColVal->setObjectName(QStringLiteral("UpDownColVal"));
    OptUpDownColVal->setRange(1, MaxOptCols); // the record has 15 columns
    OptUpDownColVal->setValue(1);
    OptUpDownColVal->setToolTip(QStringLiteral("Up/Down Click to Choose Column to Display Results In"));
    placeIn(OptUpDownColVal, 1470, 240, 240, 285);
    OptUpDownColVal->onUpClick = [this] { runWithHandler(QStringLiteral("-(In137)"), [&] { OptUpDownColVal_Click(); }); };
    OptUpDownColVal->onDownClick = [this] { runWithHandler(QStringLiteral("-(In138)"), [&] { OptUpDownColVal_Click(); }); };

    OptUse_Check = new QCheckBox(QStringLiteral("Use"), Frame8);
    OptUse_Check->setObjectName(QStringLiteral("Use_Check"));
    OptUse_Check->setChecked(true);
    placeIn(OptUse_Check, 2100, 255, 900, 255);

    newLabel(Frame8, QStringLiteral("Component/Species:"), 120, 600, 1560);
    OptSpecVal = new QComboBox(Frame8);
    OptSpecVal->setObjectName(QStringLiteral("SpecVal"));
    OptSpecVal->setEditable(false);
    OptSpecVal->addItem(QStringLiteral("None"));
    placeIn(OptSpecVal, 1680, 555, 2010, 315);

    auto* kinds = new QButtonGroup(Frame8);
    // The three totals have long captions: each gets a line of the frame's width.
    const int lefts[7] = {120, 2010, 120, 120, 120, 2010, 120};
    const int tops[7] = {900, 900, 1575, 1800, 1125, 1125, 1350};
    const int widths[7] = {1890, 1680, 3570, 3570, 1890, 1680, 3570};
    for (int i = 0; i < 7; ++i) {
        auto* b = new platform::OptionButton(QString::fromLatin1(kOptionCaptions[i]), Frame8);
        b->setObjectName(QStringLiteral("OptionB_%1").arg(i));
        placeIn(b, lefts[i], tops[i], widths[i], 240);
        kinds->addButton(b, i);
        b->setEnabled(i == 4 || i == SelEmptyCode);
        OptOptionB[std::size_t(i)] = b;
    }
    OptOptionB[SelEmptyCode]->setChecked(true);
    for (int i = 0; i < 7; ++i)
        QObject::connect(OptOptionB[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OptOptionB_Click(i);
        });

    newLabel(Frame8, QStringLiteral("Weight for Analysed Parameter:"), 120, 2100, 2370);
    OptWeight_txt = new QLineEdit(QStringLiteral("1"), Frame8);
    OptWeight_txt->setObjectName(QStringLiteral("Weight_txt"));
    OptWeight_txt->setAlignment(Qt::AlignCenter);
    OptWeight_txt->setToolTip(QStringLiteral("The higher number the higher importance in SSQ calculations"));
    placeIn(OptWeight_txt, 2520, 2070, 900, 285);

    OptSumConcList = new QListWidget(Frame8);
    OptSumConcList->setObjectName(QStringLiteral("SumConcList"));
    OptSumConcList->addItem(QStringLiteral("None"));
    OptSumConcList->hide();


    OptDataText = new QLineEdit(p5);
    OptDataText->setObjectName(QStringLiteral("OptDataText"));
    OptDataText->setFrame(false);
    QPalette pal = OptDataText->palette();
    pal.setColor(QPalette::Base, infoColour());
    OptDataText->setPalette(pal);
    placeTwips(OptDataText, 5970, 5400, 990, 220);
    OptDataText->hide();
    platform::CellEditor::attach(OptDataMSFlex, OptDataText)->onCommit = [this] { OptDataMSFlex_LeaveCell(); };

    // Events.
    QObject::connect(OptSpecVal, qOverload<int>(&QComboBox::activated), this, [this](int) { OptSpecVal_Click(); });
    QObject::connect(OptUse_Check, &QCheckBox::toggled, this, [this] { OptUse_Check_Click(); });
    QObject::connect(OptWeight_txt, &QLineEdit::textChanged, this, [this] { OptWeight_txt_Change(); });
    MSFlexConcShow->onClick = [this] { MSFlexConcShow_Click(); };
    OptDataMSFlex->onEnterCell = [this] { OptDataMSFlex_EnterCell(); };
    OptDataMSFlex->onLeaveCell = [this] { OptDataMSFlex_LeaveCell(); };
    OptDataMSFlex->onClick = [this] { OptDataMSFlex_Click(); };
    OptDataMSFlex->onScroll = [this] { OptDataMSFlex_Scroll(); };
    OptDataMSFlex->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
        OptDataMSFlex_MouseDown(b, at);
    };
    OptSpecMSFlex->onScroll = [this] { OptSpecMSFlex_Scroll(); };
    MSFlexConcShow->onScroll = [this] { MSFlexConcShow_Scroll(); };
    auto* keys = new conditions::ConcKeyFilter(this);
    keys->onKeyPress = [this](QObject* box, int& code) {
        if (box == OptDataText)
            OptDataText_KeyPress(code);
        else
            OptWeight_txt_KeyPress(code);
    };
    OptDataText->installEventFilter(keys);
    OptWeight_txt->installEventFilter(keys);
}

// ---------------------------------------------------------------------------
// Defaults and headings

void Input_Data::Default_OptData()
{
    // Nothing typed into the last problem stays in the editor.
    if (platform::CellEditor* editor = platform::CellEditor::of(OptDataText))
        editor->close();
    MustFillColor = infoColour();
    NotUsedColor = notUsedColour();
    for (int c = 1; c <= MaxOptCols; ++c) {
        OptColSettings(c, OptUse) = 1;
        OptColSettings(c, OptSel) = SelEmptyCode;
        OptColSettings(c, OptWeight) = 1;
        // The species of the last problem would show in the next one's list.
        for (int f = OptSpecFirst; f <= 35; ++f)
            OptColSettings(c, f) = CellValue();
    }
    OptSpecMSFlex->setCols(16);
    OptSpecMSFlex->setRows(kSpecRows);
    OptDataMSFlex->setCols(16);
    OptDataMSFlex->setRows(kDataRows);
    if (MSFlexConcShow->rows() < kShowRows)
        MSFlexConcShow->setRows(kShowRows);
    const int16_t before = GridUpdating;
    GridUpdating = TrueFlag;
    OptDataMSFlex->setCellBackColor(1, 1, kLastDataRow, MaxOptCols, NotUsedColor);
    OptSpecMSFlex->setCellBackColor(3, 1, kSpecRows - 1, MaxOptCols, NotUsedColor);
    // A new problem's point list opens at its first point.
    OptDataMSFlex->moveTo(1, 1);
    OptDataMSFlex->setTopRow(1);
    OptDataMSFlex->setLeftCol(1);
    GridUpdating = before;
    OptGridHeaders();
}

void Input_Data::OptGridHeaders()
{
    FindArialFont();
    OptSpecMSFlex->setRedraw(false);
    OptDataMSFlex->setRedraw(false);
    MSFlexConcShow->setRedraw(false);
    for (FlexGrid* g : {OptSpecMSFlex, OptDataMSFlex}) {
        g->setColWidth(0, 1200);
        for (int c = 1; c <= MaxOptCols; ++c) {
            g->setColWidth(c, 1100);
            g->setColAlignment(c, FlexGrid::AlignCenterCenter);
            g->setFixedAlignment(c, FlexGrid::AlignCenterCenter);
            g->setTextMatrix(0, c, g == OptSpecMSFlex ? QStringLiteral("Column %1").arg(c) : QStringLiteral("Data"));
        }
    }
    for (int r = 4; r < OptSpecMSFlex->rows(); ++r)
        OptSpecMSFlex->setTextMatrix(r, 0, QStringLiteral("%1 ").arg(r - 2));
    for (int r = 1; r < OptDataMSFlex->rows(); ++r)
        OptDataMSFlex->setTextMatrix(r, 0, QStringLiteral("%1 ").arg(r));
    const char* const captions[4] = {"Column:", "Selection:", "Weight:", "Spec/Comp: 1 "};
    for (int r = 0; r < 4; ++r) {
        OptSpecMSFlex->setTextMatrix(r, 0, QString::fromLatin1(captions[r]));
        OptSpecMSFlex->setCellAlignment(r, 0, FlexGrid::AlignRightCenter);
    }
    MSFlexConcShow->setColAlignment(0, FlexGrid::AlignCenterCenter);
    MSFlexConcShow->setFixedAlignment(0, FlexGrid::AlignCenterCenter);
    MSFlexConcShow->setTextMatrix(0, 0, QStringLiteral("INPUT"));
    MSFlexConcShow->setTextMatrix(1, 0, QStringLiteral("DATA"));
    MSFlexConcShow->setCellFontBold(0, 0, true);
    MSFlexConcShow->setCellFontBold(1, 0, true);
    for (int r = 2; r < MSFlexConcShow->rows(); ++r)
        MSFlexConcShow->setTextMatrix(r, 0, QStringLiteral("Include"));
    OptSpecMSFlex->setRedraw(true);
    OptDataMSFlex->setRedraw(true);
    MSFlexConcShow->setRedraw(true);
}

void Input_Data::MSFlexConcShow_Click()
{
    // The point under the pointer: a click on the mark column (a fixed column) does not move
    // the current row.
    const int r = MSFlexConcShow->mouseRow();
    if (r <= 1)
        return;
    MSFlexConcShow->setCol(0);
    const bool included = MSFlexConcShow->textMatrix(r, 0) == QLatin1String("Include");
    MSFlexConcShow->setTextMatrix(r, 0, included ? QStringLiteral("Exclude") : QStringLiteral("Include"));
}

// ---------------------------------------------------------------------------
// Preparing the tab when it is opened

void Input_Data::PrepairOptTab()
{
    optpoints::PointInput in;
    for (int k = 1; k <= NoComp; ++k) {
        optpoints::ComponentInput c;
        c.name = ConcMSFlex->textMatrix(0, k);
        c.kind = VarOption(k - 1);
        c.tc = ConcMSFlex->textMatrix(1, k);
        c.logTc = ConcMSFlex->textMatrix(2, k);
        c.loga = ConcMSFlex->textMatrix(3, k);
        c.tcBurette = ConcMSFlex->textMatrix(4, k);
        c.step = ConcMSFlex->textMatrix(5, k);
        // The irregular values' run, as F9 reads it (conditions/IrregularRun.h).
        if ((c.kind == 1 || c.kind == 8) && k + 1 < ConcIrMSFlex->cols())
            for (const QString& v : conditions::irregularRun(*ConcIrMSFlex, k + 1))
                c.irregular.push_back(v);
        in.components.push_back(c);
    }
    for (int t = 0; t < 5; ++t)
        in.surfaceKinds[std::size_t(t)] = VarOption(14 + t);
    for (int t = 1; t <= NoSurf; ++t) {
        optpoints::SurfaceInput s;
        s.name = SolConMsflex->textMatrix(0, t);
        s.kind = VarOption(14 + t - 1);
        s.solid = SolConMsflex->textMatrix(1, t);
        s.step = SolConMsflex->textMatrix(2, t);
        s.burette = SolConMsflex->textMatrix(3, t);
        if (s.kind == 23 && t + 1 < SolConIrMsflex->cols())
            for (const QString& v : conditions::irregularRun(*SolConIrMsflex, t + 1))
                s.irregular.push_back(v);
        in.surfaces.push_back(s);
    }
    in.noPoints = NoPoints->text();
    in.v0 = V0->text();
    in.vt = Vt->text();
    in.vtIrreg = VtIrreg->toPlainText();
    const optpoints::PointTable table = optpoints::pointTable(in);

    const int n = NoComp + NoSurf;
    MSFlexConcShow->setRedraw(false);
    MSFlexConcShow->setCols(1 + n);
    for (int c = 1; c <= n; ++c) {
        MSFlexConcShow->setColAlignment(c, FlexGrid::AlignCenterCenter);
        MSFlexConcShow->setFixedAlignment(c, FlexGrid::AlignCenterCenter);
        for (int r = 0; r < MSFlexConcShow->rows(); ++r)
            MSFlexConcShow->setTextMatrix(r, c, QString());
    }
    const int left = n >= 3 ? 165 : n == 2 ? 1125 : 2080;
    const int width = n >= 3 ? 4155 : n == 2 ? 3200 : 2200;
    placeTwips(MSFlexConcShow, left, 3570, width, heightTwips(MSFlexConcShow));
    for (int c = 1; c <= int(table.columns.size()) && c <= n; ++c) {
        const optpoints::PointColumn& col = table.columns[std::size_t(c - 1)];
        MSFlexConcShow->setTextMatrix(0, c, col.name);
        MSFlexConcShow->setTextMatrix(1, c, col.label);
        for (int p = 1; p <= int(col.values.size()) && p + 1 < MSFlexConcShow->rows(); ++p)
            MSFlexConcShow->setTextMatrix(p + 1, c, col.values[std::size_t(p - 1)]);
    }
    MSFlexConcShow->setRedraw(true);
    fitPointListToData();
    for (const auto& [component, kind] : table.refused)
        platform::msgBox(optpoints::refusalMessage(component, kind));

    // The species list: entry s is matrix row s, as the matrix stands (the counts may still be
    // those of New or of the last calculation), up to the last row with a name to offer. A row
    // emptied above it keeps its place until the next sort closes the gap.
    int rows = 0;
    for (int s = 1; s <= MaxMxRows; ++s)
        if (!Chem_MX_Grid->textMatrix(s + 1, 1).isEmpty())
            rows = s;
    OptSpecVal->blockSignals(true);
    OptSpecVal->clear();
    OptSpecVal->addItem(QStringLiteral("None"));
    for (int s = 1; s <= rows; ++s)
        OptSpecVal->addItem(Chem_MX_Grid->textMatrix(s + 1, 1));
    OptSpecVal->blockSignals(false);
    matchOptSpeciesToMatrix();
    ShowOptColumn();
}

// The record names species by matrix row. After the matrix was edited, the view shows the
// names those rows now hold, and a row the record can no longer mean (beyond the list, or a
// total of what is no longer a component) is taken out, so that the view, the species list and
// the fit agree.
void Input_Data::matchOptSpeciesToMatrix()
{
    const int entries = OptSpecVal->count();
    for (int c = 1; c <= MaxOptCols; ++c) {
        const int sel = settingInt(OptColSettings(c, OptSel), SelEmptyCode);
        const bool total = sel == 2 || sel == 3 || sel == 6;
        const int last = sel == SelSum ? OptSpecLast : OptSpecFirst;
        std::vector<int> kept;
        bool dropped = false;
        for (int f = OptSpecFirst; f <= last; ++f) {
            const int i = settingInt(OptColSettings(c, f), 0);
            if (i == 0)
                break;
            if (i < 0 || i >= entries || (total && i > NoComp))
                dropped = true;
            else
                kept.push_back(i);
        }
        if (dropped) {
            for (int f = OptSpecFirst; f <= OptSpecLast; ++f) {
                const std::size_t k = std::size_t(f - OptSpecFirst);
                OptColSettings(c, f) = int16_t(k < kept.size() ? kept[k] : 0);
                OptSpecMSFlex->setTextMatrix(f, c, k < kept.size() ? OptSpecVal->itemText(kept[k]) : QString());
            }
        } else {
            for (std::size_t k = 0; k < kept.size(); ++k)
                OptSpecMSFlex->setTextMatrix(OptSpecFirst + int(k), c, OptSpecVal->itemText(kept[k]));
        }
    }
}

void Input_Data::followMatrixRows(const std::vector<int>& newRow)
{
    followKeyboardRow(newRow);
    const auto moved = [&](int row) {
        return row >= 1 && row < int(newRow.size()) ? newRow[std::size_t(row)] : row;
    };
    for (int c = 1; c <= MaxOptCols; ++c) {
        // A sum runs to its first empty field; every other kind reads only the first.
        const int last = settingInt(OptColSettings(c, OptSel), SelEmptyCode) == SelSum ? OptSpecLast : OptSpecFirst;
        std::vector<int> kept;
        bool changed = false, lost = false;
        for (int f = OptSpecFirst; f <= last; ++f) {
            const int before = settingInt(OptColSettings(c, f), 0);
            if (before == 0)
                break;
            const int after = moved(before);
            changed = changed || after != before;
            if (after == 0)
                lost = true;
            else
                kept.push_back(after);
        }
        if (!changed)
            continue;
        // A sum closes up over a member that is gone; a single species that is gone leaves "None".
        for (int f = OptSpecFirst; f <= last; ++f) {
            const std::size_t k = std::size_t(f - OptSpecFirst);
            OptColSettings(c, f) = int16_t(k < kept.size() ? kept[k] : 0);
            if (lost)
                OptSpecMSFlex->setTextMatrix(f, c, k < kept.size() ? Chem_MX_Grid->textMatrix(kept[k] + 1, 1) : QString());
        }
    }
}

// The point list's rows stand beside the data grid's: its first point row level with the
// data's first, its last whole row level with the data's last. The list has one more heading
// row and often no horizontal scroll bar of its own, so the laid-out heights alone would let
// it show more points than the data grid and fall out of step at the foot of the grid.
void Input_Data::fitPointListToData()
{
    FlexGrid* d = OptDataMSFlex;
    FlexGrid* s = MSFlexConcShow;
    const auto headings = [](const FlexGrid* g) {
        return g->cellRect(g->fixedRows() - 1, 0).bottom() + 1 - g->contentsRect().top();
    };
    const auto barHeight = [](const FlexGrid* g) {
        return g->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? g->horizontalScrollBar()->sizeHint().height() : 0;
    };
    const int firstPoint = d->y() + d->contentsRect().top() + headings(d);
    const int lastPixel = d->y() + d->contentsRect().bottom() + 1 - barHeight(d);
    const int top = firstPoint - headings(s) - s->contentsRect().top();
    const int below = s->height() - (s->contentsRect().bottom() + 1) + barHeight(s);
    const int height = lastPixel - top + below;
    if (height <= 0)
        return;
    // Kept in twips with the rest of the page, so that the page's own layout keeps it too.
    const QPoint offset = pageOffset(s->parentWidget());
    placeTwips(s, leftTwips(s), qRound(platform::pixelsToTwipsY(top + offset.y())), widthTwips(s),
               qRound(platform::pixelsToTwipsY(height)));
    // A data grid that was pulled up by a larger window is followed now that the list fits.
    s->setTopRow(d->topRow() + 1);
}

// ---------------------------------------------------------------------------
// The column settings

namespace {
int currentColumn(const QLineEdit* box)
{
    const int c = box->text().toInt();
    return std::clamp(c, 1, int(MaxOptCols));
}
} // namespace

void Input_Data::OptUpDownColVal_Click()
{
    OptColValtxt->setText(QString::number(OptUpDownColVal->value()));
    OptSumConcList->clear();
    ShowOptColumn();
}

void Input_Data::ShowOptColumn()
{
    runWithHandler(QStringLiteral("-(In139)"), [&] {
        LoadingOptCol = TrueFlag;
        const int c = currentColumn(OptColValtxt);
        // A stored index beyond the species list chooses "None".
        int spec = settingInt(OptColSettings(c, OptSpecFirst), 0);
        if (spec < 0 || spec >= OptSpecVal->count())
            spec = 0;
        OptSpecVal->setCurrentIndex(spec);
        OptSpecVal_Click();
        const QString weight = settingText(OptColSettings(c, OptWeight));
        OptWeight_txt->setText(weight);
        OptWeight_txt_Change(); // the check runs whether or not the text changed
        OptUse_Check->setChecked(settingInt(OptColSettings(c, OptUse), 1) != 0);
        OptSumConcList->clear();
        for (int r = 3; r < kSpecRows; ++r)
            if (!OptSpecMSFlex->textMatrix(r, c).isEmpty())
                OptSumConcList->addItem(OptSpecMSFlex->textMatrix(r, c));
        int sel = settingInt(OptColSettings(c, OptSel), SelEmptyCode);
        if (sel < 0 || sel > 6) {
            sel = SelEmptyCode;
            OptSpecVal->setCurrentIndex(0);
        }
        OptOptionB[std::size_t(sel)]->setChecked(true);
        if (sel == SelEmptyCode)
            OptSpecMSFlex->setTextMatrix(2, c, QString());
        LoadingOptCol = FalseFlag;
    });
    LoadingOptCol = FalseFlag;
}

void Input_Data::OptSpecVal_Click()
{
    if (OptSumConcList->count() > 0 && OptSumConcList->item(0)->text() == QLatin1String("None"))
        delete OptSumConcList->takeItem(0);
    const QString chosen = OptSpecVal->currentText();
    if (OptSpecVal->currentIndex() <= 0)
        OptSumConcList->clear();
    if (!OptOptionB[SelSum]->isChecked()) {
        OptSumConcList->clear();
        OptSumConcList->addItem(chosen);
    } else {
        const auto found = OptSumConcList->findItems(chosen, Qt::MatchExactly);
        if (!found.isEmpty()) {
            delete OptSumConcList->takeItem(OptSumConcList->row(found.first()));
        } else if (OptSumConcList->count() >= kMaxSumSpecies) {
            // A sum has room for 30 species; the sum stays as it is.
            platform::msgBox(QStringLiteral("A sum can hold at most %1 species.").arg(kMaxSumSpecies));
        } else {
            OptSumConcList->addItem(chosen);
        }
        OptOptionB[SelSum]->group()->setExclusive(false);
        OptOptionB[SelSum]->setChecked(false);
        OptOptionB[SelSum]->group()->setExclusive(true);
        OptOptionB[SelSum]->setChecked(true);
    }
    EnableOptionB();
}

void Input_Data::EnableOptionB()
{
    runWithHandler(QStringLiteral("-(In140)"), [&] {
        const int i = OptSpecVal->currentIndex();
        std::array<bool, 7> on{};
        if (i <= 0) {
            on = {false, false, false, false, false, true, false};
            QButtonGroup* g = OptOptionB[0]->group();
            g->setExclusive(false);
            for (QRadioButton* b : OptOptionB) {
                const QSignalBlocker quiet(b);
                b->setChecked(false);
            }
            g->setExclusive(true);
        } else if (i <= NoComp) {
            on = {true, true, NoSolids > 0, NoSurf > 0, true, true, true};
        } else {
            on = {true, true, false, false, true, true, false};
        }
        for (int k = 0; k < 7; ++k)
            OptOptionB[std::size_t(k)]->setEnabled(on[std::size_t(k)]);
    });
}

void Input_Data::OptOptionB_Click(int k)
{
    if (LoadingOptCol == TrueFlag)
        return;
    const int c = currentColumn(OptColValtxt);
    OptColSettings(c, OptUse) = int16_t(OptUse_Check->isChecked() ? 1 : 0);
    OptColSettings(c, OptSel) = int16_t(k);
    OptColSettings(c, OptWeight) = OptWeight_txt->text();
    paintOptDataColumn(c, k == SelEmptyCode || !OptUse_Check->isChecked());
    if (k == SelSum) {
        for (int r = 1; r < kSpecRows; ++r)
            OptSpecMSFlex->setTextMatrix(r, c, QString());
        for (int i = 0; i < OptSumConcList->count() && 3 + i < kSpecRows; ++i)
            OptSpecMSFlex->setTextMatrix(3 + i, c, OptSumConcList->item(i)->text());
        OptSpecMSFlex->setTextMatrix(2, c, OptWeight_txt->text());
        OptSpecMSFlex->setTextMatrix(1, c, QString::fromLatin1(kKindTexts[SelSum]));
    } else if (k == SelEmptyCode) {
        for (int r = 1; r < kSpecRows; ++r)
            OptSpecMSFlex->setTextMatrix(r, c, QString());
        OptSpecVal->setCurrentIndex(0);
        OptSpecVal_Click();
        OptColSettings(c, OptSel) = int16_t(SelEmptyCode);
        for (int f = OptSpecFirst; f <= OptSpecLast; ++f)
            OptColSettings(c, f) = int16_t(0);
        for (int r = 1; r <= kLastDataRow; ++r)
            OptDataMSFlex->setTextMatrix(r, c, QString());
        OptColSettings(c, OptWeight) = int16_t(1);
        OptWeight_txt->setText(QStringLiteral("1"));
        OptSpecMSFlex->setTextMatrix(2, c, QString());
    } else {
        OptSpecMSFlex->setTextMatrix(3, c, OptSpecVal->currentText());
        OptSpecMSFlex->setTextMatrix(2, c, OptWeight_txt->text());
        OptSpecMSFlex->setTextMatrix(1, c, QString::fromLatin1(kKindTexts[k]));
        for (int r = 4; r < kSpecRows; ++r)
            OptSpecMSFlex->setTextMatrix(r, c, QString());
        OptSumConcList->clear();
    }
    // The species fields follow the view: the last entry of a repeated name wins.
    for (int r = OptSpecFirst; r <= OptSpecLast; ++r) {
        const QString name = OptSpecMSFlex->textMatrix(r, c);
        if (name.isEmpty()) {
            OptColSettings(c, r) = int16_t(0);
            continue;
        }
        for (int i = OptSpecVal->count() - 1; i >= 0; --i)
            if (OptSpecVal->itemText(i) == name) {
                OptColSettings(c, r) = int16_t(i);
                break;
            }
    }
}

void Input_Data::OptUse_Check_Click()
{
    const int c = currentColumn(OptColValtxt);
    OptColSettings(c, OptUse) = int16_t(OptUse_Check->isChecked() ? 1 : 0);
    // The record's kind, not the ticked option: while a column loads, the ticks are still the last column's.
    paintOptDataColumn(c, !OptUse_Check->isChecked() || settingInt(OptColSettings(c, OptSel), SelEmptyCode) == SelEmptyCode);
}

void Input_Data::paintOptDataColumn(int c, bool grey)
{
    // A grey cell takes no value: a value typed over it is kept, and the editor closes.
    const platform::CellEditor& editor = *platform::CellEditor::of(OptDataText);
    if (grey && editor.isOpen() && editor.col() == c)
        commitOptDataEditor();
    GridUpdating = TrueFlag;
    OptDataMSFlex->setCellBackColor(1, c, kLastDataRow, c, grey ? NotUsedColor : MustFillColor);
    GridUpdating = FalseFlag;
}

void Input_Data::OptWeight_txt_Change()
{
    const QString text = OptWeight_txt->text();
    const auto w = WeightNumber(text.toStdString()); // as the fit will read it
    if (w && *w >= 0) {
        const int c = currentColumn(OptColValtxt);
        showWeight(c, text);
        OptColSettings(c, OptWeight) = text;
    } else {
        OptWeight_txt->setText(QStringLiteral("1")); // runs the check again
    }
}

void Input_Data::OptWeight_txt_KeyPress(int& keyAscii)
{
    if (refuseComma(keyAscii))
        return;
    if (keyAscii == 13) {
        const int c = currentColumn(OptColValtxt);
        showWeight(c, OptWeight_txt->text());
        OptColSettings(c, OptWeight) = OptWeight_txt->text();
    }
}

void Input_Data::showWeight(int c, const QString& text)
{
    // An Empty column is compared with nothing, so its view shows no weight.
    const bool empty = settingInt(OptColSettings(c, OptSel), SelEmptyCode) == SelEmptyCode;
    OptSpecMSFlex->setTextMatrix(2, c, empty ? QString() : text);
}

void Input_Data::UppdColCont()
{
    runWithHandler(QStringLiteral("-(In150)"), [&] {
        LoadingOptCol = TrueFlag;
        const int entries = NoSpecies + NoSolids;
        OptSpecVal->blockSignals(true);
        if (OptSpecVal->count() == 0)
            OptSpecVal->addItem(QStringLiteral("None"));
        OptSpecVal->setItemText(0, QStringLiteral("None"));
        for (int k = 1; k <= entries; ++k) {
            const QString name = Chem_MX_Grid->textMatrix(k + 1, 1);
            if (k < OptSpecVal->count())
                OptSpecVal->setItemText(k, name);
            else
                OptSpecVal->addItem(name);
        }
        OptSpecVal->blockSignals(false);
        for (int j = 1; j <= MaxOptCols; ++j) {
            const int sel = settingInt(OptColSettings(j, OptSel), SelEmptyCode);
            OptSpecMSFlex->setTextMatrix(2, j, sel == SelEmptyCode ? QString() : settingText(OptColSettings(j, OptWeight)));
            for (int k = OptSpecFirst; k <= OptSpecLast; ++k) {
                const int i = settingInt(OptColSettings(j, k), 0);
                if (i > 0)
                    OptSpecMSFlex->setTextMatrix(k, j, i < OptSpecVal->count() ? OptSpecVal->itemText(i) : QString());
            }
            if (sel >= 0 && sel <= 6)
                OptSpecMSFlex->setTextMatrix(1, j, QString::fromLatin1(kKindTexts[sel]));
            const bool grey = settingInt(OptColSettings(j, OptUse), 1) == 0 || sel == SelEmptyCode;
            paintOptDataColumn(j, grey);
        }
        LoadingOptCol = FalseFlag;
    });
    LoadingOptCol = FalseFlag;
}

// ---------------------------------------------------------------------------
// The measured-data editor

namespace {
bool isGreyOrFixed(const FlexGrid* g, const QColor& grey)
{
    return g->row() < 1 || g->col() < 1 || g->cellBackColor(g->row(), g->col()) == grey;
}
} // namespace

void Input_Data::OptDataMSFlex_EnterCell()
{
    // A layout's moves leave an open editor on its own cell.
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In132)"), [&] {
        if (isGreyOrFixed(OptDataMSFlex, NotUsedColor)) {
            commitOptDataEditor();
            return;
        }
        platform::CellEditor::of(OptDataText)->open();
    });
}

void Input_Data::OptDataMSFlex_LeaveCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In133)"), [&] {
        // What was typed (or the "NaN" a key put there) goes into the cell the editor was
        // opened on, and only there. An emptied editor marks a measurement taken away as
        // "NaN"; over a cell that held none it leaves the cell empty.
        platform::CellEditor& editor = *platform::CellEditor::of(OptDataText);
        const int r = editor.row(), c = editor.col();
        if (editor.edited() && OptDataMSFlex->cellBackColor(r, c) != NotUsedColor) {
            const QString typed = OptDataText->text();
            if (typed == QLatin1String("NaN"))
                OptDataMSFlex->setTextMatrix(r, c, QStringLiteral("NaN"));
            else if (typed.isEmpty())
                OptDataMSFlex->setTextMatrix(r, c, platform::parseNumber(OptDataMSFlex->textMatrix(r, c)) ? QStringLiteral("NaN") : QString());
            else if (const auto v = platform::parseNumber(typed))
                OptDataMSFlex->setTextMatrix(r, c, platform::formatGeneral(*v));
            // other text leaves the cell as it was
        }
        editor.close();
    });
}

void Input_Data::commitOptDataEditor()
{
    if (OptDataText)
        platform::CellEditor::of(OptDataText)->commit();
}

void Input_Data::OptDataMSFlex_Click()
{
    if (!OptDataMSFlex->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(In131)"), [&] { OptDataMSFlex_EnterCell(); });
}

void Input_Data::OptDataMSFlex_Scroll()
{
    commitOptDataEditor();
    OptSpecMSFlex->setLeftCol(OptDataMSFlex->leftCol());
    MSFlexConcShow->setTopRow(std::min(OptDataMSFlex->topRow() + 1, MSFlexConcShow->rows() - 1));
}

void Input_Data::MSFlexConcShow_Scroll()
{
    // The point list scrolled by itself (its bar, the wheel, a click on a row half in view):
    // the data follow, and their own scroll brings the list back in step where they stop.
    const int top = std::max(MSFlexConcShow->topRow() - 1, 1);
    if (OptDataMSFlex->topRow() != top)
        OptDataMSFlex->setTopRow(std::min(top, OptDataMSFlex->rows() - 1));
    // Past the last place the data can scroll to, the list goes back to stand beside them.
    const int inStep = std::min(OptDataMSFlex->topRow() + 1, MSFlexConcShow->rows() - 1);
    if (MSFlexConcShow->topRow() != inStep)
        MSFlexConcShow->setTopRow(inStep);
}

void Input_Data::OptSpecMSFlex_Scroll()
{
    commitOptDataEditor();
    if (OptDataMSFlex->leftCol() != OptSpecMSFlex->leftCol())
        OptDataMSFlex->setLeftCol(OptSpecMSFlex->leftCol());
}

void Input_Data::OptDataMSFlex_MouseDown(Qt::MouseButton button, const QPoint& at)
{
    runWithHandler(QStringLiteral("-(In147)"), [&] {
        const int r = OptDataMSFlex->mouseRow(), c = OptDataMSFlex->mouseCol();
        if (button != Qt::RightButton || r < 1 || c < 1)
            return;
        // A value typed into another cell is written before a paste can hide the editor.
        commitOptDataEditor();
        PasteRow = int16_t(r);
        PasteCol = int16_t(c);
        showPopupMenu(QStringLiteral("InsertConc"), OptDataMSFlex->viewport()->mapToGlobal(at), OptDataMSFlex);
    });
}

void Input_Data::OptDataText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(In134)"), [&] {
        if (keyAscii == 13) {
            const platform::CellEditor& editor = *platform::CellEditor::of(OptDataText);
            int i = editor.keyRow();
            const int c = editor.keyCol();
            while (true) {
                if (i >= kLastDataRow) {
                    OptDataMSFlex_LeaveCell();
                    return;
                }
                keyAscii = 0;
                OptDataMSFlex->moveTo(i + 1, c);
                if (OptDataMSFlex->cellBackColor(i + 1, c) != NotUsedColor)
                    return;
                OptDataMSFlex_LeaveCell();
                ++i;
            }
        }
        if (refuseComma(keyAscii))
            return;
        if (keyAscii == 8 || keyAscii == '-' || keyAscii == '.' || (keyAscii >= '0' && keyAscii <= '9'))
            return;
        keyAscii = 0;
        OptDataText->setText(QStringLiteral("NaN"));
    });
}
