#pragma once
// Pieces shared by the column computations: reading CalcRes cells and writing cells.
#include "results/CalcFormat.h"
#include "results/ColumnCalc.h"

#include <cmath>

namespace rescalc::detail {

inline const QString& markerNumError() { static const QString t = QStringLiteral("#NUM!"); return t; }
inline const QString& markerDivZero() { static const QString t = QStringLiteral("#DIV/0!"); return t; }
inline const QString& markerFiDivZero() { static const QString t = QStringLiteral("#Div/0"); return t; }
inline const QString& markerNaN() { static const QString t = QStringLiteral("NaN"); return t; }

// A value read from a result table: a number, or the marker text the cell holds.
struct Value {
    double x = 0.0;
    QString marker;
    bool isMarker = false;
};

// An empty cell reads 0; any text in CalcRes is a marker ("NaN", "Err.2", ...).
inline Value readCell(const CellValue& cell)
{
    Value v;
    if (cell.isNumber()) {
        v.x = cell.number();
    } else if (cell.isText()) {
        v.marker = cell.text();
        v.isMarker = !v.marker.isEmpty();
    }
    return v;
}

inline Value markerValue(const QString& text)
{
    Value v;
    v.marker = text;
    v.isMarker = true;
    return v;
}

// Row numbers of CalcRes.
struct Rows {
    int noComp, n;
    int volume() const { return 1; }
    int tf(int k) const { return 1 + k; }
    int tc(int k) const { return 1 + noComp + k; }
    int conc(int s) const { return 1 + 2 * noComp + s; }
    int act(int s) const { return 1 + 2 * noComp + n + s; }
    int surf(int t, int j) const { return 1 + 2 * noComp + 2 * n + 9 * (t - 1) + j; }
};

// Reads the result table of the context through its snapshot (taken here when the
// context has none), after checking once that it holds the layout of the counts.
class Results {
public:
    explicit Results(const ResultsContext& ctx);
    Value at(int row, int p) const
    {
        const std::size_t i = std::size_t(row - 1) + std::size_t(p - 1) * std::size_t(m_snap->rows);
        Value v;
        if (const uint8_t m = m_snap->marker[i]) {
            v.marker = m_snap->texts[m - 1];
            v.isMarker = true;
        } else {
            v.x = m_snap->number[i];
        }
        return v;
    }
    Value tf(int k, int p) const { return at(rows.tf(k), p); }
    Value tc(int k, int p) const { return at(rows.tc(k), p); }
    Value conc(int s, int p) const { return at(rows.conc(s), p); }
    Value act(int s, int p) const { return at(rows.act(s), p); }
    Value surf(int t, int j, int p) const { return at(rows.surf(t, j), p); }

    // The concentrations of one point, for loops over many rows: conc[s] and
    // marker[s] (0 for a number) of matrix row s.
    struct Point {
        const double* conc;
        const uint8_t* marker;
    };
    Point concentrations(int p) const
    {
        const std::size_t first = std::size_t(rows.conc(1) - 1) + std::size_t(p - 1) * std::size_t(m_snap->rows);
        return {m_snap->number.data() + first - 1, m_snap->marker.data() + first - 1};
    }
    const QString& markerText(uint8_t m) const { return m_snap->texts[m - 1]; }

    Rows rows;

private:
    std::shared_ptr<const ResultSnapshot> m_own;
    const ResultSnapshot* m_snap;
};

// Collects the cells of one column. With a context that asks for values only, the texts
// are left out while each follows from its value (a number in the column's format, a
// text as it stands); a column that shows something else makes all its texts at once.
class Column {
public:
    explicit Column(const ResultsContext& ctx) : m_points(std::size_t(std::max(ctx.noOfPoints, 0))),
                                                 m_withTexts(!ctx.valuesOnly)
    {
        if (m_withTexts)
            m_cells.text.resize(m_points);
        m_cells.value.resize(m_points);
    }
    // A computed number shown in a format; a value that is no finite number becomes a
    // marker ("NaN" for an indeterminate one, "#NUM!" for an infinite one).
    void number(int p, double x, NumberFormat format)
    {
        if (!std::isfinite(x)) {
            marker(p, std::isnan(x) ? markerNaN() : markerNumError());
            return;
        }
        if (!m_anyNumber) {
            m_cells.format = format;
            m_anyNumber = true;
        } else if (format != m_cells.format && !m_withTexts) {
            makeTexts();
        }
        if (m_withTexts)
            m_cells.text[std::size_t(p - 1)] = formatAs(x, format);
        m_cells.value[std::size_t(p - 1)] = CellValue(x);
    }
    void marker(int p, const QString& text)
    {
        if (m_withTexts)
            m_cells.text[std::size_t(p - 1)] = text;
        // A column's markers are mostly one text over and over: its cells share one copy.
        if (!m_lastMarker.isText() || m_lastMarker.text() != text)
            m_lastMarker = CellValue(text);
        m_cells.value[std::size_t(p - 1)] = m_lastMarker;
    }
    void text(int p, const QString& text, const CellValue& value)
    {
        const bool shownAsValue = value.isText() ? value.text() == text : value.isEmpty() && text.isEmpty();
        if (!shownAsValue && !m_withTexts)
            makeTexts();
        if (m_withTexts)
            m_cells.text[std::size_t(p - 1)] = text;
        m_cells.value[std::size_t(p - 1)] = value;
    }
    // The logarithm rule: "#NUM!" for a value that is zero or negative.
    void logarithm(int p, double x, bool negate = false)
    {
        if (!(x > 0.0)) {
            marker(p, markerNumError());
            return;
        }
        const double l = std::log(x) / std::log(10.0);
        number(p, negate ? -l : l, NumberFormat::Fixed3);
    }
    ColumnCells take() { return std::move(m_cells); }

private:
    // The texts of the cells so far, from their values; every later cell gets its own.
    void makeTexts()
    {
        m_cells.text.resize(m_points);
        for (std::size_t i = 0; i < m_points; ++i)
            m_cells.text[i] = cellText(m_cells.value[i], m_cells.format);
        m_withTexts = true;
    }

    ColumnCells m_cells;
    std::size_t m_points;
    bool m_withTexts;
    bool m_anyNumber = false;
    CellValue m_lastMarker;
};

// The common scheme over one row of the result table: a marker passes to the cell, a
// number goes through show(column, p, x).
template <class Show>
ColumnCells mapRow(const ResultsContext& ctx, const Results& res, int row, Show show)
{
    Column col(ctx);
    for (int p = 1; p <= ctx.noOfPoints; ++p) {
        const Value v = res.at(row, p);
        if (v.isMarker)
            col.marker(p, v.marker);
        else
            show(col, p, v.x);
    }
    return col.take();
}

// Every point cell empty, text and value.
inline ColumnCells emptyColumn(const ResultsContext& ctx)
{
    return Column(ctx).take();
}

inline bool validRow(const ResultsContext& ctx, int s) { return s >= 1 && s <= ctx.n(); }
inline bool validComponent(const ResultsContext& ctx, int k) { return k >= 1 && k <= ctx.noComp; }

// The coefficient table of the context (an empty one when none was given).
const FortranArray<float>& pqrOf(const ResultsContext& ctx);

} // namespace rescalc::detail
