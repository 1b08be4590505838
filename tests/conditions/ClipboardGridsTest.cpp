// Paste of spreadsheet text into the irregular and measured-data grids, and "Clear grid".
#include "SurfaceFixture.h"

#include "platform/Clipboard.h"

using platform::FlexGrid;

class ClipboardGridsTest : public SurfaceFixture {
protected:
    void SetUp() override
    {
        SurfaceFixture::SetUp();
        platform::setClipboard(&clip);
        makeSurfaces({23, 23, 23});
    }
    void TearDown() override
    {
        platform::setClipboard(nullptr);
        SurfaceFixture::TearDown();
    }
    void pasteAt(int row, int col, const QString& text)
    {
        clip.content = text;
        w->PasteRow = int16_t(row);
        w->PasteCol = int16_t(col);
        w->PasteSolConcInGrid();
    }
    FlexGrid* g() const { return w->SolConIrMsflex; }
    // Rows `from` to `to` of columns `first` to `last` filled with values, by code.
    void fill(int from, int to, int first, int last)
    {
        for (int r = from; r <= to; ++r)
            for (int c = first; c <= last; ++c)
                g()->setTextMatrix(r, c, QString::number(r + 1));
    }

    platform::ScriptedClipboard clip;
};

TEST_F(ClipboardGridsTest, SpreadsheetBlockFillsFromTheAnchor)
{
    // SolConIrMsflex has the columns 2-4 for three surfaces: a 3 x 3 block after their ten values.
    fill(0, 9, 2, 4);
    pasteAt(10, 2, QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n"));
    EXPECT_EQ(g()->textMatrix(10, 2), "1");
    EXPECT_EQ(g()->textMatrix(10, 4), "3");
    EXPECT_EQ(g()->textMatrix(12, 2), "7");
    EXPECT_EQ(g()->textMatrix(12, 4), "9");
    EXPECT_EQ(g()->textMatrix(13, 2), "");
    EXPECT_EQ(w->PasteRow, -1);
    EXPECT_EQ(w->PasteCol, -1);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ClipboardGridsTest, BlockThatDoesNotFitIsRefused)
{
    const QString refused = QStringLiteral(
        "The information cannot be pasted because the copy area and the paste area are not the same size and shape");
    pasteAt(997, 2, QStringLiteral("1\r\n2\r\n3\r\n")); // one row too many
    pasteAt(0, 3, QStringLiteral("1\t2\t3\r\n"));      // one column too many
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], refused);
    EXPECT_EQ(messages.texts[1], refused);
    EXPECT_EQ(g()->textMatrix(997, 2), "");
    EXPECT_EQ(g()->textMatrix(0, 3), "");
    EXPECT_EQ(w->PasteRow, 0); // the anchor stays
    // Ending on the last column and on row 997, the last value a column holds, is fine.
    fill(0, 995, 3, 4);
    pasteAt(996, 3, QStringLiteral("1\t2\r\n3\t4\r\n"));
    EXPECT_EQ(g()->textMatrix(997, 4), "4");
    EXPECT_EQ(messages.texts.size(), 2);
}

TEST_F(ClipboardGridsTest, APasteThatWouldFillTheLastRowIsRefused)
{
    // A column holds at most 998 values: both irregular grids keep their last row empty.
    const QString refused = QStringLiteral("An irregular variation holds at most 998 points: the pasted values would "
                                           "fill point 999, so nothing was pasted.");
    pasteAt(997, 2, QStringLiteral("1\r\n2\r\n"));
    w->ConcIrMSFlex->setCols(3);
    clip.content = QStringLiteral("1\r\n2\r\n");
    w->PasteRow = 997;
    w->PasteCol = 2;
    w->PasteConcInGrid();
    EXPECT_EQ(messages.texts, QStringList({refused, refused}));
    EXPECT_EQ(g()->textMatrix(997, 2), "");
    EXPECT_EQ(g()->textMatrix(998, 2), "");
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(997, 2), "");
    EXPECT_EQ(w->ConcIrMSFlex->textMatrix(998, 2), "");
}

TEST_F(ClipboardGridsTest, CellsAreTheTextsBetweenSeparators)
{
    pasteAt(0, 2, QStringLiteral("5"));
    EXPECT_EQ(g()->textMatrix(0, 2), "5"); // no line end: a line all the same
    EXPECT_EQ(w->PasteRow, -1);
    pasteAt(0, 2, QStringLiteral("6\r\n"));
    EXPECT_EQ(g()->textMatrix(0, 2), "6");
    EXPECT_EQ(g()->textMatrix(1, 2), ""); // the final line end adds no line
    pasteAt(0, 3, QStringLiteral("7\t8\r\n"));
    g()->setTextMatrix(1, 3, QStringLiteral("old"));
    pasteAt(1, 2, QStringLiteral("1\t\t3\r\n"));
    EXPECT_EQ(g()->textMatrix(1, 2), "1");
    EXPECT_EQ(g()->textMatrix(1, 3), "");
    EXPECT_EQ(g()->textMatrix(1, 4), "3");
    // Texts are taken as they are, not checked.
    pasteAt(1, 3, QStringLiteral("1,5\t abc\r\n"));
    EXPECT_EQ(g()->textMatrix(1, 3), "1,5");
    EXPECT_EQ(g()->textMatrix(1, 4), " abc");
}

TEST_F(ClipboardGridsTest, LineFeedsAloneEndRowsToo)
{
    pasteAt(0, 2, QStringLiteral("0.1\t0.2\n0.3\t0.4\n"));
    EXPECT_EQ(g()->textMatrix(0, 2), "0.1");
    EXPECT_EQ(g()->textMatrix(1, 3), "0.4");
    pasteAt(2, 2, QStringLiteral("7\r8\r"));
    EXPECT_EQ(g()->textMatrix(2, 2), "7");
    EXPECT_EQ(g()->textMatrix(3, 2), "8");
}

