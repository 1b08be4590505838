// A list over a grid cell that holds the focus shows the start of its entry ("f.Comp." showed
// for "Surf.Comp."), right after File > Open with no tab visited.
#include "OpenedMatrixFixture.h"
#include "WholeText.h"

#include <QAbstractItemView>
#include <QRadioButton>

using FocusedPropertyList = OpenedMatrix;

// The list opened on its arrow and closed with Escape keeps the focus, its entry unchanged.
TEST_F(FocusedPropertyList, AListOpenedAndClosedShowsTheStartOfItsEntry)
{
    take(Road::Open);
    Input_Data& w = input();
    // Fitting on, the surface on a model with charges: the surface row may fit its Q too.
    w.Optim_chk->setChecked(true);
    w.ECCM[0]->setChecked(true);
    w.Chem_Properties_Grid->setTextMatrix(7, 1, QStringLiteral("Optimise logB & Q"));
    struct Case {
        int row, col;
        const char* entry;
    };
    const Case cases[] = {{4, 0, "Surf.Comp."}, {7, 1, "Optimise logB & Q"}, {7, 0, "Surface"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        clickCellFromWindowSystem(w.Chem_Properties_Grid, c.row, c.col);
        QApplication::processEvents();
        QComboBox* list = c.col == 0 ? w.GridCombo1 : w.GridCombo2;
        ASSERT_TRUE(list->isVisible());
        clickFromWindowSystem(list, comboArrow(list));
        QApplication::processEvents();
        ASSERT_TRUE(list->view()->isVisible());
        keyFromWindowSystem(Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_FALSE(list->view()->isVisible());
        ASSERT_TRUE(list->hasFocus()) << "the focus is on " << focusName();
        ASSERT_EQ(list->lineEdit()->text(), QString::fromLatin1(c.entry));
        const std::optional<std::string> wrong = whole_text::focusedFieldShowsNotItsStart(list->lineEdit());
        EXPECT_FALSE(wrong) << *wrong;
    }
}
