// The per-point input table of the optimisation tab, worked out by hand from the
// mixing rule (V0 c0 + V cb) / (V0 + V) and the step rule c0 + (p - 1) s.
#include "optimisation/OptPointTable.h"

#include <gtest/gtest.h>

using namespace optpoints;

namespace {

// One text goes into tc, logTc and loga alike, so a case gives a single start value whichever of
// these fields its kind is read from. Whether that value is a concentration or a logarithm shows
// only in the expected label.
ComponentInput comp(const char* name, int kind, const char* tc = "", const char* step = "", const char* burette = "")
{
    ComponentInput c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.tc = QString::fromLatin1(tc);
    c.logTc = c.tc;
    c.loga = c.tc;
    c.step = QString::fromLatin1(step);
    c.tcBurette = QString::fromLatin1(burette);
    return c;
}

// Expected cells are compared as exact text, so a case checks the number format along with the
// arithmetic.
std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> out;
    for (const char* s : list)
        out.push_back(QString::fromLatin1(s));
    return out;
}

// The outer index of values is the column and the inner one the point. labels must be at least as
// long as values, because the test reads both with the same index.
struct TableCase {
    const char* what;
    PointInput in;
    int points;
    std::vector<std::vector<QString>> values; // per column
    std::vector<QString> labels;
};

PointInput input(std::vector<ComponentInput> comps, const char* noPoints = "", const char* v0 = "", const char* vt = "",
                 const char* vtIrreg = "")
{
    PointInput in;
    in.components = std::move(comps);
    // 20 is the kind given to surface slots that hold no surface; a test with surfaces overwrites
    // the slots it uses.
    in.surfaceKinds.fill(20);
    in.noPoints = QString::fromLatin1(noPoints);
    in.v0 = QString::fromLatin1(v0);
    in.vt = QString::fromLatin1(vt);
    in.vtIrreg = QString::fromLatin1(vtIrreg);
    return in;
}

std::vector<TableCase> cases()
{
    std::vector<TableCase> out;
    // Neither component varies, so the empty points box still gives one row.
    out.push_back({"constant components give one point", input({comp("H+", 2, "1"), comp("Cu2+", 9, "-3.5")}), 1,
                   {texts({"1.000"}), texts({"-3.500"})}, texts({"Tc (mM)", "log ({a}/M)"})});
    // Both columns share the three points of the box: the first ends at 1 + 2 * 0.5 = 2, the
    // second at -3 + 2 * -1 = -5.
    out.push_back({"steps of Tc and log Tc", input({comp("H+", 3, "1", "0.5"), comp("Cl-", 6, "-3", "-1")}, "3"), 3,
                   {texts({"1.000", "1.500", "2.000"}), texts({"-3.000", "-4.000", "-5.000"})},
                   texts({"Tc (mM)", "log(|Tc|/M)"})});
    // V0 = 10, Vt = 5, Tc = 1, Tb = 4: (10 + (p-1)*5*4) / (10 + (p-1)*5) = 1, 2, 2.5
    out.push_back({"constant additions with V0 and Vt", input({comp("H+", 5, "1", "", "4")}, "3", "10", "5"), 3,
                   {texts({"1.000", "2.000", "2.500"})}, texts({"Tc (mM)"})});
    // Cumulative volumes 0, 10, 30 ml: 1, (10 + 40)/20 = 2.5, (10 + 120)/40 = 3.25
    out.push_back({"varied additions read cumulative volumes", input({comp("H+", 4, "1", "", "4")}, "", "10", "", "0\r\n10\n30\r\n"),
                   3, {texts({"1.000", "2.500", "3.250"})}, texts({"Tc (mM)"})});
    // The empty fourth cell ends the list at three points, so the 9 after it is never shown. "abc"
    // is no number, yet it counts as a point and is copied as it stands.
    ComponentInput irr = comp("H+", 1);
    irr.irregular = texts({"0.5", "abc", "0.0005", "", "9"});
    // The irregular list overrides the 7 in the points box, and the stepped Cl- column is cut to
    // the same three rows: 2, 3, 4.
    out.push_back({"irregular points stop at the first empty cell, copied text stays",
                   input({irr, comp("Cl-", 3, "2", "1")}, "7"), 3,
                   {texts({"0.500", "abc", "5.000E-04"}), texts({"2.000", "3.000", "4.000"})},
                   texts({"Tc (mM)", "Tc (mM)"})});
    // The column is still there with its label; {{}} means one column without values, not an empty
    // table.
    out.push_back({"a component in steps with an empty points box has no points",
                   input({comp("H+", 10, "-3", "0.1")}, ""), 0, {{}}, texts({"log ({a}/M)"})});
    // The row count holds even if nothing can be computed: two points give two empty cells.
    out.push_back({"no number where a computed value needs one leaves the cell empty",
                   input({comp("H+", 5, "1", "", "x")}, "2", "0", "0"), 2, {texts({"", ""})}, texts({"Tc (mM)"})});
    return out;
}

} // namespace

TEST(OptPointTable, ComponentsByKind)
{
    for (const TableCase& c : cases()) {
        SCOPED_TRACE(c.what);
        const PointTable t = pointTable(c.in);
        EXPECT_EQ(t.points, c.points);
        // A wrong column count ends the whole test here, before the loop could index past the end;
        // later cases are then not run.
        ASSERT_EQ(t.columns.size(), c.values.size());
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_EQ(t.columns[k].label, c.labels[k]);
            EXPECT_EQ(t.columns[k].values, c.values[k]);
        }
    }
}