TEST_F(ClipboardGridsTest, RaggedRowsStartAtTheAnchorAndFillWhatFits)
{
    g()->setTextMatrix(2, 4, QStringLiteral("x"));
    pasteAt(0, 3, QStringLiteral("1\t2\r\n3\t4\t5\t6\r\n7\r\n8\t9\r\n"));
    EXPECT_EQ(g()->textMatrix(0, 4), "2");
    EXPECT_EQ(g()->textMatrix(1, 3), "3");
    EXPECT_EQ(g()->textMatrix(1, 4), "4"); // 5 and 6 fall outside
    EXPECT_EQ(g()->textMatrix(2, 3), "7");
    EXPECT_EQ(g()->textMatrix(2, 4), "x"); // a shorter row leaves the cells right of it alone
    EXPECT_EQ(g()->textMatrix(3, 3), "8");
    EXPECT_EQ(g()->textMatrix(3, 4), "9");
    EXPECT_EQ(g()->cols(), 5);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(endedWith.isEmpty());
}

// The irregular values stay one run from point 1: an empty cell pasted inside a run closes its
// gap (the values below move up one point each), and values pasted after an empty point move up
// to follow the run, in every column the paste reaches.
TEST_F(ClipboardGridsTest, APasteLeavesEveryIrregularColumnOneRun)
{
    fill(0, 3, 2, 3);
    const auto column = [&](int c) {
        QStringList t;
        for (int r = 0; r < 7; ++r)
            t << g()->textMatrix(r, c);
        return t.join(u' ').toStdString();
    };
    pasteAt(1, 2, QStringLiteral("\r\n"));
    EXPECT_EQ(column(2), "1 3 4    ");
    pasteAt(5, 2, QStringLiteral("8\t9\r\n\t10\r\n"));
    EXPECT_EQ(column(2), "1 3 4 8   ");
    EXPECT_EQ(column(3), "1 2 3 4 9 10 ");
    pasteAt(0, 3, QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(column(3), "3 4 9 10   ");
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ClipboardGridsTest, PasteWithoutAnAnchorDoesNothing)
{
    clip.content = QStringLiteral("1\r\n");
    w->PasteRow = w->PasteCol = -1;
    w->PasteSolConcInGrid();
    EXPECT_EQ(g()->textMatrix(0, 2), "");
}

TEST_F(ClipboardGridsTest, PasteKeepsTheColoursAndClosesTheEditor)
{
    VarOption(16) = 20; // surface 2 no longer irregular: its column is grey
    w->Nivå12B();
    showTab(3);
    g()->moveTo(0, 2);
    ASSERT_FALSE(w->SolConIrText->isHidden());
    w->SolConIrText->setText(QStringLiteral("typed"));
    pasteAt(0, 2, QStringLiteral("1\t2\r\n"));
    EXPECT_EQ(g()->textMatrix(0, 3), "2");
    EXPECT_TRUE(grey(g(), 0, 3));
    EXPECT_TRUE(w->SolConIrText->isHidden());
    EXPECT_EQ(w->SolConIrText->text(), "") << "nothing typed is kept to come back";
    // A later commit writes nothing.
    w->SolConIrMsflex_LeaveCell();
    EXPECT_EQ(g()->textMatrix(0, 2), "1");
}

TEST_F(ClipboardGridsTest, ClearEmptiesTheDataAndNumbersThePointsAgain)
{
    pasteAt(0, 2, QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n"));
    g()->setTextMatrix(5, 1, QStringLiteral("x"));
    g()->moveTo(1, 3);
    w->ClearSolConcInGrid();
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(g()->textMatrix(0, c), "");
    EXPECT_EQ(g()->textMatrix(5, 1), "6");
    EXPECT_EQ(g()->textMatrix(998, 1), "999");
    EXPECT_EQ(g()->textMatrix(0, 0), "Solid conc. varies irregular (g/l)");
    EXPECT_EQ(g()->row(), 0);
    EXPECT_EQ(g()->col(), 1);
    EXPECT_TRUE(w->SolConIrText->isHidden());
}

TEST_F(ClipboardGridsTest, MeasuredDataGridKeepsItsHeadingsOnClear)
{
    FlexGrid* d = w->OptDataMSFlex;
    d->setTextMatrix(0, 1, QStringLiteral("Col 1"));
    d->setTextMatrix(1, 0, QStringLiteral("1"));
    clip.content = QStringLiteral("0.5\t7\r\n0.6\t8\r\n");
    w->PasteRow = 1;
    w->PasteCol = 1;
    w->PasteConcOptdata();
    EXPECT_EQ(d->textMatrix(2, 2), "8");
    w->ClearConcOptdata();
    EXPECT_EQ(d->textMatrix(1, 1), "");
    EXPECT_EQ(d->textMatrix(2, 2), "");
    EXPECT_EQ(d->textMatrix(0, 1), "Col 1");
    EXPECT_EQ(d->textMatrix(1, 0), "1");
}

TEST_F(ClipboardGridsTest, ComponentGridPastesAndClearsAlike)
{
    FlexGrid* c = w->ConcIrMSFlex;
    w->Nivå10();
    w->Nivå12(); // one column per component
    ASSERT_GE(c->cols(), 3);
    clip.content = QStringLiteral("1e-3\r\n2e-3\r\n");
    w->PasteRow = 0;
    w->PasteCol = 2;
    w->PasteConcInGrid();
    EXPECT_EQ(c->textMatrix(1, 2), "2e-3");
    w->ClearConcInGrid();
    EXPECT_EQ(c->textMatrix(1, 2), "");
    EXPECT_EQ(c->textMatrix(1, 1), "2");
}
