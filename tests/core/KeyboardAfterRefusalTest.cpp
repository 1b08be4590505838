// A value refused with a message as its cell is left: once the message is answered (Enter on its
// OK), the keys are back on the refused cell, its editor holding what was typed, all of it
// selected, so that what the user types next corrects that cell. The cell keeps its value until
// it takes one, and so does every other (an irregular value typed after an empty point leaves
// the run as it was), and the Enter walk goes on only from a value the cell took.
#include "KeyboardRoads.h"
#include "KeyboardWhereLeftFixture.h"
#include "RealMessages.h"

#include "conditions/IrregularRun.h"
#include "platform/CellEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

QWidget* focus() { return QApplication::focusWidget(); }
std::string nameOf(const QWidget* w) { return w ? w->objectName().toStdString() : "nothing"; }

// The acetate problem with H+ varied irregularly in log {a}: -4, -4.5, -5.
CtiDocument acetateIrregular()
{
    CtiDocument d = acetateInMedium();
    d.varOption[0] = 8;
    d.components[0].conc = {QString(), QString(), QString(), QString(), QString()};
    d.components[0].irregular = {QStringLiteral("-4"), QStringLiteral("-4.5"), QStringLiteral("-5")};
    d.noPoints = QString();
    return d;
}

// The acetate problem with H+ at Tc 100 mM in steps of -5 and Ac- added from a burette (10 mM,
// the burette 100 mM, from 10 ml by 1 ml): the boxes "Initial volume", "Step" and "No. of points"
// are in use beside the grid.
CtiDocument acetateFromBurette()
{
    CtiDocument d = acetateInMedium();
    d.varOption[0] = 3;
    d.components[0].conc = {QStringLiteral("100"), QString(), QString(), QString(), QStringLiteral("-5")};
    d.varOption[1] = 5;
    d.components[1].conc = {QStringLiteral("10"), QString(), QString(), QStringLiteral("100"), QString()};
    d.v0 = QStringLiteral("10");
    d.vt = QStringLiteral("1");
    d.noPoints = QStringLiteral("13");
    return d;
}

// H+ varied irregularly, Ac- added from a burette at irregular volumes: the boxes "Initial
// volume" and "Volume varies irregular" follow the grid.
CtiDocument irregularFromBurette()
{
    CtiDocument d = acetateIrregular();
    d.varOption[1] = 4;
    d.components[1].conc = {QStringLiteral("0"), QString(), QString(), QStringLiteral("100"), QString()};
    d.v0 = QStringLiteral("10");
    d.vtIrreg = QStringLiteral("0\n1\n2");
    return d;
}

class KeyboardAfterRefusal : public KeyboardWhereLeft {
protected:
    // The editor over the cell holds `text`, all of it selected, and has the keys.
    static void expectRefusedCellEdited(const platform::FlexGrid* grid, int row, int col, const QString& text)
    {
        auto* editor = qobject_cast<QLineEdit*>(focus());
        const platform::CellEditor* over = platform::CellEditor::of(editor);
        ASSERT_TRUE(over && over->grid() == grid) << "the keys are on " << nameOf(focus());
        EXPECT_TRUE(over->holds(row, col)) << "the editor is on " << over->row() << ", " << over->col();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), text);
        EXPECT_EQ(editor->selectedText(), text);
    }
    // A cell clicked, `text` typed and Enter pressed, the real message that follows answered by
    // Enter: the messages shown.
    static QStringList typeAndEnterAnswered(platform::FlexGrid* grid, int row, int col, const QString& text)
    {
        RealMessages boxes;
        typeIntoCell(grid, row, col, text);
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        return boxes.texts;
    }
    // What the saved problem holds of a component's concentrations.
    CtiComponent savedComponent(int c)
    {
        pressHere(Qt::Key_S, Qt::ControlModifier);
        const std::optional<CtiDocument> saved = readCti(readAll(path), nullptr);
        EXPECT_TRUE(saved.has_value());
        return saved ? saved->components[std::size_t(c)] : CtiComponent();
    }
};

} // namespace

// The concentrations' grid: a text that is no number, or a number too large, typed into a cell
// and Enter pressed. After the message's OK the next value typed goes into that cell, not into
// the next cell of the walk (H+'s Step, or H+'s log {a} after Ac-'s Tc).
TEST_F(KeyboardAfterRefusal, TheNextValueAfterARefusedConcentrationGoesIntoTheRefusedCell)
{
    const struct {
        const char* name;
        int row, col;
        const char* refused;
        const char* message;
        const char* correction;
    } cases[] = {
        {"H+'s log {a}, no number", 3, 1, "3O", "\"3O\" is not a number. log {a} of H+ keeps its value.", "-3"},
        {"H+'s log {a}, too large", 3, 1, "1e99", "1e99 is too large a number for log {a} of H+, which keeps its value.",
         "-3"},
        {"Ac-'s Tc, no number", 1, 2, "-1-0.1", "\"-1-0.1\" is not a number. Tc (mM) of Ac- keeps its value.", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, writeCti(acetateInMedium()));
        open(path);
        showTab(2);
        platform::FlexGrid* conc = input->ConcMSFlex;
        const QString before = conc->textMatrix(c.row, c.col);
        ASSERT_EQ(typeAndEnterAnswered(conc, c.row, c.col, QString::fromLatin1(c.refused)),
                  QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(conc->textMatrix(c.row, c.col), before);
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, c.row, c.col, QString::fromLatin1(c.refused)));
        typeHere(QString::fromLatin1(c.correction));
        pressHere(Qt::Key_Return);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(conc->textMatrix(c.row, c.col).toStdString(), c.correction);
        // Nothing else took the keys: H+ still steps by -0.5 from its log {a}, Ac- at 10 mM.
        const CtiComponent h = savedComponent(0), ac = savedComponent(1);
        EXPECT_EQ(h.conc[4].toStdString(), "-0.5");
        EXPECT_EQ(h.conc[2].toStdString(), c.col == 1 ? c.correction : "-4");
        EXPECT_EQ(ac.conc[0].toStdString(), c.col == 2 ? c.correction : "10");
    }
}

