// "Modify Chart": the activation, the Apply paths, the comma guard, styles, printing and the
// chart picture (its labels in ChartLabelsTest.cpp); and "Data", the measured points drawn as
// "Exp".
#include "ChartEditorFixture.h"
#include "DrawnNumbers.h"

#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Printer.h"
#include "platform/Values.h"
#include "SystemPrinter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <limits>

// ---- the editor: activation and Apply ----

TEST_F(ChartEditorTest, ActivationLoadsTheChartAndReloadsOnlyWhenComingBackFromAnotherWindow)
{
    // The chart is changed through its own axes before the editor opens, so 12.5, 0.001 and "V" in
    // the fields can only have been read back from the chart.
    platform::Chart& c = plotTwoSeries();
    c.xAxis().setMax(12.5);
    c.yAxis().setMin(0.001);
    c.xAxis().setTitle(QStringLiteral("V"));
    ModifyChart& e = openEditor(3);
    EXPECT_EQ(e.objectName(), "ModifyChart");
    EXPECT_EQ(e.windowTitle(), "Modify Chart");
    // The index given to openEditor picks one of the chart window's buttons, and that button
    // decides the tab the editor shows.
    EXPECT_EQ(e.SSTabChart->currentIndex(), 3);
    EXPECT_EQ(e.Xmax->text(), "12.5");
    EXPECT_EQ(e.Xmin->text(), platform::formatGeneral(c.xAxis().min()));
    EXPECT_EQ(e.Ymin->text(), "0.001");
    EXPECT_EQ(e.Ynum->text(), platform::formatGeneral(c.yAxis().numberSpacing()));
    EXPECT_EQ(e.Xtitle->text(), "V");
    EXPECT_TRUE(e.CheckLegend->isChecked());
    for (QComboBox* list : {e.ComboLines, e.ComboSymbols, e.ComboLabels}) {
        // Three entries for two series: the series keep their plotting order at 0 and 1, and
        // "None" comes last and is the one selected. Tests below therefore use the list index plus
        // one as the series number.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(0), "H+");
        EXPECT_EQ(list->itemText(1), "Ac-");
        EXPECT_EQ(list->currentText(), "None");
    }
    EXPECT_EQ(e.SymbolShape->currentText(), "None");
    EXPECT_EQ(e.SymbolSize->text(), "5");
    EXPECT_EQ(e.LinePattern->currentText(), "None");
    EXPECT_EQ(e.LineWidth->text(), "1");
    EXPECT_EQ(e.ColorTxt->text(), "0");

    // An unapplied edit is lost when the user goes to the chart and back...
    e.Xmax->setText(QStringLiteral("99"));
    // A ticked box is changed as well as a text, because the reload has to reset both kinds of
    // control.
    e.CheckAllLines->setChecked(true);
    win<ResultChart>().showAndFocus();
    e.showAndFocus();
    // The activation signal is emitted by hand, so the reload does not depend on the platform
    // really moving the focus between the two windows.
    emit windows::mdiArea()->subWindowActivated(e.frame());
    EXPECT_EQ(e.Xmax->text(), "12.5");
    EXPECT_FALSE(e.CheckAllLines->isChecked());
    // ...but not when the editor's own comma message or colour dialog closes.
    e.Xmax->setText(QStringLiteral("99"));
    // The comma has to arrive as a key press for the guard to see it. The colour dialog that
    // follows has no queued answer, and neither interruption may count as coming back from another
    // window.
    type(e.Ymax, QStringLiteral(","));
    e.cmdColor1->click();
    EXPECT_EQ(e.Xmax->text(), "99");
    // The typed 99 is still in the field, but without an Apply the chart keeps the 12.5 it was
    // given at the start.
    EXPECT_EQ(c.xAxis().max(), 12.5);

    // After a teaching calculator has set the shared count, the lists still hold the chart's series.
    NoPlotSeries = 9;
    // This activation does not follow a visit to the chart, yet the lists must still show two
    // series and "None", not the nine the shared count now claims.
    emit windows::mdiArea()->subWindowActivated(e.frame());
    EXPECT_EQ(e.ComboLines->count(), 3);
}

// Apply sends the fields one by one and stops at the first it cannot read, so what went out
// earlier stays on the chart. Each case spoils one field and checks where the sending ended.
TEST_F(ChartEditorTest, ScalingApplyStopsSilentlyAtTheFirstFieldThatIsNoNumber)
{
    // The blank field is a pointer to member, so the table can be built before an editor exists
    // and then be applied to whichever one the loop opens.
    struct Case {
        const char* name;
        QLineEdit* ModifyChart::*blank;
        int sentX;  // X settings sent of max, min, origin, tick, number, reversed
        bool yMax;  // Y maximum sent
        bool rest;  // the Y minimum and what follows, second Y axis included
    };
    // The counts follow the sending order. With letters in Xtic, the maximum, minimum and origin
    // have already gone out, which makes 3; an empty Ymin comes after all six X settings and the Y
    // maximum.
    const Case cases[] = {
        {"Xmax empty", &ModifyChart::Xmax, 0, false, false},
        {"Xtic letters", &ModifyChart::Xtic, 3, false, false},
        {"Ymin empty", &ModifyChart::Ymin, 6, true, false},
        {"nothing blank", nullptr, 6, true, true},
    };
    // A new plot for each case gives the axes their default scale again, so a value left by the
    // case before cannot pass for one just sent.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Chart& c = plotTwoSeries();
        ModifyChart& e = openEditor(3);
        // The values differ from what the chart would choose for x from 0 to 10 and y from 0 to
        // 20, so a sent setting can be told from a default. The Y minimum is 1 because the axis is
        // made logarithmic.
        e.Xmax->setText("20");
        e.Xmin->setText("-5");
        e.Xorigin->setText("1");
        e.Xtic->setText("0.5");
        e.Xnum->setText("5");
        e.ChkBoxXRev->setChecked(true);
        e.Ymax->setText("30");
        e.Ymin->setText("1");
        e.Yorigin->setText("2");
        e.Ytic->setText("1");
        e.Ynum->setText("10");
        e.ChkBoxYLog->setChecked(true);
        e.ChkBoxYRev->setChecked(true);
        // The last case has a null pointer and leaves all fields readable, so the whole Apply runs
        // through.
        if (k.blank)
            (e.*k.blank)->setText(k.blank == &ModifyChart::Xtic ? "abc" : "");
        e.cmdScaleApp->click();
        // A field that cannot be read ends the Apply without a message, and the editor stays open
        // so that the user can correct it.
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_TRUE(e.isVisible());
        // The maximum is the first setting sent, so the axis still counts as automatic only when
        // Xmax itself was unreadable.
        EXPECT_EQ(c.xAxis().maxIsDefault(), k.sentX < 1);
        // Comparing two truth values tests both directions: the setting must be there when the
        // count reaches it and must be absent when it does not.
        EXPECT_EQ(c.xAxis().max() == 20, k.sentX >= 1);
        EXPECT_EQ(c.xAxis().min() == -5, k.sentX >= 2);
        EXPECT_EQ(c.xAxis().origin() == 1, k.sentX >= 3);
        // Reversal is the sixth and last X setting. A tick field with letters therefore leaves the
        // X axis unreversed although its box is ticked.
        EXPECT_EQ(c.xAxis().reversed(), k.sentX >= 6);
        EXPECT_EQ(c.yAxis().max() == 30, k.yMax);
        // With Ymin empty the Y maximum is 30 already, but the minimum, the logarithmic scale and
        // the reversal are all held back together.
        EXPECT_EQ(c.yAxis().min() == 1, k.rest);
        EXPECT_EQ(c.yAxis().logarithmic(), k.rest);
        EXPECT_EQ(c.yAxis().reversed(), k.rest);
        if (k.rest) {
            // The second Y axis has no fields of its own here; it receives the range typed for the
            // Y axis.
            EXPECT_EQ(c.y2Axis().min(), 1);
            EXPECT_EQ(c.y2Axis().max(), 30);
            // A logarithmic axis numbers every decade whatever was typed; the spacing sent is
            // kept for a linear scale.
            EXPECT_EQ(c.yAxis().numberSpacing(), 1);
            EXPECT_EQ(c.xAxis().tickSpacing(), 0.5);
            // Switching back to a linear scale brings out the 10 that was typed, which shows that
            // it was stored and not replaced by the 1 of the logarithmic scale.
            c.yAxis().setLogarithmic(false);
            EXPECT_EQ(c.yAxis().numberSpacing(), 10);
        }
        // Cancel hides and takes nothing back.
        e.cmdScaleCancel->click();
        // Hiding is not undoing: a maximum of 20 that was applied before Cancel is still on the
        // axis afterwards.
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(c.xAxis().max() == 20, k.sentX >= 1);
    }
}

