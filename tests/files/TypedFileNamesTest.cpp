// A name typed into the program's file dialogs and the print dialog stands as it was typed, at a
// person's pace, in a folder whose listing has come in and holds files of like names: the
// dialog's completer shows, changes and hides its list while the user types, and nothing of it
// moves the cursor ("exp33" was written as "3exp3"; a folder and file name typed into Open
// stood as the file name followed by the folder).
#include "ProblemFilesFixture.h"
#include "TypedNames.h"
#include "WholeText.h"

#include "files/CtiFile.h"
#include "platform/Printer.h"

#include <QPrintDialog>

using namespace typed_names;

class TypedFileNamesTest : public ProblemFilesTest {
protected:
    void SetUp() override
    {
        ProblemFilesTest::SetUp();
        platform::setFileDialogs(nullptr); // Qt's own file dialog, as the user meets it
        ExportFolder.clear();
        ExportFileName.clear();
    }
    void TearDown() override
    {
        ExportFolder.clear();
        ExportFileName.clear();
        ProblemFilesTest::TearDown();
    }

    // Empty files under `names` in `where`.
    static void touch(const QString& where, const QStringList& names)
    {
        ASSERT_TRUE(QDir().mkpath(where));
        for (const QString& n : names) {
            QFile f(QDir(where).filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n.toStdString();
        }
    }

    // Runs the menu item, types `name` into its file dialog at `msPerKey` once the listing of
    // `listed` entries has come in, and presses Enter; what the name box held before Enter.
    QString typeIntoFileDialog(const char* item, const QString& name, int listed, int msPerKey)
    {
        QString held = QStringLiteral("<no dialog>");
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            QLineEdit* box = nameBoxOf(dialog, listed);
            if (!box)
                return;
            typeAtPace(name, msPerKey);
            held = box->text();
            pressEnter();
        });
        main->item(QString::fromLatin1(item))->trigger();
        QApplication::processEvents();
        return held;
    }

    static QStringList filesIn(const QString& where) { return QDir(where).entryList(QDir::Files, QDir::Name); }
};

// A folder and a file name typed into File > Open at twelve keys a second: the folder's listing
// comes in while the user types on, and the problem opens.
TEST_F(TypedFileNamesTest, AFolderAndFileNameTypedIntoOpenStandAsTypedAndTheProblemOpens)
{
    const QString sub = folder + QStringLiteral("acetate runs/");
    ASSERT_NO_FATAL_FAILURE(touch(folder, {QStringLiteral("leak_a.cti"), QStringLiteral("other.cti")}));
    ASSERT_TRUE(QDir().mkpath(sub));
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("version2.5.cti")), sub + QStringLiteral("leak_acetate.cti")));
    ASSERT_NO_FATAL_FAILURE(touch(sub, {QStringLiteral("leak_a.cti")}));
    OpenFolder = folder;

    const QString typed = sub + QStringLiteral("leak_acetate.cti");
    EXPECT_EQ(typeIntoFileDialog("Main_Open_Calculation_cti", typed, 3, 83), typed);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(DataFileName, QStringLiteral("leak_acetate"));
    EXPECT_EQ(mx(6, 1), QStringLiteral("Ca3(PO4)2(s)"));
}

// A name typed into Save As in a folder of like names is the one file written, under that name.
TEST_F(TypedFileNamesTest, ANameTypedIntoSaveAsAmongLikeNamesIsTheOneFileWritten)
{
    typeAceticAcid();
    ASSERT_NO_FATAL_FAILURE(touch(folder, {QStringLiteral("acetic1.cti"), QStringLiteral("acetic2.cti")}));
    SaveFolder = folder;
    EXPECT_EQ(typeIntoFileDialog("Main_SaveAs_Calculation_cti", QStringLiteral("acetic33"), 2, 100),
              QStringLiteral("acetic33"));
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(filesIn(folder), QStringList({"acetic1.cti", "acetic2.cti", "acetic33.cti"}));
    const auto saved = readCti(readAll(folder + QStringLiteral("acetic33.cti")), nullptr);
    ASSERT_TRUE(saved);
    ASSERT_FALSE(saved->rows.empty());
    EXPECT_EQ(saved->rows.front().name, QStringLiteral("H+"));
}

