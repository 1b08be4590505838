// Tab 1 of the input window: how every component's total or activity, and every
// surface's solid phase, varies over the points, and the predominance-diagram options
// that the kinds allow. VarOption is the one record of the kinds that the checks, the
// solver input, the files and the printout read: a click on any kind's button, a
// component's or a surface's, reads every button into it at once.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "conditions/ConditionsLook.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/OptionButton.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

using platform::FlexGrid;

namespace {

// It is both entry 0 of ComboDom and the text that ComboDom_Click compares with to tell whether a
// component is chosen, so the list and the test must share this one string.
const QString kNoDiagram = QStringLiteral("No diagram");

// Tops of the four component frames in view, and of the one surface frame.
constexpr int kCompFrameTop = 1461;
// A frame is 600 twips high, so 120 twips stay free between two of them. The fourth starts at 1461
// + 3 * 720 = 3621 and ends at 4221, inside Frame1, which ends at 1290 + 3030 = 4320.
constexpr int kCompFrameStep = 720;
constexpr int kSurfFrameTop = 4600;

// The order is fixed: the tip at index i describes kind code i + 1, which Nivå10 stores and
// CompClick tests. Index 5, for example, is code 6, one of the stepped kinds, and indices 6 and 10
// are the dependent codes 7 and 11.
const char* const kCompTips[11] = {"Tc-Irregularly",
                                   "Tc-Constant",
                                   "Tc-Constant steps",
                                   "Tc-Varied volume additions",
                                   "Tc-Constant volume additions",
                                   "log Tc-Constant steps",
                                   "log Tc-dependent variable",
                                   "log a-Irregularly",
                                   "log a-Constant",
                                   "log a-Constant steps",
                                   "log a-dependent variable"};
// Index l here stands for code 20 + l, so surface codes run from 20 to 23 and cannot be mixed up
// with the component codes 1 to 11.
const char* const kSurfTips[4] = {"Solid phase conc.-Constant", "Solid phase conc.-Constant steps",
                                  "Solid phase conc.-Constant volume additions", "Solid phase conc.-Irregularly"};

// Places a control inside a frame (positions relative to the frame, in twips).
void placeIn(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
                   platform::twipsToPixelsY(height));
}

// An option button with its caption standing to the left of the button.
QRadioButton* newKindButton(QWidget* frame, const QString& name, const QString& caption, const char* tip)
{
    auto* b = new platform::OptionButton(caption, frame);
    b->setObjectName(name);
    // The right-to-left layout is what moves the round indicator to the right of its caption.
    b->setLayoutDirection(Qt::RightToLeft);
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QCheckBox* newCheck(QWidget* frame, const char* name, const QString& caption, int left, int top, int width)
{
    auto* c = new QCheckBox(caption, frame);
    c->setObjectName(QString::fromLatin1(name));
    placeIn(c, left, top, width, 255);
    // Each check starts disabled; ComboDom_Click enables the checks when a component is chosen for
    // the diagram.
    c->setEnabled(false);
    return c;
}

QLabel* newLabel(QWidget* parent, const QString& caption, int left, int top, int width, int height = 255)
{
    auto* l = new QLabel(caption, parent);
    // The default height of 255 holds a single line, so only a label given more height may wrap.
    l->setWordWrap(height > 255);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeIn(l, left, top, width, height);
    return l;
}

} // namespace

