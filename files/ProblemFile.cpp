/*
 * Carries a problem between the input window and a CtiDocument, in both directions. The writers
 * read grids, boxes and the global counts (NoComp, NoSurf, NoSpecies, NoSolids) into the document;
 * the readers put a document back through the same cells. Read_cti_Matrix has to run before
 * Read_cti_Data, which sizes its grids from the NoComp and NoSurf set there.
 * withoutRowsWithoutData works on the document alone, so it belongs before the readers.
 * GridUpdating is raised around bulk changes to hold back handlers that test it, and the point
 * where it drops decides which handlers run.
 */
#include "files/ProblemFile.h"

#include "conditions/IrregularRun.h"
#include "core/Shared.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "matrix/MatrixRowData.h"
#include "optimisation/FitProblem.h"
#include "platform/FixedEntries.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>

using platform::FlexGrid;

double FileVersion = 0;

namespace {

// A cell beyond the grid's present columns or rows reads as empty and is not written.
QString cell(const FlexGrid* grid, int row, int col)
{
    return row < grid->rows() && col < grid->cols() ? grid->textMatrix(row, col) : QString();
}

void setCell(FlexGrid* grid, int row, int col, const QString& text)
{
    // A value meant for a missing column or row is dropped without notice, so callers must size
    // the grid with setCols or setRows before they fill it.
    if (row < grid->rows() && col < grid->cols())
        grid->setTextMatrix(row, col, text);
}

void fillZero(FlexGrid* grid, int row, int col)
{
    // Only a cell that exists and is empty gets the zero; text already entered, a "0" included,
    // stays as it is.
    if (row < grid->rows() && col < grid->cols() && grid->textMatrix(row, col).isEmpty())
        grid->setTextMatrix(row, col, QStringLiteral("0"));
}

// An irregular column's run (conditions/IrregularRun.h).
QStringList irregularColumn(const FlexGrid* grid, int col)
{
    return conditions::irregularRun(*grid, col);
}

// A file's irregular values opened as one run from point 1: what F9 calculates and a save writes.
void setIrregularColumn(FlexGrid* grid, int col, const QStringList& values)
{
    // The index in the run is the grid row, so the first item lands in row 0. Items past the last
    // row are dropped by setCell, and cells below a shorter run keep what they held.
    const QStringList run = conditions::irregularRun(values);
    for (int i = 0; i < run.size(); ++i)
        setCell(grid, i, col, run.at(i));
}

QTextEdit* descriptionBox()
{
    // The description lives in a window of its own, not in Input_Data, so both directions reach it
    // through win.
    return win<AboutChemicalMx>().TextBoxAboutChMx;
}

CtiValue toCtiValue(const CellValue& v)
{
    // A cell value that is neither number nor text ends as a default CtiValue; toCellValue does
    // the same in reverse for the Empty kind.
    if (v.isNumber())
        return CtiValue::fromNumber(v.number());
    if (v.isText())
        return CtiValue::fromText(v.text());
    return {};
}

CellValue toCellValue(const CtiValue& v)
{
    // There is no default branch: Empty leaves the switch and shares the final return.
    switch (v.kind) {
    case CtiValue::Kind::Number:
        return CellValue(v.number);
    case CtiValue::Kind::Text:
        return CellValue(v.text);
    case CtiValue::Kind::Empty:
        break;
    }
    return {};
}

void setFlag(QCheckBox* box, bool on)
{
    box->setChecked(on);
}

} // namespace

// ---------------------------------------------------------------------------
// Collecting

