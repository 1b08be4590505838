// Printouts to PDF files one after another, through the menus and windows a chemist prints
// from after a fit: each print dialog proposes a file named after what it prints, in the
// folder of the last printout, never after the printout before it. Set TERVIX_PRINT_PDF_DIR
// to keep the printouts to look at.
#include "../optimisation/OptimisationRunFixture.h"

#include "charts/ChartEditor.h"
#include "charts/ChartsServices.h"
#include "files/FilesServices.h"
#include "platform/Printer.h"
#include "ScriptedSystemWrite.h"
#include "SystemPrinter.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QPushButton>

#include <functional>

class PrintFileNamesTest : public OptimisationRunTest {
protected:
    void TearDown() override
    {
        for (void (*u)() : {&unload<ModifyChart>, &unload<DefColsToPlot>, &unload<ResultChart>,
                            &unload<PrintOptimsationResults>})
            u();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forgetProblemFileNames();
        OptimisationRunTest::TearDown();
    }

    void trigger(const char* item)
    {
        QAction* a = main->item(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Print Optimisation" with its three boxes ticked, as it opens.
    void printOptimisation()
    {
        ASSERT_NO_FATAL_FAILURE(trigger("PrintOptRes"));
        win<PrintOptimsationResults>().PrintOptOK->click();
    }

    // The user chart of the two result columns, printed from the chart editor's print tab;
    // given a title, the user types it on the editor's title tab and applies it first.
    void printUserChart(const QString& title = {})
    {
        ASSERT_NO_FATAL_FAILURE(trigger("Main_PlotCalcData"));
        win<DefColsToPlot>().PlotOK->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NO_FATAL_FAILURE(trigger("PrintChart1"));
        ModifyChart& editor = win<ModifyChart>();
        if (!title.isEmpty()) {
            editor.SSTabChart->setCurrentIndex(1);
            editor.ChartTitle->setFocus();
            editor.ChartTitle->selectAll();
            for (QChar ch : title)
                key(editor.ChartTitle, 0, QString(ch));
            editor.cmdTitleApp->click();
            editor.SSTabChart->setCurrentIndex(0);
        }
        editor.cmdPrint->click();
    }
    // "Print Optimisation" with only the residual chart ticked.
    void printResidualChart()
    {
        ASSERT_NO_FATAL_FAILURE(trigger("PrintOptRes"));
        PrintOptimsationResults& w = win<PrintOptimsationResults>();
        w.Check[0]->setChecked(false);
        w.Check[1]->setChecked(false);
        w.PrintOptOK->click();
        w.Check[0]->setChecked(true);
        w.Check[1]->setChecked(true);
    }

    // The acetic titration fitted, with two result columns defined.
    void fitAndDefineColumns()
    {
        typeFit(QStringLiteral("5.06"), 0.0);
        ASSERT_NO_FATAL_FAILURE(pressF9());
        ASSERT_TRUE(isLoaded<OptResult>());
        define(1, 1, 2); // log [H+]
        define(2, 2, 0); // [Ac-] (mM)
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    }
};

TEST_F(PrintFileNamesTest, EachPrintoutToAFileProposesTheNameOfWhatItPrints)
{
    typeFit(QStringLiteral("5.06"), 0.0);
    QTemporaryDir problems;
    ASSERT_TRUE(problems.isValid());
    dialogs.answers.enqueue(problems.filePath(QStringLiteral("acetic titration.cti")));
    ASSERT_NO_FATAL_FAILURE(trigger("Main_SaveAs_Calculation_cti"));
    ASSERT_NO_FATAL_FAILURE(fitAndDefineColumns());

    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    auto& dialogs = system.dialogs;
    // The first dialog proposes no file of ours; the user prints to one named as the matrix.
    dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("Chemical Matrix.pdf")));
    ASSERT_NO_FATAL_FAILURE(trigger("PrintChemMx"));
    ASSERT_NO_FATAL_FAILURE(trigger("PrintInput"));
    ASSERT_NO_FATAL_FAILURE(printOptimisation());
    ASSERT_NO_FATAL_FAILURE(printUserChart());
    ASSERT_NO_FATAL_FAILURE(trigger("PrintRes"));
    // The matrix once more: its own name, numbered past the first.
    ASSERT_NO_FATAL_FAILURE(trigger("PrintChemMx"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    const QStringList printed = {"Chemical Matrix",
                                 "Input Data",
                                 "Optimisation Model Parameters",
                                 "Optimisation DX Values",
                                 "Optimisation DX Graph",
                                 "acetic titration",
                                 "Calculation Results",
                                 "Chemical Matrix"};
    EXPECT_EQ(dialogs.titles, printed);
    QStringList proposed = {QString()};
    for (const char* name : {"Input Data.pdf", "Optimisation Model Parameters.pdf", "Optimisation DX Values.pdf",
                             "Optimisation DX Graph.pdf", "acetic titration.pdf", "Calculation Results.pdf",
                             "Chemical Matrix-2.pdf"})
        proposed << system.file(name);
    EXPECT_EQ(dialogs.proposedFiles, proposed);
    const QStringList files = system.files();
    for (const QString& file : proposed.mid(1))
        EXPECT_TRUE(files.contains(QFileInfo(file).fileName())) << file.toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(system.bytes(system.folder.filePath(file)).startsWith("%PDF")) << file.toStdString();

    // A name the user gives a printout is its own: the next printout of the same thing is
    // numbered from it, and other printouts keep their names.
    dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("buffer input.pdf")));
    ASSERT_NO_FATAL_FAILURE(trigger("PrintInput"));
    ASSERT_NO_FATAL_FAILURE(trigger("PrintInput"));
    ASSERT_NO_FATAL_FAILURE(trigger("PrintRes"));
    EXPECT_EQ(dialogs.proposedFiles.mid(proposed.size()),
              (QStringList{system.file("Input Data-2.pdf"), system.file("buffer input-2.pdf"),
                           system.file("Calculation Results-2.pdf")}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    const QString keep = qEnvironmentVariable("TERVIX_PRINT_PDF_DIR");
    if (!keep.isEmpty())
        for (const QString& file : system.files())
            QFile::copy(system.folder.filePath(file), QDir(keep).filePath(file));
}

// A name the user gives a printout in the print dialog belongs to that document of that
// problem: the next printout of the same document is numbered from it, every other document
// proposes its own, and after Open or New every printout proposes its own title again, made
// unused as ever, in the folder last printed to (a titration's results printed to "runA
// results.pdf", leak_acetate opened and calculated: its results were proposed as "runA
// results-2.pdf"). The user chart is one document whatever its title: retitled "Calculation
// Results" it keeps the name given to it and takes none of the results'.
TEST_F(PrintFileNamesTest, ANameGivenToAPrintoutIsProposedAgainOnlyForThatDocumentOfThatProblem)
{
    // An acetate titration kept to open later, then a new problem: the titration fitted.
    QTemporaryDir problems;
    ASSERT_TRUE(problems.isValid());
    const QString leak = problems.filePath(QStringLiteral("leak_acetate.cti"));
    typeAceticTitration(QStringLiteral("1"), QStringLiteral("10"));
    dialogs.answers.enqueue(leak);
    ASSERT_NO_FATAL_FAILURE(trigger("Main_SaveAs_Calculation_cti"));
    ASSERT_NO_FATAL_FAILURE(trigger("Main_New_ChemMx"));
    typeFit(QStringLiteral("5.06"), 0.0);
    dialogs.answers.enqueue(problems.filePath(QStringLiteral("runA.cti")));
    ASSERT_NO_FATAL_FAILURE(trigger("Main_SaveAs_Calculation_cti"));
    ASSERT_NO_FATAL_FAILURE(fitAndDefineColumns());

    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    {
        QFile older(system.file("Calculation Results.pdf")); // a printout from before
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("%PDF-1.4 an older printout");
    }
    using D = platform::ScriptedPrintDialogs;
    // Prints the matrix, the input data, the results and the user chart, then, after a fit,
    // "Print Optimisation"'s model parameters, DX values and DX graph, answering each dialog in
    // turn with a file name of the user's own or as proposed; gives the files proposed.
    const auto printAll = [&](const QStringList& given, bool fitted, const QString& chartTitle = {}) {
        const qsizetype before = system.dialogs.proposedFiles.size();
        for (int d = 0; d < (fitted ? 7 : 4); ++d)
            system.dialogs.answers.enqueue(given.isEmpty() ? D::asProposed()
                                                           : D::toFile(system.folder.filePath(given[d])));
        trigger("PrintChemMx");
        trigger("PrintInput");
        trigger("PrintRes");
        printUserChart(chartTitle);
        if (fitted)
            printOptimisation();
        // A file in the folder last printed to by its name alone, any other by its path.
        QStringList proposed;
        for (const QString& file : system.dialogs.proposedFiles.mid(before))
            proposed << (QFileInfo(file).absolutePath() == QDir(system.folder.path()).absolutePath()
                             ? QFileInfo(file).fileName()
                             : file);
        return proposed;
    };
    const QStringList runA = {"runA matrix.pdf", "runA input.pdf", "runA results.pdf", "runA chart.pdf",
                              "runA model.pdf",  "runA dx.pdf",    "runA graph.pdf"};

    // Each document's own title, then the names given, each numbered.
    EXPECT_EQ(printAll(runA, true).mid(1),
              (QStringList{"Input Data.pdf", "Calculation Results-2.pdf", "runA.pdf",
                           "Optimisation Model Parameters.pdf", "Optimisation DX Values.pdf",
                           "Optimisation DX Graph.pdf"}))
        << "the first dialog proposes no file; the chart is titled by the problem";
    EXPECT_EQ(printAll({}, true, QStringLiteral("Calculation Results")),
              (QStringList{"runA matrix-2.pdf", "runA input-2.pdf", "runA results-2.pdf", "runA chart-2.pdf",
                           "runA model-2.pdf", "runA dx-2.pdf", "runA graph-2.pdf"}))
        << "the same problem: each document numbered from the name given to it";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    // An Open that fails leaves the problem, and the names given to its printouts, as they were.
    const QString notAProblem = problems.filePath(QStringLiteral("notes.cti"));
    {
        QFile notes(notAProblem);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("a note, no problem\r\n");
    }
    dialogs.answers.enqueue(notAProblem);
    ASSERT_NO_FATAL_FAILURE(trigger("Main_Open_Calculation_cti"));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("notes.cti is not a problem file")))
        << messages.texts[0].toStdString();
    messages.texts.clear();
    system.dialogs.answers.enqueue(D::asProposed());
    ASSERT_NO_FATAL_FAILURE(trigger("PrintRes"));
    EXPECT_EQ(system.dialogs.proposedFiles.last(), system.file("runA results-3.pdf"));

