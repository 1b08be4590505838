// Problem files in the program: every version opened into the input window, saved back,
// refused when bad, and written automatically before a calculation.
#include "ProblemFilesFixture.h"

#include "CommaLocale.h"
#include "GridMouse.h"
#include "ScriptedSystemWrite.h"

#include <QTemporaryDir>

#include <optional>

// ---------------------------------------------------------------------------
// Every version's fixture opened: what the user sees, and the file saved back as 2.5.

// The component captions above the coefficient columns (row 1 of the coefficient grid).
QStringList captions(const Input_Data& w)
{
    // Read from the coefficient grid itself rather than from the matrix names, so a caption that
    // was not refreshed shows up. The length follows the global NoComp, so a wrong component count
    // makes the list comparison fail too.
    QStringList out;
    for (int c = 0; c < NoComp; ++c)
        out << w.Chem_PQR_Grid->textMatrix(1, c);
    return out;
}

// One fixture and the check of what the window shows for it. The check runs twice, once after the
// old file is opened and once after its rewritten 2.5 form is opened, so it may state only what
// survives the rewrite, and it must not change the window.
struct OpenCase {
    const char* fixture;
    std::function<void(Input_Data&)> expect;
};

// Joins the problem folder and scripted dialogs of ProblemFilesTest to one OpenCase per run. Each
// case gets its own SetUp and TearDown, so the files and names of one version do not reach the
// next.
class EveryFixture : public ProblemFilesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(EveryFixture, OpensShowsItsProblemAndIsSavedBackAs25)
{
    const QString name = QString::fromLatin1(GetParam().fixture);
    const QString path = place(name, name);
    // Taken before the open, because opening an old version rewrites the file in place; from then
    // on only these bytes still tell which version and rows it had.
    const QByteArray original = readAll(path);
    // Cut at the last dot only, since the fixture names hold a dot of their own: "version2.5.cti"
    // gives "version2.5", not "version2".
    const QString base = name.left(name.lastIndexOf(QLatin1Char('.')));

    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_TRUE(input->isVisible());
    EXPECT_EQ(heading(), QStringLiteral("Data File: ") + base);
    EXPECT_EQ(OpenFolder, folder);
    EXPECT_EQ(SaveFolder, folder);
    EXPECT_EQ(DataFileName, base);
    EXPECT_EQ(SaveFileName, base);
    EXPECT_EQ(input->currentTab(), 0);
    // Opening brings in a problem but no results for it, so the results flag must read as not
    // valid until a calculation has run.
    EXPECT_EQ(CalcResValid, FalseFlag);
    GetParam().expect(*input);
    // Every row as the file has it, the first included (no editor writes over it).
    const CtiDocument doc = *readCti(original, nullptr);
    // Grid rows 0 and 1 are headings, so file row s stands in grid row s + 2: the first row of the
    // file is compared with grid row 2. The names start in column 1 of the matrix grid, while the
    // coefficients start in column 0 of theirs.
    for (std::size_t s = 0; s < doc.rows.size(); ++s) {
        EXPECT_EQ(mx(int(s) + 2, 1), doc.rows[s].name);
        EXPECT_EQ(mx(int(s) + 2, 2), doc.rows[s].logB);
        EXPECT_EQ(input->Chem_PQR_Grid->textMatrix(int(s) + 2, 0), doc.rows[s].coefficients[0]);
        EXPECT_EQ(input->Chem_Properties_Grid->textMatrix(int(s) + 2, 0), doc.rows[s].phase);
    }
    // Open leaves an editor over the first name. Committing it and scrolling the properties grid
    // are moments when an editor's text could land in a cell, so the first name is checked once
    // more afterwards.
    input->commitOpenEditors();
    input->Chem_Properties_Grid_Scroll();
    EXPECT_EQ(mx(2, 1), doc.rows[0].name);

    // An old file is now a 2.5 file in place; a 2.5 file is left as it was.
    const QByteArray now = readAll(path);
    // Holds for each version, because the open itself has saved the problem back. The first line
    // is the quoted version text, ended by CR and LF.
    EXPECT_TRUE(now.startsWith("\"Version2.5\"\r\n"));
    if (name == QLatin1String("version2.5.cti"))
        EXPECT_EQ(now, original);
    // The global keeps the version that was read, not the one just written: after version1.cti is
    // opened the file on disk is 2.5, but FileVersion still equals what readCti finds in the
    // original bytes. The second open below then gives 2.5.
    EXPECT_EQ(FileVersion, readCti(original, nullptr)->fileVersion);

    // Opened again, it reads as 2.5 and shows the same problem.
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(FileVersion, 2.5);
    GetParam().expect(*input);

    // Save, open, save: the same bytes.
    saveThroughMenu();
    // The comparison starts from the program's own first save, not from the fixture. What is
    // tested is that a further open and save adds no change, whatever the first save normalised.
    const QByteArray first = readAll(path);
    openThroughMenu(path);
    saveThroughMenu();
    EXPECT_EQ(readAll(path), first);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
}