void Write_cti_Matrix(Input_Data& w, CtiDocument& d)
{
    // Written whatever version the problem was read from. Read_cti_Matrix takes the second ion
    // value of a SIT row only from 2.2 on, so the number has to match the fields collected below.
    d.fileVersion = 2.5;
    d.noComp = NoComp;
    d.noSurf = NoSurf;
    d.noSpecies = NoSpecies;
    d.noSolids = NoSolids;
    d.ionicStrength = w.Ionstr_Chk->isChecked();
    d.donnan = w.Donnan_Chk->isChecked();
    d.temperature = w.Temperature_chk->isChecked();
    d.tempDependent = w.TempDep_Chk->isChecked();
    d.optimisation = w.Optim_chk->isChecked();
    d.activityModel = int16_t(w.selectedIonModel());
    d.description = descriptionBox()->toPlainText();

    // Which ion columns count: column 0 with ionic strength or Donnan, column 1 with ionic
    // strength under extended Debye-Hückel or SIT, column 2 with ionic strength under SIT. With
    // Donnan alone just column 0 is filled and collected.
    const bool ionItems = d.ionicStrength || d.donnan;
    const bool aItem = d.ionicStrength && (d.activityModel == CtiExtDebyeHueckel || d.activityModel == CtiSIT);
    const bool eItem = d.ionicStrength && d.activityModel == CtiSIT;
    d.rows.clear();
    // Species come first, then solids, both counted by s from 1; the grid row is s + 1. With 5
    // species and 2 solids, s runs 1 to 7 over grid rows 2 to 8, and rows 7 and 8 are the solids.
    for (int s = 1; s <= NoSpecies + NoSolids; ++s) {
        const int r = s + 1;
        for (int c = 0; c < NoComp; ++c)
            fillZero(w.Chem_PQR_Grid, r, c);
        for (int c = 0; c < 3 * NoSurf; ++c)
            fillZero(w.Chem_Q1Q2_Grid, r, c);
        // The zeros go into the solids' ion cells too, although only species carry ion values into
        // the document further down.
        if (ionItems)
            fillZero(w.Chem_Ion_Grid, r, 0);
        if (aItem)
            fillZero(w.Chem_Ion_Grid, r, 1);
        if (eItem)
            fillZero(w.Chem_Ion_Grid, r, 2);

        // Read after the filling above, so that the document and the grids hold the same zeros.
        CtiMatrixRow row;
        row.name = cell(w.Chem_MX_Grid, r, 1);
        row.logB = cell(w.Chem_MX_Grid, r, 2);
        row.mark = cell(w.Chem_MX_Grid, r, 3);
        for (int c = 0; c < NoComp; ++c)
            row.coefficients.append(cell(w.Chem_PQR_Grid, r, c));
        // Each surface owns three neighbouring columns: with two surfaces, t = 1 takes columns 3,
        // 4 and 5.
        for (int t = 0; t < NoSurf; ++t)
            row.planes.push_back({cell(w.Chem_Q1Q2_Grid, r, 3 * t), cell(w.Chem_Q1Q2_Grid, r, 3 * t + 1),
                                  cell(w.Chem_Q1Q2_Grid, r, 3 * t + 2)});
        if (s <= NoSpecies && ionItems) {
            row.z = cell(w.Chem_Ion_Grid, r, 0);
            if (aItem)
                row.a = cell(w.Chem_Ion_Grid, r, 1);
            if (eItem)
                row.e = cell(w.Chem_Ion_Grid, r, 2);
        }
        // These two cells get no zero beforehand: an empty one reaches the document empty.
        if (d.tempDependent) {
            row.dH = cell(w.Chem_DHT_Grid, r, 0);
            row.t1 = cell(w.Chem_DHT_Grid, r, 1);
        }
        row.phase = cell(w.Chem_Properties_Grid, r, 0);
        row.usage = cell(w.Chem_Properties_Grid, r, 1);
        d.rows.push_back(std::move(row));
    }
}

