#pragma once
// The buffer calculator: the pH of a solution prepared from strong acid, strong base and
// the protonation forms of one or two weak acids, with the log C-pH diagram of the mixture.
#include "tutors/TutorLines.h"
#include "tutors/TutorProblems.h"
#include "tutors/TutorWindow.h"

#include <limits>

class BuffTutor : public tutors::TutorWindow {
public:
    BuffTutor();

    // Window-level values: the last pH (NaN before the first calculation or when the
    // solver gave none) and the diagram's lines.
    double ResultpH = std::numeric_limits<double>::quiet_NaN();
    tutorcalc::BufferLines LogCLines{};

    std::array<QWidget*, 2> ExpInfo{}; // only (1), the acid count's frame
    std::array<QRadioButton*, 2> NoAcid{};
    QGroupBox* VesselInfo = nullptr;
    std::array<QLineEdit*, 2> H0{};
    std::array<QLineEdit*, 4> B0{};
    std::array<QLineEdit*, 4> C0{};
    std::array<QLabel*, 6> Label1{}; // (0), (1) captions, (4), (5) units
    std::array<QLabel*, 8> Label2{};
    std::array<QLabel*, 8> Label5{};
    QLabel* pH = nullptr;

    void Calculate_Click() override;
    void NoAcid_Click(int index);
    void H0_LostFocus(int index);
    void B0_LostFocus(int index);
    void C0_LostFocus(int index);
    void PlotLogDia();

    tutorcalc::BufferInput bufferInput() const;

protected:
    void loadDefaults() override;
    void Form_Resize() override;
    QString pKaText(int value) const override;
    void pKaCountChanged(int system, int count) override;
    std::vector<QLabel*> printLabels() const override;

private:
    tutors::EntryRule m_rule;
};
