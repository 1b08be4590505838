// The irregular values of a column are one run from point 1, on screen as in the saved file and
// in F9's solver input (each reads a column down to its first empty point). A point emptied
// inside the run, by any road, closes the gap: the values below move up one point each, in their
// order; a point of blanks, typed or pasted, is an empty point. A value typed with empty points
// between it and the run's end is refused, and no other value changes. (With point 2 emptied the
// screen kept -3, empty, -5, -6, the file held -3 alone and F9 calculated one point; a value then
// typed at point 3 was refused and point 3's -5 emptied with it.) A file whose irregular values
// hold empty points opens as one run. The editor goes with the value the user chose: a click on
// a value below an emptied point opens it on that value where it moved, and Enter from the
// emptied point goes on to the value that followed it, now at that point.
#include "../files/DataGridsFixture.h"
#include "RealMessages.h"

#include "calc/InputChecks.h"
#include "calc/SolverInput.h"
#include "platform/CellEditor.h"

#include <functional>

namespace {

QWidget* focus() { return QApplication::focusWidget(); }

// The acetate problem with H+'s Tc varied irregularly: -3, -4, -5, -6 mM.
CtiDocument acetateIrregularTc()
{
    CtiDocument d = acetateProblem();
    d.varOption[0] = 1;
    d.components[0].conc = {QString(), QString(), QString(), QString(), QString()};
    d.components[0].irregular = {QStringLiteral("-3"), QStringLiteral("-4"), QStringLiteral("-5"), QStringLiteral("-6")};
    d.noPoints = QString();
    return d;
}

// The ways a user empties a point of an irregular column.
enum class Road {
    BackspaceEnter,      // the cell clicked (its text selected), Backspace, Enter
    KeyByKeyEnter,       // End, Backspace a character at a time, Enter
    DeleteThenClick,     // Delete, then a click on point 1
    BackspaceTab,        // Backspace, then Tab on to the next control
    BackspaceSave,       // Backspace, then Ctrl+S
    BackspaceF9,         // Backspace, then F9
    PasteEmptyCell,      // an empty cell with its line end pasted at the point (right-click, Paste)
    PasteBlockWithAGap,  // from the point above: its own value and an empty cell
    BlanksEnter,         // the cell clicked, blanks typed over its text, Enter
    PasteBlankCell,      // a cell holding one blank pasted at the point
};

struct RoadCase {
    const char* name;
    Road road;
};

const RoadCase kRoads[] = {
    {"Backspace, Enter", Road::BackspaceEnter},
    {"Backspace a key at a time, Enter", Road::KeyByKeyEnter},
    {"Delete, a click on point 1", Road::DeleteThenClick},
    {"Backspace, Tab", Road::BackspaceTab},
    {"Backspace, Ctrl+S", Road::BackspaceSave},
    {"Backspace, F9", Road::BackspaceF9},
    {"an empty cell pasted", Road::PasteEmptyCell},
    {"a block holding an empty cell pasted from the point above", Road::PasteBlockWithAGap},
    {"blanks typed, Enter", Road::BlanksEnter},
    {"a cell of one blank pasted", Road::PasteBlankCell},
};

class IrregularRun : public DataGridsTest {
protected:
    void SetUp() override
    {
        DataGridsTest::SetUp();
        path = folder + QStringLiteral("acetate.cti");
        // What F9 hands the solver: the run's points of the irregular column.
        calculationSteps().buildSolverInput = [this](int16_t points) {
            Skapar_EQZ_rader(points);
            solverPoints = EQZ_Points(1, 1);
            solverValues.clear();
            for (int p = 1; p <= solverPoints && p <= 998; ++p)
                solverValues.push_back(EQZ_Conc(solverColumn, 19 + p));
        };
    }
    void TearDown() override
    {
        calculationSteps() = CalculationSteps{};
        DataGridsTest::TearDown();
    }

    void openProblem(const CtiDocument& doc, int tab)
    {
        writeAll(path, writeCti(doc));
        open(path);
        showTab(tab);
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
    }

    // The texts of column `col` of an irregular grid, points 1 to `points`.
    static QStringList column(const platform::FlexGrid* g, int col, int points)
    {
        QStringList t;
        for (int r = 0; r < points; ++r)
            t << g->textMatrix(r, col);
        return t;
    }

