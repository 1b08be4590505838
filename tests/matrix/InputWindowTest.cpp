// The input window's shell and the layout of the six matrix grids.
#include "MatrixFixture.h"
#include "platform/Twips.h"

#include "core/MenuService.h"
#include "matrix/MatrixLayout.h"
#include "platform/RichTextBox.h"

#include <algorithm>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QRadioButton>
#include <QTemporaryDir>

using platform::twipsToPixelsX;
using platform::twipsToPixelsY;

namespace {
const QColor kLightOrange(255, 224, 192);
}

TEST_F(MatrixFixture, LoadShowsSixTabsWithOnlyTheFirstTwoEnabled)
{
    const QStringList captions = {"Chemical &Matrix", " Variation for Each Compo&nent", "Input data: Each com&ponent",
                                  "&Input data: Surfaces", "Ionic Media, Donnan and &Temperature",
                                  "&Optimisation: Input data"};
    ASSERT_EQ(w->InputTab->count(), 6);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(w->InputTab->tabText(t), captions[t]);
        EXPECT_EQ(w->InputTab->isTabEnabled(t), t < 2) << "tab " << t;
    }
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Input for Tervix Calculation"));
}

// A tab that cannot be chosen looks it: its caption is drawn in the disabled text colour, the
// others in the ordinary one (the darkest pixel of each caption tells which).
TEST_F(MatrixFixture, TabsThatCannotBeChosenAreDrawnGreyed)
{
    const QImage strip = w->InputTab->grab().toImage();
    const int normal = qGray(w->InputTab->palette().color(QPalette::Active, QPalette::WindowText).rgb());
    const int greyed = qGray(w->InputTab->palette().color(QPalette::Disabled, QPalette::WindowText).rgb());
    ASSERT_GT(greyed - normal, 60) << "the style's disabled text is not lighter";
    for (int t = 0; t < 6; ++t) {
        const QRect caption = w->InputTab->tabRect(t).adjusted(4, 4, -4, -3);
        int darkest = 255;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x = caption.left(); x <= caption.right(); ++x)
                darkest = std::min(darkest, qGray(strip.pixel(x, y)));
        if (w->InputTab->isTabEnabled(t))
            EXPECT_LE(darkest, normal + 20) << "tab " << t << " should look enabled";
        else
            EXPECT_GE(darkest, greyed - 20) << "tab " << t << " should look disabled";
    }
}

