/*
 * Runs the window that works out the pH of a mixture and draws its log C-pH diagram. The
 * constructor builds the boxes, bars and chart, loadDefaults gives the bars and the diagram their
 * starting state, and Calculate_Click takes the entries through bufferInput to the tutorcalc
 * functions. The widgets hold the input; ResultpH and LogCLines keep the last results. The order
 * counts: entries are validated before they are read, the pH comes before the lines that need it,
 * and the lines before the plot.
 */
#include "tutors/BuffTutor.h"

#include "core/ErrorHandling.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "tutors/TutorCharts.h"
#include "platform/OptionButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using tutors::SignRule;

// The tags are matched by position, which is why -(BU7) stands fourth, between -(BU3) and -(BU4);
// moving one gives another step's tag to a handler. The closing false is the flag that the gas
// titration window passes as true.
BuffTutor::BuffTutor()
    : TutorWindow(QStringLiteral("BuffTutor"), QStringLiteral("Buffer preparation"),
                  {QStringLiteral("-(BU1)"), QStringLiteral("-(BU2)"), QStringLiteral("-(BU3)"), QStringLiteral("-(BU7)"),
                   QStringLiteral("-(BU4)"), QStringLiteral("-(BU5)"), QStringLiteral("-(BU6)"), QString(), QString(),
                   QString()},
                  false)
{
    auto* acids = new QGroupBox(QStringLiteral("Number of weak acids:"), this);
    acids->setObjectName(QStringLiteral("ExpInfo_1"));
    place(acids, 60, 30, 2535, 645);
    // ExpInfo[0] stays null in this window, so code walking the array has to check for it.
    ExpInfo[1] = acids;
    for (int i = 0; i < 2; ++i) {
        NoAcid[std::size_t(i)] = new platform::OptionButton(QString::number(i + 1), acids);
        NoAcid[std::size_t(i)]->setObjectName(QStringLiteral("NoAcid_%1").arg(i));
        place(NoAcid[std::size_t(i)], 240 + 800 * i, 270, 400, 300);
        connect(NoAcid[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { NoAcid_Click(i); });
    }
    // setChecked does not emit clicked, so NoAcid_Click does not run here. That is why system B's
    // two frames are hidden by hand further down.
    NoAcid[0]->setChecked(true);

    buildAcidFrame(0, 60, 690);
    buildAcidFrame(1, 2580, 690);
    SystemInfo[0]->setTitle(QStringLiteral("System A"));
    SystemInfo[1]->setTitle(QStringLiteral("System B"));
    SystemInfo[1]->hide();
    // NopKa counts on across both systems: 0 belongs to system A and 3 to system B. loadDefaults
    // passes the same two indexes to NopKa_Click, so change them together.
    NopKa[0]->setChecked(true);
    NopKa[3]->setChecked(true);

    // One rule serves all ten boxes: a negative value is refused but zero is allowed, so a form
    // that is not in the mixture can stay at 0.
    m_rule = {SignRule::NotNegative, false, QStringLiteral("0")};
    VesselInfo = new QGroupBox(QStringLiteral("Concentration at preparation"), this);
    VesselInfo->setObjectName(QStringLiteral("VesselInfo"));
    place(VesselInfo, 60, 3450, 5055, 2355);
    const QString strong[] = {QStringLiteral("Strong acid"), QStringLiteral("Strong base")};
    for (int i = 0; i < 2; ++i) {
        // Caption and unit are placed from the box's left edge. For the acid the caption runs from
        // 60 to 1140, the box starts at 1200 and the unit ends at 2090, just before the base's
        // caption at 2100.
        const int left = i == 0 ? 1200 : 3240;
        H0[std::size_t(i)] = entry(VesselInfo, QStringLiteral("H0_%1").arg(i), QStringLiteral("0"), left, 240);
        Label1[std::size_t(i)] = label(VesselInfo, QStringLiteral("Label1_%1").arg(i), strong[i], left - 1140, 240, 1080,
                                       285, Qt::AlignRight | Qt::AlignVCenter);
        // Units sit four places after their captions, so Label1[2] and Label1[3] stay null.
        Label1[std::size_t(4 + i)] =
            label(VesselInfo, QStringLiteral("Label1_%1").arg(4 + i), QStringLiteral("mM"), left + 560, 240, 330, 285);
        m_validated.push_back({H0[std::size_t(i)], m_rule});
    }

    // The species rows of each acid: A's frame drawn over the vessel frame, B's inside it.
    auto* rowsA = new QGroupBox(QStringLiteral("System A"), this);
    rowsA->setObjectName(QStringLiteral("SystemInfo_2"));
    place(rowsA, 720, 4050, 1575, 1695);
    auto* rowsB = new QGroupBox(QStringLiteral("System B"), VesselInfo);
    rowsB->setObjectName(QStringLiteral("SystemInfo_3"));
    // Measured from VesselInfo, not from the window: 3450 + 600 gives 4050, the top of A's frame,
    // so the rows of both systems line up.
    place(rowsB, 2730, 600, 1575, 1695);
    SystemInfo[2] = rowsA;
    SystemInfo[3] = rowsB;
    const QString captions[] = {QStringLiteral("HA"), QStringLiteral("A-"), QStringLiteral("H3A"), QStringLiteral("A 3-"),
                                QStringLiteral("HB"), QStringLiteral("B-"), QStringLiteral("B 2-"), QStringLiteral("B 3-")};
    // k runs through A's four rows and then B's. For k = 5 the frame is rowsB, the top 240 + 360 =
    // 600, the box C0[1] and its caption Label2[5].
    for (int k = 0; k < 8; ++k) {
        QGroupBox* frame = k < 4 ? rowsA : rowsB;
        const int top = 240 + 360 * (k % 4);
        QLineEdit* box = entry(frame, QStringLiteral("%1_%2").arg(k < 4 ? "B0" : "C0").arg(k % 4), QStringLiteral("0"), 540, top);
        (k < 4 ? B0 : C0)[std::size_t(k % 4)] = box;
        Label2[std::size_t(k)] = label(frame, QStringLiteral("Label2_%1").arg(k), captions[k], 60, top, 470, 285);
        Label5[std::size_t(k)] = label(frame, QStringLiteral("Label5_%1").arg(k), QStringLiteral("mM"), 1080, top, 420, 285);
        m_validated.push_back({box, m_rule});
    }
    rowsB->hide();

    pHChart = tutors::tutorChart(this, QStringLiteral("pHChart"));
    place(pHChart, 5160, 690, 5055, 3885);
    pH = new QLabel(QStringLiteral("Resulting pH:"), this);
    pH->setObjectName(QStringLiteral("pH"));
    QFont big = pH->font();
    big.setFamily(QStringLiteral("MS Sans Serif"));
    big.setPointSize(12);
    pH->setFont(big);
    // A label does not paint its Window colour by itself; without this the colour set below would
    // not show.
    pH->setAutoFillBackground(true);
    QPalette info = pH->palette();
    info.setColor(QPalette::Window, info.color(QPalette::ToolTipBase));
    pH->setPalette(info);
    pH->adjustSize();
    pH->move(platform::twipsToPixelsX(5160), platform::twipsToPixelsY(4620));
    pH->hide();

    buildButtons(60, 1650, 5880);
    setMinimumSize(platform::twipsToPixelsX(10380), platform::twipsToPixelsY(6645));
}

void BuffTutor::loadDefaults()
{
    setSizeTwips(10380, 6750);
    setDefaultBars({476, 1400, 1400, 710, 1400, 1400});
    NopKa_Click(0);
    NopKa_Click(3);

    // The diagram's design: pH 0-14 in 281 points, lg C -8 to 0, H+ and OH- with their
    // names; before the first calculation the acid's series lie out of sight.
    platform::Chart& chart = *pHChart;
    tutors::designLogDiagram(chart, 281, false);
    chart.xAxis().setTitle(QStringLiteral("pH"));
    platform::ChartGroup& g = chart.group(1);
    std::vector<std::vector<double>> y(5, std::vector<double>(281, double(tutorcalc::NotDrawn)));
    // Steps of 0.05 pH, hence the division by 20.0; an integer 20 would give stairs. At r = 140,
    // pH 7, both lines are at -7, where they cross.
    for (int r = 0; r < 281; ++r) {
        y[0][std::size_t(r)] = -r / 20.0;
        y[1][std::size_t(r)] = r / 20.0 - 14;
    }
    g.setYAll(y);
    chart.setLabel(3, {QString(), 0, -8});
    for (int s = 4; s <= 11; ++s)
        chart.setLabel(s, {QString(), 0, tutorcalc::HiddenLabelY});
}

// Only the chart's width and height and the label's top follow the window; the left edge 5160 and
// the chart's top 690 repeat the constructor's. When layoutSize returns false nothing is moved.
void BuffTutor::Form_Resize()
{
    double W = 0, H = 0;
    if (!layoutSize(10380, 6645, W, H))
        return;
    const tutorcalc::BufferChartSizes s = tutorcalc::bufferChartSizes(float(W), float(H));
    pHChart->setGeometry(platform::twipsRect(5160, 690, int(std::lround(s.pHWidth)), int(std::lround(s.pHHeight))));
    pH->move(platform::twipsToPixelsX(5160), platform::twipsToPixelsY(s.labelTop));
}

QString BuffTutor::pKaText(int value) const { return QString::fromStdString(tutorcalc::bufferpKaLabel(value)); }

// An acid with n pKa values has n + 1 forms, so count 2 shows the rows 0 to 2 as H2A, HA- and A
// 2-, and hides row 3. A hidden box keeps its number, and bufferInput still reads it and passes
// the pKa count beside it.
void BuffTutor::pKaCountChanged(int system, int count)
{
    const int first = 4 * system;
    const QString X = system == 0 ? QStringLiteral("A") : QStringLiteral("B");
    QStringList names;
    switch (count) {
    case 1: names = {QStringLiteral("H%1"), QStringLiteral("%1-")}; break;
    // The space in "%1 2-" is needed: QString::arg would take "%12" for placeholder number 12.
    case 2: names = {QStringLiteral("H2%1"), QStringLiteral("H%1-"), QStringLiteral("%1 2-")}; break;
    default: names = {QStringLiteral("H3%1"), QStringLiteral("H2%1-"), QStringLiteral("H%1 2-"), QStringLiteral("%1 3-")};
    }
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = std::size_t(first + k);
        const bool shown = k <= count;
        QLineEdit* box = (system == 0 ? B0 : C0)[std::size_t(k)];
        Label2[i]->setVisible(shown);
        box->setVisible(shown);
        Label5[i]->setVisible(shown);
        // names holds just count + 1 texts for counts 1 to 3, so it may be indexed for shown rows
        // only.
        if (shown)
            Label2[i]->setText(names[k].arg(X));
    }
}

