// The number formats of result cells.
#include "results/CalcFormat.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace rescalc;

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(CalcFormat, PatternsAsTheCellsShowThem)
{
    // The exponent gets at least two digits, so 1e-100 shows three. "E+00" writes a sign on every
    // exponent, "E-00" only on a negative one: 5.0E00 but 5.0E-02. Zeros before the point pad the
    // integer part (007), and a pattern without one drops the leading zero (.25).
    const Case cases[] = {
        {12.3456, "0.000", "12.346"},
        {12.3456, "0.00", "12.35"},
        {0.001234, "0.000E+00", "1.234E-03"},
        {0.0, "0.000E+00", "0.000E+00"},
        {-0.5, "0.000E+00", "-5.000E-01"},
        {0.0, "0.000", "0.000"},
        {0.0004, "0.000", "0.000"},
        {-0.25, "0.000", "-0.250"},
        {100.0, "0.00", "100.00"},
        {-2.3979400086720375, "0.000", "-2.398"},
        {1234567.891, "0.000", "1234567.891"},
        {1.5e20, "0.000", "150000000000000000000.000"},
        {0.5, "0", "1"},          // half away from zero
        {-0.5, "0", "-1"},
        {2.5, "0", "3"},
        {7.0, "000", "007"},
        {0.25, ".00", ".25"},
        {123456.0, "0.000E+00", "1.235E+05"},
        {1e-100, "0.000E+00", "1.000E-100"},
        {-1.2e-15, "0.000E+00", "-1.200E-15"},
        {5.0, "0.0E-00", "5.0E00"},
        {0.05, "0.0E-00", "5.0E-02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(CalcFormat, RoundsOnFifteenDigitsHalfAwayFromZero)
{
    // Binary neighbours of decimal ties round as their decimal forms read.
    EXPECT_EQ(formatFixed(1.0005, 3), "1.001");
    // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
    EXPECT_EQ(formatFixed(0.125, 2), "0.13");
    // The stored double lies just below 2.675, so rounding its exact value would give 2.67.
    // Reading it to fifteen digits first restores the tie.
    EXPECT_EQ(formatFixed(2.675, 2), "2.68");
    EXPECT_EQ(formatFixed(-1.0005, 3), "-1.001");
    // Carries run through every digit.
    EXPECT_EQ(formatFixed(9.9996, 3), "10.000");
    EXPECT_EQ(formatFixed(0.0005, 3), "0.001");
    // Rounding must happen in one step: going through 0.0005 would wrongly end at 0.001.
    EXPECT_EQ(formatFixed(0.00049, 3), "0.000");
    // The mantissa 9.9996 rounds to 10.000, so it is rescaled to 1.000 and the exponent rises from
    // -3 to -2.
    EXPECT_EQ(formatScientific(9.9996e-3, 3), "1.000E-02");
    EXPECT_EQ(formatScientific(0.0099999, 3), "1.000E-02");
    EXPECT_EQ(formatScientific(9.99951, 3), "1.000E+01");
}

TEST(CalcFormat, TinyNegativesKeepTheirSign)
{
    // The sign comes from the value before rounding, not from the digits left. Negative zero is
    // not below zero and so shows none.
    EXPECT_EQ(formatFixed(-0.0001, 3), "-0.000");
    EXPECT_EQ(formatFixed(-0.0, 3), "0.000");
    EXPECT_EQ(formatScientific(-0.0, 3), "0.000E+00");
}

TEST(CalcFormat, ValuesThatAreNoNumbers)
{
    EXPECT_EQ(formatFixed(std::nan(""), 3), "NaN");
    EXPECT_EQ(formatScientific(std::numeric_limits<double>::infinity(), 3), "Inf");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 2), "-Inf");
}

TEST(CalcFormat, PlainRuleTestsSignedOrAbsoluteValue)
{
    // Both functions use the fixed form from 0.01 upwards and the scientific form below. They
    // differ in what they compare: -4.0 is below 0.01 when signed, but its absolute value 4.0 is
    // not. Zero falls below the limit in both.
    const struct {
        double value;
        const char* signedText;
        const char* absText;
    } cases[] = {
        {0.01, "0.010", "0.010"},
        {0.0099, "9.900E-03", "9.900E-03"},
        {12.5, "12.500", "12.500"},
        {-4.0, "-4.000E+00", "-4.000"},
        {-0.005, "-5.000E-03", "-5.000E-03"},
        {0.0, "0.000E+00", "0.000E+00"},
        {0.0042, "4.200E-03", "4.200E-03"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPlainSigned(c.value), QString::fromLatin1(c.signedText)) << c.value;
        EXPECT_EQ(formatPlainAbs(c.value), QString::fromLatin1(c.absText)) << c.value;
    }
}

} // namespace
