// File > Print after a calculation, after New and after Open: the matrix, the input data
// and the results printed through the printer seam, a cancelled dialog and a failing
// printer. Set TERVIX_PRINT_PDF_DIR to keep each printout as a PDF file to look at.
#include "../results/EndToEndFixture.h"

#include "files/FilesServices.h"
#include "platform/Printer.h"
#include "FullFileSystem.h"
#include "PdfPaint.h"
#include "PrintedTexts.h"
#include "SystemPrinter.h"

#include <QDir>
#include <QFile>
#include <QTextEdit>

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(TERVIX_TESTS_SOURCE "/problemfiles/fixtures/") + name;
}

} // namespace

class PrintMenuTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setPrinter(&printer);
        platform::setFileDialogs(&dialogs);
        folder = locationDir.path() + QStringLiteral("/problems/");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override
    {
        platform::setPrinter(nullptr);
        platform::setFileDialogs(nullptr);
        forgetProblemFileNames();
        EndToEndTest::TearDown();
    }

    // Prints through a File > Print item; the printout is kept as a PDF when asked for.
    void print(const char* item, const QString& pdfName)
    {
        const QString keep = qEnvironmentVariable("TERVIX_PRINT_PDF_DIR");
        printer.pdfPath = keep.isEmpty() ? QString() : QDir(keep).filePath(pdfName + QStringLiteral(".pdf"));
        QAction* action = main->item(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        QApplication::processEvents();
    }

    QStringList texts(int document) const
    {
        QStringList all;
        for (int page = 0; page < printer.pageCounts.value(document); ++page)
            all += printer.texts(document, page);
        return all;
    }

    int shadedBoxes(int document) const
    {
        int n = 0;
        for (const platform::PrintItem& item : printer.items)
            if (item.document == document && item.kind == platform::PrintItem::Kind::Fill &&
                item.colour == QColor(255, 224, 192))
                ++n;
        return n;
    }

    void openThroughMenu(const QString& path)
    {
        dialogs.answers.enqueue(path);
        main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
        QApplication::processEvents();
    }

    // A paper of the given width in millimetres, without margins, as a print dialog chooses it.
    static QPageLayout narrowPage(double millimetres)
    {
        return QPageLayout(QPageSize(QSizeF(millimetres, 200), QPageSize::Millimeter), QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    }

    platform::RecordingPrinter printer;
    platform::ScriptedFileDialogs dialogs;
    QString folder;
};

TEST_F(PrintMenuTest, ResultsPrintWithTheirHeadingsFormatsAndShadedPointNumbers)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    EXPECT_EQ(main->item(QStringLiteral("PrintRes"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    ASSERT_NO_FATAL_FAILURE(print("PrintRes", QStringLiteral("results")));
    ASSERT_EQ(printer.documents, QStringList{QStringLiteral("Calculation Results")});
    EXPECT_EQ(printer.dialogsShown, QList<bool>{true}) << "the menu's print opens the print dialog";
    EXPECT_EQ(printer.finished, 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QStringList page = texts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("Calculation Results")));
    EXPECT_TRUE(page.contains(QStringLiteral("Spec/Comp:\nContent:")));
    EXPECT_TRUE(page.contains(heading(1, 5) + QLatin1Char('\n') + heading(2, 5))) << heading(2, 5).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("1")));
    // Acetic acid 0.1 M: -log [H+] near 2.88, [Ac-] + [HAc] = 100 mM.
    const double pH = ResGridCopy(3, 1).number();
    EXPECT_NEAR(pH, 2.88, 0.01);
    EXPECT_TRUE(page.contains(QString::number(pH, 'f', 3)));
    const double ac = ResGridCopy(3, 2).number(), hac = ResGridCopy(3, 5).number();
    EXPECT_NEAR(ac + hac, 100.0, 1e-6);
    EXPECT_TRUE(page.contains(QString::number(ac, 'f', 3)));
    EXPECT_TRUE(page.contains(QString::number(hac, 'f', 3)));
    EXPECT_EQ(shadedBoxes(0), 1) << "the point-number column, once on its one page";
}

