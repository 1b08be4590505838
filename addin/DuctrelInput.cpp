// The add-in window: a mol weight per matrix row, typed into a floating editor or pasted,
// and the buttons that create the files, cancel or explain. Also the information window.
#include "addin/AddinServices.h"

#include "calc/InputChecks.h"
#include "matrix/MatrixRowData.h"
#include "conditions/ConcKeyFilter.h"
#include "conditions/ConditionsLook.h"
#include "core/ErrorHandling.h"
#include "core/MenuService.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "matrix/MatrixLayout.h"
#include "platform/CellEditor.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/GridPaste.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

using platform::FlexGrid;

namespace {

// One heading row and 300 weight rows, numbered 1 to 300.
constexpr int GridRows = 301;
// Column 0 holds the row number and column 1 the species name.
constexpr int MolCol = 2;

// Horizontal and vertical measures are converted separately, each with its own twips function.
void placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top), platform::twipsToPixelsX(width),
                   platform::twipsToPixelsY(height));
}

QPushButton* newButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    placeTwips(b, left, top, width, 330);
    return b;
}

const QColor GreyLines{128, 128, 128};

} // namespace

// Builds the widgets and wires their events to the methods below; texts and column widths wait for
// Form_Load. The widgets are children of the window, so Qt deletes them with it.
DuctrelInput::DuctrelInput() : ChildWindow(QStringLiteral("DuctrelInput"), QStringLiteral("Input for Kinomar"))
{
    setFixedSizeTwips(4665, 6210);
    setFont(conditions::tabFont()); // the twip places assume the small sans-serif face

    Molweightgrid = new FlexGrid(this);
    Molweightgrid->setObjectName(QStringLiteral("Molweightgrid"));
    Molweightgrid->setRows(GridRows);
    Molweightgrid->setCols(3);
    Molweightgrid->setFixedRows(1);
    Molweightgrid->setFixedCols(1);
    // The whole grid starts in the unused colour; Form_Load then recolours the weight column as
    // the one to type in.
    Molweightgrid->setBackColor(Input_Data::notUsedColour());
    Molweightgrid->setBackColorFixed(matrix::kHeadingColour);
    Molweightgrid->setForeColorFixed(Qt::black);
    Molweightgrid->setGridColor(GreyLines);
    Molweightgrid->setGridColorFixed(GreyLines);
    Molweightgrid->setBackColorBkg(GreyLines);
    placeTwips(Molweightgrid, 90, 90, 4500, 5100);

    MolText = new QLineEdit(this);
    MolText->setObjectName(QStringLiteral("MolText"));
    MolText->setFrame(false);
    QPalette palette = MolText->palette();
    palette.setColor(QPalette::Base, Input_Data::infoColour());
    MolText->setPalette(palette);
    placeTwips(MolText, 1215, 3735, 1700, 210);
    // Hidden until Molweightgrid_EnterCell opens it on a weight cell, so the place set above is
    // only a starting one.
    MolText->hide();

    CreateTextFile = newButton(this, "CreateTextFile", QStringLiteral("Create textfiles for Kinomar input"), 225, 5355, 2580);
    DuktInput_cancel = newButton(this, "DuktInput_cancel", QStringLiteral("Cancel"), 2880, 5355, 1455);
    DuktInput_Info = newButton(this, "DuktInput_Info", QStringLiteral("Information"), 2880, 5745, 1455);

    // A commit runs the same method as leaving a cell, so typed values reach the grid by one path
    // with one number check.
    platform::CellEditor::attach(Molweightgrid, MolText)->onCommit = [this] { Molweightgrid_LeaveCell(); };
    Molweightgrid->onEnterCell = [this] { Molweightgrid_EnterCell(); };
    Molweightgrid->onLeaveCell = [this] { Molweightgrid_LeaveCell(); };
    Molweightgrid->onClick = [this] { Molweightgrid_Click(); };
    Molweightgrid->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) { Molweightgrid_MouseDown(b); };
    auto* keys = new conditions::ConcKeyFilter(this);
    // The key code is passed by reference, so that MolText_KeyPress can change it.
    keys->onKeyPress = [this](QObject*, int& code) { MolText_KeyPress(code); };
    MolText->installEventFilter(keys);
    connect(CreateTextFile, &QPushButton::clicked, this, [this] { CreateTextFile_Click(); });
    connect(DuktInput_cancel, &QPushButton::clicked, this, [this] { DuktInput_cancel_Click(); });
    connect(DuktInput_Info, &QPushButton::clicked, this, [this] { DuktInput_Info_Click(); });
}

