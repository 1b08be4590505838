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
    EXPECT_EQ(writeWholeFile(dir.filePath(QStringLiteral("no/such/a.cti")), "x", &cause), WriteFailure::NotOpened);
    EXPECT_FALSE(cause.isEmpty());
    cause.clear();
    EXPECT_EQ(writeWholeFile(dir.path(), "x", &cause), WriteFailure::NotOpened);
    EXPECT_FALSE(cause.isEmpty());
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}
