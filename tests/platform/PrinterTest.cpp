/*
 * Tests printing against two printers: one that records drawn items in memory, and the Qt one with
 * its print dialog answered from a queue and its output sent to PDF files or a buffer. A job runs
 * from a begin call through drawing and newPage to endDocument, and the tests stop a job whose
 * begin returns false. Where a dialog will show, its answer is queued before the begin that shows
 * it. The file name a dialog proposes depends on the printouts made before it on the same printer,
 * so the steps within those tests must keep their order.
 */
#include "platform/Printer.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "PdfPaint.h"
#include "ScriptedSystemWrite.h"
#include "SystemPrinter.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

using namespace platform;
using Kind = RecordingPrinter::Item::Kind;

namespace {
// An inch is 1440 twips or 25.4 mm, so a millimetre is about 56.69 twips and a 190 mm width about
// 10772.
constexpr double TwipsPerMm = 1440.0 / 25.4;
}

// A4 is 210 by 297 mm; 10 mm off each side leaves 190 by 277. The tolerance of one twip leaves
// room for a size rounded to whole twips.
TEST(RecordingPrinter, PageIsA4LessTenMillimetreMarginsInEitherOrientation)
{
    RecordingPrinter p;
    EXPECT_EQ(p.orientation(), PageOrientation::Portrait);
    EXPECT_NEAR(p.pageSizeTwips().width(), 190 * TwipsPerMm, 1.0);
    EXPECT_NEAR(p.pageSizeTwips().height(), 277 * TwipsPerMm, 1.0);
    // Turning the same printer must swap the two sizes at once, with no document begun.
    p.setOrientation(PageOrientation::Landscape);
    EXPECT_NEAR(p.pageSizeTwips().width(), 277 * TwipsPerMm, 1.0);
    EXPECT_NEAR(p.pageSizeTwips().height(), 190 * TwipsPerMm, 1.0);
}

TEST(RecordingPrinter, RecordsItemsByDocumentAndPage)
{
    RecordingPrinter p;
    ASSERT_TRUE(p.beginDocument("Calculation Results"));
    p.setFont(QFont("Arial", 8));
    p.drawText(QPointF(100, 200), "pH");
    p.fillRect(QRectF(0, 0, 500, 300), QColor(255, 224, 192));
    p.setPen(Qt::red, 30);
    p.drawLine(QLineF(0, 300, 500, 300));
    // Text drawn from here on belongs to page index 1 of document 0; texts() below counts both
    // from zero.
    p.newPage();
    p.drawText(QRectF(0, 0, 1000, 300), "page 2", Qt::AlignRight);
    ASSERT_TRUE(p.endDocument());
    // Set between the two documents, because the orientation is recorded per document: the first
    // must stay Portrait in the list below.
    p.setOrientation(PageOrientation::Landscape);
    ASSERT_TRUE(p.beginDocument("Surfaces"));
    p.drawText(QPointF(0, 0), "second");
    ASSERT_TRUE(p.endDocument());

    EXPECT_EQ(p.documents, QStringList({"Calculation Results", "Surfaces"}));
    // A document starts with a page of its own, so one newPage makes two pages and none makes one.
    EXPECT_EQ(p.pageCounts, QList<int>({2, 1}));
    EXPECT_EQ(p.orientations, QList<PageOrientation>({PageOrientation::Portrait, PageOrientation::Landscape}));
    EXPECT_EQ(p.finished, 2);
    EXPECT_EQ(p.texts(0, 0), QStringList({"pH"}));
    EXPECT_EQ(p.texts(0, 1), QStringList({"page 2"}));
    EXPECT_EQ(p.texts(1, 0), QStringList({"second"}));

    // The items form one flat list across pages and documents: text, fill, line, the text of page
    // 2, then the text of the second document. Setting a font or a pen adds no item.
    ASSERT_EQ(p.items.size(), 5);
    EXPECT_EQ(p.items[0].rect.topLeft(), QPointF(100, 200));
    // An item keeps the font or pen colour in force when it was drawn, so later changes do not
    // alter what was recorded.
    EXPECT_EQ(p.items[0].font.family(), "Arial");
    EXPECT_EQ(p.items[1].kind, Kind::Fill);
    EXPECT_EQ(p.items[1].colour, QColor(255, 224, 192));
    EXPECT_EQ(p.items[2].kind, Kind::Line);
    EXPECT_EQ(p.items[2].colour, QColor(Qt::red));
    EXPECT_EQ(p.items[3].alignment, int(Qt::AlignRight));
}

