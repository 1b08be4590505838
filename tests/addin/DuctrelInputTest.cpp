// The add-in window: the mol-weight editor, paste and clear, the buttons and the close box,
// and the files Create writes.
#include "AddinFixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Drives the open add-in window as a user would, by typing into the editor, right-clicking,
// pasting and pressing buttons, and then compares cells, messages, menus and files. Column 2 of
// the grid is the shared data: the editor, paste and clear change it, and Create takes the mol
// weights for the matrix file and the side file from it. Create checks its input before it opens a
// dialog, writes the matrix file before the constant file, and closes the window only when nothing
// has failed. Closing gives the menus back, while a failure leaves the window open and the menus
// off.
const char* const CommaMessage =
    "Please use . (dot) as decimal symbol.\nTervix always uses the dot as decimal symbol, whatever the language "
    "settings of the computer.\nFor further information see the README file.";

} // namespace

// Base of the window tests: each one begins with the add-in started and its window loaded, so none
// has to call Addin_Start first.
class AddinWindowTest : public AddinFixture {
protected:
    void SetUp() override
    {
        AddinFixture::SetUp();
        Addin_Start();
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use a
        // window that does not exist.
        ASSERT_TRUE(isLoaded<DuctrelInput>());
        // Dropped so that a test can compare the whole message list with just the texts it causes
        // itself.
        messages.texts.clear();
    }
    QLineEdit* editor() { return addin().MolText; }
    // Takes in the headings, row numbers and names as well as the weights, so a paste that strays
    // into any column shows up as a difference.
    QStringList allTexts()
    {
        QStringList t;
        for (int r = 0; r < grid()->rows(); ++r)
            for (int c = 0; c < grid()->cols(); ++c)
                t << grid()->textMatrix(r, c);
        return t;
    }
    // Scrolls the row into view before the click. Row 10 would put row 7 on top; rows 0 to 3 give
    // 1, which keeps the heading row from being asked for as the top row.
    void rightClick(int row, int col)
    {
        grid()->setTopRow(std::max(1, row - 3));
        click(grid(), row, col, Qt::RightButton);
    }
};

TEST_F(AddinWindowTest, EditorWritesCanonicalNumbersAndMovesDown)
{
    // Choosing a row is enough to bring the editor up over its mol-weight cell.
    grid()->setRow(3);
    EXPECT_TRUE(editor()->isVisible());
    // Enter converts the text to a number and writes that back, so 18.0 becomes 18, and the editor
    // then moves on to row 4.
    enter(editor(), QStringLiteral("18.0"));
    EXPECT_EQ(weight(3), QStringLiteral("18"));
    EXPECT_EQ(grid()->row(), 4);
    EXPECT_TRUE(editor()->isVisible());

    // A comma is refused with the three lines; the editor keeps the rest.
    editor()->clear();
    type(editor(), QStringLiteral("1,5"));
    EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(CommaMessage)});
    EXPECT_EQ(editor()->text(), QStringLiteral("15"));
    // The editor has been on row 4 since the first Enter, so 1e3 lands there, written out as 1000.
    enter(editor(), QStringLiteral("1e3"));
    EXPECT_EQ(weight(4), QStringLiteral("1000"));

    // No number, or nothing: the cell keeps its text.
    grid()->setRow(3);
    enter(editor(), QStringLiteral("abc"));
    EXPECT_EQ(weight(3), QStringLiteral("18"));
    grid()->setRow(3);
    enter(editor(), QString());
    EXPECT_EQ(weight(3), QStringLiteral("18"));
}

TEST_F(AddinWindowTest, EnterOnTheLastRowCommitsAndStays)
{
    // With the heading the grid has 301 rows, so 300 is the last one; it is scrolled into view
    // before it is chosen.
    grid()->setTopRow(290);
    grid()->setRow(300);
    enter(editor(), QStringLiteral("44.01"));
    EXPECT_EQ(weight(300), QStringLiteral("44.01"));
    // There is no row below to move to, so the row stays and the editor is hidden instead.
    EXPECT_EQ(grid()->row(), 300);
    EXPECT_FALSE(editor()->isVisible());
}

