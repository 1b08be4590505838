/*
 * Holds what the calculator windows have in common: the acid frames with their pKa bars, the
 * checking of entries, the styling of the lg C-pH diagram, and loading, resizing and printing.
 * What differs per window is reached through calls such as loadDefaults, Form_Resize,
 * Calculate_Click and printLabels. The control arrays are shared by both acids, with A at indices
 * 0-2 and B at 3-5, and buildAcidFrame must have filled them before the click and change handlers
 * run. EnableChange and m_resizing keep those handlers from reacting to changes they make
 * themselves.
 */
#include "tutors/TutorWindow.h"

#include "core/Keyboard.h"

#include "core/ErrorHandling.h"
#include "platform/OptionButton.h"
#include "platform/Printer.h"
#include "platform/ScrollBar.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "tutors/TutorCharts.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tutors {

using platform::twipsRect;

// Tells whether a text can stand as an entry. It must parse as a finite number within single
// precision, because the problem set-up narrows entries to float and would turn a larger one into
// infinity.
bool entryAcceptable(const QString& text, const EntryRule& rule)
{
    if (rule.commaRefused && text.contains(QLatin1Char(',')))
        return false;
    const std::optional<double> v = platform::parseNumber(text);
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max())
        return false;
    // Zero passes NotNegative but not Positive; with any other rule the sign is free.
    switch (rule.sign) {
    case SignRule::Positive: return *v > 0;
    case SignRule::NotNegative: return *v >= 0;
    default: return true;
    }
}

platform::Chart* tutorChart(QWidget* parent, const QString& name)
{
    auto* chart = new platform::Chart(parent);
    chart->setObjectName(name);
    return chart;
}

void setLineStyle(platform::Chart& chart, int slot, int rgb, int width, int pattern)
{
    platform::ChartSeriesStyle style;
    style.line = {pattern, rgb, width};
    style.symbol = {platform::SymbolNone, rgb, 0};
    chart.group(1).setStyle(slot, style);
}

void designLogDiagram(platform::Chart& chart, int points, bool initialLine)
{
    chart.xAxis().setMin(0);
    chart.xAxis().setMax(14);
    chart.yAxis().setMin(-8);
    chart.yAxis().setMax(0);
    chart.yAxis().setNumberSpacing(2);
    chart.yAxis().setTickSpacing(1);
    chart.yAxis().setTitle(QStringLiteral("log ([x]/M)"));
    using platform::chartRgb;
    const int colours[] = {chartRgb(255, 0, 255), chartRgb(128, 128, 255), chartRgb(0, 0, 0),
                           chartRgb(0, 0, 255),   chartRgb(0, 128, 0),     chartRgb(255, 0, 0),
                           chartRgb(255, 255, 0), chartRgb(0, 0, 205),     chartRgb(128, 0, 255),
                           chartRgb(210, 180, 140), chartRgb(50, 255, 0)};
    for (int s = 1; s <= 11; ++s) {
        // Slot 3 gets the pattern LineNone when the caller asks for an initial line; otherwise it
        // is drawn like the other ten.
        if (s == 3 && initialLine)
            setLineStyle(chart, s, colours[s - 1], 1, platform::LineNone);
        else
            setLineStyle(chart, s, colours[s - 1], 2);
    }
    platform::ChartGroup& g = chart.group(1);
    g.setPointCount(points);
    std::vector<double> x(std::size_t(points), 0.0);
    // Spreads the points evenly over pH 0 to 14, both ends included, so at least two points are
    // needed. With 141 points the step is 14 / 140 = 0.1 and with 281 it is 0.05, the row spacing
    // of the line tables.
    for (int i = 0; i < points; ++i)
        x[std::size_t(i)] = 14.0 * i / (points - 1);
    g.setX(1, x);
    chart.setLabel(1, {QStringLiteral("H+"), 8.4, -8});
    chart.setLabel(2, {QStringLiteral("OH-"), 5.5, -8});
}

