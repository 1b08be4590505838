/*
 * Passes clipboard text through a replaceable service and converts between such text and rows of
 * cells; the conversions work on their arguments alone and leave the service untouched.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "platform/Seam.h"

namespace platform {

namespace {

class SystemClipboard : public ClipboardService {
public:
    QString text() override
    {
        // Without a QGuiApplication there is no clipboard to ask, so reading gives an empty text
        // and setText does nothing.
        QClipboard* board = qGuiApp ? QGuiApplication::clipboard() : nullptr;
        return board ? board->text() : QString();
    }
    void setText(const QString& text) override
    {
        if (QClipboard* board = qGuiApp ? QGuiApplication::clipboard() : nullptr)
            board->setText(text);
    }
};

Seam<ClipboardService, SystemClipboard> clipboardSeam;

} // namespace

ClipboardService& clipboard() { return clipboardSeam.get(); }
void setClipboard(ClipboardService* service) { clipboardSeam.install(service); }

QList<QStringList> splitClipboardRows(const QString& text)
{
    QString normal = text;
    // Pairs go first: replacing lone CRs before them would turn each CR LF into two line ends and
    // add an empty row.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    QList<QStringList> rows;
    // A lone line end also leaves `normal` empty, but gives one row holding one empty cell.
    if (normal.isEmpty() && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return rows;
    for (const QString& line : normal.split(QLatin1Char('\n')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

QString joinClipboardRows(const QList<QStringList>& rows)
{
    QStringList lines;
    for (const QStringList& row : rows)
        lines.append(row.join(QLatin1Char('\t')));
    return lines.join(QLatin1Char('\n'));
}

int clipboardColumnCount(const QList<QStringList>& rows)
{
    int widest = 0;
    // Empty cells count too: "a\t" splits into two.
    for (const QStringList& row : rows)
        widest = std::max(widest, static_cast<int>(row.size()));
    return widest;
}

} // namespace platform
