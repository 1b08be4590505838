// The results export: the columns written, the line layout and the value texts.
#include "results/ResultExport.h"

#include <gtest/gtest.h>
#include <limits>

using namespace rescalc;

namespace {

// ColDef with the given columns set to content 1 (any defined content) and `cleared` to 18.
FortranArray<CellValue> colDefWith(std::initializer_list<int> defined, std::initializer_list<int> cleared = {})
{
    // Both indices start at 1: fifty columns with twenty-five fields each. Fields 1 to 3 start at
    // -1, the content CommandsTest also expects of a column that has no definition left.
    FortranArray<CellValue> def(1, 50, 1, 25);
    for (int c = 1; c <= 50; ++c)
        for (int f = 1; f <= 3; ++f)
            def(c, f) = CellValue(-1);
    for (int c : defined)
        def(c, ColContent) = CellValue(1);
    // Runs after the defined columns, so a column named in both lists ends up cleared.
    for (int c : cleared)
        def(c, ColContent) = CellValue(18);
    return def;
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    // Splitting at LF leaves an empty piece behind the final LF, which is checked and then
    // dropped. The CR stays on each line, so the expected line texts have to end in it.
    QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends in CR LF";
    lines.removeLast();
    return lines;
}

} // namespace

TEST(ResultExport, ColumnsWrittenUpToTheLastDefinedOne)
{
    struct Case {
        const char* what;
        FortranArray<CellValue> def;
        int expected;
    };
    // The result is the number of the last defined column, not how many are defined: 1, 2 and 5
    // give 5. A cleared column counts only when a defined one follows it, so clearing 3 after 1
    // and 2 gives 2, while clearing 2 between 1 and 3 still gives 3.
    const Case cases[] = {
        {"columns 1, 2 and 5", colDefWith({1, 2, 5}), 5},
        {"a cleared last column", colDefWith({1, 2}, {3}), 2},
        {"a cleared column between used ones", colDefWith({1, 3}, {2}), 3},
        {"no column", colDefWith({}), 0},
        {"only cleared columns", colDefWith({}, {1, 4}), 0},
        {"column 50", colDefWith({50}), 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportColumnCount(c.def), c.expected) << c.what;
}

TEST(ResultExport, ValuesAtFullPrecisionAndMarkersUnchanged)
{
    // An exponent has a sign and at least two digits, so 1e-5 becomes 1E-05, while 12345678 stays
    // plain. Negative zero loses its sign, and an empty cell gives an empty text.
    const struct {
        CellValue value;
        const char* text;
    } cases[] = {
        {0.0012345678901234567, "0.0012345678901234567"},
        {1e-5, "1E-05"},
        {0.5, "0.5"},
        {-12.3456, "-12.3456"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-0.0, "0"},
        {12345678.0, "12345678"},
        {1.5e20, "1.5E+20"},
        {CellValue(QStringLiteral("NaN")), "NaN"},
        {CellValue(QStringLiteral("Err.2")), "Err.2"},
        {CellValue(QStringLiteral("#DIV/0!")), "#DIV/0!"},
        {CellValue(QStringLiteral("Exclude")), "Exclude"},
        {CellValue(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportValueText(c.value), QString::fromLatin1(c.text));
    // Every number reads back to the same double.
    for (double v : {0.1, 2.0 / 3.0, 6.02214076e23, -4.9406564584124654e-324, 1e-300, 123.456e-7}) {
        // The comparison is exact, without a tolerance. The list includes the double nearest to
        // zero on the negative side, which would read back as 0 if it were flushed on the way.
        bool ok = false;
        EXPECT_EQ(exportValueText(v).toDouble(&ok), v);
        EXPECT_TRUE(ok);
    }
}

TEST(ResultExport, LinesOfTheColumnsWithGaps)
{
    // Columns 1, 2 and 5 defined; 3 and 4 never: five cells, 3 and 4 empty.
    ResultExportTable t;
    t.columns = exportColumnCount(colDefWith({1, 2, 5}));
    t.noOfPoints = 2;
    t.speciesRow = {QStringLiteral("H+"), QStringLiteral("OH-"), {}, {}, QStringLiteral("Cu+2")};
    t.contentRow = {QStringLiteral("-log[x]"), QStringLiteral("[x]"), {}, {}, QStringLiteral("Tc")};
    // Points and columns are counted from 1 here, while the heading lists above hold column 1 at
    // index 0.
    t.value = [](int p, int c) -> CellValue {
        if (c == 3 || c == 4)
            return {};
        // Any rounding to fewer digits would turn this number into 0.005, so it shows that the
        // line carries full precision.
        if (c == 2)
            return p == 1 ? CellValue(0.004999999999999999) : CellValue(QStringLiteral("Err.2"));
        // The number encodes its own position: point 2, column 5 gives 25. A value written to the
        // wrong cell or line would show.
        return CellValue(p * 10.0 + c);
    };
    QString problem;
    const auto bytes = resultExportBytes(t, &problem);
    ASSERT_TRUE(bytes) << problem.toStdString();
    const QList<QByteArray> lines = linesOf(*bytes);
    ASSERT_EQ(lines.size(), 4);
    // A tab follows each cell, the last one included, and then a blank ends the line before CR LF.
    // The three tabs after OH- are its own and those of the empty columns 3 and 4.
    EXPECT_EQ(lines[0], "H+\tOH-\t\t\tCu+2\t \r");
    EXPECT_EQ(lines[1], "-log[x]\t[x]\t\t\tTc\t \r");
    EXPECT_EQ(lines[2], "11\t0.004999999999999999\t\t\t15\t \r");
    EXPECT_EQ(lines[3], "21\tErr.2\t\t\t25\t \r");
}

TEST(ResultExport, NoColumnGivesLinesOfABlank)
{
    ResultExportTable t;
    t.columns = 0;
    t.noOfPoints = 3;
    t.value = [](int, int) { return CellValue(1.0); };
    const auto bytes = resultExportBytes(t, nullptr);
    ASSERT_TRUE(bytes);
    // Five lines: two for the headings, though both heading lists are empty, and one for each of
    // the three points. The value function would give 1 but no column asks for it.
    EXPECT_EQ(*bytes, QByteArray(" \r\n \r\n \r\n \r\n \r\n"));
}

TEST(ResultExport, HeadingsThatWouldBreakTheFile)
{
    ResultExportTable t;
    t.columns = 2;
    t.noOfPoints = 1;
    t.value = [](int, int) { return CellValue(1.0); };
    // A tab or a line break inside a heading becomes a blank; Windows-1252 letters are kept.
    t.speciesRow = {QStringLiteral("Fe\t3+"), QString::fromUtf8("Ca\xc2\xb2\xe2\x81\xba")};
    // CR and LF are replaced one by one, hence two blanks between a and b. The second heading is a
    // letter and the euro sign, the single bytes E5 and 80 in Windows-1252.
    t.contentRow = {QStringLiteral("a\r\nb"), QString::fromUtf8("\xc3\xa5\xe2\x82\xac")};
    QString problem;
    // The first export sees this heading: the plus-minus sign exists in Windows-1252 as B1. The
    // superscript plus set further down does not.
    t.speciesRow[1] = QString::fromUtf8("Na\xc2\xb1");
    auto bytes = resultExportBytes(t, &problem);
    ASSERT_TRUE(bytes) << problem.toStdString();
    EXPECT_EQ(linesOf(*bytes)[0], QByteArray("Fe 3+\tNa\xb1\t \r"));
    EXPECT_EQ(linesOf(*bytes)[1], QByteArray("a  b\t\xe5\x80\t \r"));
    // A character outside Windows-1252 writes nothing and names the cell.
    t.speciesRow[1] = QString::fromUtf8("Ca\xe2\x81\xba");
    // The same table is exported again with one heading changed, so the failure can only come from
    // that heading. The message counts columns from 1.
    bytes = resultExportBytes(t, &problem);
    EXPECT_FALSE(bytes);
    EXPECT_TRUE(problem.contains(QStringLiteral("column 2"))) << problem.toStdString();
}

TEST(ResultExport, FiftyColumnsOfSevenHundredPoints)
{
    ResultExportTable t;
    t.columns = 50;
    t.noOfPoints = 700;
    for (int c = 1; c <= 50; ++c) {
        t.speciesRow << QStringLiteral("S%1").arg(c);
        t.contentRow << QStringLiteral("[x]");
    }
    // The divisor p * 50 + c differs for each cell, running from 51 to 35050, so a neighbour's
    // value cannot pass for the expected one.
    t.value = [](int p, int c) { return CellValue(1.0 / (p * 50.0 + c)); };
    const auto bytes = resultExportBytes(t, nullptr);
    ASSERT_TRUE(bytes);
    const QList<QByteArray> lines = linesOf(*bytes);
    ASSERT_EQ(lines.size(), 702);
    EXPECT_EQ(lines[701].count('\t'), 50);
    EXPECT_EQ(lines[701].split('\t')[49].toDouble(), 1.0 / (700 * 50.0 + 50));
}
