/*
 * Checks an array with settable lower bounds and column-first storage, a cell that holds a number,
 * a text or nothing, and a table of cells that keeps only the columns written to it. One test
 * reads the bounds of the shared solver arrays and changes nothing in them; the others build local
 * instances and compare what comes back, through the index operator or the raw storage, with
 * worked values. Refused access is expected as a platform::RuntimeError.
 */
#include "core/Shared.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>
#include <utility>

TEST(FortranArray, FirstIndexVariesFastestFromItsLowerBounds)
{
    // Bounds come in pairs of lower and upper, both included, so this is 2 by 3 with six elements.
    // With j outside and i inside, n counts in storage order: a(2, 3) gets 6 and sits at offset 1
    // + 2 * 2 = 5.
    FortranArray<int32_t> a(1, 2, 1, 3);
    int32_t n = 0;
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 2; ++i)
            a(i, j) = ++n;
    // Element (i, j) sits at (i - 1) + (j - 1) * 2.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(a.data()[k], k + 1);
    EXPECT_EQ(a(2, 3), 6);

    FortranArray<double> b(0, 20);
    b(0) = 1.5;
    b(20) = 2.5;
    EXPECT_EQ(b.size(), 21u);
    EXPECT_EQ(b.data()[0], 1.5);
    EXPECT_EQ(b.data()[20], 2.5);

    // The first index spans 0 to 3, four cells, so column 51 starts at 51 * 4 = 204 and the
    // element written is 207, the last of 208.
    FortranArray<CellValue> c(0, 3, 0, 51);
    c(3, 51) = CellValue("x");
    EXPECT_EQ(c.data()[3 + 51 * 4].text(), QStringLiteral("x"));
}

TEST(FortranArray, OutOfBoundsIsSubscriptOutOfRange)
{
    FortranArray<int16_t> a(1, 15);
    for (int bad : {0, 16}) {
        try {
            a(bad) = 1;
            ADD_FAILURE() << bad;
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number, 9);
        }
    }
    // Without bounds even index 1 is refused, and a dimension whose upper bound lies below its
    // lower one, here 3 to 2, is refused by the constructor.
    FortranArray<int16_t> never;
    EXPECT_THROW(never(1), platform::RuntimeError);
    EXPECT_THROW(FortranArray<int>(1, 2, 3, 2), platform::RuntimeError);
}

TEST(FortranArray, ResizeClearsEveryElement)
{
    FortranArray<double> a(1, 3, 1, 2);
    a.fill(7);
    // Six sevens become four elements; a value kept from the old storage would read as 7 instead
    // of 0.
    a.resize(1, 4, 1, 1);
    EXPECT_EQ(a.size(), 4u);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(a(i, 1), 0.0);
}

TEST(CellValue, HoldsNumberTextOrNothing)
{
    CellValue empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.text(), QString());
    EXPECT_EQ(empty.number(), 0.0);

    CellValue n(0.00001);
    EXPECT_TRUE(n.isNumber());
    EXPECT_EQ(n.text(), QStringLiteral("1E-05"));

    // The text NaN stays a text: asking for its number raises error 13, while the text 2.5 below
    // converts.
    CellValue nan("NaN");
    EXPECT_TRUE(nan.isText());
    EXPECT_NE(nan, CellValue(QString()));
    try {
        (void)nan.number();
        ADD_FAILURE();
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number, 13);
    }
    EXPECT_EQ(CellValue("2.5").number(), 2.5);
    // The empty text is a text, not nothing.
    EXPECT_FALSE(CellValue(QString()).isEmpty());
}

TEST(SharedState, SolverArraysHaveTheirCallShapes)
{
    struct Shape {
        const char* name;
        std::size_t size;
        int hi1, hi2;
    };
    const Shape shapes[] = {
        {"EQZ_IntHead", EQZ_IntHead.size(), EQZ_IntHead.upper(1), EQZ_IntHead.upper(2)},
        {"EQZ_RealHead", EQZ_RealHead.size(), EQZ_RealHead.upper(1), EQZ_RealHead.upper(2)},
        {"EQZ_Diagram", EQZ_Diagram.size(), EQZ_Diagram.upper(1), EQZ_Diagram.upper(2)},
        {"EQZ_BackElec", EQZ_BackElec.size(), EQZ_BackElec.upper(1), EQZ_BackElec.upper(2)},
        {"EQZ_Donnan", EQZ_Donnan.size(), EQZ_Donnan.upper(1), EQZ_Donnan.upper(2)},
        {"EQZ_Excluded", EQZ_Excluded.size(), EQZ_Excluded.upper(1), EQZ_Excluded.upper(2)},
        {"EQZ_SurfPairs", EQZ_SurfPairs.size(), EQZ_SurfPairs.upper(1), EQZ_SurfPairs.upper(2)},
        {"EQZ_Output", EQZ_Output.size(), EQZ_Output.upper(1), EQZ_Output.upper(2)},
        {"EQZ_Points", EQZ_Points.size(), EQZ_Points.upper(1), EQZ_Points.upper(2)},
        {"EQZ_VarKind", EQZ_VarKind.size(), EQZ_VarKind.upper(1), EQZ_VarKind.upper(2)},
        {"EQZ_Conc", EQZ_Conc.size(), EQZ_Conc.upper(1), EQZ_Conc.upper(2)},
        {"EQZ_Species", EQZ_Species.size(), EQZ_Species.upper(1), EQZ_Species.upper(2)},
        {"EQZ_IonPar", EQZ_IonPar.size(), EQZ_IonPar.upper(1), EQZ_IonPar.upper(2)},
    };
    // Matched to shapes by position, so a new array needs its row at the same place in both. The
    // size check also guards the lower bounds: EQZ_SurfPairs must hold 2 * 302 = 604 elements, and
    // a first index starting at 0 would give 906.
    const int expected[][2] = {{1, 7}, {1, 2}, {1, 4}, {1, 4}, {1, 5}, {1, 301}, {2, 302},
                               {2, 700}, {1, 2}, {1, 20}, {21, 1020}, {41, 301}, {3, 300}};
    for (std::size_t k = 0; k < std::size(shapes); ++k) {
        SCOPED_TRACE(shapes[k].name);
        EXPECT_EQ(shapes[k].hi1, expected[k][0]);
        EXPECT_EQ(shapes[k].hi2, expected[k][1]);
        EXPECT_EQ(shapes[k].size, std::size_t(expected[k][0] * expected[k][1]));
    }
    EXPECT_EQ(VarOption.lower(), 0);
    EXPECT_EQ(VarOption.upper(), 20);
    EXPECT_EQ(ColDef.upper(1), 50);
    EXPECT_EQ(ColDef.upper(2), 25);
    EXPECT_EQ(OptColSettings.lower(2), 0);
    EXPECT_EQ(OptColSettings.upper(2), 35);
    EXPECT_EQ(NoDomPoints.size(), 1u);
}

