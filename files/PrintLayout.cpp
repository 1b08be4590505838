/*
 * Turns a table of texts and its grid set-up into page positions in twips, measuring text through
 * the caller's fonts and drawing nothing. In layoutPrint each step feeds the next: fitted column
 * widths, then vertical places and rows per page, then column bands, then one page for each
 * pairing of row block and band. The width caches last for one call, so no state is kept between
 * calls.
 */
#include "files/PrintLayout.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace printgrid {

QStringList captionLines(const QString& caption)
{
    QString text = caption;
    // Replaced first: handling the lone line feed first would turn one Windows line end into two
    // breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    // Only the ends are trimmed. Empty lines between entries stay, and a blank caption gives an
    // empty list.
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int repeatedColumnCount(PrintGridId grid, const GridSetup& setup)
{
    int shaded = 0;
    while (shaded < int(setup.columns.size()) && setup.columns[std::size_t(shaded)].backColour != NoColour)
        ++shaded;
    // The matrix shades only its row numbers, so 1 becomes 2 to take in the species names. With
    // two columns or fewer the count stays 1.
    if (grid == PrintGridId::SSprintmx && shaded == 1 && setup.columns.size() > 2)
        return 2;
    return shaded;
}

namespace {

// Widths measured once per distinct text: a results table repeats many of its texts.
class WidthCache {
public:
    explicit WidthCache(const FontMeasure& font) : m_font(font) {}
    double operator()(const QString& text)
    {
        // Without a measuring function a text counts as 0 wide, so a column gets its least width
        // or the bare padding, whichever is larger.
        if (text.isEmpty() || !m_font.width)
            return 0;
        auto it = m_known.constFind(text);
        if (it != m_known.constEnd())
            return *it;
        const double w = m_font.width(text);
        m_known.insert(text, w);
        return w;
    }

private:
    // Held by reference, so the font must outlive the cache.
    const FontMeasure& m_font;
    QHash<QString, double> m_known;
};

} // namespace

PrintLayout layoutPrint(PrintGridId grid, const GridSetup& setup, const std::vector<QStringList>& rows,
                        const QSizeF& page, const LayoutFonts& fonts)
{
    PrintLayout out;
    const int cols = int(setup.columns.size());

    // Widths.
    WidthCache cellWidth(fonts.cells), headingWidth(fonts.headings);
    // Starts at 1 so that a grid without captions still gets a heading line.
    int captionLineCount = 1;
    for (int c = 0; c < cols; ++c) {
        const PrintColumn& column = setup.columns[std::size_t(c)];
        const QStringList lines = captionLines(column.caption);
        captionLineCount = std::max(captionLineCount, int(lines.size()));
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, headingWidth(line));
        for (const QStringList& row : rows)
            if (c < row.size())
                widest = std::max(widest, cellWidth(row[c]));
        // A column's own width is its least: it widens to its widest text.
        const double least = column.width >= 0 ? double(column.width) : MinFittedWidth;
        // Rounded up so that padded text is not cut by a fraction: a widest text of 400.5 becomes
        // 490.5, then 491.
        out.widths.push_back(std::max(least, std::ceil(widest + 2 * CellPadX)));
    }

    // Vertical places.
    out.captionTop = 0;
    out.captionHeight = fonts.caption.lineHeight;
    double y = out.captionHeight + SectionGap;
    if (setup.group && setup.group->headingsOn) {
        out.groupLines = captionLines(setup.group->caption);
        out.groupTop = y;
        const int lines = std::max(setup.group->headingLines, int(out.groupLines.size()));
        out.groupHeight = lines * fonts.headings.lineHeight + 2 * CellPadY;
        y += out.groupHeight;
    }
    out.headingLines = std::max(setup.headingLines, captionLineCount);
    out.headingTop = y;
    out.headingHeight = out.headingLines * fonts.headings.lineHeight + 2 * CellPadY;
    out.rowsTop = y + out.headingHeight;
    out.rowHeight = fonts.cells.lineHeight + 2 * CellPadY;
    out.footerTop = page.height() - fonts.cells.lineHeight;
    const double rowRoom = out.footerTop - SectionGap - out.rowsTop;
    // At least 1 even when the headings leave no room, since the block count below divides by it.
    // Room of 1000 with rows of 300 gives 3.
    out.rowsPerPage = std::max(1, int(std::floor(rowRoom / out.rowHeight)));

    // Column bands: the label columns, then as many others as fit.
    out.repeatedColumns = repeatedColumnCount(grid, setup);
    double repeatedWidth = 0;
    for (int c = 0; c < out.repeatedColumns; ++c)
        repeatedWidth += out.widths[std::size_t(c)];
    // Labels wider than half the page are not repeated: the rest would hardly move on.
    if (repeatedWidth > page.width() / 2)
        out.repeatedColumns = 0, repeatedWidth = 0;
    // Only a column wider than the room a page gives it is cut: the label columns get the
    // page, the others what the repeated labels leave.
    for (int c = 0; c < cols; ++c) {
        // Labels still repeated here take at most half the page, so only the other columns can be
        // narrowed. Each of those then fits beside the labels.
        const double room = c < out.repeatedColumns ? page.width() : page.width() - repeatedWidth;
        double& w = out.widths[std::size_t(c)];
        w = std::min(w, std::max(room, 0.0));
    }
    std::vector<std::vector<int>> bands;
    int next = 0;
    // Runs once even without columns, so that the caption and page number still get a page.
    while (next < cols || bands.empty()) {
        std::vector<int> band;
        double width = 0;
        if (!bands.empty()) {
            for (int c = 0; c < out.repeatedColumns; ++c)
                band.push_back(c);
            width = repeatedWidth;
        }
        const std::size_t fixedCount = band.size();
        while (next < cols) {
            const double w = out.widths[std::size_t(next)];
            // A band takes at least one new column, or the loop would not advance. On a page of
            // 1000 with a label of 200 and columns of 500, 400 and 300, the first band is 200, 500
            // and the second 200, 400, 300.
            if (band.size() > fixedCount && width + w > page.width())
                break;
            band.push_back(next);
            width += w;
            ++next;
        }
        bands.push_back(band);
        if (cols == 0)
            break;
    }

    // Pages: across first, then down.
    const int rowCount = int(rows.size());
    // Rounds up: 45 rows at 20 per page make 3 blocks, the last with rows 40 to 44. An empty table
    // still gets one block, whose lastRow of -1 means no rows.
    const int blocks = std::max(1, (rowCount + out.rowsPerPage - 1) / out.rowsPerPage);
    int number = 1;
    for (int block = 0; block < blocks; ++block) {
        for (const std::vector<int>& band : bands) {
            PrintPage p;
            p.number = number++;
            p.firstRow = block * out.rowsPerPage;
            p.lastRow = std::min(rowCount, p.firstRow + out.rowsPerPage) - 1;
            double left = 0;
            for (int c : band) {
                const double w = out.widths[std::size_t(c)];
                p.columns.push_back({c, left, w});
                left += w;
            }
            p.tableWidth = left;
            out.pages.push_back(p);
        }
    }
    return out;
}

} // namespace printgrid
