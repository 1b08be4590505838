// A surface's variation kind clicked on "Variation for Each Component" is the kind the next F9
// checks and calculates and the kind a save writes, as a component's is, whatever page is
// shown: a stepped surface made constant is calculated at its constant loading at every point,
// a constant one made irregular without values is refused with the surface's message and
// calculated again once made constant again.
//
// The loading the solver used is worked out from what the results show, by Gauss's law of a
// constant capacitance surface: sigma0 = C1 psi0 = F Q0 / (A s), so s = F Q0 / (A C1 psi0),
// with Q0 the plane-0 charge (mol/l), psi0 its potential, A the specific area and s the solid
// phase (g/l).
#include "../files/DataGridsFixture.h"

#include <QRadioButton>
#include <QStyleOptionButton>

namespace {

constexpr int Points = 25;
constexpr double Faraday = 96485.33212; // C/mol
constexpr double Capacitance = 1.0;     // C1, F/m2
constexpr double Area = 600.0;          // m2/g

// Ferrihydrite in a salt solution: H+, SOH, Na+ with OH-, SOH2+ (log B 7.29, Q0 +1)
// and SO- (log B -8.93, Q0 -1), a constant capacitance surface; log {H+} from -4 by -0.125 over
// 25 points (pH 4 to 7, below the zero point of charge, so that psi0 stays well above 0), SOH
// 1 mM, Na+ 10 mM. The solid phase: 0.5 g/l, constant (kind 20) or stepped by 0.1 (kind 21).
CtiDocument ferrihydrite(int surfaceKind)
{
    std::vector<CtiMatrixRow> rows = {ctiRow("H+", "0", true, {"1", "0", "0"}, "1"),
                                      ctiRow("SOH", "0", true, {"0", "1", "0"}, "0", "Surf.Comp."),
                                      ctiRow("Na+", "0", true, {"0", "0", "1"}, "1"),
                                      ctiRow("OH-", "-14", false, {"-1", "0", "0"}, "-1"),
                                      ctiRow("SOH2+", "7.29", false, {"1", "1", "0"}, "1", "Surface"),
                                      ctiRow("SO-", "-8.93", false, {"-1", "1", "0"}, "-1", "Surface")};
    for (CtiMatrixRow& r : rows)
        r.planes = {CtiPlanes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    rows[4].planes[0].q0 = QStringLiteral("1");
    rows[5].planes[0].q0 = QStringLiteral("-1");
    CtiDocument d = ctiProblem(3, rows);
    d.varOption[0] = 10;
    d.components[0].conc = {QString(), QString(), QStringLiteral("-4"), QString(), QStringLiteral("-0.125")};
    d.components[1].conc = {QStringLiteral("1"), QString(), QString(), QString(), QString()};
    d.components[2].conc = {QStringLiteral("10"), QString(), QString(), QString(), QString()};
    d.noPoints = QString::number(Points);
    d.noSurf = 1;
    CtiSurface s;
    s.model = 1; // CCM
    s.solidConc = {QStringLiteral("0.5"), surfaceKind == 21 ? QStringLiteral("0.1") : QString(), QString()};
    s.elek = {QString::number(Capacitance), QString(), QString::number(Area), QString()};
    d.surfaces = {s};
    d.varOption[15] = int16_t(surfaceKind);
    return d;
}

} // namespace

class SurfaceKindAsShown : public DataGridsTest {
protected:
    void TearDown() override
    {
        unload<UserCalcRes>();
        DataGridsTest::TearDown();
    }

    QString write(const CtiDocument& d)
    {
        const QString path = folder + QStringLiteral("ferrihydrite.cti");
        writeAll(path, writeCti(d));
        return path;
    }

    // A press and release on the button of surface 1's kind `code` (20-23), on the variation
    // page of the input window chosen from the View menu and shown by a click on its tab.
    void clickSurfaceKind(int code)
    {
        main->item(QStringLiteral("Main_Win_ChemMx"))->trigger();
        QApplication::processEvents();
        clickTab(1);
        QRadioButton* b = input->Surf[0][std::size_t(code - 20)];
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << code;
        QStyleOptionButton option;
        option.initFrom(b);
        clickAt(b, b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, b).center());
        QApplication::processEvents();
        ASSERT_TRUE(b->isChecked()) << code;
    }

