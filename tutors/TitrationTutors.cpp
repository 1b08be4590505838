/*
 * Runs the titration window in two variants, one with dissolved acids and one whose acid A is
 * volatile, told apart by the constructor's gas flag and afterwards by m_volatileA.
 * Calculate_Click validates the boxes, collects them in acidBaseInput or gasInput, stores TitrData
 * and the log C lines, and then has PlotTitrCurve and PlotLogDia draw them. The option buttons
 * only change captions and show or hide rows and frames; a new curve needs a new calculation.
 * loadDefaults draws the first picture from default-constructed inputs, not from the boxes.
 */
#include "tutors/TitrationTutors.h"

#include "core/ErrorHandling.h"
#include "platform/Dialogs.h"
#include "platform/OptionButton.h"
#include "platform/ScrollBar.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "tutors/TutorCharts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

using tutors::EntryRule;
using tutors::SignRule;

namespace {

const int Black = platform::chartRgb(0, 0, 0);

// The first entry row of the vessel and the burette, a pixel clear of the frame's line under
// its title (two pixels lower than the frames' design, whose titles sat in the line).
constexpr int FirstRowTop = 240;

// The pH chart's design place reaches this far up under the titration chart, whose lower
// edge it shares instead, so that neither covers the other.
constexpr int ChartOverlap = 345;

// Turns a result's fixed array into the vector the chart group takes. NaN entries are copied as
// they are, and PlotTitrCurve relies on that for its gaps.
std::vector<double> column(const std::array<double, tutorcalc::TitrationPoints>& values)
{
    return std::vector<double>(values.begin(), values.end());
}

} // namespace

