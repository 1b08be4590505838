#pragma once
// The two dialogs that define a results column summed over chosen species of the
// component chosen in the results window: the summed distribution and the summed
// concentration. Picking a species in the combo adds it to the list, picking it again
// takes it out, picking "None" starts the list afresh.
#include "core/Windows.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class SumOfSpeciesDialog : public ChildWindow {
public:
    // Places the dialog and follows its activation.
    void Form_Load() override;
    // Refills the species combo from the matrix and shows "None" in it.
    void Form_Activate();
    // A pick in the species combo (the user's, or index set by code then this).
    void ComboSpec_Click();
    // Picks entry index of the species combo as the user does.
    void pickSpecies(int index);
    // The matrix rows in the list, in the order they were picked.
    std::vector<int> chosenRows() const;

    QGroupBox* Frame2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboSpec = nullptr;
    QListWidget* SpecList = nullptr;
    QLineEdit* Heading = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    struct Layout {
        const char* prefix;      // "SFi" or "SConc": the controls' names
        const char* frameTitle;
        int width, height;       // twips
        int frameLeft, frameTop, frameWidth, frameHeight;
        int listTop, listWidth;
        int headingLabelTop;
        int okTop, cancelTop, buttonLeft;
    };
    SumOfSpeciesDialog(const QString& name, const QString& caption, const Layout& layout, const char* tagPrefix);
    void showEvent(QShowEvent* e) override;
    // The species chosen, or nothing when the list is empty or holds only "None".
    bool hasChoice() const;
    QString tag(int n) const;

private:
    QString m_tagPrefix;
};

class SumOfSpeciesFi : public SumOfSpeciesDialog {
public:
    SumOfSpeciesFi();
    void cmdSFiOK_Click();
    // Hides the dialog; it keeps its choice for the next opening.
    void cmdSFiCancel_Click();

    QCheckBox* CheckSolidFi = nullptr;
    // The documented names of the shared controls.
    QComboBox*& ComboSFiSpec = ComboSpec;
    QListWidget*& SFiList = SpecList;
    QLineEdit*& SFiHeading = Heading;
    QPushButton*& cmdSFiOK = cmdOK;
    QPushButton*& cmdSFiCancel = cmdCancel;
};

class SumofSpeciesConc : public SumOfSpeciesDialog {
public:
    SumofSpeciesConc();
    void cmdSConcOK_Click();
    // Closes the dialog; it opens afresh next time.
    void cmdSConcCancel_Click();

    QComboBox*& ComboSConcSpec = ComboSpec;
    QListWidget*& SConcList = SpecList;
    QLineEdit*& SConcHeading = Heading;
    QPushButton*& cmdSConcOK = cmdOK;
    QPushButton*& cmdSConcCancel = cmdCancel;
};
