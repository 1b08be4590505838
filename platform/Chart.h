#pragma once
// The chart control: a title, a legend, three axes (X, Y and a second Y), numbered chart
// groups of series over one X vector, series styles by code, free labels, printing and a
// JPEG picture. Everything set is kept in a model that code reads back (the axes' values in
// use included, also when the chart chose them from the data); QCustomPlot draws it.
//
// Codes are the program's: line patterns 1-7, symbol shapes 1-11, colours as RGB values
// (red + 256 green + 65536 blue), title rotation 1-3, drawing types 1 (points joined by
// lines), 2 and 4 (bars). A Y or X value of 1E+308 (the hole value), NaN or infinity is a gap:
// no point, and the line broken there. On a logarithmic axis a value of 0 or below is a gap
// too. A point with a gap in its X or its Y is not drawn and counts toward neither axis's
// range that the chart chooses itself, nor toward drawnPointCount.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QCustomPlot;
class QCPAxis;
class QCPLayoutElement;
class QCPLayoutGrid;

namespace platform {

class Printer;

constexpr double ChartHole = 1E+308;

// RGB value as the program stores colours.
constexpr int chartRgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

enum ChartLinePattern { LineNone = 1, LineSolid, LineLongDash, LineDotted, LineShortDash, LineLslDash, LineDashDot };
enum ChartSymbolShape {
    SymbolNone = 1, SymbolDot, SymbolBox, SymbolTriangle, SymbolDiamond, SymbolStar,
    SymbolVertLine, SymbolHorizLine, SymbolCross, SymbolCircle, SymbolSquare
};
enum ChartDrawingType { DrawPlot = 1, DrawBars = 2, DrawGroupedBars = 4 };
enum ChartTitleRotation { RotateNone = 1, Rotate90 = 2, Rotate270 = 3 };

struct ChartLineStyle {
    int pattern = LineSolid;
    int color = 0;
    int width = 1;
    bool operator==(const ChartLineStyle&) const = default;
};
struct ChartSymbolStyle {
    int shape = SymbolDot;
    int color = 0;
    int size = 5;
    bool operator==(const ChartSymbolStyle&) const = default;
};
struct ChartSeriesStyle {
    ChartLineStyle line;
    ChartSymbolStyle symbol;
    bool operator==(const ChartSeriesStyle&) const = default;
};

// The style a new series at position s (1-based) is given: its own colour and shape.
ChartSeriesStyle defaultSeriesStyle(int s);

class Chart;

// One axis. A value never set (or reset to its default) is the chart's own choice from the
// data; reading it gives the value in use either way. A spacing that is not positive (a
// negative one is not taken for its size), or that would put more than 2 000 marks or ticks in
// the range, gives way to the chart's own (more could not be told apart), and reading it gives
// that one.
//
// The other axis crosses at the origin as drawn: along the side where the origin's end of the
// range is drawn (a reversed axis draws its minimum at the top or on the right), or, with the
// origin inside the range, on a line there. An origin never set reads as the minimum. The
// numbered marks and the ticks stand at an origin the user set plus whole multiples of their
// spacings; otherwise at whole multiples of them.
//
// No number of one axis touches a number of another, at any of the four corners: the numbers
// across (along the bottom or the top) stand as far off the plot as keeps a pixel between their
// boxes and the boxes of the numbers up the Y axes (a box as the axis lays its number out, the
// white a line holds above and below its digits included), on screen and in print; elsewhere
// at QCustomPlot's distance. No number is left out for it.
//
// A logarithmic axis counts its spacings in decades and draws the chart's own whatever was
// typed: a number at each power of ten (every 2, 5, 10 ... decades where the range holds more
// than ten), a tick at each power of ten, and, where the numbers stand a decade apart, ticks at
// the whole multiples 2 ... 9 of each power too. Reading its spacings gives the decades drawn:
// the number spacing 1 (or 2, 5 ...), the tick spacing 1. A typed origin is where the other axis
// crosses, as on a linear axis, and moves no mark; typed spacings are kept and count again once
// the axis is linear.
//
// The second Y axis keeps the Y axis's scale wherever it has not been given its own: its range,
// its spacings and their origin, the logarithmic scale and the direction. It follows the Y axis
// as that is set, at any time: measured data drawn against it (charts/UserData.cpp), given
// nothing of its own, stand on the calculated curves' scale, and their axis numbers and ticks
// as the Y axis does, on screen and in print.
class ChartAxis {
public:
    double min() const;
    double max() const;
    double origin() const;         // where the other axis crosses this one
    double numberSpacing() const;  // spacing of the numbered marks
    double tickSpacing() const;    // spacing of the tick marks
    void setMin(double v);
    void setMax(double v);
    // The origin the user sets: the marks are counted from it.
    void setOrigin(double v);
    // The origin the chart's builder chooses: the marks stay at whole multiples of the spacings.
    void setCrossing(double v);
    void setNumberSpacing(double v);
    void setTickSpacing(double v);
    bool minIsDefault() const { return !min_; }
    bool maxIsDefault() const { return !max_; }
    bool originIsDefault() const { return !origin_; }
    void setMinDefault();

