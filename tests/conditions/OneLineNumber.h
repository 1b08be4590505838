#pragma once
// Whether a grid that wraps its texts shows a number as every grid does: on one line, its
// sign and leading digits and "…" where it is too wide, never a middle piece of it.
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

inline void expectNumberOnOneLine(platform::FlexGrid* grid, int row, int col)
{
    const QString text = grid->textMatrix(row, col);
    SCOPED_TRACE(text.toStdString());
    const QString shown = grid->shownText(row, col);
    EXPECT_FALSE(shown.contains(QLatin1Char('\n'))) << shown.toStdString();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GE(shown.size(), 4) << shown.toStdString(); // "-7.2…" at least in these cells
    // Painted as the same grid paints it when it does not wrap.
    QApplication::processEvents();
    const QRect cell = grid->cellRect(row, col);
    const QImage wrapping = grid->grab().toImage().copy(cell);
    grid->setWordWrap(false);
    QApplication::processEvents();
    const QImage oneLine = grid->grab().toImage().copy(cell);
    grid->setWordWrap(true);
    EXPECT_TRUE(wrapping == oneLine) << "the number is painted over lines";
}
