// A box or list too narrow for its text shows the start of it whenever no one edits it, with
// "…" where it is cut, never its tail: a number box once it is left ("5678901" for
// -7.2345678901), every number box of the tabs when a value is put into it, and the
// diagram's component list.
#include "ConditionsFixture.h"
#include "Keyboard.h"
#include "TypedNames.h"
#include "WholeText.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>

#include <functional>

namespace {

const QString kLong = QStringLiteral("-7.2345678901");

} // namespace

using FieldStart = ConditionsFixture;

TEST_F(FieldStart, ANumberBoxLeftShowsItsSignAndLeadingDigits)
{
    w->Ionstr_Chk->setChecked(true);
    w->selectTab(4);
    QApplication::setActiveWindow(w);
    w->CatConc->setFocus();
    w->CatConc->selectAll();
    type(w->CatConc, kLong);
    ASSERT_EQ(w->CatConc->text(), kLong);
    ASSERT_TRUE(pressKey(Qt::Key_Tab));
    ASSERT_NE(QApplication::focusWidget(), w->CatConc);
    QApplication::processEvents();
    const QString read = whole_text::readStartOf(w->CatConc);
    EXPECT_TRUE(read.startsWith(QStringLiteral("-7.2"))) << "reads \"" << read.toStdString() << "\"";
    EXPECT_TRUE(read.endsWith(QChar(0x2026))) << "reads \"" << read.toStdString() << "\"";
}

// Every box of every tab that takes a value: a long number put into it while it is not being
// edited (as opening a problem does) shows its start.
TEST_F(FieldStart, EveryBoxOfTheTabsShowsTheStartOfALongNumber)
{
    w->Ionstr_Chk->setChecked(true);
    w->Temperature_chk->setChecked(true);
    w->Optim_chk->setChecked(true);
    chooseKinds({4, 2, 2}); // a titration: its volume boxes too
    int boxes = 0;
    for (int tab = 0; tab < w->InputTab->count(); ++tab) {
        if (!w->InputTab->isTabEnabled(tab))
            continue;
        w->selectTab(tab);
        QApplication::processEvents();
        for (QLineEdit* box : w->InputTab->widget(tab)->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || qobject_cast<QComboBox*>(box->parentWidget()))
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            const QString before = box->text();
            box->setText(kLong);
            QApplication::processEvents();
            if (box->text() != kLong) // refused by the box (a count of points takes integers)
                continue;
            const QString read = whole_text::readStartOf(box);
            EXPECT_TRUE(read == kLong || (read.endsWith(QChar(0x2026)) && read.size() > 1))
                << "reads \"" << read.toStdString() << "\"";
            box->setText(before);
            ++boxes;
        }
    }
    EXPECT_GE(boxes, 8); // the volume, the ionic medium, the temperature and the column boxes
}

// The diagram's component list shows the start of a long name ("opper(II)_ion" showed for
// "Cu+2_copper(II)_ion"), and opens as wide as it ("Cu+2_…)_ion" showed in the list).
TEST_F(FieldStart, TheDiagramsComponentListShowsTheStartOfItsEntryAndOpensWideEnough)
{
    setMatrix({"H+", "Cu+2_copper(II)_ion", "Cl-"});
    chooseKinds({2, 3, 7});
    ASSERT_TRUE(w->ComboDom->isEnabled());
    pickDiagram(2);
    ASSERT_EQ(w->ComboDom->currentText(), QStringLiteral("Cu+2_copper(II)_ion"));
    QApplication::processEvents();
    const QString read = whole_text::readStartOf(whole_text::fieldOf(w->ComboDom), w->ComboDom->currentText());
    EXPECT_TRUE(read.startsWith(QStringLiteral("Cu")) && read.endsWith(QChar(0x2026))) << "reads \"" << read.toStdString() << "\"";
    const std::optional<std::string> narrow = whole_text::listNarrowerThanEntries(w->ComboDom);
    EXPECT_FALSE(narrow) << *narrow;
}

