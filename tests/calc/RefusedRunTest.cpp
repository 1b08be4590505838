// F9 refused (by an input check, by the optimisation before it starts, by the solver call),
// then every window that shows results, as the user reaches them from the menus: none of them
// reaches the standard error box, and the results window shows what it holds: no results
// when there were none, the last valid ones when there were.
#include "../results/EndToEndFixture.h"

#include "calc/InputChecks.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "optimisation/OptimisationServices.h"
#include "platform/Printer.h"
#include "results/SummedColumnDialogs.h"

#include "calc/CalculationRun.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <cctype>

// Checks what a user meets after a calculation that F9 refuses. A Refusal holds an edit that
// spoils a valid titration and the message it must give; a RefusedCase pairs it with a state
// beforehand. The parameterised test enters the titration, optionally calculates it, applies the
// refusal, presses F9 and then walks a list of window steps in order, each step finding the
// windows as the earlier ones left them. A second test follows one column definition through a
// refused run to the next good one. Both rely on the fixture to undo the replaced calculation
// steps, printer and file dialogs.
class RefusedRunTest;

namespace {

// Says whether a successful F9 run comes before the refused one. The steps choose what they expect
// by it: empty cells after Nothing, the earlier 21 points after ValidResults.
enum class Before { Nothing, ValidResults };

struct Refusal {
    const char* name;
    // Changes the valid titration so that F9 is refused; the message it shows.
    std::function<void(RefusedRunTest&)> make;
    // Compared with all message texts joined together, so a second message box fails the test as
    // surely as a wrong text.
    const char* message;
};

// Points into kRefusals instead of copying the entry, so the array has to outlive the registered
// tests.
struct RefusedCase {
    const Refusal* refusal;
    Before before;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.refusal->name << (c.before == Before::Nothing ? ", first" : ", after valid results");
}

} // namespace

// WithParamInterface is added beside the end-to-end fixture so that one class serves both TEST_P
// and TEST_F. GetParam() may be called only in the parameterised test.
class RefusedRunTest : public EndToEndTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setPrinter(&printer);
        platform::setFileDialogs(&dialogs);
        exportFolder = locationDir.path() + QStringLiteral("/export/");
        ASSERT_TRUE(QDir().mkpath(exportFolder));
    }
    // The order matters: the windows are unloaded and their deferred deletions carried out while
    // the printer and dialog objects are still in place, and only then are those taken away and
    // the base fixture torn down.
    void TearDown() override
    {
        // One refusal replaces a step in this shared object. Left in place, the replacement would
        // refuse the runs of later tests too.
        calculationSteps() = CalculationSteps{};
        for (const char* w : {"DefColsToPlot", "ResultChart", "SumOfSpeciesFi", "SumofSpeciesConc",
                              "PrintOptimsationResults", "OptResult"})
            unloadByName(w);
        // Qt holds back deleteLater() objects until control returns to the event loop, which a
        // test body does not do, so the deletions are forced here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both objects are members of this fixture; the platform layer would keep dangling
        // pointers once the test object is destroyed.
        platform::setPrinter(nullptr);
        platform::setFileDialogs(nullptr);
        ExportFolder.clear();
        ExportFileName.clear();
        EndToEndTest::TearDown();
    }
    // Turns a name into the type that unload<T>() needs at compile time. A name missing from the
    // chain is silently ignored, so a window added to the list in TearDown needs a branch here as
    // well.
    static void unloadByName(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("DefColsToPlot")) unload<DefColsToPlot>();
        else if (n == QLatin1String("ResultChart")) unload<ResultChart>();
        else if (n == QLatin1String("SumOfSpeciesFi")) unload<SumOfSpeciesFi>();
        else if (n == QLatin1String("SumofSpeciesConc")) unload<SumofSpeciesConc>();
        else if (n == QLatin1String("PrintOptimsationResults")) unload<PrintOptimsationResults>();
        else if (n == QLatin1String("OptResult")) unload<OptResult>();
    }

