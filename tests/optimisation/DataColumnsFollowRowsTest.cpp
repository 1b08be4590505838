// The data columns of tab 5 name their species by matrix row. When the rows move (the
// canonical sort, Insert, Delete and Clear of rows) each column must keep comparing the
// species the chemist chose, and a chosen row that is gone leaves the column at "None".
#include "OptimisationTabFixture.h"

#include "matrix/SortChemMatrix.h"

#include <functional>
#include <vector>

namespace {

// A data column as the chemist sets it: the species (list entries, in the order chosen) and
// the kind button.
struct ColumnChoice {
    int column;
    std::vector<int> species;
    int kind;
};

// What a column must hold afterwards: the matrix rows of its species and their names.
struct ColumnAfter {
    int column;
    std::vector<int> rows;
    QStringList names;
};

class DataColumnsFollowRows : public OptimisationTabTest {
protected:
    // The components H+, Cu2+, Cl- and then the given rows (name, phase), from grid row 5.
    void typeMatrix(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        w->Default_Input_Data();
        w->show();
        setMatrix({"H+", "Cu2+", "Cl-"});
        int r = 5;
        for (const auto& [name, phase] : rows) {
            w->Chem_MX_Grid->setTextMatrix(r, 1, QString::fromUtf8(name));
            w->Chem_MX_Grid->setTextMatrix(r, 2, QStringLiteral("1"));
            w->Chem_PQR_Grid->setTextMatrix(r, 1, QStringLiteral("1"));
            w->Chem_Properties_Grid->setTextMatrix(r, 0, QString::fromLatin1(phase));
            ++r;
        }
        w->recountPhaseCounts();
        NoSpecies = int16_t(3 + rows.size() - NoSolids);
        w->Optim_chk->setChecked(true);
    }

    void setColumns(const std::vector<ColumnChoice>& columns)
    {
        openTab({2, 2, 2}, {"1", "1", "1"});
        for (const ColumnChoice& c : columns) {
            chooseColumn(c.column);
            chooseSpecies(c.species.front());
            w->OptOptionB[std::size_t(c.kind)]->click();
            for (std::size_t i = 1; i < c.species.size(); ++i)
                chooseSpecies(c.species[i]);
        }
        w->selectTab(0);
    }

    // A species field as the matrix row it names: 0 for nothing, -1 for what is no number.
    static int storedRow(int column, int field)
    {
        const CellValue& v = OptColSettings(column, field);
        return v.isNumber() ? int(v.number()) : v.isEmpty() ? 0 : -1;
    }

    void expectColumns(const std::vector<ColumnAfter>& expected, const std::string& where)
    {
        for (const ColumnAfter& e : expected) {
            SCOPED_TRACE(where + ", column " + std::to_string(e.column));
            for (int k = 0; k < 30; ++k) {
                const int row = k < int(e.rows.size()) ? e.rows[std::size_t(k)] : 0;
                EXPECT_EQ(storedRow(e.column, OptSpecFirst + k), row) << "species " << k + 1;
                EXPECT_EQ(spec(3 + k, e.column), k < e.names.size() ? e.names[k] : QString()) << "view row " << 3 + k;
            }
        }
    }

