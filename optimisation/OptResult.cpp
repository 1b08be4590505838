/*
 * Shows a fit's outcome in two grids and a bar chart, and writes fitted values back into the input
 * grids on request. The constructor builds the controls and Form_Load writes the headings and
 * registers the print callbacks, which Form_Unload withdraws. The tables, residuals and parameter
 * lists are handed in through setters, and PlotAllDX draws the residuals and notes which columns
 * take part, for the combo box to choose from. A click on "Move" finds the fitted row through the
 * stored lists, checks that it still holds the same species or surface, and only then copies the
 * text.
 */
#include "optimisation/OptResult.h"

#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "files/PrintGrids.h"
#include "matrix/InputData.h"
#include "optimisation/OptimisationServices.h"
#include "platform/Chart.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Printer.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

using platform::FlexGrid;
using platform::twipsToPixelsX;
using platform::twipsToPixelsY;

// Positions and sizes in this window are given in twips, 1440 to the inch, and turned into pixels
// only here and at the calls that set a size directly.
void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

// Also the floor for the residual grid's width in resizeEvent.
constexpr int MinWidth = 9105;
// The window's height, held whatever the user does: the designed 9630 less the frame's
// caption and borders, which the MDI frame adds around the window.
constexpr int HeldHeight = 9240;
// Five heading rows and 999 points.
constexpr int ResidualRows = 1004;
// Two heading rows and ten parameters, the most a fit can vary.
constexpr int ModelRows = 12;

const QColor Orange(255, 224, 192);
const QColor Grey(224, 224, 224);

constexpr const char* ResidualCaptions[5] = {"Column:", "SSR (weight):", "% of SSR total:", "SSR:", "DX:"};
constexpr const char* ModelHeadings[4] = {"Variable", "Start value", "Optimised value", "Standard deviation"};
constexpr int ModelWidths[6] = {400, 3000, 1200, 1500, 1500, 900};

// Stands between the two values of a paired parameter in one cell; moveValue splits the text at
// its first occurrence, so it must match the text in the table.
const char* Separator = " & ";

// Heading rows and the caption column are read as well, so a table cell has the same row and
// column as its grid cell.
TextTable readGrid(const FlexGrid& grid)
{
    TextTable t(grid.rows(), grid.cols());
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            t.at(r, c) = grid.textMatrix(r, c).toStdString();
    return t;
}

void writeGrid(FlexGrid& grid, const TextTable& t)
{
    grid.setRedraw(false);
    // The grid keeps at least one row below its fixed ones. A residual table for 0 points has 5
    // rows, all of them headings, and so gives a grid of 6.
    grid.setRows(std::max(t.rows(), grid.fixedRows() + 1));
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < std::min(t.cols(), grid.cols()); ++c)
            grid.setTextMatrix(r, c, QString::fromStdString(t.at(r, c)));
    grid.setRedraw(true);
}

bool startsWith(const QString& text, const char* prefix) { return text.startsWith(QLatin1String(prefix)); }

} // namespace

