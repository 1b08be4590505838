// The two summed-species dialogs driven as the user does, over hand-written results.
#include "CommandsTestFixture.h"
#include "Keyboard.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>

namespace {

// Keeps the list order, so a comparison also checks the order in which species were picked.
QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int k = 0; k < list->count(); ++k)
        texts << list->item(k)->text();
    return texts;
}

} // namespace

// Drives both dialogs through their menu items, combos and buttons, then reads the outcome from
// ColDef, which holds the definition of each column, and from the results grid. Grid row 1 holds
// the heading, row 2 the quantity and row p + 2 the value of point p.
class SumDialogsTest : public ColumnCommandsTest {
protected:
    // Opens a dialog by its menu item. The check has to precede win<D>(), which would itself load
    // a dialog that the item failed to open. It is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    template <class D>
    D& open(const char* item)
    {
        main->item(QString::fromLatin1(item))->trigger();
        EXPECT_TRUE(isLoaded<D>());
        return win<D>();
    }

    // Picks rows in the species combo, then types the heading and presses OK.
    void defineConc(UserCalcRes& w, int component, int column, const std::vector<int>& rows, const QString& heading)
    {
        prepare(w, component, column);
        SumofSpeciesConc& d = open<SumofSpeciesConc>("ConcSumSpec");
        for (int r : rows)
            d.pickSpecies(r);
        d.SConcHeading->setText(heading);
        d.cmdSConcOK->click();
    }

    // The counterpart of defineConc for fractions. The heading is fixed to "bound"; solids sets
    // the check box that chooses between the fluid total and the overall total as the divisor.
    void defineFi(UserCalcRes& w, int component, int column, const std::vector<int>& rows, bool solids)
    {
        prepare(w, component, column);
        SumOfSpeciesFi& d = open<SumOfSpeciesFi>("FiSumSpec");
        for (int r : rows)
            d.pickSpecies(r);
        d.SFiHeading->setText(QStringLiteral("bound"));
        d.CheckSolidFi->setChecked(solids);
        d.cmdSFiOK->click();
    }

    // The dialogs go before the base fixture takes down the windows they work on. The Fi dialog
    // keeps its choices after Cancel, so one left loaded could carry them into the next test.
    void TearDown() override
    {
        unload<SumOfSpeciesFi>();
        unload<SumofSpeciesConc>();
        ColumnCommandsTest::TearDown();
    }
};

TEST_F(SumDialogsTest, PickingTogglesSpeciesAndNoneStartsAfresh)
{
    UserCalcRes& w = loadSystem();
    prepare(w, Ac, 1);
    SumofSpeciesConc& d = open<SumofSpeciesConc>("ConcSumSpec");
    // Activation lists "None" and every matrix row, solids included.
    ASSERT_EQ(d.ComboSConcSpec->count(), 8);
    EXPECT_EQ(d.ComboSConcSpec->itemText(0), "None");
    EXPECT_EQ(d.ComboSConcSpec->itemText(NaAcS), "NaAc(s)");
    EXPECT_EQ(d.ComboSConcSpec->currentText(), "None");
    EXPECT_EQ(listTexts(d.SConcList), QStringList{"None"});

    // The first pick replaces "None", and the second pick of HAc takes it out again without
    // disturbing the order of the others.
    d.pickSpecies(Ac);
    d.pickSpecies(HAc);
    d.pickSpecies(NaAc);
    d.pickSpecies(HAc);
    EXPECT_EQ(listTexts(d.SConcList), (QStringList{"Ac-", "NaAc"}));
    EXPECT_EQ(d.chosenRows(), (std::vector<int>{Ac, NaAc}));
    d.pickSpecies(0);
    EXPECT_EQ(listTexts(d.SConcList), QStringList{"None"});
}

