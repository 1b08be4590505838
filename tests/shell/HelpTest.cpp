// The help window names the README in the program folder by its full path, in blue, and
// shows both labels whole. Set TERVIX_HELP_PNG to save a picture of the window.
#include "ShellFixture.h"

#include "core/Shared.h"
#include "core/Windows.h"
#include "shell/HelpOnMx.h"

#include <QDir>
#include <QLabel>

namespace {

// A label shows its whole text: its wrapped text fits its height, and it lies inside the window.
void expectWhole(const QWidget& window, const QLabel& label)
{
    SCOPED_TRACE(label.objectName().toStdString());
    // The height needed depends on the width the label really has, so the two are compared at the
    // present width and not with the size hint.
    EXPECT_GE(label.height(), label.heightForWidth(label.width())) << label.text().toStdString();
    // A label's geometry is given in its parent's coordinates, so this holds only for labels
    // placed directly in the window.
    EXPECT_TRUE(window.rect().contains(label.geometry()));
    // A word too long to wrap, such as a path, runs out at the side without adding a line, which
    // the height check would miss; the minimum width shows it.
    EXPECT_LE(label.minimumSizeHint().width(), label.width()) << label.text().toStdString();
}

} // namespace

TEST_F(ShellTest, HelpNamesTheReadmeInTheProgramFolderByItsFullPath)
{
    // QFile::copy does not overwrite, so a README.md already in the program folder would stop the
    // test here.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TERVIX_PROGRAMFILES "/README.md"), programDir.filePath(QStringLiteral("README.md"))));
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    main->item(QStringLiteral("Hlp_HowToStart"))->trigger();
    HelpOnMx& help = win<HelpOnMx>();
    ASSERT_TRUE(help.isVisible());
    auto* label1 = help.findChild<QLabel*>(QStringLiteral("Label1"));
    auto* path = help.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(label1, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(label1->text(), "For help on using Tervix please read the README file in the program folder:");
    // cleanPath removes doubled and trailing slashes and resolves "..", so the expected text is
    // the tidy form of the path, whatever form programFolder() gives.
    EXPECT_EQ(path->text(), QDir(QDir::cleanPath(programFolder())).filePath(QStringLiteral("README.md")));
    EXPECT_TRUE(QFileInfo(path->text()).isAbsolute());
    QFile readme(path->text());
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly)) << "the named file is there";
    EXPECT_TRUE(readme.readLine().startsWith("# Tervix"));
    EXPECT_EQ(path->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    for (const QLabel* label : {label1, path})
        expectWhole(help, *label);

    // An unset variable reads as empty, so an ordinary run writes no picture.
    const QString png = qEnvironmentVariable("TERVIX_HELP_PNG");
    if (!png.isEmpty())
        EXPECT_TRUE(help.grab().save(png));
}

TEST_F(ShellTest, HelpShowsALongProgramFolderWhole)
{
    ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
    // The folder need not exist, as only the label's text and size are checked. It is set after
    // the start and before the menu command, so that the help window is filled from this value.
    AppFolder = QStringLiteral("/home/chemist/Documents/Equilibrium calculations/programs/tervix-4.2.10/build-release");
    main->item(QStringLiteral("Hlp_HowToStart"))->trigger();
    HelpOnMx& help = win<HelpOnMx>();
    auto* path = help.findChild<QLabel*>(QStringLiteral("Label2"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text(), AppFolder + QStringLiteral("/README.md"));
    for (const QLabel* label : help.findChildren<QLabel*>())
        expectWhole(help, *label);
    // This variable differs from the other test's, so one run can save both pictures without the
    // second replacing the first.
    const QString png = qEnvironmentVariable("TERVIX_HELP_LONG_PNG");
    if (!png.isEmpty())
        EXPECT_TRUE(help.grab().save(png));
}