// Puts a computed plan on the chart: first the number of series, then their values, then the
// labels.
void applyDiagram(platform::Chart& chart, const tutorcalc::DiagramPlan& plan)
{
    platform::ChartGroup& g = chart.group(1);
    g.setSeriesCount(int(plan.y.size()));
    g.setYAll(plan.y);
    for (const tutorcalc::LabelPlacement& l : plan.labels) {
        // A hidden label is only moved vertically: its text stays and its x is read back from the
        // chart. A slot beyond the existing labels has no x to read, so 0 is used.
        if (l.hidden) {
            const double x = l.slot <= chart.labelCount() ? chart.label(l.slot).x : 0;
            chart.setLabelPosition(l.slot, x, l.y);
        } else {
            chart.setLabelText(l.slot, QString::fromStdString(l.text));
            chart.setLabelPosition(l.slot, l.x, l.y);
        }
    }
}

TutorWindow::TutorWindow(const QString& name, const QString& caption, const TutorTags& tags, bool volatileA)
    : ChildWindow(name, caption), m_tags(tags), m_volatileA(volatileA)
{
    Tervix = label(this, QStringLiteral("Tervix"),
                   QStringLiteral("Information about Tervix can be found in the README file."), 5190, 120, 4890, 390,
                   Qt::AlignCenter);
    Tervix->setWordWrap(true);
    QPalette red = Tervix->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Tervix->setPalette(red);
}

void TutorWindow::place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsRect(left, top, width, height));
}

QLabel* TutorWindow::label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                           int height, Qt::Alignment align)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont face = l->font();
    face.setFamily(QStringLiteral("MS Sans Serif"));
    l->setFont(face);
    l->setAlignment(align);
    place(l, left, top, width, height);
    return l;
}

// Creates an entry box and watches it for loss of focus. The watching alone checks nothing: a box
// is validated only if it is also listed in m_validated.
QLineEdit* TutorWindow::entry(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignCenter);
    place(e, left, top, 500, 285);
    e->installEventFilter(this);
    return e;
}

// Builds the group box of one acid, system 0 for A and 1 for B. Control k of an acid is stored at
// 3 * system + k, so the third bar of B is pka[5]. A volatile A has at most two pKa values, which
// frees index 2 for the labels of its gas equilibrium.
void TutorWindow::buildAcidFrame(int system, int left, int top)
{
    const bool gasA = m_volatileA && system == 0;
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("SystemInfo_%1").arg(system));
    place(frame, left, top, 2535, 2715);
    SystemInfo[std::size_t(system)] = frame;
    // The label below the frame's title and its top line, the options just clear of it and of
    // the line below them.
    Label3[std::size_t(system)] = label(frame, QStringLiteral("Label3_%1").arg(system), QStringLiteral("Number of pKa:"),
                                        120, 285, 1300, 195);
    const int counts = gasA ? 2 : 3;
    for (int k = 0; k < counts; ++k) {
        const int i = 3 * system + k;
        auto* option = new platform::OptionButton(QStringLiteral("&%1").arg(k + 1), frame);
        option->setObjectName(QStringLiteral("NopKa_%1").arg(i));
        place(option, 120 + 600 * k, 465, 500, 255);
        // Qt does not emit clicked when an option is checked from code, so whoever sets one that
        // way must call NopKa_Click as well, or the bars and equations keep the old count.
        connect(option, &QRadioButton::clicked, this, [this, i] { NopKa_Click(i); });
        NopKa[std::size_t(i)] = option;
    }
    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("Line1_%1").arg(system));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 0, 705, 3915, 30);
    Line1[std::size_t(system)] = line;

    // Steps from the top; the volatile acid's gas equilibrium (Eq_2, pKaValues_2) comes first.
    struct Step {
        int index, labelTop, barTop;
    };
    std::vector<Step> steps;
    if (gasA)
        steps = {{2, 900, 1110}, {0, 1500, 1710}, {1, 2130, 2355}};
    else
        steps = {{3 * system, 870, 1080}, {3 * system + 1, 1500, 1725}, {3 * system + 2, 2160, 2370}};
    // A step's labels take one line with a free pixel above its bar, the value label up to
    // the frame's edge ("pKa: 14.00").
    for (const Step& s : steps) {
        // For the first step of an ordinary acid 1080 - 225 = 855 replaces 870, while the second
        // stays at 1500 because 1725 - 225 gives the same.
        const int labelTop = std::min(s.labelTop, s.barTop - 225);
        Eq[std::size_t(s.index)] =
            label(frame, QStringLiteral("Eq_%1").arg(s.index), QString(), 60, labelTop, 1620, 210);
        pKaValues[std::size_t(s.index)] =
            label(frame, QStringLiteral("pKaValues_%1").arg(s.index), QString(), 1680, labelTop, 825, 210);
        if (gasA && s.index == 2)
            continue; // the lg K bar belongs to the gas window
        auto* bar = new platform::ScrollBar(Qt::Horizontal, frame);
        bar->setObjectName(QStringLiteral("pka_%1").arg(s.index));
        bar->setRange(0, tutorcalc::PkaMax);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setTracking(false); // a drag changes the value when the thumb is let go
        place(bar, 60, s.barTop, 1635, 255);
        // The index is copied for the handler, since the list of steps is gone by the time the bar
        // signals.
        const int i = s.index;
        // valueChanged also fires when code sets a new value, and pka_Change relies on this to
        // refresh the labels of bars it moves.
        connect(bar, &QScrollBar::valueChanged, this, [this, i] { pka_Change(i); });
        pka[std::size_t(i)] = bar;
    }
}

