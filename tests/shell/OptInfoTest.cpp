// The optimisation information window, from the Help menu.
#include "ShellFixture.h"

#include "core/Windows.h"
#include "optimisation/OptInfo.h"
#include "shell/Preferences.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

// Triggers the command twice with the preferences shown in between. The second time must bring the
// existing window forward, not make another.
TEST_F(ShellTest, OptInfoFromTheHelpMenuIsOneWindowInFront)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    QAction* item = main->item(QStringLiteral("Main_OptInfoCodes"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Show &Optimisation information codes"));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    // The address is kept to be compared after the second trigger: the same address means the same
    // window object.
    OptInfo* first = &win<OptInfo>();
    showPreferences(0); // another window in front
    item->trigger();
    EXPECT_EQ(&win<OptInfo>(), first);
    EXPECT_TRUE(first->isVisible());
    ASSERT_NE(first->frame(), nullptr);
    // The windows live in an MDI area, so being in front means that the window's frame is the
    // area's active subwindow; visibility alone would also hold for a covered window.
    EXPECT_EQ(first->frame()->mdiArea()->activeSubWindow(), first->frame());
    int infos = 0;
    // A subwindow may have no inner widget, so that is tested before its name is read. Each match
    // adds 1, and a second copy would make the sum 2.
    for (QMdiSubWindow* w : first->frame()->mdiArea()->subWindowList())
        infos += w->widget() && w->widget()->objectName() == QStringLiteral("OptInfo");
    EXPECT_EQ(infos, 1);
}

TEST_F(ShellTest, OptInfoTextsAndFrames)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    OptInfo& w = win<OptInfo>();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Optimisation information"));
    EXPECT_EQ(w.Frame2->title(), QStringLiteral("General code information"));
    EXPECT_EQ(w.Frame1->title(), QStringLiteral("Detailed code information"));
    EXPECT_EQ(w.OptimOption->text(), QStringLiteral("Optimisation options"));
    // The index is the label's place in Label1, and the frame is the group box that must be its
    // direct parent. Texts are compared exactly, so the blank at the end of the text for label 1
    // counts.
    const struct {
        int index;
        QGroupBox* frame;
        const char* text;
    } labels[] = {
        {9, w.Frame2, "-1: Please check your input."},
        {11, w.Frame2, "3: The computation has terminated normally and the result is usually reliable. However, it "
                       "is always a good idea to verify the result using a different starting point."},
        {13, w.Frame2, "6, 7 and 8: The requested accuracy could not be obtained. Please decrease it and try again."},
        {0, w.Frame1, "-1: Input data error"},
        {1, w.Frame1, "1: The relative difference between two subsequent sum of squares is less than EpsF "},
        {3, w.Frame1, "3: 1 and 2 are both valid"},
        {5, w.Frame1, "5: Number of iterations exceeds MaxIts"},
        {8, w.Frame1, "8: Cosinus for the angle between the vector of function values and all columns in the "
                      "calculated Jacobian is greater than EpsG"},
    };
    for (const auto& l : labels) {
        ASSERT_NE(w.Label1[std::size_t(l.index)], nullptr) << l.index;
        EXPECT_EQ(w.Label1[std::size_t(l.index)]->text(), QString::fromLatin1(l.text)) << l.index;
        EXPECT_EQ(w.Label1[std::size_t(l.index)]->parentWidget(), l.frame) << l.index;
    }
    // Covers the places the table skips, such as 2 and 4: no entry of Label1 may be left null.
    for (QLabel* label : w.Label1)
        ASSERT_NE(label, nullptr);
}

// The button opens the preferences at "Optimisation options", also when they are open on
// another tab; the information window stays open.
TEST_F(ShellTest, OptInfoOpensTheOptimisationOptions)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // The first round has no preferences window, so the button must load it; the second has it
    // open on tab 0, so the button must change the tab.
    for (bool alreadyOpen : {false, true}) {
        if (alreadyOpen)
            showPreferences(0);
        else
            unload<Preferences>();
        OptInfo& w = win<OptInfo>();
        w.showAndFocus();
        w.OptimOption->click();
        ASSERT_TRUE(isLoaded<Preferences>());
        Preferences& p = win<Preferences>();
        EXPECT_TRUE(p.isVisible());
        // The tab is recognised by its caption, so the check does not depend on its position.
        EXPECT_EQ(p.SSTab1->tabText(p.SSTab1->currentIndex()), QStringLiteral("Optimisation options")) << alreadyOpen;
        EXPECT_TRUE(w.isVisible());
    }
}
