#pragma once
// The input window: the whole problem on six tabs. Tab 0 holds the chemical matrix as six
// row-aligned grids edited in place through floating editors; tabs 1-5 hold the problem
// conditions and the optimisation data. The window and its matrix are defined in matrix/; the
// members of each other tab in the file its section names (conditions/, optimisation/).
#include "core/Windows.h"
#include "platform/FieldText.h"
#include "platform/SurfaceModel.h"
#include "platform/TabControl.h"

#include <QColor>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTextEdit;

namespace platform {
class FlexGrid;
class RichTextBox;
class UpDownControl;
}

// How a matrix cell the keys were on, its editor not open, comes back once a command gives the
// keyboard back (every command shows the page the user left again).
enum class KeyboardCell {
    Entered, // entered afresh, its editor opened as after a move to it (a save or F9: the sort
             // has rebuilt the grids, and the matrix is typed into in its editors)
    AsLeft,  // on its cell as left, opening no editor (the add-in's end)
};

class Input_Data : public ChildWindow {
public:
    Input_Data();
    ~Input_Data() override;

    void Form_Load() override;
    void Form_Unload() override;

    // Puts the window into the state of a new problem, keeping nothing of the last one: its
    // results, fit, keyboard places and the names given to its printouts.
    void Default_Input_Data();
    // Paste and clear of the irregular and measured-data grids (pop-up menu InsertConc).
    void PasteConcInGrid();
    void ClearConcInGrid();
    void PasteSolConcInGrid();
    void ClearSolConcInGrid();
    void PasteConcOptdata();
    void ClearConcOptdata();
    // Row operations of the pop-up menu PopMenu_Mx_Row, on MxRowClicked.
    void PopMenu_Insert_Row_Click();
    void PopMenu_Clear_Row_Click();
    void PopMenu_Delete_Row_Click();

    // ---- tabs
    // The tab control's change handler; previousTab is the tab that was current before.
    void InputTab_Click(int previousTab);
    // Makes a tab current from code; the change handler runs even when it already was.
    void selectTab(int tab);
    int currentTab() const;
    void TabStopOnOff();
    void EnabledTabs();
    void Insert_Comp_Name();

    // ---- buttons
    void CalcEq1_Click();
    void CalcEq2_Click();
    void CalcEq3_Click();
    void AboutChMx_Click();

    // ---- matrix grid layout
    void Design_Chem_Mx();
    void Visible_Grids();
    void PQR_Kolumner();

    // ---- matrix cell editors
    void Chem_MX_Grid_EnterCell();
    void Chem_PQR_Grid_EnterCell();
    void Chem_Q1Q2_Grid_EnterCell();
    void Chem_Ion_Grid_EnterCell();
    void Chem_DHT_Grid_EnterCell();
    void Chem_Properties_Grid_EnterCell();
    void Chem_MX_Grid_LeaveCell();
    void Chem_PQR_Grid_LeaveCell();
    void Chem_Q1Q2_Grid_LeaveCell();
    void Chem_Ion_Grid_LeaveCell();
    void Chem_DHT_Grid_LeaveCell();
    void Chem_MX_Grid_Click();
    void Chem_PQR_Grid_Click();
    void Chem_Q1Q2_Grid_Click();
    void Chem_Ion_Grid_Click();
    void Chem_DHT_Grid_Click();
    void Chem_MX_Grid_Scroll();
    void Chem_PQR_Grid_Scroll();
    void Chem_Ion_Grid_Scroll();
    void Chem_DHT_Grid_Scroll();
    // Commits every pending matrix edit and gives the six grids one top row.
    void Chem_Properties_Grid_Scroll();
    void Chem_Q1Q2_Grid_Scroll();
    // keyAscii: 13 Enter, 9 Tab, 44 comma, ...; set to 0 when the key is swallowed.
    void GridText1_KeyPress(int& keyAscii);
    void GridText2_KeyPress(int& keyAscii);
    void GridText3_KeyPress(int& keyAscii);
    void GridText4_KeyPress(int& keyAscii);
    void GridText5_KeyPress(int& keyAscii);
    void GridText4_LostFocus();
    void GridCombo1_Click();
    void GridCombo2_Click();
    // A key pressed in the property grid (a Qt key code; set to 0 when taken).
    void Chem_Properties_Grid_KeyDown(int& key, Qt::KeyboardModifiers shift);
    // The first row's name made current, its editor opened with the keys: where typing starts
    // in a new or opened problem, wherever New or Open was chosen from.
    void beginEditing();

