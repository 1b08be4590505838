/*
 * Converts between UTF-16 text and Windows-1252 bytes, one table serving both directions.
 * toWindows1252 refuses a whole text that does not fit, while appendWindows1252 puts "?" for each
 * unit without a byte and goes on.
 */
#include "platform/Windows1252.h"

namespace platform {

namespace {
// Indexed by byte less 0x80, so the order must stay. Entries equal to their byte, such as 0x0081,
// keep those bytes through a round trip.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

int windows1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (High[i] == u)
            return 0x80 + i;
    return -1;
}

QChar windows1252Char(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? QChar(High[byte - 0x80]) : QChar(char16_t(byte));
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (char c : bytes)
        *o++ = windows1252Char(static_cast<unsigned char>(c));
    return out;
}

std::optional<QChar> firstOutsideWindows1252(QStringView text)
{
    // A character beyond 16 bits comes back as the first half of its surrogate pair.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && windows1252Byte(c.unicode()) < 0)
            return c;
    return std::nullopt;
}

std::optional<QByteArray> toWindows1252(QStringView text)
{
    if (!fitsWindows1252(text))
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size());
    appendWindows1252(out, text);
    return out;
}

void appendWindows1252(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        const int b = windows1252Byte(u);
        out.append(b < 0 ? '?' : char(b));
    }
}

} // namespace platform
