// Fits through F9 held against numbers worked out here, not by the program: acetic acid
// titrated with NaOH, measured log [H+] and log [Ac-] from the proton balance (bisection)
// with a fixed, known scatter, pasted into two data columns of different weights on tab 5,
// with excluded and missing points. The weighted optimum, its standard deviation and the
// goodness of fit come from a minimisation, a numeric derivative and the chi-square tail in
// closed form, all in this file.
#include "OptimisationRunFixture.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace {

// log [H+] and log [Ac-] at point p for the given pKa; [Ac-] = ca Ka / (Ka + h), taken in
// logarithms so that a pKa far off still gives a number where [Ac-] is below any double.
struct Speciation {
    double logH, logAc;
};
Speciation speciation(int p, double pKa)
{
    const double v = (p - 1) * Vt;
    const double ca = 0.1 * 50 / (50 + v);
    const double h = hydrogen(v, pKa);
    return {std::log10(h), std::log10(ca) - pKa - std::log10(std::pow(10.0, -pKa) + h)};
}

// The probability that a chi-square with k degrees of freedom is at least chi2, in closed
// form: even k, e^-x sum_{j<k/2} x^j / j!; odd k, erfc(sqrt x) + e^-x sum_{j<(k-1)/2}
// x^(j+1/2) / Gamma(j + 3/2); x = chi2 / 2.
double chiSquareTail(int k, double chi2)
{
    const double x = chi2 / 2;
    double sum = 0;
    if (k % 2 == 0) {
        double term = 1;
        for (int j = 0; j < k / 2; ++j) {
            if (j > 0)
                term *= x / j;
            sum += term;
        }
        return std::exp(-x) * sum;
    }
    double term = std::sqrt(x) / std::tgamma(1.5);
    for (int j = 0; j < (k - 1) / 2; ++j) {
        sum += term;
        term *= x / (j + 1.5);
    }
    return std::erfc(std::sqrt(x)) + std::exp(-x) * sum;
}

// Column 1 measures log [H+], column 2 log [Ac-].
struct Column {
    double madeAt;      // the pKa the measured values were made with
    double scatterSize; // the known scatter added to them
    QString weight;
};

struct Measured {
    // Text per point and column as pasted; "" for a missing value.
    QString text[Points + 1][3];
    double value(int p, int c) const { return text[p][c].toDouble(); }
    bool has(int p, int c) const { return !text[p][c].isEmpty(); }
};

// Independently: the weighted sum of squares of the data at a pKa, and everything that
// follows from it.
struct Weighted {
    const Measured& data;
    std::set<int> excluded;
    double w[3];

    // Calculated minus measured, and that times the weight.
    double dx(int p, int c, double pKa) const
    {
        const Speciation s = speciation(p, pKa);
        return (c == 1 ? s.logH : s.logAc) - data.value(p, c);
    }
    double residual(int p, int c, double pKa) const { return w[c] * dx(p, c, pKa); }
    bool observed(int p, int c) const { return !excluded.count(p) && data.has(p, c) && w[c] > 0; }
    int observations() const
    {
        int m = 0;
        for (int p = 1; p <= Points; ++p)
            for (int c : {1, 2})
                m += observed(p, c);
        return m;
    }
    double chi2(double pKa) const
    {
        double s = 0;
        for (int p = 1; p <= Points; ++p)
            for (int c : {1, 2})
                if (observed(p, c))
                    s += std::pow(residual(p, c, pKa), 2);
        return s;
    }
    // The plain SSR of column c.
    double ssr(int c, double pKa) const
    {
        double s = 0;
        for (int p = 1; p <= Points; ++p)
            if (!excluded.count(p) && data.has(p, c))
                s += std::pow(dx(p, c, pKa), 2);
        return s;
    }
    // Golden-section search of chi2 on [lo, hi].
    double optimum(double lo, double hi) const
    {
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = lo, b = hi;
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = chi2(x1), f2 = chi2(x2);
        while (b - a > 1e-9) {
            if (f1 < f2) {
                b = x2, x2 = x1, f2 = f1;
                x1 = b - g * (b - a), f1 = chi2(x1);
            } else {
                a = x1, x1 = x2, f1 = f2;
                x2 = a + g * (b - a), f2 = chi2(x2);
            }
        }
        return (a + b) / 2;
    }
    // s / |J| with s^2 = chi2 / (m - 1) and J the central-difference derivative of the
    // weighted residuals.
    double deviation(double pKa) const
    {
        const double d = 1e-5;
        double jtj = 0;
        for (int p = 1; p <= Points; ++p)
            for (int c : {1, 2})
                if (observed(p, c))
                    jtj += std::pow((residual(p, c, pKa + d) - residual(p, c, pKa - d)) / (2 * d), 2);
        return std::sqrt(chi2(pKa) / (observations() - 1) / jtj);
    }
};

