#pragma once
// Whether a printed page shows a text: whole, or, where its column is too narrow for it in the
// installed face, its start followed by "…".
#include <QStringList>

inline bool printedWholeOrMarkedCut(const QStringList& printed, const QString& text)
{
    for (const QString& t : printed)
        if (t == text || (t.size() > 1 && t.endsWith(QChar(0x2026)) && text.startsWith(t.chopped(1))))
            return true;
    return false;
}
