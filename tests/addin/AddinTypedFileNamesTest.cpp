// "Create textfiles…" with Qt's own file dialog: the names typed into its two dialogs, at a
// person's pace in a folder of like names, are the files written ("Matrix1" was written as
// "atrix1M.txt").
#include "AddinFixture.h"
#include "TypedNames.h"

#include <QPushButton>

using namespace typed_names;

TEST_F(AddinFixture, NamesTypedIntoCreatesFileDialogsAreTheFilesWritten)
{
    Addin_Start();
    ASSERT_TRUE(isLoaded<DuctrelInput>());
    messages.texts.clear();
    for (const char* name : {"Mass.txt", "Mx.txt", "Const_old.txt", "Cx.txt"})
        ASSERT_NO_FATAL_FAILURE(writeFile(dir() + QLatin1String(name), QByteArray()));
    platform::setFileDialogs(nullptr); // Qt's own file dialog

    QStringList held;
    const auto typeName = [&held](QFileDialog* dialog, const QString& name) {
        QLineEdit* box = nameBoxOf(dialog, 4);
        if (!box)
            return;
        typeAtPace(name, 100);
        held << box->text();
        pressEnter();
    };
    whenShown<QFileDialog>([&](QFileDialog* first) {
        typeName(first, QStringLiteral("Matrix1"));
        // The constant file's dialog follows once the matrix file is written.
        whenShown<QFileDialog>([&](QFileDialog* second) { typeName(second, QStringLiteral("Cook1")); });
    });
    addin().CreateTextFile->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(held, QStringList({"Matrix1", "Cook1"}));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    QStringList written = QDir(dir()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({"Const_old.txt", "Cook1.txt", "Cx.txt", "Mass.txt", "Matrix1.txt", "Mx.txt",
                                    "acid.dtr"}));
    EXPECT_TRUE(readFile(dir() + QStringLiteral("Matrix1.txt")).startsWith(";9999;1;1;0;25"));
}
