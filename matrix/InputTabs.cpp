// Tabs 1-5 of the input window: the named controls that the matrix tab and the tab
// changes use, with the handlers they call. The conditions and optimisation tabs fill
// these in; until then most handlers only keep the shared flags right.
#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using platform::FlexGrid;
using namespace matrix;

namespace {

QPushButton* newCalculateButton(QWidget* page, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("C&alculate"), page);
    b->setObjectName(QString::fromLatin1(name));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QGroupBox* newFrame(QWidget* page, const QString& name, const QString& caption = QString())
{
    auto* f = new QGroupBox(caption, page);
    f->setObjectName(name);
    return f;
}

FlexGrid* newGrid(QWidget* page, const char* name, int rows, int cols)
{
    auto* g = new FlexGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setRows(rows);
    g->setCols(cols);
    return g;
}

QLineEdit* newBox(QWidget* page, const char* name, const QString& text = QString())
{
    auto* e = new QLineEdit(text, page);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

void Input_Data::buildConditionTabs()
{
    buildVariationTab();
    buildConcentrationTab();

    buildSurfaceTab();
    buildIonMediumTab();

    buildOptimisationTab();
}

// ---------------------------------------------------------------------------
// Handlers of the conditions tabs that the matrix and the tab changes rely on


void Input_Data::Optim_chk_Click()
{
    InputTab->setTabEnabled(5, Optim_chk->isChecked());
    CalcResValid = FalseFlag;
    // A usage list shown over its cell offers the optimisation's usages at once.
    const int row = Chem_Properties_Grid->row();
    if (isOpen(GridCombo2) && Chem_Properties_Grid->col() == 1 && row >= matrix::kFirstMxRow)
        loadPropertyList(GridCombo2, row, 1);
}