// Builds the widgets of both variants. The gas flag picks captions, starting values, the number of
// acid buttons and whether the lgK bar exists; in the other window lgK stays null, so code that
// uses it must be kept to the gas variant.
TitrationTutor::TitrationTutor(const QString& name, const tutors::TutorTags& tags, bool gas)
    : TutorWindow(name, QStringLiteral("Titration simulation"), tags, gas)
{
    // Type of simulation.
    auto* type = new QGroupBox(QStringLiteral("Type of simulation"), this);
    type->setObjectName(QStringLiteral("ExpInfo_0"));
    place(type, 330, 60, 4515, 1485);
    ExpInfo[0] = type;
    const QString types[] = {QStringLiteral("Titration of weak and strong acids with strong base"),
                             QStringLiteral("Titration of deprotonated weak acids and strong base with strong acid")};
    // The first caption takes one line, below the frame's title and its top line and above the
    // second, which wraps onto two.
    const int typePlaces[2][4] = {{60, 240, 4095, 285}, {60, 510, 4390, 465}};
    for (int i = 0; i < 2; ++i) {
        auto* option = new platform::OptionButton(types[i], type);
        option->setWordWrap(i == 1);
        TitType[std::size_t(i)] = option;
        TitType[std::size_t(i)]->setObjectName(QStringLiteral("TitType_%1").arg(i));
        place(TitType[std::size_t(i)], typePlaces[i][0], typePlaces[i][1], typePlaces[i][2], typePlaces[i][3]);
        connect(TitType[std::size_t(i)], &QRadioButton::clicked, this, [this] { TitType_Click(); });
    }
    // setChecked emits no clicked signal, so TitType_Click does not run. The captions written in
    // this constructor therefore have to be those of type 0, strong acid in the vessel and strong
    // base in the burette.
    TitType[0]->setChecked(true);
    Line2 = new QFrame(type);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Sunken);
    // Just below the second option, which ends at 510 + 465 = 975, and above the row for the
    // number of acids.
    place(Line2, 0, 985, 4500, 30);

    // Number of weak acids, a borderless frame over the lower part of the type frame.
    auto* acids = new QFrame(this);
    acids->setObjectName(QStringLiteral("ExpInfo_1"));
    // A child of the window, so placed in window coordinates: it ends at 1170 + 315 = 1485, inside
    // the type frame's end at 1545. Being created after that frame, it is stacked above it. The
    // separate parent also keeps these radio buttons exclusive among themselves, apart from the
    // two type buttons.
    place(acids, 540, 1170, gas ? 4065 : 4275, 315);
    ExpInfo[1] = acids;
    Label4 = label(acids, QStringLiteral("Label4"), QStringLiteral("Number of weak acids:"), 0, 0, gas ? 2760 : 2700,
                   300, Qt::AlignRight | Qt::AlignVCenter);
    // The gas window offers 1 or 2 acids, the other 0, 1 or 2. A button's index is therefore not
    // its count in both windows, and NoAcid[2] stays null in the gas window; acidCount deals with
    // both.
    const std::vector<int> lefts = gas ? std::vector<int>{2820, 3240} : std::vector<int>{2760, 3270, 3690};
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        auto* option = new platform::OptionButton(QString::number(gas ? i + 1 : i), acids);
        option->setObjectName(QStringLiteral("NoAcid_%1").arg(i));
        place(option, lefts[i], 0, 400, 300);
        const int index = int(i);
        connect(option, &QRadioButton::clicked, this, [this, index] { NoAcid_Click(index); });
        NoAcid[i] = option;
    }
    // One acid in either window: index 0 reads "1" in the gas window, index 1 reads "1" in the
    // other.
    NoAcid[gas ? 0 : 1]->setChecked(true);

    // Vessel and burette.
    VesselInfo = new QGroupBox(QStringLiteral("Vessel"), this);
    VesselInfo->setObjectName(QStringLiteral("VesselInfo"));
    place(VesselInfo, 630, 1560, 3915, 1635);
    BuretteInfo = new QGroupBox(QStringLiteral("Burette"), this);
    BuretteInfo->setObjectName(QStringLiteral("BuretteInfo"));
    place(BuretteInfo, 630, 3210, 3915, 615);
    // box points at the member itself, so that the loop below can store each new entry in V0, H0,
    // B0 or C0. Captions take Label1[0] to [3] and units [4] to [7], a unit always four after its
    // caption; UppdVesselLabels counts on these places when it hides a row.
    struct Row {
        QLineEdit** box;
        const char* name;
        QString text, caption, unit;
        int top, captionIndex, unitIndex;
    };
    // The starting texts are repeated in the rules m_V0 to m_C0 below. A changed default has to be
    // changed in both places, with its gas alternative.
    const Row rows[] = {
        {&V0, "V0", QStringLiteral("25"), QStringLiteral("Start volume"), QStringLiteral("ml"), FirstRowTop, 0, 4},
        {&H0, "H0", QStringLiteral("3"), QStringLiteral("Concentration strong acid"), QStringLiteral("mM"), 570, 1, 5},
        {&B0, "B0", gas ? QStringLiteral("1") : QStringLiteral("10"),
         gas ? QStringLiteral("Partial pressure (A)") : QStringLiteral("Concentration weak acid (A)"),
         gas ? QStringLiteral("bar") : QStringLiteral("mM"), 930, 2, 6},
        {&C0, "C0", gas ? QStringLiteral("10") : QStringLiteral("1"), QStringLiteral("Concentration weak acid (B)"),
         QStringLiteral("mM"), 1260, 3, 7},
    };
    for (const Row& r : rows) {
        *r.box = entry(VesselInfo, QString::fromLatin1(r.name), r.text, 2820, r.top);
        Label1[std::size_t(r.captionIndex)] = label(VesselInfo, QStringLiteral("Label1_%1").arg(r.captionIndex), r.caption,
                                                    45, r.top, 2700, 285, Qt::AlignRight | Qt::AlignVCenter);
        Label1[std::size_t(r.unitIndex)] =
            label(VesselInfo, QStringLiteral("Label1_%1").arg(r.unitIndex), r.unit, 3390, r.top, 500, 285);
    }
    Ht = entry(BuretteInfo, QStringLiteral("Ht"), QStringLiteral("25"), 2820, FirstRowTop);
    Label2[0] = label(BuretteInfo, QStringLiteral("Label2_0"), QStringLiteral("Concentration strong base"), 45,
                      FirstRowTop, 2700, 285, Qt::AlignRight | Qt::AlignVCenter);
    Label2[1] = label(BuretteInfo, QStringLiteral("Label2_1"), QStringLiteral("mM"), 3390, FirstRowTop, 500, 285);
    // Row B starts hidden because one acid is checked, the same state UppdVesselLabels gives for
    // any count other than 2.
    C0->hide();
    Label1[3]->hide();
    Label1[7]->hide();

    // The signs allowed differ from box to box: the start volume must be above zero, while H0 and
    // Ht take either sign. B0 may be zero as a concentration but not as the gas window's partial
    // pressure.
    m_V0 = {SignRule::Positive, true, QStringLiteral("25")};
    m_H0 = {SignRule::Any, true, QStringLiteral("3")};
    m_B0 = {gas ? SignRule::Positive : SignRule::NotNegative, true, gas ? QStringLiteral("1") : QStringLiteral("10")};
    m_C0 = {SignRule::NotNegative, true, gas ? QStringLiteral("10") : QStringLiteral("1")};
    m_Ht = {SignRule::Any, true, QStringLiteral("25")};
    // Comes after the boxes and the rules have been made, since it pairs the pointers and rules as
    // they are at this moment.
    m_validated = {{V0, m_V0}, {H0, m_H0}, {B0, m_B0}, {C0, m_C0}, {Ht, m_Ht}};

    // The weak acids.
    buildAcidFrame(0, 60, 3840);
    buildAcidFrame(1, 2580, 3840);
    SystemInfo[0]->setTitle(gas ? QStringLiteral("System A (Volatile acid)") : QStringLiteral("System A"));
    SystemInfo[1]->setTitle(gas ? QStringLiteral("System B (Nonvolatile)") : QStringLiteral("System B"));
    SystemInfo[1]->hide();
    if (gas) {
        // Lives inside system A's frame, so buildAcidFrame must have run first.
        lgK = new platform::ScrollBar(Qt::Horizontal, SystemInfo[0]);
        lgK->setObjectName(QStringLiteral("lgK"));
        lgK->setRange(-700, 700);
        lgK->setSingleStep(1);
        lgK->setPageStep(10);
        // With tracking off, a drag reports its value once, when the slider is let go, rather than
        // at each step on the way.
        lgK->setTracking(false);
        place(lgK, 60, 1110, 1635, 255);
        connect(lgK, &QScrollBar::valueChanged, this, [this] { lgK_Change(); });
        // Tab comes to it where it stands, above the acid's pKa bars.
        QWidget::setTabOrder(NopKa[1], lgK);
        // loadDefaults calls NopKa_Click with the same indexes, 1 or 0 for system A and 3 for B.
        // If the checked button and that call disagree, the panel no longer fits the option shown.
        NopKa[1]->setChecked(true);
    } else {
        NopKa[0]->setChecked(true);
    }
    NopKa[3]->setChecked(true);

    buildButtons(60, 1620, 6600);
    // Has no click handler: the box is read by PlotTitrCurve, so ticking it takes effect at the
    // next calculation. InclInitConc below acts at once.
    KeepOldCurve = new QCheckBox(QStringLiteral("Keep titration curve(s)"), this);
    KeepOldCurve->setObjectName(QStringLiteral("KeepOldCurve"));
    place(KeepOldCurve, 3180, 6600, 1905, 315);
    InclInitConc = new QCheckBox(QStringLiteral("Include line for initial concentration of strong acid "), this);
    InclInitConc->setObjectName(QStringLiteral("InclInitConc"));
    place(InclInitConc, 60, 6960, 5025, 315);
    connect(InclInitConc, &QCheckBox::clicked, this, [this] { InclInitConc_Click(); });

    TitrationChart = tutors::tutorChart(this, QStringLiteral("TitrationChart"));
    place(TitrationChart, 5130, 840, 5055, 3315);
    pHChart = tutors::tutorChart(this, QStringLiteral("pHChart"));
    // The top is 3810 + 345 = 4155, exactly the titration chart's lower edge at 840 + 3315. Taking
    // the same 345 off the height leaves the bottom at 6915.
    place(pHChart, 5130, 3810 + ChartOverlap, 5055, 3105 - ChartOverlap);

    // Handler tags of the steps that use these members in place of m_tags: the curve, the log C
    // lines, the diagram and the initial line.
    m_curveTag = gas ? QStringLiteral("-(Abg13)") : QStringLiteral("-(AB12)");
    m_linesTag = gas ? QStringLiteral("-(ABg1)") : QStringLiteral("-(AB13)");
    m_plotTag = gas ? QStringLiteral("-(ABg15)") : QStringLiteral("-(AB14)");
    m_inclTag = gas ? QStringLiteral("-(ABg15)") : QStringLiteral("-(AB15)");
    setMinimumSize(platform::twipsToPixelsX(10380), platform::twipsToPixelsY(7725));
}

