/*
 * Tests the reading of RTF into a text document and the read-only box that shows such a file. Most
 * reader tests parse one shared sample and look at a different side of it: paragraphs, character
 * formats, alignment or escapes. Their helpers walk the document's blocks and fragments, so a
 * change to the sample shifts the paragraph numbers and first occurrences that several tests rely
 * on.
 */
#include "platform/RichTextBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

QStringList paragraphs(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

// The character format in force at the first occurrence of a text.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text)
{
    // The text is sought within single fragments, which are runs of one format, so a text that
    // spans a change of format is not found. The first match counts: "2" is the superscript of the
    // second paragraph.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    // Marks the test as failed but does not stop it; the caller goes on with a default format.
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return {};
}

std::unique_ptr<QTextDocument> read(const char* rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    readRtf(QByteArray(rtf), *doc);
    return doc;
}

// Font sizes are in half-points, so fs20 is 10 points and fs32 is 16. Four par words and the
// unended "last" make five paragraphs.
const char* const Sample =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\n"
    "{\\*\\generator Hand;}\\viewkind4\\uc1\\pard\\f0\\fs20 The \\b Davies\\b0  equation\\par\n"
    "\\i log\\i0  \\ul gamma\\ulnone  = A z\\super 2\\nosupersub\\par\n"
    "\\pard\\qc\\fs32 Title\\fs20\\par\n"
    "Escapes: \\'e9 \\'96 \\u8722? \\bullet \\endash \\emdash \\{x\\} \\\\\\par\n"
    "last}";

} // namespace

TEST(RtfReader, SplitsParagraphsAndSkipsTables)
{
    const auto doc = read(Sample);
    const QStringList p = paragraphs(*doc);
    ASSERT_EQ(p.size(), 5);
    EXPECT_EQ(p[0], "The Davies equation");
    EXPECT_EQ(p[1], "log gamma = A z2");
    EXPECT_EQ(p[2], "Title");
    EXPECT_EQ(p[4], "last");
    // The font table, the generator note and the colour table are data about the document, so
    // nothing of them may appear as text.
    EXPECT_FALSE(doc->toPlainText().contains("Arial"));
    EXPECT_FALSE(doc->toPlainText().contains("Hand"));
    EXPECT_FALSE(doc->toPlainText().contains("red255"));
}

TEST(RtfReader, CharacterRunsCarryTheirFormats)
{
    const auto doc = read(Sample);
    EXPECT_EQ(formatOf(*doc, "Davies").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(*doc, "equation").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(*doc, "The").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(*doc, "log").fontItalic());
    EXPECT_FALSE(formatOf(*doc, "gamma").fontItalic());
    EXPECT_TRUE(formatOf(*doc, "gamma").fontUnderline());
    EXPECT_EQ(formatOf(*doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_DOUBLE_EQ(formatOf(*doc, "Davies").fontPointSize(), 10.0);
    EXPECT_DOUBLE_EQ(formatOf(*doc, "Title").fontPointSize(), 16.0);
}

TEST(RtfReader, ParagraphFormatsApplyToTheirParagraph)
{
    const auto doc = read(Sample);
    // Block 2 is "Title", the paragraph after the qc word; block 0 comes before it and must not be
    // centred.
    EXPECT_EQ(doc->findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NE(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(RtfReader, DecodesEscapesAndSymbols)
{
    const auto doc = read(Sample);
    EXPECT_EQ(paragraphs(*doc)[3], QString::fromUtf8("Escapes: é – − •–—{x} \\")); // a control word eats one blank
}

TEST(RtfReader, GroupsRestoreTheOuterFormat)
{
    // A closing brace brings back the format from before its opening brace: c is bold and italic,
    // d is bold again without italic, and e is plain.
    const auto doc = read("{\\rtf1 a{\\b b{\\i c}d}e}");
    EXPECT_EQ(doc->toPlainText(), "abcde");
    EXPECT_NE(formatOf(*doc, "a").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(*doc, "b").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(*doc, "c").fontItalic());
    EXPECT_EQ(formatOf(*doc, "c").fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatOf(*doc, "d").fontItalic());
    EXPECT_NE(formatOf(*doc, "e").fontWeight(), QFont::Bold);
}

TEST(RtfReader, ToleratesOddInput)
{
    // A negative code unit has 65536 added: -4064 becomes 61472, or U+F020. With uc2 the two
    // escapes after u955 are its fallback and are skipped, leaving the lambda and "!". The literal
    // with undefined bytes is split so that its "b" is not read as another hex digit.
    const struct { const char* rtf; const char* text; } cases[] = {
        {"{\\rtf1 one\\par\\par three}", "one\n\nthree"},     // an empty paragraph stays
        {"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},             // line break inside a paragraph
        {"{\\rtf1 unbalanced}}} tail", "unbalanced tail"},    // extra closing braces
        {"{\\rtf1 open {\\b never closed", "open never closed"},
        {"{\\rtf1 x\\unknownword42 y\\'zz}", "xy"},           // unknown words and bad hex are dropped
        {"{\\rtf1 \\uc2\\u955\\'3f\\'3f!}", "\xCE\xBB!"},     // two fallback characters skipped
        {"{\\rtf1 \\u-4064?}", "\xEF\x80\xA0"},              // negative code units wrap around
        {"{\\rtf1 \\'", ""},                                 // cut short
        {"plain text, not RTF", "plain text, not RTF"},
        {"plain text in the code page: caf\xe9 \x80", "plain text in the code page: caf\xc3\xa9 \xe2\x82\xac"},
        {"{\\rtf1 a\\'81b\x8d}", "a\xef\xbf\xbd" "b\xef\xbf\xbd"}, // bytes the code page leaves undefined
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto doc = read(c.rtf);
        // A line break inside a paragraph may stand as U+2028 in the document, so it is turned
        // into a newline before comparing.
        EXPECT_EQ(doc->toPlainText().replace(QChar(0x2028), '\n'), QString::fromUtf8(c.text)) << c.rtf;
    }
}

TEST(RichTextBox, LoadsAFileAndIsEmptyWhenItIsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Descr.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi First\\par Second\\par}");
    // Closed so that the text is on disk before the box opens the file itself.
    file.close();

    RichTextBox box;
    EXPECT_TRUE(box.isReadOnly());
    EXPECT_TRUE(box.loadFile(path));
    // The par at the end closes "Second" and must not add an empty paragraph after it.
    EXPECT_EQ(box.toPlainText(), "First\nSecond");

    // A failed load must also clear the box, or the text of the file before would pass for that of
    // the missing one.
    EXPECT_FALSE(box.loadFile(dir.filePath("IonModnone.rtf")));
    EXPECT_TRUE(box.toPlainText().isEmpty());
    EXPECT_FALSE(box.loadFile(QString()));
    EXPECT_FALSE(box.loadFile(dir.path())); // a folder cannot be read
    EXPECT_TRUE(box.toPlainText().isEmpty());
}
