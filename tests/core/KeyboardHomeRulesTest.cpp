// Where the keys land when the program, not the user, gives them a place: a place held through
// F9 is given once, on the next choice of the input window from a menu, and only while nothing
// else showed that window or replaced its problem; a window chosen again gives them to the
// control they were left on, to the grid of a cell editor closed since, or to its first control,
// never to a tab strip the user did not put them on. Keys go where the focus is, menu items are
// chosen from the main window.
#include "KeyboardWhereLeftFixture.h"

#include "platform/CellEditor.h"
#include "shell/Preferences.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

class KeyboardHomeRules : public KeyboardWhereLeft {
protected:
    void TearDown() override
    {
        unload<Preferences>();
        KeyboardWhereLeft::TearDown();
    }

    static QWidget* focus() { return QApplication::focusWidget(); }
    static std::string nameOf(const QWidget* w)
    {
        return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : "nothing";
    }
    static bool isTabStrip(const QWidget* w)
    {
        return qobject_cast<const platform::TabControl*>(w) || qobject_cast<const QTabBar*>(w)
               || qobject_cast<const QTabWidget*>(w);
    }
    // The keys on a control of the window that the user sees, and no tab strip.
    static void expectOnAControlOf(const QWidget* window)
    {
        QWidget* f = focus();
        EXPECT_TRUE(f && f != window && window->isAncestorOf(f) && f->isVisible()) << nameOf(f);
        EXPECT_FALSE(isTabStrip(f)) << nameOf(f);
    }

    // The input window with the ionic strength ticked as the user ticks it, so that its tab opens.
    void tickIonicStrength()
    {
        QCheckBox* tick = input->Ionstr_Chk;
        clickFromWindowSystem(tick, QPointF(tick->height() / 2.0, tick->height() / 2.0));
        QApplication::processEvents();
        ASSERT_TRUE(tick->isChecked());
    }

    // "1" typed at the end of the cation box, then F9 carried out: the box is the place held.
    void holdTheCationBoxThroughF9()
    {
        showTab(4);
        typeIntoBox(box("CatConc"), QStringLiteral("1"));
        calculate();
    }
    // After F9, the input window chosen from the View menu and the cation box clicked.
    void leaveTheKeysInTheCationBox()
    {
        calculate();
        choose("Main_Win_ChemMx");
        showTab(4);
        QLineEdit* cation = box("CatConc");
        clickFromWindowSystem(cation, cation->rect().center());
        ASSERT_EQ(focus(), cation) << nameOf(focus());
    }
    // "2" typed at the end of the anion box of the ionic-medium tab, a calculator made active,
    // then View > Chemical Matrix: the "3" typed next lands in the anion box.
    void expectTheViewMenuToGiveTheKeysToTheAnionBoxTypedIn()
    {
        showTab(4);
        QLineEdit* anion = box("AnConc");
        typeIntoBox(anion, QStringLiteral("2"));
        choose("BufferTutorMenu");
        ASSERT_FALSE(input->isAncestorOf(focus())) << nameOf(focus());
        choose("Main_Win_ChemMx");
        EXPECT_EQ(focus(), anion) << nameOf(focus());
        typeHere(QStringLiteral("3"));
        EXPECT_EQ(anion->text().toStdString(), "023");
    }