// The tags go by position. The eighth is empty here and filled by the gas window, so none may be
// dropped to shorten the list.
AcidBaseTutor::AcidBaseTutor()
    : TitrationTutor(QStringLiteral("AcidBaseTutor"),
                     {QStringLiteral("-(AB1)"), QStringLiteral("-(AB2)"), QStringLiteral("-(AB3)"), QStringLiteral("-(AB8)"),
                      QStringLiteral("-(AB4)"), QStringLiteral("-(AB6)"), QStringLiteral("-(AB7)"), QString(),
                      QStringLiteral("-(AB9)"), QStringLiteral("-(AB5)")},
                     false)
{
}

AcidBaseGasTutor::AcidBaseGasTutor()
    : TitrationTutor(QStringLiteral("AcidBaseGasTutor"),
                     {QStringLiteral("-(ABg1)"), QStringLiteral("-(ABg2)"), QStringLiteral("-(ABg3)"),
                      QStringLiteral("-(ABg9)"), QStringLiteral("-(ABg5)"), QStringLiteral("-(ABg7)"),
                      QStringLiteral("-(ABg8)"), QStringLiteral("-(ABg4)"), QStringLiteral("-(ABg10)"),
                      QStringLiteral("-(ABg6)")},
                     true)
{
}

// Sets the bars, brings panels and captions in line with the checked options, then draws a sample.
// The sample comes from default-constructed inputs, so the defaults of AcidBaseInput and GasInput
// have to agree with the starting texts and bars if the first picture is to fit the entries.
// TitrData is left alone until the first calculation.
void TitrationTutor::loadDefaults()
{
    setSizeTwips(10380, 7725);
    InitLineType = 1;
    // The gas window's lgK bar stands in place of system A's third pKa bar.
    setDefaultBars(m_volatileA ? std::array<int, 6>{635, 1033, 0, 710, 1400, 1400}
                               : std::array<int, 6>{476, 1400, 1400, 710, 1400, 1400});
    // setValue emits valueChanged only when the value differs from the present one; the direct
    // call makes sure that the label is written in either case.
    if (lgK) {
        lgK->setValue(-147);
        lgK_Change();
    }
    // The panels, rows and captions of the default options.
    NoAcid_Click(m_volatileA ? 0 : 1);
    NopKa_Click(m_volatileA ? 1 : 0);
    NopKa_Click(3);

    // The titration chart's design, with the curve of the default problem.
    TitrationChart->yAxis().setTitle(QStringLiteral("Vt (ml)"));
    TitrationChart->yAxis().setMin(0);
    TitrationChart->yAxis().setMax(30);
    TitrationChart->yAxis().setNumberSpacing(10);
    TitrationChart->yAxis().setTickSpacing(2);
    // The pH over the same 0-14 as the diagram below, so that one reads across both.
    TitrationChart->xAxis().setMin(0);
    TitrationChart->xAxis().setMax(14);
    using platform::chartRgb;
    // More styles than the one curve drawn now: the rest wait for curves kept later. The list
    // counts from 0 and the chart's styles from 1, hence the + 1 in the loop.
    const std::vector<std::pair<int, int>> designStyles =
        m_volatileA ? std::vector<std::pair<int, int>>{{Black, 2}, {chartRgb(50, 255, 0), 1}, {chartRgb(72, 209, 204), 1},
                                                       {chartRgb(0, 0, 255), 1}, {chartRgb(255, 0, 255), 1},
                                                       {chartRgb(173, 255, 47), 1}, {chartRgb(0, 0, 205), 1}, {Black, 2}}
                    : std::vector<std::pair<int, int>>{{Black, 2}, {chartRgb(50, 255, 0), 1}, {Black, 2},
                                                       {chartRgb(72, 209, 204), 1}};
    for (std::size_t s = 0; s < designStyles.size(); ++s)
        tutors::setLineStyle(*TitrationChart, int(s) + 1, designStyles[s].first, designStyles[s].second);
    const tutorcalc::TitrData sample =
        m_volatileA ? tutorcalc::calculateTitration(tutorcalc::GasInput{}) : tutorcalc::calculateTitration(tutorcalc::AcidBaseInput{});
    platform::ChartGroup& curves = TitrationChart->group(1);
    // The sample is curve 1 and counts as an old curve. If KeepOldCurve is ticked before the first
    // calculation, the sample stays and the new curve becomes number 2.
    curves.setSeriesCount(1);
    curves.setPointCount(1, tutorcalc::TitrationPoints);
    curves.setX(1, column(sample.pH));
    curves.setY(1, column(sample.ml));
    TitrationChart->setLegendShown(false);

    // The log C-pH diagram of the default problem, without the initial line.
    tutors::designLogDiagram(*pHChart, 141, true);
    // Label 3 belongs to the initial line. It waits at HiddenLabelY until InclInitConc_Click gives
    // it a position.
    pHChart->setLabel(3, {QStringLiteral("H+*"), 14, tutorcalc::HiddenLabelY});
    if (m_volatileA) {
        const tutorcalc::GasInput defaults;
        GasLogCLines = tutorcalc::CalcLogDia(defaults, GasLogCLines);
        tutors::applyDiagram(*pHChart, tutorcalc::gasDiagram(defaults, GasLogCLines));
    } else {
        const tutorcalc::AcidBaseInput defaults;
        LogCLines = tutorcalc::CalcLogDia(defaults, LogCLines);
        tutors::applyDiagram(*pHChart, tutorcalc::acidBaseDiagram(defaults, LogCLines));
    }
}

