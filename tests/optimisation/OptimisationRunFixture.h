#pragma once
// Fits through the windows: acetic acid titrated with NaOH typed into the input window,
// "&Optimisation" ticked, HAc's log B fitted, measured data worked out independently from
// the proton balance, F9 pressed, and the optimisation results window read back.
#include "../results/EndToEndFixture.h"

#include "optimisation/OptimisationServices.h"
#include "platform/UpDownControl.h"

#include <QCheckBox>
#include <QRadioButton>

inline constexpr double TruePKa = 4.76;
inline constexpr int Points = 21;
inline constexpr double Vt = 2.25; // ml per addition: 0 to 45 ml of base into 50 ml of acid

// [H+] after v ml of 0.1 M NaOH into 50 ml of 0.1 M acid of the given pKa: the root of
// h + Na = Ac- + OH-, Ac- = ca Ka / (Ka + h).
inline double hydrogen(double v, double pKa)
{
    const double ca = 0.1 * 50 / (50 + v), na = 0.1 * v / (50 + v);
    const double ka = std::pow(10.0, -pKa);
    return EndToEndTest::logRoot([&](double h) { return h + na - ca * ka / (ka + h) - 1e-14 / h; }, 1e-14, 1.0);
}

// A fixed, known pattern of scatter: -1, 0 or +1 times size, alternating in sign.
inline double scatter(int p, double size) { return size * ((p % 3) - 1) * (p % 2 ? 1.0 : -1.0); }

class OptimisationRunTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
    }
    void TearDown() override
    {
        unload<OptResult>();
        platform::setFileDialogs(nullptr);
        EndToEndTest::TearDown();
    }
    platform::ScriptedFileDialogs dialogs;

    // The titration typed, HAc (matrix row 5, grid row 6) fitted from startLogB, tab 5 open.
    void typeTitration(const QString& startLogB)
    {
        typeAceticTitration(QString::number(Vt), QString::number(Points));
        input->Chem_MX_Grid->setTextMatrix(6, 2, startLogB);
        input->Optim_chk->setChecked(true);
        input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Optimise logB"));
        input->selectTab(5);
        QApplication::processEvents();
    }
    // The titration with data column 1 holding measured log [H+].
    void typeFit(const QString& startLogB, double scatterSize)
    {
        typeTitration(startLogB);
        input->OptSpecVal->setCurrentIndex(1); // H+
        emit input->OptSpecVal->activated(1);
        input->OptOptionB[1]->click(); // log ([x]/M)
        for (int p = 1; p <= Points; ++p)
            input->OptDataMSFlex->setTextMatrix(p, 1, measured(p, scatterSize));
    }
    static QString measured(int p, double size)
    {
        return QString::number(std::log10(hydrogen((p - 1) * Vt, TruePKa)) + scatter(p, size), 'g', 12);
    }

    // The fit of typeFit from 4.46 with scatter 0.004, point Missing's measured value "NaN" and
    // point Excluded excluded, F9, and the results window's column 1 showing DX of data column 1,
    // column 2 log ([x]/M) of H+.
    static constexpr int Missing = 5, Excluded = 7;
    void fitShowingDX()
    {
        typeFit(QStringLiteral("4.46"), 0.004);
        input->OptDataMSFlex->setTextMatrix(Missing, 1, QStringLiteral("NaN"));
        input->MSFlexConcShow->setTextMatrix(Excluded + 1, 0, QStringLiteral("Exclude"));
        pressF9();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        UserCalcRes& r = win<UserCalcRes>();
        define(1, 0, 19);
        r.ComboDX->setCurrentIndex(1);
        define(2, 1, 1);
        ASSERT_EQ(r.UserGridRes->textMatrix(2, 2), QStringLiteral("log ([x]/M)"));
    }

    // Tab 5's column chooser and species list, as the chemist uses them.
    void chooseColumn(int c)
    {
        while (input->OptUpDownColVal->value() < c)
            input->OptUpDownColVal->clickUp();
        while (input->OptUpDownColVal->value() > c)
            input->OptUpDownColVal->clickDown();
    }
    void chooseSpecies(int index)
    {
        input->OptSpecVal->setCurrentIndex(index);
        emit input->OptSpecVal->activated(index);
    }

    OptResult& result() { return win<OptResult>(); }
    QString model(int r, int c) { return result().OptModelMSFlex->textMatrix(r, c); }
    QString residual(int r, int c) { return result().OptResultMSFlex->textMatrix(r, c); }
    static double number(const QString& t) { return platform::parseNumber(t).value_or(std::nan("")); }
    // The information code the model grid shows.
    int code() { return int(number(model(0, 1).mid(QStringLiteral("Optimisation info. code: ").size()))); }

    // The fitted log K as the solver input holds it after the run (HAc is matrix row 5).
    static double fittedLogK() { return EQZ_Species(1, 5); }

    // Independently: SSR and the linearised standard deviation s / |J| at pKa.
    struct Hand {
        double ssr = 0, sd = 0;
    };
    Hand byHand(double pKa, double scatterSize)
    {
        Hand h;
        double jtj = 0;
        const double d = 1e-5;
        for (int p = 1; p <= Points; ++p) {
            const double v = (p - 1) * Vt;
            const double y = std::log10(hydrogen(v, pKa));
            const double slope = (std::log10(hydrogen(v, pKa + d)) - std::log10(hydrogen(v, pKa - d))) / (2 * d);
            h.ssr += std::pow(y - number(measured(p, scatterSize)), 2);
            jtj += slope * slope;
        }
        h.sd = std::sqrt(h.ssr / (Points - 1) / jtj);
        return h;
    }
};
