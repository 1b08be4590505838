// "Data": the user's measured points, typed or pasted, plotted over the calculated curves.
#include "charts/ChartsServices.h"

#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/Chart.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/GridPaste.h"
#include "platform/Keys.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "results/ErrorMessages.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using platform::twipsRect;

namespace {

// The last row that can be typed into and plotted. Row 0 holds the headings, so the grid has one
// row more than this.
constexpr int LastDataRow = 100;

// The editor's keys: Tab and the KeyPress codes (Enter 13, typed characters).
class DataEditorKeys : public QObject {
public:
    // The window is also the filter's QObject parent, so the filter is deleted along with it.
    explicit DataEditorKeys(UserData* w) : QObject(w), window(w) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab is taken here before Qt can use it to move the focus to another control. It is
        // swallowed even when the cell does not change.
        if (key->key() == Qt::Key_Tab) {
            stopAtEdge([this] { window->GridTextData_Tab(); });
            return true;
        }
        // A key without a KeyPress code goes straight on to the editor. For the others the handler
        // may set the code to 0, which swallows the key; a code left as it was lets the editor
        // process it.
        int code = platform::keyPressCode(key);
        if (code == 0)
            return false;
        // A key whose handler failed (already reported) goes no further.
        return !stopAtEdge([&] { window->GridTextData_KeyPress(code); }) || code == 0;
    }

private:
    UserData* window;
};

} // namespace

UserData::UserData() : ChildWindow(QStringLiteral("UserData"), QStringLiteral("Data"))
{
    QFont face(gridFontFamily());
    face.setPointSizeF(8.25);
    setFont(face);
    UserDataMSFlex = new platform::FlexGrid(this);
    UserDataMSFlex->setObjectName(QStringLiteral("UserDataMSFlex"));
    UserDataMSFlex->setGeometry(twipsRect(90, 60, 2805, 5085));
    UserDataMSFlex->setRows(LastDataRow + 1);
    UserDataMSFlex->setCols(3);
    UserDataMSFlex->setFixedRows(1);
    UserDataMSFlex->setFixedCols(1);
    // Both data columns fit beside the row numbers and the vertical bar: no sideways scroll.
    UserDataMSFlex->setScrollBars(platform::FlexGrid::ScrollBarsVertical);
    UserDataMSFlex->setColWidth(0, 450);
    UserDataMSFlex->setTextMatrix(0, 1, QStringLiteral("X-values"));
    UserDataMSFlex->setTextMatrix(0, 2, QStringLiteral("Y-values"));
    UserDataMSFlex->setFixedAlignment(1, platform::FlexGrid::AlignCenterCenter);
    UserDataMSFlex->setFixedAlignment(2, platform::FlexGrid::AlignCenterCenter);
    for (int r = 1; r <= LastDataRow; ++r)
        UserDataMSFlex->setTextMatrix(r, 0, QString::number(r));

    GridTextData = new QLineEdit(this);
    GridTextData->setObjectName(QStringLiteral("GridTextData"));
    GridTextData->setFrame(false);
    GridTextData->setGeometry(twipsRect(0, 0, 950, 200));
    GridTextData->hide();
    GridTextData->installEventFilter(new DataEditorKeys(this));
    // One QLineEdit serves the whole grid. Committing it runs UserDataMSFlex_LeaveCell, so a value
    // is stored by the same rules whether the user leaves the cell or code calls commit.
    platform::CellEditor::attach(UserDataMSFlex, GridTextData,
                                 QPoint(platform::twipsToPixelsX(30), platform::twipsToPixelsY(20)))
        ->onCommit = [this] { UserDataMSFlex_LeaveCell(); };

    ClearButton = new QPushButton(QStringLiteral("Clea&r sheet"), this);
    ClearButton->setObjectName(QStringLiteral("ClearButton"));
    ClearButton->setGeometry(twipsRect(90, 5220, 1365, 285));
    PlotData = new QPushButton(QStringLiteral("&Plot data"), this);
    PlotData->setObjectName(QStringLiteral("PlotData"));
    PlotData->setGeometry(twipsRect(1500, 5220, 1365, 285));
    PlotData->setEnabled(false);
    PasteDataButton = new QPushButton(QStringLiteral("P&aste"), this);
    PasteDataButton->setObjectName(QStringLiteral("PasteDataButton"));
    PasteDataButton->setGeometry(twipsRect(90, 5550, 1365, 285));

    connect(ClearButton, &QPushButton::clicked, this, [this] { ClearButton_Click(); });
    connect(PlotData, &QPushButton::clicked, this, [this] { PlotData_Click(); });
    connect(PasteDataButton, &QPushButton::clicked, this, [this] { PasteDatabutton_Click(); });
    // UserDataMSFlex_MouseDown closes the editor on each press. A click on the cell that is
    // already current therefore has to open it again here.
    UserDataMSFlex->onClick = [this] {
        if (!UserDataMSFlex->clickIsAwayFromCurrentCell())
            runWithHandler(QStringLiteral("-(UD6)"), [this] { UserDataMSFlex_EnterCell(); });
    };
    UserDataMSFlex->onEnterCell = [this] { UserDataMSFlex_EnterCell(); };
    UserDataMSFlex->onLeaveCell = [this] { UserDataMSFlex_LeaveCell(); };
    UserDataMSFlex->onScroll = [this] { UserDataMSFlex_Scroll(); };
    UserDataMSFlex->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint at) {
        UserDataMSFlex_MouseDown(b, at);
    };
    setFixedSizeTwips(2985, 5880);
}