// Both charts keep their left edge, and the titration chart its top. ChartOverlap is added to the
// lower chart's top and taken from its height, as in the constructor, so its bottom edge stays
// where titrationChartSizes puts it. When layoutSize returns false, nothing changes.
void TitrationTutor::Form_Resize()
{
    double W = 0, H = 0;
    if (!layoutSize(10380, 7725, W, H))
        return;
    const tutorcalc::TitrationChartSizes s = tutorcalc::titrationChartSizes(float(W), float(H));
    TitrationChart->setGeometry(platform::twipsRect(5130, 840, int(std::lround(s.titrationWidth)),
                                                    int(std::lround(s.titrationHeight))));
    pHChart->setGeometry(platform::twipsRect(5130, int(std::lround(s.pHTop + ChartOverlap)), int(std::lround(s.pHWidth)),
                                             int(std::lround(s.pHHeight - ChartOverlap))));
    // Done last, once both charts have their new sizes, so that the diagram takes over the
    // titration chart's present layout and not the one before the resize.
    pHChart->setLayoutValues(TitrationChart->layoutValues());
}

// Lists the captions in window order: vessel, pKa lines, burette. The gas window gives neither row
// B nor the pKa lines. Visibility is not looked at, so a hidden caption is in the list too.
std::vector<QLabel*> TitrationTutor::printLabels() const
{
    std::vector<QLabel*> labels;
    if (m_volatileA) {
        labels = {Label1[0], Label1[1], Label1[2]};
    } else {
        labels = {Label1[0], Label1[1], Label1[2], Label1[3]};
        for (std::size_t i = 0; i < 6; ++i) {
            labels.push_back(Eq[i]);
            labels.push_back(pKaValues[i]);
        }
    }
    labels.push_back(Label2[0]);
    return labels;
}

