/*
 * Fills the tables that the result columns index: coefficients parsed from the grid's texts, and
 * solver constants copied out of a flat array into one column per point. Each fill recreates its
 * target, so the table's size follows the counts passed in that call. identityColumn reads the
 * coefficients through the bounds-tested coefficient().
 */
#include "results/CalcTables.h"

#include "platform/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rescalc {

FortranArray<double> LogBOut;

namespace {

// A coefficient text as a 32-bit real, 0 when it is not one. Most cells are empty or
// plain numbers, so those skip the full "."-decimal parser.
float coefficientValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0f;
    double value = 0.0;
    bool read = false;
    const QChar first = trimmed.front();
    // Fewer than 40 characters give at most 39 Latin-1 bytes, so the copy below fits the buffer.
    if (trimmed.size() < 40 && (first.isDigit() || first == u'-' || first == u'.')) {
        char buf[40];
        const QByteArray latin = trimmed.toLatin1();
        std::memcpy(buf, latin.constData(), std::size_t(latin.size()));
        const char* end = buf + latin.size();
        auto res = std::from_chars(buf, end, value, std::chars_format::general);
        // The whole text must be consumed: "1,5" stops at the comma and goes on to
        // platform::parseNumber.
        read = res.ec == std::errc() && res.ptr == end && std::isfinite(value);
    }
    if (!read) {
        const auto parsed = platform::parseNumber(trimmed);
        if (!parsed)
            return 0.0f;
        value = *parsed;
    }
    const auto single = platform::toSingle(value);
    return single ? *single : 0.0f;
}

} // namespace

void LoadPQR(int noComp, int n, const GridText& coefficientText, FortranArray<float>& pqr)
{
    pqr.resize(1, std::max(noComp, 1), 1, std::max(n, 1));
    for (int s = 1; s <= n; ++s)
        for (int j = 1; j <= noComp; ++j)
            pqr(j, s) = coefficientValue(coefficientText(s + 1, j - 1));
}

int identityColumn(const FortranArray<float>& pqr, int noComp, int k)
{
    // The exact comparison works because 1 has an exact 32-bit form; with several matches the
    // lowest column wins.
    for (int j = 1; j <= noComp; ++j)
        if (coefficient(pqr, j, k) == 1.0f)
            return j;
    return 0;
}

void CopyLogBOut(const FortranArray<double>& logBRes, int n, int noOfPoints, FortranArray<double>& logBOut)
{
    logBOut.resize(1, n + 1, 1, std::max(noOfPoints, 0) + 1);
    const long long available = logBRes.isAllocated() ? (long long)logBRes.size() : 0;
    const long long wanted = (long long)n * std::max(noOfPoints, 0);
    // A last group may be partial: with n = 5, three points and 12 values, columns 1 and 2 are
    // filled and column 3 gets two values.
    const long long count = std::min(available, wanted);
    const double* src = logBRes.data();
    // The n values of a point go to rows 1..n of its column, one block each.
    for (long long first = 0; first < count; first += n)
        std::copy(src + first, src + std::min(first + n, count), &logBOut(1, int(first / n) + 1));
}

void CopyLogBOut()
{
    CopyLogBOut(EQZ_LogBRes, NoSpecies + NoSolids + 3, NoOfPoints, LogBOut);
}

} // namespace rescalc
