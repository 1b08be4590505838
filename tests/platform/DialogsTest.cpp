/*
 * Exercises message boxes, file and colour dialogs, filter conversion and the fatal error path,
 * first against scripted services that record requests and answer from queues, then against the
 * real Qt dialogs. The services are shared global state: the fixture installs scripted ones and
 * removes them again, and the Qt tests pass nullptr to a setter to get the Qt implementation.
 * Because a modal call blocks, those tests schedule their answer with answerModal before they open
 * the dialog.
 */
#include "platform/Dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QThread>
#include <QTreeView>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace platform;

namespace {

// Installs scripted services for one test and restores the Qt ones afterwards.
class ScriptedDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        setMessages(&messages);
        setFileDialogs(&files);
        setColourDialogs(&colours);
        // This terminator only records number and tag joined, 53 and "-(Ma13)" becoming
        // "53-(Ma13)", and lets the process live on, so the error path can be checked inside the
        // test.
        setTerminator([this](int number, const QString& tag) { ended.append(QString::number(number) + tag); });
    }
    // The setters were given pointers to members of this fixture, and the terminator captures
    // this, so all four are reset before the fixture is destroyed.
    void TearDown() override
    {
        setMessages(nullptr);
        setFileDialogs(nullptr);
        setColourDialogs(nullptr);
        setTerminator(nullptr);
    }
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    ScriptedColourDialogs colours;
    QStringList ended;
};

// Answers the next modal box of type T as soon as it shows; closes whatever modal
// box is up after two seconds so that a failing test cannot hang.
template <typename T>
void answerModal(std::function<void(T*)> answer)
{
    // Must be set up before the blocking dialog call: the timer then fires inside the dialog's own
    // event loop. It is released with deleteLater because the lambda runs from the timer's own
    // signal.
    auto* timer = new QTimer;
    // The lambda is not mutable, so the count sits behind a shared pointer, where it can still
    // change from tick to tick.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<T*>(modal)) {
            // Stop before answering: an answer may process events itself, as the file list test
            // does, and a running timer would then answer the same box again.
            timer->stop();
            timer->deleteLater();
            answer(box);
        } else if (++*tries > 200) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal box of the expected kind";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    timer->start(10);
}

} // namespace

TEST_F(ScriptedDialogs, MessagesAreRecordedAndAnsweredFromTheQueue)
{
    // One answer is queued for two boxes: the first call takes No, and the second finds the queue
    // empty and gets Ok, its only button. The first call names no title and is recorded under the
    // default one.
    messages.answers.enqueue(MsgResult::No);
    EXPECT_EQ(msgBox("Save changes?", MsgButtons::YesNoCancel, MsgIcon::Question), MsgResult::No);
    EXPECT_EQ(msgBox("Only integers", MsgButtons::Ok, MsgIcon::None, "Input"), MsgResult::Ok);
    ASSERT_EQ(messages.texts, QStringList({"Save changes?", "Only integers"}));
    EXPECT_EQ(messages.titles, QStringList({"Tervix", "Input"}));
    EXPECT_EQ(messages.buttons, QList<MsgButtons>({MsgButtons::YesNoCancel, MsgButtons::Ok}));
    EXPECT_EQ(messages.icons, QList<MsgIcon>({MsgIcon::Question, MsgIcon::None}));
}

TEST_F(ScriptedDialogs, AnEmptyQueueAnswersTheFirstButton)
{
    // A test that queues nothing gets the button named first in the set, so YesNoCancel answers
    // Yes, but AbortRetryIgnore answers Abort.
    const struct { MsgButtons buttons; MsgResult answer; } cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},       {MsgButtons::OkCancel, MsgResult::Ok},
        {MsgButtons::YesNo, MsgResult::Yes},   {MsgButtons::YesNoCancel, MsgResult::Yes},
        {MsgButtons::RetryCancel, MsgResult::Retry}, {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
    };
    for (const auto& c : cases)
        EXPECT_EQ(msgBox("x", c.buttons), c.answer);
}

