// A save and a refused F9 on the xcb platform, the keys and the pointer going through the window
// system's queue as X delivers them, shortcuts and focus included: Ctrl+S made with the keys on
// Calculate (a click in "No. of points", then Tab) and F9 refused for a volume "30x" typed into
// "Volume varies irregular" leave the page the user left and the keys on that control, so that
// "7" typed next goes there and into no cell of the matrix (Ctrl+S once showed the matrix page with
// row 1's name editor open, and "7" renamed H+). The test run starts a virtual X display for this
// program (tests/CMakeLists.txt); elsewhere it skips.
#include "KeyboardWhereLeftFixture.h"

#include <QGuiApplication>
#include <QTextEdit>
#include <QtTest/QTest>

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