// A begin that fails must also leave no title behind, or the document list would count a job that
// never ran.
TEST(RecordingPrinter, WithoutAPrinterNothingBegins)
{
    RecordingPrinter p;
    p.available = false;
    EXPECT_FALSE(p.beginDocument("x"));
    EXPECT_TRUE(p.documents.isEmpty());
}

TEST(RecordingPrinter, TextSizeFollowsTheFont)
{
    RecordingPrinter p;
    QFont font("DejaVu Sans");
    // A point is 20 twips, so 10 points give the 200 twips used as the lower bound below.
    font.setPointSizeF(10);
    p.setFont(font);
    const QSizeF one = p.textSizeTwips("M");
    const QSizeF four = p.textSizeTwips("MMMM");
    // A 10-point line is at least 200 twips high and at most about 1.6 times that.
    EXPECT_GE(one.height(), 200.0);
    EXPECT_LE(one.height(), 320.0);
    // Four letters need only come near four times the width of one, as rounding and spacing may
    // differ with the font engine; the slack is a fifth of one letter.
    EXPECT_NEAR(four.width(), 4 * one.width(), one.width() * 0.2);
    // A newline in the text counts as a second line, so the height doubles.
    EXPECT_NEAR(p.textSizeTwips("a\nb").height(), 2 * one.height(), one.height() * 0.2);
    // The size is measured with the font set last, so doubling the points must double the height,
    // within 30 percent.
    font.setPointSizeF(20);
    p.setFont(font);
    EXPECT_NEAR(p.textSizeTwips("M").height(), 2 * one.height(), one.height() * 0.3);
}

TEST(RecordingPrinter, WritesAPdfWithItsPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingPrinter p;
    // The path has to be set before beginDocument, which is where a file that cannot be opened is
    // reported.
    p.pdfPath = dir.filePath("out.pdf");
    ASSERT_TRUE(p.beginDocument("Chemical Matrix"));
    p.drawText(QPointF(0, 0), "H+");
    p.newPage();
    p.drawText(QPointF(0, 0), "OH-");
    p.newPage();
    // The third page holds a rectangle and no text, so a page must come out whatever is drawn on
    // it.
    p.drawRect(QRectF(100, 100, 1000, 1000));
    ASSERT_TRUE(p.endDocument());

    QFile file(p.pdfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Latin-1 maps each byte to one character, so the binary parts of the PDF survive the
    // conversion. The word boundary keeps the page tree, marked /Type /Pages, out of the count.
    const auto pages = QRegularExpression("/Type\\s*/Page\\b(?!s)").globalMatch(QString::fromLatin1(pdf));
    int count = 0;
    for (auto it = pages; it.hasNext(); it.next())
        ++count;
    EXPECT_EQ(count, 3);
}

// The folder does not exist, so the failure must show when the document begins and not first at
// endDocument, and no title may be recorded.
TEST(RecordingPrinter, APdfThatCannotBeWrittenDoesNotBegin)
{
    RecordingPrinter p;
    p.pdfPath = "/nonexistent-folder/for/sure/out.pdf";
    EXPECT_FALSE(p.beginDocument("x"));
    EXPECT_TRUE(p.documents.isEmpty());
}

TEST(PrintWidgetImage, PrintsTheWindowAsOnePageScaledToFit)
{
    QWidget small;
    // This widget is smaller than the page, so it keeps its own size in twips and is not enlarged
    // to fill the sheet.
    small.resize(200, 100);
    RecordingPrinter p;
    ASSERT_TRUE(printWidgetImage(p, &small, "Buffer"));
    ASSERT_EQ(p.items.size(), 1);
    EXPECT_EQ(p.items[0].kind, Kind::Pixmap);
    EXPECT_EQ(p.items[0].rect.topLeft(), QPointF(0, 0));
    EXPECT_NEAR(p.items[0].rect.width(), pixelsToTwipsX(200), 0.5);
    EXPECT_NEAR(p.items[0].rect.height(), pixelsToTwipsY(100), 0.5);
    EXPECT_EQ(p.pageCounts, QList<int>({1}));

    QWidget large;
    // This one is wider than even a landscape page, so it is shrunk to the page width. Both sides
    // shrink alike: 4000 by 1000 pixels must still give a ratio of 4.
    large.resize(4000, 1000);
    RecordingPrinter q;
    q.setOrientation(PageOrientation::Landscape);
    ASSERT_TRUE(printWidgetImage(q, &large, "Titration"));
    const QRectF r = q.items[0].rect;
    EXPECT_NEAR(r.width(), q.pageSizeTwips().width(), 0.5);
    EXPECT_NEAR(r.width() / r.height(), 4.0, 0.01);

    // With no printer the begin fails, and printWidgetImage has to hand that failure back to its
    // caller.
    RecordingPrinter none;
    none.available = false;
    EXPECT_FALSE(printWidgetImage(none, &small, "x"));
}

// Both the orientation and the page size must answer correctly before a document begins, as a
// layout may be worked out from them first.
TEST(QtPrinter, KeepsTheOrientationAskedFor)
{
    QtPrinter p;
    p.setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(p.orientation(), PageOrientation::Landscape);
    EXPECT_GT(p.pageSizeTwips().width(), p.pageSizeTwips().height());
}

// The system printer's own path, with the print dialog answered as a user would and
// every printout going to a PDF file.
class QtPrinterToFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no printout is tried without a
    // folder to hold it.
    void SetUp() override { ASSERT_TRUE(system.folder.isValid()); }

    QString path(const char* name) const { return system.file(name); }
    static QByteArray bytes(const QString& file) { return SystemPrinterToFiles::bytes(file); }
    // Begins (through the dialog, or as before), draws a line of text and ends.
    bool print(QtPrinter& p, const QString& text, bool asBefore, const QString& document = {})
    {
        // A print as before has no way to pass the document's identity, so the steps below that
        // print the chart all go through the dialog call with asBefore false.
        if (!(asBefore ? p.beginDocumentAsBefore(text) : p.beginDocument(text, document)))
            return false;
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
        p.drawText(QPointF(0, 0), text);
        // The file may fail to be written as late as here, so false from this helper means a
        // failure at either end; cancelled() and failure() tell which.
        return p.endDocument();
    }

    // Must stay declared before dialogs, which is a reference into it: members are initialised in
    // the order they are declared.
    SystemPrinterToFiles system;
    ScriptedPrintDialogs& dialogs = system.dialogs;
};