TEST_F(AddinWindowTest, RightClickOnTheMolWeightColumnOnlyOpensThePopup)
{
    rightClick(3, 1);
    rightClick(0, 2);
    EXPECT_TRUE(menus.popups.isEmpty());
    rightClick(3, 2);
    EXPECT_EQ(menus.popups, QStringList{"InsertConc"});
    // The right-click that opens the popup also stores its cell as the anchor from which
    // PasteConcInGrid starts.
    EXPECT_EQ(addin().PasteRow, 3);
    EXPECT_EQ(addin().PasteCol, 2);
}

// A paste must fit before anything is written. Two lines fit at row 299 but not at 300, where the
// second would need row 301. The width is taken from the first line: "1\t2" is refused as two
// cells, while a wider second line passes and its extra cell is dropped. A final line end does not
// count as another row.
TEST_F(AddinWindowTest, PasteTable)
{
    const QString refused = QStringLiteral(
        "The information cannot be pasted because the copy area and the paste area are not the same size and shape");
    struct Case {
        const char* text;
        int row;
        std::vector<std::pair<int, const char*>> cells; // row and text afterwards
        bool refusedMessage;
    };
    const Case cases[] = {
        {"12.0\r\n13.5\r\n", 299, {{299, "12.0"}, {300, "13.5"}}, false},
        {"12.0\r\n13.5\r\n", 300, {{300, ""}}, true},
        {"1\n2\n", 5, {{5, "1"}, {6, "2"}}, false},             // LF only
        {"7\r\n8", 5, {{5, "7"}, {6, "8"}, {7, ""}}, false},    // no final line end: the last line all the same
        {"12.0\r\n13.5", 300, {{300, ""}}, true},                // ... and it must fit
        {"5", 5, {{5, "5"}, {6, ""}}, false},
        {"1\t2\r\n", 5, {{5, ""}}, true},                       // two cells on the first line
        {"1\r\n2\t3\r\n4\r\n", 5, {{5, "1"}, {6, "2"}, {7, "4"}}, false}, // ragged: fills what fits
        {"a b\r\n-\r\n", 5, {{5, "a b"}, {6, "-"}}, false},      // unconverted
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a cell expected to be empty cannot hold text from the
        // case before.
        addin().ClearConcGrid();
        messages.texts.clear();
        clipboard.content = QString::fromLatin1(c.text);
        addin().PasteRow = int16_t(c.row);
        addin().PasteCol = 2;
        addin().PasteConcInGrid();
        for (const auto& [row, text] : c.cells)
            EXPECT_EQ(weight(row), QString::fromLatin1(text)) << c.text << " row " << row;
        EXPECT_EQ(messages.texts, c.refusedMessage ? QStringList{refused} : QStringList()) << c.text;
        // A paste that succeeds uses up the anchor and sets it to -1; a refused one leaves it
        // where it was.
        EXPECT_EQ(addin().PasteRow, c.refusedMessage ? c.row : -1) << c.text;
        EXPECT_FALSE(editor()->isVisible());
    }
    EXPECT_TRUE(endedWith.isEmpty());
}

