#include "../shell/ShellFixture.h"

#include "CaptionCheck.h"
#include "core/Windows.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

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

// A fixed-size window that places its frame in its load and may hide itself there, as the
// program's windows do; what it does is set before each load.
class PlacedWindow : public ChildWindow {
public:
    PlacedWindow() : ChildWindow(QStringLiteral("PlacedWindow"), QStringLiteral("Placed"))
    {
        setFixedSize(size);
    }
    void Form_Load() override
    {
        if (fixInLoad) // as a window does that sizes itself in its load
            setFixedSizeTwips(int(platform::pixelsToTwipsX(size.width())), int(platform::pixelsToTwipsY(size.height())));
        if (frame())
            frame()->move(place);
        if (hideInLoad)
            hide();
    }
    static inline QSize size;
    static inline QPoint place;
    static inline bool hideInLoad = false;
    static inline bool fixInLoad = false;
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
    // Forgotten at once, deleted only when the event loop next runs: until then it lives on, hidden.
    ASSERT_FALSE(old.isNull());
    EXPECT_FALSE(old->isVisible());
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

// However a window was loaded and wherever its place, it shows whole at its own size, its frame
// inside the main window's visible area; one larger than the area starts at the area's edge and
// the area scrolls to the rest.
TEST_F(ShellTest, AChildWindowShowsWholeAtItsSizeInsideTheArea)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    QCoreApplication::processEvents();
    const QSize view = main->mdiArea()->viewport()->size();
    struct Case {
        const char* what;
        QSize size;
        QPoint place;
        bool loadedWithTheMainWindowHidden, hideInLoad, fixInLoad;
        QPoint expected; // where the frame shows
    };
    const Case cases[] = {
        {"hidden by its load at start-up, shown later", {312, 213}, {0, 0}, true, true, false, {0, 0}},
        {"hidden by its load, shown later", {274, 223}, {3, 22}, false, true, false, {3, 22}},
        {"sized fixed in its load", {274, 223}, {3, 22}, false, false, true, {3, 22}},
        {"shown as loaded, at its place", {300, 200}, {40, 30}, false, false, false, {40, 30}},
        {"placed past the area's right and bottom edges", {300, 200}, {view.width() - 100, view.height() - 50}, false,
         true, false, {-1, -1}},
        {"placed above and left of the area", {300, 200}, {-40, -30}, false, true, false, {0, 0}},
        // its height brings the area's scroll bar, which takes room from the width
        {"taller than the area, placed past its right edge", {300, view.height() + 100},
         {view.width() - 100, 40}, false, true, false, {-2, 0}},
        {"wider and taller than the area", {view.width() + 200, view.height() + 100}, {60, 40}, false, false, false,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacedWindow::size = c.size;
        PlacedWindow::place = c.place;
        PlacedWindow::hideInLoad = c.hideInLoad;
        PlacedWindow::fixInLoad = c.fixInLoad;
        if (c.loadedWithTheMainWindowHidden)
            main->hide();
        PlacedWindow& w = win<PlacedWindow>();
        if (c.loadedWithTheMainWindowHidden)
            main->showMaximized();
        w.showAndFocus();
        QCoreApplication::processEvents();
        for (const std::string& fault : caption_check::windowFaults(&w, c.size))
            ADD_FAILURE() << fault;
        QMdiSubWindow* f = w.frame();
        ASSERT_NE(f, nullptr);
        if (c.expected == QPoint(-1, -1)) { // moved in just far enough
            EXPECT_EQ(f->geometry().right(), main->mdiArea()->viewport()->width() - 1);
            EXPECT_EQ(f->geometry().bottom(), main->mdiArea()->viewport()->height() - 1);
        } else if (c.expected.x() == -2) { // just far enough across, beside the scroll bar
            EXPECT_TRUE(main->mdiArea()->verticalScrollBar()->isVisible());
            EXPECT_EQ(f->geometry().right(), main->mdiArea()->viewport()->width() - 1);
            EXPECT_EQ(f->y(), c.expected.y());
        } else {
            EXPECT_EQ(f->pos(), c.expected);
        }
        if (c.fixInLoad) { // a fixed size offers neither minimise nor maximise
            EXPECT_TRUE(f->windowFlags() & Qt::CustomizeWindowHint);
            EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        }
        unload<PlacedWindow>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