// After a printout to a file, each print dialog proposes a file in its folder named after
// the document's title (or after the name the user gave that document), numbered past any
// file. A document is known by what it prints, not by its title: a chart titled as a table
// takes none of the table's names, and keeps its own when retitled. A new problem forgets
// every name given, and the dialog stays in the folder.
TEST_F(QtPrinterToFile, NoPrintoutReplacesAnEarlierOneUnaskedOrTakesTheNameOfAnother)
{
    using D = ScriptedPrintDialogs;
    QFile existing(path("a-3.pdf")); // a file from before this session is not used either
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    // Closed now so that its bytes are on disk before the printouts look for free names.
    existing.close();

    struct Step {
        const char* what;
        const char* title;
        bool asBefore;
        D::Answer answer;
        const char* proposed; // the file the dialog opens with
        const char* written;
        const char* document = ""; // what it prints; empty: the title
        bool newProblem = false;   // a new problem begins before it
    };
    // The names build on each other. For "a", a.pdf and a-2.pdf are written and a-3.pdf was there
    // already, so a-4.pdf follows. a-5.pdf is proposed next but the user types b.pdf, so a-5.pdf
    // stays free and the chart titled "a" gets it later. After the new problem the table is back
    // to its title, and the first free name is a-6.pdf, which had been proposed to the chart but
    // replaced by c.pdf.
    const Step steps[] = {
        {"the first print asks", "a", false, D::toFile(path("a.pdf")), "", "a.pdf"},
        {"as before after a file asks again", "a", true, D::asProposed(), "a-2.pdf", "a-2.pdf"},
        {"a menu's print skips a taken name", "a", false, D::asProposed(), "a-4.pdf", "a-4.pdf"},
        {"another document takes its own name", "Other Table", true, D::asProposed(), "Other Table.pdf",
         "Other Table.pdf"},
        {"a name of the user's own", "a", true, D::toFile(path("b.pdf")), "a-5.pdf", "b.pdf"},
        {"numbered from the user's name", "a", true, D::asProposed(), "b-2.pdf", "b-2.pdf"},
        {"the other document keeps its name", "Other Table", false, D::asProposed(), "Other Table-2.pdf",
         "Other Table-2.pdf"},
        {"a title that names no folder", " HAc / NaOH\\x ", false, D::asProposed(), "HAc - NaOH-x.pdf",
         "HAc - NaOH-x.pdf"},
        {"a chart titled as a table takes its own title", "a", false, D::asProposed(), "a-5.pdf", "a-5.pdf", "chart"},
        {"a name of the user's own for the chart", "a", false, D::toFile(path("c.pdf")), "a-6.pdf", "c.pdf", "chart"},
        {"the chart retitled is the same chart", "retitled", false, D::asProposed(), "c-2.pdf", "c-2.pdf", "chart"},
        {"the table keeps the name given to it", "a", true, D::asProposed(), "b-3.pdf", "b-3.pdf"},
        {"a new problem: the table's own title again", "a", false, D::asProposed(), "a-6.pdf", "a-6.pdf", "", true},
        {"a new problem: the chart's own title again", "retitled", false, D::asProposed(), "retitled.pdf",
         "retitled.pdf", "chart"},
    };
    QtPrinter& p = system.printer;
    QStringList written;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Counted before the print so that exactly one new dialog can be required, for a print as
        // before too.
        const qsizetype dialogsBefore = dialogs.titles.size();
        dialogs.answers.enqueue(step.answer);
        if (step.newProblem)
            p.forgetGivenNames();
        ASSERT_TRUE(print(p, QString::fromLatin1(step.title), step.asBefore, QString::fromLatin1(step.document)))
            << p.failure().toStdString();
        ASSERT_EQ(dialogs.titles.size(), dialogsBefore + 1) << "the dialog shows";
        EXPECT_EQ(dialogs.titles.last(), QString::fromLatin1(step.title));
        const QString proposed = dialogs.proposedFiles.last();
        // An expected name that is empty stays an empty string and is not turned into a path in
        // the folder; it stands for the first print, where nothing is proposed.
        EXPECT_EQ(proposed.toStdString(), (*step.proposed ? path(step.proposed) : QString()).toStdString());
        EXPECT_FALSE(p.cancelled());
        written.append(path(step.written));
    }

    // Every printout has a file of its own, each a PDF, and the older file is untouched.
    for (const QString& file : written)
        EXPECT_TRUE(bytes(file).startsWith("%PDF")) << file.toStdString();
    EXPECT_EQ(bytes(path("a-3.pdf")), "kept");
    // Fourteen printouts and the older a-3.pdf make fifteen files. Had one printout replaced
    // another, the folder would hold fewer.
    EXPECT_EQ(system.files().size(), written.size() + 1);
}