TEST_F(MatrixFixture, NewMatrixHasThreeComponentsDefaultPropertiesAndNumberedRows)
{
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->rows(), 302) << g->objectName().toStdString();
    auto* mx = w->Chem_MX_Grid;
    EXPECT_EQ(mx->textMatrix(2, 0), QStringLiteral("1 "));
    EXPECT_EQ(mx->textMatrix(301, 0), QStringLiteral("300 "));
    for (int r = 2; r <= 4; ++r) {
        EXPECT_EQ(mx->textMatrix(r, 3), QStringLiteral("C"));
        EXPECT_EQ(mx->textMatrix(r, 2), QStringLiteral("0"));
    }
    EXPECT_EQ(mx->textMatrix(5, 3), QString());
    for (int r = 2; r <= 301; ++r) {
        ASSERT_EQ(w->Chem_Properties_Grid->textMatrix(r, 0), QStringLiteral("Soluble"));
        ASSERT_EQ(w->Chem_Properties_Grid->textMatrix(r, 1), QStringLiteral("Use"));
    }
    EXPECT_EQ(mx->textMatrix(1, 1), QStringLiteral("Species"));
    EXPECT_EQ(mx->textMatrix(1, 2), QStringLiteral("log B"));
    EXPECT_EQ(mx->textMatrix(1, 3), QStringLiteral("C*"));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(mx->textMatrix(0, c), QStringLiteral("Data File: "));
        EXPECT_TRUE(mx->cellFontBold(0, c));
    }
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(1, 0), QStringLiteral("Phase"));
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(1, 1), QStringLiteral("Usage"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(1, 0), QStringLiteral("dH (kJ)"));
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(1, 1), QStringLiteral("T1"));

    // Widths in twips, and the coefficient grid with one column per component.
    const int mxWidths[4] = {400, 2000, 900, 300};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(mx->colWidth(c), mxWidths[c]);
    ASSERT_EQ(w->Chem_PQR_Grid->cols(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(w->Chem_PQR_Grid->colWidth(c), 400);
        EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(0, c), QStringLiteral("'pqr' Matrix"));
    }
    EXPECT_EQ(w->Chem_Properties_Grid->colWidth(0), 900);
    EXPECT_EQ(w->Chem_Properties_Grid->colWidth(1), 1500);

    // Heading cells are light orange.
    for (platform::FlexGrid* g : grids())
        EXPECT_EQ(g->cellBackColor(1, 0), kLightOrange) << g->objectName().toStdString();
    EXPECT_EQ(mx->cellBackColor(10, 0), kLightOrange);
    EXPECT_NE(mx->cellBackColor(10, 1), kLightOrange);

    // Optional grids hidden, the property grid moved left by three missing columns.
    EXPECT_TRUE(w->Chem_Q1Q2_Grid->isHidden());
    EXPECT_TRUE(w->Chem_Ion_Grid->isHidden());
    EXPECT_TRUE(w->Chem_DHT_Grid->isHidden());
    EXPECT_EQ(w->leftTwips(w->Chem_Properties_Grid), 5200);
    EXPECT_EQ(w->width(), twipsToPixelsX(9800));
    EXPECT_EQ(NoSurf, 0);
    EXPECT_FALSE(w->InputTab->isTabEnabled(3));

    // A new matrix leaves the name editor over the first component's name cell.
    w->Design_Chem_Mx();
    ASSERT_TRUE(Input_Data::isOpen(w->GridText1));
    EXPECT_EQ(mx->row(), 2);
    EXPECT_EQ(mx->col(), 1);
    const QRect cell = mx->cellRect(2, 1);
    EXPECT_EQ(w->GridText1->x(), mx->x() + cell.x() + twipsToPixelsX(40));
    EXPECT_EQ(w->GridText1->y(), mx->y() + cell.y() + twipsToPixelsY(60));
    // Its width is the cell's less 50 twips, but no wider than the grid line at the cell's right.
    EXPECT_EQ(w->GridText1->width(), std::min(cell.width() - twipsToPixelsX(50), cell.width() - 1 - twipsToPixelsX(40)));
}

TEST_F(MatrixFixture, OptionalGridsArePlacedRightOfTheCoefficients)
{
    struct Case {
        int pqrCols;
        bool q1q2, ion, dht;
        int q1q2Left, ionLeft, dhtLeft, propertiesLeft;
    };
    // The ion grid is 1110 twips wide (one "z" column), the enthalpy grid 1530; each next grid
    // starts 310 twips before the right edge of the one to its left. A single coefficient column
    // is widened to hold its heading whole, and the grid to its right starts where it ends
    // (kFollows), 40 twips past it as after six columns of 400.
    constexpr int kFollows = -2;
    const Case cases[] = {
        {3, false, false, false, -1, -1, -1, 5200},
        {1, false, false, false, -1, -1, -1, kFollows},
        {6, false, false, false, -1, -1, -1, 6400},
        {15, false, false, false, -1, -1, -1, 6400},
        {6, true, false, false, 6400, -1, -1, 7620},
        {3, false, true, false, -1, 5200, -1, 6000},
        {6, true, true, false, 6400, 7620, -1, 8420},
        {6, false, false, true, -1, -1, 6400, 7630},
        {15, true, false, true, 6400, -1, 7620, 8830},
        {6, false, true, true, -1, 6400, 7200, 8420},
        {6, true, true, true, 6400, 7620, 8420, 9640},
        {4, true, true, true, 5600, 6820, 7620, 8840},
    };
    for (const Case& c : cases) {
        NoComp = int16_t(c.pqrCols);
        NoPQRCols = int16_t(c.pqrCols);
        w->PQR_Kolumner();
        ShowQ1Q2 = c.q1q2 ? TrueFlag : FalseFlag;
        ShowIon = c.ion ? TrueFlag : FalseFlag;
        ShowDHT = c.dht ? TrueFlag : FalseFlag;
        w->Visible_Grids();
        const std::string what = "P=" + std::to_string(c.pqrCols) + " q=" + std::to_string(c.q1q2)
                               + " ion=" + std::to_string(c.ion) + " dht=" + std::to_string(c.dht);
        EXPECT_EQ(w->Chem_Q1Q2_Grid->isHidden(), !c.q1q2) << what;
        EXPECT_EQ(w->Chem_Ion_Grid->isHidden(), !c.ion) << what;
        EXPECT_EQ(w->Chem_DHT_Grid->isHidden(), !c.dht) << what;
        if (c.q1q2)
            EXPECT_EQ(w->leftTwips(w->Chem_Q1Q2_Grid), c.q1q2Left) << what;
        if (c.ion)
            EXPECT_EQ(w->leftTwips(w->Chem_Ion_Grid), c.ionLeft) << what;
        if (c.dht)
            EXPECT_EQ(w->leftTwips(w->Chem_DHT_Grid), c.dhtLeft) << what;
        if (c.propertiesLeft == kFollows) {
            EXPECT_GT(w->Chem_PQR_Grid->colWidth(0), 400) << what;
            EXPECT_EQ(w->leftTwips(w->Chem_Properties_Grid), 3960 + w->Chem_PQR_Grid->colWidth(0) + 40) << what;
        } else {
            EXPECT_EQ(w->leftTwips(w->Chem_Properties_Grid), c.propertiesLeft) << what;
        }
        // The window is as wide as its minimum: 9800, or 3400 beyond the property grid's left edge.
        const int minWidth = c.propertiesLeft <= 6400 ? 9800 : c.propertiesLeft + 3400;
        EXPECT_EQ(w->width(), twipsToPixelsX(minWidth)) << what;
        EXPECT_EQ(w->heightTwips(w->Chem_PQR_Grid), c.pqrCols <= 6 ? 4845 : 5090) << what;
    }
}

