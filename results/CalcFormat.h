#pragma once
// Number formats of the result cells, written the way the program has always shown
// them: "0.00", "0.000" and "0.000E+00" style patterns.
//
// A pattern is a run of '0's for the integer part (at least that many digits), an
// optional '.' followed by '0's (exactly that many decimals), and an optional exponent
// "E+00" / "E-00" (the '0's give the least number of exponent digits; "E+" always
// shows the sign, "E-" only a minus). The decimal symbol is always ".".
//
// Rounding is half away from zero on the value's 15 significant decimal digits, so
// 1.0005 gives "1.001" and 0.125 gives "0.13" with "0.00" (not the binary ties of printf).
// A negative value that rounds to zero keeps its sign: -0.0001 gives "-0.000".
// NaN gives "NaN", infinities "Inf" and "-Inf".
#include <QString>
#include <QStringView>

namespace rescalc {

QString formatNumber(double value, QStringView pattern);

// The fixed patterns, without parsing a pattern text.
QString formatFixed(double value, int decimals);          // "0.00" = formatFixed(x, 2)
QString formatScientific(double value, int decimals);     // "0.000E+00" = formatScientific(x, 3)

// The plain rule of the concentration-like columns: "0.000E+00" when the tested value
// is below 0.01, else "0.000". Columns test either the signed value or its magnitude.
QString formatPlainSigned(double value);
QString formatPlainAbs(double value);

// The formats of the result columns, by name.
enum class NumberFormat : unsigned char { PlainSigned, PlainAbs, Fixed2, Fixed3 };
QString formatAs(double value, NumberFormat format);

} // namespace rescalc
