#pragma once
// A small file system of a test's own, to be filled up: a tmpfs mounted in a mount namespace of
// a helper process (a user namespace too, so no root is needed where the system allows them),
// and reached through that process's root, /proc/<pid>/root. The machine's own mounts never
// see it, and it goes when the helper ends: at the end of the test, or when the test process
// dies, since the helper waits on its standard input. Where the system cannot make one, a test
// skips with the system's reason (whyNot()); the tests that always run fill a disk through a
// scripted write instead (tests/support/ScriptedSystemWrite.h).
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

class FullFileSystem {
public:
    // mountPoint: an empty folder of the test's own, on which the file system is mounted
    // inside the helper's namespace.
    explicit FullFileSystem(const QString& mountPoint, int sizeKiB = 64)
    {
        m_helper.start(QStringLiteral("unshare"),
                       {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                        QStringLiteral("sh"), QStringLiteral("-c"),
                        QStringLiteral("mount -t tmpfs -o size=%1k tervix-test \"$0\" && echo ready && read wait")
                            .arg(sizeKiB),
                        mountPoint});
        if (!m_helper.waitForStarted(10000)) {
            m_whyNot = QStringLiteral("unshare did not start: ") + m_helper.errorString();
            return;
        }
        const QDeadlineTimer deadline(10000);
        while (!m_helper.canReadLine() && m_helper.state() == QProcess::Running && !deadline.hasExpired())
            m_helper.waitForReadyRead(int(deadline.remainingTime()));
        if (m_helper.readLine().trimmed() != "ready") {
            m_helper.closeWriteChannel();
            if (!m_helper.waitForFinished(10000))
                m_helper.kill();
            m_whyNot = QString::fromLocal8Bit(m_helper.readAllStandardError()).trimmed();
            if (m_whyNot.isEmpty())
                m_whyNot = QStringLiteral("unshare and mount gave no reason");
            return;
        }
        m_folder = QStringLiteral("/proc/%1/root%2").arg(m_helper.processId()).arg(QDir(mountPoint).absolutePath());
    }
    ~FullFileSystem()
    {
        if (m_helper.state() == QProcess::NotRunning)
            return;
        m_helper.closeWriteChannel();
        if (!m_helper.waitForFinished(10000)) {
            m_helper.kill();
            m_helper.waitForFinished(10000);
        }
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;

    bool ready() const { return !m_folder.isEmpty(); }
    // Why no file system could be made (the system's own words).
    QString whyNot() const { return m_whyNot; }
    // The file system's root as this process reaches it (no trailing "/").
    QString folder() const { return m_folder; }

    // Fills the file system with the file "filler" and then gives back `room` bytes of it, so
    // that a file larger than that finds the disk full part of the way through.
    bool fill(qint64 room)
    {
        QFile filler(m_folder + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        return filler.size() >= room && filler.resize(filler.size() - room);
    }

private:
    QProcess m_helper;
    QString m_folder;
    QString m_whyNot;
};
