#pragma once
// Which of the concentration tab's boxes V0, Vt, VtIrreg, NoPoints and NoGroups a problem needs,
// by its variation kinds and its diagram choice: the one rule that the tab's layout enables the
// boxes by and that the input check and the solver-input build read, so that F9 reads the
// problem on screen whichever tabs were shown since it changed.
#include "core/Shared.h"

namespace conditions {

struct ConcentrationBoxes {
    bool v0 = false, vt = false, vtIrreg = false, noPoints = false, noGroups = false;
};

// kind(c): the variation kind of coefficient column c + 1, c = 0 .. noComp - 1; surfaceKind(t):
// the solid-phase kind of surface t = 1 .. noSurf.
template <class ComponentKind, class SurfaceKind>
ConcentrationBoxes concentrationBoxes(int noComp, ComponentKind kind, int noSurf, SurfaceKind surfaceKind,
                                      bool diagram)
{
    ConcentrationBoxes b;
    bool irregular = false, stepped = false;
    int volumeKind = 0; // of the last volume-addition component in coefficient-column order
    for (int c = 0; c < noComp; ++c) {
        const int k = kind(c);
        if (k == 1 || k == 8)
            irregular = true;
        if (k == 3 || k == 6 || k == 10)
            stepped = true;
        if (k == 4 || k == 5)
            volumeKind = k;
    }
    if (volumeKind != 0) {
        b.v0 = true;
        (volumeKind == 4 ? b.vtIrreg : b.vt) = true;
        (volumeKind == 4 ? irregular : stepped) = true;
    }
    for (int t = 1; t <= noSurf; ++t) {
        if (surfaceKind(t) == 21)
            stepped = true;
        if (surfaceKind(t) == 23)
            irregular = true;
    }
    b.noPoints = stepped && !irregular;
    b.noGroups = diagram;
    return b;
}

// The boxes of the problem in the shared kinds (VarOption) and the given diagram choice
// (the text of ComboDom).
inline ConcentrationBoxes concentrationBoxes(const QString& diagramChoice)
{
    return concentrationBoxes(
        NoComp, [](int c) { return int(VarOption(c)); }, NoSurf, [](int t) { return int(VarOption(14 + t)); },
        !diagramChoice.isEmpty() && diagramChoice != QLatin1String("No diagram"));
}

} // namespace conditions
