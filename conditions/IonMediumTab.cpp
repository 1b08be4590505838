// Tab 4 of the input window and the option boxes of the matrix tab that it serves:
// ionic strength with its activity model and background electrolyte, the Donnan phase,
// the target temperature and temperature-dependent constants.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "conditions/SurfWidgets.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FixedEntries.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

namespace {

// These numbers index IonModOption, kModelFiles and the captions in buildIonMediumTab alike, and
// selectedIonModel returns them. The models without a constant here are 0 (Pitzer), 1
// (Debye-Hückel) and 3 (Güntelberg).
constexpr int kModelExtDH = 2, kModelDavies = 4, kModelNone = 5, kModelSIT = 6;

// Ordered by model number, not by place on the tab: model 4 (Davies) loads IonModDav.rtf. A new
// model needs an entry here, a caption and a place in the drawing order, and the bounds of 7 in
// the loops must grow with it.
const char* const kModelFiles[7] = {"IonModpz.rtf", "IonModDH.rtf", "IonModDHext.rtf", "IonModGunt.rtf",
                                    "IonModDav.rtf", "IonModnone.rtf", "IonModSIT.rtf"};

// Places a control inside a frame, in twips from the frame's corner.
void placeIn(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
                   platform::twipsToPixelsY(height));
}

QLabel* newCaption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    placeIn(l, left, top, width, 285);
    return l;
}

// NoInsert keeps a name typed by the user from becoming a list entry. The combo starts disabled,
// and IonDonnanOnOff opens it once the Donnan phase is on.
QComboBox* newDonnanCombo(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEnabled(false);
    return c;
}

// The edit field of an editable combo can hold text that belongs to no entry, so it is blanked as
// well as the list.
void emptyCombo(QComboBox* combo)
{
    combo->clear();
    combo->setEditText(QString());
}

} // namespace

// ---------------------------------------------------------------------------
// Building the tab

