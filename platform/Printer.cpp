/*
 * Prints text, lines, fills and pictures, placed in twips, to a printer, to a PDF or to a list of
 * recorded items. A document is begun, drawn with page breaks between, then ended; PaintedPrinter
 * does the shared painting, while QtPrinter and RecordingPrinter decide how a document begins and
 * when it counts as accepted. A PDF is built in memory and reaches the disk only in endDocument,
 * so a caller must look at that result too. A false result leaves either the cancelled mark or a
 * failure text, and the next document clears both.
 */
#include "platform/Printer.h"

#include <QApplication>
#include <QBuffer>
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

#include "platform/Dialogs.h"
#include "platform/Seam.h"
#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/WholeFile.h"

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
        // The dialog writes the user's choices into device itself, so only yes or no has to come
        // back.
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

// Plays the next queued answer instead of opening a dialog. The title and the proposed file are
// recorded first, because an answer may overwrite the device's file name.
bool ScriptedPrintDialogs::choose(QPrinter& device, const QString& title)
{
    titles.append(title);
    proposedFiles.append(device.outputFileName());
    const Answer answer = answers.isEmpty() ? Answer{} : answers.dequeue();
    const auto chooseColour = [&] {
        // An answer that names no colour mode leaves the device's own in force.
        if (answer.grayscale)
            device.setColorMode(*answer.grayscale ? QPrinter::GrayScale : QPrinter::Color);
    };
    switch (answer.kind) {
    case Answer::Kind::Cancel:
        return false;
    case Answer::Kind::ToFile:
        // As Qt's dialog sets up "Print to File (PDF)".
        device.setPrinterName(QString());
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(answer.target);
        chooseColour();
        return true;
    case Answer::Kind::ToPrinter:
        device.setPrinterName(answer.target);
        // QtPrinter::start tells a file from a printer by this name alone, so one left from an
        // earlier printout would send the job to that file.
        device.setOutputFileName(QString());
        chooseColour();
        return true;
    case Answer::Kind::AsProposed:
        return true;
    }
    return true;
}

// Counts up from 2 until a name is free: with "Report.pdf" and "Report-2.pdf" taken, the result is
// "Report-3.pdf". The number goes before the last suffix only, so "a.b.pdf" becomes "a.b-2.pdf".
// An empty path comes back empty.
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

// Slashes would be read as folders once the name is joined to a path, so they become dashes: "Run
// A/B" gives "Run A-B.pdf". A title of blanks alone gives "Printout.pdf".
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

// Empty means there is nothing to tell the user: the job was cancelled, or no failure was noted.
QString Printer::failureMessage(const QString& notPrinted) const
{
    return cancelled() || failure().isEmpty() ? QString() : notPrinted;
}

// The cause is what the caller knows. Where a PDF could not be written,
// PaintedPrinter::failureMessage puts its own message in place of this whole sentence.
void tellNotPrinted(const Printer& target, const QString& title, const QString& cause)
{
    const QString message = target.failureMessage(QStringLiteral("\"%1\" was not printed: %2.").arg(title, cause));
    if (!message.isEmpty())
        msgBox(message);
}

void Printer::drawText(const QPointF& twips, const QString& text)
{
    // The box is measured in the font set at this moment, so setFont has to come before.
    drawText(QRectF(twips, textSizeTwips(text)), text, Qt::AlignLeft | Qt::AlignTop);
}

Printer& printer() { return printerSeam.get(); }
void setPrinter(Printer* replacement) { printerSeam.install(replacement); }

bool printWidgetImage(Printer& target, QWidget* widget, const QString& title)
{
    if (!widget || !target.beginDocument(title, widget->objectName()))
        return false;
    const QPixmap image = widget->grab();
    // The size in logical pixels, not the pixmap's own: on a screen with a pixel ratio of 2 the
    // picture would otherwise come out twice as large.
    const QSizeF logical = image.deviceIndependentSize();
    const QSizeF imageTwips(pixelsToTwipsX(qRound(logical.width())), pixelsToTwipsY(qRound(logical.height())));
    // Read only once the document has begun, because QtPrinter takes over the paper and margins
    // chosen in the dialog at that point.
    const QSizeF page = target.pageSizeTwips();
    double scale = 1.0;
    // One factor for both directions keeps the proportions, and the 1.0 keeps a small picture from
    // being enlarged. A picture of 12000 by 6000 twips on a page of 10000 by 15000 gets min(1,
    // 0.833, 2.5), and prints at 10000 by 5000.
    if (imageTwips.width() > 0 && imageTwips.height() > 0)
        scale = std::min({1.0, page.width() / imageTwips.width(), page.height() / imageTwips.height()});
    target.drawPixmap(QRectF(QPointF(0, 0), imageTwips * scale), image);
    return target.endDocument();
}

