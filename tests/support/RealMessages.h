#pragma once
// The program's real message boxes (Qt's), each answered as a user answers it: the box takes
// the focus and the activation from the window it stands over, and Enter on its default button
// closes it. Their texts are recorded. While one lives, it is the program's message service.
#include "GridMouse.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

class RealMessages : public platform::MessageService {
public:
    // When the window manager gives the activation back to the window the box stood over: at
    // once, before the program goes on from the message; or later, as an X window manager does,
    // once the handler that showed the message has run on (a press that goes on to its cell).
    enum class Activation { AtOnce, Later };

    explicit RealMessages(Activation activation = Activation::AtOnce)
        : previous_(&platform::messages()), activation_(activation)
    {
        platform::setMessages(nullptr);
        qt_ = &platform::messages();
        platform::setMessages(this);
    }
    ~RealMessages() override { platform::setMessages(previous_); }
    RealMessages(const RealMessages&) = delete;
    RealMessages& operator=(const RealMessages&) = delete;

    platform::MsgResult show(const QString& text, const QString& title, platform::MsgButtons buttons,
                             platform::MsgIcon icon) override
    {
        texts << text;
        // A message shown again and again (by what its own closing runs) fails the test rather
        // than keep it answering for ever.
        if (texts.size() > kMostMessages) {
            if (texts.size() == kMostMessages + 1)
                ADD_FAILURE() << "more than " << kMostMessages << " messages, the last \"" << text.toStdString() << "\"";
            return platform::MsgResult{};
        }
        QPointer<QWidget> under = QApplication::activeWindow();
        answerWithEnter();
        const platform::MsgResult answer = qt_->show(text, title, buttons, icon);
        // The window manager gives the activation back to the window the box stood over.
        const auto giveBack = [under] {
            if (under && !QApplication::activeWindow()) {
                under->activateWindow();
                QApplication::setActiveWindow(under);
            }
        };
        if (activation_ == Activation::AtOnce)
            giveBack();
        else
            QTimer::singleShot(0, qApp, giveBack);
        return answer;
    }

    QStringList texts;
    static constexpr qsizetype kMostMessages = 50;

private:
    // Enter, where the window system sends it, once the box is up and has the focus.
    static void answerWithEnter()
    {
        auto* poll = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, tries] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QWidget* focus = QApplication::focusWidget();
            if (!box || !focus || !box->isAncestorOf(focus)) {
                // A box that never took the keyboard is closed, so that no test can hang on it.
                if (++*tries == 500 && box) {
                    ADD_FAILURE() << "the message box \"" << box->text().toStdString() << "\" never had the focus";
                    box->reject();
                }
                if (*tries >= 500) {
                    poll->stop();
                    poll->deleteLater();
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            deliverFromWindowSystem(focus, press);
            if (QWidget* now = QApplication::focusWidget()) {
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                deliverFromWindowSystem(now, release);
            }
        });
        poll->start(10);
    }

    platform::MessageService* previous_;
    platform::MessageService* qt_ = nullptr;
    Activation activation_;
};
