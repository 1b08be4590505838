// Problem files: every accepted version read, the 2.5 layout written, and every bad file refused.
#include "files/CtiFile.h"
#include "LargestProblem.h"
#include "platform/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <limits>
#include <functional>
#include <random>

namespace {

// Puts problem files through readCti and writeCti and compares the results, either on fixture
// bytes loaded from disk or on a small file assembled from text pieces. Bytes become a
// CtiDocument, which is checked field by field or written again as 2.5 text and read once more, so
// that a second write must give the bytes of the first. Two parameterised tables cover edits to a
// valid document and broken files whose error must name a line and an item. A seeded random test
// at the end feeds mutated files to the reader. The helpers return a plain value on failure and
// record the failure themselves, so a test goes on after a bad read.
QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(TERVIX_TESTS_SOURCE "/problemfiles/fixtures/") + name);
    // ADD_FAILURE records the failure without leaving the function, which a fatal assertion could
    // not do here because the function returns a value. The unopened file then yields no bytes, so
    // the caller's read fails too and the missing name comes first in the log.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return f.readAll();
}

// For input that must be accepted. On a refusal the reader's message becomes the failure text and
// a default document is returned, so the checks that follow compare against defaults instead of
// dereferencing an empty optional. A test that indexes into rows or surfaces has to check their
// size first if it wants a clean failure.
CtiDocument read(const QByteArray& bytes)
{
    QString error;
    const auto doc = readCti(bytes, &error);
    EXPECT_TRUE(doc.has_value()) << error.toStdString();
    return doc.value_or(CtiDocument{});
}

// The counterpart of read for input that must be refused: an accepted document is itself a
// failure, and the returned text is then whatever the reader left in error.
QString readError(const QByteArray& bytes)
{
    QString error;
    const auto doc = readCti(bytes, &error);
    EXPECT_FALSE(doc.has_value());
    return error;
}

// Expects text with bare LF line ends. Text that already has CRLF would come out with two CRs
// before each LF, so this is applied once, when a piece is built, and not to joined pieces.
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// The head of a small 2.5 file: 2 components, no surfaces, 3 rows, no options.
QByteArray smallHead(const QByteArray& header = "2,0,3,0,0,0,0,0,0,5")
{
    return crlf("\"Version2.5\"\n" + header + "\n\"\"\n"
                "\"H+\",\"0\",\"C\",\"1\",\"0\",\"Soluble\",\"Use\"\n"
                "\"A-\",\"0\",\"C\",\"0\",\"1\",\"Soluble\",\"Use\"\n"
                "\"HA\",\"4.7\",\"\",\"1\",\"1\",\"Soluble\",\"Use\"\n");
}

// The default holds two component records, matching the 2 in the default header. Each has five
// text items and then the count of irregular values, so that count is item 6 of its line.
QByteArray smallConditions(const QByteArray& components = "\"\",\"\",\"3\",\"\",\"\",\"0\"\n\"10\",\"\",\"\",\"\",\"\",\"0\"\n")
{
    return crlf("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,20,20,20,20,20,\" \"\n\"No diagram\",0,0,0,0,0\n" + components +
                "\"0\",\"0\",\"10\",\"1\",\"\"\n\"1\",\"-1\",\"100\",\"100\",\"\",\"\"\n\"25\",\"78.54\"\n\"\",\"\",\"\"\n");
}

// The optimisation block of a reset tab, as the writer writes it.
QByteArray optimBlock()
{
    // Splitting at LF leaves the CR on each line, so joining with LF again restores the CRLF ends.
    // A default document has no optimisation data, and the writer then puts out a reset block.
    const QList<QByteArray> lines = writeCti(CtiDocument{}).split('\n');
    // The block stores one item on a line: 540 settings, 14985 measured values (15 columns of 999
    // points) and 999 point marks, 16524 lines together. If the layout gains or loses items, this
    // sum has to change with it, or the block is cut at the wrong line.
    constexpr int BlockLines = 540 + 14985 + 999;
    // The written file ends in a line break, so the split leaves an empty last element. The "- 1"
    // steps over it, and the final LF is added back because join puts separators between lines and
    // none after the last.
    return lines.mid(lines.size() - 1 - BlockLines, BlockLines).join('\n') + '\n';
}

QByteArray smallFile()
{
    return smallHead() + smallConditions() + optimBlock();
}

} // namespace

// ---------------------------------------------------------------------------
// Each version's fixture read in its own layout.