// The irregular values: a text that is no number at point 2, and a value typed at point 5 while
// point 4 is empty. After the OK the keys are on the refused point; what is typed goes there.
TEST_F(KeyboardAfterRefusal, TheNextValueAfterARefusedIrregularValueGoesIntoTheRefusedPoint)
{
    writeAll(path, writeCti(acetateIrregular()));
    open(path);
    showTab(2);
    platform::FlexGrid* ir = input->ConcIrMSFlex;
    ASSERT_EQ(typeAndEnterAnswered(ir, 1, 2, QStringLiteral("3O")).size(), 1);
    ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(ir, 1, 2, QStringLiteral("3O")));
    typeHere(QStringLiteral("-4.25"));
    pressHere(Qt::Key_Return);
    EXPECT_EQ(ir->textMatrix(1, 2).toStdString(), "-4.25");
    EXPECT_EQ(ir->textMatrix(2, 2).toStdString(), "-5");

    // Point 5 after the empty point 4: refused, and refused again for the same point when the
    // next value typed there is Entered, while no other point changes.
    {
        const QStringList first = typeAndEnterAnswered(ir, 4, 2, QStringLiteral("-6"));
        ASSERT_EQ(first.size(), 1);
        EXPECT_TRUE(first[0].startsWith(QStringLiteral("Point 5 of H+"))) << first[0].toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(ir, 4, 2, QStringLiteral("-6")));
        RealMessages boxes;
        typeHere(QStringLiteral("-7"));
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Point 5 of H+"))) << boxes.texts[0].toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(ir, 4, 2, QStringLiteral("-7")));
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(ir->textMatrix(r, 2), QString()) << "point " << r + 1;
    const CtiComponent h = savedComponent(0);
    EXPECT_EQ(h.irregular.join(u' ').toStdString(), "-4 -4.25 -5");
}

// After the message, a click on another cell wins at once: the refused text is dropped with no
// second message (the refused cell keeps its value, as the message said), and the clicked cell
// opens its editor as after any click, so that what is typed next goes there.
TEST_F(KeyboardAfterRefusal, AClickElsewhereAfterTheMessageDropsTheRefusedTextAndTheClickedCellTakesTheKeys)
{
    enum class Grid { Conc, Irregular };
    const struct {
        const char* name;
        bool irregular; // H+ varied irregularly
        Grid refusedIn;
        int row, col;
        Grid clickedIn;
        int clickedRow, clickedCol;
        const char* typed;
    } cases[] = {
        {"H+'s log {a}, then Ac-'s Tc", false, Grid::Conc, 3, 1, Grid::Conc, 1, 2, "7"},
        {"H+'s log {a}, then H+'s Step", false, Grid::Conc, 3, 1, Grid::Conc, 5, 1, "-7"},
        {"Ac-'s Tc, then H+'s irregular point 1", true, Grid::Conc, 1, 2, Grid::Irregular, 0, 2, "-7"},
        {"H+'s irregular point 2, then Ac-'s Tc", true, Grid::Irregular, 1, 2, Grid::Conc, 1, 2, "7"},
        {"H+'s irregular point 2, then point 3", true, Grid::Irregular, 1, 2, Grid::Irregular, 2, 2, "-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, writeCti(c.irregular ? acetateIrregular() : acetateInMedium()));
        open(path);
        showTab(2);
        const auto grid = [&](Grid g) { return g == Grid::Conc ? input->ConcMSFlex : input->ConcIrMSFlex; };
        platform::FlexGrid* refusedGrid = grid(c.refusedIn);
        platform::FlexGrid* clickedGrid = grid(c.clickedIn);
        const QString before = refusedGrid->textMatrix(c.row, c.col);
        ASSERT_EQ(typeAndEnterAnswered(refusedGrid, c.row, c.col, QStringLiteral("3O")).size(), 1);
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(refusedGrid, c.row, c.col, QStringLiteral("3O")));
        {
            RealMessages boxes;
            clickCellFromWindowSystem(clickedGrid, c.clickedRow, c.clickedCol);
            QApplication::processEvents();
            EXPECT_TRUE(boxes.texts.isEmpty()) << "a second message: " << boxes.texts.join(u'|').toStdString();
        }
        auto* editor = qobject_cast<QLineEdit*>(focus());
        const platform::CellEditor* over = platform::CellEditor::of(editor);
        ASSERT_TRUE(over && over->grid() == clickedGrid && over->holds(c.clickedRow, c.clickedCol))
            << "the keys are on " << nameOf(focus());
        typeHere(QString::fromLatin1(c.typed));
        pressHere(Qt::Key_Return);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(clickedGrid->textMatrix(c.clickedRow, c.clickedCol).toStdString(), c.typed);
        EXPECT_EQ(refusedGrid->textMatrix(c.row, c.col), before);
    }
}

// A refused text the user changed after the message is checked again when its cell is left by a
// click: its own message, and then the click goes on to its cell.
TEST_F(KeyboardAfterRefusal, ARefusedTextChangedAfterTheMessageIsCheckedAgainWhenAClickLeavesIt)
{
    showTab(2);
    platform::FlexGrid* conc = input->ConcMSFlex;
    ASSERT_EQ(typeAndEnterAnswered(conc, 3, 1, QStringLiteral("3O")).size(), 1);
    {
        RealMessages boxes;
        typeHere(QStringLiteral("4X"));
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(conc, 1, 2, QStringLiteral("7")));
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("\"4X\" is not a number. log {a} of H+ keeps its value.")});
    }
    pressHere(Qt::Key_Return);
    EXPECT_EQ(conc->textMatrix(1, 2).toStdString(), "7");
    EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "-4");
}

