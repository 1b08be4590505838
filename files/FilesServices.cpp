#include "files/FilesServices.h"

#include <QTextEdit>
#include <QVBoxLayout>

void OpenDialog_cti() {}
void SaveAsDialog_cti() {}
void Save_cti() {}
void AutoSave_cti() {}
void ExportResultDialog() {}
void PrintMxGrid() {}
void PrintInputGrid() {}
void PrintResultGrid() {}

AboutChemicalMx::AboutChemicalMx()
    : ChildWindow(QStringLiteral("AboutChemicalMx"), QStringLiteral("Information about Chemical Matrix"))
{
    auto* layout = new QVBoxLayout(this);
    TextBoxAboutChMx = new QTextEdit(this);
    TextBoxAboutChMx->setObjectName(QStringLiteral("TextBoxAboutChMx"));
    TextBoxAboutChMx->setAcceptRichText(false);
    layout->addWidget(TextBoxAboutChMx);
}