TEST_F(QtPrinterToFile, ACancelledDialogIsNoFailureAndAFileThatCannotBeWrittenIs)
{
    QtPrinter& p = system.printer;
    // A first printout to a file is needed: after it, beginDocumentAsBefore shows the dialog
    // again, so there is something to cancel below.
    dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(path("a.pdf")));
    ASSERT_TRUE(print(p, QStringLiteral("first"), false));
    const QByteArray first = bytes(path("a.pdf"));

    dialogs.answers.enqueue(ScriptedPrintDialogs::cancel());
    EXPECT_FALSE(p.beginDocumentAsBefore(QStringLiteral("second")));
    EXPECT_TRUE(p.cancelled());
    // A cancel is the user's choice, so there must be no message to show for it.
    EXPECT_TRUE(p.failure().isEmpty());
    EXPECT_EQ(bytes(path("a.pdf")), first);
    EXPECT_EQ(system.files(), QStringList{"a.pdf"});

    dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(path("no-such-folder/c.pdf")));
    EXPECT_FALSE(p.beginDocument(QStringLiteral("third")));
    // The cancel of the attempt before must not linger, or the caller would stay silent about this
    // failure.
    EXPECT_FALSE(p.cancelled());
    EXPECT_TRUE(p.failure().contains(QStringLiteral("c.pdf"))) << p.failure().toStdString();

    // A print after the cancel starts afresh.
    dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(path("d.pdf")));
    EXPECT_TRUE(print(p, QStringLiteral("fourth"), false));
    EXPECT_FALSE(p.cancelled());
}

