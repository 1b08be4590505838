#pragma once
// Names typed into Qt's own file and print dialogs as a person types them: a key at a time, at
// a person's pace, each going where the window system sends it (the completer's list while it
// is shown, else the focused box), with the time between keys for the dialog's completer to
// look up the folder and show, change or hide its list. And values typed a key at a time into
// the program's boxes, each key checked to go in where the last one left the cursor.
#include "GridMouse.h"

#include "platform/FieldText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace typed_names {

namespace detail {

// When the typing last stepped on (a key typed, a pause between keys): whenShown's deadline
// counts from it, so a machine slowed by load slows the typing without cutting it short.
inline QElapsedTimer& lastStep()
{
    static QElapsedTimer clock;
    return clock;
}

} // namespace detail

// Events handled for `ms` milliseconds, as between two keys of a person.
inline void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        detail::lastStep().start();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    detail::lastStep().start();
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
    detail::lastStep().start();
    QWidget* target = keyTarget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    deliverFromWindowSystem(target, press);
    if (QWidget* now = keyTarget()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        deliverFromWindowSystem(now, release);
    }
    detail::lastStep().start();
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

// The box a key typed now goes into: the focused text box, or the field of the focused list.
inline QLineEdit* focusedBox()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* list = qobject_cast<QComboBox*>(focus))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(focus);
}

namespace detail {

// A box by its name, a list's field by its list's.
inline std::string nameOf(const QLineEdit* box)
{
    const QWidget* named = qobject_cast<const QComboBox*>(box->parentWidget()) ? box->parentWidget() : box;
    return named->objectName().toStdString();
}

// Where the last key typed by typeKeyByKey left a box: its text, cursor and selection. Only the
// user moves them: the record holds until the user keys, presses, clicks or scrolls with the
// wheel anywhere in the box's own window but its frame (its title bar) and its list's button. What happens elsewhere
// (another window of the program made active, a pop-up, a menu or a message box answered) and
// whatever the program does leave the record standing, so that the next key typed into the box
// must find its cursor there.
class LastKey : public QObject {
public:
    QPointer<QLineEdit> box;
    QString text;
    int cursor = 0, selectionStart = -1, selectionLength = 0;
    bool typing = false; // typeKeyByKey's own key on its way

