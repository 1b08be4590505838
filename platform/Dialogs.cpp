#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include "platform/Seam.h"

#include <algorithm>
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

// Qt's own file dialog opens at a size of its own, under a window manager too narrow for its
// title and for a file's details (a name, size or date cut). It opens here wide enough for its
// title beside the frame's buttons, and its file list's columns each as wide as their widest
// text, with the dialog as wide as they need side by side (within the screen); a column the
// user has widened stays so. A native dialog sizes itself.
void fitFileDialog(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!view || !model)
        return;
    const QRect screen = (dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // The frame's icon and its three buttons take about a title bar's height each.
    const int titleWidth = title.horizontalAdvance(dialog.windowTitle()) + 6 * (title.height() + 8);
    dialog.resize(std::min(screen.width(), std::max(dialog.sizeHint().width(), std::max(dialog.width(), titleWidth))),
                  dialog.height());
    const auto fitColumns = [&dialog, view, screen] {
        QHeaderView* header = view->header();
        int needed = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const int width = std::max({header->sectionSize(c), header->sectionSizeHint(c), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c)});
            header->resizeSection(c, width);
            needed += width;
        }
        const int missing = needed + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() - view->width();
        if (missing > 0)
            dialog.resize(std::min(screen.width(), dialog.width() + missing), dialog.height());
    };
    // The list fills after the dialog shows, from a thread of its own: fitted again once files
    // have come in, the batches that arrive together measured once.
    auto* refit = new QTimer(&dialog);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, &dialog, fitColumns);
    const auto later = [refit] { refit->start(); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, &dialog, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, &dialog, later);
    fitColumns();
}

class QtFileDialogs : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override
    {
        QString start = request.folder;
        if (!request.fileName.isEmpty())
            start = start.isEmpty() ? request.fileName : QDir(start).filePath(request.fileName);
        const QString filter = qtFileFilter(request.filter);
        QFileDialog dialog(dialogParent(), request.title, start, filter);
        if (request.kind == FileDialogRequest::Kind::Open) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            // Our own settings rather than getSaveFileName's, so that a name typed without
            // extension gets the default one before the dialog asks about replacing a file.
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            if (!request.defaultSuffix.isEmpty())
                dialog.setDefaultSuffix(request.defaultSuffix);
            if (!request.overwritePrompt)
                dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        fitFileDialog(dialog);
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
