#include "platform/Values.h"

#include "platform/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

std::optional<double> parseNumber(const QString& text)
{
    // Only "." is a decimal symbol: a locale-aware parser would take "1,5" as 15 or 1.5.
    const QByteArray latin = text.trimmed().toLatin1(); // a character beyond Latin-1 becomes "?": no number
    return readNumberText(std::string_view(latin.constData(), std::size_t(latin.size())));
}

namespace {

// Digits and decimal exponent of the shortest text (at most maxDigits significant
// digits) that reads back as the same value in the given precision.
struct Decimal {
    QByteArray digits; // no leading or trailing zeros, at least one digit
    int exponent = 0;  // value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1 is the 10^exponent digit
    bool negative = false;
};

// A text read back as the program reads it: a double, or a double taken to single precision.
double readBack(const char* text, double) { return std::strtod(text, nullptr); }
float readBack(const char* text, float)
{
    return toSingle(std::strtod(text, nullptr)).value_or(std::numeric_limits<float>::quiet_NaN());
}

template <typename T>
Decimal shortestDecimal(T value, int maxDigits)
{
    char buffer[64];
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        const T back = readBack(buffer, T());
        if (back == value || precision == maxDigits)
            break;
    }
    // buffer holds "-d.ddde+XX"
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits.append(*p);
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

QString layOut(const Decimal& d, int largeExponent)
{
    QString out;
    if (d.negative)
        out += QLatin1Char('-');
    const QString digits = QString::fromLatin1(d.digits);
    if (d.exponent >= largeExponent || d.exponent <= -5) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += d.exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(d.exponent), 2, 10, QLatin1Char('0'));
    } else if (d.exponent < 0) {
        out += QStringLiteral("0.") + QString(-d.exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= d.exponent + 1) {
        out += digits + QString(d.exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        out += digits.left(d.exponent + 1) + QLatin1Char('.') + digits.mid(d.exponent + 1);
    }
    return out;
}

// plainDigits: a number whose first digit stands for 10^plainDigits or more takes the
// exponent form; the general form's limit is its number of digits.
template <typename T>
QString formatFinite(T value, int maxDigits, int plainDigits)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0)
        return QStringLiteral("0"); // also -0
    return layOut(shortestDecimal(value, maxDigits), plainDigits);
}

} // namespace

QString formatGeneral(double value)
{
    return formatFinite(value, 15, 15);
}

QString formatSingle(float value)
{
    return formatFinite(value, 7, 7);
}

QString formatRoundTripDouble(double value)
{
    return formatFinite(value, 17, 15);
}

QString formatRoundTripSingle(float value)
{
    return formatFinite(value, 9, 7);
}

std::optional<float> toSingle(double value)
{
    // Half a unit of the last place above the largest single still rounds down to it.
    static const double overflow = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (!std::isfinite(value) || std::fabs(value) >= overflow)
        return std::nullopt;
    return static_cast<float>(value);
}

double widenedSingle(double value)
{
    return static_cast<double>(static_cast<float>(value));
}

double bankersRound(double value)
{
    if (!std::isfinite(value))
        return value;
    const double rounded = std::round(value); // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0); // the even neighbour
    return rounded;
}

std::optional<int16_t> toInteger16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = bankersRound(value);
    if (rounded < std::numeric_limits<int16_t>::min() || rounded > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(rounded);
}

} // namespace platform