TEST_F(SumDialogsTest, OkWithoutSpeciesDefinesNothingAndCloses)
{
    UserCalcRes& w = loadSystem();
    // There are two ways to have no species: the untouched list still shows "None", while picking
    // a species twice leaves the list with no entry at all. OK has to treat both alike.
    for (bool pickedOff : {false, true}) {
        SCOPED_TRACE(pickedOff);
        prepare(w, Ac, 3);
        SumofSpeciesConc& c = open<SumofSpeciesConc>("ConcSumSpec");
        SumOfSpeciesFi& f = open<SumOfSpeciesFi>("FiSumSpec");
        if (pickedOff) {
            c.pickSpecies(Ac);
            c.pickSpecies(Ac);
            f.pickSpecies(HAc);
            f.pickSpecies(HAc);
            ASSERT_EQ(c.SConcList->count(), 0);
        }
        c.cmdSConcOK->click();
        f.cmdSFiOK->click();
        // Closing a dialog may leave its deletion queued, so the queue is run before isLoaded is
        // asked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(isLoaded<SumofSpeciesConc>());
        EXPECT_FALSE(isLoaded<SumOfSpeciesFi>());
        EXPECT_EQ(colDef(3, ColContent), -1);
        EXPECT_EQ(cell(w, 2, 3), "");
        EXPECT_EQ(cell(w, 3, 3), "");
    }
}

// "OK" is the dialog's default button: Enter in the heading box defines the column; Enter on
// "Cancel", which has the focus, cancels.
TEST_F(SumDialogsTest, EnterInTheHeadingPressesOk)
{
    // Key presses reach the focused widget of the active window, so the main window is made active
    // before any tabbing.
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    UserCalcRes& w = loadSystem();
    // The Cancel round comes first and must leave column 5 undefined (-1); content 101, the summed
    // concentration, may appear only in the OK round.
    for (bool onCancel : {true, false}) {
        SCOPED_TRACE(onCancel ? "on Cancel" : "in the heading");
        prepare(w, Ac, 5);
        SumofSpeciesConc& d = open<SumofSpeciesConc>("ConcSumSpec");
        d.pickSpecies(Ac);
        d.pickSpecies(HAc);
        ASSERT_GT(tabTo(d.SConcHeading), 0);
        typeWhereFocused(QStringLiteral("bound"));
        if (onCancel)
            ASSERT_GT(tabTo(d.cmdSConcCancel), 0);
        ASSERT_TRUE(pressKey(Qt::Key_Return));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Either form of closing is accepted, unloaded or merely hidden.
        EXPECT_FALSE(isLoaded<SumofSpeciesConc>() && win<SumofSpeciesConc>().isVisible());
        EXPECT_EQ(colDef(5, ColContent), onCancel ? -1 : 101);
        EXPECT_EQ(cell(w, 1, 5), onCancel ? "" : "bound");
    }
}