TEST_F(PrintMenuTest, AWideLongResultsTableRunsOverPagesRepeatingItsHeadings)
{
    typeAceticTitration(QStringLiteral("1"), QStringLiteral("90"));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    for (int c = 1; c <= 20; ++c)
        define(c, 1 + (c - 1) % 5, (c - 1) % 5); // concentrations, logarithms, activities
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(NoOfPoints, 90);

    ASSERT_NO_FATAL_FAILURE(print("PrintRes", QStringLiteral("results-wide")));
    ASSERT_EQ(printer.documents.size(), 1);
    const int pages = printer.pageCounts[0];
    ASSERT_GE(pages, 4) << "20 columns over two bands, 90 points over two blocks";
    for (int page = 0; page < pages; ++page) {
        const QStringList onPage = printer.texts(0, page);
        EXPECT_TRUE(onPage.contains(QStringLiteral("Spec/Comp:\nContent:"))) << "page " << page;
        EXPECT_TRUE(onPage.contains(QStringLiteral("Page %1").arg(page + 1)));
    }
    // Every point's number and the last column's heading are printed.
    const QStringList all = texts(0);
    EXPECT_TRUE(all.contains(QStringLiteral("90")));
    EXPECT_TRUE(all.contains(heading(1, 20) + QLatin1Char('\n') + heading(2, 20)));
    EXPECT_EQ(shadedBoxes(0), pages);
}

TEST_F(PrintMenuTest, MatrixAndInputPrintOnlyTheProblemOfTheMomentAfterNewAndOpen)
{
    typeAceticAcid();
    input->VtIrreg->setPlainText(QStringLiteral("0.5\n1.0"));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-acetic")));
    ASSERT_EQ(printer.documents, QStringList{QStringLiteral("Chemical Matrix")});
    QStringList page = texts(0);
    for (const char* t : {"Species", "log B", "Phase", "Usage", "HAc", "4.76", "Soluble", "Use", "-1", "4"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(shadedBoxes(0), 1);

    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("input-acetic")));
    ASSERT_EQ(printer.documents.size(), 2) << "no surface: one table";
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("It is not possible to print varied volume-additions")});
    page = texts(1);
    EXPECT_TRUE(page.contains(QStringLiteral("Comp.1 (H+): Tc is constant"))) << page.join(" | ").toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Comp.2 (Ac-): Tc is constant")));
    EXPECT_TRUE(page.contains(QStringLiteral("Tc (mM)")));
    EXPECT_TRUE(page.contains(QStringLiteral("100")));
    EXPECT_FALSE(page.contains(QStringLiteral("0.5")));
    messages.texts.clear();

    // New: nothing of the acetic acid is printed.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-new")));
    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("input-new")));
    ASSERT_EQ(printer.documents.size(), 4);
    for (int d : {2, 3})
        for (const char* t : {"HAc", "Ac-", "4.76", "100"})
            EXPECT_FALSE(texts(d).contains(QString::fromLatin1(t))) << "document " << d << ": " << t;
    EXPECT_TRUE(messages.texts.isEmpty()) << "the varied volume additions went with the old problem";

    // Open a problem with a surface: the matrix has its plane columns, the input its
    // surface table, printed with the choices of the component table's dialog.
    const QString path = folder + QStringLiteral("surface.cti");
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.4.cti")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(NoSurf, 1);
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-surface")));
    page = texts(4);
    for (const char* t : {"SOH2+", "SO-", "Q0", "Q1", "Q2", "Surf.Comp.", "Surface"})
        EXPECT_TRUE(printedWholeOrMarkedCut(page, QString::fromLatin1(t))) << t;
    EXPECT_FALSE(page.contains(QStringLiteral("HAc")));

    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("input-surface")));
    ASSERT_EQ(printer.documents.size(), 7) << "the component table, then the surface table";
    EXPECT_EQ(printer.dialogsShown.mid(5), (QList<bool>{true, false}));
    const QStringList surface = texts(6);
    EXPECT_TRUE(surface.contains(QStringLiteral("Elec. model"))) << surface.join(" | ").toStdString();
    EXPECT_TRUE(surface.contains(QStringLiteral("Capacitance 1 (F/m2)")));
    EXPECT_TRUE(std::any_of(surface.begin(), surface.end(),
                            [](const QString& t) { return t.startsWith(QLatin1String("Surf.Comp.1 (SOH)")); }));
    EXPECT_EQ(shadedBoxes(6), 2) << "the label and point-number columns";
    EXPECT_FALSE(texts(5).contains(QStringLiteral("HAc")));
}

