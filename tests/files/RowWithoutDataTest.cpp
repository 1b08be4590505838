// A problem file with a matrix row that holds no data (no name, log B and coefficients 0, as
// earlier saves wrote the check's zero fill where it stood) between rows that do: Open reads the
// problem whole. The row is left out, and every row below it is counted, charged, printed and
// calculated as in the same file without that row.
#include "ProblemFilesFixture.h"

#include <cmath>

namespace {

// Acetic acid 0.1 M with ionic strength on (no activity model, so that activities are the
// concentrations): H+, Ac-, OH-, HAc, with or without a row holding nothing after OH-.
CtiDocument aceticAcid(bool withEmptyRow)
{
    std::vector<CtiMatrixRow> rows = {ctiRow("H+", "0", true, {"1", "0"}, "1"), ctiRow("Ac-", "0", true, {"0", "1"}, "-1"),
                                      ctiRow("OH-", "-14", false, {"-1", "0"}, "-1")};
    if (withEmptyRow)
        rows.push_back(ctiRow("", "0", false, {"0", "0"}, ""));
    rows.push_back(ctiRow("HAc", "4.76", false, {"1", "1"}, "0"));
    CtiDocument d = ctiProblem(2, rows);
    withIonicStrength(d, CtiNoModel);
    d.components[0].conc[0] = QStringLiteral("100");
    d.components[1].conc[0] = QStringLiteral("100");
    // Data column 1 measures [HAc]: it names its species by row.
    d.optim->setting(1, OptUse) = CtiValue::fromNumber(1);
    d.optim->setting(1, OptSel) = CtiValue::fromNumber(0);
    d.optim->setting(1, OptSpecFirst) = CtiValue::fromNumber(withEmptyRow ? 5 : 4);
    return d;
}

// Independently: [H+] of 0.1 M acetic acid (log K of HAc 4.76) from the balances of H+ and
// Ac-, h + [HAc] - Kw / h = 0.1 with [HAc] = 0.1 K h / (1 + K h).
double textbookPH()
{
    const double k = std::pow(10.0, 4.76);
    const double h = EndToEndTest::logRoot([&](double h) { return h + 0.1 * k * h / (1 + k * h) - 1e-14 / h - 0.1; },
                                           1e-10, 1.0);
    return -std::log10(h);
}

} // namespace

class RowWithoutData : public PrintedProblemFilesTest {
protected:
    struct Opened {
        int species = 0;
        QStringList names, charges;
        QString dataColumnSpecies;
        QStringList printed;
        QStringList messages;
        double pH = std::nan("");
    };
    // Opens the file, prints the matrix, reads the rows and calculates.
    Opened openPrintAndCalculate(const QByteArray& file, const QString& name)
    {
        Opened o;
        const QString path = folder + name;
        writeAll(path, file);
        openThroughMenu(path);
        o.messages = messages.texts;
        CountMxRows();
        o.species = NoSpecies;
        for (int r = 2; r <= 7; ++r) {
            o.names << input->Chem_MX_Grid->textMatrix(r, 1);
            o.charges << input->Chem_Ion_Grid->textMatrix(r, 0);
        }
        input->selectTab(5);
        o.dataColumnSpecies = input->OptSpecMSFlex->textMatrix(3, 1);
        input->selectTab(0);
        o.printed = printMatrix();
        messages.texts.clear();
        pressF9();
        o.messages += messages.texts;
        if (isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()) {
            define(1, 1, 2); // - log [H+]
            o.pH = shown(1, 1);
        }
        return o;
    }
};

// The row as a file holds it: with its name empty, or as the writer writes an empty name.
class RowWithoutDataNamed : public RowWithoutData, public ::testing::WithParamInterface<const char*> {};

TEST_P(RowWithoutDataNamed, IsLeftOutAndEveryRowBelowItCountsAsInTheFileWithoutIt)
{
    const Opened without = openPrintAndCalculate(writeCti(aceticAcid(false)), QStringLiteral("acetate.cti"));
    ASSERT_TRUE(without.messages.isEmpty()) << without.messages.join(" | ").toStdString();
    QByteArray gap = writeCti(aceticAcid(true));
    ASSERT_EQ(gap.count("\"NoName\""), 1);
    gap.replace("\"NoName\"", "\"" + QByteArray(GetParam()) + "\"");
    const Opened with = openPrintAndCalculate(gap, QStringLiteral("acetate-gap.cti"));
    EXPECT_TRUE(with.messages.isEmpty()) << with.messages.join(" | ").toStdString();

    EXPECT_EQ(without.species, 4);
    EXPECT_EQ(with.species, without.species);
    EXPECT_EQ(with.names, (QStringList{"H+", "Ac-", "OH-", "HAc", "", ""}));
    EXPECT_EQ(with.charges, without.charges);
    EXPECT_EQ(with.charges.mid(0, 4), (QStringList{"1", "-1", "-1", "0"}));
    EXPECT_EQ(without.dataColumnSpecies, QStringLiteral("HAc"));
    EXPECT_EQ(with.dataColumnSpecies, QStringLiteral("HAc"));
    EXPECT_TRUE(with.printed.contains(QStringLiteral("HAc")));
    EXPECT_EQ(with.printed, without.printed);
    EXPECT_NEAR(without.pH, textbookPH(), 1e-3);
    EXPECT_NEAR(with.pH, textbookPH(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(AsStored, RowWithoutDataNamed, ::testing::Values("", "NoName"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "Empty");
                         });