TEST_F(ScriptedDialogs, StandardErrorBoxShowsItsTextThenEndsTheProcedure)
{
    const QString expected = "An unexpected error has occurred and the program will shut down.\n"
                             "Please provide the Tervix software vendor with the following error number: 53-(Ma13)";
    EXPECT_EQ(standardErrorText(53, "-(Ma13)"), expected);

    // Stays false only if standardErrorBox does not return. With a terminator that merely records,
    // it is the ProgramEnded exception that keeps the caller from running on.
    bool after = false;
    try {
        standardErrorBox(53, "-(Ma13)");
        after = true;
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_EQ(e.tag, "-(Ma13)");
    }
    EXPECT_FALSE(after);
    EXPECT_EQ(messages.texts, QStringList({expected}));
    EXPECT_EQ(messages.titles, QStringList({"Tervix"}));
    EXPECT_EQ(messages.buttons, QList<MsgButtons>({MsgButtons::Ok}));
    EXPECT_EQ(ended, QStringList({"53-(Ma13)"}));
}

TEST_F(ScriptedDialogs, RuntimeErrorCarriesItsNumber)
{
    try {
        throw RuntimeError(75, "Path/File access error");
    } catch (const std::runtime_error& e) {
        // Catching by reference keeps the thrown object's real type, so the cast can recover the
        // number. Caught by value, the object would be sliced and the cast would throw
        // std::bad_cast.
        EXPECT_STREQ(e.what(), "Path/File access error");
        EXPECT_EQ(dynamic_cast<const RuntimeError&>(e).number, 75);
    }
}

