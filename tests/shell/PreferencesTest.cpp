/*
 * Drives the Preferences window through a started program: a test starts it with a settings
 * folder, opens the window on one tab, acts through its handlers, widgets or a real click, and
 * then compares several places that must agree. These are the path on show, the globals such as
 * DefaultFileLocation and OpenFolder, the bytes of the settings file and the messages collected by
 * the fixture. OK is the step that stores a location; Cancel, Done and a refused write must leave
 * the globals and the file as they were. The program has to be started before the window is
 * opened, and a closed window has to be opened again before its next use.
 */
#include "ShellFixture.h"
#include "GridMouse.h"

#include "shell/Preferences.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Drives.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QTreeView>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Shows the window on the given tab (0 Information, 1 Location, 2 Optimisation options) and then
// looks the loaded instance up by its type. The reference is good only while that window stays
// loaded, so tests that close it fetch a new one.
Preferences& openPreferences(int tab)
{
    showPreferences(tab);
    return win<Preferences>();
}

} // namespace

TEST_F(ShellTest, PreferencesShowsTheSettingsFolder)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    Preferences& p = openPreferences(1);
    // The window shows the path in its cleaned form, so the expected text goes through cleanPath
    // as well.
    EXPECT_EQ(p.FileLocation->text(), QDir::cleanPath(locationDir.path()));
    EXPECT_EQ(p.dirPath(), QDir::cleanPath(locationDir.path()));
    EXPECT_TRUE(p.FileLocation->isReadOnly());
    EXPECT_FALSE(p.drivePath().isEmpty());
    EXPECT_TRUE(p.DriveBox->count() >= 1);
    EXPECT_EQ(p.SSTab1->tabText(0), QStringLiteral("Information"));
    EXPECT_EQ(p.SSTab1->tabText(1), QStringLiteral("Location"));
    EXPECT_EQ(p.SSTab1->tabText(2), QStringLiteral("Optimisation options"));
}

TEST_F(ShellTest, PreferencesOnAMissingFolderShowsTheRoot)
{
    // The folder "gone" is not created, so the start location points nowhere; the window falls
    // back to the root without a message.
    ASSERT_NE(startWithLocation(locationDir.path() + QStringLiteral("/gone")), nullptr);
    Preferences& p = openPreferences(1);
    EXPECT_EQ(p.FileLocation->text(), QDir::rootPath());
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ShellTest, PreferencesOkWritesThePaddedLineAndResetsTheFolders)
{
    ASSERT_NE(startWithLocation(QStringLiteral("/old/place")), nullptr);
    // All four folders start on the old place so that each one's change by OK can be seen;
    // SaveFileName is set because it must survive that change.
    OpenFolder = SaveFolder = ExportFolder = ChartFolder = QStringLiteral("/old/place/");
    SaveFileName = QStringLiteral("titration");
    const QString chosen = QDir(locationDir.path()).filePath(QStringLiteral("new"));
    ASSERT_TRUE(QDir().mkpath(chosen));

    Preferences& p = openPreferences(1);
    ASSERT_TRUE(p.setDirPath(chosen));
    EXPECT_EQ(p.FileLocation->text(), chosen);
    p.PrefOK_Click();

    const QByteArray line = readIni();
    // The line has a fixed width: the path padded with blanks to 200, then CR LF, 202 bytes in
    // all. A path of 30 characters is followed by 170 blanks. The lengths are counted in
    // characters but compared with bytes, so the checks expect a temporary path in plain ASCII.
    ASSERT_EQ(line.size(), 202);
    EXPECT_EQ(line.left(chosen.size()), chosen.toUtf8());
    EXPECT_EQ(line.mid(chosen.size(), 200 - chosen.size()), QByteArray(200 - chosen.size(), ' '));
    EXPECT_EQ(line.right(2), QByteArray("\r\n"));
    EXPECT_EQ(DefaultFileLocation, chosen);
    // The location itself is stored without a closing separator, the four working folders with
    // one.
    for (const QString* f : {&OpenFolder, &SaveFolder, &ExportFolder, &ChartFolder})
        EXPECT_EQ(*f, chosen + u'/');
    EXPECT_EQ(SaveFileName, QStringLiteral("titration"));
    EXPECT_FALSE(isLoaded<Preferences>());

    // A restart reads it back.
    main.reset();
    ASSERT_NE(start(), nullptr);
    // Reading back keeps only the first 60 characters although 200 are written: a path of 75 comes
    // back cut to 60, a shorter one whole.
    EXPECT_EQ(DefaultFileLocation, chosen.left(60));
}

