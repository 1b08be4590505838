#pragma once
// A read-only box that shows the program's description texts (.rtf files).
// The reader takes the part of RTF these files use: paragraphs and line breaks,
// bold, italic, underline, sub- and superscript, font sizes, alignment and left
// indent, "\'hh" (Windows-1252) and "\u" escapes, the common symbol words, and
// groups; font, colour and style tables, pictures and other destinations are skipped.
#include <QByteArray>
#include <QString>
#include <QTextBrowser>

class QTextDocument;

namespace platform {

// Replaces the document's contents with the RTF text. Text that does not start
// with "{\rtf" is taken as plain text, in Windows-1252 as well.
void readRtf(const QByteArray& rtf, QTextDocument& document);

class RichTextBox : public QTextBrowser {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Shows the file; a missing or unreadable file leaves the box empty (false).
    bool loadFile(const QString& path);
    void setRtf(const QByteArray& rtf);
};

} // namespace platform
