// The mol-weight side file: records by position, the reading rules, where it lives, and the
// whole-or-nothing writer it goes through.
#include "addin/MolWeightFile.h"
#include "addin/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace addin;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(MolWeightFile, RoundTripWithEmptyCells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("acid.dtr"));
    const QStringList weights = {"1.008", "", "60.05", "1,5", "", "a b;c"};
    const FileLines records = molWeightRecords(weights);
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(writeTextFile(path, records.lines), QString());
    EXPECT_EQ(readBytes(path), QByteArray("\"1.008\"\r\n\"\"\r\n\"60.05\"\r\n\"1,5\"\r\n\"\"\r\n\"a b;c\"\r\n"));
    EXPECT_EQ(readMolWeights(path, 6), weights);
}

TEST(MolWeightFile, RecordsBelongToRowsByPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("acid.dtr"));
    writeBytes(path, "\"1\"\r\n\"2\"\r\n\"3\"\r\n\"4\"\r\n\"5\"\r\n\"6\"\r\n\"7\"\r\n\"8\"\r\n");
    // A longer file fills only the rows there are now.
    EXPECT_EQ(readMolWeights(path, 6), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // A shorter one leaves the rows beyond it empty, not repeating its last record.
    EXPECT_EQ(readMolWeights(path, 10), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "", ""}));
    writeBytes(path, "");
    EXPECT_EQ(readMolWeights(path, 3), QStringList(3, QString()));
}

TEST(MolWeightFile, ReadsItemsAsCommaDelimitedInput)
{
    struct Case {
        const char* bytes;
        QStringList items;
    };
    const Case cases[] = {
        {"\"1.5\"\n\"\"\n\"3\"", {"1.5", "", "3"}},              // LF only, no final line end
        {"  18.02  \r\n 2 \r\n", {"18.02", "2", ""}},            // unquoted items are trimmed
        {"1,2\r\n3\r\n", {"1", "2", "3"}},                       // a comma ends an unquoted item
        {"\"1,5\" junk\r\n\"2\"\r\n", {"1,5", "2", ""}},         // after the closing quote nothing counts
        {"\"open\r\n\"2\"\r\n", {"open", "2", ""}},              // an unclosed quote ends at the line end
        {"\x80\xe9\x81\r\n", {QString::fromUtf8("€é\u0081"), "", ""}}, // Windows-1252
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.dtr"));
    for (const Case& c : cases) {
        writeBytes(path, c.bytes);
        EXPECT_EQ(readMolWeights(path, 3), c.items) << c.bytes;
    }
}

TEST(MolWeightFile, MissingFileOrNoNameReadsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readMolWeights(dir.filePath(QStringLiteral("none.dtr")), 3));
    EXPECT_FALSE(readMolWeights(QString(), 3));
    EXPECT_FALSE(readMolWeights(dir.path(), 3)); // a folder
}

TEST(MolWeightFile, RecordThatWouldBreakTheFileIsRefused)
{
    EXPECT_EQ(molWeightRecords({"1", "2\"3"}).error,
              QStringLiteral("The mol weights are not saved: the mol weight of row 2 holds a double quote."));
    EXPECT_EQ(molWeightRecords({"1\n"}).error,
              QStringLiteral("The mol weights are not saved: the mol weight of row 1 holds a line end."));
    EXPECT_TRUE(molWeightRecords({"1\n"}).lines.isEmpty());
}

TEST(MolWeightFile, ReadFromTheSaveFolderWhenTheSideFileIsThere)
{
    QTemporaryDir opened, saved;
    const QString openFolder = opened.path() + QLatin1Char('/');
    const QString saveFolder = saved.path() + QLatin1Char('/');
    // Saved elsewhere, side file not written there yet: the opened problem's folder.
    EXPECT_EQ(molWeightReadPath(openFolder, saveFolder, QStringLiteral("acid")), openFolder + QStringLiteral("acid.dtr"));
    writeBytes(saveFolder + QStringLiteral("acid.dtr"), "\"1\"\r\n");
    EXPECT_EQ(molWeightReadPath(openFolder, saveFolder, QStringLiteral("acid")), saveFolder + QStringLiteral("acid.dtr"));
    EXPECT_EQ(molWeightWritePath(saveFolder, QStringLiteral("acid")), saveFolder + QStringLiteral("acid.dtr"));
    // A problem without a name has no side file.
    EXPECT_EQ(molWeightReadPath(openFolder, saveFolder, QString()), QString());
    EXPECT_EQ(molWeightWritePath(saveFolder, QString()), QString());
    // Never opened: only the save folder.
    EXPECT_EQ(molWeightReadPath(QString(), QString(), QStringLiteral("acid")), QString());
}

TEST(TextFile, ReplacesWholeAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Matrix.txt"));
    ASSERT_EQ(writeTextFile(path, {"old", "file"}), QString());
    ASSERT_EQ(writeTextFile(path, {QString::fromUtf8("n€w")}), QString());
    EXPECT_EQ(readBytes(path), QByteArray("n\x80w\r\n"));
    // A character Windows-1252 lacks: nothing written, the old file stays.
    EXPECT_EQ(writeTextFile(path, {"a", QString::fromUtf8("β")}),
              path + QStringLiteral(" cannot be written: line 2 holds a character that Windows-1252 lacks."));
    EXPECT_EQ(readBytes(path), QByteArray("n\x80w\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Matrix.txt"});
}

TEST(TextFile, FailureNamesTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/Matrix.txt"));
    const QString message = writeTextFile(missing, {"x"});
    EXPECT_TRUE(message.startsWith(missing + QStringLiteral(" could not be written: "))) << message.toStdString();
}

TEST(TextFile, ReadOnlyFolderKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Constant.txt"));
    ASSERT_EQ(writeTextFile(path, {"old"}), QString());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Folder rights do not bind root; /proc takes no files from anyone.
    const bool readOnly = !QFileInfo(dir.path()).isWritable();
    const QString target = readOnly ? path : QStringLiteral("/proc/Constant.txt");
    EXPECT_EQ(writeTextFile(target, {"new"}), QStringLiteral("Cannot save to the folder. The folder is marked as 'Read only'"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
}

TEST(TextFile, ReadsCrLfAndLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    writeBytes(path, "a\r\nb\nc");
    EXPECT_EQ(readTextLines(path), (QStringList{"a", "b", "c"}));
}
