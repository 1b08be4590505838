#pragma once
// A click on a grid cell with the mouse, press and release, as the user clicks it: at the
// middle of the part of the cell that is in view (the cell must be at least partly in view).
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QMouseEvent>

inline void clickCell(platform::FlexGrid* grid, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    const QRect shown = grid->cellRect(row, col).intersected(grid->viewport()->geometry());
    const QPointF at = shown.center() - grid->viewport()->pos();
    const QPointF global = grid->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
}
