// The heading of a coefficient column, which while coefficients are typed is the only thing that
// says whose column it is: the first three letters of its component's name, shown whole.
#include "OpenedMatrixFixture.h"
#include "PaintedTexts.h"
#include "matrix/MatrixLayout.h"
#include "platform/Twips.h"

#include <QFontMetrics>
#include <QFontMetricsF>

using CoefficientHeadings = OpenedMatrix;

namespace {

// Names typed down the name column from the editor File > New leaves on row 1, Enter after each.
void typeNames(const std::vector<const char*>& names)
{
    for (const char* name : names) {
        typeWhereFocused(QString::fromLatin1(name));
        pressWhereFocused(Qt::Key_Return);
    }
    QApplication::processEvents();
}

// A matrix of as many components as names, from File > New, which gives three: the rows below
// them made components first, by a click on each one's C* cell, then the names typed from row
// 1 down, so that the last thing the columns follow is a name.
void typeComponents(const std::vector<const char*>& names)
{
    Input_Data& w = win<Input_Data>();
    for (int r = matrix::kFirstMxRow + 3; r < matrix::kFirstMxRow + int(names.size()); ++r) {
        clickCell(w.Chem_MX_Grid, r, 3);
        QApplication::processEvents();
    }
    clickCell(w.Chem_MX_Grid, matrix::kFirstMxRow, 1);
    typeNames(names);
}

// A component's name typed over its own, Enter.
void rename(int component, const char* name)
{
    clickCell(win<Input_Data>().Chem_MX_Grid, matrix::kFirstMxRow + component, 1);
    typeNames({name});
}

// The first pixel right of the last coefficient column's grid line, in the tab page's pixels.
int columnsEnd(const Input_Data& w)
{
    const platform::FlexGrid* grid = w.Chem_PQR_Grid;
    return grid->x() + grid->cellRect(1, grid->cols() - 1).right() + 1;
}

std::vector<platform::FlexGrid*> gridsRightOfColumns(const Input_Data& w)
{
    return {w.Chem_Q1Q2_Grid, w.Chem_Ion_Grid, w.Chem_DHT_Grid, w.Chem_Properties_Grid};
}

} // namespace

// File > New and the components typed: each column is headed by the three letters of its name,
// whole ("CO2" and "Ca+", where both showed "C…"; "SOH", which showed "S…"), the cut mark only
// where it fits beside them. Where the heading's type cannot hold three letters inside its
// margins (SOH) the margins give way, and where it cannot hold them in 400 twips at all (HWO of
// hydrogen tungstate) the column widens just enough, the grids to its right moving with it: with
// six components, whose columns fill the grid, the grid grows, and the phase grid starts past
// the last column's grid line, not on it. The heading itself keeps its mark, which the printed
// matrix shows. What the grid paints is read from its painting: the heading row painted as any
// other row showed "C…" for both CO2(g) and Ca+2.
TEST_F(CoefficientHeadings, EachColumnShowsTheThreeLettersOfItsComponentWhole)
{
    struct Case {
        std::vector<const char*> names;
        std::vector<const char*> letters;
    };
    const Case cases[] = {
        {{"H+", "CO2(g)", "Ca+2"}, {"H+", "CO2", "Ca+"}},
        {{"Cu+2", "Cl-", "SOH"}, {"Cu+", "Cl-", "SOH"}},
        {{"H+", "HWO4-", "MoO4-2"}, {"H+", "HWO", "MoO"}},
        {{"H+", "HWO4-", "MoO4-2", "Cl-", "Na+", "CO2(g)"}, {"H+", "HWO", "MoO", "Cl-", "Na+", "CO2"}},
    };
    const QChar mark(0x2026);
    for (const Case& k : cases) {
        const int components = int(k.names.size());
        SCOPED_TRACE(std::string(k.letters[1]) + " of " + std::to_string(components));
        take(Road::New);
        typeComponents(k.names);
        Input_Data& w = input();
        platform::FlexGrid* grid = w.Chem_PQR_Grid;
        ASSERT_EQ(grid->cols(), components);
        const QFontMetrics type(grid->font());
        const std::vector<PaintedText> painted = paintedTexts(grid);
        for (int c = 0; c < components; ++c) {
            SCOPED_TRACE(c);
            const QString name = QString::fromLatin1(k.names[std::size_t(c)]);
            const QString letters = QString::fromLatin1(k.letters[std::size_t(c)]);
            const QString shown = grid->shownText(1, c);
            // The three letters, and the mark after them where there is room for it.
            EXPECT_TRUE(shown == letters || (name.size() > 3 && shown == letters + mark)) << shown.toStdString();
            EXPECT_EQ(grid->textMatrix(1, c), name.size() > 3 ? letters + mark : name);
            const QRect cell = grid->cellRect(1, c);
            // Whole in the cell left of its grid line; the column at 400 twips, or one pixel
            // more than the letters need, no wider.
            const int need = type.horizontalAdvance(letters) + 1;
            EXPECT_LE(need, cell.width());
            if (need > platform::twipsToPixelsX(400))
                EXPECT_EQ(cell.width(), need);
            else
                EXPECT_EQ(grid->colWidth(c), 400);
            if (shown.endsWith(mark))
                EXPECT_LE(type.horizontalAdvance(shown) + 1, cell.width());
            // And that is what is painted there, left of the grid line.
            std::vector<std::string> inCell;
            for (const PaintedText& t : painted) {
                if (!cell.contains(t.at.toPoint()))
                    continue;
                inCell.push_back(t.text.toStdString());
                EXPECT_GE(t.at.x(), cell.left());
                EXPECT_LE(t.at.x() + QFontMetricsF(t.font).horizontalAdvance(t.text), cell.right()) << t.text.toStdString();
            }
            EXPECT_EQ(inCell, std::vector<std::string>{shown.toStdString()});
        }
        // Nothing to the right lies over the last column.
        for (const platform::FlexGrid* right : gridsRightOfColumns(w))
            if (right->isVisible())
                EXPECT_GE(right->x(), columnsEnd(w)) << right->objectName().toStdString();

        const QByteArray png = qgetenv("TERVIX_HEADINGS_PNG");
        if (!png.isEmpty()) {
            const QRect area = grid->geometry().united(w.Chem_MX_Grid->geometry()).united(w.Chem_Properties_Grid->geometry());
            grid->parentWidget()->grab().copy(area.adjusted(-4, -4, 4, -area.height() + 80))
                .save(QString::fromLocal8Bit(png) + QString::fromLatin1(k.letters[1]) + QString::number(components) + QStringLiteral(".png"));
        }
    }
}

