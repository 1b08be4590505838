#pragma once
// The system printer's own path in a test: a fresh QtPrinter whose print dialog is answered
// from a queue, installed for the life of this object, printing to PDF files in a folder of
// its own.
#include "platform/Printer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct SystemPrinterToFiles {
    SystemPrinterToFiles()
    {
        platform::setPrinter(&printer);
        platform::setPrintDialogs(&dialogs);
    }
    ~SystemPrinterToFiles()
    {
        platform::setPrintDialogs(nullptr);
        platform::setPrinter(nullptr);
    }
    SystemPrinterToFiles(const SystemPrinterToFiles&) = delete;
    SystemPrinterToFiles& operator=(const SystemPrinterToFiles&) = delete;

    QString file(const char* name) const { return folder.filePath(QLatin1String(name)); }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    platform::ScriptedPrintDialogs dialogs;
    platform::QtPrinter printer;
};
