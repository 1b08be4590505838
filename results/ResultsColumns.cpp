// The one place where the results window meets the column computations: heading cells,
// point cells and the calls per content.
#include "results/UserCalcRes.h"

#include "platform/FlexGrid.h"

void UserCalcRes::setHeadings(int c, const QString& row1, const QString& row2)
{
    UserGridRes->setTextMatrix(1, c, row1);
    UserGridRes->setTextMatrix(2, c, row2);
}

void UserCalcRes::emptyPointCells(int c)
{
    for (int p = 1; p <= NoOfPoints; ++p) {
        UserGridRes->setTextMatrix(p + 2, c, QString());
        ResGridCopy(p + 2, c) = CellValue(QString());
    }
}

void UserCalcRes::fillContent(int content, int c, int s)
{
    (void)s;
    if (content == 18) {
        emptyPointCells(c);
        return;
    }
}

void UserCalcRes::fillSubChoice(int content, int c, int s, int k)
{
    (void)content;
    (void)s;
    // "None" empties the column.
    if (k == 0) {
        emptyPointCells(c);
        return;
    }
}

void UserCalcRes::fillSummedColumn(int content, int c)
{
    (void)content;
    (void)c;
}
