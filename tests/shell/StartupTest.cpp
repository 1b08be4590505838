/*
 * Runs the program's start-up under the ShellTest fixture and checks what it leaves behind. The
 * start-up tests put a settings file in the program folder, or leave it out, start the program,
 * then read the globals it fills, such as DefaultFileLocation and NoComp, and the windows it
 * loads. Failed starts are judged by the ProgramEnded exception together with the message and end
 * tag the fixture records. The last test builds the splash alone and measures its drawing.
 */
#include "ShellFixture.h"

#include "core/Shared.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "matrix/SortGrids.h"
#include "shell/Preferences.h"
#include "shell/Welcome.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMdiArea>

namespace {

// The file content is held as raw bytes, so each case controls its own encoding, padding and line
// end.
struct SettingsCase {
    const char* name;
    QByteArray fileBytes;
    QString expected;
};

} // namespace

TEST_F(ShellTest, SettingsLineGivesDefaultFileLocation)
{
    // Six characters of "/data/" plus 69 make 75, well past the 60 that are kept.
    const QString path75 = QStringLiteral("/data/") + QString(69, u'x'); // 75 characters
    ASSERT_EQ(path75.size(), 75);
    // An item starts after leading blanks and ends at an unquoted comma or the line end. The cut
    // to 60 characters comes before trailing blanks are dropped: in the last case 59 letters, a
    // blank and "b" make 61, the cut leaves the blank at the end, and trimming gives 59. A lone
    // \xf6 is not valid UTF-8, so the two encodings of the same name must be told apart by their
    // bytes.
    const SettingsCase cases[] = {
        {"padded to 200", QString("/home/chem/Tervix").leftJustified(200, u' ').toUtf8() + "\r\n",
         QStringLiteral("/home/chem/Tervix")},
        {"75 characters cut to 60", path75.leftJustified(200, u' ').toUtf8() + "\r\n", path75.left(60)},
        {"comma ends the item", QByteArray("/home/chem/a,b                 \r\n"), QStringLiteral("/home/chem/a")},
        {"quoted item", QByteArray("\"/home/chem/with, comma\"\r\n"), QStringLiteral("/home/chem/with, comma")},
        {"leading blanks skipped", QByteArray("    /srv/data\n"), QStringLiteral("/srv/data")},
        {"no line end", QByteArray("/srv/data"), QStringLiteral("/srv/data")},
        {"single-byte code page", QByteArray("/home/G\xf6ran/data\r\n"), QStringLiteral("/home/G\u00f6ran/data")},
        {"UTF-8", QByteArray("/home/G\xc3\xb6ran/data\r\n"), QStringLiteral("/home/G\u00f6ran/data")},
        {"cut leaves trailing blank", (QString(59, u'a') + QStringLiteral(" b")).toUtf8(), QString(59, u'a')},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.fileBytes);
        ASSERT_NE(start(), nullptr);
        EXPECT_EQ(DefaultFileLocation, c.expected);
        // The main window of this case has to go before the next start-up.
        main.reset();
    }
}

TEST_F(ShellTest, MissingOrEmptySettingsFileEndsWithStandardErrorBox)
{
    struct EndCase {
        const char* name;
        // Tells a missing file from one of zero bytes, as both have empty bytes.
        bool create;
        QByteArray bytes;
        int number;
    };
    const EndCase cases[] = {
        {"missing", false, {}, 53},
        {"empty", true, {}, 62},
        {"only blank lines", true, QByteArray("   \r\n\r\n"), 62},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the "missing" case could find a file that is already there.
        QFile::remove(iniPath());
        if (c.create)
            writeIni(c.bytes);
        // The fixture's lists would otherwise carry over from the previous case and upset the
        // count of one message box below.
        messages.texts.clear();
        visibleAtEnd.clear();
        // A try block instead of EXPECT_THROW, because the number and tag inside the exception are
        // checked too.
        try {
            startTervix(programFolder(), false);
            ADD_FAILURE() << "start-up went on without a settings file";
        } catch (const platform::ProgramEnded& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.tag, QStringLiteral("-(Ma13)"));
        }
        EXPECT_EQ(endedTag, QStringLiteral("-(Ma13)"));
        // Stops the test here if no box was recorded, since the next check indexes the first
        // entry.
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0], QStringLiteral("An unexpected error has occurred and the program will shut down.\n"
                                                    "Please provide the Tervix software vendor with the following "
                                                    "error number: %1-(Ma13)")
                                         .arg(c.number));
        // Only the splash was on the screen when the program ended.
        EXPECT_EQ(visibleAtEnd, QStringList{QStringLiteral("Welcome")});
        EXPECT_EQ(mainEQZ(), nullptr);
    }
}

