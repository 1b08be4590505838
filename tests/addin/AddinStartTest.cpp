// The add-in's start: the checks, the save of an unnamed problem, the menus, the window.
#include "AddinFixture.h"

// Calls Addin_Start on the problem held by the fixture and looks at what it leaves behind: a
// loaded DuctrelInput or none, the menus switched off, the messages shown and the number of saves.
// The start runs its checks in a fixed order, and the first one that fails ends it before the
// window loads or a menu changes. A cancelled or failed save of an unnamed problem does not end
// it. Tests swap single steps through calculationSteps() and addinSteps(), and share globals such
// as SaveFileName and NoSurf with the code they call.
TEST_F(AddinFixture, StartOnACheckedProblemOpensTheWindowWithTheMenusOff)
{
    Addin_Start();
    ASSERT_TRUE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(addin().isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(menus.disabledInOrder, SixMenus);
    EXPECT_TRUE(menus.enabledInOrder.isEmpty());
    EXPECT_EQ(saves, 0); // the problem has a name
    EXPECT_TRUE(messages.texts.isEmpty());

    platform::FlexGrid* g = grid();
    EXPECT_EQ(addin().windowTitle(), QStringLiteral("Input for Kinomar"));
    EXPECT_EQ(g->rows(), 301);
    EXPECT_EQ(g->textMatrix(0, 1), QStringLiteral("Species"));
    EXPECT_EQ(g->textMatrix(0, 2), QStringLiteral("Mol weight (g/mol)"));
    EXPECT_EQ(g->textMatrix(300, 0), QStringLiteral("300"));
    const QStringList names = {"H+", "Ac-", "HAc", "OH-", ""};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(g->textMatrix(r, 1), names[r - 1]);
    EXPECT_EQ(g->cellBackColor(300, 2), Input_Data::infoColour());
    EXPECT_EQ(g->cellBackColor(3, 1), Input_Data::notUsedColour());
    EXPECT_EQ(g->cellBackColor(0, 1), QColor(255, 224, 192));
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), 2);
}

TEST_F(AddinFixture, FailingMatrixShowsBothMessagesAndTheInputWindow)
{
    w->Chem_PQR_Grid->setTextMatrix(3, 0, QStringLiteral("1")); // Ac- is no longer a unit row
    // Leaves the main window on another tab, so that the tab 0 expected below can only come from
    // the failing start itself.
    w->selectTab(2);
    Addin_Start();
    ASSERT_EQ(messages.texts.size(), 2);
    EXPECT_EQ(messages.texts[0], QStringLiteral("There is a problem with the stoichiometry coefficient for the components"));
    EXPECT_EQ(messages.texts[1], QStringLiteral("There is some error in the input. Please check the chemical matrix data."));
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_TRUE(menus.disabledInOrder.isEmpty());
}

TEST_F(AddinFixture, TheFailingCheckNamesItsDataAndOnlyTheOnesSwitchedOnRun)
{
    // failing names the step that returns -1 and data the word its message must hold; a null data
    // marks the case where every check passes.
    struct Case {
        const char* failing;
        const char* data;
    };
    const Case cases[] = {{"TestChemMx", "chemical matrix"}, {"TestNivå12B", "surface"}, {"TestIonMod", "ionic strength"},
                          {"TestDonnan", "Donnan"}, {"TestTemp", "temperature"}, {"", nullptr}};
    ionicStrength(true, 4);
    donnan(true);
    check("Temperature_chk")->setChecked(true);
    for (const Case& c : cases) {
        QStringList ran;
        auto step = [&ran, &c](const char* name, int16_t pass) {
            return [&ran, &c, name, pass]() -> int16_t {
                ran << QString::fromUtf8(name);
                return qstrcmp(c.failing, name) == 0 ? int16_t(-1) : pass;
            };
        };
        CalculationSteps& steps = calculationSteps();
        steps.testChemMx = step("TestChemMx", 0);
        steps.testSurfaces = step("TestNivå12B", 0);
        steps.testIonMod = step("TestIonMod", 0);
        // Passing is not only 0: the start goes on after 4 from this check and 1 from the next,
        // and stops at -1.
        steps.testDonnan = step("TestDonnan", 4);
        steps.testTemp = step("TestTemp", 1);
        steps.testComponents = step("TestNivå12", 0);
        steps.sortChemicalMatrix = [] {}; // keeps the surface count the case gives
        NoSurf = 1;
        messages.texts.clear();
        Addin_Start();
        NoSurf = 0;
        EXPECT_FALSE(ran.contains(QStringLiteral("TestNivå12"))) << c.failing;
        if (c.data) {
            // The failing check must be the last one run: for TestIonMod the list ends after
            // TestChemMx, TestNivå12B and TestIonMod.
            EXPECT_EQ(ran.last(), QString::fromUtf8(c.failing));
            EXPECT_EQ(messages.texts.value(0), QStringLiteral("There is some error in the input. Please check the %1 data.")
                                                   .arg(QString::fromLatin1(c.data)));
            EXPECT_FALSE(isLoaded<DuctrelInput>());
        } else {
            EXPECT_EQ(ran, (QStringList{"TestChemMx", "TestNivå12B", "TestIonMod", "TestDonnan", "TestTemp"}));
            EXPECT_TRUE(isLoaded<DuctrelInput>());
        }
    }
    // With every option off only the matrix is checked.
    unload<DuctrelInput>();
    ionicStrength(false);
    donnan(false);
    check("Temperature_chk")->setChecked(false);
    QStringList ran;
    calculationSteps() = CalculationSteps();
    // The copy is taken before the step is replaced, so that the wrapper calls the real check and
    // not itself.
    auto chemMx = calculationSteps().testChemMx;
    calculationSteps().testChemMx = [&] { ran << QStringLiteral("TestChemMx"); return chemMx(); };
    calculationSteps().testIonMod = [&] { ran << QStringLiteral("TestIonMod"); return int16_t(0); };
    Addin_Start();
    EXPECT_EQ(ran, QStringList{"TestChemMx"});
}

