// The six surface models: capacitance cells of the surface grid, plane-charge columns of
// the matrix, the note on fitting C1 and the model pictures.
#include "SurfaceFixture.h"
#include "conditions/SurfaceModelPicture.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

using platform::FlexGrid;

namespace {
// The values index both kNames and the array of button groups in choose(), so all three must keep
// the same order.
enum { CCM, ECCM, DLM, Stern, TLM, TPM };
// Also the base names of the picture files: the label tests append ".jpg" to them.
const char* const kNames[6] = {"CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
}

// Models are chosen through the radio buttons, so the handlers run as they do for a user, and the
// outcome is read from the cell colours: infoColour for a required cell, notUsedColour for a grey
// one.
class SurfaceModelsTest : public SurfaceFixture {
protected:
    void choose(int t, int model)
    {
        // t counts surfaces from 0. Checking a button that is already checked emits no toggled
        // signal, so choosing the current model again would exercise nothing.
        std::array<QRadioButton*, 5>* arrays[6] = {&w->CCM, &w->ECCM, &w->DLM, &w->Stern, &w->TpLM, &w->TPM};
        (*arrays[model])[t]->setChecked(true);
    }
    // The colour of a whole plane column: 'w' window, 'g' grey, '?' mixed.
    char planeColumn(int col) const
    {
        // Row 2 gives the reference colour and each row down to 301 must match it, so a single
        // cell missed by the painting turns the answer into '?'.
        const QColor first = w->Chem_Q1Q2_Grid->cellBackColor(2, col);
        for (int r = 2; r <= 301; ++r)
            if (w->Chem_Q1Q2_Grid->cellBackColor(r, col) != first)
                return '?';
        // A column of one colour that is neither of the two expected ones is reported as '?' too.
        return first == Input_Data::windowColour() ? 'w' : first == Input_Data::notUsedColour() ? 'g' : '?';
    }
};

// Surface t, counted from 1, owns the three plane columns from 3(t - 1): surface 2 has 3, 4 and 5.
// Its capacitances are in column 2 of the electrical grid.
TEST_F(SurfaceModelsTest, EachModelMarksItsCapacitancesAndPlanes)
{
    struct Case {
        int model;
        bool c1, c2;
        const char* planes; // Q0 Q1 Q2
    };
    // Each model differs from the one before it, so every choice really toggles a button. Stern is
    // the one that skips the middle plane: it uses Q0 and Q2 and gives "wgw".
    const Case cases[] = {
        {ECCM, true, true, "wwg"}, {CCM, true, false, "wgg"},  {DLM, false, false, "wgg"},
        {Stern, true, false, "wgw"}, {TLM, true, true, "wwg"}, {TPM, true, true, "www"},
    };
    makeSurfaces({20, 20});
    // Component rows are painted too.
    w->Chem_Q1Q2_Grid->setCellBackColor(2, 4, Input_Data::notUsedColour());
    for (const Case& k : cases) {
        choose(1, k.model);
        EXPECT_EQ(required(w->ElekMSFlex, 0, 2), k.c1) << kNames[k.model];
        EXPECT_EQ(grey(w->ElekMSFlex, 0, 2), !k.c1) << kNames[k.model];
        EXPECT_EQ(required(w->ElekMSFlex, 1, 2), k.c2) << kNames[k.model];
        EXPECT_EQ(grey(w->ElekMSFlex, 1, 2), !k.c2) << kNames[k.model];
        const std::string planes{planeColumn(3), planeColumn(4), planeColumn(5)};
        EXPECT_EQ(planes, k.planes) << kNames[k.model];
        // Surface 1 is left as it was.
        EXPECT_EQ(std::string({planeColumn(0), planeColumn(1), planeColumn(2)}), "wgg");
        // Whatever the model, the handler leaves the electrical grid on row 1, the C2 row.
        EXPECT_EQ(w->ElekMSFlex->row(), 1);
    }
}

// Turning a cell grey changes its colour and not its text, so C2 and the Q1 charge are back in use
// unchanged when a model that needs them returns.
TEST_F(SurfaceModelsTest, GreyedCapacitanceKeepsItsValueForTheNextModel)
{
    makeSurfaces({20});
    choose(0, ECCM);
    w->ElekMSFlex->setTextMatrix(1, 1, QStringLiteral("4.5"));
    w->Chem_Q1Q2_Grid->setTextMatrix(6, 1, QStringLiteral("-1"));
    choose(0, CCM);
    EXPECT_TRUE(grey(w->ElekMSFlex, 1, 1));
    EXPECT_EQ(planeColumn(1), 'g');
    EXPECT_EQ(w->ElekMSFlex->textMatrix(1, 1), "4.5");
    EXPECT_EQ(w->Chem_Q1Q2_Grid->textMatrix(6, 1), "-1");
    EXPECT_TRUE(w->ElekText->isHidden());
    choose(0, ECCM);
    EXPECT_TRUE(required(w->ElekMSFlex, 1, 1));
    EXPECT_EQ(w->ElekMSFlex->textMatrix(1, 1), "4.5");
}

// The fifth surface's planes start at 3 × 4 = 12. Column 10 is the middle plane of surface 4 and
// must stay grey.
TEST_F(SurfaceModelsTest, FifthSurfacePaintsItsOwnColumns)
{
    makeSurfaces({20, 20, 20, 20, 20});
    choose(4, TPM);
    EXPECT_TRUE(required(w->ElekMSFlex, 1, 5));
    EXPECT_EQ(std::string({planeColumn(12), planeColumn(13), planeColumn(14)}), "www");
    EXPECT_EQ(planeColumn(10), 'g');
}

TEST_F(SurfaceModelsTest, WithoutSurfacesTheHandlersChangeNothing)
{
    ASSERT_EQ(NoSurf, 0);
    const QColor before = w->ElekMSFlex->cellBackColor(0, 1);
    const int cols = w->ElekMSFlex->cols();
    // Called directly with index 0 although there is no surface 1: the handler must neither paint
    // nor add a column.
    w->ECCM_Click(0);
    w->TPM_Click(0);
    EXPECT_EQ(w->ElekMSFlex->cellBackColor(0, 1), before);
    EXPECT_EQ(w->ElekMSFlex->cols(), cols);
}

TEST_F(SurfaceModelsTest, HandlerLaysTheTabOutWhenTheLastSurfaceHasNoColumnYet)
{
    makeSurfaces({20});
    // A second surface is entered in the matrix and counted by Visible_Grids, but the surface
    // grids still have one surface column. The handler for surface 2 therefore has to lay the tab
    // out before it can paint column 2.
    w->Chem_MX_Grid->setTextMatrix(6, 1, QStringLiteral("S2"));
    w->Chem_Properties_Grid->setTextMatrix(6, 0, QStringLiteral("Surf.Comp."));
    VarOption(16) = 20;
    w->Visible_Grids();
    ASSERT_EQ(NoSurf, 2);
    w->CCM_Click(1);
    EXPECT_EQ(w->ElekMSFlex->cols(), 3);
    EXPECT_TRUE(required(w->ElekMSFlex, 0, 2));
    EXPECT_EQ(w->SolConMsflex->textMatrix(0, 2), "S2");
}

TEST_F(SurfaceModelsTest, NoteOnFittingC1ShowsOnlyForTwoCapacitances)
{
    w->Optim_chk->setChecked(true);
    makeSurfaces({20});
    struct Case {
        int model;
        const char* text;
        bool shown;
    };
    // The note needs a model that uses both C1 and C2 and the exact text "C1"; the lower case "c1"
    // does not count.
    const Case cases[] = {{ECCM, "C1", true}, {TLM, "C1", true}, {TPM, "C1", true}, {ECCM, "c1", false},
                          {ECCM, "None", false}, {CCM, "C1", false}, {DLM, "C1", false}, {Stern, "C1", false}};
    for (const Case& k : cases) {
        choose(0, k.model);
        w->Opt_surf_combo[0]->setEditText(QString::fromLatin1(k.text));
        w->Opt_surf_combo_Click(0);
        EXPECT_EQ(!w->CapaInfo->isHidden(), k.shown) << kNames[k.model] << " " << k.text;
    }
    // A later change of model leaves the note as it is.
    choose(0, ECCM);
    w->Opt_surf_combo[0]->setEditText(QStringLiteral("C1"));
    w->Opt_surf_combo_Click(0);
    // The note is decided when the list's handler runs, so it outlasts the change to CCM, a model
    // that alone would not show it.
    choose(0, CCM);
    EXPECT_FALSE(w->CapaInfo->isHidden());
}

TEST_F(SurfaceModelsTest, ModelLabelsShowTheirOwnPicture)
{
    for (int i = 1; i <= 6; ++i) {
        w->Label2_Click(i);
        EXPECT_EQ(SurfModelName, QString::fromLatin1(kNames[i - 1]));
        const QImage shown = win<SurfModel>().SurfPicture->pixmap().toImage();
        const QImage file(AppFolder + QLatin1Char('/') + QString::fromLatin1(kNames[i - 1]) + QStringLiteral(".jpg"));
        // Without this check a missing file would give a null image, which equals an empty picture
        // box, and the comparison would pass.
        ASSERT_FALSE(file.isNull()) << kNames[i - 1];
        // Images in different pixel formats compare unequal, so both are brought to the same one
        // first.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), file.convertToFormat(QImage::Format_RGB32))
            << kNames[i - 1];
    }
    // Another label index names no model: the picture stays.
    const QImage before = win<SurfModel>().SurfPicture->pixmap().toImage();
    w->Label2_Click(0);
    EXPECT_EQ(SurfModelName, "TPM");
    EXPECT_EQ(win<SurfModel>().SurfPicture->pixmap().toImage(), before);
}

TEST_F(SurfaceModelsTest, MissingPictureShowsAnEmptyBox)
{
    QTemporaryDir empty;
    // Pictures are looked up in AppFolder, so an empty folder makes TLM.jpg missing. The name is
    // still recorded, but the box is cleared.
    AppFolder = empty.path();
    w->Label2_Click(5);
    EXPECT_EQ(SurfModelName, "TLM");
    EXPECT_TRUE(win<SurfModel>().SurfPicture->pixmap().isNull());
    EXPECT_TRUE(endedWith.isEmpty());
}

TEST_F(SurfaceModelsTest, PictureWindowStartsWithItsOwnDrawing)
{
    // No label has been clicked yet, so the pixmap is the one the window brings along itself.
    SurfModel& window = win<SurfModel>();
    EXPECT_EQ(window.windowTitle(), "Surface Model");
    EXPECT_EQ(window.SurfPicture->pixmap().size(), QSize(251, 201));
}