// The user chart, numbered through the editor as closely as it has room for at its window's
// size (every unit across, every second unit up): each mark keeps its number, and the ticks
// between them stay as asked.
TEST_F(ChartEditorTest, EveryNumberStaysWhereTheUserChartHasRoom)
{
    // All ten scaling fields are filled, so no spacing is left to the automatic choice, which
    // could thin out the numbers by itself.
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(3);
    const std::pair<QLineEdit*, const char*> fields[] = {{e.Xmax, "10"}, {e.Xmin, "0"}, {e.Xorigin, "0"},
                                                         {e.Xtic, "0.5"}, {e.Xnum, "1"},  {e.Ymax, "20"},
                                                         {e.Ymin, "0"},   {e.Yorigin, "0"}, {e.Ytic, "1"},
                                                         {e.Ynum, "2"}};
    for (const auto& [field, text] : fields)
        field->setText(QString::fromLatin1(text));
    e.cmdScaleApp->click();
    // Apply leaves the editor open, so Cancel is used just to put it away; the applied scale
    // stays.
    e.cmdScaleCancel->click();
    // The chart is shown and the pending events are run before measuring, because the room for
    // numbers depends on the size the window gets from its layout.
    win<ResultChart>().show();
    QApplication::processEvents();
    struct Case {
        QCPAxis* axis;
        int last, number;
        double tick;
    };
    // X runs to 10 with a number at each unit and a tick at each half, Y to 20 with a number at
    // each second unit and a tick at each unit. Both give 11 numbers and 21 ticks.
    for (const Case& k : {Case{c.plot()->xAxis, 10, 1, 0.5}, Case{c.plot()->yAxis, 20, 2, 1}}) {
        SCOPED_TRACE(k.axis == c.plot()->xAxis ? "X" : "Y");
        const DrawnNumbers drawn = drawnNumbers(c, k.axis);
        std::vector<double> ticks;
        // Adding 0.5 or 1 repeatedly is exact in binary, so the sums can be compared with the
        // drawn ticks without a tolerance.
        for (double at = 0; at <= k.last; at += k.tick)
            ticks.push_back(at);
        std::vector<std::string> shown, every;
        for (const DrawnNumber& n : drawn.numbers)
            shown.push_back(n.text.toStdString());
        for (int at = 0; at <= k.last; at += k.number)
            every.push_back(std::to_string(at));
        if (!drawn.across)
            std::reverse(every.begin(), every.end()); // from the top down
        EXPECT_EQ(drawn.ticks, ticks);
        // The whole list is compared, so a number dropped for lack of room, a doubled one and one
        // out of order all fail.
        EXPECT_EQ(shown, every);
    }
}