// Tab from a refused value on to the next box (the number of points, whose getting the keys
// writes the grids back) shows the message once and brings the keys back to the refused cell;
// a click on that box keeps the keys there. (The message's own focus changes wrote the still
// open editor back again, message after message, where the window took the activation back
// while the message closed.)
TEST_F(KeyboardAfterRefusal, TabOnFromARefusedValueComesBackToItAndAClickOnTheBoxStaysThere)
{
    for (const bool byTab : {true, false}) {
        SCOPED_TRACE(byTab ? "Tab" : "a click on the box");
        writeAll(path, writeCti(acetateInMedium()));
        open(path);
        showTab(2);
        platform::FlexGrid* conc = input->ConcMSFlex;
        {
            RealMessages boxes;
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(conc, 1, 2, QStringLiteral("3O")));
            if (byTab)
                pressHere(Qt::Key_Tab);
            else
                clickFromWindowSystem(input->NoPoints, input->NoPoints->rect().center());
            QApplication::processEvents();
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
        }
        if (byTab) {
            ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 1, 2, QStringLiteral("3O")));
        } else {
            ASSERT_EQ(focus(), input->NoPoints) << nameOf(focus());
            pressHere(Qt::Key_End);
        }
        typeHere(QStringLiteral("0"));
        pressHere(Qt::Key_Return);
        EXPECT_EQ(conc->textMatrix(1, 2).toStdString(), byTab ? "0" : "10");
        EXPECT_EQ(input->NoPoints->text().toStdString(), byTab ? "13" : "130");
    }
}

// Leaving a refused value by Tab or Shift+Tab is leaving its cell, whatever control the key
// reaches: a box whose getting the keys writes the grids back, or a control that writes nothing
// (the irregular grid's Tab reaches no box when the number of points follows from its values).
// The message shows once and the keys come back to the refused cell; nothing reached takes them,
// so that Enter corrects the cell rather than pressing what Tab reached.
TEST_F(KeyboardAfterRefusal, TabOrShiftTabFromARefusedValueShowsTheMessageAndComesBackToIt)
{
    const CtiDocument burette = irregularFromBurette();
    const struct {
        const char* name;
        CtiDocument problem;
        bool irregular;
        int key;
    } cases[] = {
        {"a concentration, Tab on to the number of points", acetateInMedium(), false, Qt::Key_Tab},
        {"a concentration, Shift+Tab", acetateInMedium(), false, Qt::Key_Backtab},
        {"an irregular value, Tab on to Calculate", acetateIrregular(), true, Qt::Key_Tab},
        {"an irregular value, Shift+Tab", acetateIrregular(), true, Qt::Key_Backtab},
        {"an irregular value, Tab on to V0", burette, true, Qt::Key_Tab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, writeCti(c.problem));
        open(path);
        showTab(2);
        platform::FlexGrid* grid = c.irregular ? input->ConcIrMSFlex : input->ConcMSFlex;
        const int row = c.irregular ? 1 : 3, col = c.irregular ? 2 : 1;
        const QString before = grid->textMatrix(row, col);
        [&] {
            {
                RealMessages boxes;
                ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, row, col, QStringLiteral("3O")));
                pressHere(c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::processEvents();
                ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
            }
            ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, row, col, QStringLiteral("3O")));
            EXPECT_EQ(grid->textMatrix(row, col), before);
            typeHere(QStringLiteral("-3"));
            pressHere(Qt::Key_Return);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            EXPECT_EQ(grid->textMatrix(row, col).toStdString(), "-3");
            EXPECT_FALSE(win<UserCalcRes>().isVisible()) << "Enter calculated";
        }();
        messages.texts.clear();
    }
}

namespace {

// Where a value is refused in these roads: the page, the grid, the cell, what is typed there.
enum class Refusing { Conc, Irregular, SurfaceIrregular };

struct RefusedCell {
    Refusing grid;
    int row, col;
    const char* typed;
};

} // namespace

class KeyboardAfterRefusalClicked : public KeyboardAfterRefusal {
protected:
    platform::FlexGrid* gridOf(Refusing g) const
    {
        return g == Refusing::Conc        ? input->ConcMSFlex
             : g == Refusing::Irregular   ? input->ConcIrMSFlex
                                          : input->SolConIrMsflex;
    }
    // The problem opened and its page shown: the concentrations' problems as given; for the
    // surfaces, one surface whose solid concentration varies irregularly over 998 points, the
    // most an irregular column holds, so that a value at point 999 is refused.
    void openOnPage(const CtiDocument* problem)
    {
        if (problem) {
            writeAll(path, writeCti(*problem));
            open(path);
            showTab(2);
            return;
        }
        open(writeProblemWithAFullSurface(QStringLiteral("surfaces.cti")));
        showTab(3);
    }
    // What the window does once the message is gone has been done: the activation given back,
    // and the keys given where the window's home puts them.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Each case run with the window made active again at once after a message, and later, once
    // the handler that showed it has gone on (as an X window manager does it).
    template <typename Case, std::size_t N, typename Run>
    void eachCase(const Case (&cases)[N], Run run)
    {
        for (const auto activation : {RealMessages::Activation::AtOnce, RealMessages::Activation::Later})
            for (const Case& c : cases) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(activation == RealMessages::Activation::Later ? "the window active again later" : "at once");
                run(c, activation);
                messages.texts.clear();
            }
    }
    // The cell's text refused with its message, answered by Enter: the editor is back over the
    // cell holding it, all of it selected.
    void refuse(const RefusedCell& at, RealMessages::Activation activation)
    {
        platform::FlexGrid* grid = gridOf(at.grid);
        if (!grid->cellIsInView(at.row, at.col))
            grid->setTopRow(std::max(at.row - 3, 0));
        {
            RealMessages boxes(activation);
            ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, at.row, at.col, QString::fromLatin1(at.typed)));
            pressHere(Qt::Key_Return);
            settle();
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, at.row, at.col, QString::fromLatin1(at.typed)));
    }
};