void Write_cti_Data(Input_Data& w, CtiDocument& d)
{
    // One list serves both kinds of variation: Read_cti_Data finds component k at index k - 1 and
    // surface t at index 14 + t.
    for (int i = 0; i < 20; ++i)
        d.varOption[std::size_t(i)] = VarOption(i);
    d.comboDom = w.ComboDom->currentText();
    d.inklSolids = w.InklSolids->isChecked();
    d.inklAllSolids = w.InklAllSolids->isChecked();
    d.domPQR = w.DomPQR->isChecked();
    d.domXtecken = w.DomXtecken->isChecked();
    d.domYtecken = w.DomYtecken->isChecked();

    // Nivå12 otherwise runs when tab 2 is entered. A problem saved without that visit can have a
    // grid short of component columns, and cell() would turn each missing one into empty texts.
    if (w.ConcMSFlex->cols() < NoComp + 1)
        w.Nivå12();
    d.components.clear();
    for (int k = 1; k <= NoComp; ++k) {
        CtiComponent c;
        // Component k sits in column k, and its five values in grid rows 1 to 5.
        for (int i = 0; i < 5; ++i)
            c.conc[std::size_t(i)] = cell(w.ConcMSFlex, i + 1, k);
        // The irregular grid is shifted one column further than the concentration grid: component
        // 1 is in column 2 here but in column 1 there. The surfaces' grids below differ in the
        // same way.
        c.irregular = irregularColumn(w.ConcIrMSFlex, k + 1);
        d.components.push_back(std::move(c));
    }
    d.v0 = w.V0->text();
    d.vt = w.Vt->text();
    d.noPoints = w.NoPoints->text();
    d.noGroups = w.NoGroups->text();
    d.vtIrreg = w.VtIrreg->toPlainText();

    // The surface counterpart of the check above; Nivå12B otherwise runs on entering tab 3.
    if (w.SolConMsflex->cols() < NoSurf + 1)
        w.Nivå12B();
    d.surfaces.clear();
    for (int t = 1; t <= NoSurf; ++t) {
        CtiSurface s;
        for (int i = 0; i < 3; ++i)
            s.solidConc[std::size_t(i)] = cell(w.SolConMsflex, i + 1, t);
        // This grid is read from row 0, whereas the solid concentrations above start at row 1.
        for (int i = 0; i < 4; ++i)
            s.elek[std::size_t(i)] = cell(w.ElekMSFlex, i, t);
        // The document counts models from 1, the numbers 1 to 6 that Read_cti_Data switches on;
        // the cast sits outside the addition so that the sum is made as an int.
        s.model = int16_t(int(w.surfaceModel(t - 1)) + 1);
        s.capacitanceFit = w.Opt_surf_combo[std::size_t(t - 1)]->currentText();
        s.irregular = irregularColumn(w.SolConIrMsflex, t + 1);
        d.surfaces.push_back(std::move(s));
    }

    // The order is the contract with the array of line edits in Read_cti_Data; a change here has
    // to be made there as well.
    d.ionicMedium = {w.CatCha->text(), w.AnCha->text(), w.CatConc->text(), w.AnConc->text(), w.Para_b->text(),
                     w.Para_d->text()};
    d.temperatur = w.temperatur->text();
    d.dielectric = w.DiElectricConst_txt->text();
    // A list with fewer than two species yields empty texts, which the reader takes as no entry.
    auto entry = [&](int i) { return i < w.ListDonYta->count() ? w.ListDonYta->item(i)->text() : QString(); };
    d.donnanRecord = std::array<QString, 3>{w.ComboDonH->currentText(), entry(0), entry(1)};
}

void Write_cti_Optim(Input_Data& w, CtiDocument& d)
{
    // Collected whether or not the optimisation box is ticked; the caller decides by calling this
    // at all.
    CtiOptimisation o;
    // Columns count from 1, fields from 0, as in OptColSettings, so the indices pass through
    // unchanged.
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int f = 0; f < CtiOptFields; ++f)
            o.setting(c, f) = toCtiValue(OptColSettings(c, f));
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int r = 1; r <= CtiOptRows; ++r)
            o.cell(r, c) = cell(w.OptDataMSFlex, r, c);
    std::vector<QString> marks(CtiOptRows);
    // The marks stand in column 0 from grid row 2 on: row 2 becomes index 0, row CtiOptRows + 1
    // the last index.
    for (int r = 2; r <= CtiOptRows + 1; ++r)
        marks[std::size_t(r - 2)] = cell(w.MSFlexConcShow, r, 0);
    o.pointMarks = std::move(marks);
    d.optim = std::move(o);
}

// ---------------------------------------------------------------------------
// Applying

