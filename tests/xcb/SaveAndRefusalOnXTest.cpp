// A save and a refused F9 on the xcb platform, the keys and the pointer going through the window
// system's queue as X delivers them, shortcuts and focus included: Ctrl+S made with the keys on
// Calculate (a click in "No. of points", then Tab) and F9 refused for a volume "30x" typed into
// "Volume varies irregular" leave the page the user left and the keys on that control, so that
// "7" typed next goes there and into no cell of the matrix (Ctrl+S once showed the matrix page with
// row 1's name editor open, and "7" renamed H+). A press on the page's blank after a refused
// value's message keeps the refused text. The test run starts a virtual X display for this
// program (tests/CMakeLists.txt); elsewhere it skips.
#include "KeyboardRoads.h"
#include "KeyboardWhereLeftFixture.h"

#include "platform/TabControl.h"

#include <QGuiApplication>
#include <QTextEdit>
#include <QtTest/QTest>

#include <optional>

namespace {

class SaveAndRefusalOnX : public KeyboardWhereLeft {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the window system's own keys and pointer need the xcb platform (a virtual X display)";
        KeyboardWhereLeft::SetUp();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    void openProblem(const CtiDocument& d)
    {
        writeAll(path, writeCti(d));
        open(path);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        showTab(2);
    }
    // A key pressed and let go on the main window's X window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(main->windowHandle(), k, modifiers);
        QApplication::processEvents();
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(main->windowHandle(), *c);
        QApplication::processEvents();
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(main.get(), w->rect().center()));
        QApplication::processEvents();
    }
    // The names of the matrix's rows in the file saved.
    QStringList savedNames() const
    {
        QStringList names;
        if (const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr))
            for (const CtiMatrixRow& r : saved->rows)
                names << r.name;
        return names;
    }
};

std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }

} // namespace

TEST_F(SaveAndRefusalOnX, CtrlSFromCalculateLeavesThePageAndTheKeysOnIt)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(acetateProblem()));
    click(input->NoPoints);
    ASSERT_EQ(QApplication::focusWidget(), input->NoPoints) << nameOf(QApplication::focusWidget());
    key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), input->CalcEq1) << nameOf(QApplication::focusWidget());
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(input->currentTab(), 2);
    EXPECT_EQ(QApplication::focusWidget(), input->CalcEq1) << nameOf(QApplication::focusWidget());
    type("7");
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedNames().join(u',').toStdString(), "H+,Ac-,OH-,HAc");
}

TEST_F(SaveAndRefusalOnX, ARefusedF9FromTheIrregularVolumesBoxLeavesThePageAndTheKeysThere)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(aceticBurette()));
    QTextEdit* volumes = input->VtIrreg;
    click(volumes);
    ASSERT_EQ(QApplication::focusWidget(), volumes) << nameOf(QApplication::focusWidget());
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    type("30x");
    key(Qt::Key_F9);
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("There is an error in your input")});
    EXPECT_TRUE(input->isVisible());
    EXPECT_EQ(input->currentTab(), 2);
    ASSERT_EQ(QApplication::focusWidget(), volumes) << nameOf(QApplication::focusWidget());
    EXPECT_EQ(volumes->textCursor().position(), int(volumes->toPlainText().size()));
    key(Qt::Key_Backspace);
    type("5");
    EXPECT_EQ(volumes->toPlainText().toStdString(), "10\n20\n30\n305");
    messages.texts.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedNames().join(u',').toStdString(), "H+,Ac-,OH-,HAc");
}

// "3O" typed for H+'s log {a}, Enter: refused with its message, the editor holding "3O" all
// selected; a press on the page's own blank beside the grids, where X delivers it to the page:
// the refused text stays with the keys, all of it selected, and "-5", Enter makes log {a} -5
// (the press went on to the tab control and dropped the text: an editor over the cell's old -4).
TEST_F(SaveAndRefusalOnX, APressOnThePagesBlankAfterARefusalKeepsTheRefusedText)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(acetateInMedium()));
    platform::FlexGrid* conc = input->ConcMSFlex;
    const QPoint cell = conc->cellRect(3, 1).intersected(conc->viewport()->geometry()).center();
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, conc->mapTo(main.get(), cell));
    QApplication::processEvents();
    QLineEdit* editor = input->ConcText;
    ASSERT_EQ(QApplication::focusWidget(), editor) << nameOf(QApplication::focusWidget());
    key(Qt::Key_End);
    key(Qt::Key_A, Qt::ControlModifier);
    type("3O");
    key(Qt::Key_Return);
    const QStringList message{QStringLiteral("\"3O\" is not a number. log {a} of H+ keeps its value.")};
    ASSERT_EQ(messages.texts, message);
    ASSERT_EQ(QApplication::focusWidget(), editor) << nameOf(QApplication::focusWidget());
    ASSERT_EQ(editor->selectedText().toStdString(), "3O");
    QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
    const std::optional<QPoint> blank = keyboard_roads::detail::blankPointOfPage(page);
    ASSERT_TRUE(blank) << "no blank part in the page";
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, page->mapTo(main.get(), *blank));
    QApplication::processEvents();
    EXPECT_EQ(messages.texts, message);
    ASSERT_EQ(QApplication::focusWidget(), editor) << nameOf(QApplication::focusWidget());
    EXPECT_EQ(editor->text().toStdString(), "3O");
    EXPECT_EQ(editor->selectedText().toStdString(), "3O");
    type("-5");
    key(Qt::Key_Return);
    EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "-5");
}