    QString title() const { return title_; }
    void setTitle(const QString& text);
    // The second Y axis is logarithmic and turns with the Y axis until set on its own.
    bool logarithmic() const;
    void setLogarithmic(bool on);
    bool reversed() const;
    void setReversed(bool on);
    int titleRotation() const { return rotation_; }
    void setTitleRotation(int code); // 1 none, 2 90 degrees, 3 270 degrees; others ignored

private:
    friend class Chart;
    ChartAxis(Chart* chart, int id, int rotation) : chart_(chart), id_(id), rotation_(rotation) {}
    struct Scale {
        double min, max, number, tick;
    };
    Scale scale() const;
    // Where the marks are counted from: the user's origin, else 0.
    double marksOrigin() const;
    Chart* chart_;
    int id_;
    std::optional<double> min_, max_, origin_, number_, tick_;
    bool marksFromOrigin_ = false;
    QString title_;
    std::optional<bool> log_;
    std::optional<bool> reversed_;
    int rotation_;
};

// One chart group: series over one X vector (series 1's, unless a series has its own), Y
// per series, styles and legend texts by position.
class ChartGroup {
public:
    int drawingType() const { return type_; }
    void setDrawingType(int code);
    int seriesCount() const { return static_cast<int>(y_.size()); }
    // Series 1..n exist afterwards; existing series keep their points.
    void setSeriesCount(int n);
    // Points of every series (the X vector too).
    int pointCount() const;
    void setPointCount(int n);
    // Points of series s only.
    int pointCount(int s) const;
    void setPointCount(int s, int n);

    // X values of series s (1-based); series without X of their own use series 1's.
    void setX(int s, const std::vector<double>& x);
    std::vector<double> x(int s) const;
    double x(int s, int p) const; // point p 1-based
    void setY(int s, const std::vector<double>& y);
    const std::vector<double>& y(int s) const;
    double y(int s, int p) const;
    // Y of all series at once: values[s - 1][p - 1]. Series and points follow the array.
    void setYAll(const std::vector<std::vector<double>>& values);

    // While held the chart does not redraw; releasing draws what changed.
    bool hold() const { return hold_; }
    void setHold(bool on);

    // Series styles: style s belongs to series s; a series beyond the list is drawn with
    // the default style of its position.
    int styleCount() const { return static_cast<int>(styles_.size()); }
    void appendStyle();                 // the default style of the next position
    void clearStyles();
    ChartSeriesStyle& style(int s);     // the style list's entry s (1-based); throws past it
    ChartSeriesStyle effectiveStyle(int s) const;
    void setStyle(int s, const ChartSeriesStyle& style);

    QStringList legendTexts() const { return legends_; }
    void appendLegend(const QString& text);
    void clearLegends();

    // A series left out is not drawn and not listed in the legend.
    bool seriesShown(int s) const;
    void setSeriesShown(int s, bool shown);

    // Points drawn for series s: none for a series left out; else those whose X and Y are not
    // gaps, by the scale of the X axis and of the group's own Y axis (a value of 0 or below on
    // a logarithmic one).
    int drawnPointCount(int s) const;

    // Where the bar of series s at point p (1-based) stands while the group draws bars: its
    // left and right X. The shown series share the width BarRoom around the point's X, side
    // by side in series order; a series left out takes no place. Nothing for a line group, a
    // series left out or a point whose X is a gap.
    static constexpr double BarRoom = 0.8;
    std::optional<std::pair<double, double>> barSpan(int s, int p) const;

private:
    friend class Chart;
    explicit ChartGroup(Chart* chart) : chart_(chart) {}
    void changed();
    std::vector<double>& series(int s);
    Chart* chart_;
    int type_ = DrawPlot;
    std::vector<std::vector<double>> x_; // per series; empty: series 1's
    std::vector<std::vector<double>> y_;
    std::vector<bool> hidden_;
    std::vector<ChartSeriesStyle> styles_;
    QStringList legends_;
    bool hold_ = false;
};

// A free label: a text at a point, standing over it, or, when it was put below a peak, hanging
// on the side of lower Y values (under the point, unless the Y axis is reversed). Either way it
// is drawn whole inside the plot area, clear of the axes and their ticks: a text that would
// cross an edge is moved just inside it, while the label keeps its point.
struct ChartLabel {
    QString text;
    double x = 0, y = 0; // attachment point in data coordinates
    bool below = false;
};

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    QString title() const { return title_; }
    void setTitle(const QString& text);
    // The title a printout of the chart goes by while the chart shows none ("Chart" unless set).
    // It also names the chart as the document printed, whatever its title, by which a name
    // the user gives its printout is proposed again.
    void setUntitledPrintTitle(const QString& text) { untitledPrintTitle_ = text; }
    bool legendShown() const { return legendShown_; }
    void setLegendShown(bool shown);