// A printout to a file is painted whole before the file is written: a write that fails on
// the way leaves no file behind, keeps the file it was to replace, and says why as a save
// does. A name the user gave a printout that was never written is not offered again.
TEST_F(QtPrinterToFile, APrintoutThatCannotBeWrittenWholeSaysWhyAndLeavesTheOldFile)
{
    QtPrinter& p = system.printer;
    dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(path("a.pdf")));
    ASSERT_TRUE(print(p, QStringLiteral("a"), false)) << p.failure().toStdString();
    const QByteArray old = bytes(path("a.pdf"));
    // A PDF ends with its %%EOF marker, so a file cut short would lack it.
    ASSERT_TRUE(old.endsWith("%%EOF\n")) << "the first printout is whole";

    // The cases replace the finished a.pdf or aim at b.pdf, which does not exist yet. ENOSPC and
    // EDQUOT are the system's error numbers for a full disk and a used-up quota, and each must
    // reach the user in its own words.
    const struct {
        const char* what;
        std::vector<int> writes;
        const char* file; // replaced, or new
        QString cause;
    } cases[] = {
        {"the disk fills up on the way, replacing", ScriptedSystemWrite::diskFillsUp(), "a.pdf",
         "there is not enough space on the disk."},
        {"a quota used up", {0, 0, EDQUOT}, "a.pdf", "Disk quota exceeded."},
        {"the disk is full from the start, a name of the user's own", {ENOSPC}, "b.pdf",
         "there is not enough space on the disk."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(c.file);
        dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(file));
        // Declared outside the block below because the result is checked after disk is gone.
        bool printed = true;
        {
            // Lives just as long as the print, so the checks that follow run after the scripted
            // writes have ended.
            const ScriptedSystemWrite disk(c.writes);
            printed = print(p, QStringLiteral("a"), false);
        }
        EXPECT_FALSE(printed);
        EXPECT_FALSE(p.cancelled());
        const QString message = file + QStringLiteral(" could not be written: ") + c.cause;
        EXPECT_EQ(p.failure().toStdString(), message.toStdString());
        // The text passed in must not appear here, since the failure has a cause of its own to
        // report.
        EXPECT_EQ(p.failureMessage(QStringLiteral("not printed")).toStdString(), message.toStdString());
        EXPECT_EQ(bytes(path("a.pdf")), old);
        // Hidden files are listed too, so a temporary file with a leading dot would be caught.
        EXPECT_EQ(QDir(system.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"})
            << "no cut-off file and no temporary file";
    }

    // "b.pdf" was never written: the next printout of "a" proposes the document's own name.
    dialogs.answers.enqueue(ScriptedPrintDialogs::asProposed());
    ASSERT_TRUE(print(p, QStringLiteral("a"), true)) << p.failure().toStdString();
    // Had the name b.pdf been remembered it would be proposed, being free. The document's own name
    // gives a.pdf, which is taken, and so a-2.pdf.
    EXPECT_EQ(dialogs.proposedFiles.last(), path("a-2.pdf"));
    EXPECT_TRUE(p.failure().isEmpty());
    EXPECT_TRUE(p.failureMessage(QStringLiteral("not printed")).isEmpty()) << "nothing to tell after a printout";
    EXPECT_TRUE(bytes(path("a-2.pdf")).endsWith("%%EOF\n"));
}

namespace {
// The system printer, but its painting can be made to fail to start, and a job for a printer is
// painted on a PDF in memory instead, where the test reads its colours.
class SystemPrinterOnPaper : public QtPrinter {
public:
    bool paintingFails = false;
    QByteArray paper; // the last printer job
    bool printerInGrey = false; // the printer's own colour mode for that job

protected:
    bool startPainting(QPagedPaintDevice* device) override
    {
        // A null device is let through even when painting is to fail; the cast below gives null
        // for it and the base class receives it unchanged.
        if (paintingFails && device)
            return false;
        // The type of the device tells the two kinds of job apart: a QPrinter is a job for a
        // printer, and other devices go on to the base class as they are.
        auto* printerDevice = dynamic_cast<QPrinter*>(device);
        if (!printerDevice)
            return QtPrinter::startPainting(device);
        // Has to be read here, because the base class is then given the sheet in place of this
        // device.
        printerInGrey = printerDevice->colorMode() == QPrinter::GrayScale;
        paper.clear();
        buffer = std::make_unique<QBuffer>(&paper);
        buffer->open(QIODevice::WriteOnly);
        sheet = std::make_unique<QPdfWriter>(buffer.get());
        return QtPrinter::startPainting(sheet.get());
    }

private:
    // The sheet writes into the buffer and the buffer into paper. Members are destroyed in reverse
    // order of declaration, so declaring the buffer first lets it outlive the sheet.
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfWriter> sheet;
};
} // namespace

// A printout to a file in Grayscale whose painting does not start leaves no grey behind: the
// next job, to a printer in colour, prints its colours.
TEST(QtPrinter, AGrayscaleFileThatFailsToStartLeavesTheNextJobInColour)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedPrintDialogs dialogs;
    setPrintDialogs(&dialogs);
    SystemPrinterOnPaper p;
    const QColor shading(255, 224, 192);
    const auto print = [&](const QString& title) {
        if (!p.beginDocument(title))
            return false;
        p.setPen(Qt::red);
        p.drawLine(QLineF(0, 0, 1000, 0));
        p.fillRect(QRectF(0, 100, 1000, 500), shading);
        return p.endDocument();
    };

    // The second argument asks for Grayscale. The dialog has already been answered when the
    // painting fails, so this is the setting that could leak into the next job.
    dialogs.answers.enqueue(ScriptedPrintDialogs::toFile(folder.filePath("grey.pdf"), true));
    p.paintingFails = true;
    EXPECT_FALSE(print(QStringLiteral("Chemical Matrix")));
    EXPECT_FALSE(p.failure().isEmpty());
    EXPECT_FALSE(QFile::exists(folder.filePath("grey.pdf")));

    dialogs.answers.enqueue(ScriptedPrintDialogs::toPrinter(QStringLiteral("Office"), false));
    // The same printer object is used again, this time in colour, since a fresh one could not show
    // a setting left over.
    p.paintingFails = false;
    EXPECT_TRUE(print(QStringLiteral("Chemical Matrix"))) << p.failure().toStdString();
    // The dialogs object is local, so the pointer to it is withdrawn before the test ends. The
    // checks since it was set are EXPECTs, which do not return early and skip this line.
    setPrintDialogs(nullptr);
    EXPECT_FALSE(p.printerInGrey);
    const PdfPaint paint = pdfPaint(p.paper);
    const auto has = [&](const QColor& c) {
        return std::any_of(paint.colours.begin(), paint.colours.end(), [&](const auto& got) {
            // PDF colours are fractions from 0 to 1 written as rounded decimals: 224 becomes about
            // 0.878. The tolerance of 0.001 is below one colour step of 1/255, about 0.004, so a
            // neighbouring shade does not pass.
            return std::abs(got[0] - c.redF()) < 1e-3 && std::abs(got[1] - c.greenF()) < 1e-3
                   && std::abs(got[2] - c.blueF()) < 1e-3;
        });
    };
    EXPECT_TRUE(has(Qt::red)) << "the line in its colour";
    EXPECT_TRUE(has(shading)) << "the shading in its colour";
}