TEST_F(ScriptedDialogs, FileDialogsRecordRequestsAndCancelWhenOutOfAnswers)
{
    files.answers.enqueue("/tmp/a.cti");
    FileDialogRequest open;
    open.title = "Open";
    open.folder = "/tmp";
    open.filter = "Tervix input (*.cti)";
    EXPECT_EQ(fileDialogs().choose(open), "/tmp/a.cti");
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    save.fileName = "b.cti";
    EXPECT_EQ(fileDialogs().choose(save), QString()); // cancelled
    // Asserted rather than expected, because the lines below index both requests. The cancelled
    // request is recorded as well.
    ASSERT_EQ(files.requests.size(), 2);
    EXPECT_EQ(files.requests[0].title, "Open");
    EXPECT_EQ(files.requests[0].filter, "Tervix input (*.cti)");
    EXPECT_EQ(files.requests[1].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(files.requests[1].fileName, "b.cti");
}

TEST_F(ScriptedDialogs, ColourDialogsAnswerOrCancel)
{
    colours.answers.enqueue(QColor(255, 0, 0));
    EXPECT_EQ(colourDialogs().choose(Qt::blue), QColor(255, 0, 0));
    // The queue is empty by now, and an invalid colour is what stands for a cancelled dialog. The
    // initial colour is still recorded.
    EXPECT_FALSE(colourDialogs().choose(Qt::green).isValid());
    EXPECT_EQ(colours.initials, QList<QColor>({QColor(Qt::blue), QColor(Qt::green)}));
}

TEST(FileFilter, ConvertsBarSeparatedFiltersForQt)
{
    // The input is a list of description|pattern pairs, while Qt takes its patterns from
    // parentheses and separates filters with ";;". "Pictures|*.jpg;*.jpeg" has no parentheses, so
    // its patterns are added with spaces between them. "*.*" turns into "*", which in Qt also
    // matches names without a dot. Text without a bar passes unchanged.
    EXPECT_EQ(qtFileFilter("Tervix input (*.cti)|*.cti"), "Tervix input (*.cti)");
    EXPECT_EQ(qtFileFilter("Tervix result (*.txt)|*.txt|All files (*.*)|*.*"),
              "Tervix result (*.txt);;All files (*)");
    EXPECT_EQ(qtFileFilter("Pictures|*.jpg;*.jpeg"), "Pictures (*.jpg *.jpeg)");
    EXPECT_EQ(qtFileFilter("Tervix input (*.cti)"), "Tervix input (*.cti)");
}

TEST(QtMessages, ReturnsTheClickedButton)
{
    setMessages(nullptr);
    // Answer the modal box as soon as it is shown.
    answerModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), "Replace?");
        EXPECT_EQ(box->windowTitle(), "Tervix");
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(msgBox("Replace?", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
}

TEST(StandardErrorBoxDeathTest, DefaultTerminatorEndsTheProcessWithoutExitHandlers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The exit handler below must be a plain function without captures, so it can reach the path
    // only through static storage.
    static QString marker;
    marker = dir.filePath("unloaded");
    // The forked child shares the marker path; it must never get to write it.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The statement runs in a forked child, so the scripted messages and the exit handler
    // installed there do not touch the parent. The scripted box answers at once, where a real one
    // would wait for a click. A marker file seen afterwards by the parent would mean that the
    // child had run its exit handlers.
    EXPECT_EXIT(
        {
            static ScriptedMessages quiet;
            setMessages(&quiet);
            std::atexit([] { QFile f(marker); f.open(QIODevice::WriteOnly); });
            standardErrorBox(62, "-(Ma13)");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_FALSE(QFile::exists(marker)) << "exit handlers ran";
}

TEST(QtFileDialogs, OpenStartsInTheFolderWithTheFilterAndReturnsTheChoice)
{
    setFileDialogs(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file has to exist, since accepting the dialog checks the choice. The temporary QFile
    // closes it at the end of the statement.
    QFile(dir.filePath("a.cti")).open(QIODevice::WriteOnly);
    const QString chosen = dir.filePath("a.cti");
    QString seenFilter;
    QString seenFolder;
    // Capturing locals by reference works because choose blocks until the dialog has been
    // answered, while they are still in scope.
    answerModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Open");
        seenFilter = dialog->nameFilters().join(";;");
        seenFolder = dialog->directory().absolutePath();
        dialog->selectFile(chosen);
        // accept is protected in QFileDialog but public in QDialog, and being virtual it still
        // reaches the QFileDialog version through the base pointer.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the choice
    });
    FileDialogRequest request;
    request.title = "Open";
    request.folder = dir.path();
    request.filter = "Tervix input (*.cti)|*.cti";
    EXPECT_EQ(fileDialogs().choose(request), chosen);
    EXPECT_EQ(seenFilter, "Tervix input (*.cti)");
    EXPECT_EQ(seenFolder, QDir(dir.path()).absolutePath());
}

TEST(QtFileDialogs, CancelGivesAnEmptyText)
{
    setFileDialogs(nullptr);
    answerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.folder = QDir::tempPath();
    // A proposed name must not come back as the choice: the request carries x.cti, yet cancelling
    // yields empty text.
    request.fileName = "x.cti";
    EXPECT_TRUE(fileDialogs().choose(request).isEmpty());
}

// The Qt file dialog keeps its state in QtProject.conf of the configuration folder: in a test,
// that is the test's own temporary home, never the account's.
TEST(QtFileDialogs, KeepTheirStateInTheTestsOwnHomeNotTheUsers)
{
    // The account database gives the real home folder even when HOME points elsewhere, whereas
    // QDir::home follows HOME. Comparing the two shows that the test run was redirected.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const QString accountHome = QDir(QFile::decodeName(account->pw_dir)).canonicalPath();
    const QString home = QDir::home().canonicalPath();
    EXPECT_NE(home, accountHome);
    // Canonical paths resolve symbolic links on both sides, and the added slash keeps a sibling
    // such as /tmpx from counting as inside /tmp.
    EXPECT_TRUE(home.startsWith(QDir(QDir::tempPath()).canonicalPath() + u'/')) << home.toStdString();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_TRUE(QDir(config).canonicalPath().startsWith(home + u'/')) << config.toStdString();
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).startsWith(home + u'/'));

    setFileDialogs(nullptr);
    answerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    FileDialogRequest request;
    request.folder = QDir::tempPath();
    fileDialogs().choose(request);
    EXPECT_TRUE(QFile::exists(config + QStringLiteral("/QtProject.conf")));
}

