// A plane list that holds the focus shows the start of the entry just picked ("Diff. Lay."
// showed for "@ Diff. Lay.", the "@ " out of sight until the focus left the list).
#include "ResultsWindowTestFixture.h"
#include "WholeText.h"

#include "../support/GridMouse.h"

#include <QAbstractItemView>
#include <QLineEdit>

TEST_F(ResultsWindowTest, APlaneListPickedFromItsListShowsTheStartOfItsEntry)
{
    SurfCompNo(1) = 2; // Ac- stands for the surface
    UserCalcRes& w = loadAcetate(2, 1);
    w.show();
    QWidget* top = w.window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    QApplication::processEvents();
    struct Case {
        int option;
        QComboBox* UserCalcRes::*list;
        int entry;
    };
    const Case cases[] = {{17, &UserCalcRes::ComboCha, 4}, {16, &UserCalcRes::ComboPot, 4}, {17, &UserCalcRes::ComboCha, 1}};
    for (const Case& k : cases) {
        QComboBox* list = w.*(k.list);
        SCOPED_TRACE(list->objectName().toStdString() + " " + list->itemText(k.entry).toStdString());
        w.goToColumn(3);
        pickSpecies(w, 2);
        clickFromWindowSystem(w.OptionB[k.option], QPointF(6, w.OptionB[k.option]->height() / 2.0));
        QApplication::processEvents();
        ASSERT_TRUE(w.OptionB[k.option]->isChecked());
        ASSERT_TRUE(list->isEnabled());

        clickFromWindowSystem(list, comboArrow(list));
        QApplication::processEvents();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(view->isVisible());
        // Down the list from the entry shown to the one wanted, then Enter, as on the keyboard.
        for (int i = list->currentIndex(); i < k.entry; ++i)
            keyFromWindowSystem(Qt::Key_Down);
        for (int i = list->currentIndex(); i > k.entry; --i)
            keyFromWindowSystem(Qt::Key_Up);
        keyFromWindowSystem(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_FALSE(view->isVisible());
        ASSERT_TRUE(list->hasFocus());
        ASSERT_EQ(list->currentIndex(), k.entry);
        const std::optional<std::string> wrong = whole_text::focusedFieldShowsNotItsStart(list->lineEdit());
        EXPECT_FALSE(wrong) << *wrong;
    }
}
