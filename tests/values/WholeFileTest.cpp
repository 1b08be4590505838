/*
 * Drives writeWholeFile against real files in a throwaway folder and holds it to one promise: the
 * target ends up with exactly the new bytes, or it keeps the old ones and the result says why.
 * Failures come from permissions and paths, from a small disk that is really full, and from
 * scripted results of the system's write. A test writes an old file first, provokes a result, then
 * checks the bytes left behind and often the folder's listing, so that a leftover temporary file
 * shows. The returned failure and the cause text go together into writeFailureMessage, which makes
 * the sentence for the user. Permissions must be taken away after the setup writes, which need
 * them.
 */
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "../support/FullFileSystem.h"
#include "../support/ScriptedSystemWrite.h"

using platform::WriteFailure;
using platform::writeWholeFile;

namespace {

// A file that cannot be opened reads as "<missing>" instead of as empty bytes, so a lost file
// cannot pass for an empty one in a comparison.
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
    // The old file has 24 bytes and the new one 5, so writing over the start without cutting the
    // rest would leave a tail. The \r\n must also come through unchanged.
    ASSERT_EQ(writeWholeFile(path, "a much longer old file\r\n"), WriteFailure::None);
    ASSERT_EQ(writeWholeFile(path, "new\r\n"), WriteFailure::None);
    EXPECT_EQ(readBytes(path), QByteArray("new\r\n"));
    // Without QDir::Hidden a temporary file whose name starts with a dot would go unnoticed.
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
    // The file becomes writable again before its folder is locked, so the next refusal can come
    // from the folder alone.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // ExeOwner stays, since without it the file inside could not even be looked up and the refusal
    // would have another ground.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(writeWholeFile(path, "new"), WriteFailure::ReadOnlyFolder);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // One reading covers both refusals above: neither may have touched the file.
    EXPECT_EQ(readBytes(path), QByteArray("old"));

    QString cause;
    // Folders missing on the way are reported, not created.
    EXPECT_EQ(writeWholeFile(dir.filePath(QStringLiteral("no/such/a.cti")), "x", &cause), WriteFailure::FolderMissing);
    EXPECT_FALSE(cause.isEmpty());
    // Emptied so that the text of the failure before cannot satisfy the next check.
    cause.clear();
    EXPECT_EQ(writeWholeFile(dir.path(), "x", &cause), WriteFailure::IsFolder);
    EXPECT_FALSE(cause.isEmpty());
    // The folder must survive as a folder and not be replaced by a file of its name.
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

// Runs one path per cause through the same steps. The targets are separate, so no case depends on
// the outcome of another.
TEST(WholeFile, EachCauseIsToldApartAndNamedInItsMessage)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QFile plain(d + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/locked")));
    // A folder despite its name: it occupies the place where the file would go.
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/taken.txt")));
    ASSERT_EQ(writeWholeFile(d + QStringLiteral("/kept.txt"), "old"), WriteFailure::None);
    QFile::setPermissions(d + QStringLiteral("/kept.txt"), QFile::ReadOwner);
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);

    // The message names the part of the path at fault, not always the target: for
    // plain.txt/deeper/a.txt it is plain.txt, the part that exists but is no folder.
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
        // This is a second write to the same path, by the call that returns the message directly.
        // It must agree with the two-step way above, and success gives an empty text; for new.txt
        // it replaces the file just written.
        EXPECT_EQ(platform::writeWholeFileMessage(c.path, "new"), c.failure == WriteFailure::None ? QString() : c.message);
    }
    // A target another program holds, and any other failure with the system's reason.
    EXPECT_EQ(platform::writeFailureMessage(d + "/a.txt", WriteFailure::InUse, d + "/a.txt"),
              "The file is used by another program");
    // For Failed the cause is put into the sentence as it stands and a full stop is added. The
    // failure value decides the wording: this cause speaks of space, yet the DiskFull sentence is
    // not used.
    EXPECT_EQ(platform::writeFailureMessage(d + "/a.txt", WriteFailure::Failed, "No space left on device"),
              d + "/a.txt could not be written: No space left on device.");
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two writes were tried on this file in the loop, one by each call.
    EXPECT_EQ(readBytes(d + QStringLiteral("/kept.txt")), QByteArray("old"));
}

