// "Print Optimisation": the fit's model-parameter table, residual table and residual chart,
// each ticked item printed as a job of its own from the tables as the fit's output writes
// them, the window hidden afterwards with its ticks kept, and a chart that cannot print.
#include "../shell/ShellFixture.h"

#include "core/Windows.h"
#include "files/FilesServices.h"
#include "files/PrintGrids.h"
#include "optimisation/OptOutput.h"
#include "optimisation/OptResult.h"
#include "platform/FlexGrid.h"
#include "platform/Printer.h"
#include "Keyboard.h"
#include "PdfPaint.h"
#include "PrintedTexts.h"
#include "SystemPrinter.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

QString text(const TextTable& t, int r, int c) { return QString::fromStdString(t.at(r, c)); }

printgrid::ScreenGridSource sourceOf(const TextTable& table, int width)
{
    printgrid::ScreenGridSource s;
    s.rows = table.rows();
    s.cols = table.cols();
    s.text = [&table](int r, int c) { return r < table.rows() && c < table.cols() ? text(table, r, c) : QString(); };
    s.widthTwips = [width](int) { return width; };
    return s;
}

} // namespace

class PrintOptimisationTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
        platform::setPrinter(&printer);
        // The model table: the summary, the headings and two fitted constants.
        model.resize(12, 6);
        model.at(0, 1) = "Successful";
        model.at(0, 2) = "SSR total:";
        model.at(0, 3) = "1.234E-04";
        model.at(1, 1) = "Variable";
        model.at(1, 2) = "Start value";
        model.at(1, 3) = "Optimised value";
        model.at(1, 4) = "Standard deviation";
        model.at(2, 1) = "log B HAc";
        model.at(2, 3) = "4.757";
        model.at(3, 1) = "log B OH-";
        // The residual table of a fit over three points.
        residuals.resize(3 + 5, 16);
        residuals.at(0, 0) = "Column:";
        for (int j = 1; j <= 15; ++j)
            residuals.at(0, j) = "Column " + std::to_string(j);
        residuals.at(1, 0) = "SSR (weight):";
        residuals.at(4, 0) = "DX:";
        residuals.at(7, 1) = "-2.000E-03";
        OptimisationPrintSources s;
        s.modelGrid = [this] { return sourceOf(model, 1200); };
        s.residualGrid = [this] { return sourceOf(residuals, 900); };
        s.printChart = [this](platform::Printer& target, QString* failure) {
            ++chartPrints;
            if (!target.beginDocumentAsBefore(QStringLiteral("DX chart"))) {
                *failure = target.failure();
                return false;
            }
            target.drawText(QPointF(0, 0), QStringLiteral("chart"));
            if (target.endDocument())
                return true;
            *failure = target.failure();
            return false;
        };
        setOptimisationPrintSources(s);
    }
    void TearDown() override
    {
        setOptimisationPrintSources({});
        platform::setPrinter(nullptr);
        unload<PrintOptimsationResults>();
        ShellTest::TearDown();
    }

    PrintOptimsationResults& window()
    {
        PrintOptimsationResults& w = win<PrintOptimsationResults>();
        w.show();
        return w;
    }
    // The results window with both tables and a residual bar for each of three points.
    void loadFitWithThreeBars()
    {
        OptResult& result = win<OptResult>();
        result.setModelTable(model);
        result.setResidualTable(residuals);
        NoOfPoints = 3;
        DXTable dx;
        dx.clear(3);
        const double bars[] = {-2.0e-3, 1.0e-3, 0.5e-3};
        for (int p = 1; p <= 3; ++p)
            dx.at(1, p) = {DXKind::Number, bars[p - 1]};
        result.PlotAllDX(dx);
    }
    QStringList texts(int document) const
    {
        QStringList all;
        for (int page = 0; page < printer.pageCounts.value(document); ++page)
            all += printer.texts(document, page);
        return all;
    }

    platform::RecordingPrinter printer;
    TextTable model, residuals;
    int chartPrints = 0;
};

