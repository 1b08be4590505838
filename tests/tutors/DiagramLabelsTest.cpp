// The species names on the calculators' diagrams stand clear of the axes: no name paints a
// pixel outside the plot or in a box that holds a pixel of an axis or its ticks, and each is
// painted whole, so that nothing of a name ("OH-" with its minus sign) hides under an axis line,
// whatever X and lg C its point has (the names at pH 14 and those on the bottom edge included).
#include "DrawnLabels.h"
#include "TutorFixture.h"

#include <qcustomplot.h>

#include <functional>

namespace {

void expectNamesClearOfTheAxes(platform::Chart* chart)
{
    const QImage axes = axisPixels(*chart);
    const std::vector<PaintedLabel> names = paintedLabels(*chart);
    for (const PaintedLabel& name : names) {
        const std::optional<std::string> wrong = misplaced(name, axes, chart->plot()->axisRect()->rect());
        EXPECT_FALSE(wrong) << *wrong;
    }
    EXPECT_GE(names.size(), 2u); // H+ and OH- at least
}

} // namespace

TEST_F(TutorTest, DiagramNamesStandClearOfTheAxes)
{
    struct Case {
        const char* name;
        std::function<platform::Chart*()> run;
    };
    const Case cases[] = {
        {"acid/base as opened", [this] { return acidBase().pHChart; }},
        {"acid/base, two acids of three pKa",
         [this] {
             AcidBaseTutor& w = acidBase();
             w.NoAcid[2]->click();
             w.NopKa[2]->click();
             w.NopKa[5]->click();
             w.InclInitConc->click();
             w.Calculate->click();
             return w.pHChart;
         }},
        {"gas, two acids",
         [this] {
             AcidBaseGasTutor& w = gas();
             w.NoAcid[1]->click();
             w.Calculate->click();
             return w.pHChart;
         }},
        {"buffer, two acids",
         [this] {
             BuffTutor& b = buffer();
             b.NoAcid[1]->click();
             b.NopKa[2]->click();
             type(b.B0[0], QStringLiteral("10"));
             type(b.C0[0], QStringLiteral("5"));
             b.Calculate->click();
             return b.pHChart;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNamesClearOfTheAxes(c.run());
    }
}
