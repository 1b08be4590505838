/*
 * Writes doubles as cell text in three stages: decimalDigits takes the magnitude to 15 significant
 * decimal digits, roundTo shortens those digits, and a layout function writes sign, padding, point
 * and exponent into a Text. formatNumber reads its widths from a pattern and the other entry
 * points pass constants, but finished texts come from the same pair, fixed() and scientific().
 * Because rounding works on decimal digits and not on the binary value, the order of the stages
 * decides the result. Nothing is kept between calls.
 */
#include "results/CalcFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>

namespace rescalc {

namespace {

constexpr int SignificantDigits = 15;

// |value| as decimal digits d[0] d[1] ... (no leading zero unless the value is 0) and
// the power of ten of the point: |value| = 0.d0d1... x 10^point.
struct Digits {
    // decimalDigits writes at most 15 digits, and a carry in roundTo adds one only after dropping
    // at least one, so the array is never outgrown.
    char d[SignificantDigits + 2];
    int n = 0;
    int point = 1;

    // Places outside the stored digits read as '0', so the layout code needs no range tests. 0.05
    // has point -1: its first decimal is index -1, a '0', and its second is index 0, the '5'.
    char at(int i) const { return (i >= 0 && i < n) ? d[i] : '0'; }
    void setZero()
    {
        d[0] = '0';
        n = 1;
        point = 1;
    }
};

// The argument must be finite and not negative, since a sign or a letter would be taken for a
// digit. 1234.5 arrives as 1.23450000000000e+03 and leaves with point 4, that is 0.12345 x 10^4.
Digits decimalDigits(double magnitude)
{
    Digits out;
    if (magnitude == 0.0) {
        out.setZero();
        return out;
    }
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   SignificantDigits - 1);
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            out.d[out.n++] = *p;
    int exp10 = 0;
    if (p < res.ptr) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        for (; p < res.ptr; ++p)
            exp10 = exp10 * 10 + (*p - '0');
        if (negative)
            exp10 = -exp10;
    }
    // to_chars sets the point after the first digit, Digits before it, hence one more.
    out.point = exp10 + 1;
    return out;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit after them.
// keep may be 0 or negative (the value is below the last kept place).
void roundTo(Digits& v, int keep)
{
    if (keep >= v.n)
        return;
    // The place that decides the rounding lies before the first digit and is a zero: 0.0004 with
    // two decimals has point -3 and keep -1, so it becomes 0.
    if (keep < 0) {
        v.setZero();
        return;
    }
    // With keep 0 the first digit itself decides: 0.006 with two decimals rounds up to a single
    // '1' one place higher, 0.01.
    const bool up = v.d[keep] >= '5';
    v.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && v.d[i] == '9') {
            v.d[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++v.d[i];
        } else {
            // The carry ran past the front, so a new leading digit is needed: 9.996 with two
            // decimals goes from 999 to 000 to 1000, and point 2 makes it 10.00.
            std::memmove(v.d + 1, v.d, std::size_t(v.n));
            v.d[0] = '1';
            ++v.n;
            ++v.point;
        }
    }
    if (v.n == 0)
        v.setZero();
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

// Texts are built in a buffer large enough for any double in fixed form.
class Text {
public:
    void put(char c) { m_buf[m_n++] = c; }
    void repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    QString done() const { return QString::fromLatin1(m_buf, m_n); }

private:
    // The longest text is a sign, 309 integer digits, the point and 60 decimals, 371 characters.
    // put() does not test the end, so the caps in fixed() and scientific() must stay.
    char m_buf[420];
    int m_n = 0;
};

QString fixed(double value, int intDigits, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::min(decimals, 60);
    intDigits = std::min(intDigits, 30);
    Digits v = decimalDigits(std::fabs(value));
    // Digits before the point plus the decimals: 12.345 with two decimals keeps 4 digits and gives
    // 12.35.
    roundTo(v, v.point + decimals);
    Text s;
    if (std::signbit(value) && value != 0.0)
        s.put('-');
    const int intLen = std::max(v.point, 0);
    // A negative count writes nothing, so longer integer parts are not cut.
    s.repeat('0', intDigits - intLen);
    for (int i = 0; i < intLen; ++i)
        s.put(v.at(i));
    if (intLen == 0 && intDigits == 0 && decimals == 0)
        s.put('0');
    if (decimals > 0) {
        s.put('.');
        // Decimal i stands for 10^-(i+1), which is digit index point + i.
        for (int i = 0; i < decimals; ++i)
            s.put(v.at(v.point + i));
    }
    return s.done();
}

QString scientific(double value, int decimals, bool plusSign, int expDigits)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::min(decimals, 60);
    expDigits = std::min(expDigits, 10);
    Digits v = decimalDigits(std::fabs(value));
    int exp10 = 0;
    if (value != 0.0) {
        // The exponent is read after rounding because a carry can raise it: 9.9996 with three
        // decimals becomes 1.000E+01.
        roundTo(v, 1 + decimals);
        exp10 = v.point - 1;
    }
    Text s;
    if (std::signbit(value) && value != 0.0)
        s.put('-');
    s.put(v.at(0));
    if (decimals > 0) {
        s.put('.');
        for (int i = 1; i <= decimals; ++i)
            s.put(v.at(i));
    }
    s.put('E');
    if (exp10 < 0)
        s.put('-');
    else if (plusSign)
        s.put('+');
    char e[8];
    const auto res = std::to_chars(e, e + sizeof e, std::abs(exp10));
    s.repeat('0', expDigits - int(res.ptr - e));
    for (const char* c = e; c < res.ptr; ++c)
        s.put(*c);
    return s.done();
}

} // namespace

