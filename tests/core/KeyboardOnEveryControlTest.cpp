// A save (Ctrl+S, File > Save, Save As done or cancelled) or a refused F9 made from any control of
// the input window leaves the page the user left shown and the keys on that control as left: a
// button, an option, a check box and the tab strip keep them, a list its entry, a box its text,
// cursor and selection, a cell's editor what was typed; a phase or usage list over a cell comes
// back over it with the keys (they went to the grid under it), and Down picks its next entry. No
// save or refusal opens an editor the user did not open. The next key typed acts there and
// nowhere else: no cell of the matrix changes (the saved file is read, the save made from the same
// control), and a list, which takes only its entries, shows "7" nowhere. Made from another window, the
// input window comes back on the page and the control left in it. F9 made while a cell's editor
// holds a text its cell refuses is a refused F9: its message once, no calculation, the keys back
// on the refused cell. The save and the calculation hold the page and the keys themselves, so that
// they keep them called on another road than the menu's: the save as the add-in calls it, the
// calculation as a Calculate button or a benchmark runs it. Keys go where the focus is, clicks
// where the pointer is.
#include "../files/DataGridsFixture.h"
#include "Keyboard.h"
#include "WindowSwitch.h"

#include "calc/CalculationRun.h"
#include "files/FilesServices.h"
#include "platform/CellEditor.h"

#include <QAction>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextEdit>

namespace {

// A control's text, cursor and selection's other end (a list's: its field's).
struct Held {
    QString text;
    int cursor = -1, anchor = -1;
    bool operator==(const Held&) const = default;
};

std::string described(const Held& h)
{
    return "\"" + h.text.toStdString() + "\" cursor " + std::to_string(h.cursor) + " anchor " + std::to_string(h.anchor);
}

std::string nameOf(const QWidget* w)
{
    return w ? (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString()) : "nothing";
}

// What a control holds for the keys: a text box's or a list's field, or a multi-line box; none for
// a button, an option, a check box or the tab strip.
std::optional<Held> heldBy(QWidget* control)
{
    if (auto* list = qobject_cast<QComboBox*>(control))
        control = list->lineEdit();
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const int cursor = box->cursorPosition();
        int anchor = cursor;
        if (box->hasSelectedText())
            anchor = cursor == box->selectionStart() ? box->selectionStart() + int(box->selectedText().size())
                                                     : box->selectionStart();
        return Held{box->text(), cursor, anchor};
    }
    if (auto* box = qobject_cast<QTextEdit*>(control))
        return Held{box->toPlainText(), box->textCursor().position(), box->textCursor().anchor()};
    return std::nullopt;
}

// A character typed into what a control holds: over the selection, else at the cursor. A list
// takes only its entries: a character that begins none changes nothing.
Held typedInto(Held h, QChar ch, const QWidget* control)
{
    if (qobject_cast<const QComboBox*>(control))
        return h;
    const int from = std::min(h.cursor, h.anchor);
    h.text.replace(from, std::abs(h.cursor - h.anchor), QString(ch));
    h.cursor = h.anchor = from + 1;
    return h;
}

// The acetate problem with HAc's log B one the matrix check refuses: F9 is refused (a save writes
// it as it stands).
CtiDocument refusedAcetate()
{
    CtiDocument d = acetateProblem();
    d.rows[3].logB = QStringLiteral("4.757E+99");
    return d;
}
const char* const kBeyondSingle = "is beyond single precision";

// The acetate problem from a burette at irregular volumes; `refused`: HAc's log B refused, as above.
CtiDocument buretteProblem(bool refused)
{
    CtiDocument d = aceticBurette();
    if (refused)
        d.rows[3].logB = refusedAcetate().rows[3].logB;
    return d;
}

// Where the user leaves the keys: the problem opened, the control reached as a user reaches it
// on the page `tab`; the message with which the input checks refuse that problem.
struct Control {
    const char* name;
    std::function<CtiDocument()> problem;
    int tab;
    const char* refusal;
    // Puts the keys on the control and returns it; for a cell, the cell whose editor has them.
    std::function<QWidget*()> reach;
    int row = -1, col = -1;
};

// How the user saves, or calculates (the problem is refused); or the command called outright, on
// no menu's road.
enum class Act { CtrlS, FileSave, SaveAs, SaveAsCancelled, RefusedF9, SaveCalled, SaveAsCalled, RefusedRunCalled };

