#pragma once
// The fit's number texts, "." as decimal symbol whatever the user's language settings, and a
// zero without its sign ("0.000", never "-0.000"): "0.000" is fixedText(x, 3), "0.000E+00"
// scientificText(x, 3).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace fittext {

inline std::string printed(std::chars_format format, int decimals, double value)
{
    char buf[400];
    if (!std::isfinite(value)) { // no decimal symbol in these
        std::snprintf(buf, sizeof buf, format == std::chars_format::fixed ? "%f" : "%E", value);
        return buf;
    }
    const auto end = std::to_chars(buf, buf + sizeof buf, value == 0 ? 0.0 : value, format, decimals).ptr;
    std::string text(buf, end);
    if (format == std::chars_format::scientific)
        for (char& c : text)
            if (c == 'e')
                c = 'E';
    return text;
}

} // namespace fittext

inline std::string fixedText(double value, int decimals)
{
    return fittext::printed(std::chars_format::fixed, decimals, value);
}
inline std::string scientificText(double value, int decimals)
{
    return fittext::printed(std::chars_format::scientific, decimals, value);
}
