// Every window's access keys act in it while it has the focus, before the main window's menus:
// for each letter of a menu title (Alt+F, C, O, D, T, V, A, H), a window with a control of its
// own on that letter gives the key to that control, and a window without one leaves the key to
// the main window, which opens that menu. Each window is opened as the user opens it, one after
// another in one session, and the keys are pressed where its focus is, through the shortcuts as
// a user's keys go. What a control does with its key is held back here (its shortcut is
// recorded, not run), so that pressing "O&K" or "&Print" changes nothing for the rows after it.
#include "../results/EndToEndFixture.h"
#include "Keyboard.h"

#include "charts/ChartEditor.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "optimisation/OptInfo.h"
#include "platform/TabControl.h"
#include "shell/HelpOnMx.h"
#include "shell/Preferences.h"
#include "results/ErrorMessages.h"
#include "tutors/TutorsServices.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <functional>
#include <set>

namespace {

// The letters of the main window's menu titles.
const char kMenuLetters[] = "FCODTVAH";

QKeySequence altKey(char letter)
{
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (letter - 'A')));
}

// The access keys a control shows: a button's, a label's that passes them on to its buddy, a
// frame's title and the tabs of a tab strip that can be chosen.
std::vector<QKeySequence> accessKeysOf(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return {QKeySequence::mnemonic(b->text())};
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->buddy() ? std::vector<QKeySequence>{QKeySequence::mnemonic(l->text())} : std::vector<QKeySequence>{};
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return {QKeySequence::mnemonic(g->title())};
    if (const auto* t = qobject_cast<const platform::TabControl*>(w)) {
        std::vector<QKeySequence> keys;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabEnabled(i))
                keys.push_back(QKeySequence::mnemonic(t->tabText(i)));
        return keys;
    }
    return {};
}

bool showsAccessKey(const QWidget* w, const QKeySequence& key)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    const std::vector<QKeySequence> keys = accessKeysOf(w);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// How many of a window's shown controls take a key.
int controlsOnKey(const QWidget* window, const QKeySequence& key)
{
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    return int(std::count_if(all.begin(), all.end(), [&](const QWidget* w) { return showsAccessKey(w, key); }));
}

// The letters of the menu titles that a window's own controls take.
std::string windowLetters(const QWidget* window)
{
    std::string letters;
    for (const char* l = kMenuLetters; *l; ++l)
        if (controlsOnKey(window, altKey(*l)) > 0)
            letters += *l;
    return letters;
}

// Takes the shortcuts that reach the window's controls and records which control had it.
class ShortcutRecorder : public QObject {
public:
    explicit ShortcutRecorder(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        reached.push_back(static_cast<QWidget*>(watched));
        ambiguous = static_cast<QShortcutEvent*>(event)->isAmbiguous();
        return true;
    }
    std::vector<QWidget*> reached;
    bool ambiguous = false;
};

std::string nameOf(const QWidget* w)
{
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : "nothing";
}

} // namespace

class AccessKeys : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
    }
    void TearDown() override
    {
        for (void (*u)() : {&unload<ModifyChart>, &unload<ResultChart>, &unload<UserData>, &unload<AcidBaseTutor>,
                            &unload<AcidBaseGasTutor>, &unload<BuffTutor>, &unload<DefColsToPlot>, &unload<Preferences>,
                            &unload<HelpOnMx>, &unload<ErrorMessages>, &unload<OptInfo>, &unload<AboutChemicalMx>})
            u();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setFileDialogs(nullptr);
        EndToEndTest::TearDown();
    }

    void trigger(const char* item)
    {
        QAction* a = main->item(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }

    static void settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window active, and the focus inside the window: where it stands, or else on the
    // window's first control that takes it.
    void focusInside(QWidget* window)
    {
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        if (auto* child = dynamic_cast<ChildWindow*>(window); child && !window->isAncestorOf(QApplication::focusWidget()))
            child->showAndFocus();
        if (!window->isAncestorOf(QApplication::focusWidget()))
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::OtherFocusReason);
                    break;
                }
        settle();
    }

    // The main window's menu open, by its title; empty when none is.
    std::string openMainMenu() const
    {
        if (QAction* title = main->menuBar()->activeAction())
            return title->text().toStdString();
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            return menu->title().toStdString();
        return {};
    }
    // Escape, until no menu is open and the menu bar lets the keys go.
    void closeMenus()
    {
        for (int n = 0; n < 4 && (QApplication::activePopupWidget() || main->menuBar()->activeAction()); ++n) {
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : main->menuBar();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            settle();
        }
    }

    platform::ScriptedFileDialogs dialogs;
};