// After a refusal's message, a press on a box, a list or a button of the page wins at once, as a
// click on another cell does: no second message, the refused cell keeps its value, and the
// pressed control has the keys. (A box whose getting the keys writes the grids back checked the
// refused text again: its message came a second time.)
TEST_F(KeyboardAfterRefusalClicked, APressOnAControlOfThePageAfterTheMessageWinsAtOnce)
{
    const CtiDocument fromBurette = acetateFromBurette(), irregular = irregularFromBurette();
    const struct {
        const char* name;
        const CtiDocument* problem; // null: the surfaces' problem
        RefusedCell refused;
        const char* control;
        const char* typed;    // then typed at the end of the box, when it is one
        const char* expected; // what the box then holds
    } cases[] = {
        {"H+'s Tc, then No. of points", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "NoPoints", "5", "135"},
        {"H+'s Tc, then the burette's Initial volume", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "V0", "5", "105"},
        {"Ac-'s burette Tc, then the volume's Step", &fromBurette, {Refusing::Conc, 4, 2, "1e99"}, "Vt", "5", "15"},
        {"H+'s irregular point 2, then Initial volume", &irregular, {Refusing::Irregular, 1, 2, "3O"}, "V0", "5",
         "105"},
        {"H+'s irregular point 5 after an empty point, then the irregular volumes", &irregular,
         {Refusing::Irregular, 4, 2, "-6"}, "VtIrreg", "", ""},
        {"H+'s Step, then No. of points", &fromBurette, {Refusing::Conc, 5, 1, "x"}, "NoPoints", "0", "130"},
        {"the surface's point 999, then its capacitance list", nullptr,
         {Refusing::SurfaceIrregular, MaxIrrValues, 2, "0.5"}, "Opt_surf_combo_0", "", ""},
        {"the surface's point 999, then its model's button", nullptr,
         {Refusing::SurfaceIrregular, MaxIrrValues, 2, "0.5"}, "ECCM_0", "", ""},
    };
    eachCase(cases, [&](const auto& c, RealMessages::Activation activation) {
        ASSERT_NO_FATAL_FAILURE(openOnPage(c.problem));
        platform::FlexGrid* grid = gridOf(c.refused.grid);
        const QString before = grid->textMatrix(c.refused.row, c.refused.col);
        ASSERT_NO_FATAL_FAILURE(refuse(c.refused, activation));
        auto* control = input->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(control && control->isVisible() && control->isEnabled()) << c.control;
        {
            RealMessages boxes(activation);
            clickFromWindowSystem(control, control->rect().center());
            settle();
            EXPECT_TRUE(boxes.texts.isEmpty()) << "a second message: " << boxes.texts.join(u'|').toStdString();
        }
        EXPECT_TRUE(focus() == control || control->isAncestorOf(focus())) << "the keys are on " << nameOf(focus());
        EXPECT_FALSE(grid->cellEditor()->isOpen());
        EXPECT_EQ(grid->textMatrix(c.refused.row, c.refused.col), before);
        if (auto* box = qobject_cast<QLineEdit*>(control); box && *c.typed) {
            pressHere(Qt::Key_End);
            typeHere(QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text().toStdString(), c.expected);
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        }
        if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->hidePopup();
        EXPECT_EQ(grid->textMatrix(c.refused.row, c.refused.col), before);
    });
}

// A refused text changed after the message and then left by a click on another cell: its own
// message once, and then the click wins as a first refusal by a click does: the clicked cell
// opens its editor and takes the next keys. (After that message no editor was open anywhere and
// the keys were on the grid, where they went nowhere, where the window manager gives the window
// its activation back only once the press has gone on to its cell: the keys went back to the
// grid the press had given them to. A first refusal by a click met the same there.)
TEST_F(KeyboardAfterRefusalClicked, ARefusedTextChangedThenLeftByAClickGetsItsMessageAndTheClickedCellTakesTheKeys)
{
    const CtiDocument fromBurette = acetateFromBurette(), irregular = irregularFromBurette();
    const int last = MaxIrrValues;
    const struct {
        const char* name;
        const CtiDocument* problem; // null: the surfaces' problem
        RefusedCell refused;
        const char* changedTo; // typed after Backspace; null: the click is the first refusal (no Enter)
        Refusing clickedIn;
        int clickedRow, clickedCol;
        const char* typed; // then Enter
    } cases[] = {
        {"H+'s Tc \"P\", then Ac-'s Tc", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "P", Refusing::Conc, 1, 2, "7"},
        {"H+'s Tc \"P\", then H+'s Step", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "P", Refusing::Conc, 5, 1,
         "-7"},
        {"H+'s Tc \"1e99\", then Ac-'s burette Tc", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "1e99",
         Refusing::Conc, 4, 2, "7"},
        {"H+'s irregular point 2 \"P\", then point 3", &irregular, {Refusing::Irregular, 1, 2, "3O"}, "P",
         Refusing::Irregular, 2, 2, "-7"},
        {"H+'s irregular point 2 \"P\", then Ac-'s Tc", &irregular, {Refusing::Irregular, 1, 2, "3O"}, "P",
         Refusing::Conc, 1, 2, "7"},
        {"the surface's point 999 \"0.7\", then point 998", nullptr,
         {Refusing::SurfaceIrregular, last, 2, "0.5"}, "0.7", Refusing::SurfaceIrregular, last - 1, 2, "7"},
        {"H+'s Tc \"3O\" left by a click on Ac-'s Tc", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, nullptr,
         Refusing::Conc, 1, 2, "7"},
        {"H+'s irregular point 2 \"3O\" left by a click on point 3", &irregular, {Refusing::Irregular, 1, 2, "3O"},
         nullptr, Refusing::Irregular, 2, 2, "-7"},
    };
    eachCase(cases, [&](const auto& c, RealMessages::Activation activation) {
        ASSERT_NO_FATAL_FAILURE(openOnPage(c.problem));
        platform::FlexGrid* grid = gridOf(c.refused.grid);
        platform::FlexGrid* clicked = gridOf(c.clickedIn);
        const QString before = grid->textMatrix(c.refused.row, c.refused.col);
        const QString changed = QString::fromLatin1(c.changedTo ? c.changedTo : c.refused.typed);
        if (c.changedTo)
            ASSERT_NO_FATAL_FAILURE(refuse(c.refused, activation));
        {
            RealMessages boxes(activation);
            if (c.changedTo)
                pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            else
                ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, c.refused.row, c.refused.col, QString()));
            typeHere(changed);
            clickCellFromWindowSystem(clicked, c.clickedRow, c.clickedCol);
            settle();
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
            EXPECT_TRUE(boxes.texts[0].contains(changed)) << boxes.texts[0].toStdString();
        }
        auto* editor = qobject_cast<QLineEdit*>(focus());
        const platform::CellEditor* over = platform::CellEditor::of(editor);
        ASSERT_TRUE(over && over->grid() == clicked && over->holds(c.clickedRow, c.clickedCol))
            << "the keys are on " << nameOf(focus());
        EXPECT_TRUE(grid == clicked || !grid->cellEditor()->isOpen());
        typeHere(QString::fromLatin1(c.typed));
        pressHere(Qt::Key_Return);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(clicked->textMatrix(c.clickedRow, c.clickedCol).toStdString(), c.typed);
        EXPECT_EQ(grid->textMatrix(c.refused.row, c.refused.col), before);
    });
}

