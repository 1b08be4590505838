// A matrix row without data made in the grid (Insert Row, Clear Row, or a row whose texts the
// user emptied) between rows that hold data: until the next sort every reader of the matrix
// still reads every row below it, as it reads the same problem with that row left out: the
// count, the charges, the printed matrix, the results window's names and the export.
#include "../files/ProblemFilesFixture.h"

#include "../support/GridMouse.h"
#include "matrix/MatrixRowData.h"
#include "results/SummedColumnDialogs.h"
#include "shell/MainEQZ.h"

#include <QMenu>

#include <cmath>
#include <functional>

namespace {

// Acetic acid titrated with NaOH, ionic strength on so that the charges show: H+, Ac-, Na+, OH-
// (unless left out), HAc.
CtiDocument aceticTitration(bool withHydroxide, bool withSolid = false)
{
    std::vector<CtiMatrixRow> rows = {ctiRow("H+", "0", true, {"1", "0", "0"}, "1"),
                                      ctiRow("Ac-", "0", true, {"0", "1", "0"}, "-1"),
                                      ctiRow("Na+", "0", true, {"0", "0", "1"}, "1")};
    if (withHydroxide)
        rows.push_back(ctiRow("OH-", "-14", false, {"-1", "0", "0"}, "-1"));
    rows.push_back(ctiRow("HAc", "4.76", false, {"1", "1", "0"}, "0"));
    if (withSolid)
        rows.push_back(ctiRow("NaAc(s)", "-3", false, {"0", "1", "1"}, "0", "Solid"));
    CtiDocument d = ctiProblem(3, rows, withSolid ? 1 : 0);
    withIonicStrength(d, CtiNoModel);
    d.components[0].conc[0] = QStringLiteral("100");
    d.components[1].conc[0] = QStringLiteral("100");
    d.components[2].conc[0] = QStringLiteral("50");
    return d;
}

class GridRowWithoutData : public PrintedProblemFilesTest {
protected:
    void open(bool withHydroxide, bool withSolid = false)
    {
        const QString path = folder + (withSolid ? QStringLiteral("solid.cti") : withHydroxide ? QStringLiteral("acetate.cti") : QStringLiteral("no-oh.cti"));
        writeAll(path, writeCti(aceticTitration(withHydroxide, withSolid)));
        openThroughMenu(path);
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }

    // The row menu's command on a row number (matrix row `row`), chosen as the user chooses it.
    void rowMenu(int row, const char* item)
    {
        QMenu* menu = main->popupMenu(QStringLiteral("PopMenu_Mx_Row"));
        ASSERT_NE(menu, nullptr);
        clickCell(input->Chem_MX_Grid, row + 1, 0, Qt::RightButton);
        ASSERT_TRUE(menu->isVisible()) << item;
        menu->hide();
        main->item(QLatin1String(item))->trigger();
        // The closed menu gives the main window back its activation, as on a screen.
        main->activateWindow();
        QApplication::processEvents();
    }

