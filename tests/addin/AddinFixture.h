/*
 * Swaps the program's shared services and add-in steps for members of the fixture, then fills the
 * input window with a small acetic acid problem. The base set-up runs first because the window it
 * provides is filled here, and the base tear-down runs last. Tests then work through the window
 * and grid accessors, and read the members to see what the add-in did.
 */
#pragma once
// The add-in on a problem typed into the input window, with the main menus, the clipboard,
// the file dialogs and the problem save played by scripted stand-ins.
#include "addin/AddinServices.h"
#include "core/MenuService.h"
#include "platform/Clipboard.h"
#include "RecordingMenus.h"
#include "../calc/InputChecksTestFixture.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

inline const QStringList SixMenus = {"Calc", "Main_Diag", "Main_Win", "Main_Edit", "MainFile", "TutorialMenu"};

class AddinFixture : public InputProblemFixture {
protected:
    void SetUp() override
    {
        InputProblemFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        setMenuService(&menus);
        platform::setClipboard(&clipboard);
        platform::setFileDialogs(&dialogs);
        // Copied before saveProblem is replaced, so that TearDown can put back the steps, which
        // are shared beyond this test.
        savedSteps = addinSteps();
        addinSteps().saveProblem = [this] { ++saves; };
        OpenFolder = SaveFolder = dir();
        SaveFileName = QStringLiteral("acid");
        AddinFolder.clear();
        AddinFileName.clear();
        w->Chem_Properties_Grid_Scroll(); // no editor open over a cell the problem fills
        enterAcetic();
    }

    void TearDown() override
    {
        unload<DuctrelInput>();
        unload<DuctrelInfo>();
        addinSteps() = savedSteps;
        calculationSteps() = CalculationSteps();
        // The services point at members of this fixture, so they are reset before those members
        // are destroyed.
        platform::setFileDialogs(nullptr);
        platform::setClipboard(nullptr);
        setMenuService(nullptr);
        OpenFolder.clear();
        SaveFolder.clear();
        SaveFileName.clear();
        InputProblemFixture::TearDown();
    }

    QString dir() const { return folder.path() + QLatin1Char('/'); }

    // H+ and Ac- with HAc and OH-: four non-solid rows.
    void enterAcetic()
    {
        // Charges follow from the coefficients: HAc has 1*1 + 1*(-1) = 0, OH- has -1*1 = -1.
        enterMatrix(2, {{"H+", "0", {"1", "0"}, "Soluble", "Use", "1", "9"},
                        {"Ac-", "0", {"0", "1"}, "Soluble", "Use", "-1", "4.5"},
                        {"HAc", "4.76", {"1", "1"}, "Soluble", "Use", "0", "4.5"},
                        {"OH-", "-14", {"-1", "0"}, "Soluble", "Use", "-1", "3.5"}});
    }

    DuctrelInput& addin() { return win<DuctrelInput>(); }
    platform::FlexGrid* grid() { return addin().Molweightgrid; }
    QString weight(int row) { return grid()->textMatrix(row, 2); }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failure here leaves only this helper; the calling test runs on unless it checks for
        // it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // The marker tells a file that cannot be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
    RecordingMenus menus;
    platform::ScriptedClipboard clipboard;
    platform::ScriptedFileDialogs dialogs;
    AddinSteps savedSteps;
    int saves = 0;
};
