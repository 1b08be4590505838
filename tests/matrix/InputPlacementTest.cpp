// Where the input window's controls stand, against the window's placement tables (twips, at
// the screen's resolution), and whether every caption fits its control without touching another.
#include "matrix/InputData.h"
#include "CaptionCheck.h"
#include "MatrixFixture.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kTolerancePx = 2;
constexpr int kAny = -1; // a size the tables leave open

struct Placement {
    const char* name;     // object name, or "=caption" for an unnamed label
    const char* relative; // the tab control or the frame the place is given in
    int left, top, width, height;
    const char* caption; // nullptr: not checked
};

// The tables of the window: tabs 0-4 (tab 5 has its own tests).
std::vector<Placement> placements()
{
    std::vector<Placement> t = {
        // Tab 0: the matrix grids and the optimisation box.
        {"Chem_MX_Grid", "InputTab", 360, 1200, 3900, 4845, nullptr},
        {"Chem_PQR_Grid", "InputTab", 3960, 1200, kAny, kAny, nullptr},
        {"Optim_chk", "InputTab", 2550, 7680, 1380, 285, "&Optimisation"},
        {"Ionstr_Chk", "InputTab", kAny, kAny, kAny, kAny, "Use Ionic &Strength Calculations"},
        {"Temperature_chk", "InputTab", kAny, kAny, kAny, kAny, "Calculate at a Different Temperature (&25 C is default)"},
        {"TempDep_Chk", "InputTab", kAny, kAny, kAny, kAny, "Use Temper&ature Dependent Constants"},
        {"Donnan_Chk", "InputTab", kAny, kAny, kAny, kAny, "&Use Donnan Models for Surface Complexation"},
        {"AboutChMx", "InputTab", kAny, kAny, kAny, kAny, "User comments"},
        // Tab 1: the kind frames and the predominance options.
        {"Frame1", "InputTab", kAny, kAny, 6270, 3030, nullptr},
        {"CompVScroll", "Frame1", kAny, kAny, 285, kAny, nullptr},
        {"Frame3", "InputTab", kAny, kAny, 3360, 915, nullptr},
        {"Frame6", "InputTab", kAny, kAny, 2655, 3030, nullptr},
        {"=For component:", "Frame6", 120, 310, kAny, kAny, "For component:"},
        {"ComboDom", "Frame6", 1320, 240, 1215, 315, nullptr},
        {"InklSolids", "Frame6", 120, 600, kAny, kAny, "Inc&l. solids of component"},
        {"InklAllSolids", "Frame6", 120, 960, kAny, kAny, "Incl. all &solids"},
        {"DomPQR", "Frame6", 120, 1320, kAny, kAny, "Correct for form&ula units"},
        {"=Plot with negative sign on:", "Frame6", 120, 1660, kAny, kAny, "Plot with negative sign on:"},
        {"=X-axis", "Frame6", 1080, 1680, kAny, kAny, "X-axis"},
        {"=Y-axis", "Frame6", 1800, 1680, kAny, kAny, "Y-axis"},
        {"DomXtecken", "Frame6", 1080, 1920, kAny, kAny, "&+/-"},
        {"DomYtecken", "Frame6", 1800, 1920, kAny, kAny, "+/&-"},
        {"=E(H) (mV) instead of pe on:", "Frame6", 120, 2280, kAny, kAny, "E(H) (mV) instead of pe on:"},
        {"DomXEMF", "Frame6", 1080, 2400, kAny, kAny, ""},
        {"DomYEMF", "Frame6", 1800, 2400, kAny, kAny, ""},
        // Tab 2: the concentration grids and boxes.
        {"ConcMSFlex", "InputTab", 600, 1350, kAny, kAny, nullptr},
        {"ConcIrMSFlex", "InputTab", 600, 3045, kAny, kAny, nullptr},
        {"V0", "InputTab", 1620, 6525, 855, 300, nullptr},
        {"Vt", "InputTab", 1620, 6945, 855, 300, nullptr},
        {"VtIrreg", "InputTab", 3450, 6525, 795, 930, nullptr},
        {"NoPoints", "InputTab", 1620, 7695, 855, 300, nullptr},
        {"NoGroups", "InputTab", 4440, 7695, 795, 300, nullptr},
        {"CalcEq1", "InputTab", 7000, 7600, 2145, 375, "C&alculate"},
        // Tab 3: the surface grids and models.
        {"SolConMsflex", "InputTab", 600, 1350, kAny, 1000, nullptr},
        {"SolConIrMsflex", "InputTab", 600, 2340, kAny, 1485, nullptr},
        {"ElekMSFlex", "InputTab", 600, 4000, kAny, 1000, nullptr},
        {"Label8", "InputTab", 1755, 6705, kAny, kAny, "Optimise"},
        {"CapaInfo", "InputTab", 7350, 5880, 1845, 855,
         "Optimising C1 will change C2 to keep Ctot constant. 1/Ctot = 1/C1 + 1/C2"},
        {"SurfRef_rtf", "InputTab", 615, 6990, 6030, 1140, nullptr},
        {"CalcEq2", "InputTab", 7000, 7600, 2145, 375, "C&alculate"},
        // Tab 4.
        {"CalcEq3", "InputTab", 7000, 7600, 2145, 375, "C&alculate"},
    };
    // Tab 1: the component frames (four in view, the others at the same places) and their
    // option buttons with the kind codes as captions; the surface frames and theirs.
    static std::deque<std::string> names; // the table keeps pointers into it
    names.clear();
    auto keep = [](std::string s) {
        names.push_back(std::move(s));
        return names.back().c_str();
    };
    static std::deque<std::string> captions;
    captions.clear();
    auto text = [](std::string s) {
        captions.push_back(std::move(s));
        return captions.back().c_str();
    };
    for (int n = 0; n < 15; ++n) {
        const char* frame = keep("Frame2_" + std::to_string(n));
        t.push_back({frame, "InputTab", kAny, 1461 + 720 * (n % 4), 5730, 600, nullptr});
        for (int i = 0; i < 11; ++i)
            t.push_back({keep("Comp" + std::to_string(n + 1) + "_" + std::to_string(i)), frame, kAny, kAny, kAny,
                         kAny, text(std::to_string(i + 1))});
    }
    for (int s = 0; s < 5; ++s) {
        const char* frame = keep("SFrame1_" + std::to_string(s));
        t.push_back({frame, "InputTab", kAny, 4600, 2760, 600, nullptr});
        for (int i = 0; i < 4; ++i)
            t.push_back({keep("Surf" + std::to_string(s + 1) + "_" + std::to_string(i)), frame, kAny, kAny, kAny,
                         kAny, text(std::to_string(20 + i))});
    }
    // Tab 3: the model captions, one frame per surface with its six model buttons level with
    // them, and the optimisation choice under each frame.
    const char* const models[6] = {"CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
    const char* const arrays[6] = {"CCM", "ECCM", "DLM", "Stern", "TpLM", "TPM"};
    for (int m = 0; m < 6; ++m)
        t.push_back({keep("Label2_" + std::to_string(m + 1)), "InputTab", 1755, 5130 + 240 * m, 600, 255, models[m]});
    const int frameLefts[5] = {2430, 3240, 4035, 4830, 5640};
    const int comboLefts[5] = {2445, 3240, 4035, 4830, 5640};
    const int comboTops[5] = {6645, 6630, 6630, 6630, 6630};
    for (int s = 0; s < 5; ++s) {
        const char* frame = keep("YtModFrame_" + std::to_string(s));
        t.push_back({frame, "InputTab", frameLefts[s], 5010, 700, 1605, nullptr});
        for (int m = 0; m < 6; ++m)
            t.push_back({keep(std::string(arrays[m]) + "_" + std::to_string(s)), frame, kAny, 5130 + 240 * m - 5010,
                         195, 255, ""});
        t.push_back(
            {keep("Opt_surf_combo_" + std::to_string(s)), "InputTab", comboLefts[s], comboTops[s], 700, 315, nullptr});
    }
    return t;
}

QString captionOf(const QWidget* w)
{
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return caption_check::captionOf(w);
}

// Whether a value in pixels stands where the tables say (within the tolerance).
testing::AssertionResult near(const char* what, int actualPx, int twips, bool horizontal)
{
    if (twips == kAny)
        return testing::AssertionSuccess();
    const int expected = horizontal ? platform::twipsToPixelsX(twips) : platform::twipsToPixelsY(twips);
    if (std::abs(actualPx - expected) <= kTolerancePx)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << what << " is " << actualPx << " px, the table says " << twips
                                       << " twips (" << expected << " px)";
}

} // namespace