void TutorWindow::buildButtons(int calculateLeft, int printLeft, int top)
{
    Calculate = new QPushButton(QStringLiteral("&Calculate"), this);
    Calculate->setObjectName(QStringLiteral("Calculate"));
    place(Calculate, calculateLeft, top, 1515, 315);
    connect(Calculate, &QPushButton::clicked, this, [this] { Calculate_Click(); });
    // The window's default button: Enter runs it (ChildWindow).
    Calculate->setDefault(true);
    Print_button = new QPushButton(QStringLiteral("&Print"), this);
    Print_button->setObjectName(QStringLiteral("Print_button"));
    place(Print_button, printLeft, top, 1515, 315);
    connect(Print_button, &QPushButton::clicked, this, [this] { Print_button_Click(); });
}

QString TutorWindow::pKaText(int value) const { return QString::fromStdString(tutorcalc::pKaLabel(value)); }

// The option pointers are tested because a volatile A has no third option. With nothing checked
// the count is 1.
int TutorWindow::pKaCountA() const
{
    if (NopKa[1] && NopKa[1]->isChecked())
        return 2;
    if (NopKa[2] && NopKa[2]->isChecked())
        return 3;
    return 1;
}

// Needs the frame of acid B to be built, as its options are used without a test.
int TutorWindow::pKaCountB() const
{
    if (NopKa[4]->isChecked())
        return 2;
    if (NopKa[5]->isChecked())
        return 3;
    return 1;
}

