// "Modify Chart": titles, axes and scaling, legends and labels, lines and symbols, printing
// and the chart picture.
#include "charts/ChartsServices.h"

#include "conditions/ConcKeyFilter.h"
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "files/FilesServices.h"
#include "matrix/MatrixLayout.h"
#include "platform/Chart.h"
#include "platform/Dialogs.h"
#include "platform/OptionButton.h"
#include "platform/Printer.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ErrorMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <cmath>
#include <functional>

using platform::twipsRect;

// ---- rules without a window ----

namespace charts {

// Finds the highest point whose x lies within the axis limits. Only a strictly higher y replaces
// the current peak, so the first of several equal ones wins. With x 1, 2, 3 and y 5, 9, 7 on an
// axis from 2.5 to 4 the result is (3, 7), not (2, 9).
std::optional<PeakPoint> findPeak(const std::vector<std::optional<double>>& xs,
                                  const std::vector<std::optional<double>>& ys, float xMin, float xMax)
{
    // The limits may come in either order; sorting them keeps the range test below valid.
    const float lo = std::min(xMin, xMax), hi = std::max(xMin, xMax);
    // With lists of unequal length only the points that have both an x and a y slot are looked at.
    const std::size_t n = std::min(xs.size(), ys.size());
    const auto holds = [&](std::size_t p) { // a marker or a text is no point
        return xs[p] && ys[p] && std::isfinite(*xs[p]) && std::isfinite(*ys[p]);
    };
    const auto shown = [&](std::size_t p) {
        // x is rounded to single precision because the limits are floats. As a double, 0.1 is
        // slightly less than 0.1f, so a point lying exactly on a lower limit of 0.1 would
        // otherwise count as off the axis.
        const auto x = platform::toSingle(*xs[p]);
        return x && *x >= lo && *x <= hi;
    };
    // The first shown point starts, so that a first point off the axis keeps no label off the
    // plot; a series with none shown keeps its first point.
    std::optional<std::size_t> start;
    for (std::size_t p = 0; p < n && !start; ++p)
        if (holds(p) && shown(p))
            start = p;
    if (!start) {
        for (std::size_t p = 0; p < n; ++p)
            if (holds(p))
                return PeakPoint{*xs[p], *ys[p]};
        // No usable point at all: the caller gets nothing and has to leave the label unplaced.
        return std::nullopt;
    }
    PeakPoint peak{*xs[*start], *ys[*start]};
    // holds must stand first, because the comparison and shown both dereference values that may be
    // missing.
    for (std::size_t p = *start + 1; p < n; ++p)
        if (holds(p) && *ys[p] > peak.y && shown(p))
            peak = PeakPoint{*xs[p], *ys[p]};
    return peak;
}

// Puts the label one 38th of the axis height above the peak, or as far below it when it would pass
// the upper limit. On an axis from 0 to 38 the step is 1: a peak at 20 gets its label at 21, a
// peak at 37.5 gets it at 36.5 because 38.5 is too high.
double labelY(double peakY, float yMin, float yMax)
{
    // Both limits are widened before the subtraction, since the difference of two extreme floats
    // would overflow single precision.
    const double d = (double(yMax) - double(yMin)) / 38;
    const auto above = platform::toSingle(peakY + d);
    // A sum that no longer fits single precision is treated like one above the axis, and the label
    // goes below.
    if (!above || *above > yMax)
        return peakY - d;
    return peakY + d;
}

// Converts centimetres to print units at 238 per centimetre: "2" gives 476 and "15" gives 3570.
// The result must fit 16 bits, so 137 (32606) passes and 138 (32844) gives nothing, as does a text
// that is no number.
std::optional<int> printUnits(const QString& cmText)
{
    const auto cm = platform::parseNumber(cmText);
    if (!cm)
        return std::nullopt;
    const auto single = platform::toSingle(*cm);
    if (!single)
        return std::nullopt;
    const auto units = platform::toInteger16(double(*single) * 238.0);
    if (!units)
        return std::nullopt;
    return int(*units);
}

} // namespace charts

// ---- the editor ----

namespace {

// The position of a name plus one is the pattern code stored in the series style, so the order
// must not change: "Long Dash" at index 2 is code 3. The length 7 is repeated in the styleTab call
// and in the clamp of ComboLines_Click.
const char* const PatternNames[] = {"None", "Solid", "Long Dash", "Dotted", "Short Dash", "LSL Dash", "Dash Dot"};
// The same rule holds for shapes: index plus one is the code, so "Triangular" at index 3 is 4. A
// new shape also needs the count 11 raised in the styleTab call and in ComboSymbols_Click.
const char* const ShapeNames[] = {"None",       "Dot",         "Box",   "Triangular", "Diamond", "Star",
                                  "Vert. Line", "Horiz. Line", "Cross", "Circle",     "Square"};

QString str(const char* s) { return QString::fromLatin1(s); }

// One row of tabs: the caption's line with a few pixels above and below.
constexpr int TabRowHeight = 300;
// Where OK, Apply and Cancel stand on tabs 1-5, in the page's coordinates.
constexpr int FootTop = 2880;

// A number field's value; nothing for an empty text, a text that is no number, or a value
// the chart cannot hold.
std::optional<double> fieldNumber(const QLineEdit* field)
{
    const auto v = platform::parseNumber(field->text());
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// A style field's 16-bit value (a half to the even neighbour).
std::optional<int> fieldInteger16(const QLineEdit* field)
{
    const auto v = fieldNumber(field);
    if (!v)
        return std::nullopt;
    const auto i = platform::toInteger16(*v);
    if (!i)
        return std::nullopt;
    return int(*i);
}

// Red lies in the lowest byte and blue in the third: 255 is pure red and 16711680 pure blue. This
// is the reverse of Qt's own QRgb order, so such a number must not be handed to QColor directly.
QColor fromRgb(int rgb) { return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff); }
int toRgb(const QColor& c) { return platform::chartRgb(c.red(), c.green(), c.blue()); }

} // namespace

// Runs f while m_ownDialog is set and returns its result. Closing a dialog activates the editor
// again, and Form_Activate would then refill the fields from the chart and lose what the user has
// typed; the flag makes it return at once.
template <class F>
auto ModifyChart::ownDialog(F&& f)
{
    // The former value is put back instead of false, so that a nested call does not end the
    // protection of the outer one.
    const bool before = m_ownDialog;
    m_ownDialog = true;
    // The flag is restored in a destructor so that it is also reset when f throws; left set, it
    // would keep the editor from ever refreshing again.
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_ownDialog, before};
    return f();
}