    // Point `row` of `g`'s column `col` emptied by the road.
    void empty(Road road, platform::FlexGrid* g, int row, int col, const char* pasteItem)
    {
        switch (road) {
        case Road::PasteEmptyCell:
            clip.content = QStringLiteral("\r\n");
            ASSERT_TRUE(rightClickAndChoose(g, row, col, pasteItem));
            return;
        case Road::PasteBlockWithAGap:
            clip.content = g->textMatrix(row - 1, col) + QStringLiteral("\r\n\r\n");
            ASSERT_TRUE(rightClickAndChoose(g, row - 1, col, pasteItem));
            return;
        case Road::PasteBlankCell:
            clip.content = QStringLiteral(" \r\n");
            ASSERT_TRUE(rightClickAndChoose(g, row, col, pasteItem));
            return;
        default: break;
        }
        clickCellFromWindowSystem(g, row, col);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(focus());
        ASSERT_TRUE(editor && platform::CellEditor::of(editor) && platform::CellEditor::of(editor)->holds(row, col))
            << "no editor over the point";
        switch (road) {
        case Road::KeyByKeyEnter:
            pressHere(Qt::Key_End);
            while (!editor->text().isEmpty())
                pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            pressHere(Qt::Key_Return);
            return;
        case Road::DeleteThenClick:
            pressHere(Qt::Key_Delete);
            ASSERT_EQ(editor->text(), QString());
            clickCellFromWindowSystem(g, 0, col);
            return;
        case Road::BlanksEnter:
            typeHere(QStringLiteral("   "));
            ASSERT_EQ(editor->text(), QStringLiteral("   "));
            pressHere(Qt::Key_Return);
            return;
        default: break;
        }
        pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        ASSERT_EQ(editor->text(), QString());
        switch (road) {
        case Road::BackspaceEnter: pressHere(Qt::Key_Return); break;
        case Road::BackspaceTab: pressHere(Qt::Key_Tab); break;
        case Road::BackspaceSave: pressHere(Qt::Key_S, Qt::ControlModifier); break;
        case Road::BackspaceF9: pressHere(Qt::Key_F9); break;
        default: break;
        }
        QApplication::processEvents();
    }

    // An editor of the grid that has the keys (given back by the program over the emptied point
    // after a save, or opened by the walk) shows what its point now holds, never the empty text
    // over a value that moved up into it.
    static void expectEditorShowsItsPoint(const platform::FlexGrid* g)
    {
        const platform::CellEditor* over = platform::CellEditor::of(qobject_cast<QLineEdit*>(focus()));
        if (!over || over->grid() != g)
            return;
        ASSERT_TRUE(over->isOpen());
        EXPECT_EQ(over->text(), g->textMatrix(over->row(), over->col())) << "the editor over point " << over->row() + 1;
    }

    // Point 2 of the irregular column emptied by every road, the problem opened afresh for each:
    // the grid shows `shown` (points 1 to 5), and the saved file (`savedValues`) and the solver
    // input hold its values (the solver's as `solver`).
    void everyRoadEmptiesPointTwo(const CtiDocument& doc, int tab, platform::FlexGrid* Input_Data::*gridOf,
                                  const char* shown, const std::function<QStringList(const CtiDocument&)>& savedValues,
                                  const std::vector<double>& solver)
    {
        for (const RoadCase& c : kRoads) {
            SCOPED_TRACE(c.name);
            messages.texts.clear();
            ASSERT_NO_FATAL_FAILURE(openProblem(doc, tab));
            platform::FlexGrid* ir = input->*gridOf;
            ASSERT_NO_FATAL_FAILURE(empty(c.road, ir, 1, 2, "PasteConc"));
            if (!input->isVisible())
                input->show();
            EXPECT_EQ(column(ir, 2, 5).join(u' ').toStdString(), shown);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            ASSERT_NO_FATAL_FAILURE(expectEditorShowsItsPoint(ir));
            ASSERT_NO_FATAL_FAILURE(calculateAndSave());
            EXPECT_EQ(savedValues(*saved).join(u' '), QString::fromLatin1(shown).trimmed());
            EXPECT_EQ(solverPoints, int(solver.size()));
            EXPECT_EQ(solverValues, solver);
            EXPECT_EQ(column(ir, 2, 5).join(u' ').toStdString(), shown);
        }
    }

    // F9, then Ctrl+S: what the solver was handed and what the saved file holds.
    void calculateAndSave()
    {
        solverPoints = -1;
        pressHere(Qt::Key_F9);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        input->show();
        input->activateWindow();
        QApplication::setActiveWindow(input);
        pressHere(Qt::Key_S, Qt::ControlModifier);
        saved = readCti(readAll(path), nullptr);
        ASSERT_TRUE(saved.has_value());
    }

