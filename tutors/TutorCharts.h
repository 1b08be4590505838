#pragma once
// What the calculator windows do with their controls and charts, without widgets: the pKa
// ordering rule, the charts' sizes by the window's size, and what each log C-pH diagram puts
// into its chart (series, labels, the initial strong acid or base line).
#include "tutors/TutorLines.h"

#include <array>
#include <string>
#include <vector>

namespace tutorcalc {

// ---------------------------------------------------------------------------
// pKa scroll bars (values x 100, 0-1400)

constexpr int PkaMax = 1400;

// The bars of one acid after the bar `moved` (0-2) was set to the value it now holds in
// `bars`: ascending with a gap of at least 1, only bars at 1400 equal. `barCount` is 3, or
// 2 for the gas window's volatile acid (bars[2] is then left alone). Every value stays
// within 0-1400.
std::array<int, 3> orderPka(std::array<int, 3> bars, int moved, int barCount = 3);

// "pKa: 4.76" (two decimals) and the buffer window's shortest form "pKa: 7.1".
std::string pKaLabel(int value);
std::string bufferpKaLabel(int value);
// "lg K: -1.47".
std::string lgKLabel(int value);

// ---------------------------------------------------------------------------
// Chart sizes in twips, single precision, from the window's width and height

struct TitrationChartSizes {
    float titrationWidth, titrationHeight;
    float pHWidth, pHHeight, pHTop;
    bool byWidth;
};
// The charts follow the width when the window is tall (H / W above 0.77), else its height;
// the width rule is taken only when the lower chart then still ends inside the window.
TitrationChartSizes titrationChartSizes(float W, float H);

struct BufferChartSizes {
    float pHWidth, pHHeight, labelTop;
};
BufferChartSizes bufferChartSizes(float W, float H);

// ---------------------------------------------------------------------------
// The log C-pH diagrams' charts

constexpr double HiddenLabelY = -9;
constexpr double EmptyTotalLabelY = -10;

// A label slot: either text, X and Y are written, or (hidden) only Y, to -9.
struct LabelPlacement {
    int slot = 0;
    bool hidden = false;
    std::string text;
    double x = 0;
    double y = HiddenLabelY;
};

struct DiagramPlan {
    std::vector<std::vector<double>> y;   // series 1..n, each over the chart's X values
    std::vector<LabelPlacement> labels;
    int initLineType = 0;                 // titration windows: 1 acid, -1 base, 0 none
};

DiagramPlan bufferDiagram(const BufferInput& in, const BufferLines& lines);
DiagramPlan acidBaseDiagram(const AcidBaseInput& in, const AcidBaseLines& lines);
DiagramPlan gasDiagram(const GasInput& in, const GasLines& lines);

// The height of an acid's species names: 0.3 above lg of its total (mol/l), or 0.3 below
// when that lies above -0.5; -10 for a total of 0 or less.
double speciesLabelHeight(double totalmM);

// The kind of the vessel's strong component: 1 acid, -1 base, 0 none.
int initLineType(double H0, int titrationType);

// The initial line's check box: whether the line is drawn, and label slot 3.
struct InitLine {
    bool shown = false;
    double labelY = HiddenLabelY;
    std::string text; // empty: the text stays
};
// An H0 of 0 at the moment of the click has no logarithm: no line and the name hidden.
InitLine initLine(bool ticked, int lineType, double H0);

} // namespace tutorcalc
