#include "platform/Printer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

#include "platform/Seam.h"
#include "platform/Twips.h"
#include "platform/Values.h"

namespace platform {

namespace {

constexpr double TwipsPerInch = 1440.0;

QPageLayout::Orientation qtOrientation(PageOrientation orientation)
{
    return orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

Seam<Printer, QtPrinter> printerSeam;

class QtPrintDialogs : public PrintDialogService {
public:
    bool choose(QPrinter& device, const QString& title) override
    {
        QPrintDialog dialog(&device, QApplication::activeWindow());
        dialog.setWindowTitle(title);
        return dialog.exec() == QDialog::Accepted;
    }
};
Seam<PrintDialogService, QtPrintDialogs> printDialogSeam;

} // namespace

PrintDialogService::~PrintDialogService() = default;
PrintDialogService& printDialogs() { return printDialogSeam.get(); }
void setPrintDialogs(PrintDialogService* service) { printDialogSeam.install(service); }

bool ScriptedPrintDialogs::choose(QPrinter& device, const QString& title)
{
    titles.append(title);
    proposedFiles.append(device.outputFileName());
    const Answer answer = answers.isEmpty() ? Answer{} : answers.dequeue();
    switch (answer.kind) {
    case Answer::Kind::Cancel:
        return false;
    case Answer::Kind::ToFile:
        // As Qt's dialog sets up "Print to File (PDF)".
        device.setPrinterName(QString());
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(answer.target);
        return true;
    case Answer::Kind::ToPrinter:
        device.setPrinterName(answer.target);
        device.setOutputFileName(QString());
        return true;
    case Answer::Kind::AsProposed:
        return true;
    }
    return true;
}

QString unusedFileName(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate =
            info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + QString::number(n) + suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString printFileName(const QString& title)
{
    QString name = title.simplified();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Printout");
    return name + QStringLiteral(".pdf");
}

Printer::~Printer() = default;

void Printer::drawText(const QPointF& twips, const QString& text)
{
    drawText(QRectF(twips, textSizeTwips(text)), text, Qt::AlignLeft | Qt::AlignTop);
}

Printer& printer() { return printerSeam.get(); }
void setPrinter(Printer* replacement) { printerSeam.install(replacement); }

bool printWidgetImage(Printer& target, QWidget* widget, const QString& title)
{
    if (!widget || !target.beginDocument(title))
        return false;
    const QPixmap image = widget->grab();
    const QSizeF logical = image.deviceIndependentSize();
    const QSizeF imageTwips(pixelsToTwipsX(qRound(logical.width())), pixelsToTwipsY(qRound(logical.height())));
    const QSizeF page = target.pageSizeTwips();
    double scale = 1.0;
    if (imageTwips.width() > 0 && imageTwips.height() > 0)
        scale = std::min({1.0, page.width() / imageTwips.width(), page.height() / imageTwips.height()});
    target.drawPixmap(QRectF(QPointF(0, 0), imageTwips * scale), image);
    return target.endDocument();
}

// Painting.

PaintedPrinter::PaintedPrinter()
    : layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
    // Text is measured at the twip resolution when nothing is being painted.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
    image->setDotsPerMeterX(dotsPerMeter);
    image->setDotsPerMeterY(dotsPerMeter);
    metrics = std::move(image);
}

PaintedPrinter::~PaintedPrinter()
{
    if (painter && painter->isActive())
        painter->end();
}

PageOrientation PaintedPrinter::orientation() const
{
    return layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
}

void PaintedPrinter::setOrientation(PageOrientation orientation)
{
    layout.setOrientation(qtOrientation(orientation));
}

QSizeF PaintedPrinter::pageSizeTwips() const
{
    // Millimetres are exact for the ISO sizes; points are rounded to whole ones.
    return layout.paintRect(QPageLayout::Millimeter).size() * (TwipsPerInch / 25.4);
}

bool PaintedPrinter::startPainting(QPagedPaintDevice* target)
{
    device = target;
    painter.reset();
    if (!device)
        return true;
    painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) {
        painter.reset();
        device = nullptr;
        return false;
    }
    painter->setFont(font);
    applyPen();
    return true;
}

QRectF PaintedPrinter::toDevice(const QRectF& twips) const
{
    return QRectF(toDevice(twips.topLeft()), toDevice(twips.bottomRight()));
}

QPointF PaintedPrinter::toDevice(const QPointF& twips) const
{
    return QPointF(twips.x() * device->logicalDpiX() / TwipsPerInch, twips.y() * device->logicalDpiY() / TwipsPerInch);
}

void PaintedPrinter::applyPen()
{
    if (painter)
        painter->setPen(QPen(penColour, penWidth * device->logicalDpiX() / TwipsPerInch));
}

void PaintedPrinter::setFont(const QFont& newFont)
{
    font = newFont;
    if (painter)
        painter->setFont(font);
}

void PaintedPrinter::setPen(const QColor& colour, double widthTwips)
{
    penColour = colour;
    penWidth = widthTwips;
    applyPen();
}

QSizeF PaintedPrinter::textSizeTwips(const QString& text) const
{
    const QPaintDevice* measure = device ? static_cast<const QPaintDevice*>(device) : metrics.get();
    const QFontMetricsF fm(font, measure);
    const QSizeF size = fm.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignLeft | Qt::AlignTop, text).size();
    return QSizeF(size.width() * TwipsPerInch / measure->logicalDpiX(), size.height() * TwipsPerInch / measure->logicalDpiY());
}

