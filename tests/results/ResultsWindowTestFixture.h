#pragma once
// The program started with an open matrix, a small problem typed into the matrix grids
// and a solver result stream filled by hand, so that the results window can be loaded
// over known results.
#include "../shell/ShellFixture.h"

#include "calc/SolverBridge.h"
#include "matrix/MatrixRowData.h"
#include "matrix/InputData.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "results/ResultsServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

class ResultsWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(startWithLocation(locationDir.path()), nullptr);
        main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        input = &win<Input_Data>();
        platform::setClipboard(&clip);
    }

    void TearDown() override
    {
        EXPECT_TRUE(endedTag.isEmpty()) << "standard error box " << endedTag.toStdString();
        unload<UserCalcRes>();
        platform::setClipboard(nullptr);
        ShellTest::TearDown();
        setStartValues();
        NoOfPoints = 0;
        for (int t = 1; t <= MaxSurf; ++t)
            SurfCompNo(t) = 0;
        Err1Points.clear();
    }

    // Matrix rows by name; the first `comps` are components, the last `solids` solids.
    void setMatrix(const QStringList& names, int comps, int solids = 0, int surfaces = 0)
    {
        for (int r = 2; r <= MaxMxRows + 1; ++r) {
            input->Chem_MX_Grid->setTextMatrix(r, 1, QString());
            input->Chem_MX_Grid->setTextMatrix(r, 2, QString());
            // Every coefficient: a coefficient alone keeps a row in the matrix.
            for (int c = 0; c < input->Chem_PQR_Grid->cols(); ++c)
                input->Chem_PQR_Grid->setTextMatrix(r, c, QString());
        }
        for (int i = 0; i < names.size(); ++i) {
            input->Chem_MX_Grid->setTextMatrix(i + 2, 1, names[i]);
            input->Chem_MX_Grid->setTextMatrix(i + 2, 2, QStringLiteral("0"));
            // The components' identity block; the first coefficient of every other row.
            for (int c = 0; c < std::max(comps, 1); ++c)
                input->Chem_PQR_Grid->setTextMatrix(i + 2, c, i == c ? QStringLiteral("1") : QStringLiteral("0"));
        }
        NoComp = int16_t(comps);
        NoSolids = int16_t(solids);
        NoSpecies = int16_t(names.size() - solids);
        NoSurf = int16_t(surfaces);
    }

    // d values per point for the current counts.
    static int requests() { return 2 * NoComp + 1 + 2 * (NoSpecies + NoSolids) + 9 * NoSurf; }

    // A stream of `points` ordinary points whose value r of point p is p * 1000 + r.
    static std::vector<double> plainStream(int points)
    {
        std::vector<double> v;
        for (int p = 1; p <= points; ++p)
            for (int r = 1; r <= requests(); ++r)
                v.push_back(p * 1000.0 + r);
        return v;
    }

    static void setStream(const std::vector<double>& values, int points)
    {
        NoOfPoints = int16_t(points);
        EQZ_Result.resize(1, int(values.size()) + 1, 1, 1);
        for (size_t i = 0; i < values.size(); ++i)
            EQZ_Result(int(i) + 1, 1) = values[i];
        noteSolverOutput(requests(), points);
    }

    // Loads the results window afresh over the stream in EQZ_Result.
    UserCalcRes& load()
    {
        unload<UserCalcRes>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return win<UserCalcRes>();
    }

    // The three-component standard problem: H+, Ac-, Na+ with HAc and OH-, two points.
    UserCalcRes& loadAcetate(int points = 2, int surfaces = 0)
    {
        setMatrix({"H+", "Ac-", "Na+", "HAc", "OH-"}, 3, 0, surfaces);
        setStream(plainStream(points), points);
        return load();
    }

    // Picks an entry of the species list as the user does.
    static void pickSpecies(UserCalcRes& w, int index)
    {
        w.SpecVal->setCurrentIndex(index);
        w.SpecVal_Click();
    }

    // The option numbers enabled now.
    static std::vector<int> enabledOptions(const UserCalcRes& w)
    {
        std::vector<int> on;
        for (int i = 0; i < 25; ++i)
            if (w.OptionB[size_t(i)]->isEnabled())
                on.push_back(i);
        return on;
    }

    static QString cell(const UserCalcRes& w, int r, int c) { return w.UserGridRes->textMatrix(r, c); }

    static int colDef(int c, int field) { return int(ColDef(c, field).number()); }

    Input_Data* input = nullptr;
    platform::ScriptedClipboard clip;
};