// A refused text changed after the message and left by a click on a box of the page: its own
// message once, the cell keeps its value, and the box keeps the keys the click gave it.
TEST_F(KeyboardAfterRefusalClicked, ARefusedTextChangedThenLeftByAClickOnABoxGetsItsMessageAndTheBoxKeepsTheKeys)
{
    const CtiDocument fromBurette = acetateFromBurette(), irregular = irregularFromBurette();
    const struct {
        const char* name;
        const CtiDocument* problem;
        RefusedCell refused;
        const char* control;
        const char* expected; // the box once "5" is typed at its end
    } cases[] = {
        {"H+'s Tc \"P\", then No. of points", &fromBurette, {Refusing::Conc, 1, 1, "3O"}, "NoPoints", "135"},
        {"H+'s irregular point 2 \"P\", then Initial volume", &irregular, {Refusing::Irregular, 1, 2, "3O"}, "V0",
         "105"},
    };
    eachCase(cases, [&](const auto& c, RealMessages::Activation activation) {
        ASSERT_NO_FATAL_FAILURE(openOnPage(c.problem));
        platform::FlexGrid* grid = gridOf(c.refused.grid);
        const QString before = grid->textMatrix(c.refused.row, c.refused.col);
        ASSERT_NO_FATAL_FAILURE(refuse(c.refused, activation));
        auto* box = input->findChild<QLineEdit*>(QString::fromLatin1(c.control));
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled()) << c.control;
        {
            RealMessages boxes(activation);
            pressWhereFocused(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
            typeHere(QStringLiteral("P"));
            clickFromWindowSystem(box, box->rect().center());
            settle();
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
            EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("\"P\" is not a number"))) << boxes.texts[0].toStdString();
        }
        ASSERT_EQ(focus(), box) << "the keys are on " << nameOf(focus());
        EXPECT_FALSE(grid->cellEditor()->isOpen());
        pressHere(Qt::Key_End);
        typeHere(QStringLiteral("5"));
        EXPECT_EQ(box->text().toStdString(), c.expected);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
        EXPECT_EQ(grid->textMatrix(c.refused.row, c.refused.col), before);
    });
}

// After the message, the refused text stays until the user leaves its cell or types. A press on
// the part of the refused cell that its editor leaves uncovered is a press on that cell, not a
// click elsewhere: the text stays, and Enter refuses it again. The same text given back and
// Entered again untouched is refused again too: it was never written, so the walk stays on it.
TEST_F(KeyboardAfterRefusal, TheRefusedTextStaysUntilItsCellIsLeftAndEnterOnItRefusesItAgain)
{
    const QString message = QStringLiteral("\"3O\" is not a number. log {a} of H+ keeps its value.");
    for (const bool press : {true, false}) {
        SCOPED_TRACE(press ? "a press on the cell beside its editor, then Enter" : "Enter again");
        writeAll(path, writeCti(acetateInMedium()));
        openThroughMenu(path); // the refused text left before is refused once more on the way
        messages.texts.clear();
        showTab(2);
        platform::FlexGrid* conc = input->ConcMSFlex;
        ASSERT_EQ(typeAndEnterAnswered(conc, 3, 1, QStringLiteral("3O")), QStringList{message});
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
        RealMessages boxes;
        if (press) {
            const std::optional<QPoint> beside = besideTheEditor(conc, input->ConcText, 3, 1);
            ASSERT_TRUE(beside) << "the editor covers its whole cell";
            clickFromWindowSystem(conc->viewport(), QPointF(*beside));
            QApplication::processEvents();
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
            EXPECT_TRUE(input->ConcText->isVisible());
            EXPECT_EQ(input->ConcText->text().toStdString(), "3O");
            EXPECT_EQ(focus(), input->ConcText) << nameOf(focus());
        }
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts, QStringList{message});
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
        EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "-4");
    }
}