// Fits an acid's frame to the chosen number of pKa values. The index carries both acid and count:
// 4 gives system 1, count 4 - 3 + 1 = 2 and first control 3.
void TutorWindow::NopKa_Click(int index)
{
    runWithHandler(m_tags.nopKa, [&] {
        const int system = index < 3 ? 0 : 1;
        const int count = index - 3 * system + 1;
        const int first = 3 * system;
        // The first step is needed for every count, so only the second and third are switched.
        // With count 2, k = 1 is shown and k = 2 hidden.
        for (int k = 1; k < 3; ++k) {
            const std::size_t i = std::size_t(first + k);
            // buildAcidFrame makes no bar at index 2 for a volatile A, and skipping it here leaves
            // the gas equilibrium's labels visible.
            if (!pka[i])
                continue;
            const bool shown = count > k;
            pka[i]->setVisible(shown);
            pKaValues[i]->setVisible(shown);
            Eq[i]->setVisible(shown);
        }
        const QString A = system == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // QString::arg replaces every %1 in the text, so one call fills in the acid's letter on
        // both sides. The space in "%1 2-" must stay: without it Qt would read the marker as %12.
        auto eq = [&](int k, const QString& text) { Eq[std::size_t(first + k)]->setText(text.arg(A)); };
        switch (count) {
        case 1:
            eq(0, QStringLiteral("H%1 <=> %1- + H+"));
            break;
        case 2:
            eq(0, QStringLiteral("H2%1 <=> H%1- + H+"));
            eq(1, QStringLiteral("H%1- <=> %1 2- + H+"));
            break;
        default:
            eq(0, QStringLiteral("H3%1 <=> H2%1- + H+"));
            eq(1, QStringLiteral("H2%1- <=> H%1 2- + H+"));
            eq(2, QStringLiteral("H%1 2- <=> %1 3- + H+"));
            break;
        }
        // The gas equilibrium names the fully protonated acid, so its text follows the count too.
        if (m_volatileA && system == 0)
            Eq[2]->setText(count == 1 ? QStringLiteral("HA(g) <=> HA(aq)") : QStringLiteral("H2A(g) <=> H2A(aq)"));
        // Comes last, so that the window's own reaction finds the bars and equations already
        // matching the new count.
        pKaCountChanged(system, count);
    });
}

// Runs for a bar moved by the user and for one set from code. The label is written in both cases;
// the ordering of the acid's values happens only while EnableChange is nonzero.
void TutorWindow::pka_Change(int index)
{
    runWithHandler(m_tags.pka, [&] {
        QScrollBar* bar = pka[std::size_t(index)];
        pKaValues[std::size_t(index)]->setText(pKaText(bar->value()));
        if (!EnableChange)
            return;
        // Without this, each setValue below would start another round of ordering from a
        // half-updated set of bars.
        EnableChange = 0;
        const int first = index < 3 ? 0 : 3;
        // A volatile A has two bars to read; the third place of the array then stays 0 and lies
        // outside the count passed on.
        const int count = m_volatileA && first == 0 ? 2 : 3;
        std::array<int, 3> bars{};
        for (int k = 0; k < count; ++k)
            bars[std::size_t(k)] = pka[std::size_t(first + k)]->value();
        // The moved bar is given by its place within its own acid: index 4 becomes position 1 of
        // B.
        const std::array<int, 3> ordered = tutorcalc::orderPka(bars, index - first, count);
        // Each bar set runs its own change handler, which now only writes its label.
        for (int k = 0; k < count; ++k)
            pka[std::size_t(first + k)]->setValue(ordered[std::size_t(k)]);
        EnableChange = -1;
    });
}

// Sets the bars to one value per index, passing over indices without a bar. Ordering is off
// meanwhile, since a new default would otherwise be compared with neighbours that still hold old
// values and could shift them.
void TutorWindow::setDefaultBars(const std::array<int, 6>& values)
{
    EnableChange = 0;
    for (std::size_t i = 0; i < pka.size(); ++i)
        if (pka[i]) {
            pka[i]->setValue(values[i]);
            // Also the label of a bar that already held its default value (no change signalled).
            pKaValues[i]->setText(pKaText(pka[i]->value()));
        }
    EnableChange = -1;
}

// The defaults go in before the layout, so that the first layout works on a filled window.
void TutorWindow::Form_Load()
{
    runWithHandler(m_tags.load, [this] {
        loadDefaults();
        Form_Resize();
    });
}

// A rejected entry is replaced by its default text without a message; an accepted one keeps the
// text as typed.
void TutorWindow::validate(QLineEdit* box, const EntryRule& rule)
{
    if (!entryAcceptable(box->text(), rule))
        box->setText(rule.defaultText);
}

// Checks the listed entries at once. Enter can start a calculation while a box still has the
// focus, and then no FocusOut has validated it.
void TutorWindow::validateAll()
{
    for (const Validated& v : m_validated)
        validate(v.box, v.rule);
}

void TutorWindow::focusAfterCalculation()
{
    keyboard::giveBack(*this);
}