// Builds the page's controls. Initial choices are made before the matching signals are connected,
// because one click makes Nivå10 read all 15 component rows and all 5 surface rows of buttons, and
// these do not exist until both loops are through.
void Input_Data::buildVariationTab()
{
    QWidget* page = InputTab->widget(1);
    page->setFont(conditions::tabFont());

    ChoseLabel = new QLabel(QStringLiteral("Chose Alternative for Each Component:"), page);
    ChoseLabel->setObjectName(QStringLiteral("ChoseLabel"));
    placeTwips(ChoseLabel, 240, 1080, 4200, 195); // between the tab strip and Frame1

    // An area of kind frames with its scroll bar at the right edge.
    auto scrolledArea = [&](const char* name, const char* barName, int top, int width, int height,
                            QScrollBar*& bar) {
        auto* area = new QGroupBox(page);
        area->setObjectName(QString::fromLatin1(name));
        placeTwips(area, 120, top, width, height);
        bar = new QScrollBar(Qt::Vertical, area);
        bar->setObjectName(QString::fromLatin1(barName));
        placeIn(bar, width - 285 - 30, 40, 285, height - 80);
        // With the range 0 to 0 the bar cannot move; VarComp sets the real maximum once the number
        // of components and surfaces is known.
        bar->setRange(0, 0);
        bar->setPageStep(1);
        bar->hide();
        // Qt passes a parent's disabled state on to its children, so this disables the scroll bar
        // too.
        area->setEnabled(false);
        return area;
    };
    // A frame of option buttons, one per kind, with the codes as captions.
    auto kindFrame = [&](const QString& caption, const QString& name, int top, int width, int count, int spacing,
                         int firstCode, const char* const* tips, const QString& buttonName, QRadioButton** store) {
        auto* f = new QGroupBox(caption, page);
        f->setObjectName(name);
        placeTwips(f, 240, top, width, 600);
        // The group makes the buttons exclusive, so one choice at most is on in a frame, and it is
        // owned by the frame.
        auto* group = new QButtonGroup(f);
        for (int i = 0; i < count; ++i) {
            // The caller leaves one %1 open in buttonName for the index. For component 3 the
            // pattern becomes "Comp3_%1" and its button 4 "Comp3_4", with the caption 1 + 4 = 5,
            // the code that is stored.
            QRadioButton* b = newKindButton(f, buttonName.arg(i), QString::number(firstCode + i), tips[i]);
            // Edge to edge in pixels, so that rounding neither overlaps nor narrows neighbours.
            const int left = platform::twipsToPixelsX(45 + spacing * i);
            // The right edge is computed by the same expression as the next button's left edge, so
            // both round alike. Eleven buttons end at 45 + 11 * 492 = 5457 twips, within the
            // frame's 5730.
            const int right = platform::twipsToPixelsX(45 + spacing * (i + 1));
            b->setGeometry(left, platform::twipsToPixelsY(250), right - left, platform::twipsToPixelsY(300));
            group->addButton(b, i);
            store[i] = b;
        }
        f->setEnabled(false);
        return f;
    };

    Frame1 = scrolledArea("Frame1", "CompVScroll", 1290, 6270, 3030, CompVScroll);
    QObject::connect(CompVScroll, &QScrollBar::valueChanged, this, [this] { CompVScroll_Change(); });
    for (int n = 0; n < 15; ++n) {
        // The frames start in four slots, n % 4, so components 1, 5, 9 and 13 share the first.
        // This is right only for the first four; CompVScroll_Change moves the others into place
        // before it shows them.
        Frame2[n] = kindFrame(QStringLiteral("Component %1").arg(n + 1), QStringLiteral("Frame2_%1").arg(n),
                              kCompFrameTop + kCompFrameStep * (n % 4), 5730, 11, 492, 1, kCompTips,
                              QStringLiteral("Comp%1_%2").arg(n + 1).arg(QLatin1String("%1")), Comp[n].data());
        // Every component starts as code 2, constant. No signal is connected yet, so this does not
        // reach Comp_Click.
        Comp[n][1]->setChecked(true);
        for (int i = 0; i < 11; ++i)
            QObject::connect(Comp[n][i], &QRadioButton::toggled, this, [this, n, i](bool on) {
                // A change of kind toggles two buttons, the old one off and the new one on. Acting
                // on the second alone reads the kinds once, when the new choice already stands. A
                // setChecked from code arrives here as well.
                if (on)
                    Comp_Click(n + 1, i);
            });
        Frame2[n]->setVisible(n < 3);
    }

    Frame3 = scrolledArea("Frame3", "SurfVScroll", 4380, 3360, 915, SurfVScroll);
    QObject::connect(SurfVScroll, &QScrollBar::valueChanged, this, [this] { SurfVScroll_Change(); });
    Frame3->hide();
    for (int t = 0; t < 5; ++t) {
        // All five surface frames lie at the same place, so no more than one may be visible at a
        // time.
        SFrame1[t] = kindFrame(QStringLiteral("Surface%1").arg(t + 1), QStringLiteral("SFrame1_%1").arg(t),
                               kSurfFrameTop, 2760, 4, 640, 20, kSurfTips,
                               QStringLiteral("Surf%1_%2").arg(t + 1).arg(QLatin1String("%1")), Surf[t].data());
        Surf[t][0]->setChecked(true);
        for (int l = 0; l < 4; ++l)
            QObject::connect(Surf[t][l], &QRadioButton::toggled, this, [this, t, l](bool on) {
                if (on)
                    Surf_Click(t + 1, l);
            });
        SFrame1[t]->hide();
    }

    // The predominance-diagram options.
    Frame6 = new QGroupBox(page);
    Frame6->setObjectName(QStringLiteral("Frame6"));
    placeTwips(Frame6, 6510, 1290, 2655, 3030);
    newLabel(Frame6, QStringLiteral("For component:"), 120, 310, 1150);
    ComboDom = new QComboBox(Frame6);
    ComboDom->setObjectName(QStringLiteral("ComboDom"));
    ComboDom->setEditable(true);
    // A typed text is not added to the list; ComboDom_TextEntered decides whether it names an
    // entry.
    ComboDom->setInsertPolicy(QComboBox::NoInsert);
    placeIn(ComboDom, 1320, 240, 1215, 315);
    ComboDom->addItem(kNoDiagram);
    ComboDom->setEnabled(false);
    // Qt emits activated for a user's choice only, not for setCurrentIndex, so code that changes
    // the entry itself has to call ComboDom_Click or set the checks on its own.
    QObject::connect(ComboDom, &QComboBox::activated, this, [this] { ComboDom_Click(); });
    QObject::connect(ComboDom->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboDom_TextEntered(); });
    InklSolids = newCheck(Frame6, "InklSolids", QStringLiteral("Inc&l. solids of component"), 120, 600, 2450);
    InklAllSolids = newCheck(Frame6, "InklAllSolids", QStringLiteral("Incl. all &solids"), 120, 960, 2450);
    DomPQR = newCheck(Frame6, "DomPQR", QStringLiteral("Correct for form&ula units"), 120, 1320, 2450);
    newLabel(Frame6, QStringLiteral("Plot with negative sign on:"), 120, 1660, 900, 620);
    newLabel(Frame6, QStringLiteral("X-axis"), 1080, 1680, 700, 225);
    newLabel(Frame6, QStringLiteral("Y-axis"), 1800, 1680, 700, 225);
    DomXtecken = newCheck(Frame6, "DomXtecken", QStringLiteral("&+/-"), 1080, 1920, 700);
    DomYtecken = newCheck(Frame6, "DomYtecken", QStringLiteral("+/&-"), 1800, 1920, 700);
    const QString emfTip = QStringLiteral("EMF = pe*RTln(10)/F");
    QLabel* emf = newLabel(Frame6, QStringLiteral("E(H) (mV) instead of pe on:"), 120, 2280, 900, 640);
    emf->setToolTip(emfTip);
    DomXEMF = newCheck(Frame6, "DomXEMF", QString(), 1080, 2400, 400);
    DomYEMF = newCheck(Frame6, "DomYEMF", QString(), 1800, 2400, 400);
    DomXEMF->setToolTip(emfTip);
    DomYEMF->setToolTip(emfTip);
    // toggled fires for changes made by code too, so these handlers set each other off; each ends
    // because a check already in the wanted state emits nothing.
    QObject::connect(InklSolids, &QCheckBox::toggled, this, [this] { InklSolids_Click(); });
    QObject::connect(DomXEMF, &QCheckBox::toggled, this, [this] { DomXEMF_Click(); });
    QObject::connect(DomYEMF, &QCheckBox::toggled, this, [this] { DomYEMF_Click(); });
    QObject::connect(DomXtecken, &QCheckBox::toggled, this, [this] { DomXtecken_Click(); });
    QObject::connect(DomYtecken, &QCheckBox::toggled, this, [this] { DomYtecken_Click(); });

    Descriptions = new platform::RichTextBox(page);
    Descriptions->setObjectName(QStringLiteral("Descriptions"));
    placeTwips(Descriptions, 3600, 4440, 5565, 3600);

    Frame6->setEnabled(false);
    // The kind frames are children of the page and siblings of Frame1 and Frame3. They must lie
    // above those areas to be seen and clicked, and hiding or disabling an area does not affect
    // them.
    for (QGroupBox* f : Frame2)
        f->raise();
    for (QGroupBox* f : SFrame1)
        f->raise();
}

