#include "results/CalcFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace rescalc {

namespace {

constexpr int SignificantDigits = 15;

// |value| as decimal digits d1 d2 ... (no leading zero unless the value is 0) and the
// power of ten of the point: |value| = 0.d1d2... x 10^point.
struct Digits {
    std::string d;
    int point = 0;
};

Digits decimalDigits(double magnitude)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                             SignificantDigits - 1);
    *res.ptr = '\0';
    Digits out;
    out.d.reserve(SignificantDigits + 2);
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            out.d.push_back(*p);
    const int exp10 = (*p == 'e') ? std::atoi(p + 1) : 0;
    out.point = exp10 + 1;
    if (magnitude == 0.0) {
        out.d.assign(1, '0');
        out.point = 1;
    }
    return out;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit after them.
// keep may be 0 or negative (the value is below the last kept place).
void roundTo(Digits& v, int keep)
{
    if (keep >= int(v.d.size()))
        return;
    if (keep < 0) {
        v.d.assign(1, '0');
        v.point = 1;
        return;
    }
    const bool up = v.d[std::size_t(keep)] >= '5';
    v.d.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && v.d[std::size_t(i)] == '9') {
            v.d[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++v.d[std::size_t(i)];
        } else {
            v.d.insert(v.d.begin(), '1');
            ++v.point;
        }
    }
    if (v.d.empty()) {
        v.d.assign(1, '0');
        v.point = 1;
    }
}

char digitAt(const Digits& v, int i)
{
    return (i >= 0 && i < int(v.d.size())) ? v.d[std::size_t(i)] : '0';
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
}

QString fixed(double value, int intDigits, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    Digits v = decimalDigits(std::fabs(value));
    roundTo(v, v.point + decimals);
    std::string s;
    if (std::signbit(value) && value != 0.0)
        s.push_back('-');
    const int intLen = std::max(v.point, 0);
    for (int i = intLen; i < intDigits; ++i)
        s.push_back('0');
    for (int i = 0; i < intLen; ++i)
        s.push_back(digitAt(v, i));
    if (intLen == 0 && intDigits == 0 && decimals == 0)
        s.push_back('0');
    if (decimals > 0) {
        s.push_back('.');
        // Decimal i stands for 10^-(i+1), which is digit index point + i.
        for (int i = 0; i < decimals; ++i)
            s.push_back(digitAt(v, v.point + i));
    }
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString scientific(double value, int decimals, bool plusSign, int expDigits)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    Digits v = decimalDigits(std::fabs(value));
    int exp10 = 0;
    if (v.d != "0") {
        roundTo(v, 1 + decimals);
        exp10 = v.point - 1;
    }
    std::string s;
    if (std::signbit(value) && value != 0.0)
        s.push_back('-');
    s.push_back(digitAt(v, 0));
    if (decimals > 0) {
        s.push_back('.');
        for (int i = 1; i <= decimals; ++i)
            s.push_back(digitAt(v, i));
    }
    s.push_back('E');
    if (exp10 < 0)
        s.push_back('-');
    else if (plusSign)
        s.push_back('+');
    std::string e = std::to_string(std::abs(exp10));
    for (int i = int(e.size()); i < expDigits; ++i)
        s.push_back('0');
    s += e;
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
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
    return value < 0.01 ? formatScientific(value, 3) : formatFixed(value, 3);
}

QString formatPlainAbs(double value)
{
    return std::fabs(value) < 0.01 ? formatScientific(value, 3) : formatFixed(value, 3);
}

} // namespace rescalc
