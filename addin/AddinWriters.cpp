// Create: the problem taken from the input window, the two files written into the files the
// user chooses, and the mol weights kept in the side file beside the problem.
#include "addin/AddinServices.h"

#include "addin/MolWeightFile.h"
#include "addin/TextFile.h"
#include "calc/InputChecks.h"
#include "matrix/MatrixRowData.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "platform/CellEditor.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>

// Filled from OpenFolder by the matrix dialog while empty, and replaced after each successful
// write, so the next dialog starts where the last file went.
QString AddinFolder;
QString AddinFileName;

namespace {

std::optional<addin::AddinLocation> chooseOutputFile(const QString& title, const QString& filter, const QString& proposed)
{
    return platform::chooseFile(platform::FileDialogRequest::Kind::Save, title, AddinFolder, proposed, filter,
                                QStringLiteral("txt"));
}

// The file a writer has just written in this Create, so that the other never replaces it.
QString& writtenMatrixFile()
{
    // Lives on between calls, so Write_MatrixFile clears it at the start of each run.
    static QString path;
    return path;
}

// Writes the lines into the chosen file, which the add-in's folder and name then name.
bool writeChosenFile(const addin::AddinLocation& chosen, const QStringList& lines)
{
    const QString message = addin::writeTextFile(addin::addinOutputPath(chosen), lines);
    if (!message.isEmpty()) {
        platform::msgBox(message);
        return false;
    }
    // Reached only after a successful write; a failure leaves the former folder and name in place.
    AddinFolder = chosen.folder;
    AddinFileName = chosen.baseName;
    return true;
}

} // namespace

// Gathers everything both files need except donnanPhaseH, which stays 0 until CreateTextFile_Click
// sets it from the Donnan check.
addin::AddinSnapshot addinSnapshot()
{
    Input_Data& input = win<Input_Data>();
    addin::AddinSnapshot p;
    p.noComp = NoComp;
    p.noSpecies = NoSpecies;
    p.noSolids = NoSolids;
    p.noSurf = NoSurf;
    p.ionicStrength = inputcontrols::ticked(QStringLiteral("Ionstr_Chk"));
    p.donnan = inputcontrols::ticked(QStringLiteral("Donnan_Chk"));
    p.tempDependent = inputcontrols::ticked(QStringLiteral("TempDep_Chk"));
    // The cast relies on the option index following the enum's order, from Pitzer = 0 to SIT = 6.
    p.model = static_cast<addin::ActivityModel>(input.selectedIonModel());
    // Surfaces count from 1 here but land at t - 1, where the matrix writer looks for them.
    for (int t = 1; t <= NoSurf; ++t)
        p.surfaceModels.push_back(surfaceModel(input, t));

    const QStringList weights = win<DuctrelInput>().molWeights(NoSpecies + NoSolids);
    const matrix::MatrixRows rows = matrixRows();
    for (int i = 1; i <= NoSpecies + NoSolids; ++i) {
        // One grid row number serves all the input grids, so the texts of a matrix row stay
        // together. The mol weights come from the add-in's own grid and go by the matrix row i.
        const int g = rows.gridRow(i);
        addin::MatrixRowTexts row;
        row.name = input.Chem_MX_Grid->textMatrix(g, 1);
        row.logB = input.Chem_MX_Grid->textMatrix(g, 2);
        row.molWeight = weights[i - 1];
        for (int k = 0; k < NoComp; ++k)
            row.coefficients << input.Chem_PQR_Grid->textMatrix(g, k);
        for (int c = 0; c < 3 * NoSurf; ++c)
            row.planeCharges << input.Chem_Q1Q2_Grid->textMatrix(g, c);
        row.z = input.Chem_Ion_Grid->textMatrix(g, 0);
        row.aOrBa = input.Chem_Ion_Grid->textMatrix(g, 1);
        row.e = input.Chem_Ion_Grid->textMatrix(g, 2);
        row.dH = input.Chem_DHT_Grid->textMatrix(g, 0);
        row.t1 = input.Chem_DHT_Grid->textMatrix(g, 1);
        row.phase = input.Chem_Properties_Grid->textMatrix(g, 0);
        p.rows.push_back(row);
    }
    p.catConc = inputcontrols::text(QStringLiteral("CatConc"));
    p.catCha = inputcontrols::text(QStringLiteral("CatCha"));
    p.anConc = inputcontrols::text(QStringLiteral("AnConc"));
    p.anCha = inputcontrols::text(QStringLiteral("AnCha"));
    p.paraB = inputcontrols::text(QStringLiteral("Para_b"));
    p.paraD = inputcontrols::text(QStringLiteral("Para_d"));
    p.donnanH = inputcontrols::text(QStringLiteral("ComboDonH"));
    for (int k = 0; k < 3; ++k)
        p.donnanSurfaces << inputcontrols::listEntry(QStringLiteral("ListDonYta"), k);
    return p;
}