TEST_F(ShellTest, PreferencesRootGetsOneSeparator)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    Preferences& p = openPreferences(1);
    ASSERT_TRUE(p.setDirPath(QDir::rootPath()));
    p.PrefOK_Click();
    // The root already ends in its separator, so adding another as for other folders would give
    // "//".
    EXPECT_EQ(OpenFolder, QStringLiteral("/"));
    EXPECT_EQ(DefaultFileLocation, QStringLiteral("/"));
}

TEST_F(ShellTest, PreferencesCancelAndDoneStoreNothing)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const QByteArray before = readIni();
    const QString location = DefaultFileLocation;
    // Pass 0 leaves by Cancel and pass 1 by Done. Either one unloads the window, so each pass
    // opens it anew.
    for (int button = 0; button < 2; ++button) {
        Preferences& p = openPreferences(1);
        // A folder other than the stored one is chosen first, otherwise a wrongly stored location
        // would look the same as an untouched one.
        ASSERT_TRUE(p.setDirPath(QDir::rootPath()));
        if (button == 0)
            p.PrefCancel_Click();
        else
            p.PrefDone_Click();
        EXPECT_FALSE(isLoaded<Preferences>());
        EXPECT_EQ(readIni(), before);
        EXPECT_EQ(DefaultFileLocation, location);
    }
}