QString formatFixed(double value, int decimals)
{
    return fixed(value, 1, decimals);
}

QString formatScientific(double value, int decimals)
{
    return scientific(value, decimals, true, 2);
}

QString formatNumber(double value, QStringView pattern)
{
    int intDigits = 0, decimals = 0, expDigits = 0;
    bool hasExp = false, plusSign = false;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n && pattern[i] == u'0') {
        ++intDigits;
        ++i;
    }
    if (i < n && pattern[i] == u'.') {
        ++i;
        while (i < n && pattern[i] == u'0') {
            ++decimals;
            ++i;
        }
    }
    // An E counts as an exponent only with a sign behind it; whatever follows the recognised part
    // is ignored.
    if (i + 1 < n && (pattern[i] == u'E' || pattern[i] == u'e')
        && (pattern[i + 1] == u'+' || pattern[i + 1] == u'-')) {
        hasExp = true;
        plusSign = pattern[i + 1] == u'+';
        i += 2;
        while (i < n && pattern[i] == u'0') {
            ++expDigits;
            ++i;
        }
    }
    if (hasExp)
        return scientific(value, decimals, plusSign, std::max(expDigits, 1));
    return fixed(value, intDigits, decimals);
}

QString formatPlainSigned(double value)
{
    // Negative values are below 0.01 too, so -5 shows as -5.000E+00 here but as -5.000 in
    // formatPlainAbs.
    return value < 0.01 ? formatScientific(value, 3) : formatFixed(value, 3);
}

QString formatPlainAbs(double value)
{
    return std::fabs(value) < 0.01 ? formatScientific(value, 3) : formatFixed(value, 3);
}

QString formatAs(double value, NumberFormat format)
{
    switch (format) {
    case NumberFormat::PlainSigned: return formatPlainSigned(value);
    case NumberFormat::PlainAbs: return formatPlainAbs(value);
    case NumberFormat::Fixed2: return formatFixed(value, 2);
    case NumberFormat::Fixed3: return formatFixed(value, 3);
    }
    return QString();
}

} // namespace rescalc
