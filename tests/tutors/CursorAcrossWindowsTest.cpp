// A box the user has typed in keeps its cursor while another window of the program is the
// active one, and has it back when its own window is made active again: "2.5" typed into the
// gas calculator's partial pressure, another window made active and this one again, then "5"
// gave "52.5", the cursor gone to the start.
#include "TutorFixture.h"
#include "TypedNames.h"

#include "../support/GridMouse.h"

#include <QMdiArea>

// Every box goes through every way of leaving and returning. Each turn ends with the box's own
// window active, and one more key then shows where the cursor is.
TEST_F(TutorTest, ABoxTypedInKeepsItsCursorWhileAnotherWindowOfTheProgramIsActive)
{
    // The widgets are reached through functions because a window may be closed and built again
    // between turns, which would leave a stored pointer dangling.
    struct Box {
        const char* what;
        const char* menuItem;
        QLineEdit* (*box)();
        const char* otherMenuItem; // another window of the program
        ChildWindow& (*other)();
    };
    const Box boxes[] = {
        {"the gas calculator's partial pressure", "AcidBaseGasTutorMenu", [] { return win<AcidBaseGasTutor>().B0; },
         "BufferTutorMenu", []() -> ChildWindow& { return win<BuffTutor>(); }},
        {"the buffer calculator's strong acid", "BufferTutorMenu", [] { return win<BuffTutor>().H0[0]; },
         "AcidBaseTutorMenu", []() -> ChildWindow& { return win<AcidBaseTutor>(); }},
    };
    // OwnTitleBar never activates the other window; it covers a click on the frame of the window
    // that is already active.
    enum class Way { TitleBars, OwnTitleBar, Menu, ClosedOverIt };
    const std::pair<Way, const char*> ways[] = {
        {Way::TitleBars, "the other window's title bar clicked, then this one's"},
        {Way::OwnTitleBar, "its own window's title bar clicked"},
        {Way::Menu, "the other window chosen from the Tutorials menu, then this one"},
        {Way::ClosedOverIt, "the other window made active, then closed over it"},
    };
    // Qt gives a widget the keyboard focus only inside the active window, so the focus checks
    // below depend on this.
    QApplication::setActiveWindow(main.get());
    for (const Box& b : boxes) {
        for (const auto& [way, how] : ways) {
            SCOPED_TRACE(std::string(b.what) + ", " + how);
            QAction* mine = main->item(QString::fromLatin1(b.menuItem));
            QAction* theirs = main->item(QString::fromLatin1(b.otherMenuItem));
            // The other window is opened first so that the box's own window ends up active with
            // both present.
            theirs->trigger();
            mine->trigger();
            QApplication::processEvents();
            QLineEdit* box = b.box();
            ChildWindow& other = b.other();
            QMdiSubWindow* selfFrame = windows::mdiArea()->activeSubWindow();
            ASSERT_TRUE(selfFrame && selfFrame->isAncestorOf(box));

            // Emptied, pressed and typed into as the user does, a key at a time.
            box->setText(QString());
            // The box was emptied because an earlier turn leaves "2.55" in it. With no text the
            // click can only put the cursor at 0.
            clickFromWindowSystem(box, QPointF(box->width() / 2.0, box->height() / 2.0));
            ASSERT_TRUE(box->hasFocus());
            // A returned string describes a failure; an empty optional means the keys went
            // through.
            std::optional<std::string> wrong = typed_names::typeKeyByKey(QStringLiteral("2.5"));
            ASSERT_FALSE(wrong) << *wrong;
            ASSERT_EQ(box->text(), QStringLiteral("2.5"));

            switch (way) {
            case Way::TitleBars:
                clickTitleBar(other.frame());
                // Without this check a click that failed to switch windows would let the turn pass
                // without testing anything.
                ASSERT_EQ(windows::mdiArea()->activeSubWindow(), other.frame());
                clickTitleBar(selfFrame);
                break;
            case Way::OwnTitleBar:
                clickTitleBar(selfFrame);
                break;
            case Way::Menu:
                theirs->trigger();
                ASSERT_EQ(windows::mdiArea()->activeSubWindow(), other.frame());
                mine->trigger();
                break;
            case Way::ClosedOverIt:
                clickTitleBar(other.frame());
                ASSERT_EQ(windows::mdiArea()->activeSubWindow(), other.frame());
                other.frame()->close();
                // Carries out the pending deletion at once. After this, other refers to a
                // destroyed window and must not be used; the next turn looks it up again.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                break;
            }
            QApplication::processEvents();
            ASSERT_EQ(windows::mdiArea()->activeSubWindow(), selfFrame);
            ASSERT_TRUE(box->hasFocus()) << "the focus is on "
                                         << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                          : std::string("nothing"));
            // Paints immediately instead of queueing, so the position is read after the box has
            // been drawn again.
            box->repaint();
            // Position 3 is behind "2.5"; a cursor lost to the start would read 0.
            EXPECT_EQ(box->cursorPosition(), 3);
            wrong = typed_names::typeKeyByKey(QStringLiteral("5"));
            EXPECT_FALSE(wrong) << *wrong;
            EXPECT_EQ(box->text(), QStringLiteral("2.55"));
        }
    }
}