void DuctrelInput::Form_Load()
{
    // Each event method runs under a handler with its own tag, Dukt1 to Dukt8, which tells them
    // apart.
    runWithHandler(QStringLiteral("-(Dukt1)"), [&] {
        FlexGrid* g = Molweightgrid;
        g->setColWidth(0, 400);
        g->setColWidth(1, 2000);
        g->setColWidth(2, 1800);
        g->setColAlignment(1, FlexGrid::AlignLeftCenter);
        g->setColAlignment(2, FlexGrid::AlignLeftCenter);
        g->setTextMatrix(0, 1, QStringLiteral("Species"));
        g->setTextMatrix(0, 2, QStringLiteral("Mol weight (g/mol)"));
        for (int r = 1; r < g->rows(); ++r)
            g->setTextMatrix(r, 0, QString::number(r));
        const auto names = matrixRows().texts(win<Input_Data>().Chem_MX_Grid);
        // Only rows in use get a name, though all 300 are numbered and can hold a weight.
        for (int r = 1; r <= NoSpecies + NoSolids; ++r)
            g->setTextMatrix(r, 1, names(r + 1, 1));
        g->moveTo(1, MolCol);
        g->setCellBackColor(1, MolCol, g->rows() - 1, MolCol, Input_Data::infoColour());
        g->setRow(1);
        // No paste is possible until a right-click has chosen a cell.
        PasteRow = -1;
        PasteCol = -1;
        // Comes last because it also closes the editor, which moving to the first weight cell may
        // have opened.
        Read_MolWeights();
    });
}

void DuctrelInput::Form_Unload()
{
    // The same six menus that Addin_Start turned off; the two lists must stay alike, or a menu
    // would remain disabled.
    setMenuItemsEnabled({"Calc", "Main_Diag", "Main_Win", "Main_Edit", "MainFile", "TutorialMenu"}, true);
    // Shown again as chosen from a menu, on the page the user left when the add-in started: the
    // keys go to the place its start held for them, else back where they were left on that page.
    if (isLoaded<Input_Data>())
        win<Input_Data>().showAndFocus();
}

// Row r lands at index r - 1, so a count of 3 gives rows 1 to 3 at indexes 0 to 2. Empty cells are
// kept as empty texts, which holds the positions.
QStringList DuctrelInput::molWeights(int count) const
{
    QStringList texts;
    for (int r = 1; r <= count; ++r)
        texts << Molweightgrid->textMatrix(r, MolCol);
    return texts;
}

// ---------------------------------------------------------------------------
// The floating editor

void DuctrelInput::Molweightgrid_Click()
{
    // A click on the current cell enters it again, which reopens an editor that a commit had
    // closed. A click elsewhere is left to the grid's enter event.
    if (!Molweightgrid->clickIsAwayFromCurrentCell())
        runWithHandler(QStringLiteral("-(Dukt2)"), [&] { Molweightgrid_EnterCell(); });
}

void DuctrelInput::Molweightgrid_EnterCell()
{
    // While GridUpdating is set, moves of the current cell neither open the editor nor, in
    // Molweightgrid_LeaveCell, write from it.
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(Dukt3)"), [&] {
        // Outside the weight cells there is nothing to edit, so a pending value is written and no
        // editor is opened.
        if (Molweightgrid->col() != MolCol || Molweightgrid->row() < 1) {
            platform::CellEditor::of(MolText)->commit();
            return;
        }
        platform::CellEditor::of(MolText)->open();
    });
}

void DuctrelInput::Molweightgrid_LeaveCell()
{
    if (GridUpdating == TrueFlag)
        return;
    runWithHandler(QStringLiteral("-(Dukt4)"), [&] {
        // Into the cell the editor was opened on. A text that is no number, the empty one
        // included, keeps the cell's text.
        platform::CellEditor& editor = *platform::CellEditor::of(MolText);
        // An editor nobody typed in writes nothing, so passing through a cell does not reformat a
        // loaded or pasted text. A typed number is stored in general form, not as typed.
        if (editor.edited() && editor.col() == MolCol)
            if (const auto value = platform::parseNumber(MolText->text()))
                Molweightgrid->setTextMatrix(editor.row(), MolCol, platform::formatGeneral(*value));
        // Closed whether or not a value was written, so a refused text is dropped with it.
        editor.close();
    });
}

