// The results window's Copy, then "Paste" of the input window's pop-up on a right-clicked
// cell of the irregular grid: every value copied arrives, the last line whether or not a line
// end follows it.
#include "EndToEndFixture.h"

#include "../support/GridMouse.h"
#include "shell/MainEQZ.h"

#include <QMenu>

#include <tuple>

class CopyThenPaste : public EndToEndTest {
protected:
    // Component 1 varied irregularly, so that tab 2 shows the irregular grid.
    void showIrregularGrid()
    {
        input->show();
        chooseKinds({1, 5, 5});
        ASSERT_TRUE(input->ConcIrMSFlex->isVisible());
    }
    // A right click on the cell (the pop-up it opens is closed again), then "Paste".
    void pasteAt(int row, int col)
    {
        clickCell(input->ConcIrMSFlex, row, col, Qt::RightButton);
        if (QMenu* menu = main->popupMenu(QStringLiteral("InsertConc")))
            menu->close();
        ASSERT_EQ(input->PasteRow, row);
        ASSERT_EQ(input->PasteCol, col);
        main->item(QStringLiteral("PasteConc"))->trigger();
    }
    QString ir(int row, int col) const { return input->ConcIrMSFlex->textMatrix(row, col); }
};

TEST_F(CopyThenPaste, ElevenResultCellsCopiedArriveAsElevenValues)
{
    typeAceticTitration(QStringLiteral("5"), QStringLiteral("11"));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}})); // - log [H+] of the 11 points
    UserCalcRes& results = win<UserCalcRes>();
    results.UserGridRes->moveTo(3, 1);
    results.UserGridRes->setRowSel(13);
    main->item(QStringLiteral("menuCalcRes_Copy"))->trigger();
    ASSERT_FALSE(clip.content.endsWith(QLatin1Char('\r'))) << "the copy ends with its last value";

    ASSERT_NO_FATAL_FAILURE(showIrregularGrid());
    ASSERT_NO_FATAL_FAILURE(pasteAt(0, 2));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    for (int p = 1; p <= 11; ++p)
        EXPECT_EQ(ir(p - 1, 2), results.UserGridRes->textMatrix(p + 2, 1)) << "point " << p;
    EXPECT_EQ(ir(11, 2), QString());
}