TEST_F(ShellTest, UnreadableSettingsFileEndsWithStandardErrorBox)
{
    // A folder in place of the file cannot be read as one.
    ASSERT_TRUE(QDir(programFolder()).mkdir(QStringLiteral("Tervix.ini")));
    EXPECT_THROW(startTervix(programFolder(), false), platform::ProgramEnded);
    // A path that exists but is no file gives 75, distinct from 53 for a missing file and 62 for
    // an empty one.
    EXPECT_EQ(endedNumber, 75);
    EXPECT_EQ(endedTag, QStringLiteral("-(Ma13)"));
}

TEST_F(ShellTest, StartUpSetsAnEmptyThreeComponentProblem)
{
    // Leftovers of an earlier problem in this process.
    NoComp = 7;
    NoSurf = 2;
    NoSpecies = 40;
    NoSolids = 3;
    UseDonnan = UseIonStr = VolAdditions = GridUpdating = CalcResValid = MxRebuild = -1;
    LMOpt(1) = 1;
    LMOpt(4) = 5;
    // The far corner of the range checked below, so a reset that stops short of row 50 or column
    // 25 shows up.
    ColDef(50, 25) = CellValue(3.0);

    // Every value planted above differs from the one expected below, so a pass shows that start-up
    // wrote it.
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    EXPECT_EQ(NoComp, 3);
    EXPECT_EQ(NoSurf, 0);
    EXPECT_EQ(NoSpecies, 0);
    EXPECT_EQ(NoSolids, 0);
    for (int16_t flag : {UseDonnan, UseIonStr, VolAdditions, GridUpdating, CalcResValid, MxRebuild})
        EXPECT_EQ(flag, 0);
    EXPECT_DOUBLE_EQ(LMOpt(1), 0.0001);
    EXPECT_DOUBLE_EQ(LMOpt(2), 0.0001);
    EXPECT_DOUBLE_EQ(LMOpt(3), 0.001);
    EXPECT_DOUBLE_EQ(LMOpt(4), 100);
    // The first and last rows stand for the whole range. Columns 1 to 3 are reset to the number
    // -1, columns 4 to 25 to an empty string.
    for (int c : {1, 50}) {
        for (int f = 1; f <= 3; ++f)
            EXPECT_EQ(ColDef(c, f), CellValue(-1));
        for (int f = 4; f <= 25; ++f)
            EXPECT_EQ(ColDef(c, f), CellValue(QString()));
    }
    EXPECT_EQ(AppFolder, QDir::cleanPath(programFolder()));
    EXPECT_EQ(QDir::currentPath(), AppFolder);
}

TEST_F(ShellTest, MainWindowShownMaximisedWithHiddenWindowsLoaded)
{
    MainEQZ* w = startWithLocation(locationDir.path());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tervix"));
    EXPECT_TRUE(w->isVisible());
    // The window state is a set of flags, so only the maximised bit is tested.
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->panel(6)->text(), QStringLiteral("Tervix 4.2.10"));

    EXPECT_TRUE(isLoaded<Input_Data>());
    EXPECT_TRUE(isLoaded<AboutChemicalMx>());
    EXPECT_TRUE(isLoaded<SortGrids>());
    EXPECT_FALSE(win<Input_Data>().isVisible());
    EXPECT_FALSE(win<AboutChemicalMx>().isVisible());
    EXPECT_FALSE(win<SortGrids>().isVisible());
    // Although hidden, the input window already sits in a frame of this main window's MDI area.
    EXPECT_EQ(win<Input_Data>().frame()->mdiArea(), w->mdiArea());

    // The splash is gone.
    for (QWidget* t : QApplication::topLevelWidgets())
        EXPECT_NE(t->objectName(), QStringLiteral("Welcome"));
}

