/*
 * Starts the application, checks the returned main window and its title, deletes it.
 */
#include "app/Startup.h"

#include <QMainWindow>
#include <gtest/gtest.h>

TEST(Startup, ShowsMainWindow)
{
    QMainWindow* w = startTervix(TERVIX_PROGRAMFILES, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Equimont for Windows");
    delete w;
}
