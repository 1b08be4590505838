// "Modify Chart"'s labels: the peak search, Insert and Remove Labels, the label fields, and
// each label as the chart paints it.
#include "ChartEditorFixture.h"
#include "DrawnLabels.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

TEST(ChartPeakRules, TheFirstShownPointStartsAndALaterStrictlyHigherShownPointWins)
{
    using O = std::optional<double>;
    struct Case {
        const char* name;
        std::vector<O> x, y;
        float xMin, xMax;
        std::optional<std::pair<double, double>> peak;
    };
    const O none;
    const Case cases[] = {
        {"highest inside", {0, 1, 2, 3}, {1, 5, 3, 2}, 0, 3, std::make_pair(1.0, 5.0)},
        {"equal highest: the first", {0, 1, 2}, {1, 5, 5}, 0, 2, std::make_pair(1.0, 5.0)},
        {"rising past the X maximum", {0, 1, 2, 3}, {1, 2, 3, 9}, 0, 2, std::make_pair(2.0, 3.0)},
        {"the first shown point starts", {-5, 1, 2}, {9, 3, 2}, 0, 2, std::make_pair(1.0, 3.0)},
        {"a higher point off the axis is passed", {-5, 1, 2, 3}, {9, 2, 3, 9}, 0, 2, std::make_pair(2.0, 3.0)},
        {"no point shown: the first", {-5, 3, 4}, {2, 9, 1}, 0, 2, std::make_pair(-5.0, 2.0)},
        {"no point shown: the first that holds numbers", {none, 3, 4}, {5, 9, 1}, 0, 2, std::make_pair(3.0, 9.0)},
        {"both ends count", {0, 1, 2}, {1, 2, 3}, 1, 2, std::make_pair(2.0, 3.0)},
        {"markers are skipped", {none, 1, 2, none}, {7, 2, none, 9}, 0, 5, std::make_pair(1.0, 2.0)},
        // 4.99999999 is 5 in single precision: the point at 5 is shown.
        {"an end a hair short", {0, 5}, {1, 2}, 0, float(4.99999999), std::make_pair(5.0, 2.0)},
        // 0.1 in single precision is above the double 0.1: the end still counts.
        {"compared in single precision", {0, 0.1}, {1, 2}, 0, float(0.1), std::make_pair(0.1, 2.0)},
        {"a reversed range", {0, 1, 2}, {1, 3, 2}, 2, 0, std::make_pair(1.0, 3.0)},
        {"no number at all", {none}, {none}, 0, 1, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto p = charts::findPeak(k.x, k.y, k.xMin, k.xMax);
        ASSERT_EQ(p.has_value(), k.peak.has_value());
        if (p) {
            EXPECT_EQ(p->x, k.peak->first);
            EXPECT_EQ(p->y, k.peak->second);
        }
    }
    // 1/38 of the Y range above the peak; below it when above would leave the range.
    EXPECT_DOUBLE_EQ(charts::labelY(20, 0, 38), 21);
    EXPECT_DOUBLE_EQ(charts::labelY(37.5, 0, 38), 36.5);
    EXPECT_DOUBLE_EQ(charts::labelY(37, 0, 38), 38); // exactly at the maximum stays above
    EXPECT_DOUBLE_EQ(charts::labelY(-3, -4, 34), -2);
}

TEST_F(ChartEditorTest, InsertLabelsPutsOneLabelPerSeriesAtItsPeakAndTheFieldsEditIt)
{
    platform::Chart& c = plotTwoSeries(); // H+ peaks at (10, 20), Ac- at (0, 10)
    c.yAxis().setMin(0);
    c.yAxis().setMax(38);
    ModifyChart& e = openEditor(2);
    EXPECT_FALSE(e.ComboLabels->isEnabled());
    e.cmdInsertLabels->click();
    ASSERT_EQ(c.labelCount(), 2);
    EXPECT_EQ(c.label(1).text, "H+");
    EXPECT_EQ(c.label(1).x, 10);
    EXPECT_EQ(c.label(1).y, 21);
    EXPECT_EQ(c.label(2).text, "Ac-");
    EXPECT_EQ(c.label(2).x, 0);
    EXPECT_EQ(c.label(2).y, 11);
    for (QWidget* w : {static_cast<QWidget*>(e.ComboLabels), static_cast<QWidget*>(e.LabelText),
                       static_cast<QWidget*>(e.LabCoordX), static_cast<QWidget*>(e.LabCoordY)})
        EXPECT_TRUE(w->isEnabled());

    choose(e.ComboLabels, 1);
    EXPECT_EQ(e.LabelText->text(), "Ac-");
    EXPECT_EQ(e.LabCoordX->text(), "0.00");
    EXPECT_EQ(e.LabCoordY->text(), "11.00");
    e.LabelText->setText(QStringLiteral("acetate"));
    e.LabCoordX->setText(QStringLiteral("2.5"));
    e.LabCoordY->setText(QStringLiteral("12"));
    e.cmdLabelApp->click();
    EXPECT_EQ(c.label(2).text, "acetate");
    EXPECT_EQ(c.label(2).x, 2.5);
    EXPECT_EQ(c.label(2).y, 12);
    // Letters in X: the text goes, the position stays.
    e.LabelText->setText(QStringLiteral("Ac"));
    e.LabCoordX->setText(QStringLiteral("abc"));
    e.cmdLabelApp->click();
    EXPECT_EQ(c.label(2).text, "Ac");
    EXPECT_EQ(c.label(2).x, 2.5);
    // A label text of 1000 characters is held and drawn.
    e.LabelText->setText(QString(1000, QLatin1Char('x')));
    e.LabCoordX->setText(QStringLiteral("1"));
    e.cmdLabelApp->click();
    EXPECT_EQ(c.label(2).text.size(), 1000);
    c.refresh();
    // "None" empties the fields; the Apply then changes only the legend.
    choose(e.ComboLabels, 2);
    EXPECT_TRUE(e.LabelText->text().isEmpty());
    e.CheckLegend->setChecked(false);
    e.cmdLabelApp->click();
    EXPECT_FALSE(c.legendShown());

    // Insert twice: a fresh set replaces the edited one.
    e.cmdInsertLabels->click();
    EXPECT_EQ(c.label(2).text, "Ac-");
    EXPECT_EQ(c.label(2).x, 0);
    choose(e.ComboLabels, 1);
    e.cmdRemoveLabels->click();
    EXPECT_EQ(c.labelCount(), 0);
    EXPECT_FALSE(e.ComboLabels->isEnabled());
    EXPECT_EQ(e.LabCoordY->text(), "11.00"); // the texts stay
    e.cmdLabelApp->click();
    EXPECT_TRUE(messages.texts.isEmpty());
}

namespace {

// Each label painted (measured in the chart's picture, with and without it) stands whole inside
// the plot, touching no pixel of the axes or their ticks, on its own side of its point: under
// it where it hangs below its peak, over it elsewhere (unless it stands against the top edge).
void expectPaintedInPlace(platform::Chart& c, int count, const char* where)
{
    SCOPED_TRACE(where);
    const QImage axes = axisPixels(c);
    const QRect frame = c.plot()->axisRect()->rect();
    const std::vector<PaintedLabel> painted = paintedLabels(c);
    ASSERT_EQ(int(painted.size()), count);
    QCPAxis* y = c.plot()->yAxis;
    std::size_t i = 0;
    for (int s = 1; s <= c.labelCount(); ++s) {
        if (!c.labelDrawn(s))
            continue;
        const platform::ChartLabel& l = c.label(s);
        const PaintedLabel& p = painted[i++];
        ASSERT_EQ(p.text, l.text);
        const std::optional<std::string> wrong = misplaced(p, axes, frame);
        EXPECT_FALSE(wrong) << *wrong;
        const double point = y->coordToPixel(l.y);
        if (l.below)
            EXPECT_GE(p.ink.top(), std::floor(point))
                << l.text.toStdString() << " painted from " << p.ink.top() << " down, over the point it hangs from at " << point;
        else if (p.ink.top() - frame.top() > p.wholeInk.height()) // else the top edge may have pushed it down
            EXPECT_LE(p.ink.bottom(), std::ceil(point))
                << l.text.toStdString() << " painted down to " << p.ink.bottom() << ", under the point it stands on at " << point;
    }
}

} // namespace

// Insert Labels on a carbonate chart whose series reach the top of the plot (the Y maximum at
// their peaks, the X axis along the top): a label with no room above its peak hangs below it;
// every label is painted whole inside the plot (those at the left and right ends moved in);
// and the editor shows and sets the label's point, not where its text was moved to. Labels
// set on the plot's corners through the editor are painted whole inside too, and with the X
// axis from 2.5 the first series is labelled at its highest shown point. With TERVIX_RENDER
// set, the chart is kept as pictures.
TEST_F(ChartEditorTest, InsertedLabelsStandWholeInsideThePlotAndHangBelowAPeakAtTheTop)
{
    platform::Chart& c = plotCarbonate();
    ASSERT_EQ(c.yAxis().max(), -2);
    ASSERT_EQ(c.yAxis().min(), -10);
    win<ResultChart>().show();
    QApplication::processEvents();
    ASSERT_TRUE(c.plot()->xAxis2->visible()) << "the X axis along the top";
    ModifyChart& e = openEditor(2);
    e.cmdInsertLabels->click();
    ASSERT_EQ(c.labelCount(), 6);
    if (!qEnvironmentVariableIsEmpty("TERVIX_RENDER")) { // kept beside the test executable
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
        QDir().mkpath(folder);
        EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/carbonate-labels.png")));
    }
    const double d = 8.0 / 38;
    for (int s = 1; s <= 6; ++s) {
        const platform::ChartLabel& l = c.label(s);
        SCOPED_TRACE(l.text.toStdString());
        const std::vector<double>& ys = c.group(1).y(s);
        const double peak = *std::max_element(ys.begin(), ys.end());
        EXPECT_NEAR(l.y, s == 6 ? peak + d : peak - d, 1e-6); // Na+ has room above
        EXPECT_EQ(l.below, s != 6);
    }
    expectPaintedInPlace(c, 6, "inserted");

    // The editor shows the point.
    choose(e.ComboLabels, 0);
    EXPECT_EQ(e.LabCoordX->text(), "2.00");
    EXPECT_EQ(e.LabCoordY->text(), QString::number(c.label(1).y, 'f', 2));

    // Moved to the corners: the hanging H2CO3 to the bottom right, Na+ to the top right,
    // HCO3- to the bottom left and CO3-2 to the top left.
    const std::tuple<int, const char*, const char*> moves[] = {
        {0, "12", "-10"}, {5, "12", "-2"}, {1, "2", "-10"}, {2, "2", "-2"}};
    for (const auto& [entry, x, yText] : moves) {
        choose(e.ComboLabels, entry);
        e.LabCoordX->setText(QString::fromLatin1(x));
        e.LabCoordY->setText(QString::fromLatin1(yText));
        e.cmdLabelApp->click();
        EXPECT_EQ(c.label(entry + 1).x, QString::fromLatin1(x).toDouble());
        EXPECT_EQ(c.label(entry + 1).y, QString::fromLatin1(yText).toDouble());
        choose(e.ComboLabels, entry);
        EXPECT_EQ(e.LabCoordY->text(), QString::fromLatin1(yText) + QStringLiteral(".00"));
    }
    const QRect frame = c.plot()->axisRect()->rect();
    const QImage axes = axisPixels(c);
    for (const PaintedLabel& p : paintedLabels(c)) {
        const std::optional<std::string> wrong = misplaced(p, axes, frame);
        EXPECT_FALSE(wrong) << *wrong;
    }

    // Scaled to X 2.5 .. 12 and labelled again: H2CO3 falls from pH 2, so its label goes to its
    // highest shown point, pH 2.5; CO3-2's stays in the top right corner.
    e.SSTabChart->setCurrentIndex(3);
    e.Xmin->setText(QStringLiteral("2.5"));
    e.Xmax->setText(QStringLiteral("12"));
    e.Ymin->setText(QStringLiteral("-10"));
    e.Ymax->setText(QStringLiteral("-2"));
    e.cmdScaleApp->click();
    e.SSTabChart->setCurrentIndex(2);
    e.cmdInsertLabels->click();
    EXPECT_EQ(c.label(1).x, 2.5);
    EXPECT_NEAR(c.label(1).y, c.group(1).y(1)[2] - d, 1e-6);
    EXPECT_EQ(c.label(3).x, 12);
    expectPaintedInPlace(c, 6, "X from 2.5");
    if (!qEnvironmentVariableIsEmpty("TERVIX_RENDER")) {
        const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
        EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/carbonate-labels-from-2.5.png")));
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
}

// A peak a little under the top of the plot, with no room above it for its label: the label
// hangs from its point below the peak, which a label standing on that point and pushed down by
// the plot's edge would cover. The peaks on the axes' ends are labelled inside the plot, also
// where the X maximum is a hair short of the last point (4.99999999 is 5 as the single the peak
// search compares); with the X minimum past the first point, the label goes to the highest
// shown point.
TEST_F(ChartEditorTest, ALabelIsPaintedWholeAtItsPeakOnTheAxisEndsAndHangsBelowAPeakNearTheTop)
{
    platform::Chart& c = plotTwoSeries(); // H+ peaks at (10, 20), Ac- at (0, 10)
    win<ResultChart>().show();
    QApplication::processEvents();
    ModifyChart& e = openEditor(3);
    const auto scale = [&](const char* xMin, const char* xMax, const char* yMax) {
        e.SSTabChart->setCurrentIndex(3);
        e.Xmin->setText(QString::fromLatin1(xMin));
        e.Xmax->setText(QString::fromLatin1(xMax));
        e.Ymax->setText(QString::fromLatin1(yMax));
        e.Ymin->setText(QStringLiteral("0"));
        e.cmdScaleApp->click();
        e.SSTabChart->setCurrentIndex(2);
        e.cmdInsertLabels->click();
        ASSERT_EQ(c.labelCount(), 2);
    };
    // 20.5 / 38 above 20 is past 20.5: H+ hangs from 20 - 20.5 / 38.
    scale("0", "10", "20.5");
    EXPECT_TRUE(c.label(1).below);
    EXPECT_DOUBLE_EQ(c.label(1).y, 20 - 20.5 / 38);
    EXPECT_FALSE(c.label(2).below);
    expectPaintedInPlace(c, 2, "a peak near the top");

    scale("0", "9.99999999", "20.5");
    EXPECT_EQ(c.label(1).x, 10);
    expectPaintedInPlace(c, 2, "X maximum a hair short");

    scale("0", "10", "40");
    expectPaintedInPlace(c, 2, "room above");

    scale("2.5", "9", "40"); // Ac- falls from x 0: its highest shown point is at 3
    EXPECT_EQ(c.label(1).x, 9);
    EXPECT_EQ(c.label(2).x, 3);
    EXPECT_DOUBLE_EQ(c.label(2).y, 7 + 40.0 / 38);
    expectPaintedInPlace(c, 2, "X minimum past the first point");

    scale("11", "12", "40"); // no point shown: the labels go to point 1, out of sight
    EXPECT_EQ(c.label(1).x, 0);
    EXPECT_EQ(c.label(2).x, 0);
    EXPECT_FALSE(c.labelDrawn(1));
    EXPECT_FALSE(c.labelDrawn(2));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
}

