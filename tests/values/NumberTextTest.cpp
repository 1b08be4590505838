// The one reader of number texts: what it takes as a number, what it refuses, and the edges
// of the double range, where a number too small reads as 0 or as no number by the caller's
// choice.
#include "platform/NumberText.h"
#include "platform/Values.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

using namespace platform;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN(); // no number expected

struct Case {
    std::string text;
    double asZero;   // read with Underflow::Zero
    double asNone;   // read with Underflow::NoNumber
};

void expectRead(const Case& c, Underflow rule, double expected)
{
    const std::optional<double> read = readNumberText(c.text, rule);
    const char* ruleName = rule == Underflow::Zero ? "Zero" : "NoNumber";
    if (std::isnan(expected)) {
        EXPECT_FALSE(read.has_value()) << '"' << c.text << "\" " << ruleName << " read " << read.value_or(0);
        return;
    }
    ASSERT_TRUE(read.has_value()) << '"' << c.text << "\" " << ruleName;
    EXPECT_EQ(*read, expected) << '"' << c.text << "\" " << ruleName;
    EXPECT_EQ(std::signbit(*read), std::signbit(expected)) << '"' << c.text << "\" " << ruleName;
}

} // namespace

TEST(NumberText, ReadsSignDigitsPointAndExponentAndNothingElse)
{
    const std::string tinyWithoutExponent = "0." + std::string(400, '0') + "1";
    const std::string hugeWithNegativeExponent = "1" + std::string(400, '0') + "e-50";
    const Case cases[] = {
        {"0.5", 0.5, 0.5},
        {"+4", 4, 4},
        {"-3", -3, -3},
        {".5", 0.5, 0.5},
        {"5.", 5, 5},
        {"007", 7, 7},
        {"1E-05", 1e-5, 1e-5},
        {"1.5e+20", 1.5e20, 1.5e20},
        {"1.e5", 1e5, 1e5},
        {"-0", -0.0, -0.0},
        {"0e999999", 0, 0},
        // Nothing around the number, and only these characters.
        {"", kNone, kNone},
        {" 1", kNone, kNone},
        {"1 ", kNone, kNone},
        {"1,5", kNone, kNone},
        {"1.2.3", kNone, kNone},
        {"1.5x", kNone, kNone},
        {".", kNone, kNone},
        {"+", kNone, kNone},
        {"e5", kNone, kNone},
        {"1e", kNone, kNone},
        {"1e+", kNone, kNone},
        {"+-3", kNone, kNone},
        {"--1", kNone, kNone},
        {"NaN", kNone, kNone},
        {"inf", kNone, kNone},
        {"-infinity", kNone, kNone},
        {"0x10", kNone, kNone},
        // The ends of the double range.
        {"1.7976931348623157e308", DBL_MAX, DBL_MAX},
        {"1.7976931348623159e308", kNone, kNone},
        {"-1e400", kNone, kNone},
        {hugeWithNegativeExponent, kNone, kNone},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", 0, kNone},
        {"1e-400", 0, kNone},
        {"-1e-400", -0.0, kNone},
        {"1e-99999999999999999999", 0, kNone},
        {tinyWithoutExponent, 0, kNone},
    };
    for (const Case& c : cases) {
        expectRead(c, Underflow::Zero, c.asZero);
        expectRead(c, Underflow::NoNumber, c.asNone);
    }
}

TEST(NumberText, ParseNumberTakesBlanksOfAnyKindAroundTheNumber)
{
    for (const QString& text : {QStringLiteral("\n3\r\n"), QStringLiteral("\t3 "), QStringLiteral("\u00a03\u2028")})
        EXPECT_EQ(parseNumber(text), 3.0) << text.toStdString();
    // A digit that is not an ASCII one is no digit.
    for (const QString& text : {QStringLiteral("\u0663"), QStringLiteral("\uff13"), QStringLiteral("3\u00b2")})
        EXPECT_FALSE(parseNumber(text).has_value()) << text.toStdString();
    EXPECT_EQ(parseNumber(QStringLiteral("1E-400")), 0.0);
}
