// The calculators from the keyboard alone: the pKa and lg K scroll bars are Tab stops in the
// order they stand in, take the arrow, Page, Home and End keys as a horizontal scroll bar does
// on the desktop (Left and Page Up lower the value, Right and Page Down raise it, Home and End
// go to the ends), and each key runs the bar's change as a drag does: the value label follows
// and the ordering rule keeps the pKa values ascending. Enter then calculates with them.
#include "TutorFixture.h"
#include "Keyboard.h"

#include <QImage>
#include <QMainWindow>
#include <QMenuBar>

#include <cmath>
#include <functional>

namespace {

std::string focusName()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "nothing";
}

// The main window active, as on the screen, so that the focus and the keys reach the window.
void activate(QWidget* w)
{
    w->window()->activateWindow();
    QApplication::setActiveWindow(w->window());
    QApplication::processEvents();
}

} // namespace

TEST_F(TutorTest, ACalculatorIsSetFromTheKeyboardAlone)
{
    AcidBaseTutor& w = acidBase();
    activate(&w);
    w.Calculate->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w.Calculate);
    pressKey(Qt::Key_Return);
    const tutorcalc::TitrData before = w.TitrData;

    ASSERT_GT(tabTo(w.pka[0]), 0) << "Tab never reaches pKa1; it stops at " << focusName();
    const QImage focused = w.pka[0]->grab().toImage();
    struct Step {
        int key;
        const char* label;
    };
    const Step steps[] = {
        {Qt::Key_Right, "pKa: 4.77"},    {Qt::Key_Left, "pKa: 4.76"}, {Qt::Key_Left, "pKa: 4.75"},
        {Qt::Key_PageDown, "pKa: 4.85"}, {Qt::Key_PageUp, "pKa: 4.75"}, {Qt::Key_End, "pKa: 14.00"},
        {Qt::Key_Home, "pKa: 0.00"},     {Qt::Key_Up, "pKa: 0.00"},    {Qt::Key_Down, "pKa: 0.01"},
    };
    for (const Step& s : steps) {
        pressKey(s.key);
        EXPECT_EQ(w.pKaValues[0]->text(), QString::fromLatin1(s.label)) << "after key " << std::hex << s.key;
    }
    // pKa 6.00, a page at a time from the start.
    pressKey(Qt::Key_Home);
    for (int i = 0; i < 60; ++i)
        pressKey(Qt::Key_PageDown);
    EXPECT_EQ(w.pka[0]->value(), 600);
    EXPECT_EQ(w.pKaValues[0]->text(), QStringLiteral("pKa: 6.00"));
    EXPECT_EQ(QApplication::focusWidget(), w.pka[0]);

    // Enter calculates with it: the diagram's HA and A- lines cross at pH = pKa, and half-way
    // to the weak acid's equivalence (3 ml for the strong acid, then 10 ml for 10 mM of HA in
    // 25 ml with 25 mM base: 8 ml) the pH is the pKa.
    pressKey(Qt::Key_Return);
    EXPECT_NEAR(w.LogCLines(60, 3), w.LogCLines(60, 4), 1e-4);
    EXPECT_NEAR(w.LogCLines(60, 3), std::log10(0.01 / 2), 0.01);
    EXPECT_NEAR(w.TitrData.ml[40], 8.0, 1e-9);
    EXPECT_NEAR(w.TitrData.pH[40], 6.0, 0.02);
    EXPECT_GT(std::abs(w.TitrData.pH[40] - before.pH[40]), 1.0) << "the curve did not change";

    // The bar shows that it has the focus.
    pressKey(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.pka[0]);
    EXPECT_NE(w.pka[0]->grab().toImage(), focused) << "a bar with the focus looks like one without";
}