void Input_Data::buildIonMediumTab()
{
    QWidget* p4 = InputTab->widget(4);
    // Takes the member pointer by reference and fills it in. Frames are placed on the tab page
    // with placeTwips, while their contents are placed by placeIn relative to the frame, so moving
    // a frame carries its contents along.
    auto frame = [&](QGroupBox*& f, const char* name, const char* caption, int left, int top, int width, int height) {
        f = new QGroupBox(QString::fromLatin1(caption), p4);
        f->setObjectName(QString::fromLatin1(name));
        placeTwips(f, left, top, width, height);
    };
    // Every box of the tab takes numbers with "." only.
    auto box = [&](QLineEdit*& e, QWidget* parent, const char* name, const char* text, int left, int top) {
        // Boxes start disabled because the options they belong to start off; the check box and
        // model handlers open them later. The key is handed on by reference, so refuseComma can
        // alter it before the box sees it.
        e = new QLineEdit(QString::fromLatin1(text), parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setEnabled(false);
        placeIn(e, left, top, 700, 300);
        e->installEventFilter(new conditions::KeyPressFilter(e, [this](int& k) { refuseComma(k); }));
    };

    // The frames start below the two rows of tabs, level with the grids of the other tabs.
    frame(Frame5, "Frame5", "Ionic strength model", 240, 1200, 3600, 2900);
    // Indexed by model number, not by position. The text is read as UTF-8 for the sake of the
    // umlauts, and "&" marks the shortcut letter.
    static const char* const captions[7] = {"&Pitzer", "De&bye-Hückel", "&Ext. Debye-Hückel", "&Güntelberg",
                                            "Davie&s", "&None", "S&.I.T."};
    // Top to bottom: None, Debye-Hückel, Ext. Debye-Hückel, Güntelberg, Davies, S.I.T., Pitzer.
    static const int order[7] = {kModelNone, 1, kModelExtDH, 3, kModelDavies, kModelSIT, 0};
    auto* modelGroup = new QButtonGroup(Frame5);
    // The loop counter gives the height on the tab and order[place] gives the model number. Place
    // 0 is model 5 (None) at 330 twips; place 6 is model 0 (Pitzer) at 330 + 6 * 360 = 2490.
    for (int place = 0; place < 7; ++place) {
        const int i = order[place];
        IonModOption[i] = new platform::OptionButton(QString::fromUtf8(captions[i]), Frame5);
        IonModOption[i]->setObjectName(QStringLiteral("IonModOption_%1").arg(i));
        IonModOption[i]->setEnabled(false);
        placeIn(IonModOption[i], 150, 330 + place * 360, 2150, 300);
        modelGroup->addButton(IonModOption[i]);
    }
    // Checked before the signals are connected, so IonModOption_Click does not run while Para_b,
    // Para_d and IonModelDescr are still to be created.
    IonModOption[kModelNone]->setChecked(true);
    // A change of model toggles two buttons, the old one off and the new one on. Reacting to the
    // one switched on makes the handler run once per change.
    for (int i = 0; i < 7; ++i)
        QObject::connect(IonModOption[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                IonModOption_Click(i);
        });
    QFont italic = Frame5->font();
    italic.setItalic(true);
    // Puts the parameter boxes beside their models: place 2 is Ext. Debye-Hückel (top 1050) and
    // place 4 is Davies (top 1770). These places follow the order array and must change with it.
    for (int k = 0; k < 2; ++k) {
        const int place = k == 0 ? 2 : 4;
        QLabel* l = newCaption(Frame5, QString::fromLatin1(k == 0 ? "b" : "d"), 2350, 330 + place * 360, 150);
        l->setFont(italic);
        box(k == 0 ? Para_b : Para_d, Frame5, k == 0 ? "Para_b" : "Para_d", "0.2", 2520, 330 + place * 360);
    }

    frame(Frame4, "Frame4", "Background electrolyte", 240, 4200, 3600, 1400);
    newCaption(Frame4, QStringLiteral("Charge"), 1000, 280, 800);
    newCaption(Frame4, QStringLiteral("Conc. (mM)"), 1900, 280, 1000);
    newCaption(Frame4, QStringLiteral("Cation"), 150, 600, 800);
    newCaption(Frame4, QStringLiteral("Anion"), 150, 980, 800);
    box(CatCha, Frame4, "CatCha", "1", 1000, 600);
    box(CatConc, Frame4, "CatConc", "0", 1900, 600);
    box(AnCha, Frame4, "AnCha", "-1", 1000, 980);
    box(AnConc, Frame4, "AnConc", "0", 1900, 980);

    frame(Frame7, "Frame7", "Target Temperature and Epsilon", 240, 5700, 3600, 1300);
    newCaption(Frame7, QStringLiteral("Temperature:"), 120, 380, 1170);
    box(temperatur, Frame7, "temperatur", "25.0", 1300, 380);
    newCaption(Frame7, QStringLiteral("Degrees Celsius"), 2060, 380, 1500);
    newCaption(Frame7, QStringLiteral("Epsilon:"), 120, 820, 1100);
    box(DiElectricConst_txt, Frame7, "DiElectricConst_txt", "78.54", 1300, 820);
    DiElectricConst_txt->setToolTip(QStringLiteral("The Dielectric Constant (epsilon) Default (78.54) is for 25 C "));

    frame(DonnanFrame, "DonnanFrame", "Donnan parameters", 3950, 1200, 3300, 3700);
    newCaption(DonnanFrame, QStringLiteral("Mark the species that represent:"), 150, 300, 3000);
    newCaption(DonnanFrame, QStringLiteral("H+ in bulk phase"), 150, 700, 3000);
    ComboDonH = newDonnanCombo(DonnanFrame, "ComboDonH");
    placeIn(ComboDonH, 150, 980, 3000, 315);
    newCaption(DonnanFrame, QStringLiteral("Charged Donnan surface species "), 150, 1450, 3000);
    ComboDonYta = newDonnanCombo(DonnanFrame, "ComboDonYta");
    // A surface species is picked from its candidates, never typed (the H+ list takes a name typed).
    platform::takeOnlyEntries(ComboDonYta);
    placeIn(ComboDonYta, 150, 1730, 3000, 315);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so IonInput
    // and the handler itself can reset the combo without toggling a species.
    QObject::connect(ComboDonYta, &QComboBox::activated, this, [this](int) { ComboDonYta_Click(); });
    ListDonYta = new QListWidget(DonnanFrame);
    ListDonYta->setObjectName(QStringLiteral("ListDonYta"));
    ListDonYta->setEnabled(false);
    placeIn(ListDonYta, 150, 2100, 3000, 1000);

    DonnanTextBox = new platform::RichTextBox(p4);
    DonnanTextBox->setObjectName(QStringLiteral("DonnanTextBox"));
    placeTwips(DonnanTextBox, 3950, 5000, 3300, 2000);
    DonnanTextBox->setRtf(QByteArrayLiteral(
        "{\\rtf1 The Donnan phase is treated with the Donnan equation: the charged surface and its counter-ions "
        "make up a separate aqueous volume whose potential follows from electroneutrality in that volume.\\par\\par "
        "{\\b Species in the bulk phase and in the Donnan phase must have different names.}\\par}"));
    DonnanTextBox->moveCursor(QTextCursor::Start);

    IonModelDescr = new platform::RichTextBox(p4);
    IonModelDescr->setObjectName(QStringLiteral("IonModelDescr"));
    placeTwips(IonModelDescr, 7350, 1200, 2250, 6250);
    // Stands until the first change of model, since the initial check of None was made before the
    // handler was connected and loads no description.
    IonModelDescr->setPlainText(QStringLiteral("No Ionic Strength Model Selected"));

    CalcEq3 = new QPushButton(QStringLiteral("C&alculate"), p4);
    CalcEq3->setObjectName(QStringLiteral("CalcEq3"));
    QFont bold = CalcEq3->font();
    bold.setBold(true);
    CalcEq3->setFont(bold);
    placeTwips(CalcEq3, 7000, 7600, 2145, 375); // where CalcEq2 stands on its tab
    QObject::connect(CalcEq3, &QPushButton::clicked, this, [this] { CalcEq3_Click(); });
}

// ---------------------------------------------------------------------------
// A new problem

void Input_Data::Default_Conditions_Tab34()
{
    // The surface grids are emptied (each keeps its columns), so that no capacitance, area
    // or Donnan volume of the last problem fills a cell of the next one.
    // Nor does an editor keep what was typed into the last problem; the grids open at their start.
    for (QLineEdit* e : {SolConText, SolConIrText, ElekText})
        platform::CellEditor::of(e)->close();
    for (platform::FlexGrid* g : {SolConMsflex, SolConIrMsflex, ElekMSFlex})
        g->clear();
    // Comes after the grids are cleared, so that what it writes is not emptied again.
    layoutSurfaceGridsFixedParts();
    // The earlier value is put back rather than FalseFlag, so a caller that had already set
    // GridUpdating keeps its guard after the cursors are moved.
    const int16_t before = GridUpdating;
    GridUpdating = TrueFlag;
    SolConMsflex->moveTo(1, 0);
    SolConIrMsflex->moveTo(0, 1);
    SolConIrMsflex->setTopRow(0);
    ElekMSFlex->moveTo(0, 0);
    GridUpdating = before;
    // The flags are set directly because unchecking a box that is already off sends no signal, so
    // the handlers cannot be relied on to reset them.
    UseIonStr = FalseFlag;
    UseDonnan = FalseFlag;
    DonnanPhaseOn = FalseFlag;
    ShowIon = FalseFlag;
    ShowDHT = FalseFlag;
    for (QCheckBox* b : {Ionstr_Chk, Donnan_Chk, Temperature_chk, TempDep_Chk})
        b->setChecked(false);
    // If None was already chosen, nothing toggles and IonModOption_Click does not run.
    IonModOption[kModelNone]->setChecked(true);
    CatCha->setText(QStringLiteral("1"));
    AnCha->setText(QStringLiteral("-1"));
    CatConc->setText(QStringLiteral("0"));
    AnConc->setText(QStringLiteral("0"));
    Para_b->setText(QStringLiteral("0.2"));
    Para_d->setText(QStringLiteral("0.2"));
    temperatur->setText(QStringLiteral("25"));
    DiElectricConst_txt->setText(QStringLiteral("78.54"));
    emptyCombo(ComboDonYta);
    ListDonYta->clear();
    emptyCombo(ComboDonH);
    // Runs to MaxSurf, not NoSurf, so surfaces the last problem did not use are reset too. CCM is
    // the choice that IonDonnanOnOff leaves available without ionic strength.
    for (int t = 0; t < MaxSurf; ++t)
        CCM[t]->setChecked(true);
    // No capacitance of the last problem is fitted in the next, nor stored with a file that
    // holds no choice of its own.
    for (QComboBox* combo : Opt_surf_combo) {
        // findText gives -1 if the list has no "None" entry, which deselects; the edit text set
        // next makes the box read "None" in either case.
        combo->setCurrentIndex(combo->findText(QStringLiteral("None"), Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(QStringLiteral("None"));
    }
    CapaInfo->hide();
}

// ---------------------------------------------------------------------------
// The option boxes of the matrix tab

void Input_Data::Ionstr_Chk_Click()
{
    runWithHandler(QStringLiteral("-(In104)"), [&] {
        // The target temperature option depends on ionic strength. It is settled before
        // IonDonnanOnOff, which reads Temperature_chk to decide whether the epsilon box is open.
        if (Ionstr_Chk->isChecked()) {
            Temperature_chk->setEnabled(true);
        } else {
            Temperature_chk->setChecked(false);
            Temperature_chk->setEnabled(false);
        }
        IonDonnanOnOff();
    });
}

void Input_Data::Donnan_Chk_Click()
{
    runWithHandler(QStringLiteral("-(In105)"), [&] { IonDonnanOnOff(); });
}

void Input_Data::Temperature_chk_Click()
{
    runWithHandler(QStringLiteral("-(In106)"), [&] {
        // Either temperature option opens the temperature box, but epsilon needs the target
        // temperature together with ionic strength. With TempDep_Chk alone, the temperature can be
        // edited and epsilon cannot.
        temperatur->setEnabled(TempDep_Chk->isChecked() || Temperature_chk->isChecked());
        DiElectricConst_txt->setEnabled(Temperature_chk->isChecked() && Ionstr_Chk->isChecked());
        EnabledTabs();
    });
}

void Input_Data::TempDep_Chk_Click()
{
    // While code is filling the grids, a change of this box must not rearrange them; whoever sets
    // GridUpdating then has to set ShowDHT itself, as Default_Conditions_Tab34 does.
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(In107)"), [&] {
        GridCombo1->hide();
        GridCombo2->hide();
        temperatur->setEnabled(TempDep_Chk->isChecked() || Temperature_chk->isChecked());
        ShowDHT = TempDep_Chk->isChecked() ? TrueFlag : FalseFlag;
        Visible_Grids();
        EnabledTabs();
    });
}

// Derives the flags and the enabled state of the controls from the two check boxes as they stand
// now, not from what changed, so it can be called again at any time with the same result.
void Input_Data::IonDonnanOnOff()
{
    runWithHandler(QStringLiteral("-(In108)"), [&] {
        GridCombo1->hide();
        GridCombo2->hide();
        DiElectricConst_txt->setEnabled(Temperature_chk->isChecked() && Ionstr_Chk->isChecked());
        const bool ion = Ionstr_Chk->isChecked();
        const bool donnan = Donnan_Chk->isChecked();
        UseIonStr = ion ? TrueFlag : FalseFlag;
        UseDonnan = donnan ? TrueFlag : FalseFlag;
        // Must be set before ResetPhases, which reads it to decide whether "Donnan" phases become
        // "Soluble".
        DonnanPhaseOn = UseDonnan;
        // The Donnan phase alone also needs the ion grid: IonInput finds the H+ candidates by the
        // "1" in its first column.
        ShowIon = (ion || donnan) ? TrueFlag : FalseFlag;
        if (!donnan)
            ResetPhases();

        // The diffuse-layer models exist only with ionic strength.
        for (int i = 0; i < MaxSurf; ++i) {
            for (QRadioButton* b : {DLM[i], Stern[i], TpLM[i], TPM[i]})
                b->setEnabled(ion);
            // Disabling a radio button does not uncheck it, so a surface left on one of these
            // models is moved to CCM. Turning ionic strength on again does not bring the earlier
            // choice back.
            if (!ion && (DLM[i]->isChecked() || Stern[i]->isChecked() || TpLM[i]->isChecked() || TPM[i]->isChecked()))
                CCM[i]->setChecked(true);
        }
        for (QLineEdit* e : {AnConc, CatConc, AnCha, CatCha})
            e->setEnabled(ion);
        for (QRadioButton* b : IonModOption)
            b->setEnabled(ion);
        const bool donnanOn = DonnanPhaseOn == TrueFlag;
        ComboDonH->setEnabled(donnanOn);
        ComboDonYta->setEnabled(donnanOn);
        ListDonYta->setEnabled(donnanOn);
        EnabledTabs();
        Visible_Grids();
    });
}

int Input_Data::selectedIonModel() const
{
    // The null test allows a call before the tab is built; the answer is then None, as it is when
    // no button is checked.
    for (int i = 0; i < 7; ++i)
        if (IonModOption[i] && IonModOption[i]->isChecked())
            return i;
    return kModelNone;
}

// Lays out the ion columns for the chosen model, opens its parameter box and loads its
// description. The model must be 0 to 6, since it indexes kModelFiles and IonModOption unchecked.
void Input_Data::IonModOption_Click(int model)
{
    runWithHandler(QStringLiteral("-(In37)"), [&] {
        // Read before layoutIonColumns, which may change the width; the comparison at the end
        // needs the old value.
        const int oldWidth = widthTwips(Chem_Ion_Grid);
        IonGridChanged = FalseFlag;
        Para_b->setEnabled(false);
        Para_d->setEnabled(false);
        layoutIonColumns(model);
        setHeightTwips(Chem_Ion_Grid, matrix::kShortGridHeight);
        Para_b->setEnabled(model == kModelExtDH);
        Para_d->setEnabled(model == kModelDavies);
        // A missing description leaves the box empty.
        IonModelDescr->loadFile(AppFolder + QLatin1Char('/') + QString::fromLatin1(kModelFiles[model]));
        IonModelDescr->moveCursor(QTextCursor::Start);
        // These two models need values typed in the matrix, so the grid counts as changed even if
        // its width stayed the same. While MxRebuild is set the message is left out, but the flag
        // and the tab change still follow.
        if (model == kModelExtDH || model == kModelSIT) {
            if (MxRebuild != TrueFlag)
                platform::msgBox(model == kModelExtDH
                                     ? QStringLiteral("Go To the \"Chemical Matrix\" Tab and give the \"a\"-values")
                                     : QStringLiteral("Go To the \"Chemical Matrix\" Tab and give the \"Ba\" and \"e\"-values"));
            IonGridChanged = TrueFlag;
            // Walked onto with the arrows, the user stays on the models; the matrix tab lays
            // its grids out when it is next shown, as IonGridChanged is set.
            const auto* option = qobject_cast<const platform::OptionButton*>(IonModOption[std::size_t(model)]);
            // A button that is not a platform::OptionButton is treated as clicked, so the matrix
            // tab opens.
            if (!option || !option->chosenByArrow())
                selectTab(0);
        } else if (widthTwips(Chem_Ion_Grid) != oldWidth) {
            // For the other models a new width is the sign that columns came or went, as when
            // leaving S.I.T. for a model with fewer columns.
            IonGridChanged = TrueFlag;
        }
    });
}

// ---------------------------------------------------------------------------
// Phases that need an option that is off

void Input_Data::ResetPhases()
{
    runWithHandler(QStringLiteral("-(In109)"), [&] {
        // Compares the whole phase text, case included, and turns matches into "Soluble" over the
        // full range of matrix rows, empty ones included.
        auto replace = [&](std::initializer_list<const char*> phases) {
            for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow; ++r) {
                const QString phase = Chem_Properties_Grid->textMatrix(r, 0);
                for (const char* p : phases)
                    if (phase == QLatin1String(p))
                        Chem_Properties_Grid->setTextMatrix(r, 0, QStringLiteral("Soluble"));
            }
        };
        if (DonnanPhaseOn != TrueFlag)
            replace({"Donnan"});
        // Surface phases stay valid while the Q1Q2 grid is in use. The return leaves the lambda,
        // with the Donnan replacement above already done.
        if (ShowQ1Q2 == TrueFlag)
            return;
        // Without surface phases IonInput finds no charged species to offer for the Donnan phase,
        // so that option goes off as well.
        Donnan_Chk->setChecked(false);
        replace({"Surface", "Surf.Comp."});
    });
}