// A press in the refused text's own editor is the user's press in a text box: the text stays
// with the keys, the press puts the cursor where it lands (after "3O", past its end), and what is
// typed from there corrects it.
TEST_F(KeyboardAfterRefusal, APressInTheRefusedTextItselfPlacesItsCursorThere)
{
    showTab(2);
    platform::FlexGrid* conc = input->ConcMSFlex;
    ASSERT_EQ(typeAndEnterAnswered(conc, 3, 1, QStringLiteral("3O")).size(), 1);
    ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
    RealMessages boxes;
    QLineEdit* editor = input->ConcText;
    clickFromWindowSystem(editor, QPointF(editor->width() - 3, editor->height() / 2.0));
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(editor->isVisible()) << "the press dropped the refused text";
    EXPECT_EQ(focus(), editor) << nameOf(focus());
    EXPECT_EQ(editor->text().toStdString(), "3O");
    EXPECT_FALSE(editor->hasSelectedText());
    EXPECT_EQ(editor->cursorPosition(), 2);
    pressHere(Qt::Key_Backspace);
    typeHere(QStringLiteral("0"));
    pressHere(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "30");
}

// A press drops an untouched refused text only within its own window: a click in another window
// of the program (the results window's column box) leaves it, and once the input window is
// chosen again its editor holds it and Enter refuses it again.
TEST_F(KeyboardAfterRefusal, AClickInAnotherWindowAfterTheMessageKeepsTheRefusedText)
{
    ASSERT_NO_FATAL_FAILURE(calculate());
    choose("Main_Win_ChemMx");
    showTab(2);
    UserCalcRes& results = win<UserCalcRes>();
    ASSERT_TRUE(results.isVisible());
    platform::FlexGrid* conc = input->ConcMSFlex;
    ASSERT_EQ(typeAndEnterAnswered(conc, 3, 1, QStringLiteral("3O")).size(), 1);
    ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
    RealMessages boxes;
    clickFromWindowSystem(results.ColValtxt, results.ColValtxt->rect().center());
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    choose("Main_Win_ChemMx");
    ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
    pressHere(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("\"3O\" is not a number. log {a} of H+ keeps its value.")});
    EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "-4");
}

// A press on the editor's own frame is on none of its window's controls: a click on the input
// window's title after the message, or a drag of the title that moves the window, leaves the
// refused text in its editor with the keys, and Enter refuses it again. Taking the frame for the
// window dropped the text at the press, the cell's value kept, and Enter then went on below.
TEST_F(KeyboardAfterRefusal, APressOnTheWindowsOwnTitleAfterTheMessageKeepsTheRefusedText)
{
    platform::FlexGrid* conc = input->ConcMSFlex;
    QMdiSubWindow* frame = input->frame();
    ASSERT_TRUE(frame);
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "the title dragged" : "the title clicked");
        showTab(2);
        ASSERT_EQ(typeAndEnterAnswered(conc, 3, 1, QStringLiteral("3O")).size(), 1);
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
        RealMessages boxes;
        const QPoint place = frame->pos();
        if (drag) {
            const QPointF from = titleCaption(frame), to = from + QPointF(30, 20);
            QMouseEvent press(QEvent::MouseButtonPress, from, frame->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            deliverFromWindowSystem(frame, press);
            QMouseEvent move(QEvent::MouseMove, to, frame->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            deliverFromWindowSystem(frame, move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, frame->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            deliverFromWindowSystem(frame, release);
            QApplication::processEvents();
            ASSERT_NE(frame->pos(), place) << "the window moved";
        } else {
            clickTitleBar(frame);
        }
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("\"3O\" is not a number. log {a} of H+ keeps its value.")});
        EXPECT_EQ(conc->textMatrix(3, 1).toStdString(), "-4");
        // The message answered, the keys back on the refused text: a number typed over it is taken.
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, 3, 1, QStringLiteral("3O")));
        typeHere(QStringLiteral("-4"));
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts.size(), 1);
    }
}

// A click on another page's tab after the message is a press on another control of the window:
// the refused text is dropped with no second message, and the refused cell keeps its value. Back
// on the page by its tab, the keys are where the user left them, in the editor over that cell,
// which holds the cell's value whole selected, so that what is typed replaces it. (The keys came
// back to the grid with no editor open, where a digit opened none over the cell left.) That
// editor is the program's: the first press in it is a click on its cell, the value stays whole
// selected (taken for the user's, a press at its end and "-7" made -4-7).
TEST_F(KeyboardAfterRefusal, AnotherPagesTabAfterTheMessageDropsTheRefusedTextAndThePageGivesItsCellBack)
{
    const struct {
        const char* name;
        bool irregular; // H+ varied irregularly
        int row, col;
        const char* value; // the cell's value, kept
    } cases[] = {
        {"H+'s log {a}", false, 3, 1, "-4"},
        {"H+'s irregular point 2", true, 1, 2, "-4.5"},
    };
    for (const bool press : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (press ? ", a press at the end of the editor given back" : ""));
            writeAll(path, writeCti(c.irregular ? acetateIrregular() : acetateInMedium()));
            open(path);
            showTab(2);
            platform::FlexGrid* grid = c.irregular ? input->ConcIrMSFlex : input->ConcMSFlex;
            ASSERT_EQ(typeAndEnterAnswered(grid, c.row, c.col, QStringLiteral("3O")).size(), 1);
            ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, c.row, c.col, QStringLiteral("3O")));
            {
                RealMessages boxes;
                clickTab(1);
                clickTab(2);
                EXPECT_TRUE(boxes.texts.isEmpty()) << "a second message: " << boxes.texts.join(u'|').toStdString();
            }
            EXPECT_EQ(grid->textMatrix(c.row, c.col).toStdString(), c.value);
            ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, c.row, c.col, QString::fromLatin1(c.value)));
            if (press) {
                auto* editor = qobject_cast<QLineEdit*>(focus());
                clickFromWindowSystem(editor, QPointF(editor->width() - 3, editor->height() / 2.0));
                QApplication::processEvents();
                ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, c.row, c.col, QString::fromLatin1(c.value)));
            }
            typeHere(QStringLiteral("-7"));
            pressHere(Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
            EXPECT_EQ(grid->textMatrix(c.row, c.col).toStdString(), "-7");
        }
}