// ---------------------------------------------------------------------------
// Kinds

void Input_Data::Nivå10()
{
    // Turns the checked buttons into codes: component n gets i + 1 in VarOption(n), and surface t
    // gets 20 + l in VarOption(15 + t), so surfaces fill slots 15 to 19. A frame without a checked
    // button leaves its old code standing.
    runWithHandler(QStringLiteral("-(In19)"), [&] {
        for (int i = 0; i < 11; ++i)
            for (int n = 0; n < 15; ++n)
                if (Comp[n][i]->isChecked())
                    VarOption(n) = int16_t(i + 1);
        for (int l = 0; l < 4; ++l)
            for (int t = 0; t < 5; ++t)
                if (Surf[t][l]->isChecked())
                    VarOption(14 + t + 1) = int16_t(20 + l);
        const bool optimising = Optim_chk->isChecked();
        for (int n = 0; n < 15; ++n) {
            Comp[n][6]->setEnabled(!optimising);
            Comp[n][10]->setEnabled(!optimising);
        }
        // Setting a button here fires toggled, so through Comp_Click this procedure runs again
        // inside itself and stores code 2, provided GridUpdating is not TrueFlag. The nesting ends
        // because each pass leaves one dependent button fewer.
        if (!optimising)
            return;
        // A fitted problem has no predominance diagram: its dependent variables become constant.
        for (int n = 0; n < 15; ++n)
            if (Comp[n][6]->isChecked() || Comp[n][10]->isChecked())
                Comp[n][1]->setChecked(true);
    });
}