TEST_F(SumDialogsTest, SummedConcentrationAddsTheComponentBoundInEachSpecies)
{
    struct Case {
        std::vector<int> rows;
        double (*expectedM)(int p);   // component bound, M
        const char* text1;            // point 1 as shown
    };
    // Each species counts with its coefficient for the chosen component, and the grid shows mM.
    // For H+ over H+ and OH- that is 1E-5 - 1E-9 = 9.999E-6 M, shown as 9.999E-03.
    const Case cases[] = {
        // Ac- over everything that holds it, the solid too: the total Tc.
        {{Ac, HAc, NaAc, NaAcS}, &tcAc, "110.000"},
        // H+ over H+ and OH- (coefficient -1): 1E-5 - 1E-9 M, below 0.01 mM.
        {{H, OH}, [](int p) { return conc(H, p) - conc(OH, p); }, "9.999E-03"},
        // OH- alone: a negative amount of H+, in the exponent pattern.
        {{OH}, [](int p) { return -conc(OH, p); }, "-1.000E-06"},
    };
    for (const Case& c : cases) {
        UserCalcRes& w = loadSystem();
        // The component follows from the first row picked: H+ for the H+ and OH- cases, otherwise
        // Ac-.
        const int component = c.rows.front() == OH || c.rows.front() == H ? H : Ac;
        defineConc(w, component, 5, c.rows, QStringLiteral("bound"));
        EXPECT_EQ(cell(w, 1, 5), "bound");
        EXPECT_EQ(cell(w, 2, 5), "c (mM)");
        EXPECT_EQ(cell(w, 3, 5), c.text1);
        for (int p = 1; p <= 2; ++p)
            EXPECT_NEAR(value(p, 5), c.expectedM(p) * 1000, 1e-12) << p;
        // Grid row 5 is point 3, which the solver flagged; its marker must appear in place of a
        // sum.
        EXPECT_EQ(cell(w, 5, 5), "Err.2");
        EXPECT_EQ(colDef(5, ColContent), 101);
        EXPECT_EQ(colDef(5, ColSpec), component);
        EXPECT_EQ(ColDef(5, ColSumHead).text(), "bound");
        for (size_t k = 0; k < c.rows.size(); ++k)
            EXPECT_EQ(colDef(5, ColSumSpecFirst + int(k)), c.rows[k]);
        // The cell after the last stored species must be empty, as it ends the list.
        EXPECT_TRUE(ColDef(5, ColSumSpecFirst + int(c.rows.size())).text().isEmpty());
        // The window's own choices are not changed.
        EXPECT_EQ(w.currentColumn(), 5);
    }
}

TEST_F(SumDialogsTest, SummedFractionsOverTheFluidOrOverEverything)
{
    UserCalcRes& w = loadSystem();
    // Without solids the sum is divided by Tf, with solids by Tc. All fluid species over Tf give
    // 1, and so do all species with the solid over Tc. The solid alone at point 1 is about 20 of
    // 110 mM, hence 0.182.
    defineFi(w, Ac, 1, {Ac, HAc}, false);
    defineFi(w, Ac, 2, {Ac, HAc, NaAc}, false);
    defineFi(w, Ac, 3, {Ac, HAc, NaAc, NaAcS}, true);
    defineFi(w, Ac, 4, {NaAcS}, true);
    EXPECT_EQ(cell(w, 2, 1), "Fi (aq) (Ac-)");
    EXPECT_EQ(cell(w, 2, 3), "Fi (s) (Ac-)");
    EXPECT_EQ(cell(w, 1, 3), "bound");
    EXPECT_EQ(colDef(1, ColInclSolids), 0);
    EXPECT_EQ(colDef(3, ColInclSolids), 1);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_NEAR(value(p, 1), (conc(Ac, p) + conc(HAc, p)) / tfAc(p), 1e-12);
        EXPECT_NEAR(value(p, 2), 1.0, 1e-12);
        EXPECT_NEAR(value(p, 3), 1.0, 1e-12);
        EXPECT_NEAR(value(p, 4), conc(NaAcS, p) / tcAc(p), 1e-12);
    }
    EXPECT_EQ(cell(w, 3, 1), "0.889");
    EXPECT_EQ(cell(w, 3, 2), "1.000");
    EXPECT_EQ(cell(w, 3, 4), "0.182");
    EXPECT_EQ(cell(w, 5, 1), "Err.2");
}

TEST_F(SumDialogsTest, AZeroTotalShowsTheDivisionMarkerAtEachSuchPoint)
{
    setSystem();
    // Two points without any acetate, then point 1 of the system.
    std::vector<double> empty = point(1);
    // With three components a point starts with Vt at index 0, Tf at 1 to 3 and Tc at 4 to 6, so
    // Ac-, component 2, is at 2 and 5. The concentration of row r follows at 6 + r.
    empty[2] = empty[5] = 0;   // Tf and Tc of Ac-
    for (int r : {Ac, HAc, NaAc, NaAcS})
        empty[size_t(6 + r)] = 0;   // [x] of row r
    std::vector<double> s = empty;
    s.insert(s.end(), empty.begin(), empty.end());
    const std::vector<double> third = point(1);
    s.insert(s.end(), third.begin(), third.end());
    // Two zero points in a row show that the marker is set at each of them, and the ordinary third
    // point shows that the filling goes on afterwards. That third point holds the data of
    // point(1), hence the 1 in the expected values.
    setStream(s, 3);
    UserCalcRes& w = load();
    defineFi(w, Ac, 1, {Ac, HAc}, false);
    defineFi(w, Ac, 2, {Ac}, true);
    for (int c : {1, 2}) {
        EXPECT_EQ(cell(w, 3, c), "#Div/0");
        EXPECT_EQ(cell(w, 4, c), "#Div/0");
    }
    EXPECT_NEAR(value(3, 1), (conc(Ac, 1) + conc(HAc, 1)) / tfAc(1), 1e-12);
    EXPECT_NEAR(value(3, 2), conc(Ac, 1) / tcAc(1), 1e-12);
}

