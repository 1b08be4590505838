#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::WriteFailure;
using platform::writeWholeFile;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(WholeFile, ReplacesTheOldFileAndLeavesNoTemporaryBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.cti"));
    ASSERT_EQ(writeWholeFile(path, "a much longer old file\r\n"), WriteFailure::None);
    ASSERT_EQ(writeWholeFile(path, "new\r\n"), WriteFailure::None);
    EXPECT_EQ(readBytes(path), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.cti"});
}

TEST(WholeFile, RefusalsKeepTheOldFileAndSayWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.cti"));
    ASSERT_EQ(writeWholeFile(path, "old"), WriteFailure::None);

    // A read-only file and a read-only folder are refused by their mode bits, also for root.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(writeWholeFile(path, "new"), WriteFailure::ReadOnlyFile);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(writeWholeFile(path, "new"), WriteFailure::ReadOnlyFolder);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(path), QByteArray("old"));

    QString cause;
    EXPECT_EQ(writeWholeFile(dir.filePath(QStringLiteral("no/such/a.cti")), "x", &cause), WriteFailure::FolderMissing);
    EXPECT_FALSE(cause.isEmpty());
    cause.clear();
    EXPECT_EQ(writeWholeFile(dir.path(), "x", &cause), WriteFailure::IsFolder);
    EXPECT_FALSE(cause.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST(WholeFile, EachCauseIsToldApartAndNamedInItsMessage)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QFile plain(d + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/locked")));
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/taken.txt")));
    ASSERT_EQ(writeWholeFile(d + QStringLiteral("/kept.txt"), "old"), WriteFailure::None);
    QFile::setPermissions(d + QStringLiteral("/kept.txt"), QFile::ReadOwner);
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);

    const struct {
        const char* what;
        QString path;
        WriteFailure failure;
        QString message;
    } cases[] = {
        {"written", d + "/new.txt", WriteFailure::None, QString()},
        {"a folder that does not exist", d + "/no/such/a.txt", WriteFailure::FolderMissing,
         d + "/no/such/a.txt could not be written: the folder " + d + "/no/such does not exist."},
        {"a path through a regular file", d + "/plain.txt/deeper/a.txt", WriteFailure::PathThroughFile,
         d + "/plain.txt/deeper/a.txt could not be written: " + d + "/plain.txt is a file, not a folder."},
        {"a read-only folder", d + "/locked/a.txt", WriteFailure::ReadOnlyFolder,
         "Cannot save to the folder. The folder is marked as 'Read only'"},
        {"a read-only file", d + "/kept.txt", WriteFailure::ReadOnlyFile,
         d + "/kept.txt could not be written: the file is marked as 'Read only'."},
        {"a folder in the file's place", d + "/taken.txt", WriteFailure::IsFolder,
         d + "/taken.txt could not be written: a folder of that name is in the way."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString cause;
        const WriteFailure failure = writeWholeFile(c.path, "new", &cause);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(platform::writeFailureMessage(c.path, failure, cause), c.message);
        EXPECT_EQ(platform::writeWholeFileMessage(c.path, "new"), c.failure == WriteFailure::None ? QString() : c.message);
    }
    // A target another program holds, and any other failure with the system's reason.
    EXPECT_EQ(platform::writeFailureMessage(d + "/a.txt", WriteFailure::InUse, d + "/a.txt"),
              "The file is used by another program");
    EXPECT_EQ(platform::writeFailureMessage(d + "/a.txt", WriteFailure::Failed, "No space left on device"),
              d + "/a.txt could not be written: No space left on device.");
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(d + QStringLiteral("/kept.txt")), QByteArray("old"));
}