// Tab and Shift+Tab from the surfaces' irregular editor leave its cell as Enter does: a value the
// point takes is written and the keys go on to the control the tab order reaches from the editor;
// a value at point 999, beyond the 998 points an irregular variation holds, is refused with the
// message and the keys come back to it.
TEST_F(KeyboardAfterRefusal, TabFromTheSurfacesIrregularEditorLeavesItsCellAsEnterDoes)
{
    // The surface's solid concentration at all 998 points an irregular variation holds.
    const QString problem = writeProblem(QStringLiteral("irregular-surface.cti"), true);
    {
        std::optional<CtiDocument> doc = readCti(readAll(problem), nullptr);
        ASSERT_TRUE(doc.has_value());
        doc->surfaces[0].irregular.clear();
        for (int i = 1; i <= MaxIrrValues; ++i)
            doc->surfaces[0].irregular << QString::number(2 + i % 10);
        writeAll(problem, writeCti(*doc));
    }
    const struct {
        const char* name;
        int row;
        int key;
        const char* typed;
        const char* written; // the point's value afterwards
        bool taken;
    } cases[] = {
        {"point 4, Tab", 3, Qt::Key_Tab, "4", "4", true},
        {"point 4, Shift+Tab", 3, Qt::Key_Backtab, "4", "4", true},
        {"point 999, Tab", MaxIrrValues, Qt::Key_Tab, "0.5", "", false},
        {"point 999, Shift+Tab", MaxIrrValues, Qt::Key_Backtab, "0.5", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openThroughMenu(problem); // a refused value left before is refused once more on the way
        messages.texts.clear();
        showTab(3);
        platform::FlexGrid* grid = input->SolConIrMsflex;
        ASSERT_TRUE(grid->isVisible());
        grid->setTopRow(std::max(0, c.row - 2));
        QApplication::processEvents();
        const bool forward = c.key == Qt::Key_Tab;
        RealMessages boxes;
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, c.row, 2, QString::fromLatin1(c.typed)));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_EQ(editor, input->SolConIrText) << nameOf(editor);
        // What Tab reaches from the editor, as Qt walks the tab order.
        QWidget* next = editor;
        do
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        while (next != editor
               && !(input->isAncestorOf(next) && next->isVisible() && next->isEnabled() && !next->focusProxy()
                    && (next->focusPolicy() & Qt::TabFocus)));
        pressHere(c.key, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(grid->textMatrix(c.row, 2).toStdString(), c.written);
        if (!c.taken) {
            ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
            EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Point 999 of "))) << boxes.texts[0].toStdString();
            ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(grid, c.row, 2, QString::fromLatin1(c.typed)));
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
            // An option reached hands the keys on to the option chosen in its group.
            const auto* option = qobject_cast<QRadioButton*>(focus());
            const bool inGroup = option && option->isChecked() && qobject_cast<QRadioButton*>(next)
                              && option->parentWidget() == next->parentWidget();
            EXPECT_TRUE(focus() == next || inGroup) << "the keys are on " << nameOf(focus()) << ", not on " << nameOf(next);
            EXPECT_NE(focus(), grid);
            if (forward)
                EXPECT_NE(focus(), input->ElekMSFlex);
        }
        messages.texts.clear();
    }
}

// A press on a blank part of the input window, where no control lies (the page shown or the
// window around its pages, a caption of the page: "Initial volume"), is on none of its controls,
// as a press on its title is: after the message, with the window active or made active again by
// that press after another window, the refused text stays in its editor with the keys, all of it
// selected, and Enter refuses it again. (The press dropped it, the cell's value kept, as a press
// on another control does.)
TEST_F(KeyboardAfterRefusal, APressOnABlankPartOfTheWindowAfterTheMessageKeepsTheRefusedText)
{
    enum Where { Window, Page, AfterAnother, Caption };
    const CtiDocument fromBurette = acetateFromBurette();
    for (const Where where : {Window, Page, AfterAnother, Caption}) {
        SCOPED_TRACE(where == AfterAnother ? "after another window"
                     : where == Page      ? "the window active, the page's own blank"
                     : where == Caption   ? "the window active, the caption \"Initial volume\""
                                          : "the window active");
        // H+'s log {a}; with Ac- from a burette, whose boxes have their captions, H+'s Tc.
        if (where == Caption) {
            writeAll(path, writeCti(fromBurette));
            open(path);
        }
        const int row = where == Caption ? 1 : 3;
        const QString message = where == Caption
                                  ? QStringLiteral("\"3O\" is not a number. Tc (mM) of H+ keeps its value.")
                                  : QStringLiteral("\"3O\" is not a number. log {a} of H+ keeps its value.");
        platform::FlexGrid* conc = input->ConcMSFlex;
        const QString value = conc->textMatrix(row, 1);
        showTab(2);
        ASSERT_EQ(typeAndEnterAnswered(conc, row, 1, QStringLiteral("3O")), QStringList{message});
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, row, 1, QStringLiteral("3O")));
        RealMessages boxes;
        if (where == AfterAnother) {
            ASSERT_TRUE(keyboard_roads::run(keyboard_roads::Road::BlankBodyAfterAnother, main.get()));
        } else if (where == Page) {
            // Most of what a user sees blank is the page itself, beside the grids and boxes.
            QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
            const std::optional<QPoint> blank = keyboard_roads::detail::blankPointOfPage(page);
            ASSERT_TRUE(blank) << "no blank part in the page";
            clickFromWindowSystem(page, QPointF(*blank));
            QApplication::processEvents();
        } else if (where == Caption) {
            QLabel* caption = nullptr;
            for (QLabel* l : input->findChildren<QLabel*>())
                if (l->text() == QLatin1String("Initial volume") && l->isVisible())
                    caption = l;
            ASSERT_TRUE(caption) << "no caption \"Initial volume\" shown";
            clickFromWindowSystem(caption, QPointF(caption->rect().center()));
            QApplication::processEvents();
        } else {
            const std::optional<QPoint> blank = keyboard_roads::detail::blankPoint(input);
            ASSERT_TRUE(blank) << "no blank part in the window";
            clickFromWindowSystem(input, QPointF(*blank));
            QApplication::processEvents();
        }
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, row, 1, QStringLiteral("3O")));
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(boxes.texts, QStringList{message});
        EXPECT_EQ(conc->textMatrix(row, 1), value);
        ASSERT_NO_FATAL_FAILURE(expectRefusedCellEdited(conc, row, 1, QStringLiteral("3O")));
        typeHere(value);
        pressHere(Qt::Key_Return);
        QApplication::processEvents();
    }
}

