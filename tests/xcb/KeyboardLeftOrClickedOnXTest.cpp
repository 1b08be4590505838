// Where a key typed goes after the user's clicks, on the xcb platform with the pointer and keys
// going through the window system's queue as X delivers them: a box left by a click on another
// page's tab comes back with its selection; a click on the cell the Enter walk reached (on its
// editor, the pointer moving a little or not, or on its grid line) selects its value; a click on
// the variation page's tab gives the keys to a group's chosen option; a click on an irregular
// value that moves up as the emptied point above it closes its gap opens the editor on that
// value where it moved.
#include "OnXFixture.h"

#include "platform/CellEditor.h"
#include "platform/TabControl.h"

#include <QRadioButton>

#include <optional>

namespace {

class KeyboardLeftOrClickedOnX : public OnX {
protected:
    void SetUp() override
    {
        OnX::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    void clickTabOnX(int tab) { clickOn(input->InputTab, input->InputTab->tabRect(tab).center()); }
    void clickCellOnX(platform::FlexGrid* grid, int row, int col)
    {
        clickOn(grid, grid->cellRect(row, col).intersected(grid->viewport()->geometry()).center());
    }
};

} // namespace

// Ac- from a burette, "25" in V0, a click in Step and Shift+Tab: V0 shows "25" selected; a click
// on the variation page's tab and back on the concentrations', "7": V0 holds 7 (it held 725).
TEST_F(KeyboardLeftOrClickedOnX, ABoxLeftByAClickOnAnotherPagesTabComesBackWithItsSelection)
{
    showTab(1);
    QRadioButton* burette = input->Comp[1][4];
    clickOn(burette, QPoint(burette->width() - 6, burette->height() / 2));
    ASSERT_TRUE(burette->isChecked());
    clickTabOnX(2);
    QLineEdit* v0 = box("V0");
    QLineEdit* step = box("Vt");
    ASSERT_TRUE(v0 && step);
    clickOn(v0, v0->rect().center());
    key(Qt::Key_End);
    typeOnX("25");
    clickOn(step, step->rect().center());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), v0) << "the keys are on " << focusName();
    ASSERT_EQ(v0->selectedText().toStdString(), "25");
    clickTabOnX(1);
    clickTabOnX(2);
    EXPECT_EQ(QApplication::focusWidget(), v0) << "the keys are on " << focusName();
    typeOnX("7");
    EXPECT_EQ(v0->text().toStdString(), "7");
}