    // Plot-area margins in pixels.
    int marginLeft() const { return margins_[0]; }
    int marginTop() const { return margins_[1]; }
    int marginRight() const { return margins_[2]; }
    int marginBottom() const { return margins_[3]; }
    void setMargins(int left, int top, int right, int bottom);

    ChartAxis& xAxis() { return axes_[0]; }
    ChartAxis& yAxis() { return axes_[1]; }
    ChartAxis& y2Axis() { return axes_[2]; }
    const ChartAxis& xAxis() const { return axes_[0]; }
    const ChartAxis& yAxis() const { return axes_[1]; }
    const ChartAxis& y2Axis() const { return axes_[2]; }
    // Axis by the program's numbers: 1 X, 2 Y, 3 second Y.
    ChartAxis& axis(int number);

    // Groups 1 and 2; group 1 is drawn against Y, group 2 against the second Y.
    ChartGroup& group(int number);
    const ChartGroup& group(int number) const;

    // Free labels by slot (1-based); setting a slot beyond the list adds empty slots.
    int labelCount() const { return static_cast<int>(labels_.size()); }
    const ChartLabel& label(int slot) const;
    void setLabel(int slot, const ChartLabel& label);
    void setLabelText(int slot, const QString& text);
    void setLabelPosition(int slot, double x, double y);
    void removeLabels();
    // Whether a label is drawn: its point lies inside the ranges in use, in double or in single
    // precision.
    bool labelDrawn(int slot) const;

    // Two values of the plot area's layout (the distances of its left and right edges from the
    // chart's, in pixels, as last laid out), so that a chart placed under another of the same
    // width can line its X axis up with the upper one's. Setting them fixes the plot area's
    // left and right margins to put its edges there; the others stay automatic.
    std::pair<int, int> layoutValues();
    void setLayoutValues(std::pair<int, int> values);

    // Draws what changed now (otherwise the chart draws when the event loop next runs).
    void refresh();
    // The chart as a picture of its current size.
    QPixmap picture();

    // Prints one page through the printer seam, as a document titled by the chart's title.
    // format: 1 a bitmap of the chart's pixels as shown, 2 and 3 the chart drawn three times
    // finer. The box
    // (left, top, width, height, in 1/238 cm) is measured from the top left corner of the
    // printable area, and the chart's top left corner is the box's. scale: 2 the box's width,
    // the height in the chart's proportions; 3 the box's height, the width in proportion; 4 the
    // largest size in proportion that fits the box, or the whole printable area when width and
    // height are both 0; 5 stretched to the box. False when the document could not be printed.
    bool print(Printer& target, int format, int scale, int left, int top, int width, int height);
    // A JPEG picture of quality 100, written whole or not at all; the error text when it fails.
    std::optional<QString> saveJpeg(const QString& path);
    // The chart as shown, as a JPEG picture of quality 100 (nothing when it cannot be encoded).
    std::optional<QByteArray> jpegBytes();

    QCustomPlot* plot() const { return plot_; }

signals:
    // The user clicked into the chart.
    void clicked();

protected:
    // A paint that comes before the queued redraw draws what changed first.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ChartAxis;
    friend class ChartGroup;
    void changed();
    void rebuild();
    void applyAxes();
    // Lays the plot out at the chart's size, drawing what changed first.
    void layOut();
    bool held() const;
    // The plot area's size: the chart's less its margins.
    QSize plotSize(QSize chartSize) const;
    // The chart drawn at a size (device pixels = size x scale).
    QPixmap render(QSize size, double scale);
    // The data range of an axis over the drawn points of the shown series (nothing without data).
    std::optional<std::pair<double, double>> dataRange(int axisId) const;
    // Whether a point of group g (1 or 2) at x, y is drawn: neither is a gap on its axis.
    bool drawnAt(int g, double x, double y) const;

    QCustomPlot* plot_;
    QCPAxis* y2_ = nullptr;
    QCPLayoutElement* titleElement_ = nullptr;
    QCPLayoutGrid* legendColumn_ = nullptr;
    QCPLayoutElement* legendSpace_ = nullptr;
    QCPLayoutElement* yTitleElement_ = nullptr;
    QCPLayoutElement* y2TitleElement_ = nullptr;
    QString title_;
    QString untitledPrintTitle_ = QStringLiteral("Chart");
    bool legendShown_ = false;
    int margins_[4] = {0, 0, 0, 0};
    ChartAxis axes_[3];
    ChartGroup groups_[2];
    std::vector<ChartLabel> labels_;
    bool dirty_ = true;
    bool queued_ = false;
    mutable std::optional<std::pair<double, double>> ranges_[3];
    mutable bool rangesKnown_[3] = {false, false, false};
};

} // namespace platform
