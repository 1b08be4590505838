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
#include <QDir>
#include <QGroupBox>
#include <QStyleOptionGroupBox>
#include <qcustomplot.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The widgets that hold other controls of the window (pages, frames); a control's own inner
// parts (a chart's plot, a list's field) are the control's business.
bool isContainer(const QWidget* w)
{
    const QByteArray kind = w->metaObject()->className();
    return kind == "QWidget" || kind == "QGroupBox" || kind == "QFrame" || kind == "platform::TabControl";
}

// The controls placed on a container, shown ones only.
std::vector<QWidget*> shownControls(const QWidget* container)
{
    std::vector<QWidget*> controls;
    for (QWidget* c : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && !c->isWindow())
            controls.push_back(c);
    return controls;
}

// Every container under root (root included) that is shown.
std::vector<const QWidget*> shownContainers(const QWidget* root)
{
    std::vector<const QWidget*> all{root};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (QWidget* c : shownControls(all[i]))
            if (isContainer(c))
                all.push_back(c);
    return all;
}

std::string nameOf(const QWidget* w) { return caption_check::nameOf(w); }

bool isLine(const QWidget* w)
{
    const auto* line = qobject_cast<const QFrame*>(w);
    return line && line->frameShape() == QFrame::HLine;
}

// A caption's ink as caption_check measures it, except that an option button whose caption
// wraps (its "wordWrap" property, as a label's) is measured over the lines it wraps into.
caption_check::Ink inkOf(const QWidget* c)
{
    const auto* button = qobject_cast<const QRadioButton*>(c);
    if (!button || !button->property("wordWrap").toBool())
        return caption_check::inkOf(c);
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect mark = c->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, c);
    const QRect contents = c->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, c);
    const QRect text = c->fontMetrics().boundingRect(contents, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap),
                                                     button->text());
    return {mark.united(text.intersected(contents)).translated(c->pos()), contents.contains(text)};
}

// caption_check::captionFaults with the ink above: a caption cut by its control's size, or
// whose ink meets another caption's or comes within a pixel of another control.
std::vector<std::string> captionFaults(const QWidget* root)
{
    std::vector<std::string> faults;
    for (const QWidget* c : root->findChildren<QWidget*>()) {
        if (!caption_check::isCaptioned(c) || c->isHidden() || caption_check::captionOf(c).isEmpty() ||
            !c->parentWidget())
            continue;
        const caption_check::Ink ink = inkOf(c);
        if (!ink.fits)
            faults.push_back(nameOf(c) + " is cut");
        for (const QWidget* other : c->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == c || other->isHidden())
                continue;
            if (caption_check::isCaptioned(other) ? !inkOf(other).rect.intersects(ink.rect)
                                                  : !other->geometry().intersects(ink.rect.adjusted(-1, -1, 1, 1)))
                continue;
            if (auto* frame = qobject_cast<const QGroupBox*>(other); frame && frame->geometry().contains(ink.rect))
                continue;
            faults.push_back(nameOf(c) + " touches " + nameOf(other));
        }
    }
    return faults;
}

// Two controls of one container that cover each other by more than a pixel both ways; a
// control lying wholly inside a frame it is drawn over is in that frame's place.
std::vector<std::string> overlaps(const QWidget* root)
{
    std::vector<std::string> faults;
    for (const QWidget* container : shownContainers(root)) {
        const std::vector<QWidget*> controls = shownControls(container);
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const QRect a = controls[i]->geometry(), b = controls[j]->geometry();
                const QRect common = a.intersected(b);
                if (common.width() <= 1 || common.height() <= 1)
                    continue;
                if ((isContainer(controls[i]) && a.contains(b)) || (isContainer(controls[j]) && b.contains(a)))
                    continue;
                faults.push_back(nameOf(controls[i]) + " and " + nameOf(controls[j]) + " overlap by " +
                                 std::to_string(common.width()) + " x " + std::to_string(common.height()) + " px");
            }
    }
    return faults;
}

// The box a titled frame draws, in its own coordinates, and where its title ends.
struct FrameBox {
    QRect box;
    int titleBottom;
};

FrameBox frameBox(const QGroupBox* frame)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.textAlignment = frame->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QStyle* style = frame->style();
    return {style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, frame),
            style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame).bottom()};
}

