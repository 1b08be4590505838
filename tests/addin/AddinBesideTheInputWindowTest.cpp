// The add-in's window open beside the input window, which the fit results' "Move" shows again:
// a pop-up menu's command acts on the grid it was opened on, whichever window is visible.
#include "../files/DataGridsFixture.h"

#include "optimisation/OptimisationServices.h"

namespace {

const char* const Block = "1.25\t2.5\t3.75\r\n4.25\t5.5\t6.75\r\n7.25\t8.5\t9.75\r\n";

} // namespace

class AddinBesideTheInputWindow : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        saved = addinSteps();
        addinSteps().saveProblem = [] {}; // the opened problem has its name
    }
    void TearDown() override
    {
        unload<OptResult>();
        addinSteps() = saved;
        DataGridsTest::TearDown();
    }

    // A problem with measured data and a capacitance fitted, F9, the add-in opened from its
    // menu, then "Move" on the fit's first row: the input window is shown beside the add-in.
    void fitThenAddinThenMove()
    {
        open(writeProblem(QStringLiteral("fit.cti")));
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(isLoaded<OptResult>()) << messages.texts.join(u'|').toStdString();
        messages.texts.clear();
        main->item(QStringLiteral("Main_Addins_Ductrel"))->trigger();
        ASSERT_TRUE(isLoaded<DuctrelInput>()) << messages.texts.join(u'|').toStdString();
        ASSERT_TRUE(win<DuctrelInput>().isVisible());
        ASSERT_FALSE(input->isVisible());
        ASSERT_NO_FATAL_FAILURE(moveTheFirstFittedValue());
        ASSERT_TRUE(win<DuctrelInput>().isVisible());
        messages.texts.clear();
    }

    AddinSteps saved;
};

// Paste and "Clear grid" from the measured data's menu act there, from the right-clicked cell,
// and leave the add-in's headings, names, row numbers and mol weights as they were.
TEST_F(AddinBesideTheInputWindow, MeasuredDataMenuActsOnTheMeasuredData)
{
    ASSERT_NO_FATAL_FAILURE(fitThenAddinThenMove());
    platform::FlexGrid* weights = win<DuctrelInput>().Molweightgrid;
    weights->setTextMatrix(1, 2, QStringLiteral("1.008"));
    const QStringList addinBefore = texts(weights);
    platform::FlexGrid* data = input->OptDataMSFlex;
    showTab(5);
    ASSERT_EQ(input->currentTab(), 5);

    clip.content = QString::fromLatin1(Block);
    ASSERT_TRUE(rightClickAndChoose(data, 2, 1, "PasteConc"));
    EXPECT_EQ(messages.texts, QStringList());
    const char* const pasted[3][3] = {{"1.25", "2.5", "3.75"}, {"4.25", "5.5", "6.75"}, {"7.25", "8.5", "9.75"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(data->textMatrix(r + 2, c + 1), QString::fromLatin1(pasted[r][c])) << r + 2 << ", " << c + 1;
    EXPECT_EQ(data->textMatrix(1, 1), QStringLiteral("1.5")) << "above the right-clicked cell";
    EXPECT_EQ(changes(weights, addinBefore, texts(weights)), QStringList());

    ASSERT_TRUE(rightClickAndChoose(data, 4, 2, "ClearConcGrid"));
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(data->textMatrix(r, 1), QString()) << r;
    EXPECT_EQ(changes(weights, addinBefore, texts(weights)), QStringList());
}

// The add-in's own menu, with the input window beside it: its Paste writes from the cell the
// right-click on its mol-weight column chose, its "Clear grid" empties that column, and the
// measured data stay as they were.
TEST_F(AddinBesideTheInputWindow, AddinMenuActsOnTheMolWeights)
{
    ASSERT_NO_FATAL_FAILURE(fitThenAddinThenMove());
    showTab(5);
    const QStringList dataBefore = texts(input->OptDataMSFlex);
    DuctrelInput& addin = win<DuctrelInput>();
    platform::FlexGrid* weights = addin.Molweightgrid;
    const QStringList headings = {weights->textMatrix(0, 1), weights->textMatrix(0, 2), weights->textMatrix(1, 1),
                                  weights->textMatrix(2, 1), weights->textMatrix(3, 0)};
    addin.show();
    QApplication::processEvents();

    clip.content = QStringLiteral("12.5\r\n13.5\r\n");
    ASSERT_TRUE(rightClickAndChoose(weights, 2, 2, "PasteConc"));
    EXPECT_EQ(messages.texts, QStringList());
    EXPECT_EQ(addin.molWeights(4), (QStringList{QString(), "12.5", "13.5", QString()}));
    EXPECT_EQ(addin.PasteRow, -1);
    EXPECT_EQ(changes(input->OptDataMSFlex, dataBefore, texts(input->OptDataMSFlex)), QStringList());

    ASSERT_TRUE(rightClickAndChoose(weights, 1, 2, "ClearConcGrid"));
    EXPECT_EQ(addin.molWeights(4), (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(changes(input->OptDataMSFlex, dataBefore, texts(input->OptDataMSFlex)), QStringList());
    EXPECT_EQ((QStringList{weights->textMatrix(0, 1), weights->textMatrix(0, 2), weights->textMatrix(1, 1),
                           weights->textMatrix(2, 1), weights->textMatrix(3, 0)}),
              headings);
}
