// Columns computed for their values only, their texts made when read: every content,
// choice and sub-choice shows the texts it shows when computed with them.
#include "ResultTables.h"

#include <gtest/gtest.h>

using namespace rescalc;

namespace {

// H+, Ac- and a surface site as components; OH-, HAc and the protonated site; a solid.
Matrix siteAndSolid()
{
    Matrix m;
    m.noComp = 3;
    m.noSolids = 1;
    // The rows of coef follow names and its columns the three components: SOH2+ is {1, 0, 1}, one
    // H+ on one site, and OH- counts as minus one H+.
    m.names = {"H+", "Ac-", "SOH", "OH-", "HAc", "SOH2+", "HAc(s)"};
    m.phases = {"Soluble", "Soluble", "Surf.Comp.", "Soluble", "Soluble", "Surface", "Solid"};
    m.coef = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 0}};
    return m;
}

// Numbers of every size and sign, zeros, indeterminate cells and a point without a result.
void fill(ResultTables& r, int points)
{
    const int d = r.calcRes.upper(1) - 1;
    // The exponent cycles through 0 to -10 and each third point is negative: row 1 holds 2.25E-04
    // at point 1 and -1.5E-06 at point 3.
    for (int p = 1; p <= points; ++p)
        for (int row = 1; row <= d; ++row)
            r.calcRes(row, p) = CellValue(std::pow(10.0, -((row * 3 + p) % 11)) * (p % 3 == 0 ? -1.5 : 2.25));
    // The zeros have to follow the loop above, which would overwrite them. With the markers below
    // they use fixed points 2 to 5, so a caller must ask for at least five points.
    for (int row = 1; row <= d; ++row)
        r.calcRes(row, 2) = CellValue(0.0);
    r.conc(5, 3, CellValue("NaN"));
    r.tc(1, 4, CellValue("NaN"));
    r.failPoint(5, "Err.2");
    for (int s = 1; s <= r.ctx.n() + 3; ++s)
        for (int p = 1; p <= points; ++p)
            r.logBOut(s, p) = s * 0.731 - p;
}

TEST(ColumnTexts, TextsMadeWhenReadAreTheTextsOfTheColumn)
{
    constexpr int Points = 7;
    const int contents[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                            100, 101};
    // These counters feed the checks after the loops; without them the test would pass even if
    // every request came back unfilled.
    int compared = 0, madeWhenRead = 0;
    for (const bool donnan : {false, true}) {
        ResultTables r(siteAndSolid(), Points, 1);
        fill(r, Points);
        r.ctx.surfCompNo[1] = 3;
        r.ctx.v0 = "20";
        r.ctx.surfaces[1].donnanVolume = "0.5";
        r.ctx.useDonnan = donnan;
        r.ctx.noOfBulkSpecies = donnan ? 5 : 0;
        r.ctx.optEntries = {"None", "pH", "Tc H+"};
        const QStringList data = {"", "7.25", "Exclude", "1E-05", "abc", "-0.5", "NaN", "12"};
        // The cells cycle through the eight entries by row plus column: row 3, column 2 reads
        // "-0.5". The list is captured by reference, so it must outlive each call through r.ctx.
        r.ctx.optDataCell = [&data](int row, int col) { return data.value((row + col) % data.size()); };
        r.ctx.optResultCell = r.ctx.optDataCell;
        for (int content : contents)
            for (int spec = 0; spec <= r.ctx.n(); ++spec)
                for (int choice : {-1, 0, 1, 2, 3, 4}) {
                    // Spec 0 and the choices -1, 0 and 4 lie outside the matrix's rows and three
                    // components, so requests that point at nothing are compared too.
                    ColumnRequest q;
                    q.content = content;
                    q.spec = spec;
                    q.choice = choice;
                    q.sumSpecies = {4, 5, 7};
                    // Tying this to one choice covers both settings without a further loop.
                    q.inclSolids = choice == 1;
                    SCOPED_TRACE(testing::Message() << "content " << content << ", spec " << spec << ", choice "
                                                    << choice << (donnan ? ", Donnan phase" : ""));
                    // The same request runs twice on the same context with only this flag changed,
                    // so a difference can only come from it.
                    r.ctx.valuesOnly = false;
                    const ColumnOutput shown = computeColumn(q, r.ctx);
                    r.ctx.valuesOnly = true;
                    const ColumnOutput values = computeColumn(q, r.ctx);
                    // Compared before the skip, or a column filled in one mode only would go
                    // unnoticed.
                    ASSERT_EQ(values.filled, shown.filled);
                    if (!shown.filled)
                        continue;
                    ASSERT_EQ(values.hasNext, shown.hasNext);
                    for (const auto& [made, full] : {std::pair(&values.cells, &shown.cells),
                                                     std::pair(&values.next, &shown.next)}) {
                        if (full->value.empty())
                            continue;
                        // A failed ASSERT leaves the whole test, so the sizes are settled before
                        // the texts are indexed by point.
                        ASSERT_EQ(full->text.size(), std::size_t(Points));
                        EXPECT_EQ(made->value, full->value);
                        const ColumnTexts texts(*made);
                        ASSERT_EQ(texts.size(), Points);
                        for (int i = 0; i < Points; ++i)
                            EXPECT_EQ(texts.text(i), full->text[std::size_t(i)]) << "point " << i + 1;
                        ++compared;
                        madeWhenRead += made->text.empty() ? 1 : 0;
                    }
                }
    }
    EXPECT_GT(compared, 500);
    // Nearly every column leaves its texts to be made when read; the data columns, whose
    // texts are not those of their values, make them at once.
    EXPECT_GT(madeWhenRead, compared * 9 / 10);
}

TEST(ColumnTexts, DataColumnsShowNumbersInThePlainFormatAndKeepWhatWasTyped)
{
    ResultTables r(acetateMatrix(), 3);
    const QStringList data = {"0.000012345", "Exclude", "2"};
    r.ctx.optEntries = {"None", "pH"};
    // Rows count from 1, so point 1 reads data[0]; the column number is ignored.
    r.ctx.optDataCell = [&data](int row, int) { return data.value(row - 1); };
    r.ctx.valuesOnly = true;
    const ColumnCells cells = ColOptData(r.ctx, 1);
    const ColumnTexts texts(cells);
    EXPECT_EQ(texts.text(0), "1.235E-05");
    EXPECT_EQ(texts.text(1), "Exclude");
    EXPECT_EQ(texts.text(2), "2.000");
    // The value must match the typed string, not the rounded 1.235E-05 that is shown.
    EXPECT_EQ(cells.value[0], CellValue("0.000012345"));
}

} // namespace
