#pragma once
// Problem files, export, printing and the matrix description window.
#include "core/Windows.h"

#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

// File menu: choose a problem file and open it; choose a name and save; save under the
// present name; the automatic save before every calculation. A save that fails changes no
// name: the problem keeps the names, the heading and the folder it had. Save and Save As,
// done, failed or cancelled, leave the input window on the page shown and the keys on the
// control they were on, whatever road called them (a menu, the add-in, an older file opened):
// they hold both themselves (KeyboardKept, matrix/InputData.h).
void OpenDialog_cti();
void SaveAsDialog_cti();
void Save_cti();
void AutoSave_cti();
// Reads folder + baseName + ".cti" whole and, only when it is a readable problem file,
// resets the input window, lays the problem into it and takes its folder and name.
// False (after a message) when nothing changed.
bool Open_cti(const QString& folder, const QString& baseName);

// The chart editor's "Save Chart as Pict&ure": choose the file, then write the user chart as
// a JPEG picture of quality 100 under the chosen folder and base name + ".jpg"; ChartFolder and
// ChartFileName take the choice once the picture is written.
void SaveChartDialog();
// File menu "&Export Result": choose the file, then write the results table to it;
// ExportFolder and ExportFileName take the choice once the file is written.
void ExportResultDialog();
// The results table as tab-separated text into folder + baseName + ".txt"; false (after a
// message) when it was not written.
bool Export_Result(const QString& folder, const QString& baseName);
// File > Print: the chemical matrix, the input data (the component table, then the
// surface table when there are surfaces) and the results table (files/PrintGrids.cpp).
void PrintMxGrid();
void PrintInputGrid();
void PrintResultGrid();

// "Print Optimisation": ticks for the fit's model parameters, residual (DX) table and
// residual chart; Print prints each ticked item as a job of its own and hides the window,
// which keeps its ticks (files/PrintGrids.cpp).
class PrintOptimsationResults : public ChildWindow {
public:
    PrintOptimsationResults();
    void PrintOptOK_Click();

    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 3> Check{};
    QPushButton* PrintOptOK = nullptr;
};
// The print commands of the two tables, called by the Print button.
// The two tables of "Print Optimisation"; false when the table was not printed (a cancelled
// dialog, or a failure already told), so that the printout goes no further.
bool PrintOptResultGrid();
bool PrintOptDXResultGrid();

// The free description of the chemical matrix, edited with OK and Cancel.
class AboutChemicalMx : public ChildWindow {
public:
    // A line break counts as two characters, as it does in a problem file's description.
    static constexpr int MaxTextLength = 180;

    AboutChemicalMx();
    void Form_Load() override;
    // Becoming the active window: the text to return to on Cancel.
    void Form_Activate();
    void AboutChMxOK_Click();
    void AboutChMxCancel_Click();

    QTextEdit* TextBoxAboutChMx = nullptr;
    QPushButton* AboutChMxCancel = nullptr;
    QPushButton* AboutChMxOK = nullptr;
    QString OldTextAboutChMx;

    // The text's length with each line break counted twice.
    static int storedLength(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_accepted; // the last text within the limit
};