CtiDocument withoutRowsWithoutData(CtiDocument d)
{
    // The old row count is needed to the end, after the counts in d have been overwritten: it
    // tells references to matrix rows from larger numbers.
    const int rows = int(d.rows.size());
    // newRow[s]: the place of matrix row s once the rows without data are left out, 0 for those.
    std::vector<int> newRow(std::size_t(rows) + 1, 0);
    std::vector<CtiMatrixRow> kept;
    int species = 0;
    for (int s = 1; s <= rows; ++s) {
        CtiMatrixRow& row = d.rows[std::size_t(s - 1)];
        // Only the test sees the name emptied. A row kept for its other data goes on with "NoName"
        // as its name.
        const QString name = row.name == QLatin1String("NoName") ? QString() : row.name;
        if (!matrix::rowHoldsData(name, row.logB, int(row.coefficients.size()),
                                  [&](int c) { return row.coefficients.at(c); }))
            continue;
        // Counted against the old noSpecies, which therefore must not change until the loop is
        // done.
        if (s <= d.noSpecies)
            ++species;
        kept.push_back(std::move(row));
        newRow[std::size_t(s)] = int(kept.size());
    }
    // Nothing was dropped, but the rows have been moved into kept and must be handed back before
    // returning.
    if (int(kept.size()) == rows) {
        d.rows = std::move(kept);
        return d;
    }
    // What is kept and is not a species is a solid. With 4 species and 2 solids, dropping row 3
    // leaves 5 rows, 3 of them species, hence 2 solids.
    d.noSolids = int16_t(int(kept.size()) - species);
    d.noSpecies = int16_t(species);
    d.rows = std::move(kept);

    // A data column names its species by row: it follows them; a sum closes up over a member
    // that is gone, a single species that is gone leaves "None".
    if (d.optim) {
        // Members are collected under their new numbers first, then written back from the first
        // slot. With 5 rows and row 2 dropped, newRow maps 1, 3, 4, 5 to 1, 2, 3, 4; a sum over 2,
        // 4, 5 becomes 3, 4, 0.
        for (int c = 1; c <= CtiOptColumns; ++c) {
            const CtiValue& selection = d.optim->setting(c, OptSel);
            const bool sum = selection.kind == CtiValue::Kind::Number && selection.number == SelSumConc;
            std::vector<int> members;
            // Only a sum uses the slots after the first; for other selections they are neither
            // read nor changed.
            for (int f = OptSpecFirst; f <= (sum ? OptSpecLast : OptSpecFirst); ++f) {
                const CtiValue& v = d.optim->setting(c, f);
                const int row = v.kind == CtiValue::Kind::Number ? int(v.number) : 0;
                // The first slot without a positive number ends the list.
                if (row <= 0)
                    break;
                // A number beyond the matrix rows names none of them, so it is kept as it stands
                // instead of being looked up in newRow, which ends at rows.
                if (row > rows)
                    members.push_back(row);
                else if (newRow[std::size_t(row)] > 0)
                    members.push_back(newRow[std::size_t(row)]);
            }
            for (int f = OptSpecFirst; f <= (sum ? OptSpecLast : OptSpecFirst); ++f) {
                const std::size_t k = std::size_t(f - OptSpecFirst);
                // Slots left over after closing up are set to 0 if they held a number; an empty or
                // text slot stays untouched.
                if (k < members.size() || d.optim->setting(c, f).kind == CtiValue::Kind::Number)
                    d.optim->setting(c, f) = CtiValue::fromNumber(k < members.size() ? members[k] : 0);
            }
        }
    }
    return d;
}

