// F9 on the largest problems, from the key to the painted results window, and each stage of
// that road on its own. The program is started as the user starts it, a new matrix opened,
// the problem typed into the input window and calculated with "C&alculate Equilibrium
// Composition"; nothing of the run is replaced.
//
// Three problems:
// - Diagram: a predominance diagram of copper(II) hydroxide and carbonate complexes with two
//   solids, pH 2-11 in steps of 0.05 by log Tc(Cu) -9 to -1.8 in steps of 0.04: 181 x 181 =
//   32 761 points, 16 matrix rows; with no result column defined, or with 10 of them, and
//   after a change of the matrix (the load clears the columns).
// - DiproticAcid: the predominance diagram of a diprotic acid on the same grid, 5 matrix rows.
// - Titration: 15 components, 300 matrix rows, 700 points, every one of the 50 result
//   columns defined.
//
// The road ends when the program, back in its event loop, has painted the results grid.
// The stages, each repeated on the state the road left behind: the checks (TestAllInput),
// the solver-input build (MakeEQZRows), the automatic save, the solver (RunEQZ), the
// unpacking (ReadEQZResult), the results window replaced by a new one with no column to
// fill (its load unpacks again), the grid fill (every stored column applied again), and
// the first paint of a freshly loaded window. Besides these later presses, the first press
// of a freshly started program on each diagram, in a process of its own (see below).
// "peak_MB" is the process's peak resident size so far (run one benchmark per process to
// read it for that benchmark alone).
#include "calc/CalculationRun.h"
#include "calc/SolverBridge.h"
#include "core/Shared.h"
#include "core/Windows.h"
#include "files/FilesServices.h"
#include "matrix/InputData.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "results/UserCalcRes.h"
#include "shell/MainEQZ.h"
#include "shell/Startup.h"
#include "support/FiftyColumnDefinitions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Row {
    QString name;
    QString logB;
    std::vector<QString> coefs;
    QString phase = QStringLiteral("Soluble");
    QString z = QStringLiteral("0");
};

enum class Problem { None, Diagram, DiproticAcid, Titration };

Row row(const char* name, const char* logB, std::vector<const char*> coefs, const char* phase, const char* z)
{
    Row r{QString::fromLatin1(name), QString::fromLatin1(logB), {}, QString::fromLatin1(phase), QString::fromLatin1(z)};
    for (const char* c : coefs)
        r.coefs.push_back(QString::fromLatin1(c));
    return r;
}

// The program, started once for all benchmarks; the problem typed in on first use.
class Program {
public:
    // Ends with the application, before it takes the windows down.
    static Program& get()
    {
        static Program* p = nullptr;
        if (!p) {
            p = new Program;
            qAddPostRoutine([] {
                delete p;
                p = nullptr;
            });
        }
        return *p;
    }

    ~Program()
    {
        m_main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setMessages(nullptr);
    }

    // Types `problem` in (unless it is the one in the window) and calculates it once, then
    // stores `columns` column definitions (0: none) for the next runs.
    void use(Problem problem, int columns)
    {
        type(problem);
        if (columns != m_columns) {
            pressF9();
            clearColDef();
            if (problem == Problem::Diagram)
                defineDiagramColumns(columns);
            else if (problem == Problem::Titration)
                defineTitrationColumns(columns);
            pressF9(); // the columns as the results window shows them after a run
            m_columns = columns;
        }
    }

    // Types `problem` into a new matrix, unless it is the one in the window; calculates nothing.
    void type(Problem problem)
    {
        if (problem == m_problem)
            return;
        m_main->item(QStringLiteral("Main_New_ChemMx"))->trigger();
        m_input = &win<Input_Data>();
        m_input->show();
        QApplication::processEvents();
        m_input->Chem_MX_Grid->moveTo(30, 1);
        if (problem == Problem::Diagram)
            typeDiagram();
        else if (problem == Problem::DiproticAcid)
            typeDiproticAcid();
        else
            typeTitration();
        m_problem = problem;
        m_columns = -1;
    }

