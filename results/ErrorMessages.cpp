/*
 * Builds a fixed-size window of five explanatory labels with an OK button that hides it, and finds
 * the font family for the grids. The window takes its own face from the same search, so
 * constructing it can already bring up the missing-font message. One flag shared by the searches
 * limits that message to a single showing.
 */
#include "results/ErrorMessages.h"

#include "core/ErrorHandling.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// Measures are in twips, 1440 to the inch, and become pixels only when the labels are placed.
struct LabelPlace {
    const char* text;
    int top, width, height;
};

// Each label wraps its text at its width. Err.3 has two causes (calc/SolverBridge.h): the
// second follows the first's words and still fits the label's four lines.
const LabelPlace labelPlaces[5] = {
    {"Err.1: The composition given on this row is numerically unstable", 180, 4215, 735},
    {"Err.2: The Equilibrium composition has not been obtained. 250 different phase combinations have been "
     "considered.",
     1080, 4215, 795},
    {"Err.3: The Equilibrium composition has not been obtained. All possible phase combinations have been "
     "considered. Or a solid whose components are all held at fixed activities is supersaturated at those "
     "activities.",
     2040, 4215, 795},
    {"#DIV/0!: Division by zero.", 3000, 4215, 435},
    {"NaN: The internal representation for the values NAN (Not A Number) depend on the numeric coprocessor "
     "installed in your computer.",
     3600, 4335, 735},
};

// Set once and never reset, so later failed searches return empty without a message.
bool arialMessageShown = false;

} // namespace

ErrorMessages::ErrorMessages() : ChildWindow(QStringLiteral("ErrorMessages"), QStringLiteral("Error Messages"))
{
    using platform::twipsToPixelsX;
    using platform::twipsToPixelsY;
    // The places are in twips for the classic small sans-serif face.
    QFont face(gridFontFamily());
    // 8.25 points are 11 pixels at 96 dpi (8.25 x 96 / 72).
    face.setPointSizeF(8.25);
    setFont(face);
    for (int i = 0; i < 5; ++i) {
        const LabelPlace& l = labelPlaces[i];
        // The window is the parent and deletes the label; the Label array only points to it.
        QLabel* label = new QLabel(QString::fromLatin1(l.text), this);
        // Object names count from 1 while the array counts from 0: Label[0] is named "Label1".
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(twipsToPixelsX(120), twipsToPixelsY(l.top), twipsToPixelsX(l.width),
                           twipsToPixelsY(l.height));
        Label[size_t(i)] = label;
    }
    cmdErrOK = new QPushButton(QStringLiteral("OK"), this);
    cmdErrOK->setObjectName(QStringLiteral("cmdErrOK"));
    cmdErrOK->setDefault(true);
    cmdErrOK->setGeometry(twipsToPixelsX(3120), twipsToPixelsY(4560), twipsToPixelsX(1455), twipsToPixelsY(315));
    connect(cmdErrOK, &QPushButton::clicked, this, [this] { cmdErrOK_Click(); });
    // Leaves room for the button, which ends at 3120 + 1455 = 4575 across and 4560 + 315 = 4875
    // down.
    setFixedSizeTwips(4665, 5040);
}

void ErrorMessages::Form_Load()
{
    if (QMdiSubWindow* f = frame())
        f->move(platform::twipsToPixelsX(45), platform::twipsToPixelsY(330));
}

void ErrorMessages::cmdErrOK_Click()
{
    runWithHandler(QStringLiteral("-(Er1)"), [this] { hide(); });
}

std::optional<int> FindArialFont(const QStringList& fonts)
{
    // The whole list is searched for the first face before the second is tried, so the order of
    // the fonts does not matter: for "Liberation Sans", "Arial" the result is 1.
    for (const char* face : {"Arial", "Liberation Sans"}) {
        const int i = int(fonts.indexOf(QString::fromLatin1(face)));
        if (i >= 0)
            return i;
    }
    if (!arialMessageShown) {
        // Set before the box opens, so that a search made while it is up cannot open a second one.
        arialMessageShown = true;
        platform::msgBox(
            QStringLiteral("Your Computer does not support the truetype font Arial. Please install the Arial font."),
            platform::MsgButtons::Ok);
    }
    return std::nullopt;
}

std::optional<int> FindArialFont()
{
    return FindArialFont(QFontDatabase::families());
}

QString gridFontFamily()
{
    // The search and the lookup below use this one list, because the position found is valid only
    // for the list it was found in.
    const QStringList fonts = QFontDatabase::families();
    const std::optional<int> i = FindArialFont(fonts);
    return i ? fonts[*i] : QApplication::font().family();
}
