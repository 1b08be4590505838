#pragma once
// The printer: documents of pages on which text, lines, filled boxes and pictures
// are placed in twips from the top left corner of the printable area. A Qt
// implementation prints through the system's print dialog; a recording one keeps
// what was drawn for tests and can write it to a PDF file as well. A document that
// goes to a PDF file is painted in memory and written whole when it ends, or not at all.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPixmap>
#include <QQueue>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace platform {

enum class PageOrientation { Portrait, Landscape };

class Printer {
public:
    virtual ~Printer();

    // The orientation the next document starts with.
    virtual PageOrientation orientation() const = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;

    // Starts a document; false when there is no printer, the printer fails or the user
    // cancelled, in which case nothing else needs to be called. The title is what the print
    // dialog shows and a file printed to is named after; `document` says which document it is
    // a printout of, by which a name the user gives it is proposed again (empty: the title).
    virtual bool beginDocument(const QString& title, const QString& document = {}) = 0;
    // Starts a document with the choices made in the last print dialog, without showing
    // it again (the dialog shows when no choice has been made yet, and whenever the last
    // choice was a file, so that no printout replaces an earlier one unasked).
    virtual bool beginDocumentAsBefore(const QString& title) { return beginDocument(title); }
    // Forgets the names the user gave printouts in the print dialog: they belong to the
    // problem they were given in, and a new one begins.
    virtual void forgetGivenNames() {}
    // True when the last document was not started because the user cancelled the print
    // dialog: nothing was printed and there is nothing to tell the user.
    virtual bool cancelled() const { return false; }
    // Why the last document could not be started or completed; empty when it was
    // completed or the user cancelled the dialog.
    virtual QString failure() const { return {}; }
    // What to tell the user of the last document when it failed: a file that could not be
    // written is told as a save tells it, anything else by notPrinted. Empty when the
    // document was printed or the user cancelled the dialog.
    virtual QString failureMessage(const QString& notPrinted) const;
    // The printable area of a page, in twips.
    virtual QSizeF pageSizeTwips() const = 0;
    virtual void setFont(const QFont& font) = 0;
    // Line colour and width (twips) for lines and box outlines.
    virtual void setPen(const QColor& colour, double widthTwips = 15) = 0;
    // The size a text takes in the current font, in twips.
    virtual QSizeF textSizeTwips(const QString& text) const = 0;
    // Text in a box (Qt alignment flags; a line feed starts a new line).
    virtual void drawText(const QRectF& twips, const QString& text, int alignment) = 0;
    virtual void drawLine(const QLineF& twips) = 0;
    virtual void fillRect(const QRectF& twips, const QColor& colour) = 0;
    virtual void drawRect(const QRectF& twips) = 0; // outline with the pen
    virtual void drawPixmap(const QRectF& twips, const QPixmap& pixmap) = 0;
    virtual void newPage() = 0;
    // Ends the document; false when it could not be completed.
    virtual bool endDocument() = 0;

    // Text with its top left corner at a point.
    void drawText(const QPointF& twips, const QString& text);
};

// The printer in force (the system's unless a test installs another).
Printer& printer();
// Installs a printer (not owned); nullptr restores the system's.
void setPrinter(Printer* replacement);

// Tells the user that a printout was not made: "\"title\" was not printed: cause.", or, for a
// file that could not be written, what a save says. Nothing after a cancelled dialog.
void tellNotPrinted(const Printer& target, const QString& title, const QString& cause);

// Prints a widget's image (its client area with its visible children) as one page,
// scaled down to the page when larger, keeping its proportions, as the document of the
// widget's object name (two windows of one caption are two documents). False when the
// document could not be started or ended.
bool printWidgetImage(Printer& target, QWidget* widget, const QString& title);

// One thing drawn on a page, as the recording printer keeps it.
struct PrintItem {
    enum class Kind { Text, Line, Fill, Box, Pixmap };
    Kind kind = Kind::Text;
    int document = 0;  // index into the recording printer's documents
    int page = 0;      // 0 for a document's first page
    QRectF rect;       // twips (text box, filled or outlined box, picture)
    QLineF line;       // twips
    QString text;
    int alignment = 0;
    QFont font;
    QColor colour;     // fill colour, or the pen's colour
    QSize pixmapSize;
};