void Input_Data::Comp_Click(int component, int index)
{
    Q_UNUSED(component);
    Q_UNUSED(index);
    CompClick();
}

// A surface's kind is read at its click, as a component's is: the checks, the solver input and
// a save all read VarOption, and none of them may wait for a page to be shown (a surface made
// constant was calculated stepped by the next F9). Surfaces play no part in the diagram.
void Input_Data::Surf_Click(int surface, int index)
{
    Q_UNUSED(surface);
    Q_UNUSED(index);
    // While GridUpdating is TrueFlag a change of button is not read, and VarOption keeps its
    // codes.
    if (GridUpdating == TrueFlag)
        return;
    Nivå10();
}

// Reads the kinds, then decides whether a predominance diagram is possible: exactly one component
// stepped, exactly one dependent and all others constant. Codes 2, 6, 7 allow it; 3, 6, 7 do not,
// having two stepped components, nor do 1, 6, 7.
void Input_Data::CompClick()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In17)"), [&] {
        Nivå10();
        bool stepped = false, dependent = false;
        // Only the first NoComp components count, since the buttons of frames beyond them still
        // hold codes. With no components both flags stay false and the diagram is off.
        for (int e = NoComp - 1; e >= 0; --e) {
            const int code = VarOption(e);
            if (code == 2 || code == 9)
                continue;
            if ((code == 3 || code == 6 || code == 10) && !stepped) {
                stepped = true;
            } else if ((code == 7 || code == 11) && !dependent) {
                dependent = true;
            } else {
                // Reached by a second stepped or dependent component or by any other kind. Both
                // flags are cleared because they may already be set from components seen earlier.
                stepped = dependent = false;
                break;
            }
        }
        if (stepped && dependent) {
            ComboDom->setEnabled(true);
            ComboDom_Click();
            return;
        }
        ComboDom->setEnabled(false);
        if (ComboDom->count() > 0 && ComboDom->itemText(0) == kNoDiagram)
            ComboDom->setCurrentIndex(0);
        // The text is set on its own as well, so the field reads "No diagram" even when the list
        // is empty or its first entry is another.
        ComboDom->setEditText(kNoDiagram);
        for (QCheckBox* c : {InklSolids, InklAllSolids, DomPQR, DomXtecken, DomYtecken, DomXEMF, DomYEMF})
            c->setEnabled(false);
    });
}

// ---------------------------------------------------------------------------
// Frames for the current matrix

