// The option groups from the keyboard, as on the desktop: Tab (and Shift+Tab) enters a group at
// its selected button, whichever way the selection was made, and an arrow key selects the next
// (Right, Down) or the previous (Left, Up) button of the group, wrapping at its ends and
// running the button's click, so that a choice is made from the keyboard alone. One table of
// the program's groups: the calculators' options, the variation kinds and the results
// window's contents. The keys go where the focus is, as a user's do.
#include "../results/EndToEndFixture.h"
#include "Keyboard.h"

#include "tutors/TutorsServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <functional>

namespace {

struct GroupRow {
    const char* name;
    // Opens the window as the user does and gives it the focus.
    std::function<void()> open;
    // The window the group stands in, and its buttons in their order.
    std::function<QWidget*()> window;
    std::function<std::vector<QRadioButton*>()> buttons;
    // Whether the click of button i has run: what it shows.
    std::function<bool(int)> ran;
};

std::string focusName()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() + " (" + f->metaObject()->className() + ")" : "nothing";
}

int checkedIndex(const std::vector<QRadioButton*>& group)
{
    for (std::size_t i = 0; i < group.size(); ++i)
        if (group[i]->isChecked())
            return int(i);
    return -1;
}

// The control Tab comes to the group from: the nearest one before (or after) it in the focus
// chain that Tab stops at, inside the same window, and not of the group.
QWidget* neighbour(QWidget* window, const std::vector<QRadioButton*>& group, bool before)
{
    QWidget* from = before ? group.front() : group.back();
    QWidget* w = from;
    for (int guard = 0; guard < 5000; ++guard) {
        w = before ? w->previousInFocusChain() : w->nextInFocusChain();
        if (w == from)
            break;
        if (std::find(group.begin(), group.end(), w) != group.end() || !window->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled())
            return w;
    }
    return nullptr;
}

// The results window's contents options from the top down, by their content numbers.
const std::array<int, 25> kContentsTopDown = {0,  1,  2,  3,  4,  5,  6,  13, 7,  8,  9,  23, 22,
                                              10, 11, 12, 14, 15, 16, 17, 21, 20, 24, 19, 18};

} // namespace

class OptionGroupKeys : public EndToEndTest {
protected:
    void TearDown() override
    {
        unload<AcidBaseTutor>();
        unload<AcidBaseGasTutor>();
        unload<BuffTutor>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EndToEndTest::TearDown();
    }
    void trigger(const char* item) { main->item(QString::fromLatin1(item))->trigger(); }
    static std::vector<QRadioButton*> buttons(std::initializer_list<QRadioButton*> list) { return list; }
};

