// The extended Debye-Hückel model as F9 calculates it is the formula tab 4 describes:
// log g = -A z^2 sqrt(I) / (1 + B a sqrt(I)) + A z^2 b I.
#include "EndToEndFixture.h"

namespace {

// The constants of the solution at 25 C and epsilon 78.54 (textbook forms).
const double kEpsT = 78.54 * 298.15;
const double kA = 1.82e6 * std::pow(kEpsT, -1.5);
const double kB = 50.3 * std::pow(kEpsT, -0.5);

double logGamma(double z, double a, double b, double I)
{
    const double sq = std::sqrt(I);
    return -kA * z * z * sq / (1 + kB * a * sq) + kA * z * z * b * I;
}

} // namespace

// 100 mM acetic acid in 100 mM of a 1:1 background electrolyte, ion sizes 9 (H+), 4.5 (Ac-)
// and 3.5 (OH-), b 0.2: the pH and the ionic strength of the formula above.
TEST_F(EndToEndTest, ExtendedDebyeHueckelCalculatesTheDescribedFormula)
{
    typeAceticAcid();
    input->selectTab(0);
    input->Ionstr_Chk->click();
    input->selectTab(4);
    input->IonModOption[2]->click();
    messages.texts.clear(); // "Go To the "Chemical Matrix" Tab and give the "a"-values"
    const double size[] = {9, 4.5, 3.5, 0};
    for (int r = 2; r <= 5; ++r)
        input->Chem_Ion_Grid->setTextMatrix(r, 1, QString::number(size[r - 2]));
    input->selectTab(4);
    boxText("Para_b", QStringLiteral("0.2"));
    boxText("CatConc", QStringLiteral("100"));
    boxText("AnConc", QStringLiteral("100"));
    input->selectTab(0);
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 4}, {1, 21}})); // log {H+}, ionic strength (mM)

    // Charge balance h = [Ac-] + [OH-] with {H+}{Ac-}/{HAc} = Ka, HAc uncharged.
    const double ka = std::pow(10.0, -4.76), kw = 1e-14, c = 0.1;
    double I = 0.1, h = 0, gh = 1;
    for (int i = 0; i < 200; ++i) {
        gh = std::pow(10.0, logGamma(1, 9, 0.2, I));
        const double gac = std::pow(10.0, logGamma(-1, 4.5, 0.2, I));
        const double goh = std::pow(10.0, logGamma(-1, 3.5, 0.2, I));
        const auto ac = [&](double x) { return c * ka / (gh * x * gac + ka); };
        h = logRoot([&](double x) { return x - ac(x) - kw / (gh * x * goh); }, 1e-12, 1.0);
        I = 0.1 + 0.5 * (h + ac(h) + kw / (gh * h * goh));
    }
    EXPECT_NEAR(-resultGridValue(1, 1).number(), -std::log10(gh * h), 1e-6);
    EXPECT_NEAR(resultGridValue(1, 2).number(), I * 1000, 1e-6);
}