public:
    // Public, like the helpers below it, because the refusal lambdas are not members of the
    // fixture.
    Input_Data& inputWindow() { return *input; }

    // Runs a menu item as the user can: only while it is enabled.
    bool choose(const char* item)
    {
        QAction* a = main->item(QString::fromLatin1(item));
        // An item that does not exist is treated like a disabled one: the caller gets false and
        // can skip its step.
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        QApplication::processEvents();
        // Windows the item closed with deleteLater() are really gone before the next step looks
        // for them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    // The texts of the point cells of results columns 1-50.
    QStringList shownPoints(int points)
    {
        // Filled column by column, point 1 being on grid row 3. With 21 points, indexes 0-20 are
        // column 1 and index 21 is the first point of column 2. Two lists compare meaningfully
        // only when taken with the same number of points.
        QStringList t;
        UserCalcRes& w = win<UserCalcRes>();
        for (int c = 1; c <= MaxResCols; ++c)
            for (int p = 1; p <= points; ++p)
                t << w.UserGridRes->textMatrix(p + 2, c);
        return t;
    }

    platform::RecordingPrinter printer;
    platform::ScriptedFileDialogs dialogs;
    // Ends in a slash, so a file name can be appended directly.
    QString exportFolder;
};

namespace {

// 50 ml of 0.1 M acetic acid, 21 additions of 2.25 ml of 0.1 M NaOH.
constexpr int Points = 21;

// Used by index, both in the instantiation below and in the second test, which needs the solver
// call at index 4. Insert new entries at the end or adjust those indexes.
const Refusal kRefusals[] = {
    {"an input check",
     [](RefusedRunTest& t) { t.inputWindow().ConcMSFlex->setTextMatrix(1, 1, QString()); },
     "You have not entered the input for H+ correct"},
    // Fewer points than before, so that the solver input no longer matches the last output.
    {"an optimisation without variables",
     [](RefusedRunTest& t) {
         t.inputWindow().NoPoints->setText(QStringLiteral("11"));
         t.inputWindow().Optim_chk->setChecked(true);
     },
     "No Optimisation variable chosen!"},
    {"an optimisation without a data column",
     [](RefusedRunTest& t) {
         // More points than the 21 calculated before, where the previous refusal has fewer.
         t.inputWindow().NoPoints->setText(QStringLiteral("31"));
         t.inputWindow().Optim_chk->setChecked(true);
         // Gives the fit a variable; otherwise the run would stop earlier, at "No Optimisation
         // variable chosen!".
         t.inputWindow().Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Optimise logB"));
     },
     "No data column takes part in the fit. On the optimisation tab, choose what a data column measures and "
     "tick its Use."},
    // A species fewer than the results on show hold.
    {"an optimisation without variables after a species was emptied",
     [](RefusedRunTest& t) {
         // Name and log B go here and the three coefficients below, so that nothing of the species
         // on row 6 remains.
         for (int c = 1; c <= 2; ++c)
             t.inputWindow().Chem_MX_Grid->setTextMatrix(6, c, QString());
         for (int c = 0; c < 3; ++c)
             t.inputWindow().Chem_PQR_Grid->setTextMatrix(6, c, QString());
         t.inputWindow().Optim_chk->setChecked(true);
     },
     "No Optimisation variable chosen!"},
    // The solver input built, then the call refused before it is made.
    {"the solver call",
     [](RefusedRunTest&) {
         // The normal builder runs first, so the input is complete except for the two entries
         // overwritten afterwards. The replacement stays active until calculationSteps() is reset.
         calculationSteps().buildSolverInput = [](int16_t points) {
             Skapar_EQZ_rader(points);
             EQZ_Points(1, 1) = 999;
             EQZ_Points(1, 2) = 32767;
         };
     },
     "This problem is too large to calculate: its results would need more than 100 million values. Please "
     "reduce the number of points or species."},
};

} // namespace

