#include "core/Settings.h"

#include "core/Shared.h"
#include "platform/Dialogs.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString settingsFilePath()
{
    return folderWithSeparator(AppFolder) + QStringLiteral("Tervix.ini");
}

QString readSettingsItem(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        throw platform::RuntimeError(53, QStringLiteral("File not found"));
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(75, QStringLiteral("Path/File access error"));
    const QByteArray bytes = file.readAll();
    // Written as UTF-8; a file from elsewhere in a single-byte code page still reads.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n > 0 && text[0] == QChar(0xFEFF))
        ++i;
    // Blank space and blank lines before the item are skipped; a file with nothing
    // else holds no item.
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    if (i >= n)
        throw platform::RuntimeError(62, QStringLiteral("Input past end of file"));

    QString item;
    if (text[i] == u'"') {
        ++i;
        while (i < n && text[i] != u'"' && text[i] != u'\r' && text[i] != u'\n')
            item += text[i++];
    } else {
        while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
            item += text[i++];
    }
    return item;
}

QString fixedWidthField(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString trimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

bool writeSettingsFile(const QString& path, const QString& location)
{
    // UTF-8, not the problem files' code page: a folder's path may hold any character.
    const QByteArray line = fixedWidthField(location, SettingsLineWidth).toUtf8() + "\r\n";
    return platform::writeWholeFile(path, line) == platform::WriteFailure::None;
}

QString folderWithSeparator(const QString& folder)
{
    if (folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}
