// The steps that end a failure silently are the ones core/ErrorHandling.h lists beside
// runIgnoringErrors, where the list says and as many as it says; no `catch (...)` of a file's own
// ends one unlisted. Read from the program's sources, comments and texts left out: a catch-all
// that lets the failure go on (`throw;`) after tidying up ends nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <vector>

namespace {

QString sourceRoot() { return QDir::cleanPath(QStringLiteral(TERVIX_TESTS_SOURCE "/..")); }

// The code of a file with its comments, texts and characters blanked out; the lines stay
// where they were.
QString codeOnly(const QString& text)
{
    QString out = text;
    const qsizetype n = text.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k)
            if (out[k] != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"')
                   && (i == 0 || !(text[i - 1].isLetterOrNumber() || text[i - 1] == QLatin1Char('_')))) {
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            const QString close = QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = text.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isDigit()))) {
            qsizetype k = i + 1;
            while (k < n && text[k] != c && text[k] != QLatin1Char('\n'))
                k += text[k] == QLatin1Char('\\') ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

struct Source {
    QString path; // from the source root, "matrix/InputData.cpp"
    QString code;
};

// The program's sources: every folder of the tree but the tests', the benchmarks', the scripts',
// the program's read-only files and any build folder.
std::vector<Source> programSources()
{
    const QDir root(sourceRoot());
    const QStringList outside = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("scripts"),
                                 QStringLiteral("programfiles")};
    std::vector<Source> sources;
    for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (outside.contains(folder) || QFile::exists(root.filePath(folder + QStringLiteral("/CMakeCache.txt"))))
            continue;
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            sources.push_back({root.relativeFilePath(file.fileName()), codeOnly(QString::fromUtf8(file.readAll()))});
        }
    }
    return sources;
}

int lineOf(const QString& code, qsizetype at) { return int(code.left(at).count(QLatin1Char('\n'))) + 1; }

struct CatchAll {
    int line;
    bool rethrows;
};

std::vector<CatchAll> catchAlls(const QString& code)
{
    static const QRegularExpression catchAll(QStringLiteral(R"(\bcatch\s*\(\s*\.\.\.\s*\)\s*\{)"));
    static const QRegularExpression rethrow(QStringLiteral(R"(\bthrow\s*;)"));
    std::vector<CatchAll> found;
    for (auto m = catchAll.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        qsizetype at = match.capturedEnd(), depth = 1;
        const qsizetype from = at;
        while (at < code.size() && depth > 0) {
            depth += code[at] == QLatin1Char('{') ? 1 : code[at] == QLatin1Char('}') ? -1 : 0;
            ++at;
        }
        found.push_back({lineOf(code, match.capturedStart()), rethrow.match(code.mid(from, at - from)).hasMatch()});
    }
    return found;
}

int callsOfRunIgnoringErrors(const QString& code)
{
    static const QRegularExpression call(QStringLiteral(R"(\brunIgnoringErrors\s*\()"));
    int n = 0;
    for (auto m = call.globalMatch(code); m.hasNext(); m.next())
        ++n;
    return n;
}

// The places the list beside runIgnoringErrors names: "(calc/CalculationRun.cpp, 3 steps)" is
// three steps in that file, "(files/OpenSave.cpp)" one.
std::map<QString, int> listedSteps()
{
    QFile file(sourceRoot() + QStringLiteral("/core/ErrorHandling.h"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].contains(QStringLiteral("runIgnoringErrors(F&&")))
        ++at;
    EXPECT_LT(at, lines.size()) << "runIgnoringErrors is not in core/ErrorHandling.h";
    QStringList comment;
    for (qsizetype k = at - 1; k >= 0 && !lines[k].trimmed().isEmpty(); --k)
        if (lines[k].trimmed().startsWith(QStringLiteral("//")))
            comment.prepend(lines[k].trimmed().mid(2));
    const QString text = comment.join(QLatin1Char(' ')).simplified();
    static const QRegularExpression place(QStringLiteral(R"(\(([a-z]+/[A-Za-z0-9_]+\.(?:cpp|h))(?:, (\d+) steps)?\))"));
    std::map<QString, int> listed;
    for (auto m = place.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        listed[match.captured(1)] += match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    }
    return listed;
}

bool belowCore(const QString& path) { return path.startsWith(QStringLiteral("solver/")); }

} // namespace

// A catch-all of a file's own that ends the failure is a silent step outside the list's helper.
// Only the solver, below core/, has no runIgnoringErrors to reach: its one is listed (below).
TEST(SilentSteps, NoCatchAllOfItsOwnEndsAFailureOutsideTheSolver)
{
    const std::vector<Source> sources = programSources();
    ASSERT_GT(sources.size(), 100u) << sourceRoot().toStdString();
    QStringList unlisted;
    int rethrowing = 0;
    for (const Source& s : sources) {
        if (s.path == QLatin1String("core/ErrorHandling.h"))
            continue;
        for (const CatchAll& c : catchAlls(s.code)) {
            rethrowing += c.rethrows ? 1 : 0;
            if (!c.rethrows && !belowCore(s.path))
                unlisted << QStringLiteral("%1:%2").arg(s.path).arg(c.line);
        }
    }
    EXPECT_TRUE(unlisted.isEmpty()) << "a catch (...) that ends a failure instead of runIgnoringErrors with its "
                                       "reason listed in core/ErrorHandling.h: "
                                    << unlisted.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(rethrowing, 0) << "the catch-alls that tidy up and go on were not found";
}

// Every file ends as many steps silently as the list says, and the list names only files that do.
TEST(SilentSteps, EachFileEndsSilentlyTheStepsTheListNamesThereAndNoMore)
{
    const std::map<QString, int> listed = listedSteps();
    ASSERT_GE(listed.size(), 10u);
    std::map<QString, int> found;
    for (const Source& s : programSources()) {
        if (s.path == QLatin1String("core/ErrorHandling.h"))
            continue;
        int n = callsOfRunIgnoringErrors(s.code);
        for (const CatchAll& c : catchAlls(s.code))
            n += c.rethrows ? 0 : 1;
        if (n > 0)
            found[s.path] = n;
    }
    for (const auto& [path, n] : found) {
        const auto it = listed.find(path);
        EXPECT_EQ(it == listed.end() ? 0 : it->second, n)
            << path.toStdString() << " ends " << n << " step(s) silently; the list in core/ErrorHandling.h names "
            << (it == listed.end() ? 0 : it->second);
    }
    for (const auto& [path, n] : listed)
        EXPECT_TRUE(found.count(path)) << path.toStdString() << " is listed with " << n
                                       << " silent step(s) but ends none";
}
