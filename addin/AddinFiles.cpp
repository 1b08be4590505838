/*
 * Turns an AddinSnapshot into the lines of two text files, touching neither widgets nor disk. Each
 * writer makes one FieldCheck, passes the grid and box texts through it, and takes the first fault
 * as the error of the whole file. The lines are then cleared, so a caller gets either complete
 * lines or a message. Matrix rows are counted from 1 with the species before the solids, and
 * p.rows is indexed unchecked, so it must hold noSpecies + noSolids entries.
 */
#include "addin/AddinFiles.h"

#include "platform/Values.h"
#include "platform/Windows1252.h"

#include <array>
#include <cmath>

namespace addin {

namespace {

constexpr double NoValue = 9999; // Kinomar's mark for a parameter the model does not use

// Solids follow the species: with noSpecies = 5, row 5 is still a species and row 6 is the first
// solid.
bool isSolidRow(const AddinSnapshot& p, int row) { return row > p.noSpecies; }

// Which planes of a surface the model has: Q0, Q1, Q2.
std::array<bool, 3> planesOf(SurfaceModel model) { return {true, usesPlane1(model), usesPlane2(model)}; }

QString rowLabel(const AddinSnapshot& p, int row)
{
    const QString& name = p.rows[row - 1].name;
    return name.isEmpty() ? QStringLiteral("row %1").arg(row) : QStringLiteral("row %1 (%2)").arg(row).arg(name);
}

// Collects the fields of a file and the first one that cannot be written.
class FieldCheck {
public:
    explicit FieldCheck(QString file) : file_(std::move(file)) {}
    // The field as it stands, or nothing written when it breaks the layout.
    const QString& text(const QString& value, const QString& where, const QString& field)
    {
        // A later fault never replaces the first. The value comes back by reference even when
        // faulty, and it may be a temporary such as value(k), so use it within the same
        // expression.
        if (error_.isEmpty()) {
            const QString fault = fieldFault(value);
            if (!fault.isEmpty())
                error_ = QStringLiteral("The %1 is not written: %2, %3 %4.").arg(file_, where, field, fault);
        }
        return value;
    }
    void fail(const QString& message)
    {
        if (error_.isEmpty())
            error_ = QStringLiteral("The %1 is not written: %2").arg(file_, message);
    }
    const QString& error() const { return error_; }

private:
    QString file_;
    QString error_;
};

QString matrixLine(const AddinSnapshot& p, int i, FieldCheck& check)
{
    const MatrixRowTexts& row = p.rows[i - 1];
    const QString where = rowLabel(p, i);
    const bool component = i <= p.noComp;
    // A solid takes no activity parameters: even with ionic strength on, both of its activity
    // fields hold 9999.
    const bool activity = p.ionicStrength && !isSolidRow(p, i);
    const ActivityModel m = p.model;

    QStringList f;
    f.reserve(9 + p.noComp + 3 * p.noSurf);
    f << check.text(row.molWeight, where, QStringLiteral("mol weight"));

    double aOrBa = NoValue;
    // This text is parsed and printed anew instead of copied, so one that is no number stops the
    // file. Under the other models the cell is not read and 9999 stays.
    if (activity && (m == ActivityModel::ExtDebyeHuckel || m == ActivityModel::SIT)) {
        const auto value = platform::parseNumber(row.aOrBa);
        if (!value)
            check.fail(QStringLiteral("%1, %2 \"%3\" is no number.")
                           .arg(where, m == ActivityModel::SIT ? QStringLiteral("Ba") : QStringLiteral("a"), row.aOrBa));
        else
            aOrBa = *value;
    }
    if (!activity || m == ActivityModel::Pitzer || m == ActivityModel::None)
        f << QStringLiteral("9999");
    else if (m == ActivityModel::SIT)
        f << check.text(row.e, where, QStringLiteral("e"));
    else
        f << printedNumber(NoValue);

    f << (component ? QStringLiteral("1") : QStringLiteral("0"));
    // The phase text decides here, whereas the activity fields go by the row's position.
    f << (row.phase == QLatin1String("Solid") ? QStringLiteral("4") : QStringLiteral("1"));
    f << check.text(row.logB, where, QStringLiteral("log B"));
    // Components, and every row without temperature dependence, get the fixed pair 25 and 0,
    // whatever their cells hold.
    const bool temperature = !component && p.tempDependent;
    f << (temperature ? check.text(row.t1, where, QStringLiteral("T1")) : QStringLiteral("25"));
    f << (temperature ? check.text(row.dH, where, QStringLiteral("dH")) : QStringLiteral("0"));
    // The charge is needed by either option, so Donnan alone also brings it in.
    f << (p.ionicStrength || p.donnan ? check.text(row.z, where, QStringLiteral("z")) : QStringLiteral("0"));
    f << printedNumber(aOrBa);

    for (int k = 0; k < p.noComp; ++k)
        f << check.text(row.coefficients.value(k), where, QStringLiteral("coefficient %1").arg(k + 1));
    for (int t = 0; t < p.noSurf; ++t) {
        // Each surface takes three fields whatever its model, which keeps the field count fixed;
        // an unused plane is filled with 0. Q1 of the second surface is read at 3 * 1 + 1 = 4.
        const auto planes = planesOf(p.surfaceModels.at(t));
        for (int q = 0; q < 3; ++q) {
            if (!planes[q]) {
                f << QStringLiteral("0");
                continue;
            }
            f << check.text(row.planeCharges.value(3 * t + q), where,
                            QStringLiteral("Q%1 of surface %2").arg(q).arg(t + 1));
        }
    }
    return f.join(QLatin1Char(';'));
}

QString rowNumberText(int row) { return QString::number(row); }

} // namespace

QString printedNumber(double value)
{
    // Negative zero is printed as plain zero. So 5 gives " 5 " and -1 gives "-1 ".
    const bool negative = std::signbit(value) && value != 0;
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + platform::formatGeneral(std::fabs(value))
           + QLatin1Char(' ');
}

QString fieldFault(const QString& text, bool semicolonBreaks)
{
    for (const QChar c : text) {
        if (semicolonBreaks && c == QLatin1Char(';'))
            return QStringLiteral("holds \";\"");
        if (c == QLatin1Char('"'))
            return QStringLiteral("holds a double quote");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return QStringLiteral("holds a line end");
    }
    // Reached only when no character breaks the layout, so a layout fault is named before an
    // unwritable character.
    if (const auto c = platform::firstOutsideWindows1252(text))
        return QStringLiteral("holds \"%1\", a character that cannot be written").arg(*c);
    return {};
}

FileLines Write_MatrixFile(const AddinSnapshot& p)
{
    FieldCheck check(QStringLiteral("matrix file"));
    FileLines out;
    const int rows = p.noSpecies + p.noSolids;
    out.lines.reserve(rows);
    // Stops after the first row with a fault, since its message already refuses the file.
    for (int i = 1; i <= rows && check.error().isEmpty(); ++i)
        out.lines << matrixLine(p, i, check);
    out.error = check.error();
    if (!out.ok())
        out.lines.clear();
    return out;
}

ConstantFileLines Write_ConstantFile(const AddinSnapshot& p)
{
    FieldCheck check(QStringLiteral("constant file"));
    ConstantFileLines out;
    QStringList& l = out.lines;
    const bool ionic = p.ionicStrength;
    const ActivityModel m = p.model;

    l << printedNumber(p.noComp) << printedNumber(p.donnan ? 2 : 1) << printedNumber(p.noSpecies)
      << printedNumber(p.noSolids) << printedNumber(p.noSurf);

    // Donnan adds 3, Pitzer 1 and any other activity model 2. Donnan with Davies gives 3 + 2 = 5;
    // ionic strength with model None adds nothing.
    int code = p.donnan ? 3 : 0;
    if (ionic && m == ActivityModel::Pitzer)
        code += 1;
    else if (ionic && m != ActivityModel::None)
        code += 2;
    l << printedNumber(code);
    // With ionic strength off this is 0, the same as Pitzer's index; the code on the line before
    // tells the two apart.
    l << printedNumber(ionic ? static_cast<int>(m) : 0);

    if (ionic) {
        l << check.text(p.catConc, QStringLiteral("line 8"), QStringLiteral("cation concentration"))
          << check.text(p.catCha, QStringLiteral("line 9"), QStringLiteral("cation charge"))
          << check.text(p.anConc, QStringLiteral("line 10"), QStringLiteral("anion concentration"))
          << check.text(p.anCha, QStringLiteral("line 11"), QStringLiteral("anion charge"));
    } else {
        l << printedNumber(0) << printedNumber(1) << printedNumber(0) << printedNumber(-1);
    }

    if (p.donnan) {
        // Rows before the first Donnan row; one past the species when there is none.
        int bulk = 0;
        // Only species are searched. If rows 4 and 5 of 5 species are Donnan, bulk is 3; with no
        // Donnan row it becomes 6.
        while (bulk < p.noSpecies && p.rows[bulk].phase != QLatin1String("Donnan"))
            ++bulk;
        if (bulk == p.noSpecies)
            bulk = p.noSpecies + 1;
        out.noOfBulkSpecies = bulk;
        l << printedNumber(bulk);

        // Exact name matches; a later row replaces an earlier one until all four are found.
        QString bulkH, first, second = QStringLiteral("0"), third = QStringLiteral("0");
        const QString s0 = p.donnanSurfaces.value(0), s1 = p.donnanSurfaces.value(1), s2 = p.donnanSurfaces.value(2);
        // A name equal to donnanH is never tried as a surface, because that test comes first.
        // Without a match, bulkH and first stay empty and the other two stay "0".
        for (int r = 1; r <= p.noSpecies; ++r) {
            const QString& name = p.rows[r - 1].name;
            if (name == p.donnanH)
                bulkH = rowNumberText(r);
            else if (name == s0)
                first = rowNumberText(r);
            else if (name == s1)
                second = rowNumberText(r);
            else if (name == s2)
                third = rowNumberText(r);
            if (!bulkH.isEmpty() && !first.isEmpty() && second != QLatin1String("0") && third != QLatin1String("0"))
                break;
        }
        l << bulkH << rowNumberText(p.donnanPhaseH) << first << second << third;
    } else {
        for (int k = 0; k < 6; ++k)
            l << printedNumber(0);
    }

    if (ionic && m == ActivityModel::ExtDebyeHuckel)
        l << check.text(p.paraB, QStringLiteral("line 18"), QStringLiteral("parameter b"));
    else if (ionic && m == ActivityModel::Davies)
        l << check.text(p.paraD, QStringLiteral("line 18"), QStringLiteral("parameter d"));
    else
        l << printedNumber(0);

    out.error = check.error();
    if (!out.ok())
        l.clear();
    return out;
}

QString addinOutputPath(const AddinLocation& location)
{
    // The folder already ends in "/", so "run/" and "Matrix" give "run/Matrix.txt".
    return location.folder + location.baseName + QStringLiteral(".txt");
}

} // namespace addin
