/*
 * Builds the splash window and draws the flask logo it shows. Positions and sizes are given in
 * twips and turned into pixels by px and py, while placedLabel and makeFont set up the labels. The
 * constructor fixes the window's size first, since Frame1 is measured from it, and then hangs the
 * labels on Frame1, so their coordinates count from the frame's corner. paintEvent adds a green
 * rectangle in those same coordinates. The caller shows the window and fills in lblVersion, which
 * starts empty.
 */
#include "shell/Welcome.h"

#include "platform/Twips.h"
#include "platform/Values.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

int px(int twips) { return platform::twipsToPixelsX(twips); }
int py(int twips) { return platform::twipsToPixelsY(twips); }

QLabel* placedLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(px(x), py(y), px(w), py(h));
    return label;
}

QFont makeFont(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

QPixmap tervixLogo(const QSize& size)
{
    // A conical flask holding a two-coloured solution, with a few dissolved particles.
    QPixmap pixmap(size);
    // A new pixmap's pixels are undefined, so they are cleared before the flask is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    QPainterPath flask;
    flask.moveTo(0.40 * w, 0.08 * h);
    flask.lineTo(0.60 * w, 0.08 * h);
    flask.lineTo(0.60 * w, 0.38 * h);
    flask.lineTo(0.90 * w, 0.90 * h);
    flask.lineTo(0.10 * w, 0.90 * h);
    flask.lineTo(0.40 * w, 0.38 * h);
    flask.closeSubpath();
    QLinearGradient liquid(0, 0.55 * h, 0, 0.90 * h);
    liquid.setColorAt(0, QColor(0, 160, 220));
    liquid.setColorAt(1, QColor(0, 192, 0));
    // The clip cuts the plain rectangle of liquid to the flask's slanted sides; restore() lifts it
    // so that the outline is stroked at its full width.
    p.save();
    p.setClipPath(flask);
    p.fillRect(QRectF(0, 0.58 * h, w, 0.32 * h), liquid);
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    const double r = 0.025 * w;
    for (const QPointF& c : {QPointF(0.35, 0.78), QPointF(0.50, 0.70), QPointF(0.62, 0.82), QPointF(0.45, 0.85)})
        p.drawEllipse(QPointF(c.x() * w, c.y() * h), r, r);
    p.restore();
    // The pen scales with the logo but stays at least 2 wide: w = 200 gives 4, while w = 50 would
    // give 1 and gets 2.
    p.setPen(QPen(QColor(40, 40, 40), qMax(2.0, 0.02 * w)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flask);
    p.drawLine(QPointF(0.36 * w, 0.08 * h), QPointF(0.64 * w, 0.08 * h));
    return pixmap;
}

Welcome::Welcome()
{
    setObjectName(QStringLiteral("Welcome"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // startTervix deletes the window itself, so closing it must not.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(px(7380), py(4185));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(185, 185, 185));
    setPalette(pal);
    setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Child widgets paint after their parent, so the rectangle from paintEvent shows only because
    // Frame1 fills no background.
    Frame1->setFrameStyle(QFrame::NoFrame);
    // The margins match on opposite sides: in twips, 7380 - 120 leaves 7260 across and 4185 - 120
    // leaves 4065 down.
    Frame1->setGeometry(px(60), py(60), width() - 2 * px(60), height() - 2 * py(60));

    imgLogo = placedLabel(Frame1, QStringLiteral("imgLogo"), QString(), 240, 240, 3075, 2985);
    imgLogo->setPixmap(tervixLogo(imgLogo->size()));

    Label1 = placedLabel(Frame1, QStringLiteral("Label1"), QStringLiteral("Tervix for Linux"), 3400, 300, 3700, 450);
    Label1->setFont(makeFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    Label1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    Label1->setAlignment(Qt::AlignCenter);

    lblProductName = placedLabel(Frame1, QStringLiteral("lblProductName"), QStringLiteral("Tervix"), 3400, 900, 3700, 900);
    lblProductName->setFont(makeFont(QStringLiteral("Arial"), 32.25, true));
    lblProductName->setAlignment(Qt::AlignCenter);

    lblVersion = placedLabel(Frame1, QStringLiteral("lblVersion"), QString(), 3400, 1900, 3700, 400);
    lblVersion->setFont(makeFont(QStringLiteral("Arial"), 12, true));
    lblVersion->setAlignment(Qt::AlignCenter);

    lblPlatform = placedLabel(Frame1, QStringLiteral("lblPlatform"),
                              QStringLiteral("Platforms:  Linux"), 3400, 2500, 3700, 900);
    lblPlatform->setFont(makeFont(QStringLiteral("Arial"), 15.75, true));
    lblPlatform->setAlignment(Qt::AlignCenter);
    lblPlatform->setWordWrap(true);

    // Without a primary screen the window keeps its default place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void Welcome::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The green rectangle Line1-Line4, drawn over the frame in the frame's coordinates.
    QPainter p(this);
    p.translate(Frame1->pos());
    p.setPen(QPen(QColor(0, 192, 0), 3));
    p.drawRect(QRectF(QPointF(px(75), py(60)), QPointF(px(7185), py(3960))));
}
