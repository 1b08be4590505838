/*
 * Turns the bytes of a comma-separated Windows-1252 file into a CtiDocument and back. Items carry
 * no names in the file, so their place in the sequence alone tells what they are, and the version,
 * counts and flags read first decide which items follow. Reading runs from readCti through parse,
 * which draws one item after another from an ItemReader; a failed read throws a ReadFailure that
 * readCti turns into a message. Writing goes through walkDocument, which hands the items in file
 * order to an ItemWriter, or to an ItemCheck for findUnwritable. parse and walkDocument must agree
 * on the order for version 2.5.
 */
#include "files/CtiFile.h"

#include "core/Shared.h"
#include "platform/Values.h"
#include "platform/Windows1252.h"

#include <QByteArrayView>

#include <cmath>
#include <limits>

namespace {

using platform::appendWindows1252;
using platform::fromWindows1252;

// Line breaks of a text item: CR LF in the file, LF in the program.
QString toProgramBreaks(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // The pairs go first: were lone CRs replaced before them, each CR LF would become two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// ---------------------------------------------------------------------------
// What an item is, for the messages; formatted only when a read fails or a check finds a fault.
struct Where {
    // Kept as a pointer and not copied, so it must outlive the Where; the callers here pass string
    // literals.
    const char* what;
    int a = 0;
    int b = 0;
    QString text() const
    {
        QString t = QString::fromLatin1(what);
        // Each number is put in only where its marker stands, since arg warns about a missing one.
        // {"matrix row %1, coefficient %2", 3, 2} becomes "matrix row 3, coefficient 2".
        if (t.contains(QLatin1String("%1")))
            t = t.arg(a);
        if (t.contains(QLatin1String("%2")))
            t = t.arg(b);
        return t;
    }
};

// Thrown by ItemReader::fail and caught in readCti. It has no base class, so a handler for
// std::exception would not catch it.
struct ReadFailure {
    QString message;
};

// A cursor over the file's bytes. It keeps pointers into the array given to it, and the views it
// returns point there too, so the array must outlive both and stay unchanged.
class ItemReader {
public:
    explicit ItemReader(const QByteArray& bytes)
        : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size()) {}

    // quoted keeps "5" in quotes, a text, apart from a bare 5, a number; value() relies on it.
    struct Item {
        QByteArrayView bytes;
        bool quoted = false;
    };

    // One item; the comma or line end after it is consumed with it.
    Item next(const Where& where)
    {
        // Blanks are skipped first so that a quote after them is still seen as the start of a
        // quoted item. begin() then throws at the end of the bytes, so there is a character to
        // look at below.
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t'))
            ++m_p;
        begin(where);
        Item item;
        if (*m_p == '"') {
            const char* start = ++m_p;
            // Commas and line breaks inside quotes belong to the text, and countBreak keeps the
            // line number right across them. The first double quote ends the text, as there is no
            // escape for one.
            while (m_p < m_end && *m_p != '"')
                countBreak();
            item = {QByteArrayView(start, m_p - start), true};
            if (m_p < m_end)
                ++m_p;
            // What stands between the closing quote and the separator is dropped: "ab"xy, gives
            // ab.
            while (m_p < m_end && *m_p != ',' && *m_p != '\r' && *m_p != '\n')
                ++m_p;
        } else {
            const char* start = m_p;
            while (m_p < m_end && *m_p != ',' && *m_p != '\r' && *m_p != '\n')
                ++m_p;
            const char* stop = m_p;
            // Blanks before the separator are not part of a bare item, while those inside quotes
            // stay. Two commas in a row give an empty item.
            while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t'))
                --stop;
            item = {QByteArrayView(start, stop - start), false};
        }
        consumeSeparator();
        return item;
    }

    // The characters up to the next line end, without it; the line end is consumed.
    QByteArrayView wholeLine(const Where& where)
    {
        // Commas and quotes mean nothing here. The line starts at the cursor, so the item before
        // it must have been the last of its own line.
        begin(where);
        const char* start = m_p;
        while (m_p < m_end && *m_p != '\r' && *m_p != '\n')
            ++m_p;
        const QByteArrayView line(start, m_p - start);
        consumeSeparator();
        return line;
    }

    // Reports the place noted by begin() and not the cursor's, which has passed the separator by
    // the time a value is checked. A check must therefore come before the next item is read to
    // name the right one. Callers rely on it not returning.
    [[noreturn]] void fail(const QString& reason) const
    {
        throw ReadFailure{QStringLiteral("Line %1, item %2 (%3): %4")
                              .arg(m_itemLine).arg(m_itemIndex).arg(m_where.text(), reason)};
    }

    // Typed reads.
    QString text(const Where& where) { return toProgramBreaks(fromWindows1252(next(where).bytes)); }
    // Quotes decide first: a quoted 12 stays a text, a bare 12 becomes a number, nothing between
    // separators becomes an empty value, and any other bare item is kept as text.
    // ItemWriter::value writes the three kinds so that they come back as the same kind.
    CtiValue value(const Where& where)
    {
        const Item item = next(where);
        if (item.quoted)
            return CtiValue::fromText(toProgramBreaks(fromWindows1252(item.bytes)));
        if (item.bytes.isEmpty())
            return {};
        const QString raw = fromWindows1252(item.bytes);
        if (const auto number = platform::parseNumber(raw))
            return CtiValue::fromNumber(*number);
        return CtiValue::fromText(raw);
    }
    // A plane charge: a number the writer stores as a single, or nothing (written as 0).
    QString single(const Where& where)
    {
        const CtiValue v = value(where);
        // Only tests that the number fits a single. The text returned is still the value as read,
        // and ItemWriter::single does the narrowing.
        const bool single = v.kind == CtiValue::Kind::Number ? platform::toSingle(v.number).has_value()
                                                             : v.isEmpty() || ctiSingle(v.text).has_value();
        if (!single)
            fail(QStringLiteral("\"%1\" is no single-precision number").arg(v.textForm()));
        return v.textForm();
    }
    // A text that is no number reads as 0.
    int16_t integer(const Where& where) { return toInteger(fromWindows1252(next(where).bytes)); }
    // Apart from integer() because parse has already read the first item as text when it finds
    // that it is the number of components. A failure names the item last begun.
    int16_t toInteger(const QString& text) const
    {
        const auto number = platform::parseNumber(text);
        if (!number)
            return 0;
        const auto integer = platform::toInteger16(*number);
        if (!integer)
            fail(QStringLiteral("the number %1 is out of the range -32768 to 32767").arg(text.trimmed()));
        return *integer;
    }
    // Both bounds are included. A text that is no number arrives here as 0, so it passes where lo
    // is 0 and is refused where lo is 1 or more.
    int16_t integerIn(const Where& where, int lo, int hi, const char* meaning)
    {
        const int16_t v = integer(where);
        if (v < lo || v > hi)
            fail(QStringLiteral("%1 must be %2 to %3, the file has %4").arg(QLatin1String(meaning)).arg(lo).arg(hi).arg(v));
        return v;
    }
    bool flag(const Where& where)
    {
        const int16_t v = integer(where);
        if (v != 0 && v != 1)
            fail(QStringLiteral("a check box is 0 or 1, the file has %1").arg(v));
        return v == 1;
    }

private:
    // Runs once at the start of each item, before its characters are taken. The item is counted
    // before the end is tested, so the message for a file that is too short names the item that
    // was expected.
    void begin(const Where& where)
    {
        m_where = where;
        m_itemLine = m_line;
        m_itemIndex = ++m_indexInLine;
        if (m_p >= m_end)
            fail(QStringLiteral("the file ends before this item"));
    }
    // Steps over one character inside quotes. A CR LF pair is counted at its LF and a CR with no
    // LF after it at itself, so either makes one line.
    void countBreak()
    {
        if (*m_p == '\n' || (*m_p == '\r' && (m_p + 1 == m_end || m_p[1] != '\n')))
            ++m_line;
        ++m_p;
    }
    // Takes one separator at most. A comma stays on the line; a line end, whether CR LF, CR or LF,
    // moves to the next line and starts the item count again. An empty line therefore reads as one
    // empty item.
    void consumeSeparator()
    {
        if (m_p >= m_end)
            return;
        if (*m_p == ',') {
            ++m_p;
            return;
        }
        if (*m_p == '\r' && ++m_p < m_end && *m_p == '\n')
            ++m_p;
        else if (*m_p == '\n')
            ++m_p;
        ++m_line;
        m_indexInLine = 0;
    }

    const char* m_p;
    const char* m_end;
    int m_line = 1;
    int m_indexInLine = 0;
    // The place of the item last begun, for fail(); m_line and m_indexInLine already belong to the
    // item after it once the separator is consumed.
    int m_itemLine = 1;
    int m_itemIndex = 0;
    Where m_where{""};
};

// A version-0 or version-1 text of irregular values: one value per line.
QStringList splitIrregular(const QString& text)
{
    QStringList pieces;
    if (text.isEmpty())
        return pieces;
    pieces = text.split(QLatin1Char('\n'));
    // A line break after the last value leaves one empty piece, which is dropped: "1\n2\n" gives 1
    // and 2. Empty lines in between count as values, so "1\n\n2" gives three.
    if (pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

// Versions 0 and 1 hold the values in a single text, later ones a count and then an item for each
// value. Both ways refuse more than MaxIrrValues. what describes the first item read, so the
// callers choose it by version.
QStringList readIrregular(ItemReader& r, double version, const char* what, int column)
{
    if (version == 0 || version == 1) {
        const QStringList pieces = splitIrregular(r.text({what, column}));
        if (pieces.size() > MaxIrrValues)
            r.fail(QStringLiteral("at most %1 irregular values, the file has %2").arg(MaxIrrValues).arg(pieces.size()));
        return pieces;
    }
    // Read without regard to quotes, so the quoted "0" that walkIrregular writes for an empty list
    // counts as none.
    const int n = r.integerIn({what, column}, 0, MaxIrrValues, "the number of irregular values");
    QStringList values;
    values.reserve(n);
    for (int i = 1; i <= n; ++i)
        values.append(r.text({"irregular value %2 of column %1", column, i}));
    return values;
}

// Each read takes the next item, so the order of the calls is the file format: a read left out,
// added or moved shifts the meaning of everything after it. Items that the program does not keep
// are still read for that reason.
CtiDocument parse(const QByteArray& bytes)
{
    ItemReader r(bytes);
    CtiDocument d;

    // Version record, or the number of components of a file without one.
    const QString first = r.text({"version record"});
    int16_t noComp = 0;
    // The number starts after the seven letters of "Version": "Version2.5" has ten characters and
    // gives 2.5. A shorter first item, such as 3, is itself the number of components, and the file
    // counts as version 0 from here on.
    if (first.size() >= 8) {
        const QString number = first.mid(7);
        const auto version = platform::parseNumber(number);
        if (!version || !(*version == 1 || *version == 1.1 || *version >= 2.1))
            r.fail(QStringLiteral("version \"%1\" is not one this program reads (1, 1.1, or 2.1 and later)").arg(number));
        d.fileVersion = *version;
        noComp = r.integer({"header: number of components"});
    } else {
        d.fileVersion = 0;
        noComp = r.toInteger(first);
    }
    const double v = d.fileVersion;
    if (noComp < 1 || noComp > 15)
        r.fail(QStringLiteral("the number of components must be 1 to 15, the file has %1").arg(noComp));
    d.noComp = noComp;
    d.noSurf = r.integerIn({"header: number of surfaces"}, 0, 5, "the number of surfaces");
    d.noSpecies = r.integerIn({"header: number of species"}, 0, 300, "the number of species rows");
    d.noSolids = r.integerIn({"header: number of solids"}, 0, 31, "the number of solid phases");
    // Each count can be within its own limit and the sum still too large: 290 species and 20
    // solids make 310.
    if (d.noSpecies + d.noSolids > 300)
        r.fail(QStringLiteral("at most 300 matrix rows, the file has %1").arg(d.noSpecies + d.noSolids));
    d.ionicStrength = r.flag({"header: ionic strength"});
    d.donnan = r.flag({"header: Donnan phase"});
    if (v >= 1.1)
        d.temperature = r.flag({"header: other temperature"});
    d.tempDependent = r.flag({"header: temperature-dependent constants"});
    if (v >= 2.1)
        d.optimisation = r.flag({"header: optimisation"});
    d.activityModel = r.integer({"header: activity model"});
    if (d.activityModel != CtiModelUnchanged && (d.activityModel < 0 || d.activityModel > 6))
        r.fail(QStringLiteral("the activity model must be 0 to 6 or -999, the file has %1").arg(d.activityModel));

    const QByteArrayView description = r.wholeLine({"matrix description"});
    // Needed before the slice below, whose length would be negative for a shorter line. Two quotes
    // alone give an empty description. The first and last characters are cut off whatever they
    // are, and any "##" in between stays as it is.
    if (description.size() < 2)
        r.fail(QStringLiteral("the description line is shorter than its two quotes"));
    d.description = fromWindows1252(description.sliced(1, description.size() - 2));

    const int rows = d.noSpecies + d.noSolids;
    d.rows.resize(std::size_t(rows));
    // Species rows come first, then the solids, and s counts from 1 for the messages. With 4
    // species and 2 solids, rows 5 and 6 are solids and have no charge, ion size or S.I.T. items.
    for (int s = 1; s <= rows; ++s) {
        CtiMatrixRow& row = d.rows[std::size_t(s - 1)];
        row.name = r.value({"matrix row %1, name", s}).textForm();
        row.logB = r.value({"matrix row %1, log B", s}).textForm();
        row.mark = r.value({"matrix row %1, component mark", s}).textForm();
        for (int j = 1; j <= d.noComp; ++j)
            row.coefficients.append(r.value({"matrix row %1, coefficient %2", s, j}).textForm());
        row.planes.resize(std::size_t(d.noSurf));
        for (int t = 1; t <= d.noSurf; ++t) {
            CtiPlanes& p = row.planes[std::size_t(t - 1)];
            p.q0 = r.value({"matrix row %1, Q0 of surface %2", s, t}).textForm();
            p.q1 = r.single({"matrix row %1, Q1 of surface %2", s, t});
            p.q2 = r.single({"matrix row %1, Q2 of surface %2", s, t});
        }
        if (s <= d.noSpecies && (d.ionicStrength || d.donnan)) {
            row.z = r.value({"matrix row %1, charge z", s}).textForm();
            if (d.ionicStrength && d.activityModel == CtiExtDebyeHueckel)
                row.a = r.value({"matrix row %1, ion size a", s}).textForm();
            // The S.I.T. model has z and e up to version 2.1, and z, Ba and e from 2.2 on. Ba
            // shares the field a with the ion size of the other model, as a file has only one of
            // the two.
            if (d.ionicStrength && d.activityModel == CtiSIT) {
                if (v >= 2.2)
                    row.a = r.value({"matrix row %1, S.I.T. Ba", s}).textForm();
                row.e = r.value({"matrix row %1, S.I.T. e", s}).textForm();
            }
        }
        if (d.tempDependent) {
            row.dH = r.value({"matrix row %1, dH", s}).textForm();
            row.t1 = r.value({"matrix row %1, T1", s}).textForm();
        }
        row.phase = r.value({"matrix row %1, phase", s}).textForm();
        row.usage = r.value({"matrix row %1, usage", s}).textForm();
    }
    // Version 0 has a further line here, which is passed over, and no temperature or dielectric
    // constant later on, so both get their defaults now.
    if (v == 0) {
        r.wholeLine({"the line after the matrix rows"});
        d.temperatur = QStringLiteral("25");
        d.dielectric = QStringLiteral("78.54");
    }

    // Conditions.
    for (int i = 0; i < 20; ++i)
        d.varOption[std::size_t(i)] = r.integer({"variation kind %1", i + 1});
    r.text({"end of the variation kinds"});
    d.comboDom = r.text({"predominance diagram component"});
    d.inklSolids = r.flag({"predominance: incl. solids of component"});
    d.inklAllSolids = r.flag({"predominance: incl. all solids"});
    d.domPQR = r.flag({"predominance: correct for formula units"});
    d.domXtecken = r.flag({"predominance: +/- of x"});
    d.domYtecken = r.flag({"predominance: +/- of y"});

    const bool oldIrregular = (v == 0 || v == 1);
    // Version 0 holds one component record more than its header counts: with 3 components 4
    // records are read. The last one must be read in full to reach the volumes. The surfaces below
    // have an extra record in the same way.
    const int componentRecords = d.noComp + (v == 0 ? 1 : 0);
    for (int k = 1; k <= componentRecords; ++k) {
        CtiComponent c;
        for (int i = 0; i < 5; ++i)
            c.conc[std::size_t(i)] = r.text({"component %1, concentration row %2", k, i + 1});
        c.irregular = readIrregular(r, v, oldIrregular ? "component %1, irregular values" : "component %1, number of irregular values", k);
        if (k <= d.noComp) // a version-0 file's extra column is dropped
            d.components.push_back(std::move(c));
    }
    d.v0 = r.text({"volumes: V0"});
    d.vt = r.text({"volumes: Vt"});
    d.noPoints = r.text({"volumes: number of points"});
    d.noGroups = r.text({"volumes: number of groups"});
    d.vtIrreg = r.text({"volumes: irregular volumes"});

    const int surfaceRecords = d.noSurf + (v == 0 ? 1 : 0);
    for (int t = 1; t <= surfaceRecords; ++t) {
        CtiSurface s;
        for (int i = 0; i < 3; ++i)
            s.solidConc[std::size_t(i)] = r.text({"surface %1, solid concentration row %2", t, i + 1});
        for (int i = 0; i < 4; ++i)
            s.elek[std::size_t(i)] = r.text({"surface %1, capacitance/area row %2", t, i});
        const QString model = r.text({"surface %1, model code", t});
        // The model code is checked only for a surface that is kept; the extra record of version 0
        // may hold anything there.
        if (t <= d.noSurf) {
            const auto code = platform::parseNumber(model);
            const auto integer = code ? platform::toInteger16(*code) : std::nullopt;
            if (!integer || *integer < 1 || *integer > 6)
                r.fail(QStringLiteral("the surface model code must be 1 to 6, the file has \"%1\"").arg(model));
            s.model = *integer;
        }
        // Left unset for older versions, for which walkDocument then writes "None".
        if (v >= 2.4)
            s.capacitanceFit = r.text({"surface %1, capacitance fit", t});
        s.irregular = readIrregular(r, v, oldIrregular ? "surface %1, irregular solid concentrations" : "surface %1, number of irregular solid concentrations", t);
        if (t <= d.noSurf)
            d.surfaces.push_back(std::move(s));
    }

    static const char* const ionic[6] = {"ionic medium: cation charge", "ionic medium: anion charge",
                                         "ionic medium: cation concentration", "ionic medium: anion concentration",
                                         "ionic medium: parameter b", "ionic medium: parameter d"};
    for (int i = 0; i < 6; ++i)
        d.ionicMedium[std::size_t(i)] = r.text({ionic[i]});
    if (v != 0) {
        d.temperatur = r.text({"temperature"});
        d.dielectric = r.text({"dielectric constant"});
        std::array<QString, 3> donnan;
        donnan[0] = r.text({"Donnan proton"});
        donnan[1] = r.text({"Donnan surface species 1"});
        donnan[2] = r.text({"Donnan surface species 2"});
        d.donnanRecord = donnan;
    }
    // An item that is there but empty gets the same default as one that a version-0 file lacks.
    if (d.temperatur.isEmpty())
        d.temperatur = QStringLiteral("25");
    if (d.dielectric.isEmpty())
        d.dielectric = QStringLiteral("78.54");

    // Optimisation block, read whatever the header's tick (a skipped block would be saved back empty).
    if (v >= 2.1) {
        CtiOptimisation o;
        // Settings keep their kind, number, text or empty, so that they are written back in the
        // same form. The measured data below are kept as text only.
        for (int c = 1; c <= CtiOptColumns; ++c)
            for (int f = 0; f < CtiOptFields; ++f)
                o.setting(c, f) = r.value({"optimisation column %1, setting %2", c, f});
        for (int c = 1; c <= CtiOptColumns; ++c)
            for (int row = 1; row <= CtiOptRows; ++row)
                o.cell(row, c) = r.value({"measured data column %1, point %2", c, row}).textForm();
        // Read and dropped. A version-2.2 file that ends before them is refused.
        if (v == 2.2) {
            r.value({"version-2.2 extra value %1", 1});
            r.value({"version-2.2 extra value %1", 2});
        }
        // Versions up to 2.4 have no marks; pointMarks stays unset for them and walkDocument
        // writes "Include" for each point.
        if (v > 2.4) {
            std::vector<QString> marks(CtiOptRows);
            for (int p = 1; p <= CtiOptRows; ++p)
                marks[std::size_t(p - 1)] = r.value({"point mark %1", p}).textForm();
            o.pointMarks = std::move(marks);
        }
        d.optim = std::move(o);
    }
    return d;
}

// ---------------------------------------------------------------------------
// The document as the 2.5 layout holds it: every item in file order, with what it is. The
// writer writes the items and the check looks at them, so that whatever is written is checked.
//
// Items: text(text, where, endsLine), integer(value, endsLine), single(cell, where, endsLine),
// value(value, where, endsLine) and description(text, where); every item but the last of its
// line is followed by a comma.
template <typename Items>
void walkIrregular(Items& items, const QStringList& values, const char* what, int column)
{
    // An empty list is the text "0" on a line of its own. Otherwise the bare count and the values
    // share one line: 1.5 and 2 are written as 2,"1.5","2".
    if (values.isEmpty()) {
        items.text(QStringLiteral("0"), {what, column}, true);
        return;
    }
    items.integer(int(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        items.text(values.at(i), {what, column, int(i + 1)}, i + 1 == values.size());
}

// Items is ItemWriter or ItemCheck, which offer the same calls. The conditions around the optional
// items must match those that parse applies to version 2.5, or a written file would be read out of
// step.
template <typename Items>
void walkDocument(const CtiDocument& d, Items& items)
{
    // The version written does not depend on d.fileVersion: a document read from an older file is
    // saved in this layout, with defaults for what the older one lacked.
    items.text(QStringLiteral("Version2.5"), {"version record"}, true);

    items.integer(d.noComp);
    items.integer(d.noSurf);
    items.integer(d.noSpecies);
    items.integer(d.noSolids);
    items.integer(d.ionicStrength);
    items.integer(d.donnan);
    items.integer(d.temperature);
    items.integer(d.tempDependent);
    items.integer(d.optimisation);
    // Must end the line, because parse reads the description after it as a whole line.
    items.integer(d.activityModel, true);
    items.description(d.description, {"The matrix description"});

    // Goes by the rows held, while the header above gives noSpecies and noSolids. Their sum must
    // equal the number of rows; parse sets the size so, and code that adds or removes a row has to
    // keep it.
    for (std::size_t s = 0; s < d.rows.size(); ++s) {
        const CtiMatrixRow& row = d.rows[s];
        const int r = int(s + 1);
        items.text(row.name.isEmpty() ? QStringLiteral("NoName") : row.name, {"Matrix row %1, name", r});
        items.text(row.logB, {"Matrix row %1, log B", r});
        items.text(row.mark, {"Matrix row %1, component mark", r});
        // A row with fewer coefficients than components is filled up with empty texts, because the
        // reader expects noComp of them. Missing planes, components and surfaces are filled up in
        // the same way below.
        for (int j = 0; j < d.noComp; ++j)
            items.text(j < row.coefficients.size() ? row.coefficients.at(j) : QString(), {"Matrix row %1, coefficient %2", r, j + 1});
        for (int t = 0; t < d.noSurf; ++t) {
            const CtiPlanes p = std::size_t(t) < row.planes.size() ? row.planes[std::size_t(t)] : CtiPlanes{};
            items.text(p.q0, {"Matrix row %1, Q0 of surface %2", r, t + 1});
            items.single(p.q1, {"Matrix row %1, Q1 of surface %2", r, t + 1});
            items.single(p.q2, {"Matrix row %1, Q2 of surface %2", r, t + 1});
        }
        if (int(s) < d.noSpecies && (d.ionicStrength || d.donnan)) {
            items.text(row.z, {"Matrix row %1, z", r});
            if (d.ionicStrength && (d.activityModel == CtiExtDebyeHueckel || d.activityModel == CtiSIT))
                items.text(row.a, {"Matrix row %1, a/Ba", r});
            if (d.ionicStrength && d.activityModel == CtiSIT)
                items.text(row.e, {"Matrix row %1, e", r});
        }
        if (d.tempDependent) {
            items.text(row.dH, {"Matrix row %1, dH", r});
            // The line ends here, and phase and usage follow on their own line. The reader takes a
            // comma and a line end alike, so parse needs no case for it.
            items.text(row.t1, {"Matrix row %1, T1", r}, true);
        }
        items.text(row.phase, {"Matrix row %1, phase", r});
        items.text(row.usage, {"Matrix row %1, usage", r}, true);
    }

    for (int16_t kind : d.varOption)
        items.integer(kind);
    items.text(QStringLiteral(" "), {"end of the variation kinds"}, true);
    items.text(d.comboDom, {"The predominance diagram component"});
    items.integer(d.inklSolids);
    items.integer(d.inklAllSolids);
    items.integer(d.domPQR);
    items.integer(d.domXtecken);
    items.integer(d.domYtecken, true);
    for (int k = 0; k < d.noComp; ++k) {
        const CtiComponent c = std::size_t(k) < d.components.size() ? d.components[std::size_t(k)] : CtiComponent{};
        for (std::size_t i = 0; i < c.conc.size(); ++i)
            items.text(c.conc[i], {"Component %1, concentration row %2", k + 1, int(i + 1)});
        walkIrregular(items, c.irregular, "Component %1, irregular value %2", k + 1);
    }
    items.text(d.v0, {"V0"});
    items.text(d.vt, {"Vt"});
    items.text(d.noPoints, {"Number of points"});
    items.text(d.noGroups, {"Number of groups"});
    items.text(d.vtIrreg, {"Irregular volumes"}, true);
    for (int t = 0; t < d.noSurf; ++t) {
        const CtiSurface s = std::size_t(t) < d.surfaces.size() ? d.surfaces[std::size_t(t)] : CtiSurface{};
        for (std::size_t i = 0; i < s.solidConc.size(); ++i)
            items.text(s.solidConc[i], {"Surface %1, solid concentration row %2", t + 1, int(i + 1)});
        for (std::size_t i = 0; i < s.elek.size(); ++i)
            items.text(s.elek[i], {"Surface %1, capacitance/area row %2", t + 1, int(i)});
        // Quoted, unlike the header's numbers; parse reads it as text and then takes the number
        // from it.
        items.text(QString::number(s.model), {"Surface %1, model code", t + 1});
        items.text(s.capacitanceFit.value_or(QStringLiteral("None")), {"Surface %1, capacitance fit", t + 1}, true);
        walkIrregular(items, s.irregular, "Surface %1, irregular value %2", t + 1);
    }
    for (int i = 0; i < 6; ++i)
        items.text(d.ionicMedium[std::size_t(i)], {"Ionic medium field %1", i + 1}, i == 5);
    items.text(d.temperatur, {"Temperature"});
    items.text(d.dielectric, {"Dielectric constant"}, true);
    const std::array<QString, 3> donnan = d.donnanRecord.value_or(std::array<QString, 3>{});
    for (int i = 0; i < 3; ++i)
        items.text(donnan[std::size_t(i)], {"Donnan field %1", i + 1}, i == 2);

    // Written even when the header's optimisation flag is off, as parse reads the block without
    // looking at the flag. Both branches give a temporary, the first a copy of the document's
    // block, and the reference keeps it alive to the end of the function.
    const CtiOptimisation& o = d.optim ? *d.optim : CtiOptimisation::reset();
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int f = 0; f < CtiOptFields; ++f)
            items.value(o.setting(c, f), {"Optimisation column %1, setting %2", c, f}, true);
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int r = 1; r <= CtiOptRows; ++r)
            items.text(o.cell(r, c), {"Measured data column %1, point %2", c, r}, true);
    const std::vector<QString> marks = o.pointMarks.value_or(std::vector<QString>(CtiOptRows, QStringLiteral("Include")));
    // parse expects CtiOptRows marks, so a list set in the document must have that length.
    for (std::size_t p = 0; p < marks.size(); ++p)
        items.text(marks[p], {"Point mark %1", int(p + 1)}, true);
}

// The bytes of the items: texts quoted (a double quote inside as an apostrophe, line breaks
// as CR LF), numbers bare, an empty value as nothing.
class ItemWriter {
public:
    explicit ItemWriter(qsizetype reserve) { m_out.reserve(reserve); }

    void text(const QString& t, const Where&, bool endsLine = false)
    {
        m_out.append('"');
        // Characters that need no change are copied in whole stretches, each written when a quote,
        // a line break or the end is reached. For a"b that is a, then an apostrophe, then b.
        qsizetype run = 0; // start of the characters not yet written
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar ch = t.at(i);
            if (ch != QLatin1Char('"') && ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
                continue;
            appendWindows1252(m_out, QStringView(t).sliced(run, i - run));
            if (ch == QLatin1Char('"')) {
                m_out.append('\''); // a quote would end the item early on reading
            } else {
                m_out.append("\r\n");
                // The LF of a CR LF pair is skipped with its CR, so the pair is written as one
                // break. run is set after this step and so starts behind both.
                if (ch == QLatin1Char('\r') && i + 1 < t.size() && t.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            }
            run = i + 1;
        }
        appendWindows1252(m_out, QStringView(t).sliced(run));
        m_out.append('"');
        end(endsLine);
    }
    void integer(int v, bool endsLine = false)
    {
        m_out.append(QByteArray::number(v));
        end(endsLine);
    }
    void single(const QString& cell, const Where&, bool endsLine = false)
    {
        // A cell that is no number becomes 0 without a word, an empty one too. ItemCheck::single
        // reports the first case, so findUnwritable has to be asked before writing.
        const auto v = ctiSingle(cell);
        appendWindows1252(m_out, platform::formatRoundTripSingle(v ? *v : 0.0f));
        end(endsLine);
    }
    void value(const CtiValue& v, const Where& where, bool endsLine = false)
    {
        switch (v.kind) {
        // Only the separator is written, which reads back as an empty value; a text of no
        // characters is written as two quotes and stays a text.
        case CtiValue::Kind::Empty:
            end(endsLine);
            break;
        case CtiValue::Kind::Number:
            appendWindows1252(m_out, platform::formatRoundTripDouble(v.number));
            end(endsLine);
            break;
        case CtiValue::Kind::Text:
            text(v.text, where, endsLine);
            break;
        }
    }
    // The description: one whole line between quotes, each line break "##".
    void description(const QString& d, const Where&)
    {
        qsizetype length = d.size();
        // Spaces at the end are cut, those at the start stay. "a", a line break, "b" and two
        // spaces become a##b. Double quotes inside are left alone, as the reader takes the whole
        // line and removes just its outer characters.
        while (length > 0 && d.at(length - 1) == QLatin1Char(' '))
            --length;
        QString t;
        t.reserve(length + 8);
        for (qsizetype i = 0; i < length; ++i) {
            const QChar ch = d.at(i);
            if (ch == QLatin1Char('\r')) {
                t += QStringLiteral("##");
                if (i + 1 < length && d.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            } else if (ch == QLatin1Char('\n')) {
                t += QStringLiteral("##");
            } else {
                t += ch;
            }
        }
        m_out.append('"');
        appendWindows1252(m_out, t);
        m_out.append('"');
        end(true);
    }
    // Moves the bytes out, so it is called once, after the last item.
    QByteArray take() { return std::move(m_out); }

private:
    void end(bool endsLine) { m_out.append(endsLine ? QByteArrayView("\r\n") : QByteArrayView(",")); }
    QByteArray m_out;
};

// The first item the writer would not store faithfully.
class ItemCheck {
public:
    void text(const QString& t, const Where& where, bool = false)
    {
        // The first problem found is kept; the walk still goes on to the end, but later items do
        // not replace it.
        if (m_problem)
            return;
        if (const auto ch = platform::firstOutsideWindows1252(t))
            m_problem = QStringLiteral("%1: the character \"%2\" cannot be stored in a problem file").arg(where.text(), QString(*ch));
    }
    void integer(int, bool = false) {}
    void single(const QString& cell, const Where& where, bool = false)
    {
        // An empty cell is no problem, since the writer stores it as 0.
        if (!m_problem && !cell.isEmpty() && !ctiSingle(cell))
            m_problem = QStringLiteral("%1: \"%2\" is no number").arg(where.text(), cell);
    }
    void value(const CtiValue& v, const Where& where, bool = false)
    {
        if (v.kind == CtiValue::Kind::Text)
            text(v.text, where);
    }
    void description(const QString& d, const Where& where) { text(d, where); }
    const std::optional<QString>& problem() const { return m_problem; }

private:
    std::optional<QString> m_problem;
};

} // namespace

// ---------------------------------------------------------------------------
QString CtiValue::textForm() const
{
    switch (kind) {
    case Kind::Number:
        return platform::formatRoundTripDouble(number);
    case Kind::Text:
        return text;
    case Kind::Empty:
        break;
    }
    return {};
}

// Kinds are compared first, so the number 5 and the text "5" differ although both may show the
// same textForm. An empty value and a text of no characters differ as well.
bool CtiValue::operator==(const CtiValue& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == Kind::Number)
        return number == other.number;
    return kind == Kind::Empty || text == other.text;
}

// The block written for a document that has none. Settings 0, 1 and 2 of each column start at 0, 5
// and 1, those from 3 to 32 at 0. The measured data are not touched and keep what a new
// CtiOptimisation holds.
CtiOptimisation CtiOptimisation::reset()
{
    CtiOptimisation o;
    for (int c = 1; c <= CtiOptColumns; ++c) {
        o.setting(c, 0) = CtiValue::fromNumber(0);
        o.setting(c, 1) = CtiValue::fromNumber(5);
        o.setting(c, 2) = CtiValue::fromNumber(1);
        for (int f = 3; f <= 32; ++f)
            o.setting(c, f) = CtiValue::fromNumber(0);
    }
    o.pointMarks = std::vector<QString>(CtiOptRows, QStringLiteral("Include"));
    return o;
}

// Gives nothing both for a text that is no number and for a number that toSingle refuses. The
// reader, the writer and the check all use it, so they agree on what counts as a single.
std::optional<float> ctiSingle(const QString& text)
{
    const auto v = platform::parseNumber(text);
    return v ? platform::toSingle(*v) : std::nullopt;
}

// error may be null, and it is left untouched when the read succeeds. Only a ReadFailure becomes a
// message; other exceptions, such as one for lack of memory, pass on to the caller.
std::optional<CtiDocument> readCti(const QByteArray& bytes, QString* error)
{
    try {
        return parse(bytes);
    } catch (const ReadFailure& failure) {
        if (error)
            *error = failure.message;
    }
    return std::nullopt;
}

QByteArray writeCti(const CtiDocument& d)
{
    // An estimate to avoid growing the buffer again and again: 10 matrix rows add 1600 bytes. A
    // wrong guess costs time or memory but does not change the output.
    ItemWriter w(1024 + qsizetype(d.rows.size()) * 160 + (CtiOptColumns * (CtiOptFields + CtiOptRows * 4)) + CtiOptRows * 10);
    walkDocument(d, w);
    return w.take();
}

// Goes through the same walk as writeCti, so an item added there is checked as well. Returns the
// message for the first item at fault, or nothing when there is none; writeCti does not call it by
// itself.
std::optional<QString> findUnwritable(const CtiDocument& d)
{
    ItemCheck check;
    walkDocument(d, check);
    return check.problem();
}