TEST_F(PrintOptimisationTest, AllTickedPrintsThreeJobsInOrderAndHidesTheWindow)
{
    PrintOptimsationResults& w = window();
    EXPECT_EQ(w.windowTitle(), "Print Optimisation");
    ASSERT_EQ(w.findChild<QCheckBox*>(QStringLiteral("Check_0"))->text(), "Model parameter");
    EXPECT_EQ(w.Check[1]->text(), "DX values");
    EXPECT_EQ(w.Check[2]->text(), "DX graph");
    for (QCheckBox* box : w.Check)
        EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(w.PrintOptOK->isDefault());

    w.PrintOptOK->click();
    EXPECT_EQ(printer.documents, (QStringList{"Optimisation Model Parameters", "Optimisation DX Values", "DX chart"}));
    EXPECT_EQ(printer.dialogsShown, (QList<bool>{false, false, false}));
    EXPECT_EQ(printer.finished, 3);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_FALSE(w.isVisible());

    // The summary heads the model table, whose first printed row holds the headings.
    const QStringList modelTexts = texts(0);
    for (const char* t : {"Successful", "SSR total:", "1.234E-04", "Variable", "Standard deviation", "log B HAc", "4.757"})
        EXPECT_TRUE(printedWholeOrMarkedCut(modelTexts, QString::fromLatin1(t))) << t;
    const QStringList dx = texts(1);
    for (const char* t : {"Column:", "Column 15", "SSR (weight):", "DX:", "-2.000E-03"})
        EXPECT_TRUE(printedWholeOrMarkedCut(dx, QString::fromLatin1(t))) << t;
}

// "Print" is the window's default button: Enter from a tick box prints.
TEST_F(PrintOptimisationTest, EnterFromATickBoxPrints)
{
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    PrintOptimsationResults& w = win<PrintOptimsationResults>();
    w.showAndFocus();
    ASSERT_GT(tabTo(w.Check[1]), 0);
    ASSERT_TRUE(pressKey(Qt::Key_Return));
    EXPECT_EQ(printer.finished, 3);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PrintOptimisationTest, OnlyTheTickedItemsPrintAndTheTicksStay)
{
    PrintOptimsationResults& w = window();
    w.Check[0]->setChecked(false);
    w.Check[1]->setChecked(false);
    w.PrintOptOK->click();
    EXPECT_EQ(printer.documents, QStringList{"DX chart"});

    window();
    EXPECT_FALSE(w.Check[0]->isChecked());
    EXPECT_FALSE(w.Check[1]->isChecked());
    EXPECT_TRUE(w.Check[2]->isChecked());
    w.Check[2]->setChecked(false);
    w.PrintOptOK->click();
    EXPECT_EQ(printer.documents.size(), 1) << "nothing ticked: nothing printed";
    EXPECT_FALSE(w.isVisible());

    // The close box discards the window: the next showing starts with every box ticked.
    window();
    ASSERT_NE(w.frame(), nullptr);
    w.frame()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(isLoaded<PrintOptimsationResults>());
    for (QCheckBox* box : window().Check)
        EXPECT_TRUE(box->isChecked());
}

TEST_F(PrintOptimisationTest, AChartThatCannotPrintSaysWhyAndTheWindowStaysUsable)
{
    printer.refusesJobs = true;
    PrintOptimsationResults& w = window();
    w.Check[0]->setChecked(false);
    w.Check[1]->setChecked(false);
    w.PrintOptOK->click();
    EXPECT_EQ(messages.texts, QStringList{"\"DX graph\" was not printed: the printer did not accept the job."});
    EXPECT_EQ(programEnds(), 0);
    EXPECT_TRUE(endedTag.isEmpty());

    printer.refusesJobs = false;
    window().PrintOptOK->click();
    EXPECT_EQ(chartPrints, 2);
    EXPECT_EQ(printer.finished, 1);
}

TEST_F(PrintOptimisationTest, RenderForInspection)
{
    const QString path = qEnvironmentVariable("TERVIX_PRINT_PNG");
    if (path.isEmpty())
        GTEST_SKIP() << "set TERVIX_PRINT_PNG to save a picture of the window";
    EXPECT_TRUE(window().grab().save(path));
}