TEST_F(AccessKeys, AWindowsOwnAccessKeysActInItBeforeTheMainMenus)
{
    struct Row {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> window;
        const char* letters; // the menu titles' letters the window's own controls take
    };
    const auto inputTab = [this](int tab, const char* letters) {
        return Row{"input", [this, tab] { input->selectTab(tab); }, [this]() -> QWidget* { return input; }, letters};
    };
    const auto editorTab = [](int tab, const char* letters) {
        return Row{"chart-editor", [tab] { win<ResultChart>().cmdChart[std::size_t(tab)]->click(); },
                   []() -> QWidget* { return &win<ModifyChart>(); }, letters};
    };
    std::vector<Row> rows = {
        // "Use Temper&ature...", "&Optimisation" (the "...&Temperature" tab is greyed).
        {"input-new", [this] { trigger("Main_New_ChemMx"); }, [this]() -> QWidget* { return input; }, "OA"},
        inputTab(1, ""),
        // "C&alculate".
        inputTab(2, "A"),
        // Ionic strength ticked: the "...&Temperature" tab and its "C&alculate".
        {"input-ionic-media",
         [this] {
             input->selectTab(0);
             input->Ionstr_Chk->click();
             input->selectTab(4);
         },
         [this]() -> QWidget* { return input; }, "TA"},
        // The strip's "&Optimisation: Input data" and "...&Temperature".
        {"input-optimisation",
         [this] {
             input->Optim_chk->setChecked(true);
             input->selectTab(5);
         },
         [this]() -> QWidget* { return input; }, "OT"},
        {"results",
         [this] {
             input->Optim_chk->setChecked(false);
             input->selectTab(0);
             input->Ionstr_Chk->click();
             input->Chem_MX_Grid->moveTo(30, 1);
             typeAceticTitration(QStringLiteral("4.5"), QStringLiteral("11"));
             pressF9();
             define(1, 1, 2);
             define(2, 2, 0);
             dialogs.answers.enqueue(locationDir.filePath(QStringLiteral("acetate.cti")));
             trigger("Main_SaveAs_Calculation_cti");
         },
         []() -> QWidget* { return &win<UserCalcRes>(); }, "TA"},
        {"plot-columns", [this] { trigger("Main_PlotCalcData"); }, []() -> QWidget* { return &win<DefColsToPlot>(); },
         ""},
        {"user-chart", [] { win<DefColsToPlot>().PlotOK->click(); }, []() -> QWidget* { return &win<ResultChart>(); },
         "T"},
        // "&Apply" on every tab, the strip's "&Title / Axes", and the printing tab's "&To Page",
        // "T&o Fit", "To &Height", the scaling tab's "L&ogaritmic".
        editorTab(0, "OTAH"), editorTab(1, "TA"), editorTab(2, "TA"), editorTab(3, "OTA"), editorTab(4, "TA"),
        editorTab(5, "TA"),
        {"measured-data",
         [] {
             win<ModifyChart>().hide();
             win<ResultChart>().cmdChart[6]->click();
         },
         []() -> QWidget* { return &win<UserData>(); }, "A"},
        {"user-comments",
         [this] {
             unload<UserData>();
             input->showAndFocus();
             input->selectTab(0);
             input->AboutChMx->click();
         },
         []() -> QWidget* { return &win<AboutChemicalMx>(); }, "O"},
        {"help", [this] { unload<AboutChemicalMx>(); trigger("Hlp_HowToStart"); },
         []() -> QWidget* { return &win<HelpOnMx>(); }, ""},
        {"error-messages", [this] { trigger("Main_ErrMess"); }, []() -> QWidget* { return &win<ErrorMessages>(); },
         ""},
        {"optimisation-information", [this] { trigger("Main_OptInfoCodes"); },
         []() -> QWidget* { return &win<OptInfo>(); }, ""},
        {"preferences", [this] { trigger("MainPref"); }, []() -> QWidget* { return &win<Preferences>(); }, ""},
        {"acid-base-calculator",
         [this] {
             unload<Preferences>();
             trigger("AcidBaseTutorMenu");
         },
         []() -> QWidget* { return &win<AcidBaseTutor>(); }, "C"},
        {"gas-calculator", [this] { trigger("AcidBaseGasTutorMenu"); },
         []() -> QWidget* { return &win<AcidBaseGasTutor>(); }, "C"},
        {"buffer-calculator", [this] { trigger("BufferTutorMenu"); }, []() -> QWidget* { return &win<BuffTutor>(); },
         "C"},
        // A problem opened, no tab visited: the focus where the opening leaves it.
        {"input-opened",
         [this] {
             trigger("Main_New_ChemMx");
             dialogs.answers.enqueue(locationDir.filePath(QStringLiteral("acetate.cti")));
             trigger("Main_Open_Calculation_cti");
         },
         [this]() -> QWidget* { return input; }, "OA"},
    };

    for (const Row& row : rows) {
        row.open();
        settle();
        QWidget* window = row.window();
        ASSERT_NE(window, nullptr) << row.name;
        SCOPED_TRACE(std::string(row.name) + " " + nameOf(window));
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QStringLiteral(" | ")).toStdString();
        const std::string own = windowLetters(window);
        EXPECT_EQ(own, row.letters) << "the window's controls on the menu titles' letters";
        ShortcutRecorder recorder(window);
        for (const char* l = kMenuLetters; *l; ++l) {
            const char letter = *l;
            SCOPED_TRACE(std::string("Alt+") + letter);
            focusInside(window);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(window->isAncestorOf(focus)) << "the focus is on " << nameOf(focus);
            recorder.reached.clear();
            pressWhereFocused(Qt::Key_A + (letter - 'A'), Qt::AltModifier, QString(QChar(letter).toLower()));
            const std::string menu = openMainMenu();
            closeMenus();
            if (own.find(letter) != std::string::npos) {
                EXPECT_EQ(menu, "") << "the main window's menu opened instead of the window's control";
                EXPECT_EQ(recorder.reached.size(), 1u) << "the key reached no control of the window";
                if (recorder.reached.size() != 1)
                    continue;
                EXPECT_TRUE(showsAccessKey(recorder.reached[0], altKey(letter)))
                    << "the key reached " << nameOf(recorder.reached[0]);
                // A control alone on its key acts on it; several on one key take it in turn.
                EXPECT_EQ(recorder.ambiguous, controlsOnKey(window, altKey(letter)) > 1)
                    << nameOf(recorder.reached[0]) << " took the key as one of several";
            } else {
                EXPECT_TRUE(recorder.reached.empty()) << "the key reached " << nameOf(recorder.reached[0]);
                EXPECT_EQ(QKeySequence::mnemonic(QString::fromStdString(menu)), altKey(letter))
                    << "the main window's menu did not open; open: \"" << menu << "\"";
            }
        }
    }
}