const char* nameOf(Act a)
{
    static const char* const names[] = {"Ctrl+S",       "File > Save",         "Save As",
                                        "Save As cancelled", "a refused F9", "Save_cti called",
                                        "SaveAsDialog_cti called", "a refused RunCalculation called"};
    return names[int(a)];
}

class KeyboardOnEveryControl : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("leak_acetate.cti");
    }

    // The problem written and opened through File > Open.
    void openProblem(const CtiDocument& d)
    {
        problem = d;
        openActive(path, d);
    }

    // A click on an option's or check box's indicator.
    static void clickIndicator(QAbstractButton* button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        const auto element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonIndicator
                                                                  : QStyle::SE_CheckBoxIndicator;
        clickFromWindowSystem(button, button->style()->subElementRect(element, &option, button).center());
        QApplication::processEvents();
    }
    static void clickBox(QWidget* box)
    {
        clickFromWindowSystem(box, box->rect().center());
        QApplication::processEvents();
    }

    std::vector<Control> controls()
    {
        return {
            // A click in "No. of points", then Tab: the keys on Calculate.
            {"Calculate", refusedAcetate, 2, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(2);
                 clickBox(input->NoPoints);
                 EXPECT_GT(tabTo(input->CalcEq1, 20), 0) << "Tab from No. of points never reached Calculate";
                 return input->CalcEq1;
             }},
            // H+'s chosen kind (10) clicked on the variation page.
            {"H+'s chosen option", refusedAcetate, 1, kBeyondSingle,
             [this]() -> QWidget* {
                 clickTab(1);
                 clickIndicator(input->Comp[0][9]);
                 EXPECT_TRUE(input->Comp[0][9]->isChecked());
                 return input->Comp[0][9];
             }},
            // The fit's "Use" box clicked twice: as it was, with the keys.
            {"the fit's Use check box",
             [] {
                 CtiDocument d = refusedAcetate();
                 d.optimisation = true;
                 return d;
             },
             5, kBeyondSingle,
             [this]() -> QWidget* {
                 clickTab(5);
                 clickIndicator(input->OptUse_Check);
                 clickIndicator(input->OptUse_Check);
                 return input->OptUse_Check;
             }},
            // A surface whose capacitance is fitted (SOH2+'s log B refused by the matrix check): the
            // capacitance list's field clicked, its last character selected.
            {"the capacitance list Opt_surf_combo_0",
             [this] {
                 CtiDocument d = *readCti(readAll(writeProblem(QStringLiteral("surface.cti"))), nullptr);
                 d.rows[2].logB = QStringLiteral("5E+99");
                 return d;
             },
             3, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(3);
                 QComboBox* list = input->Opt_surf_combo[0];
                 clickBox(list->lineEdit());
                 pressKey(Qt::Key_End);
                 pressKey(Qt::Key_Left, Qt::ShiftModifier);
                 return list;
             }},
            // OH-'s phase cell clicked, then its list's field between "So" and "luble"; the same
            // for its usage ("U|se").
            {"the phase list GridCombo1", refusedAcetate, 0, kBeyondSingle,
             [this]() -> QWidget* { return reachCellList(4, 0, 2); }},
            {"the usage list GridCombo2", refusedAcetate, 0, kBeyondSingle,
             [this]() -> QWidget* { return reachCellList(4, 1, 1); }},
            // The irregular volumes box clicked, its last digit selected.
            {"the irregular volumes box VtIrreg", [] { return buretteProblem(true); }, 2, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(2);
                 clickBox(input->VtIrreg);
                 pressKey(Qt::Key_End, Qt::ControlModifier);
                 pressKey(Qt::Key_Left, Qt::ShiftModifier);
                 return input->VtIrreg;
             }},
            // The same box, a new line "30x" typed: the component check refuses it.
            {"the irregular volumes box, a line 30x typed", [] { return buretteProblem(false); }, 2,
             "There is an error in your input",
             [this]() -> QWidget* {
                 showTab(2);
                 clickBox(input->VtIrreg);
                 pressKey(Qt::Key_End, Qt::ControlModifier);
                 pressKey(Qt::Key_Return);
                 typeHere(QStringLiteral("30x"));
                 return input->VtIrreg;
             }},
            // V0 clicked, its last digit selected.
            {"V0", [] { return buretteProblem(true); }, 2, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(2);
                 clickBox(input->V0);
                 pressKey(Qt::Key_End);
                 pressKey(Qt::Key_Left, Qt::ShiftModifier);
                 return input->V0;
             }},
            // The ionic medium's page by a click on its tab, then Shift+Tab to the tab strip.
            {"the tab strip",
             [] {
                 CtiDocument d = refusedAcetate();
                 withIonicStrength(d, 1);
                 return d;
             },
             4, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(4);
                 for (int i = 0; i < 40 && QApplication::focusWidget() && QApplication::focusWidget() != input->InputTab; ++i)
                     pressShiftTab();
                 EXPECT_EQ(QApplication::focusWidget(), input->InputTab) << nameOf(QApplication::focusWidget());
                 return input->InputTab;
             }},
            // Ac-'s Tc clicked and "5" typed in its editor.
            {"Ac-'s Tc, 5 typed", refusedAcetate, 2, kBeyondSingle,
             [this]() -> QWidget* {
                 showTab(2);
                 typeIntoCell(input->ConcMSFlex, 1, 2, QStringLiteral("5"));
                 return input->ConcText;
             },
             1, 2},
        };
    }

    // A click on a matrix row's phase or usage cell shows its list there; a click in the list's
    // field gives it the keys, its cursor then put after `cursor` characters.
    QWidget* reachCellList(int row, int col, int cursor)
    {
        clickTab(0);
        clickCellFromWindowSystem(input->Chem_Properties_Grid, row, col);
        QApplication::processEvents();
        QComboBox* list = col == 0 ? input->GridCombo1 : input->GridCombo2;
        EXPECT_TRUE(list->isVisible()) << "no list over the cell";
        clickBox(list->lineEdit());
        pressKey(Qt::Key_Home);
        for (int i = 0; i < cursor; ++i)
            pressKey(Qt::Key_Right);
        return list;
    }

    // The problem opened and the keys put on the control; what it holds then.
    QWidget* leaveTheKeysOn(const Control& control, std::optional<Held>& left)
    {
        messages.texts.clear();
        openProblem(control.problem());
        QWidget* leftOn = control.reach();
        EXPECT_EQ(QApplication::focusWidget(), leftOn) << "the keys are on " << nameOf(QApplication::focusWidget());
        EXPECT_EQ(input->currentTab(), control.tab);
        left = heldBy(leftOn);
        messages.texts.clear();
        return QApplication::focusWidget() == leftOn ? leftOn : nullptr;
    }

    void act(Act a)
    {
        switch (a) {
        case Act::CtrlS:
            pressHere(Qt::Key_S, Qt::ControlModifier);
            return;
        case Act::FileSave:
            main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
            break;
        case Act::SaveAs:
        case Act::SaveAsCancelled:
            dialogs.answers.enqueue(a == Act::SaveAs ? path : QString());
            main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
            break;
        case Act::RefusedF9:
            pressHere(Qt::Key_F9);
            return;
        case Act::SaveCalled:
            Save_cti();
            break;
        case Act::SaveAsCalled:
            dialogs.answers.enqueue(path);
            SaveAsDialog_cti();
            break;
        case Act::RefusedRunCalled:
            RunCalculation();
            break;
        }
        QApplication::processEvents();
    }

    // The input window on the control's page, the keys on it as left; no matrix editor opened.
    // Then "7" typed goes into it alone, and a save made from there writes the matrix as opened.
    void expectBackAsLeft(const Control& control, QWidget* leftOn, const std::optional<Held>& left)
    {
        EXPECT_FALSE(isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) << "a calculation ran";
        ASSERT_TRUE(input->isVisible());
        EXPECT_EQ(input->currentTab(), control.tab) << "the page the user left";
        QWidget* now = QApplication::focusWidget();
        ASSERT_EQ(now, leftOn) << "the keys are on " << nameOf(now);
        if (control.row >= 0) {
            const platform::CellEditor* editor = platform::CellEditor::of(qobject_cast<QLineEdit*>(now));
            ASSERT_TRUE(editor && editor->holds(control.row, control.col)) << "the editor is over another cell";
        }
        const std::optional<Held> back = heldBy(now);
        ASSERT_EQ(back.has_value(), left.has_value());
        if (left)
            EXPECT_EQ(*back, *left) << "came back as " << described(*back) << ", left as " << described(*left);
        QStringList opened;
        for (QWidget* e : std::initializer_list<QWidget*>{input->GridText1, input->GridText2, input->GridText3,
                                                          input->GridText4, input->GridText5, input->GridCombo1,
                                                          input->GridCombo2})
            if (e->isVisible() && e != leftOn)
                opened << e->objectName();
        EXPECT_TRUE(opened.isEmpty()) << "a matrix editor was opened: " << opened.join(u',').toStdString();
        typeHere(QStringLiteral("7"));
        EXPECT_EQ(QApplication::focusWidget(), leftOn) << "7 moved the keys to " << nameOf(QApplication::focusWidget());
        if (left) {
            const std::optional<Held> typed = heldBy(leftOn);
            ASSERT_TRUE(typed.has_value());
            EXPECT_EQ(*typed, typedInto(*left, u'7', leftOn)) << "7 made " << described(*typed);
        }
        messages.texts.clear();
        pressHere(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(savedMatrix().join(u'\n').toStdString(), matrixOf(problem).join(u'\n').toStdString());
    }

    // Each control × each act: a refused calculation's message once, a save's none, and then the
    // input window back as left (expectBackAsLeft).
    void expectEachLeavesThePageAndTheKeys(std::initializer_list<Act> acts)
    {
        for (const Control& control : controls()) {
            for (const Act a : acts) {
                SCOPED_TRACE(std::string(control.name) + ", " + nameOf(a));
                std::optional<Held> left;
                QWidget* leftOn = leaveTheKeysOn(control, left);
                if (!leftOn)
                    continue;
                act(a);
                if (a == Act::RefusedF9 || a == Act::RefusedRunCalled) {
                    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
                    EXPECT_TRUE(messages.texts.value(0).contains(QLatin1String(control.refusal)))
                        << messages.texts.value(0).toStdString();
                } else {
                    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
                }
                expectBackAsLeft(control, leftOn, left);
            }
        }
    }

    // The rows of a problem's matrix: name, log B, mark, coefficients, phase and usage.
    static QStringList matrixOf(const CtiDocument& d)
    {
        QStringList rows;
        for (const CtiMatrixRow& r : d.rows)
            rows << QStringList{r.name, r.logB, r.mark, r.coefficients.join(u' '), r.phase, r.usage}.join(u'|');
        return rows;
    }
    QStringList savedMatrix() const
    {
        const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr);
        return saved ? matrixOf(*saved) : QStringList{QStringLiteral("<no problem file>")};
    }

    QString path;
    CtiDocument problem;
};

} // namespace