void Input_Data::VarComp()
{
    // Fits the frames, their titles and the diagram's component list to NoComp, NoSurf and the
    // matrix grid. The diagram choice survives by name, not by position, so it holds when
    // components change places.
    runWithHandler(QStringLiteral("-(In55)"), [&] {
        CompVScroll->hide();
        // Going back to 0 runs CompVScroll_Change, which puts the first four frames in their slots
        // but also shows them. It must therefore come before the loop that hides all frames.
        if (CompVScroll->value() != 0)
            CompVScroll->setValue(0);
        for (QGroupBox* f : Frame2)
            f->hide();
        if (NoComp >= 1 && NoComp <= 4) {
            for (int n = 0; n < NoComp; ++n)
                Frame2[n]->show();
        } else {
            for (int n = 0; n < 4; ++n)
                Frame2[n]->show();
            // The value is the index of the topmost frame in view. With 7 components the maximum
            // is 3, which shows components 4 to 7. NoComp 0 also comes this way, and the lower
            // bound keeps its maximum at 0.
            CompVScroll->setMaximum(std::max(0, NoComp - 4));
            CompVScroll->setValue(0);
            CompVScroll->show();
        }

        SurfVScroll->hide();
        Frame3->hide();
        for (QGroupBox* f : SFrame1)
            f->hide();
        if (NoSurf > 1) {
            // Shown directly, because setting a bar that already stands at 0 emits no valueChanged
            // and SurfVScroll_Change would not run.
            SFrame1[0]->show();
            Frame3->show();
            SurfVScroll->setMaximum(NoSurf - 1);
            SurfVScroll->setValue(0);
            SurfVScroll->show();
        } else if (NoSurf == 1) {
            Frame3->show();
            SFrame1[0]->show();
        }

        // Must be taken before the list is cleared, which empties the text too.
        const QString remembered = ComboDom->currentText();
        ComboDom->clear();
        ComboDom->addItem(kNoDiagram);
        int t = 0, j = 0;
        for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow; ++r) {
            const QString name = Chem_MX_Grid->textMatrix(r, 1);
            // The surface test comes before the component test: a row can be both, and the loop is
            // left at the last component, which would otherwise miss its surface title.
            if (Chem_Properties_Grid->textMatrix(r, 0) == QLatin1String("Surf.Comp.") && t < MaxSurf) {
                ++t;
                SFrame1[t - 1]->setTitle(QStringLiteral("Surface %1 %2").arg(t).arg(name));
            }
            if (Chem_MX_Grid->textMatrix(r, 3) == QLatin1String("C") && j < MaxComp) {
                ++j;
                Frame2[j - 1]->setTitle(QStringLiteral("Component %1 %2").arg(j).arg(name));
                // Rows are added in matrix order after "No diagram", so entry j of the list is
                // component j.
                ComboDom->addItem(name);
                if (j >= NoComp)
                    break;
            }
        }

        int found = -1;
        // The search starts after entry 0, so a remembered "No diagram" counts as not found and
        // takes the branch that disables the options. Of equal names the first is taken.
        for (int i = 1; i < ComboDom->count(); ++i)
            if (ComboDom->itemText(i) == remembered) {
                found = i;
                break;
            }
        if (found < 0) {
            ComboDom->setCurrentIndex(0);
            ComboDom->setEditText(kNoDiagram);
            ComboDom->setEnabled(false);
            for (QCheckBox* c : {InklSolids, InklAllSolids, DomPQR, DomXtecken, DomYtecken, DomXEMF, DomYEMF})
                c->setEnabled(false);
        } else {
            // The options are refreshed by the call that follows, since setCurrentIndex emits no
            // activated. Whether ComboDom itself is enabled stays as it was.
            ComboDom->setCurrentIndex(found);
            ComboDom_Click();
        }
    });
}

// Scrolls by moving whole frames into the four slots. At value 2, component 3 gets the top 1461
// and component 6 the top 3621, and all others are hidden.
void Input_Data::CompVScroll_Change()
{
    runWithHandler(QStringLiteral("-(In18)"), [&] {
        const int v = CompVScroll->value();
        for (int n = 0; n < 15; ++n) {
            if (n >= v && n < v + 4) {
                placeTwips(Frame2[n], 240, kCompFrameTop + kCompFrameStep * (n - v), 5730, 600);
                Frame2[n]->show();
            } else {
                Frame2[n]->hide();
            }
        }
    });
}

// The bar's value is the index of the one surface in view, so value 1 shows Surface 2.
void Input_Data::SurfVScroll_Change()
{
    runWithHandler(QStringLiteral("-(In53)"), [&] {
        const int v = SurfVScroll->value();
        for (int t = 0; t < 5; ++t) {
            if (t == v) {
                placeTwips(SFrame1[t], 240, kSurfFrameTop, 2760, 600);
                SFrame1[t]->show();
            } else {
                SFrame1[t]->hide();
            }
        }
    });
}

