// The forms files store numbers in: the shortest text that reads back to the same single or
// double, laid out in the program's general form.
#include "platform/Values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using namespace platform;

namespace {

// A text read back as the problem-file reader reads a single: a double, then single precision.
float readSingle(const QString& text)
{
    const auto v = parseNumber(text);
    EXPECT_TRUE(v.has_value()) << text.toStdString();
    const auto single = v ? toSingle(*v) : std::nullopt;
    EXPECT_TRUE(single.has_value()) << text.toStdString();
    return single.value_or(-1.0f);
}

} // namespace

TEST(RoundTripSingle, ShortestTextThatReadsBackToTheSameSingle)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f / 3.0f, "0.33333334"},
        {2.0f / 3.0f, "0.6666667"},
        {16777216.0f, "1.6777216E+07"}, // 2^24 + 1 has no single: it reads as 2^24
        {FLT_MIN, "1.1754944E-38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {FLT_MAX, "3.4028235E+38"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {9999999.0f, "9999999"}, // the general form's switch: plain up to 7 digits before the point
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {-123456.79f, "-123456.79"},
        {8388609.0f, "8388609"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRoundTripSingle(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(readSingle(formatRoundTripSingle(c.value)), c.value) << c.text;
    }
    // Singles over every exponent, with mantissas that need all 9 digits.
    for (float m = FLT_MIN; m < FLT_MAX / 3; m *= 2.9999998f)
        for (float v : {m, -m})
            ASSERT_EQ(readSingle(formatRoundTripSingle(v)), v) << formatRoundTripSingle(v).toStdString();
}

TEST(RoundTripDouble, ShortestTextThatReadsBackToTheSameDouble)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100000, "100000"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E+15"}, // the general form's switch: plain up to 15 digits before the point
        {1000000000000000.125, "1.0000000000000001E+15"},
        {9007199254740993.0, "9.007199254740992E+15"}, // 2^53 + 1 has no double
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {DBL_MIN, "2.2250738585072014E-308"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {-0.0, "0"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {12345678, "12345678"},
        {-1.5e20, "-1.5E+20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatRoundTripDouble(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(parseNumber(formatRoundTripDouble(c.value)), c.value) << c.text;
    }
    // Where 15 digits are enough, the general form itself.
    for (double v : {0.5, 78.54, 1e-7, 6.02214076e23, 273.15})
        EXPECT_EQ(formatRoundTripDouble(v), formatGeneral(v));
}
