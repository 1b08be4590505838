// The species names on the calculators' diagrams stand clear of the axes: no name's drawn
// rectangle reaches over an edge of the plot area or onto the ticks along it, so that nothing
// of a name ("OH-" with its minus sign) hides under an axis line, whatever X and lg C its
// point has (the names at pH 14 and those on the bottom edge included).
#include "TutorFixture.h"

#include <qcustomplot.h>

#include <functional>

namespace {

// Where a name may stand: the plot area less, on each side, the ticks drawn inward from the
// axis along it.
QRectF clearArea(QCustomPlot* plot)
{
    QCPAxisRect* area = plot->axisRect();
    QRectF r = QRectF(area->rect()).adjusted(0, 0, -1, -1);
    const auto inward = [&](QCPAxis::AxisType side) {
        double in = 0;
        for (QCPAxis* a : area->axes(side))
            if (a->visible())
                in = std::max<double>(in, std::max(a->tickLengthIn(), a->subTickLengthIn()) + a->basePen().widthF());
        return in;
    };
    return r.adjusted(inward(QCPAxis::atLeft), inward(QCPAxis::atTop), -inward(QCPAxis::atRight),
                      -inward(QCPAxis::atBottom));
}

void expectNamesClearOfTheAxes(platform::Chart* chart)
{
    chart->grab(); // drawn as shown
    QCustomPlot* plot = chart->plot();
    const QRectF clear = clearArea(plot);
    int names = 0;
    for (int i = 0; i < plot->itemCount(); ++i) {
        auto* text = qobject_cast<QCPItemText*>(plot->item(i));
        if (!text || !text->visible())
            continue;
        ++names;
        const QRectF drawn(text->topLeft->pixelPosition(), text->bottomRight->pixelPosition());
        EXPECT_TRUE(clear.contains(drawn))
            << '"' << text->text().toStdString() << "\" drawn at " << drawn.left() << ".." << drawn.right() << " x "
            << drawn.top() << ".." << drawn.bottom() << ", clear of the axes inside " << clear.left() << ".."
            << clear.right() << " x " << clear.top() << ".." << clear.bottom();
    }
    EXPECT_GE(names, 2); // H+ and OH- at least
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
