// A value refused with a message as its cell is left: once the message is answered (Enter on its
// OK), the keys are back on the refused cell, its editor holding what was typed, all of it
// selected, so that what the user types next corrects that cell. The cell keeps its value until
// it takes one, and the Enter walk goes on only from a value the cell took.
#include "KeyboardWhereLeftFixture.h"
#include "RealMessages.h"

#include "platform/CellEditor.h"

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
    // Ac- added from a burette at irregular volumes: the boxes V0 and VtIrreg follow the grid.
    CtiDocument burette = acetateIrregular();
    burette.varOption[1] = 4;
    burette.components[1].conc = {QStringLiteral("0"), QString(), QString(), QStringLiteral("100"), QString()};
    burette.v0 = QStringLiteral("10");
    burette.vtIrreg = QStringLiteral("0\n1\n2");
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
