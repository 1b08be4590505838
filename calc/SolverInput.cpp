/*
 * Turns the entries of the input window (matrix grids, boxes, options) into the numeric arrays and
 * counts the solver is called with. Skapar_EQZ_rader runs the steps, and their order matters:
 * MatrixToEQZ_file fills CompColumn and DiffuseLayerSurf, which the diagram, electrolyte, request,
 * kind and component steps then read. The results are left in shared arrays and in NoOfPoints, not
 * returned. A text that must be a number and is not one raises a run-time error, so the input
 * checks have to pass before the build starts.
 */
#include "calc/SolverInput.h"

#include "conditions/ConcentrationBoxes.h"
#include "conditions/IrregularRun.h"
#include "core/ErrorHandling.h"
#include "calc/InputChecks.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <QComboBox>
#include <QRadioButton>
#include <cmath>

using platform::FlexGrid;
using namespace inputcontrols;

// Refreshed by MatrixToEQZ_file only while ShowQ1Q2 is on; otherwise it keeps its last value, so
// each reader here tests ShowQ1Q2 as well.
int16_t DiffuseLayerSurf = 0;

namespace {

// Converts between decimal and natural logarithms.
constexpr double Ln10 = 2.302585092994046;
// In J/(mol K), which is why the reaction enthalpy is multiplied by 1000 before it is divided by
// this.
constexpr double GasConstant = 8.314472;
constexpr double KelvinOffset = 273.15;
constexpr double DefaultEpsilon = 78.54;
constexpr double DefaultKelvin = 298.15;
constexpr double NoElectrolyte = 1e98;
constexpr double NoCapacitance = 1e99;

// A text the build must read as a number; the checks have made sure it is one, so a
// failure here is a run-time error for the procedure's handler (type mismatch).
double number(const QString& text)
{
    const auto v = platform::parseNumber(text);
    if (!v)
        throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
    return *v;
}

// A value of the component grids and volume boxes, through single precision.
double single(const QString& text)
{
    // toSingleValue also gives nothing for a number beyond single precision, so such a value
    // raises the same type mismatch as a text would.
    const auto v = toSingleValue(text);
    if (!v)
        throw platform::RuntimeError(13, QStringLiteral("Type mismatch"));
    return *v;
}

double cell(const FlexGrid* grid, int r, int c)
{
    return number(grid->textMatrix(r, c));
}

bool isDiagram(const QString& comboText)
{
    // An empty text counts as no diagram, and a combo that does not exist also reads as empty.
    return !comboText.isEmpty() && comboText != QStringLiteral("No diagram");
}

// The activity model chosen, by its option index (0 Pitzer ... 5 None, 6 S.I.T.).
int activityCode(const Input_Data& in)
{
    const bool ion = ticked(QStringLiteral("Ionstr_Chk"));
    if (!ion && !ticked(QStringLiteral("Donnan_Chk")))
        return 0;
    // The Donnan part adds 3 and the ion model adds 0 for None, 1 for Pitzer and 2 for the others.
    // S.I.T. with a Donnan phase gives 3 + 2 = 5; Pitzer without one gives 1.
    int code = UseDonnan == TrueFlag ? 3 : 0;
    if (ion) {
        const int model = in.selectedIonModel();
        code += model == 0 ? 1 : model == 5 ? 0 : 2;
    }
    return code;
}

void buildSizes(const Input_Data& in)
{
    if (UseDonnan == TrueFlag) {
        int b = 0;
        // Species s stands in grid row s + 1, so row b + 2 is the species after the b already
        // counted. Everything from the first "Donnan" row on counts as Donnan phase, so those rows
        // must stand together after the bulk ones. With 10 species and the first Donnan row at
        // species 7, b stops at 6 and 4 species remain for the phase.
        while (b < NoSpecies && in.Chem_Properties_Grid->textMatrix(b + 2, 0) != QStringLiteral("Donnan"))
            ++b;
        NoOfBulkSpecies = int16_t(b);
        EQZ_IntHead(1, 1) = NoComp;
        EQZ_IntHead(1, 2) = 2;
        EQZ_IntHead(1, 3) = NoOfBulkSpecies;
        EQZ_IntHead(1, 4) = NoSpecies - NoOfBulkSpecies;
    } else {
        NoOfBulkSpecies = 0;
        EQZ_IntHead(1, 1) = NoComp;
        // Entry 3 is left as it was: solverBufferSizes reads a bulk count only when entry 2 is 2.
        EQZ_IntHead(1, 2) = 1;
        EQZ_IntHead(1, 4) = NoSpecies;
    }
    EQZ_IntHead(1, 5) = NoSolids;
    EQZ_IntHead(1, 6) = NoSurf;
    EQZ_IntHead(1, 7) = activityCode(in);
}

void buildTemperature()
{
    // The entered dielectric constant is used only when both the temperature box and ionic
    // strength are ticked. TempDep_Chk alone takes the temperature but keeps the default constant.
    // The box holds degrees Celsius, so 25 becomes 298.15 K.
    const bool tempChk = ticked(QStringLiteral("Temperature_chk"));
    const bool ion = ticked(QStringLiteral("Ionstr_Chk"));
    if (tempChk && ion) {
        EQZ_RealHead(1, 1) = number(text(QStringLiteral("temperatur"))) + KelvinOffset;
        EQZ_RealHead(1, 2) = number(text(QStringLiteral("DiElectricConst_txt")));
    } else if (ticked(QStringLiteral("TempDep_Chk"))) {
        EQZ_RealHead(1, 1) = number(text(QStringLiteral("temperatur"))) + KelvinOffset;
        EQZ_RealHead(1, 2) = DefaultEpsilon;
    } else {
        EQZ_RealHead(1, 1) = DefaultKelvin;
        EQZ_RealHead(1, 2) = DefaultEpsilon;
    }
}

void buildDiagram()
{
    const QString choice = text(QStringLiteral("ComboDom"));
    auto* combo = qobject_cast<QComboBox*>(control(QStringLiteral("ComboDom")));
    if (!combo || !isDiagram(choice)) {
        for (int e = 1; e <= 4; ++e)
            EQZ_Diagram(1, e) = 0;
        return;
    }
    // The base is 60, or 50 with InklSolids, or 40 when InklAllSolids is ticked too; DomPQR adds
    // 30 and the coefficient column is added last. InklSolids and DomPQR with column 3 give 50 +
    // 30 + 3 = 83.
    int code = 60;
    if (ticked(QStringLiteral("InklSolids")))
        code = ticked(QStringLiteral("InklAllSolids")) ? 40 : 50;
    if (ticked(QStringLiteral("DomPQR")))
        code += 30;
    // The text shown decides, not the selected index: when the two differ, the entry is looked up
    // by its exact text. A text not in the list gives -1 and is refused below.
    int k = combo->currentIndex();
    if (k < 0 || combo->itemText(k) != choice) {
        k = combo->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(k);
    }
    // The list position serves directly as the component number, so the entries must stand in
    // component order after entry 0, which is no component.
    if (k < 1 || k > NoComp)
        throw platform::RuntimeError(9, QStringLiteral("Subscript out of range"));
    const int column = CompColumn(k);
    EQZ_Diagram(1, 1) = code + column;
    int x = 0, y = 0;
    // Counting down means that the lowest-numbered component wins when several have a kind for the
    // same axis. An axis without a component stays 0, and a ticked sign box stores the number
    // negated.
    for (int c = NoComp; c >= 1; --c) {
        const int kind = VarOption(CompColumn(c) - 1);
        if (kind == 3 || kind == 6 || kind == 10)
            x = ticked(QStringLiteral("DomXtecken")) ? -c : c;
        else if (kind == 7 || kind == 11)
            y = ticked(QStringLiteral("DomYtecken")) ? -c : c;
    }
    EQZ_Diagram(1, 2) = x;
    EQZ_Diagram(1, 3) = y;
    // The coefficient column itself, which the code above cannot carry for columns 11-15.
    EQZ_Diagram(1, 4) = column;
}

void buildBackgroundElectrolyte(const Input_Data& in)
{
    // The boxes are read only when an activity model other than None (index 5) or a diffuse layer
    // needs them, so in other runs they may hold anything.
    const bool fromInput = (ticked(QStringLiteral("Ionstr_Chk")) && in.selectedIonModel() != 5)
        || (ShowQ1Q2 == TrueFlag && DiffuseLayerSurf == TrueFlag);
    if (fromInput) {
        // Concentrations are divided by 1000, so an entry of 100 is stored as 0.1; the charges go
        // in unscaled.
        EQZ_BackElec(1, 1) = single(text(QStringLiteral("CatConc"))) / 1000.0;
        EQZ_BackElec(1, 2) = single(text(QStringLiteral("CatCha")));
        EQZ_BackElec(1, 3) = single(text(QStringLiteral("AnConc"))) / 1000.0;
        EQZ_BackElec(1, 4) = single(text(QStringLiteral("AnCha")));
    } else {
        EQZ_BackElec(1, 1) = NoElectrolyte;
        EQZ_BackElec(1, 2) = 1;
        EQZ_BackElec(1, 3) = NoElectrolyte;
        EQZ_BackElec(1, 4) = -1;
    }
}

void buildDonnan(const Input_Data& in)
{
    // Cleared first, so that a list with fewer than three entries leaves 0 here and not a species
    // number from an earlier build.
    EQZ_Donnan(1, 4) = 0;
    EQZ_Donnan(1, 5) = 0;
    const QString proton = text(QStringLiteral("ComboDonH"));
    const QString listed[3] = {listEntry(QStringLiteral("ListDonYta"), 0), listEntry(QStringLiteral("ListDonYta"), 1),
                               listEntry(QStringLiteral("ListDonYta"), 2)};
    bool found[4] = {false, false, false, false};
    for (int s = 1; s <= NoSpecies; ++s) {
        const QString name = in.Chem_MX_Grid->textMatrix(s + 1, 1);
        if (name == proton) {
            // The first row of the name, the one the Donnan check matched the coefficients of.
            if (!found[0])
                EQZ_Donnan(1, 1) = s;
            found[0] = true;
        } else {
            // An empty list entry is skipped, since it would otherwise match a matrix row without
            // a name. Its found flag then stays false, and the search runs through every species.
            for (int e = 0; e < 3; ++e) {
                if (!listed[e].isEmpty() && name == listed[e]) {
                    EQZ_Donnan(1, 3 + e) = s;
                    found[1 + e] = true;
                    break;
                }
            }
        }
        if (found[0] && found[1] && found[2] && found[3])
            break;
    }
    // The check is called again for the matrix row it returns. On a failure it would show its
    // message and store -1 here, so it must have passed before the build.
    EQZ_Donnan(1, 2) = TestDonnan();
}

void buildExcluded(const Input_Data& in)
{
    // Solids are numbered on from the species, so one index covers both. The count goes in front
    // and the numbers follow: excluding 4 and 9 gives 2, 4, 9. Entries beyond the count may be
    // left over from an earlier build.
    const int n = NoSpecies + NoSolids;
    int count = 0;
    for (int s = 1; s <= n; ++s) {
        if (in.Chem_Properties_Grid->textMatrix(s + 1, 1) == QStringLiteral("Not Use")
            || in.Chem_Properties_Grid->textMatrix(s + 1, 0) == QStringLiteral("Gas")) {
            ++count;
            EQZ_Excluded(1, 1 + count) = s;
        }
    }
    EQZ_Excluded(1, 1) = count;
}

void buildRequests()
{
    const int n = NoSpecies + NoSolids;
    // Must equal the row count ReadEQZResult works out, or the answers are taken as belonging to
    // another problem and not read. With 3 components, 10 species, 2 solids and 1 surface it is 1
    // + 6 + 24 + 9 = 40.
    EQZ_Output(1, 1) = 1 + 2 * NoComp + 2 * n + 9 * NoSurf;
    int col = 2;
    auto request = [&col](int code, int index) {
        EQZ_Output(1, col) = code;
        EQZ_Output(2, col) = index;
        ++col;
    };
    // The order of the requests is the order of the rows in CalcRes, so a change here moves what
    // every reader of that table finds.
    request(0, 0);
    for (int k = 1; k <= NoComp; ++k)
        request(7, CompColumn(k));
    for (int k = 1; k <= NoComp; ++k)
        request(9, CompColumn(k));
    for (int s = 1; s <= n; ++s)
        request(1, s);
    for (int s = 1; s <= n; ++s)
        request(3, s);
    // For surface values the first number is the surface itself, and the negative index tells them
    // apart from the component and species requests, whose index is positive.
    for (int t = 1; t <= NoSurf; ++t)
        for (int j = 1; j <= 9; ++j)
            request(t, -j);
}

void buildPoints(int16_t points)
{
    // The count comes from the NoPoints box when the chosen conditions show it, else from the
    // irregular lists as the checks counted them. A count of 0 there means no irregular list and
    // becomes a single point.
    int perGroup = 0;
    if (conditions::concentrationBoxes(text(QStringLiteral("ComboDom"))).noPoints)
        perGroup = toPointCount(text(QStringLiteral("NoPoints"))).value_or(0);
    else
        perGroup = points < 1 ? 1 : points;
    NoOfPoints = int16_t(perGroup);
    EQZ_Points(1, 1) = perGroup;
    if (isDiagram(text(QStringLiteral("ComboDom")))) {
        const double groups = toPointCount(text(QStringLiteral("NoGroups"))).value_or(0);
        // NoOfPoints ends up as the points of all groups together: 5 groups of 20 points give 100.
        // The product has to fit 16 bits, so 200 groups of 200 points (40000) raise the overflow
        // error.
        const auto total = platform::toInteger16(groups * double(NoOfPoints));
        if (!total)
            throw platform::RuntimeError(6, QStringLiteral("Overflow"));
        NoOfPoints = *total;
        EQZ_Points(1, 2) = int32_t(groups);
    } else {
        // Zero groups marks a plain series; problemShape counts it as one group when it sizes the
        // buffers.
        EQZ_Points(1, 2) = 0;
    }
}

void buildKinds()
{
    // VarOption is indexed from 0 by coefficient column, while the solver's list follows the
    // component rows, hence the detour through CompColumn.
    for (int k = 1; k <= NoComp; ++k)
        EQZ_VarKind(1, k) = VarOption(CompColumn(k) - 1);
    // The surfaces follow 15 component places however many components there are: surface 1 reads
    // VarOption(15) and goes to place 16.
    for (int t = 1; t <= NoSurf; ++t)
        EQZ_VarKind(1, 15 + t) = VarOption(14 + t);
}

void buildVolumes()
{
    const conditions::ConcentrationBoxes boxes = conditions::concentrationBoxes(text(QStringLiteral("ComboDom")));
    if (!boxes.v0)
        return;
    EQZ_Conc(1, 1) = single(text(QStringLiteral("V0"))) / 1000.0;
    if (boxes.vt) {
        EQZ_Conc(1, 4) = single(text(QStringLiteral("Vt"))) / 1000.0;
        return;
    }
    // Point p goes to column 19 + p, the column that also holds point p of an irregular component
    // or surface, so the lists stay aligned by point.
    const QStringList volumes = splitVolumeLines(text(QStringLiteral("VtIrreg")));
    for (int p = 1; p <= volumes.size(); ++p)
        EQZ_Conc(1, 19 + p) = number(volumes[p - 1]) / 1000.0;
}

void buildComponents(const Input_Data& in)
{
    const FlexGrid* g = in.ConcMSFlex;
    for (int k = 1; k <= NoComp; ++k) {
        const int c = CompColumn(k);
        const int kind = VarOption(c - 1);
        // Row 1 of EQZ_Conc holds the volumes, so component k has row k + 1. The grid is read by
        // coefficient column c instead, which can differ from k.
        const int col = 1 + k;
        auto grid = [&](int row) { return single(g->textMatrix(row, c)); };
        // The kind selects the grid row that holds the entered value. Kinds 1 to 5 are divided by
        // 1000; the others go in as entered.
        switch (kind) {
        case 2:
        case 3:
        case 4:
        case 5: EQZ_Conc(col, 1) = grid(1) / 1000.0; break;
        case 6:
        case 7: EQZ_Conc(col, 1) = grid(2); break;
        case 9:
        case 10:
        case 11: EQZ_Conc(col, 1) = grid(3); break;
        case 1:
        case 8: {
            const QStringList run = conditions::irregularRun(*in.ConcIrMSFlex, c + 1);
            for (int r = 0; r < run.size(); ++r)
                EQZ_Conc(col, 20 + r) = kind == 1 ? single(run[r]) / 1000.0 : single(run[r]);
            break;
        }
        default: break;
        }
        // Some kinds carry a second value, and it must be scaled like the first: kind 3 is divided
        // by 1000, while 6, 7, 10 and 11 are not.
        if (kind == 4 || kind == 5)
            EQZ_Conc(col, 5) = grid(4) / 1000.0;
        else if (kind == 3)
            EQZ_Conc(col, 4) = grid(5) / 1000.0;
        else if (kind == 6 || kind == 7 || kind == 10 || kind == 11)
            EQZ_Conc(col, 4) = grid(5);
    }
}

} // namespace