// Shared drawing through a QPainter on a paged device.
class PaintedPrinter : public Printer {
public:
    PaintedPrinter();
    ~PaintedPrinter() override;
    PageOrientation orientation() const override;
    void setOrientation(PageOrientation orientation) override;
    QSizeF pageSizeTwips() const override;
    void setFont(const QFont& font) override;
    void setPen(const QColor& colour, double widthTwips = 15) override;
    QSizeF textSizeTwips(const QString& text) const override;
    void drawText(const QRectF& twips, const QString& text, int alignment) override;
    void drawLine(const QLineF& twips) override;
    void fillRect(const QRectF& twips, const QColor& colour) override;
    void drawRect(const QRectF& twips) override;
    void drawPixmap(const QRectF& twips, const QPixmap& pixmap) override;
    void newPage() override;
    // Ends the document; one painted for a file is written to it whole, or the file stays as
    // it was and failure() says why as a save does.
    bool endDocument() override;
    bool cancelled() const override { return m_cancelled; }
    QString failure() const override { return m_failure; }
    QString failureMessage(const QString& notPrinted) const override;
    using Printer::drawText;

protected:
    // Forgets how the last document ended, as another begins.
    void beginAnew();
    // Begins painting on a device (nullptr: nothing is painted, only measured). Virtual for the
    // tests, which make it fail or paint a printer's job where they can read it.
    virtual bool startPainting(QPagedPaintDevice* device);
    // Begins painting a PDF document in the page layout in memory, for endDocument to write to
    // path. False, with failure() saying why, when the file cannot be written at all.
    // In grayscale every colour and picture is painted as its grey, as the printer's own PDF
    // output paints them (the PDF writer has no colour mode of its own).
    bool startPdfFile(const QString& path, const QString& title, int resolution = 1200, const QString& creator = {},
                      QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4, bool grayscale = false);
    // Told of every item drawn in a document (before it is painted).
    virtual void drawn(PrintItem& item) { (void)item; }
    QPageLayout layout;
    bool m_cancelled = false;
    QString m_failure;

private:
    struct PdfFile;
    std::unique_ptr<PdfFile> pdfFile; // the document being painted for a file
    bool fileFailed = false;          // m_failure tells why a file was not written
    bool grey = false;                // the document is painted in grayscale
    QColor painted(const QColor& colour) const;
    PrintItem item(PrintItem::Kind kind, const QRectF& twips) const;
    QRectF toDevice(const QRectF& twips) const;
    QPointF toDevice(const QPointF& twips) const;
    void applyPen();
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QPaintDevice> metrics; // for measuring text without a device
    QFont font;
    QColor penColour = Qt::black;
    double penWidth = 15;
};

// The print dialog, on the printer it sets up: a printer, or a PDF file to print to.
class PrintDialogService {
public:
    virtual ~PrintDialogService();
    // True when the user accepted; the device then holds the choices.
    virtual bool choose(QPrinter& device, const QString& title) = 0;
};
// The dialog in force (Qt's print dialog unless a test installs another).
PrintDialogService& printDialogs();
// Installs a dialog (not owned); nullptr restores Qt's.
void setPrintDialogs(PrintDialogService* service);

// Answers the print dialog from a queue, as a user would: print to a file, to a printer,
// accept what the dialog proposes (also when the queue is empty), or cancel.
class ScriptedPrintDialogs : public PrintDialogService {
public:
    struct Answer {
        enum class Kind { AsProposed, ToFile, ToPrinter, Cancel } kind = Kind::AsProposed;
        QString target; // the file or the printer's name
        std::optional<bool> grayscale; // the colour choice made; unset: the one the dialog shows
    };
    static Answer asProposed() { return {}; }
    static Answer toFile(const QString& path, std::optional<bool> grayscale = {})
    {
        return {Answer::Kind::ToFile, path, grayscale};
    }
    static Answer toPrinter(const QString& name, std::optional<bool> grayscale = {})
    {
        return {Answer::Kind::ToPrinter, name, grayscale};
    }
    static Answer cancel() { return {Answer::Kind::Cancel, {}, {}}; }

    bool choose(QPrinter& device, const QString& title) override;
    QStringList titles;        // per dialog shown
    QStringList proposedFiles; // the output file each dialog opened with (empty: none)
    QQueue<Answer> answers;
};

// The file name a printout to a file proposes instead of an existing file: the same name
// when no file has it, else the first free of "name-2.ext", "name-3.ext", ...
QString unusedFileName(const QString& path);
// The PDF file name a document's title gives: the title on one line, with no folder
// separators in it ("Chemical Matrix" gives "Chemical Matrix.pdf").
QString printFileName(const QString& title);

// The system printer, chosen in the print dialog.
class QtPrinter : public PaintedPrinter {
public:
    QtPrinter();
    ~QtPrinter() override;
    bool beginDocument(const QString& title, const QString& document = {}) override;
    bool beginDocumentAsBefore(const QString& title) override;
    bool endDocument() override;
    void forgetGivenNames() override;

private:
    bool start(const QString& title);
    std::unique_ptr<QPrinter> device;
    bool chosen = false;   // a print dialog was accepted
    // The file names the user gave printouts in the dialog, by the document printed (not its
    // title: a chart keeps its name when retitled, and one titled as a table takes none of
    // the table's): a later printout of the same document is numbered from its name, any
    // other takes its own title. A name is kept once its file is written, until a new
    // problem begins.
    QHash<QString, QString> givenNames;
    QString namedDocument, givenName; // the name given to the document being printed
};

// Keeps every drawn item; writes a PDF as well when pdfPath is set.
class RecordingPrinter : public PaintedPrinter {
public:
    using Item = PrintItem;
    RecordingPrinter();
    ~RecordingPrinter() override;
    bool beginDocument(const QString& title, const QString& document = {}) override;
    bool beginDocumentAsBefore(const QString& title) override;
    void newPage() override;
    bool endDocument() override;

    // The texts drawn on one page of one document, in drawing order.
    QStringList texts(int document = 0, int page = 0) const;
    // The paper and margins a print dialog chose.
    void setPageLayout(const QPageLayout& chosen) { layout = chosen; }

    bool available = true; // false: beginDocument fails as without a printer
    bool refusesJobs = false; // true: endDocument fails as a printer that refuses the job
    bool cancelsDialog = false; // true: beginDocument fails as a cancelled print dialog
    QList<bool> dialogsShown; // per document begun: whether the print dialog was shown
    QString pdfPath;       // written by each document when not empty
    QStringList documents; // titles of the documents begun
    QList<int> pageCounts; // pages of each document
    QList<PageOrientation> orientations; // each document's orientation
    QList<Item> items;
    int finished = 0;      // documents ended

protected:
    void drawn(PrintItem& item) override;

private:
    bool begin(const QString& title, bool dialogShown);
};

} // namespace platform