PrintItem PaintedPrinter::item(PrintItem::Kind kind, const QRectF& twips) const
{
    PrintItem drawnItem;
    drawnItem.kind = kind;
    drawnItem.rect = twips;
    drawnItem.font = font;
    drawnItem.colour = penColour;
    return drawnItem;
}

void PaintedPrinter::drawText(const QRectF& twips, const QString& text, int alignment)
{
    PrintItem drawnItem = item(PrintItem::Kind::Text, twips);
    drawnItem.text = text;
    drawnItem.alignment = alignment;
    drawn(drawnItem);
    if (painter)
        painter->drawText(toDevice(twips), alignment, text);
}

void PaintedPrinter::drawLine(const QLineF& twips)
{
    PrintItem drawnItem = item(PrintItem::Kind::Line, QRectF());
    drawnItem.line = twips;
    drawn(drawnItem);
    if (painter)
        painter->drawLine(QLineF(toDevice(twips.p1()), toDevice(twips.p2())));
}

void PaintedPrinter::fillRect(const QRectF& twips, const QColor& colour)
{
    PrintItem drawnItem = item(PrintItem::Kind::Fill, twips);
    drawnItem.colour = colour;
    drawn(drawnItem);
    if (painter)
        painter->fillRect(toDevice(twips), colour);
}

void PaintedPrinter::drawRect(const QRectF& twips)
{
    PrintItem drawnItem = item(PrintItem::Kind::Box, twips);
    drawn(drawnItem);
    if (painter) {
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(toDevice(twips));
    }
}

void PaintedPrinter::drawPixmap(const QRectF& twips, const QPixmap& pixmap)
{
    PrintItem drawnItem = item(PrintItem::Kind::Pixmap, twips);
    drawnItem.pixmapSize = pixmap.size();
    drawn(drawnItem);
    if (painter)
        painter->drawPixmap(toDevice(twips), pixmap, QRectF(pixmap.rect()));
}

void PaintedPrinter::newPage()
{
    if (device)
        device->newPage();
}

bool PaintedPrinter::endDocument()
{
    bool ok = true;
    if (painter && painter->isActive())
        ok = painter->end();
    painter.reset();
    device = nullptr;
    return ok;
}

// The system printer.

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