class InputPlacement : public MatrixFixture {
protected:
    QWidget* find(const char* name) const
    {
        if (name[0] == '=') {
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == QString::fromUtf8(name + 1))
                    return l;
            return nullptr;
        }
        if (QString::fromLatin1(name) == QLatin1String("InputTab"))
            return w->InputTab;
        return w->findChild<QWidget*>(QString::fromLatin1(name));
    }
};

// One table of the window's controls: name -> place, size and caption.
TEST_F(InputPlacement, EveryListedControlStandsWhereTheTablesPlaceIt)
{
    // The tab control itself, at its place in the window.
    EXPECT_TRUE(near("InputTab left", w->InputTab->x(), 120, true));
    EXPECT_TRUE(near("InputTab top", w->InputTab->y(), 120, false));
    int checked = 0;
    for (const Placement& p : placements()) {
        SCOPED_TRACE(p.name);
        const QWidget* c = find(p.name);
        const QWidget* base = find(p.relative);
        ASSERT_TRUE(c) << "no control " << p.name;
        ASSERT_TRUE(base) << "no control " << p.relative;
        ASSERT_TRUE(base->isAncestorOf(c)) << p.name << " is not inside " << p.relative;
        const QPoint at = c->mapTo(base, QPoint(0, 0));
        EXPECT_TRUE(near("left", at.x(), p.left, true));
        EXPECT_TRUE(near("top", at.y(), p.top, false));
        EXPECT_TRUE(near("width", c->width(), p.width, true));
        EXPECT_TRUE(near("height", c->height(), p.height, false));
        if (p.caption)
            EXPECT_EQ(captionOf(c).toStdString(), std::string(p.caption));
        ++checked;
    }
    EXPECT_GE(checked, 190);
}