    // Writes every open matrix editor back into its cell; the editors stay open.
    void commitOpenEditors();

    // Where the keys are in this window, held while a save, a calculation or the add-in commits
    // the editors and sorts the matrix (through the matrix tab), and given back after it: the
    // page the user left shown again, whatever command it was and wherever the keys were (the
    // place left in this window where they were in another), and the keys on the control left
    // as left: a cell current with its editor as the user left it (a matrix row followed where
    // the sort took it), a box or a list's field with its text, cursor and selection (a phase or
    // usage list shown again over its cell, on its row where the sort took it), a button, an
    // option, a check box or the tab strip with the keys. A refused F9 so leaves the page and
    // the control the user left, never the matrix tab the run went through. Holds nest. `cell`:
    // see KeyboardCell.
    void holdKeyboard(KeyboardCell cell = KeyboardCell::Entered);
    void giveKeyboardBack();
    QWidget* enterCell(platform::FlexGrid* grid, int row, int col) override;
    QWidget* giveBackHidden(QWidget* control) override;
    // A held matrix cell, and a phase or usage list hidden with the keys, go where the sort took
    // their row (a row without data where the sort puts those).
    void followKeyboardRow(const std::vector<int>& newRow);

    // ---- services of the rest of the matrix editor
    void ToggleComponent();          // the C* cell of row CurRow was entered
    void UppdChargeZ();              // derives the species' charges
    void FillPhaseList(int row);     // the phases GridCombo1 offers on a row
    void FillUsageList(int row);     // the usages GridCombo2 offers on a row
    // Right click on a row number opens the row pop-up menu (PopMenu_Mx_Row); at: pixels
    // in the grid's cell area.
    void Chem_MX_Grid_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& at);
    // NoSolids and NoSurf counted again from the phase column.
    void recountPhaseCounts();
    // Runs the click handler of each surface's selected model, colouring its plane columns.
    void reapplySurfaceModels();

    // ---- services of the conditions and optimisation tabs, each defined with its tab: VarComp,
    // CompClick, Nivå10 (conditions/VariationTab.cpp); Nivå12, UppdFinalValue and the leave
    // handlers of ConcMSFlex and ConcIrMSFlex (conditions/ConcentrationTab.cpp); Nivå12B and the
    // surface grids' (conditions/SurfaceTab.cpp); the models' clicks (conditions/SurfaceModels.cpp);
    // IonInput, IonDonnanOnOff, ResetPhases, the clicks of the activity models and of the ionic
    // strength, Donnan and temperature boxes, selectedIonModel (conditions/IonMediumTab.cpp);
    // PrepairOptTab, Default_OptData, UppdColCont (optimisation/OptimisationTab.cpp); and
    // Optim_chk_Click (matrix/InputTabs.cpp).
    void VarComp();
    void CompClick();
    // Reads every kind button into VarOption, the one record of the kinds that the checks, the
    // solver input and a save read; every click of a component's or a surface's kind runs it.
    void Nivå10();
    void Nivå12();
    void UppdFinalValue();
    void Nivå12B();
    void IonInput();
    void IonDonnanOnOff();
    void ResetPhases();
    void PrepairOptTab();
    void Default_OptData();
    // Rebuilds the optimisation tab's species list and column settings from OptColSettings.
    void UppdColCont();
    void ConcMSFlex_LeaveCell();
    void ConcIrMSFlex_LeaveCell();
    void SolConMsflex_LeaveCell();
    void SolConIrMsflex_LeaveCell();
    void ElekMSFlex_LeaveCell();
    void CCM_Click(int surface);
    void ECCM_Click(int surface);
    void DLM_Click(int surface);
    void Stern_Click(int surface);
    void TpLM_Click(int surface);
    void TPM_Click(int surface);
    void IonModOption_Click(int model);
    void Ionstr_Chk_Click();
    void Donnan_Chk_Click();
    void Temperature_chk_Click();
    void TempDep_Chk_Click();
    void Optim_chk_Click();
    // The selected activity model (index of IonModOption, 0-6).
    int selectedIonModel() const;

    // ---- geometry in twips of the window's own controls
    int leftTwips(const QWidget* w) const;
    int widthTwips(const QWidget* w) const;
    int heightTwips(const QWidget* w) const;
    // The window's size in twips, and setting it (through the frame when there is one).
    int windowWidthTwips() const;
    int windowHeightTwips() const;
    void setWindowSizeTwips(int width, int height);

    // ---- controls (the store of the problem; other windows read and write them)
    platform::TabControl* InputTab = nullptr;
    platform::FlexGrid* Chem_MX_Grid = nullptr;
    platform::FlexGrid* Chem_PQR_Grid = nullptr;
    platform::FlexGrid* Chem_Q1Q2_Grid = nullptr;
    platform::FlexGrid* Chem_Ion_Grid = nullptr;
    platform::FlexGrid* Chem_DHT_Grid = nullptr;
    platform::FlexGrid* Chem_Properties_Grid = nullptr;
    QLineEdit* GridText1 = nullptr;
    QLineEdit* GridText2 = nullptr;
    QLineEdit* GridText3 = nullptr;
    QLineEdit* GridText4 = nullptr;
    QLineEdit* GridText5 = nullptr;
    QComboBox* GridCombo1 = nullptr;
    QComboBox* GridCombo2 = nullptr;
    QCheckBox* Ionstr_Chk = nullptr;
    QCheckBox* Temperature_chk = nullptr;
    QCheckBox* TempDep_Chk = nullptr;
    QCheckBox* Donnan_Chk = nullptr;
    QCheckBox* Optim_chk = nullptr;
    QPushButton* AboutChMx = nullptr;
    QLabel* ComponentsLabel = nullptr;

    // Tab 1: variation of each component (conditions/VariationTab.cpp).
    std::array<QGroupBox*, 15> Frame2{};
    std::array<QGroupBox*, 5> SFrame1{};
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame6 = nullptr;
    platform::RichTextBox* Descriptions = nullptr;
    QLabel* ChoseLabel = nullptr;
    QScrollBar* CompVScroll = nullptr;
    QScrollBar* SurfVScroll = nullptr;
    std::array<std::array<QRadioButton*, 11>, 15> Comp{}; // Comp[n - 1] is Comp1 .. Comp15
    std::array<std::array<QRadioButton*, 4>, 5> Surf{};   // Surf[t - 1] is Surf1 .. Surf5
    QComboBox* ComboDom = nullptr;
    QCheckBox* InklSolids = nullptr;
    QCheckBox* InklAllSolids = nullptr;
    QCheckBox* DomPQR = nullptr;
    QCheckBox* DomXtecken = nullptr;
    QCheckBox* DomYtecken = nullptr;
    QCheckBox* DomXEMF = nullptr;
    QCheckBox* DomYEMF = nullptr;
    void buildVariationTab();
    void CompVScroll_Change();
    void SurfVScroll_Change();
    void Comp_Click(int component, int index); // component 1-15
    void Surf_Click(int surface, int index);   // surface 1-5
    void ComboDom_Click();
    void ComboDom_TextEntered();
    void InklSolids_Click();
    void DomXEMF_Click();
    void DomYEMF_Click();
    void DomXtecken_Click();
    void DomYtecken_Click();
    // Tab 2: component input (conditions/ConcentrationTab.cpp).
    platform::FlexGrid* ConcMSFlex = nullptr;
    platform::FlexGrid* ConcIrMSFlex = nullptr;
    QLineEdit* ConcText = nullptr;
    QLineEdit* ConcIrText = nullptr;
    QLineEdit* V0 = nullptr;
    QLineEdit* Vt = nullptr;
    QTextEdit* VtIrreg = nullptr;
    QLineEdit* NoPoints = nullptr;
    QLineEdit* NoGroups = nullptr;
    QPushButton* CalcEq1 = nullptr;
    int16_t MoveKey = 0;   // 13 while Enter moves the current row of an irregular grid
    int16_t PasteRow = -1; // the paste anchor (-1, -1: none)
    int16_t PasteCol = -1;
    void buildConcentrationTab();
    void Default_Conditions_Tab12(); // the new-problem state of tabs 1 and 2
    void layoutConcGridsFixedParts();
    void ConcMSFlex_EnterCell();
    void ConcMSFlex_Click();
    void ConcMSFlex_Scroll();
    void ConcText_KeyPress(int& keyAscii);
    void ConcText_Change();
    void ConcIrMSFlex_EnterCell();
    void ConcIrMSFlex_Click();
    void ConcIrMSFlex_Scroll();
    void ConcIrMSFlex_MouseDown(Qt::MouseButton button);
    void ConcIrText_KeyPress(int& keyAscii);
    // V0, Vt, VtIrreg, NoPoints, NoGroups: the grids' editors are written back; one refused with
    // a message takes the keys back from a box reached by Tab (a click on the box keeps them).
    void ConcBox_GotFocus(QWidget* box, Qt::FocusReason reason);
    // A data grid's editor written back (`leaveCell`, the grid's write-back) before Enter walks
    // on or Tab reaches the next box: whether its cell took the value. Not where it refused it
    // with a message; the keys are then back on that cell (with `giveBack`), what was typed
    // selected, so that the next keys correct it. Kept with the concentrations' grids
    // (conditions/ConcentrationTab.cpp); the surfaces' irregular grid uses it too.
    bool valueTaken(platform::FlexGrid* grid, QLineEdit* editor, const std::function<void()>& leaveCell,
                    bool giveBack = true);
    // Every data grid's editor that refuses a value with a message (the concentrations', the
    // surfaces' irregular values) written back: false where one refused what it held, the keys
    // then back on that cell as after Enter. F9 made over such a text is refused so.
    bool editorValuesTaken();
    // Tab or Shift+Tab in a data grid's editor leaves its cell, whatever control the key reaches:
    // the editor is written back first, and the keys go on only from a value the cell took.
    void tabFromCell(platform::FlexGrid* grid, QLineEdit* editor, const std::function<void()>& leaveCell,
                     bool forward);
    void NoPoints_Change();
    void NoGroups_Change();
    void IntegerBox_KeyPress(int& keyAscii);
    void DecimalBox_KeyPress(QWidget* box, int& keyAscii);
    static QColor infoColour();
    // Tab 3: surfaces (conditions/Surface*.cpp).
    platform::FlexGrid* SolConMsflex = nullptr;
    platform::FlexGrid* SolConIrMsflex = nullptr;
    platform::FlexGrid* ElekMSFlex = nullptr;
    QLineEdit* SolConText = nullptr;
    QLineEdit* SolConIrText = nullptr;
    QLineEdit* ElekText = nullptr;
    std::array<QGroupBox*, 5> YtModFrame{};
    std::array<QComboBox*, 5> Opt_surf_combo{};
    std::array<QRadioButton*, 5> CCM{}, ECCM{}, DLM{}, Stern{}, TpLM{}, TPM{};
    std::array<QLabel*, 7> Label2{}; // 1-6: the model captions
    QLabel* Label8 = nullptr;
    QLabel* CapaInfo = nullptr;
    platform::RichTextBox* SurfRef_rtf = nullptr;
    QPushButton* CalcEq2 = nullptr;
    void buildSurfaceTab();
    void layoutSurfaceGridsFixedParts();
    void SolConMsflex_EnterCell();
    void SolConMsflex_Click();
    void SolConText_KeyPress(int& keyAscii);
    void SolConIrMsflex_EnterCell();
    void SolConIrMsflex_Click();
    void SolConIrMsflex_Scroll();
    void SolConIrMsflex_MouseDown(Qt::MouseButton button);
    void SolConIrText_KeyPress(int& keyAscii);
    void ElekMSFlex_EnterCell();
    void ElekMSFlex_Click();
    void ElekText_KeyPress(int& keyAscii);
    void commitSurfaceEditors(); // the three surface grids' editors, each into its own cell
    void Q0ColOn(int surface);
    void Q1ColOn(int surface);
    void Q2ColOn(int surface);
    void Q1ColOff(int surface);
    void Q2ColOff(int surface);
    void Opt_surf_combo_Click(int surface);
    void Label2_Click(int index);
    // The model of a surface (index 0-4) by its ticked option.
    platform::SurfaceModel surfaceModel(int surface) const;
    void applySurfaceModel(int surface, platform::SurfaceModel model);
    void paintPlaneColumn(int surface, int plane, bool on);
    bool isEditableSurfaceCell(platform::FlexGrid* grid, int row, int col) const;
    void goToSurfaceCell(platform::FlexGrid* grid, int row, int col);
    void walkDownSurfaceColumn(platform::FlexGrid* grid, int lastRow, const std::function<void()>& atEnd);
    // Tab 4: ionic media, Donnan and temperature (conditions/IonMediumTab.cpp).
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* DonnanFrame = nullptr;
    QGroupBox* Frame7 = nullptr;
    std::array<QRadioButton*, 7> IonModOption{};
    QLineEdit* Para_b = nullptr;
    QLineEdit* Para_d = nullptr;
    QLineEdit* CatCha = nullptr;
    QLineEdit* CatConc = nullptr;
    QLineEdit* AnCha = nullptr;
    QLineEdit* AnConc = nullptr;
    QLineEdit* temperatur = nullptr;
    QLineEdit* DiElectricConst_txt = nullptr;
    QComboBox* ComboDonH = nullptr;
    QComboBox* ComboDonYta = nullptr;
    QListWidget* ListDonYta = nullptr;
    platform::RichTextBox* DonnanTextBox = nullptr;
    platform::RichTextBox* IonModelDescr = nullptr;
    QPushButton* CalcEq3 = nullptr;
    int16_t DonnanPhaseOn = 0;
    void buildIonMediumTab();
    void ComboDonYta_Click();
    // The new-problem state of tabs 3 and 4.
    void Default_Conditions_Tab34();
    // Tab 5: optimisation data (optimisation/OptimisationTab.cpp).
    QGroupBox* Frame8 = nullptr;
    platform::FlexGrid* OptSpecMSFlex = nullptr;
    platform::FlexGrid* OptDataMSFlex = nullptr;
    platform::FlexGrid* MSFlexConcShow = nullptr;
    // Its frame's controls share their names with the results window's; here they carry
    // an "Opt" prefix (optimisation/OptimisationTab.cpp).
    QLabel* Label4 = nullptr;
    QLineEdit* OptColValtxt = nullptr;
    platform::UpDownControl* OptUpDownColVal = nullptr;
    QComboBox* OptSpecVal = nullptr;
    std::array<QRadioButton*, 7> OptOptionB{};
    QCheckBox* OptUse_Check = nullptr;
    QLineEdit* OptWeight_txt = nullptr;
    QListWidget* OptSumConcList = nullptr;
    QLineEdit* OptDataText = nullptr;
    QColor MustFillColor;
    QColor NotUsedColor;
    int16_t LoadingOptCol = 0;
    void buildOptimisationTab();
    void OptGridHeaders();
    void ShowOptColumn();
    void matchOptSpeciesToMatrix();
    // The data columns name their species by matrix row; after the rows moved, newRow[s] is
    // where matrix row s now stands (1-300), 0 when it was deleted or emptied. Index 0 is unused.
    void followMatrixRows(const std::vector<int>& newRow);
    void fitPointListToData();
    void EnableOptionB();
    void OptSpecVal_Click();
    void OptOptionB_Click(int index);
    void OptUse_Check_Click();
    void OptWeight_txt_Change();
    void OptWeight_txt_KeyPress(int& keyAscii);
    // Row 2 of data column c's view: the weight, or nothing while the column is Empty.
    void showWeight(int c, const QString& text);
    void OptUpDownColVal_Click();
    void MSFlexConcShow_Click();
    void OptDataMSFlex_EnterCell();
    void OptDataMSFlex_LeaveCell();
    void OptDataMSFlex_Click();
    void OptDataMSFlex_Scroll();
    void OptDataMSFlex_MouseDown(Qt::MouseButton button, const QPoint& at);
    void OptSpecMSFlex_Scroll();
    void MSFlexConcShow_Scroll();
    void OptDataText_KeyPress(int& keyAscii);
    // Commits the measured-data editor when it is open (before a calculation or a save).
    void commitOptDataEditor();
    // Colours data column c grey (not used) or as to be filled; an editor open over a cell of
    // it that turns grey is committed first and closes.
    void paintOptDataColumn(int c, bool grey);

    // ---- window variables of the matrix editors (flags -1 true, 0 false)
    int16_t CurRow = 0;
    int16_t CurCol = 0;
    int16_t MxTopRow = 0;
    int16_t Q1Q2LeftCol = 0;
    int16_t MxToggling = 0;
    int16_t PQRNoCommit = 0;
    int16_t Q1Q2NoCommit = 0;
    int16_t IonNoCommit = 0;
    int16_t DHTNoCommit = 0;

    // Colours of the plane cells of Chem_Q1Q2_Grid: a plane the surface's model has, and one it has not.
    static QColor windowColour();
    static QColor notUsedColour();
    // True when the editor of a grid is open (shown over its cell, its text pending).
    static bool isOpen(const QWidget* editor);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TwipRect {
        int left = 0, top = 0, width = 0, height = 0;
    };

    void buildMatrixTab(QWidget* page);
    void buildConditionTabs();
    void connectMatrixGrids();
    void placeTwips(QWidget* w, int left, int top, int width, int height);
    // Where a tab page starts on the tab control (nothing for any other parent), and the
    // controls of the pages placed again from it.
    QPoint pageOffset(const QWidget* parent) const;
    void placePageControls();
    void setLeftTwips(QWidget* w, int left);
    void setWidthTwips(QWidget* w, int width);
    void setHeightTwips(QWidget* w, int height);
    void applyResizeRule();

    bool isComponentRow(int row) const;
    // Row operations.
    bool rowHoldsData(int row) const;
    void moveCurrentCellsAbove(int row);
    void keyboardToRow(int row);
    void writeRowDefaults(int row);
    void renumberRows();
    void recountAfterRowOperation();
    void followRowOperation(int row, int shift);
    std::vector<platform::FlexGrid*> matrixGrids() const;
    bool isMatrixGrid(const platform::FlexGrid* grid) const;
    QString phaseOf(int row) const;
    static bool isPlaneLessPhase(const QString& phase);
    bool isGreyPlaneCell(int row, int col) const;
    void colourSurfacePlanes(int surface, bool q0, bool q1, bool q2);
    void layoutIonColumns(int model);
    // Each coefficient column as wide as its heading needs (at least 400 twips): the letters of
    // its component's name shown whole. The grids to the right move with a column that widens.
    void fitCoefficientColumns();
    // The grids right of the coefficient grid placed after its columns, and the window's width.
    void placeGridsRightOfCoefficients();
    void clearNoCommitFlags();

    // Editors.
    // Each text grid's editor, bound to the cell it was opened on (platform/CellEditor.h).
    void attachMatrixEditors();
    // Opens a grid's editor on its current cell, the editor of any other grid written back first.
    void openEditor(platform::FlexGrid* grid, QLineEdit* editor);
    // An edited number goes into the editor's cell; a text that is no number leaves the cell as it is.
    bool writeBackNumber(QLineEdit* editor, bool skipGrey);
    bool refuseComma(int& keyAscii);
    void moveTo(platform::FlexGrid* grid, int row, int col);
    void tabOutOfGrid(QLineEdit* editor);
    // A step of a matrix editor's keys (Shift+Tab's) under that editor's key handler.
    bool editorKeyStep(const QLineEdit* editor, const std::function<void()>& step);
    void realignAfterKey(platform::FlexGrid* grid);
    void gridScrolled(platform::FlexGrid* grid);
    void parkPropertiesGrid();
    // One matrix editor is shown at a time: every other one is written back into its cell and
    // hidden, the phase and usage lists closed, before `keep` is shown (nullptr: all of them).
    void commitAndCloseEditors(const QWidget* keep);
    void leaveCellOf(const QLineEdit* editor);
    QLineEdit* editorOf(const platform::FlexGrid* grid) const;
    void enterCellOf(const platform::FlexGrid* grid);
    // The cells of a matrix row in the order Tab visits them across the grids.
    struct TourCell {
        platform::FlexGrid* grid = nullptr;
        int row = -1, col = -1;
    };
    std::vector<TourCell> rowTour(int row) const;
    int tourOrder(const platform::FlexGrid* grid, int col) const;
    // The cell Tab (forward) or Shift+Tab reaches from a cell; none before the first row's
    // name or after the last row.
    bool tourNeighbour(const platform::FlexGrid* grid, int row, int col, bool forward, TourCell& to) const;
    // Writes back the editor shown, makes the cell current and opens its editor; a cell that
    // takes none leaves the focus on its grid.
    void goToTourCell(const TourCell& to);
    // Tab, Shift+Tab and the arrows at a grid's edge on a grid without an open editor.
    void matrixGridKeyDown(platform::FlexGrid* grid, int& key, Qt::KeyboardModifiers modifiers);
    // A grid entered from another control by Tab (back: Shift+Tab) stands on a row in view.
    void enterRowInView(platform::FlexGrid* grid, bool back);
    // The phase or usage list shown over the property grid's current cell, built for its row
    // with the cell's entry current.
    void loadPropertyList(QComboBox* combo, int row, int col);

    std::unordered_map<const QWidget*, TwipRect> m_twips;
    int m_lastTab = 0;
    bool m_inResize = false;
    bool m_aligning = false;
    bool m_inQ1Q2Scroll = false;
    bool m_propertiesMoving = false;
    // The phase or usage cell last entered in this problem (row -1: none), from which Tab goes
    // on after a pick has parked the property grid.
    int m_propertiesRow = -1, m_propertiesCol = 0;
    // A phase or usage list hidden as the property grid parked, its field as the user left it:
    // given back over its cell while the cell holds what it held.
    struct ListLeft {
        QPointer<QComboBox> list;
        int row = -1, col = 0;
        QString cell;
        platform::BoxState field;
    };
    ListLeft m_listLeft;
    bool m_closingEditors = false; // editors are being written back and hidden
    QMetaObject::Connection m_focusWatch;
    struct KeyboardPlace {
        QPointer<QWidget> widget;
        QPointer<platform::FlexGrid> grid;
        int tab = -1, row = -1, col = -1;
        bool inEditor = false; // in a cell's editor, else on the grid itself
        KeyboardCell cell = KeyboardCell::Entered;
        platform::BoxState field; // a phase or usage list's field, the list holding the keys
    };
    KeyboardPlace m_keyboard; // held by a save or a calculation (none: no widget)
    int m_keyboardHolds = 0;
    KeyboardPlace keyboardPlace() const;
    void giveFocus(QWidget* widget);
    // The phase or usage list shown over a cell of the property grid.
    bool isCellList(const QComboBox* list) const;
    // Tab 2 (conditions/ConcentrationTab.cpp).
    bool m_concAligning = false; // the two concentration grids are being aligned
    void setConcBox(QWidget* box, bool required, int tabPosition);
    QString concFieldName(int row, int col) const;
};

// Holds the input window's keyboard place for as long as it lives, when the window is loaded;
// `cell`: see KeyboardCell. The commands hold it themselves (Save_cti, SaveAsDialog_cti,
// RunCalculation, Addin_Start), so that every road to them, a menu's, a button's, a benchmark's,
// keeps the page and the keys. Holds nest: the outermost one takes the place and gives it back.
class KeyboardKept {
public:
    explicit KeyboardKept(KeyboardCell cell = KeyboardCell::Entered);
    ~KeyboardKept();
    KeyboardKept(const KeyboardKept&) = delete;
    KeyboardKept& operator=(const KeyboardKept&) = delete;

private:
    bool held_ = false;
};