// A range typed in the Scaling tab whose end is a whole number of number spacings from 0 is
// numbered at that end with the end's own value, though the spacing's multiple there rounds
// past it in binary (0.2 * 6 is 1.2000000000000002), at either end, on a reversed axis and on
// the second Y axis, which follows the Y axis; the tick marks between numbers reach an end
// that is a whole number of tick spacings likewise. An end off the spacing gets no number past
// the last multiple inside it.
TEST_F(ChartEditorTest, AnEndOnTheNumberSpacingIsNumberedAsTyped)
{
    // Y2 has no input of its own: its case types into the Y fields and then looks at the other
    // axis.
    enum Axis { X, Y, Y2 };
    struct Case {
        const char* name;
        Axis axis;
        const char *min, *max, *number, *tick;
        bool reversed;
        std::vector<std::string> numbers; // from the least value up
        int ticks;                        // tick marks, numbered or not, from end to end
    };
    // Seven numbers from 0 to 1.2, shared by the plain, the reversed and the second-axis case,
    // since neither the direction nor the axis may change which values are numbered.
    const std::vector<std::string> upTo1_2 = {"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2"};
    // Tick counts include both ends: 0 to 1.2 by 0.1 makes 12 steps and 13 marks. In the row from
    // 0 to 1.1 by 0.2 the last number is 1, yet the ticks by 0.1 still reach 1.1, which makes 12.
    const Case cases[] = {
        {"Y 0 to 1.2 by 0.2", Y, "0", "1.2", "0.2", "0.1", false, upTo1_2, 13},
        {"Y 0 to 0.6 by 0.2", Y, "0", "0.6", "0.2", "0.1", false, {"0", "0.2", "0.4", "0.6"}, 7},
        {"X 0 to 0.6 by 0.2", X, "0", "0.6", "0.2", "0.1", false, {"0", "0.2", "0.4", "0.6"}, 7},
        {"Y -1.2 to 0 by 0.2", Y, "-1.2", "0", "0.2", "0.1", false,
         {"-1.2", "-1", "-0.8", "-0.6", "-0.4", "-0.2", "0"}, 13},
        {"Y 0 to 0.3 by 0.1", Y, "0", "0.3", "0.1", "0.05", false, {"0", "0.1", "0.2", "0.3"}, 7},
        {"Y 0 to 1.1 by 0.2", Y, "0", "1.1", "0.2", "0.1", false, {"0", "0.2", "0.4", "0.6", "0.8", "1"}, 12},
        {"Y 0 to 0.7 by 0.2, ticks by 0.1", Y, "0", "0.7", "0.2", "0.1", false, {"0", "0.2", "0.4", "0.6"}, 8},
        {"Y 0 to 1.2 by 0.2 reversed", Y, "0", "1.2", "0.2", "0.1", true, upTo1_2, 13},
        {"X -0.6 to 0 by 0.2 reversed", X, "-0.6", "0", "0.2", "0.1", true, {"-0.6", "-0.4", "-0.2", "0"}, 7},
        {"second Y 0 to 1.2 by 0.2, as the Y axis", Y2, "0", "1.2", "0.2", "0.1", false, upTo1_2, 13},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::Chart& c = plotTwoSeries();
        // The second Y axis is visible only with data on it, so one complete row is plotted first;
        // the visibility check further down would fail without it.
        if (k.axis == Y2) { // measured points, drawn on the second Y axis
            UserData& d = win<UserData>();
            d.UserDataMSFlex->setTextMatrix(1, 1, QStringLiteral("2"));
            d.UserDataMSFlex->setTextMatrix(1, 2, QStringLiteral("0.5"));
            d.PlotData->click();
        }
        ModifyChart& e = openEditor(3);
        const bool across = k.axis == X;
        // Row 0 holds the X fields and row 1 the Y fields, both in the order minimum, maximum,
        // origin, number spacing, tick spacing. The texts of a case are listed in the same order
        // and are copied over by index.
        QLineEdit* const fields[][5] = {{e.Xmin, e.Xmax, e.Xorigin, e.Xnum, e.Xtic},
                                        {e.Ymin, e.Ymax, e.Yorigin, e.Ynum, e.Ytic}};
        for (QLineEdit* field : fields[across ? 1 : 0])
            field->setText(QStringLiteral("1")); // the other axis: 0 to 1
        // All five fields of the other axis were just set to 1; putting its minimum and origin to
        // 0 leaves a plain scale from 0 to 1 that Apply accepts without stopping.
        fields[across ? 1 : 0][0]->setText(QStringLiteral("0"));
        fields[across ? 1 : 0][2]->setText(QStringLiteral("0"));
        QLineEdit* const* typed = fields[across ? 0 : 1];
        // The minimum is listed twice because it also serves as the origin, the third field.
        const char* texts[] = {k.min, k.max, k.min, k.number, k.tick};
        for (int i = 0; i < 5; ++i)
            typed[i]->setText(QString::fromLatin1(texts[i]));
        (across ? e.ChkBoxXRev : e.ChkBoxYRev)->setChecked(k.reversed);
        e.cmdScaleApp->click();
        e.cmdScaleCancel->click();
        win<ResultChart>().show();
        QApplication::processEvents();

        // The second Y axis is the second one on the right side of the plot, hence index 1.
        QCPAxis* axis = k.axis == X   ? c.plot()->xAxis
                        : k.axis == Y ? c.plot()->yAxis
                                      : c.plot()->axisRect()->axis(QCPAxis::atRight, 1);
        ASSERT_TRUE(axis->visible());
        EXPECT_EQ(axis->rangeReversed(), k.reversed);
        DrawnNumbers drawn = drawnNumbers(c, axis);
        // Numbers come in drawing order, which runs from the top down on Y and turns round on a
        // reversed axis. Sorting by value lets one expected list serve all the cases.
        std::sort(drawn.numbers.begin(), drawn.numbers.end(),
                  [](const DrawnNumber& a, const DrawnNumber& b) { return a.at < b.at; });
        std::vector<std::string> shown;
        for (const DrawnNumber& n : drawn.numbers)
            shown.push_back(n.text.toStdString());
        EXPECT_EQ(shown, k.numbers);
        // The limits are parsed from the same texts that were typed, so the comparison of the end
        // ticks is exact: a last tick at 1.2000000000000002 would not equal 1.2.
        const double min = QString::fromLatin1(k.min).toDouble(), max = QString::fromLatin1(k.max).toDouble();
        ASSERT_FALSE(drawn.ticks.empty());
        EXPECT_EQ(drawn.ticks.front(), min);
        EXPECT_EQ(drawn.ticks.back(), max);
        EXPECT_EQ(int(drawn.ticks.size()), k.ticks);
        // The editor and the data sheet go away after each case, so the next one does not start
        // with a ticked reversal box or a point for the second axis.
        unload<ModifyChart>();
        unload<UserData>();
    }
}

// The rotation lives in the editor, not in the chart: option i stands for YTitleRot i + 1,
// activation does not read it back, and Apply sends whatever the editor holds.
TEST_F(ChartEditorTest, TitleApplySendsTheTextsAndTheRotationThatPersistsWhileTheEditorLives)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(1);
    // The second option is the initial one; it matches the Rotate90 that the chart still has
    // before the first Apply.
    EXPECT_TRUE(e.OptRot[1]->isChecked());
    e.ChartTitle->clear();
    type(e.ChartTitle, QStringLiteral("Acetate, 25 C")); // a comma is text here
    e.Xtitle->setText(QStringLiteral("V (ml)"));
    // An empty title is a valid value and is sent as such, unlike an empty scaling field, which
    // stops its Apply.
    e.Ytitle->setText(QString());
    e.OptRot[2]->click();
    EXPECT_EQ(e.YTitleRot, 3);
    EXPECT_EQ(c.yAxis().titleRotation(), platform::Rotate90); // nothing sent before Apply
    e.cmdTitleApp->click();
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(c.title(), "Acetate, 25 C");
    EXPECT_EQ(c.xAxis().title(), "V (ml)");
    EXPECT_EQ(c.yAxis().title(), "");
    EXPECT_EQ(c.yAxis().titleRotation(), platform::Rotate270);

    // The chart's rotation is changed behind the editor's back. After reopening, the third option
    // is still chosen and the next Apply turns the title to Rotate270 again.
    c.yAxis().setTitleRotation(platform::RotateNone);
    e.cmdTitleCancel->click();
    openEditor(1);
    EXPECT_TRUE(e.OptRot[2]->isChecked());
    EXPECT_EQ(e.ChartTitle->text(), "Acetate, 25 C");
    e.cmdTitleApp->click();
    EXPECT_EQ(c.yAxis().titleRotation(), platform::Rotate270);
    e.OptRot[0]->click();
    EXPECT_EQ(e.YTitleRot, 1);

    // The close box discards the editor: the next opening starts from the initial state.
    e.ScalMet[1]->click();
    // Closing the frame differs from Cancel: it destroys the editor and the choices kept in it.
    // The scaling method was changed just before, so that its return to the first option can be
    // seen.
    e.frame()->close();
    // Deletion is only posted by the close, and no event loop runs here, so it has to be carried
    // out by hand. From here on the reference e must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<ModifyChart>());
    ModifyChart& fresh = openEditor(1);
    EXPECT_TRUE(fresh.OptRot[1]->isChecked());
    EXPECT_EQ(fresh.YTitleRot, 2);
    EXPECT_TRUE(fresh.ScalMet[0]->isChecked());
    EXPECT_EQ(fresh.PrintScale, 4);
}

TEST_F(ChartEditorTest, ScalesTheChartCannotDrawAsAskedStillDraw)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(3);
    // A maximum below the minimum turns the axis; a logarithmic axis over negative values
    // keeps to the positive data; nothing ends the program.
    e.Ymin->setText("5");
    // Ymin is set once more below, so the first Apply asks for a logarithmic Y axis from -3 to 1,
    // together with a number spacing of 0 and a negative tick spacing on X.
    e.Ymax->setText("1");
    e.Xmin->setText("-3");
    e.ChkBoxYLog->setChecked(true);
    e.Ymin->setText("-3");
    e.Ynum->setText("0");
    e.Xtic->setText("-1");
    e.cmdScaleApp->click();
    c.refresh();
    // Grabbing the widget forces a real paint, which is where an impossible scale or spacing would
    // do its damage.
    QPixmap shown = c.grab();
    EXPECT_FALSE(shown.isNull());
    EXPECT_TRUE(c.yAxis().logarithmic());
    // The -3 that was asked for cannot be drawn on a logarithmic axis, so the minimum in force has
    // to be a positive one.
    EXPECT_GT(c.yAxis().min(), 0);
    e.ChkBoxYLog->setChecked(false);
    e.Ymin->setText("5");
    e.cmdScaleApp->click();
    c.refresh();
    // On the linear scale the ends are kept as typed, minimum 5 and maximum 1, and are not
    // swapped.
    EXPECT_EQ(c.yAxis().min(), 5);
    EXPECT_EQ(c.yAxis().max(), 1);
    shown = c.grab();
    // An empty tag means that the program was not ended along the way.
    EXPECT_EQ(endedTag, QString());
}

