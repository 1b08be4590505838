#pragma once
// The results table as tab-separated text for a spreadsheet: the two heading rows, then one
// line per point with the full-precision values behind the cells. No widgets: the caller
// hands over the heading texts and the values.
#include "core/Shared.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace rescalc {

// The number of columns written: the highest column 1-50 whose content is neither -1
// (never defined) nor 18 (emptied); 0 when there is none.
int exportColumnCount(const FortranArray<CellValue>& colDef);

// A value as the file holds it: a number as the shortest text that reads back to the same
// double, in the program's general form ("100000", "0.5", "1E-05"), a marker text unchanged,
// no value as the empty text.
QString exportValueText(const CellValue& value);

struct ResultExportTable {
    int columns = 0;      // L
    int noOfPoints = 0;
    QStringList speciesRow; // heading row 1, cells 1..L (index c - 1)
    QStringList contentRow; // heading row 2
    std::function<CellValue(int point, int column)> value;
};

// Windows-1252 bytes: every cell followed by a tab, every line by a blank and CR LF.
// A tab or line break inside a text becomes a blank, so that it cannot shift the columns.
// Nothing when a text holds a character outside Windows-1252; *problem then names the cell.
std::optional<QByteArray> resultExportBytes(const ResultExportTable& table, QString* problem);

} // namespace rescalc
