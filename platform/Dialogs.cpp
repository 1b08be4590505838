#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Seam.h"

#include <cstdlib>

namespace platform {

namespace {

QWidget* dialogParent()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// Message boxes.

class QtMessages : public MessageService {
public:
    MsgResult show(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(qtIcon(icon));
        struct Choice { QMessageBox::StandardButton button; MsgResult result; };
        QList<Choice> choices;
        switch (buttons) {
        case MsgButtons::Ok: choices = {{QMessageBox::Ok, MsgResult::Ok}}; break;
        case MsgButtons::OkCancel: choices = {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
        case MsgButtons::YesNo: choices = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}}; break;
        case MsgButtons::YesNoCancel:
            choices = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}, {QMessageBox::Cancel, MsgResult::Cancel}};
            break;
        case MsgButtons::RetryCancel: choices = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}}; break;
        case MsgButtons::AbortRetryIgnore:
            choices = {{QMessageBox::Abort, MsgResult::Abort}, {QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Ignore, MsgResult::Ignore}};
            break;
        }
        for (const Choice& c : choices)
            box.addButton(c.button);
        box.setDefaultButton(choices.first().button);
        // Closing the box counts as Cancel where there is one, else as its first button.
        MsgResult escape = choices.first().result;
        for (const Choice& c : choices)
            if (c.result == MsgResult::Cancel)
                escape = MsgResult::Cancel;
        box.exec();
        const auto clicked = box.standardButton(box.clickedButton());
        for (const Choice& c : choices)
            if (c.button == clicked)
                return c.result;
        return escape;
    }

private:
    static QMessageBox::Icon qtIcon(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }
};

Seam<MessageService, QtMessages> messageSeam;

MsgResult firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: break;
    }
    return MsgResult::Ok;
}

// The standard error box's terminator: ends the process at once, without unload
// handlers, atexit handlers or static destructors (nothing may be saved).
void endAtOnce(int, const QString&)
{
    std::_Exit(EXIT_FAILURE);
}

std::function<void(int, const QString&)>& terminator()
{
    static std::function<void(int, const QString&)> current = endAtOnce;
    return current;
}

// File and colour dialogs.

class QtFileDialogs : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override
    {
        QString start = request.folder;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
        const QString filter = qtFileFilter(request.filter);
        if (request.kind == FileDialogRequest::Kind::Open)
            return QFileDialog::getOpenFileName(dialogParent(), request.title, start, filter);
        // A dialog of our own rather than getSaveFileName, so that a name typed without
        // extension gets the default one before the dialog asks about replacing a file.
        QFileDialog dialog(dialogParent(), request.title, start, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.overwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

class QtColourDialogs : public ColourDialogService {
public:
    QColor choose(const QColor& initial) override { return QColorDialog::getColor(initial, dialogParent()); }
};

Seam<FileDialogService, QtFileDialogs> fileDialogSeam;
Seam<ColourDialogService, QtColourDialogs> colourDialogSeam;

} // namespace

MessageService& messages() { return messageSeam.get(); }
void setMessages(MessageService* service) { messageSeam.install(service); }

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    return messages().show(text, title.isEmpty() ? QStringLiteral("Tervix") : title, buttons, icon);
}

MsgResult ScriptedMessages::show(const QString& text, const QString& title, MsgButtons shown, MsgIcon icon)
{
    texts.append(text);
    titles.append(title);
    buttons.append(shown);
    icons.append(icon);
    return answers.isEmpty() ? firstButton(shown) : answers.dequeue();
}

QString standardErrorText(int errorNumber, const QString& tag)
{
    return QStringLiteral("An unexpected error has occurred and the program will shut down.") + QLatin1Char('\n')
        + QStringLiteral("Please provide the Tervix software vendor with the following error number: ")
        + QString::number(errorNumber) + tag;
}

void standardErrorBox(int errorNumber, const QString& tag)
{
    msgBox(standardErrorText(errorNumber, tag), MsgButtons::Ok);
    terminator()(errorNumber, tag);
    throw ProgramEnded(errorNumber, tag);
}

void setTerminator(std::function<void(int errorNumber, const QString& tag)> replacement)
{
    terminator() = replacement ? std::move(replacement) : endAtOnce;
}

QString qtFileFilter(const QString& filter)
{
    // "Tervix input (*.cti)|*.cti|All files (*.*)|*.*" -> "Tervix input (*.cti);;All files (*)"
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.endsWith(QLatin1Char(')')))
            description = description.left(open).trimmed();
        entries.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

FileDialogService& fileDialogs() { return fileDialogSeam.get(); }
void setFileDialogs(FileDialogService* service) { fileDialogSeam.install(service); }

QString ScriptedFileDialogs::choose(const FileDialogRequest& request)
{
    requests.append(request);
    return answers.isEmpty() ? QString() : answers.dequeue();
}

std::optional<ChosenPath> chooseFile(FileDialogRequest::Kind kind, const QString& title, const QString& folder,
                                     const QString& fileName, const QString& filter, const QString& defaultSuffix)
{
    const QString path = fileDialogs().choose({.kind = kind, .title = title, .folder = folder, .fileName = fileName,
                                               .filter = filter, .defaultSuffix = defaultSuffix});
    if (path.isEmpty())
        return std::nullopt;
    QCoreApplication::processEvents(); // the windows behind the dialog repaint
    return splitChosenPath(path);
}

ColourDialogService& colourDialogs() { return colourDialogSeam.get(); }
void setColourDialogs(ColourDialogService* service) { colourDialogSeam.install(service); }

QColor ScriptedColourDialogs::choose(const QColor& initial)
{
    initials.append(initial);
    return answers.isEmpty() ? QColor() : answers.dequeue();
}

} // namespace platform