TEST(CellValue, TextsCompareByTheirCharactersWhereverTheyWereMade)
{
    const CellValue made(QStringLiteral("Err.2"));
    const CellValue copy = made;
    EXPECT_EQ(copy, made);
    EXPECT_EQ(CellValue("Err.2"), made);
    EXPECT_NE(CellValue("Err.3"), made);
    EXPECT_EQ(copy.text(), QStringLiteral("Err.2"));
    EXPECT_EQ(CellValue(QString()), CellValue(QStringLiteral("")));
    EXPECT_NE(CellValue(QString()), CellValue());
    EXPECT_NE(CellValue("1"), CellValue(1.0));
    // A copy outlives the value it was made from.
    CellValue kept;
    {
        CellValue gone(QStringLiteral("Exclude"));
        kept = gone;
    }
    EXPECT_EQ(kept.text(), QStringLiteral("Exclude"));
}

TEST(ColumnTable, HoldsOnlyTheColumnsWrittenAndReadsTheRestAsLastFilled)
{
    ColumnTable t;
    EXPECT_FALSE(t.isAllocated());
    // std::as_const selects the reading operator; the plain one is for writing and makes the table
    // hold the column, which would upset the counts below.
    EXPECT_THROW(std::as_const(t)(0, 0), platform::RuntimeError);

    t.resize(0, 4, 0, 51);
    EXPECT_TRUE(t.isAllocated());
    EXPECT_EQ(t.upper(1), 4);
    EXPECT_EQ(t.upper(2), 51);
    EXPECT_TRUE(std::as_const(t)(4, 51).isEmpty());
    EXPECT_EQ(t.heldColumns(), 0);

    t(3, 7) = CellValue(2.5);
    EXPECT_EQ(t.heldColumns(), 1);
    EXPECT_EQ(std::as_const(t)(3, 7), CellValue(2.5));
    EXPECT_TRUE(std::as_const(t)(4, 7).isEmpty());
    EXPECT_TRUE(std::as_const(t)(3, 8).isEmpty());

    // Filled: every cell reads the fill, the written ones too; a column written after it
    // starts from the fill.
    t.fill(CellValue(QString()));
    EXPECT_EQ(t.heldColumns(), 0);
    EXPECT_EQ(std::as_const(t)(3, 7), CellValue(QString()));
    t(2, 9) = CellValue("NaN");
    EXPECT_EQ(std::as_const(t)(3, 9), CellValue(QString()));
    EXPECT_EQ(std::as_const(t)(2, 9), CellValue("NaN"));

    // A resize, to the same bounds or others, keeps nothing of the values before it.
    for (int rows : {4, 9}) {
        // Gives the resize something to drop. In the first pass the earlier fill must go as well:
        // were it kept, the cells would read as an empty text, for which isEmpty is false.
        t(1, 1) = CellValue(1.0);
        t.resize(0, rows, 0, 51);
        EXPECT_EQ(t.heldColumns(), 0) << rows;
        for (int j : {1, 9})
            EXPECT_TRUE(std::as_const(t)(1, j).isEmpty()) << rows;
    }

    // After the loop the bounds are 0 to 9 and 0 to 51, so each pair misses by one.
    for (auto [i, j] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 52}}) {
        EXPECT_THROW(std::as_const(t)(i, j), platform::RuntimeError) << i << "," << j;
        EXPECT_THROW(t(i, j), platform::RuntimeError) << i << "," << j;
    }
    // The refused writes at rows -1 and 10 named a valid column, 0, which must not be left held.
    EXPECT_EQ(t.heldColumns(), 0);
    t.erase();
    EXPECT_FALSE(t.isAllocated());
}