// Cancel treats the two dialogs differently: the Fi dialog comes back with its list, heading and
// check box, the concentration dialog empty. The Fi combo still returns to "None", since it is
// only the picker and the list holds the choice.
TEST_F(SumDialogsTest, CancelKeepsTheFiChoiceAndStartsTheConcentrationAfresh)
{
    UserCalcRes& w = loadSystem();
    prepare(w, Ac, 1);
    SumOfSpeciesFi& f = open<SumOfSpeciesFi>("FiSumSpec");
    f.pickSpecies(HAc);
    f.SFiHeading->setText(QStringLiteral("acid"));
    f.CheckSolidFi->setChecked(true);
    f.cmdSFiCancel->click();
    SumofSpeciesConc& c = open<SumofSpeciesConc>("ConcSumSpec");
    c.pickSpecies(HAc);
    c.SConcHeading->setText(QStringLiteral("acid"));
    c.cmdSConcCancel->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    SumOfSpeciesFi& f2 = open<SumOfSpeciesFi>("FiSumSpec");
    EXPECT_EQ(listTexts(f2.SFiList), QStringList{"HAc"});
    EXPECT_EQ(f2.SFiHeading->text(), "acid");
    EXPECT_TRUE(f2.CheckSolidFi->isChecked());
    EXPECT_EQ(f2.ComboSFiSpec->currentText(), "None");
    SumofSpeciesConc& c2 = open<SumofSpeciesConc>("ConcSumSpec");
    EXPECT_EQ(listTexts(c2.SConcList), QStringList{"None"});
    EXPECT_EQ(c2.SConcHeading->text(), "");
    EXPECT_EQ(colDef(1, ColContent), -1);
}

TEST_F(SumDialogsTest, OkRefusesARowThatIsNoComponentAndStaysOpen)
{
    UserCalcRes& w = loadSystem();
    prepare(w, Ac, 2);
    SumofSpeciesConc& d = open<SumofSpeciesConc>("ConcSumSpec");
    d.pickSpecies(HAc);
    // The species list is changed while the dialog is open.
    pickSpecies(w, HAc);
    d.cmdSConcOK->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("component"));
    EXPECT_TRUE(isLoaded<SumofSpeciesConc>());
    EXPECT_EQ(colDef(2, ColContent), -1);
    EXPECT_EQ(cell(w, 3, 2), "");
}

TEST_F(SumDialogsTest, SummedColumnsAreRecomputedAfterANewCalculation)
{
    UserCalcRes& first = loadSystem();
    defineConc(first, H, 1, {H, OH}, QStringLiteral("free H"));
    defineFi(first, Ac, 2, {NaAc, NaAcS}, true);

    // One point with the data of point(2), so old values left in the grid would not match. The
    // definitions live in ColDef and outlast the window; the freshly loaded one must fill both
    // columns from them.
    setStream(point(2), 1);
    UserCalcRes& w = load();
    EXPECT_EQ(cell(w, 1, 1), "free H");
    EXPECT_EQ(cell(w, 2, 1), "c (mM)");
    EXPECT_NEAR(value(1, 1), (conc(H, 2) - conc(OH, 2)) * 1000, 1e-12);
    EXPECT_EQ(cell(w, 2, 2), "Fi (s) (Ac-)");
    EXPECT_NEAR(value(1, 2), (conc(NaAc, 2) + conc(NaAcS, 2)) / tcAc(2), 1e-12);
}

