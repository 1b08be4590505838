// The Column-Contents commands that fill one column for each species of a component. They
// compute nothing themselves: they set the results window's controls as a user would,
// and the window's own handlers store and compute each column.
#include "results/ResultsServices.h"

#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "results/CalcTables.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

struct FillCommand {
    const char* tag;
    int content;       // the content option chosen for every column
    bool solidsToo;    // solid rows are examined as well
    bool fraction;     // the component is picked in the Fi list
};

void fillColumns(const FillCommand& command)
{
    runWithHandler(QString::fromLatin1(command.tag), [&] {
        if (!isLoaded<UserCalcRes>())
            return;
        UserCalcRes& w = win<UserCalcRes>();
        loadCoefficientsFromMatrix();
        const int s = w.SpecVal->currentIndex();
        if (s < 1 || s > NoComp)
            return;
        const int i = rescalc::identityColumn(PQR, NoComp, s);
        if (i == 0)
            return;
        const int start = w.currentColumn();
        const int last = command.solidsToo ? NoSpecies + NoSolids : NoSpecies;
        int filled = 0;
        for (int j = 1; j <= last; ++j) {
            const int col = start + filled;
            // Column 50 is the last one there is.
            if (col > MaxResCols)
                break;
            if (rescalc::coefficient(PQR, i, j) == 0.0f)
                continue;
            w.ColValtxt->setText(QString::number(col));
            w.selectSpecies(j);
            // Off first, so that the handler runs when the option was already on.
            if (w.selectedOption() == command.content)
                w.deselectOptions();
            w.selectOption(command.content);
            if (command.fraction) {
                // The Fi list holds the components in matrix order: the component's own entry.
                const int e = s;
                if (w.ComboFi->currentIndex() == e) {
                    GridUpdating = TrueFlag;
                    w.ComboFi->setCurrentIndex(0);
                    GridUpdating = FalseFlag;
                }
                w.ComboFi->setCurrentIndex(e);
            }
            ++filled;
        }
        if (filled > 0)
            w.UpDownColVal->setValue(start + filled - 1);
    });
}

} // namespace

void FillFiAllSpec() { fillColumns({"-(Col1)", 9, false, true}); }
void FillFiAllSpecS() { fillColumns({"-(Col2)", 23, true, true}); }
void FillConcAllSpec() { fillColumns({"-(Col3)", 0, true, false}); }
void FillActAllSpec() { fillColumns({"-(Col4)", 3, true, false}); }
void FillLogConcAllSpec() { fillColumns({"-(Col5)", 1, true, false}); }