    // Tc in mM as the solver takes it, in M.
    static std::vector<double> molar(std::initializer_list<double> milliMolar)
    {
        std::vector<double> v;
        for (double x : milliMolar)
            v.push_back(x / 1000.0);
        return v;
    }

    QString path;
    int solverColumn = 2; // EQZ_Conc's column of the irregular values: H+ (component 1)
    int solverPoints = -1;
    std::vector<double> solverValues;
    std::optional<CtiDocument> saved;
};

} // namespace

// -3, -4, -5, -6 with point 2 emptied by every road: the grid, the saved file and the solver input
// hold -3, -5, -6.
TEST_F(IrregularRun, APointEmptiedInsideTheRunClosesTheGapOnScreenInTheFileAndInTheCalculation)
{
    everyRoadEmptiesPointTwo(
        acetateIrregularTc(), 2, &Input_Data::ConcIrMSFlex, "-3 -5 -6  ",
        [](const CtiDocument& d) { return d.components[0].irregular; }, molar({-3, -5, -6}));
}

// A value typed right after the run's last point extends it; one typed two points below is
// refused with its message, and the run and the refused point stay as they were.
TEST_F(IrregularRun, AValueTypedAfterAnEmptyPointIsRefusedAndNothingElseChanges)
{
    ASSERT_NO_FATAL_FAILURE(openProblem(acetateIrregularTc(), 2));
    platform::FlexGrid* ir = input->ConcIrMSFlex;
    {
        RealMessages boxes;
        typeIntoCell(ir, 5, 2, QStringLiteral("-8"));
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0].toStdString(),
                  "Point 6 of H+: the irregular values must follow each other from point 1 without an empty point, "
                  "so -8 was not kept.");
    }
    EXPECT_EQ(column(ir, 2, 7).join(u' ').toStdString(), "-3 -4 -5 -6   ");
    // The keys are back on the refused point; a click on point 5 drops what was refused there.
    auto* editor = qobject_cast<QLineEdit*>(focus());
    ASSERT_TRUE(editor == input->ConcIrText && platform::CellEditor::of(editor)->holds(5, 2));
    typeIntoCell(ir, 4, 2, QStringLiteral("-7"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(column(ir, 2, 7).join(u' ').toStdString(), "-3 -4 -5 -6 -7  ");
    ASSERT_NO_FATAL_FAILURE(calculateAndSave());
    EXPECT_EQ(saved->components[0].irregular.join(u' ').toStdString(), "-3 -4 -5 -6 -7");
    EXPECT_EQ(solverPoints, 5);
    EXPECT_EQ(solverValues, molar({-3, -4, -5, -6, -7}));
}

// H+ -4, -4.5, -5 in log {a}, point 2 emptied and "-6" typed at point 3: point 3 is now the run's
// end, and -6 follows it. (The message said "-6 was not kept", and point 3's -5 was gone too.)
TEST_F(IrregularRun, AValueTypedAfterAPointEmptiedFollowsTheRunAndTakesNoValueAway)
{
    CtiDocument doc = acetateIrregularTc();
    doc.varOption[0] = 8;
    doc.components[0].irregular = {QStringLiteral("-4"), QStringLiteral("-4.5"), QStringLiteral("-5")};
    ASSERT_NO_FATAL_FAILURE(openProblem(doc, 2));
    platform::FlexGrid* ir = input->ConcIrMSFlex;
    RealMessages boxes;
    typeIntoCell(ir, 1, 2, QString());
    pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    pressHere(Qt::Key_Return);
    typeIntoCell(ir, 2, 2, QStringLiteral("-6"));
    pressHere(Qt::Key_Return);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(column(ir, 2, 4).join(u' ').toStdString(), "-4 -5 -6 ");
    ASSERT_NO_FATAL_FAILURE(calculateAndSave());
    EXPECT_EQ(saved->components[0].irregular.join(u' ').toStdString(), "-4 -5 -6");
    EXPECT_EQ(solverValues, (std::vector<double>{-4, -5, -6}));
}

namespace {

// One ECCM surface whose solid concentration varies irregularly, 2.5, 3, 3.5, 4 g/l; H+ at
// log {a} -5, the surface component at Tc 0.25 mM.
std::optional<CtiDocument> irregularSurface()
{
    std::optional<CtiDocument> doc = readCti(readAll(fixturePath(QStringLiteral("version2.4.cti"))), nullptr);
    if (!doc)
        return doc;
    doc->varOption[0] = 9;
    doc->components[0].conc = {QString(), QString(), QStringLiteral("-5"), QString(), QString()};
    doc->components[0].irregular.clear();
    doc->varOption[1] = 2;
    doc->components[1].conc = {QStringLiteral("0.25"), QString(), QString(), QString(), QString()};
    doc->varOption[15] = 23;
    CtiSurface& s = doc->surfaces[0];
    s.model = 2;
    s.elek = {QStringLiteral("1.1"), QStringLiteral("0.9"), QStringLiteral("10"), QString()};
    s.solidConc = {};
    s.irregular = {QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("3.5"), QStringLiteral("4")};
    doc->noPoints = QString();
    doc->optimisation = false;
    return doc;
}

} // namespace

// The surfaces' irregular values the same, silently: point 2 emptied closes the gap on screen, in
// the file and in the solver input; an entry two points below the run's end is dropped without a
// message, and nothing changes.
TEST_F(IrregularRun, TheSurfacesIrregularValuesCloseTheGapAndDropAnEntryAfterAnEmptyPointSilently)
{
    const std::optional<CtiDocument> doc = irregularSurface();
    ASSERT_TRUE(doc.has_value());
    solverColumn = 4; // after the two components: surface 1
    everyRoadEmptiesPointTwo(
        *doc, 3, &Input_Data::SolConIrMsflex, "2.5 3.5 4  ",
        [](const CtiDocument& d) { return d.surfaces[0].irregular; }, {2.5, 3.5, 4});

    messages.texts.clear();
    ASSERT_NO_FATAL_FAILURE(openProblem(*doc, 3));
    platform::FlexGrid* ir = input->SolConIrMsflex;
    typeIntoCell(ir, 5, 2, QStringLiteral("6"));
    pressHere(Qt::Key_Return);
    typeIntoCell(ir, 4, 2, QStringLiteral("5"));
    pressHere(Qt::Key_Return);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(column(ir, 2, 7).join(u' ').toStdString(), "2.5 3 3.5 4 5  ");
    ASSERT_NO_FATAL_FAILURE(calculateAndSave());
    EXPECT_EQ(saved->surfaces[0].irregular.join(u' ').toStdString(), "2.5 3 3.5 4 5");
    EXPECT_EQ(solverValues, (std::vector<double>{2.5, 3, 3.5, 4, 5}));
}

namespace {

// A problem file whose irregular values hold empty points: the components' (H+'s Tc) or the
// surfaces' (the solid concentration), and the one run Open makes of them.
struct FileWithGaps {
    const char* name;
    bool surface;
    QStringList texts; // as the file holds them, `4,"-3","","-5","-6"` for the first
    const char* run;
    std::vector<double> solver; // the run as the solver takes it
};

const FileWithGaps kFilesWithGaps[] = {
    {"a middle point empty", false, {"-3", "", "-5", "-6"}, "-3 -5 -6", {-0.003, -0.005, -0.006}},
    {"point 1 empty", false, {"", "-4", "-5", "-6"}, "-4 -5 -6", {-0.004, -0.005, -0.006}},
    {"two gaps", false, {"-3", "", "-5", "", "", "-8"}, "-3 -5 -8", {-0.003, -0.005, -0.008}},
    {"a point of one blank", false, {"-3", "-7", " ", "-9"}, "-3 -7 -9", {-0.003, -0.007, -0.009}},
    {"the surfaces', a middle point empty", true, {"2.5", "", "3.5", "4"}, "2.5 3.5 4", {2.5, 3.5, 4}},
    {"the surfaces', point 1 empty", true, {"", "3", "3.5", "4"}, "3 3.5 4", {3, 3.5, 4}},
    {"the surfaces', two gaps", true, {"2.5", "", "3.5", "", "", "4.5"}, "2.5 3.5 4.5", {2.5, 3.5, 4.5}},
    {"the surfaces', a point of blanks", true, {"2.5", "  ", "3.5"}, "2.5 3.5", {2.5, 3.5}},
};

} // namespace

// Right after Open, no page visited: the grid shows one run, F9 calculates it and a save writes
// it. (`4,"-3","","-5","-6"` showed -3, (empty), -5, -6; F9 calculated -3 alone and a save wrote
// `1,"-3"`; with point 1 empty F9 was refused for H+ and a save wrote "0".)
TEST_F(IrregularRun, AFileWithEmptyPointsOpensAsOneRunThatF9CalculatesAndASaveWrites)
{
    const std::optional<CtiDocument> surface = irregularSurface();
    ASSERT_TRUE(surface.has_value());
    for (const FileWithGaps& f : kFilesWithGaps) {
        SCOPED_TRACE(f.name);
        CtiDocument doc = f.surface ? *surface : acetateIrregularTc();
        (f.surface ? doc.surfaces[0].irregular : doc.components[0].irregular) = f.texts;
        solverColumn = f.surface ? 4 : 2;
        messages.texts.clear();
        ASSERT_NO_FATAL_FAILURE(openActive(path, doc));
        const platform::FlexGrid* ir = f.surface ? input->SolConIrMsflex : input->ConcIrMSFlex;
        const QStringList shown = column(ir, 2, int(f.texts.size()));
        EXPECT_EQ(shown.join(u' ').trimmed().toStdString(), f.run);
        EXPECT_EQ(column(ir, 2, 999).join(QString()), shown.join(QString())) << "a value left below the run";
        ASSERT_NO_FATAL_FAILURE(calculateAndSave());
        const QStringList& saved = f.surface ? this->saved->surfaces[0].irregular : this->saved->components[0].irregular;
        EXPECT_EQ(saved.join(u' ').toStdString(), f.run);
        EXPECT_EQ(solverPoints, int(f.solver.size()));
        EXPECT_EQ(solverValues, f.solver);
    }
}

namespace {

// The components' and the surfaces' irregular values, four of each, and what is typed in them.
struct GridWithFour {
    const char* name;
    bool surface;
    const char* values;  // the four values
    const char* typed;   // a value typed after the editor goes on
    const char* clicked; // point 2 emptied, the value at point 4 clicked, `typed`: the run
    const char* walked;  // point 2 emptied, Enter, `typed`: the run
};

const GridWithFour kGridsWithFour[] = {
    {"the components'", false, "-3 -4 -5 -6", "-9", "-3 -5 -9", "-3 -9 -6"},
    {"the surfaces'", true, "2.5 3 3.5 4", "5", "2.5 3.5 5", "2.5 5 4"},
};

} // namespace

// Point 2 emptied (a click, Backspace), then a click on the value of point 4: the gap closes as
// the point is left, and the editor opens on that value where it moved, point 3, all of it
// selected, so that what is typed replaces it (-3 -4 -5 -6, a click on -6, "-9" made -3 -5 -6 -9:
// the editor opened empty on point 4). Point 2 emptied, then Enter: the editor goes on to the
// value that followed it, now at point 2, and "-9" replaces it (the editor skipped it to point 3).
TEST_F(IrregularRun, TheEditorGoesWithTheValueTheUserChoseWhenAGapCloses)
{
    const std::optional<CtiDocument> surface = irregularSurface();
    ASSERT_TRUE(surface.has_value());
    for (const GridWithFour& g : kGridsWithFour) {
        const CtiDocument doc = g.surface ? *surface : acetateIrregularTc();
        for (const bool click : {true, false}) [&] {
            SCOPED_TRACE(std::string(g.name) + (click ? ", a click on point 4" : ", Enter"));
            messages.texts.clear();
            ASSERT_NO_FATAL_FAILURE(openProblem(doc, g.surface ? 3 : 2));
            platform::FlexGrid* ir = g.surface ? input->SolConIrMsflex : input->ConcIrMSFlex;
            ASSERT_EQ(column(ir, 2, 4).join(u' ').toStdString(), g.values);
            const QString following = ir->textMatrix(click ? 3 : 2, 2);
            typeIntoCell(ir, 1, 2, QString());
            pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            if (click)
                clickCellFromWindowSystem(ir, 3, 2);
            else
                pressHere(Qt::Key_Return);
            QApplication::processEvents();
            const int lands = click ? 2 : 1;
            auto* editor = qobject_cast<QLineEdit*>(focus());
            ASSERT_TRUE(editor && platform::CellEditor::of(editor) && platform::CellEditor::of(editor)->holds(lands, 2))
                << "the editor is not on point " << lands + 1;
            EXPECT_EQ(editor->text(), following);
            EXPECT_EQ(editor->selectedText(), following);
            typeHere(QString::fromLatin1(g.typed));
            pressHere(Qt::Key_Return);
            const char* run = click ? g.clicked : g.walked;
            EXPECT_EQ(column(ir, 2, 4).join(u' ').trimmed().toStdString(), run);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            ASSERT_NO_FATAL_FAILURE(calculateAndSave());
            const QStringList& saved = g.surface ? this->saved->surfaces[0].irregular : this->saved->components[0].irregular;
            EXPECT_EQ(saved.join(u' ').toStdString(), run);
        }();
    }
}