DebyeHuckel debyeHuckelConstants(double x)
{
    // x is the dielectric constant times the absolute temperature and must be positive. At the
    // defaults, 78.54 * 298.15 = 23417, A is about 0.508 and invB about 3.04.
    return {1.82e6 * std::pow(x, -1.5), 1.0 / (50.3 * std::pow(x, -0.5))};
}

// ---------------------------------------------------------------------------

void MatrixToEQZ_file()
{
    Input_Data& in = win<Input_Data>();
    runWithHandler(QStringLiteral("-(In56)"), [&] {
        const bool ion = ticked(QStringLiteral("Ionstr_Chk"));
        const bool donnan = ticked(QStringLiteral("Donnan_Chk"));

        // 1. Debye-Hückel constants at the solution's temperature and dielectric constant.
        double x = DefaultEpsilon * DefaultKelvin;
        // The same condition as the first case of buildTemperature, so the constants and the
        // temperature sent to the solver agree. With TempDep_Chk alone the constants stay at the
        // defaults.
        if (ticked(QStringLiteral("Temperature_chk")) && ion)
            x = single(text(QStringLiteral("DiElectricConst_txt")))
                * (single(text(QStringLiteral("temperatur"))) + KelvinOffset);
        const DebyeHuckel dh = debyeHuckelConstants(x);

        // 2. Some surface with a diffuse layer.
        if (ShowQ1Q2 == TrueFlag) {
            DiffuseLayerSurf = FalseFlag;
            for (int t = 1; t <= NoSurf; ++t)
                if (hasDiffuseLayer(surfaceModel(in, t))) {
                    DiffuseLayerSurf = TrueFlag;
                    break;
                }
        }

        const int n = NoSpecies + NoSolids;
        const int model = in.selectedIonModel();
        for (int s = 1; s <= n; ++s) {
            const int r = s + 1;
            // 3. log K, corrected from T1 to the target temperature by van 't Hoff.
            double logK = cell(in.Chem_MX_Grid, r, 2);
            const QString dHText = in.Chem_DHT_Grid->textMatrix(r, 0);
            const QString t1Text = in.Chem_DHT_Grid->textMatrix(r, 1);
            // Rows marked "C" are never corrected. An empty text or a plain "0" in either field
            // means that no correction was entered, so a T1 of "0" is not taken as 0 °C.
            if (in.Chem_MX_Grid->textMatrix(r, 3) != QStringLiteral("C") && ShowDHT == TrueFlag && !dHText.isEmpty()
                && !t1Text.isEmpty() && dHText != QStringLiteral("0") && t1Text != QStringLiteral("0")) {
                const double t1 = number(t1Text) + KelvinOffset;
                const double t2 = number(text(QStringLiteral("temperatur"))) + KelvinOffset;
                // An enthalpy of 50 kJ/mol taken from 25 to 35 °C adds about 0.284. The correction
                // does not depend on the entered log K, and the fit relies on that:
                // optimInputFromProblem takes the difference as a fixed shift for every trial.
                logK += (number(dHText) * 1000.0) / (GasConstant * Ln10) * (1.0 / t1 - 1.0 / t2);
            }
            EQZ_Species(1, s) = logK;

            // 4. Coefficients and the plane charges each surface model uses.
            for (int j = 1; j <= NoComp; ++j)
                EQZ_Species(1 + j, s) = cell(in.Chem_PQR_Grid, r, j - 1);
            for (int t = 1; t <= NoSurf; ++t) {
                const SurfModel m = surfaceModel(in, t);
                // Below log K and the NoComp coefficients come three plane charges for each
                // surface. With 3 components, surface 2 starts at row 8 and reads grid columns 3
                // to 5. SolverArraysFit::setPlaneCharge writes into this same layout.
                const int base = NoComp + 2 + 3 * (t - 1);
                const int col = 3 * (t - 1);
                EQZ_Species(base, s) = cell(in.Chem_Q1Q2_Grid, r, col);
                // A plane the surface model does not use gets 0, and its cell is not read, so
                // whatever was typed there has no effect.
                EQZ_Species(base + 1, s) = usesPlane1(m) ? cell(in.Chem_Q1Q2_Grid, r, col + 1) : 0.0;
                EQZ_Species(base + 2, s) = usesPlane2(m) ? cell(in.Chem_Q1Q2_Grid, r, col + 2) : 0.0;
            }

            // 5. Charge and activity-model parameters.
            if (s <= NoSpecies && (ion || donnan)) {
                // Without ionic strength the model's parameters go unused (and unchecked):
                // what is no number passes as 0.
                auto parameter = [ion](const QString& t) { return ion ? number(t) : platform::parseNumber(t).value_or(0.0); };
                auto ionCell = [&](int c) { return parameter(in.Chem_Ion_Grid->textMatrix(r, c)); };
                const double z = cell(in.Chem_Ion_Grid, r, 0);
                EQZ_IonPar(1, s) = z;
                // The options 0 and 5 write only the charge; parameters 2 and 3 then keep what
                // they held.
                switch (model) {
                case 1:
                    EQZ_IonPar(2, s) = 0;
                    EQZ_IonPar(3, s) = 0;
                    break;
                case 2:
                    EQZ_IonPar(2, s) = ionCell(1);
                    // Ln10 takes the term from decimal to natural logarithms. With z = 2, b = 0.3
                    // and A = 0.508 the result is about 1.40. The square makes it the same for
                    // cations and anions.
                    EQZ_IonPar(3, s) = z * z * parameter(text(QStringLiteral("Para_b"))) * dh.A * Ln10;
                    break;
                case 3:
                    EQZ_IonPar(2, s) = dh.invB;
                    EQZ_IonPar(3, s) = 0;
                    break;
                case 4:
                    EQZ_IonPar(2, s) = dh.invB;
                    EQZ_IonPar(3, s) = z * z * parameter(text(QStringLiteral("Para_d"))) * dh.A * Ln10;
                    break;
                case 6:
                    EQZ_IonPar(2, s) = ionCell(1) * dh.invB;
                    EQZ_IonPar(3, s) = ionCell(2) * Ln10;
                    break;
                default: break;
                }
            } else if (ShowQ1Q2 == TrueFlag) {
                // Charges for the diffuse layer; a charge nobody entered is no charge.
                const QString z = in.Chem_Ion_Grid->textMatrix(r, 0);
                // Solids also come here, as the branch above stops at NoSpecies. Without a diffuse
                // layer a 0 is written, so no charge from an earlier build remains.
                EQZ_IonPar(1, s) = DiffuseLayerSurf == TrueFlag && !z.isEmpty() ? number(z) : 0.0;
            }
        }

        // 6. The coefficient column of each component row.
        for (int k = 1; k <= NoComp; ++k)
            for (int j = 1; j <= NoComp; ++j)
                if (in.Chem_PQR_Grid->textMatrix(k + 1, j - 1) != QStringLiteral("0")) {
                    // The first coefficient whose text is not "0" gives the column: a row reading
                    // 0, 1, 0 belongs to column 2. A row with only zeros would keep its former
                    // column.
                    CompColumn(k) = int16_t(j);
                    break;
                }
    });
}

