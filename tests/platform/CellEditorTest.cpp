// A grid's floating editor opened again on its own cell keeps the user's typing as typing: a
// value typed before it was opened again is what a commit writes, also where that equals the
// value the editor first opened on (the cell meanwhile holding an earlier value written back).
#include "platform/CellEditor.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

using platform::CellEditor;
using platform::FlexGrid;

namespace {

void type(QLineEdit* edit, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
}

void backspace(QLineEdit* edit)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QApplication::sendEvent(edit, &press);
}

// A bare 5×3 grid with one heading row and column, and a text editor bound to it.
struct BareGrid {
    QWidget host;
    FlexGrid* grid = new FlexGrid(&host);
    QLineEdit* edit = new QLineEdit(&host);
    CellEditor* binder = nullptr;
    BareGrid()
    {
        host.resize(400, 300);
        grid->setGeometry(10, 10, 380, 280);
        grid->setRows(5);
        grid->setCols(3);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        edit->hide();
        binder = CellEditor::attach(grid, edit);
    }
};

} // namespace

TEST(CellEditor, OpenedAgainOnItsOwnCellItKeepsWhatWasTyped)
{
    BareGrid bare;
    FlexGrid* grid = bare.grid;
    QLineEdit* edit = bare.edit;
    CellEditor* binder = bare.binder;
    // The window's write-back: what the user typed into the editor's own cell. The window runs it
    // as its leave handler too, where the keyboard goes away for a while and the editor stays.
    const auto writeBack = [&] {
        if (binder->edited())
            grid->setTextMatrix(binder->row(), binder->col(), binder->text());
    };
    binder->onCommit = writeBack;
    bare.host.show();
    QApplication::processEvents();

    struct Case {
        const char* name;
        bool reopened;
    };
    for (const Case k : {Case{"committed at once", false}, Case{"opened again on its cell first", true}}) {
        SCOPED_TRACE(k.name);
        grid->setTextMatrix(2, 1, QStringLiteral("20"));
        grid->moveTo(2, 1);
        binder->open();
        ASSERT_TRUE(edit->isVisible());
        type(edit, QStringLiteral("5"));
        writeBack(); // the keyboard away for a while: the editor stays
        ASSERT_EQ(grid->textMatrix(2, 1).toStdString(), "5");
        ASSERT_TRUE(binder->holds(2, 1));
        backspace(edit);
        type(edit, QStringLiteral("20"));
        if (k.reopened) {
            binder->open();
            ASSERT_TRUE(binder->holds(2, 1));
            EXPECT_EQ(edit->text().toStdString(), "20") << "opened again, the editor keeps its text";
        }
        EXPECT_TRUE(binder->edited());
        binder->commit();
        EXPECT_EQ(grid->textMatrix(2, 1).toStdString(), "20");
        EXPECT_FALSE(binder->isOpen());
    }
}

// An editor the program closed and gives back on its cell comes back with what was typed, its
// cursor where it was left; not where the cell has changed since (a paste over it), nor when the
// user opens it (the whole text selected then).
TEST(CellEditor, GivenBackOnItsCellItComesBackAsLeftUnlessTheCellChanged)
{
    BareGrid bare;
    FlexGrid* grid = bare.grid;
    QLineEdit* edit = bare.edit;
    CellEditor* binder = bare.binder;
    // The write-back stores the number typed in its stored form.
    binder->onCommit = [&] {
        if (binder->edited())
            grid->setTextMatrix(binder->row(), binder->col(), QString::number(binder->text().toDouble()));
    };
    bare.host.show();
    QApplication::processEvents();

    const struct {
        const char* name;
        bool givenBack;   // else opened by the user
        const char* over; // the cell's text set in between, or null
        const char* text; // the editor's text once open
        int cursor;
        bool selected;
    } cases[] = {
        {"given back", true, nullptr, "0.50", 3, false},
        {"opened by the user", false, nullptr, "0.5", 0, true},
        {"given back over a cell pasted into", true, "7", "7", 0, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        grid->setTextMatrix(2, 1, QStringLiteral("20"));
        grid->moveTo(2, 1);
        binder->open();
        type(edit, QStringLiteral("0.50"));
        edit->setCursorPosition(3);
        binder->commit();
        ASSERT_FALSE(binder->isOpen());
        ASSERT_EQ(grid->textMatrix(2, 1).toStdString(), "0.5");
        if (k.over)
            grid->setTextMatrix(2, 1, QString::fromLatin1(k.over));
        if (k.givenBack) {
            const CellEditor::GivingBack givingBack;
            binder->open();
        } else {
            binder->open();
        }
        EXPECT_EQ(edit->text().toStdString(), k.text);
        EXPECT_EQ(edit->hasSelectedText(), k.selected);
        if (!k.selected)
            EXPECT_EQ(edit->cursorPosition(), k.cursor);
        binder->close();
    }
}