std::optional<addin::AddinLocation> MatrixFileDialog()
{
    // Only the first use needs this default. The constant dialog has none of its own and relies on
    // the matrix dialog having run before it.
    if (AddinFolder.isEmpty())
        AddinFolder = OpenFolder;
    return chooseOutputFile(QStringLiteral("Matrix file for Kinomar input"), QStringLiteral("Matrix file (*.txt)|*.txt"),
                            QStringLiteral("Matrix"));
}

std::optional<addin::AddinLocation> ConstantFileDialog()
{
    return chooseOutputFile(QStringLiteral("Constant file for Kinomar input"),
                            QStringLiteral("Constant file (*.txt)|*.txt"), QStringLiteral("Constant"));
}

bool Write_MatrixFile(const QStringList& lines)
{
    // Cleared before the dialog, so that after a Cancel the path of an earlier run cannot block
    // the constant file.
    writtenMatrixFile().clear();
    const auto chosen = MatrixFileDialog();
    // Cancel counts as success, so Create goes on to the constant file and the mol weights.
    if (!chosen)
        return true;
    if (!writeChosenFile(*chosen, lines))
        return false;
    writtenMatrixFile() = addin::addinOutputPath(*chosen);
    return true;
}

bool Write_ConstantFile(const QStringList& lines)
{
    const auto chosen = ConstantFileDialog();
    if (!chosen)
        return true;
    // The final paths, with ".txt" added, are compared as text. The empty test covers a cancelled
    // matrix dialog, when there is nothing to protect.
    if (!writtenMatrixFile().isEmpty() && addin::addinOutputPath(*chosen) == writtenMatrixFile()) {
        platform::msgBox(QStringLiteral("The constant file is not written: %1 is the matrix file just written.")
                             .arg(writtenMatrixFile()));
        return false;
    }
    return writeChosenFile(*chosen, lines);
}

void Read_MolWeights()
{
    DuctrelInput& w = win<DuctrelInput>();
    const int count = NoSpecies + NoSolids;
    const auto weights = addin::readMolWeights(addin::molWeightReadPath(OpenFolder, SaveFolder, SaveFileName), count);
    // Without weights to read, the column is left as it is and no message is shown here.
    if (!weights)
        return;
    for (int r = 1; r <= count; ++r)
        w.Molweightgrid->setTextMatrix(r, 2, weights->at(r - 1));
    // Closed without a commit, so a text left in the editor does not overwrite the weights just
    // read.
    platform::CellEditor::of(w.MolText)->close();
}

bool Save_MolWeights()
{
    const QString path = addin::molWeightWritePath(SaveFolder, SaveFileName);
    // No path means nothing to write to; this is no failure, so Create can still finish.
    if (path.isEmpty())
        return true;
    const addin::FileLines records = addin::molWeightRecords(win<DuctrelInput>().molWeights(NoSpecies + NoSolids));
    // Records that cannot be made are reported without touching the file.
    const QString message = records.ok() ? addin::writeTextFile(path, records.lines) : records.error;
    if (message.isEmpty())
        return true;
    platform::msgBox(message);
    return false;
}

void DuctrelInput::CreateTextFile_Click()
{
    // Takes a weight still in the editor into the grid first; the snapshot reads the grid and
    // would miss it.
    Molweightgrid_LeaveCell();
    // Both files are made before either is written, so that a field that cannot be written
    // stops Create with nothing written and the window still open.
    addin::AddinSnapshot problem = addinSnapshot();
    // The matrix file does not use donnanPhaseH, so it can be made before the Donnan check
    // supplies that row.
    const addin::FileLines matrixFile = addin::Write_MatrixFile(problem);
    if (!matrixFile.ok()) {
        platform::msgBox(matrixFile.error);
        return;
    }
    if (problem.donnan) {
        // A negative result means the check failed; otherwise it is the row that goes into the
        // constant file.
        const int16_t donnanH = calculationSteps().testDonnan();
        if (donnanH < 0)
            return; // the check has shown its message
        problem.donnanPhaseH = donnanH;
    }
    const addin::ConstantFileLines constantFile = addin::Write_ConstantFile(problem);
    if (!constantFile.ok()) {
        platform::msgBox(constantFile.error);
        return;
    }
    // Set before any dialog opens, so it also holds when a write then fails. Without Donnan the
    // optional is empty and the global keeps its value.
    if (constantFile.noOfBulkSpecies)
        NoOfBulkSpecies = int16_t(*constantFile.noOfBulkSpecies);

    // The order matters: the constant writer compares its path with the one the matrix writer
    // recorded. The first failure skips the rest and keeps the window open, but a file already
    // written stays on disk.
    if (!::Write_MatrixFile(matrixFile.lines) || !::Write_ConstantFile(constantFile.lines) || !Save_MolWeights())
        return;
    unload<DuctrelInput>();
}