TEST(CtiRead, VersionZeroHasNoVersionRecordAndSkipsTheLineAfterTheRows)
{
    const CtiDocument d = read(fixture(QStringLiteral("version0.cti")));
    EXPECT_EQ(d.fileVersion, 0);
    EXPECT_EQ(d.noComp, 2);
    EXPECT_EQ(d.noSpecies, 3);
    EXPECT_TRUE(d.ionicStrength);
    EXPECT_FALSE(d.temperature);
    EXPECT_EQ(d.activityModel, CtiDavies);
    EXPECT_EQ(d.description, QStringLiteral("Acetic acid, pH varied"));
    EXPECT_EQ(d.rows[2].name, QStringLiteral("HAc"));
    EXPECT_EQ(d.rows[2].coefficients, QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(d.rows[1].z, QStringLiteral("-1"));
    EXPECT_EQ(d.varOption[0], 8);
    // The version-0 text of irregular values, split at its line breaks; the extra third
    // component record is read and dropped.
    ASSERT_EQ(d.components.size(), 2u);
    EXPECT_EQ(d.components[0].irregular, QStringList({QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(d.components[1].conc[0], QStringLiteral("10"));
    EXPECT_TRUE(d.surfaces.empty());
    EXPECT_EQ(d.ionicMedium[2], QStringLiteral("100"));
    EXPECT_EQ(d.temperatur, QStringLiteral("25"));
    EXPECT_EQ(d.dielectric, QStringLiteral("78.54"));
    // These members are optional so that a record the layout lacks can be told from one that is
    // present but empty. A reader that filled in defaults for old versions would lose that
    // difference.
    EXPECT_FALSE(d.donnanRecord.has_value());
    EXPECT_FALSE(d.optim.has_value());
}

TEST(CtiRead, VersionOneSplitsRowsAfterT1AndReadsIrregularTexts)
{
    const CtiDocument d = read(fixture(QStringLiteral("version1.cti")));
    EXPECT_EQ(d.fileVersion, 1);
    EXPECT_TRUE(d.tempDependent);
    EXPECT_FALSE(d.temperature);
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[2].planes[0], (CtiPlanes{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(d.rows[2].dH, QStringLiteral("-10"));
    EXPECT_EQ(d.rows[2].t1, QStringLiteral("25"));
    EXPECT_EQ(d.rows[2].phase, QStringLiteral("Surface"));
    EXPECT_EQ(d.components[0].irregular, QStringList({QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    ASSERT_EQ(d.surfaces.size(), 1u);
    EXPECT_EQ(d.surfaces[0].solidConc[0], QStringLiteral("5"));
    EXPECT_EQ(d.surfaces[0].elek[0], QStringLiteral("1"));
    EXPECT_EQ(d.surfaces[0].model, 1);
    // The capacitance item belongs to later layouts. An empty optional shows that the reader did
    // not take the item after the model code for it, which would also shift the irregular values
    // checked next.
    EXPECT_FALSE(d.surfaces[0].capacitanceFit.has_value());
    EXPECT_EQ(d.surfaces[0].irregular, QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(d.varOption[15], 23);
    EXPECT_TRUE(d.donnanRecord.has_value());
    EXPECT_FALSE(d.optim.has_value());
}

TEST(CtiRead, VersionOnePointOneHasTheTemperatureFlagAndSitEAlone)
{
    const CtiDocument d = read(fixture(QStringLiteral("version1.1.cti")));
    // The version is compared exactly as a double. This holds because the text 1.1 must parse to
    // the same nearest double as the literal; a version kept in single precision would differ from
    // it.
    EXPECT_EQ(d.fileVersion, 1.1);
    EXPECT_TRUE(d.temperature);
    EXPECT_FALSE(d.tempDependent);
    EXPECT_EQ(d.activityModel, CtiSIT);
    EXPECT_EQ(d.description, QStringLiteral("Silver chloride##S.I.T. e only"));
    // With the model set to SIT this layout stores e alone, so a stays empty. Reading two items
    // here would put e into a and take the next item of the row as e.
    EXPECT_EQ(d.rows[0].a, QString());
    EXPECT_EQ(d.rows[0].e, QStringLiteral("0.05"));
    // The solid row carries no ion items.
    EXPECT_EQ(d.rows[3].name, QStringLiteral("AgCl(s)"));
    EXPECT_EQ(d.rows[3].z, QString());
    EXPECT_EQ(d.rows[3].phase, QStringLiteral("Solid"));
    // A bare 0 count and a count with its values.
    EXPECT_TRUE(d.components[0].irregular.isEmpty());
    EXPECT_EQ(d.components[1].irregular.size(), 3);
    EXPECT_EQ(d.temperatur, QStringLiteral("50"));
    EXPECT_FALSE(d.optim.has_value());
}

TEST(CtiRead, VersionTwoPointOneReadsTheOptimisationBlockWithoutMarks)
{
    const CtiDocument d = read(fixture(QStringLiteral("version2.1.cti")));
    EXPECT_EQ(d.fileVersion, 2.1);
    EXPECT_TRUE(d.optimisation);
    EXPECT_EQ(d.rows[1].e, QStringLiteral("0.2"));
    EXPECT_EQ(d.rows[1].a, QString());
    // An empty temperature text opens as 25.
    EXPECT_EQ(d.temperatur, QStringLiteral("25"));
    ASSERT_TRUE(d.optim.has_value());
    // setting takes the column first, counted from 1, and then a setting index counted from 0. A
    // CtiValue remembers whether the item was a bare number or quoted text, so the quoted 0.5 on
    // the next line equals fromText and not fromNumber.
    EXPECT_EQ(d.optim->setting(1, 0), CtiValue::fromNumber(1));
    EXPECT_EQ(d.optim->setting(1, 2), CtiValue::fromText(QStringLiteral("0.5")));
    EXPECT_EQ(d.optim->setting(1, 3), CtiValue::fromNumber(3));
    EXPECT_TRUE(d.optim->setting(1, 33).isEmpty());
    // cell takes the point first and then the column, both from 1, which is the reverse of the
    // order in setting. This line and the next two are therefore points 1, 2 and 3 of column 1.
    EXPECT_EQ(d.optim->cell(1, 1), QStringLiteral("1.2"));
    EXPECT_EQ(d.optim->cell(2, 1), QStringLiteral("NaN"));
    EXPECT_EQ(d.optim->cell(3, 1), QString());
    EXPECT_FALSE(d.optim->pointMarks.has_value());
}

TEST(CtiRead, VersionTwoPointTwoCarriesBaAndEAndTwoExtraValues)
{
    const QByteArray bytes = fixture(QStringLiteral("version2.2.cti"));
    const CtiDocument d = read(bytes);
    EXPECT_EQ(d.fileVersion, 2.2);
    EXPECT_EQ(d.description, QString());
    EXPECT_EQ(d.rows[0].a, QStringLiteral("0.1"));
    EXPECT_EQ(d.rows[0].e, QStringLiteral("0.2"));
    EXPECT_EQ(d.dielectric, QStringLiteral("78.54"));
    ASSERT_TRUE(d.optim.has_value());
    EXPECT_EQ(d.optim->cell(1, 2), QStringLiteral("7.5"));
    EXPECT_FALSE(d.optim->pointMarks.has_value());
    // Exactly two values follow the measured data: without them the file is too short.
    const QByteArray cut = bytes.left(bytes.lastIndexOf("\"dropped\""));
    EXPECT_TRUE(readError(cut).contains(QStringLiteral("version-2.2 extra value 2")));
}

TEST(CtiRead, VersionTwoPointFourHasTheCapacitanceFitButNoMarks)
{
    const CtiDocument d = read(fixture(QStringLiteral("version2.4.cti")));
    EXPECT_EQ(d.fileVersion, 2.4);
    ASSERT_EQ(d.surfaces.size(), 1u);
    // Comparing the optional with a string fails when the optional is empty, so this checks both
    // that the item is present and what it holds.
    EXPECT_EQ(d.surfaces[0].capacitanceFit, QStringLiteral("C1"));
    EXPECT_EQ(d.surfaces[0].elek[0], QStringLiteral("1.2"));
    EXPECT_TRUE(d.surfaces[0].irregular.isEmpty());
    ASSERT_TRUE(d.optim.has_value());
    EXPECT_FALSE(d.optim->pointMarks.has_value());
}

TEST(CtiRead, VersionTwoPointFiveReadsEveryRecord)
{
    const CtiDocument d = read(fixture(QStringLiteral("version2.5.cti")));
    EXPECT_EQ(d.fileVersion, 2.5);
    EXPECT_EQ(d.noSolids, 1);
    EXPECT_TRUE(d.temperature);
    EXPECT_TRUE(d.tempDependent);
    EXPECT_EQ(d.activityModel, CtiExtDebyeHueckel);
    // The description is a whole line: its quotes and commas stay, "##" stays.
    EXPECT_EQ(d.description, QStringLiteral("Phosphate, \"fitted\", 25 C##second line"));
    EXPECT_EQ(d.rows[1].a, QStringLiteral("3.5"));
    EXPECT_EQ(d.rows[1].dH, QStringLiteral("55.8"));
    EXPECT_EQ(d.rows[4].z, QString());
    EXPECT_EQ(d.rows[4].dH, QStringLiteral("-5"));
    EXPECT_EQ(d.components[2].conc[0], QStringLiteral("1, 2 or 3"));
    EXPECT_EQ(d.components[2].irregular, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(d.vtIrreg, QStringLiteral("0.1\n0.2\n0.3"));
    EXPECT_EQ(d.temperatur, QStringLiteral("37"));
    // Both levels are optional, and the lines below dereference both, so this has to be a fatal
    // check. The marks are indexed from 0: element 0 belongs to measured point 1.
    ASSERT_TRUE(d.optim && d.optim->pointMarks);
    EXPECT_EQ((*d.optim->pointMarks)[0], QStringLiteral("Include"));
    EXPECT_EQ((*d.optim->pointMarks)[1], QStringLiteral("Exclude"));
}

// ---------------------------------------------------------------------------
// Writing: the 2.5 layout, and round trips.

TEST(CtiWrite, ACurrentFileIsWrittenBackByteForByte)
{
    // This holds because the fixture is already in the writer's own form: CRLF ends, the same
    // items quoted and numbers in their plain spelling. A fixture with 4.70 as a bare row item
    // would read correctly but come back as 4.7, so keep this one in written form when editing it.
    const QByteArray bytes = fixture(QStringLiteral("version2.5.cti"));
    EXPECT_EQ(writeCti(read(bytes)), bytes);
}

TEST(CtiWrite, EveryOldVersionBecomesA25FileThatReadsBackTheSame)
{
    for (const char* name : {"version0.cti", "version1.cti", "version1.1.cti", "version2.1.cti", "version2.2.cti",
                             "version2.4.cti", "version2.5.cti"}) {
        SCOPED_TRACE(name);
        const CtiDocument old = read(fixture(QString::fromLatin1(name)));
        const QByteArray first = writeCti(old);
        const CtiDocument again = read(first);
        // The writer puts out the 2.5 layout whatever version the document was read from, so the
        // version is the one field expected to change on the way.
        EXPECT_EQ(again.fileVersion, 2.5);
        // One write brings an old file into the current form, and a second must then change
        // nothing. A difference here means that the writer puts out something the reader takes in
        // another way.
        EXPECT_EQ(writeCti(again), first);
        // Everything the old file held survives; what it lacked gets the written defaults.
        EXPECT_EQ(again.rows, old.rows);
        EXPECT_EQ(again.components, old.components);
        EXPECT_EQ(again.description, old.description);
        EXPECT_EQ(again.temperatur, old.temperatur);
        EXPECT_EQ(again.varOption, old.varOption);
        // Without a block in the old file there is nothing to compare, although the new document
        // does have one: the writer filled in a reset block.
        if (old.optim) {
            EXPECT_EQ(again.optim->settings, old.optim->settings);
            EXPECT_EQ(again.optim->data, old.optim->data);
        }
    }
}

namespace {

// Fails the test when the text is no number, and then returns 0 so that the caller's comparison
// can still be evaluated.
double number(const QString& text)
{
    const auto v = platform::parseNumber(text);
    EXPECT_TRUE(v.has_value()) << '"' << text.toStdString() << "\" is no number";
    return v.value_or(0);
}

// The numbers of two documents, item by item as the file stores them: Q1 and Q2 as singles,
// the optimisation settings as values, a measured value that is a number as a double, and
// every other item as its text.
void expectSameNumbers(const CtiDocument& read, const CtiDocument& again)
{
    // The fatal checks in this helper leave just the helper, which is possible because it returns
    // void. The calling test carries on with its own checks afterwards.
    ASSERT_EQ(again.rows.size(), read.rows.size());
    for (std::size_t s = 0; s < read.rows.size(); ++s) {
        // Copies, because the plane charges are overwritten below once they have been compared by
        // value. The whole rows can then be compared with ==, which covers the remaining fields
        // without listing them.
        CtiMatrixRow a = read.rows[s], b = again.rows[s];
        ASSERT_EQ(a.planes.size(), b.planes.size());
        for (std::size_t t = 0; t < a.planes.size(); ++t) {
            for (auto q : {&CtiPlanes::q1, &CtiPlanes::q2}) {
                const QString& x = a.planes[t].*q;
                const QString& y = b.planes[t].*q;
                // For a charge that is present, the two fallbacks differ on purpose, -1 for the
                // text read back and 1 for the first one. If neither text gave a single, equal
                // fallbacks would make the comparison pass; these make it fail.
                if (x.isEmpty()) // an empty plane charge is written as 0
                    EXPECT_EQ(ctiSingle(y), 0.0f);
                else
                    EXPECT_EQ(ctiSingle(y).value_or(-1), ctiSingle(x).value_or(1))
                        << "row " << s + 1 << ", surface " << t + 1 << ": " << x.toStdString() << " came back as "
                        << y.toStdString();
                // Takes the compared charge out of the final row comparison. Its text may change
                // although its value does not: -1e-5 is written as -1E-05.
                a.planes[t].*q = b.planes[t].*q;
            }
        }
        EXPECT_EQ(a, b) << "row " << s + 1;
    }
    EXPECT_EQ(again.components, read.components);
    EXPECT_EQ(again.surfaces.size(), read.surfaces.size());
    if (!read.optim) // an old file without the block is written with a reset one
        return;
    // Stops here if the block was lost, because the loops below dereference it for each setting
    // and point.
    ASSERT_TRUE(again.optim.has_value());
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int f = 0; f < CtiOptFields; ++f)
            EXPECT_EQ(again.optim->setting(c, f), read.optim->setting(c, f)) << "column " << c << ", setting " << f;
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int r = 1; r <= CtiOptRows; ++r) {
            const QString& x = read.optim->cell(r, c);
            const QString& y = again.optim->cell(r, c);
            // Tests whether the text is a number at all, not whether it is nonzero: the optional
            // is true for 0 as well. A number is compared by value since its spelling may change
            // on writing, while an empty cell or other text has to come back exactly.
            if (platform::parseNumber(x))
                EXPECT_EQ(number(y), number(x)) << "column " << c << ", point " << r << ": " << x.toStdString();
            else
                EXPECT_EQ(y, x);
        }
}

// Adds the hard-value fixture to the version files. It is left out of the test that compares rows
// as text, because its charges are rewritten in single-precision form and need the comparison by
// value.
const char* const everyFixture[] = {"version0.cti", "version1.cti", "version1.1.cti", "version2.1.cti",
                                    "version2.2.cti", "version2.4.cti", "version2.5.cti", "hardvalues2.5.cti"};

} // namespace

TEST(CtiWrite, EveryFixtureWrittenAndReadAgainHoldsTheSameNumbers)
{
    for (const char* name : everyFixture) {
        SCOPED_TRACE(name);
        const CtiDocument first = read(fixture(QString::fromLatin1(name)));
        const QByteArray bytes = writeCti(first);
        const CtiDocument again = read(bytes);
        expectSameNumbers(first, again);
        // Together with the comparison above, this shows that the first write already reached the
        // final form, even for charges whose text was rewritten.
        EXPECT_EQ(writeCti(again), bytes);
    }
}

TEST(CtiRead, HardNumbersAreReadWithoutLoss)
{
    // Plane charges: thirds, 2^24 + 1, the smallest normal and subnormal singles, the largest
    // single, negative zero and values on either side of the exponent form's switch. Settings
    // and measured values: doubles that need all 17 digits.
    const CtiDocument d = read(fixture(QStringLiteral("hardvalues2.5.cti")));
    // Row and surface count from 1, as in the reader's messages, and the member pointer selects Q1
    // or Q2. Two entries rely on rounding. 2^24 + 1 lies midway between two singles and goes to
    // the even one, 16777216. The literal -3.4028234e38f is -FLT_MAX itself, since singles there
    // lie about 2e31 apart and the dropped digits amount to about 5e30.
    const struct {
        int row, surface;
        QString CtiPlanes::*q;
        float value;
    } singles[] = {
        {1, 1, &CtiPlanes::q1, 1.0f / 3.0f},
        {1, 2, &CtiPlanes::q1, 16777216.0f},
        {2, 1, &CtiPlanes::q1, FLT_MIN},
        {2, 1, &CtiPlanes::q2, -0.0f},
        {2, 2, &CtiPlanes::q1, std::numeric_limits<float>::denorm_min()},
        {2, 2, &CtiPlanes::q2, FLT_MAX},
        {3, 1, &CtiPlanes::q2, 1e7f},
        {3, 2, &CtiPlanes::q1, 1e8f},
        {4, 1, &CtiPlanes::q1, 1e-5f},
        {7, 1, &CtiPlanes::q2, -3.4028234e38f},
    };
    for (const auto& c : singles)
        EXPECT_EQ(ctiSingle(d.rows[std::size_t(c.row - 1)].planes[std::size_t(c.surface - 1)].*c.q), c.value)
            << "row " << c.row << ", surface " << c.surface;
    EXPECT_EQ(d.optim->setting(1, 2), CtiValue::fromNumber(1.0 / 3.0));
    // In doubles 0.1 + 0.2 is 0.30000000000000004, one step away from 0.3. A conversion limited to
    // 15 or 16 digits would give 0.3 and fail here.
    EXPECT_EQ(d.optim->setting(1, 33), CtiValue::fromNumber(0.1 + 0.2));
    EXPECT_EQ(number(d.optim->cell(1, 1)), 1.0 / 3.0);
    EXPECT_EQ(number(d.optim->cell(2, 1)), 0.1 + 0.2);
    EXPECT_EQ(number(d.optim->cell(4, 1)), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(number(d.optim->cell(6, 1)), DBL_MAX);
    // Doubles near 1e15 lie 0.125 apart, so this is the very next value above 1e15. Losing the
    // last digit would turn it into 1e15 exactly.
    EXPECT_EQ(number(d.optim->cell(10, 1)), 1000000000000000.125);
}

TEST(CtiWrite, TheLargestProblemRoundTrips)
{
    const CtiDocument d = largestProblem();
    const QByteArray bytes = writeCti(d);
    CtiDocument back = read(bytes);
    EXPECT_EQ(back.description, QStringLiteral("The largest problem##every field filled"));
    // Line breaks in a description are written as ## and stay ## when read, so this field does not
    // return to its first form. Once its written form has been checked, the first text is put back
    // so that == can cover all other fields at once.
    back.description = d.description;
    EXPECT_EQ(back, d);
    EXPECT_EQ(writeCti(back), bytes);
}

TEST(CtiWrite, HeaderAndRowLinesAreTheDocumentedOnes)
{
    CtiDocument d;
    d.noComp = 3;
    d.noSpecies = 5;
    d.ionicStrength = true;
    d.activityModel = CtiDavies;
    d.rows.resize(5);
    // In member order: name, log B, mark, the three coefficients, no planes, z, then a, e, dH and
    // t1 left empty, phase and usage. With the Davies model z is the one ion item written, so the
    // expected line goes from "1" for z straight to the phase.
    d.rows[0] = {QStringLiteral("H+"), QStringLiteral("0"), QStringLiteral("C"),
                 {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}, {}, QStringLiteral("1"), {}, {}, {}, {},
                 QStringLiteral("Soluble"), QStringLiteral("Use")};
    const QList<QByteArray> lines = writeCti(d).split('\n');
    // Splitting at LF keeps the CR, hence the \r at the end of each expected line. Element 2 is
    // the description, which puts the first matrix row at element 3.
    EXPECT_EQ(lines[0], QByteArray("\"Version2.5\"\r"));
    EXPECT_EQ(lines[1], QByteArray("3,0,5,0,1,0,0,0,0,4\r"));
    EXPECT_EQ(lines[3], QByteArray("\"H+\",\"0\",\"C\",\"1\",\"0\",\"0\",\"1\",\"Soluble\",\"Use\"\r"));
}

TEST(CtiWrite, ASurfaceRowCarriesQ1AndQ2AsBareSingles)
{
    CtiDocument d;
    d.noComp = 2;
    d.noSurf = 1;
    d.noSpecies = 1;
    CtiMatrixRow row;
    row.name = QStringLiteral("SOH2+");
    row.logB = QStringLiteral("5");
    row.coefficients = {QStringLiteral("1"), QStringLiteral("1")};
    // The first text is the row's coefficient for this surface and is written quoted after the two
    // component coefficients. The other two are Q1 and Q2, written without quotes.
    row.planes = {{QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("-1e-5")}};
    row.phase = QStringLiteral("Surface");
    row.usage = QStringLiteral("Use");
    d.rows = {row};
    d.surfaces.resize(1);
    d.components.resize(2);
    const QList<QByteArray> lines = writeCti(d).split('\n');
    // The documented ten items; Q1 and Q2 in their shortest single-precision form.
    EXPECT_EQ(lines[3], QByteArray("\"SOH2+\",\"5\",\"\",\"1\",\"1\",\"1\",0.1,-1E-05,\"Surface\",\"Use\"\r"));
}

// ---------------------------------------------------------------------------
// The edge cases, as a table: a document change, what the file line shows, what comes back.

struct EdgeCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(CtiDocument&)> change;
    const char* written;                                // a piece of the written file
    std::function<void(const CtiDocument&)> readBack;   // what reading it gives
};

// Holds no state of its own; it exists to give the table's entries to the test body as its
// parameter.
class CtiEdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CtiEdgeCases, WriteAndReadBack)
{
    // Each case starts from a freshly read small file and applies one change, so the cases do not
    // affect each other and a failure points to that change.
    CtiDocument d = read(smallFile());
    GetParam().change(d);
    const QByteArray bytes = writeCti(d);
    // The fragment may occur anywhere in the file. The failure text is limited to 600 bytes
    // because the optimisation block alone runs to thousands of lines; the matrix and conditions
    // stand before it.
    EXPECT_TRUE(bytes.contains(GetParam().written)) << bytes.left(600).toStdString();
    GetParam().readBack(read(bytes));
}

// The fragments include quotes, commas and line ends where the form of an item matters. An empty
// irregular column is the quoted text "0", while a filled one is a bare count followed by its
// values, as in 998,"1.5". In the Windows-1252 case the superscript three is byte B3 and the euro
// sign has a code as well, but the superscript plus has none and is written as a question mark.
const EdgeCase edgeCases[] = {
    {"EmptyNameIsNoName", [](CtiDocument& d) { d.rows[2].name.clear(); }, "\"NoName\",\"4.7\"",
     [](const CtiDocument& d) { EXPECT_EQ(d.rows[2].name, QStringLiteral("NoName")); }},
    {"DescriptionLineBreaksAreHashes", [](CtiDocument& d) { d.description = QStringLiteral("one\ntwo\r\nthree   "); },
     "\r\n\"one##two##three\"\r\n",
     [](const CtiDocument& d) { EXPECT_EQ(d.description, QStringLiteral("one##two##three")); }},
    {"DescriptionStartingWithABreak", [](CtiDocument& d) { d.description = QStringLiteral("\nx"); }, "\r\n\"##x\"\r\n",
     [](const CtiDocument& d) { EXPECT_EQ(d.description, QStringLiteral("##x")); }},
    {"QuoteInATextItemBecomesAnApostrophe", [](CtiDocument& d) { d.rows[2].name = QStringLiteral("H\"A"); },
     "\"H'A\",\"4.7\"", [](const CtiDocument& d) {
         EXPECT_EQ(d.rows[2].name, QStringLiteral("H'A"));
         // The item after the name is checked too. A quote written unchanged would end the text
         // early and could disturb what follows it.
         EXPECT_EQ(d.rows[2].logB, QStringLiteral("4.7"));
     }},
    {"TextWithCommasComesBackWhole", [](CtiDocument& d) { d.components[0].conc[1] = QStringLiteral("a,b,,c"); },
     "\"a,b,,c\"", [](const CtiDocument& d) {
         EXPECT_EQ(d.components[0].conc[1], QStringLiteral("a,b,,c"));
         // The next record still starts in the right place, so the commas inside the quotes were
         // not taken as separators.
         EXPECT_EQ(d.components[1].conc[0], QStringLiteral("10"));
     }},
    {"EmptyIrregularColumnIsTheTextZero", [](CtiDocument& d) { d.components[0].irregular.clear(); },
     "\"\",\"\",\"3\",\"\",\"\",\"0\"\r\n", [](const CtiDocument& d) { EXPECT_TRUE(d.components[0].irregular.isEmpty()); }},
    {"FullIrregularColumn", [](CtiDocument& d) { d.components[1].irregular = QStringList(998, QStringLiteral("1.5")); },
     ",998,\"1.5\"", [](const CtiDocument& d) { EXPECT_EQ(d.components[1].irregular.size(), 998); }},
    {"SitRowsCarryBaAndE", [](CtiDocument& d) {
         // The SIT model brings in a and e together with the ionic strength option, so both are
         // set. The same a on a row without them would not reach the file.
         d.ionicStrength = true;
         d.activityModel = CtiSIT;
         d.rows[0].z = QStringLiteral("1");
         d.rows[0].a = QStringLiteral("0.3");
         d.rows[0].e = QStringLiteral("0.4");
     }, "\"1\",\"0.3\",\"0.4\",\"Soluble\"", [](const CtiDocument& d) { EXPECT_EQ(d.rows[0].e, QStringLiteral("0.4")); }},
    {"DonnanAloneWritesOnlyZ", [](CtiDocument& d) {
         d.donnan = true;
         d.activityModel = CtiExtDebyeHueckel;
         d.rows[0].z = QStringLiteral("1");
         // Set although this combination does not store it: the ionic strength option is off, so
         // the extended Debye-Hueckel parameter is left out and a reads back empty.
         d.rows[0].a = QStringLiteral("9");
     }, "\"H+\",\"0\",\"C\",\"1\",\"0\",\"1\",\"Soluble\"", [](const CtiDocument& d) {
         EXPECT_EQ(d.rows[0].z, QStringLiteral("1"));
         EXPECT_EQ(d.rows[0].a, QString());
         // Shows that writer and reader agree on the number of items in a row. If one of them
         // counted a and the other did not, the second row would start at the wrong item.
         EXPECT_EQ(d.rows[1].name, QStringLiteral("A-"));
     }},
    {"TemperatureDependentRowsTakeTwoLines", [](CtiDocument& d) {
         d.tempDependent = true;
         d.rows[0].dH = QStringLiteral("-55.8");
         d.rows[0].t1 = QStringLiteral("25");
     }, "\"-55.8\",\"25\"\r\n\"Soluble\",\"Use\"\r\n", [](const CtiDocument& d) {
         EXPECT_EQ(d.rows[0].dH, QStringLiteral("-55.8"));
         // The third row is checked because an error in the two-line form would add up from row to
         // row and show most clearly at the last one.
         EXPECT_EQ(d.rows[2].phase, QStringLiteral("Soluble"));
     }},
    {"ModelUnchangedMarker", [](CtiDocument& d) { d.activityModel = CtiModelUnchanged; }, "0,0,-999\r\n",
     [](const CtiDocument& d) { EXPECT_EQ(d.activityModel, CtiModelUnchanged); }},
    {"OneRowFile", [](CtiDocument& d) {
         // The species count goes into the header and tells the reader how many rows to expect, so
         // it has to be changed together with the vector.
         d.noSpecies = 1;
         d.rows.resize(1);
     }, "2,0,1,0,", [](const CtiDocument& d) { EXPECT_EQ(d.rows.size(), 1u); }},
    {"MultiLineVolumesAreCrLfInsideOneItem", [](CtiDocument& d) { d.vtIrreg = QStringLiteral("0.1\n0.2"); },
     "\"0.1\r\n0.2\"\r\n", [](const CtiDocument& d) { EXPECT_EQ(d.vtIrreg, QStringLiteral("0.1\n0.2")); }},
    {"TypedWeightStaysTextResetWeightIsTheNumber", [](CtiDocument& d) {
         d.optim->setting(1, 2) = CtiValue::fromText(QStringLiteral("2.0"));
     }, "\r\n\"2.0\"\r\n", [](const CtiDocument& d) {
         // The text keeps its ".0", which a conversion to a number would have dropped. Column 2
         // still has the bare 1 of the reset block, so text and number both survive in the same
         // setting of different columns.
         EXPECT_EQ(d.optim->setting(1, 2), CtiValue::fromText(QStringLiteral("2.0")));
         EXPECT_EQ(d.optim->setting(2, 2), CtiValue::fromNumber(1));
     }},
    {"Windows1252Characters", [](CtiDocument& d) { d.rows[2].name = QStringLiteral("Fe\u00b3\u207a \u20ac"); },
     "\"Fe\xb3?", [](const CtiDocument& d) { EXPECT_EQ(d.rows[2].name, QStringLiteral("Fe\u00b3? \u20ac")); }},
};

INSTANTIATE_TEST_SUITE_P(Table, CtiEdgeCases, ::testing::ValuesIn(edgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CtiWrite, FindUnwritableNamesTheItem)
{
    CtiDocument d = read(smallFile());
    // A check of the starting point: the unchanged small file must give no complaint, or the later
    // ones would prove nothing.
    EXPECT_FALSE(findUnwritable(d).has_value());
    d.rows[1].name = QStringLiteral("A\u2212"); // a minus sign outside Windows-1252
    // The first 20 characters are exactly "Matrix row 2, name: ", the part that tells the place;
    // what follows is free to change. A caller needs this check before writing, because writeCti
    // itself replaces a character it cannot encode with a question mark.
    EXPECT_EQ(findUnwritable(d).value_or(QString()).left(20), QStringLiteral("Matrix row 2, name: "));
    d.rows[1].name = QStringLiteral("A-");
    // Restores a name that can be written before the next fault goes in, and adds a surface, so
    // that each row now needs an entry in planes, which the loop provides.
    d.noSurf = 1;
    for (auto& row : d.rows)
        row.planes = {{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    d.rows[2].planes[0].q2 = QStringLiteral("x");
    EXPECT_TRUE(findUnwritable(d).value_or(QString()).startsWith(QStringLiteral("Matrix row 3, Q2 of surface 1")));
    // A valid double, but above the largest single of about 3.4e38. Being a number is therefore
    // not enough for a charge that is stored as a single.
    d.rows[2].planes[0].q2 = QStringLiteral("1e39"); // beyond single precision
    EXPECT_TRUE(findUnwritable(d).has_value());
}

// ---------------------------------------------------------------------------
// Reading rules.

TEST(CtiRead, LfOrALoneCrEndsALineAsCrLfDoes)
{
    // A text item of several lines too: the irregular volumes.
    CtiDocument lines = read(fixture(QStringLiteral("version2.5.cti")));
    lines.vtIrreg = QStringLiteral("0.1\n0.2");
    const QByteArray crLf = writeCti(lines);
    // Makes sure that the file really has a line break inside a quoted item; without one the loop
    // would test nothing but breaks between items.
    ASSERT_TRUE(crLf.contains("\"0.1\r\n0.2\""));
    for (const char* end : {"\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
        QByteArray bytes = crLf;
        // Replaces the breaks inside the quoted item as well as those between lines. The equality
        // below then requires the reader to turn each kind into the \n that the document uses.
        bytes.replace("\r\n", end);
        EXPECT_EQ(read(bytes), lines);
    }
}

TEST(CtiRead, ItemsAreIndifferentToLineBreaksAndBlanks)
{
    QByteArray bytes = smallFile();
    // Split the first row after its name and pad items with blanks.
    bytes.replace("\"H+\",\"0\"", "  \"H+\"\r\n  \"0\"");
    bytes.replace("2,0,3,0,0,0,0,0,0,5", "2, 0,3 ,0,0,0,0,0,0,5");
    const CtiDocument d = read(bytes);
    EXPECT_EQ(d.rows[0].name, QStringLiteral("H+"));
    EXPECT_EQ(d.rows[0].logB, QStringLiteral("0"));
    EXPECT_EQ(d.noSurf, 0);
    EXPECT_EQ(d.noSpecies, 3);
}

TEST(CtiRead, NumbersAndTextsAsTheRulesSay)
{
    QByteArray bytes = smallFile();
    // A bare number item in a row comes back in its plain form; text after a closing quote is dropped;
    // an integer item that is no number reads 0; exponents and missing leading zeros are numbers.
    bytes.replace("\"HA\",\"4.7\",\"\",\"1\",\"1\"", "\"HA\"xyz,4.70,,.5E1,1e0");
    bytes.replace("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,20", "abc,2,2,2,2,2,2,2,2,2,2,2,2,2,2,20");
    const CtiDocument d = read(bytes);
    EXPECT_EQ(d.rows[2].name, QStringLiteral("HA"));
    EXPECT_EQ(d.rows[2].logB, QStringLiteral("4.7"));
    EXPECT_EQ(d.rows[2].mark, QString());
    EXPECT_EQ(d.rows[2].coefficients, QStringList({QStringLiteral("5"), QStringLiteral("1")}));
    EXPECT_EQ(d.varOption[0], 0);
}

TEST(CtiRead, AnyVersionFromTwoPointOneUpIsReadInItsRangesLayout)
{
    QByteArray bytes = smallFile();
    // A version with no layout of its own is read by the range it falls into. The replacement
    // changes just the version text, so 3.75 must accept the complete 2.5 file, point marks
    // included.
    bytes.replace("Version2.5", "Version3.75");
    const CtiDocument d = read(bytes);
    EXPECT_EQ(d.fileVersion, 3.75);
    EXPECT_TRUE(d.optim && d.optim->pointMarks);
    bytes.replace("Version3.75", "Version2.3");
    // Below 2.4: no point marks, and the file is complete without them.
    const QByteArray noMarks = bytes.left(bytes.size() - 999 * 11);
    EXPECT_EQ(read(noMarks).fileVersion, 2.3);
}

TEST(CtiRead, TheOptimisationBlockIsReadWhateverTheTick)
{
    const CtiDocument d = read(smallFile()); // Optimisation unticked in the header
    EXPECT_FALSE(d.optimisation);
    EXPECT_TRUE(d.optim.has_value());
}

// ---------------------------------------------------------------------------
// Refused files: a message naming the line and the item.

struct BadFile {
    // Becomes the test's name under the same GoogleTest rules as in the edge-case table.
    const char* name;
    QByteArray bytes;
    const char* where;  // "Line n, item m"
    const char* reason; // a piece of the message
};

class CtiBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(CtiBadFiles, AreRefusedWithTheLineAndItem)
{
    // The place is compared at the start of the message and the reason anywhere after it, so the
    // wording in between can change without touching the table.
    const QString error = readError(GetParam().bytes);
    EXPECT_TRUE(error.startsWith(QString::fromLatin1(GetParam().where))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().reason))) << error.toStdString();
}

// Works on its own copy and replaces each occurrence of the text. If the text does not occur, the
// file stays valid, is accepted, and readError reports that, so a stale pattern cannot pass
// unnoticed.
QByteArray replaced(QByteArray bytes, const char* from, const char* to)
{
    return bytes.replace(from, to);
}

// Built before main runs, since it is a global, and smallFile calls writeCti to build it. Whatever
// writeCti uses must therefore not depend on global objects of other source files. Some cases rest
// on exact sizes. Taking 10 bytes off the head leaves an unclosed phase as item 6, so item 7 is
// the one missing. Taking 11 bytes off the file removes one point mark, number 999. The 301 rows
// are 290 species plus 11 solids, reported at the solids item where the sum is first known.
const BadFile badFiles[] = {
    {"Empty", QByteArray(), "Line 1, item 1", "ends before"},
    {"VersionTwo", replaced(smallFile(), "Version2.5", "Version2"), "Line 1, item 1", "version \"2\""},
    {"VersionOnePointFive", replaced(smallFile(), "Version2.5", "Version1.5"), "Line 1, item 1", "version \"1.5\""},
    {"VersionText", replaced(smallFile(), "Version2.5", "Versionabc"), "Line 1, item 1", "version \"abc\""},
    {"SixteenComponents", replaced(smallFile(), "2,0,3,0,0", "16,0,3,0,0"), "Line 2, item 1", "1 to 15"},
    {"NoComponents", replaced(smallFile(), "2,0,3,0,0", "0,0,3,0,0"), "Line 2, item 1", "1 to 15"},
    {"SixSurfaces", replaced(smallFile(), "2,0,3,0,0", "2,6,3,0,0"), "Line 2, item 2", "0 to 5"},
    {"ThreeHundredAndOneRows", replaced(smallFile(), "2,0,3,0,0", "2,0,290,11,0"), "Line 2, item 4", "at most 300"},
    {"ThirtyTwoSolids", replaced(smallFile(), "2,0,3,0,0", "2,0,3,32,0"), "Line 2, item 4", "0 to 31"},
    {"ActivityModelSeven", replaced(smallFile(), "0,0,0,5\r\n", "0,0,0,7\r\n"), "Line 2, item 10", "activity model"},
    {"CheckBoxTwo", replaced(smallFile(), "2,0,3,0,0,0", "2,0,3,0,2,0"), "Line 2, item 5", "0 or 1"},
    {"IntegerOverflow", replaced(smallFile(), "2,0,3,0,0,0", "2,0,3,0,0,99999"), "Line 2, item 6", "out of the range"},
    {"NineHundredNinetyNineIrregular", replaced(smallFile(), "\"3\",\"\",\"\",\"0\"", "\"3\",\"\",\"\",999"),
     "Line 9, item 6", "must be 0 to 998"},
    {"EndsInTheMatrix", smallHead().left(smallHead().size() - 10), "Line 6, item 7", "ends before"},
    {"EndsInTheMeasuredData", smallFile().left(smallFile().size() - 999 * 11 - 40), "Line", "measured data column 15"},
    {"EndsInThePointMarks", smallFile().left(smallFile().size() - 11), "Line", "point mark 999"},
    {"OptimisationBlockMissing", smallHead() + smallConditions(), "Line 15, item 1", "optimisation column 1, setting 0"},
    {"DescriptionShorterThanItsQuotes", replaced(smallFile(), "5\r\n\"\"\r\n", "5\r\n\"\r\n"), "Line 3, item 1", "shorter"},
};

INSTANTIATE_TEST_SUITE_P(Table, CtiBadFiles, ::testing::ValuesIn(badFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CtiRead, APlaneChargeTheWriterCannotWriteBackIsRefused)
{
    // Line 4 is the first row: Q1 of surface 1 is item 7, Q2 item 8.
    const QByteArray bytes = fixture(QStringLiteral("version2.4.cti"));
    // Each entry replaces both charges of the first row, with one bad and the other 0, so the item
    // number shows which of them was refused. The value 1e999 is too large even for a double,
    // while 1e39 fits a double but not a single.
    const struct {
        const char* q1q2;
        const char* where;
    } cases[] = {
        {"NaN,0", "Line 4, item 7 (matrix row 1, Q1 of surface 1)"},
        {"0,\"NaN\"", "Line 4, item 8 (matrix row 1, Q2 of surface 1)"},
        {"\"x\",0", "Line 4, item 7 (matrix row 1, Q1 of surface 1)"},
        {"inf,0", "Line 4, item 7 (matrix row 1, Q1 of surface 1)"},
        {"0,1e999", "Line 4, item 8 (matrix row 1, Q2 of surface 1)"},
        {"1e39,0", "Line 4, item 7 (matrix row 1, Q1 of surface 1)"}, // beyond single precision
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q1q2);
        // The replacement text is a temporary whose bytes are passed by pointer. It lives until
        // the end of this full expression, which includes the call to replaced; keeping the
        // pointer in a variable first would leave it dangling.
        const QString error = readError(replaced(bytes, "\"H+\",\"0\",\"C\",\"1\",\"0\",\"0\",0,0",
                                                 (QByteArray("\"H+\",\"0\",\"C\",\"1\",\"0\",\"0\",") + c.q1q2).constData()));
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.where))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("no single-precision number"))) << error.toStdString();
    }
}

TEST(CtiRead, BadNumbersInEveryNumericItemAreRefusedOrSaveBackUnchanged)
{
    // Each numeric item kind of the 2.5 layout with a bad entry: either the read refuses it,
    // naming the line and item, or the problem written and read again writes the same bytes
    // and holds the same numbers.
    const QByteArray current = writeCti(read(fixture(QStringLiteral("version2.4.cti")))); // in the 2.5 layout
    struct Place {
        const char* kind;
        const char* before; // the item in its context: "@" stands for the item
        const char* item;   // the item the context holds in the file
        const char* refusedAt; // nullptr: a bad entry here is taken
    };
    const Place places[] = {
        {"header check box", "2,1,4,0,@,0,0,0,0,5", "0", nullptr},
        {"header count", "2,1,4,@,0,0,0,0,0,5", "0", nullptr},
        {"variation kind", "8,@,2,2,2,2", "2", nullptr},
        {"predominance flag", "\"No diagram\",@,0,0,0,0", "0", nullptr},
        {"Q1", "\"H+\",\"0\",\"C\",\"1\",\"0\",\"0\",@,0,", "0", "Line 4, item 7"},
        {"Q2", "\"SO-\",\"-7\",\"\",\"-1\",\"1\",\"-1\",0,@,", "0", "Line 7, item 8"},
        {"log B", "\"SOH2+\",@,", "\"5\"", nullptr},
        {"concentration", "\"1\",\"\",\"\",@,\"\",\"0\"", "\"\"", nullptr},
        {"optimisation setting", "\"\"\r\n0\r\n5\r\n@\r\n", "1", nullptr},
        {"measured value", "\r\n\r\n@\r\n", "\"\"", nullptr}, // the first point after the settings
        {"point mark", "\"\"\r\n@\r\n\"Include\"", "\"Include\"", nullptr},
    };
    const char* const entries[] = {"NaN", "inf", "1e999", "\"x\"", ""};
    for (const Place& place : places) {
        for (const char* entry : entries) {
            SCOPED_TRACE(std::string(place.kind) + " holding " + entry);
            const QByteArray context = QByteArray(place.before).replace("@", place.item);
            const QByteArray bad = QByteArray(place.before).replace("@", entry);
            // Stops when the fixture no longer holds the context. Otherwise indexOf below would
            // give -1 and the replacement would not land on the item meant.
            ASSERT_TRUE(current.contains(context)) << context.toStdString();
            QByteArray bytes = current;
            // Replaces by position, so just the first match changes even if the same context
            // occurs again further on.
            bytes.replace(bytes.indexOf(context), context.size(), bad);
            QString error;
            const auto doc = readCti(bytes, &error);
            const bool empty = !*entry;
            // An empty entry is accepted even for a plane charge, where it stands for 0, so it
            // takes the second path for each kind of item.
            if (place.refusedAt && !empty) {
                EXPECT_FALSE(doc.has_value());
                EXPECT_TRUE(error.startsWith(QString::fromLatin1(place.refusedAt))) << error.toStdString();
                continue;
            }
            ASSERT_TRUE(doc.has_value()) << error.toStdString();
            // The saved bytes are not compared with the damaged input, because the writer may
            // spell an accepted entry differently. What must hold is that the saved file reads as
            // the same numbers and then stays unchanged.
            const QByteArray saved = writeCti(*doc);
            const CtiDocument again = read(saved);
            expectSameNumbers(*doc, again);
            EXPECT_EQ(writeCti(again), saved);
        }
    }
}

TEST(CtiRead, SurfaceModelCodesOutsideOneToSixAreRefused)
{
    QByteArray bytes = fixture(QStringLiteral("version2.4.cti"));
    for (const char* code : {"\"0\"", "\"7\"", "\"x\"", "\"\""}) {
        // The model code is matched together with the capacitance item after it, since "1" alone
        // occurs in many places. An empty code is refused here, unlike an empty plane charge.
        const QString error = readError(replaced(bytes, "\"1\",\"C1\"", (QByteArray(code) + ",\"C1\"").constData()));
        EXPECT_TRUE(error.contains(QStringLiteral("surface 1, model code"))) << error.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Any byte sequence: an error or a document, never a crash or a hang.

TEST(CtiRead, MutatedFilesNeverCrashOrHang)
{
    // The seed is fixed and the raw generator output is used with a modulo, so a given build sees
    // the same inputs on each run and a failure can be repeated.
    std::mt19937 random(20261214);
    // Small seeds: the complete old files and the heads (matrix and conditions) of the others;
    // every 50th input mutates a complete 2.x file, optimisation block included.
    std::vector<QByteArray> small = {fixture(QStringLiteral("version0.cti")), fixture(QStringLiteral("version1.cti")),
                                     fixture(QStringLiteral("version1.1.cti"))};
    const std::vector<QByteArray> whole = {fixture(QStringLiteral("version2.2.cti")), fixture(QStringLiteral("version2.4.cti")),
                                           fixture(QStringLiteral("version2.5.cti")), smallFile()};
    for (const QByteArray& file : whole)
        small.push_back(file.left(file.indexOf("\r\n0\r\n5\r\n") + 2));
    const char alphabet[] = "\",\r\n 0123456789.-eE#Version\x80\xff";
    // Returns a reference into the vector, which is why neither vector may change once the loop
    // has started.
    auto pick = [&](const std::vector<QByteArray>& from) -> const QByteArray& { return from[random() % from.size()]; };
    // The lower bound of 1 avoids a modulo by zero for an empty array and gives position 0. For
    // other input the position lies within the bytes, so a truncation removes at least one.
    auto at = [&](const QByteArray& bytes) { return int(random() % std::uint32_t(std::max<qsizetype>(1, bytes.size()))); };

    const auto start = std::chrono::steady_clock::now();
    int refused = 0;
    int accepted = 0;
    constexpr int Inputs = 100000;
    for (int i = 0; i < Inputs; ++i) {
        // Multiples of 50 are even, so the complete 2.x files meet cases 0 and 2 and are truncated
        // or altered but not spliced: i = 50 gives case 2 and i = 100 gives case 0. With 100000
        // inputs that makes 2000 large files, which keeps the run short.
        const QByteArray& seed = (i % 50 == 0) ? pick(whole) : pick(small);
        QByteArray input;
        switch (i % 4) {
        case 0: // truncated
            input = seed.left(at(seed));
            break;
        case 1: { // spliced: a piece of another file put into this one
            const QByteArray& other = pick(small);
            const int cut = at(seed);
            // Takes up to 399 bytes from a random place in the other file. In about half the
            // inputs the rest of the seed follows, so the piece is an insertion there and the new
            // end of the file otherwise.
            input = seed.left(cut) + other.mid(at(other), int(random() % 400));
            if (random() % 2)
                input += seed.mid(cut);
            break;
        }
        case 2: { // a few bytes changed within the matrix and conditions
            input = seed;
            // Limits the changes to the first 1500 bytes; spread over a complete file they would
            // nearly all land in the optimisation block. The seed must not be empty, because head
            // is the divisor below.
            const int head = int(std::min<qsizetype>(input.size(), 1500));
            for (int k = 0, n = 1 + int(random() % 4); k < n; ++k)
                input[int(random() % std::uint32_t(head))] = alphabet[random() % (sizeof alphabet - 1)];
            break;
        }
        default: // random bytes from the format's alphabet
            // Up to 299 bytes, and possibly none, so empty input comes up too. The array size is
            // reduced by one to leave out the terminating zero of the string literal.
            for (int k = 0, n = int(random() % 300); k < n; ++k)
                input.append(alphabet[random() % (sizeof alphabet - 1)]);
            break;
        }
        QString error;
        const auto doc = readCti(input, &error);
        // A refusal must carry a message with a place in it. Accepted documents are counted in the
        // else condition itself, so the count rises for each of them while the 1st, 11th, 21st and
        // so on are written and read back.
        if (!doc) {
            ++refused;
            ASSERT_TRUE(error.startsWith(QStringLiteral("Line "))) << error.toStdString();
        } else if (++accepted % 10 == 1) {
            // A document that was taken is whole: it writes and reads back (a sample, to stay fast).
            ASSERT_TRUE(readCti(writeCti(*doc), nullptr).has_value());
        }
    }
    // Uses the steady clock, so an adjustment of the system time during the run cannot distort the
    // result.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // More than 50000 inputs must be refused, which shows that the mutations do damage and that
    // the error paths are exercised. If changed seeds or mutations left most files valid, this
    // would fail.
    EXPECT_GT(refused, Inputs / 2);
#if !defined(__SANITIZE_ADDRESS__)
    // A reader that loops on some input shows here long before the test's time-out; the
    // instrumented build runs several times slower, so only the plain build is held to it.
    EXPECT_LT(seconds, 60.0);
#else
    (void)seconds;
#endif
}
