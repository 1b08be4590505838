// Every grid with a pop-up menu, from the keyboard: with the focus in the editor over its
// current cell, or on the grid, the context-menu key and Shift+F10 open the grid's menu at
// that cell, set up as a right click there sets it up (the paste anchor, the clicked row), and
// Ctrl+V with a block of cells on the clipboard runs the menu's "Paste" there. A single value
// and Ctrl+C stay with the editor, as in any text box. One row per grid.
#include "GridWindowsFixture.h"
#include "../support/GridMouse.h"
#include "../support/RecordingMenus.h"

#include "platform/Clipboard.h"

#include <functional>

namespace {

struct MenuCase {
    const char* name;
    Window window;
    const char* grid;
    const char* editor;
    int row, col;
    const char* menu;
    bool paste; // the menu has "Paste"
    // The cell the menu acts on, as the window keeps it.
    std::function<QPoint()> anchor;
};

QPoint inputAnchor() { return {win<Input_Data>().PasteCol, win<Input_Data>().PasteRow}; }

const MenuCase kCases[] = {
    // The row menu belongs to the row's heading.
    {"MatrixRow", Window::Matrix, "Chem_MX_Grid", "GridText1", 5, 1, "PopMenu_Mx_Row", false,
     [] { return QPoint(0, MxRowClicked); }},
    {"IrregularConcentration", Window::Concentrations, "ConcIrMSFlex", "ConcIrText", 1, 2, "InsertConc", true,
     inputAnchor},
    {"IrregularSurfaceConcentration", Window::Surfaces, "SolConIrMsflex", "SolConIrText", 1, 3, "InsertConc", true,
     inputAnchor},
    {"MeasuredForTheFit", Window::Optimisation, "OptDataMSFlex", "OptDataText", 2, 1, "InsertConc", true,
     inputAnchor},
    {"MeasuredOnTheChart", Window::MeasuredData, "UserDataMSFlex", "GridTextData", 1, 1, "InsertData", true,
     [] { return QPoint(win<UserData>().PasteCol, win<UserData>().PasteRow); }},
    {"MolWeight", Window::MolWeights, "Molweightgrid", "MolText", 1, 2, "InsertConc", true,
     [] { return QPoint(win<DuctrelInput>().PasteCol, win<DuctrelInput>().PasteRow); }},
};

void PrintTo(const MenuCase& k, std::ostream* out) { *out << k.name; }

std::string focusName()
{
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName().toStdString() : "nothing";
}

} // namespace

class EveryGridMenu : public GridWindowsTest, public ::testing::WithParamInterface<MenuCase> {
protected:
    void SetUp() override
    {
        GridWindowsTest::SetUp();
        setMenuService(&menus);
        platform::setClipboard(&clip);
    }
    void TearDown() override
    {
        platform::setClipboard(nullptr);
        setMenuService(nullptr);
        GridWindowsTest::TearDown();
    }

    RecordingMenus menus;
    platform::ScriptedClipboard clip;
};

TEST_P(EveryGridMenu, MenuKeysOpenTheGridsMenuAtItsCurrentCell)
{
    const MenuCase& k = GetParam();
    open(k.window);
    auto* grid = find<platform::FlexGrid>(k.grid);
    auto* editor = find<QLineEdit>(k.editor);
    ASSERT_TRUE(grid && editor);
    QApplication::setActiveWindow(grid->window());
    QApplication::processEvents();
    const QPoint anchor = k.menu == QStringLiteral("PopMenu_Mx_Row") ? QPoint(0, k.row) : QPoint(k.col, k.row);

    // The context-menu key in the cell's editor, then Shift+F10 on the grid, which took the
    // focus as from a right click.
    clickCell(grid, k.row, k.col);
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the focus is on " << focusName();
    const QRect cell = grid->cellRect(k.row, k.col);
    const QRect cellOnScreen(grid->mapToGlobal(cell.topLeft()), cell.size());
    struct MenuKey {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const MenuKey& m : {MenuKey{"context-menu key", Qt::Key_Menu, Qt::NoModifier},
                             MenuKey{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(m.name);
        menus.popups.clear();
        menus.popupPlaces.clear();
        pressWhereFocused(m.key, m.modifiers);
        ASSERT_EQ(menus.popups, QStringList{QString::fromLatin1(k.menu)});
        EXPECT_TRUE(cellOnScreen.contains(menus.popupPlaces.front())) << "the menu is not at the current cell";
        EXPECT_EQ(k.anchor(), anchor);
        EXPECT_EQ(QApplication::focusWidget(), grid) << "the focus is on " << focusName();
        EXPECT_EQ(grid->row(), k.row);
        EXPECT_EQ(grid->col(), k.col);
    }
    EXPECT_TRUE(menus.popupItems.isEmpty()) << menus.popupItems.join(u'|').toStdString();

    // Ctrl+V in the editor: a block of cells goes to the menu's "Paste"; a value, and Ctrl+C,
    // stay with the editor.
    if (!k.paste)
        return;
    clickCell(grid, k.row, k.col);
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the focus is on " << focusName();
    for (const char* single : {"5", ""}) {
        clip.content = QString::fromLatin1(single);
        pressWhereFocused(Qt::Key_V, Qt::ControlModifier);
        pressWhereFocused(Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(menus.popupItems.isEmpty()) << menus.popupItems.join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), editor) << "the focus is on " << focusName();
    }
    clip.content = QStringLiteral("1\t2\r\n3\t4\r\n");
    menus.popups.clear();
    pressWhereFocused(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(menus.popupItems, QStringList{QString::fromLatin1(k.menu) + QStringLiteral(": Paste")});
    EXPECT_EQ(k.anchor(), anchor);
    EXPECT_TRUE(menus.popups.isEmpty()) << "a menu was shown for the paste";
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, EveryGridMenu, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });
