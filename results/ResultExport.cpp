/*
 * Turns the results table into the bytes of a tab-separated text. Headings and text values pass
 * through oneCell and a Windows-1252 check before they are appended, and the first one that fails
 * ends the export without bytes. The text is converted once, at the end.
 */
#include "results/ResultExport.h"

#include "platform/Values.h"
#include "platform/Windows1252.h"

namespace rescalc {

int exportColumnCount(const FortranArray<CellValue>& colDef)
{
    // Searching down from the top keeps gaps: with columns 1 and 4 defined and 2 and 3 emptied,
    // the result is 4. A content that is text counts as defined.
    for (int c = 50; c >= 1; --c) {
        const CellValue& content = colDef(c, ColContent);
        if (content.isEmpty())
            continue;
        if (content.isNumber()) {
            const double code = content.number();
            if (code == -1 || code == 18)
                continue;
        }
        return c;
    }
    return 0;
}

QString exportValueText(const CellValue& value)
{
    if (!value.isNumber())
        return value.text();
    // Every digit kept, in the form the grids and files use: "100000", "0.5", "1E-05".
    return platform::formatRoundTripDouble(value.number());
}

namespace {

// Works on its own copy and replaces character by character, so a CR LF pair becomes two blanks.
QString oneCell(QString text)
{
    for (QChar& ch : text)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return text;
}

} // namespace

std::optional<QByteArray> resultExportBytes(const ResultExportTable& table, QString* problem)
{
    const int L = table.columns;
    QString text;
    // Only a size estimate, 24 characters a cell and 3 for the line end: 10 points in 4 columns
    // reserve 12 x 99 = 1188.
    text.reserve((table.noOfPoints + 2) * (L * 24 + 3));
    const auto headingLine = [&](const QStringList& row, const QString& rowName) -> bool {
        for (int c = 1; c <= L; ++c) {
            // A heading row shorter than L is filled up with empty cells, so the columns below
            // stay aligned.
            const QString cell = oneCell(c <= row.size() ? row[c - 1] : QString());
            if (!platform::fitsWindows1252(cell)) {
                if (problem)
                    *problem = QStringLiteral("the %1 of column %2 (\"%3\") holds a character that cannot be written")
                                   .arg(rowName).arg(c).arg(cell);
                return false;
            }
            text += cell;
            text += QLatin1Char('\t');
        }
        text += QStringLiteral(" \r\n");
        return true;
    };
    // The content row is tried only after the species row succeeded, so the problem text names the
    // first failing cell.
    if (!headingLine(table.speciesRow, QStringLiteral("species heading"))
        || !headingLine(table.contentRow, QStringLiteral("content heading")))
        return std::nullopt;
    for (int p = 1; p <= table.noOfPoints; ++p) {
        for (int c = 1; c <= L; ++c) {
            const CellValue v = table.value(p, c);
            QString cell = exportValueText(v);
            // Only texts need the cleaning and the check; numbers go in as formatted.
            if (v.isText()) {
                cell = oneCell(cell);
                if (!platform::fitsWindows1252(cell)) {
                    if (problem)
                        *problem = QStringLiteral("the value of point %1 in column %2 holds a character that cannot be written")
                                       .arg(p).arg(c);
                    return std::nullopt;
                }
            }
            text += cell;
            text += QLatin1Char('\t');
        }
        text += QStringLiteral(" \r\n");
    }
    return platform::toWindows1252(text);
}

} // namespace rescalc