TEST_F(ShellTest, PreferencesInAWriteProtectedProgramFolderShowsTheMessage)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const QString location = DefaultFileLocation;
    OpenFolder = QStringLiteral("/kept/");
    const QString lockedCopy = QDir::cleanPath(locationDir.filePath(QStringLiteral("program")));
    ASSERT_TRUE(QDir().mkdir(lockedCopy));
    // The copy must be made before the folder is locked; it gives the refused write an existing
    // file whose bytes can be compared afterwards.
    ASSERT_TRUE(QFile::copy(iniPath(), lockedCopy + QStringLiteral("/Tervix.ini")));
    AppFolder = unwritableFolder(lockedCopy);
    QFile settings(AppFolder + QStringLiteral("/Tervix.ini"));
    // A file that cannot be opened reads as empty both here and in the later check, so the
    // comparison treats the two alike.
    const QByteArray before = settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    settings.close();

    Preferences& p = openPreferences(1);
    ASSERT_TRUE(p.setDirPath(QDir::rootPath()));
    p.PrefOK_Click();

    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], QStringLiteral("It was not possible to save the new FILE LOCATION, since the Tervix "
                                                "program folder (")
                                     + AppFolder
                                     + QStringLiteral(") is write protected. Please contact your system administrator "
                                                      "for help."));
    // After a refused write the window stays open with nothing taken over, so the user can choose
    // again or cancel.
    EXPECT_TRUE(isLoaded<Preferences>());
    EXPECT_TRUE(win<Preferences>().isVisible());
    EXPECT_EQ(DefaultFileLocation, location);
    EXPECT_EQ(OpenFolder, QStringLiteral("/kept/"));
    QFile again(AppFolder + QStringLiteral("/Tervix.ini"));
    EXPECT_EQ(again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray(), before);
    // Write permission is given back so that the temporary folder's contents can be removed.
    QFile::setPermissions(lockedCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The settings file is written as every file is, whole or not at all and by the same rule: a
// program folder or a settings file marked read-only is refused whoever runs the program, root
// too, with the window's own message, and the old file stays as it was.
TEST_F(ShellTest, PreferencesOkOnASettingsFileMarkedReadOnlyShowsTheMessage)
{
    const struct {
        const char* marked;
        bool folder;
    } cases[] = {{"the program folder", true}, {"the settings file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marked);
        // The fixture's messages add up over the passes; without this the second pass would count
        // two instead of one.
        messages.texts.clear();
        ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
        const QString location = DefaultFileLocation;
        const QByteArray before = readIni();
        const QString marked = c.folder ? programFolder() : iniPath();
        const QFileDevice::Permissions kept = QFile::permissions(marked);
        // The folder keeps its execute bit, without which the files inside could not be reached at
        // all; the settings file is left with read permission alone.
        ASSERT_TRUE(QFile::setPermissions(marked, QFileDevice::ReadOwner | (c.folder ? QFileDevice::ExeOwner
                                                                                     : QFileDevice::Permissions())));

        Preferences& p = openPreferences(1);
        ASSERT_TRUE(p.setDirPath(QDir::rootPath()));
        clickFromWindowSystem(p.PrefOK, QRectF(p.PrefOK->rect()).center());
        // Restored straight after the click, before any ASSERT can leave the test with the folder
        // or file still locked.
        QFile::setPermissions(marked, kept);

        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], writeProtectedMessage());
        EXPECT_TRUE(isLoaded<Preferences>());
        EXPECT_EQ(DefaultFileLocation, location);
        EXPECT_EQ(readIni(), before);
        main.reset();
        // No event loop runs between the passes, so windows waiting for deferred deletion are
        // deleted here, before the next start.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ShellTest, PreferencesNewFolderIsCreatedAndChosen)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    Preferences& p = openPreferences(1);
    // isHidden tells whether the box itself was hidden, whereas isVisible would also depend on its
    // parents being shown.
    EXPECT_TRUE(p.FolderNamn->isHidden());
    p.PrefNewFolder_Click();
    EXPECT_FALSE(p.FolderNamn->isHidden());
    EXPECT_FALSE(p.FolderLabel->isHidden());

    p.FolderNamn->setText(QStringLiteral("Titrations"));
    p.FolderNamn_KeyPress('a'); // only Enter acts
    EXPECT_FALSE(QFileInfo::exists(locationDir.filePath(QStringLiteral("Titrations"))));
    p.FolderNamn_KeyPress(13);
    const QString created = QDir::cleanPath(locationDir.filePath(QStringLiteral("Titrations")));
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_EQ(p.FileLocation->text(), created);
    EXPECT_TRUE(p.FolderNamn->isHidden());

    // An existing folder is simply chosen.
    ASSERT_TRUE(p.setDirPath(locationDir.path()));
    // The name is taken relative to the folder on show. Without going back to the parent first,
    // Enter would ask for "Titrations" inside "Titrations".
    p.PrefNewFolder_Click();
    p.FolderNamn->setText(QStringLiteral("Titrations"));
    p.FolderNamn_KeyPress(13);
    EXPECT_EQ(p.FileLocation->text(), created);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ShellTest, PreferencesFolderThatCannotBeCreatedGivesAMessage)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const QString candidate = QDir::cleanPath(locationDir.filePath(QStringLiteral("locked")));
    ASSERT_TRUE(QDir().mkdir(candidate));
    const QString locked = unwritableFolder(candidate);

    Preferences& p = openPreferences(1);
    ASSERT_TRUE(p.setDirPath(locked));
    // A name with a separator, the parent folder, and a plain name that fails only because the
    // folder is not writable: each gives one message and leaves the location where it was.
    for (const char* name : {"a/b", "..", "sub"}) {
        SCOPED_TRACE(name);
        messages.texts.clear();
        p.PrefNewFolder_Click();
        p.FolderNamn->setText(QString::fromUtf8(name));
        p.FolderNamn_KeyPress(13);
        EXPECT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(p.FileLocation->text(), locked);
    }
    QFile::setPermissions(candidate, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ShellTest, OptimisationTabOnlyWithOptimisationTicked)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<Input_Data>().Optim_chk->setChecked(false);
    Preferences& off = openPreferences(0);
    EXPECT_FALSE(off.SSTab1->isTabEnabled(2));
    EXPECT_TRUE(off.EpsF_txt->text().isEmpty());
    // Closed before the box is ticked, so that the second opening shows the tab for the new state.
    off.PrefDone_Click();

    win<Input_Data>().Optim_chk->setChecked(true);
    Preferences& on = openPreferences(2);
    EXPECT_TRUE(on.SSTab1->isTabEnabled(2));
    EXPECT_EQ(on.EpsF_txt->text(), QStringLiteral("0.0001"));
    EXPECT_EQ(on.EpsX_txt->text(), QStringLiteral("0.0001"));
    EXPECT_EQ(on.EpsG_txt->text(), QStringLiteral("0.001"));
    EXPECT_EQ(on.MaxIts_txt->text(), QStringLiteral("100"));
}