// Each control × each save and a refused F9: the page left shown, the keys on the control as left,
// "7" into that control alone (a box at its cursor, over its selection; a button, an option, a
// check box and the tab strip take none), and the matrix saved as it was opened.
TEST_F(KeyboardOnEveryControl, ASaveOrARefusedF9LeavesThePageAndTheKeysOnTheControlLeft)
{
    expectEachLeavesThePageAndTheKeys({Act::CtrlS, Act::FileSave, Act::SaveAs, Act::SaveAsCancelled, Act::RefusedF9});
}

// Each control × the save, Save As and a refused calculation called outright, as the add-in calls
// the save and a Calculate button or a benchmark runs the calculation: the same, for the commands
// hold the page and the keys themselves.
TEST_F(KeyboardOnEveryControl, TheSaveAndTheCalculationCalledOutrightKeepThePageAndTheKeysThemselves)
{
    expectEachLeavesThePageAndTheKeys({Act::SaveCalled, Act::SaveAsCalled, Act::RefusedRunCalled});
}

// The same made while a calculator has the keys: a refused F9 shows the input window again on the
// page and the control left in it; after Ctrl+S the input window's title bar gives them back there.
TEST_F(KeyboardOnEveryControl, ASaveOrARefusedF9FromAnotherWindowLeavesThePageAndTheControlLeftInTheInputWindow)
{
    for (const Control& control : controls()) {
        for (const Act a : {Act::CtrlS, Act::RefusedF9}) {
            SCOPED_TRACE(std::string(control.name) + ", a calculator, " + nameOf(a));
            std::optional<Held> left;
            QWidget* leftOn = leaveTheKeysOn(control, left);
            if (!leftOn)
                continue;
            ASSERT_TRUE(chooseCalculator(main.get(), 2, input));
            act(a);
            EXPECT_EQ(messages.texts.size(), a == Act::RefusedF9 ? 1 : 0) << messages.texts.join(u'|').toStdString();
            if (a == Act::CtrlS) {
                ASSERT_FALSE(input->isAncestorOf(QApplication::focusWidget())) << nameOf(QApplication::focusWidget());
                clickTitleBar(frameOf(input));
            }
            expectBackAsLeft(control, leftOn, left);
        }
    }
}