// A proton bound in 24 species Hk (coefficient 1 each): the column keeps every one of
// them, also when it is recomputed, and a later shorter definition leaves no tail.
TEST_F(SumDialogsTest, ASummedColumnKeepsAllItsSpecies)
{
    QStringList names{"H+"};
    for (int k = 2; k <= 25; ++k)
        names << QStringLiteral("H%1").arg(k);
    setMatrix(names, 1);
    // setMatrix gives a coefficient of 1 to the first row only and 0 to the others, so every row
    // is set to 1 here; otherwise the species would add nothing to the sum.
    for (int r = 1; r <= 25; ++r)
        input->Chem_PQR_Grid->setTextMatrix(r + 1, 0, QStringLiteral("1"));
    // Vt, Tf, Tc, [x] of rows 1..25 (row r holds r mM), activities.
    auto stream = [](double scale) {
        // Each point has 2 * 1 + 1 + 2 * 25 = 53 values. Both totals are 1 + 2 + ... + 25 = 325
        // mM, times the scale.
        std::vector<double> v{0, 0.325 * scale, 0.325 * scale};
        for (int r = 1; r <= 25; ++r)
            v.push_back(r * 1e-3 * scale);
        for (int r = 1; r <= 25; ++r)
            v.push_back(r * 1e-3 * scale);
        return v;
    };
    setStream(stream(1), 1);
    UserCalcRes& w = load();
    std::vector<int> rows;
    for (int r = 2; r <= 25; ++r)
        rows.push_back(r);
    defineConc(w, 1, 1, rows, QStringLiteral("bound"));
    // 2 + 3 + ... + 25 = 324 mM.
    EXPECT_NEAR(value(1, 1), 324.0, 1e-9);
    // Only the first 20 cells are compared, though 24 species were picked. The sum covers the
    // rest: 20 species alone would give 2 + ... + 21 = 230 mM, not 324.
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(colDef(1, ColSumSpecFirst + k), rows[size_t(k)]);

    // Doubling the stream tells a real recomputation from a kept value: 2 * 324 = 648.
    setStream(stream(2), 1);
    UserCalcRes& again = load();
    EXPECT_NEAR(value(1, 1), 648.0, 1e-9);
    EXPECT_EQ(cell(again, 1, 1), "bound");

    // Three species now: only those are stored and summed.
    defineConc(again, 1, 1, {2, 3, 4}, QStringLiteral("three"));
    // 2 + 3 + 4 = 9 mM, doubled by the current stream. The reload at scale 1 must then give 9;
    // species left from the longer definition would raise it.
    EXPECT_NEAR(value(1, 1), 18.0, 1e-9);
    EXPECT_TRUE(ColDef(1, ColSumSpecFirst + 3).text().isEmpty());
    setStream(stream(1), 1);
    load();
    EXPECT_NEAR(value(1, 1), 9.0, 1e-9);

    // The same species again but fewer than before in ColDef's view cannot bring the
    // old tail back either: 20 picked, then recomputed.
    std::vector<int> twenty(rows.begin(), rows.begin() + 20);
    defineConc(win<UserCalcRes>(), 1, 1, twenty, QStringLiteral("twenty"));
    setStream(stream(1), 1);
    load();
    // 230 mM. If the last four of the earlier 24 species came back, the sum would be 324.
    EXPECT_NEAR(value(1, 1), (2 + 21) * 20 / 2.0, 1e-9);
}