void DuctrelInput::MolText_KeyPress(int& keyAscii)
{
    runWithHandler(QStringLiteral("-(Dukt5)"), [&] {
        // The comma is refused at the keystroke, with a message, before it can become part of a
        // number.
        if (keyAscii == ',') {
            keyAscii = 0;
            // The code is set to 0 before the message box opens, so the key is already cancelled
            // while the box waits.
            platform::msgBox(matrix::commaMessage());
        } else if (keyAscii == 13) {
            keyAscii = 0;
            const platform::CellEditor& editor = *platform::CellEditor::of(MolText);
            const int r = editor.keyRow();
            // Enter moves down one row, from 5 to 6. From row 300, 301 equals rows(), so the value
            // is written and the current cell stays.
            if (r + 1 == Molweightgrid->rows())
                Molweightgrid_LeaveCell();
            else
                Molweightgrid->moveTo(r + 1, MolCol);
        }
    });
}

void DuctrelInput::Molweightgrid_MouseDown(Qt::MouseButton button)
{
    runWithHandler(QStringLiteral("-(Dukt6)"), [&] {
        // Only a mol-weight cell anchors a paste; the heading is no place for one.
        if (button != Qt::RightButton || Molweightgrid->mouseCol() != MolCol || Molweightgrid->mouseRow() < 1)
            return;
        // The anchor is stored before the menu opens, because PasteConcInGrid reads it and is
        // given no position of its own.
        PasteRow = int16_t(Molweightgrid->mouseRow());
        PasteCol = int16_t(MolCol);
        showPopupMenu(QStringLiteral("InsertConc"), QCursor::pos(), Molweightgrid);
    });
}

// ---------------------------------------------------------------------------
// Paste and clear

void DuctrelInput::PasteConcInGrid()
{
    runWithHandler(QStringLiteral("-(Dukt7)"), [&] {
        // Only from a mol-weight cell: never into the headings, the names or the row numbers.
        if (PasteRow < 1 || PasteCol != MolCol)
            return;
        // A value typed before is written first; the paste then writes over it where it reaches.
        platform::CellEditor::of(MolText)->commit();
        // A paste that fails keeps the anchor, so it can be tried again; after a successful one, a
        // new right-click is needed.
        if (!platform::pasteTextBlock(*Molweightgrid, PasteRow, PasteCol, platform::clipboard().text()))
            return;
        PasteRow = -1;
        PasteCol = -1;
    });
}

void DuctrelInput::ClearConcGrid()
{
    runWithHandler(QStringLiteral("-(Dukt8)"), [&] {
        FlexGrid* g = Molweightgrid;
        // Moved first and closed after: entering the cell may open the editor, and the close then
        // drops whatever it holds.
        g->moveTo(1, MolCol);
        // Every cell is emptied, the one being edited too: nothing typed comes back.
        platform::CellEditor::of(MolText)->close();
        // Redrawing is held back so that the grid is not repainted for each of its 300 cells.
        g->setRedraw(false);
        // Clears to the end of the grid, past the rows the matrix uses, since a paste may have
        // reached there.
        for (int r = 1; r < g->rows(); ++r)
            g->setTextMatrix(r, MolCol, QString());
        g->setRedraw(true);
    });
}

// ---------------------------------------------------------------------------
// The buttons

void DuctrelInput::DuktInput_cancel_Click()
{
    // Leaves without calling Save_MolWeights, so weights changed since the last save are not kept
    // in the side file. Form_Unload brings the menus back.
    unload<DuctrelInput>();
}

void DuctrelInput::DuktInput_Info_Click()
{
    win<DuctrelInfo>().showAndFocus();
}

// ---------------------------------------------------------------------------
// The information window

DuctrelInfo::DuctrelInfo() : ChildWindow(QStringLiteral("DuctrelInfo"), QStringLiteral("Information"))
{
    setFixedSizeTwips(4680, 1905);
    setFont(conditions::tabFont());
    // index only names the label, while top places it; the entries must stand in order of top,
    // because each height is taken from the next entry.
    struct Text {
        int index;
        int top;
        const char* text;
    };
    const Text texts[] = {
        {3, 150,
         "This interface creates two text files with the thermodynamic data entered in Tervix. Those files can be used as "
         "input files for the EQZ-call block in Kinomar (Ductrel)."},
        {0, 825,
         "Please check the mol weights, if saved mol weights are used and new species have been added to the matrix. "},
        {2, 1260,
         "Surface reactions (incl. Donnan reactions) are not handled by this interface nor by Kinomar (Ductrel) "
         "(December 2005)."},
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        const Text& t = texts[i];
        auto* label = new QLabel(QString::fromLatin1(t.text), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(t.index));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // 600 twips high, but never over the next text, which starts only 435 below the second.
        const int next = i + 1 < std::size(texts) ? texts[i + 1].top : 1905;
        placeTwips(label, 90, t.top, 4500, std::min(600, next - t.top));
    }
}