// The checks capture nothing: they read the window they are given and the globals that the open
// has set. Grid rows count from 2 below the headings, and a solid stands after the other species,
// as AgCl(s) does in row 5 of version1.1.cti.
const OpenCase openCases[] = {
    {"version0.cti", [](Input_Data& w) {
         EXPECT_EQ(NoComp, 2);
         // NoSpecies includes the components: H+, Ac- and HAc make 3. They fill grid rows 2 to 4,
         // so HAc is expected in row 4 and row 5 must be empty.
         EXPECT_EQ(NoSpecies, 3);
         EXPECT_EQ(captions(w), QStringList({"H+", "Ac-"}));
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(4, 1), QStringLiteral("HAc"));
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(4, 2), QStringLiteral("4.76"));
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(5, 1), QString());
         EXPECT_TRUE(w.Ionstr_Chk->isChecked());
         EXPECT_TRUE(w.IonModOption[4]->isChecked()); // Davies
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(3, 0), QStringLiteral("-1"));
         EXPECT_EQ(w.temperatur->text(), QStringLiteral("25"));
         EXPECT_EQ(w.DiElectricConst_txt->text(), QStringLiteral("78.54"));
         EXPECT_TRUE(w.Comp[0][7]->isChecked()); // log a irregularly
         EXPECT_EQ(w.ConcIrMSFlex->textMatrix(2, 2), QStringLiteral("5"));
         EXPECT_EQ(w.ConcMSFlex->textMatrix(1, 2), QStringLiteral("10"));
         EXPECT_EQ(w.ConcMSFlex->cols(), 3); // the version-0 extra column is gone
         EXPECT_EQ(w.CatConc->text(), QStringLiteral("100"));
         EXPECT_EQ(win<AboutChemicalMx>().TextBoxAboutChMx->toPlainText(), QStringLiteral("Acetic acid, pH varied"));
     }},
    {"version1.cti", [](Input_Data& w) {
         EXPECT_EQ(NoSurf, 1);
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(4, 1), QStringLiteral("SOH2+"));
         EXPECT_EQ(captions(w), QStringList({"H+", "SOH"}));
         EXPECT_EQ(w.Chem_Q1Q2_Grid->textMatrix(4, 0), QStringLiteral("1"));
         EXPECT_EQ(w.Chem_Q1Q2_Grid->textMatrix(5, 0), QStringLiteral("-1"));
         EXPECT_TRUE(w.TempDep_Chk->isChecked());
         EXPECT_TRUE(w.Chem_DHT_Grid->isVisible());
         EXPECT_EQ(w.Chem_DHT_Grid->textMatrix(4, 0), QStringLiteral("-10"));
         EXPECT_EQ(w.Chem_Properties_Grid->textMatrix(3, 0), QStringLiteral("Surf.Comp."));
         EXPECT_TRUE(w.CCM[0]->isChecked());
         EXPECT_TRUE(w.Surf[0][3]->isChecked()); // solid concentration irregular
         EXPECT_EQ(w.SolConMsflex->textMatrix(1, 1), QStringLiteral("5"));
         EXPECT_EQ(w.SolConIrMsflex->textMatrix(2, 2), QStringLiteral("4"));
         EXPECT_EQ(w.ConcIrMSFlex->textMatrix(0, 2), QStringLiteral("4"));
     }},
    {"version1.1.cti", [](Input_Data& w) {
         EXPECT_EQ(NoSolids, 1);
         EXPECT_TRUE(w.Temperature_chk->isChecked());
         EXPECT_EQ(captions(w), QStringList({"Ag+", "Cl-"}));
         EXPECT_EQ(w.temperatur->text(), QStringLiteral("50"));
         EXPECT_TRUE(w.IonModOption[6]->isChecked()); // S.I.T.
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(2, 1), QStringLiteral("0"));   // Ba: absent, zero-filled on the re-save
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(2, 2), QStringLiteral("0.05")); // e
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(5, 1), QStringLiteral("AgCl(s)"));
         EXPECT_EQ(w.ConcIrMSFlex->textMatrix(2, 3), QStringLiteral("0.3"));
         EXPECT_EQ(w.ConcIrMSFlex->textMatrix(0, 2), QString());
     }},
    {"version2.1.cti", [](Input_Data& w) {
         EXPECT_TRUE(w.Optim_chk->isChecked());
         EXPECT_EQ(captions(w), QStringList({"H+", "A-"}));
         // Tab 5 can be entered here because the file has optimisation ticked. The measured value
         // in row 2 is compared as the text "NaN", so the grid has to show a missing number as the
         // file writes it, not as an empty cell or a zero.
         EXPECT_TRUE(w.InputTab->isTabEnabled(5));
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(3, 2), QStringLiteral("0.2"));
         EXPECT_EQ(w.temperatur->text(), QStringLiteral("25"));
         EXPECT_EQ(w.OptDataMSFlex->textMatrix(1, 1), QStringLiteral("1.2"));
         EXPECT_EQ(w.OptDataMSFlex->textMatrix(2, 1), QStringLiteral("NaN"));
         EXPECT_EQ(OptColSettings(1, 2), CellValue(QStringLiteral("0.5")));
         EXPECT_EQ(OptColSettings(1, 0), CellValue(1.0));
     }},
    {"version2.2.cti", [](Input_Data& w) {
         EXPECT_FALSE(w.Optim_chk->isChecked());
         EXPECT_EQ(captions(w), QStringList({"H+", "A-"}));
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(2, 1), QStringLiteral("0.1"));
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(2, 2), QStringLiteral("0.2"));
         // The measured data are read though Optimisation is not ticked.
         EXPECT_EQ(w.OptDataMSFlex->textMatrix(1, 2), QStringLiteral("7.5"));
         EXPECT_EQ(w.DiElectricConst_txt->text(), QStringLiteral("78.54"));
     }},
    {"version2.4.cti", [](Input_Data& w) {
         EXPECT_EQ(NoSurf, 1);
         EXPECT_EQ(w.Opt_surf_combo[0]->currentText(), QStringLiteral("C1"));
         EXPECT_EQ(captions(w), QStringList({"H+", "SOH"}));
         EXPECT_EQ(w.ElekMSFlex->textMatrix(0, 1), QStringLiteral("1.2"));
         EXPECT_EQ(w.ConcIrMSFlex->textMatrix(1, 2), QStringLiteral("5"));
     }},
    {"version2.5.cti", [](Input_Data& w) {
         EXPECT_EQ(NoComp, 3);
         EXPECT_EQ(NoSolids, 1);
         // Captions that do not fit are shortened and end in "…", so the expected list holds the
         // cut forms. The matrix grid keeps the full names, and those are what the row comparison
         // in the test body checks.
         EXPECT_EQ(captions(w), QStringList({"H+", "Ca+\u2026", "PO4\u2026"}));
         EXPECT_TRUE(w.TempDep_Chk->isChecked());
         EXPECT_TRUE(w.Temperature_chk->isChecked());
         EXPECT_TRUE(w.IonModOption[2]->isChecked()); // Ext. Debye-Hueckel
         EXPECT_EQ(w.Chem_Ion_Grid->textMatrix(3, 1), QStringLiteral("3.5"));
         EXPECT_EQ(w.Chem_DHT_Grid->textMatrix(3, 0), QStringLiteral("55.8"));
         EXPECT_EQ(w.Chem_MX_Grid->textMatrix(6, 1), QStringLiteral("Ca3(PO4)2(s)"));
         EXPECT_EQ(w.ConcMSFlex->textMatrix(1, 3), QStringLiteral("1, 2 or 3"));
         EXPECT_EQ(w.VtIrreg->toPlainText(), QStringLiteral("0.1\n0.2\n0.3"));
         EXPECT_EQ(w.temperatur->text(), QStringLiteral("37"));
         EXPECT_EQ(w.MSFlexConcShow->textMatrix(3, 0), QStringLiteral("Exclude"));
         // The "##" that stands for a line break in the file is shown as it is: reading does not
         // turn it back into a break.
         EXPECT_EQ(win<AboutChemicalMx>().TextBoxAboutChMx->toPlainText(),
                   QStringLiteral("Phosphate, \"fitted\", 25 C##second line"));
         EXPECT_TRUE(w.Comp[0][8]->isChecked()); // log a constant
     }},
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name. Chopping 4
// characters removes ".cti" and the remaining dots become underscores, so "version2.5.cti" runs as
// "version2_5".
INSTANTIATE_TEST_SUITE_P(Versions, EveryFixture, ::testing::ValuesIn(openCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.fixture);
    name.chop(4);
    return name.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
});