    bool resultsShown() const { return isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible(); }

    // Columns 1-3 of the results: the solid phase of SOH (g/dm3), psi0 (mV) and Q0 (M).
    void defineSurfaceColumns()
    {
        UserCalcRes& r = win<UserCalcRes>();
        define(1, 2, 15);
        define(2, 2, 16);
        r.ComboPot->setCurrentIndex(1); // "@ Q0"
        define(3, 2, 17);
        r.ComboCha->setCurrentIndex(1);
        const platform::FlexGrid* grid = r.UserGridRes;
        ASSERT_EQ(grid->textMatrix(2, 1), QStringLiteral("Surf (g/dm3)"));
        ASSERT_EQ(grid->textMatrix(2, 2), QStringLiteral("Psi @ Q0 mV"));
        ASSERT_EQ(grid->textMatrix(2, 3), QStringLiteral("Cha @ Q0 (M)"));
    }

    // Every point of the results on show: the solid phase shown ("0.50"), and the one that
    // Gauss's law gives from the point's charge and potential.
    void expectLoadings(const std::function<double(int)>& loading)
    {
        ASSERT_TRUE(resultsShown());
        ASSERT_EQ(NoOfPoints, Points);
        for (int p = 1; p <= Points; ++p) {
            SCOPED_TRACE(p);
            const double s = loading(p);
            EXPECT_EQ(win<UserCalcRes>().UserGridRes->textMatrix(p + 2, 1), QString::number(s, 'f', 2));
            const double psi = ResGridCopy(p + 2, 2).number() / 1000.0;
            const double q0 = ResGridCopy(p + 2, 3).number();
            ASSERT_GT(psi, 0.01);
            EXPECT_NEAR(Faraday * q0 / (Area * Capacitance * psi), s, 1e-6 * s);
        }
    }

    int savedSurfaceKind(const QString& path)
    {
        const std::optional<CtiDocument> d = readCti(readAll(path), nullptr);
        return d ? d->varOption[15] : -1;
    }
};

// The stepped surface (0.5, 0.6 ... 2.9 g/l) calculated with its columns on show, then made
// constant: the next F9 calculates 0.50 g/l at every point.
TEST_F(SurfaceKindAsShown, AStepSurfaceMadeConstantIsCalculatedAtItsConstantLoading)
{
    openThroughMenu(write(ferrihydrite(21)));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(defineSurfaceColumns());
    expectLoadings([](int p) { return 0.5 + 0.1 * (p - 1); });

    ASSERT_NO_FATAL_FAILURE(clickSurfaceKind(20));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    expectLoadings([](int) { return 0.5; });
}

// The constant surface made irregular with no values typed: saved as such, and refused by F9
// with the surface's message and no results; made constant again, saved and calculated at
// 0.50 g/l at every point.
TEST_F(SurfaceKindAsShown, AConstantSurfaceMadeIrregularIsCheckedAndSavedAsShown)
{
    const QString path = write(ferrihydrite(20));
    openThroughMenu(path);
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(defineSurfaceColumns());
    expectLoadings([](int) { return 0.5; });

    ASSERT_NO_FATAL_FAILURE(clickSurfaceKind(23));
    const QString saved = folder + QStringLiteral("irregular.cti");
    saveAsThroughMenu(saved);
    QApplication::processEvents();
    EXPECT_EQ(savedSurfaceKind(saved), 23);
    messages.texts.clear();
    ASSERT_NO_FATAL_FAILURE(pressF9());
    EXPECT_EQ(messages.texts, QStringList{QStringLiteral("You have not entered the surface input for SOH correct")});
    EXPECT_FALSE(resultsShown());
    EXPECT_TRUE(input->isVisible());

    messages.texts.clear();
    ASSERT_NO_FATAL_FAILURE(clickSurfaceKind(20));
    saveThroughMenu();
    QApplication::processEvents();
    EXPECT_EQ(savedSurfaceKind(saved), 20);
    ASSERT_NO_FATAL_FAILURE(pressF9());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    expectLoadings([](int) { return 0.5; });
}
