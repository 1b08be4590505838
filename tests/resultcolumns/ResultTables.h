#pragma once
// A result table laid out by hand, the way the solver's output is unpacked: the
// tests write concentrations, totals and surface values and read the columns.
#include "platform/RuntimeError.h"
#include "results/ColumnCalc.h"

#include <QStringList>
#include <cmath>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct Matrix {
    QStringList names;    // matrix rows 1..N
    QStringList phases;   // same length; "Soluble" when shorter
    std::vector<std::vector<float>> coef;  // [row-1][column-1], NoComp columns
    int noComp = 0;
    int noSolids = 0;
};

class ResultTables {
public:
    ResultTables(const Matrix& m, int points, int noSurf = 0)
        : m_matrix(m), m_points(points)
    {
        ctx.noComp = m.noComp;
        ctx.noSolids = m.noSolids;
        ctx.noSpecies = int(m.names.size()) - m.noSolids;
        ctx.noSurf = noSurf;
        ctx.noOfPoints = points;
        const int d = 1 + 2 * ctx.noComp + 2 * ctx.n() + 9 * noSurf;
        calcRes.resize(1, d + 1, 1, points + 1);
        for (int p = 1; p <= points; ++p)
            for (int r = 1; r <= d; ++r)
                calcRes(r, p) = CellValue(0.0);
        pqr.resize(1, std::max(ctx.noComp, 1), 1, std::max(ctx.n(), 1));
        for (int s = 1; s <= ctx.n(); ++s)
            for (int j = 1; j <= ctx.noComp; ++j)
                pqr(j, s) = s - 1 < int(m.coef.size()) && j - 1 < int(m.coef[std::size_t(s - 1)].size())
                    ? m.coef[std::size_t(s - 1)][std::size_t(j - 1)] : 0.0f;
        ctx.names.push_back(QStringLiteral("None"));
        ctx.phases.push_back(QString());
        for (int s = 1; s <= ctx.n(); ++s) {
            ctx.names.push_back(m.names[s - 1]);
            ctx.phases.push_back(s - 1 < m.phases.size() ? m.phases[s - 1] : QStringLiteral("Soluble"));
        }
        logBOut.resize(1, ctx.n() + 4, 1, points + 1);
        ctx.calcRes = &calcRes;
        ctx.pqr = &pqr;
        ctx.logBOut = &logBOut;
    }

    ResultTables(const ResultTables&) = delete;
    ResultTables& operator=(const ResultTables&) = delete;

    int row(const QString& name) const { return int(m_matrix.names.indexOf(name)) + 1; }

    void volume(int p, CellValue v) { calcRes(1, p) = v; }
    void tf(int k, int p, CellValue v) { calcRes(1 + k, p) = v; }
    void tc(int k, int p, CellValue v) { calcRes(1 + ctx.noComp + k, p) = v; }
    void conc(int s, int p, CellValue v) { calcRes(1 + 2 * ctx.noComp + s, p) = v; }
    void act(int s, int p, CellValue v) { calcRes(1 + 2 * ctx.noComp + ctx.n() + s, p) = v; }
    void surf(int t, int j, int p, CellValue v) { calcRes(1 + 2 * ctx.noComp + 2 * ctx.n() + 9 * (t - 1) + j, p) = v; }
    void conc(const QString& name, int p, double v) { conc(row(name), p, CellValue(v)); }
    // Totals both in the fluid and overall.
    void total(int k, int p, double v) { tf(k, p, CellValue(v)); tc(k, p, CellValue(v)); }
    // A point without a result: its marker in every row.
    void failPoint(int p, const QString& marker)
    {
        for (int r = 1; r < calcRes.upper(1); ++r)
            calcRes(r, p) = CellValue(marker);
    }

    FortranArray<CellValue> calcRes;
    FortranArray<float> pqr;
    FortranArray<double> logBOut;
    rescalc::ResultsContext ctx;

private:
    Matrix m_matrix;
    int m_points;
};

// Acetic acid: H+ and Ac- as components, OH- and HAc.
inline Matrix acetateMatrix()
{
    Matrix m;
    m.noComp = 2;
    m.names = {"H+", "Ac-", "OH-", "HAc"};
    m.coef = {{1, 0}, {0, 1}, {-1, 0}, {1, 1}};
    return m;
}

inline QStringList texts(const rescalc::ColumnCells& cells)
{
    QStringList out;
    for (const QString& t : cells.text)
        out << t;
    return out;
}
