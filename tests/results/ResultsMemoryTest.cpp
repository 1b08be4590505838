// What F9 holds for its results: the answers the results window and the diagram read, sized
// by the problem's rows and the columns defined, and nothing of the problem before it.
#include "EndToEndFixture.h"

#include "results/UserCalcRes.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <malloc.h>

namespace {

// Bytes the process holds from the heap, large blocks included.
double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

} // namespace

class ResultsMemory : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
    }
    void TearDown() override
    {
        platform::setFileDialogs(nullptr);
        forgetProblemFileNames();
        EndToEndTest::TearDown();
    }

    // File > New or File > Open as the user chooses them, the input window then open.
    void fileCommand(const char* item)
    {
        main->item(QString::fromLatin1(item))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        input = &win<Input_Data>();
        input->show();
        QApplication::processEvents();
        input->Chem_MX_Grid->moveTo(30, 1);
    }

    // Every value behind the results grid reads as the empty text: no column holds anything.
    static void expectNoColumnValues()
    {
        EXPECT_EQ(ResGridCopy.heldColumns(), 0);
        for (int p = 1; p <= NoOfPoints; ++p)
            for (int c = 1; c <= MaxResCols; ++c)
                ASSERT_EQ(resultGridValue(p, c), CellValue(QString())) << p << ", " << c;
    }

    // The diprotic acid's diagram over `perGroup` points of pH (1 onwards, steps of 0.05) by
    // `groups` of log Tc(A) (-2 onwards, steps of -0.04).
    void typeDiagram(int perGroup, int groups)
    {
        ASSERT_NO_FATAL_FAILURE(typeDiproticAcidDiagram());
        conc(5, 1, QStringLiteral("-0.05"));
        conc(5, 2, QStringLiteral("-0.04"));
        boxText("NoPoints", QString::number(perGroup));
        boxText("NoGroups", QString::number(groups));
    }

    platform::ScriptedFileDialogs dialogs;
};

TEST_F(ResultsMemory, ADiagramOf32761PointsHoldsOnlyWhatItsResultsNeed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#endif
    ASSERT_NO_FATAL_FAILURE(typeDiagram(181, 181));
    QApplication::processEvents();
    const double before = heapInUse();
    ASSERT_NO_FATAL_FAILURE(pressF9());
    QApplication::processEvents();
    const double held = heapInUse() - before;
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(NoOfPoints, 181 * 181);
    ASSERT_EQ(ShownDomPoints, 181 * 181);

    // Per point, with d answers and N + 3 constants: the solver's stream (d + 1 values), its
    // constants and the window's copy of them, its predominance record (50 values) and the
    // diagram's copy of it (x, y, the count and three entries), the result table (d + 1 cells)
    // and its compact copy for the columns (a number and a marker byte a cell). No column is
    // defined, so the value copy behind the grid's 50 columns holds nothing.
    const double d = requests();
    const double constants = NoSpecies + NoSolids + 3;
    const double perPoint = (d + 1) * (8 + sizeof(CellValue) + 9) + 2 * (constants + 1) * 8 + 50 * 8 + 6 * 8;
    // The grid's row labels and formats, the window's lists: a margin of a quarter.
    EXPECT_LT(held, 1.25 * perPoint * NoOfPoints) << held / NoOfPoints << " bytes a point";
}

TEST_F(ResultsMemory, NewAndOpenLeaveNothingOfTheLastResults)
{
    // A diagram of 61 x 11 points with two columns shown: pH and.
    ASSERT_NO_FATAL_FAILURE(typeDiagram(61, 11));
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}, {2, 0}}));
    ASSERT_EQ(NoOfPoints, 671);
    ASSERT_EQ(ShownDomPoints, 671);
    ASSERT_EQ(ResGridCopy.heldColumns(), 2);
    // The steps are single-precision numbers.
    EXPECT_NEAR(resultGridValue(671, 1).number(), 4, 1e-6);
    const QString diagramFile = QDir(locationDir.path()).filePath(QStringLiteral("diagram.cti"));
    ASSERT_TRUE(QFile::copy(QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti")), diagramFile));

    // New: acetic acid, one point, no diagram.
    ASSERT_NO_FATAL_FAILURE(fileCommand("Main_New_ChemMx"));
    ASSERT_NO_FATAL_FAILURE(typeAceticAcid());
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(NoOfPoints, 1);
    EXPECT_EQ(ResGridCopy.upper(1), 3);
    ASSERT_NO_FATAL_FAILURE(expectNoColumnValues());
    EXPECT_EQ(CalcRes.upper(1), requests() + 1);
    EXPECT_EQ(CalcRes.upper(2), 2);
    EXPECT_EQ(ShownDomPoints, 0);
    EXPECT_FALSE(main->item(QStringLiteral("Main_DominanseDiag"))->isEnabled());
    define(1, 1, 2);
    // h^2 + Ka h - Ka C = 0 for 0.1 M acetic acid, water neglected.
    const double ka = std::pow(10.0, -4.76), h = (-ka + std::sqrt(ka * ka + 4 * ka * 0.1)) / 2;
    EXPECT_NEAR(resultGridValue(1, 1).number(), -std::log10(h), 0.002);
    EXPECT_TRUE(resultGridValue(2, 1).isEmpty()) << "one point only";

    // Open: the diagram again, its records and nothing else; the columns start empty.
    dialogs.answers.enqueue(diagramFile);
    ASSERT_NO_FATAL_FAILURE(fileCommand("Main_Open_Calculation_cti"));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(NoOfPoints, 671);
    ASSERT_NO_FATAL_FAILURE(expectNoColumnValues());
    ASSERT_EQ(ShownDomPoints, 671);
    EXPECT_EQ(ShownDomDiaRes.upper(2), 671);
    // Point 1 at pH 1 and log Tc -2, point 671 at pH 4 and log Tc -2.4.
    EXPECT_NEAR(ShownDomDiaRes(1, 1), 1, 1e-6);
    EXPECT_NEAR(ShownDomDiaRes(2, 1), -2, 1e-6);
    EXPECT_NEAR(ShownDomDiaRes(1, 671), 4, 1e-6);
    EXPECT_NEAR(ShownDomDiaRes(2, 671), -2.4, 1e-6);
    EXPECT_TRUE(main->item(QStringLiteral("Main_DominanseDiag"))->isEnabled());
}