// Turns the checked button into a number of acids: button 1 means 2 acids in the gas window and 1
// in the other. The null test is needed for the gas window, which has no third button. With no
// button checked the answer is 1.
int TitrationTutor::acidCount() const
{
    for (std::size_t i = 0; i < NoAcid.size(); ++i)
        if (NoAcid[i] && NoAcid[i]->isChecked())
            return m_volatileA ? int(i) + 1 : int(i);
    return 1;
}

// Text that does not parse counts as 0, so reading the entries does not stop at a bad one; the
// validation has to come before.
double TitrationTutor::number(const QLineEdit* box) const { return platform::parseNumber(box->text()).value_or(0); }

// A template because the two input types share these field names without sharing a type here. pkaA
// is left to the callers, as it takes three bars in one and two in the other.
template <class Input>
void TitrationTutor::readShared(Input& in) const
{
    in.pKaCountA = pKaCountA();
    in.pKaCountB = pKaCountB();
    in.pkaB = {pka[3]->value(), pka[4]->value(), pka[5]->value()};
    // 0 is the titration with strong base, 1 the one with strong acid. H0 and Ht keep their boxes
    // in both types and only change meaning.
    in.titrationType = TitType[0]->isChecked() ? 0 : 1;
    in.V0 = number(V0);
    in.H0 = number(H0);
    in.B0 = number(B0);
    in.C0 = number(C0);
    in.Ht = number(Ht);
}