// F9 made while a cell's editor holds a text its cell refuses ("3O" in Ac-'s Tc, at point 1 of
// H+'s irregular values or in H+'s log {a}; "0.5" at point 999 of the surface's irregular values,
// beyond the 998 an irregular variation holds), with Enter and the message's OK first or at once,
// from the input window or from the buffer calculator: the message once for F9 (the surfaces'
// editor left out of F9's write-back showed "Felaktigt antal punkter" after it), no calculation,
// and the input window shown again with the keys back in the editor over that cell holding the
// text all selected (made from the calculator, they stayed in its first box), so that what is
// typed next replaces it and Enter writes it; mended so, the problem calculates.
TEST_F(KeyboardOnEveryControl, F9OverATextTheCellRefusesIsARefusedF9)
{
    CtiDocument irregular = acetateProblem();
    irregular.varOption[0] = 8;
    irregular.components[0].irregular = {QStringLiteral("-4"), QStringLiteral("-5"), QStringLiteral("-6")};
    const std::optional<CtiDocument> fullSurface =
        readCti(readAll(writeProblemWithAFullSurface(QStringLiteral("full-surface.cti"))), nullptr);
    ASSERT_TRUE(fullSurface.has_value());
    const struct {
        const char* name;
        CtiDocument problem;
        DataGrid where;
        int row, col;
        const char* typed;
        const char* correction; // typed over it, then Enter: what the cell holds
        bool fromCalculator;    // F9 made while the buffer calculator has the keys
        bool calculates;        // once corrected (the surface's 998 points are not the components' 100)
    } cells[] = {
        {"Ac-'s Tc", acetateProblem(), {"ConcMSFlex", "ConcText", 2}, 1, 2, "3O", "7", false, true},
        {"point 1 of H+", irregular, {"ConcIrMSFlex", "ConcIrText", 2}, 0, 2, "3O", "7", false, true},
        {"H+'s log {a}, F9 from the buffer calculator", acetateProblem(), {"ConcMSFlex", "ConcText", 2}, 3, 1, "3O",
         "-7", true, true},
        {"the surface's point 999", *fullSurface, {"SolConIrMsflex", "SolConIrText", 3},
         MaxIrrValues, 2, "0.5", "", false, false},
        {"the surface's point 999, F9 from the buffer calculator", *fullSurface,
         {"SolConIrMsflex", "SolConIrText", 3}, MaxIrrValues, 2, "0.5", "", true, false},
    };
    for (const auto& cell : cells) {
        for (const bool enterFirst : {true, false}) {
            SCOPED_TRACE(std::string(cell.name) + (enterFirst ? ", Enter and OK, F9" : ", F9"));
            const QString typed = QString::fromLatin1(cell.typed);
            messages.texts.clear();
            unload<UserCalcRes>();
            CalcResValid = FalseFlag;
            openProblem(cell.problem);
            showTab(cell.where.tab);
            platform::FlexGrid* g = grid(cell.where);
            QLineEdit* box = editor(cell.where);
            if (!g->cellIsInView(cell.row, cell.col))
                g->setTopRow(std::max(cell.row - 3, 0));
            typeIntoCell(g, cell.row, cell.col, typed);
            if (enterFirst) {
                pressHere(Qt::Key_Return);
                ASSERT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
                ASSERT_EQ(QApplication::focusWidget(), box);
                messages.texts.clear();
            }
            if (cell.fromCalculator) {
                ASSERT_TRUE(chooseCalculator(main.get(), 2, input));
                ASSERT_FALSE(input->isAncestorOf(QApplication::focusWidget()))
                    << nameOf(QApplication::focusWidget());
            }
            pressHere(Qt::Key_F9);
            EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
            EXPECT_TRUE(messages.texts.value(0).contains(typed)) << messages.texts.value(0).toStdString();
            EXPECT_FALSE(isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) << "a calculation ran";
            EXPECT_NE(CalcResValid, TrueFlag);
            ASSERT_TRUE(input->isVisible());
            EXPECT_EQ(input->currentTab(), cell.where.tab);
            ASSERT_EQ(QApplication::focusWidget(), box) << nameOf(QApplication::focusWidget());
            ASSERT_TRUE(platform::CellEditor::of(box)->holds(cell.row, cell.col));
            EXPECT_EQ(box->text(), typed);
            EXPECT_EQ(box->selectedText(), typed);
            if (*cell.correction)
                typeHere(QString::fromLatin1(cell.correction));
            else
                pressHere(Qt::Key_Backspace);
            pressHere(Qt::Key_Return);
            EXPECT_EQ(g->textMatrix(cell.row, cell.col).toStdString(), cell.correction);
            messages.texts.clear();
            if (!cell.calculates)
                continue;
            pressHere(Qt::Key_F9);
            EXPECT_TRUE(isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) << messages.texts.join(u'|').toStdString();
        }
    }
}