TEST_F(SumDialogsTest, MarkersOfTheSolverReachTheSummedAndFilledColumns)
{
    setSystem();
    // Point 1 has no number for [HAc]; point 2 is flagged "Err.3"; point 3 is ordinary.
    std::vector<double> s = point(1);
    // Only the concentration of HAc is lost; Tf and Tc of point 1 stay numbers, so fractions that
    // do not use HAc can still be worked out.
    s[size_t(6 + HAc)] = std::numeric_limits<double>::quiet_NaN();
    s.push_back(StreamErr3);
    const std::vector<double> third = point(3);
    s.insert(s.end(), third.begin(), third.end());
    setStream(s, 3);
    UserCalcRes& w = load();
    defineConc(w, Ac, 1, {Ac, HAc, NaAc}, QStringLiteral("c"));
    defineFi(w, Ac, 2, {NaAc, HAc}, true);
    defineFi(w, Ac, 3, {NaAc}, false);
    // FillFiAllSpec starts at the prepared column 4 and takes one column for each species that
    // holds Ac-.
    prepare(w, Ac, 4);
    FillFiAllSpec();   // columns 4-6: Ac-, HAc, NaAc
    // NaN spreads to a sum wherever HAc stands in it, first or last, and no further. The Err.3
    // flag belongs to the whole point, so every column shows it.
    const struct {
        int column;
        const char* point1;
    } cases[] = {{1, "NaN"}, {2, "NaN"}, {3, "0.111"}, {4, "0.333"}, {5, "NaN"}, {6, "0.111"}};
    for (const auto& c : cases) {
        EXPECT_EQ(cell(w, 3, c.column), c.point1) << c.column;
        EXPECT_EQ(cell(w, 4, c.column), "Err.3") << c.column;
        EXPECT_NE(cell(w, 5, c.column), "") << c.column;
    }
    // Ac-, HAc and NaAc are all the fluid species of acetate, so their sum equals Tf. It also
    // shows that reading went on correctly after the lone flag.
    EXPECT_NEAR(value(3, 1), tfAc(3) * 1000, 1e-12);
    EXPECT_NEAR(value(3, 2), (conc(NaAc, 3) + conc(HAc, 3)) / tcAc(3), 1e-12);
    EXPECT_TRUE(endedTag.isEmpty());
}

TEST_F(SumDialogsTest, OkAfterTheResultsWindowClosedSaysSoAndDefinesNothing)
{
    UserCalcRes& w = loadSystem();
    prepare(w, Ac, 1);
    SumOfSpeciesFi& d = open<SumOfSpeciesFi>("FiSumSpec");
    d.pickSpecies(HAc);
    // The window goes away while the dialog is still open, and the queued deletion is run so that
    // it is really gone before OK.
    unload<UserCalcRes>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d.cmdSFiOK->click();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].contains("results window"));
    // OK must ask whether the window is loaded before using it, because win<UserCalcRes>() would
    // quietly create a new one.
    EXPECT_FALSE(isLoaded<UserCalcRes>());
    EXPECT_EQ(colDef(1, ColContent), -1);
}

TEST_F(SumDialogsTest, ActivatingTheDialogAgainRefillsItsSpeciesCombo)
{
    UserCalcRes& w = loadSystem();
    prepare(w, Ac, 1);
    SumofSpeciesConc& d = open<SumofSpeciesConc>("ConcSumSpec");
    d.pickSpecies(HAc);
    // The name changes in the matrix while the dialog is open. Activating another window leaves
    // the combo as it was; only the dialog's own activation reads the names again.
    input->Chem_MX_Grid->setTextMatrix(HAc + 1, 1, QStringLiteral("HOAc"));
    // Offscreen the main window is never active, so the area is told as it would be.
    emit windows::mdiArea()->subWindowActivated(w.frame());
    EXPECT_EQ(d.ComboSConcSpec->itemText(HAc), "HAc");
    emit windows::mdiArea()->subWindowActivated(d.frame());
    EXPECT_EQ(d.ComboSConcSpec->itemText(HAc), "HOAc");
    EXPECT_EQ(d.ComboSConcSpec->currentText(), "None");
    // The list keeps what was picked.
    EXPECT_EQ(listTexts(d.SConcList), QStringList{"HAc"});
}