tutorcalc::AcidBaseInput TitrationTutor::acidBaseInput() const
{
    tutorcalc::AcidBaseInput in;
    readShared(in);
    in.acidCount = acidCount();
    in.pkaA = {pka[0]->value(), pka[1]->value(), pka[2]->value()};
    return in;
}

// For the gas window only, since lgK is null in the other. System A has just two pKa bars here;
// pka[2] is not read.
tutorcalc::GasInput TitrationTutor::gasInput() const
{
    tutorcalc::GasInput in;
    readShared(in);
    in.twoAcids = acidCount() == 2;
    in.pkaA = {pka[0]->value(), pka[1]->value()};
    in.lgK = lgK->value();
    return in;
}

void TitrationTutor::V0_LostFocus() { validate(V0, m_V0); }
void TitrationTutor::H0_LostFocus() { validate(H0, m_H0); }
void TitrationTutor::B0_LostFocus() { validate(B0, m_B0); }
void TitrationTutor::C0_LostFocus() { validate(C0, m_C0); }
void TitrationTutor::Ht_LostFocus() { validate(Ht, m_Ht); }

// Validates, calculates, then plots. The five checks are run here because a calculation can be
// started while an entry still has the focus. The lines must be stored before PlotLogDia, which
// draws from the member and not from a parameter.
void TitrationTutor::Calculate_Click()
{
    runWithHandler(m_tags.calculate, [this] {
        V0_LostFocus();
        H0_LostFocus();
        B0_LostFocus();
        C0_LostFocus();
        Ht_LostFocus();
        // Lets pending repaints and the like through but leaves clicks and keys in the queue, so
        // no entry can be changed and no second calculation started by the user between validation
        // and reading.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_volatileA) {
            const tutorcalc::GasInput in = gasInput();
            TitrData = tutorcalc::calculateTitration(in);
            runWithHandler(m_linesTag, [&] { GasLogCLines = tutorcalc::CalcLogDia(in, GasLogCLines); });
        } else {
            const tutorcalc::AcidBaseInput in = acidBaseInput();
            TitrData = tutorcalc::calculateTitration(in);
            runWithHandler(m_linesTag, [&] { LogCLines = tutorcalc::CalcLogDia(in, LogCLines); });
        }
        PlotTitrCurve();
        PlotLogDia();
        // Asked after plotting, when the new curve is already in the chart as nothing but gaps;
        // the message explains the empty picture.
        if (TitrData.pointsWithValues() == 0)
            platform::msgBox(QStringLiteral("No point of this titration could be calculated. Please check the entries."));
        focusAfterCalculation();
    });
}

