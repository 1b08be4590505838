// A number cut to fit its room keeps its sign and digits up to its first significant digit at
// least, so that what is shown is never read as another number (a "0…" reads as zero); where
// not even that fits, "…" stands alone. Measured here by characters, so that the rooms are exact.
#include "platform/NumberFit.h"

#include <gtest/gtest.h>

namespace {

double characters(const QString& text) { return double(text.size()); }

QString fitted(const char* text, int room) { return platform::fitNumberText(QString::fromLatin1(text), room, characters); }

} // namespace

TEST(NumberFit, KeepsTheFirstSignificantDigitOrShowsTheEllipsisAlone)
{
    struct Case {
        const char* text;
        int room;
        const char* shown;
    };
    const Case cases[] = {
        // Fits: shown as it is (blanks around a number that fits only when trimmed are dropped).
        {"0.33333333", 10, "0.33333333"},
        {" 12 ", 3, "12"},
        // Cut after the first significant digit or later, never before it.
        {"0.33333333", 9, "0.333333\u2026"},
        {"0.33333333", 4, "0.3\u2026"},
        {"0.33333333", 3, "\u2026"},
        {"-0.000123456", 8, "-0.0001\u2026"},
        {"-0.000123456", 7, "\u2026"},
        {"-0.000123456", 11, "-0.0001234\u2026"},
        {"123456789", 2, "1\u2026"},
        {"123456789", 1, "\u2026"},
        {"-7.2345678901", 3, "-7\u2026"},
        {"-7.2345678901", 2, "\u2026"},
        {"0.0", 2, "0\u2026"}, // a zero is read as zero rightly
        // Scientific form: the exponent always stays; where it and a significant digit do not
        // fit together, the "…" stands alone (a mantissa without it reads as another number).
        {"1.23456E-05", 8, "1.2\u2026E-05"},
        {"1.23456E-05", 6, "1\u2026E-05"},
        {"1.23456E-05", 5, "\u2026"},
        {"-2.5E+100", 8, "-2\u2026E+100"},
        {"-2.5E+100", 6, "\u2026"},
        {"-2.5E+100", 2, "\u2026"},
        // Nothing fits, not even the "…".
        {"0.33333333", 0, ""},
        // Texts that are no number are never cut.
        {"Exclude", 3, "Exclude"},
        {"1, 2 or 3", 2, "1, 2 or 3"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(fitted(k.text, k.room).toStdString(), k.shown) << k.text << " in " << k.room;
}
