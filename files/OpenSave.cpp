// Open, Save, Save As and the automatic save of problem files, and their file dialogs.
#include "files/FilesServices.h"
#include "files/ProblemFile.h"

#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/MatrixRowData.h"
#include "charts/ChartsServices.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "matrix/SortChemMatrix.h"
#include "platform/Chart.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/WholeFile.h"
#include "results/ResultExport.h"
#include "results/ResultsServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString CtiFilter = QStringLiteral("Tervix input (*.cti)|*.cti");

// folder + base name + extension; folders from the dialogs end in "/", one set from the
// default location may not.
QString pathIn(const QString& folder, const QString& baseName, const QString& extension)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + baseName + extension;
}

QString ctiPath(const QString& folder, const QString& baseName)
{
    return pathIn(folder, baseName, QStringLiteral(".cti"));
}

void writeHeading(Input_Data& w, const QString& name)
{
    for (int c = 1; c <= 3; ++c)
        w.Chem_MX_Grid->setTextMatrix(0, c, matrix::dataFileHeading(name));
}

CtiDocument collectProblem(Input_Data& w)
{
    CtiDocument doc;
    Write_cti_Matrix(w, doc);
    Write_cti_Data(w, doc);
    Write_cti_Optim(w, doc);
    return doc;
}

// A file written whole, or a message saying why not (the old file stays); true when written.
bool writeOrSay(const QString& path, const QByteArray& bytes)
{
    const QString message = platform::writeWholeFileMessage(path, bytes);
    if (!message.isEmpty())
        platform::msgBox(message);
    return message.isEmpty();
}