TEST_F(OptionGroupKeys, TabEntersAtTheSelectedButtonAndArrowsSelectTheNext)
{
    const std::vector<GroupRow> rows = {
        {"acid-base calculator: number of weak acids", [this] { trigger("AcidBaseTutorMenu"); },
         []() -> QWidget* { return &win<AcidBaseTutor>(); },
         [] {
             AcidBaseTutor& w = win<AcidBaseTutor>();
             return buttons({w.NoAcid[0], w.NoAcid[1], w.NoAcid[2]});
         },
         [](int i) {
             AcidBaseTutor& w = win<AcidBaseTutor>();
             return w.SystemInfo[0]->isVisibleTo(&w) == (i >= 1) && w.SystemInfo[1]->isVisibleTo(&w) == (i == 2);
         }},
        {"acid-base calculator: type of simulation", [this] { trigger("AcidBaseTutorMenu"); },
         []() -> QWidget* { return &win<AcidBaseTutor>(); },
         [] {
             AcidBaseTutor& w = win<AcidBaseTutor>();
             return buttons({w.TitType[0], w.TitType[1]});
         },
         [](int i) {
             return win<AcidBaseTutor>().Label4->text()
                    == (i == 0 ? QStringLiteral("Number of weak acids:") : QStringLiteral("Number of deprotonated weak acids:"));
         }},
        {"gas calculator: number of pKa of the volatile acid", [this] { trigger("AcidBaseGasTutorMenu"); },
         []() -> QWidget* { return &win<AcidBaseGasTutor>(); },
         [] {
             AcidBaseGasTutor& w = win<AcidBaseGasTutor>();
             return buttons({w.NopKa[0], w.NopKa[1]});
         },
         [](int i) {
             AcidBaseGasTutor& w = win<AcidBaseGasTutor>();
             return w.pka[1]->isVisibleTo(&w) == (i == 1)
                    && w.Eq[2]->text() == (i == 0 ? QStringLiteral("HA(g) <=> HA(aq)") : QStringLiteral("H2A(g) <=> H2A(aq)"));
         }},
        {"buffer calculator: number of pKa of system A", [this] { trigger("BufferTutorMenu"); },
         []() -> QWidget* { return &win<BuffTutor>(); },
         [] {
             BuffTutor& w = win<BuffTutor>();
             return buttons({w.NopKa[0], w.NopKa[1], w.NopKa[2]});
         },
         [](int i) {
             BuffTutor& w = win<BuffTutor>();
             return w.pka[1]->isVisibleTo(&w) == (i >= 1) && w.pka[2]->isVisibleTo(&w) == (i >= 2)
                    && w.B0[2]->isVisibleTo(&w) == (i >= 1);
         }},
        {"buffer calculator: number of weak acids", [this] { trigger("BufferTutorMenu"); },
         []() -> QWidget* { return &win<BuffTutor>(); },
         [] {
             BuffTutor& w = win<BuffTutor>();
             return buttons({w.NoAcid[0], w.NoAcid[1]});
         },
         [](int i) {
             BuffTutor& w = win<BuffTutor>();
             return w.SystemInfo[1]->isVisibleTo(&w) == (i == 1);
         }},
        {"input window: variation kind of component 1",
         [this] {
             typeAceticAcid();
             input->showAndFocus();
             input->selectTab(1);
         },
         [this]() -> QWidget* { return input; },
         [this] {
             std::vector<QRadioButton*> kinds;
             for (QRadioButton* b : input->Comp[0])
                 kinds.push_back(b);
             return kinds;
         },
         [](int i) { return VarOption(0) == i + 1; }},
        {"results window: contents of a column",
         [this] {
             typeAceticAcid();
             pressF9();
             define(1, 1, 1); // log [H+]
             win<UserCalcRes>().showAndFocus();
         },
         []() -> QWidget* { return &win<UserCalcRes>(); },
         [] {
             UserCalcRes& w = win<UserCalcRes>();
             std::vector<QRadioButton*> shown;
             for (int content : kContentsTopDown)
                 shown.push_back(w.OptionB[std::size_t(content)]);
             return shown;
         },
         [](int i) {
             UserCalcRes& w = win<UserCalcRes>();
             return ColDef(w.currentColumn(), ColContent).number() == kContentsTopDown[std::size_t(i)];
         }},
    };

    for (const GroupRow& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        QApplication::processEvents();
        QWidget* window = row.window();
        const std::vector<QRadioButton*> group = row.buttons();
        const int selected = checkedIndex(group);
        ASSERT_GE(selected, 0);
        const int n = int(group.size());
        QWidget* before = neighbour(window, group, true);
        QWidget* after = neighbour(window, group, false);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);

        // Shift+Tab into the group, never entered before, and Tab: both land on the selection.
        after->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), after) << "the window does not take the focus";
        pressShiftTab();
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(selected)]) << "Shift+Tab lands on " << focusName();
        before->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(selected)]) << "Tab lands on " << focusName();

        // Right selects the next button and runs its click; Left goes back; both wrap.
        group[std::size_t(selected)]->setFocus(Qt::TabFocusReason);
        const int next = (selected + 1) % n;
        pressKey(Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(next)]) << "Right moves to " << focusName();
        EXPECT_TRUE(group[std::size_t(next)]->isChecked()) << "Right does not select";
        EXPECT_TRUE(row.ran(next)) << "Right does not run the click";
        pressKey(Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(selected)]) << "Left moves to " << focusName();
        EXPECT_TRUE(group[std::size_t(selected)]->isChecked()) << "Left does not select";
        EXPECT_TRUE(row.ran(selected)) << "Left does not run the click";
        pressKey(Qt::Key_Up);
        const int previous = (selected + n - 1) % n;
        EXPECT_TRUE(group[std::size_t(previous)]->isChecked()) << "Up does not select the one before";
        pressKey(Qt::Key_Down);
        EXPECT_TRUE(group[std::size_t(selected)]->isChecked()) << "Down does not select the next";

        // Tab leaves the group from its selection; a selection made elsewhere (by the program,
        // with the focus away) is where Tab comes back in.
        pressKey(Qt::Key_Tab);
        EXPECT_TRUE(std::find(group.begin(), group.end(), QApplication::focusWidget()) == group.end())
            << "Tab stays in the group on " << focusName();
        group[std::size_t(next)]->setChecked(true);
        before->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(next)]) << "Tab after a change lands on " << focusName();
        group[std::size_t(selected)]->click();
    }
}

