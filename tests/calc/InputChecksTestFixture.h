#pragma once
// A problem entered in the input window, for the input checks and the solver-input build:
// the matrix typed into its grids, the options ticked, the conditions grids and boxes
// filled. Controls of tabs that are laid out elsewhere are found by their names; where one
// does not exist yet a plain stand-in of that name takes its place.
#include "calc/InputChecks.h"
#include "core/Shared.h"
#include "calc/SolverInput.h"
#include "core/Windows.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "../matrix/MatrixFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <vector>

struct MxRow {
    QString name;
    QString logB;
    std::vector<QString> coefs;
    QString phase = QStringLiteral("Soluble");
    QString usage = QStringLiteral("Use");
    QString z;
    QString a;
    QString e;
    QString dH;
    QString T1;
    std::vector<QString> planes; // Q0, Q1, Q2 of surface 1, then of surface 2 ...
};

class InputProblemFixture : public MatrixFixture {
protected:
    void SetUp() override
    {
        MatrixFixture::SetUp();
        w->Default_Input_Data();
        GridUpdating = FalseFlag;
        for (int e = 0; e <= 20; ++e)
            VarOption(e) = e < 15 ? 2 : 20;
        ReturnTab = -99;
        // The tab-4 boxes at their new-problem texts.
        box("Para_b")->setText(QStringLiteral("0.2"));
        box("Para_d")->setText(QStringLiteral("0.2"));
        box("CatCha")->setText(QStringLiteral("1"));
        box("AnCha")->setText(QStringLiteral("-1"));
        box("CatConc")->setText(QStringLiteral("0"));
        box("AnConc")->setText(QStringLiteral("0"));
        box("temperatur")->setText(QStringLiteral("25.0"));
        box("DiElectricConst_txt")->setText(QStringLiteral("78.54"));
        combo("ComboDom");
        setDiagram(QString());
    }

    // ---- controls by name, with a stand-in where none exists yet
    template <class T>
    T* named(const char* name)
    {
        if (auto* c = w->findChild<T*>(QString::fromLatin1(name)))
            return c;
        auto* c = new T(w);
        c->setObjectName(QString::fromLatin1(name));
        c->hide();
        return c;
    }
    QLineEdit* box(const char* name) { return named<QLineEdit>(name); }
    QCheckBox* check(const char* name) { return named<QCheckBox>(name); }
    QListWidget* list(const char* name) { return named<QListWidget>(name); }
    QComboBox* combo(const char* name)
    {
        auto* c = named<QComboBox>(name);
        c->setEditable(true);
        return c;
    }

