#pragma once
// Problem files, export, printing and the matrix description window.
#include "core/Windows.h"

class QTextEdit;

void OpenDialog_cti();
void SaveAsDialog_cti();
void Save_cti();
void AutoSave_cti();
void ExportResultDialog();
void PrintMxGrid();
void PrintInputGrid();
void PrintResultGrid();

class PrintOptimsationResults : public ChildWindow {
public:
    PrintOptimsationResults() : ChildWindow(QStringLiteral("PrintOptimsationResults"), QStringLiteral("Print Optimisation")) {}
};

class AboutChemicalMx : public ChildWindow {
public:
    AboutChemicalMx();
    void Form_Load() override { hide(); }
    QTextEdit* TextBoxAboutChMx = nullptr;
};