// Changes are spread over the title, scaling, legend, line and symbol settings, and a single click
// on one tab's OK has to send them all.
TEST_F(ChartEditorTest, OkRunsEveryApplyInOrderAndHides)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(4);
    e.Ytitle->setText(QStringLiteral("log c"));
    e.Xmax->setText(QStringLiteral("8"));
    e.CheckLegend->setChecked(false);
    // The series is chosen before its style, because choosing it loads the series' own pattern,
    // width and colour into the fields and would overwrite what was typed there earlier.
    choose(e.ComboLines, 1);
    choose(e.LinePattern, 2);
    e.LineWidth->setText(QStringLiteral("3"));
    choose(e.ComboSymbols, 0);
    choose(e.SymbolShape, 9);
    e.SymbolSize->setText(QStringLiteral("7"));
    e.cmdSymbols->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(c.yAxis().title(), "log c");
    EXPECT_EQ(c.xAxis().max(), 8);
    EXPECT_FALSE(c.legendShown());
    // List index 1 is "Ac-", the second series, and pattern index 2 stands for the long dash. The
    // symbol settings went to index 0 and so to the first series.
    EXPECT_EQ(c.group(1).effectiveStyle(2).line.pattern, platform::LineLongDash);
    EXPECT_EQ(c.group(1).effectiveStyle(2).line.width, 3);
    EXPECT_EQ(c.group(1).effectiveStyle(1).symbol.shape, platform::SymbolCircle);
    EXPECT_EQ(c.group(1).effectiveStyle(1).symbol.size, 7);
    // The unchanged scaling fields send back what the activation loaded.
    EXPECT_EQ(c.yAxis().max(), platform::parseNumber(e.Ymax->text()).value());
}

// Ten scaling fields, the symbol size, the line width, two label coordinates and the four print
// boxes make the eighteen.
TEST_F(ChartEditorTest, TheEighteenNumericFieldsRefuseTheCommaWithTheThreeLineMessage)
{
    plotTwoSeries();
    ModifyChart& e = openEditor(0);
    const QString message = QStringLiteral("Please use . (dot) as decimal symbol.\nTervix always uses the dot as "
                                           "decimal symbol, whatever the language settings of the computer.\nFor "
                                           "further information see the README file.");
    QList<QLineEdit*> guarded = {e.Xmin, e.Xmax, e.Xorigin, e.Xnum, e.Xtic, e.Ymin, e.Ymax, e.Yorigin, e.Ynum,
                                 e.Ytic, e.SymbolSize, e.LineWidth, e.LabCoordX, e.LabCoordY};
    for (QLineEdit* box : e.SoLcm)
        guarded << box;
    for (QLineEdit* f : guarded) {
        SCOPED_TRACE(f->objectName().toStdString());
        // Some of these fields start disabled, the print boxes for instance, so they are enabled
        // before the keys are sent.
        f->setEnabled(true);
        f->setText(QStringLiteral("2"));
        f->setCursorPosition(1);
        // The list is emptied for each field, so exactly one message can be demanded of every one
        // of them.
        messages.texts.clear();
        type(f, QStringLiteral(",5"));
        // With the cursor behind the 2, the comma is swallowed and the 5 still goes in, which
        // gives "25": the guard drops the one character and does not block the typing after it.
        EXPECT_EQ(f->text(), "25");
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], message);
    }
    messages.texts.clear();
    // Titles and label texts are free text: the same key presses must go through whole, without a
    // message.
    for (QLineEdit* f : {e.ChartTitle, e.Xtitle, e.Ytitle, e.LabelText}) {
        f->setEnabled(true);
        f->clear();
        type(f, QStringLiteral("a,b"));
        EXPECT_EQ(f->text(), "a,b");
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

// ---- lines, symbols and colours ----

TEST_F(ChartEditorTest, LineAndSymbolStylesByTheirTablesWithWidthsRoundedHalfToEven)
{
    struct Case {
        const char* width;
        std::optional<int> sent; // nothing: the Apply stops after the pattern
    };
    // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. 1000 is still sent,
    // while 40000 is refused just like letters.
    const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"0", 0}, {"1000", 1000}, {"abc", std::nullopt},
                          {"40000", std::nullopt}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.width);
        platform::Chart& c = plotTwoSeries();
        ModifyChart& e = openEditor(5);
        choose(e.ComboLines, 0);
        EXPECT_EQ(e.LinePattern->currentText(), "Solid");
        EXPECT_EQ(e.LineWidth->text(), "1");
        // The position in the list is not the pattern's code, so the choice has to be translated
        // through a table before it is sent.
        choose(e.LinePattern, 3); // "Dotted" = code 4
        e.LineWidth->setText(QString::fromLatin1(k.width));
        e.ColorTxt->setText(QStringLiteral("255"));
        e.cmdLinesApp->click();
        const platform::ChartLineStyle line = c.group(1).effectiveStyle(1).line;
        EXPECT_EQ(line.pattern, platform::LineDotted);
        // When the width is refused the series keeps its old width of 1, although the new pattern
        // has already reached it.
        EXPECT_EQ(line.width, k.sent.value_or(1));
        // The colour is sent after the width, so it arrives or fails together with it.
        EXPECT_EQ(line.color == 255, k.sent.has_value());
        c.refresh(); // drawable whatever the width
    }

    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(4);
    // "All Sy&mbols" with "None" chosen styles every series; with nothing ticked nothing is sent.
    const platform::ChartSeriesStyle before = c.group(1).effectiveStyle(2);
    // No series is chosen and the box for all is not ticked, so this Apply has no target; the
    // style is compared as a whole to show that nothing changed.
    e.cmdSymbolsApp->click();
    EXPECT_EQ(c.group(1).effectiveStyle(2), before);
    choose(e.SymbolShape, 3);
    e.SymbolSize->setText(QStringLiteral("6"));
    e.CheckAllSymbols->setChecked(true);
    e.cmdSymbolsApp->click();
    // Ticking the box applies shape and size to both series at once, with the colour 0 that the
    // symbol page starts with.
    for (int s = 1; s <= 2; ++s) {
        EXPECT_EQ(c.group(1).effectiveStyle(s).symbol.shape, platform::SymbolTriangle);
        EXPECT_EQ(c.group(1).effectiveStyle(s).symbol.size, 6);
        EXPECT_EQ(c.group(1).effectiveStyle(s).symbol.color, 0);
    }
    EXPECT_EQ(c.group(1).seriesCount(), 2); // no series beyond the chart's own
    // Choosing a series reads its style back from the chart, so the fields show the triangle and
    // the size 6 just applied to all.
    choose(e.ComboSymbols, 1);
    EXPECT_EQ(e.SymbolShape->currentText(), "Triangular");
    EXPECT_EQ(e.SymbolSize->text(), "6");
}

