#pragma once
// The program started as the user starts it, with a problem saved to a file, and the two roads
// to a fresh matrix: File > Open of that file (no tab visited) and File > New. Keys go where
// the focus is, clicks to the cells under the pointer.
#include "GridMouse.h"
#include "InMainWindowFixture.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "shell/MainEQZ.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

class OpenedMatrix : public InMainWindow {
protected:
    enum class Road { Open, New };
    static constexpr Road kRoads[] = {Road::Open, Road::New};
    static const char* roadName(Road road) { return road == Road::Open ? "after File > Open" : "after File > New"; }

    void SetUp() override
    {
        InMainWindow::SetUp();
        platform::setFileDialogs(&dialogs);
        main->activateWindow();
        QApplication::setActiveWindow(main);
        QApplication::processEvents();
        file = saveProblem();
    }

    void TearDown() override
    {
        platform::setFileDialogs(nullptr);
        InMainWindow::TearDown();
        DataFileName.clear();
        SaveFileName.clear();
        OpenFolder.clear();
        SaveFolder.clear();
    }

    static Input_Data& input() { return win<Input_Data>(); }

    // A fresh problem as the user gets one: Ctrl+O and the saved file, or Ctrl+N.
    void take(Road road)
    {
        if (road == Road::Open)
            dialogs.answers.enqueue(file);
        pressWhereFocused(road == Road::Open ? Qt::Key_O : Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
    }

    // Three components, H+, CO3-2 and the surface SOH; the species HCO3- (log B 10.329, dH -14.7
    // and T1 25), OH- and the surface species SOH2+; the ion and enthalpy grids shown, the
    // surface on the constant capacitance model (its Q1 and Q2 grey).
    QString saveProblem()
    {
        mainEQZ()->Main_New_ChemMx_Click();
        Input_Data& w = input();
        // The first name's editor, written and closed, would write its empty text over H+.
        w.Chem_Properties_Grid_Scroll();
        auto row = [&](int r, const char* name, const char* logB, std::vector<const char*> coefficients) {
            w.Chem_MX_Grid->setTextMatrix(r, 1, QString::fromLatin1(name));
            w.Chem_MX_Grid->setTextMatrix(r, 2, QString::fromLatin1(logB));
            for (int c = 0; c < int(coefficients.size()); ++c)
                w.Chem_PQR_Grid->setTextMatrix(r, c, QString::fromLatin1(coefficients[std::size_t(c)]));
        };
        row(2, "H+", "0", {"1", "0", "0"});
        row(3, "CO3-2", "0", {"0", "1", "0"});
        row(4, "SOH", "0", {"0", "0", "1"});
        row(5, "HCO3-", "10.329", {"1", "1", "0"});
        row(6, "OH-", "-13.997", {"-1", "0", "0"});
        row(7, "SOH2+", "5", {"1", "0", "1"});
        w.Ionstr_Chk->setChecked(true);
        w.TempDep_Chk->setChecked(true);
        w.Chem_DHT_Grid->setTextMatrix(5, 0, QStringLiteral("-14.7"));
        w.Chem_DHT_Grid->setTextMatrix(5, 1, QStringLiteral("25"));
        pickPhase(4, QStringLiteral("Surf.Comp."));
        pickPhase(7, QStringLiteral("Surface"));
        w.Chem_Q1Q2_Grid->setTextMatrix(7, 0, QStringLiteral("1"));
        SaveFolder = folder.path() + QLatin1Char('/');
        SaveFileName = QStringLiteral("editors");
        Save_cti();
        return QDir(folder.path()).filePath(QStringLiteral("editors.cti"));
    }

    // A phase picked from a row's list (the pick's own handler, as the list runs it).
    static void pickPhase(int row, const QString& phase)
    {
        Input_Data& w = input();
        GridUpdating = TrueFlag;
        w.Chem_Properties_Grid->moveTo(0, 0);
        GridUpdating = FalseFlag;
        w.Chem_Properties_Grid->moveTo(row, 0);
        w.GridCombo1->setCurrentIndex(w.GridCombo1->findText(phase));
        w.GridCombo1_Click();
    }

    // The editors drawn over the matrix grids, text boxes and lists alike.
    static std::vector<QWidget*> shownEditors()
    {
        Input_Data& w = input();
        std::vector<QWidget*> shown;
        for (QWidget* e : std::initializer_list<QWidget*>{w.GridText1, w.GridText2, w.GridText3, w.GridText4,
                                                          w.GridText5, w.GridCombo1, w.GridCombo2})
            if (e->isVisible())
                shown.push_back(e);
        return shown;
    }
    static std::string shownNames()
    {
        std::string names;
        for (QWidget* e : shownEditors())
            names += e->objectName().toStdString() + " ";
        return names;
    }
    static std::string focusName()
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("nothing");
    }

    platform::ScriptedFileDialogs dialogs;
    QString file;
};
