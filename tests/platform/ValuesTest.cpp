/*
 * Pins down the exact results of number and unit conversions: text to double, double and float to
 * text, narrowing to single precision and to 16-bit integers, half-to-even rounding, and twips to
 * pixels and back. Loops over case tables stream the input, so a failing row names itself.
 * Conversions that can refuse a value return an optional, which is tested before it is
 * dereferenced. The tests share no state.
 */
#include "platform/Twips.h"
#include "platform/Values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace platform;

TEST(ParseNumber, AcceptsDotDecimalsAndExponents)
{
    const struct { const char* text; double value; } cases[] = {
        {"0.5", 0.5}, {"  12.25  ", 12.25}, {"-3", -3.0}, {"+4", 4.0}, {".5", 0.5}, {"5.", 5.0},
        {"1E-05", 1e-5}, {"1.5e+20", 1.5e20}, {"2e3", 2000.0}, {"\t7\t", 7.0}, {"0", 0.0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*parsed, c.value) << c.text;
    }
}

TEST(ParseNumber, RefusesCommaBlankAndJunk)
{
    // "1e400" is well formed but beyond the range of a double, so overflow is refused like junk
    // instead of giving infinity. "1,000" shows that group separators are refused too.
    for (const char* text : {"", "   ", "1,5", "1,000", "1 2", "abc", "1.2.3", "e5", "1e", "--1", "1e400",
                             "0x10", "inf", "nan", "1.5x", "."}) {
        EXPECT_FALSE(parseNumber(QString::fromLatin1(text)).has_value()) << '"' << text << '"';
    }
}

TEST(FormatGeneral, MatchesTheGeneralNumberFormat)
{
    // The switch to an exponent depends on size: 0.0001 stays plain and 0.00001 does not; fifteen
    // digits stay plain and 1e15 does not. Sixteen nines round up at the fifteenth digit and so
    // print as 1E+16. Negative zero loses its sign.
    const struct { double value; const char* text; } cases[] = {
        {0.5, "0.5"},
        {1000, "1000"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1.5e20, "1.5E+20"},
        {-0.25, "-0.25"},
        {-0.0, "0"},
        {0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-1.25e-7, "-1.25E-07"},
        {1e100, "1E+100"},
        {1e-300, "1E-300"},
        {12345.678, "12345.678"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E+16"},
        {0.00012345, "0.00012345"},
        {273.15, "273.15"},
        {8.314472, "8.314472"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(FormatGeneral, TextReadsBackAsTheSameValueWhenItFitsFifteenDigits)
{
    for (double v : {0.1, 0.2, 0.3, 1e-5, 6.02214076e23, 1.0 / 7.0 * 7.0, 25.0, 78.54, 96485.34}) {
        const auto back = parseNumber(formatGeneral(v));
        ASSERT_TRUE(back.has_value()) << v;
        // Exact equality is meant here: a tolerant comparison would hide a digit lost in the text.
        EXPECT_EQ(*back, v);
    }
}

TEST(FormatGeneral, NonFiniteValuesHaveAText)
{
    EXPECT_EQ(formatGeneral(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(formatGeneral(std::numeric_limits<double>::infinity()), "Inf");
    EXPECT_EQ(formatGeneral(-std::numeric_limits<double>::infinity()), "-Inf");
}

TEST(FormatSingle, KeepsSevenDigits)
{
    // 12345678 has eight digits, so the seventh is rounded up (1.234568) and the exponent form
    // takes over; 1234567 still fits.
    const struct { float value; const char* text; } cases[] = {
        {0.1f, "0.1"}, {0.5f, "0.5"}, {1000.0f, "1000"}, {1.0f / 3.0f, "0.3333333"}, {1e-5f, "1E-05"},
        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"}, {1e7f, "1E+07"}, {-2.5e-3f, "-0.0025"},
        {78.54f, "78.54"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSingle(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(SinglePrecision, WidensAndRefusesOutOfRange)
{
    // The float nearest to 0.1 lies slightly above it, and widening keeps that error visible. 0.5
    // is a power of two and survives unchanged.
    EXPECT_EQ(formatGeneral(widenedSingle(0.1)), "0.100000001490116");
    EXPECT_NE(widenedSingle(0.1), 0.1);
    EXPECT_EQ(widenedSingle(0.5), 0.5);

    ASSERT_TRUE(toSingle(0.1).has_value());
    EXPECT_EQ(*toSingle(0.1), 0.1f);
    ASSERT_TRUE(toSingle(-3.0e38).has_value());
    // The largest float is about 3.4e38, so -3.0e38 passes above while 1e39 is refused rather than
    // turned into infinity.
    EXPECT_FALSE(toSingle(1e39).has_value());
    EXPECT_FALSE(toSingle(-1e39).has_value());
    EXPECT_FALSE(toSingle(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_FALSE(toSingle(std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(BankersRound, HalvesGoToTheEvenNeighbour)
{
    // The last value is the largest double below one half. Adding 0.5 and taking the floor would
    // give 1, because the sum itself rounds up to 1.0.
    const struct { double value, rounded; } cases[] = {
        {12.5, 12}, {13.5, 14}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {7, 7}, {0.49999999999999994, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bankersRound(c.value), c.rounded) << c.value;
}

TEST(ToInteger16, RoundsAndRefusesOutOfRange)
{
    EXPECT_EQ(toInteger16(12.5), int16_t(12));
    EXPECT_EQ(toInteger16(-1), int16_t(-1));
    // The range is tested after rounding: 32767.4 exceeds the largest value but rounds down into
    // range.
    EXPECT_EQ(toInteger16(32767.4), int16_t(32767));
    EXPECT_EQ(toInteger16(-32768.5), int16_t(-32768)); // the even neighbour is in range
    EXPECT_FALSE(toInteger16(32767.5).has_value());    // rounds to 32768
    EXPECT_FALSE(toInteger16(-32769).has_value());
    EXPECT_FALSE(toInteger16(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(toInteger16(std::numeric_limits<double>::infinity()).has_value());
}

TEST(Twips, FollowTheScreenResolution)
{
    const double dpi = logicalDpiX();
    ASSERT_GT(dpi, 0);
    EXPECT_EQ(twipsToPixelsX(1440), std::lround(dpi));
    EXPECT_DOUBLE_EQ(pixelsToTwipsX(static_cast<int>(dpi)), 1440.0 * static_cast<int>(dpi) / dpi);
    EXPECT_EQ(twipsToPixelsY(1440), std::lround(logicalDpiY()));
    // The literal pixel counts hold only at 96 dpi, where a pixel is 15 twips: 9800 / 15 = 653.33,
    // which rounds to 653.
    if (dpi == 96.0) {
        EXPECT_EQ(twipsToPixelsX(15), 1);
        EXPECT_EQ(twipsToPixelsX(9800), 653);
        EXPECT_DOUBLE_EQ(pixelsToTwipsX(100), 1500.0);
    }
    // Round trip within half a pixel.
    for (int px : {0, 1, 17, 640, 1920})
        EXPECT_EQ(twipsToPixelsX(pixelsToTwipsX(px)), px);
}