class TrustedFitTest : public OptimisationRunTest {
protected:
    // Data column c holds log ([x]/M) of the species of list entry s (1 H+, 2 Ac-), weight w.
    void logColumn(int c, int s, const QString& weight)
    {
        chooseColumn(c);
        chooseSpecies(s);
        input->OptOptionB[1]->click();
        input->OptWeight_txt->setText(weight);
    }
    // Spreadsheet text pasted from the first data cell.
    void paste(const QString& text)
    {
        clip.content = text;
        input->PasteRow = 1;
        input->PasteCol = 1;
        input->PasteConcOptdata();
    }
    // File > New, and the editor moved off the name cell it opens on.
    void newProblem()
    {
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        input->Chem_MX_Grid->moveTo(30, 1);
    }
    void exclude(int p) { input->MSFlexConcShow->setTextMatrix(p + 1, 0, QStringLiteral("Exclude")); }

    // The deviation cell shows sd within 1 %, as the cell rounds: three decimals from 0.001
    // on, four digits below.
    void expectDeviation(double sd)
    {
        auto shown = [](double s) { return QString::number(s, s >= 0.001 ? 'f' : 'e', 3).toDouble(); };
        const double cell = number(model(2, 4));
        EXPECT_GE(cell, shown(0.99 * sd)) << model(2, 4).toStdString() << " for " << sd;
        EXPECT_LE(cell, shown(1.01 * sd)) << model(2, 4).toStdString() << " for " << sd;
    }

    // The window after a fit holds the independent figures of hand at its optimum pKa.
    void expectFit(const Weighted& hand, double pKa, const std::set<int>& excluded,
                   const std::set<std::pair<int, int>>& missing)
    {
        const int m = hand.observations();
        const double sd = hand.deviation(pKa), q = chiSquareTail(m - 1, hand.chi2(pKa));
        EXPECT_GE(code(), 1);
        EXPECT_LE(code(), 4);
        EXPECT_NEAR(fittedLogK(), pKa, 1e-4);
        expectDeviation(sd);
        EXPECT_NEAR(number(model(0, 5)), q, 0.01 * q + 5e-6) << model(0, 5).toStdString();

        // The SSR figures stay weight x SSR; the plain SSR per column beside them.
        const double ssr1 = hand.ssr(1, pKa), ssr2 = hand.ssr(2, pKa);
        const double total = hand.w[1] * ssr1 + hand.w[2] * ssr2;
        EXPECT_NEAR(number(model(0, 3)), total, 0.01 * total);
        EXPECT_NEAR(number(residual(1, 1)), hand.w[1] * ssr1, 0.01 * hand.w[1] * ssr1);
        EXPECT_NEAR(number(residual(3, 2)), ssr2, 0.01 * ssr2);

        // Excluded points in both columns, missing values in their own column only.
        for (int p : excluded)
            for (int col : {1, 2})
                EXPECT_EQ(residual(p + 4, col), QStringLiteral("Exclude")) << p;
        for (const auto& [p, col] : missing)
            if (!excluded.count(p))
                EXPECT_EQ(residual(p + 4, col), QStringLiteral("NaN")) << p << "," << col;
        for (int p = 1; p <= Points; ++p)
            for (int col : {1, 2})
                if (hand.observed(p, col)) {
                    const double dx = hand.dx(p, col, pKa);
                    EXPECT_NEAR(number(residual(p + 4, col)), dx, std::abs(dx) < 0.001 ? 1e-5 : 6e-4) << p;
                }
    }
};

} // namespace

