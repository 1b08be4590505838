#pragma once
// CellEditor: a grid's floating text editor that belongs to the cell it was opened on.
//
// Rules it keeps:
// - It writes only to the cell it was opened on, and only what the user typed or a handler put
//   in for the user (the window's onCommit reads row(), col() and edited()). close() empties it,
//   so that nothing it held reaches another cell or problem.
// - A press elsewhere on its own grid commits it first, as Enter would; outside that grid the
//   window's own handlers commit it. A scroll moves it with its cell, or commits it when the
//   cell leaves the view.
// - A text its cell refuses with a message writes no cell: closeRefused() before the message,
//   then the cell given back with the text whole selected. Untouched, that text is dropped by a
//   press on another control of the window (the cell keeps its value), and kept by a press on
//   the window's title or on a blank where no control lies; changed, it is checked again when
//   its cell is left.
// - An editor the program gives back on its cell (GivingBack: a save, F9, a pop-up, a window or
//   page left) shows what it showed, cursor and selection included.
// - The first press on an editor the Enter walk, Tab, a key or the program put on its cell (or
//   on the grid line it leaves in sight), before the user typed in it, is a click on that cell:
//   the whole text selected, the next keys replace it. In an editor the user opened by a click
//   or typed in, a press places the cursor.
// Cases: tests/platform/CellEditorTest.cpp, tests/core/KeyboardLeftOrClickedTest.cpp and
// tests/core/KeyboardAfterRefusalTest.cpp.
#include "platform/FieldText.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace platform {

class FlexGrid;

class CellEditor : public QObject {
    Q_OBJECT
public:
    // Binds `editor` to `grid` for good (the binder is the editor's child). `inset` is where
    // the editor stands inside its cell, in pixels from the cell's top left.
    static CellEditor* attach(FlexGrid* grid, QLineEdit* editor, QPoint inset = QPoint());
    // The binder of an attached editor.
    static CellEditor* of(const QLineEdit* editor);

    // The editor stands inside its cell: `widthLess` pixels narrower than the cell, down to the
    // cell's bottom, never over its grid lines (a grid whose shown text leaves that margin).
    CellEditor* fitInside(int widthLess);

    // The window's write-back; the editor is closed after it whether or not it closed it.
    std::function<void()> onCommit;

    // Opens over the grid's current cell (scrolled into view first), the text selected; while a
    // GivingBack lives, an editor opened on the cell it was last closed on shows its text with
    // the cursor and selection it had then.
    void open();

    // How the editor last stood over a cell when it was closed.
    struct Kept {
        int row = -1, col = -1;
        BoxState box; // what it showed, its cursor and selection
        QString cell; // the cell's text once the editor was closed
        bool refused = false; // what it showed was refused by the write-back
        bool usersOwn = false; // opened by the user's click, or typed in
    };
    const Kept& kept() const { return kept_; }
    // The cell kept has moved (its rows sorted).
    void moveKept(int row) { kept_.row = row; }
    // Nothing kept: the editor's problem is replaced.
    void forgetKept() { kept_ = Kept(); }

    // While one lives, the editors opened are given back by the program, not opened by the user.
    class GivingBack {
    public:
        GivingBack() { ++depth_; }
        ~GivingBack() { --depth_; }
        GivingBack(const GivingBack&) = delete;
        GivingBack& operator=(const GivingBack&) = delete;
        static bool active() { return depth_ > 0; }

    private:
        static inline int depth_ = 0;
    };
    bool isOpen() const { return row_ >= 0; }
    // How often it was opened afresh (not again on its own cell): tells one opening from the next.
    int openings() const { return openings_; }
    bool isOpening() const { return opening_; }
    // The cell it is open on; -1 once closed, also by its own write-back: a caller that needs
    // the cell after commit() reads them first (Input_Data::valueTaken).
    int row() const { return row_; }
    int col() const { return col_; }
    bool holds(int r, int c) const { return isOpen() && r == row_ && c == col_; }
    // Where a key pressed in the editor acts from: its cell, or the grid's current cell when closed.
    int keyRow() const;
    int keyCol() const;
    // The user typed in it since it opened, or its text differs from the cell's text it was
    // opened with.
    bool edited() const;
    QString text() const;
    // Runs the write-back of an open editor, then closes it.
    void commit();
    // Closes the editor, what it holds refused by the write-back (which then says why).
    void closeRefused();
    // The editor was last closed with what it held refused.
    bool refused() const { return !isOpen() && kept_.refused; }
    // It shows again, untouched since, a text its cell refused: a press on another control of its
    // window drops that text (dropRefused()) before the press acts.
    bool showsRefused() const { return showsRefused_; }
    // That text is being dropped: the keys the editor hands its grid as it closes are in
    // passing, on the way to the control pressed; the editor stays the place the user left.
    bool isDroppingRefused() const { return dropping_; }
    // Forgets the cell, empties and hides the editor; nothing is written.
    void close();

    // Called by the grid.
    void gridScrolled();
    void gridPressed(int r, int c);

    FlexGrid* grid() const { return grid_; }
    QLineEdit* editor() const { return editor_; }

protected:
    // Notes the editor's cursor and selection as the keys leave it (a line edit drops its
    // selection then), for the state it keeps when it is closed while away; takes the first
    // press on an editor the user did not open as a click on its cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CellEditor(FlexGrid* grid, QLineEdit* editor, QPoint inset);
    void place();
    void setShowsRefused(bool shows);
    // The editor's window: the child window its frame holds, else its top-level window.
    QWidget* ownWindow() const;
    // Whether `target` is a control of the editor's window other than the editor.
    bool isElsewhereInWindow(const QWidget* target) const;
    // Whether a press on `target` at `at` (its own coordinates) is one away from the editor and
    // its cell, in the editor's window.
    bool pressIsElsewhere(QWidget* target, QPoint at) const;
    // Closes the editor, writing nothing: the refused text is forgotten, its cell kept, so that
    // the editor given back there holds the cell's value.
    void dropRefused();
    // A press (and the rest of it) on an editor the user has not made their own: a click on its
    // cell (see above).
    bool takenAsClickOnCell(QEvent* event);

    QPointer<FlexGrid> grid_;
    QLineEdit* editor_;
    QPoint inset_;
    int widthLess_ = -1; // fitted inside its cell when not negative
    int row_ = -1, col_ = -1;
    QString loaded_;
    Kept kept_;
    std::optional<BoxState> away_; // as the keys left it, while open
    int openings_ = 0;
    bool typed_ = false;
    bool usersOwn_ = false; // opened by the user's click on its cell, or pressed or typed in since
    bool swallowingClick_ = false; // the rest of a press taken as a click on the cell
    bool opening_ = false;
    bool committing_ = false;
    bool refusing_ = false; // being closed by closeRefused()
    bool showsRefused_ = false;
    bool dropping_ = false; // in dropRefused()
};

} // namespace platform