TEST_F(MatrixFixture, ResizeKeepsTheMinimumSizeAndStretchesTheTabControl)
{
    w->setWindowSizeTwips(9000, 8000);
    EXPECT_EQ(w->width(), twipsToPixelsX(9800));
    EXPECT_EQ(w->height(), twipsToPixelsY(9030));
    EXPECT_EQ(w->widthTwips(w->InputTab), 9650);
    EXPECT_EQ(w->heightTwips(w->InputTab), 8265);

    w->setWindowSizeTwips(12000, 10000);
    EXPECT_NEAR(w->widthTwips(w->InputTab), 12000 - 150, 15);
    // A twip size goes through whole pixels: 15 twips of tolerance.
    EXPECT_NEAR(w->heightTwips(w->InputTab), 10000 - 765, 15);
    EXPECT_NEAR(w->widthTwips(w->OptDataMSFlex), 12000 - 5210, 15);
    EXPECT_NEAR(w->heightTwips(w->MSFlexConcShow), 10000 - 4440, 15);
    EXPECT_NEAR(w->heightTwips(w->OptDataMSFlex), 10000 - 4680, 15);

    // With the property grid further right the minimum width grows with it.
    NoPQRCols = 6;
    ShowDHT = TrueFlag;
    w->Visible_Grids(); // property grid at 7630
    w->setWindowSizeTwips(9000, 9500);
    EXPECT_EQ(w->width(), twipsToPixelsX(7630 + 3400));
}

TEST_F(MatrixFixture, IonGridColumnsFollowTheActivityModel)
{
    struct Case {
        int model;
        QStringList headings;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {6, {"z", "Ba", "e"}, {400, 400, 395}},
        {2, {"z", "a"}, {400, 400}},
        {0, {"z"}, {800}},
        {5, {"z"}, {800}},
    };
    for (const Case& c : cases) {
        w->IonModOption[c.model]->setChecked(true);
        w->Design_Chem_Mx();
        ASSERT_EQ(w->Chem_Ion_Grid->cols(), int(c.widths.size())) << c.model;
        for (int col = 0; col < w->Chem_Ion_Grid->cols(); ++col) {
            EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(0, col), QStringLiteral("Ion Str."));
            EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(1, col), c.headings[col]);
            EXPECT_EQ(w->Chem_Ion_Grid->colWidth(col), c.widths[col]);
        }
    }
}

