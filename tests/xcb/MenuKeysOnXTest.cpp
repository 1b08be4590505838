// The menus' shortcut keys from the boxes the user types in, on the xcb platform: only there do
// Qt's text boxes take Linux's own key bindings (Ctrl+E to the end of the line, Shift+Delete to
// cut, Ctrl+K to delete to the end), which the offscreen platform lacks. The test run starts a
// virtual X display for this program (tests/CMakeLists.txt); elsewhere it skips.
#include "KeyboardWhereLeftFixture.h"

#include "platform/CellEditor.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

class MenuKeysOnX : public KeyboardWhereLeft {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "Linux's key bindings need the xcb platform (a virtual X display)";
        KeyboardWhereLeft::SetUp();
    }

    // The menu items that hold a shortcut key, submenus included.
    std::vector<QAction*> itemsWithKeys() const
    {
        std::vector<QAction*> items;
        std::vector<QMenu*> menus;
        for (QAction* title : main->menuBar()->actions())
            if (title->menu())
                menus.push_back(title->menu());
        while (!menus.empty()) {
            QMenu* menu = menus.back();
            menus.pop_back();
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    menus.push_back(a->menu());
                else if (!a->shortcut().isEmpty())
                    items.push_back(a);
            }
        }
        return items;
    }
};

std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }

} // namespace

// After F9, Ctrl+E exports the results from the box the keys are in: a cell editor of the matrix
// or of the concentrations, the results window's column box. The box keeps its text, cursor and
// selection (on X, Ctrl+E moved its cursor to the end and exported nothing).
TEST_F(MenuKeysOnX, CtrlEExportsFromACellEditorAndFromABoxOfTheResultsWindow)
{
    ASSERT_NO_FATAL_FAILURE(calculate());
    QAction* exportItem = main->item(QStringLiteral("exportRes"));
    ASSERT_TRUE(exportItem->isEnabled());
    const struct {
        const char* name;
        std::function<void()> reach;
    } places[] = {
        {"HAc's log B in its editor",
         [&] {
             choose("Main_Win_ChemMx");
             showTab(0);
             typeIntoCell(input->Chem_MX_Grid, 5, 2, QStringLiteral("4.75"));
             pressHere(Qt::Key_Left);
         }},
        {"Ac-'s Tc in its editor",
         [&] {
             choose("Main_Win_ChemMx");
             showTab(2);
             typeIntoCell(input->ConcMSFlex, 1, 2, QStringLiteral("12"));
         }},
        {"the results window's column box",
         [&] {
             choose("Main_CalcResWin");
             QLineEdit* box = win<UserCalcRes>().ColValtxt;
             clickFromWindowSystem(box, box->rect().center());
             pressHere(Qt::Key_Home);
         }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        place.reach();
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(box) << "the keys are on " << nameOf(QApplication::focusWidget());
        const QString text = box->text();
        const int cursor = box->cursorPosition();
        const QString selected = box->selectedText();
        int exported = 0;
        const QMetaObject::Connection counting = QObject::connect(exportItem, &QAction::triggered, [&] { ++exported; });
        pressHere(Qt::Key_E, Qt::ControlModifier);
        QObject::disconnect(counting);
        EXPECT_EQ(exported, 1);
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->cursorPosition(), cursor);
        EXPECT_EQ(box->selectedText(), selected);
        messages.texts.clear();
    }
}

// Every shortcut of the menus against every kind of box and list Qt has, standing in a window of the
// main window with the keys in it, text typed and selected: none keeps a key that an enabled
// menu item holds, so that the menus are asked for it.
TEST_F(MenuKeysOnX, NoBoxKeepsAKeyOfTheMenus)
{
    ASSERT_NO_FATAL_FAILURE(calculate());
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    auto* line = new QLineEdit(QStringLiteral("12.5"));
    auto* list = new QComboBox;
    list->setEditable(true);
    list->addItem(QStringLiteral("12.5"));
    auto* rich = new QTextEdit(QStringLiteral("12.5"));
    auto* plain = new QPlainTextEdit(QStringLiteral("12.5"));
    auto* spin = new QDoubleSpinBox;
    auto* whole = new QSpinBox;
    auto* fixedList = new QComboBox;
    fixedList->addItems({QStringLiteral("None"), QStringLiteral("H+")});
    auto* entries = new QListWidget;
    entries->addItems({QStringLiteral("None"), QStringLiteral("H+")});
    entries->setCurrentRow(1);
    const std::vector<QWidget*> boxes{line, list, rich, plain, spin, whole, fixedList, entries};
    for (QWidget* b : boxes)
        layout->addWidget(b);
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_TRUE(area);
    QMdiSubWindow* frame = area->addSubWindow(holder);
    frame->show();
    QApplication::processEvents();

    const std::vector<QAction*> items = itemsWithKeys();
    ASSERT_GE(items.size(), 10u);
    for (QWidget* b : boxes) {
        b->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), b->focusProxy() ? b->focusProxy() : b);
        for (QAction* item : items) {
            if (!item->isEnabled())
                continue;
            SCOPED_TRACE(item->objectName().toStdString() + " from " + b->metaObject()->className());
            const QKeyCombination key = item->shortcut()[0];
            QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
            override.ignore();
            QApplication::sendEvent(QApplication::focusWidget(), &override);
            EXPECT_FALSE(override.isAccepted()) << item->shortcut().toString().toStdString() << " kept by the box";
        }
    }
    delete frame;
}