// ---------------------------------------------------------------------------
// A problem saved and opened again is the same problem.

TEST_F(ProblemFilesTest, ATypedProblemSavedAndOpenedIsTheSame)
{
    // The second coefficient of OH- is left empty on purpose. OH- is the third typed row and so
    // grid row 4, which is where the "0" filled in by the save is looked for further down.
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"Ac-", "0", {"0", "1"}}, {"OH-", "-14", {"-1", ""}}, {"HAc", "4.76", {"1", "1"}}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("50"));
    win<AboutChemicalMx>().TextBoxAboutChMx->setPlainText(QStringLiteral("Acetic acid\nKa from a textbook"));
    input->selectTab(0);
    // The name has a dot inside it, so dropping everything after the first dot would give
    // "acetic". The expected SaveFileName "acetic.old" loses only the final ".cti".
    saveAsThroughMenu(folder + QStringLiteral("acetic.old.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(SaveFileName, QStringLiteral("acetic.old"));
    EXPECT_EQ(heading(), QStringLiteral("Data File: acetic.old"));
    // The empty coefficient was filled with "0" in the grid itself.
    EXPECT_EQ(input->Chem_PQR_Grid->textMatrix(4, 1), QStringLiteral("0"));
    const QByteArray saved = readAll(folder + QStringLiteral("acetic.old.cti"));
    // The line break typed into the description has to become "##", because the text is stored as
    // one quoted item on one line.
    EXPECT_TRUE(saved.contains("\"Acetic acid##Ka from a textbook\"\r\n"));

    // New empties the window first. Without it the checks below could pass on cells left over from
    // typing instead of cells read from the file.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    openThroughMenu(folder + QStringLiteral("acetic.old.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(NoComp, 2);
    EXPECT_EQ(NoSpecies, 4);
    EXPECT_EQ(mx(5, 1), QStringLiteral("HAc"));
    EXPECT_EQ(mx(5, 2), QStringLiteral("4.76"));
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 2), QStringLiteral("50"));
    EXPECT_EQ(description(), QStringLiteral("Acetic acid##Ka from a textbook"));
    EXPECT_EQ(DataFileName, QStringLiteral("acetic.old"));
    // Save As offers the opened name.
    saveAsThroughMenu(QString());
    EXPECT_EQ(dialogs.requests.last().fileName, QStringLiteral("acetic.old"));
    EXPECT_EQ(dialogs.requests.last().title, QStringLiteral("Save Tervix input"));
}

