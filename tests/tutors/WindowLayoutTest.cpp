// The three calculators and the chart editor as a user sees them, in the states that show
// their longest captions: no caption cut, no two controls on top of each other, every
// control of a titled frame inside its box below the title; the chart editor's tabs whole
// on their strip; the titration chart's pH axis over the log C-pH diagram's.
#include "TutorFixture.h"

#include "CaptionCheck.h"
#include "charts/ChartEditor.h"
#include "charts/ChartsServices.h"
#include "platform/TabControl.h"

#include <QCoreApplication>
#include <qcustomplot.h>

#include <functional>
#include <string>
#include <vector>

class WindowLayoutTest : public TutorTest {
protected:
    void TearDown() override
    {
        unload<ModifyChart>();
        TutorTest::TearDown();
    }
};

// One row per window and state: the window and how it was opened, then the checks over it.
TEST_F(WindowLayoutTest, CaptionsWholeNothingOnTopOfAnotherEverythingInsideItsFrame)
{
    struct Row {
        const char* what;
        std::function<QWidget*()> open;
    };
    const std::vector<Row> rows = {
        {"AcidBaseTutor as opened from the Tutorials menu", [&] { return static_cast<QWidget*>(&acidBase()); }},
        {"AcidBaseTutor with two acids of three pKa, titrated with strong acid",
         [&] { return static_cast<QWidget*>(&tutor_states::titrationWithEverythingShown(acidBase())); }},
        {"AcidBaseGasTutor as opened from the Tutorials menu", [&] { return static_cast<QWidget*>(&gas()); }},
        {"AcidBaseGasTutor with two acids, B of three pKa, titrated with strong acid",
         [&] { return static_cast<QWidget*>(&tutor_states::titrationWithEverythingShown(gas())); }},
        {"BuffTutor as opened from the Tutorials menu", [&] { return static_cast<QWidget*>(&buffer()); }},
        {"BuffTutor with two acids of three pKa, calculated",
         [&] { return static_cast<QWidget*>(&tutor_states::bufferWithEverythingShown(buffer())); }},
    };
    std::vector<Row> all = rows;
    const char* const tabs[] = {"ModifyChart on tab 0 (Print/Save Chart)", "ModifyChart on tab 1 (Title / Axes)",
                                "ModifyChart on tab 2 (Legends)",          "ModifyChart on tab 3 (Scaling)",
                                "ModifyChart on tab 4 (Symbols)",          "ModifyChart on tab 5 (Lines)"};
    for (int tab = 0; tab < 6; ++tab)
        all.push_back({tabs[tab], [tab] {
                           showChartEditorTab(tab);
                           return static_cast<QWidget*>(&win<ModifyChart>());
                       }});

    for (const Row& row : all) {
        SCOPED_TRACE(row.what);
        QWidget* w = row.open();
        QCoreApplication::processEvents();
        for (const std::string& fault : caption_check::layoutFaults(w))
            ADD_FAILURE() << fault;
        unload<ModifyChart>();
        unload<AcidBaseTutor>();
        unload<AcidBaseGasTutor>();
        unload<BuffTutor>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The six captions of "Modify Chart" stand whole in two rows of three, clear of the tabs'
// edges (one row cannot hold them), and each page lies below the strip with all its
// controls on it.
TEST_F(WindowLayoutTest, ChartEditorTabsStandWholeInRowsAboveTheirPages)
{
    showChartEditorTab(0);
    ModifyChart& e = win<ModifyChart>();
    auto* tabs = qobject_cast<platform::TabControl*>(e.findChild<QWidget*>(QStringLiteral("SSTabChart")));
    ASSERT_TRUE(tabs) << "SSTabChart is no tab control of rows";
    const QStringList captions = {QStringLiteral("&Print/Save Chart"), QStringLiteral("&Title / Axes"),
                                  QStringLiteral("&Legends"),          QStringLiteral("&Scaling"),
                                  QStringLiteral("S&ymbols"),          QStringLiteral("L&ines")};
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->rowCount(), 2);
    int widest = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_TRUE(tabs->captionFits(i)) << captions[i].toStdString();
        widest = std::max(widest, tabs->fontMetrics().horizontalAdvance(QString(captions[i]).remove(QLatin1Char('&'))));
    }
    // One row of six would cut the widest caption.
    EXPECT_GT(widest, tabs->width() / 6);
    const int stripBottom = tabs->tabRect(5).bottom();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        showChartEditorTab(i);
        EXPECT_EQ(tabs->currentIndex(), i);
        QWidget* page = tabs->widget(i);
        EXPECT_TRUE(page->isVisible());
        EXPECT_GT(page->y(), stripBottom);
        EXPECT_TRUE(tabs->rect().contains(page->geometry()));
        for (const std::string& fault : caption_check::layoutFaults(page))
            ADD_FAILURE() << fault;
    }
}

// The titration chart's pH axis stands over the log C-pH diagram's: pH 0, 7 and 14 fall on
// the same columns of the window in both charts, before a run and after runs that show the
// legend of kept curves.
TEST_F(WindowLayoutTest, TitrationChartsPhAxisLinesUpWithTheDiagramBelow)
{
    for (TitrationTutor* w : std::initializer_list<TitrationTutor*>{&acidBase(), &gas()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        auto columnOf = [w](platform::Chart* chart, double pH) {
            chart->refresh();
            chart->plot()->replot(QCustomPlot::rpImmediateRefresh);
            const int x = int(std::lround(chart->plot()->xAxis->coordToPixel(pH)));
            return chart->plot()->mapTo(w, QPoint(x, 0)).x();
        };
        auto expectLinedUp = [&](const char* when) {
            SCOPED_TRACE(when);
            QCoreApplication::processEvents();
            for (double pH : {0.0, 7.0, 14.0})
                EXPECT_NEAR(columnOf(w->TitrationChart, pH), columnOf(w->pHChart, pH), 1) << "pH " << pH;
        };
        expectLinedUp("as opened");
        w->KeepOldCurve->click();
        w->Calculate->click();
        w->Calculate->click();
        expectLinedUp("after two kept runs");
        w->setSizeTwips(12000, 9000);
        expectLinedUp("enlarged");
    }
}

// "...with strong acid" stands on the second line of its option button, and a click there
// chooses it as a click on the first line does.
TEST_F(WindowLayoutTest, TheWrappedTitrationTypeTakesAClickOnItsSecondLine)
{
    for (TitrationTutor* w : std::initializer_list<TitrationTutor*>{&acidBase(), &gas()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        QRadioButton* option = w->TitType[1];
        EXPECT_EQ(option->text(), QStringLiteral("Titration of deprotonated weak acids and strong base with strong acid"));
        const caption_check::Ink ink = caption_check::inkOf(option);
        EXPECT_TRUE(ink.fits);
        EXPECT_GE(ink.rect.height(), 2 * option->fontMetrics().height()) << "the caption takes two lines";
        const QPoint secondLine(option->width() / 4, option->height() - 4);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, secondLine, option->mapToGlobal(secondLine), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(option, &e);
        }
        EXPECT_TRUE(option->isChecked());
        EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("Concentration strong base"));
        EXPECT_EQ(w->Label2[0]->text(), QStringLiteral("Concentration strong acid"));
    }
}