// The whole chain against the independent numbers, for weights 1, 3 and 500, start values
// on both sides of the truth, columns that disagree, excluded points and missing values.
TEST_F(TrustedFitTest, WeightedTwoColumnFitGivesTheIndependentOptimumDeviationAndGoodnessOfFit)
{
    struct Case {
        const char* name;
        QString start;
        Column h, ac;
        std::set<int> excluded;
        std::set<std::pair<int, int>> missing; // (point, column)
    };
    const Case cases[] = {
        {"weights 1 and 3, columns made at 4.70 and 4.82", QStringLiteral("4.40"),
         {4.70, 0.0, QStringLiteral("1")}, {4.82, 0.0, QStringLiteral("3")}, {}, {}},
        {"weights 1 and 3 with scatter, excluded and missing points, start above", QStringLiteral("5.30"),
         {TruePKa, 0.004, QStringLiteral("1")}, {TruePKa, 0.006, QStringLiteral("3")}, {2, 9, 15},
         {{4, 1}, {11, 2}, {12, 2}}},
        {"weight 500 (sigma 0.002) beside weight 1, start below", QStringLiteral("4.20"),
         {TruePKa, 0.004, QStringLiteral("500")}, {TruePKa, 0.01, QStringLiteral("1")}, {5},
         {{7, 2}}},
        {"weights 3 and 500 with scatter, start above", QStringLiteral("5.10"),
         {TruePKa, 0.005, QStringLiteral("3")}, {TruePKa, 0.0035, QStringLiteral("500")}, {1, 21},
         {{10, 1}, {10, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newProblem();
        typeTitration(c.start);
        logColumn(1, 1, c.h.weight);
        logColumn(2, 2, c.ac.weight);

        Measured data;
        QString text;
        for (int p = 1; p <= Points; ++p) {
            const Speciation atH = speciation(p, c.h.madeAt), atAc = speciation(p, c.ac.madeAt);
            const double y[3] = {0, atH.logH + scatter(p, c.h.scatterSize), atAc.logAc - scatter(p, c.ac.scatterSize)};
            for (int col : {1, 2})
                if (!c.missing.count({p, col}))
                    data.text[p][col] = QString::number(y[col], 'g', 12);
            text += data.text[p][1] + QLatin1Char('\t') + data.text[p][2] + QStringLiteral("\r\n");
        }
        paste(text);
        for (int p : c.excluded)
            exclude(p);

        const Weighted hand{data, c.excluded, {0, c.h.weight.toDouble(), c.ac.weight.toDouble()}};
        const double pKa = hand.optimum(4.0, 5.5);
        // Typed, then as the run saved it automatically and opened again.
        for (const char* how : {"typed", "opened"}) {
            SCOPED_TRACE(how);
            if (QString(how) == QLatin1String("opened")) {
                dialogs.answers.enqueue(QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti")));
                main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                ASSERT_FALSE(isLoaded<OptResult>());
                input->Chem_MX_Grid->moveTo(30, 1);
            }
            messages.texts.clear();
            pressF9();
            ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
            ASSERT_TRUE(isLoaded<OptResult>());
            expectFit(hand, pKa, c.excluded, c.missing);
        }
        unload<OptResult>();
        input->Chem_MX_Grid->moveTo(30, 1);
    }
}

// A start far off: a fit never improves by losing points. From the sign slip -4.76 it
// reaches the weighted optimum with every point compared; a point without a difference at
// the start stays a missing value and the figures are those of the points compared; where
// no point or too few are compared, the window says "n/a", never an SSR of 0 or a perfect
// goodness of fit.
TEST_F(TrustedFitTest, FarOffStartsNeverEscapeByLosingPointsAndTheWindowSaysWhatWasCompared)
{
    struct Case {
        const char* name;
        QString start;
        std::set<int> excluded;
        std::set<int> missingAtStart; // points without a difference at the start value
        bool reachesOptimum;
    };
    std::set<int> allButOne;
    for (int p = 2; p <= Points; ++p)
        allButOne.insert(p);
    std::set<int> all;
    for (int p = 1; p <= Points; ++p)
        all.insert(p);
    const Case cases[] = {
        {"sign slip", QStringLiteral("-4.76"), {}, {}, true},
        {"far above", QStringLiteral("300"), {}, {}, true},
        // [Ac-] of point 1 is below the smallest double at log B 330, the others are not.
        {"point 1 missing at the start", QStringLiteral("330"), {}, {1}, false},
        {"every point missing at the start", QStringLiteral("471.24"), {}, all, false},
        {"one observation for one constant", QStringLiteral("4.46"), allButOne, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newProblem();
        typeTitration(c.start);
        // Column 2 measures log [Ac-]; column 1 stays Empty.
        logColumn(2, 2, QStringLiteral("1"));
        Measured data;
        QString text;
        for (int p = 1; p <= Points; ++p) {
            data.text[p][2] = QString::number(speciation(p, TruePKa).logAc - scatter(p, 0.002), 'g', 12);
            text += QLatin1Char('\t') + data.text[p][2] + QStringLiteral("\r\n");
        }
        paste(text);
        for (int p : c.excluded)
            exclude(p);
        messages.texts.clear();
        pressF9();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        ASSERT_TRUE(isLoaded<OptResult>());

        // The stopping rule's code.
        EXPECT_TRUE(model(0, 1).startsWith(QStringLiteral("Optimisation info. code: ")));
        EXPECT_GE(code(), 1);
        EXPECT_LE(code(), 8);

        std::set<int> notCompared = c.excluded;
        notCompared.insert(c.missingAtStart.begin(), c.missingAtStart.end());
        Weighted hand{data, notCompared, {0, 0, 1}};
        const int m = hand.observations();
        EXPECT_EQ(m, Points - int(notCompared.size()));
        for (int p = 1; p <= Points; ++p) {
            const QString cell = residual(p + 4, 2);
            if (c.excluded.count(p))
                EXPECT_EQ(cell, QStringLiteral("Exclude")) << p;
            else if (c.missingAtStart.count(p))
                EXPECT_EQ(cell, QStringLiteral("NaN")) << p;
            else
                EXPECT_TRUE(platform::parseNumber(cell).has_value()) << p << ": " << cell.toStdString();
        }

        const double pKa = c.reachesOptimum ? hand.optimum(4.0, 5.5) : fittedLogK();
        if (c.reachesOptimum)
            EXPECT_NEAR(fittedLogK(), pKa, 1e-4);
        if (m == 0) {
            // Nothing compared: the start comes back with code 4, and there is no sum of
            // squares, no deviation and no goodness of fit.
            EXPECT_EQ(code(), 4);
            EXPECT_DOUBLE_EQ(fittedLogK(), c.start.toDouble());
            EXPECT_EQ(model(0, 3), QStringLiteral("n/a"));
            EXPECT_EQ(residual(1, 2), QStringLiteral("n/a"));
            EXPECT_EQ(residual(3, 2), QStringLiteral("n/a"));
        } else {
            const double ssr = hand.chi2(pKa);
            EXPECT_NEAR(number(model(0, 3)), ssr, 0.01 * ssr + 1e-12) << model(0, 3).toStdString();
            EXPECT_EQ(residual(1, 2), model(0, 3));
        }
        if (m <= 1) {
            EXPECT_EQ(model(2, 4), QStringLiteral("n/a"));
            EXPECT_EQ(model(0, 5), QStringLiteral("n/a"));
        } else {
            const double q = chiSquareTail(m - 1, hand.chi2(pKa));
            EXPECT_NEAR(number(model(0, 5)), q, 0.01 * q + 5e-6) << model(0, 5).toStdString();
            if (c.reachesOptimum) {
                const double sd = hand.deviation(pKa);
                expectDeviation(sd);
            }
        }
        unload<OptResult>();
    }
}