// Every value, entry and heading of a problem whose columns fit the page prints whole: a
// printed column is as wide as its widest text, its documented width the least it takes (the
// matrix showed dH -14.7 as "-1…", e -0.08 as "…", "Surf.Comp." as "Surf.Co…" and "Optimise
// logB" as "Optimis…" beside half a page of free width).
TEST_F(PrintMenuTest, EveryTextOfATableThatFitsItsPagePrintsWhole)
{
    const QString path = folder + QStringLiteral("surface.cti");
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.4.cti")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openThroughMenu(path);
    ASSERT_EQ(NoSurf, 1);
    input->Ionstr_Chk->setChecked(true);
    input->IonModOption[6]->setChecked(true); // S.I.T.: z, Ba and e
    input->TempDep_Chk->setChecked(true);
    QApplication::processEvents();
    ASSERT_EQ(ShowDHT, TrueFlag);
    ASSERT_EQ(input->Chem_Ion_Grid->cols(), 3);
    messages.texts.clear();
    // Grid row 4 holds SOH2+.
    input->Chem_Ion_Grid->setTextMatrix(4, 1, QStringLiteral("0.05"));
    input->Chem_Ion_Grid->setTextMatrix(4, 2, QStringLiteral("-0.08"));
    input->Chem_DHT_Grid->setTextMatrix(4, 0, QStringLiteral("-14.7"));
    input->Chem_DHT_Grid->setTextMatrix(4, 1, QStringLiteral("25"));
    input->Chem_Properties_Grid->setTextMatrix(4, 1, QStringLiteral("Optimise logB"));
    conc(1, 1, QStringLiteral("0.0012345678901"));
    input->ElekMSFlex->setTextMatrix(0, 1, QStringLiteral("1.23456789012"));

    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-whole")));
    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("input-whole")));
    ASSERT_EQ(printer.documents.size(), 3) << "the matrix, the component table and the surface table";
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QStringList matrix = texts(0);
    for (const char* t : {"-14.7", "-0.08", "0.05", "Surf.Comp.", "Optimise logB", "SOH2+", "dH", "T1", "Ba", "e"})
        EXPECT_TRUE(matrix.contains(QString::fromLatin1(t))) << t << " in " << matrix.join(" | ").toStdString();
    EXPECT_EQ(printer.pageCounts[0], 1) << "the matrix fits its page";
    EXPECT_TRUE(texts(1).contains(QStringLiteral("0.0012345678901"))) << texts(1).join(" | ").toStdString();
    EXPECT_TRUE(texts(2).contains(QStringLiteral("1.23456789012"))) << texts(2).join(" | ").toStdString();
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(cutTexts(printer, d), QStringList()) << printer.documents[d].toStdString();

    // The results of a calculation, with headings of long species names.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    QApplication::processEvents();
    typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                   {"Ac-_acetate_ion", "0", {"0", "1"}, "Soluble", "-1"},
                   {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
                   {"HAc_acetic_acid_protonated", "4.76", {"1", "1"}, "Soluble", "0"}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    for (int c = 1; c <= 4; ++c)
        define(c, c, 0); // the concentration of each species
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_NO_FATAL_FAILURE(print("PrintRes", QStringLiteral("results-whole")));
    ASSERT_EQ(printer.documents.size(), 4);
    EXPECT_EQ(cutTexts(printer, 3), QStringList());
    EXPECT_TRUE(texts(3).contains(heading(1, 4) + QLatin1Char('\n') + heading(2, 4))) << texts(3).join(" | ").toStdString();
}

// A number wider than its printed column, on a page narrower than the column's texts, is
// printed as on screen: its sign and leading digits and "…" (an exponent kept), never cut into
// another number; numbers that fit print whole.
TEST_F(PrintMenuTest, ANumberTooWideForItsPageShowsItsLeadingDigits)
{
    typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                   {"Ac-", "0", {"0", "1"}, "Soluble", "-1"},
                   {"OH-", "-7.2345678901234", {"-1", "0"}, "Soluble", "-1"},
                   {"HAc", "1.2345678901234E-05", {"1", "-0.333333333333"}, "Soluble", "0"},
                   {"X", "0", {"1.23456E-05", "0"}, "Soluble", "0"}});
    printer.setPageLayout(narrowPage(17));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-long-numbers")));
    QStringList page = texts(0);
    EXPECT_TRUE(page.contains(QStringLiteral("-1"))) << page.join(" | ").toStdString();
    const QChar ellipsis(0x2026);
    for (const QString& cut : {QStringLiteral("-7.2"), QStringLiteral("1.2")}) {
        const auto it = std::find_if(page.begin(), page.end(), [&](const QString& t) { return t.startsWith(cut); });
        ASSERT_NE(it, page.end()) << cut.toStdString() << " in " << page.join(" | ").toStdString();
        EXPECT_TRUE(it->contains(ellipsis)) << it->toStdString();
    }
    // A number in scientific form keeps its exponent, the coefficient 1.23456E-05 too: never
    // a mantissa without it ("1…" reads as 1).
    for (const QString& t : page)
        if (t.startsWith(QLatin1Char('1')) && t.contains(ellipsis))
            EXPECT_TRUE(t.endsWith(QStringLiteral("E-05"))) << t.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("-0") + ellipsis)) << page.join(" | ").toStdString();

    // -0.333333333333 on a page too narrow for "-0.3…": never "-0…", which reads as zero, but
    // "…" alone.
    printer.setPageLayout(narrowPage(7));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-long-numbers-narrower")));
    page = texts(1);
    EXPECT_TRUE(page.contains(QStringLiteral("-1"))) << page.join(" | ").toStdString();
    EXPECT_TRUE(page.contains(QString(ellipsis))) << page.join(" | ").toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("-0") + ellipsis)) << page.join(" | ").toStdString();
    // Each printed text fits its box.
    for (const platform::PrintItem& item : printer.items) {
        if (item.kind != platform::PrintItem::Kind::Text || !item.text.contains(ellipsis))
            continue;
        printer.setFont(item.font);
        EXPECT_LE(printer.textSizeTwips(item.text).width(), item.rect.width()) << item.text.toStdString();
    }
}