// OH-'s log B typed, Enter: the walk's editor on HAc's log B, "4.757" selected; H+'s Tc typed,
// Enter: the walk's editor on Ac-'s Tc, "10" selected. A click on that cell, where the editor
// stands (also with the pointer moving 8 pixels before the release), or on the grid line the
// editor leaves in sight, then "5", Enter: the cell holds 5 (it was 4.7557; the move ended the
// selection, 105; the grid line's click left the cursor at the start, nothing selected, 510).
TEST_F(KeyboardLeftOrClickedOnX, AClickOnTheCellTheWalkReachedReplacesItsValue)
{
    enum class Click { OnTheEditor, MovedBeforeRelease, OnTheGridLine };
    const struct {
        const char* name;
        bool concentrations; // Ac-'s Tc, else HAc's log B
        Click how;
    } cases[] = {
        {"HAc's log B, a click on the editor", false, Click::OnTheEditor},
        {"HAc's log B, the pointer moving 8 px before the release", false, Click::MovedBeforeRelease},
        {"Ac-'s Tc, a click on the editor", true, Click::OnTheEditor},
        {"Ac-'s Tc, the pointer moving 8 px before the release", true, Click::MovedBeforeRelease},
        {"Ac-'s Tc, a click on its grid line beside the editor", true, Click::OnTheGridLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, writeCti(acetateInMedium()));
        open(path);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        platform::FlexGrid* grid = input->Chem_MX_Grid;
        int row = 5, col = 2;
        if (c.concentrations) {
            showTab(1);
            QRadioButton* tc = input->Comp[0][1];
            clickOn(tc, QPoint(tc->width() - 6, tc->height() / 2));
            ASSERT_TRUE(tc->isChecked());
            clickTabOnX(2);
            grid = input->ConcMSFlex;
            clickCellOnX(grid, 1, 1);
            typeOnX("20");
            row = 1;
        } else {
            clickCellOnX(grid, 4, 2);
            typeOnX("-14");
        }
        key(Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const platform::CellEditor* cell = platform::CellEditor::of(editor);
        ASSERT_TRUE(cell && cell->holds(row, col)) << "the keys are on " << focusName();
        const QString value = editor->text();
        ASSERT_EQ(editor->selectedText(), value);
        const QPoint middle = grid->cellRect(row, col).intersected(grid->viewport()->geometry()).center();
        if (c.how == Click::OnTheGridLine) {
            const std::optional<QPoint> beside = besideTheEditor(grid, editor, row, col);
            ASSERT_TRUE(beside) << "the editor covers its whole cell";
            clickOn(grid->viewport(), *beside);
        } else if (c.how == Click::MovedBeforeRelease) {
            QWindow* window = main->windowHandle();
            const QPoint at = grid->mapTo(main.get(), middle);
            QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
            for (int dx = 2; dx <= 8; dx += 2)
                QTest::mouseMove(window, at + QPoint(dx, 0));
            QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at + QPoint(8, 0));
            QApplication::processEvents();
        } else {
            clickOn(grid, middle);
        }
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the keys are on " << focusName();
        EXPECT_EQ(editor->selectedText(), value);
        typeOnX("5");
        key(Qt::Key_Return);
        EXPECT_EQ(grid->textMatrix(row, col).toStdString(), "5");
    }
}

// A click on the variation page's tab: the keys on H+'s chosen kind (10), and Right chooses kind
// 11 (the keys were on its option 1, and Right chose kind 2).
TEST_F(KeyboardLeftOrClickedOnX, TheVariationPagesTabGivesTheKeysToTheChosenKind)
{
    ASSERT_EQ(VarOption(0), 10);
    clickTabOnX(1);
    EXPECT_EQ(QApplication::focusWidget(), input->Comp[0][9]) << "the keys are on " << focusName();
    key(Qt::Key_Right);
    EXPECT_EQ(VarOption(0), 11);
    EXPECT_EQ(QApplication::focusWidget(), input->Comp[0][10]) << "the keys are on " << focusName();
}

// H+'s Tc irregular, -3, -4, -5, -6: point 2 clicked, Backspace, a click on -6 at point 4; the gap
// closes and the editor stands on -6 at point 3, all of it selected; "-9", Enter: -3, -5, -9 (the
// editor opened empty on point 4, and "-9" made -3 -5 -6 -9).
TEST_F(KeyboardLeftOrClickedOnX, AClickOnAnIrregularValueThatMovesUpOpensTheEditorOnIt)
{
    CtiDocument doc = acetateProblem();
    doc.varOption[0] = 1;
    doc.components[0].conc = {};
    doc.components[0].irregular = {QStringLiteral("-3"), QStringLiteral("-4"), QStringLiteral("-5"), QStringLiteral("-6")};
    doc.noPoints = QString();
    writeAll(path, writeCti(doc));
    open(path);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    clickTabOnX(1);
    clickTabOnX(2);
    platform::FlexGrid* ir = input->ConcIrMSFlex;
    clickCellOnX(ir, 1, 2);
    key(Qt::Key_Backspace);
    clickCellOnX(ir, 3, 2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const platform::CellEditor* cell = platform::CellEditor::of(editor);
    ASSERT_TRUE(cell && cell->holds(2, 2)) << "the keys are on " << focusName();
    EXPECT_EQ(editor->selectedText().toStdString(), "-6");
    typeOnX("-9");
    key(Qt::Key_Return);
    QStringList run;
    for (int r = 0; r < 4; ++r)
        run << ir->textMatrix(r, 2);
    EXPECT_EQ(run.join(u' ').toStdString(), "-3 -5 -9 ");
}