// ---------------------------------------------------------------------------

namespace {

// The matrix row of surface t's site component: SurfCompNo when it names a "Surf.Comp."
// component row, else the t-th such row from the top.
int siteComponent(const Input_Data& in, int t)
{
    const auto isSite = [&](int s) {
        return s >= 1 && s <= NoComp && in.Chem_Properties_Grid->textMatrix(s + 1, 0) == QStringLiteral("Surf.Comp.");
    };
    // A number that is out of range or names another kind of row is passed over, and the surface
    // is then matched by position.
    if (isSite(SurfCompNo(t)))
        return SurfCompNo(t);
    int seen = 0;
    // The counter moves only on site rows, since the left test is made first. When there are fewer
    // than t of them, the result is 0.
    for (int s = 1; s <= NoComp; ++s)
        if (isSite(s) && ++seen == t)
            return s;
    return 0;
}

} // namespace

void SurfDataInput()
{
    Input_Data& in = win<Input_Data>();
    runWithHandler(QStringLiteral("-(In60)"), [&] {
        for (int t = 1; t <= NoSurf; ++t) {
            // Surface rows follow the volume row and the component rows.
            // SolverArraysFit::setCapacitance finds columns 6 and 7 by the same formula, so the
            // two must change together.
            const int c = NoComp + 1 + t;
            const int kind = VarOption(14 + t);
            // Kind 23 takes one value per point from the irregular list. The others take a single
            // value, and kinds 21 and 22 add a second one, in column 4 or 5.
            if (kind == 23) {
                const QStringList run = conditions::irregularRun(*in.SolConIrMsflex, t + 1);
                for (int p = 1; p <= run.size(); ++p)
                    EQZ_Conc(c, 19 + p) = number(run[p - 1]);
            } else {
                EQZ_Conc(c, 1) = cell(in.SolConMsflex, 1, t);
                if (kind == 21)
                    EQZ_Conc(c, 4) = cell(in.SolConMsflex, 2, t);
                else if (kind == 22)
                    EQZ_Conc(c, 5) = cell(in.SolConMsflex, 3, t);
            }
            const SurfModel m = surfaceModel(in, t);
            EQZ_Conc(c, 8) = cell(in.ElekMSFlex, 2, t);
            EQZ_Conc(c, 6) = needsC1(m) ? cell(in.ElekMSFlex, 0, t) : NoCapacitance;
            // Three cases: a model that needs C2 takes the entered value, Stern and DLM get the
            // very large NoCapacitance, and the rest get 0.
            if (needsC2(m))
                EQZ_Conc(c, 7) = cell(in.ElekMSFlex, 1, t);
            else if (m == SurfModel::Stern || m == SurfModel::DLM)
                EQZ_Conc(c, 7) = NoCapacitance;
            else
                EQZ_Conc(c, 7) = 0;
            EQZ_Conc(c, 9) = UseDonnan == TrueFlag ? cell(in.ElekMSFlex, 3, t) : 0.0;
            EQZ_Conc(c, 10) = hasDiffuseLayer(m) ? 1 : 0;
            // The site component, so that the solver keeps the surface rows out of the fluid.
            EQZ_Conc(c, 11) = siteComponent(in, t);
        }
    });
}

// ---------------------------------------------------------------------------

void Skapar_EQZ_rader(int16_t points)
{
    Input_Data& in = win<Input_Data>();
    runWithHandler(QStringLiteral("-(In5)"), [&] {
        // An error thrown by a step skips the steps after it, which leaves the arrays a mixture of
        // this problem and the previous one.
        buildSizes(in);
        buildTemperature();
        MatrixToEQZ_file();
        buildDiagram();
        buildBackgroundElectrolyte(in);
        if (UseDonnan == TrueFlag)
            buildDonnan(in);
        buildExcluded(in);
        buildRequests();
        buildPoints(points);
        buildKinds();
        buildVolumes();
        buildComponents(in);
        if (NoSurf > 0)
            SurfDataInput();
        else
            EQZ_SurfPairs(1, 1) = 0;
        EQZ_SurfPairs.fill(0);
    });
}