TEST_F(ShellTest, StartsFromAnyWorkingDirectory)
{
    QTemporaryDir elsewhere;
    // A settings file looked up relative to the working directory would not be found in this empty
    // folder.
    QDir::setCurrent(elsewhere.path());
    ASSERT_NE(startWithLocation(QStringLiteral("/srv/problems")), nullptr);
    EXPECT_EQ(DefaultFileLocation, QStringLiteral("/srv/problems"));
    EXPECT_EQ(AppFolder, QDir::cleanPath(programFolder()));
}

TEST_F(ShellTest, CaptionsNameThisProgramAndItsPlatform)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // The texts are copied while the array is built, so the temporary Welcome windows may be gone
    // by the time the loop compares them.
    const struct {
        QString shown, expected;
    } cases[] = {
        {main->windowTitle(), QStringLiteral("Tervix")},
        {win<Input_Data>().windowTitle(), QStringLiteral("Input for Tervix Calculation")},
        {Welcome().Label1->text(), QStringLiteral("Tervix for Linux")},
        {Welcome().lblPlatform->text(), QStringLiteral("Platforms:  Linux")},
        {win<Preferences>().Label7->text(), QStringLiteral("Tervix for Linux")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected);
    unload<Preferences>();
}

TEST_F(ShellTest, StartUpSetsTheSansSerifFaceTheWindowsWereLaidOutFor)
{
    // Whatever face the system would give, the program draws in Liberation Sans at 8.25 points.
    const QFont before = QApplication::font();
    // Differs from the expected font in family, size and pitch, so none of the checks below can
    // pass by the starting value.
    QApplication::setFont(QFont(QStringLiteral("Liberation Mono"), 11));
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    const QFont f = QApplication::font();
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25);
    // QFont holds only what was asked for; QFontInfo tells which face was really matched.
    const QFontInfo shown(win<Input_Data>().font());
    EXPECT_EQ(shown.family(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(shown.fixedPitch());
    // The faces the forms name resolve to the same metric-compatible family.
    for (const char* named : {"MS Sans Serif", "Arial"})
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(named))).family(), QStringLiteral("Liberation Sans")) << named;
    // The application font is shared by the whole process and would carry over into later tests.
    QApplication::setFont(before);
}

// The splash's green rectangle runs from (75, 60) to (7185, 3960) twips in its frame, the
// frame lying 60 twips inside the window: as far from the left edge as from the right.
TEST_F(ShellTest, SplashRectangleStandsInItsFrame)
{
    Welcome splash;
    const QImage shown = splash.grab().toImage();
    QRect green;
    // Grows a bounding box from the pixels of exactly this green; uniting with the initially null
    // rectangle gives the first pixel's own.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == QColor(0, 192, 0))
                green |= QRect(x, y, 1, 1);
    ASSERT_FALSE(green.isEmpty());
    // Twips count from the frame, pixels of the grab from the window, hence this offset. At 15
    // twips a pixel the corners are (5, 4) and (479, 264) from the frame. QRect includes both
    // corners, and the pen adds one pixel on each side, so the green spans 4 to 480 across, 477
    // pixels.
    const QPoint frame = splash.Frame1->pos();
    // The pen is 3 px wide, centred on the rectangle's edges.
    const QRect expected = QRect(frame + QPoint(platform::twipsToPixelsX(75), platform::twipsToPixelsY(60)),
                                 frame + QPoint(platform::twipsToPixelsX(7185), platform::twipsToPixelsY(3960)))
                               .adjusted(-1, -1, 1, 1);
    EXPECT_EQ(green, expected);
}