    void pressF9()
    {
        m_main->item(QStringLiteral("Calc_Eq"))->trigger();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool failed(benchmark::State& state) const
    {
        if (!m_messages.texts.isEmpty()) {
            const std::string shown = m_messages.texts.join(QStringLiteral(" | ")).toStdString();
            state.SkipWithError(shown.c_str());
            return true;
        }
        return false;
    }

private:
    Program()
    {
        platform::setMessages(&m_messages);
        QFile ini(m_programDir.filePath(QStringLiteral("Tervix.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(m_locationDir.path().leftJustified(200, u' ').toUtf8() + "\r\n");
        ini.close();
        m_main.reset(static_cast<MainEQZ*>(startTervix(m_programDir.path(), false)));
    }

    void typeMatrix(int noComp, const std::vector<Row>& rows)
    {
        NoComp = int16_t(noComp);
        NoPQRCols = int16_t(noComp);
        m_input->PQR_Kolumner();
        if (m_input->Chem_Ion_Grid->cols() < 3)
            m_input->Chem_Ion_Grid->setCols(3);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& m = rows[i];
            const int r = int(i) + 2;
            m_input->Chem_MX_Grid->setTextMatrix(r, 1, m.name);
            m_input->Chem_MX_Grid->setTextMatrix(r, 2, m.logB);
            m_input->Chem_MX_Grid->setTextMatrix(r, 3, int(i) < noComp ? QStringLiteral("C") : QString());
            for (int c = 0; c < noComp; ++c)
                m_input->Chem_PQR_Grid->setTextMatrix(r, c, m.coefs[std::size_t(c)]);
            m_input->Chem_Properties_Grid->setTextMatrix(r, 0, m.phase);
            m_input->Chem_Properties_Grid->setTextMatrix(r, 1, QStringLiteral("Use"));
            m_input->Chem_Ion_Grid->setTextMatrix(r, 0, m.z);
        }
    }

    void chooseKinds(const std::vector<int>& codes)
    {
        m_input->selectTab(1);
        for (std::size_t n = 0; n < codes.size(); ++n)
            m_input->Comp[n][std::size_t(codes[n] - 1)]->click();
        m_input->selectTab(2);
        QApplication::processEvents();
    }

    void conc(int row, int component, const char* text)
    {
        m_input->ConcMSFlex->setTextMatrix(row, component, QString::fromLatin1(text));
    }

    // The predominance diagram over `component` with x as pH, its solids included or not, on
    // 181 points by 181 groups; opens the component tab.
    void chooseDiagram(const char* component, bool withSolids)
    {
        m_input->selectTab(1);
        const int i = m_input->ComboDom->findText(QString::fromLatin1(component));
        m_input->ComboDom->setCurrentIndex(i);
        emit m_input->ComboDom->activated(i);
        if (withSolids) {
            m_input->InklSolids->setChecked(true);
            m_input->InklAllSolids->setChecked(true);
        }
        m_input->DomXtecken->setChecked(true);
        m_input->selectTab(2);
        m_input->NoPoints->setText(QStringLiteral("181"));
        m_input->NoGroups->setText(QStringLiteral("181"));
    }

    void typeDiagram()
    {
        typeMatrix(3, {row("Cu+2", "0", {"1", "0", "0"}, "Soluble", "2"),
                       row("H+", "0", {"0", "1", "0"}, "Soluble", "1"),
                       row("CO3-2", "0", {"0", "0", "1"}, "Soluble", "-2"),
                       row("OH-", "-14", {"0", "-1", "0"}, "Soluble", "-1"),
                       row("CuOH+", "-8", {"1", "-1", "0"}, "Soluble", "1"),
                       row("Cu(OH)2", "-16.2", {"1", "-2", "0"}, "Soluble", "0"),
                       row("Cu(OH)3-", "-26.9", {"1", "-3", "0"}, "Soluble", "-1"),
                       row("Cu(OH)4-2", "-39.6", {"1", "-4", "0"}, "Soluble", "-2"),
                       row("Cu2(OH)2+2", "-10.36", {"2", "-2", "0"}, "Soluble", "2"),
                       row("HCO3-", "10.33", {"0", "1", "1"}, "Soluble", "-1"),
                       row("H2CO3", "16.68", {"0", "2", "1"}, "Soluble", "0"),
                       row("CuCO3", "6.77", {"1", "0", "1"}, "Soluble", "0"),
                       row("CuHCO3+", "12.1", {"1", "1", "1"}, "Soluble", "1"),
                       row("Cu(CO3)2-2", "10.2", {"1", "0", "2"}, "Soluble", "-2"),
                       row("Cu(OH)2(s)", "-8.64", {"1", "-2", "0"}, "Solid", "0"),
                       row("Malachite", "5.8", {"2", "-2", "1"}, "Solid", "0")});
        // Cu+2: log Tc by groups; H+: log {H+} by points; carbonate 1 mM throughout.
        chooseKinds({7, 10, 2});
        chooseDiagram("Cu+2", true);
        conc(2, 1, "-9");
        conc(5, 1, "0.04");
        conc(3, 2, "-2");
        conc(5, 2, "-0.05");
        conc(1, 3, "1");
    }

    // The species of a diprotic acid (carbonic acid's constants) over pH 2-11 by log Tc(A)
    // -9 to -1.8, on the same 181 x 181 grid.
    void typeDiproticAcid()
    {
        typeMatrix(2, {row("H+", "0", {"1", "0"}, "Soluble", "1"),
                       row("A-2", "0", {"0", "1"}, "Soluble", "-2"),
                       row("OH-", "-14", {"-1", "0"}, "Soluble", "-1"),
                       row("HA-", "10.33", {"1", "1"}, "Soluble", "-1"),
                       row("H2A", "16.68", {"2", "1"}, "Soluble", "0")});
        // H+: log {H+} by points; A-2: log Tc by groups.
        chooseKinds({10, 7});
        chooseDiagram("A-2", false);
        conc(3, 1, "-2");
        conc(5, 1, "-0.05");
        conc(2, 2, "-9");
        conc(5, 2, "0.04");
    }

    // 15 components with constant totals, the first rising from point to point; 285
    // complexes of two components each (the same problem as the results window's own
    // benchmark).
    void typeTitration()
    {
        constexpr int Components = 15;
        std::vector<Row> rows;
        for (int s = 1; s <= MaxMxRows; ++s) {
            Row r;
            r.name = QStringLiteral("S%1").arg(s);
            std::vector<int> coef(Components, 0);
            if (s <= Components) {
                r.logB = QStringLiteral("0");
                coef[std::size_t(s - 1)] = 1;
            } else {
                r.logB = QString::number(2 + s % 5);
                coef[std::size_t(s % Components)] = 1;
                coef[std::size_t((s * 7 + 3) % Components)] += 1;
            }
            for (int c : coef)
                r.coefs.push_back(QString::number(c));
            rows.push_back(r);
        }
        typeMatrix(Components, rows);
        std::vector<int> kinds(Components, 2);
        kinds[0] = 3;
        chooseKinds(kinds);
        for (int j = 1; j <= Components; ++j)
            conc(1, j, "1");
        conc(5, 1, "0.01");
        m_input->NoPoints->setText(QStringLiteral("700"));
    }

    // Up to 10 columns a chemist reads beside a diagram: log [x] of the species of copper
    // and the solids, pH, the total in solution.
    void defineDiagramColumns(int columns)
    {
        const int contents[][2] = {{2, 2}, {1, 1}, {1, 5}, {1, 6}, {1, 9}, {1, 12}, {1, 14}, {0, 15}, {0, 16}, {13, 1}};
        for (int c = 1; c <= columns && c <= 10; ++c) {
            ColDef(c, ColSpec) = CellValue(contents[c - 1][1]);
            ColDef(c, ColContent) = CellValue(contents[c - 1][0]);
            ColDef(c, ColChoice) = CellValue(-1);
        }
    }

    static void defineTitrationColumns(int columns)
    {
        if (columns > 0)
            defineFiftyColumns(15, MaxMxRows);
    }

    QTemporaryDir m_programDir;
    QTemporaryDir m_locationDir;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<MainEQZ> m_main;
    Input_Data* m_input = nullptr;
    Problem m_problem = Problem::None;
    int m_columns = -1;
};

void setUp(benchmark::State& state, Problem problem)
{
    Program::get().use(problem, int(state.range(0)));
}

void reportPeak(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["points"] = NoOfPoints;
}

// Counts the paints of the results grid, so that a run shows it was drawn.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// What the application does on return to its event loop: posted events, layouts and the
// paint of every window that changed; returns the paints of the results grid.
int paintResults()
{
    PaintCounter counter;
    QWidget* grid = isLoaded<UserCalcRes>() ? win<UserCalcRes>().UserGridRes->viewport() : nullptr;
    if (grid)
        grid->installEventFilter(&counter);
    QApplication::processEvents();
    if (grid)
        grid->removeEventFilter(&counter);
    return counter.paints;
}

// The whole road: F9 to the painted results window.
// matrixChanged: as after an edit of the matrix, the load clears the columns.
void roadToPaint(benchmark::State& state, Problem problem, bool matrixChanged = false)
{
    setUp(state, problem);
    Program& program = Program::get();
    paintResults();
    int unpainted = 0;
    for (auto _ : state) {
        if (matrixChanged)
            CalcResValid = FalseFlag;
        program.pressF9();
        if (paintResults() == 0)
            ++unpainted;
    }
    if (program.failed(state))
        return;
    if (!isLoaded<UserCalcRes>() || !win<UserCalcRes>().isVisible() || unpainted > 0)
        state.SkipWithError("no results were shown");
    reportPeak(state);
}

void BM_F9Diagram181x181(benchmark::State& state) { roadToPaint(state, Problem::Diagram); }
BENCHMARK(BM_F9Diagram181x181)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_F9Diagram181x181AfterAMatrixChange(benchmark::State& state)
{
    roadToPaint(state, Problem::Diagram, true);
}
BENCHMARK(BM_F9Diagram181x181AfterAMatrixChange)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_F9Titration700x50x300(benchmark::State& state) { roadToPaint(state, Problem::Titration); }
BENCHMARK(BM_F9Titration700x50x300)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_F9DiproticAcid181x181(benchmark::State& state) { roadToPaint(state, Problem::DiproticAcid); }
BENCHMARK(BM_F9DiproticAcid181x181)->Arg(0)->Unit(benchmark::kMillisecond);

// ---- the first press of a session
//
// The first F9 of a process meets memory the process has never touched; later presses find
// it again. No press of a process can be measured twice, so every iteration is a process of
// its own: the benchmark runs its own executable once more with a filter that selects only
// itself, and that child (told so by FirstPressReport, the file its figures go to) starts the
// program, types the problem into a new matrix, then times the one press from the key to the
// painted results window and ends. The parent takes the child's time as the iteration's
// (manual time), so starting the program and typing count for nothing.
// "peak_MB" is the resident size at its highest during that press (the high-water mark is
// reset at the key); "rise_MB" how far it rose above the size at the key, the memory the
// press itself took (both the highest of the processes); "fastest_ms" and "slowest_ms" the
// spread of the processes' times; "cpu_ms" the processor time the process spent on the press
// (its threads together). These times depend on how busy the machine is; "faults_k", the
// thousands of page faults the press met (mostly memory touched for the first time), does not.
// Both are a mean of the processes.

const char* const FirstPressReport = "TERVIX_BENCH_FIRST_PRESS_REPORT";

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), 0 when it cannot be read.
double statusKB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The child: one press on a freshly started program; writes "seconds peak_kB before_kB
// cpu_seconds faults".
[[noreturn]] void pressOnceAndReport(Problem problem, const QString& reportFile)
{
    Program& program = Program::get();
    program.type(problem);
    paintResults();
    // The resident high-water mark starts again from the present size.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    const bool peakReset = clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
    clearRefs.close();
    const double before = statusKB("VmRSS:");
    rusage start{}, end{};
    getrusage(RUSAGE_SELF, &start);
    QElapsedTimer clock;
    clock.start();
    program.pressF9();
    const int paints = paintResults();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    getrusage(RUSAGE_SELF, &end);
    const double peak = statusKB("VmHWM:");
    auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double cpu = secondsOf(end.ru_utime) - secondsOf(start.ru_utime) + secondsOf(end.ru_stime)
                       - secondsOf(start.ru_stime);
    const double faults = double(end.ru_minflt - start.ru_minflt + end.ru_majflt - start.ru_majflt);
    const bool shown = paints > 0 && isLoaded<UserCalcRes>() && win<UserCalcRes>().isVisible()
                       && CalcResValid == TrueFlag;
    QFile out(reportFile);
    if (out.open(QIODevice::WriteOnly) && shown && peakReset)
        out.write(QByteArray::number(seconds, 'g', 9) + ' ' + QByteArray::number(peak, 'g', 12) + ' '
                  + QByteArray::number(before, 'g', 12) + ' ' + QByteArray::number(cpu, 'g', 9) + ' '
                  + QByteArray::number(faults, 'g', 12));
    out.close();
    std::_Exit(0);
}

void firstPress(benchmark::State& state, Problem problem, const char* name)
{
    const QString childReport = qEnvironmentVariable(FirstPressReport);
    if (!childReport.isEmpty())
        pressOnceAndReport(problem, childReport);

    QTemporaryDir dir;
    const QString reportFile = dir.filePath(QStringLiteral("figures"));
    double peak = 0, rise = 0, slowest = 0, fastest = 1e9, cpu = 0, faults = 0;
    int processes = 0;
    for (auto _ : state) {
        QFile::remove(reportFile);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FirstPressReport), reportFile);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^%1/").arg(QString::fromLatin1(name))});
        child.waitForFinished(-1);
        QFile in(reportFile);
        const QList<QByteArray> figures = in.open(QIODevice::ReadOnly) ? in.readAll().split(' ') : QList<QByteArray>();
        if (figures.size() != 5) {
            state.SkipWithError("the first press showed no results");
            return;
        }
        const double seconds = figures[0].toDouble();
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds);
        fastest = std::min(fastest, seconds);
        peak = std::max(peak, figures[1].toDouble() / 1024.0);
        rise = std::max(rise, (figures[1].toDouble() - figures[2].toDouble()) / 1024.0);
        cpu += figures[3].toDouble();
        faults += figures[4].toDouble();
        ++processes;
    }
    state.counters["peak_MB"] = peak;
    state.counters["rise_MB"] = rise;
    state.counters["fastest_ms"] = fastest * 1000.0;
    state.counters["slowest_ms"] = slowest * 1000.0;
    state.counters["cpu_ms"] = processes ? cpu / processes * 1000.0 : 0;
    state.counters["faults_k"] = processes ? faults / processes / 1000.0 : 0;
}