std::vector<QLabel*> BuffTutor::printLabels() const
{
    std::vector<QLabel*> labels;
    for (std::size_t i = 0; i < 6; ++i) {
        labels.push_back(Eq[i]);
        labels.push_back(pKaValues[i]);
    }
    return labels;
}

// Index 1 is the button "2". System B has two frames, its bars (1) and its concentration rows (3),
// which must appear and vanish together.
void BuffTutor::NoAcid_Click(int index)
{
    runWithHandler(m_tags.noAcid, [&] {
        SystemInfo[1]->setVisible(index == 1);
        SystemInfo[3]->setVisible(index == 1);
    });
}

void BuffTutor::H0_LostFocus(int index) { validate(H0[std::size_t(index)], m_rule); }
void BuffTutor::B0_LostFocus(int index) { validate(B0[std::size_t(index)], m_rule); }
void BuffTutor::C0_LostFocus(int index) { validate(C0[std::size_t(index)], m_rule); }

// Text that does not parse counts as 0. System B's numbers are filled in even when B is hidden;
// twoAcids tells the calculation which case it has. The pKa values are the bars' raw integers, 0
// to 2 for A and 3 to 5 for B.
tutorcalc::BufferInput BuffTutor::bufferInput() const
{
    auto number = [](const QLineEdit* box) { return platform::parseNumber(box->text()).value_or(0); };
    tutorcalc::BufferInput in;
    in.strongAcid = number(H0[0]);
    in.strongBase = number(H0[1]);
    for (std::size_t k = 0; k < 4; ++k) {
        in.formsA[k] = number(B0[k]);
        in.formsB[k] = number(C0[k]);
    }
    in.twoAcids = NoAcid[1]->isChecked();
    in.pKaCountA = pKaCountA();
    in.pKaCountB = pKaCountB();
    in.pkaA = {pka[0]->value(), pka[1]->value(), pka[2]->value()};
    in.pkaB = {pka[3]->value(), pka[4]->value(), pka[5]->value()};
    return in;
}

void BuffTutor::Calculate_Click()
{
    runWithHandler(m_tags.calculate, [this] {
        // Enter may start the calculation before an entry's validator ran.
        validateAll();
        const tutorcalc::BufferInput in = bufferInput();
        tutorcalc::BufferResult result;
        runWithHandler(QStringLiteral("-(BU8)"), [&] { result = tutorcalc::calculateBuffer(in); });
        // Stored before CalcLogDia, which takes this pH as an argument.
        ResultpH = result.pH;
        runWithHandler(QStringLiteral("-(BU10)"), [&] { LogCLines = tutorcalc::CalcLogDia(in, ResultpH, LogCLines); });
        PlotLogDia();
        pH->setText(QString::fromStdString(tutorcalc::pHCaption(result)));
        pH->adjustSize();
        pH->show();
        focusAfterCalculation();
    });
}

// Reads the entries again instead of receiving Calculate_Click's input, so LogCLines must already
// have been calculated from the same entries.
void BuffTutor::PlotLogDia()
{
    runWithHandler(QStringLiteral("-(BU11)"), [this] { tutors::applyDiagram(*pHChart, tutorcalc::bufferDiagram(bufferInput(), LogCLines)); });
}
