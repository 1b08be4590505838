#pragma once
// What the three calculator windows share: the weak-acid frames with their pKa count
// options, pKa scroll bars, reaction and value labels and the ordering rule; the entry
// validators; Enter running Calculate; the charts' layout by the window's size; printing.
#include "core/Windows.h"
#include "platform/Chart.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tutorcalc {
struct DiagramPlan;
}

namespace tutors {

// What an entry accepts: any number, one of at least 0, or one above 0.
enum class SignRule { Any, NotNegative, Positive };

struct EntryRule {
    SignRule sign = SignRule::Any;
    bool commaRefused = true;
    QString defaultText;
};

// True when the text is a number ("." decimals) that keeps the rule; a number beyond single
// precision counts as no number, since the calculation takes the entries in single precision.
bool entryAcceptable(const QString& text, const EntryRule& rule);

// The error tags of one window's procedures.
struct TutorTags {
    QString calculate, load, resize, print, noAcid, nopKa, pka, lgK, titType, vesselLabels;
};

class TutorWindow : public ChildWindow {
public:
    // Window-level values.
    int EnableChange = -1;

    // The window's controls by their documented names (array element i: Name_i).
    QLabel* Tervix = nullptr;
    QPushButton* Calculate = nullptr;
    QPushButton* Print_button = nullptr;
    std::array<QGroupBox*, 4> SystemInfo{};
    std::array<QLabel*, 2> Label3{};
    std::array<QRadioButton*, 6> NopKa{};
    std::array<QScrollBar*, 6> pka{};
    std::array<QLabel*, 6> Eq{};
    std::array<QLabel*, 6> pKaValues{};
    std::array<QFrame*, 2> Line1{};
    platform::Chart* pHChart = nullptr;

    // Handlers.
    // The load: the window's defaults, then the charts' layout at its size.
    void Form_Load() override;
    virtual void Calculate_Click() = 0;
    void Print_button_Click();
    void NopKa_Click(int index);
    void pka_Change(int index);

    // System A's and B's chosen number of pKa (1-3).
    int pKaCountA() const;
    int pKaCountB() const;
    // The entry's validator: a text that is not acceptable becomes the default text.
    void validate(QLineEdit* box, const EntryRule& rule);

protected:
    TutorWindow(const QString& name, const QString& caption, const TutorTags& tags, bool volatileA);

    // The weak-acid frame of system A (0) or B (1) at its place in twips.
    void buildAcidFrame(int system, int left, int top);
    void buildButtons(int calculateLeft, int printLeft, int top);
    // Value label texts of the pKa bars.
    virtual QString pKaText(int value) const;
    // Shows or hides whatever belongs to a system's pKa step and species row.
    virtual void pKaCountChanged(int system, int count) { (void)system, (void)count; }
    // The labels printed in the serif face.
    virtual std::vector<QLabel*> printLabels() const = 0;
    // The design size and the chart layout by the window's size.
    virtual void Form_Resize() = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // A control at its place in twips within its parent.
    static void place(QWidget* w, int left, int top, int width, int height);
    QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                  int height = 255, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit* entry(QWidget* parent, const QString& name, const QString& text, int left, int top);
    // The window's size in twips.
    double widthTwips() const;
    double heightTwips() const;
    // The window's size in twips, W and H, after holding it at its minimum; false while the
    // main window is minimized (the layout then waits).
    bool layoutSize(double minWidth, double minHeight, double& W, double& H);
    // Sets every bar to its default value (hundredths of a pKa) with the ordering rule held,
    // and writes its value label; an absent bar is passed over.
    void setDefaultBars(const std::array<int, 6>& values);
    // The window's own part of its load: its size, default values and chart design.
    virtual void loadDefaults() = 0;

    // The text boxes whose focus loss runs a validator, with their rules.
    struct Validated {
        QLineEdit* box;
        EntryRule rule;
    };
    std::vector<Validated> m_validated;
    void validateAll();
    // The end of a calculation: the window has the focus, on the control that had it, so that
    // the next key (an arrow on a bar, Enter again, Tab) goes on from there.
    void focusAfterCalculation();

    TutorTags m_tags;
    bool m_volatileA;
    bool m_resizing = false;
};

// A chart with the calculators' look: white, labels centred on their points.
platform::Chart* tutorChart(QWidget* parent, const QString& name);
// Style slot n of a chart's group 1: a solid line of the colour and width, no symbols.
void setLineStyle(platform::Chart& chart, int slot, int rgb, int width, int pattern = platform::LineSolid);
// The log C-pH diagram's design: pH 0-14 over `points` X values, lg C -8 to 0 numbered
// every 2, one colour per series slot (width 2; slot 3 drawn only on request when
// `initialLine`), H+ and OH- named at the bottom edge.
void designLogDiagram(platform::Chart& chart, int points, bool initialLine);
// Puts a diagram's series (group 1's Y values, one copy) and species labels into the chart;
// a hidden label only moves out of sight, keeping its text and X.
void applyDiagram(platform::Chart& chart, const tutorcalc::DiagramPlan& plan);

} // namespace tutors