// The activity models from the keyboard: Down walks every model from the top to the bottom of
// the frame. The two models that need ion parameters still tell the user so, but the focus
// stays on the option, so the next Down goes on; the matrix tab shows their columns when the
// user goes there.
TEST_F(OptionGroupKeys, TheArrowsReachEveryActivityModel)
{
    typeAceticAcid();
    input->showAndFocus();
    input->Ionstr_Chk->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Space);
    ASSERT_TRUE(input->Ionstr_Chk->isChecked());
    input->selectTab(4);
    QApplication::processEvents();
    ASSERT_EQ(input->currentTab(), 4);
    messages.texts.clear();

    // Top to bottom: None, Debye-Hückel, Ext. Debye-Hückel, Güntelberg, Davies, S.I.T., Pitzer.
    const int topDown[7] = {5, 1, 2, 3, 4, 6, 0};
    std::vector<QRadioButton*> group;
    for (int model : topDown)
        group.push_back(input->IonModOption[std::size_t(model)]);
    QWidget* before = neighbour(input, group, true);
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::OtherFocusReason);
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), group[0]) << "Tab lands on " << focusName();

    const QString aValues = QStringLiteral("Go To the \"Chemical Matrix\" Tab and give the \"a\"-values");
    const QString baValues = QStringLiteral("Go To the \"Chemical Matrix\" Tab and give the \"Ba\" and \"e\"-values");
    QStringList told;
    for (int place = 1; place < 7; ++place) {
        SCOPED_TRACE(group[std::size_t(place)]->text().toStdString());
        pressKey(Qt::Key_Down);
        EXPECT_TRUE(group[std::size_t(place)]->isChecked()) << "Down does not select it";
        EXPECT_EQ(QApplication::focusWidget(), group[std::size_t(place)]) << "the focus is on " << focusName();
        EXPECT_EQ(input->currentTab(), 4) << "Down took the user to another tab";
        if (topDown[place] == 2)
            told << aValues;
        if (topDown[place] == 6)
            told << baValues;
        EXPECT_EQ(messages.texts, told);
    }
    // Up to S.I.T.: its columns are there when the user goes to the matrix.
    pressKey(Qt::Key_Up);
    ASSERT_TRUE(input->IonModOption[6]->isChecked());
    EXPECT_EQ(messages.texts.size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), input->IonModOption[6]) << "the focus is on " << focusName();
    input->selectTab(0);
    QApplication::processEvents();
    EXPECT_EQ(input->Chem_Ion_Grid->cols(), 3);
    EXPECT_EQ(input->Chem_Ion_Grid->textMatrix(1, 1), QStringLiteral("Ba"));
    EXPECT_EQ(input->widthTwips(input->Chem_Ion_Grid), 1510);
}
