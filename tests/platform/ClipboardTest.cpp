/*
 * Checks the conversion between tab-separated clipboard text and rows of cells, in both
 * directions, and the replaceable clipboard service. The row functions are called directly on
 * literal text, while the service test swaps in a scripted clipboard and then goes back to the
 * system one.
 */
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

using namespace platform;

using Rows = QList<QStringList>;

TEST(ClipboardRows, SplitsLinesAndTabsWhateverTheLineEnd)
{
    // A line end closes a row rather than opening another, so "1\t2\n3\t4\n" gives two rows with
    // or without its last \n, while a lone "\r\n" still gives one row holding one empty cell.
    const struct { const char* text; Rows rows; } cases[] = {
        {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\n3\t4\n", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\r3\t4\r", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\r\n3\t4\n5\t6", {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"0.5", {{"0.5"}}},
        {"\r\n", {{""}}},
        {"a\t\tc\n", {{"a", "", "c"}}},
        {"1\n\n2\n", {{"1"}, {""}, {"2"}}}, // an empty line inside stays a row
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitClipboardRows(QString::fromLatin1(c.text)), c.rows) << QString::fromLatin1(c.text).toStdString();
}

TEST(ClipboardRows, EmptyTextGivesNoRows)
{
    EXPECT_TRUE(splitClipboardRows(QString()).isEmpty());
    EXPECT_EQ(clipboardColumnCount({}), 0);
}

TEST(ClipboardRows, RaggedRowsKeepTheirOwnLengths)
{
    const Rows rows = splitClipboardRows("1\t2\t3\r\n4\r\n5\t6\r\n");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].size(), 3);
    EXPECT_EQ(rows[1], QStringList({"4"}));
    EXPECT_EQ(rows[2].size(), 2);
    EXPECT_EQ(clipboardColumnCount(rows), 3);
}

TEST(ClipboardRows, JoinedTextSplitsBackIntoTheSameCells)
{
    const Rows rows = {{"pH", "log C"}, {"2.5", "-3"}, {"", "NaN"}};
    EXPECT_EQ(joinClipboardRows(rows), "pH\tlog C\n2.5\t-3\n\tNaN");
    EXPECT_EQ(splitClipboardRows(joinClipboardRows(rows)), rows);
}

TEST(ClipboardService, ScriptedAndSystemClipboardsHoldText)
{
    ScriptedClipboard scripted;
    setClipboard(&scripted);
    clipboard().setText("1\t2");
    EXPECT_EQ(scripted.content, "1\t2");
    scripted.content = "x";
    EXPECT_EQ(clipboard().text(), "x");
    // The scripted clipboard lives on this test's stack, so it has to be uninstalled before the
    // test returns.
    setClipboard(nullptr);

    // The system clipboard (the offscreen platform keeps one in the process).
    clipboard().setText("Tervix 1\t2");
    EXPECT_EQ(clipboard().text(), "Tervix 1\t2");
}
