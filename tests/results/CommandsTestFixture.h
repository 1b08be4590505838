#pragma once
// The results window loaded over an acetate system with an aqueous and a solid sodium
// acetate, its concentrations written by hand (not solved): each quantity a column can
// show is then worked out from the numbers below.
#include "ResultsWindowTestFixture.h"

#include <QLineEdit>

class ColumnCommandsTest : public ResultsWindowTest {
protected:
    // Matrix rows 1..7.
    enum Row { H = 1, Ac, Na, HAc, OH, NaAc, NaAcS };
    static constexpr int Rows = 7;

    // Free concentrations (M) of rows 1..7 at point 1; point 2 holds twice as much.
    static constexpr double conc1[Rows + 1] = {0, 1e-5, 0.03, 0.02, 0.05, 1e-9, 0.01, 0.02};
    static constexpr double activityFactor = 0.9;

    static double conc(int row, int p) { return conc1[row] * p; }
    // Totals in the fluid (no solid) and over everything, by the coefficients below.
    static double tfH(int p) { return conc(H, p) + conc(HAc, p) - conc(OH, p); }
    static double tfAc(int p) { return conc(Ac, p) + conc(HAc, p) + conc(NaAc, p); }
    static double tcAc(int p) { return tfAc(p) + conc(NaAcS, p); }
    static double tfNa(int p) { return conc(Na, p) + conc(NaAc, p); }
    static double tcNa(int p) { return tfNa(p) + conc(NaAcS, p); }

    // The coefficient grid: row s, coefficient column j (H+, Ac-, Na+).
    void setCoefficients(const std::vector<std::vector<int>>& coef)
    {
        for (size_t s = 0; s < coef.size(); ++s)
            for (size_t j = 0; j < coef[s].size(); ++j)
                input->Chem_PQR_Grid->setTextMatrix(int(s) + 2, int(j), QString::number(coef[s][j]));
    }

    // One ordinary point of the stream: Vt, Tf, Tc, [x], {a}.
    static std::vector<double> point(int p)
    {
        std::vector<double> v{0, tfH(p), tfAc(p), tfNa(p), tfH(p), tcAc(p), tcNa(p)};
        for (int r = 1; r <= Rows; ++r)
            v.push_back(conc(r, p));
        for (int r = 1; r <= Rows; ++r)
            v.push_back(activityFactor * conc(r, p));
        return v;
    }

    // Points 1 and 2 as above, point 3 flagged "Err.2" (a flag followed by no values).
    static std::vector<double> stream(bool withFlaggedPoint = true)
    {
        std::vector<double> v = point(1);
        const std::vector<double> second = point(2);
        v.insert(v.end(), second.begin(), second.end());
        if (withFlaggedPoint)
            v.push_back(StreamErr2);
        return v;
    }

    void setSystem()
    {
        setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-", "NaAc", "NaAc(s)"}, 3, 1);
        setCoefficients({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {-1, 0, 0}, {0, 1, 1}, {0, 1, 1}});
    }

    UserCalcRes& loadSystem()
    {
        setSystem();
        setStream(stream(), 3);
        return load();
    }

    // Chooses the component and the start column as the user does before a command.
    static void prepare(UserCalcRes& w, int component, int column)
    {
        w.goToColumn(column);
        pickSpecies(w, component);
    }

    static double value(int p, int c) { return ResGridCopy(p + 2, c).number(); }
};