// A phase, usage or capacitance list holding the keys × Ctrl+S, Save As cancelled and a refused
// F9: the list shown with the keys, Down picks its next entry (OH- Soluble to Gas, Use to Not Use,
// None to C1), and the file saved then holds that entry.
TEST_F(KeyboardOnEveryControl, DownInAListAfterASaveOrARefusedF9PicksItsNextEntry)
{
    const struct {
        const char* control;
        const char* next;
        std::function<QString(const CtiDocument&)> saved;
    } lists[] = {
        {"the phase list GridCombo1", "Gas", [](const CtiDocument& d) { return d.rows.at(2).phase; }},
        {"the usage list GridCombo2", "Not Use", [](const CtiDocument& d) { return d.rows.at(2).usage; }},
        {"the capacitance list Opt_surf_combo_0", "C1",
         [](const CtiDocument& d) { return d.surfaces.at(0).capacitanceFit.value_or(QStringLiteral("<none>")); }},
    };
    const std::vector<Control> all = controls();
    for (const auto& l : lists) {
        const auto control = std::find_if(all.begin(), all.end(), [&](const Control& c) {
            return QLatin1String(c.name) == QLatin1String(l.control);
        });
        ASSERT_NE(control, all.end()) << l.control;
        for (const Act a : {Act::CtrlS, Act::SaveAsCancelled, Act::RefusedF9}) {
            SCOPED_TRACE(std::string(l.control) + ", " + nameOf(a));
            std::optional<Held> left;
            QWidget* leftOn = leaveTheKeysOn(*control, left);
            if (!leftOn)
                continue;
            auto* list = qobject_cast<QComboBox*>(leftOn);
            ASSERT_TRUE(list);
            act(a);
            ASSERT_TRUE(list->isVisible());
            ASSERT_EQ(QApplication::focusWidget(), list) << "the keys are on " << nameOf(QApplication::focusWidget());
            pressHere(Qt::Key_Down);
            if (list->isVisible())
                EXPECT_EQ(list->currentText().toStdString(), l.next);
            messages.texts.clear();
            main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
            QApplication::processEvents();
            const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr);
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(l.saved(*saved).toStdString(), l.next);
        }
    }
}