void BM_FirstF9Diagram181x181(benchmark::State& state)
{
    firstPress(state, Problem::Diagram, "BM_FirstF9Diagram181x181");
}
BENCHMARK(BM_FirstF9Diagram181x181)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstF9DiproticAcid181x181(benchmark::State& state)
{
    firstPress(state, Problem::DiproticAcid, "BM_FirstF9DiproticAcid181x181");
}
BENCHMARK(BM_FirstF9DiproticAcid181x181)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the stages, one at a time

template <class Stage>
void stage(benchmark::State& state, Problem problem, Stage run)
{
    setUp(state, problem);
    paintResults();
    for (auto _ : state) {
        run(state);
        // Back in the event loop between runs, as the program is between two F9s.
        state.PauseTiming();
        paintResults();
        state.ResumeTiming();
    }
    Program::get().failed(state);
    reportPeak(state);
}

void checks(benchmark::State&) { benchmark::DoNotOptimize(TestAllInput()); }
// The point count the checks gave (0: nothing varies point by point in either problem).
void inputBuild(benchmark::State&) { MakeEQZRows(0); }
void autoSave(benchmark::State&) { AutoSave_cti(); }
void solver(benchmark::State&) { benchmark::DoNotOptimize(RunEQZ()); }
void unpacking(benchmark::State&) { benchmark::DoNotOptimize(ReadEQZResult()); }

