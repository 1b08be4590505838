#pragma once
// The program with a problem folder of its own, and the file menu's Open, Save and Save As
// driven through scripted file dialogs.
#include "../results/EndToEndFixture.h"

#include "files/CtiFile.h"
#include "files/FilesServices.h"
#include "files/ProblemFile.h"
#include "charts/ChartsServices.h"
#include "platform/Printer.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

inline QString fixturePath(const QString& name)
{
    return QStringLiteral(TERVIX_TESTS_SOURCE "/problemfiles/fixtures/") + name;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A matrix row of a problem document.
inline CtiMatrixRow ctiRow(const char* name, const char* logB, bool component, QStringList coefficients,
                           const char* z, const char* phase = "Soluble", const char* usage = "Use")
{
    CtiMatrixRow r;
    r.name = QString::fromLatin1(name);
    r.logB = QString::fromLatin1(logB);
    r.mark = component ? QStringLiteral("C") : QString();
    r.coefficients = coefficients;
    r.z = QString::fromLatin1(z);
    r.phase = QString::fromLatin1(phase);
    r.usage = QString::fromLatin1(usage);
    return r;
}

// A document of components and species rows (solids last) with every kind unused.
inline CtiDocument ctiProblem(int noComp, std::vector<CtiMatrixRow> rows, int solids = 0)
{
    CtiDocument d;
    d.noComp = int16_t(noComp);
    d.noSolids = int16_t(solids);
    d.noSpecies = int16_t(int(rows.size()) - solids);
    d.rows = std::move(rows);
    for (int k = 0; k < 15; ++k)
        d.varOption[std::size_t(k)] = 2;
    for (int t = 15; t < 20; ++t)
        d.varOption[std::size_t(t)] = 20;
    d.comboDom = QStringLiteral("No diagram");
    d.components.resize(std::size_t(noComp));
    d.optim = CtiOptimisation::reset();
    return d;
}

// Ionic strength on with a 1:1 background electrolyte and the given activity model (with none,
// activities are the concentrations).
inline void withIonicStrength(CtiDocument& d, int16_t activityModel)
{
    d.ionicStrength = true;
    d.activityModel = activityModel;
    d.ionicMedium = {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0.2"), QStringLiteral("0.2")};
}

class ProblemFilesTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        platform::setFileDialogs(&dialogs);
        folder = locationDir.path() + QStringLiteral("/problems/");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        platform::setFileDialogs(nullptr);
        OpenFolder.clear();
        SaveFolder.clear();
        DataFileName.clear();
        SaveFileName.clear();
        EndToEndTest::TearDown();
    }

    // A fixture copied into the problem folder under a name of our choosing.
    QString place(const QString& fixture, const QString& name)
    {
        const QString path = folder + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(fixturePath(fixture), path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    // "&Open" with the dialog answering a path (empty: Cancel).
    void openThroughMenu(const QString& path)
    {
        dialogs.answers.enqueue(path);
        main->item(QStringLiteral("Main_Open_Calculation_cti"))->trigger();
        QApplication::processEvents();
    }
    void saveThroughMenu() { main->item(QStringLiteral("Main_Save_Calcul_cti"))->trigger(); }
    void saveAsThroughMenu(const QString& path)
    {
        dialogs.answers.enqueue(path);
        main->item(QStringLiteral("Main_SaveAs_Calculation_cti"))->trigger();
    }

    QString mx(int r, int c) const { return input->Chem_MX_Grid->textMatrix(r, c); }
    QString description() const { return win<AboutChemicalMx>().TextBoxAboutChMx->toPlainText(); }
    QString heading() const { return mx(0, 1); }

    platform::ScriptedFileDialogs dialogs;
    QString folder;
};

// Problem files whose matrix is printed: the recording printer stands in for the system's.
class PrintedProblemFilesTest : public ProblemFilesTest {
protected:
    void SetUp() override
    {
        ProblemFilesTest::SetUp();
        platform::setPrinter(&printer);
    }
    void TearDown() override
    {
        platform::setPrinter(nullptr);
        ProblemFilesTest::TearDown();
    }

    // File > Print > Print Chemical Matrix: the texts of every page.
    QStringList printMatrix()
    {
        const int document = int(printer.documents.size());
        main->item(QStringLiteral("PrintChemMx"))->trigger();
        QApplication::processEvents();
        QStringList printed;
        for (int page = 0; page < printer.pageCounts.value(document); ++page)
            printed += printer.texts(document, page);
        return printed;
    }

    platform::RecordingPrinter printer;
};
