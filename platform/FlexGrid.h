#pragma once
// FlexGrid: the text grid behind every editable and result table of the program, with the
// classic grid's names (textMatrix, row, topRow, cellLeft, ...).
//
// Rules it keeps:
// - Rows and columns count the fixed heading rows and columns (row 0 is the first fixed row);
//   sizes and positions are in twips. An address outside the grid is ignored by setters, and
//   getters then give an empty text, an invalid colour or -1.
// - A move of the current cell, by code, a click or a key, runs its events in one order (see
//   the events below); a move by code does not scroll, a click or key scrolls the new cell into
//   view, and a grid shown whole along an axis never scrolls there.
// - The grid is never edited in place: a window lays an editor over the current cell
//   (placeEditor) or binds one to the grid (platform/CellEditor.h).
// The view (sizes, scrolling, painting) is in FlexGridView.cpp; contents, current cell, sorting,
// mouse and keys in FlexGrid.cpp. Cases: tests/platform/FlexGrid*Test.cpp.
#include "platform/GridTexts.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

class QLineEdit;

namespace platform {

class CellEditor;

class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Classic alignment codes (0-9).
    enum Alignment {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneral = 9 // text left, numbers right, centred vertically
    };
    enum MergeMode { MergeNever = 0, MergeFree = 1, MergeRestrictRows = 2, MergeRestrictColumns = 3, MergeRestrictAll = 4 };
    enum FillStyle { FillSingle = 0, FillRepeat = 1 }; // cell properties set on the current cell or the whole selection
    enum ScrollBars { ScrollBarsNone = 0, ScrollBarsHorizontal = 1, ScrollBarsVertical = 2, ScrollBarsBoth = 3 };
    enum HighLight { HighLightNever = 0, HighLightAlways = 1, HighLightWithFocus = 2 };
    enum FocusRect { FocusRectNone = 0, FocusRectLight = 1, FocusRectHeavy = 2 };
    enum SortOrder { SortNone = 0, SortGenericAscending = 1, SortGenericDescending = 2,
                     SortNumericAscending = 3, SortNumericDescending = 4,
                     SortStringNoCaseAscending = 5, SortStringNoCaseDescending = 6,
                     SortStringAscending = 7, SortStringDescending = 8 };
    // How placeEditor fits an editor to the current cell.
    enum EditorFit { FitCell, FitWidth, FitPosition };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- shape (classic start: 2 rows, 2 columns, 1 fixed of each)
    int rows() const { return rows_; }
    void setRows(int n);
    int cols() const { return cols_; }
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);
    // Insert a row at index (append when -1); a tab-separated text fills its cells.
    void addItem(const QString& item = QString(), int index = -1);
    void removeItem(int index);

    // ---- text
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    QString textArray(int index) const; // index = r * cols() + c
    void setTextArray(int index, const QString& text);
    // Current cell's text; with FillRepeat setText writes the whole selection.
    QString text() const { return textMatrix(row_, col_); }
    void setText(const QString& text);
    // The text cell (r, c) shows in its room (its run of merged cells), in its font: its own,
    // but a number too wide for it shows its sign and leading digits and "…", and any other
    // text its start and "…" (platform/TextFit.h).
    QString shownText(int r, int c) const;
    // Empties every text; colours and other formats stay (clearFormats resets those).
    void clear();
    void clearFormats();
    // Rows first .. first + count - 1 of column c show text(row), made whenever it is read
    // (painted, copied, printed), as if each had been set with setTextMatrix; a text later
    // set into the run, or a row added or removed, sets the run's texts for good. A null
    // function empties the rows. For long columns whose texts cost more to keep than to make.
    void setColumnTexts(int c, int first, int count, std::function<QString(int row)> text);

    // ---- current cell and selection
    int row() const { return row_; }
    int col() const { return col_; }
    void setRow(int r);
    void setCol(int c);
    void moveTo(int r, int c); // one leave/entry for both coordinates
    // While one lives, a move of any grid's current cell made by code runs no entry: no editor
    // opens by itself and nothing takes the keyboard (a command that moves many grids' cells
    // says itself where the keyboard goes). A move by the user runs its entry as ever.
    class EntriesHeld {
    public:
        EntriesHeld() { ++held_; }
        ~EntriesHeld() { --held_; }
        EntriesHeld(const EntriesHeld&) = delete;
        EntriesHeld& operator=(const EntriesHeld&) = delete;
    };
    // The cells of column `col` below row `row` have moved up one row each (a handler closed a
    // gap there as an editor over the current cell was left): a move, or a press, under way to one
    // of them goes on to where it moved, the cell the user chose by its value. A move that so lands
    // on the cell it leaves enters it again.
    void cellsMovedUp(int col, int row);
    int previousRow() const { return prevRow_; }
    int previousCol() const { return prevCol_; }
    int pendingRow() const { return pendRow_; }
    int pendingCol() const { return pendCol_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    void setRowSel(int r);
    void setColSel(int c);
    // Tab-separated, CR-separated text of the selection; setting fills the selection from
    // its top-left cell with what fits (CR LF, LF and CR all end a line).
    QString clip() const;
    void setClip(const QString& text);
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle s) { fillStyle_ = s; }

    // ---- scrolling
    int topRow() const { return topRow_; }
    void setTopRow(int r);
    int leftCol() const { return leftCol_; }
    void setLeftCol(int c);
    ScrollBars scrollBars() const { return scrollBars_; }
    void setScrollBars(ScrollBars s);
    bool rowIsVisible(int r) const;
    bool colIsVisible(int c) const;
    // Whether a cell shows whole (all but its grid lines), so that a move to it or an editor
    // laid over it scrolls nothing. Fixed cells always do.
    bool cellIsInView(int r, int c) const;

    // ---- sizes in twips
    int colWidth(int c) const;
    void setColWidth(int c, int twips); // -1: default width
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips); // -1: default height
    int rowHeightMin() const { return rowHeightMinTwips_; }
    void setRowHeightMin(int twips);
    int colPos(int c) const; // left edge of the column in the grid's scrolled view
    int rowPos(int r) const;
    // Geometry of the current cell relative to the grid widget (scrolls it into view first).
    int cellLeft();
    int cellTop();
    int cellWidth();
    int cellHeight();
    // Pixel rectangle of a cell in grid-widget coordinates (no scrolling).
    QRect cellRect(int r, int c) const;
    // Lays an editor (a child of any ancestor of the grid, normally the grid's parent) over
    // the current cell and shows it in front; the focus is left to the caller.
    void placeEditor(QWidget* editor, EditorFit fit = FitCell);
    // Shows a text editor laid over a cell, gives it the focus (ignored while its window is
    // hidden) and loads `text` into it, all of it selected and its start in view: typing
    // replaces the value, and Home, End and the arrows edit it. Every grid's editor opens so.
    static void presentEditor(QLineEdit* editor, const QString& text);
    // The editor bound to the grid (platform/CellEditor.h), or none.
    CellEditor* cellEditor() const;

    // ---- formats of the current cell, or of the whole selection with FillRepeat
    QColor cellBackColor() const { return cellBackColor(row_, col_); }
    void setCellBackColor(const QColor& color);
    QColor cellForeColor() const { return cellForeColor(row_, col_); }
    void setCellForeColor(const QColor& color);
    Alignment cellAlignment() const { return cellAlignment(row_, col_); }
    void setCellAlignment(Alignment a);
    bool cellFontBold() const { return cellFontBold(row_, col_); }
    void setCellFontBold(bool bold);
    // ... and of any cell by address (colours read back as shown, defaults included).
    QColor cellBackColor(int r, int c) const;
    void setCellBackColor(int r, int c, const QColor& color);
    void setCellBackColor(int r1, int c1, int r2, int c2, const QColor& color); // a block
    QColor cellForeColor(int r, int c) const;
    void setCellForeColor(int r, int c, const QColor& color);
    Alignment cellAlignment(int r, int c) const; // effective alignment
    void setCellAlignment(int r, int c, Alignment a);
    bool cellFontBold(int r, int c) const;
    void setCellFontBold(int r, int c, bool bold);
    // A cell's font size in points; 0 (the default) draws it in the grid's own font size.
    qreal cellFontSize(int r, int c) const;
    void setCellFontSize(int r1, int c1, int r2, int c2, qreal points); // a block

    Alignment colAlignment(int c) const;
    void setColAlignment(int c, Alignment a);
    Alignment fixedAlignment(int c) const; // fixed cells follow colAlignment unless set
    void setFixedAlignment(int c, Alignment a);

    // ---- grid-wide colours and looks
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c);
    QColor backColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(const QColor& c);
    QColor foreColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(const QColor& c);
    QColor backColorSel() const { return backColorSel_; }
    void setBackColorSel(const QColor& c);
    QColor foreColorSel() const { return foreColorSel_; }
    void setForeColorSel(const QColor& c);
    QColor backColorBkg() const { return backColorBkg_; }
    void setBackColorBkg(const QColor& c);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor& c);
    QColor gridColorFixed() const { return gridColorFixed_; }
    void setGridColorFixed(const QColor& c);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    HighLight highLight() const { return highLight_; }
    void setHighLight(HighLight h);
    FocusRect focusRect() const { return focusRect_; }
    void setFocusRect(FocusRect f);

    // ---- merged cells: neighbouring equal, non-empty texts of a merge row (across) or
    // of a merge column (down) are shown as one cell, never across the fixed/scrolling
    // border; every mode but MergeNever merges this way. A merged cell's text is placed
    // on the part of it that is in view.
    MergeMode mergeCells() const { return mergeMode_; }
    void setMergeCells(MergeMode m);
    bool mergeRow(int r) const;
    void setMergeRow(int r, bool on);
    bool mergeCol(int c) const;
    void setMergeCol(int c, bool on);

    // ---- a row of texts cut before they were set, to the few letters a narrow heading holds
    // ("CO2…", a component's name cut to three letters; "SOH" whole): on screen a text there
    // shows whole, or, ending in "…", shows that start whole and the "…" only where it fits as
    // well, the cell's margins giving way to it where it needs them; only a text or start wider
    // than the whole cell is cut further (platform/TextFit.h). The text itself keeps its "…",
    // for what reads it (a printout).
    bool startsShownWhole(int r) const;
    void setStartsShownWhole(int r, bool on);
    // The least width (twips) at which column c shows the start of cell (r, c)'s text whole:
    // the start, with no margins, and the grid line.
    int widthShowingStartWhole(int r, int c) const;

    // ---- bulk updates: while off nothing is repainted or re-laid out
    bool redraw() const { return redraw_; }
    void setRedraw(bool on);

    // ---- sorting whole rows by the key columns col()..colSel(), left to right; rows
    // row()..rowSel(), or every scrollable row when they are the same
    void sort(SortOrder order);

    // A left click on a heading selects its whole column (fixed rows) or row (fixed
    // columns), making the first scrollable cell of it current; off by default, so that a
    // click on a heading leaves the current cell alone.
    bool allowBigSelection() const { return allowBigSelection_; }
    void setAllowBigSelection(bool on) { allowBigSelection_ = on; }

    // ---- mouse: the cell under the pointer at the last mouse event (-1 outside the cells); the
    // release of a left click, and onClick, see the cell the button went down on, wherever the
    // press scrolled it; every part of a double-click sees the cell its first press went down on
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }
    // The last left click went down on no scrollable cell (a heading, or the grey beyond the
    // cells) while the current cell is out of view. A window that reopens its editor on every
    // click leaves it closed then: laying it over the current cell would scroll the view away
    // from where the user clicked.
    bool clickIsAwayFromCurrentCell() const;
    // A press, release or double-click of the user's on the grid is being handled: what it
    // opens is the user's own (a cell's editor the user opened by a click).
    bool isHandlingClick() const { return clicking_ > 0; }
    // A right-button press on a cell as the keys that open the grid's pop-up menu stand it
    // (platform/GridMenuKeys.h): mouseRow()/mouseCol() become the cell and onMouseDown runs at
    // its middle; the current cell, the selection and the focus stay.
    void pressRightOn(int row, int col);

    // ---- events: an empty one is skipped. Handlers read the grid's own state (row(), col(),
    // mouseRow() ...). A move of the current cell runs, in this order: onLeaveCell, before the
    // cell changes (row()/col() the old cell, pendingRow()/pendingCol() the one to be entered);
    // onEnterCell, after (previousRow()/previousCol() the cell left); onRowColChange; and
    // onSelChange whenever the selection changed. Setting the cell that is already current runs
    // none of them, and while EntriesHeld lives a move by code runs no entry. onScroll runs once
    // for every change of topRow()/leftCol(), and handlers may move cells or scroll again.
    // Characters typed reach onKeyPress, as do Enter (13), Tab (9), Backspace (8) and Escape
    // (27); a handler sets the code to 0 to swallow it. An unswallowed Tab moves the focus on;
    // Ctrl+PgUp and Ctrl+PgDn are left to the tab pages the grid stands on.
    std::function<void()> onEnterCell;
    std::function<void()> onLeaveCell;
    std::function<void()> onRowColChange;
    std::function<void()> onSelChange;
    std::function<void()> onScroll;
    std::function<void()> onClick;    // left button released over the grid
    std::function<void()> onDblClick;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> onMouseDown; // position in pixels
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> onMouseUp;
    std::function<void(int& keyAscii)> onKeyPress;
    std::function<void(int& key, Qt::KeyboardModifiers)> onKeyDown; // Qt key code; 0 swallows

    QSize sizeHint() const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct CellFormat {
        QColor back, fore;
        int align = -1;
        bool bold = false;
        float points = 0.0f; // 0: the grid's font size
        bool empty() const { return !back.isValid() && !fore.isValid() && align < 0 && !bold && points <= 0.0f; }
    };
    enum class MoveBy { Code, User };
    static inline int held_ = 0; // EntriesHeld alive

    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }
    bool validCell(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    const CellFormat* format(int r, int c) const;
    CellFormat& formatRef(int r, int c);
    void dropEmptyFormat(int r, int c);
    QRect targetRange() const; // the current cell, or the selection with FillRepeat
    template <class F> void formatBlock(int r1, int c1, int r2, int c2, F f);
    template <class F> void formatTargets(F f);
    void reshape(int newRows, int newCols);
    void shiftFormats(int fromRow, int delta);

    void moveCurrent(int r, int c, MoveBy by);
    struct Cell {
        int row, col;
    };
    Cell* moving_ = nullptr; // where the move whose leave is running goes
    void setSelection(int rowSel, int colSel, bool notify);
    void scrollTo(int top, int left);
    void ensureVisible(int r, int c);
    QPoint revealingFirsts(int r, int c) const; // (leftCol, topRow) that bring the cell into view
    int maxTopRow() const;
    int maxLeftCol() const;
    void layoutChanged();
    void updateScrollBars();
    QSize viewSize() const; // the cell area in pixels (without frame and scroll bars)
    QPoint viewOffset() const; // cell area origin in grid-widget coordinates
    int colWidthPx(int c) const;
    int rowHeightPx(int r) const;
    int defaultRowHeightPx() const;
    int fixedWidthPx() const;
    int fixedHeightPx() const;
    int colX(int c) const; // in the cell area
    int rowY(int r) const;
    int hitRow(int y) const;
    int hitCol(int x) const;
    void refresh(); // schedules a repaint unless redraw is off
    void extendSelectionTo(int r, int c);
    void drawCells(class QPainter& p, const std::vector<int>& rowList, const std::vector<int>& colList);
    // The run of cells (r1, c1)-(r2, c2) that the text t of cell (r, c) is painted over: the
    // neighbours in its merged row or column holding the same text, within its band (fixed and
    // scrolling cells never merge together); the cell alone where nothing merges.
    struct CellRun {
        int r1, c1, r2, c2;
    };
    CellRun mergedRun(int r, int c, const QString& t) const;

    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    GridTexts texts_;
    std::unordered_map<quint64, CellFormat> formats_;
    std::vector<int> colWidthTw_, rowHeightTw_; // -1 default
    std::vector<int> colAlign_, fixedAlign_;    // -1 unset
    std::vector<char> mergeRows_, mergeCols_;
    std::vector<char> wholeStartRows_;
    int rowHeightMinTwips_ = 0;

    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int prevRow_ = 1, prevCol_ = 1, pendRow_ = 1, pendCol_ = 1;
    int topRow_ = 1, leftCol_ = 1;
    int mouseRow_ = -1, mouseCol_ = -1;
    enum class Drag { None, Cells, Columns, Rows };
    Drag drag_ = Drag::None;
    bool allowBigSelection_ = false;
    QPoint dragTarget(const QPoint& pos) const; // (col, row) a drag reaches, scrolling on at the edges
    bool pressedLeft_ = false;
    int clicking_ = 0; // in a handler of a press, release or double-click
    bool firstPressLeft_ = false; // the last press, which a double-click follows, was the left button's
    int pressedRow_ = -1, pressedCol_ = -1; // the cell the left button went down on
    int syncingBars_ = 0;
    // The text editor bound to this grid (platform/CellEditor.h): committed by a press on this
    // grid outside its cell, moved or committed by a scroll.
    friend class CellEditor;
    QPointer<CellEditor> cellEditor_;

    FillStyle fillStyle_ = FillSingle;
    ScrollBars scrollBars_ = ScrollBarsBoth;
    HighLight highLight_ = HighLightAlways;
    FocusRect focusRect_ = FocusRectLight;
    MergeMode mergeMode_ = MergeNever;
    bool wordWrap_ = false;
    bool redraw_ = true;

    QColor backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_;
    QColor backColorBkg_, gridColor_, gridColorFixed_;
};

} // namespace platform
