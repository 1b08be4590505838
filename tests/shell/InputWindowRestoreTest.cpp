// The input window maximised in the main window and restored again: the optimisation tab's
// point list stands as it did, its last row level with the data grid's and its scroll bar
// within the page (the list grew by the data grid's bar and its own bar reached past the page).
#include "../results/EndToEndFixture.h"

#include <QMdiSubWindow>
#include <QScrollBar>

using InputWindowRestore = EndToEndTest;

TEST_F(InputWindowRestore, ThePointListStandsAsItWasWithItsBarWithinThePage)
{
    main->resize(1600, 1200); // room to grow into
    QApplication::processEvents();
    input->Optim_chk->setChecked(true);
    input->selectTab(5);
    QApplication::processEvents();
    platform::FlexGrid* list = input->MSFlexConcShow;
    QWidget* page = list->parentWidget();
    const QRect laidOut = list->geometry();
    QMdiSubWindow* frame = input->frame();
    ASSERT_NE(frame, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frame->showMaximized();
        QApplication::processEvents();
        ASSERT_GT(page->height(), laidOut.bottom() + 100);
        frame->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(list->geometry(), laidOut);
        const QScrollBar* bar = list->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        EXPECT_LT(bar->mapTo(page, QPoint(0, bar->height() - 1)).y(), page->height());
        EXPECT_LE(list->geometry().bottom(), input->OptDataMSFlex->geometry().bottom());
    }
}
