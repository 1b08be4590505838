// "&Export Result" from the File menu after a calculation: the file a spreadsheet reads,
// the default folder, a read-only folder and a cancelled dialog.
#include "../results/EndToEndFixture.h"

#include "files/FilesServices.h"
#include "ScriptedSystemWrite.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace {

// A missing or unreadable file gives the same empty array as an empty file. The file is opened
// without QIODevice::Text, so the carriage returns stay in the bytes and the tests can check them.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs the real menu item against scripted dialogs. ExportFolder and ExportFileName are globals
// that outlive a test, so they are cleared both before and after each one.
class ResultExportMenuTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
        // The trailing slash matters: tests append file names directly and compare ExportFolder
        // with this exact string.
        folder = locationDir.path() + QStringLiteral("/export/");
        ASSERT_TRUE(QDir().mkpath(folder));
        ExportFolder.clear();
        ExportFileName.clear();
    }
    void TearDown() override
    {
        // Gives back the write permission that the read-only test takes away; without it the files
        // inside could not be deleted on a Unix system.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The dialogs object is a member of this fixture, so the pointer to it is withdrawn before
        // the fixture is destroyed.
        platform::setFileDialogs(nullptr);
        ExportFolder.clear();
        ExportFileName.clear();
        EndToEndTest::TearDown();
    }

    // Plays one export with the given dialog answer; an empty string stands for Cancel. An ASSERT
    // here leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well.
    void exportThroughMenu(const QString& answer)
    {
        // The answer has to be queued before the trigger, because the dialog is asked while the
        // menu item runs.
        dialogs.answers.enqueue(answer);
        QAction* item = main->item(QStringLiteral("exportRes"));
        ASSERT_TRUE(item->isEnabled());
        EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        item->trigger();
    }

    platform::ScriptedFileDialogs dialogs;
    QString folder;
};

TEST_F(ResultExportMenuTest, WritesTheHeadingsAndTheValuesAtFullPrecision)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    // A name typed without extension gets ".txt".
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(folder + QStringLiteral("acetic")));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "Export Result");
    EXPECT_EQ(dialogs.requests[0].filter, "Tervix result (*.txt)|*.txt");
    EXPECT_EQ(dialogs.requests[0].defaultSuffix, "txt");
    EXPECT_EQ(ExportFolder, folder);
    EXPECT_EQ(ExportFileName, "acetic");
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();

    const QList<QByteArray> lines = readAll(folder + QStringLiteral("acetic.txt")).split('\n');
    // Three line ends split into four pieces, the last one empty. Splitting at the line feed alone
    // leaves the carriage return at the end of each line.
    ASSERT_EQ(lines.size(), 4) << "two heading lines, one point, the last line ended";
    EXPECT_EQ(lines[0], "H+\tAc-\t\t\tHAc\t \r");
    EXPECT_EQ(lines[1].count('\t'), 5);
    const QList<QByteArray> cells = lines[2].split('\t');
    ASSERT_EQ(cells.size(), 6);
    EXPECT_TRUE(cells[2].isEmpty() && cells[3].isEmpty());
    EXPECT_EQ(cells[5], " \r");
    // Columns 3 and 4 are blank in this result. Grid columns count from 1 and cells from 0, so
    // column 5 is cells[4]; the point stands in grid row 3.
    for (int c : {1, 2, 5}) {
        bool ok = false;
        // Compared exactly: the text must read back to the very same double. The displayed value
        // is rounded, so the check against it allows 0.1 percent.
        EXPECT_EQ(cells[c - 1].toDouble(&ok), ResGridCopy(3, c).number()) << "column " << c;
        EXPECT_TRUE(ok);
        EXPECT_NEAR(cells[c - 1].toDouble(), shown(1, c), 0.001 * std::abs(shown(1, c)));
    }
    // [Ac-] + [HAc] = 100 mM, from the exported numbers.
    EXPECT_NEAR(cells[1].toDouble() + cells[4].toDouble(), 100.0, 1e-6);
}

