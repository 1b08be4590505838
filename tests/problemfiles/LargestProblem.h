/*
 * Builds one CtiDocument in memory with its tables filled up to their limits, for tests at the
 * upper bounds. The counts are set first, because the row loop reads noSpecies back to tell
 * species from solids; components, surfaces and the optimisation table follow in loops of their
 * own. Many values are computed from the loop indices, so repeated calls give the same document
 * and a test can work out what an entry must hold.
 */
#pragma once
// The largest problem a problem file can hold: 15 components, 300 rows with S.I.T., dH and T1
// items, 5 surfaces, 15 x 998 irregular values and 15 x 999 measured values.
#include "files/CtiFile.h"

inline CtiDocument largestProblem()
{
    CtiDocument d;
    d.noComp = 15;
    d.noSurf = 5;
    // 269 species and 31 solids must add up to the 300 of the row loop; rows 270 to 300 become the
    // solids.
    d.noSpecies = 269;
    d.noSolids = 31;
    d.ionicStrength = true;
    d.donnan = true;
    d.temperature = true;
    d.tempDependent = true;
    d.optimisation = true;
    d.activityModel = CtiSIT;
    d.description = QStringLiteral("The largest problem\nevery field filled");
    for (int s = 1; s <= 300; ++s) {
        CtiMatrixRow row;
        row.name = QStringLiteral("Sp%1").arg(s);
        row.logB = QString::number(-0.125 * s);
        row.mark = s <= 15 ? QStringLiteral("C") : QString();
        // Coefficients cycle through -1, 0 and 1: row 1 starts with (1 + 1) % 3 - 1 = 1, then -1,
        // then 0. The component rows therefore form no identity matrix.
        for (int j = 1; j <= 15; ++j)
            row.coefficients.append(QString::number((s + j) % 3 - 1));
        for (int t = 1; t <= 5; ++t)
            row.planes.push_back({QStringLiteral("1"), QStringLiteral("0.5"), QStringLiteral("-1")});
        // Solids keep z, a and e as constructed. For species z stays within -2 to 2, e.g. 7 % 5 -
        // 2 = 0 in row 7.
        if (s <= d.noSpecies) {
            row.z = QString::number(s % 5 - 2);
            row.a = QStringLiteral("0.1");
            row.e = QStringLiteral("0.05");
        }
        row.dH = QString::number(s * 1.5);
        row.t1 = QStringLiteral("25");
        // Components 11-15 are the five surfaces' site components.
        row.phase = s > d.noSpecies ? QStringLiteral("Solid")
                    : (s >= 11 && s <= 15) ? QStringLiteral("Surf.Comp.")
                                           : QStringLiteral("Soluble");
        row.usage = QStringLiteral("Use");
        d.rows.push_back(row);
    }
    d.varOption.fill(1);
    // Indices 15 to 19 come right after 15 entries, one per component; their number equals noSurf.
    for (int t = 15; t < 20; ++t)
        d.varOption[std::size_t(t)] = 23;
    d.comboDom = QStringLiteral("No diagram");
    for (int k = 1; k <= 15; ++k) {
        CtiComponent c;
        c.conc = {QStringLiteral("1"), QString(), QString(), QString(), QString()};
        for (int i = 1; i <= 998; ++i)
            c.irregular.append(QString::number(i * 0.001 * k));
        d.components.push_back(c);
    }
    d.v0 = QStringLiteral("10");
    d.vt = QStringLiteral("0");
    d.noPoints = QStringLiteral("700");
    d.noGroups = QStringLiteral("1");
    for (int t = 1; t <= 5; ++t) {
        CtiSurface s;
        s.solidConc = {QStringLiteral("5"), QString(), QString()};
        s.elek = {QStringLiteral("1.2"), QStringLiteral("5"), QStringLiteral("600"), QStringLiteral("1")};
        s.model = int16_t(t);
        s.capacitanceFit = QStringLiteral("C1");
        for (int i = 1; i <= 998; ++i)
            s.irregular.append(QString::number(i * 0.01));
        d.surfaces.push_back(s);
    }
    d.ionicMedium = {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("100"), QStringLiteral("100"),
                     QStringLiteral("0.5"), QStringLiteral("1.5")};
    d.temperatur = QStringLiteral("37");
    d.donnanRecord = std::array<QString, 3>{QStringLiteral("Sp1"), QStringLiteral("Sp20"), QStringLiteral("Sp21")};
    CtiOptimisation o = CtiOptimisation::reset();
    // Setting 1 stays as reset() left it. Note the index order: setting() takes the component
    // first, cell() takes it last. The final cell (999, 15) holds 249.75 + 15 = 264.75.
    for (int c = 1; c <= 15; ++c) {
        o.setting(c, 0) = CtiValue::fromNumber(1);
        o.setting(c, 2) = CtiValue::fromText(QStringLiteral("0.5"));
        for (int r = 1; r <= 999; ++r)
            o.cell(r, c) = QString::number(r * 0.25 + c);
    }
    d.optim = o;
    return d;
}