// The keys in a box ("Initial volume", whose getting the keys writes the grids back), the window
// left for another and given the keys back (a calculator, Preferences, Help, the area's next
// window, minimised); then a value refused in a cell and a press on a blank of the page or on the
// window's title: no second message, the refused text stays in its editor with the keys, all of
// it selected. (The frame gave the press's keys to the box it had recorded when it was left,
// which checked the refused text again: its message came a second time.)
TEST_F(KeyboardAfterRefusalClicked, APressOnTheWindowAfterItWasLeftFromABoxKeepsTheRefusedText)
{
    const CtiDocument fromBurette = acetateFromBurette();
    using keyboard_roads::Road;
    for (const Road road : {Road::CalculatorOpenedAndClosed, Road::PreferencesCancelled, Road::HelpOpenedAndClosed,
                            Road::AreaSwitchThereAndBack, Road::MinimisedAndRestored, Road::TitleBarAfterAnother})
        for (const bool title : {false, true}) {
            SCOPED_TRACE(std::string(keyboard_roads::name(road)) + (title ? ", a press on the title" : ", a press on the page's blank"));
            ASSERT_NO_FATAL_FAILURE(openOnPage(&fromBurette));
            QLineEdit* v0 = box("V0");
            ASSERT_TRUE(v0);
            clickFromWindowSystem(v0, v0->rect().center());
            settle();
            ASSERT_EQ(focus(), v0) << nameOf(focus());
            if (!keyboard_roads::run(road, main.get()))
                continue;
            settle();
            const RefusedCell refused{Refusing::Conc, 1, 1, "3O"};
            ASSERT_NO_FATAL_FAILURE(refuse(refused, RealMessages::Activation::AtOnce));
            RealMessages boxes;
            if (title) {
                clickTitleBar(input->frame());
            } else {
                QWidget* page = input->InputTab->widget(input->InputTab->currentIndex());
                const std::optional<QPoint> blank = keyboard_roads::detail::blankPointOfPage(page);
                ASSERT_TRUE(blank) << "no blank part in the page";
                clickFromWindowSystem(page, QPointF(*blank));
            }
            settle();
            EXPECT_TRUE(boxes.texts.isEmpty()) << "a second message: " << boxes.texts.join(u'|').toStdString();
            EXPECT_NO_FATAL_FAILURE(expectRefusedCellEdited(input->ConcMSFlex, 1, 1, QStringLiteral("3O")));
            typeHere(QStringLiteral("30"));
            pressHere(Qt::Key_Return);
            settle();
            EXPECT_EQ(input->ConcMSFlex->textMatrix(1, 1).toStdString(), "30");
            messages.texts.clear();
        }
}

// After a refusal's message, a click on a cell that opens no editor (Ac-'s Step, unused while Ac-
// comes from a burette): the refused text is dropped, the grid keeps the keys on that cell, and
// every road away and back gives them back there, with no editor over the refused cell. (The
// grid was given the keys by the editor dropping its text, counted as in passing: the road
// brought back the dropped editor, empty.)
TEST_F(KeyboardAfterRefusalClicked, AClickOnACellThatOpensNoEditorAfterTheMessageLeavesTheKeysOnTheGrid)
{
    const CtiDocument fromBurette = acetateFromBurette();
    using keyboard_roads::Road;
    for (const Road road : {Road::AreaSwitchThereAndBack, Road::TitleBarAfterAnother, Road::PagesByClicksThereAndBack,
                            Road::PagesByKeysThereAndBack, Road::CalculatorOpenedAndClosed})
        for (const auto activation : {RealMessages::Activation::AtOnce, RealMessages::Activation::Later}) {
            SCOPED_TRACE(keyboard_roads::name(road));
            SCOPED_TRACE(activation == RealMessages::Activation::Later ? "the window active again later" : "at once");
            ASSERT_NO_FATAL_FAILURE(openOnPage(&fromBurette));
            platform::FlexGrid* grid = input->ConcMSFlex;
            const QString before = grid->textMatrix(1, 1);
            ASSERT_NO_FATAL_FAILURE(refuse({Refusing::Conc, 1, 1, "3O"}, activation));
            {
                RealMessages boxes(activation);
                clickCellFromWindowSystem(grid, 5, 2);
                settle();
                EXPECT_TRUE(boxes.texts.isEmpty()) << "a second message: " << boxes.texts.join(u'|').toStdString();
            }
            ASSERT_EQ(focus(), grid) << "the keys are on " << nameOf(focus());
            ASSERT_FALSE(grid->cellEditor()->isOpen()) << "Ac-'s Step opened an editor";
            EXPECT_EQ(grid->row(), 5);
            EXPECT_EQ(grid->col(), 2);
            const keyboard_roads::Left left = keyboard_roads::left();
            ASSERT_TRUE(keyboard_roads::run(road, main.get()));
            settle();
            EXPECT_EQ(focus(), grid) << "the keys are on " << nameOf(focus());
            EXPECT_FALSE(grid->cellEditor()->isOpen()) << "an editor came back over " << grid->cellEditor()->row()
                                                       << ", " << grid->cellEditor()->col();
            if (const std::optional<std::string> fault = keyboard_roads::typeOneWhereLeft(left, u'5'))
                ADD_FAILURE() << *fault;
            EXPECT_EQ(grid->textMatrix(1, 1), before);
            messages.texts.clear();
        }
}
