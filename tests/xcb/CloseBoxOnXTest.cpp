// A child window's close box closes it at the first click, and each other button of its title
// does what it shows, wherever the pointer came from: off the title after a double-click on it
// (which a window of a fixed border answers with nothing), after a click on it, or after resting
// on it. The frame and its title bar are Qt's own, drawn inside the main window, so no window
// manager takes part. The pointer and buttons go through the window system's queue as X delivers
// them: Qt itself turns the second press into a double-click, and a press away from where the
// pointer last was comes after a move to it.
#include "OnXFixture.h"

#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "shell/HelpOnMx.h"
#include "shell/Preferences.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest/QTest>

namespace {

class CloseBoxOnX : public OnX {
protected:
    // A point of a frame as the main window's X window sees it.
    QPoint onScreen(QWidget* frame, QPointF at) const { return frame->mapTo(main.get(), at.toPoint()); }

    void moveTo(QWidget* frame, QPointF at) { QTest::mouseMove(main->windowHandle(), onScreen(frame, at)); }
    void click(QWidget* frame, QPointF at)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onScreen(frame, at));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    void doubleClick(QWidget* frame, QPointF at)
    {
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier, onScreen(frame, at));
        QApplication::processEvents();
    }
};

// Where a part of a child window's title bar stands in its frame, as its style lays it out.
QPointF titlePart(QMdiSubWindow* frame, QStyle::SubControl part)
{
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.titleBarFlags = frame->windowFlags();
    option.titleBarState = int(frame->windowState());
    option.subControls = QStyle::SC_All;
    option.text = frame->windowTitle();
    option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &option, part, frame).center();
}

// Counts the double-clicks that reach a frame.
class DoubleClicks : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            ++count;
        return false;
    }
};

} // namespace

// F1's Help, File > Preferences and the optimisation print dialog (windows of a fixed border,
// whose title a double-click leaves as it is) and the chart window (with a minimise button as
// well): after a double-click on the caption, a click on it, or the pointer resting on it, one
// click on the close box closes the window. Qt's frame took the first press there for one on
// the title, where its last look at the pointer had been, and only the second closed it.
TEST_F(CloseBoxOnX, TheCloseBoxClosesAtTheFirstClickWhereverThePointerCameFrom)
{
    ASSERT_NO_FATAL_FAILURE(calculate());
    // Two columns to plot: log [H+] and [Ac-].
    define(1, 1, 2);
    define(2, 2, 0);
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<ChildWindow*()> window;
        std::function<bool()> loaded;
    } windows[] = {
        {"Help (F1)", [&] { pressHere(Qt::Key_F1); }, [] { return &win<HelpOnMx>(); }, [] { return isLoaded<HelpOnMx>(); }},
        {"Preferences", [&] { choose("MainPref"); }, [] { return &win<Preferences>(); },
         [] { return isLoaded<Preferences>(); }},
        // The menu item, enabled once a fit has run, shows it so.
        {"the optimisation print dialog", [] { win<PrintOptimsationResults>().show(); },
         [] { return &win<PrintOptimsationResults>(); }, [] { return isLoaded<PrintOptimsationResults>(); }},
        {"the user chart",
         [&] {
             choose("Main_PlotCalcData");
             win<DefColsToPlot>().PlotOK->click();
         },
         [] { return &win<ResultChart>(); }, [] { return isLoaded<ResultChart>(); }},
    };
    enum Road { DoubleClicked, Clicked, Rested };
    for (const auto& w : windows)
        for (const Road road : {DoubleClicked, Clicked, Rested}) {
            SCOPED_TRACE(std::string(w.name) + (road == DoubleClicked ? ", title double-clicked"
                                                : road == Clicked     ? ", title clicked"
                                                                      : ", pointer rested on the title"));
            w.open();
            QApplication::processEvents();
            ASSERT_TRUE(w.loaded());
            ChildWindow* window = w.window();
            ASSERT_TRUE(window->isVisible());
            QMdiSubWindow* frame = window->frame();
            ASSERT_TRUE(frame);
            const QSize size = frame->size();
            const QPointF caption = titlePart(frame, QStyle::SC_TitleBarLabel);
            const QPointF closeBox = titlePart(frame, QStyle::SC_TitleBarCloseButton);
            // From inside the window, the way a hand brings the pointer up to the title.
            moveTo(frame, QPointF(frame->width() / 2.0, frame->height() / 2.0));
            moveTo(frame, caption);
            if (road == DoubleClicked) {
                DoubleClicks seen;
                frame->installEventFilter(&seen);
                doubleClick(frame, caption);
                frame->removeEventFilter(&seen);
                ASSERT_EQ(seen.count, 1) << "the title is double-clicked";
                EXPECT_EQ(frame->size(), size);
                EXPECT_FALSE(frame->isMaximized());
            } else if (road == Clicked) {
                click(frame, caption);
            }
            ASSERT_TRUE(w.loaded());
            click(frame, closeBox);
            EXPECT_FALSE(w.loaded()) << "still open after one click on its close box";
            if (w.loaded())
                click(frame, closeBox);
            ASSERT_FALSE(w.loaded());
        }
}