TEST(RecordingPrinter, TellsACancelledDialogFromAPrinterThatFails)
{
    // The first three flags set the printer up and the last two are what it must report. No case
    // expects both cancelled and failed, and with no printer the failure wins even if the dialog
    // would have been cancelled.
    struct Case {
        const char* name;
        bool available, cancels, asBefore;
        bool cancelled, failed;
    };
    const Case cases[] = {
        {"cancelled", true, true, false, true, false},
        {"no printer", false, false, false, false, true},
        {"no printer, as before", false, true, true, false, true},
        {"as before shows no dialog to cancel", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinter p;
        p.available = c.available;
        p.cancelsDialog = c.cancels;
        const bool begun = c.asBefore ? p.beginDocumentAsBefore("x") : p.beginDocument("x");
        // The document begins just when neither outcome is expected, as in the last case.
        EXPECT_EQ(begun, !c.cancelled && !c.failed);
        EXPECT_EQ(p.cancelled(), c.cancelled);
        EXPECT_EQ(!p.failure().isEmpty(), c.failed);
    }
}

TEST(UnusedFileName, KeepsAFreeNameAndNumbersATakenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening a file for writing creates it, and it closes when f goes out of scope, leaving an
    // empty file that takes the name.
    for (const char* name : {"r.pdf", "r-2.pdf", "table.v2.pdf", "plain"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The number starts at 2 and goes before the last dot: r.pdf and r-2.pdf are taken, which
    // gives r-3.pdf, while table.v2.pdf becomes table.v2-2.pdf. A name without a suffix gets the
    // number at its end.
    const struct {
        const char* given;
        const char* proposed;
    } cases[] = {
        {"free.pdf", "free.pdf"},
        {"r.pdf", "r-3.pdf"},
        {"table.v2.pdf", "table.v2-2.pdf"},
        {"plain", "plain-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(unusedFileName(dir.filePath(QLatin1String(c.given))), dir.filePath(QLatin1String(c.proposed)));
    }
    // An empty name must stay empty and not become a bare number.
    EXPECT_EQ(unusedFileName(QString()), QString());
}