TEST_F(PrintOptimisationTest, TheResultsWindowPrintsWhatItShowsAndNothingOnceUnloaded)
{
    OptResult& result = win<OptResult>(); // installs its own grids and chart over the stand-ins
    result.setModelTable(model);
    result.setResidualTable(residuals);
    window().PrintOptOK->click();
    ASSERT_EQ(printer.documents.size(), 3);
    EXPECT_TRUE(texts(0).contains(QStringLiteral("log B HAc")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("-2.000E-03")));
    EXPECT_EQ(chartPrints, 0); // the window's own chart printed, not the stand-in
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    // After New or Open the window is gone, and with it anything to print.
    unload<OptResult>();
    window().PrintOptOK->click();
    EXPECT_EQ(printer.documents.size(), 3);
}

// Both tables print every text whole where the page has room, however narrow the screen's
// column: a column's screen width is the least it takes.
TEST_F(PrintOptimisationTest, EveryTextOfBothTablesPrintsWholeWhereThePageHasRoom)
{
    OptResult& result = win<OptResult>();
    model.at(2, 1) = "log B: Cu+2_copper(II)_ion_hydroxo_carbonato_complex";
    model.at(2, 2) = "-12.345678901";
    residuals.at(2, 0) = "% of SSR total:";
    residuals.at(7, 14) = "-1.2345678901234E-05";
    result.setModelTable(model);
    result.setResidualTable(residuals);
    result.OptResultMSFlex->setColWidth(14, 600); // a column the user narrowed on screen
    window().Check[2]->setChecked(false);
    window().PrintOptOK->click();
    ASSERT_EQ(printer.documents.size(), 2);
    for (const char* t : {"log B: Cu+2_copper(II)_ion_hydroxo_carbonato_complex", "-12.345678901"})
        EXPECT_TRUE(texts(0).contains(QString::fromLatin1(t))) << t;
    for (const char* t : {"% of SSR total:", "-1.2345678901234E-05", "Column 14"})
        EXPECT_TRUE(texts(1).contains(QString::fromLatin1(t))) << t;
    for (int d = 0; d < 2; ++d)
        EXPECT_EQ(cutTexts(printer, d), QStringList()) << printer.documents[d].toStdString();
}

// Printed to PDF files through the system printer's own path, the dialog answered as a user
// would: each ticked item a file of its own named after it, and no later print replaces one
// unasked. Set
// TERVIX_PRINT_PDF_DIR to keep the three printouts to look at.
TEST_F(PrintOptimisationTest, ToPdfFilesEachItemGetsAFileOfItsOwnAndNoLaterPrintReplacesOne)
{
    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    auto& dialogs = system.dialogs;
    loadFitWithThreeBars();

    dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("fit.pdf")));
    PrintOptimsationResults& w = window();
    w.PrintOptOK->click();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    // The first job asks; each later one asks again, proposing its own name.
    const QStringList names = {"fit.pdf", "Optimisation DX Values.pdf", "Optimisation DX Graph.pdf"};
    EXPECT_EQ(dialogs.proposedFiles, (QStringList{QString(), system.file("Optimisation DX Values.pdf"),
                                                  system.file("Optimisation DX Graph.pdf")}));
    QStringList files = system.files();
    files.sort();
    EXPECT_EQ(files, (QStringList{"Optimisation DX Graph.pdf", "Optimisation DX Values.pdf", "fit.pdf"}));
    const QByteArray modelPdf = system.bytes(system.file("fit.pdf"));
    const QByteArray dxPdf = system.bytes(system.file("Optimisation DX Values.pdf"));
    const QByteArray chartPdf = system.bytes(system.file("Optimisation DX Graph.pdf"));
    for (const QByteArray* pdf : {&modelPdf, &dxPdf, &chartPdf})
        EXPECT_TRUE(pdf->startsWith("%PDF"));
    // The two tables are text; the chart is its picture.
    EXPECT_NE(modelPdf, dxPdf);
    EXPECT_FALSE(modelPdf.contains("/Subtype /Image"));
    EXPECT_FALSE(dxPdf.contains("/Subtype /Image"));
    EXPECT_TRUE(chartPdf.contains("/Subtype /Image"));
    const QString keep = qEnvironmentVariable("TERVIX_PRINT_PDF_DIR");
    if (!keep.isEmpty())
        for (const QString& name : names)
            QFile::copy(system.folder.filePath(name), QDir(keep).filePath(QStringLiteral("optimisation-") + name));

    // Only "Model parameter" ticked afterwards: the dialog shows again, numbered from the name
    // the user gave that table, and the chart's file stays.
    window();
    w.Check[1]->setChecked(false);
    w.Check[2]->setChecked(false);
    w.PrintOptOK->click();
    EXPECT_EQ(dialogs.proposedFiles.size(), 4);
    EXPECT_EQ(dialogs.proposedFiles.last(), system.file("fit-2.pdf"));
    EXPECT_EQ(system.bytes(system.file("Optimisation DX Graph.pdf")), chartPdf);
    EXPECT_TRUE(system.bytes(system.file("fit-2.pdf")).startsWith("%PDF"));

    // A cancelled dialog prints nothing and says nothing.
    dialogs.answers.enqueue(platform::ScriptedPrintDialogs::cancel());
    window().PrintOptOK->click();
    EXPECT_EQ(dialogs.proposedFiles.size(), 5);
    EXPECT_EQ(system.files().size(), 4);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_FALSE(w.isVisible());
}