// Puts the newest result into the last series. With KeepOldCurve ticked the series count goes up
// by one, say from 1 to 2, and curve 1 keeps its points; unticked, the count drops back to 1 and
// the kept curves are gone.
void TitrationTutor::PlotTitrCurve()
{
    runWithHandler(m_curveTag, [this] {
        platform::ChartGroup& g = TitrationChart->group(1);
        g.setSeriesCount(KeepOldCurve->isChecked() ? g.seriesCount() + 1 : 1);
        const int n = std::min(g.seriesCount(), 32767);
        g.setPointCount(n, tutorcalc::TitrationPoints);
        // The legend is rebuilt from nothing each time, or the numbers of earlier plots would pile
        // up. A single curve needs no number, so the legend appears from the second on.
        g.clearLegends();
        if (n < 2) {
            TitrationChart->setLegendShown(false);
        } else {
            for (int s = 1; s <= n; ++s)
                g.appendLegend(QString::number(s));
            TitrationChart->setLegendShown(true);
        }
        // A point without a value stays NaN: a gap in the curve.
        g.setX(n, column(TitrData.pH));
        g.setY(n, column(TitrData.ml));
        // Gives curve n a style entry of its own, beginning with the one in effect for it, before
        // the lines below change that entry.
        if (g.styleCount() < n)
            g.setStyle(n, g.effectiveStyle(n));
        g.style(n).symbol.size = 0;
        if (n > 1) {
            // The newest curve is black and thick, so the one before it hands these on. Its colour
            // is taken from style n, which must happen before style n turns black below. With
            // curve 2 in the dissolved-acid window, curve 1 becomes thin in chartRgb(50, 255, 0)
            // and curve 2 black with width 2.
            g.style(n - 1).line.color = g.style(n).line.color;
            g.style(n - 1).line.width = 1;
        }
        g.style(n).line.width = 2;
        g.style(n).line.color = Black;
        // Repeated here because the legend and the new data may have altered the titration chart's
        // layout since the last resize.
        pHChart->setLayoutValues(TitrationChart->layoutValues());
    });
}

// Builds the plan from the entries as they stand now and the lines stored by the last calculation,
// so both must belong to the same problem.
void TitrationTutor::PlotLogDia()
{
    runWithHandler(m_plotTag, [this] {
        tutorcalc::DiagramPlan plan = m_volatileA ? tutorcalc::gasDiagram(gasInput(), GasLogCLines)
                                                  : tutorcalc::acidBaseDiagram(acidBaseInput(), LogCLines);
        tutors::applyDiagram(*pHChart, plan);
        // Stored before InclInitConc_Click, which reads it. That call follows applyDiagram so that
        // the initial line obeys the check box after each redraw, and later clicks on the box
        // reuse the stored type without a new plan.
        InitLineType = plan.initLineType;
        InclInitConc_Click();
    });
}