void UserData::Form_Load()
{
    runWithHandler(QStringLiteral("-(UD1)"), [this] {
        UserDataMSFlex->setColWidth(1, 1000);
        UserDataMSFlex->setColWidth(2, 1000);
    });
}

// Opens the editor on a data cell. Row 0 and column 0 are headings and row numbers, so arriving
// there just commits the editor.
void UserData::UserDataMSFlex_EnterCell()
{
    runWithHandler(QStringLiteral("-(UD7)"), [this] {
        platform::FlexGrid* g = UserDataMSFlex;
        if (g->row() < 1 || g->col() < 1) {
            platform::CellEditor::of(GridTextData)->commit();
            return;
        }
        platform::CellEditor::of(GridTextData)->open();
    });
}

void UserData::UserDataMSFlex_LeaveCell()
{
    runWithHandler(QStringLiteral("-(UD8)"), [this] {
        // Into the cell the editor was opened on; a text that is no number, an empty one
        // included, leaves the cell as it was.
        platform::CellEditor& editor = *platform::CellEditor::of(GridTextData);
        // An editor that was opened but not changed writes nothing, so the stored text is not
        // reformatted by merely passing through a cell. A changed number is stored as
        // formatGeneral writes it, not as it was typed.
        if (editor.edited())
            if (const auto v = platform::parseNumber(GridTextData->text()))
                UserDataMSFlex->setTextMatrix(editor.row(), editor.col(), platform::formatGeneral(*v));
        // Closing comes last, because the row and column above are those of the open editor.
        editor.close();
    });
}

// When the user scrolls, the value being edited is stored and the editor closed, as its cell moves
// away beneath it.
void UserData::UserDataMSFlex_Scroll()
{
    runWithHandler(QStringLiteral("-(UD10)"), [this] {
        // A scroll that an Enter or Tab move makes, or the opening of an editor on a cell out of
        // view, leaves the editor alone.
        if (EnterMove == 13 || platform::CellEditor::of(GridTextData)->isOpening())
            return;
        UserDataMSFlex_LeaveCell();
        // Column 0 has no editor, so none is open until another cell is chosen.
        // PasteDatabutton_Click tests for this column and then pastes nothing.
        UserDataMSFlex->setCol(0);
    });
}

