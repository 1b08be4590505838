// What a fit and a calculation are given, typed into the input window as a chemist types a
// problem (rows out of canonical order, a stray row, an absurd value) and run with F9.
// The measured data are worked out independently from the proton balance.
#include "../results/EndToEndFixture.h"

#include "optimisation/OptimisationServices.h"
#include "GridMouse.h"

#include <QCheckBox>
#include <QScrollBar>

namespace {

constexpr double TruePKa = 4.76;
constexpr int Points = 21;
constexpr double Vt = 2.25; // ml per addition: 0 to 45 ml of 0.1 M NaOH into 50 ml of 0.1 M acid

// [H+] after v ml of base: the root of h + Na = Ac- + OH-, Ac- = ca Ka / (Ka + h).
double hydrogen(double v)
{
    const double ca = 0.1 * 50 / (50 + v), na = 0.1 * v / (50 + v);
    const double ka = std::pow(10.0, -TruePKa);
    return EndToEndTest::logRoot([&](double h) { return h + na - ca * ka / (ka + h) - 1e-14 / h; }, 1e-14, 1.0);
}

class FitInputsThroughWindows : public EndToEndTest {
protected:
    void TearDown() override
    {
        unload<OptResult>();
        EndToEndTest::TearDown();
    }

    // Acetic acid titrated with NaOH, the matrix rows then typed again in the order given
    // (components first).
    void typeTitration(const std::vector<TypedRow>& rows)
    {
        typeAceticTitration(QString::number(Vt), QString::number(Points));
        typeMatrix(3, rows);
    }

    static std::vector<TypedRow> rowsWithTheSolidAt(int position)
    {
        std::vector<TypedRow> rows = {{"H+", "0", {"1", "0", "0"}, "Soluble", "1"},
                                      {"Ac-", "0", {"0", "1", "0"}, "Soluble", "-1"},
                                      {"Na+", "0", {"0", "0", "1"}, "Soluble", "1"},
                                      {"OH-", "-14", {"-1", "0", "0"}, "Soluble", "-1"},
                                      {"HAc", "4.76", {"1", "1", "0"}, "Soluble", "0"}};
        // Never saturated: log ([Na+][Ac-]) stays below -2.5.
        const TypedRow solid{"NaAc(s)", "-1", {"0", "1", "1"}, "Solid", "0"};
        if (position > 0)
            rows.insert(rows.begin() + position, solid);
        return rows;
    }

    // Tab 5, data column 1: log [x] of list entry `entry`, with the measured values given.
    void compareLogOf(int entry, const std::function<double(int)>& logValue)
    {
        input->Optim_chk->setChecked(true);
        input->selectTab(5);
        QApplication::processEvents();
        input->OptSpecVal->setCurrentIndex(entry);
        emit input->OptSpecVal->activated(entry);
        input->OptOptionB[1]->click();
        for (int p = 1; p <= Points; ++p)
            input->OptDataMSFlex->setTextMatrix(p, 1, QString::number(logValue(p), 'g', 12));
    }

    int gridRowOf(const QString& name) const
    {
        for (int r = 2; r <= 301; ++r)
            if (input->Chem_MX_Grid->textMatrix(r, 1) == name)
                return r;
        return -1;
    }

    QString residual(int r, int c) { return win<OptResult>().OptResultMSFlex->textMatrix(r, c); }
};

} // namespace