TEST_F(ProblemFilesTest, SaveSortsTheMatrixFirst)
{
    // A species row typed above the component rows, and a gap: nothing may be lost.
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"Ac-", "0", {"0", "1"}}});
    // Columns 1 to 3 hold the name, the log value and the "C" mark, so clearing them, and the
    // coefficients below, turns grid row 4 into a plain gap. HAc then goes into row 6, with rows 4
    // and 5 empty above it.
    for (int c = 1; c <= 3; ++c) // the new matrix's third component row
        input->Chem_MX_Grid->setTextMatrix(4, c, QString());
    for (int c = 0; c < 3; ++c)
        input->Chem_PQR_Grid->setTextMatrix(4, c, QString());
    input->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("HAc"));
    input->Chem_MX_Grid->setTextMatrix(6, 2, QStringLiteral("4.76"));
    input->Chem_PQR_Grid->setTextMatrix(6, 0, QStringLiteral("1"));
    input->Chem_PQR_Grid->setTextMatrix(6, 1, QStringLiteral("1"));
    input->Chem_Properties_Grid->setTextMatrix(6, 0, QStringLiteral("Soluble"));
    input->Chem_Properties_Grid->setTextMatrix(6, 1, QStringLiteral("Use"));
    saveAsThroughMenu(folder + QStringLiteral("gap.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    // The saved file is parsed rather than the grid read, so the check covers what was really
    // written. The gap must be closed: three rows, with HAc from grid row 6 now at index 2.
    const auto doc = readCti(readAll(folder + QStringLiteral("gap.cti")), nullptr);
    ASSERT_TRUE(doc.has_value());
    ASSERT_EQ(doc->rows.size(), 3u);
    EXPECT_EQ(doc->rows[2].name, QStringLiteral("HAc"));
}

TEST_F(ProblemFilesTest, SavingKeepsTheComponentCaptionsOverTheCoefficients)
{
    // The last component typed below a species: the save moves it up, and its caption
    // follows its coefficient column.
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"OH-", "-14", {"-1", "0"}}, {"Ac-", "0", {"0", "1"}},
                   {"HAc", "4.76", {"1", "1"}}});
    // Column 3 carries the component mark. Moving "C" from row 3 (OH-) to row 4 (Ac-) makes the
    // components H+ and Ac-, with a species between them that the save has to move down.
    input->Chem_MX_Grid->setTextMatrix(3, 3, QString());
    input->Chem_MX_Grid->setTextMatrix(4, 3, QStringLiteral("C"));
    input->Insert_Comp_Name(); // as leaving an edited cell does
    ASSERT_EQ(captions(*input), QStringList({"H+", "Ac-"}));

    saveAsThroughMenu(folder + QStringLiteral("captions.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    ASSERT_EQ(mx(3, 1), QStringLiteral("Ac-"));
    EXPECT_EQ(captions(*input), QStringList({"H+", "Ac-"}));
    // The problem has a name now, so this save asks for none, and the rows are already in order.
    // The captions must also survive a save that has nothing left to move.
    saveThroughMenu();
    EXPECT_EQ(captions(*input), QStringList({"H+", "Ac-"}));
}

TEST_F(ProblemFilesTest, SaveWithoutANameAsksForOneAndCancelWritesNothing)
{
    // No answer is queued, so the dialog ends as if cancelled. The single recorded request shows
    // that Save without a name turned into Save As instead of writing somewhere by itself.
    saveThroughMenu();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Save Tervix input"));
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("Tervix input (*.cti)|*.cti"));
    // The empty folder took the default location, also on Cancel.
    EXPECT_EQ(SaveFolder, DefaultFileLocation);
    EXPECT_TRUE(SaveFileName.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(ProblemFilesTest, OpenDialogStartsInTheDefaultLocationThenInTheLastFolder)
{
    // An empty path answers Cancel. Even so, OpenFolder must have been filled from the default
    // location, since the dialog needs a folder to start in before any file has been opened.
    openThroughMenu(QString());
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Open Tervix input"));
    EXPECT_EQ(dialogs.requests[0].folder, DefaultFileLocation);
    EXPECT_EQ(OpenFolder, DefaultFileLocation);
    // Spaces, a letter outside ASCII and several dots in one name: only the final ".cti" may go,
    // which leaves "a b å.several.dots". This open also moves OpenFolder to the problem folder,
    // where the next dialog must start.
    openThroughMenu(place(QStringLiteral("version2.5.cti"), QStringLiteral("a b \u00e5.several.dots.cti")));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(DataFileName, QStringLiteral("a b \u00e5.several.dots"));
    openThroughMenu(QString());
    EXPECT_EQ(dialogs.requests.last().folder, folder);
}

// ---------------------------------------------------------------------------
// Bad input: a message, and the problem on screen, its names and its heading untouched.

TEST_F(ProblemFilesTest, BadFilesLeaveTheProblemOnScreen)
{
    const QString good = place(QStringLiteral("version2.5.cti"), QStringLiteral("good.cti"));
    openThroughMenu(good);
    ASSERT_TRUE(messages.texts.isEmpty());
    // Read after the open, which leaves a 2.5 file as it was. These bytes serve twice: as the
    // material for the damaged copies, and at the end as proof that no failed open touched the
    // good file.
    const QByteArray whole = readAll(good);

    // The path comes from a function, so each bad file is made just before it is opened, inside
    // the loop and under that case's trace. The message is matched in part only, as the full text
    // also holds the folder's path.
    struct Bad {
        const char* name;
        std::function<QString()> make; // the path the dialog answers
        const char* message;           // a piece of the message
    };
    const Bad bads[] = {
        {"truncated", [&] { writeAll(folder + "cut.cti", whole.left(whole.size() / 2)); return folder + "cut.cti"; },
         "cut.cti is not a problem file"},
        {"empty", [&] { writeAll(folder + "empty.cti", {}); return folder + "empty.cti"; }, "the file ends"},
        {"garbled", [&] {
             // The version text loses its ".5", and the message must quote the version it found,
             // "2". The rest of the file stays well formed, so the refusal can only come from that
             // first line.
             QByteArray b = whole;
             b.replace("\"Version2.5\"", "\"Version2\"");
             writeAll(folder + "garbled.cti", b);
             return folder + "garbled.cti";
         }, "version \"2\""},
        {"random bytes", [&] { writeAll(folder + "noise.cti", QByteArray(5000, '\xff')); return folder + "noise.cti"; }, "Line"},
        {"a directory", [&] { QDir().mkpath(folder + "dir.cti"); return folder + "dir.cti"; }, "File not found"},
        {"missing", [&] { return folder + "missing.cti"; }, "File not found"},
        {"no extension", [&] { return folder + "noext"; }, "File not found"},
        {"a folder that vanished", [&] { return folder + "gone/x.cti"; }, "File not found"},
        {"a plane charge that is no number", [&] {
             // The 2.4 fixture is used because it has a surface and therefore plane charges.
             // Counted from the name, the items are name, log value, mark, two coefficients and
             // one more value, so the NaN that replaces the first unquoted 0 is item 7, the Q1
             // that the message must name.
             QByteArray b = readAll(fixturePath(QStringLiteral("version2.4.cti")));
             b.replace("\"SOH2+\",\"5\",\"\",\"1\",\"1\",\"1\",0,0", "\"SOH2+\",\"5\",\"\",\"1\",\"1\",\"1\",NaN,0");
             writeAll(folder + "nan.cti", b);
             return folder + "nan.cti";
         }, "Line 6, item 7 (matrix row 3, Q1 of surface 1)"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.name);
        // Cleared for each case, so that a size of 1 means exactly one message for this file and
        // not the sum of those before it.
        messages.texts.clear();
        openThroughMenu(bad.make());
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromLatin1(bad.message))) << messages.texts[0].toStdString();
        // The names are set from the path when an open succeeds, so they must still say "good"
        // here. If a refused file changed them, the next Save would write the problem on screen
        // over the wrong file.
        EXPECT_EQ(DataFileName, QStringLiteral("good"));
        EXPECT_EQ(SaveFileName, QStringLiteral("good"));
        EXPECT_EQ(heading(), QStringLiteral("Data File: good"));
        EXPECT_EQ(mx(6, 1), QStringLiteral("Ca3(PO4)2(s)"));
        EXPECT_TRUE(input->TempDep_Chk->isChecked());
        EXPECT_EQ(NoComp, 3);
    }
    EXPECT_EQ(readAll(good), whole);
}

TEST_F(ProblemFilesTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    const QString path = place(QStringLiteral("version2.5.cti"), QStringLiteral("kept.cti"));
    openThroughMenu(path);
    const QByteArray before = readAll(path);
    // The edit makes the problem differ from the file. Without it a save that went through would
    // write the same bytes, and the comparison with the old content would prove nothing.
    input->Chem_MX_Grid->setTextMatrix(2, 2, QStringLiteral("1.5"));
    // Only the folder loses its write permission; place() left the file itself writable, so the
    // refusal must come from the folder. TearDown gives the permission back. Permission bits bind
    // an ordinary user only, so this needs a run that is not root.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    messages.texts.clear();
    saveThroughMenu();
    ASSERT_EQ(messages.texts, QStringList{QStringLiteral("Cannot save to the folder. The folder is marked as 'Read only'")});
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.cti")}) << "no temporary file left";
    // A failed save must not cost the user the edit: the changed value is still in the grid and
    // can be saved elsewhere.
    EXPECT_EQ(mx(2, 2), QStringLiteral("1.5"));
}

