#include "optimisation/OptInfo.h"

#include "core/MenuService.h"
#include "platform/Twips.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

using platform::twipsToPixelsX;
using platform::twipsToPixelsY;

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

struct CodeText {
    int index;
    bool general; // in "General code information"
    int top, width, height;
    const char* text;
};

// Top to bottom in each frame; places in twips, relative to the frame.
constexpr CodeText codeTexts[14] = {
    {9, true, 240, 2475, 195, "-1: Please check your input."},
    {10, true, 525, 5070, 585,
     "1, 2 and 4: One of the convergence criteria could not be satisfied. Please try a different starting point "
     "and/or decrease the requested accuracy."},
    {11, true, 1170, 4845, 585,
     "3: The computation has terminated normally and the result is usually reliable. However, it is always a good "
     "idea to verify the result using a different starting point."},
    {12, true, 1860, 4860, 390,
     "5: The computation did not terminate. Please try a different starting point and/or decrease the requested "
     "accuracy."},
    {13, true, 2340, 5070, 390, "6, 7 and 8: The requested accuracy could not be obtained. Please decrease it and try again."},
    {0, false, 240, 1305, 195, "-1: Input data error"},
    {1, false, 525, 3810, 390, "1: The relative difference between two subsequent sum of squares is less than EpsF "},
    {2, false, 990, 3555, 390, "2: The relative difference between two subsequent solutions is less than EpsX"},
    {3, false, 1470, 2175, 195, "3: 1 and 2 are both valid"},
    {4, false, 1740, 4950, 390,
     "4: Cosinus for the angle between the vector of function values and all columns in the calculated Jacobian is "
     "less than EpsG"},
    {5, false, 2220, 3600, 195, "5: Number of iterations exceeds MaxIts"},
    {6, false, 2505, 3870, 390, "6: The relative difference between two subsequent sum of squares is greater than EpsF"},
    {7, false, 2970, 3960, 390, "7: The relative difference between two subsequent solutions is greater than EpsX"},
    {8, false, 3450, 5070, 390,
     "8: Cosinus for the angle between the vector of function values and all columns in the calculated Jacobian is "
     "greater than EpsG"},
};

// The preferences' third tab, "Optimisation options".
constexpr int OptimisationOptionsTab = 2;

} // namespace

OptInfo::OptInfo() : ChildWindow(QStringLiteral("OptInfo"), QStringLiteral("Optimisation information"))
{
    // The places are in twips for the classic small sans-serif face.
    QFont face = font();
    face.setPointSizeF(8.25);
    setFont(face);
    Frame2 = new QGroupBox(QStringLiteral("General code information"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    placeTwips(Frame2, 90, 90, 5265, 2895);
    Frame1 = new QGroupBox(QStringLiteral("Detailed code information"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 90, 3000, 5265, 3975);
    // The first line of a frame starts inside its box, below the title and the box's top line
    // (which this style draws where it starts the frame's contents): each frame's texts move
    // down together as far as that reaches below their designed first top.
    const auto drop = [](const QGroupBox* frame) {
        const int line = frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame);
        return std::max(0, frame->contentsRect().top() + line - twipsToPixelsY(240));
    };
    const int drops[2] = {drop(Frame1), drop(Frame2)};
    for (const CodeText& c : codeTexts) {
        QLabel* label = new QLabel(QString::fromLatin1(c.text), c.general ? Frame2 : Frame1);
        label->setObjectName(QStringLiteral("Label1_%1").arg(c.index));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Sized to its text: faces wider than the classic one get the frame's whole width
        // before they wrap, so that the fixed tops still clear the label above.
        placeTwips(label, 150, c.top, std::max(c.width, 5070), c.height);
        label->move(label->x(), label->y() + drops[c.general ? 1 : 0]);
        label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
        Label1[std::size_t(c.index)] = label;
    }
    OptimOption = new QPushButton(QStringLiteral("Optimisation options"), this);
    OptimOption->setObjectName(QStringLiteral("OptimOption"));
    placeTwips(OptimOption, 2835, 7110, 2490, 375);
    connect(OptimOption, &QPushButton::clicked, this, [this] { OptimOption_Click(); });
    setFixedSizeTwips(5490, 7605);
}

void OptInfo::Form_Load()
{
    if (QMdiSubWindow* f = frame())
        f->move(twipsToPixelsX(45), twipsToPixelsY(435));
}

void OptInfo::OptimOption_Click() { showPreferencesTab(OptimisationOptionsTab); }
