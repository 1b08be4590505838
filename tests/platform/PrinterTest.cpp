#include "platform/Printer.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;
using Kind = RecordingPrinter::Item::Kind;

namespace {
constexpr double TwipsPerMm = 1440.0 / 25.4;
}

TEST(RecordingPrinter, PageIsA4LessTenMillimetreMarginsInEitherOrientation)
{
    RecordingPrinter p;
    EXPECT_EQ(p.orientation(), PageOrientation::Portrait);
    EXPECT_NEAR(p.pageSizeTwips().width(), 190 * TwipsPerMm, 1.0);
    EXPECT_NEAR(p.pageSizeTwips().height(), 277 * TwipsPerMm, 1.0);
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
    p.newPage();
    p.drawText(QRectF(0, 0, 1000, 300), "page 2", Qt::AlignRight);
    ASSERT_TRUE(p.endDocument());
    p.setOrientation(PageOrientation::Landscape);
    ASSERT_TRUE(p.beginDocument("Surfaces"));
    p.drawText(QPointF(0, 0), "second");
    ASSERT_TRUE(p.endDocument());

    EXPECT_EQ(p.documents, QStringList({"Calculation Results", "Surfaces"}));
    EXPECT_EQ(p.pageCounts, QList<int>({2, 1}));
    EXPECT_EQ(p.orientations, QList<PageOrientation>({PageOrientation::Portrait, PageOrientation::Landscape}));
    EXPECT_EQ(p.finished, 2);
    EXPECT_EQ(p.texts(0, 0), QStringList({"pH"}));
    EXPECT_EQ(p.texts(0, 1), QStringList({"page 2"}));
    EXPECT_EQ(p.texts(1, 0), QStringList({"second"}));

    ASSERT_EQ(p.items.size(), 5);
    EXPECT_EQ(p.items[0].rect.topLeft(), QPointF(100, 200));
    EXPECT_EQ(p.items[0].font.family(), "Arial");
    EXPECT_EQ(p.items[1].kind, Kind::Fill);
    EXPECT_EQ(p.items[1].colour, QColor(255, 224, 192));
    EXPECT_EQ(p.items[2].kind, Kind::Line);
    EXPECT_EQ(p.items[2].colour, QColor(Qt::red));
    EXPECT_EQ(p.items[3].alignment, int(Qt::AlignRight));
}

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
    font.setPointSizeF(10);
    p.setFont(font);
    const QSizeF one = p.textSizeTwips("M");
    const QSizeF four = p.textSizeTwips("MMMM");
    // A 10-point line is at least 200 twips high and at most about 1.6 times that.
    EXPECT_GE(one.height(), 200.0);
    EXPECT_LE(one.height(), 320.0);
    EXPECT_NEAR(four.width(), 4 * one.width(), one.width() * 0.2);
    EXPECT_NEAR(p.textSizeTwips("a\nb").height(), 2 * one.height(), one.height() * 0.2);
    font.setPointSizeF(20);
    p.setFont(font);
    EXPECT_NEAR(p.textSizeTwips("M").height(), 2 * one.height(), one.height() * 0.3);
}

TEST(RecordingPrinter, WritesAPdfWithItsPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RecordingPrinter p;
    p.pdfPath = dir.filePath("out.pdf");
    ASSERT_TRUE(p.beginDocument("Chemical Matrix"));
    p.drawText(QPointF(0, 0), "H+");
    p.newPage();
    p.drawText(QPointF(0, 0), "OH-");
    p.newPage();
    p.drawRect(QRectF(100, 100, 1000, 1000));
    ASSERT_TRUE(p.endDocument());

    QFile file(p.pdfPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    const auto pages = QRegularExpression("/Type\\s*/Page\\b(?!s)").globalMatch(QString::fromLatin1(pdf));
    int count = 0;
    for (auto it = pages; it.hasNext(); it.next())
        ++count;
    EXPECT_EQ(count, 3);
}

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
    large.resize(4000, 1000);
    RecordingPrinter q;
    q.setOrientation(PageOrientation::Landscape);
    ASSERT_TRUE(printWidgetImage(q, &large, "Titration"));
    const QRectF r = q.items[0].rect;
    EXPECT_NEAR(r.width(), q.pageSizeTwips().width(), 0.5);
    EXPECT_NEAR(r.width() / r.height(), 4.0, 0.01);

    RecordingPrinter none;
    none.available = false;
    EXPECT_FALSE(printWidgetImage(none, &small, "x"));
}

TEST(QtPrinter, KeepsTheOrientationAskedFor)
{
    QtPrinter p;
    p.setOrientation(PageOrientation::Landscape);
    EXPECT_EQ(p.orientation(), PageOrientation::Landscape);
    EXPECT_GT(p.pageSizeTwips().width(), p.pageSizeTwips().height());
}
