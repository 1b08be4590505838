// The matrix and constant files: worked examples to the byte, the fields by model, Donnan on
// and off, and fields that would break a line.
#include "addin/AddinFiles.h"
#include "addin/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace addin;

namespace {

// Builds problems as AddinSnapshot values, turns them into lines with Write_MatrixFile and
// Write_ConstantFile, and compares these field by field; the two worked examples also go through
// writeTextFile, to be compared as bytes. A matrix line has nine fixed fields, then one
// coefficient per component and three plane charges per surface. Numbers the code prints itself
// have a blank or minus before and a blank after, while cell texts go in unchanged, which is why
// both " 9999 " and "9999" are expected. On bad input the error names the field and no lines are
// returned.
MatrixRowTexts row(const QString& name, const QString& molWeight, const QString& logB, QStringList coefficients)
{
    MatrixRowTexts r;
    r.name = name;
    r.molWeight = molWeight;
    r.logB = logB;
    r.coefficients = std::move(coefficients);
    r.z = QStringLiteral("0");
    r.aOrBa = QStringLiteral("0");
    r.e = QStringLiteral("0");
    r.dH = QStringLiteral("0");
    r.t1 = QStringLiteral("25");
    r.phase = QStringLiteral("Soluble");
    return r;
}

// H+ and Ac- with HAc, one three-plane surface, Ext. Debye-Hückel and temperature-dependent
// constants.
AddinSnapshot acetic()
{
    AddinSnapshot p;
    p.noComp = 2;
    // The species count includes the components, so 2 and 3 stand for three rows in all: H+, Ac-
    // and HAc.
    p.noSpecies = 3;
    p.noSurf = 1;
    p.ionicStrength = true;
    p.tempDependent = true;
    p.model = ActivityModel::ExtDebyeHuckel;
    p.surfaceModels = {SurfaceModel::TPM};
    auto h = row(QStringLiteral("H+"), QStringLiteral("1.008"), QStringLiteral("0"), {QStringLiteral("1"), QStringLiteral("0")});
    h.z = QStringLiteral("1");
    h.aOrBa = QStringLiteral("9");
    // H+ is a component, so the 7 and 30 set here must not reach the file; its line has 25 and 0
    // in those places.
    h.dH = QStringLiteral("7");
    h.t1 = QStringLiteral("30");
    auto ac = row(QStringLiteral("Ac-"), QStringLiteral("59.04"), QStringLiteral("0"), {QStringLiteral("0"), QStringLiteral("1")});
    ac.z = QStringLiteral("-1");
    ac.aOrBa = QStringLiteral("4.5");
    auto hac = row(QStringLiteral("HAc"), QStringLiteral("60.05"), QStringLiteral("4.76"), {QStringLiteral("1"), QStringLiteral("1")});
    hac.aOrBa = QStringLiteral("4.5");
    hac.dH = QStringLiteral("0.41");
    // There must be three texts per surface, used or not; with one surface that makes three for
    // each row.
    for (auto* r : {&h, &ac, &hac})
        r->planeCharges = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    p.rows = {h, ac, hac};
    return p;
}

// One non-solid row and one solid row with every cell set, for the fields by model.
AddinSnapshot twoRows()
{
    AddinSnapshot p;
    p.noComp = 1;
    // Solids are counted apart from the species and follow them in rows, so the solid is the
    // second row here.
    p.noSpecies = 1;
    p.noSolids = 1;
    p.ionicStrength = true;
    auto a = row(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("0"), {QStringLiteral("1")});
    a.z = QStringLiteral("2");
    a.aOrBa = QStringLiteral("4.5");
    a.e = QStringLiteral("0.1");
    auto s = row(QStringLiteral("AS"), QStringLiteral("20"), QStringLiteral("-3"), {QStringLiteral("1")});
    s.phase = QStringLiteral("Solid");
    s.z = QStringLiteral("0");
    // The solid has an a and an e as well, to show that the file leaves them out for a solid
    // whatever its cells hold.
    s.aOrBa = QStringLiteral("5");
    s.e = QStringLiteral("0.2");
    p.rows = {a, s};
    return p;
}

// Writes the lines to a temporary folder and reads them back without text mode, so that the line
// ends are compared too. An empty text from writeTextFile means success.
QByteArray bytesWritten(const QStringList& lines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    EXPECT_EQ(writeTextFile(path, lines), QString());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList fields(const QString& line) { return line.split(QLatin1Char(';')); }

} // namespace

TEST(PrintedNumber, BlankOrMinusBeforeAndOneBlankAfter)
{
    // The place before the number holds a minus or a blank, and negative zero counts as zero.
    // Small values go over to an exponent of at least two digits, and a third is cut to 15 digits.
    const std::vector<std::pair<double, const char*>> cases = {
        {9999, " 9999 "}, {4.5, " 4.5 "}, {-4.5, "-4.5 "}, {0, " 0 "}, {-0.0, " 0 "},
        {0.5, " 0.5 "}, {1e-5, " 1E-05 "}, {-1, "-1 "}, {1.0 / 3, " 0.333333333333333 "}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(printedNumber(value), QString::fromLatin1(text)) << value;
}

TEST(MatrixFile, WorkedExampleToTheByte)
{
    const FileLines out = Write_MatrixFile(acetic());
    ASSERT_TRUE(out.ok()) << out.error.toStdString();
    // In the HAc line, 0 says that the row is no component and 1 is the phase code; then come log
    // B 4.76, temperature 25, dH 0.41, charge 0 and size 4.5, the coefficients 1;1 and three plane
    // charges.
    EXPECT_EQ(bytesWritten(out.lines),
              QByteArray("1.008; 9999 ;1;1;0;25;0;1; 9 ;1;0;0;0;0\r\n"
                         "59.04; 9999 ;1;1;0;25;0;-1; 4.5 ;0;1;0;0;0\r\n"
                         "60.05; 9999 ;0;1;4.76;25;0.41;0; 4.5 ;1;1;0;0;0\r\n"));
}

// Compared with the worked example only fields 2 and 9 change: the mark loses its blanks and the
// size 4.5 gives way to 9999.
TEST(MatrixFile, PitzerWritesTheTextMarkAndNoSize)
{
    AddinSnapshot p = acetic();
    p.model = ActivityModel::Pitzer;
    EXPECT_EQ(Write_MatrixFile(p).lines.value(2), QStringLiteral("60.05;9999;0;1;4.76;25;0.41;0; 9999 ;1;1;0;0;0"));
}

TEST(MatrixFile, FieldsTwoAndNineByActivityModel)
{
    struct Case {
        bool ionic;
        ActivityModel model;
        const char* field2;
        const char* field9;
    };
    // Field 2 takes e, as the cell's own text, for SIT alone; the four Debye-Hückel type models
    // print 9999 as a number and the rest write it as text. Field 9 takes the size for
    // ExtDebyeHuckel and SIT and is 9999 otherwise. With ionic strength off the model has no
    // effect.
    const Case cases[] = {
        {false, ActivityModel::ExtDebyeHuckel, "9999", " 9999 "},
        {true, ActivityModel::Pitzer, "9999", " 9999 "},
        {true, ActivityModel::DebyeHuckel, " 9999 ", " 9999 "},
        {true, ActivityModel::ExtDebyeHuckel, " 9999 ", " 4.5 "},
        {true, ActivityModel::Guntelberg, " 9999 ", " 9999 "},
        {true, ActivityModel::Davies, " 9999 ", " 9999 "},
        {true, ActivityModel::None, "9999", " 9999 "},
        {true, ActivityModel::SIT, "0.1", " 4.5 "},
    };
    for (const Case& c : cases) {
        AddinSnapshot p = twoRows();
        p.ionicStrength = c.ionic;
        p.model = c.model;
        const FileLines out = Write_MatrixFile(p);
        ASSERT_TRUE(out.ok());
        // Split fields count from 0, so species[1] is field 2 and species[8] is field 9.
        const QStringList species = fields(out.lines[0]);
        const QStringList solid = fields(out.lines[1]);
        const int model = static_cast<int>(c.model);
        EXPECT_EQ(species[1], QString::fromLatin1(c.field2)) << model;
        EXPECT_EQ(species[8], QString::fromLatin1(c.field9)) << model;
        // z goes with ionic strength; a solid row never has activity values
        EXPECT_EQ(species[7], c.ionic ? QStringLiteral("2") : QStringLiteral("0")) << model;
        EXPECT_EQ(solid[1], QStringLiteral("9999")) << model;
        EXPECT_EQ(solid[8], QStringLiteral(" 9999 ")) << model;
        EXPECT_EQ(solid[3], QStringLiteral("4"));
    }
}

TEST(MatrixFile, PlaneChargesBySurfaceModel)
{
    struct Case {
        SurfaceModel model;
        const char* planes;
    };
    // Each surface keeps its three places, and a plane its model does not use is written as 0.
    // From 0.5, -1 and 2, Stern keeps the first and third, giving 0.5;0;2, while ECCM and TpLM
    // keep the first two.
    const Case cases[] = {
        {SurfaceModel::CCM, "0.5;0;0"},    {SurfaceModel::ECCM, "0.5;-1;0"}, {SurfaceModel::DLM, "0.5;0;0"},
        {SurfaceModel::Stern, "0.5;0;2"},  {SurfaceModel::TpLM, "0.5;-1;0"}, {SurfaceModel::TPM, "0.5;-1;2"},
    };
    for (const Case& c : cases) {
        AddinSnapshot p = twoRows();
        p.noSurf = 2;
        // The second surface stays TPM throughout, so 3;4;5 shows that the model of the first
        // surface does not touch or shift the charges of the next.
        p.surfaceModels = {c.model, SurfaceModel::TPM};
        for (auto& r : p.rows)
            r.planeCharges = {"0.5", "-1", "2", "3", "4", "5"};
        const FileLines out = Write_MatrixFile(p);
        ASSERT_TRUE(out.ok());
        const QStringList f = fields(out.lines[0]);
        ASSERT_EQ(f.size(), 9 + 1 + 6);
        // The charges start at index 10, after nine fixed fields and the single coefficient.
        EXPECT_EQ(f.mid(10, 3).join(QLatin1Char(';')), QString::fromLatin1(c.planes)) << static_cast<int>(c.model);
        EXPECT_EQ(f.mid(13, 3).join(QLatin1Char(';')), QStringLiteral("3;4;5"));
    }
}

TEST(MatrixFile, PhaseCodesComponentsAndTemperature)
{
    AddinSnapshot p = acetic();
    // The phase is compared exactly: "Solid" gives 4, and everything else gives 1, "solid" in
    // small letters included.
    const char* phases[] = {"Gas", "Surface", "Surf.Comp.", "Donnan", "Soluble", "solid", "Solid"};
    for (const char* phase : phases) {
        p.rows[2].phase = QString::fromLatin1(phase);
        EXPECT_EQ(fields(Write_MatrixFile(p).lines[2])[3], QString::fromLatin1(qstrcmp(phase, "Solid") ? "1" : "4"))
            << phase;
    }
    // Temperature data only for non-component rows, and only with temperature-dependent constants.
    p = acetic();
    p.tempDependent = false;
    // Index 5 is the temperature and index 6 dH; with the option off, the 0.41 of HAc is replaced
    // by 0.
    EXPECT_EQ(fields(Write_MatrixFile(p).lines[2]).mid(5, 2), (QStringList{"25", "0"}));
    p.tempDependent = true;
    EXPECT_EQ(fields(Write_MatrixFile(p).lines[0]).mid(2, 5), (QStringList{"1", "1", "0", "25", "0"}));
}

// Donnan alone is enough for the charge to be written, but e and the size need ionic strength, so
// the SIT model set here has no effect.
TEST(MatrixFile, DonnanWithoutIonicStrengthWritesZOnly)
{
    AddinSnapshot p = twoRows();
    p.ionicStrength = false;
    p.donnan = true;
    p.model = ActivityModel::SIT;
    const QStringList f = fields(Write_MatrixFile(p).lines[0]);
    EXPECT_EQ(f[1], QStringLiteral("9999"));
    EXPECT_EQ(f[7], QStringLiteral("2"));
    EXPECT_EQ(f[8], QStringLiteral(" 9999 "));
}

TEST(MatrixFile, EmptyMolWeightAndNegativeSize)
{
    AddinSnapshot p = acetic();
    p.rows[2].molWeight.clear();
    p.rows[2].aOrBa = QStringLiteral("-4.5");
    // The empty weight still takes up its field, so the line starts with the separator and the
    // field count holds. The minus takes the place of the leading blank in the size.
    EXPECT_EQ(Write_MatrixFile(p).lines[2], QStringLiteral("; 9999 ;0;1;4.76;25;0.41;0;-4.5 ;1;1;0;0;0"));
}

TEST(MatrixFile, FieldThatBreaksTheLayoutIsNamedAndNothingIsWritten)
{
    // spoil changes one cell of an otherwise good problem, in the row counted from 1 as in the
    // message.
    struct Case {
        int row;
        void (*spoil)(MatrixRowTexts&);
        const char* message;
    };
    const Case cases[] = {
        {3, [](MatrixRowTexts& r) { r.molWeight = "60;05"; },
         "The matrix file is not written: row 3 (HAc), mol weight holds \";\"."},
        {3, [](MatrixRowTexts& r) { r.molWeight = "\"60\""; },
         "The matrix file is not written: row 3 (HAc), mol weight holds a double quote."},
        {2, [](MatrixRowTexts& r) { r.molWeight = "59\r\n04"; },
         "The matrix file is not written: row 2 (Ac-), mol weight holds a line end."},
        {3, [](MatrixRowTexts& r) { r.logB = "4.76\n"; },
         "The matrix file is not written: row 3 (HAc), log B holds a line end."},
        {3, [](MatrixRowTexts& r) { r.coefficients[1] = "1;"; },
         "The matrix file is not written: row 3 (HAc), coefficient 2 holds \";\"."},
        {3, [](MatrixRowTexts& r) { r.planeCharges[2] = "\""; },
         "The matrix file is not written: row 3 (HAc), Q2 of surface 1 holds a double quote."},
        {1, [](MatrixRowTexts& r) { r.molWeight = QString::fromUtf8("1.008 α"); },
         "The matrix file is not written: row 1 (H+), mol weight holds \"α\", a character that cannot be written."},
        {3, [](MatrixRowTexts& r) { r.aOrBa = "big"; },
         "The matrix file is not written: row 3 (HAc), a \"big\" is no number."},
    };
    for (const Case& c : cases) {
        AddinSnapshot p = acetic();
        c.spoil(p.rows[c.row - 1]);
        const FileLines out = Write_MatrixFile(p);
        EXPECT_EQ(out.error, QString::fromUtf8(c.message));
        // One bad field empties the whole result, so a caller cannot write a file that stops
        // partway.
        EXPECT_TRUE(out.lines.isEmpty());
    }
    // Windows-1252 has the euro sign; a cell the file does not use may hold anything.
    AddinSnapshot p = acetic();
    p.rows[0].molWeight = QString::fromUtf8("1€");
    // H+ is a component, so its temperature cell is not written and the separator in it does no
    // harm.
    p.rows[0].t1 = QStringLiteral(";");
    EXPECT_TRUE(Write_MatrixFile(p).ok());
}

// The species and solids make 290 + 10 = 300 rows, and each line has 9 fixed fields, 15
// coefficients and 5 × 3 = 15 plane charges, 39 in all.
TEST(MatrixFile, LargestMatrixHasEveryField)
{
    AddinSnapshot p;
    p.noComp = 15;
    p.noSpecies = 290;
    p.noSolids = 10;
    p.noSurf = 5;
    p.surfaceModels.assign(5, SurfaceModel::TPM);
    for (int i = 0; i < 300; ++i) {
        QStringList coefficients;
        for (int k = 0; k < 15; ++k)
            coefficients << QString::number(i == k ? 1 : 0);
        auto r = row(QStringLiteral("S%1").arg(i + 1), QStringLiteral("1"), QStringLiteral("1"), coefficients);
        r.planeCharges = QStringList(15, QStringLiteral("0"));
        p.rows.push_back(r);
    }
    const FileLines out = Write_MatrixFile(p);
    ASSERT_EQ(out.lines.size(), 300);
    for (const QString& line : out.lines)
        ASSERT_EQ(fields(line).size(), 9 + 15 + 15);
}

namespace {

// Five soluble species with ionic strength on and no surfaces. Both paraB and paraD are set, so a
// test can tell which of the two a model picks: 0.3 or 0.2.
AddinSnapshot daviesProblem()
{
    AddinSnapshot p;
    p.noComp = 2;
    p.noSpecies = 5;
    p.ionicStrength = true;
    p.model = ActivityModel::Davies;
    p.catConc = QStringLiteral("100");
    p.catCha = QStringLiteral("1");
    p.anConc = QStringLiteral("100");
    p.anCha = QStringLiteral("-1");
    p.paraB = QStringLiteral("0.3");
    p.paraD = QStringLiteral("0.2");
    for (int i = 1; i <= 5; ++i)
        p.rows.push_back(row(QStringLiteral("S%1").arg(i), {}, QStringLiteral("0"), {"1", "0"}));
    return p;
}

// Components H+ and X-, bulk species, then a Donnan H+ and two Donnan surface species.
AddinSnapshot donnanProblem()
{
    AddinSnapshot p = daviesProblem();
    p.donnan = true;
    p.noSpecies = 6;
    const char* names[] = {"H+", "X-", "HX", "H+d", "Y-", "Z-"};
    const char* phases[] = {"Soluble", "Soluble", "Soluble", "Donnan", "Donnan", "Donnan"};
    // The five rows from daviesProblem have to go first, since the row numbers 1 to 6 are what the
    // Donnan lines report.
    p.rows.clear();
    for (int i = 0; i < 6; ++i) {
        p.rows.push_back(row(QString::fromLatin1(names[i]), {}, QStringLiteral("0"), {"1", "0"}));
        p.rows.back().phase = QString::fromLatin1(phases[i]);
    }
    // The Donnan data are names to be looked up in rows, apart from donnanPhaseH, which is already
    // a row number: H+ is found in row 1, Y- in row 5 and Z- in row 6.
    p.donnanH = QStringLiteral("H+");
    p.donnanSurfaces = {QStringLiteral("Y-"), QStringLiteral("Z-")};
    p.donnanPhaseH = 4;
    return p;
}

} // namespace

TEST(ConstantFile, WorkedExampleWithDaviesToTheByte)
{
    const ConstantFileLines out = Write_ConstantFile(daviesProblem());
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(bytesWritten(out.lines), QByteArray(" 2 \r\n 1 \r\n 5 \r\n 0 \r\n 0 \r\n 2 \r\n 4 \r\n100\r\n1\r\n100\r\n-1\r\n"
                                                  " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n0.2\r\n"));
    // The number of bulk species is given only with Donnan on; otherwise the optional stays empty.
    EXPECT_FALSE(out.noOfBulkSpecies);
}

TEST(ConstantFile, ActivityLinesByModel)
{
    struct Case {
        bool ionic;
        bool donnan;
        ActivityModel model;
        const char* code;
        const char* index;
        const char* parameter;
    };
    // The code is 0 without a model, 1 for Pitzer and 2 for the others, with 3 added when Donnan
    // is on, so Guntelberg with Donnan gives 5. The index names the model and is 0 when ionic
    // strength is off. The parameter is paraB for ExtDebyeHuckel, paraD for Davies and 0 for the
    // rest.
    const Case cases[] = {
        {false, false, ActivityModel::Davies, " 0 ", " 0 ", " 0 "},
        {false, true, ActivityModel::Davies, " 3 ", " 0 ", " 0 "},
        {true, false, ActivityModel::None, " 0 ", " 5 ", " 0 "},
        {true, true, ActivityModel::None, " 3 ", " 5 ", " 0 "},
        {true, false, ActivityModel::Pitzer, " 1 ", " 0 ", " 0 "},
        {true, true, ActivityModel::Pitzer, " 4 ", " 0 ", " 0 "},
        {true, false, ActivityModel::DebyeHuckel, " 2 ", " 1 ", " 0 "},
        {true, false, ActivityModel::ExtDebyeHuckel, " 2 ", " 2 ", "0.3"},
        {true, true, ActivityModel::Guntelberg, " 5 ", " 3 ", " 0 "},
        {true, false, ActivityModel::Davies, " 2 ", " 4 ", "0.2"},
        {true, true, ActivityModel::SIT, " 5 ", " 6 ", " 0 "},
    };
    for (const Case& c : cases) {
        AddinSnapshot p = donnanProblem();
        p.ionicStrength = c.ionic;
        p.donnan = c.donnan;
        p.model = c.model;
        const QStringList l = Write_ConstantFile(p).lines;
        ASSERT_EQ(l.size(), 18);
        const int model = static_cast<int>(c.model);
        EXPECT_EQ(l[5], QString::fromLatin1(c.code)) << model << c.ionic << c.donnan;
        EXPECT_EQ(l[6], QString::fromLatin1(c.index)) << model;
        EXPECT_EQ(l[17], QString::fromLatin1(c.parameter)) << model;
        // Without ionic strength the boxes are passed over: both concentrations become 0, with the
        // charges fixed at 1 and -1.
        EXPECT_EQ(l.mid(7, 4), c.ionic ? (QStringList{"100", "1", "100", "-1"}) : (QStringList{" 0 ", " 1 ", " 0 ", "-1 "}));
    }
}

TEST(ConstantFile, DonnanOnAndOff)
{
    AddinSnapshot p = donnanProblem();
    ConstantFileLines out = Write_ConstantFile(p);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.lines[1], QStringLiteral(" 2 "));
    // Three bulk species, bulk H+ in row 1, Donnan H+ in row 4, the surface species in rows 5 and
    // 6, and 0 for the third one, which is not given.
    EXPECT_EQ(out.lines.mid(11, 6), (QStringList{" 3 ", "1", "4", "5", "6", "0"}));
    EXPECT_EQ(out.noOfBulkSpecies, 3);

    p.donnan = false;
    out = Write_ConstantFile(p);
    EXPECT_EQ(out.lines[1], QStringLiteral(" 1 "));
    // With Donnan off the six lines remain as printed zeros, so the file keeps its 18 lines.
    EXPECT_EQ(out.lines.mid(11, 6), QStringList(6, QStringLiteral(" 0 ")));
    EXPECT_FALSE(out.noOfBulkSpecies);
}

TEST(ConstantFile, DonnanSpeciesSearch)
{
    // A repeated bulk H+ name gives its last row while the search goes on.
    AddinSnapshot p = donnanProblem();
    p.rows[2].name = QStringLiteral("H+");
    EXPECT_EQ(Write_ConstantFile(p).lines[12], QStringLiteral("3"));
    // Three surface species found: the search stops, a later duplicate does not count.
    p = donnanProblem();
    p.rows[2].name = QStringLiteral("W-");
    p.donnanSurfaces = {QStringLiteral("Y-"), QStringLiteral("Z-"), QStringLiteral("W-")};
    // Y-, Z- and W- have all been found by row 6, so this copy of H+ in row 7 is not reached and
    // its line stays 1. noSpecies must be raised to 7 for the row to count at all.
    p.rows.push_back(p.rows[0]);
    p.noSpecies = 7;
    EXPECT_EQ(Write_ConstantFile(p).lines.mid(12, 5), (QStringList{"1", "4", "5", "6", "3"}));
    // Names are compared exactly; a first surface species not found is empty text.
    p = donnanProblem();
    p.donnanSurfaces = {QStringLiteral("y-")};
    // Only the first surface species leaves an empty text when it is not found; the second and
    // third, which are not given, are 0.
    EXPECT_EQ(Write_ConstantFile(p).lines.mid(12, 5), (QStringList{"1", "4", "", "0", "0"}));
}

TEST(ConstantFile, BoxTextThatBreaksALineIsNamed)
{
    AddinSnapshot p = daviesProblem();
    p.anCha = QStringLiteral("-1\"");
    ConstantFileLines out = Write_ConstantFile(p);
    EXPECT_EQ(out.error, QStringLiteral("The constant file is not written: line 11, anion charge holds a double quote."));
    EXPECT_TRUE(out.lines.isEmpty());
    // Boxes the file does not use are not looked at.
    p.ionicStrength = false;
    EXPECT_TRUE(Write_ConstantFile(p).ok());
}

TEST(ChosenPath, FolderAndBaseNameCutAtTheLastDot)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* base;
    };
    // Only the last dot after the last slash cuts the name: a.b.txt gives a.b, and the dot in the
    // folder out.d leaves Matrix whole.
    const Case cases[] = {{"/out/run1.dat", "/out/", "run1"},
                          {"/out/results.csv", "/out/", "results"},
                          {"/out/a.b.txt", "/out/", "a.b"},
                          {"/out.d/Matrix", "/out.d/", "Matrix"}};
    for (const Case& c : cases) {
        const AddinLocation l = platform::splitChosenPath(QString::fromLatin1(c.path));
        EXPECT_EQ(l.folder, QString::fromLatin1(c.folder));
        EXPECT_EQ(l.baseName, QString::fromLatin1(c.base));
    }
    // The ending is put on here and is .txt whatever ending was chosen, so run1.dat comes out as
    // run1.txt.
    EXPECT_EQ(addinOutputPath({"/out/", "run1"}), QStringLiteral("/out/run1.txt"));
}
