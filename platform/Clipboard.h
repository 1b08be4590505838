#pragma once
// The clipboard (text only), behind a small interface with a Qt implementation
// and a scripted one for tests, plus the splitting of pasted text into cells.
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual QString text() = 0;
    virtual void setText(const QString& text) = 0;
};

// The service in force (the system clipboard unless a test installs another).
ClipboardService& clipboard();
// Installs a service (not owned); nullptr restores the system clipboard.
void setClipboard(ClipboardService* service);

// A clipboard held in memory.
class ScriptedClipboard : public ClipboardService {
public:
    QString text() override { return content; }
    void setText(const QString& text) override { content = text; }
    QString content;
};

// Pasted text as rows of cells: rows end with CR LF, LF or a lone CR, cells are
// separated by tabs. A final line end does not start another row; rows may differ
// in length. An empty text gives no rows.
QList<QStringList> splitClipboardRows(const QString& text);
// The inverse: cells joined by tabs, rows by line feeds (no final line end).
QString joinClipboardRows(const QList<QStringList>& rows);
// The widest row's number of cells (0 without rows).
int clipboardColumnCount(const QList<QStringList>& rows);

} // namespace platform
