// The heading of a coefficient column, which while coefficients are typed is the only thing that
// says whose column it is: the first three letters of its component's name, shown whole.
#include "OpenedMatrixFixture.h"
#include "platform/Twips.h"

#include <QFontMetrics>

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

} // namespace

// File > New and the components typed: each column is headed by the three letters of its name,
// whole ("CO2" and "Ca+", where both showed "C…"; "SOH", which showed "S…"), the cut mark only
// where it fits beside them. Where the heading's type cannot hold three letters inside its
// margins (SOH) the margins give way, and where it cannot hold them in 400 twips at all (HWO of
// hydrogen tungstate) the column widens just enough, the grids to its right moving with it.
// The heading itself keeps its mark, which the printed matrix shows.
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
    };
    const QChar mark(0x2026);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.letters[1]);
        take(Road::New);
        typeNames(k.names);
        Input_Data& w = input();
        platform::FlexGrid* grid = w.Chem_PQR_Grid;
        ASSERT_EQ(grid->cols(), 3);
        const QFontMetrics type(grid->font());
        for (int c = 0; c < 3; ++c) {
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
        }
        // Nothing to the right lies over the last column.
        const int columnsEnd = grid->x() + grid->cellRect(1, 2).right();
        EXPECT_GE(w.Chem_Properties_Grid->x(), columnsEnd);

        const QByteArray png = qgetenv("TERVIX_HEADINGS_PNG");
        if (!png.isEmpty()) {
            const QRect area = grid->geometry().united(w.Chem_MX_Grid->geometry()).united(w.Chem_Properties_Grid->geometry());
            grid->parentWidget()->grab().copy(area.adjusted(-4, -4, 4, -area.height() + 80))
                .save(QString::fromLocal8Bit(png) + QString::fromLatin1(k.letters[1]) + QStringLiteral(".png"));
        }
    }
}
