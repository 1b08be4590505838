#pragma once
// The fit's number texts, "." as decimal symbol and a zero without its sign ("0.000", never
// "-0.000"): "0.000" is fixedText(x, 3), "0.000E+00" scientificText(x, 3).
#include <cstdio>
#include <string>

namespace fittext {

inline std::string printed(const char* format, int decimals, double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, decimals, value == 0 ? 0.0 : value);
    return buf;
}

} // namespace fittext

inline std::string fixedText(double value, int decimals) { return fittext::printed("%.*f", decimals, value); }
inline std::string scientificText(double value, int decimals) { return fittext::printed("%.*E", decimals, value); }
