// A grid that shows all its rows, its last but for a few pixels, scrolls nothing on a click:
// the concentration grid with H+ varied in kind 10, its "Final value" row cut at the grid's
// bottom edge by less than half a row.
#include "../files/DataGridsFixture.h"

namespace {

class GridShownWhole : public DataGridsTest {};

} // namespace

TEST_F(GridShownWhole, AClickOnAnyCellOfTheConcentrationGridScrollsNothing)
{
    open(writeProblem(QStringLiteral("problem.cti")));
    showTab(1);
    input->Comp[0][9]->click(); // H+: kind 10
    clickTab(2);
    platform::FlexGrid* g = input->ConcMSFlex;
    ASSERT_EQ(g->textMatrix(g->rows() - 1, 0), QStringLiteral("Final value"));
    const QRect last = g->cellRect(g->rows() - 1, 1);
    const int bottom = g->viewport()->height();
    ASSERT_TRUE(last.top() < bottom && last.bottom() >= bottom && bottom - last.top() > last.height() / 2)
        << "the last row shown all but a few pixels: " << last.top() << ".." << last.bottom() << " in " << bottom;
    const int top = g->topRow(), left = g->leftCol();
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) {
            clickCell(g, r, c);
            QApplication::processEvents();
            ASSERT_EQ(g->topRow(), top) << "a click on " << r << "," << c;
            ASSERT_EQ(g->leftCol(), left) << "a click on " << r << "," << c;
        }
    // Keys on the final value's row scroll nothing either.
    clickCell(g, g->rows() - 1, 1);
    pressHere(Qt::Key_Down);
    pressHere(Qt::Key_Right);
    EXPECT_EQ(g->topRow(), top);
    EXPECT_EQ(g->textMatrix(1, 0), QStringLiteral("Tc (mM)"));
    EXPECT_TRUE(g->rowIsVisible(1)) << "\"Tc (mM)\" under the headings";
}
