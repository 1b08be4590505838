#include "platform/TabControl.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::TabControl;

namespace {

class TabControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs = std::make_unique<TabControl>();
        tabs->setTabsPerRow(3);
        tabs->setTabHeightTwips(520);
        tabs->resize(600, 400);
        for (const char* caption : {"&Zero", "One", "T&wo", "Three", "Four", "Five"}) {
            auto* page = new QWidget;
            page->setObjectName(QString::fromLatin1(caption).remove(QLatin1Char('&')));
            tabs->addTab(page, QString::fromLatin1(caption));
        }
        tabs->show();
        QApplication::processEvents();
    }

    void press(int index)
    {
        const QPointF at = QRectF(tabs->tabRect(index)).center();
        QMouseEvent e(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(tabs.get(), &e);
    }

    std::unique_ptr<TabControl> tabs;
};

} // namespace

// Six tabs at three per row make two rows of equal tabs that fill the width, the first row on
// top; the pages start below the strip, inside the raised edge, and follow the control's size.
TEST_F(TabControlTest, LaysTabsInRowsAndThePagesBelowThem)
{
    const int h = platform::twipsToPixelsY(520);
    EXPECT_EQ(tabs->rowCount(), 2);
    for (int i = 0; i < 6; ++i) {
        const QRect r = tabs->tabRect(i);
        EXPECT_EQ(r.top(), (i / 3) * h) << i;
        EXPECT_EQ(r.height(), h) << i;
        EXPECT_EQ(r.left(), 600 * (i % 3) / 3) << i;
        EXPECT_EQ(r.right() + 1, 600 * (i % 3 + 1) / 3) << i;
        EXPECT_EQ(tabs->tabAt(r.center()), i);
    }
    const QRect page = tabs->pageRect();
    EXPECT_GE(page.top(), 2 * h);
    EXPECT_LE(page.top(), 2 * h + 3);
    EXPECT_EQ(tabs->widget(4)->geometry(), page);

    // A seventh tab opens a third row; one tab per row makes a column of rows.
    tabs->addTab(new QWidget, QStringLiteral("Six"));
    EXPECT_EQ(tabs->rowCount(), 3);
    EXPECT_GE(tabs->widget(0)->y(), 3 * h);
    tabs->setTabsPerRow(1);
    EXPECT_EQ(tabs->rowCount(), 7);
    EXPECT_EQ(tabs->tabRect(6).top(), 6 * h);

    tabs->resize(900, 700);
    EXPECT_EQ(tabs->widget(0)->geometry(), tabs->pageRect());
    EXPECT_EQ(tabs->pageRect().bottom(), 700 - 3);
}

// Only the current page shows. A press on a tab reports the tab (the current one too) and
// makes an enabled tab current; a disabled tab stays unchosen by the mouse and by its mnemonic,
// but code may still select it. Disabling the current tab moves on to the next enabled one.
TEST_F(TabControlTest, ChoosesTabsByMouseAndCodeAndRespectsDisabledOnes)
{
    std::vector<int> changed, clicked;
    QObject::connect(tabs.get(), &TabControl::currentChanged, [&](int i) { changed.push_back(i); });
    QObject::connect(tabs.get(), &TabControl::tabBarClicked, [&](int i) { clicked.push_back(i); });
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(tabs->widget(0)->isVisible());
    EXPECT_FALSE(tabs->widget(1)->isVisible());

    press(4);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_TRUE(tabs->widget(4)->isVisible());
    EXPECT_FALSE(tabs->widget(0)->isVisible());
    EXPECT_EQ(changed, std::vector<int>{4});
    press(4); // the tab shown: reported, no change
    EXPECT_EQ(clicked, (std::vector<int>{4, 4}));
    EXPECT_EQ(changed, std::vector<int>{4});

    tabs->setTabEnabled(2, false);
    press(2);
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_FALSE(tabs->isTabEnabled(2));
    EXPECT_FALSE(tabs->widget(2)->isEnabled());
    tabs->setCurrentIndex(2);
    EXPECT_EQ(tabs->currentIndex(), 2);

    // Disabling the current tab: the next enabled one after it, else the last before it.
    tabs->setCurrentIndex(4);
    tabs->setTabEnabled(5, false);
    tabs->setTabEnabled(4, false);
    EXPECT_EQ(tabs->currentIndex(), 3);
    tabs->setTabEnabled(1, false);
    tabs->setCurrentIndex(0);
    tabs->setTabEnabled(0, false);
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(tabs->indexOf(tabs->widget(3)), 3);
    EXPECT_EQ(tabs->indexOf(nullptr), -1);
    EXPECT_EQ(tabs->widget(6), nullptr);
}

// Keys: Ctrl+Tab steps to the next enabled tab, Ctrl+Shift+Tab back.
TEST_F(TabControlTest, CtrlTabStepsOverDisabledTabs)
{
    tabs->setTabEnabled(1, false);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(tabs.get(), &next);
    EXPECT_EQ(tabs->currentIndex(), 2);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(tabs.get(), &back);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// A caption fits when it is narrower than its tab; a long one in a narrow control does not.
TEST_F(TabControlTest, TellsWhetherACaptionFits)
{
    EXPECT_TRUE(tabs->captionFits(0));
    tabs->setTabText(1, QString(60, QLatin1Char('W')));
    EXPECT_FALSE(tabs->captionFits(1));
    EXPECT_EQ(tabs->tabText(1), QString(60, QLatin1Char('W')));
}