TEST_F(ProblemFilesTest, AReadOnlyOldFileOpensAndItsResaveFailsWithTheMessage)
{
    // An old version is needed here, because only then does opening try to write the file back.
    // That write fails with a message, yet the open counts as done: the matrix is shown and the
    // name is taken over.
    const QString path = place(QStringLiteral("version1.cti"), QStringLiteral("old.cti"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    const QByteArray before = readAll(path);
    openThroughMenu(path);
    EXPECT_EQ(messages.texts, QStringList{path + QStringLiteral(" could not be written: the file is marked as 'Read only'.")});
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(mx(4, 1), QStringLiteral("SOH2+"));
    EXPECT_EQ(DataFileName, QStringLiteral("old"));
}

TEST_F(ProblemFilesTest, ACellTheFileCannotHoldIsNamedAndNothingIsWritten)
{
    // A change that puts one unstorable text into a cell, and the place that the message must
    // name. The place is counted in matrix rows from 1, not in grid rows, so grid row 4 is matrix
    // row 3 when the sort moves nothing.
    struct Unwritable {
        const char* fixture;
        std::function<void(Input_Data&)> change;
        const char* named;
    };
    const Unwritable cases[] = {
        // Save sorts first: the three components lead, OH- is the fourth row.
        {"version2.5.cti", [](Input_Data& w) { w.Chem_MX_Grid->setTextMatrix(3, 1, QStringLiteral("OH\u2212")); },
         "Matrix row 4, name"},
        {"version2.4.cti", [](Input_Data& w) { w.Chem_Q1Q2_Grid->setTextMatrix(4, 1, QStringLiteral("x")); },
         "Matrix row 3, Q1 of surface 1"},
    };
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.named);
        // Both cases use the same name: place() removes the earlier file and copies afresh, and
        // the open replaces the matrix, so the bad cell of the first case is gone before the
        // second.
        const QString path = place(QString::fromLatin1(c.fixture), QStringLiteral("named.cti"));
        openThroughMenu(path);
        // Read after the open, since the 2.4 fixture has been rewritten as 2.5 by then. Bytes
        // taken before it would differ from the later ones even when the failed save wrote
        // nothing.
        const QByteArray before = readAll(path);
        messages.texts.clear();
        c.change(*input);
        saveThroughMenu();
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromLatin1(c.named))) << messages.texts[0].toStdString();
        EXPECT_EQ(readAll(path), before);
    }
}

// ---------------------------------------------------------------------------
// The automatic save after F9.

TEST_F(ProblemFilesTest, F9LeavesAnAutoSaveThatOpensToTheCalculatedProblem)
{
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"Ac-", "0", {"0", "1"}}, {"OH-", "-14", {"-1", "0"}}, {"HAc", "4.76", {"1", "1"}}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(pressF9());
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QString autoSave = QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti"));
    ASSERT_TRUE(QFile::exists(autoSave));
    // The automatic save must leave SaveFileName alone. Had it set the name, a later Save would go
    // into AutoSave.cti without asking.
    EXPECT_TRUE(SaveFileName.isEmpty()) << "the automatic save names nothing";

    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    openThroughMenu(autoSave);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(mx(5, 1), QStringLiteral("HAc"));
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 1), QStringLiteral("100"));
    EXPECT_TRUE(input->Comp[1][1]->isChecked());

    // The opened problem calculates again, to the same pH.
    unload<UserCalcRes>();
    ASSERT_NO_FATAL_FAILURE(calculateShowing({{1, 2}}));
    // 100 of H+ and 100 of Ac-, entered in thousandths, make a 0.1 molar acid. With x = [H+], x² +
    // Ka·x − Ka·c = 0, and the expected value takes the positive root: Ka is about 1.74e-5, x
    // about 1.31e-3 and the pH about 2.883. The OH- left out of the formula is far too small to
    // matter at a tolerance of 0.002.
    const double ka = std::pow(10.0, -4.76), c = 0.1;
    EXPECT_NEAR(shown(1, 1), -std::log10((-ka + std::sqrt(ka * ka + 4 * ka * c)) / 2), 0.002);
}

TEST_F(ProblemFilesTest, OpeningAnotherProblemLeavesNothingOfTheLast)
{
    // The order matters: the first file brings measured data and optimisation, the second a solid,
    // temperature settings, more rows and irregular volumes, and the last has none of these. Each
    // empty or unticked control below is one that an earlier file had filled.
    openThroughMenu(place(QStringLiteral("version2.1.cti"), QStringLiteral("first.cti")));
    openThroughMenu(place(QStringLiteral("version2.5.cti"), QStringLiteral("second.cti")));
    openThroughMenu(place(QStringLiteral("version0.cti"), QStringLiteral("third.cti")));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(NoComp, 2);
    EXPECT_EQ(NoSolids, 0);
    EXPECT_FALSE(input->TempDep_Chk->isChecked());
    EXPECT_FALSE(input->Temperature_chk->isChecked());
    EXPECT_FALSE(input->Optim_chk->isChecked());
    EXPECT_TRUE(input->IonModOption[4]->isChecked());
    EXPECT_EQ(mx(5, 1), QString());
    EXPECT_EQ(mx(6, 1), QString());
    EXPECT_EQ(input->VtIrreg->toPlainText(), QString());
    EXPECT_EQ(input->temperatur->text(), QStringLiteral("25"));
    EXPECT_EQ(input->OptDataMSFlex->textMatrix(1, 1), QString());
    EXPECT_EQ(description(), QStringLiteral("Acetic acid, pH varied"));
    EXPECT_EQ(heading(), QStringLiteral("Data File: third"));
}