// Any mouse button first stores the typed value and closes the editor. A right click on a data
// cell also brings up the InsertData menu; on a heading or row number it does not.
void UserData::UserDataMSFlex_MouseDown(Qt::MouseButton button, QPoint)
{
    runWithHandler(QStringLiteral("-(UD9)"), [this, button] {
        UserDataMSFlex_LeaveCell();
        const int r = UserDataMSFlex->mouseRow(), c = UserDataMSFlex->mouseCol();
        if (button == Qt::RightButton && r > 0 && c > 0) {
            // Remembers the cell under the pointer, which need not be the current one. The next
            // PasteDatabutton_Click starts there and then resets both to -1.
            PasteRow = r;
            PasteCol = c;
            showPopupMenu(QStringLiteral("InsertData"), QCursor::pos(), UserDataMSFlex);
        }
    });
}

// Handles Enter and the comma for the editor. keyAscii goes back to DataEditorKeys, where 0 means
// the key is used up; other keys are left unchanged.
void UserData::GridTextData_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(UD4)"), [this, &keyAscii] {
        platform::FlexGrid* g = UserDataMSFlex;
        const platform::CellEditor& editor = *platform::CellEditor::of(GridTextData);
        const int r = editor.keyRow(), c = editor.keyCol();
        if (keyAscii == 13) {
            // There is no row below the last one, so the cell stays. The code remains 13 and the
            // editor receives the Enter.
            if (r >= LastDataRow)
                return;
            keyAscii = 0;
            // The value 13 marks the move as made by a key. If it scrolls the grid,
            // UserDataMSFlex_Scroll then returns early instead of closing the editor and making
            // column 0 current. The mark must be cleared afterwards, or later scrolls by the user
            // would be ignored as well.
            EnterMove = 13;
            g->moveTo(r + 1, c);
            EnterMove = 0;
        } else if (keyAscii == ',') {
            // Cleared before the message appears, so the comma does not get into the cell's text.
            keyAscii = 0;
            platform::msgBox(matrix::commaMessage());
        }
    });
}

// Moves through the cells in reading order: from row 5, column 1 to row 5, column 2, then to row
// 6, column 1. In row 100, column 2 there is no next cell and the position stays.
void UserData::GridTextData_Tab()
{
    runWithHandler(QStringLiteral("-(UD4)"), [this] {
        platform::FlexGrid* g = UserDataMSFlex;
        const platform::CellEditor& editor = *platform::CellEditor::of(GridTextData);
        const int r = editor.keyRow(), c = editor.keyCol();
        // Uses the same mark as Enter, for the same reason: a scroll caused by the move must not
        // close the editor.
        EnterMove = 13;
        if (c == 1)
            g->moveTo(r, 2);
        else if (c == 2 && r < LastDataRow)
            g->moveTo(r + 1, 1);
        EnterMove = 0;
    });
}

// Pastes the clipboard text as a block whose upper left corner is the cell of the last right
// click, or the current cell if none is remembered.
void UserData::PasteDatabutton_Click()
{
    runWithHandler(QStringLiteral("-(UD2)"), [this] {
        const QString text = platform::clipboard().text();
        // -1 means that no right-clicked cell is waiting.
        if (PasteRow == -1 || PasteCol == -1) {
            PasteRow = UserDataMSFlex->row();
            PasteCol = UserDataMSFlex->col();
        }
        // Copied and reset before any return below, so a right-clicked cell serves one paste only.
        // After a right click on row 4, column 2, the first paste starts there and the next one at
        // the grid's current cell.
        const int row = PasteRow, col = PasteCol;
        PasteRow = PasteCol = -1;
        if (row < 1 || col < 1)
            return; // after a scroll made column 0 current
        // A value typed before is written first; the paste then writes over it where it reaches.
        platform::CellEditor::of(GridTextData)->commit();
        // A line longer than the first fills what fits; text after the last line end stays out.
        platform::pasteTextBlock(*UserDataMSFlex, row, col, text);
    });
}