// A text that is no number too wide for the page (a usage, a long species name) ends in "…"
// where it is cut, never cut silently by its box: every text printed fits the box it is
// printed in.
TEST_F(PrintMenuTest, ATextTooWideForItsPageEndsInAnEllipsis)
{
    typeMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "1"},
                   {"CO3-2", "0", {"0", "1"}, "Soluble", "-2"},
                   {"OH-", "-14", {"-1", "0"}, "Soluble", "-1"},
                   {"HCO3- (hydrogen carbonate)", "10.33", {"1", "1"}, "Soluble", "-1"}});
    input->Chem_Properties_Grid->setTextMatrix(5, 1, QStringLiteral("Optimise logB"));
    input->Insert_Comp_Name(); // as leaving an edited name does
    printer.setPageLayout(narrowPage(17));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("matrix-long-texts")));
    const QStringList page = texts(0);
    const QChar ellipsis(0x2026);
    for (const QString& whole : {QStringLiteral("Optimise logB"), QStringLiteral("HCO3- (hydrogen carbonate)")}) {
        SCOPED_TRACE(whole.toStdString());
        const auto it = std::find_if(page.begin(), page.end(),
                                     [&](const QString& t) { return t.size() > 2 && whole.startsWith(t.chopped(1)); });
        ASSERT_NE(it, page.end()) << page.join(" | ").toStdString();
        EXPECT_TRUE(it->endsWith(ellipsis)) << it->toStdString();
    }
    EXPECT_FALSE(page.contains(QStringLiteral("CO3"))) << "the heading of CO3-2 read as another species";
    for (const platform::PrintItem& item : printer.items) {
        if (item.kind != platform::PrintItem::Kind::Text)
            continue;
        printer.setFont(item.font);
        EXPECT_LE(printer.textSizeTwips(item.text).width(), item.rect.width() + 1) << item.text.toStdString();
    }
}

TEST_F(PrintMenuTest, AFailingPrinterSaysWhyAndACancelledDialogPrintsNothingMore)
{
    const QString path = folder + QStringLiteral("surface.cti");
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.4.cti")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    printer.available = false;
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("none")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("\"Chemical Matrix\" was not printed: no printer is available.")});
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(input->isVisible());
    messages.texts.clear();

    printer.available = true;
    printer.refusesJobs = true;
    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("refused")));
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("\"Input Data\" was not printed: the printer did not accept the job.")})
        << "the surface table is not tried after the component table failed";
    EXPECT_EQ(printer.finished, 0);
    messages.texts.clear();

    printer.refusesJobs = false;
    printer.cancelsDialog = true;
    const qsizetype begun = printer.documents.size();
    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("cancelled")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(printer.documents.size(), begun) << "nothing printed, not even the surface table";

    printer.cancelsDialog = false;
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("after")));
    EXPECT_EQ(printer.finished, 1) << "the next print works";
}