// The read leaves the matrix grids' current cells on the first row, as New does; Open then opens
// the first name's editor. A click on a heading (over the columns, or a row number) moves no
// view and opens no editor out of view (at most one over the first row, where the current cells
// stand); a click on a cell opens its editor as before.
TEST_F(ProblemFilesTest, AClickOnAMatrixHeadingAfterOpenMovesNothing)
{
    openThroughMenu(place(QStringLiteral("version2.5.cti"), QStringLiteral("headings.cti")));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    // Both optional grids have to be on screen, as headings in them are clicked too. The 2.5
    // fixture shows them because it has ionic strength and temperature dependence on.
    ASSERT_TRUE(input->Chem_Ion_Grid->isVisible());
    ASSERT_TRUE(input->Chem_DHT_Grid->isVisible());
    const std::vector<platform::FlexGrid*> grids{input->Chem_MX_Grid, input->Chem_PQR_Grid, input->Chem_Q1Q2_Grid,
                                                 input->Chem_Ion_Grid, input->Chem_DHT_Grid,
                                                 input->Chem_Properties_Grid};
    // Matched with the grids by index: GridText1 belongs to the matrix grid and GridText5 to the
    // fifth one. The properties grid, sixth in the list, has no partner here, so the editor loop
    // runs over the editors and not over the grids.
    const QList<QLineEdit*> editors{input->GridText1, input->GridText2, input->GridText3, input->GridText4,
                                    input->GridText5};
    struct Heading {
        platform::FlexGrid* grid;
        int row, col;
    };
    // A heading is a cell in row 0 or 1, or the row number in column 0 of the matrix grid; {6, 0}
    // is the number beside the last row checked above. In the other grids column 0 holds data, so
    // only their upper rows are used.
    const std::vector<Heading> headings{{input->Chem_MX_Grid, 1, 1}, {input->Chem_MX_Grid, 0, 2},
                                        {input->Chem_MX_Grid, 6, 0}, {input->Chem_PQR_Grid, 1, 0},
                                        {input->Chem_Ion_Grid, 1, 0}, {input->Chem_DHT_Grid, 1, 1}};
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.grid->objectName().toStdString() + " " + std::to_string(h.row) + "," + std::to_string(h.col));
        clickCell(h.grid, h.row, h.col);
        // Row 2 is the first row below the two headings, so a top row of 2 means that the view has
        // not scrolled. All six grids are checked after each click, since a click in one could
        // move the others.
        for (platform::FlexGrid* g : grids)
            EXPECT_EQ(g->topRow(), 2) << g->objectName().toStdString();
        for (qsizetype i = 0; i < editors.size(); ++i)
            EXPECT_TRUE(!editors[i]->isVisible() || grids[std::size_t(i)]->row() == 2)
                << editors[i]->objectName().toStdString();
    }
    // A cell: its editor opens over it, the view stays.
    clickCell(input->Chem_MX_Grid, 3, 2);
    EXPECT_TRUE(input->GridText1->isVisible());
    EXPECT_EQ(input->GridText1->text(), QStringLiteral("-14"));
    EXPECT_EQ(input->Chem_MX_Grid->topRow(), 2);
    // With the current cell in view, a heading click opens its editor there again, as before.
    input->GridText1->hide();
    // This click differs from those in the loop: the current cell is now the one clicked before,
    // in row 3 and in view, so its editor is expected to come back, still without scrolling.
    clickCell(input->Chem_MX_Grid, 1, 1);
    EXPECT_TRUE(input->GridText1->isVisible());
    EXPECT_EQ(input->Chem_MX_Grid->topRow(), 2);
}

TEST_F(ProblemFilesTest, AStoredPointCountAbove700ShowsAs700)
{
    QByteArray bytes = readAll(fixturePath(QStringLiteral("version2.5.cti")));
    // Only the third of the four values changes, from 4 to 800, and the file stays readable. The
    // limit is applied without a message, as the empty list of messages below shows.
    bytes.replace("\"10\",\"0\",\"4\",\"1\"", "\"10\",\"0\",\"800\",\"1\"");
    writeAll(folder + QStringLiteral("many.cti"), bytes);
    openThroughMenu(folder + QStringLiteral("many.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(input->NoPoints->text(), QStringLiteral("700"));
}

TEST_F(ProblemFilesTest, AnAutoSaveThatCannotBeWrittenNeverStopsTheCalculation)
{
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"Ac-", "0", {"0", "1"}}, {"OH-", "-14", {"-1", "0"}}, {"HAc", "4.76", {"1", "1"}}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("100"));
    conc(1, 2, QStringLiteral("100"));
    // Changed only after the problem has been typed, and to a folder that is not there, so that
    // the automatic save at F9 must fail. The calculation has to end with its results loaded and
    // valid, and without a message.
    DefaultFileLocation = locationDir.path() + QStringLiteral("/does-not-exist");
    ASSERT_NO_FATAL_FAILURE(pressF9());
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_TRUE(isLoaded<UserCalcRes>());
    EXPECT_EQ(CalcResValid, TrueFlag);
}

// ---------------------------------------------------------------------------
// The matrix description window.

