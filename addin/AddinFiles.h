#pragma once
// The matrix file and the constant file for Kinomar, formatted from a plain snapshot of the
// problem. No widgets: the add-in window fills the snapshot and writes the returned lines.
#include "platform/SurfaceModel.h"
#include "platform/WholeFile.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace addin {

// Index of the chosen activity model (IonModOption).
enum class ActivityModel { Pitzer = 0, DebyeHuckel = 1, ExtDebyeHuckel = 2, Guntelberg = 3, Davies = 4, None = 5, SIT = 6 };
// The chosen model of one surface.
using platform::SurfaceModel;

// The texts of one matrix row as the grids hold them.
struct MatrixRowTexts {
    QString name;         // Chem_MX_Grid column 1
    QString logB;         // Chem_MX_Grid column 2
    QString molWeight;    // Molweightgrid column 2
    QStringList coefficients; // Chem_PQR_Grid columns 0 .. NoComp - 1
    QStringList planeCharges; // Chem_Q1Q2_Grid columns 0 .. 3 NoSurf - 1
    QString z, aOrBa, e;  // Chem_Ion_Grid columns 0, 1, 2
    QString dH, t1;       // Chem_DHT_Grid columns 0, 1
    QString phase;        // Chem_Properties_Grid column 0
};

// What the two files are made of: the counts, the options and the texts of the boxes and grids.
struct AddinSnapshot {
    int noComp = 0;
    int noSpecies = 0;
    int noSolids = 0;
    int noSurf = 0;
    bool ionicStrength = false; // Ionstr_Chk
    bool donnan = false;        // Donnan_Chk
    bool tempDependent = false; // TempDep_Chk
    ActivityModel model = ActivityModel::None;
    std::vector<SurfaceModel> surfaceModels;  // one per surface
    std::vector<MatrixRowTexts> rows;         // matrix rows 1 .. NoSpecies + NoSolids
    QString catConc, catCha, anConc, anCha;   // background electrolyte boxes
    QString paraB, paraD;                     // activity-model parameter boxes
    QString donnanH;                          // ComboDonH
    QStringList donnanSurfaces;               // ListDonYta entries, up to 3
    int donnanPhaseH = 0;                     // TestDonnan's row, read only with Donnan on
};

// Lines of a file, or the message that says why it cannot be written.
struct FileLines {
    QStringList lines;
    QString error; // empty when the lines may be written
    bool ok() const { return error.isEmpty(); }
};

// The printed number form: a blank or "-", the number in general form, one blank.
QString printedNumber(double value);

// Why a field text would break a line of the add-in's files (";" where fields are joined by it,
// a double quote, a line end or a character Windows-1252 lacks); empty when the text is fine.
QString fieldFault(const QString& text, bool semicolonBreaks = true);

// One line per matrix row: 9 + NoComp + 3 NoSurf fields joined by ";".
FileLines Write_MatrixFile(const AddinSnapshot& problem);

struct ConstantFileLines : FileLines {
    std::optional<int> noOfBulkSpecies; // set with Donnan on
};
// The 18 lines of the constant file.
ConstantFileLines Write_ConstantFile(const AddinSnapshot& problem);

// A chosen output path as the file dialogs give it (platform::chooseFile): the folder with its
// trailing "/" and the file name up to its last "." (the whole name when it has none).
using AddinLocation = platform::ChosenPath;
// The file a writer writes: folder + base name + ".txt".
QString addinOutputPath(const AddinLocation& location);

} // namespace addin