// Shows or hides series 3 through its line pattern; the points stay in the chart. An empty text
// leaves the label's old one in place, while its height is set every time. H0 is read from the
// box, so an entry changed since the last calculation already counts here.
void TitrationTutor::InclInitConc_Click()
{
    runWithHandler(m_inclTag, [this] {
        const tutorcalc::InitLine line = tutorcalc::initLine(InclInitConc->isChecked(), InitLineType, number(H0));
        pHChart->group(1).style(3).line.pattern = line.shown ? platform::LineShortDash : platform::LineNone;
        if (!line.text.empty())
            pHChart->setLabelText(3, QString::fromStdString(line.text));
        pHChart->setLabelPosition(3, 14, line.labelY);
    });
}

// index only decides about the frames, while UppdVesselLabels asks acidCount, which looks at the
// buttons. The button must therefore be checked before this is called, as it is after a click;
// loadDefaults passes the index the constructor checked.
void TitrationTutor::NoAcid_Click(int index)
{
    runWithHandler(m_tags.noAcid, [&] {
        UppdVesselLabels();
        if (m_volatileA) {
            SystemInfo[1]->setVisible(index == 1);
        } else {
            // Index equals count in this window: 0 hides both systems, 1 shows A, 2 shows A and B.
            // In the gas window A is never hidden.
            SystemInfo[0]->setVisible(index >= 1);
            SystemInfo[1]->setVisible(index == 2);
        }
    });
}

// Shows a row's caption, box and unit together, for the acid count and titration type now chosen.
// A hidden row's caption is not updated, which does no harm because NoAcid_Click comes through
// here again when the row returns. Hidden boxes keep their numbers, and Calculate_Click still
// validates and reads them.
void TitrationTutor::UppdVesselLabels()
{
    runWithHandler(m_tags.vesselLabels, [this] {
        const bool withBase = TitType[0]->isChecked();
        const int acids = acidCount();
        auto row = [](std::initializer_list<QWidget*> widgets, bool shown) {
            for (QWidget* w : widgets)
                w->setVisible(shown);
        };
        // The gas window's row A is a partial pressure in both titration types, so its caption and
        // visibility are left as built.
        if (!m_volatileA) {
            if (acids >= 1)
                Label1[2]->setText(withBase ? QStringLiteral("Concentration weak acid (A)")
                                            : QStringLiteral("Conc. deprotonated weak acid (A)"));
            row({Label1[2], B0, Label1[6]}, acids >= 1);
        }
        if (acids == 2)
            Label1[3]->setText(withBase ? QStringLiteral("Concentration weak acid (B)")
                                        : QStringLiteral("Conc. deprotonated weak acid (B)"));
        row({Label1[3], C0, Label1[7]}, acids == 2);
    });
}

// Serves both type buttons and asks TitType[0] which one is checked. Changing the type swaps the
// words acid and base between vessel and burette; the numbers in H0 and Ht stay, as do the curves
// drawn, until the next calculation.
void TitrationTutor::TitType_Click()
{
    runWithHandler(m_tags.titType, [this] {
        const bool withBase = TitType[0]->isChecked();
        Label1[1]->setText(withBase ? QStringLiteral("Concentration strong acid") : QStringLiteral("Concentration strong base"));
        Label2[0]->setText(withBase ? QStringLiteral("Concentration strong base") : QStringLiteral("Concentration strong acid"));
        Label4->setText(withBase ? QStringLiteral("Number of weak acids:") : QStringLiteral("Number of deprotonated weak acids:"));
        InclInitConc->setText(withBase ? QStringLiteral("Include line for initial concentration of strong acid")
                                       : QStringLiteral("Include line for initial concentration of strong base"));
        UppdVesselLabels();
    });
}

// Writes to the third pKa text, which is free in the gas window because this bar replaces system
// A's third pKa bar.
void TitrationTutor::lgK_Change()
{
    runWithHandler(m_tags.lgK, [this] { pKaValues[2]->setText(QString::fromStdString(tutorcalc::lgKLabel(lgK->value()))); });
}