TEST_F(ProblemFilesTest, DescriptionWindowKeepsOkAndUndoesCancel)
{
    AboutChemicalMx& about = win<AboutChemicalMx>();
    EXPECT_FALSE(about.isVisible()) << "loaded hidden at start-up";
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Information about Chemical Matrix"));
    // Set directly, as an opened file would set it, before the window is shown. This is the text
    // that Cancel has to bring back, so the window must remember what it held when it was opened.
    about.TextBoxAboutChMx->setPlainText(QStringLiteral("from the file"));
    input->findChild<QPushButton*>(QStringLiteral("AboutChMx"))->click();
    ASSERT_TRUE(about.isVisible());
    about.TextBoxAboutChMx->setPlainText(QStringLiteral("edited"));
    about.AboutChMxCancel->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.TextBoxAboutChMx->toPlainText(), QStringLiteral("from the file"));

    input->findChild<QPushButton*>(QStringLiteral("AboutChMx"))->click();
    about.TextBoxAboutChMx->setPlainText(QStringLiteral("kept"));
    about.AboutChMxOK->click();
    EXPECT_EQ(about.TextBoxAboutChMx->toPlainText(), QStringLiteral("kept"));
    // The window may stand without a frame, so the flag is checked only where there is one. With
    // no close button in the frame, the user leaves through OK or Cancel, which decide what
    // happens to the text.
    if (QMdiSubWindow* f = about.frame())
        EXPECT_FALSE(f->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(ProblemFilesTest, DescriptionHoldsAtMost180CharactersWithBreaksCountingTwo)
{
    QTextEdit* box = win<AboutChemicalMx>().TextBoxAboutChMx;
    // 89 + 2 + 89 = 180: the break counts as the two characters "##" that the file uses for it,
    // although the box itself holds only 179. A limit on the plain length would let one more
    // character in.
    const QString full = QString(89, QLatin1Char('a')) + QLatin1Char('\n') + QString(89, QLatin1Char('b')); // 180 stored
    box->setPlainText(full);
    EXPECT_EQ(box->toPlainText(), full);
    // The cursor is put at the end so that the insertion acts like typing there. The whole text is
    // compared afterwards, so cutting an old character to make room for the new one would fail as
    // well.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("c"));
    EXPECT_EQ(box->toPlainText(), full) << "a 181st character is refused";
    // Saved and opened, the break comes back as "##".
    saveAsThroughMenu(folder + QStringLiteral("long.cti"));
    openThroughMenu(folder + QStringLiteral("long.cti"));
    EXPECT_EQ(box->toPlainText(), QString(89, QLatin1Char('a')) + QStringLiteral("##") + QString(89, QLatin1Char('b')));
}

TEST_F(ProblemFilesTest, ASaveIntoAFolderThatVanishedShowsTheMessage)
{
    openThroughMenu(place(QStringLiteral("version2.5.cti"), QStringLiteral("here.cti")));
    messages.texts.clear();
    saveAsThroughMenu(folder + QStringLiteral("gone/there.cti"));
    EXPECT_EQ(messages.texts, QStringList{folder + QStringLiteral("gone/there.cti could not be written: the folder ") + folder
                                          + QStringLiteral("gone does not exist.")});
    // The save reports the missing folder instead of creating it, so a mistyped path leaves no
    // stray folder behind.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("gone")));
    EXPECT_EQ(mx(6, 1), QStringLiteral("Ca3(PO4)2(s)"));
    EXPECT_EQ(heading(), QStringLiteral("Data File: here"));
}

TEST_F(ProblemFilesTest, AFailedSaveAsChangesNoNameAndSaysWhy)
{
    const QString path = place(QStringLiteral("version2.5.cti"), QStringLiteral("here.cti"));
    openThroughMenu(path);
    // Saved once before the failures, so that the bytes kept in "before" are what the program
    // writes for this problem. The last Save of the test can then be compared with them byte for
    // byte.
    saveThroughMenu();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QByteArray before = readAll(path);
    writeAll(folder + QStringLiteral("plain.txt"), "a file, not a folder");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("locked")));
    // The file must be written before its folder is locked, or it could not be made at all. Its
    // content "old" shows later whether a failed save got through, either directly or by way of
    // the link.
    writeAll(folder + QStringLiteral("locked/there.cti"), "old");
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    writeAll(folder + QStringLiteral("kept.cti"), "old");
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("kept.cti"), QFileDevice::ReadOwner));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("taken.cti")));
    // The target is relative and is resolved from the folder that holds the link, so it leads to
    // locked/there.cti. The link itself stands in a writable folder; the save fails only because
    // it follows the link into the locked one.
    ASSERT_TRUE(QFile::link(QStringLiteral("locked/there.cti"), folder + QStringLiteral("into-locked.cti")));
    writeAll(folder + QStringLiteral("full.cti"), "old");

    // The default for systemWrites lets the cases that fail for real leave it out. Only the full
    // disk, which cannot be arranged with files and permissions, needs scripted system writes.
    const struct {
        const char* what;
        QString path;
        QString message;
        std::vector<int> systemWrites = {}; // empty: the system's own
    } cases[] = {
        {"a folder that does not exist", folder + "gone/there.cti",
         folder + "gone/there.cti could not be written: the folder " + folder + "gone does not exist."},
        {"a path through a regular file", folder + "plain.txt/there.cti",
         folder + "plain.txt/there.cti could not be written: " + folder + "plain.txt is a file, not a folder."},
        {"a read-only folder", folder + "locked/there.cti", "Cannot save to the folder. The folder is marked as 'Read only'"},
        {"a read-only file", folder + "kept.cti", folder + "kept.cti could not be written: the file is marked as 'Read only'."},
        {"a folder in the file's place", folder + "taken.cti",
         folder + "taken.cti could not be written: a folder of that name is in the way."},
        {"a link into a read-only folder", folder + "into-locked.cti",
         "Cannot save to the folder. The folder is marked as 'Read only'"},
        {"a full disk", folder + "full.cti", folder + "full.cti could not be written: there is not enough space on the disk.",
         ScriptedSystemWrite::diskFillsUp()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        // The scripted writes exist only around the one save that needs them. They are made after
        // the message list is cleared and end before the checks, so the other cases and the later
        // reads use the system's own calls.
        std::optional<ScriptedSystemWrite> system;
        if (!c.systemWrites.empty())
            system.emplace(c.systemWrites);
        saveAsThroughMenu(c.path);
        system.reset();
        EXPECT_EQ(messages.texts, QStringList{c.message});
        // SaveFolder, both names and the heading change together on a successful Save As, so all
        // of them are checked after each failure. If one had moved on, the plain Save at the end
        // would go to a different file.
        EXPECT_EQ(SaveFolder, folder);
        EXPECT_EQ(SaveFileName, QStringLiteral("here"));
        EXPECT_EQ(DataFileName, QStringLiteral("here"));
        EXPECT_EQ(heading(), QStringLiteral("Data File: here"));
    }
    EXPECT_EQ(readAll(folder + QStringLiteral("locked/there.cti")), "old");
    EXPECT_EQ(readAll(folder + QStringLiteral("kept.cti")), "old");
    EXPECT_EQ(readAll(folder + QStringLiteral("full.cti")), "old");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("into-locked.cti")).isSymLink());
    // Hidden files are listed too, so a temporary file whose name begins with a dot would be seen.
    // The list comes sorted by name and leaves out folders, which is why "locked" and "taken.cti"
    // do not appear.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"full.cti", "here.cti", "into-locked.cti", "kept.cti", "plain.txt"}))
        << "no temporary file left";
    // TearDown restores the permissions of the problem folder only. A subfolder left locked would
    // keep its file from being deleted when the temporary folder is cleaned up.
    QFile::setPermissions(folder + QStringLiteral("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The next Save writes the problem under its own name, as before.
    messages.texts.clear();
    saveThroughMenu();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("gone")));
}