// The other buttons of the title bars: the minimise button of the chart window (a fixed border
// with a minimise button), of the results window (no maximise button) and of the input window,
// the input window's maximise button, the restore button on each of them minimised, and the
// input window's restore button maximised, which then stands on the menu bar. Each acts at the
// first click after the pointer came off the title: a mend that looked at the pointer only for
// a press on the close box left the chart's minimise button dead at that click. Each window
// is shown alone, so that nothing lies over its minimised title.
TEST_F(CloseBoxOnX, EveryTitleButtonActsAtTheFirstClickWhereverThePointerCameFrom)
{
    // Room for the results window whole, its buttons in view.
    main->resize(1270, 1000);
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(calculate());
    // Two columns to plot: log [H+] and [Ac-].
    define(1, 1, 2);
    define(2, 2, 0);
    enum Button { Minimise, Maximise, RestoreMinimised, RestoreMaximised };
    const struct {
        const char* name;
        std::function<ChildWindow*()> show;
        Button button;
    } rows[] = {
        {"the user chart",
         [&]() -> ChildWindow* {
             if (!isLoaded<ResultChart>()) {
                 choose("Main_PlotCalcData");
                 win<DefColsToPlot>().PlotOK->click();
             }
             return &win<ResultChart>();
         },
         Minimise},
        {"the user chart", [] { return &win<ResultChart>(); }, RestoreMinimised},
        {"the results window", [] { return &win<UserCalcRes>(); }, Minimise},
        {"the results window", [] { return &win<UserCalcRes>(); }, RestoreMinimised},
        {"the input window", [&]() -> ChildWindow* { return input; }, Minimise},
        {"the input window", [&]() -> ChildWindow* { return input; }, RestoreMinimised},
        {"the input window", [&]() -> ChildWindow* { return input; }, Maximise},
        {"the input window", [&]() -> ChildWindow* { return input; }, RestoreMaximised},
    };
    const char* const buttonNames[] = {"minimise", "maximise", "restore, minimised", "restore, maximised"};
    enum Road { DoubleClicked, Clicked, Rested };
    for (const auto& row : rows)
        for (const Road road : {DoubleClicked, Clicked, Rested}) {
            SCOPED_TRACE(std::string(row.name) + ", " + buttonNames[row.button]
                         + (road == DoubleClicked ? ", title double-clicked"
                            : road == Clicked     ? ", title clicked"
                                                  : ", pointer rested on the title"));
            ChildWindow* window = row.show();
            QApplication::processEvents();
            for (QMdiSubWindow* other : windows::mdiArea()->subWindowList())
                if (other != window->frame() && other->isVisible())
                    other->widget()->hide();
            window->show();
            QApplication::processEvents();
            QMdiSubWindow* frame = window->frame();
            ASSERT_TRUE(frame && frame->isVisible());
            frame->showNormal();
            // A double-click on the title maximises a window that has a maximise button, and
            // restores a minimised one.
            if (road == DoubleClicked && ((frame->windowFlags() & Qt::WindowMaximizeButtonHint) || row.button != Minimise))
                continue;
            if (row.button == RestoreMinimised)
                frame->showMinimized();
            else if (row.button == RestoreMaximised)
                frame->showMaximized();
            QApplication::processEvents();

            // The button, and the title the pointer comes off: a maximised window's are on the
            // menu bar, beside its menus.
            QWidget* bar = frame;
            QPointF button, caption;
            if (row.button == RestoreMaximised) {
                bar = main->menuBar()->cornerWidget(Qt::TopRightCorner);
                ASSERT_TRUE(bar && bar->isVisible()) << "the maximised window's buttons on the menu bar";
                QStyleOptionComplex option;
                option.initFrom(bar);
                option.subControls = QStyle::SC_All;
                button = bar->style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiNormalButton, bar).center();
                caption = bar->mapFrom(main->menuBar(), QPoint(bar->mapTo(main->menuBar(), QPoint()).x() - 40, bar->height() / 2));
            } else {
                button = titlePart(frame, row.button == Minimise   ? QStyle::SC_TitleBarMinButton
                                          : row.button == Maximise ? QStyle::SC_TitleBarMaxButton
                                                                   : QStyle::SC_TitleBarNormalButton);
                caption = titlePart(frame, QStyle::SC_TitleBarLabel);
            }
            ASSERT_FALSE(button.isNull()) << "the title bar shows the button";
            ASSERT_EQ(QApplication::widgetAt(main->mapToGlobal(onScreen(bar, button))), bar) << "the button in view";
            // From inside the window, or the area where a minimised one is, up to the title.
            moveTo(frame, QPointF(frame->width() / 2.0, frame->isMinimized() ? -20.0 : frame->height() / 2.0));
            moveTo(bar, caption);
            if (road == DoubleClicked) {
                doubleClick(bar, caption);
                ASSERT_FALSE(frame->isMinimized() || frame->isMaximized());
            } else if (road == Clicked) {
                click(bar, caption);
            }
            click(bar, button);
            const bool done = row.button == Minimise   ? frame->isMinimized()
                              : row.button == Maximise ? frame->isMaximized()
                                                       : !frame->isMinimized() && !frame->isMaximized();
            EXPECT_TRUE(done) << "nothing done at the first click on the button";
            frame->showNormal();
            QApplication::processEvents();
        }
}