// Validates a listed box when it loses the focus. The event is then passed on, so the box still
// does its own focus handling.
bool TutorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (const Validated& v : m_validated)
            if (v.box == watched)
                validate(v.box, v.rule);
    }
    return ChildWindow::eventFilter(watched, event);
}

void TutorWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // Form_Resize may change the window's size, for example through layoutSize, which leads back
    // here. The flag drops that nested call. It covers only layouts started from this function,
    // not the direct calls of Form_Resize in Form_Load and Print_button_Click.
    if (m_resizing)
        return;
    m_resizing = true;
    runWithHandler(m_tags.resize, [this] { Form_Resize(); });
    m_resizing = false;
}

double TutorWindow::widthTwips() const { return platform::pixelsToTwipsX(width()); }
double TutorWindow::heightTwips() const { return platform::pixelsToTwipsY(height()); }

// Gives the layout its size in twips, enlarging the window when it is below the minimum. A result
// of false means that the main window is minimized; W and H are then not written and must not be
// used.
bool TutorWindow::layoutSize(double minWidth, double minHeight, double& W, double& H)
{
    const QWidget* top = frame() ? frame()->window() : nullptr;
    if (top && top != frame() && top->isMinimized())
        return false;
    W = widthTwips();
    H = heightTwips();
    if (W < minWidth || H < minHeight) {
        // Setting the size runs this layout again; this run goes on with the new size.
        setSizeTwips(int(std::max(W, minWidth)), int(std::max(H, minHeight)));
        // The size is read again because the window may not have taken exactly what was asked. The
        // lower bound keeps the layout from calculating with less than the minimum even then.
        W = std::max(widthTwips(), minWidth);
        H = std::max(heightTwips(), minHeight);
    }
    return true;
}

// Prints the window as an image. It is brought to a fixed size, laid out, hidden and printed, and
// then given back its size, state, fonts and the printer's orientation. What has to be restored is
// read before anything is changed.
void TutorWindow::Print_button_Click()
{
    runWithHandler(m_tags.print, [this] {
        platform::Printer& printer = platform::printer();
        const platform::PageOrientation orientation = printer.orientation();
        const int height = int(std::lround(heightTwips()));
        const int width = int(std::lround(widthTwips()));
        const Qt::WindowStates state = frame() ? frame()->windowState() : windowState();
        // A maximized or minimized frame is first made normal, so that the size set next takes
        // effect.
        if (frame())
            frame()->setWindowState(Qt::WindowNoState);
        // The fixed size makes the printed picture independent of how large the window is on
        // screen. At 96 dpi it is 15255 / 15 = 1017 by 12000 / 15 = 800 pixels.
        setSizeTwips(15255, 12000);
        resize(platform::twipsToPixelsX(15255), platform::twipsToPixelsY(12000));
        // Called directly so that the layout fits the print size even if no resize event has
        // arrived.
        Form_Resize();
        printer.setOrientation(platform::PageOrientation::Landscape);
        hide();
        // Lets pending events finish before the image is taken. User input is held back, so a
        // click or key press cannot change the window in the middle of printing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::vector<QLabel*> labels = printLabels();
        auto face = [&](const QString& family) {
            for (QLabel* l : labels) {
                QFont f = l->font();
                f.setFamily(family);
                l->setFont(f);
            }
        };
        face(QStringLiteral("Times New Roman"));
        // The outcome is only stored here, because the window must be restored whether or not
        // printing worked.
        const bool printed = platform::printWidgetImage(printer, this, windowTitle());
        face(QStringLiteral("MS Sans Serif"));
        // The printer object is reached through a global function, so a landscape setting left
        // behind would carry over to later print jobs.
        printer.setOrientation(orientation);
        setSizeTwips(width, height);
        resize(platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
        // The old state returns after the size, so that a maximized window has its former size to
        // go back to.
        if (frame())
            frame()->setWindowState(state);
        show();
        Form_Resize();
        // Told once the window is back as it was.
        if (!printed)
            platform::tellNotPrinted(printer, windowTitle(), printer.failure());
    });
}

} // namespace tutors
