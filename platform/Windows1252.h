#pragma once
// Windows-1252, the code page of the problem files, the export, the add-in's files and the
// description texts of the program folder (the settings file alone is UTF-8, core/Settings.h).
// Bytes 0x80-0x9F carry the typographic characters; the five bytes the code page leaves
// undefined map to the C1 controls of the same number, so every byte reads and writes back
// unchanged. Every encoding, decoding and "does it fit" question of these files is answered here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// The byte of a character, or -1 when the code page has none.
int windows1252Byte(char16_t u);
// The character of a byte (a C1 control for the five undefined ones).
QChar windows1252Char(unsigned char byte);
QString fromWindows1252(QByteArrayView bytes);

// The first character of a text that the code page lacks, if any.
std::optional<QChar> firstOutsideWindows1252(QStringView text);
inline bool fitsWindows1252(QStringView text) { return !firstOutsideWindows1252(text); }
// The bytes of a text; nothing when a character has no byte.
std::optional<QByteArray> toWindows1252(QStringView text);
// Appends the bytes of a text, a character without a byte as "?" (for a text already checked).
void appendWindows1252(QByteArray& out, QStringView text);

} // namespace platform
