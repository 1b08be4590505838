#pragma once
// Message boxes, the standard error box, file and colour dialogs. Each is a small
// interface with a Qt implementation (the default) and a scripted one for tests.
#include "platform/RuntimeError.h"
#include "platform/WholeFile.h"

#include <QColor>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

namespace platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgResult show(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) = 0;
};

// The service in force (Qt message boxes unless a test installs another).
MessageService& messages();
// Installs a service (not owned); nullptr restores the Qt one.
void setMessages(MessageService* service);

// Convenience: the program's plain message box ("Tervix" as title when none is given).
MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = QString());

// Records every message and answers from a queue (Ok/first button when the queue is empty).
class ScriptedMessages : public MessageService {
public:
    MsgResult show(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override;
    QStringList texts;
    QStringList titles;
    QList<MsgButtons> buttons;
    QList<MsgIcon> icons;
    QQueue<MsgResult> answers;
};

// Thrown after the standard error box when the installed terminator returns (tests),
// so that the failing procedure stops where the program would have ended.
struct ProgramEnded : std::exception {
    explicit ProgramEnded(int number, QString tag) : number(number), tag(std::move(tag)) {}
    const char* what() const noexcept override { return "program ended by the standard error box"; }
    int number;
    QString tag;
};

// The standard error box: "An unexpected error has occurred and the program will shut down."
// + "\n" + "Please provide the Tervix software vendor with the following error number: "
// + number + tag; then the terminator runs. The default terminator ends the process at once.
[[noreturn]] void standardErrorBox(int errorNumber, const QString& tag);
QString standardErrorText(int errorNumber, const QString& tag);
// Replaces the terminator (nullptr restores the default). A terminator that returns makes
// standardErrorBox throw ProgramEnded.
void setTerminator(std::function<void(int errorNumber, const QString& tag)> terminator);

// File dialogs.
struct FileDialogRequest {
    enum class Kind { Open, Save } kind = Kind::Open;
    QString title;
    QString folder;       // start folder
    QString fileName;     // proposed name
    QString filter;       // "Tervix input (*.cti)"
    bool overwritePrompt = true;
    QString defaultSuffix; // added to a name typed without extension ("cti")
};
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or an empty text when cancelled.
    virtual QString choose(const FileDialogRequest& request) = 0;
};
FileDialogService& fileDialogs();
void setFileDialogs(FileDialogService* service);
class ScriptedFileDialogs : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override;
    QList<FileDialogRequest> requests;
    QQueue<QString> answers; // empty text = cancelled
};
// Shows a file dialog and returns the chosen path as a folder and a base name (the extension
// dropped), or nothing on Cancel; pending events run once after the dialog has closed.
std::optional<ChosenPath> chooseFile(FileDialogRequest::Kind kind, const QString& title, const QString& folder,
                                     const QString& fileName, const QString& filter, const QString& defaultSuffix);
// A filter in either form, "Name (*.a)|*.a|Other|*.b;*.c" or Qt's own, as Qt's
// file dialogs take it ("Name (*.a);;Other (*.b *.c)").
QString qtFileFilter(const QString& filter);

// Colour dialog.
class ColourDialogService {
public:
    virtual ~ColourDialogService() = default;
    // The chosen colour, or an invalid colour when cancelled.
    virtual QColor choose(const QColor& initial) = 0;
};
ColourDialogService& colourDialogs();
void setColourDialogs(ColourDialogService* service);
class ScriptedColourDialogs : public ColourDialogService {
public:
    QColor choose(const QColor& initial) override;
    QList<QColor> initials; // the colour each call started from
    QQueue<QColor> answers;
};

} // namespace platform