TEST_F(AddinFixture, UnnamedProblemIsSavedFirstAndACancelStillOpensTheWindow)
{
    SaveFileName.clear();
    // This is the path an empty name would give. Had the start read it, row 1 would show 99
    // instead of staying empty.
    writeFile(dir() + QStringLiteral(".dtr"), "\"99\"\r\n");
    Addin_Start(); // the save is cancelled: the problem keeps no name
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(isLoaded<DuctrelInput>());
    EXPECT_EQ(weight(1), QString()); // no side file without a name

    // Create writes the files but no side file with an empty name.
    dialogs.answers << dir() + QStringLiteral("Matrix.txt") << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile_Click();
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    EXPECT_EQ(readFile(dir() + QStringLiteral(".dtr")), QByteArray("\"99\"\r\n"));
    // The three files are .dtr, Matrix.txt and Constant.txt; the Hidden filter is needed because a
    // leading dot hides a file on Unix.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

TEST_F(AddinFixture, AFailedSaveAtTheStartLeavesTheProblemUnnamedAndSaysWhy)
{
    addinSteps() = savedSteps; // the real save, through its dialog
    SaveFileName.clear();
    DataFileName.clear();
    dialogs.answers << dir() + QStringLiteral("gone/acid.cti");
    Addin_Start();
    EXPECT_EQ(messages.texts, QStringList{dir() + QStringLiteral("gone/acid.cti could not be written: the folder ") + dir()
                                          + QStringLiteral("gone does not exist.")});
    // The chosen path gone/acid.cti must leave nothing behind: both names stay empty and the
    // folder stays the one that was open.
    EXPECT_TRUE(SaveFileName.isEmpty());
    EXPECT_TRUE(DataFileName.isEmpty());
    EXPECT_EQ(SaveFolder, dir());
    ASSERT_TRUE(isLoaded<DuctrelInput>());

    // Create writes the two files and no side file, where the save has left no trace.
    messages.texts.clear();
    dialogs.answers << dir() + QStringLiteral("Matrix.txt") << dir() + QStringLiteral("Constant.txt");
    addin().CreateTextFile_Click();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_FALSE(isLoaded<DuctrelInput>());
    QStringList written = QDir(dir()).entryList(QDir::Files | QDir::Hidden);
    written.sort();
    EXPECT_EQ(written, (QStringList{"Constant.txt", "Matrix.txt"}));
}

TEST_F(AddinFixture, StartingAgainBringsTheOpenWindowForward)
{
    Addin_Start();
    // This weight is only in the grid and in no file, so it is still there afterwards only if the
    // second start keeps the window as it is.
    grid()->setTextMatrix(2, 2, QStringLiteral("59.04"));
    DuctrelInput* first = &addin();
    Addin_Start();
    EXPECT_EQ(&addin(), first);
    EXPECT_EQ(weight(2), QStringLiteral("59.04"));
    EXPECT_TRUE(addin().isVisible());
}