// The paste starts only at a mol-weight cell that a right-click chose: none on load, none after
// a paste, none from a right-click elsewhere, and an anchor on a heading, a name or a row number
// writes nothing there.
TEST_F(AddinWindowTest, PasteWritesOnlyFromTheRightClickedMolWeightCell)
{
    clipboard.content = QStringLiteral("5\r\n6\r\n");
    const QStringList before = allTexts();
    EXPECT_EQ(addin().PasteRow, -1);
    EXPECT_EQ(addin().PasteCol, -1);
    addin().PasteConcInGrid(); // no right-click yet
    EXPECT_EQ(allTexts(), before);

    // Heading, name, row number and corner are each tried twice: by a right-click, which must not
    // lead to a paste there, and by setting the anchor directly, which tests the paste's own check
    // of row and column.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 2}, {3, 1}, {3, 0}, {0, 0}}) {
        rightClick(row, col);
        addin().PasteConcInGrid();
        EXPECT_EQ(allTexts(), before) << "after a right-click on " << row << ", " << col;
        addin().PasteRow = int16_t(row);
        addin().PasteCol = int16_t(col);
        addin().PasteConcInGrid();
        EXPECT_EQ(allTexts(), before) << "from " << row << ", " << col;
    }
    EXPECT_TRUE(messages.texts.isEmpty());

    rightClick(3, 2);
    addin().PasteConcInGrid();
    EXPECT_EQ(addin().molWeights(5), (QStringList{QString(), QString(), "5", "6", QString()}));
    EXPECT_EQ(addin().PasteRow, -1);
    clipboard.content = QStringLiteral("7\r\n");
    addin().PasteConcInGrid(); // the anchor went with the paste
    EXPECT_EQ(addin().molWeights(5), (QStringList{QString(), QString(), "5", "6", QString()}));
    EXPECT_EQ(grid()->textMatrix(0, 2), QStringLiteral("Mol weight (g/mol)"));
}

TEST_F(AddinWindowTest, ClearGridEmptiesAll300Cells)
{
    for (int r = 1; r <= 300; ++r)
        grid()->setTextMatrix(r, 2, QString::number(r));
    addin().ClearConcGrid();
    for (int r = 1; r <= 300; ++r)
        ASSERT_EQ(weight(r), QString()) << r;
    // Clearing puts the current cell back at row 1, column 2 without bringing up the editor,
    // although choosing a row elsewhere does so.
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_EQ(grid()->col(), 2);
}

TEST_F(AddinWindowTest, CancelAndTheCloseBoxWriteNothingAndGiveTheMenusBack)
{
    writeFile(dir() + QStringLiteral("acid.dtr"), "\"1\"\r\n");
    grid()->setRow(2);
    // Text still in the editor, not committed with Enter; after Cancel the side file must hold its
    // old content all the same.
    editor()->setText(QStringLiteral("5"));
    addin().DuktInput_cancel->click();
    // Carries out any pending deleteLater, which would otherwise wait for an event loop that is
    // not running here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_EQ(readFile(dir() + QStringLiteral("acid.dtr")), QByteArray("\"1\"\r\n"));
    EXPECT_EQ(menus.enabledInOrder, SixMenus);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_TRUE(dialogs.requests.isEmpty());

    // The close box of the window's frame acts as Cancel.
    QMdiArea area;
    // The window gets a frame only when there is an MDI area to put it in. The area is a local
    // object, so it has to be taken back before the test ends.
    windows::setMdiArea(&area);
    // Emptied so that the comparison below sees only the menus given back by the close box, not
    // those from Cancel.
    menus.enabledInOrder.clear();
    Addin_Start();
    ASSERT_TRUE(addin().frame());
    addin().frame()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows::setMdiArea(nullptr);
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_EQ(menus.enabledInOrder, SixMenus);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(readFile(dir() + QStringLiteral("acid.dtr")), QByteArray("\"1\"\r\n"));
}

