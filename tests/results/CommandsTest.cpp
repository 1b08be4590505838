// The Column-Contents fill commands and the clear commands, driven through the menus
// over hand-written results.
#include "CommandsTestFixture.h"

#include "results/CalcFormat.h"

#include <QAction>

namespace {

QString mM(double molar)
{
    // Uses the program's own formatter, so comparisons with this text check the factor 1000 and
    // the choice of cell, not the formatter's digits.
    return rescalc::formatPlainSigned(molar * 1000);
}

} // namespace

TEST_F(ColumnCommandsTest, ConcentrationLogAndActivityFillOneColumnPerSpeciesOfTheComponent)
{
    struct Case {
        const char* item;
        int content;
        const char* heading;
        std::function<QString(int row, int p)> text;
    };
    // The first text function also checks the number behind the cell. Its column expression maps
    // the species to where the fill from column 2 puts them: H+ to 2, HAc to 3, OH- to 4. For the
    // logarithm, H+ at point 1 is 1e-5 M and must read -5.000.
    const Case cases[] = {
        {"ConcAllSpec", 0, "[x] (mM)", [](int r, int p) {
             EXPECT_NEAR(value(p, 2 + (r == HAc) + 2 * (r == OH)), conc(r, p) * 1000, 1e-12);
             return mM(conc(r, p));
         }},
        {"logConcAllSpec", 1, "log ([x]/M)",
         [](int r, int p) { return QString::number(std::log10(conc(r, p)), 'f', 3); }},
        {"ActAllSpec", 3, "{a} (M)", [](int r, int p) { return rescalc::formatPlainSigned(0.9 * conc(r, p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        UserCalcRes& w = loadSystem();
        // Column 6 holds something before: it must keep it.
        w.goToColumn(6);
        pickSpecies(w, Na);
        w.selectOption(0);
        prepare(w, H, 2);
        // A failed ASSERT leaves the test, so the command is not triggered from a disabled item.
        ASSERT_TRUE(main->item(QString::fromLatin1(c.item))->isEnabled());
        main->item(QString::fromLatin1(c.item))->trigger();

        // H+ is in H+, HAc and OH- (coefficient -1); nowhere else.
        const int rows[] = {H, HAc, OH};
        // Columns are filled in the order of the matrix rows. In the grid, row 1 holds the
        // species, row 2 the heading and row p + 2 the values of point p.
        for (int k = 0; k < 3; ++k) {
            const int col = 2 + k;
            EXPECT_EQ(cell(w, 1, col), w.SpecVal->itemText(rows[k]));
            EXPECT_EQ(cell(w, 2, col), c.heading);
            EXPECT_EQ(colDef(col, ColSpec), rows[k]);
            EXPECT_EQ(colDef(col, ColContent), c.content);
            for (int p = 1; p <= 2; ++p)
                EXPECT_EQ(cell(w, p + 2, col), c.text(rows[k], p)) << col << " point " << p;
            // Point 3 is flagged in the stream and has no values, so its marker appears whatever
            // quantity the column shows.
            EXPECT_EQ(cell(w, 5, col), "Err.2");
        }
        // Three species hold H+, so the fill ends at column 4: column 5 stays blank and column 6
        // keeps its Na+.
        EXPECT_EQ(cell(w, 1, 5), "");
        EXPECT_EQ(cell(w, 1, 6), "Na+");
        // The window follows the fill: current column, column box and species list all end on the
        // last column written.
        EXPECT_EQ(w.currentColumn(), 4);
        EXPECT_EQ(w.UpDownColVal->value(), 4);
        EXPECT_EQ(w.SpecVal->currentIndex(), int(OH));
        // The last row is no component: the commands wait for one to be chosen again.
        EXPECT_FALSE(main->item(QString::fromLatin1(c.item))->isEnabled());
    }
}

TEST_F(ColumnCommandsTest, FractionsOfTheComponentSumToOneInSolutionAndWithSolids)
{
    struct Case {
        const char* item;
        int content;
        const char* heading;
        std::vector<int> rows;
        double (*total)(int p);
    };
    // The Ac- coefficient is 1 in each listed row, so a fraction is simply concentration over
    // total. At point 1 the fluid total is 0.03 + 0.05 + 0.01 = 0.09 M, giving HAc 0.556; the
    // solid's 0.02 M raises the overall total to 0.11 M. Point 2 doubles everything and so has the
    // same fractions.
    const Case cases[] = {
        {"FiAllSpec", 9, "Fi (aq) (Ac-)", {Ac, HAc, NaAc}, &tfAc},
        {"FiAllSpecS", 23, "Fi (s) (Ac-)", {Ac, HAc, NaAc, NaAcS}, &tcAc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        UserCalcRes& w = loadSystem();
        prepare(w, Ac, 1);
        main->item(QString::fromLatin1(c.item))->trigger();
        const int n = int(c.rows.size());
        for (int p = 1; p <= 2; ++p) {
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                const int col = 1 + k;
                const double expected = conc(c.rows[size_t(k)], p) / c.total(p);
                EXPECT_NEAR(value(p, col), expected, 1e-12) << col;
                EXPECT_EQ(cell(w, p + 2, col), QString::number(expected, 'f', 3));
                sum += value(p, col);
            }
            // Holds only if the rows filled are exactly those counted in the total: leaving out
            // the solid in the second case would give 0.09 / 0.11, about 0.818.
            EXPECT_NEAR(sum, 1.0, 1e-12) << "point " << p;
        }
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(cell(w, 2, 1 + k), c.heading);
            EXPECT_EQ(colDef(1 + k, ColContent), c.content);
            // Besides its own species, each column records the component its fraction refers to,
            // which is the same for the whole fill.
            EXPECT_EQ(colDef(1 + k, ColChoice), int(Ac));
            EXPECT_EQ(cell(w, 5, 1 + k), "Err.2");
        }
        // The column after the last one stays without a heading. In the first case this also shows
        // that the solid gets no Fi (aq) column.
        EXPECT_EQ(cell(w, 2, n + 1), "");
        EXPECT_EQ(w.currentColumn(), n);
    }
}

TEST_F(ColumnCommandsTest, TheCommandsFillUpToColumnFiftyAndNoFurther)
{
    struct Case {
        int start;
        std::vector<int> filled;   // columns, in the order of Ac-, HAc, NaAc, NaAc(s)
    };
    // Four species hold Ac-. From 47 they just fit; from 48 NaAc(s) is dropped, and from 50 only
    // Ac- itself is written.
    for (const Case& c : {Case{48, {48, 49, 50}}, Case{50, {50}}, Case{47, {47, 48, 49, 50}}}) {
        SCOPED_TRACE(c.start);
        UserCalcRes& w = loadSystem();
        // The case starting at 48 defines column 49, which the case starting at 50 expects at -1.
        // Clearing first keeps one case's columns out of the next.
        w.ClearColCont();
        prepare(w, Ac, c.start);
        FillConcAllSpec();
        const int rows[] = {Ac, HAc, NaAc, NaAcS};
        for (size_t k = 0; k < c.filled.size(); ++k) {
            const int col = c.filled[k];
            EXPECT_EQ(colDef(col, ColSpec), rows[k]);
            EXPECT_NEAR(value(1, col), conc(rows[k], 1) * 1000, 1e-12);
        }
        EXPECT_EQ(w.currentColumn(), c.filled.back());
        EXPECT_EQ(w.UpDownColVal->value(), c.filled.back());
        // The column before the start must not be touched by the fill.
        EXPECT_EQ(colDef(c.start - 1, ColContent), -1);
    }
}

TEST_F(ColumnCommandsTest, TheFiColumnIsComputedWhenTheListAlreadyShowsTheComponent)
{
    UserCalcRes& w = loadSystem();
    // Column 1 as Fi (aq) of Ac- in Ac- by hand: the Fi list then shows Ac-.
    prepare(w, Ac, 1);
    // Content 9 is the Fi (aq) that FiAllSpec writes. Choosing it by hand leaves the list on Ac-,
    // and a Qt combo box does not signal a change when it is set to the index it already has. The
    // fill below must therefore compute its columns without relying on that signal.
    w.selectOption(9);
    w.ComboFi->setCurrentIndex(Ac);
    ASSERT_EQ(w.ComboFi->currentIndex(), int(Ac));
    prepare(w, Ac, 3);
    FillFiAllSpec();
    EXPECT_NEAR(value(1, 3), conc(Ac, 1) / tfAc(1), 1e-12);
    EXPECT_NEAR(value(1, 5), conc(NaAc, 1) / tfAc(1), 1e-12);
}

TEST_F(ColumnCommandsTest, FilledColumnsAreRecomputedAfterANewCalculation)
{
    // H+ takes columns 1 to 3 and the fractions of Ac- take 4 to 7, so both kinds of column are
    // present when the new results arrive.
    UserCalcRes& first = loadSystem();
    prepare(first, H, 1);
    FillConcAllSpec();
    prepare(first, Ac, 4);
    FillFiAllSpecS();

    // The same matrix, new results: point 1 now holds what point 2 held.
    setStream(point(2), 1);
    // Only the stream is new; the matrix is not set again, and no fill command runs after this
    // load. The values below must come from the definitions the columns kept.
    UserCalcRes& w = load();
    EXPECT_NEAR(value(1, 1), conc(H, 2) * 1000, 1e-12);
    EXPECT_NEAR(value(1, 3), conc(OH, 2) * 1000, 1e-15);
    EXPECT_EQ(cell(w, 3, 3), mM(conc(OH, 2)));
    EXPECT_EQ(cell(w, 2, 5), "Fi (s) (Ac-)");
    double sum = 0;
    for (int col = 4; col <= 7; ++col)
        sum += value(1, col);
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(value(1, 7), conc(NaAcS, 2) / tcAc(2), 1e-12);
}

TEST_F(ColumnCommandsTest, ClearingEmptiesTheValuesBehindTheCells)
{
    UserCalcRes& w = loadSystem();
    prepare(w, H, 1);
    FillConcAllSpec();
    // Makes sure there is a number to lose; otherwise the checks for empty values below would
    // prove nothing.
    ASSERT_TRUE(ResGridCopy(3, 2).isNumber());

    // "Clear Column" on column 2.
    ResColClicked = 2;
    // The command takes its column from ResColClicked, set here in place of a mouse click. The
    // fill left column 3 current, so clearing the current column instead would fail below.
    main->item(QStringLiteral("menuCalcRes_ClearColumn"))->trigger();
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(cell(w, p + 2, 2), "");
        EXPECT_TRUE(ResGridCopy(p + 2, 2).text().isEmpty()) << p;
    }
    // A cleared column gets content 18, not the -1 of an undefined one, and this is what keeps it
    // empty through the next load.
    EXPECT_EQ(colDef(2, ColContent), 18);
    EXPECT_EQ(colDef(2, ColSpec), 0);
    EXPECT_TRUE(ResGridCopy(3, 3).isNumber());

    // A new calculation keeps column 2 empty and recomputes the others.
    setStream(stream(), 3);
    UserCalcRes& again = load();
    EXPECT_EQ(cell(again, 2, 2), "");
    EXPECT_EQ(cell(again, 3, 2), "");
    EXPECT_NEAR(value(1, 3), conc(OH, 1) * 1000, 1e-15);

    // "Clear All Columns": no definition and no value is left.
    main->item(QStringLiteral("menuCalcRes_ClearAllColumns"))->trigger();
    // Column 2 must also go from 18 back to -1, so all fifty columns are checked, not just the
    // filled ones.
    for (int c = 1; c <= 50; ++c) {
        EXPECT_EQ(colDef(c, ColContent), -1) << c;
        for (int p = 1; p <= 3; ++p)
            EXPECT_TRUE(ResGridCopy(p + 2, c).text().isEmpty()) << c << " point " << p;
    }
    // The species name goes, but the caption in row 0 stays.
    EXPECT_EQ(cell(again, 1, 1), "");
    EXPECT_EQ(cell(again, 0, 1), "Column 1");
}