// Writes the problem as folder + name + ".cti"; the heading takes the name only when the file
// is written, so that a failed save changes no name.
bool saveProblemAs(const QString& folder, const QString& name)
{
    Input_Data& w = win<Input_Data>();
    w.Chem_Properties_Grid_Scroll();
    w.commitOptDataEditor();
    w.selectTab(0);
    // An unsorted matrix would lose its rows after a gap.
    SortChemMx();
    CountMxRows();
    const CtiDocument doc = collectProblem(w);
    if (const std::optional<QString> problem = findUnwritable(doc)) {
        platform::msgBox(QStringLiteral("The problem is not saved: %1.").arg(*problem));
        return false;
    }
    if (!writeOrSay(ctiPath(folder, name), writeCti(doc)))
        return false;
    writeHeading(w, name);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

bool Open_cti(const QString& folder, const QString& baseName)
{
    bool opened = false;
    runWithHandler(QStringLiteral("-(OS1)"), [&] {
        const QString path = ctiPath(folder, baseName);
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            platform::msgBox(QStringLiteral("File not found"));
            return;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        QString error;
        const std::optional<CtiDocument> read = readCti(bytes, &error);
        if (!read) {
            platform::msgBox(QStringLiteral("%1 is not a problem file that can be opened.\n%2")
                                 .arg(QFileInfo(path).fileName(), error));
            return;
        }
        // The problem whole: a row without data between rows that do is no row of it.
        const std::optional<CtiDocument> doc = withoutRowsWithoutData(*read);

        // The file is whole and checked: only now does the problem on screen change.
        OpenFolder = folder;
        DataFileName = baseName;
        SaveFolder = folder;
        SaveFileName = baseName;
        Input_Data& w = win<Input_Data>();
        w.selectTab(0);
        w.Default_Input_Data();
        w.hide();
        discardUserChart(); // nothing of the previous problem's chart or measured data stays
        QCoreApplication::processEvents();

        Read_cti_Matrix(w, *doc);
        Read_cti_Data(w, *doc);
        Read_cti_Optim(w, *doc); // whatever the tick: a skipped block would be saved back empty

        w.selectTab(0);
        w.selectTab(2);
        w.Nivå12();
        if (NoSurf > 0) {
            GridUpdating = TrueFlag;
            w.selectTab(3);
            w.Nivå12B();
            w.selectTab(0);
            GridUpdating = FalseFlag;
        }
        w.selectTab(0);
        writeHeading(w, SaveFileName);
        w.VarComp();
        w.CompClick();
        w.Insert_Comp_Name();
        QCoreApplication::processEvents();
        w.show();
        CalcResValid = FalseFlag;
        opened = true;

        // An older layout is saved again at once, in place, in the current one.
        if (FileVersion < 2.5)
            Save_cti();
        w.beginEditing();
    });
    return opened;
}

void Save_cti()
{
    const KeyboardKept kept;
    runWithHandler(QStringLiteral("-(OS3)"), [] {
        Input_Data& w = win<Input_Data>();
        w.Chem_Properties_Grid_Scroll();
        w.commitOptDataEditor();
        if (SaveFileName.isEmpty()) {
            SaveAsDialog_cti();
            return;
        }
        saveProblemAs(SaveFolder, SaveFileName);
    });
}

void AutoSave_cti()
{
    // Never interrupts a calculation: any failure skips the automatic save without a box.
    runIgnoringErrors([] {
        if (DefaultFileLocation.isEmpty() || !isLoaded<Input_Data>())
            return;
        CountMxRows();
        const CtiDocument doc = collectProblem(win<Input_Data>());
        if (findUnwritable(doc))
            return;
        platform::writeWholeFile(QDir(DefaultFileLocation).filePath(QStringLiteral("AutoSave.cti")), writeCti(doc));
    });
}

// ---------------------------------------------------------------------------
// The dialogs

namespace {

// Shows a file dialog starting in `folder` (an empty folder first takes the default location,
// which it keeps on Cancel) and returns the chosen folder and base name.
std::optional<platform::ChosenPath> chooseFile(platform::FileDialogRequest::Kind kind, const QString& title,
                                               QString& folder, const QString& fileName,
                                               const QString& filter = CtiFilter,
                                               const QString& defaultSuffix = QStringLiteral("cti"))
{
    if (folder.isEmpty())
        folder = DefaultFileLocation;
    return platform::chooseFile(kind, title, folder, fileName, filter, defaultSuffix);
}

} // namespace

void OpenDialog_cti()
{
    runWithHandler(QStringLiteral("-(Com1)"), [] {
        const auto chosen = chooseFile(platform::FileDialogRequest::Kind::Open,
                                              QStringLiteral("Open Tervix input"), OpenFolder, QString());
        if (!chosen)
            return;
        Open_cti(chosen->folder, chosen->baseName);
        if (isLoaded<Input_Data>()) {
            setMenuItemsEnabled({"Calc_Eq"}, true);
            win<Input_Data>().TabStopOnOff();
        }
    });
}

void SaveAsDialog_cti()
{
    const KeyboardKept kept;
    runWithHandler(QStringLiteral("-(Com2)"), [] {
        const auto chosen = chooseFile(platform::FileDialogRequest::Kind::Save,
                                              QStringLiteral("Save Tervix input"), SaveFolder, DataFileName);
        if (!chosen || !saveProblemAs(chosen->folder, chosen->baseName))
            return;
        SaveFolder = chosen->folder;
        SaveFileName = chosen->baseName;
        DataFileName = chosen->baseName;
    });
}

void SaveChartDialog()
{
    runWithHandler(QStringLiteral("-(Com3)"), [] {
        const auto chosen = chooseFile(platform::FileDialogRequest::Kind::Save, QStringLiteral("Save Tervix chart"),
                                       ChartFolder, ChartFileName, QStringLiteral("Tervix chart (*.jpg)|*.jpg"),
                                       QStringLiteral("jpg"));
        if (!chosen || !isLoaded<ResultChart>())
            return;
        const QString path = pathIn(chosen->folder, chosen->baseName, QStringLiteral(".jpg"));
        // The picture is written whole or not at all; a failure says so and keeps an old picture.
        const std::optional<QByteArray> bytes = win<ResultChart>().UserChart->jpegBytes();
        if (!bytes) {
            platform::msgBox(QStringLiteral("The chart picture could not be made. %1 is unchanged.").arg(path));
            return;
        }
        if (!writeOrSay(path, *bytes))
            return;
        ChartFolder = chosen->folder;
        ChartFileName = chosen->baseName;
    });
}

// ---------------------------------------------------------------------------
// The results export

bool Export_Result(const QString& folder, const QString& baseName)
{
    const QString path = pathIn(folder, baseName, QStringLiteral(".txt"));
    // A failure names the file and leaves any old file as it was; the program goes on.
    try {
        UserCalcRes& w = win<UserCalcRes>();
        rescalc::ResultExportTable table;
        table.columns = rescalc::exportColumnCount(ColDef);
        table.noOfPoints = resultGridPoints();
        for (int c = 1; c <= table.columns; ++c) {
            table.speciesRow << w.UserGridRes->textMatrix(1, c);
            table.contentRow << w.UserGridRes->textMatrix(2, c);
        }
        // A point the results table does not hold is exported without values.
        table.value = [](int p, int c) -> CellValue { return resultGridValue(p, c); };
        QString problem;
        const std::optional<QByteArray> bytes = rescalc::resultExportBytes(table, &problem);
        if (!bytes) {
            platform::msgBox(QStringLiteral("The result is not exported: %1.").arg(problem));
            return false;
        }
        return writeOrSay(path, *bytes);
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
        platform::msgBox(QStringLiteral("%1 could not be written. The file is unchanged.").arg(path));
    }
    return false;
}

void ExportResultDialog()
{
    runWithHandler(QStringLiteral("-(Com4)"), [] {
        const auto chosen = chooseFile(platform::FileDialogRequest::Kind::Save, QStringLiteral("Export Result"),
                                       ExportFolder, ExportFileName,
                                       QStringLiteral("Tervix result (*.txt)|*.txt"), QStringLiteral("txt"));
        if (!chosen || !Export_Result(chosen->folder, chosen->baseName))
            return;
        ExportFolder = chosen->folder;
        ExportFileName = chosen->baseName;
    });
}