TEST_F(ResultExportMenuTest, ReadOnlyFolderKeepsTheOldFileAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    const QString path = folder + QStringLiteral("old.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    // Only the folder loses its write permission, after old.txt has been created in it. The
    // execute permission stays, so the old file can still be reached and read.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(path));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], "Cannot save to the folder. The folder is marked as 'Read only'");
    EXPECT_EQ(readAll(path), "old contents");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")}) << "no temporary file left";
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ResultExportMenuTest, CancelKeepsTheDefaultFolderAndWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(QString()));
    ASSERT_EQ(dialogs.requests.size(), 1);
    // With ExportFolder cleared in SetUp, the dialog starts in the default folder. That folder is
    // then kept in ExportFolder despite the cancel, while the name stays empty.
    EXPECT_EQ(dialogs.requests[0].folder, DefaultFileLocation);
    EXPECT_EQ(ExportFolder, DefaultFileLocation);
    EXPECT_TRUE(ExportFileName.isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(ResultExportMenuTest, AFolderInPlaceOfTheFileIsRefusedWithTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("taken.txt")));
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(folder + QStringLiteral("taken.txt")));
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], folder + "taken.txt could not be written: a folder of that name is in the way.");
}

TEST_F(ResultExportMenuTest, AFailedExportKeepsTheExportNameAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    // This successful export sets the folder and the name "first", which each failure below must
    // leave unchanged.
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(folder + QStringLiteral("first.txt")));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    {
        QFile f(folder + QStringLiteral("plain.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a file, not a folder");
    }
    const struct {
        QString path;
        QString message;
        std::vector<int> systemWrites = {}; // empty: the system's own
    } cases[] = {
        {folder + "gone/second.txt", folder + "gone/second.txt could not be written: the folder " + folder + "gone does not exist."},
        {folder + "plain.txt/second.txt",
         folder + "plain.txt/second.txt could not be written: " + folder + "plain.txt is a file, not a folder."},
        {folder + "first.txt", folder + "first.txt could not be written: there is not enough space on the disk.",
         ScriptedSystemWrite::diskFillsUp()},
    };
    // Taken before the failures, since the disk-full case writes to first.txt itself and must not
    // cut the old export short.
    const QByteArray first = readAll(folder + QStringLiteral("first.txt"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.texts.clear();
        // The scripted writes exist only around the export: they are set up just before it, for
        // the case that has them, and removed before the checks.
        std::optional<ScriptedSystemWrite> system;
        if (!c.systemWrites.empty())
            system.emplace(c.systemWrites);
        ASSERT_NO_FATAL_FAILURE(exportThroughMenu(c.path));
        system.reset();
        EXPECT_EQ(messages.texts, QStringList{c.message});
        EXPECT_EQ(ExportFolder, folder);
        EXPECT_EQ(ExportFileName, "first");
    }
    EXPECT_EQ(readAll(folder + QStringLiteral("first.txt")), first) << "the old export kept whole";
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"first.txt", "plain.txt"}))
        << "no temporary file left";
    // The next export dialog offers the last file written.
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(QString()));
    EXPECT_EQ(dialogs.requests.last().folder, folder);
    EXPECT_EQ(dialogs.requests.last().fileName, "first");
}

TEST_F(ResultExportMenuTest, NumbersKeepEveryDigitInTheProgramsGeneralForm)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    // Overwrites the calculated cells, so the export has known numbers to format. Grid columns 1,
    // 2 and 5 come out as cells[0], cells[1] and cells[4].
    ResGridCopy(3, 1) = CellValue(100000.0);
    ResGridCopy(3, 2) = CellValue(0.1 + 0.2);
    ResGridCopy(3, 5) = CellValue(1e15);
    ASSERT_NO_FATAL_FAILURE(exportThroughMenu(folder + QStringLiteral("general.txt")));
    const QList<QByteArray> cells = readAll(folder + QStringLiteral("general.txt")).split('\n')[2].split('\t');
    ASSERT_EQ(cells.size(), 6);
    EXPECT_EQ(cells[0], "100000");
    // The sum 0.1 + 0.2 is not the double nearest to 0.3. It takes 17 significant digits to tell
    // them apart; 15 digits would give 0.3.
    EXPECT_EQ(cells[1], "0.30000000000000004");
    EXPECT_EQ(cells[4], "1E+15");
}