// Every control of a titled frame lies inside the box it draws, clear of its lines and
// below its title (a caption by its ink, any other control by its place); separator lines
// run from edge to edge by design.
std::vector<std::string> frameFaults(const QWidget* root)
{
    std::vector<std::string> faults;
    for (const QWidget* container : shownContainers(root)) {
        const auto* frame = qobject_cast<const QGroupBox*>(container);
        if (!frame || frame->title().isEmpty())
            continue;
        const FrameBox f = frameBox(frame);
        const QRect inside = f.box.adjusted(1, 1, -1, -1);
        for (const QWidget* c : shownControls(frame)) {
            if (isLine(c))
                continue;
            const QRect r = caption_check::isCaptioned(c) ? inkOf(c).rect : c->geometry();
            if (!inside.contains(r) || r.top() <= f.titleBottom)
                faults.push_back(nameOf(c) + " is not inside frame " + nameOf(frame) + " (at " + std::to_string(r.left()) +
                                 ", " + std::to_string(r.top()) + ", " + std::to_string(r.width()) + " x " +
                                 std::to_string(r.height()) + "; the box holds " + std::to_string(inside.left()) + ", " +
                                 std::to_string(std::max(inside.top(), f.titleBottom + 1)) + " to " +
                                 std::to_string(inside.right()) + ", " + std::to_string(inside.bottom()) + ")");
        }
    }
    return faults;
}

// Every control lies whole on the page, frame or window that holds it.
std::vector<std::string> cutByContainer(const QWidget* root)
{
    std::vector<std::string> faults;
    for (const QWidget* container : shownContainers(root))
        for (const QWidget* c : shownControls(container))
            if (!container->rect().contains(c->geometry()) && !isLine(c))
                faults.push_back(nameOf(c) + " reaches past the edge of " + nameOf(container));
    return faults;
}

std::vector<std::string> layoutFaults(const QWidget* root)
{
    std::vector<std::string> all = captionFaults(root);
    for (const std::vector<std::string>& more : {overlaps(root), frameFaults(root), cutByContainer(root)})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

} // namespace

class WindowLayoutTest : public TutorTest {
protected:
    void TearDown() override
    {
        unload<ModifyChart>();
        TutorTest::TearDown();
    }

    // A titration window with both acids and three pKa each where it has them, every pKa
    // label at its widest, titrated with strong acid (the longer captions), after a run that
    // kept the sample curve, with the initial line drawn.
    template <class W>
    W& titrationWithEverythingShown(W& w)
    {
        w.NoAcid[w.lgK ? 1 : 2]->click();
        if (!w.lgK)
            w.NopKa[2]->click();
        w.NopKa[5]->click();
        w.TitType[1]->click();
        for (QScrollBar* bar : w.pka)
            if (bar)
                bar->setValue(1400);
        if (w.lgK)
            w.lgK->setValue(-700);
        w.KeepOldCurve->click();
        w.InclInitConc->click();
        w.Calculate->click();
        return w;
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
         [&] { return static_cast<QWidget*>(&titrationWithEverythingShown(acidBase())); }},
        {"AcidBaseGasTutor as opened from the Tutorials menu", [&] { return static_cast<QWidget*>(&gas()); }},
        {"AcidBaseGasTutor with two acids, B of three pKa, titrated with strong acid",
         [&] { return static_cast<QWidget*>(&titrationWithEverythingShown(gas())); }},
        {"BuffTutor as opened from the Tutorials menu", [&] { return static_cast<QWidget*>(&buffer()); }},
        {"BuffTutor with two acids of three pKa, calculated",
         [&] {
             BuffTutor& b = buffer();
             b.NoAcid[1]->click();
             b.NopKa[2]->click();
             b.NopKa[5]->click();
             for (QScrollBar* bar : b.pka)
                 bar->setValue(1235);
             for (QLineEdit* box : b.B0)
                 type(box, QStringLiteral("10"));
             b.Calculate->click();
             return static_cast<QWidget*>(&b);
         }},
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
        for (const std::string& fault : layoutFaults(w))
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
        for (const std::string& fault : cutByContainer(page))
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
        const caption_check::Ink ink = inkOf(option);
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
