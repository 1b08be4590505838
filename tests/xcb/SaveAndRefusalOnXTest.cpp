// A save and a refused F9 on the xcb platform, the keys and the pointer going through the window
// system's queue as X delivers them, shortcuts and focus included: Ctrl+S made with the keys on
// Calculate (a click in "No. of points", then Tab) and F9 refused for a volume "30x" typed into
// "Volume varies irregular" leave the page the user left and the keys on that control, so that
// "7" typed next goes there and into no cell of the matrix (Ctrl+S once showed the matrix page with
// row 1's name editor open, and "7" renamed H+). A press on the page's blank or on a caption of
// the page after a refused value's message keeps the refused text. Ctrl+S made from OH-'s phase
// list (its cell clicked, then its field) leaves the keys in the list, where "7" changes nothing
// and Down picks Gas (they went to the grid under it, and Down moved to HAc's row). Tab and
// Shift+Tab in "Volume varies irregular" go on to the next and previous control and type no tab
// character. The test run starts a virtual X display for this program (tests/CMakeLists.txt);
// elsewhere it skips.
#include "KeyboardRoads.h"
#include "OnXFixture.h"

#include "platform/TabControl.h"

#include <QComboBox>
#include <QLabel>
#include <QTextEdit>

#include <functional>
#include <optional>

namespace {

class SaveAndRefusalOnX : public OnX {
protected:
    void openProblem(const CtiDocument& d)
    {
        writeAll(path, writeCti(d));
        open(path);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        showTab(2);
    }
    // The names of the matrix's rows in the file saved.
    QStringList savedNames() const { return saved([](const CtiMatrixRow& r) { return r.name; }); }
    QStringList saved(const std::function<QString(const CtiMatrixRow&)>& of) const
    {
        QStringList texts;
        if (const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr))
            for (const CtiMatrixRow& r : saved->rows)
                texts << of(r);
        return texts;
    }
};

} // namespace

TEST_F(SaveAndRefusalOnX, CtrlSFromCalculateLeavesThePageAndTheKeysOnIt)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(acetateProblem()));
    clickOn(input->NoPoints, input->NoPoints->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), input->NoPoints) << focusName();
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), input->CalcEq1) << focusName();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(input->currentTab(), 2);
    EXPECT_EQ(QApplication::focusWidget(), input->CalcEq1) << focusName();
    typeOnX("7");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedNames().join(u',').toStdString(), "H+,Ac-,OH-,HAc");
}

TEST_F(SaveAndRefusalOnX, ARefusedF9FromTheIrregularVolumesBoxLeavesThePageAndTheKeysThere)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(aceticBurette()));
    QTextEdit* volumes = input->VtIrreg;
    clickOn(volumes, volumes->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), volumes) << focusName();
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    typeOnX("30x");
    key(Qt::Key_F9);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("There is an error in your input")});
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 2);
    ASSERT_EQ(QApplication::focusWidget(), volumes) << focusName();
    EXPECT_EQ(volumes->textCursor().position(), int(volumes->toPlainText().size()));
    key(Qt::Key_Backspace);
    typeOnX("5");
    EXPECT_EQ(volumes->toPlainText().toStdString(), "10\n20\n30\n305");
    messages.texts.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedNames().join(u',').toStdString(), "H+,Ac-,OH-,HAc");
}

// "3O" typed for H+'s log {a}, Enter: refused with its message, the editor holding "3O" all
// selected; a press on the page's own blank beside the grids, where X delivers it to the page,
// or on its caption "Initial volume" (Ac- from a burette, "3O" for H+'s Tc), where X delivers it
// to the caption: the refused text stays with the keys, all of it selected, and "-5" (or "5"),
// Enter makes the cell's value of it (the press went on to the tab control and dropped the text:
// an editor over the cell's old value).
TEST_F(SaveAndRefusalOnX, APressOnThePagesBlankAfterARefusalKeepsTheRefusedText)
{
    const struct {
        const char* name;
        CtiDocument problem;
        int row;
        const char* message;
        const char* pressed; // the caption pressed; null: the page's blank
        const char* typed;
    } cases[] = {
        {"the page's blank", acetateInMedium(), 3, "\"3O\" is not a number. log {a} of H+ keeps its value.", nullptr,
         "-5"},
        {"the caption \"Initial volume\"", aceticBurette(), 1, "\"3O\" is not a number. Tc (mM) of H+ keeps its value.",
         "Initial volume", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        ASSERT_NO_FATAL_FAILURE(openProblem(c.problem));
        platform::FlexGrid* conc = input->ConcMSFlex;
        const QPoint cell = conc->cellRect(c.row, 1).intersected(conc->viewport()->geometry()).center();
        clickOn(conc, cell);
        QLineEdit* editor = input->ConcText;
        ASSERT_EQ(QApplication::focusWidget(), editor) << focusName();
        key(Qt::Key_End);
        key(Qt::Key_A, Qt::ControlModifier);
        typeOnX("3O");
        key(Qt::Key_Return);
        const QStringList message{QString::fromLatin1(c.message)};
        ASSERT_EQ(messages.texts, message);
        ASSERT_EQ(QApplication::focusWidget(), editor) << focusName();
        ASSERT_EQ(editor->selectedText().toStdString(), "3O");
        QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
        if (c.pressed) {
            QLabel* caption = nullptr;
            for (QLabel* l : page->findChildren<QLabel*>())
                if (l->text() == QLatin1String(c.pressed) && l->isVisible())
                    caption = l;
            ASSERT_TRUE(caption) << "no caption " << c.pressed << " shown";
            clickOn(caption, caption->rect().center());
        } else {
            const std::optional<QPoint> blank = keyboard_roads::detail::blankPointOfPage(page);
            ASSERT_TRUE(blank) << "no blank part in the page";
            clickOn(page, *blank);
        }
        EXPECT_EQ(messages.texts, message);
        ASSERT_EQ(QApplication::focusWidget(), editor) << focusName();
        EXPECT_EQ(editor->text().toStdString(), "3O");
        EXPECT_EQ(editor->selectedText().toStdString(), "3O");
        typeOnX(c.typed);
        key(Qt::Key_Return);
        EXPECT_EQ(conc->textMatrix(c.row, 1).toStdString(), c.typed);
    }
}

TEST_F(SaveAndRefusalOnX, CtrlSFromAPhaseListLeavesTheKeysInTheList)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(acetateProblem()));
    clickTab(0);
    platform::FlexGrid* properties = input->Chem_Properties_Grid;
    clickOn(properties, properties->cellRect(4, 0).intersected(properties->viewport()->geometry()).center());
    QComboBox* list = input->GridCombo1;
    ASSERT_TRUE(list->isVisible());
    clickOn(list->lineEdit(), list->lineEdit()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), list) << focusName();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), list) << focusName();
    typeOnX("7");
    EXPECT_EQ(list->lineEdit()->text().toStdString(), "Soluble");
    key(Qt::Key_Down);
    EXPECT_EQ(properties->textMatrix(4, 0).toStdString(), "Gas");
    main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(saved([](const CtiMatrixRow& r) { return r.phase; }).join(u',').toStdString(), "Soluble,Soluble,Gas,Soluble");
}

TEST_F(SaveAndRefusalOnX, TabAndShiftTabLeaveTheIrregularVolumesBox)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(aceticBurette()));
    QTextEdit* volumes = input->VtIrreg;
    clickOn(input->V0, input->V0->rect().center());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), volumes) << focusName();
    key(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), volumes) << focusName();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), volumes) << focusName();
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), input->V0) << focusName();
    EXPECT_EQ(volumes->toPlainText().toStdString(), "10\n20\n30");
}