// A column follows its heading both ways when its component is renamed, in a matrix typed after
// File > New or opened from a file: HWO4- typed over with Br-, whose letters fit 400 twips, and
// the column narrows back; Br- typed over with HWO4- again, and it widens. Each time its
// columns and the grids to their right stand where a problem typed with those names from the
// start has them. Only widening, the column kept HWO's width under "Br-" and the grids to its
// right stayed pushed on; not placing the grids after a renaming left them where they were.
TEST_F(CoefficientHeadings, AColumnFollowsItsHeadingBothWaysWhenItsComponentIsRenamed)
{
    const std::vector<std::vector<const char*>> matrices = {
        {"H+", "HWO4-", "MoO4-2"},
        {"H+", "HWO4-", "MoO4-2", "Cl-", "Na+", "CO2(g)"},
    };
    struct Layout {
        std::vector<int> widths;
        std::vector<int> lefts; // of the grids right of the columns, where shown
        bool operator==(const Layout&) const = default;
    };
    auto layout = [] {
        const Input_Data& w = input();
        Layout l;
        for (int c = 0; c < w.Chem_PQR_Grid->cols(); ++c)
            l.widths.push_back(w.Chem_PQR_Grid->colWidth(c));
        for (const platform::FlexGrid* right : gridsRightOfColumns(w)) {
            l.lefts.push_back(right->isVisible() ? right->x() : -1);
            if (right->isVisible())
                EXPECT_GE(right->x(), columnsEnd(w)) << right->objectName().toStdString();
        }
        return l;
    };
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("renamed.cti"));
    for (const std::vector<const char*>& names : matrices) {
        const int components = int(names.size());
        SCOPED_TRACE(std::to_string(components) + " components");
        take(Road::New);
        typeComponents(names);
        const Layout wide = layout();
        std::vector<const char*> renamed = names;
        renamed[1] = "Br-";
        take(Road::New);
        typeComponents(renamed);
        const Layout narrow = layout();
        ASSERT_GT(wide.widths[1], narrow.widths[1]) << "HWO widens its column";
        for (Road road : kRoads) {
            SCOPED_TRACE(roadName(road));
            take(Road::New);
            typeComponents(names);
            if (road == Road::Open) {
                dialogs.answers.enqueue(saved);
                pressWhereFocused(Qt::Key_S, Qt::ControlModifier);
                ASSERT_TRUE(dialogs.answers.isEmpty() && QFile::exists(saved));
                take(Road::New);
                dialogs.answers.enqueue(saved);
                pressWhereFocused(Qt::Key_O, Qt::ControlModifier);
                QApplication::processEvents();
            }
            const platform::FlexGrid* grid = input().Chem_PQR_Grid;
            ASSERT_EQ(grid->textMatrix(1, 1), QStringLiteral("HWO\u2026"));
            const Layout opened = layout();
            EXPECT_EQ(opened.widths, wide.widths);
            EXPECT_EQ(opened.lefts, wide.lefts);

            rename(1, "Br-");
            EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("Br-"));
            const Layout narrowed = layout();
            EXPECT_EQ(narrowed.widths, narrow.widths);
            EXPECT_EQ(narrowed.lefts, narrow.lefts);

            rename(1, "HWO4-");
            EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("HWO\u2026"));
            const Layout widened = layout();
            EXPECT_EQ(widened.widths, wide.widths);
            EXPECT_EQ(widened.lefts, wide.lefts);
        }
    }
}