void Read_cti_Matrix(Input_Data& w, const CtiDocument& d)
{
    using matrix::kMxGridRows;
    // An editor still open over a cell holds the reset problem's text: closed, it cannot
    // write that back over a row read from the file.
    for (QWidget* editor : std::initializer_list<QWidget*>{w.GridText1, w.GridText2, w.GridText3, w.GridText4,
                                                           w.GridText5, w.GridCombo1, w.GridCombo2})
        editor->hide();
    // Handlers that test this flag, such as InputTab_Click, return at once while the grids are
    // half filled.
    GridUpdating = TrueFlag;
    MxRebuild = TrueFlag;

    // The counts are globals that the layout code and Read_cti_Data rely on, so they are set
    // before PQR_Kolumner, which is passed nothing.
    FileVersion = d.fileVersion;
    NoComp = d.noComp;
    NoSurf = d.noSurf;
    NoSpecies = d.noSpecies;
    NoSolids = d.noSolids;
    // The columns must exist before the rows are read, or setCell would drop the plane charges:
    // two surfaces need six.
    if (NoSurf > 0) {
        ShowQ1Q2 = TrueFlag;
        w.Chem_Q1Q2_Grid->setCols(3 * NoSurf);
        w.Donnan_Chk->setEnabled(true);
    }
    NoPQRCols = NoComp;
    w.PQR_Kolumner();

    setFlag(w.Ionstr_Chk, d.ionicStrength);
    setFlag(w.Donnan_Chk, d.donnan);
    setFlag(w.TempDep_Chk, d.tempDependent);
    setFlag(w.Optim_chk, d.optimisation);

    // The box holds at most 180 characters.
    descriptionBox()->setPlainText(d.description.left(AboutChemicalMx::MaxTextLength));

    // While the rows are read, the current cells sit on a scratch row below the matrix.
    for (FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Q1Q2_Grid, w.Chem_Ion_Grid}) {
        g->setRows(kMxGridRows + 1);
        g->moveTo(kMxGridRows, g == w.Chem_MX_Grid ? 1 : 0);
    }
    // Entry 0 stands for no diagram; the names of the component rows are appended behind it in the
    // loop below.
    if (w.ComboDom->count() == 0)
        w.ComboDom->addItem(QStringLiteral("No Diagram"));
    else
        w.ComboDom->setItemText(0, QStringLiteral("No Diagram"));

    // Taken from the boxes as they now stand, not from the document.
    const bool ion = w.Ionstr_Chk->isChecked();
    const bool ionItems = ion || w.Donnan_Chk->isChecked();
    for (int s = 1; s <= int(d.rows.size()); ++s) {
        const CtiMatrixRow& row = d.rows[std::size_t(s - 1)];
        const int r = s + 1;
        setCell(w.Chem_MX_Grid, r, 1, row.name);
        setCell(w.Chem_MX_Grid, r, 2, row.logB);
        setCell(w.Chem_MX_Grid, r, 3, row.mark);
        // "C" marks a component row, the same test by which Insert_Comp_Name picks its column
        // headings.
        if (row.mark == QLatin1String("C"))
            w.ComboDom->addItem(row.name);
        // The smaller of the two counts keeps at() within a row that stores fewer coefficients
        // than NoComp.
        for (int c = 0; c < std::min<int>(NoComp, int(row.coefficients.size())); ++c)
            setCell(w.Chem_PQR_Grid, r, c, row.coefficients.at(c));
        for (int t = 0; t < std::min<int>(NoSurf, int(row.planes.size())); ++t) {
            setCell(w.Chem_Q1Q2_Grid, r, 3 * t, row.planes[std::size_t(t)].q0);
            setCell(w.Chem_Q1Q2_Grid, r, 3 * t + 1, row.planes[std::size_t(t)].q1);
            setCell(w.Chem_Q1Q2_Grid, r, 3 * t + 2, row.planes[std::size_t(t)].q2);
        }
        if (s <= NoSpecies && ionItems) {
            setCell(w.Chem_Ion_Grid, r, 0, row.z);
            if (d.activityModel == CtiExtDebyeHueckel) {
                w.IonModOption[CtiExtDebyeHueckel]->setChecked(true);
                if (ion)
                    setCell(w.Chem_Ion_Grid, r, 1, row.a);
            } else if (d.activityModel == CtiSIT) {
                w.IonModOption[CtiSIT]->setChecked(true);
                if (ion) {
                    // Below version 2.2 the column 1 value of a SIT row is left alone, while
                    // column 2 is still filled.
                    if (d.fileVersion >= 2.2)
                        setCell(w.Chem_Ion_Grid, r, 1, row.a);
                    setCell(w.Chem_Ion_Grid, r, 2, row.e);
                }
            }
        }
        if (d.tempDependent) {
            setCell(w.Chem_DHT_Grid, r, 0, row.dH);
            setCell(w.Chem_DHT_Grid, r, 1, row.t1);
        }
        setCell(w.Chem_Properties_Grid, r, 0, row.phase);
        setCell(w.Chem_Properties_Grid, r, 1, row.usage);
    }
    // Leftovers of the new problem's default components in a file of one or two rows.
    for (int r : {3, 4})
        if (int(d.rows.size()) < r - 1)
            for (int c : {2, 3})
                w.Chem_MX_Grid->setTextMatrix(r, c, QString());
    // Starting values for a file without a version record; Read_cti_Data replaces them if the
    // document has a Donnan record.
    if (d.fileVersion == 0) {
        w.temperatur->setText(QStringLiteral("25"));
        w.DiElectricConst_txt->setText(QStringLiteral("78.54"));
    }

    GridUpdating = FalseFlag;
    MxRebuild = FalseFlag;
    // Set once more now that handlers are free to act. Qt signals nothing for a box that already
    // has the state asked for, so a repeat matters only where a box has changed since the first
    // setting.
    setFlag(w.Ionstr_Chk, d.ionicStrength);
    setFlag(w.Donnan_Chk, d.donnan);
    setFlag(w.Temperature_chk, d.temperature);
    if (d.tempDependent) {
        // Off and on again, so that its handler now shows the temperature grid.
        w.TempDep_Chk->setChecked(false);
        w.TempDep_Chk->setChecked(true);
    }
    // CtiModelUnchanged is no index into the options; it leaves the current choice standing.
    if (d.activityModel != CtiModelUnchanged)
        w.IonModOption[std::size_t(d.activityModel)]->setChecked(true);
    w.Chem_Properties_Grid_Scroll();
    for (FlexGrid* g : {w.Chem_MX_Grid, w.Chem_PQR_Grid, w.Chem_Q1Q2_Grid, w.Chem_Ion_Grid})
        g->setRows(kMxGridRows);
    // Off the scratch row (now the last row) to the first row, as after New, without an entry:
    // the keys entering a grid go on from a row in view.
    GridUpdating = TrueFlag;
    for (FlexGrid* g : {w.Chem_PQR_Grid, w.Chem_Q1Q2_Grid, w.Chem_Ion_Grid, w.Chem_DHT_Grid})
        g->moveTo(matrix::kFirstMxRow, 0);
    GridUpdating = FalseFlag;
    w.Visible_Grids();
    // EnabledTabs opens tab 4 from the ionic strength, Donnan and temperature boxes, so it has to
    // follow their final setting.
    w.EnabledTabs();
    // The species' charges follow from the components' as read (none when the file stores
    // no ion parameters).
    w.UppdChargeZ();
}

