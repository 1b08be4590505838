#pragma once
// The one reader of the numbers the user types and the files hold: "." as the decimal symbol
// whatever the locale. No Qt, and all of it in this header, so that the fitting engine (which
// has no Qt) reads its measured values with it as well.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace platform {

// What a number too small for a double reads as ("1E-400"). One too large is no number.
enum class Underflow { Zero, NoNumber };

// The number a text holds, exactly as written: a sign, digits with at most one "." (a digit on
// at least one side of it) and an exponent ("E-05", "e+3", "e7"); nothing around it. Nothing
// for any other text: an empty one, blanks, a comma, "NaN", "inf", hexadecimal.
inline std::optional<double> readNumberText(std::string_view text, Underflow underflow = Underflow::Zero)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skipDigits = [&] {
        const std::size_t from = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (n > 0 && (text[0] == '+' || text[0] == '-'))
        ++i;
    const std::size_t wholeStart = i;
    const std::size_t whole = skipDigits();
    std::size_t fraction = 0;
    if (i < n && text[i] == '.') {
        ++i;
        fraction = skipDigits();
    }
    if (whole + fraction == 0)
        return std::nullopt;
    const std::size_t mantissaEnd = i;
    std::size_t exponentStart = n;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        exponentStart = i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (skipDigits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // from_chars takes a "-" but no "+".
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(first, text.data() + n, value, std::chars_format::general);
    if (read.ec == std::errc() && std::isfinite(value))
        return value;
    if (read.ec != std::errc::result_out_of_range || underflow == Underflow::NoNumber)
        return std::nullopt;

    // Out of the double range: too small when its first significant digit stands below the
    // units (the power of ten of that digit, with the exponent, is negative).
    long long power = 0;
    bool significant = false;
    for (std::size_t k = wholeStart; k < mantissaEnd && !significant; ++k) {
        if (text[k] == '.')
            continue;
        const bool inWhole = k < wholeStart + whole;
        if (text[k] != '0') {
            significant = true;
            power = inWhole ? (long long)(wholeStart + whole - k) - 1 : -(long long)(k - (wholeStart + whole));
        }
    }
    if (exponentStart < n) {
        const bool negative = text[exponentStart] == '-';
        long long exponent = 0;
        for (std::size_t k = exponentStart + (text[exponentStart] == '+' || negative ? 1 : 0); k < n; ++k)
            exponent = exponent < 1000000 ? exponent * 10 + (text[k] - '0') : exponent; // far beyond any double
        power += negative ? -exponent : exponent;
    }
    if (power >= 0)
        return std::nullopt;
    return text[0] == '-' ? -0.0 : 0.0;
}

} // namespace platform