// Painting.

// A PDF document painted in memory: a disk that fills up or a write that fails on the way
// must leave no cut-off file, and Qt's PDF writer ignores its failed writes.
struct PaintedPrinter::PdfFile {
    explicit PdfFile(const QString& target) : path(target), buffer(&bytes), writer(&buffer)
    {
        buffer.open(QIODevice::WriteOnly);
    }
    // The order of these members matters: writer points to buffer and buffer to bytes, so each is
    // built after the one it writes to and destroyed before it.
    QString path;
    QByteArray bytes;
    QBuffer buffer;
    QPdfWriter writer;
};

PaintedPrinter::PaintedPrinter()
    : layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
    // Text is measured at the twip resolution when nothing is being painted.
    auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    // 1440 / 0.0254 rounds to 56693 dots per metre, which the image reports as 1440 dots per inch:
    // one dot is one twip.
    const int dotsPerMeter = qRound(TwipsPerInch / 0.0254);
    image->setDotsPerMeterX(dotsPerMeter);
    image->setDotsPerMeterY(dotsPerMeter);
    metrics = std::move(image);
}

PaintedPrinter::~PaintedPrinter()
{
    // A document still open here has its painter ended, but a PDF's bytes are dropped with it,
    // since only endDocument writes them out.
    if (painter && painter->isActive())
        painter->end();
}

// Each way of beginning a document calls this first. endDocument fills in a general failure text
// only where none is set, so one left over from an earlier document would be reported for this
// one.
void PaintedPrinter::beginAnew()
{
    m_cancelled = false;
    m_failure.clear();
    fileFailed = false;
}

QString PaintedPrinter::failureMessage(const QString& notPrinted) const
{
    // A file failure already has a complete message, so the caller's sentence is not used.
    return fileFailed ? m_failure : Printer::failureMessage(notPrinted);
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

bool PaintedPrinter::startPdfFile(const QString& path, const QString& title, int resolution, const QString& creator,
                                  QPagedPaintDevice::PdfVersion version, bool grayscale)
{
    // Nothing is painted for a file that cannot be written anyway.
    QString cause;
    if (const WriteFailure failure = checkWholeFile(path, &cause); failure != WriteFailure::None) {
        m_failure = writeFailureMessage(path, failure, cause);
        fileFailed = true;
        return false;
    }
    pdfFile = std::make_unique<PdfFile>(path);
    QPdfWriter& writer = pdfFile->writer;
    writer.setTitle(title);
    writer.setCreator(creator);
    writer.setPdfVersion(version);
    writer.setResolution(resolution);
    // The same layout that pageSizeTwips reads, so positions worked out from it match the page.
    writer.setPageLayout(layout);
    // Set before painting starts, because startPainting applies the pen and the pen's colour
    // already depends on it.
    grey = grayscale;
    if (startPainting(&writer))
        return true;
    // The grey belongs to this document, which never began.
    grey = false;
    pdfFile.reset();
    // fileFailed stays false here, so failureMessage returns the caller's sentence and not this
    // text.
    m_failure = QStringLiteral("the printout to %1 could not be started").arg(path);
    return false;
}

// A null target succeeds without a painter: the drawing methods then still report their items
// through drawn, and paint nothing.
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
    // The font and pen may have been set before the document began, when there was no painter to
    // give them to; the pen width also needs the device's resolution.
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
    // At 600 dots per inch, 720 twips become 300 dots. There must be a device, so the drawing
    // methods check for a painter before they convert.
    return QPointF(twips.x() * device->logicalDpiX() / TwipsPerInch, twips.y() * device->logicalDpiY() / TwipsPerInch);
}

