#pragma once
// Whether a printed page shows a text: whole, or, where its column is too narrow for it in the
// installed face, its start followed by "…".
#include "platform/Printer.h"

#include <QStringList>

inline bool printedWholeOrMarkedCut(const QStringList& printed, const QString& text)
{
    for (const QString& t : printed)
        if (t == text || (t.size() > 1 && t.endsWith(QChar(0x2026)) && text.startsWith(t.chopped(1))))
            return true;
    return false;
}

// The texts of a printed document drawn cut (with "…") or wider than the box they stand in.
inline QStringList cutTexts(platform::RecordingPrinter& printer, int document)
{
    QStringList cut;
    for (const platform::PrintItem& item : printer.items) {
        if (item.kind != platform::PrintItem::Kind::Text || item.document != document)
            continue;
        printer.setFont(item.font);
        if (item.text.contains(QChar(0x2026)) || printer.textSizeTwips(item.text).width() > item.rect.width() + 1)
            cut << item.text;
    }
    return cut;
}