TEST_F(ShellTest, OptimisationOptionsKeepOldValuesForBadText)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    win<Input_Data>().Optim_chk->setChecked(true);
    struct Case {
        const char* epsF;
        const char* epsX;
        const char* epsG;
        const char* maxIts;
        double expected[4];
    };
    // Each field is judged alone: "abc", an empty text and "0,5" keep their old values while the
    // others are stored. The iteration count is rounded half to even (12.5 gives 12, 13.5 gives
    // 14) and must fit 16 bits: 40000 keeps 100, while -32768 is taken.
    const Case cases[] = {
        {"0.00001", "abc", "0.001", "250", {0.00001, 0.0001, 0.001, 250}},
        {"1e-6", "", "0,5", "40000", {1e-6, 0.0001, 0.001, 100}},
        {"0.0001", "0.0002", "0.003", "12.5", {0.0001, 0.0002, 0.003, 12}},
        {"0.0001", "0.0001", "0.001", "13.5", {0.0001, 0.0001, 0.001, 14}},
        {"0.0001", "0.0001", "0.001", "-32768", {0.0001, 0.0001, 0.001, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxIts);
        // Puts the start values back, since a kept value is whatever was there before: without
        // this the second case would keep 250 iterations from the first, not 100.
        setStartValues();
        Preferences& p = openPreferences(2);
        p.EpsF_txt->setText(QString::fromUtf8(c.epsF));
        p.EpsX_txt->setText(QString::fromUtf8(c.epsX));
        p.EpsG_txt->setText(QString::fromUtf8(c.epsG));
        p.MaxIts_txt->setText(QString::fromUtf8(c.maxIts));
        p.OptionOK_Click();
        // LMOpt counts from 1, in the order of the columns: EpsF, EpsX, EpsG, MaxIts.
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(LMOpt(i + 1), c.expected[i]) << i + 1;
        EXPECT_FALSE(isLoaded<Preferences>());
    }
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(ShellTest, PreferencesFolderListAndDriveListDriveTheLocation)
{
    // Two drives whatever this machine mounts: "/" and a stand-in inside the test's folder.
    struct RestoreMounts {
        ~RestoreMounts() { platform::setDriveRoots(nullptr); }
    } restore;
    const QString drive = QDir::cleanPath(locationDir.filePath(QStringLiteral("drive")));
    ASSERT_TRUE(QDir().mkdir(drive));
    platform::setDriveRoots([drive] { return QStringList{drive}; });
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const QString sub = QDir::cleanPath(locationDir.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir().mkdir(sub));
    Preferences& p = openPreferences(1);
    ASSERT_EQ(p.DriveBox->count(), 2);
    EXPECT_EQ(p.drivePath(), QDir::rootPath());

    // Picking a folder in the list shows it as the location.
    auto* model = static_cast<QFileSystemModel*>(p.DirBox->model());
    p.DirBox->setCurrentIndex(model->index(sub));
    EXPECT_EQ(p.FileLocation->text(), sub);

    // Picking a drive goes to its root, and picking the first again goes back to its root.
    p.DriveBox->setCurrentIndex(p.DriveBox->findText(drive));
    EXPECT_EQ(p.FileLocation->text(), drive);
    EXPECT_EQ(p.drivePath(), drive);
    p.DriveBox->setCurrentIndex(p.DriveBox->findText(QDir::rootPath()));
    // The drive's root is shown, not the folder "sub" that was last picked on it.
    EXPECT_EQ(p.FileLocation->text(), QDir::rootPath());
    EXPECT_EQ(p.drivePath(), QDir::rootPath());
    EXPECT_TRUE(messages.texts.isEmpty());
}