TEST_F(CopyThenPaste, EveryLineIsPastedWhateverEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(showIrregularGrid());
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::tuple<int, int, const char*>> cells; // row, column, text afterwards
    };
    // Before each paste rows 0-4 of columns 2 and 3 hold "old".
    const Case cases[] = {
        {"CR LF, no final line end", "1\r\n2\r\n3", {{0, 2, "1"}, {1, 2, "2"}, {2, 2, "3"}, {3, 2, "old"}}},
        {"LF, no final line end", "1\n2\n3", {{0, 2, "1"}, {2, 2, "3"}, {3, 2, "old"}}},
        {"CR as the program copies", "4\r5\r6", {{0, 2, "4"}, {2, 2, "6"}, {3, 2, "old"}}},
        {"a final line end adds no empty row", "1\r\n2\r\n", {{0, 2, "1"}, {1, 2, "2"}, {2, 2, "old"}}},
        {"a final LF adds none either", "1\n2\n", {{1, 2, "2"}, {2, 2, "old"}}},
        {"one value alone", "5", {{0, 2, "5"}, {1, 2, "old"}, {0, 3, "old"}}},
        {"tabs, no final line end", "7\t8\r\n9\t10", {{0, 2, "7"}, {0, 3, "8"}, {1, 2, "9"}, {1, 3, "10"}, {2, 2, "old"}}},
        // An empty cell pasted closes its gap: the irregular values below it move up one point.
        {"a last line ending in a tab", "7\t8\r\n9\t",
         {{1, 2, "9"}, {1, 3, "old"}, {3, 3, "old"}, {4, 3, ""}, {2, 2, "old"}}},
        {"an empty line inside", "1\r\n\r\n3", {{0, 2, "1"}, {1, 2, "3"}, {2, 2, "old"}, {3, 2, "old"}, {4, 2, ""}}},
        {"nothing", "", {{0, 2, "old"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int r = 0; r <= 4; ++r)
            for (int c : {2, 3})
                input->ConcIrMSFlex->setTextMatrix(r, c, QStringLiteral("old"));
        clip.content = QString::fromLatin1(k.text);
        ASSERT_NO_FATAL_FAILURE(pasteAt(0, 2));
        for (const auto& [r, c, text] : k.cells)
            EXPECT_EQ(ir(r, c), QString::fromLatin1(text)) << r << "," << c;
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }
}

// The same with the keyboard alone: in the results grid Shift+Down selects, Ctrl+C runs the
// pop-up's "Copy"; in the irregular grid's editor Ctrl+V runs "Paste" at the current cell. The
// context-menu key and Shift+F10 open each grid's pop-up at its current cell.
TEST_F(CopyThenPaste, CopyAndPasteFromTheKeyboard)
{
    typeAceticTitration(QStringLiteral("5"), QStringLiteral("11"));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}}));
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    UserCalcRes& results = win<UserCalcRes>();
    results.showAndFocus();
    clickCell(results.UserGridRes, 3, 1);
    ASSERT_EQ(QApplication::focusWidget(), results.UserGridRes);
    for (int i = 0; i < 10; ++i)
        pressWhereFocused(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(results.UserGridRes->rowSel(), 13);

    // Each menu key opens the grid's "Edit" pop-up at the current cell, the focus staying.
    const auto expectMenuAtCurrentCell = [this](const char* menuName, platform::FlexGrid* grid, QWidget* focused) {
        for (const auto& [key, mods, name] : {std::tuple{int(Qt::Key_Menu), Qt::KeyboardModifiers(), "context-menu key"},
                                              std::tuple{int(Qt::Key_F10), Qt::KeyboardModifiers(Qt::ShiftModifier), "Shift+F10"}}) {
            SCOPED_TRACE(name);
            QMenu* menu = main->popupMenu(QString::fromLatin1(menuName));
            ASSERT_NE(menu, nullptr);
            pressWhereFocused(key, mods);
            EXPECT_TRUE(menu->isVisible()) << "no menu";
            const QRect cell = grid->cellRect(grid->row(), grid->col());
            const QRect cellOnScreen(grid->mapToGlobal(cell.topLeft()), cell.size());
            EXPECT_TRUE(cellOnScreen.contains(menu->geometry().topLeft())) << "the menu is not at the current cell";
            menu->close();
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), focused);
        }
    };
    ASSERT_NO_FATAL_FAILURE(expectMenuAtCurrentCell("menuCalcRes", results.UserGridRes, results.UserGridRes));

    clip.content.clear();
    pressWhereFocused(Qt::Key_C, Qt::ControlModifier);
    QStringList copied;
    for (int r = 3; r <= 13; ++r)
        copied << results.UserGridRes->textMatrix(r, 1);
    EXPECT_EQ(clip.content, copied.join(QLatin1Char('\r')));

    // The irregular grid: the editor over its first cell pastes the block there.
    ASSERT_NO_FATAL_FAILURE(showIrregularGrid());
    input->showAndFocus();
    clickCell(input->ConcIrMSFlex, 0, 2);
    ASSERT_TRUE(input->ConcIrText->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), input->ConcIrText);
    ASSERT_NO_FATAL_FAILURE(expectMenuAtCurrentCell("InsertConc", input->ConcIrMSFlex, input->ConcIrMSFlex));
    EXPECT_EQ(input->PasteRow, 0);
    EXPECT_EQ(input->PasteCol, 2);

    clickCell(input->ConcIrMSFlex, 0, 2);
    ASSERT_EQ(QApplication::focusWidget(), input->ConcIrText);
    pressWhereFocused(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    for (int p = 1; p <= 11; ++p)
        EXPECT_EQ(ir(p - 1, 2), results.UserGridRes->textMatrix(p + 2, 1)) << "point " << p;
    EXPECT_EQ(ir(11, 2), QString());
    EXPECT_EQ(input->PasteRow, -1);
    const QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == input->ConcIrMSFlex || focused == input->ConcIrText)
        << "the focus went to " << (focused ? focused->objectName().toStdString() : "nothing");
}