TEST(WholeFile, AFullDiskIsNamedAsTheCauseAndKeepsTheOldFile)
{
    QTemporaryDir mountPoint;
    // Declared after mountPoint and so destroyed before it, while the folder it was given still
    // exists.
    FullFileSystem disk(mountPoint.path());
    if (!disk.ready())
        GTEST_SKIP() << "no small file system of our own can be made here: " << disk.whyNot().toStdString();
    const QString path = disk.folder() + QStringLiteral("/kept.cti");
    // The old file has to be in place before the disk is filled.
    ASSERT_EQ(writeWholeFile(path, "old"), WriteFailure::None);
    ASSERT_TRUE(disk.fill(4096));

    // Larger than the room left: the disk fills part of the way through the file.
    QString cause;
    // 5 * 4096 is 20480 bytes.
    const WriteFailure failure = writeWholeFile(path, QByteArray(5 * 4096, 'n'), &cause);
    EXPECT_EQ(failure, WriteFailure::DiskFull);
    EXPECT_EQ(platform::writeFailureMessage(path, failure, cause).toStdString(),
              (path + QStringLiteral(" could not be written: there is not enough space on the disk.")).toStdString());
    EXPECT_EQ(readBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "kept.cti"}))
        << "no temporary file left";
}

TEST(WholeFile, ALinkedFileIsWrittenWhereItPointsAndJudgedByThatFolder)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/open")));
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/locked")));
    ASSERT_EQ(writeWholeFile(d + QStringLiteral("/open/target.cti"), "old"), WriteFailure::None);
    ASSERT_EQ(writeWholeFile(d + QStringLiteral("/locked/real.cti"), "old"), WriteFailure::None);
    ASSERT_EQ(writeWholeFile(d + QStringLiteral("/open/readonly.cti"), "old"), WriteFailure::None);
    QFile::setPermissions(d + QStringLiteral("/open/readonly.cti"), QFile::ReadOwner);
    // The targets are relative and resolve from the folder of the link, not from the working
    // directory: ../locked/real.cti in /open leads to /locked/real.cti.
    const struct {
        const char* link;
        const char* pointsTo;
    } links[] = {
        {"/open/into-locked.cti", "../locked/real.cti"},
        {"/open/chain.cti", "into-locked.cti"},
        {"/locked/into-open.cti", "../open/target.cti"},
        {"/open/into-gone.cti", "../gone/new.cti"},
        {"/open/into-readonly.cti", "readonly.cti"},
    };
    // The links are made before /locked loses its write permission, as one of them lies in it. A
    // link can be made to a target that does not exist, as into-gone.cti shows.
    for (const auto& l : links)
        ASSERT_TRUE(QFile::link(QString::fromLatin1(l.pointsTo), d + QString::fromLatin1(l.link))) << l.link;
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);

    const struct {
        const char* what;
        QString link;
        WriteFailure failure;
        QString message;
        QString written; // the file that holds the new bytes afterwards, if any
    } cases[] = {
        {"a link in an open folder to a read-only one", d + "/open/into-locked.cti", WriteFailure::ReadOnlyFolder,
         "Cannot save to the folder. The folder is marked as 'Read only'", QString()},
        {"a link to that link", d + "/open/chain.cti", WriteFailure::ReadOnlyFolder,
         "Cannot save to the folder. The folder is marked as 'Read only'", QString()},
        {"a link in a read-only folder to an open one", d + "/locked/into-open.cti", WriteFailure::None, QString(),
         d + "/open/target.cti"},
        {"a link to a folder that does not exist", d + "/open/into-gone.cti", WriteFailure::FolderMissing,
         d + "/open/into-gone.cti could not be written: the folder " + d + "/gone does not exist.", QString()},
        {"a link to a read-only file", d + "/open/into-readonly.cti", WriteFailure::ReadOnlyFile,
         d + "/open/into-readonly.cti could not be written: the file is marked as 'Read only'.", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the write, to prove afterwards that the link was not redirected or replaced
        // by a plain file.
        const QString before = QFileInfo(c.link).symLinkTarget();
        QString cause;
        const WriteFailure failure = writeWholeFile(c.link, "new", &cause);
        EXPECT_EQ(failure, c.failure);
        // The message starts with the link's path, the one the caller gave, while a missing folder
        // is named where the link leads: /gone, not /open.
        EXPECT_EQ(platform::writeFailureMessage(c.link, failure, cause).toStdString(), c.message.toStdString());
        // The link stays a link to the same file, whatever happened.
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(QFileInfo(c.link).symLinkTarget(), before);
        if (!c.written.isEmpty())
            EXPECT_EQ(readBytes(c.written), QByteArray("new"));
    }
    // Two cases aimed at this file, one directly and one through chain.cti.
    EXPECT_EQ(readBytes(d + QStringLiteral("/locked/real.cti")), QByteArray("old"));
    EXPECT_EQ(readBytes(d + QStringLiteral("/open/readonly.cti")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("/gone")));
    // Removing the entries of a folder needs write permission on it, so it is given back before
    // the temporary folder is cleared away.
    QFile::setPermissions(d + QStringLiteral("/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QDir::System makes Qt list links whose target does not exist too, which the count for /open
    // below relies on.
    EXPECT_EQ(QDir(d + QStringLiteral("/locked")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"into-open.cti", "real.cti"}))
        << "no temporary file left";
    // Six entries: target.cti, readonly.cti and the four links made there, with into-gone.cti
    // still leading nowhere.
    EXPECT_EQ(QDir(d + QStringLiteral("/open")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6);
}

TEST(WholeFile, AFailedWriteIsToldByTheSystemsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.cti"));
    const QString notWritten = path + QStringLiteral(" could not be written: ");
    const QByteArray bytes(3000, 'n');
    const struct {
        const char* what;
        // The scripted results of successive write calls: 0 lets a call through, an errno value
        // makes it fail. {0, EDQUOT} fails at the second call, after part of the file is written.
        std::vector<int> calls;
        WriteFailure failure;
        QString message;
    } cases[] = {
        {"the disk fills part of the way", ScriptedSystemWrite::diskFillsUp(), WriteFailure::DiskFull,
         notWritten + "there is not enough space on the disk."},
        {"the disk is full from the start", {ENOSPC}, WriteFailure::DiskFull,
         notWritten + "there is not enough space on the disk."},
        {"a file larger than the system allows", {0, 0, EFBIG}, WriteFailure::Failed, notWritten + "File too large."},
        {"a quota used up", {0, EDQUOT}, WriteFailure::Failed, notWritten + "Disk quota exceeded."},
        {"writes interrupted and taken up again", {EINTR, 0, EINTR, 0}, WriteFailure::None, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, before the script takes effect, so that a round does not
        // start from the bytes of the one before.
        ASSERT_EQ(writeWholeFile(path, "old"), WriteFailure::None);
        QString cause;
        WriteFailure failure;
        {
            // The block limits the script's life to this one write; failure is declared outside so
            // that it outlives the block.
            const ScriptedSystemWrite system(c.calls);
            failure = writeWholeFile(path, bytes, &cause);
        }
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(platform::writeFailureMessage(path, failure, cause).toStdString(), c.message.toStdString());
        // After interrupted writes all 3000 bytes must be there, none lost or written twice; after
        // a failure the old three remain.
        EXPECT_EQ(readBytes(path), c.failure == WriteFailure::None ? bytes : QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.cti"});
    }
}