// Through the system printer's own path to a PDF file: the surface table, printed with the
// component table's choices, gets a file of its own, numbered from the name the user gave the
// input data, and the next print replaces none and takes its own name.
TEST_F(PrintMenuTest, ToAPdfFileTheSurfaceTableAndTheNextPrintEachGetAFileOfTheirOwn)
{
    const QString path = folder + QStringLiteral("surface.cti");
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.4.cti")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openThroughMenu(path);
    ASSERT_EQ(NoSurf, 1);

    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(system.file("input.pdf")));
    ASSERT_NO_FATAL_FAILURE(print("PrintInput", QStringLiteral("unused")));
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::cancel());
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));

    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(system.dialogs.titles, (QStringList{"Input Data", "Input Data", "Chemical Matrix", "Chemical Matrix"}));
    EXPECT_EQ(system.dialogs.proposedFiles.mid(1),
              (QStringList{system.file("input-2.pdf"), system.file("Chemical Matrix.pdf"),
                           system.file("Chemical Matrix.pdf")}))
        << "a cancelled dialog leaves the name it proposed unused";
    EXPECT_EQ(system.files(), (QStringList{"Chemical Matrix.pdf", "input-2.pdf", "input.pdf"}));
}

// The chemical matrix printed to a PDF file on a disk with a few kB left: the printout says
// why, as a save does, leaves no cut-off file, and the older printout it was to replace stays
// whole. Once the disk has room the same name takes the printout.
TEST_F(PrintMenuTest, TheMatrixPrintedToAFullDiskSaysWhyAndKeepsTheOlderPrintout)
{
    const QString path = folder + QStringLiteral("surface.cti");
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.4.cti")), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    openThroughMenu(path);
    QTemporaryDir mountPoint;
    FullFileSystem disk(mountPoint.path());
    if (!disk.ready())
        GTEST_SKIP() << "no small file system of our own can be made here: " << disk.whyNot().toStdString();
    SystemPrinterToFiles system;
    const QString older = disk.folder() + QStringLiteral("/Chemical Matrix.pdf");
    const QByteArray olderBytes("%PDF-1.4 an older printout");
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(olderBytes);
    }
    ASSERT_TRUE(disk.fill(4096));

    const QString fresh = disk.folder() + QStringLiteral("/matrix.pdf");
    for (const QString& file : {older, fresh}) {
        SCOPED_TRACE(file.toStdString());
        messages.texts.clear();
        system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(file));
        ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));
        EXPECT_EQ(messages.texts, QStringList{file + " could not be written: there is not enough space on the disk."});
        EXPECT_EQ(SystemPrinterToFiles::bytes(older), olderBytes);
        EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"Chemical Matrix.pdf", "filler"}))
            << "no cut-off file and no temporary file";
        EXPECT_TRUE(input->isVisible());
    }

    ASSERT_TRUE(QFile::remove(disk.folder() + QStringLiteral("/filler")));
    messages.texts.clear();
    system.dialogs.answers.enqueue(platform::ScriptedPrintDialogs::toFile(fresh));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_TRUE(SystemPrinterToFiles::bytes(fresh).endsWith("%%EOF\n"));
}

// A Grayscale choice in the print dialog reaches a printout to a PDF file, which the program
// still writes whole: every colour its pages set is a grey, the label shading its own grey.
TEST_F(PrintMenuTest, AGrayscaleChoiceInThePrintDialogReachesThePdfFile)
{
    typeAceticAcid();
    SystemPrinterToFiles system;
    ASSERT_TRUE(system.folder.isValid());
    using Dialogs = platform::ScriptedPrintDialogs;
    system.dialogs.answers.enqueue(Dialogs::toFile(system.file("colour.pdf"), false));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));
    system.dialogs.answers.enqueue(Dialogs::toFile(system.file("grey.pdf"), true));
    ASSERT_NO_FATAL_FAILURE(print("PrintChemMx", QStringLiteral("unused")));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    const auto near = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::abs(a[0] - b[0]) < 1e-3 && std::abs(a[1] - b[1]) < 1e-3 && std::abs(a[2] - b[2]) < 1e-3;
    };
    const auto has = [&](const PdfPaint& paint, const std::array<double, 3>& c) {
        return std::any_of(paint.colours.begin(), paint.colours.end(), [&](const auto& p) { return near(p, c); });
    };
    const PdfPaint colour = pdfPaint(SystemPrinterToFiles::bytes(system.file("colour.pdf")));
    const PdfPaint grey = pdfPaint(SystemPrinterToFiles::bytes(system.file("grey.pdf")));
    EXPECT_TRUE(has(colour, {1.0, 224 / 255.0, 192 / 255.0})) << "the label shading in colour";
    ASSERT_FALSE(grey.colours.isEmpty());
    for (const auto& c : grey.colours)
        EXPECT_TRUE(isGrey(c)) << c[0] << " " << c[1] << " " << c[2];
    const double shade = qGray(255, 224, 192) / 255.0;
    EXPECT_TRUE(has(grey, {shade, shade, shade})) << "the label shading as its grey";
}
