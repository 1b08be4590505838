/*
 * Checks the user's input before the solver input is built from it, and holds the readers of
 * controls and numbers that the checks share. A check stops at the first fault, stores the page to
 * correct in ReturnTab, shows a message and returns -1. TestNivå12 and TestNivå12B return the
 * number of irregular points when they pass; for the other checks only the sign of the result
 * tells pass from failure. The loops run over NoComp, NoSpecies, NoSolids and NoSurf, so these
 * counts must match the grids before a check is called.
 */
#include "calc/InputChecks.h"

#include "conditions/ConcentrationBoxes.h"
#include "conditions/IrregularRun.h"
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/MatrixRowData.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "matrix/SortChemMatrix.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "results/CalcTables.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <cmath>

using platform::FlexGrid;

void commitMatrixEdits()
{
    win<Input_Data>().Chem_Properties_Grid_Scroll();
    win<Input_Data>().commitOptDataEditor(); // the fit reads the measured data from the grid
}

void insertComponentNames()
{
    win<Input_Data>().Insert_Comp_Name();
}

void sortChemicalMatrix()
{
    SortChemMx();
}

// One object, built at the first call and handed out by reference, so a change made to it holds
// for every later caller.
CalculationSteps& calculationSteps()
{
    static CalculationSteps steps;
    return steps;
}

