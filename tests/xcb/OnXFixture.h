#pragma once
// The acetate problem's windows shown on the xcb platform, keys and presses sent to the main
// window's X window so that they go through the window system's queue as X delivers them. Where
// the platform is another, the test skips.
#include "KeyboardWhereLeftFixture.h"

#include <QGuiApplication>
#include <QtTest/QTest>

#include <string>

class OnX : public KeyboardWhereLeft {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the window system's own keys and pointer need the xcb platform (a virtual X display)";
        KeyboardWhereLeft::SetUp();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    // A key pressed and let go.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(main->windowHandle(), k, modifiers);
        QApplication::processEvents();
    }
    void typeOnX(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(main->windowHandle(), *c);
        QApplication::processEvents();
    }
    // A left click at `at`, in `widget`'s own pixels.
    void clickOn(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(main.get(), at));
        QApplication::processEvents();
    }
    static std::string focusName()
    {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : "nothing";
    }
};