// Empties all 200 data cells, restores the column widths and row numbers, and leaves row 20,
// column 2 current with no editor open.
void UserData::ClearButton_Click()
{
    runWithHandler(QStringLiteral("-(UD3)"), [this] {
        platform::FlexGrid* g = UserDataMSFlex;
        // Every cell is emptied, the one being edited too: nothing typed comes back.
        platform::CellEditor::of(GridTextData)->close();
        g->moveTo(1, 1);
        // Moving to a data cell can open an editor there through UserDataMSFlex_EnterCell, so it
        // is closed again without storing anything. The same holds for the move further down and
        // the last close.
        platform::CellEditor::of(GridTextData)->close();
        // Drawing is held back while the cells are emptied, so the grid is not repainted for each
        // one.
        g->setRedraw(false);
        for (int r = 1; r <= LastDataRow; ++r)
            for (int c = 1; c <= 2; ++c)
                g->setTextMatrix(r, c, QString());
        g->setRedraw(true);
        g->moveTo(20, 2);
        g->setColWidth(1, 1000);
        g->setColWidth(2, 1000);
        for (int r = 1; r <= LastDataRow; ++r)
            g->setTextMatrix(r, 0, QString::number(r));
        platform::CellEditor::of(GridTextData)->close();
    });
}

// Replaces the measured points in the chart's second group with the rows of this sheet; the first
// group is not touched.
void UserData::PlotData_Click()
{
    runWithHandler(QStringLiteral("-(UD5)"), [this] {
        // The value still in the editor is stored first, so it is counted and plotted too. This
        // happens even when no chart is loaded.
        UserDataMSFlex_LeaveCell();
        if (!isLoaded<ResultChart>())
            return;
        platform::Chart& chart = *win<ResultChart>().UserChart;
        platform::ChartGroup& group = chart.group(2);
        // The previous measured data go out of sight and out of the legend.
        runIgnoringErrors([&] {
            // Style 1 exists only after an earlier plot, so both counts are checked before it is
            // used. Symbol size 0 hides the old points without removing the series.
            if (group.seriesCount() >= 1 && group.styleCount() >= 1)
                group.style(1).symbol.size = 0;
            group.clearLegends();
        });
        // Counts the filled rows from the top and stops at the first one lacking an X or a Y. With
        // rows 1 to 3 and 5 filled and row 4 without a Y, n is 3 and row 5 is not plotted.
        int n = 0;
        while (n < LastDataRow && !UserDataMSFlex->textMatrix(n + 1, 1).isEmpty()
               && !UserDataMSFlex->textMatrix(n + 1, 2).isEmpty())
            ++n;
        // The old points and their legend are already hidden by now, so plotting an empty sheet
        // takes the measured data off the chart.
        if (n == 0)
            return;
        runIgnoringErrors([&] {
            group.setHold(true);
            group.setSeriesCount(1);
            group.setPointCount(1, n);
            group.setDrawingType(platform::DrawPlot);
            // The old styles go first, so that the one appended next is number 1, the one set
            // below.
            group.clearStyles();
            group.appendStyle();
            // The second Y axis, which the points are drawn against, keeps the Y axis's scale
            // by itself (platform/Chart.h): the points share the calculated curves' scale.
            platform::ChartSeriesStyle& style = group.style(1);
            style.symbol.size = 4;
            style.symbol.color = 0;
            style.line.pattern = platform::LineNone;
            style.line.width = 0;
            group.appendLegend(QStringLiteral("Exp"));
            // A cell that is no number is a gap, not a point at 0.
            std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
            // Grid row i goes to index i - 1. A text such as "abc" counts as a filled row above
            // but becomes a gap here, so the rows after it keep their places.
            for (int i = 1; i <= n; ++i) {
                const auto xv = platform::parseNumber(UserDataMSFlex->textMatrix(i, 1));
                const auto yv = platform::parseNumber(UserDataMSFlex->textMatrix(i, 2));
                x[std::size_t(i - 1)] = xv ? *xv : platform::ChartHole;
                y[std::size_t(i - 1)] = yv ? *yv : platform::ChartHole;
            }
            group.setX(1, x);
            group.setY(1, y);
        });
        // Stands outside the block so that the hold is released even if one of its steps failed.
        group.setHold(false);
    });
}

// Unloads the chart together with the two windows that go with it. The typed points are kept in
// the UserData grid, so they are given up along with that window.
void discardUserChart()
{
    unload<ResultChart>();
    unload<ModifyChart>();
    unload<UserData>();
}
