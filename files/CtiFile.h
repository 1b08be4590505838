#pragma once
// Problem files (*.cti): a plain document of every record a problem file holds, the reader
// for every accepted version and the writer of the current layout (2.5). No widgets: the
// input window collects a document from its controls and applies one to them.
//
// Encoding: quoted comma-separated text, Windows-1252, CR LF written; CR LF, LF or a lone CR
// read as a line break (in a text item too, which holds LF).
// Text items stand between double quotes, numbers bare; a value item is a number, a text or
// nothing. A reader takes items one at a time and does not care where lines break, except
// for the description, which is one whole line.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A value item: a bare number, a quoted text, or nothing at all (an empty place or line).
struct CtiValue {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;

    static CtiValue fromNumber(double v) { return {Kind::Number, v, {}}; }
    static CtiValue fromText(const QString& t) { return {Kind::Text, 0, t}; }
    bool isEmpty() const { return kind == Kind::Empty; }
    // What a grid cell or a text box gets: a number as the shortest "." text that reads back
    // to the same double, a text as it is.
    QString textForm() const;
    bool operator==(const CtiValue& other) const;
};

// One surface's three plane charges of a matrix row. Q1 and Q2 are stored as
// single-precision numbers; here they are kept as the cell texts.
struct CtiPlanes {
    QString q0, q1, q2;
    bool operator==(const CtiPlanes&) const = default;
};

struct CtiMatrixRow {
    QString name, logB, mark;   // mark: "C" on a component row
    QStringList coefficients;   // one per component
    std::vector<CtiPlanes> planes; // one per surface
    QString z, a, e;            // a holds "a" (Ext. Debye-Hueckel) or "Ba" (S.I.T.)
    QString dH, t1;
    QString phase, usage;
    bool operator==(const CtiMatrixRow&) const = default;
};

struct CtiComponent {
    std::array<QString, 5> conc; // ConcMSFlex rows 1-5 of the component's column
    // ConcIrMSFlex column: its run on saving; a file's texts as they stand, which Open lays out as
    // one run (conditions/IrregularRun.h)
    QStringList irregular;
    bool operator==(const CtiComponent&) const = default;
};

struct CtiSurface {
    std::array<QString, 3> solidConc; // SolConMsflex rows 1-3
    std::array<QString, 4> elek;      // ElekMSFlex rows 0-3
    int16_t model = 1;                // 1 CCM, 2 ECCM, 3 DLM, 4 Stern, 5 TLM, 6 TPM
    std::optional<QString> capacitanceFit; // Opt_surf_combo text; files before 2.4 have none
    QStringList irregular;            // SolConIrMsflex column
    bool operator==(const CtiSurface&) const = default;
};

// The optimisation block: 15 data columns.
constexpr int CtiOptColumns = 15;
constexpr int CtiOptFields = 36;   // OptColSettings fields 0-35
constexpr int CtiOptRows = 999;    // measured points per column, and point marks

struct CtiOptimisation {
    std::vector<CtiValue> settings = std::vector<CtiValue>(CtiOptColumns * CtiOptFields);
    std::vector<QString> data = std::vector<QString>(CtiOptColumns * CtiOptRows);
    // "Include"/"Exclude" of points 1-999; files up to 2.4 have none (the tab keeps its marks).
    std::optional<std::vector<QString>> pointMarks;

    CtiValue& setting(int column, int field) { return settings[std::size_t((column - 1) * CtiOptFields + field)]; }
    const CtiValue& setting(int column, int field) const { return settings[std::size_t((column - 1) * CtiOptFields + field)]; }
    QString& cell(int row, int column) { return data[std::size_t((column - 1) * CtiOptRows + row - 1)]; }
    const QString& cell(int row, int column) const { return data[std::size_t((column - 1) * CtiOptRows + row - 1)]; }
    bool operator==(const CtiOptimisation&) const = default;

    // The block as a reset optimisation tab holds it: no column in use, the empty
    // selection 5, weight 1, no species, fields 33-35 unset, no data, every point included.
    static CtiOptimisation reset();
};

// Indexes of the activity models (IonModOption).
enum CtiActivityModel : int16_t {
    CtiPitzer = 0, CtiDebyeHueckel = 1, CtiExtDebyeHueckel = 2, CtiGuentelberg = 3,
    CtiDavies = 4, CtiNoModel = 5, CtiSIT = 6, CtiModelUnchanged = -999
};

struct CtiDocument {
    // 0 for a file without a version record; the writer always writes 2.5.
    double fileVersion = 2.5;

    // Header.
    int16_t noComp = 3;
    int16_t noSurf = 0;
    int16_t noSpecies = 0; // rows that are not solid phases (the first rows)
    int16_t noSolids = 0;
    bool ionicStrength = false;
    bool donnan = false;
    bool temperature = false;   // "Calculate at a Different Temperature"
    bool tempDependent = false; // temperature-dependent constants (dH, T1)
    bool optimisation = false;
    int16_t activityModel = CtiNoModel;

    // The matrix description; line breaks are written as "##" and read back as "##".
    QString description;
    std::vector<CtiMatrixRow> rows; // noSpecies + noSolids rows

    // Conditions.
    std::array<int16_t, 20> varOption{}; // components 1-15 (kinds 1-11), surfaces 1-5 (20-23)
    QString comboDom;
    bool inklSolids = false, inklAllSolids = false, domPQR = false, domXtecken = false, domYtecken = false;
    std::vector<CtiComponent> components; // noComp
    QString v0, vt, noPoints, noGroups;
    QString vtIrreg; // multi-line, lines separated by "\n" here and by CR LF in the file
    std::vector<CtiSurface> surfaces; // noSurf
    std::array<QString, 6> ionicMedium; // CatCha, AnCha, CatConc, AnConc, Para_b, Para_d
    QString temperatur = QStringLiteral("25");
    QString dielectric = QStringLiteral("78.54");
    // ComboDonH text and the first two Donnan surface species; version-0 files have none.
    std::optional<std::array<QString, 3>> donnanRecord;

    // Files from 2.1 on carry the block; the writer writes a reset one when there is none.
    std::optional<CtiOptimisation> optim;

    bool operator==(const CtiDocument&) const = default;
};

// Reads a whole problem file and checks it: an accepted version, counts within the limits
// (1-15 components, 0-5 surfaces, at most 300 rows and 31 solids), a known activity model,
// surface models 1-6, at most MaxIrrValues (998) irregular values per column, Q1 and Q2 plane charges that
// are single-precision numbers (or empty), and every record the version calls for. On
// failure: nothing, and an error text naming the line and the item.
std::optional<CtiDocument> readCti(const QByteArray& bytes, QString* error);

// The bytes of the document in the 2.5 layout. An empty species name is written "NoName",
// a double quote in a text item (the description aside) as an apostrophe, each line break
// of the description as "##". Numbers are written as the shortest text that reads back to
// the same value (Q1 and Q2 to the same single). Check the document with findUnwritable()
// first: a character outside Windows-1252 would be written as "?" and a Q1/Q2 that is no
// number as 0.
QByteArray writeCti(const CtiDocument& doc);

// The first item the writer cannot store faithfully: a character outside Windows-1252, or
// a Q1/Q2 plane charge that is no single-precision number. The text names the item. It
// looks at exactly the items writeCti writes: both walk the document through one template
// (walkDocument in CtiFile.cpp), so that an item written is an item checked.
std::optional<QString> findUnwritable(const CtiDocument& doc);

// A Q1/Q2 cell as the file stores it: a single-precision number ("." decimals).
std::optional<float> ctiSingle(const QString& text);