// The six tab captions sit in two rows of three, each whole in its tab, and every page
// starts below the strip.
TEST_F(InputPlacement, TheSixTabCaptionsFitTwoRowsOfThree)
{
    platform::TabControl* tabs = w->InputTab;
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->rowCount(), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(tabs->captionFits(i)) << tabs->tabText(i).toStdString();
        EXPECT_EQ(tabs->tabRect(i).top(), tabs->tabRect(0).height() * (i / 3)) << i;
    }
    // Every control of a page lies on the page, below the strip.
    for (int i = 0; i < 6; ++i)
        for (QWidget* c : tabs->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden() || c->inherits("QGroupBox"))
                EXPECT_GE(c->y(), 0) << c->objectName().toStdString() << " on tab " << i;
}

// No caption is cut, and none runs into another control on its page or frame.
TEST_F(InputPlacement, NoCaptionIsCutOrTouchesAnotherControl)
{
    for (int tab = 0; tab < 5; ++tab)
        for (const std::string& fault : caption_check::captionFaults(w->InputTab->widget(tab)))
            ADD_FAILURE() << fault << " on tab " << tab;
}

// Renders every tab for a look by eye: TERVIX_INPUT_PNG=<folder> saves input-tab<N>.png there.
TEST_F(InputPlacement, RenderEveryTabForInspection)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("TERVIX_INPUT_PNG"));
    if (folder.isEmpty())
        GTEST_SKIP() << "set TERVIX_INPUT_PNG to a folder to save the pictures";
    makeSurfaceRows({5});
    w->Ionstr_Chk->setChecked(true);
    for (int tab = 0; tab < 6; ++tab) {
        w->InputTab->setTabEnabled(tab, true);
        w->selectTab(tab);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/input-tab%1.png").arg(tab)));
    }
}

// "No diagram" stands whole in the predominance list's field, clear of its drop-down button.
TEST_F(InputPlacement, NoDiagramFitsTheComponentList)
{
    const QLineEdit* field = w->ComboDom->lineEdit();
    ASSERT_TRUE(field);
    EXPECT_EQ(w->ComboDom->currentText(), QStringLiteral("No diagram"));
    const QMargins margins = field->textMargins();
    // A line edit keeps 2 px free each side of its text.
    EXPECT_LE(field->fontMetrics().horizontalAdvance(QStringLiteral("No diagram")) + margins.left() + margins.right() + 4,
              field->width());
}