TEST_F(MatrixFixture, NewMatrixEmptiesEveryGridButTheSortsRebuildKeepsIonParameters)
{
    w->Chem_Ion_Grid->setTextMatrix(7, 0, QStringLiteral("2"));
    w->Chem_PQR_Grid->setTextMatrix(7, 0, QStringLiteral("1"));
    w->Chem_MX_Grid->setTextMatrix(7, 1, QStringLiteral("CuOH+"));
    w->Chem_DHT_Grid->setTextMatrix(7, 0, QStringLiteral("-20"));
    w->Chem_Properties_Grid->setTextMatrix(7, 0, QStringLiteral("Gas"));
    w->Design_Chem_Mx();
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(7, 0), QString());
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(7, 0), QString());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(7, 1), QString());
    EXPECT_EQ(w->Chem_DHT_Grid->textMatrix(7, 0), QString());
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(7, 0), QStringLiteral("Soluble"));
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(1, 0), QStringLiteral("z"));

    // The sort copies the other grids' rows out and back around its rebuild; the ion
    // parameters of a model not shown stay in their cells.
    w->Chem_Ion_Grid->setTextMatrix(7, 0, QStringLiteral("2"));
    MxRebuild = TrueFlag;
    w->Design_Chem_Mx();
    MxRebuild = FalseFlag;
    EXPECT_EQ(w->Chem_Ion_Grid->textMatrix(7, 0), QStringLiteral("2"));
}

TEST_F(MatrixFixture, NewProblemResetsTheMatrixAndItsOptions)
{
    w->Ionstr_Chk->setChecked(true);
    w->TempDep_Chk->setChecked(true);
    w->Optim_chk->setChecked(true);
    makeSurfaceRows({6});
    w->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral(">FeOH"));
    w->selectTab(1);
    w->Default_Input_Data();
    EXPECT_EQ(NoComp, 3);
    EXPECT_EQ(NoSurf, 0);
    EXPECT_EQ(GridUpdating, 0);
    EXPECT_EQ(ShowIon, 0);
    EXPECT_EQ(ShowDHT, 0);
    EXPECT_EQ(ShowQ1Q2, 0);
    for (QCheckBox* box : {w->Ionstr_Chk, w->Donnan_Chk, w->Temperature_chk, w->TempDep_Chk, w->Optim_chk})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(w->currentTab(), 0);
    for (int t = 2; t <= 5; ++t)
        EXPECT_FALSE(w->InputTab->isTabEnabled(t)) << t;
    EXPECT_TRUE(w->Chem_Q1Q2_Grid->isHidden());
    EXPECT_TRUE(w->Chem_Ion_Grid->isHidden());
    EXPECT_TRUE(w->Chem_DHT_Grid->isHidden());
    EXPECT_EQ(w->Chem_MX_Grid->textMatrix(6, 1), QString());
    EXPECT_EQ(w->Chem_Properties_Grid->textMatrix(6, 0), QStringLiteral("Soluble"));
    for (int r = 2; r <= 4; ++r)
        for (int c = 0; c <= 2; ++c)
            EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(r, c), r - 2 == c ? QStringLiteral("1") : QStringLiteral("0"));
}

TEST_F(MatrixFixture, SurfacesGiveThreePlaneColumnsEachColouredByModel)
{
    // No surface row yet: three columns headed for surface 1, no surface counted.
    ShowQ1Q2 = TrueFlag;
    w->Visible_Grids();
    EXPECT_EQ(NoSurf, 0);
    ASSERT_EQ(w->Chem_Q1Q2_Grid->cols(), 3);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(0, 0), QStringLiteral("Surface 1"));
    EXPECT_FALSE(w->InputTab->isTabEnabled(3));

    makeSurfaceRows({5, 9});
    EXPECT_EQ(NoSurf, 2);
    ASSERT_EQ(w->Chem_Q1Q2_Grid->cols(), 6);
    EXPECT_EQ(w->heightTwips(w->Chem_Q1Q2_Grid), 5090);
    const QStringList planes = {"Q0", "Q1", "Q2"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(0, c), c < 3 ? QStringLiteral("Surface 1") : QStringLiteral("Surface 2"));
        EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(1, c), planes[c % 3]);
        EXPECT_EQ(w->Chem_Q1Q2_Grid->colWidth(c), 400);
    }
    // Constant capacitance on both: only Q0 in use.
    for (int r : {2, 150, 301}) {
        EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 0), Input_Data::windowColour());
        EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 1), Input_Data::notUsedColour());
        EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(r, 2), Input_Data::notUsedColour());
    }
    // Three plane model on the second surface: all three in use there.
    w->TPM_Click(1);
    for (int c = 3; c < 6; ++c)
        EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(100, c), Input_Data::windowColour());
    // Stern on the first: Q0 and Q2.
    w->Stern_Click(0);
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(100, 1), Input_Data::notUsedColour());
    EXPECT_EQ(w->Chem_Q1Q2_Grid->cellBackColor(100, 2), Input_Data::windowColour());
}

