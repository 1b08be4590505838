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
#include <QTabWidget>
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

    // Tab 5: optimisation data.
    QWidget* p5 = InputTab->widget(5);
    Frame8 = newFrame(p5, QStringLiteral("Frame8"), QStringLiteral("Define Analysed Parameters"));
    placeTwips(Frame8, 120, 600, 4900, 3300);
    OptSpecMSFlex = newGrid(p5, "OptSpecMSFlex", 33, 16);
    placeTwips(OptSpecMSFlex, 5100, 600, 4595, 3300);
    OptDataMSFlex = newGrid(p5, "OptDataMSFlex", 1000, 16);
    placeTwips(OptDataMSFlex, 5100, 4000, 4595, 3840);
    MSFlexConcShow = newGrid(p5, "MSFlexConcShow", 2, 2);
    placeTwips(MSFlexConcShow, 120, 4000, 4900, 4080);
}

// ---------------------------------------------------------------------------
// Handlers of the conditions tabs that the matrix and the tab changes rely on

void Input_Data::PrepairOptTab() {}
void Input_Data::Default_OptData() {}
void Input_Data::UppdColCont() {}

void Input_Data::Optim_chk_Click()
{
    InputTab->setTabEnabled(5, Optim_chk->isChecked());
    CalcResValid = FalseFlag;
}
