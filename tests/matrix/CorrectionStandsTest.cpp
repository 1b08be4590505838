// A value typed again after a message or a switch of windows is what the cell holds: the focus
// leaving the input window writes the editor back and leaves it shown, and what the user then
// types and commits stands, also when it equals the value the editor opened on. Typed at a
// person's pace where the window system sends each key, with the program's real message box
// answered by Enter.
#include "OpenedMatrixFixture.h"
#include "../support/RealMessages.h"
#include "../support/TypedNames.h"
#include "../support/WindowSwitch.h"
#include "tutors/BuffTutor.h"

namespace {

using platform::FlexGrid;

enum class Away { CommaMessage, AnotherWindow };

struct Correction {
    const char* what;
    FlexGrid* Input_Data::*grid;
    int row, col;
    const char* prepared; // typed into the cell first and taken with Enter (after New), or none
    const char* opened;   // the cell's value when its editor opens
    const char* typed;    // typed before the editor is left
    Away away;
    int backspaces;
    const char* corrected; // typed back, then Enter
};

class CorrectionStands : public OpenedMatrix {
protected:
    static void key(int code, const QString& text = QString())
    {
        typed_names::pressAndRelease(code, text);
        typed_names::wait(100);
    }
};

} // namespace

TEST_F(CorrectionStands, AValueTypedBackAfterAMessageOrAnotherWindowIsWhatItsCellHolds)
{
    const Correction cases[] = {
        {"HCO3-'s log B, comma", &Input_Data::Chem_MX_Grid, 5, 2, nullptr, "10.329", "10", Away::CommaMessage, 2, "10.329"},
        {"OH-'s H+ coefficient, comma", &Input_Data::Chem_PQR_Grid, 6, 0, nullptr, "-1", "-2", Away::CommaMessage, 2, "-1"},
        {"OH-'s log B, European comma", &Input_Data::Chem_MX_Grid, 6, 2, nullptr, "-13.997", "-13", Away::CommaMessage, 3,
         "-13.997"},
        {"HCO3-'s log B, another window", &Input_Data::Chem_MX_Grid, 5, 2, nullptr, "10.329", "5", Away::AnotherWindow, 1,
         "10.329"},
        {"OH-'s H+ coefficient, another window", &Input_Data::Chem_PQR_Grid, 6, 0, nullptr, "-1", "-2", Away::AnotherWindow,
         2, "-1"},
        {"a log B typed after New, comma", &Input_Data::Chem_MX_Grid, 5, 2, "2.5", "2.5", "3", Away::CommaMessage, 1, "2.5"},
    };
    for (const Correction& c : cases) {
        SCOPED_TRACE(c.what);
        take(c.prepared ? Road::New : Road::Open);
        Input_Data& w = input();
        FlexGrid* grid = w.*c.grid;
        if (c.prepared) {
            clickCellFromWindowSystem(grid, c.row, c.col);
            typed_names::typeAtPace(QString::fromLatin1(c.prepared), 20);
            key(Qt::Key_Return, QStringLiteral("\r"));
        }
        ASSERT_EQ(grid->textMatrix(c.row, c.col), QLatin1String(c.opened));
        clickCellFromWindowSystem(grid, c.row, c.col);
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no editor took the focus on the cell";
        ASSERT_EQ(editor->text(), QLatin1String(c.opened));

        typed_names::typeAtPace(QString::fromLatin1(c.typed), 100);
        if (c.away == Away::CommaMessage) {
            RealMessages boxes;
            key(',', QStringLiteral(","));
            ASSERT_EQ(boxes.texts.size(), 1) << "no comma message";
        } else {
            // Tutorials > Buffer preparation, then the input window's title bar.
            ASSERT_TRUE(toAnotherWindowAndBack(main, 2));
            ASSERT_TRUE(win<BuffTutor>().isVisible());
            ASSERT_TRUE(editor->isVisible()) << "the editor is no longer shown";
            // Clicked after its text, which is where Backspace then takes from.
            clickFromWindowSystem(editor, QPointF(editor->width() - 3, editor->height() / 2.0));
        }
        ASSERT_EQ(QApplication::focusWidget(), editor) << "the keyboard is not back on the editor";
        for (int i = 0; i < c.backspaces; ++i)
            key(Qt::Key_Backspace, QStringLiteral("\b"));
        typed_names::typeAtPace(QString::fromLatin1(c.corrected), 100);
        key(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(grid->textMatrix(c.row, c.col), QLatin1String(c.corrected));
    }
}
