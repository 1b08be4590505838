#pragma once
// The two titration calculators: a vessel of strong acid or base and up to two weak acids
// (AcidBaseTutor), or a volatile weak acid held by its partial pressure and an optional
// second one (AcidBaseGasTutor), titrated from a burette; the titration curve above the
// log C-pH diagram of the starting solution.
#include "tutors/TutorLines.h"
#include "tutors/TutorProblems.h"
#include "tutors/TutorWindow.h"

class QCheckBox;

class TitrationTutor : public tutors::TutorWindow {
public:
    // Window-level values.
    int InitLineType = 1;
    tutorcalc::TitrData TitrData{};
    tutorcalc::AcidBaseLines LogCLines{}; // AcidBaseTutor
    tutorcalc::GasLines GasLogCLines{};   // AcidBaseGasTutor

    std::array<QWidget*, 2> ExpInfo{};
    std::array<QRadioButton*, 2> TitType{};
    QFrame* Line2 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QRadioButton*, 3> NoAcid{}; // the gas window has (0) "1" and (1) "2"
    QGroupBox* VesselInfo = nullptr;
    QGroupBox* BuretteInfo = nullptr;
    QLineEdit* V0 = nullptr;
    QLineEdit* H0 = nullptr;
    QLineEdit* B0 = nullptr;
    QLineEdit* C0 = nullptr;
    QLineEdit* Ht = nullptr;
    std::array<QLabel*, 8> Label1{};
    std::array<QLabel*, 2> Label2{};
    QCheckBox* KeepOldCurve = nullptr;
    QCheckBox* InclInitConc = nullptr;
    platform::Chart* TitrationChart = nullptr;
    QScrollBar* lgK = nullptr; // the gas window's

    void Calculate_Click() override;
    void NoAcid_Click(int index);
    void TitType_Click();
    void UppdVesselLabels();
    void InclInitConc_Click();
    void lgK_Change();
    void V0_LostFocus();
    void H0_LostFocus();
    void B0_LostFocus();
    void C0_LostFocus();
    void Ht_LostFocus();
    void PlotTitrCurve();
    void PlotLogDia();

    // The entries as the calculation reads them.
    tutorcalc::AcidBaseInput acidBaseInput() const;
    tutorcalc::GasInput gasInput() const;

protected:
    TitrationTutor(const QString& name, const tutors::TutorTags& tags, bool gas);
    void loadDefaults() override;
    void Form_Resize() override;
    std::vector<QLabel*> printLabels() const override;

private:
    int acidCount() const;
    double number(const QLineEdit* box) const;
    // What both windows' entries and system B's controls give.
    template <class Input>
    void readShared(Input& in) const;
    tutors::EntryRule m_V0, m_H0, m_B0, m_C0, m_Ht;
    QString m_curveTag, m_plotTag, m_inclTag, m_linesTag;
};

class AcidBaseTutor : public TitrationTutor {
public:
    AcidBaseTutor();
};

class AcidBaseGasTutor : public TitrationTutor {
public:
    AcidBaseGasTutor();
};