// The rows typed out of canonical order: the sort before the fit moves OH- and HAc, and the
// data column must still compare log [OH-]. HAc is fitted from 0.3 above the truth.
TEST_F(FitInputsThroughWindows, TheSortBeforeTheFitKeepsTheDataColumnOnItsSpecies)
{
    struct Case {
        const char* what;
        int solidAt; // the solid's place among the typed rows (0: no solid)
        const char* chosen;
        std::function<double(int)> measured;
    };
    const auto logOH = [](int p) { return -14 - std::log10(hydrogen((p - 1) * Vt)); };
    const auto logH = [](int p) { return std::log10(hydrogen((p - 1) * Vt)); };
    const Case cases[] = {
        {"OH- behind a solid typed after Na+", 3, "OH-", logOH},
        {"H+, a component, with the solid after OH-", 4, "H+", logH},
        {"OH- in canonical order", 0, "OH-", logOH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        input->Chem_MX_Grid->moveTo(30, 1);
        typeTitration(rowsWithTheSolidAt(c.solidAt));
        const int hac = gridRowOf(QStringLiteral("HAc"));
        input->Chem_MX_Grid->setTextMatrix(hac, 2, QStringLiteral("5.06"));
        input->Chem_Properties_Grid->setTextMatrix(hac, 1, QStringLiteral("Optimise logB"));
        compareLogOf(gridRowOf(QString::fromLatin1(c.chosen)) - 1, c.measured);

        pressF9();
        ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
        ASSERT_TRUE(isLoaded<OptResult>());
        // Sorted: H+, Ac-, Na+, OH-, HAc, then the solid.
        ASSERT_EQ(gridRowOf(QStringLiteral("HAc")), 6);
        EXPECT_NEAR(EQZ_Species(1, 5), TruePKa, 1e-4);
        const int row = gridRowOf(QString::fromLatin1(c.chosen)) - 1;
        const CellValue& stored = OptColSettings(1, OptSpecFirst);
        EXPECT_EQ(stored.isNumber() ? int(stored.number()) : -1, row);
        EXPECT_EQ(input->OptSpecMSFlex->textMatrix(3, 1), QString::fromLatin1(c.chosen));
        EXPECT_EQ(residual(4, 1), QStringLiteral("log ([x]/M) ") + QString::fromLatin1(c.chosen));
        // Every point compared, each close to the data.
        for (int p = 1; p <= Points; ++p) {
            const auto dx = platform::parseNumber(residual(p + 4, 1));
            ASSERT_TRUE(dx.has_value()) << p << ": " << residual(p + 4, 1).toStdString();
            EXPECT_LT(std::abs(*dx), 0.001) << p;
        }
        unload<OptResult>();
    }
}

// An absurd log B and a row with only its name are refused before anything is calculated or
// fitted, with a message naming the row; the input window comes back on the page the user left.
TEST_F(FitInputsThroughWindows, AnAbsurdLogBAndANameOnlyRowAreRefusedBeforeTheCalculation)
{
    struct Case {
        const char* what;
        bool fit;
        int gridRow, col;
        const char* text;
        QString message;
    };
    const QString beyond = QStringLiteral("The log B of row 5 (HAc) is beyond single precision: its size must stay below 3.4E+38.");
    const QString ghost = QStringLiteral("Every coefficient of row 6 (ghost) is 0: a species must be formed from at least one component.");
    const Case cases[] = {
        {"log B 1E+40, calculated", false, 6, 2, "1E+40", beyond},
        {"log B 1E+40 as a fit's start value", true, 6, 2, "1E+40", beyond},
        {"a row with only its name, calculated", false, 7, 1, "ghost", ghost},
        {"a row with only its name in a fit", true, 7, 1, "ghost", ghost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        input->Chem_MX_Grid->moveTo(30, 1);
        typeTitration(rowsWithTheSolidAt(0));
        input->Chem_MX_Grid->setTextMatrix(c.gridRow, c.col, QString::fromLatin1(c.text));
        if (c.fit) {
            input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Optimise logB"));
            compareLogOf(1, [](int p) { return std::log10(hydrogen((p - 1) * Vt)); });
        }
        messages.texts.clear();
        CalcResValid = FalseFlag;
        const int pageLeft = input->currentTab();
        pressF9();
        EXPECT_EQ(messages.texts.join(" | ").toStdString(), c.message.toStdString());
        EXPECT_NE(CalcResValid, TrueFlag);
        EXPECT_FALSE(isLoaded<OptResult>());
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(input->currentTab(), pageLeft);
        EXPECT_EQ(input->Chem_MX_Grid->textMatrix(c.gridRow, c.col), QString::fromLatin1(c.text));
    }
}

// A row with only its name is refused, and the check leaves "0" in its log B and coefficients.
// Cleared of its name, the row holds no data again: F9 calculates the problem above it.
TEST_F(FitInputsThroughWindows, ARowClearedOfItsNameAfterARefusalIsAnEmptyRowAgain)
{
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    input->Chem_MX_Grid->moveTo(30, 1);
    typeTitration(rowsWithTheSolidAt(0)); // grid rows 2-6
    input->selectTab(0);
    QApplication::processEvents();
    clickCell(input->Chem_MX_Grid, 7, 1);
    ASSERT_TRUE(input->GridText1->isVisible());
    typeDown(input->GridText1, {"Junk"});
    messages.texts.clear();
    pressF9();
    EXPECT_EQ(messages.texts.join(" | ").toStdString(),
              "Every coefficient of row 6 (Junk) is 0: a species must be formed from at least one component.");
    EXPECT_EQ(input->Chem_MX_Grid->textMatrix(7, 2), QStringLiteral("0"));

    input->Chem_MX_Grid->verticalScrollBar()->setValue(0); // back up to the row
    QApplication::processEvents();
    clickCell(input->Chem_MX_Grid, 7, 1);
    ASSERT_TRUE(input->GridText1->isVisible());
    ASSERT_EQ(input->GridText1->text(), QStringLiteral("Junk"));
    key(input->GridText1, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        key(input->GridText1, Qt::Key_Backspace);
    key(input->GridText1, Qt::Key_Return);
    ASSERT_EQ(input->Chem_MX_Grid->textMatrix(7, 1), QString());
    messages.texts.clear();
    pressF9();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(CalcResValid, TrueFlag);
    EXPECT_TRUE(isLoaded<UserCalcRes>());
    EXPECT_EQ(NoSpecies, 5);
    EXPECT_NEAR(EQZ_Species(1, 5), 4.76, 1e-6) << "HAc is calculated as typed";
}