// A Grayscale choice in the first print dialog reaches every file of the printout, the
// chart's picture included; in colour the picture keeps its colours.
TEST_F(PrintOptimisationTest, AGrayscaleChoiceReachesEveryPdfFileAndTheChartsPicture)
{
    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    loadFitWithThreeBars();
    const QStringList names = {"fit.pdf", "Optimisation DX Values.pdf", "Optimisation DX Graph.pdf"};
    for (const bool grayscale : {false, true}) {
        SCOPED_TRACE(grayscale ? "grayscale" : "colour");
        for (const QString& name : names)
            QFile::remove(system.folder.filePath(name));
        system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("fit.pdf"), grayscale));
        window().PrintOptOK->click();
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        for (const QString& name : names.mid(0, 2)) { // the tables, with their shaded label columns
            const PdfPaint paint = pdfPaint(SystemPrinterToFiles::bytes(system.folder.filePath(name)));
            const bool allGrey =
                std::all_of(paint.colours.begin(), paint.colours.end(), [](const auto& c) { return isGrey(c); });
            const bool shaded = std::any_of(paint.colours.begin(), paint.colours.end(), [](const auto& c) { return !isGrey(c); });
            EXPECT_EQ(allGrey, grayscale) << name.toStdString();
            EXPECT_EQ(shaded, !grayscale) << name.toStdString();
        }
        const PdfPaint chart = pdfPaint(SystemPrinterToFiles::bytes(system.file("Optimisation DX Graph.pdf")));
        ASSERT_EQ(chart.pictures.size(), 1);
        ASSERT_FALSE(chart.pictures[0].isNull());
        if (grayscale)
            EXPECT_EQ(colouredPixels(chart.pictures[0]), 0);
        else
            EXPECT_GT(colouredPixels(chart.pictures[0]), 0);
    }
}

// With every item ticked, a table that is not printed ends the printout: a printer that
// refuses the job is told once, and a cancelled dialog asks nothing more.
TEST_F(PrintOptimisationTest, AnItemNotPrintedEndsThePrintoutAndIsToldOnce)
{
    printer.refusesJobs = true;
    window().PrintOptOK->click();
    EXPECT_EQ(messages.texts,
              QStringList{"\"Optimisation Model Parameters\" was not printed: the printer did not accept the job."});
    EXPECT_EQ(printer.documents, QStringList{"Optimisation Model Parameters"});
    EXPECT_EQ(chartPrints, 0);

    messages.texts.clear();
    SystemPrinterToFiles system;
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::cancel());
    window().PrintOptOK->click();
    EXPECT_EQ(system.dialogs.titles, QStringList{"Optimisation Model Parameters"});
    EXPECT_EQ(chartPrints, 0);
    EXPECT_TRUE(system.files().isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
}