namespace inputcontrols {

// Null when the input window has no widget of that name. The readers below rely on qobject_cast
// passing null through, so an unknown name reads as empty, unticked or disabled instead of
// crashing.
QWidget* control(const QString& name)
{
    return win<Input_Data>().findChild<QWidget*>(name);
}

// A widget of another kind also gives an empty text, which the number checks then treat like a box
// left blank.
QString text(const QString& name)
{
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return QString();
}

bool ticked(const QString& name)
{
    QWidget* w = control(name);
    // The check box is tried before the general button because it is one itself. Its checkState
    // must be exactly Checked, whereas isChecked would also accept a partially checked box.
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->checkState() == Qt::Checked;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked();
    return false;
}

bool enabled(const QString& name)
{
    QWidget* w = control(name);
    // WA_ForceDisabled is set when the widget itself was disabled, not when only its parent was.
    // isEnabled would report false for each box on a disabled page and so change which boxes are
    // checked.
    return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

QString listEntry(const QString& name, int index)
{
    // The range is tested before the entry is touched, since QListWidget::item gives null outside
    // it. An empty list therefore reads as an empty first entry, which TestDonnan depends on.
    if (auto* l = qobject_cast<QListWidget*>(control(name)))
        return index >= 0 && index < l->count() ? l->item(index)->text() : QString();
    if (auto* c = qobject_cast<QComboBox*>(control(name)))
        return index >= 0 && index < c->count() ? c->itemText(index) : QString();
    return QString();
}

} // namespace inputcontrols

QStringList splitVolumeLines(QString text)
{
    // The pairs must go first; replacing the single returns first would turn each pair into two
    // line breaks and add empty lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one closing line break is dropped: "1\n2\n" gives two lines, while "1\n\n" keeps an
    // empty second line that volumeLines refuses.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting an empty text would give a list with one empty entry; the empty list lets callers
    // see that there are no lines at all.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Nothing comes back both for a text that is no number and for a number beyond single precision;
// callers that must tell them apart ask parseNumber again. The value returned is already rounded
// to single, so limits compared with it need the same rounding.
std::optional<double> toSingleValue(const QString& text)
{
    const auto v = platform::parseNumber(text);
    if (!v)
        return std::nullopt;
    const auto s = platform::toSingle(*v);
    if (!s)
        return std::nullopt;
    return double(*s);
}

std::optional<int16_t> toPointCount(const QString& text)
{
    const auto v = platform::parseNumber(text);
    // Whole numbers from 1 to 32767 pass, the upper end being the largest int16_t. The test comes
    // before the cast, which could not hold more: 2.5, 0 and 40000 are all refused.
    if (!v || *v != std::floor(*v) || *v < 1.0 || *v > 32767.0)
        return std::nullopt;
    return int16_t(*v);
}

// Surfaces count from 1 in the checks and from 0 in Input_Data.
SurfModel surfaceModel(const Input_Data& input, int t)
{
    return input.surfaceModel(t - 1);
}

namespace {

using namespace inputcontrols;

// Compared after the single-precision conversion the values pass through.
const double AbsoluteZeroCelsius = double(float(-273.15));

// Pages count from 0: 0 is the matrix, 2 the concentrations, 3 the surfaces and 4 the ionic
// medium. The call replaces the page RunCalculation had noted, and its -1 can be returned directly
// by a check.
int16_t fail(int16_t tab, const QString& message)
{
    ReturnTab = tab;
    platform::msgBox(message);
    return -1;
}

bool isEmptyCell(const FlexGrid* grid, int r, int c)
{
    return grid->textMatrix(r, c).isEmpty();
}

// Writes into the grid itself, so the 0 stays visible to the user after the check and is what
// later readers of the cell get.
void fillEmpty(FlexGrid* grid, int r, int c)
{
    if (isEmptyCell(grid, r, c))
        grid->setTextMatrix(r, c, QStringLiteral("0"));
}

bool anyDiffuseLayerSurface(const Input_Data& input)
{
    for (int t = 1; t <= NoSurf; ++t)
        if (hasDiffuseLayer(surfaceModel(input, t)))
            return true;
    return false;
}

// The number of values of an irregular column's run; nothing when the run is empty or a value
// does not convert.
std::optional<int> irregularCount(const QStringList& run, bool single)
{
    if (run.isEmpty())
        return std::nullopt;
    // The component columns ask for single precision, the surface columns only for a number. One
    // bad value voids the whole run, so a count is never given for part of a list.
    for (const QString& t : run)
        if (!(single ? toSingleValue(t) : platform::parseNumber(t)))
            return std::nullopt;
    return int(run.size());
}

// The name of component c: the heading of its concentration column, or, before that tab
// was ever laid out, the name of the c-th component row of the matrix.
QString componentName(const Input_Data& in, int c)
{
    const QString heading = in.ConcMSFlex->textMatrix(0, c);
    if (!heading.isEmpty())
        return heading;
    // j moves on only at rows marked "C", because && skips the increment elsewhere. With such rows
    // at 2 and 4, c = 2 gives the name in row 4.
    int j = 0;
    for (int r = matrix::kFirstMxRow; r <= matrix::kLastMxRow; ++r)
        if (in.Chem_MX_Grid->textMatrix(r, 3) == QLatin1String("C") && ++j == c)
            return in.Chem_MX_Grid->textMatrix(r, 1);
    return heading;
}

QString tooManyIrregularValues(const QString& name)
{
    return QStringLiteral("The irregular variation of %1 holds more than %2 values.").arg(name).arg(MaxIrrValues);
}

// Every line must read as a number; an empty line is an error.
std::optional<QStringList> volumeLines(const QString& text)
{
    const QStringList lines = splitVolumeLines(text);
    if (lines.isEmpty())
        return std::nullopt;
    for (const QString& line : lines)
        if (!platform::parseNumber(line))
            return std::nullopt;
    return lines;
}

// A field that holds a number too large for the single precision the solver takes, named.
QString fieldBeyondSingle(const QString& field)
{
    return QStringLiteral("The %1 is beyond single precision: its size must stay below 3.4E+38.").arg(field);
}

// A value of the matrix too large for single precision.
QString beyondSingle(const Input_Data& in, int s, const QString& column)
{
    // Species s stands in grid row s + 1, so the message gives the species number and not the grid
    // row.
    return fieldBeyondSingle(QStringLiteral("%1 of row %2 (%3)").arg(column).arg(s).arg(in.Chem_MX_Grid->textMatrix(s + 1, 1)));
}

// The boxes of the ionic-medium tab by name, as their messages name them.
QString mediumField(const QString& box)
{
    static const std::pair<const char*, const char*> fields[] = {
        {"CatCha", "cation charge of the background electrolyte"},
        {"CatConc", "cation concentration of the background electrolyte"},
        {"AnCha", "anion charge of the background electrolyte"},
        {"AnConc", "anion concentration of the background electrolyte"},
        {"Para_b", "activity parameter b"},
        {"Para_d", "activity parameter d"},
        {"temperatur", "target temperature"},
        {"DiElectricConst_txt", "epsilon (dielectric constant)"},
    };
    for (const auto& [name, field] : fields)
        if (box == QLatin1String(name))
            return QString::fromLatin1(field);
    // A box without an entry in the table is named by its control name, so the message still
    // points somewhere.
    return box;
}

QString ionDataMissing() { return QStringLiteral("You have not entered all data for the ionic strength calculations"); }
QString temperatureDataMissing() { return QStringLiteral("You have not entered all data for temperarute calculations"); }

// A box of the ionic-medium tab read as a single: a number too large for one fails with a
// message naming the box, any other text with the check's own message.
bool mediumBoxHoldsSingle(const char* box, const QString& message)
{
    const QString name = QString::fromLatin1(box);
    const QString t = text(name);
    if (toSingleValue(t))
        return true;
    // fail is called for its message and page only. Its -1 is dropped here, and a caller that gets
    // false must return -1 itself without showing a second message.
    fail(4, platform::parseNumber(t) ? fieldBeyondSingle(mediumField(name)) : message);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------

int16_t TestChemMx()
{
    // The test relies on the sorted matrix: the components fill the first NoComp rows and the
    // other species and solids follow. Row s of that order is grid row s + 1, which is why s >
    // NoComp is enough to tell a formed species from a component.
    Input_Data& in = win<Input_Data>();
    const int n = NoSpecies + NoSolids;
    const bool ionOn = ticked(QStringLiteral("Ionstr_Chk"));
    const bool donnanOn = ticked(QStringLiteral("Donnan_Chk"));
    // A ticked box that has been disabled does not count, so its temperature columns may then stay
    // empty.
    const bool tempDepOn = ticked(QStringLiteral("TempDep_Chk")) && enabled(QStringLiteral("TempDep_Chk"));
    const int model = in.selectedIonModel();
    // Charges are passed for a diffuse layer even without ionic strength; an empty charge
    // then reads as uncharged, but a text that is no number cannot be passed.
    const bool diffuseCharges = !ionOn && !donnanOn && ShowQ1Q2 == TrueFlag && anyDiffuseLayerSurface(in);
    const QString zMessage = QStringLiteral("There is in an error in the z or a/e column.");
    const QString tMessage = QStringLiteral("There is in an error in your temperature matrix.");

    // The return statements in the lambda leave only the lambda. The failure travels out in
    // result, which is tested right after the handler.
    int16_t result = 0;
    runWithHandler(QStringLiteral("-(In3)"), [&] {
        for (int s = 1; s <= n; ++s) {
            const int r = s + 1;
            // Blank cells become 0 before the number test, so an empty log B, coefficient or plane
            // charge is accepted as 0 and only real text fails.
            fillEmpty(in.Chem_MX_Grid, r, 2);
            for (int c = 0; c < NoComp; ++c)
                fillEmpty(in.Chem_PQR_Grid, r, c);
            // Each surface owns three neighbouring columns, one for each plane charge: t = 1 uses
            // columns 0 to 2, t = 2 uses 3 to 5.
            for (int t = 1; t <= NoSurf; ++t)
                for (int p = 0; p < 3; ++p)
                    fillEmpty(in.Chem_Q1Q2_Grid, r, 3 * (t - 1) + p);

            // The builder reads these as numbers; a text that is none cannot be passed.
            // (The component block has its own test below.)
            bool numeric = bool(platform::parseNumber(in.Chem_MX_Grid->textMatrix(r, 2)));
            for (int c = 0; c < NoComp && numeric && s > NoComp; ++c)
                numeric = bool(platform::parseNumber(in.Chem_PQR_Grid->textMatrix(r, c)));
            for (int t = 1; t <= NoSurf && numeric; ++t)
                for (int p = 0; p < 3 && numeric; ++p)
                    numeric = bool(platform::parseNumber(in.Chem_Q1Q2_Grid->textMatrix(r, 3 * (t - 1) + p)));
            if (!numeric) {
                result = fail(0, QStringLiteral("The log B, a coefficient or a plane charge of row %1 (%2) is not a number.")
                                     .arg(s)
                                     .arg(in.Chem_MX_Grid->textMatrix(r, 1)));
                return;
            }
            // The solver takes log B in single precision.
            if (!toSingleValue(in.Chem_MX_Grid->textMatrix(r, 2))) {
                result = fail(0, beyondSingle(in, s, QStringLiteral("log B")));
                return;
            }

            if (ionOn || donnanOn) {
                // Unlike log B and the coefficients, the charge is not filled with 0, so an empty
                // cell fails here, for solids too.
                if (!toSingleValue(in.Chem_Ion_Grid->textMatrix(r, 0))) {
                    result = fail(0, zMessage);
                    return;
                }
                const bool solid = in.Chem_Properties_Grid->textMatrix(r, 0) == QStringLiteral("Solid");
                // A solid needs its charge but no further ion parameters. For the others, models 2
                // and 6 also read column 1, and model 6 reads column 2 as well.
                if (ionOn && !solid) {
                    if ((model == 2 || model == 6) && !toSingleValue(in.Chem_Ion_Grid->textMatrix(r, 1))) {
                        result = fail(0, zMessage);
                        return;
                    }
                    if (model == 6 && !toSingleValue(in.Chem_Ion_Grid->textMatrix(r, 2))) {
                        result = fail(0, zMessage);
                        return;
                    }
                }
            } else if (diffuseCharges) {
                const QString z = in.Chem_Ion_Grid->textMatrix(r, 0);
                if (!z.isEmpty() && !toSingleValue(z)) {
                    result = fail(0, zMessage);
                    return;
                }
            }

            // Component rows are passed over, so their dH and T1 cells may hold anything.
            if (tempDepOn && in.Chem_MX_Grid->textMatrix(r, 3) != QStringLiteral("C")) {
                const auto dH = toSingleValue(in.Chem_DHT_Grid->textMatrix(r, 0));
                const auto t1 = toSingleValue(in.Chem_DHT_Grid->textMatrix(r, 1));
                // A number too large for single precision is named; anything else that is no
                // number keeps the matrix's own message.
                for (const auto& [col, heading] : {std::pair{0, QStringLiteral("dH (kJ)")}, std::pair{1, QStringLiteral("T1")}})
                    if (platform::parseNumber(in.Chem_DHT_Grid->textMatrix(r, col)) && !toSingleValue(in.Chem_DHT_Grid->textMatrix(r, col))) {
                        result = fail(0, beyondSingle(in, s, heading));
                        return;
                    }
                // The loop above has already dealt with numbers that are too large, so what
                // arrives here is an empty cell or a text that is no number.
                if (!dH || !t1) {
                    result = fail(0, tMessage);
                    return;
                }
                // Both sides are rounded to single. A typed -273.15 becomes about -273.149994,
                // which lies above the double -273.15 and would pass if the limit had not been
                // rounded in the same way.
                if (*t1 <= AbsoluteZeroCelsius) {
                    result = fail(0, QStringLiteral("The temperature T1 of row %1 (%2) is at or below absolute zero (-273.15 C).")
                                         .arg(s)
                                         .arg(in.Chem_MX_Grid->textMatrix(r, 1)));
                    return;
                }
            }

            // A species made of no component would be calculated at the fixed concentration
            // 10^logB (1000 mM for a row with only its name typed). The component rows have the
            // block test below.
            if (s > NoComp) {
                bool anyComponent = false;
                for (int c = 0; c < NoComp && !anyComponent; ++c)
                    anyComponent = platform::parseNumber(in.Chem_PQR_Grid->textMatrix(r, c)).value_or(0.0) != 0.0;
                if (!anyComponent) {
                    result = fail(0, QStringLiteral("Every coefficient of row %1 (%2) is 0: a species must be formed from "
                                                    "at least one component.")
                                         .arg(s)
                                         .arg(in.Chem_MX_Grid->textMatrix(r, 1)));
                    return;
                }
            }
        }
    });
    if (result < 0)
        return result;

    // The component block: every row and column sums to 1 in absolute value, exactly.
    const QString blockMessage = QStringLiteral("There is a problem with the stoichiometry coefficient for the components");
    bool signedPermutation = true;
    for (int f = 1; f <= NoComp; ++f) {
        double rowSum = 0.0, colSum = 0.0;
        for (int i = 1; i <= NoComp; ++i) {
            // One pass reads both directions: a runs along row f and b down column f. Rows (1, 0)
            // and (1, 0) each sum to 1, but the first column sums to 2, so two components cannot
            // share a column.
            const auto a = platform::parseNumber(in.Chem_PQR_Grid->textMatrix(f + 1, i - 1));
            const auto b = platform::parseNumber(in.Chem_PQR_Grid->textMatrix(i + 1, f - 1));
            if (!a || !b)
                return fail(0, blockMessage);
            rowSum += std::fabs(*a);
            colSum += std::fabs(*b);
            // Testing a alone is enough, because over all values of f it visits every cell of the
            // block.
            if (*a != 0.0 && std::fabs(*a) != 1.0)
                signedPermutation = false;
        }
        if (rowSum != 1.0 || colSum != 1.0)
            return fail(0, blockMessage);
    }
    // Unit sums alone let 0.5/0.5 through; the species rows are only defined over components
    // when each component row is its own column's 1 or -1.
    if (!signedPermutation)
        return fail(0, QStringLiteral("Each component row must hold 1 or -1 in a coefficient column of its own and 0 in the other component columns."));

    // The target temperature is read whenever temperature-dependent constants are on.
    if (ticked(QStringLiteral("TempDep_Chk")) || ShowDHT == TrueFlag) {
        if (!mediumBoxHoldsSingle("temperatur", temperatureDataMissing()))
            return -1;
        // The box has just been found to hold a single, so the value can be used without another
        // test.
        const auto t = toSingleValue(text(QStringLiteral("temperatur")));
        if (*t <= AbsoluteZeroCelsius)
            return fail(4, QStringLiteral("The temperature is at or below absolute zero (-273.15 C)."));
    }
    return 0;
}

// ---------------------------------------------------------------------------

int16_t TestNivå12()
{
    Input_Data& in = win<Input_Data>();
    runWithHandler(QStringLiteral("-(In2)"), [&] {
        // The leave-cell handlers run first because everything below reads the grids and not an
        // open editor.
        in.ConcMSFlex_LeaveCell();
        in.ConcIrMSFlex_LeaveCell();
    });

    const QString inputError = QStringLiteral("There is an error in your input");
    // Shared by all irregular lists: 0 until the first one sets it, after which each must have the
    // same length. Runs of 5 and 5 give 5; after a run of 5, one of 6 is refused at its own
    // component.
    int count = 0;
    for (int c = 1; c <= NoComp; ++c) {
        // VarOption counts components from 0. The kind decides which rows of column c must hold a
        // number, and kinds the switch does not list ask for nothing.
        const int kind = VarOption(c - 1);
        const FlexGrid* g = in.ConcMSFlex;
        auto value = [&](int row) { return bool(toSingleValue(g->textMatrix(row, c))); };
        bool ok = true;
        switch (kind) {
        case 1:
        case 8: {
            // Component c has its run in column c + 1 of the irregular grid. Its length is tested
            // before its values, so a list that is too long gets a message of its own.
            const QStringList run = conditions::irregularRun(*in.ConcIrMSFlex, c + 1);
            if (run.size() > MaxIrrValues)
                return fail(2, tooManyIrregularValues(componentName(in, c)));
            const auto n = irregularCount(run, true);
            if (!n || (count != 0 && *n != count))
                ok = false;
            else
                count = *n;
            break;
        }
        case 2: ok = value(1); break;
        case 3: ok = value(1) && value(5); break;
        case 4:
        case 5: ok = value(1) && value(4); break;
        case 6:
        case 7: ok = value(2) && value(5); break;
        case 9: ok = value(3); break;
        case 10:
        case 11: ok = value(3) && value(5); break;
        default: break;
        }
        if (!ok)
            return fail(2, QStringLiteral("You have not entered the input for ") + componentName(in, c)
                               + QStringLiteral(" correct"));
    }

    // The boxes the problem needs, whichever tabs were shown since it changed.
    const conditions::ConcentrationBoxes boxes = conditions::concentrationBoxes(text(QStringLiteral("ComboDom")));
    // A titration starts from some volume or none, never from less than nothing.
    if (boxes.v0) {
        const auto v0 = toSingleValue(text(QStringLiteral("V0")));
        if (!v0 || *v0 < 0)
            return fail(2, inputError);
    }
    if (boxes.vt && !toSingleValue(text(QStringLiteral("Vt"))))
        return fail(2, inputError);
    if (boxes.vtIrreg) {
        // The volumes follow the same rule as the irregular columns: with 5 concentrations there
        // must be 5 volumes, and without any irregular column the volumes set the count.
        const auto lines = volumeLines(text(QStringLiteral("VtIrreg")));
        if (!lines || (count != 0 && lines->size() != count))
            return fail(2, inputError);
        if (lines->size() > MaxIrrValues)
            return fail(2, QStringLiteral("The list \"Volume varies irregular\" holds more than %1 volumes.").arg(MaxIrrValues));
        count = int(lines->size());
    }
    // Kept beyond the block because the diagram test below multiplies it by the number of groups.
    std::optional<int16_t> perGroup;
    if (boxes.noPoints) {
        perGroup = toPointCount(text(QStringLiteral("NoPoints")));
        if (!perGroup)
            return fail(2, inputError);
    }
    if (boxes.noGroups && !toPointCount(text(QStringLiteral("NoGroups"))))
        return fail(2, inputError);

    // A diagram multiplies the points by the groups; both must be held by the point count.
    const QString diagram = text(QStringLiteral("ComboDom"));
    if (!diagram.isEmpty() && diagram != QStringLiteral("No diagram")) {
        auto* combo = qobject_cast<QComboBox*>(control(QStringLiteral("ComboDom")));
        const int k = combo ? combo->findText(diagram, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
        // Component entries are expected at positions 1 to NoComp. This refuses the entry at
        // position 0 as well as the -1 for a name that is not in the list, such as one left from
        // an earlier matrix.
        if (k < 1 || k > NoComp)
            return fail(1, QStringLiteral("The predominance diagram component \"%1\" is not a component of the matrix.")
                               .arg(diagram));
        const auto groups = toPointCount(text(QStringLiteral("NoGroups")));
        if (!groups)
            return fail(2, inputError);
        // Without a NoPoints box the irregular count stands for the points, and at least 1 is used
        // when nothing varies. 100 points in 300 groups make 30000 and pass; 200 in 200 make 40000
        // and are refused.
        const double points = double(perGroup ? *perGroup : std::max(count, 1)) * double(*groups);
        if (points > 32767.0)
            return fail(2, QStringLiteral("The number of points per group times the number of groups is above 32767."));
    }
    // Only irregular points are reported. NoPoints and NoGroups are checked but left out, so a
    // regular variation returns 0.
    return int16_t(count);
}

// ---------------------------------------------------------------------------

int16_t TestNivå12B()
{
    Input_Data& in = win<Input_Data>();
    runWithHandler(QStringLiteral("-(In59)"), [&] {
        // The surface grids are committed in the same way before they are read.
        in.SolConMsflex_LeaveCell();
        in.SolConIrMsflex_LeaveCell();
        in.ElekMSFlex_LeaveCell();
    });

    // Counts the surfaces' irregular points apart from those of the components; TestAllInput
    // compares the two.
    int count = 0;
    for (int t = 1; t <= NoSurf; ++t) {
        // The kinds of the surfaces follow in the same array, surface 1 at index 15.
        const int kind = VarOption(14 + t);
        bool ok = true;
        auto value = [&](const FlexGrid* g, int row) { return bool(platform::parseNumber(g->textMatrix(row, t))); };
        if (kind == 23) {
            const QStringList run = conditions::irregularRun(*in.SolConIrMsflex, t + 1);
            if (run.size() > MaxIrrValues) {
                ReturnTab = 3;
                platform::msgBox(tooManyIrregularValues(in.SolConMsflex->textMatrix(0, t)));
                return -1;
            }
            const auto n = irregularCount(run, false);
            if (!n || (count != 0 && *n != count))
                ok = false;
            else
                count = *n;
        } else {
            // Row 1 is needed for every surface that is not irregular. Kind 21 needs row 2 as
            // well, and kind 22 needs row 3.
            ok = value(in.SolConMsflex, 1) && (kind != 21 || value(in.SolConMsflex, 2))
                && (kind != 22 || value(in.SolConMsflex, 3));
        }
        const SurfModel model = surfaceModel(in, t);
        // Each further test runs only while ok holds, so a later good value cannot hide an earlier
        // fault. Rows 0 and 1 are asked for only by models that need them, row 2 by every surface,
        // and row 3 while UseDonnan is set.
        if (ok && needsC1(model))
            ok = value(in.ElekMSFlex, 0);
        if (ok && needsC2(model))
            ok = value(in.ElekMSFlex, 1);
        if (ok)
            ok = value(in.ElekMSFlex, 2);
        if (ok && UseDonnan == TrueFlag)
            ok = value(in.ElekMSFlex, 3);
        if (!ok) {
            ReturnTab = 3;
            platform::msgBox(QStringLiteral("You have not entered the surface input for ") + in.SolConMsflex->textMatrix(0, t)
                             + QStringLiteral(" correct"));
            return -1;
        }
    }

    // A diffuse layer takes the background electrolyte even without ionic strength, when
    // the ionic-medium check has not read it.
    if (!ticked(QStringLiteral("Ionstr_Chk")) && anyDiffuseLayerSurface(in)) {
        // The helper has already chosen page 4 and shown its message, so a fault here sends the
        // user to the ionic medium and not to the surfaces.
        for (const char* box : {"CatCha", "AnCha", "CatConc", "AnConc"})
            if (!mediumBoxHoldsSingle(box, ionDataMissing()))
                return -1;
    }
    return int16_t(count);
}

// ---------------------------------------------------------------------------

int16_t TestIonMod()
{
    // A parameter is read while its box is enabled, and always by the model that uses it.
    const int model = win<Input_Data>().selectedIonModel();
    // Pairs each box with the model that needs it: under model 4 Para_d is read even when its box
    // is disabled, and likewise Para_b under model 2. For other models a disabled box may stay
    // empty.
    const std::pair<const char*, int> parameters[] = {{"Para_d", 4}, {"Para_b", 2}};
    for (const auto& [box, user] : parameters)
        if ((enabled(QString::fromLatin1(box)) || model == user) && !mediumBoxHoldsSingle(box, ionDataMissing()))
            return -1;
    for (const char* box : {"CatCha", "AnCha", "CatConc", "AnConc"})
        if (!mediumBoxHoldsSingle(box, ionDataMissing()))
            return -1;
    return 0;
}

// Returns 1 on success, which is no point count; TestAllInput looks only at its sign and then
// overwrites it.
int16_t TestTemp()
{
    for (const char* box : {"temperatur", "DiElectricConst_txt"})
        if (!mediumBoxHoldsSingle(box, temperatureDataMissing()))
            return -1;
    const auto t = toSingleValue(text(QStringLiteral("temperatur")));
    if (*t <= AbsoluteZeroCelsius)
        return fail(4, QStringLiteral("The temperature is at or below absolute zero (-273.15 C)."));
    return 1;
}

// ---------------------------------------------------------------------------

int16_t TestDonnan()
{
    Input_Data& in = win<Input_Data>();
    int bulk = 0;
    runWithHandler(QStringLiteral("-(In4)"), [&] {
        CountMxRows();
        // PQR is filled from the grid here because the comparison below reads the array and not
        // the cells.
        rescalc::LoadPQR(NoComp, NoSpecies + NoSolids,
                         [&](int r, int c) { return in.Chem_PQR_Grid->textMatrix(r, c); }, PQR);
        const QString proton = text(QStringLiteral("ComboDonH"));
        // Stops at the first species with the chosen name. If none matches, bulk stays 0, the
        // search below is skipped and the check ends with the message about the proton.
        for (int s = 1; s <= NoSpecies && bulk == 0; ++s)
            if (in.Chem_MX_Grid->textMatrix(s + 1, 1) == proton)
                bulk = s;
    });

    int donnan = 0;
    if (bulk > 0) {
        for (int d = 1; d <= NoSpecies && donnan == 0; ++d) {
            // The bulk species must not match itself, and only rows marked "Donnan" can be its
            // counterpart.
            if (d == bulk || in.Chem_Properties_Grid->textMatrix(d + 1, 0) != QStringLiteral("Donnan"))
                continue;
            bool same = true;
            // The counterpart is found by its coefficients and not by its name. With a bulk row of
            // (1, 0), a Donnan row of (1, 0) matches and one of (1, 1) does not.
            for (int k = 1; k <= NoComp && same; ++k)
                same = PQR(k, d) == PQR(k, bulk);
            if (same)
                donnan = d;
        }
    }
    if (donnan == 0)
        return fail(0, QStringLiteral("You have not entered the proton as a species in the Donnan phase"));
    // An empty first entry means that the list holds no surface. This comes after the proton test,
    // so the user is sent to the matrix before the ionic-medium page.
    if (listEntry(QStringLiteral("ListDonYta"), 0).isEmpty())
        return fail(4, QStringLiteral("You have not entered a surface for the the Donnan phase"));
    // The number of the matching species, at least 1, so it can be told apart from the -1 of a
    // failure.
    return int16_t(donnan);
}