TEST_F(MatrixFixture, TabFourFollowsTheIonicStrengthDonnanAndTemperatureBoxes)
{
    EXPECT_FALSE(w->InputTab->isTabEnabled(4));
    w->Temperature_chk->setEnabled(true);
    w->Temperature_chk->setChecked(true);
    EXPECT_FALSE(w->InputTab->isTabEnabled(4)); // the target temperature alone does not count
    w->TempDep_Chk->setChecked(true);
    EXPECT_TRUE(w->InputTab->isTabEnabled(4));
    EXPECT_FALSE(w->Chem_DHT_Grid->isHidden());
    w->TempDep_Chk->setChecked(false);
    EXPECT_FALSE(w->InputTab->isTabEnabled(4));
    w->Ionstr_Chk->setChecked(true);
    EXPECT_TRUE(w->InputTab->isTabEnabled(4));
    EXPECT_FALSE(w->Chem_Ion_Grid->isHidden());
}

TEST_F(MatrixFixture, ShowingTabOneEnablesTabTwoAndTabThreeOnlyWithSurfaces)
{
    w->selectTab(1);
    EXPECT_TRUE(w->InputTab->isTabEnabled(2));
    EXPECT_FALSE(w->InputTab->isTabEnabled(3));
    w->selectTab(0);
    makeSurfaceRows({6});
    w->selectTab(1);
    EXPECT_TRUE(w->InputTab->isTabEnabled(3));
}

TEST_F(MatrixFixture, FramesOfTheOtherTabsAreOffOnTheMatrixTab)
{
    EXPECT_FALSE(w->Frame1->isEnabled());
    EXPECT_TRUE(w->DonnanFrame->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(w->SFrame1[0]->isEnabled());
    EXPECT_FALSE(w->Frame2[14]->isEnabled());
    EXPECT_EQ(w->V0->focusPolicy() & Qt::TabFocus, 0);
    w->selectTab(1);
    w->selectTab(2);
    // (tab 4 itself is disabled, so its frame is asked whether it is switched on)
    EXPECT_TRUE(w->Frame1->isEnabled());
    EXPECT_FALSE(w->DonnanFrame->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_NE(w->V0->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_NE(w->NoGroups->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(MatrixFixture, WhileGridUpdatingATabChangeDoesNothing)
{
    w->Chem_PQR_Grid->moveTo(6, 0);
    w->GridText2->setText(QStringLiteral("4"));
    GridUpdating = TrueFlag;
    w->selectTab(1);
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(6, 0), QString());
    EXPECT_FALSE(w->InputTab->isTabEnabled(2));
    EXPECT_FALSE(w->Frame1->isEnabled());
    GridUpdating = FalseFlag;
}

// A longer name is marked as cut.
TEST_F(MatrixFixture, ComponentHeadingsAreTheFirstThreeLettersOfTheComponentNames)
{
    // Identity rows for the three default components.
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            w->Chem_PQR_Grid->setTextMatrix(2 + k, c, c == k ? QStringLiteral("1") : QStringLiteral("0"));
    w->Chem_MX_Grid->setTextMatrix(2, 1, QStringLiteral("H+"));
    w->Chem_MX_Grid->setTextMatrix(3, 1, QStringLiteral("Cu2+"));
    w->Chem_MX_Grid->setTextMatrix(4, 1, QString());
    w->GridText1->hide();
    w->Insert_Comp_Name();
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 0), QStringLiteral("H+"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 1), QStringLiteral("Cu2\u2026"));
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 2), QString());

    // A component without a non-zero coefficient gets no heading; its column stays empty.
    for (int c = 0; c < 3; ++c)
        w->Chem_PQR_Grid->setTextMatrix(3, c, QStringLiteral("0"));
    w->Insert_Comp_Name();
    EXPECT_EQ(w->Chem_PQR_Grid->textMatrix(1, 1), QString());
}