TEST_P(RefusedRunTest, NoWindowThatShowsResultsReachesTheErrorBox)
{
    const RefusedCase& k = GetParam();
    typeAceticTitration(QStringLiteral("2.25"), QString::number(Points));
    QStringList lastValid;
    if (k.before == Before::ValidResults) {
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        define(1, 1, 2); // - log [H+]
        define(2, 5, 0); // [HAc] (mM)
        // Taken after the two columns are defined, so that the later comparison covers real
        // values; the check below makes sure column 1 is not empty, as two empty lists would also
        // match.
        lastValid = shownPoints(Points);
        ASSERT_FALSE(win<UserCalcRes>().UserGridRes->textMatrix(3, 1).isEmpty());
    }

    k.refusal->make(*this);
    // Drops anything shown while the edit was made, leaving only what F9 says.
    messages.texts.clear();
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_EQ(messages.texts.join(" | ").toStdString(), std::string(k.refusal->message));
    ASSERT_TRUE(endedTag.isEmpty()) << endedTag.toStdString();
    messages.texts.clear();

    struct WindowStep {
        const char* name;
        std::function<void()> run;
    };
    // The order is part of the test: column 3, defined in an early step, is cleared in a later
    // one, and the results window is closed near the end and opened again. The lambdas capture by
    // reference and run only inside this test.
    const WindowStep steps[] = {
        {"View > Calculation Results",
         [&] {
             if (!choose("Main_CalcResWin"))
                 return;
             ASSERT_TRUE(win<UserCalcRes>().isVisible());
             if (k.before == Before::ValidResults)
                 EXPECT_EQ(shownPoints(Points), lastValid);
             else
                 EXPECT_EQ(shownPoints(Points).join(QString()), QString()) << "results nobody calculated";
         }},
        {"a column defined in the results window",
         [&] {
             if (!isLoaded<UserCalcRes>() || !win<UserCalcRes>().isVisible())
                 return;
             define(3, 2, 0); // [Ac-] (mM)
             const QString first = win<UserCalcRes>().UserGridRes->textMatrix(3, 3);
             if (k.before == Before::Nothing)
                 EXPECT_EQ(first, QString()) << "a value nobody calculated";
             else
                 EXPECT_FALSE(first.isEmpty());
         }},
        // What the optimisation tab and the optimisation results window hold.
        {"the Optim.data and DX columns",
         [&] {
             if (!isLoaded<UserCalcRes>() || !win<UserCalcRes>().isVisible())
                 return;
             UserCalcRes& w = win<UserCalcRes>();
             define(4, 1, 24);
             // Index 1 is the second entry, so the list must hold at least two. The click handler
             // is called explicitly after the index is set.
             if (w.ComboOptData->isEnabled() && w.ComboOptData->count() > 1) {
                 w.ComboOptData->setCurrentIndex(1);
                 w.ComboOptData_Click();
             }
             define(5, 1, 19);
             if (w.ComboDX->isEnabled() && w.ComboDX->count() > 1) {
                 w.ComboDX->setCurrentIndex(1);
                 w.ComboDX_Click();
             }
         }},
        {"the component Fi columns",
         [&] {
             if (isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) {
                 win<UserCalcRes>().goToColumn(10);
                 win<UserCalcRes>().SpecVal->setCurrentIndex(1);
                 win<UserCalcRes>().SpecVal_Click();
             }
             for (const char* item : {"FiAllSpec", "FiAllSpecS", "ConcAllSpec", "logConcAllSpec", "ActAllSpec"})
                 choose(item);
         }},
        {"Sum of Species Concentration",
         [&] {
             if (!choose("ConcSumSpec"))
                 return;
             SumofSpeciesConc& d = win<SumofSpeciesConc>();
             d.pickSpecies(4);
             d.pickSpecies(5);
             d.cmdSConcOK->click();
         }},
        {"Calculate Fi for Selected Summarized Species",
         [&] {
             if (!choose("FiSumSpec"))
                 return;
             SumOfSpeciesFi& d = win<SumOfSpeciesFi>();
             d.pickSpecies(5);
             d.cmdSFiOK->click();
         }},
        {"the results grid's Copy and Clear Column",
         [&] {
             if (!isLoaded<UserCalcRes>())
                 return;
             choose("menuCalcRes_Copy");
             // Stands in for the mouse click that would mark the column; 3 is the one defined
             // above.
             ResColClicked = 3;
             choose("menuCalcRes_ClearColumn");
         }},
        {"Plot Calculation Data",
         [&] {
             if (!choose("Main_PlotCalcData"))
                 return;
             DefColsToPlot& plot = win<DefColsToPlot>();
             for (int i = 0; i < plot.ListY_All->count(); ++i) {
                 plot.ListY_All->setCurrentRow(i);
                 plot.ListY_All_Click();
             }
             plot.PlotOK->click();
             QApplication::processEvents();
         }},
        {"View > Chart", [&] { choose("Main_Chart1Win"); }},
        {"Predominance Diagram", [&] { choose("Main_DominanseDiag"); }},
        {"Export Result",
         [&] {
             // Queued before the menu item runs, because the dialog asks for its answer during the
             // trigger. If the item is disabled the answer is removed, so that no later dialog
             // picks it up.
             dialogs.answers.enqueue(exportFolder + QStringLiteral("refused"));
             if (!choose("exportRes")) {
                 dialogs.answers.clear();
                 return;
             }
             QFile file(exportFolder + QStringLiteral("refused.txt"));
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             // Two heading lines, then one line per point of the results on show.
             const int lines = int(file.readAll().count("\r\n"));
             // 2 + 21 = 23 lines after valid results, 2 without.
             EXPECT_EQ(lines, 2 + (k.before == Before::ValidResults ? Points : 0));
         }},
        {"Print Result", [&] { choose("PrintRes"); }},
        {"Print User Chart", [&] { choose("PrintChart1"); }},
        {"Print Optimisation Results",
         [&] {
             if (!choose("PrintOptRes"))
                 return;
             win<PrintOptimsationResults>().PrintOptOK->click();
             QApplication::processEvents();
         }},
        {"Clear Column Contents", [&] { choose("Main_ClearColCont"); }},
        {"Close Calculation Results", [&] { choose("CloseUserCalcRes"); }},
        {"View > Calculation Results again", [&] { choose("Main_CalcResWin"); }},
    };
    for (const WindowStep& step : steps) {
        SCOPED_TRACE(step.name);
        // An ASSERT inside a lambda leaves only that lambda; this wrapper is what stops the whole
        // test.
        ASSERT_NO_FATAL_FAILURE(step.run());
        ASSERT_TRUE(endedTag.isEmpty()) << "the standard error box after " << step.name << ": "
                                        << endedTag.toStdString();
    }
    // Whatever was refused, nothing was calculated: no window said it had a problem with it.
    EXPECT_FALSE(messages.texts.contains(calculationProblemMessage()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryRefusal, RefusedRunTest,
    ::testing::Values(RefusedCase{&kRefusals[0], Before::Nothing}, RefusedCase{&kRefusals[0], Before::ValidResults},
                      RefusedCase{&kRefusals[1], Before::Nothing}, RefusedCase{&kRefusals[1], Before::ValidResults},
                      RefusedCase{&kRefusals[2], Before::Nothing}, RefusedCase{&kRefusals[2], Before::ValidResults},
                      RefusedCase{&kRefusals[3], Before::Nothing}, RefusedCase{&kRefusals[3], Before::ValidResults},
                      RefusedCase{&kRefusals[4], Before::Nothing}, RefusedCase{&kRefusals[4], Before::ValidResults}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
        std::string name = info.param.refusal->name;
        // GoogleTest allows only letters, digits and underscores in these names, and they must be
        // unique: "the solver call" becomes the_solver_call_first or
        // the_solver_call_afterValidResults. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name + (info.param.before == Before::Nothing ? "_first" : "_afterValidResults");
    });

// The columns the user defined outlive a refused run and a results window that showed no results
// meanwhile: the next calculation of the same matrix shows them again.
TEST_F(RefusedRunTest, TheColumnDefinitionsComeBackWithTheNextResults)
{
    typeAceticTitration(QStringLiteral("2.25"), QString::number(Points));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    define(1, 1, 2); // - log [H+]
    const QString heading = win<UserCalcRes>().UserGridRes->textMatrix(2, 1);
    // An empty heading would make the comparison at the end meaningless.
    ASSERT_FALSE(heading.isEmpty());
    ASSERT_TRUE(choose("CloseUserCalcRes"));

    // Eleven points, refused by the solver call.
    input->NoPoints->setText(QStringLiteral("11"));
    kRefusals[4].make(*this);
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_EQ(messages.texts, QStringList{QString::fromLatin1(kRefusals[4].message)});
    ASSERT_TRUE(choose("Main_CalcResWin"));
    EXPECT_EQ(win<UserCalcRes>().UserGridRes->textMatrix(3, 1), QString()) << "no results of 11 points exist";

    messages.texts.clear();
    // Puts the normal builder back, without which this F9 would be refused again. The 11 points
    // typed above stay.
    calculationSteps() = CalculationSteps{};
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(win<UserCalcRes>().UserGridRes->textMatrix(2, 1), heading);
    // Eleven points fill rows 3 to 13. Row 13 must hold a value and row 14 must be empty, which
    // shows that nothing is left of the first run's 21 points.
    EXPECT_FALSE(win<UserCalcRes>().UserGridRes->textMatrix(13, 1).isEmpty());
    EXPECT_EQ(win<UserCalcRes>().UserGridRes->textMatrix(14, 1), QString());
}
