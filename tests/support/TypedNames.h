#pragma once
// Names typed into Qt's own file and print dialogs as a person types them: a key at a time, at
// a person's pace, each going where the window system sends it (the completer's list while it
// is shown, else the focused box), with the time between keys for the dialog's completer to
// look up the folder and show, change or hide its list.
#include "GridMouse.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace typed_names {

// Events handled for `ms` milliseconds, as between two keys of a person.
inline void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

// Where the window system sends a key: a shown pop-up list takes the keyboard.
inline QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

inline void pressAndRelease(int key, const QString& text)
{
    QWidget* target = keyTarget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    deliverFromWindowSystem(target, press);
    if (QWidget* now = keyTarget()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        deliverFromWindowSystem(now, release);
    }
}

// Each character of `text` typed `msPerKey` apart (100: ten keys a second).
inline void typeAtPace(const QString& text, int msPerKey)
{
    for (const QChar ch : text) {
        const int key = ch.isLetter() ? ch.toUpper().unicode() : ch.unicode();
        pressAndRelease(key, QString(ch));
        wait(msPerKey);
    }
}

// `text` typed a key at a time into the focused box, the box painted between keys as the screen
// shows it. Each key goes in at the cursor or over the selection and leaves the cursor right
// after it, unless the box refuses it or the program rewrites the text; a description of the
// first key that did not, or nothing.
inline std::optional<std::string> typeKeyByKey(const QString& text)
{
    for (const QChar ch : text) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (box && box->isReadOnly())
            box = nullptr; // it takes no key
        const QString before = box ? box->text() : QString();
        QString expected = before;
        int cursor = box ? box->cursorPosition() : 0;
        if (box && box->hasSelectedText()) {
            cursor = box->selectionStart();
            expected.remove(cursor, box->selectedText().size());
        }
        expected.insert(cursor++, ch);
        pressWhereFocused(ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::processEvents();
        if (!box || QApplication::focusWidget() != box || !box->isVisible())
            continue;
        box->repaint();
        // A key over a selection of the same text cannot be told from a key refused.
        if (box->text() == expected && expected != before && box->cursorPosition() != cursor)
            return "\"" + QString(ch).toStdString() + "\" typed into " + box->objectName().toStdString() + " making \""
                   + expected.toStdString() + "\" left the cursor at " + std::to_string(box->cursorPosition()) + ", not "
                   + std::to_string(cursor);
    }
    return std::nullopt;
}

inline void pressEnter() { pressAndRelease(Qt::Key_Return, QStringLiteral("\r")); }

// Runs `act` on the modal dialog of type T once it shows (the dialog made active, as a window
// manager makes it); a dialog still up ten seconds later is rejected, so a test cannot hang.
template <typename T>
void whenShown(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries > 500)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        // Whatever is up over it then (Qt's "file not found" box) is closed too.
        QPointer<T> guard(dialog);
        auto* closer = new QTimer;
        QObject::connect(closer, &QTimer::timeout, [closer, guard] {
            if (!guard || !guard->isVisible()) {
                closer->deleteLater();
                return;
            }
            if (auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                top->reject();
        });
        QTimer::singleShot(10000, closer, [closer] { closer->start(200); });
        QApplication::setActiveWindow(dialog);
        act(dialog);
    });
    poll->start(20);
}

// The file dialog's name box, once the listing of the folder it shows has come in (at least
// `files` entries), focused and emptied as a user starts a name.
inline QLineEdit* nameBoxOf(QFileDialog* dialog, int files)
{
    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (!box || !model || !view)
        return nullptr;
    for (int i = 0; i < 500 && model->rowCount(view->rootIndex()) < files; ++i)
        wait(10);
    wait(100);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    pressAndRelease(Qt::Key_Delete, QString());
    wait(100);
    return box;
}

} // namespace typed_names