TEST_F(MatrixFixture, DescriptionFilesAreShownFromTheProgramFolder)
{
    EXPECT_TRUE(w->Descriptions->toPlainText().contains(QStringLiteral("chemical matrix")));
    EXPECT_TRUE(w->SurfRef_rtf->toPlainText().contains(QStringLiteral("Stern")));

    // Without the files the boxes stay empty and the window still loads.
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTemporaryDir empty;
    AppFolder = empty.path();
    Input_Data& again = win<Input_Data>();
    EXPECT_TRUE(again.Descriptions->toPlainText().isEmpty());
    EXPECT_TRUE(again.SurfRef_rtf->toPlainText().isEmpty());
    w = &again;
}

namespace {
// Menus without a main window: every item's state by name, all enabled at first.
class RecordedMenus : public MenuService {
public:
    void setItemEnabled(const QString& name, bool enabled) override { disabled[name] = !enabled; }
    bool itemEnabled(const QString& name) const override { return !disabled.value(name, false); }
    void popup(const QString&, const QPoint&) override {}
    void run(const QString&) override {}
    QHash<QString, bool> disabled;
};
} // namespace

TEST_F(MatrixFixture, UnloadDisablesTheMatrixMenuItemsWithoutAMainWindow)
{
    RecordedMenus menus;
    setMenuService(&menus);
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMenuService(nullptr);
    EXPECT_FALSE(isLoaded<Input_Data>());
    const QStringList matrixItems{"Main_Win_ChemMx", "PrintChemMx",  "PrintInput", "CloseChemMx",
                                  "Main_Save_Calcul_cti", "Main_SaveAs_Calculation_cti", "Calc_Eq"};
    for (const QString& item : matrixItems)
        EXPECT_FALSE(menus.itemEnabled(item)) << item.toStdString();
    // Only those (and the results window's own, which was not loaded) are touched.
    for (auto it = menus.disabled.cbegin(); it != menus.disabled.cend(); ++it)
        EXPECT_TRUE(matrixItems.contains(it.key())) << it.key().toStdString();
    EXPECT_TRUE(menus.itemEnabled(QStringLiteral("MainFile")));

    // And without any menus at all, unloading still works.
    w = &win<Input_Data>();
    unload<Input_Data>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isLoaded<Input_Data>());
    w = &win<Input_Data>();
}

// Renders the window once for a look by eye: TERVIX_MATRIX_PNG=<file> saves it there.
TEST_F(MatrixFixture, RenderForInspection)
{
    const QByteArray path = qgetenv("TERVIX_MATRIX_PNG");
    if (path.isEmpty())
        GTEST_SKIP() << "set TERVIX_MATRIX_PNG to save a picture";
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 3; ++c)
            w->Chem_PQR_Grid->setTextMatrix(2 + k, c, c == k ? QStringLiteral("1") : QStringLiteral("0"));
    const char* names[] = {"H+", "Cu2+", "Cl-", "OH-", "CuOH+", "CuCl+"};
    for (int r = 0; r < 6; ++r)
        w->Chem_MX_Grid->setTextMatrix(2 + r, 1, QString::fromLatin1(names[r]));
    w->Chem_MX_Grid->setTextMatrix(5, 2, QStringLiteral("-13.78"));
    w->Ionstr_Chk->setChecked(true);
    w->TempDep_Chk->setChecked(true);
    makeSurfaceRows({8});
    w->selectTab(0);
    w->Chem_MX_Grid->moveTo(6, 1);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QString::fromLocal8Bit(path)));
    // The description boxes of tabs 1 and 3 beside it.
    for (int tab : {1, 3}) {
        w->InputTab->setTabEnabled(tab, true);
        w->selectTab(tab);
        QApplication::processEvents();
        QString other = QString::fromLocal8Bit(path);
        other.insert(other.lastIndexOf(QLatin1Char('.')), QStringLiteral("-tab%1").arg(tab));
        EXPECT_TRUE(w->grab().save(other));
    }
}