// Builds the six pages first and connects the handlers last. No chart value is read here: the
// fields get theirs from Form_Activate, each time the editor is shown or activated.
ModifyChart::ModifyChart() : ChildWindow(QStringLiteral("ModifyChart"), QStringLiteral("Modify Chart"))
{
    QFont face(gridFontFamily());
    face.setPointSizeF(8.25);
    setFont(face);
    SSTabChart = new platform::TabControl(this);
    SSTabChart->setObjectName(QStringLiteral("SSTabChart"));
    // Two rows of three tabs: one row cannot hold the six captions whole. The pages lie
    // below the strip, and their controls are placed in the page's own coordinates.
    SSTabChart->setTabsPerRow(3);
    SSTabChart->setTabHeightTwips(TabRowHeight);
    SSTabChart->setGeometry(twipsRect(60, 60, 5115, 4095));
    // The index is the tab number: captions and the page blocks below rely on the same order.
    std::array<QWidget*, 6> page{};
    const char* captions[] = {"&Print/Save Chart", "&Title / Axes", "&Legends", "&Scaling", "S&ymbols", "L&ines"};
    for (int i = 0; i < 6; ++i) {
        page[std::size_t(i)] = new QWidget;
        page[std::size_t(i)]->setObjectName(QStringLiteral("SSTabChart_%1").arg(i));
        SSTabChart->addTab(page[std::size_t(i)], str(captions[i]));
    }

    auto named = [](QWidget* w, const QString& name) {
        w->setObjectName(name);
        return w;
    };
    // Positions are in twips and relative to the parent, so a control inside a frame is measured
    // from the frame's corner, not from the page's.
    auto label = [](QWidget* parent, const char* text, int l, int t, int w, int h = 255) {
        auto* x = new QLabel(str(text), parent);
        x->setGeometry(twipsRect(l, t, w, h));
        return x;
    };
    auto edit = [&](QWidget* parent, const char* name, int l, int t, int w, int h = 285) {
        auto* x = new QLineEdit(parent);
        named(x, str(name));
        x->setGeometry(twipsRect(l, t, w, h));
        return x;
    };
    auto button = [&](QWidget* parent, const char* name, const char* text, int l, int t, int w, int h = 375) {
        auto* x = new QPushButton(str(text), parent);
        named(x, str(name));
        x->setGeometry(twipsRect(l, t, w, h));
        return x;
    };
    // Radio buttons exclude one another within a common parent, which is why each group of options
    // below gets a frame of its own.
    auto option = [&](QWidget* parent, const QString& name, const char* text, int l, int t, int w) {
        auto* x = new platform::OptionButton(str(text), parent);
        named(x, name);
        x->setGeometry(twipsRect(l, t, w, 255));
        return x;
    };
    auto check = [&](QWidget* parent, const char* name, const char* text, int l, int t, int w) {
        auto* x = new QCheckBox(str(text), parent);
        named(x, str(name));
        x->setGeometry(twipsRect(l, t, w, 255));
        return x;
    };
    auto frame = [](QWidget* parent, const char* title, int l, int t, int w, int h) {
        auto* x = new QGroupBox(str(title), parent);
        x->setGeometry(twipsRect(l, t, w, h));
        return x;
    };
    auto list = [&](QWidget* parent, const char* name, int l, int t, int w) {
        auto* x = new QComboBox(parent);
        named(x, str(name));
        x->setGeometry(twipsRect(l, t, w, 315));
        x->setEditable(false);
        return x;
    };
    // OK, Apply and Cancel along the foot of tabs 1-5.
    auto footButtons = [&](QWidget* parent, const char* ok, const char* apply, const char* cancel) {
        // The order OK, Apply, Cancel is fixed: the callers take the buttons out by index.
        return std::array<QPushButton*, 3>{button(parent, ok, "O&K", 1440, FootTop, 1095),
                                           button(parent, apply, "&Apply", 2640, FootTop, 1095),
                                           button(parent, cancel, "Ca&ncel", 3840, FootTop, 1095)};
    };

    // Tab 0: printing and the picture.
    {
        QWidget* p = page[0];
        QGroupBox* loc = frame(p, "Print Location", 120, 120, 1560, 900);
        PLoc[0] = option(loc, QStringLiteral("PLoc_0"), "Fil&e", 120, 280, 1300);
        PLoc[1] = option(loc, QStringLiteral("PLoc_1"), "Pri&nter", 120, 560, 1300);
        // "File" cannot be chosen, and cmdPrint_Click prints only for location 1.
        PLoc[0]->setEnabled(false);
        // Checking a button in code emits no clicked signal, so this preset and the ones below run
        // no handler. The starting values of PrintLoc, PrintFormat, PrintScale and YTitleRot have
        // to agree with them on their own.
        PLoc[1]->setChecked(true);
        QGroupBox* form = frame(p, "Print Formats", 120, 1140, 1560, 1200);
        const char* forms[] = {"Bitm&ap", "&Meta File", "Enh. Meta File"};
        for (int i = 0; i < 3; ++i)
            PForm[std::size_t(i)] = option(form, QStringLiteral("PForm_%1").arg(i), forms[i], 120, 280 + 280 * i, 1380);
        PForm[2]->setChecked(true);
        QGroupBox* scal = frame(p, "Scaling Methods", 1800, 120, 1440, 2220);
        const char* methods[] = {"&To Page", "T&o Fit", "To &Both", "To &Height", "To &Width"};
        for (int i = 0; i < 5; ++i)
            ScalMet[std::size_t(i)] =
                option(scal, QStringLiteral("ScalMet_%1").arg(i), methods[i], 120, 280 + 360 * i, 1260);
        ScalMet[0]->setChecked(true);
        QGroupBox* size = frame(p, "Size and Location", 3360, 120, 1560, 2220);
        const char* boxes[] = {"Top:", "Left:", "Width:", "Height:"};
        // Starting values in centimetres, in the order of the captions: top, left, width, height.
        const char* start[] = {"2", "2", "15", "10"};
        for (int i = 0; i < 4; ++i) {
            label(size, boxes[i], 100, 320 + 420 * i, 600);
            SoLcm[std::size_t(i)] = edit(size, "", 700, 290 + 420 * i, 500);
            SoLcm[std::size_t(i)]->setObjectName(QStringLiteral("SoLcm_%1").arg(i));
            SoLcm[std::size_t(i)]->setText(str(start[i]));
            label(size, "cm", 1240, 320 + 420 * i, 280);
        }
        cmdPrint = button(p, "cmdPrint", "P&rint", 120, 2640, 1560);
        cmdSave = button(p, "cmdSave", "Save Chart as Pict&ure", 1800, 2640, 3120);
    }
    // Tab 1: titles.
    {
        QWidget* p = page[1];
        label(p, "Title:", 120, 260, 1200);
        ChartTitle = edit(p, "ChartTitle", 1320, 220, 3600);
        ChartTitle->setText(QStringLiteral("User Chart"));
        label(p, "X-axis Title:", 120, 700, 1200);
        Xtitle = edit(p, "Xtitle", 1320, 660, 3600);
        label(p, "Y-axis Title:", 120, 1140, 1200);
        Ytitle = edit(p, "Ytitle", 1320, 1100, 3600);
        QGroupBox* rot = frame(p, "Rotation", 1320, 1620, 3600, 700);
        const char* rots[] = {"&None", "&90", "&270"};
        for (int i = 0; i < 3; ++i)
            OptRot[std::size_t(i)] = option(rot, QStringLiteral("OptRot_%1").arg(i), rots[i], 160 + 1140 * i, 320, 1000);
        OptRot[1]->setChecked(true);
        const auto b = footButtons(p, "cmdTitle", "cmdTitleApp", "cmdTitleCancel");
        cmdTitle = b[0], cmdTitleApp = b[1], cmdTitleCancel = b[2];
    }
    // Tab 2: legend and labels.
    {
        QWidget* p = page[2];
        CheckLegend = check(p, "CheckLegend", "Sho&w Legend", 120, 120, 2400);
        cmdInsertLabels = button(p, "cmdInsertLabels", "I&nsert Labels", 120, 480, 1560);
        cmdRemoveLabels = button(p, "cmdRemoveLabels", "R&emove Labels", 1800, 480, 1560);
        QGroupBox* adjust = frame(p, "Adjust Label Position", 120, 960, 4800, 1800);
        label(adjust, "Select Series:", 120, 340, 1300);
        ComboLabels = list(adjust, "ComboLabels", 1440, 300, 3200);
        label(adjust, "Label:", 120, 780, 1300);
        LabelText = edit(adjust, "LabelText", 1440, 740, 3200);
        label(adjust, "Label Coordinate:", 120, 1260, 1300);
        label(adjust, "X:", 1440, 1260, 240);
        LabCoordX = edit(adjust, "LabCoordX", 1700, 1220, 1200);
        label(adjust, "Y:", 3060, 1260, 240);
        LabCoordY = edit(adjust, "LabCoordY", 3320, 1220, 1320);
        // The label fields stay off until InsertLabels has made labels to adjust; LabelsApply
        // checks the list's enabled state for the same reason.
        for (QWidget* w : {static_cast<QWidget*>(ComboLabels), static_cast<QWidget*>(LabelText),
                           static_cast<QWidget*>(LabCoordX), static_cast<QWidget*>(LabCoordY)})
            w->setEnabled(false);
        const auto b = footButtons(p, "cmdLabel", "cmdLabelApp", "cmdLabelCancel");
        cmdLabel = b[0], cmdLabelApp = b[1], cmdLabelCancel = b[2];
    }
    // Tab 3: scaling.
    {
        QWidget* p = page[3];
        const char* rows[] = {"Min:", "Max:", "Origin:", "Major Unit:", "Minor Unit:"};
        QGroupBox* xf = frame(p, "X-Axis", 120, 60, 2340, 2580);
        QGroupBox* yf = frame(p, "Y-Axis", 2580, 60, 2340, 2580);
        const char* xNames[] = {"Xmin", "Xmax", "Xorigin", "Xnum", "Xtic"};
        const char* yNames[] = {"Ymin", "Ymax", "Yorigin", "Ynum", "Ytic"};
        // Both arrays follow the order of rows; the assignments after the loop hand the fields to
        // the members in that same order.
        std::array<QLineEdit*, 5> xs{}, ys{};
        for (int i = 0; i < 5; ++i) {
            label(xf, rows[i], 120, 340 + 380 * i, 960);
            xs[std::size_t(i)] = edit(xf, xNames[i], 1080, 300 + 380 * i, 1140);
            label(yf, rows[i], 120, 340 + 380 * i, 960);
            ys[std::size_t(i)] = edit(yf, yNames[i], 1080, 300 + 380 * i, 1140);
        }
        Xmin = xs[0], Xmax = xs[1], Xorigin = xs[2], Xnum = xs[3], Xtic = xs[4];
        Ymin = ys[0], Ymax = ys[1], Yorigin = ys[2], Ynum = ys[3], Ytic = ys[4];
        ChkBoxXRev = check(xf, "ChkBoxXRev", "Reversed", 120, 2220, 1400);
        ChkBoxYRev = check(yf, "ChkBoxYRev", "Reversed", 120, 2220, 1000);
        ChkBoxYLog = check(yf, "ChkBoxYLog", "L&ogaritmic", 1140, 2220, 1140);
        const auto b = footButtons(p, "cmdScale", "cmdScaleApp", "cmdScaleCancel");
        cmdScale = b[0], cmdScaleApp = b[1], cmdScaleCancel = b[2];
    }
    // Tabs 4 and 5: symbols and lines, one layout.
    auto styleTab = [&](QWidget* p, const char* listName, const char* boxTitle, const char* firstCaption,
                        const char* firstName, const char* const* entries, int entryCount, const char* sizeName,
                        const char* colourText, const char* colourButton, const char* allName, const char* allText,
                        QComboBox*& seriesList, QComboBox*& first, QLineEdit*& sizeField, QLineEdit*& colour,
                        QPushButton*& colourPick, QCheckBox*& all) {
        // The caller's members are filled through the reference parameters, so this must run
        // before the connections further down use them.
        seriesList = list(p, listName, 120, 120, 4800);
        QGroupBox* box = frame(p, boxTitle, 120, 540, 4800, 1800);
        label(box, firstCaption, 120, 360, 800);
        first = list(box, firstName, 960, 320, 2040);
        // The entries go in unsorted, since the index of the chosen one is turned into the style
        // code.
        for (int i = 0; i < entryCount; ++i)
            first->addItem(str(entries[i]));
        label(box, "Size:", 120, 840, 800);
        sizeField = edit(box, sizeName, 960, 800, 900);
        label(box, "points", 1920, 840, 700);
        QGroupBox* colourFrame = frame(box, "Colour:", 3120, 240, 1560, 1320);
        label(colourFrame, "RGB:", 120, 360, 500);
        colour = edit(colourFrame, colourText, 600, 320, 840);
        // The field is for display: showColour writes the colour number and applyStyles reads it
        // back, so free typing is shut out.
        colour->setReadOnly(true);
        colourPick = button(colourFrame, colourButton, "...", 600, 760, 840, 315);
        colourPick->setAutoFillBackground(true);
        all = check(p, allName, allText, 120, 2460, 2400);
    };
    {
        styleTab(page[4], "ComboSymbols", "Symbol Style", "Shape:", "SymbolShape", ShapeNames, 11, "SymbolSize",
                 "ColorTxt2", "cmdColor2", "CheckAllSymbols", "All Sy&mbols", ComboSymbols, SymbolShape, SymbolSize,
                 ColorTxt2, cmdColor2, CheckAllSymbols);
        const auto b = footButtons(page[4], "cmdSymbols", "cmdSymbolsApp", "cmdSymbolsCancel");
        cmdSymbols = b[0], cmdSymbolsApp = b[1], cmdSymbolsCancel = b[2];
    }
    {
        styleTab(page[5], "ComboLines", "Line Style", "Pattern:", "LinePattern", PatternNames, 7, "LineWidth",
                 "ColorTxt", "cmdColor1", "CheckAllLines", "&All Lines", ComboLines, LinePattern, LineWidth, ColorTxt,
                 cmdColor1, CheckAllLines);
        // The size row of the lines tab reads "Width:".
        for (QLabel* l : page[5]->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("Size:"))
                l->setText(QStringLiteral("Width:"));
        const auto b = footButtons(page[5], "cmdLines", "cmdLinesApp", "cmdLinesCancel");
        cmdLines = b[0], cmdLinesApp = b[1], cmdLinesCancel = b[2];
    }
    // The size boxes start disabled to match the preset method "To Page", just as ScalMet_Click(0)
    // would leave them.
    for (QLineEdit* box : SoLcm) {
        box->setEnabled(false);
        box->setBackgroundRole(QPalette::Window);
    }

    // The decimal-comma guard of the 18 numeric fields.
    auto* keys = new conditions::ConcKeyFilter(this);
    // A refused comma is handed back to the filter as code 0; other keys pass unchanged.
    keys->onKeyPress = [this](QObject*, int& code) {
        if (refuseComma(code))
            code = 0;
    };
    for (QLineEdit* f : {Xmin, Xmax, Xorigin, Xnum, Xtic, Ymin, Ymax, Yorigin, Ynum, Ytic, SymbolSize, LineWidth,
                         LabCoordX, LabCoordY, SoLcm[0], SoLcm[1], SoLcm[2], SoLcm[3]})
        f->installEventFilter(keys);

    // The handlers.
    auto hideEditor = [this](const char* tag) {
        // Cancel only hides the editor. What an earlier Apply has sent to the chart is not taken
        // back.
        runWithHandler(str(tag), [this] { hide(); });
    };
    // OK applies all five tabs, whichever one it stands on; the buttons differ only in the tag
    // they give to the error handler.
    auto okButton = [this](QPushButton* b, const char* tag) {
        connect(b, &QPushButton::clicked, this, [this, tag] { runWithHandler(str(tag), [this] { ApplyAll(); }); });
    };
    okButton(cmdTitle, "-(Mo19)");
    okButton(cmdLabel, "-(Mo5)");
    okButton(cmdScale, "-(Mo13)");
    okButton(cmdSymbols, "-(Mo16)");
    okButton(cmdLines, "-(Mo8)");
    // An Apply button sends its own tab alone and leaves the editor open.
    connect(cmdTitleApp, &QPushButton::clicked, this, [this] { TitleApply(); });
    connect(cmdLabelApp, &QPushButton::clicked, this, [this] { LabelsApply(); });
    connect(cmdScaleApp, &QPushButton::clicked, this, [this] { ScaleApply(); });
    connect(cmdSymbolsApp, &QPushButton::clicked, this, [this] { SymbolsApply(); });
    connect(cmdLinesApp, &QPushButton::clicked, this, [this] { LinesApply(); });
    const std::pair<QPushButton*, const char*> cancels[] = {{cmdTitleCancel, "-(Mo21)"},  {cmdLabelCancel, "-(Mo7)"},
                                                            {cmdScaleCancel, "-(Mo15)"},  {cmdSymbolsCancel, "-(Mo18)"},
                                                            {cmdLinesCancel, "-(Mo10)"}};
    for (const auto& [b, tag] : cancels)
        connect(b, &QPushButton::clicked, this, [hideEditor, tag] { hideEditor(tag); });
    for (int i = 0; i < 3; ++i)
        connect(OptRot[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OptRot_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(PLoc[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { PLoc_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(PForm[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { PForm_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(ScalMet[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { ScalMet_Click(i); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdInsertLabels, &QPushButton::clicked, this, [this] { InsertLabels(); });
    connect(cmdRemoveLabels, &QPushButton::clicked, this, [this] { RemoveLabels(); });
    // The activated signal comes only from a choice by the user, not from code. Form_Activate can
    // therefore clear and refill the three lists without running these handlers.
    connect(ComboLabels, &QComboBox::activated, this, [this] { ComboLabels_Click(); });
    connect(ComboLines, &QComboBox::activated, this, [this] { ComboLines_Click(); });
    connect(ComboSymbols, &QComboBox::activated, this, [this] { ComboSymbols_Click(); });
    connect(cmdColor1, &QPushButton::clicked, this, [this] { cmdColor1_Click(); });
    connect(cmdColor2, &QPushButton::clicked, this, [this] { cmdColor2_Click(); });

    setFixedSizeTwips(5235, 4245);
}

ModifyChart::~ModifyChart() = default;

// Places the window and arranges for the fields to be refreshed when the user returns to an editor
// that is already open; the first filling comes from showEvent. Each call adds a connection, so a
// second one would refresh twice per activation.
void ModifyChart::Form_Load()
{
    if (QMdiSubWindow* f = frame()) {
        f->move(platform::twipsToPixelsX(45), platform::twipsToPixelsY(330));
        if (QMdiArea* area = f->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
                // The area reports the activation of any of its windows, and a null pointer when
                // none is active. Only the editor's own activation counts, and only while it is
                // visible.
                if (active && active == frame() && isVisible())
                    Form_Activate();
            });
    }
}

// Refreshes the fields when the program shows the editor. Spontaneous show events come from the
// window system, for instance when a minimised window returns, and must not overwrite entries not
// yet applied.
void ModifyChart::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (!event->spontaneous())
        Form_Activate();
}

// Null while the result chart is not loaded, so callers must test it. The pointer is asked for
// anew in each handler and not stored, as the chart window can come and go while the editor
// exists.
platform::Chart* ModifyChart::chart() const
{
    return isLoaded<ResultChart>() ? win<ResultChart>().UserChart : nullptr;
}

int ModifyChart::seriesCount() const
{
    // The user chart's own count: the calculators and the residual chart never change it.
    const platform::Chart* c = chart();
    return c ? c->group(1).seriesCount() : 0;
}

// Turns a list position into a 1-based series number, or 0 for no series. With three series,
// positions 0 to 2 give 1 to 3, while "None" at position 3 and an empty selection (-1) give 0. The
// count is the chart's present one, so a position that no longer has a series also gives 0.
int ModifyChart::chosenSeries(const QComboBox* list) const
{
    const int i = list->currentIndex();
    return i >= 0 && i < seriesCount() ? i + 1 : 0; // "None" stands after the last series
}

// Copies the chart's present settings into the title, axis and legend fields and puts the style
// tabs back to neutral. Entries not yet applied are overwritten. The print tab and the label
// fields keep their contents.
void ModifyChart::Form_Activate()
{
    // The editor is being activated again by the closing of its own message or dialog; refilling
    // now would discard what the user has typed.
    if (m_ownDialog)
        return;
    runWithHandler(QStringLiteral("-(Mo26)"), [this] {
        platform::Chart* c = chart();
        if (!c)
            return;
        const platform::ChartAxis& x = c->xAxis();
        const platform::ChartAxis& y = c->yAxis();
        using platform::formatGeneral;
        Xmax->setText(formatGeneral(x.max()));
        Xmin->setText(formatGeneral(x.min()));
        Xorigin->setText(formatGeneral(x.origin()));
        Xtic->setText(formatGeneral(x.tickSpacing()));
        Xnum->setText(formatGeneral(x.numberSpacing()));
        ChkBoxXRev->setChecked(x.reversed());
        CheckLegend->setChecked(c->legendShown());
        Ymax->setText(formatGeneral(y.max()));
        Ymin->setText(formatGeneral(y.min()));
        Yorigin->setText(formatGeneral(y.origin()));
        Ytic->setText(formatGeneral(y.tickSpacing()));
        Ynum->setText(formatGeneral(y.numberSpacing()));
        // The displayed texts are kept, not the numbers, so that ScaleApply can tell an untouched
        // origin even where formatting has rounded it. This must follow the two setText calls for
        // the origins.
        m_shownOrigin = {Xorigin->text(), Yorigin->text()};
        ChkBoxYRev->setChecked(y.reversed());
        ChkBoxYLog->setChecked(y.logarithmic());
        ChartTitle->setText(c->title());
        Ytitle->setText(y.title());
        Xtitle->setText(x.title());

        const QStringList legends = c->group(1).legendTexts();
        const int n = seriesCount();
        for (QComboBox* list : {ComboLines, ComboSymbols, ComboLabels}) {
            list->clear();
            // A series without a legend gets a blank entry instead of being left out, which keeps
            // position s - 1 tied to series s.
            for (int s = 1; s <= n; ++s)
                list->addItem(s <= legends.size() ? legends[s - 1] : QString());
            list->addItem(QStringLiteral("None"));
            // Position n is "None". With it chosen and both "All" boxes cleared below, pressing OK
            // without visiting the style tabs changes no line and no symbol.
            list->setCurrentIndex(n);
        }
        CheckAllSymbols->setChecked(false);
        CheckAllLines->setChecked(false);
        SymbolShape->setCurrentIndex(0);
        SymbolSize->setText(QStringLiteral("5"));
        LinePattern->setCurrentIndex(0);
        LineWidth->setText(QStringLiteral("1"));
        showColour(cmdColor2, ColorTxt2, 0);
        showColour(cmdColor1, ColorTxt, 0);
    });
}

// Shows a colour twice: as the face of the button and as a decimal number in the field, which is
// what applyStyles later reads. Red appears as 255.
void ModifyChart::showColour(QPushButton* button, QLineEdit* field, int rgb)
{
    QPalette pal = button->palette();
    const QColor colour = fromRgb(rgb);
    pal.setColor(QPalette::Button, colour);
    // Dark colours get white text. Pure red has a grey value of 87 and gets white, yellow has 215
    // and gets black.
    pal.setColor(QPalette::ButtonText, qGray(colour.rgb()) < 128 ? Qt::white : Qt::black); // "..." stays legible
    button->setPalette(pal);
    field->setText(QString::number(rgb));
}

// Tells the user about the comma and returns true when the key has to be dropped. Any other key
// returns false without a message.
bool ModifyChart::refuseComma(int keyAscii)
{
    if (keyAscii != ',')
        return false;
    // Shown through ownDialog because the user is in the middle of typing: a refresh on closing
    // the box would undo the entries.
    ownDialog([] { platform::msgBox(matrix::commaMessage()); });
    return true;
}

// Runs the five Apply steps one after another and then hides the editor. An unreadable field ends
// only the step it belongs to, as its return leaves that step's own function; the following steps
// still run and the editor still closes.
void ModifyChart::ApplyAll()
{
    runWithHandler(QStringLiteral("-(Mo1)"), [this] {
        TitleApply();
        LinesApply();
        SymbolsApply();
        ScaleApply();
        LabelsApply();
        hide();
    });
}

void ModifyChart::TitleApply()
{
    runWithHandler(QStringLiteral("-(Mo20)"), [this] {
        platform::Chart* c = chart();
        if (!c)
            return;
        c->setTitle(ChartTitle->text());
        c->yAxis().setTitle(Ytitle->text());
        c->xAxis().setTitle(Xtitle->text());
        // The rotation comes from the last option clicked, as kept by OptRot_Click, and not from
        // the state of the buttons.
        c->yAxis().setTitleRotation(YTitleRot);
    });
}

// Stores the codes 1, 2 and 3 for none, 90 and 270 degrees. The chart does not change until
// TitleApply sends the code.
void ModifyChart::OptRot_Click(int index)
{
    runWithHandler(QStringLiteral("-(Mo27)"), [this, index] { YTitleRot = index + 1; });
}

// Sends the fields one by one, first the whole X axis, then the Y axis, and stops at the first
// that cannot be read. With an unreadable X origin, for example, the new X maximum and minimum are
// in force, while the X spacings, the X direction and everything on the Y axis stay as they were.
void ModifyChart::ScaleApply()
{
    // Every failure ends the Apply silently; what was sent before stays.
    runIgnoringErrors([this] {
        platform::Chart* c = chart();
        if (!c)
            return;
        platform::ChartAxis& x = c->xAxis();
        platform::ChartAxis& y = c->yAxis();
        // Wraps a setter of the axis so that plain setters and the special origin step can stand
        // in one list. The axis is held by reference, so the steps must not outlive this call.
        const auto set = [](platform::ChartAxis& axis, void (platform::ChartAxis::*setter)(double)) {
            return [&axis, setter](double v) { (axis.*setter)(v); };
        };
        // An origin sent back as the activation showed it is none the user set: the numbers stay
        // on whole multiples of their spacing (a predominance diagram's minima from the data).
        const auto origin = [this](platform::ChartAxis& axis, int i, QLineEdit* field) {
            return [this, &axis, i, field](double v) {
                // The comparison is with the text shown at the last activation: if "0" was shown
                // and still stands there, nothing is sent and the chart keeps its own choice of
                // origin.
                if (m_shownOrigin[std::size_t(i)] && field->text() == *m_shownOrigin[std::size_t(i)])
                    return;
                // Once the user has set an origin, the remembered text is dropped. Typing the old
                // value again is then a real request and is sent, until the next activation
                // records the text anew.
                m_shownOrigin[std::size_t(i)].reset();
                axis.setOrigin(v);
            };
        };
        using Step = std::pair<QLineEdit*, std::function<void(double)>>;
        // The order of the list is the order of sending: the limits come before the origin and the
        // spacings.
        const Step xSteps[] = {{Xmax, set(x, &platform::ChartAxis::setMax)},
                               {Xmin, set(x, &platform::ChartAxis::setMin)},
                               {Xorigin, origin(x, 0, Xorigin)},
                               {Xtic, set(x, &platform::ChartAxis::setTickSpacing)},
                               {Xnum, set(x, &platform::ChartAxis::setNumberSpacing)}};
        const Step ySteps[] = {{Ymax, set(y, &platform::ChartAxis::setMax)},
                               {Ymin, set(y, &platform::ChartAxis::setMin)},
                               {Yorigin, origin(y, 1, Yorigin)},
                               {Ytic, set(y, &platform::ChartAxis::setTickSpacing)},
                               {Ynum, set(y, &platform::ChartAxis::setNumberSpacing)}};
        for (const auto& [field, send] : xSteps) {
            const auto v = fieldNumber(field);
            if (!v)
                return;
            send(*v);
        }
        // Reached only when all five X fields could be read, as the loop leaves the whole step
        // otherwise.
        x.setReversed(ChkBoxXRev->isChecked());
        for (const auto& [field, send] : ySteps) {
            const auto v = fieldNumber(field);
            if (!v)
                return;
            send(*v);
        }
        // The scale type and direction of the Y axis follow its numbers, so one unreadable Y field
        // leaves both unchanged.
        y.setLogarithmic(ChkBoxYLog->isChecked());
        y.setReversed(ChkBoxYRev->isChecked());
        // The second Y axis of measured data follows by itself (platform/Chart.h).
    });
}

// Gives each series a label with its legend text at its highest point within the shown X range.
// The points are read from the result grid through the columns in PlotXCol and PlotYCols, not from
// the chart; findPeak chooses the point and labelY the height.
void ModifyChart::InsertLabels()
{
    runWithHandler(QStringLiteral("-(Mo4)"), [this] {
        platform::Chart* c = chart();
        if (!c)
            return;
        // A limit too large for single precision becomes the largest or lowest float instead of
        // failing, so that findPeak and labelY have a usable range.
        const auto single = [](double v) {
            const auto s = platform::toSingle(v);
            return s ? *s : (v > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest());
        };
        const float xMin = single(c->xAxis().min()), xMax = single(c->xAxis().max());
        // Old labels go first, so that none is left over for a series beyond the n handled below.
        c->removeLabels();
        const QStringList legends = c->group(1).legendTexts();
        // The series the user chart holds, and no more than the columns recorded for them.
        int n = seriesCount();
        // The columns count from 0, so an upper bound of 2 means three of them. Without recorded
        // columns there is nothing to read, and no label is made.
        if (PlotYCols.isAllocated())
            n = std::min(n, PlotYCols.upper() + 1);
        else
            n = 0;
        // A cell that holds neither a number nor a text readable as one gives an empty value, not
        // a skipped one. That keeps position p - 1 in xs and ys on the same point.
        auto number = [](int point, int column) -> std::optional<double> {
            const CellValue& cell = resultGridValue(point, column);
            if (cell.isNumber())
                return cell.number();
            if (cell.isText())
                return platform::parseNumber(cell.text());
            return std::nullopt;
        };
        // The x values are the same for all series and are therefore read once, before the loop.
        std::vector<std::optional<double>> xs;
        for (int p = 1; p <= resultGridPoints(); ++p)
            xs.push_back(number(p, PlotXCol));
        for (int s = 1; s <= n; ++s) {
            platform::ChartLabel label;
            label.text = s <= legends.size() ? legends[s - 1] : QString();
            std::vector<std::optional<double>> ys;
            for (int p = 1; p <= resultGridPoints(); ++p)
                ys.push_back(number(p, PlotYCols(s - 1)));
            // A series without a usable point keeps the label's default position.
            if (const auto peak = charts::findPeak(xs, ys, xMin, xMax)) {
                const float yMin = single(c->yAxis().min()), yMax = single(c->yAxis().max());
                label.x = peak->x;
                label.y = charts::labelY(peak->y, yMin, yMax);
                label.below = label.y < peak->y; // no room above: it hangs below the peak
            }
            // The label is set even when no peak was found, so label s belongs to series s;
            // ComboLabels_Click and LabelsApply look labels up by series number.
            c->setLabel(s, label);
        }
        // Now there are labels to adjust. Enabling the list is also what lets LabelsApply go on
        // past the legend.
        for (QWidget* w : {static_cast<QWidget*>(ComboLabels), static_cast<QWidget*>(LabelText),
                           static_cast<QWidget*>(LabCoordX), static_cast<QWidget*>(LabCoordY)})
            w->setEnabled(true);
    });
}

// Removes the labels and switches the adjustment fields off, which makes a following LabelsApply
// change the legend only. The fields keep their old texts but are not sent.
void ModifyChart::RemoveLabels()
{
    runWithHandler(QStringLiteral("-(Mo12)"), [this] {
        if (platform::Chart* c = chart())
            c->removeLabels();
        for (QWidget* w : {static_cast<QWidget*>(ComboLabels), static_cast<QWidget*>(LabelText),
                           static_cast<QWidget*>(LabCoordX), static_cast<QWidget*>(LabCoordY)})
            w->setEnabled(false);
    });
}

// Loads the chosen series' label into the text and coordinate fields. "None" empties them, and
// LabelsApply takes an empty coordinate as a sign to move nothing.
void ModifyChart::ComboLabels_Click()
{
    runWithHandler(QStringLiteral("-(Mo22)"), [this] {
        const int k = chosenSeries(ComboLabels);
        if (k == 0) {
            LabelText->clear();
            LabCoordX->clear();
            LabCoordY->clear();
            return;
        }
        // Each field on its own: one that cannot be read keeps its text.
        platform::Chart* c = chart();
        // Before InsertLabels the chart may have fewer labels than series; asking for label k
        // would then go past the end.
        if (!c || k > c->labelCount())
            return;
        const platform::ChartLabel& l = c->label(k);
        LabelText->setText(l.text);
        LabCoordX->setText(QString::number(l.x, 'f', 2));
        LabCoordY->setText(QString::number(l.y, 'f', 2));
    });
}

// Works in two separate stages: the legend switch is always sent when there is a chart, the label
// only when a series is chosen, the fields are enabled and both coordinates are filled in.
void ModifyChart::LabelsApply()
{
    platform::Chart* c = chart();
    runWithHandler(QStringLiteral("-(Mo6)"), [this, c] {
        if (c)
            c->setLegendShown(CheckLegend->isChecked());
    });
    runIgnoringErrors([this, c] {
        const int k = chosenSeries(ComboLabels);
        if (!c || !ComboLabels->isEnabled() || LabCoordX->text().isEmpty() || LabCoordY->text().isEmpty() || k == 0)
            return;
        if (k > c->labelCount())
            return; // no label k on this chart
        // The text is sent before the coordinates are read, so an unreadable coordinate does not
        // hold back a new text.
        c->setLabelText(k, LabelText->text());
        // Coordinates are rounded to single precision; a number too large for it counts as
        // unreadable.
        const auto asSingle = [](const QLineEdit* f) -> std::optional<double> {
            const auto v = fieldNumber(f);
            if (!v)
                return std::nullopt;
            const auto s = platform::toSingle(*v);
            return s ? std::optional<double>(double(*s)) : std::nullopt;
        };
        const auto x = asSingle(LabCoordX);
        if (!x)
            return;
        // X and Y are sent separately, each with the label's present other coordinate. If Y cannot
        // be read, the new X still stands.
        c->setLabelPosition(k, *x, c->label(k).y);
        const auto y = asSingle(LabCoordY);
        if (!y)
            return;
        c->setLabelPosition(k, c->label(k).x, *y);
    });
}

// Shows the chosen series' line style in the fields, so that a following Apply starts from it and
// changes only what the user alters.
void ModifyChart::ComboLines_Click()
{
    runWithHandler(QStringLiteral("-(Mo23)"), [this] {
        const int k = chosenSeries(ComboLines);
        platform::Chart* c = chart();
        if (!c || k == 0)
            return; // "None" leaves the fields as they are
        const platform::ChartLineStyle line = c->group(1).effectiveStyle(k).line;
        // Codes run from 1 and list positions from 0: pattern 3 selects position 2, "Long Dash". A
        // code outside 1 to 7 is shown as the nearest valid one, so 9 appears as "Dash Dot".
        LinePattern->setCurrentIndex(std::clamp(line.pattern, 1, 7) - 1);
        LineWidth->setText(QString::number(line.width));
        showColour(cmdColor1, ColorTxt, line.color);
    });
}

// The counterpart of ComboLines_Click for symbols; with "None" chosen the fields likewise keep
// their values.
void ModifyChart::ComboSymbols_Click()
{
    runWithHandler(QStringLiteral("-(Mo24)"), [this] {
        const int k = chosenSeries(ComboSymbols);
        platform::Chart* c = chart();
        if (!c || k == 0)
            return;
        const platform::ChartSymbolStyle symbol = c->group(1).effectiveStyle(k).symbol;
        SymbolSize->setText(QString::number(symbol.size));
        // Shape 4 selects position 3, "Triangular"; codes outside 1 to 11 are pulled to the
        // nearest end so that the list has a valid selection.
        SymbolShape->setCurrentIndex(std::clamp(symbol.shape, 1, 11) - 1);
        showColour(cmdColor2, ColorTxt2, symbol.color);
    });
}

// The Lines and Symbols Apply: the code from the list (the fallback without an entry), then
// the size field's 16-bit number, then the colour field, for the chosen series and then,
// when ticked, for every series. A size that is no 16-bit number ends the Apply silently.
template <class Part>
void ModifyChart::applyStyles(const char* tag, QLineEdit* colourField, QComboBox* codeList, int noEntryCode,
                              QLineEdit* sizeField, QComboBox* seriesList, QCheckBox* all,
                              Part platform::ChartSeriesStyle::*part, int Part::*code, int Part::*size)
{
    // Declared outside both steps because the first fills it and the second uses it. Should the
    // first fail, the fallback code is already in place.
    int chosenCode = noEntryCode;
    platform::Chart* c = chart();
    runWithHandler(str(tag), [&] {
        // CurColor is shared by the line and symbol tabs, so it is read again from this tab's
        // field; otherwise a colour just picked on the other tab would be applied here. A text
        // that is no number gives 0, which is black.
        CurColor = colourField->text().toInt();
        chosenCode = codeList->currentIndex() >= 0 ? codeList->currentIndex() + 1 : noEntryCode;
    });
    runIgnoringErrors([&] {
        if (!c)
            return;
        platform::ChartGroup& g = c->group(1);
        auto styleOne = [&](int s) {
            // Starts from the style in effect, so that the parts not edited here, such as the line
            // when symbols are applied, are written back unchanged.
            platform::ChartSeriesStyle style = g.effectiveStyle(s);
            style.*part.*code = chosenCode;
            // Written before the size is read: with an unreadable size the series keeps its new
            // pattern or shape, but its old size and colour.
            g.setStyle(s, style);
            const auto v = fieldInteger16(sizeField);
            if (!v)
                return false;
            style.*part.*size = *v;
            g.setStyle(s, style);
            (style.*part).color = CurColor;
            g.setStyle(s, style);
            return true;
        };
        // The chosen series goes first. If its size cannot be read, the run over all series is
        // skipped too, since the same field would fail for each.
        if (const int k = chosenSeries(seriesList); k > 0 && !styleOne(k))
            return;
        // A series chosen above is styled a second time here, with the same values and so without
        // further effect.
        if (all->isChecked())
            for (int s = 1; s <= seriesCount(); ++s)
                if (!styleOne(s))
                    return;
    });
}

// Hands applyStyles the line part of the style, with pattern and width as its code and size.
// Without a list entry the line becomes solid.
void ModifyChart::LinesApply()
{
    applyStyles("-(Mo9)", ColorTxt, LinePattern, platform::LineSolid, LineWidth, ComboLines, CheckAllLines,
                &platform::ChartSeriesStyle::line, &platform::ChartLineStyle::pattern, &platform::ChartLineStyle::width);
}

// The same for the symbol part, with shape and size; without a list entry the series gets no
// symbol.
void ModifyChart::SymbolsApply()
{
    applyStyles("-(Mo17)", ColorTxt2, SymbolShape, platform::SymbolNone, SymbolSize, ComboSymbols, CheckAllSymbols,
                &platform::ChartSeriesStyle::symbol, &platform::ChartSymbolStyle::shape,
                &platform::ChartSymbolStyle::size);
}

// Lets the user pick a colour and shows it on the button and in the field. The chart itself
// changes only when the tab is applied, which reads the number back from the field.
void ModifyChart::pickColour(QPushButton* button, QLineEdit* field)
{
    // The dialog opens on the colour it last reported; a cancel keeps the current colour.
    const QColor chosen = ownDialog([this] { return platform::colourDialogs().choose(m_lastDialogColour); });
    // An invalid colour means the dialog was cancelled; button, field and CurColor stay as they
    // are.
    if (!chosen.isValid())
        return;
    // Remembered for both colour buttons, so the dialog for symbols opens on a colour last chosen
    // for lines and the other way round.
    m_lastDialogColour = chosen;
    CurColor = toRgb(chosen);
    showColour(button, field, CurColor);
}

void ModifyChart::cmdColor1_Click()
{
    runWithHandler(QStringLiteral("-(Mo2)"), [this] { pickColour(cmdColor1, ColorTxt); });
}

void ModifyChart::cmdColor2_Click()
{
    runWithHandler(QStringLiteral("-(Mo3)"), [this] { pickColour(cmdColor2, ColorTxt2); });
}

// ---- printing and the picture ----

void ModifyChart::PLoc_Click(int index)
{
    // 0 stands for file and 1 for printer, the only value for which cmdPrint_Click prints.
    runWithHandler(QStringLiteral("-(Mo29)"), [this, index] { PrintLoc = index; });
}

// Stores the format as 1 to 3 in the order of the options; printArguments passes it on as the
// first value.
void ModifyChart::PForm_Click(int index)
{
    runWithHandler(QStringLiteral("-(Mo28)"), [this, index] { PrintFormat = index + 1; });
}

// Sets the scaling code and leaves enabled the boxes that matter for the method. "To Page" uses
// none of them, "To Fit" and "To Both" use all four, "To Height" leaves out the width and "To
// Width" the height.
void ModifyChart::ScalMet_Click(int index)
{
    runWithHandler(QStringLiteral("-(Mo30)"), [this, index] {
        auto enable = [](QLineEdit* box, bool on) {
            box->setEnabled(on);
            box->setBackgroundRole(on ? QPalette::Base : QPalette::Window);
        };
        // All boxes are switched on first, since an earlier choice may have disabled some that the
        // new method needs.
        for (QLineEdit* box : SoLcm)
            enable(box, true);
        switch (index) {
        case 0:
            for (QLineEdit* box : SoLcm)
                enable(box, false);
            // "To Page" and "To Fit" share code 4. What tells them apart is that printArguments
            // sends zeros for position and size with "To Page".
            PrintScale = 4;
            break;
        case 1: PrintScale = 4; break;
        case 2: PrintScale = 5; break;
        case 3:
            enable(SoLcm[2], false);
            PrintScale = 3;
            break;
        case 4:
            enable(SoLcm[3], false);
            PrintScale = 2;
            break;
        default: break;
        }
    });
}

// Returns the format, the scaling code, left, top, width and height, or nothing after telling the
// user which box is unreadable. With the starting values 2, 2, 15 and 10 cm and "To Fit" the last
// four are 476, 476, 3570 and 2380.
std::optional<std::array<int, 6>> ModifyChart::printArguments()
{
    // Left, top, width, height from the boxes 1, 0, 2, 3; all four are read whatever the method.
    const int order[] = {1, 0, 2, 3};
    // Indexed by box number, not by position in the argument order: box 0 is the top, although it
    // is sent second.
    const char* names[] = {"Top:", "Left:", "Width:", "Height:"};
    std::array<int, 6> args{PrintFormat, PrintScale, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const int box = order[i];
        const auto v = charts::printUnits(SoLcm[std::size_t(box)]->text());
        if (!v) {
            ownDialog([&] {
                platform::msgBox(QStringLiteral("The box \"%1\" must hold a number of centimetres between -137 and "
                                                "137. Nothing was printed.")
                                     .arg(str(names[box])));
            });
            return std::nullopt;
        }
        // The first two places hold format and scaling, so the measures start at index 2.
        args[std::size_t(i + 2)] = *v;
    }
    // Zeros replace the measures for "To Page". The button is asked, not PrintScale, because code
    // 4 also stands for "To Fit".
    if (ScalMet[0]->isChecked())
        args[2] = args[3] = args[4] = args[5] = 0;
    return args;
}

// Prints with the settings of the first tab and then closes the editor. Only a box that cannot be
// read keeps it open; a missing chart, a cancelled dialog or a failed print still ends in hiding
// it.
void ModifyChart::cmdPrint_Click()
{
    runWithHandler(QStringLiteral("-(Mo11)"), [this] {
        if (PrintLoc == 1) {
            const auto a = printArguments();
            if (!a)
                return; // the editor stays open so that the box can be put right
            platform::Chart* c = chart();
            platform::Printer& target = platform::printer();
            // A cancelled print dialog prints nothing and says nothing.
            if (c && !c->print(target, (*a)[0], (*a)[1], (*a)[2], (*a)[3], (*a)[4], (*a)[5])) {
                // An empty message is how a cancelled print dialog shows itself here; only a real
                // failure brings up a box.
                const QString message = target.failureMessage(QStringLiteral("The chart was not printed."));
                if (!message.isEmpty())
                    ownDialog([&] { platform::msgBox(message); });
            }
        }
        hide();
    });
}

// Leaves the choice of file to SaveChartDialog and hides the editor afterwards, whether or not a
// picture was saved.
void ModifyChart::cmdSave_Click()
{
    runWithHandler(QStringLiteral("-(Mo25)"), [this] {
        // Run as the editor's own dialog, so that its closing does not refill the fields just
        // before the editor is hidden.
        ownDialog([] { SaveChartDialog(); });
        hide();
    });
}