TEST_F(ChartEditorTest, ColourDialogOpensOnItsLastColourAndACancelKeepsTheColour)
{
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(5);
    colours.answers.enqueue(QColor(0, 0, 255));
    e.cmdColor1->click();
    // The colour number has red in the lowest byte and blue in the third, so pure blue is 255 *
    // 65536 = 16711680.
    EXPECT_EQ(e.ColorTxt->text(), QString::number(255 * 65536));
    EXPECT_EQ(e.CurColor, 255 * 65536);
    colours.answers.enqueue(QColor()); // cancelled
    e.cmdColor2->click();
    ASSERT_EQ(colours.initials.size(), 2);
    // The two colour buttons share the last chosen colour: the symbol page's dialog opens on the
    // blue picked for the lines, although its own field says 0.
    EXPECT_EQ(colours.initials[1], QColor(0, 0, 255));
    EXPECT_EQ(e.ColorTxt2->text(), "0");
    EXPECT_EQ(e.ColorTxt->text(), QString::number(255 * 65536));
    EXPECT_EQ(endedTag, QString());
    e.CheckAllLines->setChecked(true);
    e.cmdLinesApp->click();
    EXPECT_EQ(c.group(1).effectiveStyle(2).line.color, 255 * 65536);
    // A colour chosen and then a series chosen: the field shows the series' colour again.
    colours.answers.enqueue(QColor(255, 0, 0));
    // The red is only in the field and was not applied. Choosing a series reads the blue from the
    // chart and the red is lost.
    e.cmdColor1->click();
    choose(e.ComboLines, 0);
    EXPECT_EQ(e.ColorTxt->text(), QString::number(255 * 65536));
}

// ---- printing and the picture ----

TEST_F(ChartEditorTest, PrintArgumentsFollowTheScalingMethodAndTheBoxesInCentimetres)
{
    // The six print arguments are the format, the scaling code, two offsets and the width and
    // height of the box. The offsets and sizes are sent in units of 1/238 cm.
    plotTwoSeries();
    ModifyChart& e = openEditor(0);
    EXPECT_TRUE(e.PLoc[1]->isChecked());
    EXPECT_FALSE(e.PLoc[0]->isEnabled());
    EXPECT_TRUE(e.PForm[2]->isChecked());
    for (QLineEdit* box : e.SoLcm)
        EXPECT_FALSE(box->isEnabled());
    using A = std::array<int, 6>;
    // The first scaling method fills the page, so the boxes are disabled and their four places are
    // sent as zeros.
    EXPECT_EQ(e.printArguments(), (A{3, 4, 0, 0, 0, 0}));
    e.ScalMet[1]->click();
    for (QLineEdit* box : e.SoLcm)
        EXPECT_TRUE(box->isEnabled());
    // Method 1 sends the same code 4 as method 0; only the box tells them apart. 2 cm gives 2 *
    // 238 = 476, 15 cm gives 3570 and 10 cm gives 2380.
    EXPECT_EQ(e.printArguments(), (A{3, 4, 476, 476, 3570, 2380}));
    e.ScalMet[3]->click();
    // This method disables the width box, but its 3570 is still sent along with the rest.
    EXPECT_FALSE(e.SoLcm[2]->isEnabled());
    EXPECT_EQ(e.printArguments(), (A{3, 3, 476, 476, 3570, 2380}));
    e.ScalMet[4]->click();
    EXPECT_FALSE(e.SoLcm[3]->isEnabled());
    EXPECT_TRUE(e.SoLcm[2]->isEnabled());
    EXPECT_EQ(e.printArguments()->at(1), 2);
    e.ScalMet[2]->click();
    EXPECT_EQ(e.printArguments()->at(1), 5);
    e.PForm[0]->click();
    EXPECT_EQ(e.printArguments()->at(0), 1);
    e.PForm[1]->click();
    EXPECT_EQ(e.printArguments()->at(0), 2);
    e.SoLcm[1]->setText(QStringLiteral("2.5"));
    e.SoLcm[0]->setText(QStringLiteral("0.1"));
    // The boxes and the arguments are crossed: SoLcm[1] fills the third place and SoLcm[0] the
    // fourth. 2.5 * 238 is 595, and 0.1 * 238 = 23.8 is rounded to 24.
    EXPECT_EQ(e.printArguments()->at(2), 595);
    EXPECT_EQ(e.printArguments()->at(3), 24);

    // Back to the page: greyed, texts kept, zeros sent; a new activation changes nothing here.
    e.ScalMet[0]->click();
    EXPECT_EQ(e.SoLcm[1]->text(), "2.5");
    EXPECT_EQ(e.printArguments(), (A{2, 4, 0, 0, 0, 0}));
    // Going to the chart and back reloads the scale fields, but the print choices belong to the
    // editor and survive.
    win<ResultChart>().showAndFocus();
    openEditor(0);
    EXPECT_TRUE(e.ScalMet[0]->isChecked());
    EXPECT_EQ(e.PrintFormat, 2);

    // A box that cannot be sent names itself and nothing is printed, under any method.
    for (const char* text : {"abc", "", "140"}) {
        SCOPED_TRACE(text);
        messages.texts.clear();
        // The page method is active and this box is greyed and not used, yet its text is still
        // checked. 140 cm would be 33320 units and is refused like a text.
        e.SoLcm[2]->setText(QString::fromLatin1(text));
        e.cmdPrint->click();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains("\"Width:\""));
        EXPECT_EQ(printer.documents.size(), 0);
        EXPECT_TRUE(e.isVisible());
    }
    // 137 cm gives 32606 units and can still be sent, so the limit lies between this width and the
    // 140 refused above.
    e.SoLcm[2]->setText(QStringLiteral("137"));
    EXPECT_TRUE(e.printArguments().has_value());

    // No printer: a message, and the program goes on.
    messages.texts.clear();
    // The editor hides even though nothing was printed, unlike after a box that cannot be read,
    // where it stays open for the correction.
    printer.available = false;
    e.cmdPrint->click();
    EXPECT_EQ(messages.texts, QStringList{"The chart was not printed."});
    EXPECT_FALSE(e.isVisible());
}