void Read_cti_Data(Input_Data& w, const CtiDocument& d)
{
    GridUpdating = TrueFlag;
    for (int i = 0; i < 20; ++i)
        VarOption(i) = d.varOption[std::size_t(i)];
    // A kind that names no option leaves the selection as it was.
    for (int k = 1; k <= MaxComp; ++k) {
        // Kinds 1 to 11 name a component's options 0 to 10: a 3 at index 0 checks Comp[0][2].
        const int option = VarOption(k - 1) - 1;
        if (option >= 0 && option <= 10)
            w.Comp[std::size_t(k - 1)][std::size_t(option)]->setChecked(true);
    }
    for (int t = 1; t <= MaxSurf; ++t) {
        // Surface kinds start at 20 and lie from index 15 on: a 21 at index 15 checks Surf[0][1].
        const int option = VarOption(14 + t) - 20;
        if (option >= 0 && option <= 3)
            w.Surf[std::size_t(t - 1)][std::size_t(option)]->setChecked(true);
    }
    GridUpdating = FalseFlag;

    // Sets the text of the box without choosing an entry, so a name missing from the list is still
    // shown and is what currentText returns at the next save.
    w.ComboDom->setEditText(d.comboDom);
    setFlag(w.InklSolids, d.inklSolids);
    setFlag(w.InklAllSolids, d.inklAllSolids);
    setFlag(w.DomPQR, d.domPQR);
    setFlag(w.DomXtecken, d.domXtecken);
    setFlag(w.DomYtecken, d.domYtecken);

    // A version-0 file gets one column more in each grid; laying the tabs out again drops it.
    const int extra = d.fileVersion == 0 ? 1 : 0;
    // Otherwise the concentration grids and point boxes are filled with the flag raised; for
    // version 0 it stays down.
    if (d.fileVersion != 0)
        GridUpdating = TrueFlag;
    // Sized before filling, since setCell drops what lies outside. Three components give 4 and 5
    // columns, or 5 and 6 for version 0.
    w.ConcMSFlex->setCols(NoComp + 1 + extra);
    w.ConcIrMSFlex->setCols(NoComp + 2 + extra);
    for (int k = 1; k <= int(d.components.size()); ++k) {
        const CtiComponent& c = d.components[std::size_t(k - 1)];
        for (int i = 0; i < 5; ++i)
            setCell(w.ConcMSFlex, i + 1, k, c.conc[std::size_t(i)]);
        setIrregularColumn(w.ConcIrMSFlex, k + 1, c.irregular);
    }
    w.V0->setText(d.v0);
    w.Vt->setText(d.vt);
    w.NoPoints->setText(d.noPoints);
    w.NoGroups->setText(d.noGroups);
    w.VtIrreg->setPlainText(d.vtIrreg);

    // Down for every version from here on, so the surface grids and model buttons change with
    // handlers free to act.
    GridUpdating = FalseFlag;
    w.SolConMsflex->setCols(NoSurf + 1 + extra);
    w.SolConIrMsflex->setCols(NoSurf + 2 + extra);
    w.ElekMSFlex->setCols(NoSurf + 1 + extra);
    for (int t = 1; t <= int(d.surfaces.size()); ++t) {
        const CtiSurface& s = d.surfaces[std::size_t(t - 1)];
        const std::size_t i = std::size_t(t - 1);
        for (int row = 0; row < 3; ++row)
            setCell(w.SolConMsflex, row + 1, t, s.solidConc[std::size_t(row)]);
        for (int row = 0; row < 4; ++row)
            setCell(w.ElekMSFlex, row, t, s.elek[std::size_t(row)]);
        // The inverse of the model number in Write_cti_Data. A number outside 1 to 6 leaves the
        // selection as it was.
        switch (s.model) {
        case 1:
            w.CCM[i]->setChecked(true);
            // Called directly, because a button that is already checked signals no change.
            w.CCM_Click(t - 1);
            break;
        case 2: w.ECCM[i]->setChecked(true); break;
        case 3: w.DLM[i]->setChecked(true); break;
        case 4: w.Stern[i]->setChecked(true); break;
        case 5: w.TpLM[i]->setChecked(true); break;
        case 6: w.TPM[i]->setChecked(true); break;
        default: break;
        }
        if (s.capacitanceFit) // a text that names neither entry changes nothing
            platform::chooseEntryNamed(w.Opt_surf_combo[i], *s.capacitanceFit);
        setIrregularColumn(w.SolConIrMsflex, t + 1, s.irregular);
    }

    QLineEdit* ionic[6] = {w.CatCha, w.AnCha, w.CatConc, w.AnConc, w.Para_b, w.Para_d};
    for (int i = 0; i < 6; ++i)
        ionic[i]->setText(d.ionicMedium[std::size_t(i)]);
    // Temperature and dielectric constant are applied only together with this record; without it
    // the boxes keep what they hold.
    if (d.donnanRecord) {
        w.temperatur->setText(d.temperatur);
        w.DiElectricConst_txt->setText(d.dielectric);
        const std::array<QString, 3>& donnan = *d.donnanRecord;
        w.ComboDonH->setEditText(donnan[0]);
        // The list gets the stored species only; an empty entry stands for none.
        for (int k = 1; k <= 2; ++k) {
            if (donnan[std::size_t(k)].isEmpty())
                continue;
            // An existing entry is overwritten, a missing one appended. With an empty list and
            // only the second species stored, that species becomes the first entry.
            if (w.ListDonYta->count() > k - 1)
                w.ListDonYta->item(k - 1)->setText(donnan[std::size_t(k)]);
            else
                w.ListDonYta->addItem(donnan[std::size_t(k)]);
        }
    }
    // Catches both an empty text in the record and a box still empty without one.
    if (w.temperatur->text().isEmpty())
        w.temperatur->setText(QStringLiteral("25"));
    if (w.DiElectricConst_txt->text().isEmpty())
        w.DiElectricConst_txt->setText(QStringLiteral("78.54"));
}

