// The add-in from the main window's own menus: the menu item, the six menus, the pop-up
// of its mol-weight column, and a program end with the add-in open.
#include "../shell/ShellFixture.h"
#include "GridMouse.h"

#include "addin/AddinServices.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

class AddinInMainWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::setClipboard(&clipboard);
        saved = addinSteps();
        addinSteps().saveProblem = [this] { ++saves; };
        ASSERT_TRUE(startWithLocation(locationDir.path()));
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        // A two-component problem: H+ and OH- with water's ion product.
        Input_Data& in = win<Input_Data>();
        in.Chem_Properties_Grid_Scroll(); // no editor open over a cell filled here
        const char* names[] = {"H+", "OH-"};
        for (int r = 2; r <= 3; ++r) {
            in.Chem_MX_Grid->setTextMatrix(r, 1, QString::fromLatin1(names[r - 2]));
            in.Chem_MX_Grid->setTextMatrix(r, 2, QStringLiteral("0"));
        }
    }
    void TearDown() override
    {
        addinSteps() = saved;
        platform::setClipboard(nullptr);
        ShellTest::TearDown();
    }
    void trigger(const char* item) { main->item(QString::fromLatin1(item))->trigger(); }

    platform::ScriptedClipboard clipboard;
    AddinSteps saved;
    int saves = 0;
};

TEST_F(AddinInMainWindow, MenuItemOpensTheAddinAndCancelGivesTheMenusBack)
{
    trigger("Main_Addins_Ductrel");
    ASSERT_TRUE(isLoaded<DuctrelInput>()) << messages.texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(saves, 1); // a new problem has no name yet
    for (const char* menu : {"Calc", "Main_Diag", "Main_Win", "Main_Edit", "MainFile", "TutorialMenu"})
        EXPECT_FALSE(enabled(menu)) << menu;
    EXPECT_TRUE(enabled("Main_Addins"));
    EXPECT_TRUE(enabled("Main_Help"));
    EXPECT_FALSE(win<Input_Data>().isVisible());

    // "Paste" of the pop-up that a right-click on the mol-weight column opens goes there.
    DuctrelInput& addin = win<DuctrelInput>();
    EXPECT_EQ(addin.Molweightgrid->textMatrix(1, 1), QStringLiteral("H+"));
    clipboard.content = QStringLiteral("1.008\r\n17.007\r\n");
    clickCell(addin.Molweightgrid, 1, 2, Qt::RightButton);
    trigger("PasteConc");
    main->popupMenu(QStringLiteral("InsertConc"))->hide();
    EXPECT_EQ(addin.molWeights(2), (QStringList{"1.008", "17.007"}));

    addin.DuktInput_cancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    for (const char* menu : {"Calc", "Main_Diag", "Main_Win", "Main_Edit", "MainFile", "TutorialMenu"})
        EXPECT_TRUE(enabled(menu)) << menu;
    EXPECT_TRUE(win<Input_Data>().isVisible());
}

TEST_F(AddinInMainWindow, ProgramEndsCleanlyWithTheAddinOpen)
{
    trigger("Main_Addins_Ductrel");
    ASSERT_TRUE(isLoaded<DuctrelInput>());
    main.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(endedTag.isEmpty());
}
