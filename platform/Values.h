#pragma once
// Value helpers the windows rely on: "." decimals only, single precision,
// the general number format and banker's rounding.
#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// A number typed with "." as decimal symbol (surrounding blanks allowed, exponent allowed),
// read by readNumberText (platform/NumberText.h): one too small for a double reads as 0.
// A comma, an empty text or any other character gives nothing.
std::optional<double> parseNumber(const QString& text);

// The shortest general form of a number, as the program shows and stores it:
// 0.5 -> "0.5", 1000 -> "1000", 0.00001 -> "1E-05", 1.5e20 -> "1.5E+20", -0 -> "0".
// Doubles keep up to 15 significant digits; singles (formatSingle) up to 7.
QString formatGeneral(double value);
QString formatSingle(float value);

// The shortest text that reads back to the same value, laid out as above: doubles with up to
// 17 significant digits, singles with up to 9 (read back as parseNumber, then toSingle). The
// form files store numbers in; the grids keep the shorter forms above.
QString formatRoundTripDouble(double value);
QString formatRoundTripSingle(float value);

// Conversion through single precision, rounding to the nearest single (values that round
// beyond the largest single give nothing).
std::optional<float> toSingle(double value);
// The double a single-precision value widens to (0.1 -> 0.100000001490116...).
double widenedSingle(double value);

// Round half to even.
double bankersRound(double value);
// Round half to even into a 16-bit integer; nothing when out of range or not finite.
std::optional<int16_t> toInteger16(double value);

} // namespace platform