    // HAc's Ac- coefficient typed in (its editor open), a calculator made active, Ctrl+S.
    void typeCoefficientThenSaveFromACalculator()
    {
        calculate();
        choose("Main_Win_ChemMx");
        platform::FlexGrid* pqr = input->Chem_PQR_Grid;
        typeIntoCell(pqr, 5, 1, QStringLiteral("2"));
        QLineEdit* typedIn = qobject_cast<QLineEdit*>(focus());
        const platform::CellEditor* editor = platform::CellEditor::of(typedIn);
        ASSERT_TRUE(editor && editor->grid() == pqr && editor->holds(5, 1)) << nameOf(focus());
        choose("BufferTutorMenu");
        pressHere(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        ASSERT_FALSE(typedIn->isVisible()) << "the save left the editor open";
        ASSERT_EQ(pqr->textMatrix(5, 1).toStdString(), "2");
    }
    void expectInAnEditorOverTheCoefficient(QWidget* f, int row = 5, int col = 1) const
    {
        const platform::CellEditor* over = platform::CellEditor::of(qobject_cast<QLineEdit*>(f));
        ASSERT_TRUE(over && over->grid() == input->Chem_PQR_Grid) << nameOf(f);
        EXPECT_TRUE(over->holds(row, col)) << over->row() << ", " << over->col();
        EXPECT_TRUE(f->isVisible());
    }
};

} // namespace

// The cation box held through F9 takes the keys on the next View > Chemical Matrix; once the user
// has typed in the anion box since, the View menu gives the keys there, not to the cation box
// again.
TEST_F(KeyboardHomeRules, APlaceHeldThroughF9IsGivenOnlyOnce)
{
    ASSERT_NO_FATAL_FAILURE(holdTheCationBoxThroughF9());
    choose("Main_Win_ChemMx");
    QLineEdit* cation = box("CatConc");
    ASSERT_EQ(focus(), cation) << nameOf(focus());
    typeHere(QStringLiteral("3"));
    EXPECT_EQ(cation->text().toStdString(), "013");
    expectTheViewMenuToGiveTheKeysToTheAnionBoxTypedIn();
    EXPECT_EQ(cation->text().toStdString(), "013");
}

// The add-in started from the results window after F9 and cancelled: its end shows the input
// window as chosen from a menu, which gives the place held through F9 (the cation box) once; the
// View menu later gives the keys to the box typed in since.
TEST_F(KeyboardHomeRules, TheAddinsEndGivesThePlaceHeldThroughF9Once)
{
    ASSERT_NO_FATAL_FAILURE(holdTheCationBoxThroughF9());
    ASSERT_NO_FATAL_FAILURE(openAndCancelTheAddin());
    EXPECT_EQ(focus(), box("CatConc")) << nameOf(focus());
    expectTheViewMenuToGiveTheKeysToTheAnionBoxTypedIn();
    EXPECT_EQ(box("CatConc")->text().toStdString(), "01");
}

// A show that is not made as chosen from a menu drops a place held through F9: a fit run by F9
// with the solid concentration's step typed in (the place held), the fitted capacitance moved
// into the input window by the fit results' "Move" (which shows that window plainly), the
// surface area typed in there, a calculator, then View > Chemical Matrix: the keys go to the
// area's editor, where the user left them, not back to the step held through F9.
TEST_F(KeyboardHomeRules, AShowNotMadeThroughTheMenusDropsTheHeldPlace)
{
    open(writeProblem(QStringLiteral("fit.cti")));
    showTab(3);
    typeIntoCell(input->SolConMsflex, 2, 1, QStringLiteral("0.5"));
    pressHere(Qt::Key_F9);
    ASSERT_TRUE(isLoaded<OptResult>() && win<OptResult>().isVisible()) << messages.texts.join(u'|').toStdString();
    ASSERT_FALSE(input->isVisible());
    ASSERT_NO_FATAL_FAILURE(moveTheFirstFittedValue());
    ASSERT_EQ(input->currentTab(), 3);
    typeIntoCell(input->ElekMSFlex, 2, 1, QStringLiteral("1"));
    choose("BufferTutorMenu");
    ASSERT_FALSE(input->isAncestorOf(focus())) << nameOf(focus());
    choose("Main_Win_ChemMx");
    auto* area = qobject_cast<QLineEdit*>(focus());
    const platform::CellEditor* over = platform::CellEditor::of(area);
    ASSERT_TRUE(over && over->grid() == input->ElekMSFlex && over->holds(2, 1)) << nameOf(focus());
    typeHere(QStringLiteral("0"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(input->ElekMSFlex->textMatrix(2, 1).toStdString(), "10");
    EXPECT_EQ(input->SolConMsflex->textMatrix(2, 1).toStdString(), "0.5");
    unload<OptResult>();
}

// A place held through F9 belongs to its problem: after File > New, by the menu or by Ctrl+N,
// the View menu gives the keys to the box the user typed in for the new problem.
TEST_F(KeyboardHomeRules, APlaceHeldThroughF9IsDroppedByNew)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+N" : "File > New Chemical Matrix");
        open(path);
        ASSERT_NO_FATAL_FAILURE(holdTheCationBoxThroughF9());
        if (byKey)
            pressHere(Qt::Key_N, Qt::ControlModifier);
        else
            choose("Main_New_ChemMx");
        ASSERT_TRUE(input->isVisible());
        ASSERT_FALSE(input->Ionstr_Chk->isChecked()) << "no new problem";
        ASSERT_NO_FATAL_FAILURE(tickIonicStrength());
        expectTheViewMenuToGiveTheKeysToTheAnionBoxTypedIn();
        EXPECT_EQ(box("CatConc")->text().toStdString(), "0");
    }
}

