// Pictures of the calculators to look at (written only when TERVIX_RENDER is set, into
// tutor-pictures beside the test program): each window after a run, and printouts as PDF.
#include "TutorFixture.h"

#include "platform/Printer.h"

#include <QDir>
#include <QPixmap>

// Drives the buffer, acid-base and gas calculators in turn through entries, buttons and pKa bars
// and grabs a PNG after each stage, then prints two of them through a recording printer that is
// given a PDF path. Each window keeps its state from one stage to the next, so the order of the
// clicks decides what a picture shows. The checks cover only that the PNG files could be saved.
TEST_F(TutorTest, RenderWindowsForALook)
{
    // Unset and empty both skip; any other value, even 0, writes the pictures.
    if (qEnvironmentVariableIsEmpty("TERVIX_RENDER"))
        GTEST_SKIP() << "set TERVIX_RENDER to write the pictures";
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("tutor-pictures"));
    QDir().mkpath(folder);
    auto save = [&](ChildWindow& w, const char* name) {
        w.frame()->showNormal();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
    };
    BuffTutor& b = buffer();
    save(b, "BuffTutor-open.png");
    type(b.B0[0], QStringLiteral("10"));
    type(b.B0[1], QStringLiteral("10"), true);
    pressEnter(b.B0[1]);
    save(b, "BuffTutor-acetate.png");
    b.NoAcid[1]->click();
    b.NopKa[2]->click();
    // The bars count hundredths: 215, 720 and 1235 are pKa 2.15, 7.20 and 12.35.
    b.pka[0]->setValue(215);
    b.pka[1]->setValue(720);
    b.pka[2]->setValue(1235);
    type(b.B0[2], QStringLiteral("10"));
    type(b.C0[0], QStringLiteral("5"));
    type(b.C0[1], QStringLiteral("5"));
    b.Calculate->click();
    save(b, "BuffTutor-two-acids.png");

    AcidBaseTutor& ab = acidBase();
    save(ab, "AcidBaseTutor-open.png");
    ab.KeepOldCurve->click();
    ab.InclInitConc->click();
    ab.Calculate->click();
    ab.pka[0]->setValue(600);
    ab.Calculate->click();
    save(ab, "AcidBaseTutor-kept.png");
    ab.NoAcid[2]->click();
    ab.NopKa[5]->click();
    ab.Calculate->click();
    save(ab, "AcidBaseTutor-two-acids.png");

    AcidBaseGasTutor& g = gas();
    save(g, "AcidBaseGasTutor-open.png");
    g.NoAcid[1]->click();
    g.InclInitConc->click();
    g.Calculate->click();
    save(g, "AcidBaseGasTutor-run.png");

    // The window at the printing size, as the page shows it.
    ab.setSizeTwips(15255, 12000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ab.grab().save(QDir(folder).filePath(QStringLiteral("AcidBaseTutor-printsize.png"))));
    // Back to the design size, so that printing starts from the ordinary window.
    ab.setSizeTwips(10380, 7725);
    QCoreApplication::processEvents();

    platform::RecordingPrinter printer;
    printer.pdfPath = QDir(folder).filePath(QStringLiteral("AcidBaseTutor-print.pdf"));
    platform::setPrinter(&printer);
    ab.Print_button->click();
    printer.pdfPath = QDir(folder).filePath(QStringLiteral("BuffTutor-print.pdf"));
    b.Print_button->click();
    // The printer is a local object, so it is taken out before it is destroyed.
    platform::setPrinter(nullptr);
}
