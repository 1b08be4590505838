#pragma once
// How an axis of whole-numbered marks reads when its numbers or ticks are thinned: the numbers
// it draws stand at every multiple of one round step (1, 2 or 5 times a power of ten) of the
// number spacing, counted from 0, that the chart can draw whole, the least such step that
// keeps them apart (by a space across, without overlap up); its tick marks likewise at every
// multiple of one round step of the tick spacing, the least that keeps them 2 pixels apart
// and still puts a tick under every number.
#include "DrawnNumbers.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace round_steps {

inline bool isRound(long long k)
{
    if (k < 1)
        return false;
    while (k % 10 == 0)
        k /= 10;
    return k == 1 || k == 2 || k == 5;
}

// The round step before k (1 has none: 0).
inline long long roundBefore(long long k)
{
    long long power = 1;
    while (power * 10 <= k)
        power *= 10;
    const long long m = k / power;
    return m == 1 ? (power == 1 ? 0 : power / 2) : m == 2 ? power : 2 * power;
}

struct Steps {
    long long numbers = 0; // the numbers' step, in number spacings
    long long ticks = 0;   // the ticks' step, in tick spacings
    std::vector<double> shown; // the numbers' values, in order along the axis
};

// Checks an axis of marks at multiples of `spacing` with ticks at multiples of `tickSpacing`
// (a whole part of it) against the rule above; gives the steps found.
inline Steps expectRoundSteps(platform::Chart& chart, QCPAxis* axis, double spacing, double tickSpacing)
{
    Steps steps;
    const DrawnNumbers drawn = drawnNumbers(chart, axis);
    const QCPRange range = axis->range();
    const QRect edge = chart.plot()->viewport();
    const double space = drawn.across ? QFontMetrics(axis->tickLabelFont()).horizontalAdvance(QLatin1Char(' ')) : 0;
    const double perSpacing = std::abs(axis->coordToPixel(spacing) - axis->coordToPixel(0));
    const auto wholeOnChart = [&](long long m) {
        const QRectF r = numberRect(*axis, QString::number(double(m) * spacing), axis->coordToPixel(double(m) * spacing));
        return drawn.across ? r.left() >= edge.left() && r.right() <= edge.right()
                            : r.top() >= edge.top() && r.bottom() <= edge.bottom();
    };
    const long long lowest = (long long)std::ceil(range.lower / spacing - 1e-9);
    const long long highest = (long long)std::floor(range.upper / spacing + 1e-9);

    // The numbers.
    std::vector<long long> numbered;
    for (std::size_t i = 0; i < drawn.numbers.size(); ++i) {
        const DrawnNumber& n = drawn.numbers[i];
        steps.shown.push_back(n.at);
        EXPECT_EQ(n.text.toStdString(), QString::number(n.at).toStdString());
        numbered.push_back(std::llround(n.at / spacing));
        EXPECT_NEAR(n.at, double(numbered.back()) * spacing, 1e-9 * spacing);
        if (i > 0)
            EXPECT_GE(drawn.gapBefore(i), space - 1) << drawn.numbers[i - 1].text.toStdString() << " runs into "
                                                     << n.text.toStdString();
    }
    std::sort(numbered.begin(), numbered.end());
    EXPECT_GE(numbered.size(), 2u) << "an axis of " << highest - lowest + 1 << " marks reads at least two numbers";
    if (numbered.size() < 2)
        return steps;
    const long long k = numbered[1] - numbered[0];
    steps.numbers = k;
    EXPECT_TRUE(isRound(k)) << "numbered every " << k << " marks";
    for (long long m = lowest; m <= highest; ++m) {
        const bool onStep = m % k == 0;
        const bool shown = std::count(numbered.begin(), numbered.end(), m) > 0;
        if (!onStep)
            EXPECT_FALSE(shown) << m * spacing << " stands off the step of " << k;
        else if (wholeOnChart(m))
            EXPECT_TRUE(shown) << m * spacing << " is on the step of " << k << " but not numbered";
    }
    // At the round step before, two numbers the chart would draw would stand too close (within
    // the pixel that centring a number rounds away on either side).
    if (const long long before = roundBefore(k); before > 0) {
        bool tooClose = false;
        long long last = 0;
        bool any = false;
        for (long long m = lowest; m <= highest; ++m) {
            if (m % before != 0 || !wholeOnChart(m))
                continue;
            if (any) {
                const QRectF a = numberRect(*axis, QString::number(double(last) * spacing), axis->coordToPixel(double(last) * spacing));
                const QRectF b = numberRect(*axis, QString::number(double(m) * spacing), axis->coordToPixel(double(m) * spacing));
                const double gap = drawn.across ? b.left() - a.right() : a.top() - b.bottom();
                tooClose = tooClose || gap < space + 1;
            }
            last = m;
            any = true;
        }
        EXPECT_TRUE(tooClose) << "numbered every " << k << " marks where every " << before << " would do";
    }

    // The ticks.
    const long long perMark = std::llround(spacing / tickSpacing);
    const double unit = spacing / double(perMark);
    const double perUnit = perSpacing / double(perMark);
    std::vector<long long> ticks;
    for (double t : drawn.ticks) {
        ticks.push_back(std::llround(t / unit));
        EXPECT_NEAR(t, double(ticks.back()) * unit, 1e-6 * unit);
    }
    EXPECT_GE(ticks.size(), 2u);
    if (ticks.size() < 2)
        return steps;
    const long long j = ticks[1] - ticks[0];
    steps.ticks = j;
    EXPECT_TRUE(isRound(j)) << "a tick every " << j << " tick spacings";
    EXPECT_GE(double(j) * perUnit, 2 - 1e-9) << "ticks " << double(j) * perUnit << " pixels apart";
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - ticks[i - 1], j) << "after the tick at " << drawn.ticks[i - 1];
    EXPECT_LE(ticks.front() - j, std::floor(range.lower / unit - 1e-9)) << "a tick left out at the low end";
    EXPECT_GE(ticks.back() + j, std::ceil(range.upper / unit + 1e-9)) << "a tick left out at the high end";
    for (long long m : numbered)
        EXPECT_EQ((m * perMark) % j, 0) << "no tick under " << m * spacing;
    if (const long long before = roundBefore(j); before > 0)
        EXPECT_TRUE(double(before) * perUnit < 2 || (k * perMark) % before != 0)
            << "a tick every " << j << " tick spacings where every " << before << " would do";
    return steps;
}

} // namespace round_steps
