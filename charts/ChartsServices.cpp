#include "charts/ChartsServices.h"

#include "core/MenuService.h"

#include <QTabWidget>
#include <QVBoxLayout>

void ResultChart::Form_Unload()
{
    setMenuItemsEnabled({"Main_Chart1Win", "PrintChart1"}, false);
}

ModifyChart::ModifyChart() : ChildWindow(QStringLiteral("ModifyChart"), QStringLiteral("Modify Chart"))
{
    auto* layout = new QVBoxLayout(this);
    SSTabChart = new QTabWidget(this);
    SSTabChart->setObjectName(QStringLiteral("SSTabChart"));
    SSTabChart->addTab(new QWidget(SSTabChart), QStringLiteral("&Print/Save Chart"));
    layout->addWidget(SSTabChart);
}

void UserData::PasteDatabutton_Click() {}
void UserData::ClearButton_Click() {}

void PreparDomDia() {}