namespace {

// A picture in grey, its transparency kept.
QImage greyOf(const QPixmap& pixmap)
{
    // This format makes each scan line an array of QRgb and keeps colour apart from alpha, so the
    // grey does not depend on how transparent a pixel is.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(line[x]);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return image;
}

} // namespace

// grey is set only by startPdfFile. On a printer painted directly the colours go through as asked,
// and its own colour mode decides.
QColor PaintedPrinter::painted(const QColor& colour) const
{
    if (!grey)
        return colour;
    const int g = qGray(colour.rgb()); // the weights the printer's own grayscale uses
    return QColor(g, g, g, colour.alpha());
}

void PaintedPrinter::applyPen()
{
    // The width is scaled by the horizontal resolution: 15 twips at 600 dots per inch give 6.25
    // dots. Without a painter the pen is only remembered, and startPainting applies it.
    if (painter)
        painter->setPen(QPen(painted(penColour), penWidth * device->logicalDpiX() / TwipsPerInch));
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
    // With a document open, text is measured on the device it will be painted on; otherwise on the
    // one-pixel image. Dividing by the resolution of whichever was used gives twips both ways.
    const QPaintDevice* measure = device ? static_cast<const QPaintDevice*>(device) : metrics.get();
    const QFontMetricsF fm(font, measure);
    // The rectangle is far larger than any page, so that it does not limit the text; line breaks
    // within the text still count towards the height.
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
    // Reported whether or not anything is painted, and with the colour that was asked for, before
    // any turning to grey.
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
    // A fill has its own colour, in place of the pen's that item() filled in.
    drawnItem.colour = colour;
    drawn(drawnItem);
    if (painter)
        painter->fillRect(toDevice(twips), painted(colour));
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
    if (!painter)
        return;
    // The PDF writer is given no colour mode, so a grey printout needs its pictures converted
    // here, as painted() does for pens and fills.
    if (grey)
        painter->drawImage(toDevice(twips), greyOf(pixmap), QRectF(pixmap.rect()));
    else
        painter->drawPixmap(toDevice(twips), pixmap, QRectF(pixmap.rect()));
}

void PaintedPrinter::newPage()
{
    if (device)
        device->newPage();
}

// With no document open this does nothing and returns true.
bool PaintedPrinter::endDocument()
{
    bool ok = true;
    // Ending the painter is what completes the PDF, so the bytes may be read only after this.
    if (painter && painter->isActive())
        ok = painter->end();
    painter.reset();
    // For a PDF this points into the writer that is destroyed when this method returns; once null,
    // textSizeTwips goes back to the image.
    device = nullptr;
    grey = false;
    const std::unique_ptr<PdfFile> file = std::move(pdfFile);
    // If the painter could not end, the bytes are incomplete and no file is written.
    if (ok && file) {
        QString cause;
        if (const WriteFailure failure = writeWholeFile(file->path, file->bytes, &cause); failure != WriteFailure::None) {
            m_failure = writeFailureMessage(file->path, failure, cause);
            fileFailed = true;
            return false;
        }
    }
    return ok;
}

// The system printer.

QtPrinter::QtPrinter() = default;
QtPrinter::~QtPrinter() = default;

bool QtPrinter::beginDocument(const QString& title, const QString& document)
{
    beginAnew();
    // This device is QtPrinter's own and hides the base class's pointer of the same name. It is
    // made once and kept, so that the user's choices carry over to later documents, while the
    // base's pointer is set only during painting.
    if (!device)
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setDocName(title);
    device->setPageOrientation(layout.orientation());
    // After a printout to a file the dialog proposes a file in the same folder, named after
    // this document's title, or after the name the user gave this document, and not yet
    // taken, so that accepting it never replaces an earlier printout (the dialog asks before
    // replacing a file the user names).
    const QString printed = document.isEmpty() ? title : document;
    QString proposed;
    if (!device->outputFileName().isEmpty()) {
        const QDir folder = QFileInfo(device->outputFileName()).absoluteDir();
        // With title "Run A/B" and no name given before, the proposal is "Run A-B.pdf" in the last
        // folder, or "Run A-B-2.pdf" if that is taken.
        proposed = unusedFileName(folder.filePath(givenNames.value(printed, printFileName(title))));
        device->setOutputFileName(proposed);
    }
    if (!printDialogs().choose(*device, title)) {
        m_cancelled = true;
        return false;
    }
    // Only a file name that differs from the proposal counts as given by the user. It waits in
    // these two fields until endDocument succeeds.
    namedDocument.clear();
    if (!device->outputFileName().isEmpty() && device->outputFileName() != proposed) {
        namedDocument = printed;
        givenName = QFileInfo(device->outputFileName()).fileName();
    }
    chosen = true;
    return start(title);
}