void Read_cti_Optim(Input_Data& w, const CtiDocument& d)
{
    // Without fit data the optimisation tab stays as the reset left it.
    if (!d.optim)
        return;
    const CtiOptimisation& o = *d.optim;
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int f = 0; f < CtiOptFields; ++f)
            OptColSettings(c, f) = toCellValue(o.setting(c, f));
    // Takes no arguments, so the column settings have to be in OptColSettings by now; the data
    // cells follow after it.
    w.UppdColCont();
    // Drawing is held back while the whole block is filled, and must be switched on again after
    // the loop.
    w.OptDataMSFlex->setRedraw(false);
    for (int c = 1; c <= CtiOptColumns; ++c)
        for (int r = 1; r <= CtiOptRows; ++r)
            setCell(w.OptDataMSFlex, r, c, o.cell(r, c));
    w.OptDataMSFlex->setRedraw(true);
    if (o.pointMarks) {
        // The last mark goes into row CtiOptRows + 1, which needs CtiOptRows + 2 rows. The loop
        // writes without setCell's range check, so the grid is enlarged first; a larger grid is
        // not cut.
        if (w.MSFlexConcShow->rows() < CtiOptRows + 2)
            w.MSFlexConcShow->setRows(CtiOptRows + 2);
        for (int r = 2; r <= CtiOptRows + 1; ++r)
            w.MSFlexConcShow->setTextMatrix(r, 0, (*o.pointMarks)[std::size_t(r - 2)]);
    }
}
