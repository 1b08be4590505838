// The keyboard goes where the user left it when the program moves windows or rows: a window
// chosen again from a menu or by its title bar, whichever window was active before; a place held
// through F9 that belongs to its problem, not to the next one opened; Insert, Delete and Clear
// Row, after which the keys act on the matrix grid and no other grid's editor is open. Keys go
// where the focus is, menu items are chosen from the main window.
#include "KeyboardWhereLeftFixture.h"
#include "WindowSwitch.h"

// After F9 the input window chosen from the View menu, a value typed, another window made active
// through a menu, then the input window chosen from the View menu again or made active by a click
// on its title bar: the next keys go on in the editor or box the user left, where they left it.
// A title bar gives the keyboard to the control Qt's frame noted when the window was last left,
// and the frame notes one only where it has none noted yet: F9 hides the input window while one of
// its controls holds the keyboard, which must not pass to the frame itself on the way, or the frame
// notes itself and keeps the keys of the first click on its title bar.
TEST_F(KeyboardWhereLeft, AWindowChosenFromTheViewMenuOrByItsTitleBarGivesTheKeyboardBackToTheControlItWasLeftOn)
{
    const struct {
        const char* name;
        const char* grid;    // the grid typed in (its tab, cell), else the cation box of the ionic-medium tab
        int tab, row, col;
        const char* between; // the menu item that makes another window active
        bool titleBar;       // back by the input window's title bar, else by the View menu
    } roads[] = {
        {"log B, the buffer calculator, View", "Chem_MX_Grid", 0, 5, 2, "BufferTutorMenu", false},
        {"log B, the results window, View", "Chem_MX_Grid", 0, 5, 2, "Main_CalcResWin", false},
        {"cation box, the buffer calculator, View", nullptr, 4, 0, 0, "BufferTutorMenu", false},
        {"cation box, the results window, View", nullptr, 4, 0, 0, "Main_CalcResWin", false},
        {"log B, the buffer calculator, title bar", "Chem_MX_Grid", 0, 5, 2, "BufferTutorMenu", true},
        {"Tc, the buffer calculator, title bar", "ConcMSFlex", 2, 1, 2, "BufferTutorMenu", true},
        {"cation box, the results window, title bar", nullptr, 4, 0, 0, "Main_CalcResWin", true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        open(path);
        QMdiSubWindow* frame = frameOf(input);
        ASSERT_TRUE(frame);
        bool frameTookKeyboard = false;
        const QMetaObject::Connection watch = QObject::connect(
            qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { frameTookKeyboard |= now == frame; });
        calculate();
        QObject::disconnect(watch);
        EXPECT_FALSE(frameTookKeyboard) << "F9 passed the keyboard to the input window's frame";
        choose("Main_Win_ChemMx");
        showTab(road.tab);
        platform::FlexGrid* grid = road.grid ? find<platform::FlexGrid>(road.grid) : nullptr;
        QLineEdit* cation = nullptr;
        if (grid) {
            typeIntoCell(grid, road.row, road.col, QStringLiteral("5"));
        } else {
            cation = box("CatConc");
            typeIntoBox(cation, QStringLiteral("1"));
        }
        choose(road.between);
        ASSERT_FALSE(input->isAncestorOf(QApplication::focusWidget()));
        if (road.titleBar)
            ASSERT_TRUE(clickTitleBar(input));
        else
            choose("Main_Win_ChemMx");
        typeHere(QStringLiteral("7"));
        if (cation) {
            EXPECT_EQ(cation->text().toStdString(), "017");
            continue;
        }
        pressHere(Qt::Key_Return);
        EXPECT_EQ(grid->textMatrix(road.row, road.col).toStdString(), "57");
    }
}

// A place held through F9 belongs to its problem: after File > Open the input window chosen from
// the View menu gives the keyboard to what the user typed in since, with its cursor where it was.
TEST_F(KeyboardWhereLeft, APlaceHeldThroughF9IsDroppedByOpen)
{
    // The cation box held by F9; after Open the anion box typed in.
    open(path);
    showTab(4);
    typeIntoBox(box("CatConc"), QStringLiteral("1"));
    calculate();
    open(path);
    showTab(4);
    QLineEdit* anion = box("AnConc");
    typeIntoBox(anion, QStringLiteral("2"));
    choose("BufferTutorMenu");
    choose("Main_Win_ChemMx");
    EXPECT_EQ(QApplication::focusWidget(), anion);
    typeHere(QStringLiteral("3"));
    EXPECT_EQ(anion->text().toStdString(), "023");
    EXPECT_EQ(box("CatConc")->text().toStdString(), "0");

    // HAc's log B held by F9; after Open OH-'s log B typed in.
    open(path);
    typeIntoCell(input->Chem_MX_Grid, 5, 2, QStringLiteral("4.757"));
    calculate();
    open(path);
    typeIntoCell(input->Chem_MX_Grid, 4, 2, QStringLiteral("-14"));
    choose("BufferTutorMenu");
    choose("Main_Win_ChemMx");
    typeHere(QStringLiteral("5"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(4, 2).toStdString(), "-145");
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(5, 2).toStdString(), "4.757");
}

// After F9, Insert, Delete and Clear Row leave one editor open, the matrix grid's, on the row
// acted on or the row that took its place, and no other editor took the keyboard on the way;
// what is typed then lands there.
TEST_F(KeyboardWhereLeft, RowOperationsKeepTheKeyboardOnTheMatrixGrid)
{
    const struct {
        const char* item;
        const char* nameAfter; // row 4's name once the operation is done
        const char* chargeAfter; // row 4's charge then
    } operations[] = {
        {"PopMenu_Delete_Row", "HAc", "0"},
        {"PopMenu_Insert_Row", "", ""},
        {"PopMenu_Clear_Row", "", ""},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.item);
        open(path);
        calculate();
        choose("Main_Win_ChemMx");
        ASSERT_TRUE(input->Chem_Ion_Grid->isVisible());
        // The keyboard passes through no other grid's editor on the way.
        QStringList passed;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                if (now && now != input->GridText1 && qobject_cast<QLineEdit*>(now) && input->isAncestorOf(now))
                    passed << now->objectName();
            });
        ASSERT_TRUE(rightClickAndChoose(input->Chem_MX_Grid, 4, 0, op.item));
        QObject::disconnect(watch);
        EXPECT_EQ(passed.join(u' ').toStdString(), "");
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(4, 1).toStdString(), op.nameAfter);
        const std::vector<QWidget*> shown = shownMatrixEditors();
        ASSERT_EQ(shown.size(), 1u) << "editors shown: " << shown.size();
        EXPECT_EQ(shown[0], input->GridText1);
        EXPECT_EQ(QApplication::focusWidget(), input->GridText1);
        const QStringList charges = texts(input->Chem_Ion_Grid);
        typeHere(QStringLiteral("959"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(4, 1).toStdString(), "959");
        EXPECT_EQ(input->Chem_Ion_Grid->textMatrix(4, 0).toStdString(), op.chargeAfter);
        EXPECT_EQ(changes(input->Chem_Ion_Grid, charges, texts(input->Chem_Ion_Grid)).join(u' ').toStdString(), "");
    }
}
