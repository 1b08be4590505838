// The input window asks for menus through the menu service alone: with a recording service
// in place of the main window it still opens the row menu, switches its items and starts a
// calculation.
#include "../matrix/MatrixFixture.h"
#include "RecordingMenus.h"

#include "core/MenuService.h"

#include <QHash>
#include <QPoint>
#include <QStringList>

namespace {

class MenuServiceTest : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        setMenuService(&menus);
    }
    void TearDown() override
    {
        setMenuService(nullptr);
        MatrixFixture::TearDown();
    }
    RecordingMenus menus;
};

} // namespace

TEST_F(MenuServiceTest, RowMenuAndItsItemsGoThroughTheService)
{
    w->Chem_MX_Grid->setTextMatrix(2, 1, QStringLiteral("H+"));
    w->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("OH-"));

    click(w->Chem_MX_Grid, 6, 0, Qt::RightButton);
    EXPECT_EQ(menus.popups, QStringList{QStringLiteral("PopMenu_Mx_Row")});
    EXPECT_TRUE(menus.itemEnabled(QStringLiteral("PopMenu_Clear_Row")));
    EXPECT_TRUE(menus.itemEnabled(QStringLiteral("PopMenu_Delete_Row")));

    // Row 2 holds the first component of a new problem.
    click(w->Chem_MX_Grid, 2, 0, Qt::RightButton);
    EXPECT_EQ(menus.popups.size(), 2);
    EXPECT_FALSE(menus.itemEnabled(QStringLiteral("PopMenu_Clear_Row")));
    EXPECT_FALSE(menus.itemEnabled(QStringLiteral("PopMenu_Delete_Row")));
}

TEST_F(MenuServiceTest, CalculateButtonsRunTheCalculateCommand)
{
    w->CalcEq1_Click();
    w->CalcEq2_Click();
    w->CalcEq3_Click();
    EXPECT_EQ(menus.runs, QStringList({"Calc_Eq", "Calc_Eq", "Calc_Eq"}));
}

TEST_F(MenuServiceTest, WithoutAServiceTheWindowAsksNothingAndDoesNotFail)
{
    setMenuService(nullptr);
    click(w->Chem_MX_Grid, 6, 0, Qt::RightButton);
    w->CalcEq2_Click();
    EXPECT_TRUE(menus.popups.isEmpty());
    EXPECT_TRUE(menus.runs.isEmpty());
}
