#pragma once
// The program started with its main window; the calculators opened from the Tutorials menu
// and driven as a student does (typing into entries, Enter, clicks).
#include "../shell/ShellFixture.h"
#include "TutorStates.h"

#include "core/Windows.h"
#include "platform/Chart.h"
#include "platform/Twips.h"
#include "tutors/TutorsServices.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

class TutorTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeIniLine(locationDir.path());
        ASSERT_NE(start(), nullptr);
    }
    void TearDown() override
    {
        unload<AcidBaseTutor>();
        unload<AcidBaseGasTutor>();
        unload<BuffTutor>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellTest::TearDown();
    }

    template <class W>
    W& open(const char* menuItem)
    {
        main->item(QString::fromLatin1(menuItem))->trigger();
        return win<W>();
    }
    BuffTutor& buffer() { return open<BuffTutor>("BufferTutorMenu"); }
    AcidBaseTutor& acidBase() { return open<AcidBaseTutor>("AcidBaseTutorMenu"); }
    AcidBaseGasTutor& gas() { return open<AcidBaseGasTutor>("AcidBaseGasTutorMenu"); }

    static void type(QLineEdit* box, const QString& text, bool stay = false) { tutor_states::type(box, text, stay); }
    // Enter in a control: it goes up to the window, whose default button is Calculate.
    static void pressEnter(QWidget* w)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(w, &press);
    }
    // A control's place in twips (left, top, width, height) in its parent.
    static QRect twips(const QWidget* w)
    {
        const QRect g = w->geometry();
        return QRect(int(std::lround(platform::pixelsToTwipsX(g.left()))), int(std::lround(platform::pixelsToTwipsY(g.top()))),
                     int(std::lround(platform::pixelsToTwipsX(g.width()))),
                     int(std::lround(platform::pixelsToTwipsY(g.height()))));
    }
    // Places agree to the pixel (15 twips at 96 dpi).
    static ::testing::AssertionResult samePlace(const QRect& actual, const QRect& expected)
    {
        auto near = [](int a, int b) { return std::abs(a - b) < 15; };
        if (near(actual.left(), expected.left()) && near(actual.top(), expected.top())
            && near(actual.width(), expected.width()) && near(actual.height(), expected.height()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "place " << actual.left() << ", " << actual.top() << ", " << actual.width()
                                             << " x " << actual.height() << " instead of " << expected.left() << ", "
                                             << expected.top() << ", " << expected.width() << " x " << expected.height();
    }
};