TEST(OptPointTable, SurfacesByKindAndOnlyAnIrregularSurfaceCounts)
{
    PointInput in = input({comp("H+", 2, "1")}, "", "10", "5");
    // The kinds are given twice, here by slot and again in each SurfaceInput, and the two must
    // agree.
    in.surfaceKinds = {23, 21, 22, 20, 20};
    // The texts after the kind are, in order, the start amount, the step and the burette's amount,
    // followed by the irregular list. These four entries alone set the number of points, as the
    // points box is empty and H+ is constant.
    SurfaceInput a{QStringLiteral("FeOH"), 23, QString(), QString(), QString(), texts({"1", "2", "3", "4"})};
    SurfaceInput b{QStringLiteral("AlOH"), 21, QStringLiteral("1"), QStringLiteral("0.25"), QString(), {}};
    SurfaceInput c{QStringLiteral("SiOH"), 22, QStringLiteral("2"), QString(), QStringLiteral("0"), {}};
    in.surfaces = {a, b, c};
    const PointTable t = pointTable(in);
    ASSERT_EQ(t.points, 4);
    ASSERT_EQ(t.columns.size(), 4u);
    // Component columns come before surface columns, and the constant is repeated on each of the
    // four rows.
    EXPECT_EQ(t.columns[0].values, texts({"1.000", "1.000", "1.000", "1.000"}));
    EXPECT_EQ(t.columns[1].label, QStringLiteral("Solid (g/l)"));
    EXPECT_EQ(t.columns[1].values, texts({"1.000", "2.000", "3.000", "4.000"}));
    EXPECT_EQ(t.columns[2].values, texts({"1.000", "1.250", "1.500", "1.750"}));
    // Dilution by a burette without solid: 2 * 10 / (10 + (p-1)*5)
    EXPECT_EQ(t.columns[3].values, texts({"2.000", "1.333", "1.000", "0.800"}));
}

TEST(OptPointTable, DependentKindsAreRefusedInColumnOrder)
{
    const PointTable t = pointTable(input({comp("H+", 2, "1"), comp("Cu2+", 7, "1"), comp("Cl-", 11, "1")}));
    // Each refusal pairs the column number, counted from 1, with the kind: Cu2+ is the second
    // component, hence (2, 7).
    ASSERT_EQ(t.refused.size(), 2u);
    EXPECT_EQ(t.refused[0], std::make_pair(2, 7));
    EXPECT_EQ(t.refused[1], std::make_pair(3, 11));
    EXPECT_EQ(refusalMessage(2, 7), QStringLiteral("It is not possible to use option 7 for Component 2 in optimisations."));
    // A refused component keeps its place and name, so the columns after it do not shift; only its
    // label and values stay empty.
    EXPECT_EQ(t.columns[1].name, QStringLiteral("Cu2+"));
    EXPECT_TRUE(t.columns[1].label.isEmpty());
    EXPECT_TRUE(t.columns[1].values.empty());
}

TEST(OptPointTable, VolumeListHasRoomFor999)
{
    EXPECT_TRUE(volumeList(QString()).empty());
    EXPECT_EQ(volumeList(QStringLiteral("1\r\n2\r\n3")).size(), 3u);
    // The line break after the last volume does not start a fourth one.
    EXPECT_EQ(volumeList(QStringLiteral("1\r\n2\r\n3\r\n")).size(), 3u);
    QString many;
    for (int i = 0; i < 1200; ++i)
        many += QStringLiteral("%1\r\n").arg(i);
    // Of 1200 lines the first 999 count, and the rest are dropped without an error.
    EXPECT_EQ(volumeList(many).size(), 999u);
    PointInput additions = input({comp("H+", 4, "1", "", "1")}, "", "1");
    additions.vtIrreg = many;
    // The same limit holds for the number of points, whether it comes from the volume list or,
    // below, from the points box; a negative box gives 0.
    EXPECT_EQ(pointCount(additions), 999);
    EXPECT_EQ(pointCount(input({comp("H+", 3, "1", "1")}, "5000")), 999);
    EXPECT_EQ(pointCount(input({comp("H+", 3, "1", "1")}, "-4")), 0);
}

TEST(OptPointTable, Formats)
{
    // Zero and small values such as 0.0005 take the exponent form, others three decimals, so
    // 12.3456 rounds to 12.346.
    EXPECT_EQ(formatPointValue(QStringLiteral("0")), QStringLiteral("0.000E+00"));
    EXPECT_EQ(formatPointValue(QStringLiteral("0.0005")), QStringLiteral("5.000E-04"));
    EXPECT_EQ(formatPointValue(QStringLiteral("12.3456")), QStringLiteral("12.346"));
    EXPECT_EQ(formatPointValue(QStringLiteral("-3.5")), QStringLiteral("-3.500"));
    // A decimal comma does not make a number here, so the text comes back unchanged, as "abc" does
    // in the table.
    EXPECT_EQ(formatPointValue(QStringLiteral("1,5")), QStringLiteral("1,5"));
}
