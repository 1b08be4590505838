#pragma once
// The texts a widget paints, as its paint routines draw them: the widget rendered onto a device
// of our own whose engine notes each text with the point it is drawn at, in the widget's
// pixels, and draws nothing. What a cell shows is then read from the painting itself, not from
// the widget's own account of it, and no face or pixel of this machine's is compared.
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <vector>

struct PaintedText {
    QString text;
    QPointF at; // the start of its base line, in the rendered widget's pixels
    QFont font;
};

namespace painted_texts {

class Engine : public QPaintEngine {
public:
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
        if (state.state() & QPaintEngine::DirtyFont)
            font_ = state.font();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.push_back({item.text(), transform_.map(p), font_});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<PaintedText> texts;

private:
    QTransform transform_;
    QFont font_;
};

class Device : public QPaintDevice {
public:
    explicit Device(const QWidget* like) : size_(like->size()), dpiX_(like->logicalDpiX()), dpiY_(like->logicalDpiY()) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable Engine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / (10 * dpiX_);
        case PdmHeightMM: return size_.height() * 254 / (10 * dpiY_);
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
    int dpiX_, dpiY_;
};

} // namespace painted_texts

// Every text `widget` and its children paint now, in the order painted.
inline std::vector<PaintedText> paintedTexts(QWidget* widget)
{
    painted_texts::Device device(widget);
    widget->render(&device);
    return device.engine.texts;
}

// The texts painted with their base line's start inside `cell` (the widget's pixels).
inline std::vector<QString> paintedIn(const std::vector<PaintedText>& texts, const QRect& cell)
{
    std::vector<QString> inside;
    for (const PaintedText& t : texts)
        if (cell.contains(t.at.toPoint()))
            inside.push_back(t.text);
    return inside;
}
