#pragma once
// The results window: one row per calculation point and up to 50 columns whose contents
// the user defines in the frame "Define Column Contents" on its left.
//
// Grid UserGridRes: 51 columns (0 labels, 1-50 results), rows 0-2 headings, row p + 2
// point p. ResGridCopy holds the unformatted value behind every point cell.
// The load unpacks the solver's last answers into CalcRes (ReadEQZResult) and computes the
// columns from them: a calculation replaces the window with a new one to show its results.
// The column definitions (ColDef) outlive the window: its load applies them again to new
// results of the same matrix, or clears them when the matrix changed. Loaded with no answers
// to read (before any call, or after a refused run) it shows no results, and the definitions
// stay for the next ones.
#include "core/Shared.h"
#include "core/Windows.h"
#include "platform/UpDownControl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class FlexGrid;
}
namespace rescalc {
struct ColumnCells;
struct ColumnRequest;
}

// Predominance records of the results on show, copied when the window loads so that a
// later solver call (a fit's trial) cannot change them. A record keeps
// what the diagram reads of it: x, y, the count and the first three entries (the diagram
// draws no record of more).
extern int32_t ShownDomPoints;
extern FortranArray<double> ShownDomDiaRes; // (1 To 6, 1 To records)

class UserCalcRes : public ChildWindow {
public:
    UserCalcRes();
    ~UserCalcRes() override;

    void Form_Load() override;
    void Form_Unload() override;

    // Empties the grid and all 50 column definitions; column 1 becomes current.
    void ClearColCont();
    // Applies every stored column definition again, column 50 down to 1.
    void UppdColCont();
    // Shows the stored definition of the current column in the controls; computes nothing.
    void ShowColDef();
    // Enables the options and Column-Contents commands the species choice allows.
    void EnableColOptions();

    // Defines column c as a summed column (content 100 or 101) of the component chosen in
    // SpecVal over the given matrix rows, writes its headings and computes it. Returns
    // false, changing nothing, when SpecVal holds no component.
    bool defineSummedColumn(int c, int content, const std::vector<int>& species, const QString& heading,
                            bool inclSolids);

    // The results pop-up menu menuCalcRes.
    void CopySelection();
    void ClearClickedColumn();

    // Event handlers.
    void OptionB_Click(int index);
    void ComboFi_Click();
    void Combonbar_Click();
    void ComboZ_Click();
    void ComboPot_Click();
    void ComboCha_Click();
    void ComboDX_Click();
    void ComboOptData_Click();
    void SpecVal_Click();
    void UpDownColVal_DownClick();
    void UpDownColVal_UpClick();
    void UserGridRes_EnterCell();
    void UserGridRes_MouseDown(Qt::MouseButton button, QPoint pos);

    // Helpers for code that drives the window as a user would.
    // Selects an entry of SpecVal and runs its click handler.
    void selectSpecies(int index);
    // The selected option, -1 when none is.
    int selectedOption() const;
    // Selects an option (its click handler runs when it was not selected).
    void selectOption(int index);
    // Leaves no option selected.
    void deselectOptions();
    // The current column (the number in ColValtxt).
    int currentColumn() const;
    // Makes column c current, as a click on the arrows that reached it would.
    void goToColumn(int c);
    // Size in twips of the window, as the resize rule sees it.
    int widthTwips() const;
    int heightTwips() const;
    void setSizeTwips(int width, int height);

    // Controls (their object names are the documented names).
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    platform::FlexGrid* UserGridRes = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* ColValtxt = nullptr;
    platform::UpDownControl* UpDownColVal = nullptr;
    QComboBox* SpecVal = nullptr;
    std::array<QRadioButton*, 25> OptionB{};
    QComboBox* ComboFi = nullptr;
    QComboBox* Combonbar = nullptr;
    QComboBox* ComboZ = nullptr;
    QComboBox* ComboPot = nullptr;
    QComboBox* ComboCha = nullptr;
    QComboBox* ComboDX = nullptr;
    QComboBox* ComboOptData = nullptr;

    // Window flags (-1 while set).
    int16_t LayoutRunning = 0;
    int16_t LoadingColDef = 0;

    // Points whose row label reads "Err.1" in the results on show.
    const std::vector<int16_t>& err1Points() const { return m_err1Points; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void placeTwips(QWidget* w, int left, int top, int width, int height);
    void LayoutResGrid();
    // Applies the stored definition of column c by driving the controls.
    void applyDefinition(int c);
    // The point rows' labels: the point number and a blank, or "Err.1".
    void writeRowLabels();
    // Copies the predominance records of the results just read into ShownDomDiaRes (none
    // when the load read no results).
    static void copyShownDomRecords(bool haveResults);
    void fillSpeciesLists();
    void resizeRule();

    // The seven sub-choice lists in their documented order, and which list serves a content.
    std::array<QComboBox*, 7> subChoiceLists() const;
    QComboBox* listForContent(int content) const;
    void resetSubChoiceLists();
    // A pick in a sub-choice list: the heading rows from the species text and the entry
    // text, the pick stored as ColChoice, the column filled for the content.
    using HeadingRule = std::function<std::pair<QString, QString>(const QString& species, const QString& entry)>;
    void subChoiceClick(QComboBox* list, const char* tag, int content, const HeadingRule& headings);

    // Column writing (the computations' results go through these).
    void setHeadings(int c, const QString& row1, const QString& row2);
    void emptyPointCells(int c);
    // Fills the point cells of column c for a content chosen in the option group.
    void fillContent(int content, int c, int s);
    // Fills column c for a pick k in the sub-choice list of the content.
    void fillSubChoice(int content, int c, int s, int k);
    // Recomputes a summed column (content 100 or 101).
    void fillSummedColumn(int content, int c);
    // Takes the tables of the calculation just read (at load).
    void readResultsForColumns();
    // Reads what the columns need of the problem as it stands now (coefficients, names,
    // phases, surface settings, volumes, optimisation data).
    void refreshColumnInputs();
    void writeCells(int c, const rescalc::ColumnCells& cells);
    // Computes a column and writes its point cells (and the headings of a summed column).
    // A summed column writes its own headings; its first definition and its recompute
    // report errors under tags of their own.
    enum class SummedColumn { No, FirstDefinition, Recompute };
    void computeInto(int c, const rescalc::ColumnRequest& request, SummedColumn summed);

    struct ColumnContext;
    std::unique_ptr<ColumnContext> m_columns;
    // True while every definition is applied again: the problem is read once for all.
    bool m_applying = false;

    std::vector<int16_t> m_err1Points;
    QButtonGroup* m_options = nullptr;
    bool m_inResize = false;
};