// A cancel is the user's own decision and needs no message; a missing printer or a refused job
// must be reported. The editor hides after each of these outcomes.
TEST_F(ChartEditorTest, ACancelledPrintDialogIsSilentAndOnlyAPrinterThatFailsSaysSo)
{
    plotTwoSeries();
    const struct {
        const char* name;
        bool available, refuses, cancels;
        bool said;
    } cases[] = {
        {"cancelled", true, false, true, false},
        {"no printer", false, false, false, true},
        {"the job refused", true, true, false, true},
        {"printed", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        printer.available = c.available;
        printer.refusesJobs = c.refuses;
        printer.cancelsDialog = c.cancels;
        // The counter runs on through the cases, so its value before the click is kept, and just
        // the printed case may raise it by one.
        const int finished = printer.finished;
        // The editor is opened anew in each round because the print command of the round before
        // has hidden it.
        ModifyChart& e = openEditor(0);
        e.cmdPrint->click();
        EXPECT_EQ(messages.texts, c.said ? QStringList{"The chart was not printed."} : QStringList{});
        EXPECT_EQ(printer.finished, finished + (c.said || c.cancels ? 0 : 1));
        EXPECT_FALSE(e.isVisible());
    }

    // The same through the system printer's own dialog.
    SystemPrinterToFiles system;
    // The queued answer cancels the dialog. One recorded title shows that the dialog was really
    // opened, and no output file may appear.
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::cancel());
    messages.texts.clear();
    openEditor(0).cmdPrint->click();
    EXPECT_EQ(system.dialogs.titles.size(), 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_TRUE(system.files().isEmpty());
}

TEST_F(ChartEditorTest, PrintedChartLiesOnOnePageAtTheChosenPlaceAndSize)
{
    QTemporaryDir dir;
    plotTwoSeries();
    ModifyChart& e = openEditor(0);
    e.ScalMet[2]->click(); // stretched to the box: 2 cm in, 15 x 10 cm
    printer.pdfPath = dir.filePath(QStringLiteral("chart.pdf"));
    e.cmdPrint->click();
    EXPECT_FALSE(e.isVisible());
    ASSERT_EQ(printer.documents.size(), 1);
    EXPECT_EQ(printer.pageCounts.value(0), 1);
    // The whole chart goes to the page as one picture, so a single rectangle describes its place
    // and size.
    ASSERT_EQ(printer.items.size(), 1);
    const QRectF placed = printer.items[0].rect;
    // A twip is 1/1440 inch, which makes about 566.9 to the centimetre. The 2 cm offset is thus
    // near 1134, and the tolerance of 2 allows for rounding on the way.
    const double twipsPerCm = 1440 / 2.54;
    EXPECT_NEAR(placed.left(), 2 * twipsPerCm, 2);
    EXPECT_NEAR(placed.top(), 2 * twipsPerCm, 2);
    EXPECT_NEAR(placed.width(), 15 * twipsPerCm, 2);
    EXPECT_NEAR(placed.height(), 10 * twipsPerCm, 2);
    ASSERT_TRUE(QFile::exists(printer.pdfPath));
    // "Enh. Meta File" is drawn finer than the screen; "Bitm&ap" prints the chart's pixels.
    EXPECT_EQ(printer.items[0].pixmapSize, chart().size() * 3);
    {
        // A second recorder takes the bitmap print, which keeps the first one's document and PDF
        // as they are for the checks below.
        platform::RecordingPrinter bitmap;
        platform::setPrinter(&bitmap);
        openEditor(0).PForm[0]->click();
        e.cmdPrint->click();
        ASSERT_EQ(bitmap.items.size(), 1);
        EXPECT_EQ(bitmap.items[0].pixmapSize, chart().size());
        // The fixture's printer is put back before the local one is destroyed at the end of the
        // block; otherwise the program would keep a dangling pointer.
        platform::setPrinter(&printer);
    }

    // The page as an image: the chart's ink lies inside the box and nowhere else.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const QString prefix = dir.filePath(QStringLiteral("page"));
    if (!qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        QFile::copy(printer.pdfPath, QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("chart-pictures/printed.pdf"));
    // At 50 dots per inch the page stays small to scan. The tool adds the page number to the
    // prefix, hence "-1.png" for the first page.
    ASSERT_EQ(QProcess::execute(tool, {"-png", "-r", "50", printer.pdfPath, prefix}), 0);
    QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    // The rectangle starts empty and grows by each dark pixel, ending as the smallest box around
    // all the ink.
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    // About 19.7 pixels make a centimetre. The left edge must then lie at 3 cm or about 59 pixels,
    // the right at 18 cm or about 354, each with 3 pixels to spare.
    const double pxPerCm = 50 / 2.54;
    const double margin = 1.0 * pxPerCm; // the page's printable area starts 10 mm in
    EXPECT_GE(ink.left(), margin + 2 * pxPerCm - 3);
    EXPECT_GE(ink.top(), margin + 2 * pxPerCm - 3);
    EXPECT_LE(ink.right(), margin + 17 * pxPerCm + 3);
    EXPECT_LE(ink.bottom(), margin + 12 * pxPerCm + 3);
    // The limits above would also hold for a tiny drawing inside the box; asking for more than 10
    // of the 15 cm shows that the chart really fills it.
    EXPECT_GT(ink.width(), 10 * pxPerCm);
}

TEST_F(ChartEditorTest, ChartPictureIsAJpegUnderTheBaseNameAndAFailureIsReported)
{
    QTemporaryDir dir;
    // With the chart folder empty, the save command has to fall back on the default location,
    // which ends with a slash because names are appended to it directly.
    DefaultFileLocation = dir.path() + QStringLiteral("/");
    ChartFolder.clear();
    ChartFileName = QStringLiteral("titration");
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(0);

    // Cancel: nothing written, the default folder kept, the editor hidden.
    files.answers.enqueue(QString());
    e.cmdSave->click();
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests[0].title, "Save Tervix chart");
    EXPECT_EQ(files.requests[0].filter, "Tervix chart (*.jpg)|*.jpg");
    EXPECT_EQ(files.requests[0].defaultSuffix, "jpg");
    EXPECT_EQ(files.requests[0].fileName, "titration");
    // The fallback folder is taken over as the chart folder before the dialog is answered, so it
    // stays even after a cancel.
    EXPECT_EQ(ChartFolder, dir.path() + "/");
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // "peak.jpeg" is written as peak.jpg, a JPEG of the chart as shown.
    openEditor(0);
    // The typed extension is replaced and not doubled, and the chart name that is remembered is
    // the bare "peak".
    files.answers.enqueue(dir.filePath(QStringLiteral("peak.jpeg")));
    e.cmdSave->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(ChartFileName, "peak");
    const QString path = dir.filePath(QStringLiteral("peak.jpg"));
    QImage picture;
    ASSERT_TRUE(picture.load(path, "JPG"));
    // The saved picture has the chart's own pixel size, unlike the enhanced print, which is drawn
    // three times as large.
    EXPECT_EQ(picture.size(), c.size());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // These three bytes open a JPEG file, so the format is confirmed by the content and not just
    // by the name.
    EXPECT_TRUE(f.read(3).startsWith("\xFF\xD8\xFF"));
    f.close();
    EXPECT_TRUE(messages.texts.isEmpty());
    // A name typed without extension gets ".jpg".
    openEditor(0);
    files.answers.enqueue(dir.filePath(QStringLiteral("plain")));
    e.cmdSave->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plain.jpg"))));
    // The bytes of peak.jpg are kept to compare with after the failed save.
    const QByteArray before = [&] { QFile g(path); g.open(QIODevice::ReadOnly); return g.readAll(); }();

    // A read-only folder: the program's message, and the old picture intact.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The new title makes the chart look different, so a picture written in spite of the error
    // would not have the same bytes.
    c.setTitle(QStringLiteral("changed"));
    openEditor(0);
    files.answers.enqueue(path);
    e.cmdSave->click();
    // Write permission is given back before the checks, because an ASSERT that fails leaves the
    // test at once and the temporary folder could not be removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(endedTag, QString());
    const QByteArray after = [&] { QFile g(path); g.open(QIODevice::ReadOnly); return g.readAll(); }();
    EXPECT_EQ(after, before);
    // These names are shared by the whole program, so they are cleared for the tests that run
    // later in the same process.
    DefaultFileLocation.clear();
    ChartFolder.clear();
    ChartFileName.clear();
}

TEST_F(ChartEditorTest, AFailedChartPictureKeepsTheChartNameAndSaysWhy)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    ChartFolder = folder;
    ChartFileName = QStringLiteral("titration");
    {
        // An empty file is created to stand where the second case expects a folder.
        QFile f(folder + QStringLiteral("plain.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    plotTwoSeries();
    // "gone" is never created and "plain.txt" is a file, so both saves fail for a reason in the
    // path, and the message must name the part that is at fault.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {folder + "gone/peak.jpg", folder + "gone/peak.jpg could not be written: the folder " + folder + "gone does not exist."},
        {folder + "plain.txt/peak.jpg",
         folder + "plain.txt/peak.jpg could not be written: " + folder + "plain.txt is a file, not a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.texts.clear();
        ModifyChart& e = openEditor(0);
        files.answers.enqueue(c.path);
        e.cmdSave->click();
        EXPECT_EQ(messages.texts, QStringList{c.message});
        // Folder and name must change only after a picture has been written; otherwise the next
        // save would suggest the path that has just failed.
        EXPECT_EQ(ChartFolder, folder);
        EXPECT_EQ(ChartFileName, "titration");
    }
    EXPECT_EQ(endedTag, QString());
    ChartFolder.clear();
    ChartFileName.clear();
}

// ---- measured data ----

class MeasuredDataTest : public ChartEditorTest {
protected:
    // Asking for the window after an unload gives a new, empty sheet, which the paste cases rely
    // on.
    UserData& sheet()
    {
        UserData& d = win<UserData>();
        return d;
    }
    QString cell(int r, int c) { return sheet().UserDataMSFlex->textMatrix(r, c); }
};

TEST_F(MeasuredDataTest, SheetLayoutAndTypingWithEnterTabAndTheCommaGuard)
{
    UserData& d = sheet();
    platform::FlexGrid* g = d.UserDataMSFlex;
    EXPECT_EQ(d.windowTitle(), "Data");
    // One heading row and 100 numbered rows; the first column holds the row numbers, which leaves
    // columns 1 and 2 for the data.
    EXPECT_EQ(g->rows(), 101);
    EXPECT_EQ(g->cols(), 3);
    EXPECT_EQ(cell(0, 1), "X-values");
    EXPECT_EQ(cell(0, 2), "Y-values");
    EXPECT_EQ(cell(100, 0), "100");
    EXPECT_EQ(g->colWidth(1), 1000);

    d.show();
    g->moveTo(2, 1);
    g->moveTo(1, 1);
    EXPECT_TRUE(d.GridTextData->isVisible());
    type(d.GridTextData, QStringLiteral("1e-3"));
    key(d.GridTextData, Qt::Key_Tab);
    // The typed text is read as a number when the cell is left and is written back in the
    // program's own format, so 1e-3 turns into 0.001.
    EXPECT_EQ(cell(1, 1), "0.001");
    EXPECT_EQ(g->col(), 2);
    type(d.GridTextData, QStringLiteral("2,5"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith("Please use . (dot)"));
    key(d.GridTextData, Qt::Key_Return, QStringLiteral("\r"));
    // The comma was swallowed, so the cell gets 25. Enter stores the value and moves down a row,
    // where Tab had moved to the right.
    EXPECT_EQ(cell(1, 2), "25");
    EXPECT_EQ(g->row(), 2);
    // Letters, or an emptied editor, leave the cell as it was.
    g->moveTo(1, 2);
    // The text is put straight into the editor box, and moving to another cell triggers the
    // storing. What is not a number is dropped without a message.
    d.GridTextData->setText(QStringLiteral("abc"));
    g->moveTo(3, 1);
    EXPECT_EQ(cell(1, 2), "25");
    g->moveTo(1, 2);
    d.GridTextData->clear();
    g->moveTo(3, 1);
    EXPECT_EQ(cell(1, 2), "25");

    // Tab from column 2 goes to column 1 of the next row, scrolling if need be; at row 100
    // Enter and Tab stay.
    g->moveTo(20, 2);
    key(d.GridTextData, Qt::Key_Tab);
    EXPECT_EQ(g->row(), 21);
    EXPECT_EQ(g->col(), 1);
    EXPECT_TRUE(d.GridTextData->isVisible());
    // The editor box floats over its cell and would be left in the wrong place by a scroll. It is
    // hidden, and the current column goes to 0, outside the data.
    g->setTopRow(90); // the user scrolls down: the editor goes
    EXPECT_EQ(g->col(), 0);
    EXPECT_FALSE(d.GridTextData->isVisible());
    g->moveTo(100, 2);
    key(d.GridTextData, Qt::Key_Tab);
    EXPECT_EQ(g->row(), 100);
    EXPECT_EQ(g->col(), 2);
    // There is no row 101 to move to, so the last row holds for both keys and no index runs past
    // the grid.
    key(d.GridTextData, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(g->row(), 100);

    d.ClearButton->click();
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 2), "");
    // Clearing also moves the current cell: it was at row 100 and is at row 20, column 2
    // afterwards.
    EXPECT_EQ(g->row(), 20);
    EXPECT_EQ(g->col(), 2);
}

TEST_F(MeasuredDataTest, PasteGeometries)
{
    // Five rows of two columns with a line end after the last one; that final line end must not
    // count as a sixth row.
    const QString twoByFive = QStringLiteral("1\t10\r\n2\t20\r\n3\t30\r\n4\t40\r\n5\t50\r\n");
    struct Case {
        const char* name;
        QString text;
        int row, col;                   // the anchor; 0 0: "P&aste" right after opening
        bool refused;
        std::vector<std::tuple<int, int, const char*>> cells; // expected cells
    };
    // Rows must end at 100 or before: five from row 98 would reach 102 and are refused, three end
    // exactly at 100. The cells listed for refused cases show that nothing was pasted in part. A
    // single longer line does not cause a refusal; its surplus is cut off.
    const Case cases[] = {
        {"five rows at row 1", twoByFive, 1, 1, false, {{1, 1, "1"}, {5, 2, "50"}, {6, 1, ""}}},
        {"five rows at row 98 do not fit", twoByFive, 98, 1, true, {{98, 1, ""}}},
        {"three rows at row 98 fit", "7\t70\n8\t80\n9\t90\n", 98, 1, false, {{98, 1, "7"}, {100, 2, "90"}}},
        {"two columns at column 2 do not fit", twoByFive, 1, 2, true, {{1, 2, ""}}},
        {"one column at column 2", "4\n5\n", 1, 2, false, {{1, 2, "4"}, {2, 2, "5"}, {1, 1, ""}}},
        {"right after opening: row 1, column 1", "6\t60\r\n", 0, 0, false, {{1, 1, "6"}, {1, 2, "60"}}},
        {"the last line without a line end is pasted too", "1\t2\r\n3\t4", 1, 1, false,
         {{1, 2, "2"}, {2, 1, "3"}, {2, 2, "4"}, {3, 1, ""}}},
        {"a longer line fills what fits", "1\t2\r\n3\t4\t5\t6\r\n7\t8\r\n", 1, 1, false,
         {{2, 1, "3"}, {2, 2, "4"}, {3, 1, "7"}, {3, 2, "8"}}},
        {"a shorter line keeps to the anchor column", "1\t2\r\n3\r\n7\t8\r\n", 1, 1, false,
         {{2, 1, "3"}, {2, 2, ""}, {3, 1, "7"}}},
        {"texts are pasted as they stand", "1e-3\tabc\r\n", 1, 1, false, {{1, 1, "1e-3"}, {1, 2, "abc"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh sheet for each case, so the cells expected to be empty cannot hold a paste from
        // the case before.
        unload<UserData>();
        messages.texts.clear();
        clip.content = k.text;
        UserData& d = sheet();
        if (k.row > 0) {
            // The anchor is set by hand, in place of the click that would choose it, and the
            // pop-up's command then pastes there. The button in the other branch works without an
            // anchor.
            d.PasteRow = k.row;
            d.PasteCol = k.col;
            main->item(QStringLiteral("PasteDataGrid"))->trigger();
        } else {
            d.PasteDataButton->click();
        }
        EXPECT_EQ(messages.texts.size(), k.refused ? 1 : 0);
        if (k.refused)
            EXPECT_EQ(messages.texts.value(0), "The information cannot be pasted because the copy area and the paste "
                                               "area are not the same size and shape");
        for (const auto& [r, c, text] : k.cells)
            EXPECT_EQ(cell(r, c), QString::fromLatin1(text)) << r << "," << c;
        // The anchor is used up by a paste, refused or not; -1 means that none is set, so a later
        // paste cannot land on an old cell.
        EXPECT_EQ(d.PasteRow, -1);
        EXPECT_EQ(d.PasteCol, -1);
    }
    // The pop-up's "Clear" clears the sheet.
    main->item(QStringLiteral("ClearDataGrid"))->trigger();
    // The last case left "1e-3" in this cell, so its being empty is the work of the command.
    EXPECT_EQ(cell(1, 1), "");
}

TEST_F(MeasuredDataTest, PlotDataDrawsTheCompleteRowsAsExpOnTheSecondAxisWithGapsForTexts)
{
    platform::Chart& c = plotTwoSeries();
    UserData& d = sheet();
    // Row 2 has a text for its Y value and row 4 has none. The first becomes a gap, the second
    // ends the data, so the complete row 5 is not reached.
    const char* rows[][2] = {{"1", "2"}, {"2", "abc"}, {"3", "6"}, {"4", ""}, {"5", "10"}};
    for (int r = 1; r <= 5; ++r) {
        d.UserDataMSFlex->setTextMatrix(r, 1, QString::fromLatin1(rows[r - 1][0]));
        d.UserDataMSFlex->setTextMatrix(r, 2, QString::fromLatin1(rows[r - 1][1]));
    }
    EXPECT_TRUE(d.PlotData->isEnabled());
    d.PlotData->click();
    const platform::ChartGroup& g = c.group(2);
    ASSERT_EQ(g.seriesCount(), 1);
    EXPECT_EQ(g.pointCount(1), 3); // stops at row 4
    EXPECT_EQ(g.legendTexts(), QStringList{"Exp"});
    EXPECT_EQ(g.drawnPointCount(1), 2); // "abc" is a gap, not 0
    // The point after the gap keeps its place as number 3, which shows that the text was not
    // simply left out of the series.
    EXPECT_EQ(g.y(1, 3), 6);
    const platform::ChartSeriesStyle s = g.effectiveStyle(1);
    EXPECT_EQ(s.symbol.size, 4);
    EXPECT_EQ(s.symbol.color, 0);
    EXPECT_EQ(s.line.pattern, platform::LineNone);
    // Both Y axes must have the same range, or measured points would not lie at the right height
    // beside the calculated curves.
    EXPECT_EQ(c.y2Axis().min(), c.yAxis().min());
    EXPECT_EQ(c.y2Axis().max(), c.yAxis().max());
    // The group must not be left on hold after plotting, or the chart would go on holding back its
    // updates.
    EXPECT_FALSE(g.hold());
    // The editor lists only the calculated series.
    ModifyChart& e = openEditor(5);
    // Two calculated series and "None": the measured group is not offered for styling.
    EXPECT_EQ(e.ComboLines->count(), 3);

    // An empty sheet takes the points and the legend entry away.
    d.ClearButton->click();
    d.PlotData->click();
    // The group is still the one taken before, so a second plot empties the existing group. Its
    // symbol size goes to 0 as well, so no marker remains.
    EXPECT_TRUE(g.legendTexts().isEmpty());
    EXPECT_EQ(g.effectiveStyle(1).symbol.size, 0);
}

TEST_F(MeasuredDataTest, NewAndOpenLeaveNothingOfThePreviousChartOrSheet)
{
    QTemporaryDir dir;
    // New and Open are two ways to start a problem, and both must clear the same windows, so they
    // share one test body.
    for (const char* command : {"Main_New_ChemMx", "Main_Open_Calculation_cti"}) {
        SCOPED_TRACE(command);
        platform::Chart& c = plotTwoSeries();
        c.setTitle(QStringLiteral("old"));
        UserData& d = sheet();
        d.UserDataMSFlex->setTextMatrix(1, 1, QStringLiteral("1"));
        d.UserDataMSFlex->setTextMatrix(1, 2, QStringLiteral("2"));
        d.PlotData->click();
        // A label is inserted too, so the old chart carries more than its curves when the command
        // arrives.
        openEditor(2).cmdInsertLabels->click();
        if (QString::fromLatin1(command) == "Main_Open_Calculation_cti") {
            const QString problem = dir.filePath(QStringLiteral("next.cti"));
            // A problem saved from the program's own new-problem state.
            files.answers.enqueue(problem);
            main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
            ASSERT_TRUE(QFile::exists(problem));
            // The same path is queued a second time: the first answer went to the save dialog, and
            // this one is for the open dialog.
            files.answers.enqueue(problem);
        }
        main->item(QString::fromLatin1(command))->trigger();
        // The windows are deleted by posted events, so these must be delivered before the test can
        // ask whether they are gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(isLoaded<ResultChart>());
        EXPECT_FALSE(isLoaded<ModifyChart>());
        // With the chart gone, the menu entries for printing and showing it must be disabled,
        // since they would have nothing to act on.
        EXPECT_FALSE(enabled("PrintChart1"));
        EXPECT_FALSE(enabled("Main_Chart1Win"));
        EXPECT_EQ(sheet().UserDataMSFlex->textMatrix(1, 1), "");
        // The check above has loaded the sheet again, so it is unloaded to give the second command
        // the same start as the first.
        unload<UserData>();
    }
}

TEST_F(ChartEditorTest, RenderForInspection)
{
    // This test makes pictures to be looked at and proves little by itself, so it is skipped
    // unless it is asked for.
    if (qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        GTEST_SKIP() << "set TERVIX_RENDER to write the pictures";
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chart-pictures"));
    QDir().mkpath(folder);
    platform::Chart& c = plotTwoSeries();
    ModifyChart& e = openEditor(0);
    // The editor has six tabs, 0 to 5, and each is saved as a picture of its own.
    for (int t = 0; t < 6; ++t) {
        e.SSTabChart->setCurrentIndex(t);
        EXPECT_TRUE(e.grab().save(folder + QStringLiteral("/editor-tab-%1.png").arg(t)));
    }
    UserData& d = win<UserData>();
    for (int r = 1; r <= 6; ++r) {
        // The six points run from (1.5, 3.1) to (9, 18.6), inside the chart's x range of 0 to 10
        // and its highest curve value of 20.
        d.UserDataMSFlex->setTextMatrix(r, 1, QString::number(r * 1.5));
        d.UserDataMSFlex->setTextMatrix(r, 2, QString::number(r * 3.1));
    }
    d.show();
    EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/data.png")));
    d.PlotData->click();
    e.cmdInsertLabels->click();
    c.refresh();
    EXPECT_TRUE(win<ResultChart>().grab().save(folder + QStringLiteral("/chart-with-exp.png")));
}