// The open and save dialogs open wide enough for their own texts: the title beside the frame's
// icon and buttons, and in the file list every file's name, size, type and date whole, its
// columns side by side in view.
TEST(QtFileDialogs, OpenWideEnoughForTheirTitleAndEveryFilesDetails)
{
    setFileDialogs(nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString longName = QStringLiteral("placement of the surface components, second titration.cti");
    {
        QFile f(dir.filePath(longName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 72 * 1024 + 500 is 74228 bytes, which gives the size column a text of several characters
        // to fit. The enclosing block closes the file, so its full size is on disk before the
        // dialog lists it.
        f.write(QByteArray(72 * 1024 + 500, 'x'));
    }
    QFile(dir.filePath(QStringLiteral("a.cti"))).open(QIODevice::WriteOnly);
    for (const auto kind : {FileDialogRequest::Kind::Open, FileDialogRequest::Kind::Save}) {
        const QString title = kind == FileDialogRequest::Kind::Open ? QStringLiteral("Open Tervix input")
                                                                   : QStringLiteral("Save Tervix input");
        SCOPED_TRACE(title.toStdString());
        // Set only after the measurements have run. Without it, a dialog lacking the expected view
        // or model would skip them all and pass.
        bool seen = false;
        answerModal<QFileDialog>([&](QFileDialog* dialog) {
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            auto* model = dialog->findChild<QFileSystemModel*>();
            if (view && model) {
                // The list fills from a thread of its own.
                for (int i = 0; i < 300 && model->rowCount(view->rootIndex()) < 2; ++i) {
                    QApplication::processEvents();
                    QThread::msleep(10);
                }
                // Another 20 rounds of 5 ms let resizing triggered by the new rows settle before
                // anything is measured.
                for (int i = 0; i < 20; ++i) {
                    QApplication::processEvents();
                    QThread::msleep(5);
                }
                EXPECT_EQ(model->rowCount(view->rootIndex()), 2);
                QFont bold = dialog->font();
                bold.setBold(true);
                // Beyond the title in bold, six line heights are kept free for the frame: with a
                // height of 16 pixels that is 96 more.
                EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(title) + 6 * QFontMetrics(bold).height());
                QHeaderView* header = view->header();
                int needed = 0;
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c))
                        continue;
                    // A column needs the larger of its header's hint and its widest cell. The
                    // first check below compares against the cell's full size hint, the second
                    // against the bare text, which must be strictly narrower than the column.
                    int widest = header->sectionSizeHint(c);
                    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                        const QModelIndex index = model->index(r, c, view->rootIndex());
                        widest = std::max(widest, view->sizeHintForIndex(index).width());
                        EXPECT_GE(header->sectionSize(c), view->sizeHintForIndex(index).width())
                            << index.data().toString().toStdString();
                        EXPECT_GT(header->sectionSize(c), view->fontMetrics().horizontalAdvance(index.data().toString()))
                            << index.data().toString().toStdString();
                    }
                    needed += widest;
                }
                // Needs of 300, 60, 80 and 120 pixels would call for a viewport of at least 560.
                // Hidden columns were skipped, as they take no room.
                EXPECT_GE(view->viewport()->width(), needed) << "the columns side by side in view";
                seen = true;
            }
            // Kept outside the if, so that choose returns even when the view or the model was not
            // found.
            dialog->reject();
        });
        FileDialogRequest request;
        request.kind = kind;
        request.title = title;
        request.folder = dir.path();
        request.filter = QStringLiteral("Tervix input (*.cti)|*.cti");
        fileDialogs().choose(request);
        EXPECT_TRUE(seen) << "Qt's own dialog with its file list";
    }
}

TEST(QtColourDialogs, ReturnTheChosenColourOrNothingWhenCancelled)
{
    setColourDialogs(nullptr);
    answerModal<QColorDialog>([](QColorDialog* dialog) {
        EXPECT_EQ(dialog->currentColor(), QColor(Qt::blue));
        dialog->setCurrentColor(QColor(255, 224, 192));
        dialog->accept();
    });
    EXPECT_EQ(colourDialogs().choose(Qt::blue), QColor(255, 224, 192));
    // The second dialog starts from blue as well, but cancelling must give an invalid colour and
    // not fall back to the initial one.
    answerModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(colourDialogs().choose(Qt::blue).isValid());
}
