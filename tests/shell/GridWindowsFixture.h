#pragma once
// The windows of the grids that have an editor, each opened as the tests of every grid need it:
// the matrix tab with all its grids shown (a surface on rows 6 and 7), the concentrations with
// an irregular component, two surfaces, the optimisation data, the measured data of the chart
// and the add-in's mol weights. Controls are found by their names.
#include "../optimisation/OptimisationTabFixture.h"
#include "../support/FindWidget.h"

#include "addin/AddinServices.h"
#include "charts/ChartEditor.h"

enum class Window { Matrix, Concentrations, Surfaces, Optimisation, MeasuredData, MolWeights };

class GridWindowsTest : public OptimisationTabTest {
protected:
    void TearDown() override
    {
        unload<UserData>();
        unload<DuctrelInput>();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OptimisationTabTest::TearDown();
    }

    void open(Window window)
    {
        switch (window) {
        case Window::Matrix:
            editorTargets(); // the ion and enthalpy grids shown, a surface on row 7
            makeSurfaceRows({6, 7});
            break;
        case Window::Concentrations:
            layOut({1, 5, 3});
            break;
        case Window::Surfaces:
            UseIonStr = UseDonnan = FalseFlag;
            makeSurfaces({20, 23});
            showTab(3);
            break;
        case Window::Optimisation:
            openTab({3, 2, 2}, {"1", "1", "1"}, "12");
            chooseColumn(1);
            chooseSpecies(1);
            w->OptOptionB[1]->click();
            break;
        case Window::MeasuredData:
            win<UserData>().show();
            break;
        case Window::MolWeights:
            win<DuctrelInput>().show();
            break;
        }
        QApplication::processEvents();
    }

    template <class T>
    static T* find(const char* name)
    {
        return findWidget<T>(name);
    }
};