// The export: "exp33" among exp1.txt and exp2.txt, and a name whose start matches a
// file only until its underscore.
TEST_F(TypedFileNamesTest, ANameTypedIntoExportIsTheFileWritten)
{
    ASSERT_NO_FATAL_FAILURE(calculateAceticColumns125());
    const QString where = folder + QStringLiteral("export/");
    ASSERT_NO_FATAL_FAILURE(touch(where, {QStringLiteral("exp1.txt"), QStringLiteral("exp2.txt"), QStringLiteral("surf.txt")}));
    for (const QString name : {QStringLiteral("exp33"), QStringLiteral("surf_clear")}) {
        SCOPED_TRACE(name.toStdString());
        ExportFolder = where;
        EXPECT_EQ(typeIntoFileDialog("exportRes", name, 3, 100), name);
        EXPECT_TRUE(QFile::exists(where + name + QStringLiteral(".txt")));
    }
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(filesIn(where), QStringList({"exp1.txt", "exp2.txt", "exp33.txt", "surf.txt", "surf_clear.txt"}));
}

// The print dialog's output file: a path typed into it is the PDF written.
TEST_F(TypedFileNamesTest, APathTypedIntoThePrintDialogsOutputFileIsThePdfWritten)
{
    typeAceticAcid();
    const QString where = folder + QStringLiteral("printed/");
    ASSERT_NO_FATAL_FAILURE(touch(where, {QStringLiteral("matrix1.pdf"), QStringLiteral("matrix2.pdf")}));
    platform::QtPrinter printer;
    platform::setPrinter(&printer);
    platform::setPrintDialogs(nullptr); // Qt's own print dialog
    const QString typed = where + QStringLiteral("matrix33.pdf");
    QString held = QStringLiteral("<no dialog>");
    whenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!box || !box->isEnabled()) {
            held = QStringLiteral("<no output file box>");
            dialog->reject();
            return;
        }
        wait(200);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        pressAndRelease(Qt::Key_Delete, QString());
        wait(100);
        typeAtPace(typed, 100);
        held = box->text();
        pressEnter();
    });
    main->item(QStringLiteral("PrintChemMx"))->trigger();
    QApplication::processEvents();
    platform::setPrinter(nullptr);
    EXPECT_EQ(held, typed);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(filesIn(where), QStringList({"matrix1.pdf", "matrix2.pdf", "matrix33.pdf"}));
    EXPECT_TRUE(readAll(typed).startsWith("%PDF"));
}

// Qt's file dialog draws its name box and takes keys in it as Qt does, not as the program's own
// boxes: a name too long for the box, left with Tab, shows its end, where the typing left the
// cursor (not its start with "…"), and taken again with Shift+Tab, it is selected whole from its
// start to its end, the cursor at the end, where the next key goes.
TEST_F(TypedFileNamesTest, ANameTypedIntoQtsFileDialogIsDrawnAndTakenAsQtDoes)
{
    typeAceticAcid();
    SaveFolder = folder;
    QString name;
    for (int i = 0; name.size() < 160; ++i)
        name += QStringLiteral("acetic_titration_run_%1_").arg(i);
    bool checked = false;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        QLineEdit* box = nameBoxOf(dialog, 0);
        if (!box)
            return dialog->reject();
        typeAtPace(name, 5);
        EXPECT_EQ(box->text(), name);
        pressAndRelease(Qt::Key_Tab, QStringLiteral("\t"));
        wait(50);
        EXPECT_NE(QApplication::focusWidget(), box);
        box->repaint();
        EXPECT_TRUE(whole_text::showsItsEnd(box)) << "reads \"" << whole_text::readStartOf(box).toStdString() << "\"";
        pressAndRelease(Qt::Key_Backtab, QString());
        wait(50);
        EXPECT_EQ(QApplication::focusWidget(), box);
        box->repaint();
        EXPECT_EQ(box->selectedText(), name);
        EXPECT_EQ(box->cursorPosition(), name.size());
        checked = true;
        dialog->reject();
    });
    main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(checked) << "no file dialog";
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(QStringLiteral(", ")).toStdString();
}