bool QtPrinter::beginDocumentAsBefore(const QString& title)
{
    // A printer prints again with the last choices; a file is not printed over unasked.
    if (!chosen || !device || !device->outputFileName().isEmpty())
        return beginDocument(title);
    beginAnew();
    namedDocument.clear();
    device->setDocName(title);
    device->setPageOrientation(layout.orientation());
    return start(title);
}

bool QtPrinter::start(const QString& title)
{
    // The dialog may have changed paper, margins or orientation, so the device's layout replaces
    // the one set before. It stays for later documents until it is changed again.
    layout = device->pageLayout();
    // A file is written by the program itself, whole or not at all; the printer's own PDF
    // output would leave a cut-off file on a full disk and say nothing.
    const QString file = device->outputFileName();
    if (!file.isEmpty())
        return startPdfFile(file, title, device->resolution(), device->creator(), device->pdfVersion(),
                            device->colorMode() == QPrinter::GrayScale);
    if (startPainting(device.get()))
        return true;
    m_failure = QStringLiteral("the printer \"%1\" cannot print \"%2\"").arg(device->printerName(), title);
    return false;
}

bool QtPrinter::endDocument()
{
    // The base class must end the painting first; the printer's state is asked only afterwards,
    // and only if that went well.
    const bool ok = PaintedPrinter::endDocument() && device->printerState() != QPrinter::Error;
    if (!ok && m_failure.isEmpty())
        m_failure = QStringLiteral("the printer \"%1\" did not accept the job").arg(device->printerName());
    // A printout that failed leaves the remembered names as they were.
    if (ok && !namedDocument.isEmpty())
        givenNames.insert(namedDocument, givenName);
    return ok;
}

void QtPrinter::forgetGivenNames() { givenNames.clear(); }

// The recording printer.

RecordingPrinter::RecordingPrinter() = default;
RecordingPrinter::~RecordingPrinter() = default;

bool RecordingPrinter::beginDocument(const QString& title, const QString& /*document*/) { return begin(title, true); }
bool RecordingPrinter::beginDocumentAsBefore(const QString& title) { return begin(title, false); }

// A missing printer is reported before a cancel is considered, and cancelsDialog has no effect on
// a document begun as before, which shows no dialog.
bool RecordingPrinter::begin(const QString& title, bool dialogShown)
{
    beginAnew();
    if (!available) {
        m_failure = QStringLiteral("no printer is available");
        return false;
    }
    if (cancelsDialog && dialogShown) {
        m_cancelled = true;
        return false;
    }
    // Without a PDF path there is no painter, and the document exists only as recorded items.
    if (!(pdfPath.isEmpty() ? startPainting(nullptr) : startPdfFile(pdfPath, title)))
        return false;
    // These four lists grow together, one entry for each document that really began, so one index
    // serves them all.
    documents.append(title);
    dialogsShown.append(dialogShown);
    pageCounts.append(1);
    orientations.append(orientation());
    return true;
}

void RecordingPrinter::drawn(PrintItem& item)
{
    // Documents and pages count from 0: after one newPage the count is 2 and items get page 1.
    // Something drawn before the first document gets document -1 and page 0.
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
    // The refusal is looked at after the base class has finished, so a PDF may already be on the
    // disk when the job is reported as refused.
    const bool ok = PaintedPrinter::endDocument() && !refusesJobs;
    if (ok)
        ++finished;
    else if (m_failure.isEmpty())
        m_failure = QStringLiteral("the printer did not accept the job");
    return ok;
}

// The texts come in the order they were drawn, not by their place on the page; document and page
// count from 0.
QStringList RecordingPrinter::texts(int document, int page) const
{
    QStringList out;
    for (const Item& item : items)
        if (item.kind == Item::Kind::Text && item.document == document && item.page == page)
            out.append(item.text);
    return out;
}

} // namespace platform