// Every shown bar of each calculator, in the order Tab comes to them, and its keys: the
// bar's value label after Right, Page Down, Home and End, and the ordering rule run by a key.
TEST_F(TutorTest, EveryBarIsATabStopInItsPlaceAndTakesTheKeys)
{
    struct Row {
        const char* window;
        std::function<tutors::TutorWindow&()> open;
        std::vector<const char*> bars; // in Tab order
    };
    const Row rows[] = {
        {"AcidBaseTutor",
         [this]() -> tutors::TutorWindow& {
             AcidBaseTutor& w = acidBase();
             w.NoAcid[2]->click();
             w.NopKa[2]->click();
             w.NopKa[4]->click();
             return w;
         },
         {"pka_0", "pka_1", "pka_2", "pka_3", "pka_4"}},
        // The lg K bar stands above the volatile acid's pKa bars.
        {"AcidBaseGasTutor",
         [this]() -> tutors::TutorWindow& {
             AcidBaseGasTutor& w = gas();
             w.NoAcid[1]->click();
             return w;
         },
         {"lgK", "pka_0", "pka_1", "pka_3"}},
        {"BuffTutor", [this]() -> tutors::TutorWindow& { return buffer(); }, {"pka_0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        tutors::TutorWindow& w = row.open();
        activate(&w);
        w.Calculate->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> reached;
        for (int n = 0; n < 60; ++n) {
            pressKey(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (f == w.Calculate)
                break;
            if (qobject_cast<QScrollBar*>(f))
                reached.push_back(f->objectName().toStdString());
        }
        EXPECT_EQ(reached, std::vector<std::string>(row.bars.begin(), row.bars.end()));
    }

    // The keys on the lg K bar and on system B's bars of the gas window.
    AcidBaseGasTutor& g = win<AcidBaseGasTutor>();
    g.lgK->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Right);
    EXPECT_EQ(g.pKaValues[2]->text(), QStringLiteral("lg K: -1.46"));
    pressKey(Qt::Key_PageUp);
    EXPECT_EQ(g.pKaValues[2]->text(), QStringLiteral("lg K: -1.56"));
    pressKey(Qt::Key_Home);
    EXPECT_EQ(g.pKaValues[2]->text(), QStringLiteral("lg K: -7.00"));
    pressKey(Qt::Key_End);
    EXPECT_EQ(g.pKaValues[2]->text(), QStringLiteral("lg K: 7.00"));
    // Two pKa for B at 7.10 and 14.00: pKa1 at 14.00 by End takes pKa2 along, as a drag does.
    g.NopKa[4]->click();
    g.pka[3]->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_End);
    EXPECT_EQ(g.pKaValues[3]->text(), QStringLiteral("pKa: 14.00"));
    EXPECT_EQ(g.pka[5]->value(), 1400);
    g.pka[4]->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_Home);
    EXPECT_EQ(g.pKaValues[3]->text(), QStringLiteral("pKa: 0.00"));
    EXPECT_EQ(g.pKaValues[4]->text(), QStringLiteral("pKa: 0.01"));

    // The buffer's label drops trailing zeros.
    BuffTutor& b = win<BuffTutor>();
    b.pka[0]->setFocus(Qt::TabFocusReason);
    pressKey(Qt::Key_PageDown);
    EXPECT_EQ(b.pKaValues[0]->text(), QStringLiteral("pKa: 4.86"));
    pressKey(Qt::Key_End);
    EXPECT_EQ(b.pKaValues[0]->text(), QStringLiteral("pKa: 14"));
}

namespace {

// Every series of the log C-pH diagram, to see that a calculation drew it anew.
std::vector<std::vector<double>> diagram(const tutors::TutorWindow& w)
{
    std::vector<std::vector<double>> series;
    const platform::ChartGroup& g = w.pHChart->group(1);
    for (int s = 1; s <= g.seriesCount(); ++s)
        series.push_back(g.y(s));
    return series;
}

} // namespace