    // Another problem opened and calculated: every printout its own title.
    dialogs.answers.enqueue(leak);
    ASSERT_NO_FATAL_FAILURE(trigger("Main_Open_Calculation_cti"));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    define(1, 1, 2);
    define(2, 2, 0);
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(printAll({"leak matrix.pdf", "leak input.pdf", "leak results.pdf", "leak chart.pdf"}, false),
              (QStringList{"Chemical Matrix.pdf", "Input Data.pdf", "Calculation Results-2.pdf", "leak_acetate.pdf"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    // A new problem, fitted: every printout its own title again, none of the opened problem's.
    ASSERT_NO_FATAL_FAILURE(trigger("Main_New_ChemMx"));
    ASSERT_NO_FATAL_FAILURE(fitAndDefineColumns());
    EXPECT_EQ(printAll({}, true),
              (QStringList{"Chemical Matrix.pdf", "Input Data.pdf", "Calculation Results-2.pdf", "User Chart.pdf",
                           "Optimisation Model Parameters.pdf", "Optimisation DX Values.pdf",
                           "Optimisation DX Graph.pdf"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(system.dialogs.titles.size(), 7 + 7 + 1 + 4 + 7);
}

// Every kind of printout, sent to replace an older PDF on a disk that fills up part of the way
// through: it says why once, as a save does, leaves the older PDF whole and no cut-off or
// temporary file, and asks nothing more of that command.
TEST_F(PrintFileNamesTest, APrintoutToAFullDiskSaysWhyOnceAndKeepsTheFileItWasToReplace)
{
    ASSERT_NO_FATAL_FAILURE(fitAndDefineColumns());
    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    const struct {
        const char* what;
        std::function<void()> print;
    } kinds[] = {
        {"matrix", [this] { trigger("PrintChemMx"); }},
        {"input data", [this] { trigger("PrintInput"); }},
        {"results", [this] { trigger("PrintRes"); }},
        {"optimisation tables and chart", [this] { printOptimisation(); }},
        {"residual chart alone", [this] { printResidualChart(); }},
        {"user chart", [this] { printUserChart(); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString file = system.file("older.pdf");
        {
            QFile older(file);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("%PDF-1.4 an older printout");
        }
        messages.texts.clear();
        const qsizetype dialogsBefore = system.dialogs.titles.size();
        system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(file));
        {
            const ScriptedSystemWrite disk(ScriptedSystemWrite::diskFillsUp());
            ASSERT_NO_FATAL_FAILURE(kind.print());
        }
        EXPECT_EQ(messages.texts, QStringList{file + " could not be written: there is not enough space on the disk."});
        EXPECT_EQ(system.dialogs.titles.size(), dialogsBefore + 1) << "the command stops after the failure";
        EXPECT_EQ(system.bytes(file), QByteArray("%PDF-1.4 an older printout"));
        EXPECT_EQ(QDir(system.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"older.pdf"});
        system.dialogs.answers.clear();
    }
    EXPECT_EQ(programEnds(), 0);
}