// The window of the last run replaced by a new one with no column to fill, as a run does
// it; the definitions are put back outside the timing.
void windowLoad(benchmark::State& state)
{
    state.PauseTiming();
    const FortranArray<CellValue> kept = ColDef;
    clearColDef();
    CalcResValid = TrueFlag;
    state.ResumeTiming();
    unload<UserCalcRes>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    win<UserCalcRes>().show();
    state.PauseTiming();
    ColDef = kept;
    state.ResumeTiming();
}

// Every stored column applied again, as the load does after a run with the same matrix.
void gridFill(benchmark::State&) { win<UserCalcRes>().UppdColCont(); }

void firstPaint(benchmark::State& state)
{
    state.PauseTiming();
    unload<UserCalcRes>();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CalcResValid = TrueFlag;
    win<UserCalcRes>().show();
    state.ResumeTiming();
    if (paintResults() == 0)
        state.SkipWithError("the results grid was not painted");
}

#define TERVIX_STAGES(problem, name, ...)                                                                  \
    void BM_##name##_1Checks(benchmark::State& s) { stage(s, problem, checks); }                           \
    BENCHMARK(BM_##name##_1Checks)->__VA_ARGS__;                                                          \
    void BM_##name##_2InputBuild(benchmark::State& s) { stage(s, problem, inputBuild); }                   \
    BENCHMARK(BM_##name##_2InputBuild)->__VA_ARGS__;                                                      \
    void BM_##name##_3AutoSave(benchmark::State& s) { stage(s, problem, autoSave); }                       \
    BENCHMARK(BM_##name##_3AutoSave)->__VA_ARGS__;                                                        \
    void BM_##name##_4Solver(benchmark::State& s) { stage(s, problem, solver); }                           \
    BENCHMARK(BM_##name##_4Solver)->__VA_ARGS__;                                                          \
    void BM_##name##_5Unpacking(benchmark::State& s) { stage(s, problem, unpacking); }                     \
    BENCHMARK(BM_##name##_5Unpacking)->__VA_ARGS__;                                                       \
    void BM_##name##_6WindowLoad(benchmark::State& s) { stage(s, problem, windowLoad); }                   \
    BENCHMARK(BM_##name##_6WindowLoad)->__VA_ARGS__;                                                      \
    void BM_##name##_7GridFill(benchmark::State& s) { stage(s, problem, gridFill); }                       \
    BENCHMARK(BM_##name##_7GridFill)->__VA_ARGS__;                                                        \
    void BM_##name##_8FirstPaint(benchmark::State& s) { stage(s, problem, firstPaint); }                   \
    BENCHMARK(BM_##name##_8FirstPaint)->__VA_ARGS__;

TERVIX_STAGES(Problem::Diagram, DiagramStage, Arg(10)->Unit(benchmark::kMillisecond))
TERVIX_STAGES(Problem::Titration, TitrationStage, Arg(50)->Unit(benchmark::kMillisecond))

} // namespace
