// The up-down control: the arrows step the value within its range and then run their
// handler; a value set from code runs nothing.
#include "platform/UpDownControl.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::UpDownControl;

TEST(UpDownControl, ArrowsStepWithinTheRangeAndRunTheirHandler)
{
    UpDownControl ud;
    ud.setRange(1, 15);
    ud.setValue(14);
    QStringList ran;
    ud.onUpClick = [&] { ran << QStringLiteral("up %1").arg(ud.value()); };
    ud.onDownClick = [&] { ran << QStringLiteral("down %1").arg(ud.value()); };
    auto* up = ud.findChild<QToolButton*>(QStringLiteral("Up"));
    auto* down = ud.findChild<QToolButton*>(QStringLiteral("Down"));
    ASSERT_TRUE(up && down);
    up->click();
    up->click(); // at the top: the value stays, the handler still runs
    down->click();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("up 15"), QStringLiteral("up 15"), QStringLiteral("down 14")}));

    ran.clear();
    ud.setValue(1);
    ud.clickDown();
    EXPECT_EQ(ud.value(), 1);
    EXPECT_EQ(ran, QStringList{QStringLiteral("down 1")});
}

TEST(UpDownControl, ValuesFromCodeAreHeldToTheRangeAndRunNothing)
{
    UpDownControl ud;
    bool ran = false;
    ud.onUpClick = ud.onDownClick = [&] { ran = true; };
    ud.setRange(1, 15);
    for (auto [set, held] : {std::pair{0, 1}, {7, 7}, {16, 15}, {-3, 1}}) {
        ud.setValue(set);
        EXPECT_EQ(ud.value(), held) << set;
    }
    ud.setValue(12);
    ud.setRange(1, 10); // a narrower range pulls the value in
    EXPECT_EQ(ud.value(), 10);
    EXPECT_FALSE(ran);
}
