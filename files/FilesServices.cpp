#include "files/FilesServices.h"

#include "core/ErrorHandling.h"
#include "files/PrintGrids.h"
#include "platform/Printer.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTextEdit>

namespace {

void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
                   platform::twipsToPixelsY(height));
}

} // namespace

AboutChemicalMx::AboutChemicalMx()
    : ChildWindow(QStringLiteral("AboutChemicalMx"), QStringLiteral("Information about Chemical Matrix"))
{
    setFixedSizeTwips(4680, 3195);
    TextBoxAboutChMx = new QTextEdit(this);
    TextBoxAboutChMx->setObjectName(QStringLiteral("TextBoxAboutChMx"));
    TextBoxAboutChMx->setAcceptRichText(false);
    TextBoxAboutChMx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextBoxAboutChMx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeTwips(TextBoxAboutChMx, 120, 120, 4395, 2475);
    AboutChMxCancel = new QPushButton(QStringLiteral("Canc&el"), this);
    AboutChMxCancel->setObjectName(QStringLiteral("AboutChMxCancel"));
    placeTwips(AboutChMxCancel, 1260, 2760, 1575, 315);
    AboutChMxOK = new QPushButton(QStringLiteral("&OK"), this);
    AboutChMxOK->setObjectName(QStringLiteral("AboutChMxOK"));
    placeTwips(AboutChMxOK, 2940, 2760, 1575, 315);
    // Neither button is the default: Enter in the box starts a new line.
    for (QPushButton* b : {AboutChMxCancel, AboutChMxOK}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QObject::connect(AboutChMxOK, &QPushButton::clicked, this, [this] { AboutChMxOK_Click(); });
    QObject::connect(AboutChMxCancel, &QPushButton::clicked, this, [this] { AboutChMxCancel_Click(); });

    // Typing beyond the limit is refused: the text returns to its last accepted state.
    QObject::connect(TextBoxAboutChMx, &QTextEdit::textChanged, this, [this] {
        const QString text = TextBoxAboutChMx->toPlainText();
        if (storedLength(text) <= MaxTextLength) {
            m_accepted = text;
            return;
        }
        const QSignalBlocker quiet(TextBoxAboutChMx);
        const int cursor = std::max(0, TextBoxAboutChMx->textCursor().position() - int(text.size() - m_accepted.size()));
        TextBoxAboutChMx->setPlainText(m_accepted);
        QTextCursor c = TextBoxAboutChMx->textCursor();
        c.setPosition(std::min<int>(cursor, int(m_accepted.size())));
        TextBoxAboutChMx->setTextCursor(c);
    });
}

int AboutChemicalMx::storedLength(const QString& text)
{
    return int(text.size() + text.count(QLatin1Char('\n')));
}

void AboutChemicalMx::Form_Load()
{
    runWithHandler(QStringLiteral("-(Ab4)"), [&] {
        // Left through its two buttons only: no close, minimise or maximise box.
        setFrameButtons({});
        if (QMdiSubWindow* f = frame()) {
            if (QMdiArea* area = f->mdiArea())
                QObject::connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
                    if (active && active == frame())
                        Form_Activate();
                });
        }
        hide();
    });
}

void AboutChemicalMx::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    Form_Activate();
}

void AboutChemicalMx::Form_Activate()
{
    runWithHandler(QStringLiteral("-(Ab3)"), [&] { OldTextAboutChMx = TextBoxAboutChMx->toPlainText(); });
}

void AboutChemicalMx::AboutChMxOK_Click()
{
    runWithHandler(QStringLiteral("-(Ab2)"), [&] { hide(); });
}

void AboutChemicalMx::AboutChMxCancel_Click()
{
    runWithHandler(QStringLiteral("-(Ab1)"), [&] {
        hide();
        TextBoxAboutChMx->setPlainText(OldTextAboutChMx);
    });
}

PrintOptimsationResults::PrintOptimsationResults()
    : ChildWindow(QStringLiteral("PrintOptimsationResults"), QStringLiteral("Print Optimisation"))
{
    setFixedSizeTwips(2715, 2235);
    Label1 = new QLabel(QStringLiteral("Chose optimisation results to print"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Up to the window's edge: the substitute face draws the caption a little wider.
    placeTwips(Label1, 180, 90, 2535, 330);
    static const char* const captions[] = {"Model parameter", "DX values", "DX graph"};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* box = new QCheckBox(QString::fromLatin1(captions[i]), this);
        box->setObjectName(QStringLiteral("Check_%1").arg(i));
        box->setChecked(true);
        // One 405-twip row each: the designed 465 would lay each box over the next.
        placeTwips(box, 357, 405 + 405 * i, 2000, 405);
        Check[std::size_t(i)] = box;
    }
    PrintOptOK = new QPushButton(QStringLiteral("Print"), this);
    PrintOptOK->setObjectName(QStringLiteral("PrintOptOK"));
    PrintOptOK->setDefault(true);
    placeTwips(PrintOptOK, 360, 1755, 1995, 420);
    QObject::connect(PrintOptOK, &QPushButton::clicked, this, [this] { PrintOptOK_Click(); });
}

void PrintOptimsationResults::PrintOptOK_Click()
{
    // A ticked item that is not printed ends the printout: its failure is told once, and a
    // cancelled dialog asks nothing more.
    const bool goOn = (!Check[0]->isChecked() || PrintOptResultGrid()) && (!Check[1]->isChecked() || PrintOptDXResultGrid());
    if (goOn && Check[2]->isChecked() && optimisationPrintSources().printChart) {
        // A chart that cannot be printed says why (a cancelled dialog says nothing); the
        // window stays usable.
        QString failure;
        if (!optimisationPrintSources().printChart(platform::printer(), &failure))
            platform::tellNotPrinted(platform::printer(), QStringLiteral("DX graph"), failure);
    }
    hide();
}