    // ---- the matrix: the component rows first, as the sort leaves them
    void enterMatrix(int noComp, const std::vector<MxRow>& rows)
    {
        NoComp = int16_t(noComp);
        NoPQRCols = int16_t(noComp);
        w->PQR_Kolumner();
        int species = 0, solids = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const MxRow& m = rows[i];
            const int r = int(i) + 2;
            w->Chem_MX_Grid->setTextMatrix(r, 1, m.name);
            w->Chem_MX_Grid->setTextMatrix(r, 2, m.logB);
            w->Chem_MX_Grid->setTextMatrix(r, 3, int(i) < noComp ? QStringLiteral("C") : QString());
            for (int c = 0; c < noComp; ++c)
                w->Chem_PQR_Grid->setTextMatrix(r, c, c < int(m.coefs.size()) ? m.coefs[c] : QString());
            w->Chem_Properties_Grid->setTextMatrix(r, 0, m.phase);
            w->Chem_Properties_Grid->setTextMatrix(r, 1, m.usage);
            if (w->Chem_Ion_Grid->cols() < 3)
                w->Chem_Ion_Grid->setCols(3);
            w->Chem_Ion_Grid->setTextMatrix(r, 0, m.z);
            w->Chem_Ion_Grid->setTextMatrix(r, 1, m.a);
            w->Chem_Ion_Grid->setTextMatrix(r, 2, m.e);
            if (w->Chem_DHT_Grid->cols() < 2)
                w->Chem_DHT_Grid->setCols(2);
            w->Chem_DHT_Grid->setTextMatrix(r, 0, m.dH);
            w->Chem_DHT_Grid->setTextMatrix(r, 1, m.T1);
            if (w->Chem_Q1Q2_Grid->cols() < int(m.planes.size()))
                w->Chem_Q1Q2_Grid->setCols(int(m.planes.size()));
            for (std::size_t p = 0; p < m.planes.size(); ++p)
                w->Chem_Q1Q2_Grid->setTextMatrix(r, int(p), m.planes[p]);
            (m.phase == QStringLiteral("Solid") ? solids : species)++;
        }
        NoSpecies = int16_t(species);
        NoSolids = int16_t(solids);
        // Surfaces: rows of phase "Surf.Comp." while the plane-charge grid is shown.
        int surfaces = 0;
        for (const MxRow& m : rows)
            surfaces += m.phase == QStringLiteral("Surf.Comp.") ? 1 : 0;
        if (surfaces > 0) {
            ShowQ1Q2 = TrueFlag;
            w->Visible_Grids();
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t p = 0; p < rows[i].planes.size(); ++p)
                    w->Chem_Q1Q2_Grid->setTextMatrix(int(i) + 2, int(p), rows[i].planes[p]);
        }
    }

    // H+, Cu2+, Cl- and seven species: three components, ten non-solid rows.
    void enterCopperChloride()
    {
        enterMatrix(3, {{"H+", "0", {"1", "0", "0"}, "Soluble", "Use", "1", "9"},
                        {"Cu2+", "0", {"0", "1", "0"}, "Soluble", "Use", "2", "6"},
                        {"Cl-", "0", {"0", "0", "1"}, "Soluble", "Use", "-1", "3"},
                        {"OH-", "-13.997", {"-1", "0", "0"}, "Soluble", "Use", "-1", "3.5"},
                        {"CuOH+", "-8", {"-1", "1", "0"}, "Soluble", "Use", "1", "4"},
                        {"Cu(OH)2", "-17.3", {"-2", "1", "0"}, "Soluble", "Use", "0", "4"},
                        {"CuCl+", "0.4", {"0", "1", "1"}, "Soluble", "Use", "1", "4"},
                        {"CuCl2", "-0.1", {"0", "1", "2"}, "Soluble", "Use", "0", "4"},
                        {"CuCl3-", "-2.3", {"0", "1", "3"}, "Soluble", "Use", "-1", "4"},
                        {"HCl", "-0.7", {"1", "0", "1"}, "Soluble", "Use", "0", "4"}});
    }

    // ---- options, ticked as the user ticks them
    void ionicStrength(bool on, int model = 5)
    {
        w->Ionstr_Chk->setChecked(on);
        w->Ionstr_Chk_Click();
        // Chosen as a problem file sets it: without the reminder about the ion parameters.
        MxRebuild = TrueFlag;
        w->IonModOption[model]->setChecked(true);
        w->IonModOption_Click(model);
        MxRebuild = FalseFlag;
        box("Para_b")->setEnabled(model == 2);
        box("Para_d")->setEnabled(model == 4);
    }
    void donnan(bool on)
    {
        w->Donnan_Chk->setEnabled(true);
        w->Donnan_Chk->setChecked(on);
        w->Donnan_Chk_Click();
    }
    void temperatureDependence(bool on)
    {
        w->TempDep_Chk->setEnabled(true);
        w->TempDep_Chk->setChecked(on);
        w->TempDep_Chk_Click();
    }
    void setSurfaceModel(int t, SurfModel m)
    {
        std::array<QRadioButton*, 5>* arrays[] = {&w->CCM, &w->ECCM, &w->DLM, &w->Stern, &w->TpLM, &w->TPM};
        (*arrays[int(m)])[t - 1]->setChecked(true);
    }
    // The diagram choice: the list "No diagram" + the component names; an empty text is no diagram.
    void setDiagram(const QString& choice)
    {
        QComboBox* c = combo("ComboDom");
        c->clear();
        c->addItem(QStringLiteral("No diagram"));
        for (int s = 1; s <= NoComp; ++s)
            c->addItem(w->Chem_MX_Grid->textMatrix(s + 1, 1));
        if (choice.isEmpty())
            c->setCurrentIndex(0);
        else
            c->setEditText(choice);
    }

    // ---- conditions grids
    void concCell(int row, int compColumn, const QString& text)
    {
        if (w->ConcMSFlex->cols() <= compColumn)
            w->ConcMSFlex->setCols(compColumn + 1);
        w->ConcMSFlex->setTextMatrix(row, compColumn, text);
    }
    void irregular(platform::FlexGrid* grid, int col, const std::vector<QString>& values)
    {
        if (grid->cols() <= col)
            grid->setCols(col + 1);
        for (std::size_t i = 0; i < values.size(); ++i)
            grid->setTextMatrix(int(i), col, values[i]);
    }
    void surfCell(platform::FlexGrid* grid, int row, int t, const QString& text)
    {
        if (grid->cols() <= t)
            grid->setCols(t + 1);
        grid->setTextMatrix(row, t, text);
    }
    // Fills every row of the component grid with a number, so that any kind passes.
    void fillComponentInput()
    {
        for (int c = 1; c <= NoComp; ++c) {
            concCell(0, c, w->Chem_MX_Grid->textMatrix(c + 1, 1));
            for (int r = 1; r <= 6; ++r)
                concCell(r, c, QStringLiteral("1"));
        }
    }

};