// ---------------------------------------------------------------------------
// Donnan choices

void Input_Data::IonInput()
{
    // Rebuilds both Donnan lists from the matrix and carries over the earlier choices that still
    // fit. With the Donnan phase off, the lists are emptied and the choices are lost.
    runWithHandler(QStringLiteral("-(In6)"), [&] {
        if (UseDonnan != TrueFlag) {
            emptyCombo(ComboDonYta);
            ListDonYta->clear();
            emptyCombo(ComboDonH);
            return;
        }
        const QString earlierH = ComboDonH->currentText();
        // The texts are copied because clearing the list deletes its items. Three is the same
        // limit that ComboDonYta_Click keeps.
        QStringList earlierSurface;
        for (int i = 0; i < 3 && i < ListDonYta->count(); ++i)
            if (!ListDonYta->item(i)->text().isEmpty())
                earlierSurface << ListDonYta->item(i)->text();
        emptyCombo(ComboDonYta);
        ListDonYta->clear();
        emptyCombo(ComboDonH);

        for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow; ++r) {
            const QString name = Chem_MX_Grid->textMatrix(r, 1);
            if (name.isEmpty())
                continue;
            const QString phase = Chem_Properties_Grid->textMatrix(r, 0);
            // An H+ candidate is a soluble species whose first ion column reads exactly "1". The
            // texts are compared, not the numbers, so "+1" would not match.
            if (phase == QLatin1String("Soluble") && Chem_Ion_Grid->textMatrix(r, 0) == QLatin1String("1")) {
                ComboDonH->addItem(name);
                continue;
            }
            if (phase != QLatin1String("Surface") && phase != QLatin1String("Surf.Comp."))
                continue;
            bool charged = false;
            // Each surface takes three columns of the grid, with the charge tested here in the
            // first: column 0 for t = 0, 3 for t = 1, 6 for t = 2. One non-zero entry among the
            // surfaces in use is enough, so the loop stops there.
            for (int t = 0; t < NoSurf && !charged; ++t) {
                const QString q0 = Chem_Q1Q2_Grid->textMatrix(r, 3 * t);
                charged = !q0.isEmpty() && q0 != QLatin1String("0");
            }
            if (charged)
                ComboDonYta->addItem(name);
        }

        // An earlier H+ name that is still a candidate is kept. One that has gone, or was typed
        // and matches no entry, gives way to the first candidate. If nothing was chosen before, or
        // there is no candidate, the combo is left without a selection.
        const int kept = ComboDonH->findText(earlierH, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!earlierH.isEmpty() && kept >= 0)
            ComboDonH->setCurrentIndex(kept);
        else if (!earlierH.isEmpty() && ComboDonH->count() > 0)
            ComboDonH->setCurrentIndex(0);
        else
            ComboDonH->setCurrentIndex(-1);
        // Walks the candidates rather than the earlier choices, so the list comes back in matrix
        // order, and a species that was renamed or lost its charge drops out.
        for (int i = 0; i < ComboDonYta->count(); ++i)
            if (earlierSurface.contains(ComboDonYta->itemText(i)))
                ListDonYta->addItem(ComboDonYta->itemText(i));
        // Adding the first entry to an empty combo selects it, so the selection is taken back:
        // this combo is a picker, and the chosen species stand in ListDonYta.
        ComboDonYta->setCurrentIndex(-1);
    });
}

// Picking a species toggles it: a listed one is removed, a new one is added while fewer than three
// are listed. With A, B and C listed, picking D changes nothing, while picking B leaves A and C.
void Input_Data::ComboDonYta_Click()
{
    runWithHandler(QStringLiteral("-(In13)"), [&] {
        const QString picked = ComboDonYta->currentText();
        const auto listed = ListDonYta->findItems(picked, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // takeItem hands the item over to the caller, so it must be deleted here or it would leak.
        if (!listed.isEmpty())
            delete ListDonYta->takeItem(ListDonYta->row(listed.first()));
        else if (ListDonYta->count() < 3)
            ListDonYta->addItem(picked);
        ComboDonYta->setCurrentIndex(-1);
        ComboDonYta->setEditText(QString());
    });
}