    // A cell of a matrix grid clicked, its text replaced by what is typed, Enter.
    void type(platform::FlexGrid* grid, int row, int col, const QString& text)
    {
        clickCell(grid, row + 1, col);
        QApplication::processEvents();
        pressWhereFocused(Qt::Key_Backspace);
        typeWhereFocused(text);
        pressWhereFocused(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(grid->textMatrix(row + 1, col), text) << "typed into matrix row " << row;
    }

public:
    // The ways a row without data is made, which the table below names.
    void insertAt(int row) { rowMenu(row, "PopMenu_Insert_Row"); }
    void clearAt(int row) { rowMenu(row, "PopMenu_Clear_Row"); }
    // OH-'s name, log B and coefficient emptied or typed as 0, cell by cell.
    void emptyHydroxide()
    {
        type(input->Chem_MX_Grid, 4, 2, QStringLiteral("0"));
        type(input->Chem_PQR_Grid, 4, 0, QStringLiteral("0"));
        clickCell(input->Chem_MX_Grid, 5, 1);
        QApplication::processEvents();
        pressWhereFocused(Qt::Key_Backspace);
        pressWhereFocused(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(input->Chem_MX_Grid->textMatrix(5, 1), QString());
    }

protected:
    // What the readers make of the matrix: the count, HAc's charge once its H+ coefficient is
    // typed as 2 (H2Ac+), and the printed matrix.
    struct Read {
        int species = 0;
        QString charge;
        QStringList printed;
    };
    Read readers(int hacRow)
    {
        Read read;
        CountMxRows();
        read.species = NoSpecies;
        type(input->Chem_PQR_Grid, hacRow, 0, QStringLiteral("2"));
        read.charge = input->Chem_Ion_Grid->textMatrix(hacRow + 1, 0);
        read.printed = printMatrix();
        return read;
    }
};

// How the row without data is made, the matrix row HAc stands in then, and whether the problem
// read as after a sort still holds OH-.
struct Gap {
    const char* name;
    std::function<void(GridRowWithoutData&)> make;
    int hacRow;
    bool withHydroxide;
};
void PrintTo(const Gap& gap, std::ostream* os) { *os << gap.name; }

class GridRowWithoutDataMade : public GridRowWithoutData, public ::testing::WithParamInterface<Gap> {};

} // namespace

TEST_P(GridRowWithoutDataMade, EveryRowBelowItIsCountedChargedAndPrintedAsAfterASort)
{
    const Gap& gap = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(gap.withHydroxide));
    const Read sorted = readers(gap.withHydroxide ? 5 : 4);

    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_NO_FATAL_FAILURE(gap.make(*this));
    ASSERT_EQ(input->Chem_MX_Grid->textMatrix(gap.hacRow + 1, 1), QStringLiteral("HAc"));
    const Read read = readers(gap.hacRow);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    EXPECT_EQ(sorted.species, gap.withHydroxide ? 5 : 4);
    EXPECT_EQ(read.species, sorted.species);
    EXPECT_EQ(sorted.charge, QStringLiteral("1"));
    EXPECT_EQ(read.charge, sorted.charge);
    EXPECT_TRUE(sorted.printed.contains(QStringLiteral("HAc")));
    EXPECT_EQ(read.printed, sorted.printed);
}

INSTANTIATE_TEST_SUITE_P(
    InTheGrid, GridRowWithoutDataMade,
    ::testing::Values(Gap{"InsertRowAboveHAc", [](GridRowWithoutData& t) { t.insertAt(5); }, 6, true},
                      Gap{"InsertRowAmongTheComponents", [](GridRowWithoutData& t) { t.insertAt(2); }, 6, true},
                      Gap{"ClearRowOfHydroxide", [](GridRowWithoutData& t) { t.clearAt(4); }, 5, false},
                      Gap{"HydroxideEmptiedByTyping", [](GridRowWithoutData& t) { t.emptyHydroxide(); }, 5, false}),
    [](const ::testing::TestParamInfo<Gap>& info) { return std::string(info.param.name); });

// After F9 a row inserted above HAc leaves the results as they were: the results window's lists
// still name every species, a column summed over Ac- and HAc is the total acetate, and the
// export writes the headings.
TEST_F(GridRowWithoutData, ResultsAndTheirExportNameEveryRowAfterInsertRow)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}, {5, 0}})); // - log [H+], [HAc]
    ASSERT_EQ(EndToEndTest::heading(1, 2), QStringLiteral("HAc"));

    input->show();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(rowMenu(5, "PopMenu_Insert_Row"));
    ASSERT_EQ(input->Chem_MX_Grid->textMatrix(7, 1), QStringLiteral("HAc"));

    main->item(QStringLiteral("Main_CalcResWin"))->trigger();
    QApplication::processEvents();
    UserCalcRes& w = win<UserCalcRes>();
    ASSERT_TRUE(w.isVisible());
    w.goToColumn(3);
    w.SpecVal->setCurrentIndex(2); // Ac-
    w.SpecVal_Click();
    main->item(QStringLiteral("ConcSumSpec"))->trigger();
    ASSERT_TRUE(isLoaded<SumofSpeciesConc>());
    SumofSpeciesConc& d = win<SumofSpeciesConc>();
    QStringList listed;
    for (int i = 0; i < d.ComboSConcSpec->count(); ++i)
        listed << d.ComboSConcSpec->itemText(i);
    EXPECT_EQ(listed, (QStringList{"None", "H+", "Ac-", "Na+", "OH-", "HAc"}));
    d.pickSpecies(2);
    d.pickSpecies(5);
    d.SConcHeading->setText(QStringLiteral("acetate"));
    d.cmdSConcOK->click();
    QApplication::processEvents();
    // Ac- and HAc hold all the acetate put in: 100 mM.
    EXPECT_NEAR(shown(1, 3), 100.0, 1e-4);

    dialogs.answers.enqueue(folder + QStringLiteral("acetate.txt"));
    main->item(QStringLiteral("exportRes"))->trigger();
    QFile exported(folder + QStringLiteral("acetate.txt"));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = exported.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("H+\tHAc\t")) << lines[0].toStdString();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    unload<SumofSpeciesConc>();
}

// A solid's row emptied by typing keeps its phase but is no solid any more: F9 counts the species
// as without that row, and the pH is the textbook one.
TEST_F(GridRowWithoutData, AnEmptiedSolidRowIsNoSolid)
{
    ASSERT_NO_FATAL_FAILURE(open(true, true));
    type(input->Chem_MX_Grid, 6, 2, QStringLiteral("0"));
    type(input->Chem_PQR_Grid, 6, 1, QStringLiteral("0"));
    type(input->Chem_PQR_Grid, 6, 2, QStringLiteral("0"));
    clickCell(input->Chem_MX_Grid, 7, 1);
    QApplication::processEvents();
    pressWhereFocused(Qt::Key_Backspace);
    pressWhereFocused(Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(input->Chem_MX_Grid->textMatrix(7, 1), QString());
    ASSERT_EQ(input->Chem_Properties_Grid->textMatrix(7, 0), QStringLiteral("Solid"));

    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}})); // - log [H+]
    EXPECT_EQ(NoSpecies, 5);
    EXPECT_EQ(NoSolids, 0);
    // Total H+ and acetate 0.1 M each (Na+ 0.05 M only adds to the ionic strength, and activities
    // are the concentrations; log K of HAc 4.76): h + [HAc] - Kw / h = 0.1 with
    // [HAc] = 0.1 K h / (1 + K h).
    const double k = std::pow(10.0, 4.76);
    const double h = EndToEndTest::logRoot([&](double h) { return h + 0.1 * k * h / (1 + k * h) - 1e-14 / h - 0.1; },
                                           1e-10, 1.0);
    EXPECT_NEAR(shown(1, 1), -std::log10(h), 1e-3);
}