// Alt+M, the matrix tab's access key, shows that tab and leaves the keys on the tab strip, which
// the user did not choose: the View menu later gives them to a control of the tab shown.
TEST_F(KeyboardHomeRules, AnAccessKeyThatLeavesTheKeysOnTheTabStripIsNoPlaceToGiveThemBack)
{
    ASSERT_NO_FATAL_FAILURE(leaveTheKeysInTheCationBox());
    pressWhereFocused(Qt::Key_M, Qt::AltModifier, QStringLiteral("m"));
    ASSERT_EQ(input->currentTab(), 0);
    choose("BufferTutorMenu");
    ASSERT_FALSE(input->isAncestorOf(focus()));
    choose("Main_Win_ChemMx");
    expectOnAControlOf(input);
    EXPECT_TRUE(input->InputTab->widget(input->InputTab->currentIndex())->isAncestorOf(focus())) << nameOf(focus());
}

// The control the keys were left on is gone from view since (Ctrl+S, made while a calculator had
// the keys, leaves the input window on its matrix tab): the View menu gives them to a control the
// user sees, never to the tab strip first in the window's tab order.
TEST_F(KeyboardHomeRules, AWindowWhoseControlLeftOnIsGoneGivesTheKeysToAControlThatIsNoTabStrip)
{
    ASSERT_NO_FATAL_FAILURE(leaveTheKeysInTheCationBox());
    choose("BufferTutorMenu");
    pressHere(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    choose("Main_Win_ChemMx");
    expectOnAControlOf(input);
}

// A window opened for the first time gives the keys to its first control in tab order, never to
// the strip of its tabs (Preferences' tabs are a QTabWidget, whose strip is its focus proxy);
// chosen again after another window, it gives them back there.
TEST_F(KeyboardHomeRules, AWindowOpenedForTheFirstTimeGivesTheKeysToAControlThatIsNoTabStrip)
{
    choose("MainPref");
    Preferences& preferences = win<Preferences>();
    expectOnAControlOf(&preferences);
    QWidget* first = focus();
    choose("BufferTutorMenu");
    choose("MainPref");
    EXPECT_EQ(focus(), first) << nameOf(focus());
}

// A coefficient typed in the matrix, a calculator made active, Ctrl+S (whose save writes back and
// closes the matrix's editors): the View menu gives the keys back to the coefficient's editor,
// opened again over its cell with what was typed and the cursor after it, not to the matrix's
// first grid; the next keys go on from there.
TEST_F(KeyboardHomeRules, AGridEditorClosedSinceComesBackOverItsCellAsItWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(typeCoefficientThenSaveFromACalculator());
    choose("Main_Win_ChemMx");
    QWidget* f = focus();
    ASSERT_NE(f, input->Chem_MX_Grid);
    ASSERT_NO_FATAL_FAILURE(expectInAnEditorOverTheCoefficient(f));
    auto* editor = static_cast<QLineEdit*>(f);
    EXPECT_EQ(editor->text().toStdString(), "2");
    EXPECT_EQ(editor->cursorPosition(), 1);
    EXPECT_FALSE(editor->hasSelectedText());
    typeHere(QStringLiteral("5"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(input->Chem_PQR_Grid->textMatrix(5, 1).toStdString(), "25");
}

// What the keys were left on belongs to its problem: on the concentrations' page the number of
// points typed in, or a Tc typed "5" and left uncommitted, then the same file opened again and
// the pages walked by Ctrl+PgDn. The page gives the keys to its first control, as any page seen
// for the first time: not to the box nor to the editor of the problem before, and nothing comes
// back with the "5".
TEST_F(KeyboardHomeRules, APageLeftInTheProblemBeforeGivesNothingOfItBack)
{
    for (const bool cell : {false, true}) {
        SCOPED_TRACE(cell ? "a Tc typed" : "the number of points typed");
        open(path);
        showTab(1);
        showTab(2);
        QWidget* left = nullptr;
        if (cell) {
            typeIntoCell(input->ConcMSFlex, 1, 2, QStringLiteral("5"));
            ASSERT_EQ(input->ConcText->text().toStdString(), "5");
            left = input->ConcText;
        } else {
            QLineEdit* points = box("NoPoints");
            typeIntoBox(points, QStringLiteral("5"));
            left = points;
        }
        open(path);
        ASSERT_EQ(input->currentTab(), 0);
        const QString tc = input->ConcMSFlex->textMatrix(1, 2);
        for (int i = 0; i < 6 && input->currentTab() != 2; ++i)
            pressHere(Qt::Key_PageDown, Qt::ControlModifier);
        ASSERT_EQ(input->currentTab(), 2);
        QWidget* f = focus();
        EXPECT_TRUE(f && input->InputTab->widget(2)->isAncestorOf(f)) << nameOf(f);
        EXPECT_NE(f, left) << nameOf(f) << ", left in the problem before, took the keys";
        auto* box = qobject_cast<QLineEdit*>(f);
        EXPECT_FALSE(box && box->text() == QLatin1String("5")) << nameOf(f) << " came back holding 5";
        EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 2), tc);
    }
}

// A coefficient's editor left for Preferences and back, "1" typed, Page Up in the editor, the
// property grid scrolled (which closes the editor as the keys leave it), F9 and the View menu: the
// editor the program opens afresh over the user's cell selects its whole text, as any opening
// does; the cursor noted as the keys left an earlier opening is not this one's. "-0.25" typed
// replaces the 1 (not "1-0.25").
TEST_F(KeyboardHomeRules, AnEditorOpenedAfreshTakesNothingNotedInAnEarlierOpening)
{
    platform::FlexGrid* pqr = input->Chem_PQR_Grid;
    clickCellFromWindowSystem(pqr, 5, 0);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(focus());
    ASSERT_TRUE(platform::CellEditor::of(editor)) << nameOf(focus());
    choose("MainPref");
    QPushButton* cancel = win<Preferences>().PrefCancel;
    clickFromWindowSystem(cancel, cancel->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(focus(), editor) << nameOf(focus());
    typeHere(QStringLiteral("1"));
    pressHere(Qt::Key_PageUp);
    QScrollBar* bar = input->Chem_Properties_Grid->verticalScrollBar();
    bar->setValue(bar->value() + 1);
    QApplication::processEvents();
    calculate();
    choose("Main_Win_ChemMx");
    ASSERT_NO_FATAL_FAILURE(expectInAnEditorOverTheCoefficient(focus(), 5, 0));
    EXPECT_EQ(editor->selectedText().toStdString(), "1");
    typeHere(QStringLiteral("-0.25"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(pqr->textMatrix(5, 0).toStdString(), "-0.25");
}
