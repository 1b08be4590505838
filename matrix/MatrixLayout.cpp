/*
 * Supplies headings, column widths, grid positions and message texts for the matrix grids. The
 * functions share no state; each result follows from the arguments and fixed constants. placeGrids
 * turns the choice of visible grids into left edges, and its properties edge is the measure from
 * which the two window width functions work.
 */
#include "matrix/MatrixLayout.h"

#include "platform/Values.h"

#include <algorithm>

namespace matrix {

QStringList mxHeadings()
{
    return {QString(), QStringLiteral("Species"), QStringLiteral("log B"), QStringLiteral("C*")};
}

QString dataFileHeading(const QString& dataFileName)
{
    return QStringLiteral("Data File: ") + dataFileName;
}

IonColumns ionColumnsForModel(int modelIndex)
{
    // The widths in use add up to 800, which is kIonWidth less the 310 for border and scroll bar;
    // model 6 needs 1195, hence its wider grid. Any other index gets the single z column.
    switch (modelIndex) {
    case 2: // Ext. Debye-Hückel: charge and ion size
        return {2, {400, 400, 0}, {QStringLiteral("z"), QStringLiteral("a")}};
    case 6: // S.I.T.
        return {3, {400, 400, 395}, {QStringLiteral("z"), QStringLiteral("Ba"), QStringLiteral("e")}};
    default:
        return {1, {800, 0, 0}, {QStringLiteral("z")}};
    }
}

int ionGridWidthForModel(int modelIndex)
{
    return modelIndex == 6 ? kIonWidthSit : kIonWidth;
}

GridLefts placeGrids(int pqrColumnsWidth, bool showQ1Q2, bool showIon, bool showDht, int ionWidth,
                     const GridLefts& current)
{
    // Narrower coefficient columns than six of 400 leave room that the grids to the right take
    // up; wider ones push them on.
    const int s = 6 * kCoefficientWidth - pqrColumnsWidth;
    GridLefts l = current;
    // The visible part of a grid ends 310 twips before its right edge (border and scroll bar).
    auto ionEnd = [&] { return l.ion + ionWidth - 310; };
    auto dhtEnd = [&] { return l.dht + kDhtWidth - 310; };
    const int first = 6400 - s;

    // The order matters, as ionEnd and dhtEnd read edges set just before. Four coefficient columns
    // (1600) make s 800: Q1Q2 goes to 5600, ion to 6820, and with ionWidth 1110 dht lands at 7620.
    if (showQ1Q2)
        l.q1q2 = first;
    if (showIon)
        l.ion = showQ1Q2 ? 7620 - s : first;
    if (showDht) {
        if (showIon)
            l.dht = ionEnd();
        else
            l.dht = showQ1Q2 ? 7620 - s : first;
    }

    if (showDht)
        l.properties = showIon ? dhtEnd() : (showQ1Q2 ? 8830 - s : 7630 - s);
    else if (showIon)
        l.properties = ionEnd();
    else
        l.properties = showQ1Q2 ? 7620 - s : first;
    return l;
}

int windowWidthForPropertiesLeft(int propertiesLeft)
{
    return propertiesLeft <= 6400 ? 9800 : propertiesLeft - 7000 + 9800;
}

int minimumWindowWidth(int propertiesLeft)
{
    // Beyond 6400 the minimum grows twip for twip: 7620 gives 11020.
    return propertiesLeft <= 6400 ? 9800 : propertiesLeft - 6400 + 9800;
}

int snapQ1Q2LeftCol(int leftCol)
{
    if (leftCol == 0)
        return 0;
    if (leftCol >= 1 && leftCol <= 3)
        return 3;
    if (leftCol >= 4 && leftCol <= 6)
        return 6;
    if (leftCol >= 7 && leftCol <= 9)
        return 9;
    // 10 and 11 move on to 12, but 13 and 14 go back to it, as no sixth surface follows.
    if (leftCol >= 10 && leftCol <= 14)
        return 12;
    return leftCol;
}

std::optional<QString> normalisedNumber(const QString& text)
{
    const auto value = platform::parseNumber(text);
    // Unreadable text gives nullopt, which a caller can tell from a typed 0.
    if (!value)
        return std::nullopt;
    return platform::formatGeneral(*value);
}

QString commaMessage()
{
    // Line breaks are "\n" here, as in the program's other multi-line boxes.
    return QStringLiteral("Please use . (dot) as decimal symbol.") + QChar('\n')
         + QStringLiteral("Tervix always uses the dot as decimal symbol, whatever the language settings of the "
                          "computer.")
         + QChar('\n') + QStringLiteral("For further information see the README file.");
}

QString fullMatrixMessage()
{
    return QStringLiteral("The matrix is full: row 300 holds data and would be lost.") + QChar('\n')
         + QStringLiteral("Clear or delete a row before inserting a new one.");
}

QString surfaceHeading(int surfaceIndex)
{
    // The index counts from 0, the heading from 1.
    return QStringLiteral("Surface %1").arg(surfaceIndex + 1);
}

QString planeHeading(int plane)
{
    return QStringLiteral("Q%1").arg(plane);
}

} // namespace matrix