// A box taken with Tab shows the start of a number too wide for it, selected whole, until the
// user moves the cursor; a key typed then replaces the whole number.
TEST_F(FieldStart, ABoxTakenWithTabShowsItsStartUntilTheCursorIsMoved)
{
    w->Ionstr_Chk->setChecked(true);
    w->selectTab(4);
    QApplication::setActiveWindow(w);
    w->CatConc->setText(kLong); // as a file puts it there
    w->CatConc->setFocus();
    ASSERT_TRUE(pressShiftTab());
    ASSERT_NE(QApplication::focusWidget(), w->CatConc);
    ASSERT_TRUE(pressKey(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), w->CatConc);
    QApplication::processEvents();
    EXPECT_EQ(w->CatConc->selectedText(), kLong);
    const std::optional<std::string> wrong = whole_text::focusedFieldShowsNotItsStart(w->CatConc);
    EXPECT_FALSE(wrong) << *wrong;

    // The cursor moved to the end by the user stays there, the number's tail in view.
    key(w->CatConc, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(w->CatConc->cursorPosition(), kLong.size());
    EXPECT_TRUE(whole_text::focusedFieldShowsNotItsStart(w->CatConc)) << "the start shows, not the end";

    // Taken with Tab again, the number is selected whole and a typed digit replaces it.
    ASSERT_TRUE(pressShiftTab());
    ASSERT_TRUE(pressKey(Qt::Key_Tab));
    ASSERT_EQ(QApplication::focusWidget(), w->CatConc);
    type(w->CatConc, QStringLiteral("5"));
    EXPECT_EQ(w->CatConc->text(), QStringLiteral("5"));
}

// A box whose text the program rewrites while the user types in it keeps the cursor where the
// typing left it: the count of points held at its limit, the weight set back to "1". Each key
// goes in as the window system sends it, the box painted between keys.
TEST_F(FieldStart, ABoxTheProgramRewritesWhileTheUserTypesKeepsTheCursorWhereTheTypingLeftIt)
{
    struct Case {
        const char* what;
        std::function<QLineEdit*()> open;
        QString keys; // '\b' is Backspace
        QString expected;
    };
    const Case cases[] = {
        {"No. of points held at 700", [this] { layOut({2, 3, 2}); return w->NoPoints; }, QStringLiteral("800\b"),
         QStringLiteral("70")},
        {"weight emptied, set back to 1",
         [this] {
             w->Optim_chk->setChecked(true);
             w->selectTab(5);
             return w->OptWeight_txt;
         },
         QStringLiteral("2\b5"), QStringLiteral("15")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* box = c.open();
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        QApplication::setActiveWindow(w);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        typed_names::wait(30);
        for (const QChar ch : c.keys) {
            if (ch == u'\b')
                typed_names::pressAndRelease(Qt::Key_Backspace, QStringLiteral("\b"));
            else
                typed_names::pressAndRelease(ch.unicode(), QString(ch));
            typed_names::wait(30);
        }
        EXPECT_EQ(box->text(), c.expected);
        EXPECT_EQ(box->cursorPosition(), c.expected.size());
    }
}

// A pop-up over a box the user has typed in takes the focus only for a while: its list opened
// and closed, a context menu, a message box answered. The box has its cursor back where the
// typing left it, and the next key goes in there.
TEST_F(FieldStart, APopUpOverABoxTheUserTypedInLeavesItsCursorWhereItWas)
{
    struct Case {
        const char* what;
        std::function<QLineEdit*()> open; // the box, shown and emptied
        QString typed, after;
        std::function<void(QLineEdit*)> popUp;
    };
    const auto numberBox = [this] {
        w->Ionstr_Chk->setChecked(true);
        w->selectTab(4);
        w->CatConc->setText(QString());
        return w->CatConc;
    };
    const Case cases[] = {
        // A list whose choice may be typed: the Donnan phase's H+ (lists of fixed entries take
        // no typing, platform/FixedEntries.h).
        {"the H+ list's own list, opened by its arrow and closed with Escape",
         [this] {
             setMatrix({"H+", "SOH"}, {1});
             w->Chem_Ion_Grid->setTextMatrix(2, 0, QStringLiteral("1")); // H+ a candidate
             w->Donnan_Chk->setEnabled(true);
             w->Donnan_Chk->setChecked(true);
             w->InputTab->setTabEnabled(4, true);
             w->selectTab(4);
             QApplication::processEvents();
             w->ComboDonH->setEditText(QString());
             return w->ComboDonH->lineEdit();
         },
         QStringLiteral("x1"), QStringLiteral("2"),
         [this](QLineEdit*) {
             clickFromWindowSystem(w->ComboDonH, comboArrow(w->ComboDonH));
             QApplication::processEvents();
             ASSERT_TRUE(w->ComboDonH->view()->isVisible());
             keyFromWindowSystem(Qt::Key_Escape);
         }},
        {"a context menu, closed with Escape", numberBox, QStringLiteral("2.5"), QStringLiteral("5"),
         [](QLineEdit* box) {
             const QPointF at(box->width() / 2.0, box->height() / 2.0);
             QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), box->mapToGlobal(at).toPoint());
             deliverFromWindowSystem(box, menu);
             QApplication::processEvents();
             ASSERT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
             typed_names::pressAndRelease(Qt::Key_Escape, QString());
         }},
        {"the comma's message box, answered with Enter", numberBox, QStringLiteral("2.5"), QStringLiteral("5"),
         [this](QLineEdit*) {
             platform::setMessages(nullptr); // Qt's own message box
             bool answered = false;
             typed_names::whenShown<QMessageBox>([&answered](QMessageBox*) {
                 typed_names::pressEnter();
                 answered = true;
             });
             std::optional<std::string> wrong = typed_names::typeKeyByKey(QStringLiteral(","));
             platform::setMessages(&messages);
             EXPECT_FALSE(wrong) << *wrong;
             EXPECT_TRUE(answered) << "no message box";
             // The window system gives the activation back to the window under the box.
             QApplication::setActiveWindow(w);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::setActiveWindow(w);
        QLineEdit* box = c.open();
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        clickFromWindowSystem(box, QPointF(box->width() / 2.0, box->height() / 2.0));
        ASSERT_TRUE(box->hasFocus());
        std::optional<std::string> wrong = typed_names::typeKeyByKey(c.typed);
        ASSERT_FALSE(wrong) << *wrong;
        ASSERT_EQ(box->text(), c.typed);
        c.popUp(box);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_TRUE(box->hasFocus());
        box->repaint();
        EXPECT_EQ(box->cursorPosition(), c.typed.size());
        wrong = typed_names::typeKeyByKey(c.after);
        EXPECT_FALSE(wrong) << *wrong;
        EXPECT_EQ(box->text(), c.typed + c.after);
    }
}
