// The input window asks for menus through the menu service alone: with a recording service
// in place of the main window it still opens the row menu, switches its items and starts a
// calculation.
#include "MatrixFixture.h"

#include "core/MenuService.h"

#include <QHash>
#include <QPoint>
#include <QStringList>

namespace {

// Checks which requests reach the installed menu service when the input window is clicked. The
// recorder stores item states in a hash and appends popups and runs to lists, so the tests read
// back both content and number of requests. The fixture installs it after the base set-up;
// rightClick then sends real mouse events to the grid's viewport, while the calculate buttons are
// called directly.
class RecordingMenus : public MenuService {
public:
    void setItemEnabled(const QString& name, bool enabled) override { states[name] = enabled; }
    bool itemEnabled(const QString& name) const override { return states.value(name, false); }
    void popup(const QString& menuName, const QPoint&) override { popups << menuName; }
    void run(const QString& itemName) override { runs << itemName; }

    QHash<QString, bool> states;
    QStringList popups;
    QStringList runs;
};

void rightClick(platform::FlexGrid* grid, int row, int col)
{
    // The events go to the viewport, so the point is converted from the grid's coordinates to the
    // viewport's own.
    const QPoint at = grid->cellRect(row, col).center() - grid->viewport()->pos();
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)),
                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &e);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &up);
}

class MenuServiceTest : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        setMenuService(&menus);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies after tear-down, so the service pointer
        // must let go of it first.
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

    rightClick(w->Chem_MX_Grid, 6, 0);
    EXPECT_EQ(menus.popups, QStringList{QStringLiteral("PopMenu_Mx_Row")});
    EXPECT_TRUE(menus.itemEnabled(QStringLiteral("PopMenu_Clear_Row")));
    EXPECT_TRUE(menus.itemEnabled(QStringLiteral("PopMenu_Delete_Row")));

    // Row 2 holds the first component of a new problem.
    rightClick(w->Chem_MX_Grid, 2, 0);
    EXPECT_EQ(menus.popups.size(), 2);
    // The first click left both names true in the hash, so false here means they were switched
    // off, not merely never mentioned.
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
    rightClick(w->Chem_MX_Grid, 6, 0);
    w->CalcEq2_Click();
    // The recorder still exists but is no longer installed; empty lists show that nothing kept
    // using it.
    EXPECT_TRUE(menus.popups.isEmpty());
    EXPECT_TRUE(menus.runs.isEmpty());
}
