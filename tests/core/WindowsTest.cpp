#include "../shell/ShellFixture.h"

#include "core/Windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

QStringList& events()
{
    static QStringList list;
    return list;
}

class ProbeWindow : public ChildWindow {
public:
    ProbeWindow() : ChildWindow(QStringLiteral("ProbeWindow"), QStringLiteral("Probe")) { ++created; }
    void Form_Load() override { events() << QStringLiteral("load %1").arg(created); }
    void Form_Unload() override { events() << QStringLiteral("unload"); }
    static inline int created = 0;
};

class OtherWindow : public ChildWindow {
public:
    OtherWindow() : ChildWindow(QStringLiteral("OtherWindow"), QStringLiteral("Other")) {}
    void Form_Unload() override { events() << QStringLiteral("unload other"); }
};

// A window whose load refers to itself, as a load that sets its own controls does.
class SelfReferringWindow : public ChildWindow {
public:
    SelfReferringWindow() : ChildWindow(QStringLiteral("SelfReferringWindow"), QString()) {}
    void Form_Load() override { win<SelfReferringWindow>().setProperty("touched", true); }
};

class FailingWindow : public ChildWindow {
public:
    FailingWindow() : ChildWindow(QStringLiteral("FailingWindow"), QString()) {}
    void Form_Load() override { throw platform::RuntimeError(53, QStringLiteral("File not found")); }
};

} // namespace

TEST_F(ShellTest, WindowLoadsOnFirstReferenceAndAgainAfterUnload)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    events().clear();
    ProbeWindow::created = 0;

    EXPECT_FALSE(isLoaded<ProbeWindow>());
    ProbeWindow* first = &win<ProbeWindow>();
    EXPECT_TRUE(isLoaded<ProbeWindow>());
    EXPECT_EQ(&win<ProbeWindow>(), first); // one instance, loaded once
    EXPECT_EQ(events(), QStringList{QStringLiteral("load 1")});
    EXPECT_FALSE(first->isVisible()); // loading does not show it
    ASSERT_NE(first->frame(), nullptr);
    EXPECT_EQ(first->frame()->mdiArea(), main->mdiArea());
    EXPECT_EQ(first->objectName(), QStringLiteral("ProbeWindow"));

    first->show();
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->frame()->isVisible());
    first->hide();
    EXPECT_FALSE(first->frame()->isVisible());

    QPointer<ProbeWindow> old = first;
    unload<ProbeWindow>();
    EXPECT_FALSE(isLoaded<ProbeWindow>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    win<ProbeWindow>();
    EXPECT_EQ(events(), (QStringList{"load 1", "unload", "load 2"}));

    win<SelfReferringWindow>();
    EXPECT_TRUE(win<SelfReferringWindow>().property("touched").toBool());
}

TEST_F(ShellTest, ClosingTheFrameUnloadsTheWindow)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<ProbeWindow>().show();
    events().clear();
    win<ProbeWindow>().frame()->close();
    EXPECT_FALSE(isLoaded<ProbeWindow>());
    EXPECT_EQ(events(), QStringList{QStringLiteral("unload")});
}

TEST_F(ShellTest, ExitUnloadsEveryWindowWithoutPromptAndEndsTheProgram)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<ProbeWindow>();
    win<OtherWindow>().show();
    events().clear();
    main->item(QStringLiteral("MainExit"))->trigger();
    EXPECT_EQ(events(), (QStringList{"unload other", "unload"}));
    EXPECT_FALSE(isLoaded<ProbeWindow>());
    EXPECT_FALSE(isLoaded<OtherWindow>());
    EXPECT_EQ(programEnds(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ShellTest, ClosingTheMainWindowEndsTheProgramToo)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<ProbeWindow>();
    main->close();
    EXPECT_FALSE(isLoaded<ProbeWindow>());
    EXPECT_EQ(programEnds(), 1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ShellTest, AWindowWhoseLoadFailsIsNotLeftLoaded)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const auto framesBefore = main->mdiArea()->subWindowList().size();
    EXPECT_THROW(win<FailingWindow>(), platform::RuntimeError);
    EXPECT_FALSE(isLoaded<FailingWindow>());
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), framesBefore);
    EXPECT_EQ(main->findChild<QWidget*>(QStringLiteral("FailingWindow")), nullptr);
}