OptResult::OptResult() : ChildWindow(QStringLiteral("OptResult"), QStringLiteral("Optimisation results"))
{
    OptModelMSFlex = new FlexGrid(this);
    OptModelMSFlex->setObjectName(QStringLiteral("OptModelMSFlex"));
    placeTwips(OptModelMSFlex, 120, 100, 8800, 1650);
    OptModelMSFlex->setRows(ModelRows);
    OptModelMSFlex->setCols(6);
    OptModelMSFlex->setFixedRows(2);
    OptModelMSFlex->setFixedCols(1);
    OptModelMSFlex->onClick = [this] { OptModelMSFlex_Click(); };

    Label3 = new QLabel(QStringLiteral("DX is as the calculated difference between optimised and measured value"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Label3->setFont(bold);
    Label3->move(twipsToPixelsX(330), twipsToPixelsY(1860));
    Label3->adjustSize();

    OptResultMSFlex = new FlexGrid(this);
    OptResultMSFlex->setObjectName(QStringLiteral("OptResultMSFlex"));
    placeTwips(OptResultMSFlex, 135, 2130, 8805, 4065);
    OptResultMSFlex->setRows(ResidualRows);
    OptResultMSFlex->setCols(16);
    // These rows take the five captions, so point p stands in row p + 4.
    OptResultMSFlex->setFixedRows(5);
    OptResultMSFlex->setFixedCols(1);

    DXChart = new platform::Chart(this);
    DXChart->setObjectName(QStringLiteral("DXChart"));
    DXChart->setUntitledPrintTitle(printtitle::dxGraph);
    placeTwips(DXChart, 120, 6240, 8800, 2805);

    DXPlotCombo = new QComboBox(this);
    DXPlotCombo->setObjectName(QStringLiteral("DXPlotCombo"));
    // The order of the items matters: index 0 means all columns and index n means column n, which
    // DXPlotCombo_Click uses directly as the series number.
    DXPlotCombo->addItem(QStringLiteral("All colomns"));
    for (int c = 1; c <= 15; ++c)
        DXPlotCombo->addItem(QStringLiteral("Column %1").arg(c));
    DXPlotCombo->setPlaceholderText(QStringLiteral("Column No"));
    // Nothing is chosen until PlotAllDX has drawn residuals; the click handler returns at once on
    // -1.
    DXPlotCombo->setCurrentIndex(-1);
    placeTwips(DXPlotCombo, 6600, 6360, 2175, 315);
    DXPlotCombo->raise(); // it stands on the chart
    // This signal comes only from a choice by the user, not from setCurrentIndex, which is why
    // PlotAllDX calls the handler itself.
    connect(DXPlotCombo, &QComboBox::activated, this, [this](int) { DXPlotCombo_Click(); });

    setMinimumWidth(twipsToPixelsX(MinWidth));
    setFixedHeight(twipsToPixelsY(HeldHeight));
    resize(twipsToPixelsX(MinWidth), twipsToPixelsY(HeldHeight));
}

void OptResult::Form_Load()
{
    if (QMdiSubWindow* f = frame())
        f->move(twipsToPixelsX(4320), twipsToPixelsY(1335));
    setSizeTwips(MinWidth, HeldHeight);
    installPrintSources();

    FlexGrid& res = *OptResultMSFlex;
    res.setColWidth(0, 1200);
    res.setColAlignment(0, FlexGrid::AlignRightCenter);
    for (int r = 0; r < 5; ++r)
        res.setTextMatrix(r, 0, QString::fromLatin1(ResidualCaptions[r]));
    for (int c = 1; c <= 15; ++c) {
        res.setColWidth(c, 1800);
        res.setColAlignment(c, FlexGrid::AlignCenterCenter);
        res.setTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
    }

    FlexGrid& model = *OptModelMSFlex;
    // Cleared before the headings are written, so that texts of an earlier load do not remain
    // among them.
    model.clear();
    model.setTextMatrix(0, 2, QStringLiteral("SSR total:"));
    model.setTextMatrix(0, 4, QStringLiteral("Goodness Of Fit:"));
    for (int c = 1; c <= 4; ++c)
        model.setTextMatrix(1, c, QString::fromLatin1(ModelHeadings[c - 1]));
    model.setColAlignment(0, FlexGrid::AlignRightCenter);
    for (int c = 1; c <= 5; ++c)
        model.setColAlignment(c, FlexGrid::AlignCenterCenter);
    model.setCellBackColor(0, 2, 0, 5, Grey);
    model.setCellBackColor(1, 1, 1, 5, Orange);
    for (int c = 0; c < 6; ++c)
        model.setColWidth(c, ModelWidths[c]);
    // Row r carries parameter r - 1, so rows 2 to 11 show 1 to 10. moveValue uses the same offset
    // to get from a clicked row to its parameter.
    for (int r = 2; r < ModelRows; ++r)
        model.setTextMatrix(r, 0, QString::number(r - 1));
}

namespace {

// The row and column counts are taken when the source is made, but texts and widths are read when
// asked for. The guarded pointer makes them empty or 0 once the grid is gone, and a null grid
// gives an empty source.
printgrid::ScreenGridSource screenSource(QPointer<FlexGrid> grid)
{
    printgrid::ScreenGridSource source;
    if (!grid)
        return source;
    source.rows = grid->rows();
    source.cols = grid->cols();
    source.text = [grid](int r, int c) { return grid ? grid->textMatrix(r, c) : QString(); };
    source.widthTwips = [grid](int c) { return grid ? grid->colWidth(c) : 0; };
    return source;
}

} // namespace

// The "Print Optimisation" window prints what this window shows, for as long as it is loaded.
void OptResult::installPrintSources()
{
    // The callbacks outlive this call and may run after the window is gone, so they hold a guarded
    // pointer and test it each time.
    QPointer<OptResult> self(this);
    OptimisationPrintSources sources;
    sources.modelGrid = [self] { return screenSource(self ? self->OptModelMSFlex : nullptr); };
    sources.residualGrid = [self] { return screenSource(self ? self->OptResultMSFlex : nullptr); };
    sources.printChart = [self](platform::Printer& target, QString* failure) {
        if (!self)
            return false;
        // A failed print passes on the printer's message if the caller gave a place for it; a
        // window that is gone returns false without one.
        if (self->DXChart->print(target, 1, 4, 0, 0, 0, 0))
            return true;
        if (failure)
            *failure = target.failure();
        return false;
    };
    setOptimisationPrintSources(std::move(sources));
}

// An empty set replaces the callbacks, so that printing no longer draws on this window.
void OptResult::Form_Unload() { setOptimisationPrintSources({}); }

void OptResult::resizeEvent(QResizeEvent* e)
{
    ChildWindow::resizeEvent(e);
    runIgnoringErrors([this] {
        const int width = int(platform::pixelsToTwipsX(this->width()));
        // Only the residual grid follows the window's width; its height stays. At the minimum of
        // 9105 twips it gets 8805, the width it was designed with.
        OptResultMSFlex->resize(twipsToPixelsX(std::max(width, MinWidth) - 300), OptResultMSFlex->height());
    });
}

// ---------------------------------------------------------------------------
// The residual chart

void OptResult::PlotAllDX(const DXTable& dx)
{
    // The chart keeps its own series count; the user chart's shared count stays as it is.
    platform::ChartGroup& g = DXChart->group(1);
    // The changes to the chart are gathered under this hold, which is released after the two
    // guarded steps and outside both, before the series are chosen.
    g.setHold(true);
    g.clearStyles();
    g.setDrawingType(platform::DrawGroupedBars);
    g.setSeriesCount(15);
    m_points = NoOfPoints;
    // Marks of the last fit must go first, because the loop below only sets them and does not take
    // them back.
    m_takesPart.fill(false);
    g.setPointCount(m_points);
    runIgnoringErrors([&] {
        std::vector<double> x(static_cast<std::size_t>(m_points));
        for (int p = 1; p <= m_points; ++p)
            x[std::size_t(p - 1)] = p;
        // A marker or an empty cell is a bar of no height. A column that takes no part is
        // empty at every point; one that takes part holds a difference or a marker.
        std::vector<std::vector<double>> y(15, std::vector<double>(std::size_t(m_points), 0.0));
        // Series and points count from 1, the vectors from 0. Where the table holds fewer points
        // than the chart, the remaining bars keep the height 0.
        for (int s = 1; s <= 15; ++s)
            for (int p = 1; p <= std::min(m_points, dx.points()); ++p) {
                const DXCell& cell = dx.at(s, p);
                if (cell.kind == DXKind::Number)
                    y[std::size_t(s - 1)][std::size_t(p - 1)] = cell.value;
                if (cell.kind != DXKind::Empty)
                    m_takesPart[std::size_t(s)] = true;
            }
        g.setX(1, x);
        g.setYAll(y);
    });
    runIgnoringErrors([&] {
        DXChart->yAxis().setTitle(QStringLiteral("DX"));
        DXChart->xAxis().setTitle(QStringLiteral("Point number"));
        // One unit is left free at either end, so that the first and last bars have room: 20
        // points give an axis from 0 to 21.
        DXChart->xAxis().setMax(m_points + 1);
        DXChart->xAxis().setMin(0);
        DXChart->xAxis().setNumberSpacing(1);
        DXChart->xAxis().setTickSpacing(1);
    });
    g.setHold(false);
    runIgnoringErrors([this] {
        // Every new drawing starts with all columns. Setting the index does not run the handler,
        // so it is called on the next line.
        DXPlotCombo->setCurrentIndex(0);
        DXPlotCombo_Click();
    });
}

void OptResult::DXPlotCombo_Click()
{
    const int e = DXPlotCombo->currentIndex();
    if (e < 0)
        return;
    platform::ChartGroup& g = DXChart->group(1);
    // A single chosen column is shown even if it takes no part in the fit; its bars then have no
    // height.
    for (int s = 1; s <= 15; ++s)
        g.setSeriesShown(s, e == 0 ? m_takesPart[std::size_t(s)] : s == e);
    g.setDrawingType(e == 0 ? platform::DrawGroupedBars : platform::DrawBars);
}

// ---------------------------------------------------------------------------
// The model grid: the code cell opens the information, "Move" copies a fitted value back.

void OptResult::OptModelMSFlex_Click()
{
    const int r = OptModelMSFlex->row();
    const int c = OptModelMSFlex->col();
    // Rows 0 and 1 are headings, so a parameter's "Move" cell can only be in column 5 from row 2
    // down. The only other cell that reacts is row 0, column 1.
    if (r > 1 && c == 5)
        moveValue(r);
    else if (r == 0 && c == 1)
        win<OptInfo>().showAndFocus();
}

// Copies one fitted value into the input grid it belongs to. The parameter's name chooses the
// grid, and its position in the run's lists gives the row or surface.
void OptResult::moveValue(int r)
{
    FlexGrid& model = *OptModelMSFlex;
    // The word itself is the permission: a row without it, or one already moved, does nothing.
    if (model.textMatrix(r, 5) != QLatin1String("Move"))
        return;
    // Position of the parameter in the run, from 1: grid row 2 is position 1.
    const int k = r - 1;
    const QString t = model.textMatrix(r, 3);
    const QString name = model.textMatrix(r, 1);
    const int sep = t.indexOf(QLatin1String(Separator));
    // A paired cell such as "1.2 & 0.8" gives "1.2" and "0.8"; without the separator the whole
    // text is the first value and the second stays empty.
    const QString first = sep < 0 ? t : t.left(sep);
    const QString second = sep < 0 ? QString() : t.mid(sep + int(qstrlen(Separator)));

    Input_Data& in = win<Input_Data>();
    const OptVariables& v = m_fit.vars;
    // The clamp keeps the index inside the array's 11 elements, whatever row was clicked.
    const QString owner = QString::fromStdString(m_fit.owner[std::size_t(std::clamp(k, 0, 10))]);
    // The value goes back only where the fitted row still is: the matrix may have been
    // edited or sorted since the run.
    auto stillThere = [&](const QString& now, const QString& where) {
        // The comparison is exact. On a mismatch the user is told and the caller returns before
        // writing anything, so the "Move" mark stays too.
        if (now == owner)
            return true;
        platform::msgBox(QStringLiteral("The fitted value was not moved: %1 no longer holds \"%2\" (it holds \"%3\"). "
                                        "Please calculate again.")
                             .arg(where, owner, now));
        return false;
    };

    int tab = -1;
    if (startsWith(name, "log B")) {
        // The positions run through the log B values first, then the Q pairs, then the
        // capacitances, so log B needs no offset. The list holds grid rows, which are one more
        // than the matrix row named in the message.
        const int row = v.OptLogBRow[std::size_t(std::clamp(k, 1, 10))];
        if (!stillThere(in.Chem_MX_Grid->textMatrix(row, 1), QStringLiteral("matrix row %1").arg(row - 1)))
            return;
        in.Chem_MX_Grid->setTextMatrix(row, 2, t);
        tab = 0;
    } else if (startsWith(name, "Q0 & Q1") || startsWith(name, "Q0 & Q2")) {
        // Subtracting the log B count gives the place in the Q list: with 3 log B values, position
        // 4 is the first Q pair.
        const int i = std::clamp(k - v.NoOptLogB, 1, 10);
        const int row = v.OptQRow[std::size_t(i)];
        if (!stillThere(in.Chem_MX_Grid->textMatrix(row, 1), QStringLiteral("matrix row %1").arg(row - 1)))
            return;
        // Both grids share their row numbers, so the species name checked in the matrix grid
        // vouches for this row. Q0 goes to column 0 and its partner to column 1 or 2, as the
        // parameter's name says.
        in.Chem_Q1Q2_Grid->setTextMatrix(row, 0, first);
        in.Chem_Q1Q2_Grid->setTextMatrix(row, startsWith(name, "Q0 & Q1") ? 1 : 2, second);
        tab = 0;
    } else if (startsWith(name, "Capacitance")) {
        // The capacitances come last: with 3 log B values and 1 Q pair, position 5 is the first of
        // them.
        const int j = std::clamp(k - v.NoOptLogB - v.NoOptQ, 1, 5);
        // The list counts surfaces from 0 while the grid's surface columns start at 1.
        const int w = v.OptCapSurf[std::size_t(j)][1] + 1;
        if (!stillThere(in.SolConMsflex->textMatrix(0, w), QStringLiteral("surface %1").arg(w)))
            return;
        // A 2 marks a model with two capacitances, where both change together: C1 goes to row 0
        // and C2 to row 1. Otherwise the whole text is C1.
        if (v.OptCapSurf[std::size_t(j)][2] == 2) {
            in.ElekMSFlex->setTextMatrix(0, w, first);
            in.ElekMSFlex->setTextMatrix(1, w, second);
        } else {
            in.ElekMSFlex->setTextMatrix(0, w, t);
        }
        tab = 3;
    }
    if (tab >= 0)
        in.selectTab(tab);
    in.show();
    // Cleared last, after the checks that return early, so a refused value can still be moved once
    // its row is back in place.
    model.setTextMatrix(r, 5, QString());
}

// ---------------------------------------------------------------------------
// The tables as texts

TextTable OptResult::residualTable() const { return readGrid(*OptResultMSFlex); }
// The table is a copy; changes to it reach the grid only through setModelTable.
TextTable OptResult::modelTable() const { return readGrid(*OptModelMSFlex); }
void OptResult::setResidualTable(const TextTable& table) { writeGrid(*OptResultMSFlex, table); }
void OptResult::setModelTable(const TextTable& table) { writeGrid(*OptModelMSFlex, table); }

QString optResultCell(int row, int col) { return win<OptResult>().OptResultMSFlex->textMatrix(row, col); }

std::optional<double> OptResult::fitResidual(int p, int d) const
{
    // The point comes first in the parameters but second in the table. Anything outside the 15
    // columns or the stored points gives no value, as does every call before a fit has been handed
    // in.
    if (d < 1 || d > 15 || p < 1 || p > m_residuals.points())
        return std::nullopt;
    const DXCell& cell = m_residuals.at(d, p);
    return cell.kind == DXKind::Number ? std::optional<double>(cell.value) : std::nullopt;
}

std::optional<double> optResultResidual(int p, int d) { return win<OptResult>().fitResidual(p, d); }