bool QtPrinter::beginDocument(const QString& title)
{
    m_failure.clear();
    m_cancelled = false;
    if (!device)
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setDocName(title);
    device->setPageOrientation(layout.orientation());
    // After a printout to a file the dialog proposes a file in the same folder, named after
    // what this document prints and not yet taken, so that accepting it never replaces an
    // earlier printout (the dialog asks before replacing a file the user names).
    QString proposed;
    if (!device->outputFileName().isEmpty()) {
        const QDir folder = QFileInfo(device->outputFileName()).absoluteDir();
        proposed = unusedFileName(folder.filePath(chosenNames.value(title, printFileName(title))));
        device->setOutputFileName(proposed);
    }
    if (!printDialogs().choose(*device, title)) {
        m_cancelled = true;
        return false;
    }
    if (!device->outputFileName().isEmpty() && device->outputFileName() != proposed)
        chosenNames.insert(title, QFileInfo(device->outputFileName()).fileName());
    chosen = true;
    return start(title);
}

bool QtPrinter::beginDocumentAsBefore(const QString& title)
{
    // A printer prints again with the last choices; a file is not printed over unasked.
    if (!chosen || !device || !device->outputFileName().isEmpty())
        return beginDocument(title);
    m_failure.clear();
    m_cancelled = false;
    device->setDocName(title);
    device->setPageOrientation(layout.orientation());
    return start(title);
}

bool QtPrinter::start(const QString& title)
{
    layout = device->pageLayout();
    if (startPainting(device.get()))
        return true;
    m_failure = device->outputFileName().isEmpty()
                    ? QStringLiteral("the printer \"%1\" cannot print \"%2\"").arg(device->printerName(), title)
                    : QStringLiteral("%1 cannot be written").arg(device->outputFileName());
    return false;
}

bool QtPrinter::endDocument()
{
    const bool ok = PaintedPrinter::endDocument() && device->printerState() != QPrinter::Error;
    if (!ok)
        m_failure = QStringLiteral("the printer \"%1\" did not accept the job").arg(device->printerName());
    return ok;
}

// The recording printer.

RecordingPrinter::RecordingPrinter() = default;
RecordingPrinter::~RecordingPrinter()
{
    PaintedPrinter::endDocument(); // before the PDF writer goes
}

bool RecordingPrinter::beginDocument(const QString& title) { return begin(title, true); }
bool RecordingPrinter::beginDocumentAsBefore(const QString& title) { return begin(title, false); }

bool RecordingPrinter::begin(const QString& title, bool dialogShown)
{
    m_failure.clear();
    m_cancelled = false;
    if (!available) {
        m_failure = QStringLiteral("no printer is available");
        return false;
    }
    if (cancelsDialog && dialogShown) {
        m_cancelled = true;
        return false;
    }
    if (!pdfPath.isEmpty()) {
        pdf = std::make_unique<QPdfWriter>(pdfPath);
        pdf->setTitle(title);
        pdf->setPageLayout(layout);
        if (!startPainting(pdf.get())) {
            pdf.reset();
            m_failure = QStringLiteral("%1 cannot be written").arg(pdfPath);
            return false;
        }
    } else if (!startPainting(nullptr)) {
        return false;
    }
    documents.append(title);
    dialogsShown.append(dialogShown);
    pageCounts.append(1);
    orientations.append(orientation());
    return true;
}

void RecordingPrinter::drawn(PrintItem& item)
{
    item.document = static_cast<int>(documents.size()) - 1;
    item.page = pageCounts.isEmpty() ? 0 : pageCounts.last() - 1;
    items.append(item);
}

void RecordingPrinter::newPage()
{
    if (!pageCounts.isEmpty())
        ++pageCounts.last();
    PaintedPrinter::newPage();
}

bool RecordingPrinter::endDocument()
{
    const bool ok = PaintedPrinter::endDocument() && !refusesJobs;
    pdf.reset();
    if (ok)
        ++finished;
    else
        m_failure = QStringLiteral("the printer did not accept the job");
    return ok;
}

QStringList RecordingPrinter::texts(int document, int page) const
{
    QStringList out;
    for (const Item& item : items)
        if (item.kind == Item::Kind::Text && item.document == document && item.page == page)
            out.append(item.text);
    return out;
}

} // namespace platform