TEST_F(AddinWindowTest, CreateWritesBothFilesAndTheSideFileThenCloses)
{
    const QStringList typed = {"1.008", "59.04", "60.05", ""};
    for (int r = 1; r <= 4; ++r)
        grid()->setTextMatrix(r, 2, typed[r - 1]);
    addin().DuktInput_Info->click();
    ASSERT_TRUE(isLoaded<DuctrelInfo>());
    // The chosen ending is not kept: run1.dat is cut at the dot and written as run1.txt.
    dialogs.answers << dir() + QStringLiteral("run1.dat") << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Matrix file for Kinomar input"));
    EXPECT_EQ(dialogs.requests[0].fileName, QStringLiteral("Matrix"));
    EXPECT_EQ(dialogs.requests[0].folder, dir()); // the open folder on first use
    EXPECT_EQ(dialogs.requests[1].title, QStringLiteral("Constant file for Kinomar input"));
    EXPECT_EQ(dialogs.requests[1].fileName, QStringLiteral("Constant"));
    // Traced for the third row: weight 60.05, the mark 9999, 0 for not a component, phase code 1,
    // log B 4.76, then 25 and 0 without temperature data, z as 0 without ionic strength, the
    // unused size, and the coefficients 1;1.
    EXPECT_EQ(readFile(dir() + QStringLiteral("run1.txt")),
              QByteArray("1.008;9999;1;1;0;25;0;0; 9999 ;1;0\r\n"
                         "59.04;9999;1;1;0;25;0;0; 9999 ;0;1\r\n"
                         "60.05;9999;0;1;4.76;25;0;0; 9999 ;1;1\r\n"
                         ";9999;0;1;-14;25;0;0; 9999 ;-1;0\r\n"));
    EXPECT_EQ(readFile(dir() + QStringLiteral("Constant.txt")),
              QByteArray(" 2 \r\n 1 \r\n 4 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n-1 \r\n"
                         " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"));
    // The side file has one quoted line for each of the four species, with an empty text where no
    // weight was given, so that line numbers stay equal to row numbers.
    EXPECT_EQ(readFile(dir() + QStringLiteral("acid.dtr")), QByteArray("\"1.008\"\r\n\"59.04\"\r\n\"60.05\"\r\n\"\"\r\n"));
    // The name kept is that of the file chosen last, so it is Constant and not run1.
    EXPECT_EQ(AddinFileName, QStringLiteral("Constant"));
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(isLoaded<DuctrelInfo>());
    EXPECT_EQ(menus.enabledInOrder, SixMenus);
    EXPECT_TRUE(w->isVisible());

    // The mol weights are back the next time, rows beyond the file empty.
    enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1", "9"},
                    {"Ac-", "0", {"0", "1"}, "Soluble", "Use", "-1", "4.5"},
                    {"HAc", "4.76", {"1", "1"}, "Soluble", "Use", "0", "4.5"},
                    {"OH-", "-14", {"-1", "0"}, "Soluble", "Use", "-1", "3.5"},
                    {"H2O", "0", {"0", "0"}, "Soluble", "Use", "0", "3"}});
    Addin_Start();
    // Row 4 is empty because its line in the side file is, and row 5 because the file has no fifth
    // line; both look the same in the grid.
    EXPECT_EQ(addin().molWeights(5), (QStringList{"1.008", "59.04", "60.05", "", ""}));
}

TEST_F(AddinWindowTest, CancelledMatrixDialogWritesOnlyTheConstantFile)
{
    // The first answer stands for a cancelled dialog. That is no failure: Create skips the matrix
    // file, goes on to the constant file and closes.
    dialogs.answers << QString() << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile_Click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList written = QDir(dir()).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, (QStringList{"Constant.txt", "acid.dtr"}));
    EXPECT_FALSE(isLoaded<DuctrelInput>());
}

