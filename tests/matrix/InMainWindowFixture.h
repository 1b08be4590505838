#pragma once
// The program started from a program folder of its own, with scripted message boxes and a
// terminator that lets a test see the standard error box instead of the process ending.
#include "core/Shared.h"
#include "platform/Dialogs.h"
#include "shell/MainEQZ.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void ignoreProgramEnd() {}

class InMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile ini(folder.filePath(QStringLiteral("Tervix.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(folder.path().leftJustified(200, u' ').toUtf8() + "\r\n");
        ini.close();
        for (const char* name : {"Descr.rtf", "ytmod.rtf"})
            QFile::copy(QStringLiteral(TERVIX_PROGRAMFILES "/") + QLatin1String(name),
                        folder.filePath(QLatin1String(name)));
        platform::setMessages(&messages);
        platform::setTerminator([this](int number, const QString& tag) { ended = QString::number(number) + tag; });
        setProgramEndHandler(&ignoreProgramEnd);
        main = startTervix(folder.path(), false);
        ASSERT_NE(main, nullptr);
    }

    void TearDown() override
    {
        delete main;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setProgramEndHandler(nullptr);
        platform::setTerminator(nullptr);
        platform::setMessages(nullptr);
        EXPECT_TRUE(ended.isEmpty()) << ended.toStdString();
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    QString ended;
    QMainWindow* main = nullptr;
};