    // The tab opened again: the column's species is offered under its own row.
    void expectShown(int column, const QString& name)
    {
        w->selectTab(5);
        chooseColumn(column);
        EXPECT_EQ(w->OptSpecVal->currentText(), name) << "column " << column;
        const int i = w->OptSpecVal->currentIndex();
        EXPECT_EQ(storedRow(column, OptSpecFirst), i) << "column " << column;
        w->selectTab(0);
    }
};

TEST_F(DataColumnsFollowRows, TheCanonicalSortCarriesEveryChosenSpeciesAlong)
{
    // Out of canonical order: a solid, a Donnan species and a species after them.
    typeMatrix({{"CuCl+", "Soluble"}, {"CuO(s)", "Solid"}, {"OH-", "Soluble"}, {"D1", "Donnan"}, {"CuCl2", "Soluble"}});
    // Entries: 1 H+, 2 Cu2+, 3 Cl-, 4 CuCl+, 5 CuO(s), 6 OH-, 7 D1, 8 CuCl2.
    setColumns({{1, {6}, 1},           // log [OH-]: moves up past the solid
                {2, {5}, 0},           // [CuO(s)]: the solid goes last
                {3, {4}, 0},           // [CuCl+]: stays
                {4, {8, 6, 7, 5}, 4},  // a sum over rows that all move, in the order chosen
                {5, {3}, 6},           // Tc of Cl-: a component stays
                {6, {7}, 0}});         // [D1]
    ASSERT_EQ(spec(3, 4), QStringLiteral("CuCl2"));
    ASSERT_EQ(spec(6, 4), QStringLiteral("CuO(s)"));

    SortChemMx();
    ASSERT_EQ(w->Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("OH-"));
    // Rows now: 4 CuCl+, 5 OH-, 6 CuCl2, 7 D1, 8 CuO(s).
    expectColumns({{1, {5}, {"OH-"}},
                   {2, {8}, {"CuO(s)"}},
                   {3, {4}, {"CuCl+"}},
                   {4, {6, 5, 7, 8}, {"CuCl2", "OH-", "D1", "CuO(s)"}},
                   {5, {3}, {"Cl-"}}},
                  "after the sort");
    expectShown(1, QStringLiteral("OH-"));
    expectShown(2, QStringLiteral("CuO(s)"));

    // A second sort of the sorted matrix moves nothing.
    SortChemMx();
    expectColumns({{1, {5}, {"OH-"}}, {4, {6, 5, 7, 8}, {"CuCl2", "OH-", "D1", "CuO(s)"}}, {6, {7}, {"D1"}}},
                  "sorted again");

    // D1 emptied by hand: the sort puts it among the empty rows, and it is no species any more.
    for (int c = 1; c <= 2; ++c)
        w->Chem_MX_Grid->setTextMatrix(8, c, QString());
    w->Chem_PQR_Grid->setTextMatrix(8, 1, QString());
    SortChemMx();
    expectColumns({{4, {6, 5, 7}, {"CuCl2", "OH-", "CuO(s)"}}, {6, {}, {}}, {2, {7}, {"CuO(s)"}}}, "D1 emptied");
    expectShown(6, QStringLiteral("None"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

TEST_F(DataColumnsFollowRows, InsertDeleteAndClearOfRowsCarryTheChosenSpeciesAlong)
{
    using Command = void (Input_Data::*)();
    struct Case {
        const char* what;
        Command command;
        int gridRow;
        std::vector<ColumnAfter> after;
        QString shownInColumn1;
    };
    // Rows: 1 H+, 2 Cu2+, 3 Cl-, 4 CuCl+ (grid 5), 5 OH- (grid 6), 6 CuCl2 (grid 7).
    // Column 1 log [OH-], 2 the sum CuCl2 + CuCl+, 3 Tc of Cl-, 4 log [H+].
    const Case cases[] = {
        {"insert above OH-", &Input_Data::PopMenu_Insert_Row_Click, 6,
         {{1, {6}, {"OH-"}}, {2, {7, 4}, {"CuCl2", "CuCl+"}}, {3, {3}, {"Cl-"}}, {4, {1}, {"H+"}}}, "OH-"},
        {"insert above H+", &Input_Data::PopMenu_Insert_Row_Click, 2,
         {{1, {6}, {"OH-"}}, {2, {7, 5}, {"CuCl2", "CuCl+"}}, {3, {4}, {"Cl-"}}, {4, {2}, {"H+"}}}, "OH-"},
        {"delete OH-", &Input_Data::PopMenu_Delete_Row_Click, 6,
         {{1, {}, {}}, {2, {5, 4}, {"CuCl2", "CuCl+"}}, {3, {3}, {"Cl-"}}, {4, {1}, {"H+"}}}, "None"},
        {"delete CuCl+", &Input_Data::PopMenu_Delete_Row_Click, 5,
         {{1, {4}, {"OH-"}}, {2, {5}, {"CuCl2"}}, {3, {3}, {"Cl-"}}, {4, {1}, {"H+"}}}, "OH-"},
        {"clear CuCl2", &Input_Data::PopMenu_Clear_Row_Click, 7,
         {{1, {5}, {"OH-"}}, {2, {4}, {"CuCl+"}}, {3, {3}, {"Cl-"}}, {4, {1}, {"H+"}}}, "OH-"},
        {"clear OH-", &Input_Data::PopMenu_Clear_Row_Click, 6,
         {{1, {}, {}}, {2, {6, 4}, {"CuCl2", "CuCl+"}}, {3, {3}, {"Cl-"}}, {4, {1}, {"H+"}}}, "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeMatrix({{"CuCl+", "Soluble"}, {"OH-", "Soluble"}, {"CuCl2", "Soluble"}});
        setColumns({{1, {5}, 1}, {2, {6, 4}, 4}, {3, {3}, 6}, {4, {1}, 1}});
        // The right click on the row number picks the row; the pop-up menu's item runs the command.
        click(w->Chem_MX_Grid, c.gridRow, 0, Qt::RightButton);
        ASSERT_EQ(MxRowClicked, c.gridRow);
        std::invoke(c.command, w);
        expectColumns(c.after, c.what);
        expectShown(1, c.shownInColumn1);
        // The sort that follows (F9, Save) keeps the choices where they now stand.
        SortChemMx();
        expectShown(1, c.shownInColumn1);
        expectShown(2, c.after[1].names.value(0));
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
}

} // namespace