// With an empty row inserted above OH-, the save sorts HAc up from row 6 to row 5: HAc's phase
// list holding the keys comes back over HAc's row, from Ctrl+S made in the list and from Ctrl+S
// made in a calculator (the input window's title bar then clicked), and Down makes HAc a gas;
// the empty row keeps its phase.
TEST_F(KeyboardOnEveryControl, ASaveThatSortsTheMatrixGivesTheListBackOverItsRow)
{
    for (const bool fromCalculator : {false, true}) {
        SCOPED_TRACE(fromCalculator ? "Ctrl+S in a calculator" : "Ctrl+S in the list");
        openProblem(acetateProblem());
        ASSERT_TRUE(rightClickAndChoose(input->Chem_MX_Grid, 4, 0, "PopMenu_Insert_Row"));
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(6, 1).toStdString(), "HAc");
        platform::FlexGrid* properties = input->Chem_Properties_Grid;
        const QString emptyPhase = properties->textMatrix(4, 0);
        QWidget* list = reachCellList(6, 0, 2);
        ASSERT_EQ(QApplication::focusWidget(), list);
        if (fromCalculator)
            ASSERT_TRUE(chooseCalculator(main.get(), 2, input));
        pressHere(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        if (fromCalculator)
            clickTitleBar(frameOf(input));
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(5, 1).toStdString(), "HAc");
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list) << "the keys are on " << nameOf(QApplication::focusWidget());
        EXPECT_EQ(properties->row(), 5);
        pressHere(Qt::Key_Down);
        EXPECT_EQ(properties->textMatrix(5, 0).toStdString(), "Gas");
        EXPECT_EQ(properties->textMatrix(6, 0), emptyPhase);
    }
}
