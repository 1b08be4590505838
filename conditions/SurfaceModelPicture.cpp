// The surface-model picture window and the model captions of tab 3 that open it.
#include "conditions/SurfaceModelPicture.h"

#include "core/ErrorHandling.h"
#include "core/Shared.h"
#include "matrix/InputData.h"
#include "platform/Twips.h"
#include "platform/Values.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>

namespace {

constexpr int kPictureWidth = 251, kPictureHeight = 201;

// The picture file of a model name, or nothing for a name that is none of the six.
QString pictureFile(const QString& model)
{
    static const char* const names[6] = {"CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
    for (const char* n : names)
        if (model == QLatin1String(n))
            return model + QStringLiteral(".jpg");
    return QString();
}

} // namespace

SurfModel::SurfModel()
    : ChildWindow(QStringLiteral("SurfModel"), QStringLiteral("Surface Model"))
{
    SurfPicture = new QLabel(this);
    SurfPicture->setObjectName(QStringLiteral("SurfPicture"));
    SurfPicture->setGeometry(platform::twipsToPixelsX(173), platform::twipsToPixelsY(165), platform::twipsToPixelsX(3765),
                             platform::twipsToPixelsY(3015));
    SurfPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SurfPicture->setPixmap(builtInPicture());
}

void SurfModel::Form_Load()
{
    setFixedSizeTwips(4110, 3345);
    if (QMdiSubWindow* f = frame()) {
        f->move(platform::twipsToPixelsX(45), platform::twipsToPixelsY(330));
        QObject::connect(f, &QMdiSubWindow::aboutToActivate, this, [this] { stopAtEdge([this] { Form_Activate(); }); });
    }
}

void SurfModel::Form_Activate()
{
    runWithHandler(QStringLiteral("-(Surf1)"), [&] {
        const QString file = pictureFile(SurfModelName);
        if (!file.isEmpty()) {
            // A missing or unreadable picture leaves the box empty.
            QPixmap picture;
            if (picture.load(AppFolder + QLatin1Char('/') + file))
                SurfPicture->setPixmap(picture);
            else
                SurfPicture->clear();
        }
        show();
    });
}

QPixmap SurfModel::builtInPicture()
{
    // Potential against distance: a straight fall across the capacitor at the surface.
    QPixmap pm(kPictureWidth, kPictureHeight);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(40, 20, 40, 170);  // the surface (sigma 0 plane)
    p.drawLine(40, 170, 235, 170); // distance axis
    p.setPen(QPen(Qt::darkBlue, 2));
    p.drawLine(40, 40, 120, 170);
    p.setPen(Qt::black);
    p.drawText(8, 40, QStringLiteral("ψ0"));
    p.drawText(70, 95, QStringLiteral("C1"));
    p.drawText(30, 190, QStringLiteral("σ0"));
    p.drawText(150, 190, QStringLiteral("distance"));
    p.drawText(60, 15, QStringLiteral("Constant Capacitance Model"));
    return pm;
}

// ---------------------------------------------------------------------------
// The model captions of the surfaces tab

void Input_Data::Label2_Click(int index)
{
    runWithHandler(QStringLiteral("-(In117)"), [&] {
        static const char* const names[7] = {nullptr, "CCM", "ECCM", "DLM", "Stern", "TLM", "TPM"};
        if (index >= 1 && index <= 6)
            SurfModelName = QString::fromLatin1(names[index]);
        SurfModel& window = win<SurfModel>();
        window.showAndFocus();
        // Activation loads the picture; the window may have been the active one already.
        window.Form_Activate();
    });
}
