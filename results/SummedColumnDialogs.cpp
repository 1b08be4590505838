/*
 * Lets the user collect species in a list and hands their matrix rows to the results window as one
 * summed column. A shared base class builds the controls from a table of twip places and refills
 * the species combo whenever the dialog is shown or activated. A pick toggles a list entry, which
 * carries its matrix row as user data. OK sends the rows, the heading and a content code to the
 * results window's current column; a refusal there keeps the dialog open with its picks. The
 * results window must therefore be open, with a component chosen, by the time OK is pressed.
 */
#include "results/SummedColumnDialogs.h"

#include "core/ErrorHandling.h"
#include "calc/InputAccess.h"
#include "matrix/MatrixRowData.h"
#include "core/Shared.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ColumnCalc.h"
#include "results/ErrorMessages.h"
#include "results/UserCalcRes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>

namespace {

using platform::twipsToPixelsX;
using platform::twipsToPixelsY;

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QString noComponentMessage()
{
    return QStringLiteral("Please choose a component in the results window before defining a summed column.");
}

// Defines the summed column in the results window's current column; false when the
// results window cannot take it (closed, or no component chosen), after telling the user.
bool defineInResults(int content, const std::vector<int>& rows, const QString& heading, bool inclSolids)
{
    // The dialog does not depend on the results window while species are picked, so that window
    // may be gone by now.
    if (!isLoaded<UserCalcRes>()) {
        platform::msgBox(QStringLiteral("The results window is closed. Please calculate again to define a column."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return false;
    }
    UserCalcRes& w = win<UserCalcRes>();
    // The target column is read at this moment, so a column change made while the dialog stood
    // open decides where the sum goes.
    if (!w.defineSummedColumn(w.currentColumn(), content, rows, heading, inclSolids)) {
        platform::msgBox(noComponentMessage(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace

SumOfSpeciesDialog::SumOfSpeciesDialog(const QString& name, const QString& caption, const Layout& l,
                                       const char* tagPrefix)
    : ChildWindow(name, caption), m_tagPrefix(QString::fromLatin1(tagPrefix))
{
    const QString prefix = QString::fromLatin1(l.prefix);
    // The places are in twips for the classic small sans-serif face.
    QFont face(gridFontFamily());
    face.setPointSizeF(8.25);
    setFont(face);
    Frame2 = new QGroupBox(QString::fromLatin1(l.frameTitle), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, l.frameLeft, l.frameTop, l.frameWidth, l.frameHeight);
    Label6 = new QLabel(QStringLiteral("Choose Species:"), Frame2);
    Label6->setObjectName(QStringLiteral("Label6"));
    place(Label6, 120, 300, 1755, 195);
    ComboSpec = new QComboBox(Frame2);
    ComboSpec->setObjectName(QStringLiteral("Combo") + prefix + QStringLiteral("Spec"));
    ComboSpec->addItem(QStringLiteral("None"));
    place(ComboSpec, 120, 540, 1755, 315);
    // Qt emits activated for the user's picks only. Code that sets the index has to call the
    // handler itself, as pickSpecies does.
    connect(ComboSpec, &QComboBox::activated, this, [this](int) { ComboSpec_Click(); });
    Label5 = new QLabel(QStringLiteral("Species to be Summarized:"), Frame2);
    Label5->setObjectName(QStringLiteral("Label5"));
    // To the frame's inside edge, whatever the list's width: the caption is a little wider than
    // the narrower list.
    place(Label5, 1980, 300, l.frameWidth - 1980 - 90, 195);
    SpecList = new QListWidget(Frame2);
    SpecList->setObjectName(prefix + QStringLiteral("List"));
    place(SpecList, 1980, l.listTop, l.listWidth, 2010);
    auto* none = new QListWidgetItem(QStringLiteral("None"), SpecList);
    // Row 0 stands for no matrix row, matching the position of "None" in the combo.
    none->setData(Qt::UserRole, 0);

    Label1 = new QLabel(QStringLiteral("Column Heading:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 4320, l.headingLabelTop, 1800, 195);
    Heading = new QLineEdit(this);
    Heading->setObjectName(prefix + QStringLiteral("Heading"));
    place(Heading, 4320, l.headingLabelTop + 300, 1800, 315);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmd") + prefix + QStringLiteral("OK"));
    cmdOK->setDefault(true);
    place(cmdOK, l.buttonLeft, l.okTop, 1800, 330);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmd") + prefix + QStringLiteral("Cancel"));
    place(cmdCancel, l.buttonLeft, l.cancelTop, 1800, 330);

    setFixedSizeTwips(l.width, l.height);
}

void SumOfSpeciesDialog::Form_Load()
{
    QMdiSubWindow* f = frame();
    if (!f)
        return;
    f->move(twipsToPixelsX(45), twipsToPixelsY(330));
    // Coming back to the dialog shows the matrix as it is then.
    if (QMdiArea* area = windows::mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
            // The signal also arrives for other subwindows, and with null when none is active;
            // neither should refill this combo.
            if (active && active == frame() && isVisible())
                Form_Activate();
        });
}

QString SumOfSpeciesDialog::tag(int n) const
{
    // With the prefix "SuF", tag(4) gives "-(SuF4)", the label under which runWithHandler runs
    // that method.
    return QStringLiteral("-(%1%2)").arg(m_tagPrefix).arg(n);
}

void SumOfSpeciesDialog::showEvent(QShowEvent* e)
{
    ChildWindow::showEvent(e);
    Form_Activate();
}

void SumOfSpeciesDialog::Form_Activate()
{
    runWithHandler(tag(4), [this] {
        // The recount comes before n is taken from NoSpecies and NoSolids, so that the combo
        // follows rows added or removed since the last showing.
        CountMxRows();
        const auto names = matrixRows().texts(inputControl<platform::FlexGrid>("Chem_MX_Grid"));
        const int n = NoSpecies + NoSolids;
        const QSignalBlocker quiet(ComboSpec);
        // Entries are reused in place and only the surplus goes. With n = 5 and 8 entries, two are
        // removed and six stay: "None" and five names.
        while (ComboSpec->count() > n + 1)
            ComboSpec->removeItem(ComboSpec->count() - 1);
        ComboSpec->setItemText(0, QStringLiteral("None"));
        for (int r = 1; r <= n; ++r) {
            // The name of matrix row r stands in grid row r + 1. Combo position r is thus the
            // matrix row itself, which ComboSpec_Click stores.
            const QString name = names(r + 1, 1);
            if (r < ComboSpec->count())
                ComboSpec->setItemText(r, name);
            else
                ComboSpec->addItem(name);
        }
        // Only the combo goes back to "None"; the species already in SpecList stay chosen.
        ComboSpec->setCurrentIndex(0);
    });
}

void SumOfSpeciesDialog::pickSpecies(int index)
{
    {
        const QSignalBlocker quiet(ComboSpec);
        ComboSpec->setCurrentIndex(index);
    }
    ComboSpec_Click();
}

void SumOfSpeciesDialog::ComboSpec_Click()
{
    runWithHandler(tag(3), [this] {
        const QString text = ComboSpec->currentText();
        const int index = ComboSpec->currentIndex();
        if (index < 0)
            return;
        // The "None" entry is a placeholder and gives way to the pick. Picking "None" again
        // removes it here and adds it anew below.
        if (SpecList->count() > 0 && SpecList->item(0)->text() == QLatin1String("None"))
            delete SpecList->takeItem(0);
        // Entries are matched by name, not by row, so matrix rows with the same name share one
        // place in the list.
        for (int k = 0; k < SpecList->count(); ++k) {
            if (SpecList->item(k)->text() == text) {
                // takeItem hands the item over to the caller, so it has to be deleted here.
                delete SpecList->takeItem(k);
                return;
            }
        }
        if (text == QLatin1String("None"))
            SpecList->clear();
        // Constructing the item with the list as parent appends it and gives the list ownership,
        // so pick order is kept.
        auto* item = new QListWidgetItem(text, SpecList);
        item->setData(Qt::UserRole, index);
    });
}

std::vector<int> SumOfSpeciesDialog::chosenRows() const
{
    std::vector<int> rows;
    // A list holding only "None" yields the single row 0, so the OK handlers ask hasChoice first.
    for (int k = 0; k < SpecList->count(); ++k)
        rows.push_back(SpecList->item(k)->data(Qt::UserRole).toInt());
    return rows;
}

bool SumOfSpeciesDialog::hasChoice() const
{
    const int n = SpecList->count();
    // Both forms of no choice occur: "None" alone at the start, and an empty list once the last
    // species has been picked out again.
    return n > 0 && !(n == 1 && SpecList->item(0)->text() == QLatin1String("None"));
}

// ---------------------------------------------------------------------------------------

SumOfSpeciesFi::SumOfSpeciesFi()
    : SumOfSpeciesDialog(QStringLiteral("SumOfSpeciesFi"), QStringLiteral("Distribution of Summarized Species"),
                         {"SFi", "Choose Species to Calculate Sum Distrtibution for", 6255, 3120, 120, 240, 4095,
                          2745, 540, 1995, 300, 2220, 2660, 4350},
                         "SuF")
{
    CheckSolidFi = new QCheckBox(QStringLiteral("Include Solids"), this);
    CheckSolidFi->setObjectName(QStringLiteral("CheckSolidFi"));
    place(CheckSolidFi, 4380, 1620, 1740, 255);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdSFiOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdSFiCancel_Click(); });
}

void SumOfSpeciesFi::cmdSFiOK_Click()
{
    runWithHandler(tag(2), [this] {
        // Without a choice nothing is defined and the dialog just closes. The test order matters,
        // since defineInResults would otherwise receive row 0 or no rows.
        if (hasChoice()
            && !defineInResults(rescalc::ContSumFi, chosenRows(), SFiHeading->text(), CheckSolidFi->isChecked()))
            return;
        hide();
        unload<SumOfSpeciesFi>();
    });
}

void SumOfSpeciesFi::cmdSFiCancel_Click()
{
    runWithHandler(tag(1), [this] { hide(); });
}

SumofSpeciesConc::SumofSpeciesConc()
    : SumOfSpeciesDialog(QStringLiteral("SumofSpeciesConc"), QStringLiteral("Concentration of Summarized Species"),
                         {"SConc", "Choose Species to Calculate Sum Concentration for", 6210, 2745, 135, 30, 4095,
                          2610, 525, 2025, 120, 2310, 1860, 4305},
                         "SuC")
{
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdSConcOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdSConcCancel_Click(); });
}

void SumofSpeciesConc::cmdSConcOK_Click()
{
    runWithHandler(tag(2), [this] {
        // This dialog has no box for solids, so the flag is fixed at false.
        if (hasChoice() && !defineInResults(rescalc::ContSumConc, chosenRows(), SConcHeading->text(), false))
            return;
        hide();
        unload<SumofSpeciesConc>();
    });
}

void SumofSpeciesConc::cmdSConcCancel_Click()
{
    runWithHandler(tag(1), [this] {
        hide();
        unload<SumofSpeciesConc>();
    });
}
