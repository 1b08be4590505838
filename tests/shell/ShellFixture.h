#pragma once
// A prepared program folder with a settings file, scripted message boxes and a
// terminator that records the standard error box instead of ending the tests.
#include "shell/MainEQZ.h"
#include "shell/Startup.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ostream>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// Readable failure output for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

// A folder that cannot be written in, whatever rights the tests run with.
inline QString unwritableFolder(const QString& candidate)
{
    QFile::setPermissions(candidate, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(candidate).isWritable())
        return candidate;
    return QStringLiteral("/proc");
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(locationDir.isValid());
        platform::setMessages(&messages);
        platform::setTerminator([this](int number, const QString& tag) {
            endedNumber = number;
            endedTag = tag;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    visibleAtEnd << w->objectName();
        });
        setProgramEndHandler(&recordProgramEnd);
        programEnds() = 0;
    }

    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setProgramEndHandler(nullptr);
        platform::setTerminator(nullptr);
        platform::setMessages(nullptr);
    }

    // The folder the program runs from: the temporary folder, or `programSubfolder` below it.
    QString programFolder() const
    {
        return programSubfolder.isEmpty() ? programDir.path() : programDir.filePath(programSubfolder);
    }
    QString iniPath() const { return QDir(programFolder()).filePath(QStringLiteral("Tervix.ini")); }

    void writeIni(const QByteArray& bytes)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A settings file as the program writes it: the location padded to 200, CR LF.
    void writeIniLine(const QString& location)
    {
        writeIni(location.leftJustified(200, u' ').toUtf8() + "\r\n");
    }

    QByteArray readIni() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    MainEQZ* start()
    {
        main.reset(static_cast<MainEQZ*>(startTervix(programFolder(), false)));
        return main.get();
    }

    MainEQZ* startWithLocation(const QString& location)
    {
        writeIniLine(location);
        return start();
    }

    bool enabled(const char* name) const
    {
        QAction* a = main ? main->item(QString::fromUtf8(name)) : nullptr;
        EXPECT_NE(a, nullptr) << name;
        return a && a->isEnabled();
    }

    static int& programEnds()
    {
        static int count = 0;
        return count;
    }
    static void recordProgramEnd() { ++programEnds(); }

    QTemporaryDir programDir;
    QString programSubfolder;
    QTemporaryDir locationDir;
    platform::ScriptedMessages messages;
    std::unique_ptr<MainEQZ> main;
    int endedNumber = 0;
    QString endedTag;
    QStringList visibleAtEnd;
};