TEST_F(AddinWindowTest, FieldThatBreaksTheFileStopsCreateWithNothingWritten)
{
    // The semicolon separates the fields of a matrix line, so this weight would shift everything
    // after it by one field.
    grid()->setTextMatrix(3, 2, QStringLiteral("60;05"));
    addin().CreateTextFile_Click();
    EXPECT_EQ(messages.texts,
              QStringList{"The matrix file is not written: row 3 (HAc), mol weight holds \";\"."});
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(QDir(dir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(menus.enabledInOrder.isEmpty());
}

TEST_F(AddinWindowTest, ConstantFileNeverReplacesTheMatrixFile)
{
    // Both dialogs get the same path. The matrix file is written first, and the second choice is
    // refused with a message, so the file still begins with a matrix row whose weight is empty.
    dialogs.answers << dir() + QStringLiteral("Out.txt") << dir() + QStringLiteral("Out.txt");
    addin().CreateTextFile_Click();
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(readFile(dir() + QStringLiteral("Out.txt")).left(6), QByteArray(";9999;"));
    EXPECT_TRUE(isLoaded<DuctrelInput>());
}

TEST_F(AddinWindowTest, UnwritableFolderShowsAMessageAndKeepsTheWindow)
{
    dialogs.answers << dir() + QStringLiteral("missing/Matrix.txt");
    addin().CreateTextFile_Click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("could not be written"))) << messages.texts[0].toStdString();
    EXPECT_TRUE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(menus.enabledInOrder.isEmpty());
    EXPECT_TRUE(endedWith.isEmpty());
}

TEST_F(AddinWindowTest, AFailedFileKeepsTheAddinFolderAndNameAndSaysWhy)
{
    // A plain file used as a folder gives a different cause from a folder that is missing, and
    // each has its own message.
    writeFile(dir() + QStringLiteral("plain.txt"), "a file, not a folder");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {dir() + "gone/Matrix.txt", dir() + "gone/Matrix.txt could not be written: the folder " + dir() + "gone does not exist."},
        {dir() + "plain.txt/Matrix.txt",
         dir() + "plain.txt/Matrix.txt could not be written: " + dir() + "plain.txt is a file, not a folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.texts.clear();
        dialogs.answers << c.path;
        addin().CreateTextFile_Click();
        EXPECT_EQ(messages.texts, QStringList{c.message});
        // A path that could not be written is not remembered, so the next dialog does not start in
        // a folder that cannot be used.
        EXPECT_EQ(AddinFolder, dir()); // the open folder the first dialog started in
        EXPECT_TRUE(AddinFileName.isEmpty());
        EXPECT_TRUE(isLoaded<DuctrelInput>());
    }

    // The side file beside a problem whose folder has gone: the cause, and the window stays.
    SaveFolder = dir() + QStringLiteral("moved/");
    messages.texts.clear();
    // Both text files go to a folder that exists; only acid.dtr, which belongs in SaveFolder,
    // fails, so there is a single message.
    dialogs.answers << dir() + QStringLiteral("Matrix.txt") << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile_Click();
    EXPECT_EQ(messages.texts, QStringList{dir() + QStringLiteral("moved/acid.dtr could not be written: the folder ") + dir()
                                          + QStringLiteral("moved does not exist.")});
    EXPECT_TRUE(isLoaded<DuctrelInput>());
}

TEST_F(AddinWindowTest, InformationWindowTexts)
{
    addin().DuktInput_Info_Click();
    DuctrelInfo& info = win<DuctrelInfo>();
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Information"));
    auto* label = info.findChild<QLabel*>(QStringLiteral("Label1_2"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Surface reactions (incl. Donnan reactions) are not handled by this interface "
                                            "nor by Kinomar (Ductrel) (December 2005)."));
}

TEST_F(AddinWindowTest, DonnanInputThatNoLongerPassesStopsCreate)
{
    w->Donnan_Chk->setEnabled(true);
    w->Donnan_Chk->setChecked(true);
    int calls = 0;
    calculationSteps().testDonnan = [&calls] {
        ++calls;
        platform::msgBox(QStringLiteral("You have not entered the proton as a species in the Donnan phase"));
        return int16_t(-1);
    };
    dialogs.answers << dir() + QStringLiteral("Matrix.txt") << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile_Click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(messages.texts, QStringList{"You have not entered the proton as a species in the Donnan phase"});
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(QDir(dir()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(isLoaded<DuctrelInput>());
}
