#pragma once
// Windows-1252, the code page of every file the program writes. Bytes 0x80-0x9F carry the
// typographic characters; the five bytes the code page leaves undefined map to the C1
// controls of the same number, so every byte reads and writes back unchanged.
#include <QByteArrayView>
#include <QString>

namespace platform {

// The byte of a character, or -1 when the code page has none.
int windows1252Byte(char16_t u);
QString fromWindows1252(QByteArrayView bytes);

} // namespace platform