// A calculation started from a control, by Enter or by the button's Space, leaves the focus on
// that control: the next arrow key moves the same bar, and the next Tab goes on from there, not
// from the window's first control.
TEST_F(TutorTest, CalculatingLeavesTheFocusOnTheControlThatHadIt)
{
    struct Row {
        const char* window;
        std::function<tutors::TutorWindow&()> open;
        std::function<QWidget*(tutors::TutorWindow&)> entry; // an entry that Enter calculates from
    };
    const Row rows[] = {
        {"AcidBaseTutor", [this]() -> tutors::TutorWindow& { return acidBase(); },
         [](tutors::TutorWindow& w) -> QWidget* { return static_cast<AcidBaseTutor&>(w).V0; }},
        {"AcidBaseGasTutor", [this]() -> tutors::TutorWindow& { return gas(); },
         [](tutors::TutorWindow& w) -> QWidget* { return static_cast<AcidBaseGasTutor&>(w).Ht; }},
        {"BuffTutor", [this]() -> tutors::TutorWindow& { return buffer(); },
         [](tutors::TutorWindow& w) -> QWidget* { return static_cast<BuffTutor&>(w).H0[1]; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        tutors::TutorWindow& w = row.open();
        activate(&w);
        w.Calculate->setFocus(Qt::OtherFocusReason);
        ASSERT_GT(tabTo(w.pka[0]), 0) << "Tab never reaches pKa1; it stops at " << focusName();
        pressKey(Qt::Key_Tab);
        QWidget* afterBar = QApplication::focusWidget();
        pressShiftTab();
        ASSERT_EQ(QApplication::focusWidget(), w.pka[0]) << focusName();

        // Right, Enter: the diagram is drawn for pKa1 one step up, and the bar keeps the focus.
        const int start = w.pka[0]->value();
        const auto before = diagram(w);
        pressKey(Qt::Key_Right);
        pressKey(Qt::Key_Return);
        EXPECT_NE(diagram(w), before) << "Enter did not calculate";
        EXPECT_EQ(QApplication::focusWidget(), w.pka[0]) << "the focus went to " << focusName();
        pressKey(Qt::Key_Right);
        EXPECT_EQ(w.pka[0]->value(), start + 2) << "the next Right moved nothing";
        // Again from the same bar.
        const auto once = diagram(w);
        pressKey(Qt::Key_Return);
        EXPECT_NE(diagram(w), once) << "a second Enter did not calculate";
        EXPECT_EQ(QApplication::focusWidget(), w.pka[0]) << "the focus went to " << focusName();
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), afterBar) << "Tab went on from " << focusName();

        // Enter in an entry leaves the focus in the entry.
        QWidget* entry = row.entry(w);
        entry->setFocus(Qt::TabFocusReason);
        pressKey(Qt::Key_Left);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), entry) << "the focus went to " << focusName();

        // Space on the button calculates and leaves the focus on it.
        w.pka[0]->setValue(w.pka[0]->value() + 100);
        const auto beforeButton = diagram(w);
        w.Calculate->setFocus(Qt::TabFocusReason);
        pressKey(Qt::Key_Space);
        EXPECT_NE(diagram(w), beforeButton) << "Space on Calculate did not calculate";
        EXPECT_EQ(QApplication::focusWidget(), w.Calculate) << "the focus went to " << focusName();
    }
}

namespace {

// The main window's menu that a key opened, if any: its title in the menu bar, or the menu shown.
std::string mainMenuOpened(QMainWindow& main)
{
    if (QAction* title = main.menuBar()->activeAction())
        return title->text().toStdString();
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->objectName().toStdString();
    return {};
}

} // namespace

// Alt+C in a calculator presses its "&Calculate", as often as it is pressed, and opens none of
// the main window's menus ("&Calculate" is a menu title there too); the focus stays on the bar
// that was moved.
TEST_F(TutorTest, AltCPressesTheCalculatorsCalculateButton)
{
    const std::function<tutors::TutorWindow&()> opens[] = {
        [this]() -> tutors::TutorWindow& { return acidBase(); },
        [this]() -> tutors::TutorWindow& { return gas(); },
        [this]() -> tutors::TutorWindow& { return buffer(); },
    };
    for (const auto& open : opens) {
        tutors::TutorWindow& w = open();
        SCOPED_TRACE(w.objectName().toStdString());
        activate(&w);
        w.Calculate->setFocus(Qt::OtherFocusReason);
        ASSERT_GT(tabTo(w.pka[0]), 0) << "Tab never reaches pKa1; it stops at " << focusName();
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("Alt+C number " + std::to_string(press));
            pressKey(Qt::Key_PageDown);
            const auto before = diagram(w);
            pressAccessKey(Qt::Key_C, w.Calculate);
            EXPECT_EQ(mainMenuOpened(*main), "") << "Alt+C opened the main window's menu";
            EXPECT_TRUE(diagram(w) != before) << "Alt+C did not calculate";
            EXPECT_EQ(QApplication::focusWidget(), w.pka[0]) << "the focus went to " << focusName();
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
}