// ---------------------------------------------------------------------------
// Predominance-diagram options

void Input_Data::ComboDom_Click()
{
    // Enables or disables the options by the text of the choice. It does not test the kinds;
    // CompClick does that before it calls here.
    runWithHandler(QStringLiteral("-(In12)"), [&] {
        if (ComboDom->currentText() != kNoDiagram) {
            InklSolids->setEnabled(true);
            if (InklSolids->isChecked())
                InklAllSolids->setEnabled(true);
            for (QCheckBox* c : {DomPQR, DomXtecken, DomYtecken, DomXEMF, DomYEMF})
                c->setEnabled(true);
        } else {
            // Disabling leaves the ticks as they are, so they are still there when a component is
            // chosen again.
            for (QCheckBox* c : {InklSolids, InklAllSolids, DomPQR, DomXtecken, DomYtecken, DomXEMF, DomYEMF})
                c->setEnabled(false);
        }
    });
}

// A text typed into the choice must name a listed entry, which it then picks. The calculation
// reads the text, so a text that names none is put back to the entry shown: the choice stays
// as it was, and the user is told why.
void Input_Data::ComboDom_TextEntered()
{
    const QString typed = ComboDom->currentText();
    const int at = ComboDom->findText(typed, Qt::MatchExactly);
    if (at >= 0) {
        // Leaving the field unchanged finds the current entry again, and nothing is done.
        if (at != ComboDom->currentIndex() || typed != ComboDom->itemText(ComboDom->currentIndex())) {
            ComboDom->setCurrentIndex(at);
            ComboDom_Click();
        }
        return;
    }
    // With no current entry there is nothing to go back to, so the choice falls to entry 0 and the
    // options are brought in line with it.
    if (ComboDom->currentIndex() < 0) {
        ComboDom->setCurrentIndex(0);
        ComboDom_Click();
    }
    // The text is put back before the box opens, so the message names the entry that stays, and a
    // further editingFinished, as the focus moves to the box, would find a listed text. The
    // rejected text is kept in typed.
    ComboDom->setEditText(ComboDom->itemText(ComboDom->currentIndex()));
    platform::msgBox(QStringLiteral("\"%1\" is not a component of the matrix. The predominance diagram stays on "
                                    "\"%2\".")
                         .arg(typed, ComboDom->currentText()));
}

// InklAllSolids depends on InklSolids: unticking the latter unticks and disables the former, so it
// cannot stay on alone.
void Input_Data::InklSolids_Click()
{
    runWithHandler(QStringLiteral("-(In36)"), [&] {
        if (InklSolids->isChecked()) {
            InklAllSolids->setEnabled(true);
        } else {
            InklAllSolids->setEnabled(false);
            InklAllSolids->setChecked(false);
        }
    });
}

// At most one axis can show E(H), and the one ticked last wins. With Y on, ticking X unticks
// DomYEMF, whose own handler then finds nothing to do; the sign check of Y stays ticked.
void Input_Data::DomXEMF_Click()
{
    if (DomXEMF->isChecked() && DomYEMF->isChecked())
        DomYEMF->setChecked(false);
    // E(H) is computed from pe, which is minus the logarithm of the electron activity, so the axis
    // needs the negative sign as well.
    if (DomXEMF->isChecked())
        DomXtecken->setChecked(true);
}

// The same rule for the Y axis: ticking it takes E(H) from the X axis and ticks the negative sign
// of Y.
void Input_Data::DomYEMF_Click()
{
    if (DomXEMF->isChecked() && DomYEMF->isChecked())
        DomXEMF->setChecked(false);
    if (DomYEMF->isChecked())
        DomYtecken->setChecked(true);
}

// Closes the rule from the other side: E(H) cannot stay without the negative sign. DomXEMF_Click
// runs next, finds its check off and does not tick the sign again.
void Input_Data::DomXtecken_Click()
{
    if (!DomXtecken->isChecked())
        DomXEMF->setChecked(false);
}

// As for X, taking the sign off the Y axis takes E(H) off with it, while the X axis is left alone.
void Input_Data::DomYtecken_Click()
{
    if (!DomYtecken->isChecked())
        DomYEMF->setChecked(false);
}