TEST_F(ProblemFilesTest, AProblemFileThatIsALinkIsSavedIntoTheFileItPointsTo)
{
    // The file lives in a store of its own; the read-only folder the chemist opens it from
    // holds only a link to it.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("store")));
    // Both folders must exist before place() and the link, as copying and linking create no
    // folders.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("desk")));
    const QString stored = place(QStringLiteral("version2.5.cti"), QStringLiteral("store/acid.cti"));
    const QString link = folder + QStringLiteral("desk/acid.cti");
    ASSERT_TRUE(QFile::link(QStringLiteral("../store/acid.cti"), link));
    // With the folder locked, a save that put a temporary file beside the link, or replaced the
    // link by a file, would fail. Only a save that first resolves the link and works in "store"
    // can succeed.
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("desk"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    openThroughMenu(link);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    input->Chem_MX_Grid->setTextMatrix(2, 2, QStringLiteral("1.5"));

    saveThroughMenu();

    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The link was made with a relative target, but Qt returns the absolute path, so it can be
    // compared with the path that place() gave.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), stored);
    EXPECT_EQ(QDir(folder + QStringLiteral("desk")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("acid.cti")});
    EXPECT_EQ(heading(), QStringLiteral("Data File: acid"));
    QFile::setPermissions(folder + QStringLiteral("desk"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The stored file holds what was saved.
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    // Opened by its real path, not through the link, and after New has emptied the grid, so the
    // 1.5 can only come from the file in the store.
    openThroughMenu(stored);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    EXPECT_EQ(mx(2, 2), QStringLiteral("1.5"));
}

TEST_F(ProblemFilesTest, HardNumbersComeBackAsTheSameValuesAfterSaveAndOpen)
{
    // Plane charges that need 8 or 9 digits (thirds, 2^24 + 1, the smallest normal single,
    // negative zero, both sides of the exponent form), and settings and measured values that
    // need 17: saved and opened again, each reads as the value the file held.
    const QString path = place(QStringLiteral("hardvalues2.5.cti"), QStringLiteral("hard.cti"));
    // Parsed before the program opens or saves the file, so the expected values come from the
    // fixture's own texts and not from anything the program wrote.
    const CtiDocument file = *readCti(readAll(path), nullptr);
    // Values are compared, not texts, since the save may write the same number in another form. A
    // text that does not parse becomes -999, so a number on one side and an empty or unreadable
    // cell on the other still differ.
    auto single = [](const QString& text) { return ctiSingle(text).value_or(-999.0f); };
    auto number = [](const QString& text) { return platform::parseNumber(text).value_or(-999.0); };
    auto expectTheFilesValues = [&] {
        ASSERT_EQ(NoSurf, 2);
        for (std::size_t s = 0; s < file.rows.size(); ++s) {
            // Rows are found by name because the save sorts the matrix, so the row order may
            // differ from the file's. The search stops after the last species, and the assertion
            // that follows then reports the missing name.
            int r = 2;
            while (r < 2 + NoSpecies && mx(r, 1) != file.rows[s].name)
                ++r;
            ASSERT_EQ(mx(r, 1), file.rows[s].name);
            for (int t = 0; t < 2; ++t) {
                const CtiPlanes& p = file.rows[s].planes[std::size_t(t)];
                // Each surface takes three columns of this grid, the last two being Q1 and Q2:
                // columns 1 and 2 for the first surface, 4 and 5 for the second.
                EXPECT_EQ(single(input->Chem_Q1Q2_Grid->textMatrix(r, 3 * t + 1)), single(p.q1)) << p.q1.toStdString();
                EXPECT_EQ(single(input->Chem_Q1Q2_Grid->textMatrix(r, 3 * t + 2)), single(p.q2)) << p.q2.toStdString();
            }
        }
        for (int c = 1; c <= CtiOptColumns; ++c)
            for (int f : {2, 33, 34, 35})
                EXPECT_EQ(OptColSettings(c, f).number(), file.optim->setting(c, f).number) << c << ", " << f;
        for (int c : {1, 2})
            for (int r = 1; r <= 20; ++r)
                EXPECT_EQ(number(input->OptDataMSFlex->textMatrix(r, c)), number(file.optim->cell(r, c)))
                    << file.optim->cell(r, c).toStdString();
    };
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    expectTheFilesValues();
    saveThroughMenu();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    openThroughMenu(path);
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    expectTheFilesValues();
    // The texts written are the shortest that read back to the same value.
    const QByteArray saved = readAll(path);
    // 2^24 + 1 = 16777217 has no single of its own; it lies halfway between 16777216 and 16777218
    // and rounds to the first, hence 1.6777216E+07. A third needs 8 digits to read back as the
    // same single, while 7 are enough for -0.6666667.
    EXPECT_TRUE(saved.contains(",0.33333334,-0.6666667,\"0\",1.6777216E+07,-1.6777216E+07,")) << saved.mid(60, 400).toStdString();
    // The double next above 0.3, which is what 0.1 + 0.2 gives. With one digit less it would be
    // written as 0.3 and read back as a different value.
    EXPECT_TRUE(saved.contains("\r\n0.30000000000000004\r\n"));
}

// A user whose language settings use the decimal comma (Swedish, say): the program starts with
// that locale in force, as Qt sets it from the environment, and still writes and reads the dot.
class CommaLocaleTest : public ProblemFilesTest {
protected:
    void SetUp() override
    {
        // The locale has to be in force before the base SetUp starts the program. The skip comes
        // only after that SetUp, because TearDown runs for a skipped test too and needs everything
        // it undoes to be there.
        const bool comma = useCommaLocale(scratch.path().toStdString());
        ProblemFilesTest::SetUp();
        if (!comma)
            GTEST_SKIP() << "no locale with a decimal comma could be made here";
    }
    void TearDown() override
    {
        ProblemFilesTest::TearDown();
        // The C locale belongs to the whole process, so it is put back for the tests that run
        // after this one, and only once the program has been taken down under the locale it ran
        // with.
        std::setlocale(LC_ALL, "C");
    }
    // Built with the test object and so ready when SetUp passes its path to useCommaLocale. It is
    // removed with the object, after TearDown has left the locale.
    QTemporaryDir scratch;
};

TEST_F(CommaLocaleTest, NumbersAreWrittenAndReadWithTheDot)
{
    // -13.997 and 4.76 have decimals that would show a comma if the locale were used to write
    // them. A comma also separates the items of a matrix row, so a number written that way could
    // be taken for two.
    typeMatrix(2, {{"H+", "0", {"1", "0"}}, {"Ac-", "0", {"0", "1"}}, {"OH-", "-13.997", {"-1", "0"}}, {"HAc", "4.76", {"1", "1"}}});
    chooseKinds({2, 2});
    conc(1, 1, QStringLiteral("0.5"));
    conc(1, 2, QStringLiteral("0.25"));
    input->selectTab(0);
    saveAsThroughMenu(folder + QStringLiteral("acetic.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    const QByteArray saved = readAll(folder + QStringLiteral("acetic.cti"));
    EXPECT_TRUE(saved.contains("-13.997")) << saved.left(300).toStdString();
    EXPECT_TRUE(saved.contains("4.76"));
    EXPECT_FALSE(saved.contains("4,76"));

    main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
    openThroughMenu(folder + QStringLiteral("acetic.cti"));
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    // The reading half: under the same locale, a parser that expected a comma would stop at the
    // dot or refuse the number. The concentrations 0.5 and 0.25 are checked too, as they are kept
    // in another grid.
    EXPECT_EQ(mx(4, 2), QStringLiteral("-13.997"));
    EXPECT_EQ(mx(5, 2), QStringLiteral("4.76"));
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 1), QStringLiteral("0.5"));
    EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 2), QStringLiteral("0.25"));
}
