#pragma once
// The chart editor's tests: a user chart plotted from results, and the editor opened on a tab.
#include "ChartWindowsFixture.h"

#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <QKeyEvent>
#include <cmath>

namespace chart_editor {

inline void type(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

inline void key(QWidget* w, int qtKey, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

inline void choose(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace chart_editor

using chart_editor::choose;
using chart_editor::key;
using chart_editor::type;

class ChartEditorTest : public ChartWindowsTest {
protected:
    void SetUp() override
    {
        ChartWindowsTest::SetUp();
        platform::setColourDialogs(&colours);
        platform::setFileDialogs(&files);
        platform::setPrinter(&printer);
    }
    void TearDown() override
    {
        unload<ModifyChart>();
        platform::setPrinter(nullptr);
        platform::setFileDialogs(nullptr);
        platform::setColourDialogs(nullptr);
        ChartWindowsTest::TearDown();
    }

    // A lines chart of two series over 11 points: x 0..10, "H+" = 2x, "Ac-" = 10 - x.
    platform::Chart& plotTwoSeries()
    {
        std::vector<CellValue> x, a, b;
        for (int p = 0; p <= 10; ++p) {
            x.emplace_back(double(p));
            a.emplace_back(2.0 * p);
            b.emplace_back(10.0 - p);
        }
        results(11, {{1, "", "Vt (cm3)", x}, {2, "H+", "log [x]", a}, {3, "Ac-", "log [x]", b}});
        DefColsToPlot& w = openPlotColumns();
        plot(w);
        return chart();
    }

    // The editor as the chart window's button opens it on a tab.
    // A carbonate system of 10 mM over pH 2..12 as the results window shows it: pH, and the log
    // [x] of H2CO3, HCO3-, CO3-2 (pKa 6.35 and 10.33), H+ and OH-, all five reaching about -2,
    // and Na+ flat at -5. Values below -10 put the Y minimum at -10 and the X axis along the top.
    platform::Chart& plotCarbonate()
    {
        std::vector<CellValue> pH, h2co3, hco3, co3, h, oh, na;
        const double k1 = std::pow(10.0, -6.35), k2 = std::pow(10.0, -10.33);
        for (int p = 0; p <= 40; ++p) {
            const double x = 2 + 0.25 * p, H = std::pow(10.0, -x);
            const double d = H * H + k1 * H + k1 * k2;
            pH.emplace_back(x);
            h2co3.emplace_back(std::log10(0.01 * H * H / d));
            hco3.emplace_back(std::log10(0.01 * k1 * H / d));
            co3.emplace_back(std::log10(0.01 * k1 * k2 / d));
            h.emplace_back(-x);
            oh.emplace_back(x - 14);
            na.emplace_back(-5.0);
        }
        results(41, {{1, "", "pH", pH},
                     {2, "H2CO3", "log [x]", h2co3},
                     {3, "HCO3-", "log [x]", hco3},
                     {4, "CO3-2", "log [x]", co3},
                     {5, "H+", "log [x]", h},
                     {6, "OH-", "log [x]", oh},
                     {7, "Na+", "log [x]", na}});
        DefColsToPlot& w = openPlotColumns();
        plot(w);
        return chart();
    }

    ModifyChart& openEditor(int tab)
    {
        win<ResultChart>().cmdChart[std::size_t(tab)]->click();
        return win<ModifyChart>();
    }

    platform::ScriptedColourDialogs colours;
    platform::ScriptedFileDialogs files;
    platform::RecordingPrinter printer;
};