    // The user's key or press must reach the record before any filter of the program can take
    // it (the menus' keys take F9's ShortcutOverride): the filter installed last sees an event
    // first, so it is installed again at every key typed, ahead of the filters of a program
    // started since (a test's second program, in the same process, starts after it).
    static LastKey& get()
    {
        static LastKey* last = [] {
            auto* l = new LastKey;
            l->setParent(QApplication::instance());
            return l;
        }();
        QApplication::instance()->removeEventFilter(last);
        QApplication::instance()->installEventFilter(last);
        return *last;
    }
    void note(QLineEdit* b)
    {
        box = b;
        text = b->text();
        cursor = b->cursorPosition();
        selectionStart = b->selectionStart();
        selectionLength = int(b->selectedText().size());
    }
    // A description of how the box's cursor moved since the last key, or nothing.
    std::optional<std::string> movedIn(QLineEdit* b) const
    {
        if (b != box || b->text() != text)
            return std::nullopt;
        if (b->cursorPosition() == cursor && b->selectionStart() == selectionStart
            && b->selectedText().size() == selectionLength)
            return std::nullopt;
        return nameOf(b) + " holding \"" + text.toStdString() + "\": the last key left its cursor at "
             + std::to_string(cursor) + (selectionLength ? " (" + std::to_string(selectionLength) + " selected)" : std::string())
             + ", the next found it at " + std::to_string(b->cursorPosition())
             + (b->hasSelectedText() ? " (" + std::to_string(b->selectedText().size()) + " selected)" : std::string());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (typing || !box || !widget || qobject_cast<QMdiSubWindow*>(widget))
            return false;
        // A list's button pressed opens its list and moves nothing in its field.
        const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (mouse && widget == box->parentWidget() && qobject_cast<QComboBox*>(widget)
            && !widget->childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
            return false;
        if (platform::windowOf(widget) == platform::windowOf(box))
            box = nullptr;
        return false;
    }
};

} // namespace detail

// `text` typed a key at a time into the focused box (a text box or a list's field), the box
// painted between keys as the screen shows it. Each key is to find the box's cursor and
// selection where the last key typed into it left them (unless the user has acted in the box's
// window since: LastKey), to go in at the cursor or over the selection and to leave the cursor
// right after it, unless the box refuses it or the program rewrites the text. Every key is
// typed; a description of the first that did not go in so, or nothing.
inline std::optional<std::string> typeKeyByKey(const QString& text)
{
    detail::LastKey& last = detail::LastKey::get();
    std::optional<std::string> fault;
    for (const QChar ch : text) {
        QLineEdit* box = focusedBox();
        if (box && box->isReadOnly())
            box = nullptr; // it takes no key
        if (box && !fault)
            if (std::optional<std::string> moved = last.movedIn(box))
                fault = "before \"" + QString(ch).toStdString() + "\": " + *moved;
        const QString before = box ? box->text() : QString();
        QString expected = before;
        int cursor = box ? box->cursorPosition() : 0;
        if (box && box->hasSelectedText()) {
            cursor = box->selectionStart();
            expected.remove(cursor, box->selectedText().size());
        }
        expected.insert(cursor++, ch);
        last.typing = true;
        detail::lastStep().start();
        pressWhereFocused(ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QApplication::processEvents();
        detail::lastStep().start();
        last.typing = false;
        if (!box || focusedBox() != box || !box->isVisible())
            continue;
        box->repaint();
        last.note(box);
        // A key over a selection of the same text cannot be told from a key refused.
        if (!fault && box->text() == expected && expected != before && box->cursorPosition() != cursor)
            fault = "\"" + QString(ch).toStdString() + "\" typed into " + detail::nameOf(box) + " making \""
                  + expected.toStdString() + "\" left the cursor at " + std::to_string(box->cursorPosition()) + ", not "
                  + std::to_string(cursor);
    }
    return fault;
}

// The program has closed the box's editor and opened it again on its cell, as after a move to it
// (a save commits the editors): the next key starts from the new editor's selection.
inline void forgetLastKey() { detail::LastKey::get().box = nullptr; }
// The same where the last key went into `box`: the program gave that box back holding a text it
// refused, whole selected (its write-back's message says so), as no key of the user's left it.
inline void forgetLastKeyIn(const QLineEdit* box)
{
    if (detail::LastKey::get().box == box)
        forgetLastKey();
}

inline void pressEnter() { pressAndRelease(Qt::Key_Return, QStringLiteral("\r")); }

// How long a dialog driven by whenShown may stay up after the typing's last step.
constexpr int StillUpAfterLastStepMs = 10000;

// Runs `act` on the modal dialog of type T once it shows (the dialog made active, as a window
// manager makes it). A dialog still up StillUpAfterLastStepMs after the typing's last key or
// pause (or after it showed, if nothing was typed) is rejected with a failure, and so is
// whatever stands over it (Qt's "file not found" box), so a test cannot hang. The time counts
// from the last key, not from the dialog's showing: a long name typed on a loaded machine (a
// sanitizer build among others) takes what it takes.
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
        QPointer<T> guard(dialog);
        auto closing = std::make_shared<bool>(false);
        auto last = std::make_shared<QPointer<QDialog>>();
        auto* closer = new QTimer;
        QObject::connect(closer, &QTimer::timeout, [closer, guard, closing, last] {
            if (!guard || !guard->isVisible()) {
                closer->stop();
                closer->deleteLater();
                return;
            }
            // Once one is rejected, those under it go at once.
            if (!*closing && detail::lastStep().elapsed() < StillUpAfterLastStepMs)
                return;
            auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!top)
                return;
            if (*last != top) {
                const auto* box = qobject_cast<QMessageBox*>(top);
                ADD_FAILURE() << top->metaObject()->className() << " \"" << top->windowTitle().toStdString() << "\""
                              << (box ? " saying \"" + box->text().toStdString() + "\"" : std::string())
                              << (*closing ? std::string(" under it rejected too")
                                           : " still up " + std::to_string(StillUpAfterLastStepMs / 1000)
                                                 + " s after the typing's last key or pause: rejected");
                *last = top;
            }
            *closing = true;
            top->reject();
        });
        detail::lastStep().start();
        closer->start(200);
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
