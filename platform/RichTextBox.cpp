/*
 * Reads RTF bytes into a QTextDocument in one pass and shows the result in a read-only browser.
 * The reader keeps a stack of formatting states, one per open group above a base state, and
 * gathers characters in a run until a format word, a brace or a paragraph end writes them out with
 * the innermost state's formats. The run must therefore be flushed before those formats change. A
 * paragraph end is first noted, and the next block opens when something follows, so a closing \par
 * leaves no empty last paragraph.
 */
#include "platform/RichTextBox.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/Twips.h"
#include "platform/Values.h"
#include "platform/Windows1252.h"

namespace platform {

namespace {

// A byte of the texts as the box shows it: its Windows-1252 character. The bytes the code page
// leaves undefined read as C1 controls, which show nothing: the box shows the replacement
// character for them instead.
QChar shownChar(unsigned char byte)
{
    // Byte 0x93 gives U+201C and is kept, while 0x81 has no character in the code page and becomes
    // U+FFFD.
    const QChar c = windows1252Char(byte);
    return (c.unicode() >= 0x80 && c.unicode() < 0xA0) ? QChar(QChar::ReplacementCharacter) : c;
}

// Groups whose text is never shown.
bool isSkippedDestination(const QByteArray& word)
{
    // One of these words marks the innermost open group. Nested groups copy the mark, so
    // everything up to the closing brace is hidden.
    static const QList<QByteArray> skipped = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
        "revtbl", "filetbl", "pn", "xe", "tc", "themedata", "colorschememapping", "latentstyles", "datastore",
    };
    return skipped.contains(word);
}

// A null QChar means the word is no symbol, and apply goes on to the formatting words. \line gives
// U+2028, which breaks the line without starting a new block, so the paragraph's formats carry on.
QChar symbolFor(const QByteArray& word)
{
    static const QHash<QByteArray, char16_t> symbols = {
        {"bullet", 0x2022}, {"endash", 0x2013}, {"emdash", 0x2014}, {"lquote", 0x2018}, {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003}, {"enspace", 0x2002},
        {"qmspace", 0x2005}, {"tab", u'\t'}, {"line", 0x2028},
    };
    const auto it = symbols.constFind(word);
    return it == symbols.constEnd() ? QChar() : QChar(*it);
}

class RtfReader {
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document) : in(rtf), cursor(&document) {}

    void read()
    {
        states.append(State{});
        while (pos < in.size()) {
            const char c = in[pos++];
            if (c == '{') {
                flush();
                states.append(states.last());
            } else if (c == '}') {
                flush();
                // The base state stays even after a surplus closing brace, because state() needs
                // an element to return.
                if (states.size() > 1)
                    states.removeLast();
            } else if (c == '\\') {
                controlWord();
            } else if (c != '\r' && c != '\n') {
                text(shownChar(static_cast<unsigned char>(c)));
            }
        }
        flush();
        if (!paragraphPending)
            cursor.setBlockFormat(state().block);
    }

private:
    struct State {
        QTextCharFormat chars;
        QTextBlockFormat block;
        bool skip = false;
        int unicodeFallback = 1; // characters that follow a \u escape for older readers
    };

    State& state() { return states.last(); }

    void text(QChar c)
    {
        if (state().skip)
            return;
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        pending.append(c);
    }

    void flush()
    {
        if (pending.isEmpty())
            return;
        // The block noted by the last \par has to exist before the text goes in, or the text would
        // join the previous paragraph.
        startParagraph();
        cursor.insertText(pending, state().chars);
        pending.clear();
    }

    void startParagraph()
    {
        if (paragraphPending) {
            cursor.insertBlock(state().block);
            paragraphPending = false;
        }
    }

    void endParagraph()
    {
        startParagraph(); // an empty paragraph still counts
        // The formats in force at the paragraph's end count for all of it, so a \qc read in the
        // middle still centres the whole paragraph.
        cursor.setBlockFormat(state().block);
        paragraphPending = true;
    }

    // Starts just after the backslash. A backslash that is the last byte is dropped.
    void controlWord()
    {
        if (pos >= in.size())
            return;
        const char c = in[pos];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos;
            controlSymbol(c);
            return;
        }
        QByteArray word;
        while (pos < in.size() && std::isalpha(static_cast<unsigned char>(in[pos])))
            word.append(in[pos++]);
        // Stays unset when no number follows or the number does not fit an int, so each word can
        // apply its own default.
        std::optional<int> param;
        const qsizetype numberStart = pos;
        if (pos < in.size() && in[pos] == '-')
            ++pos;
        while (pos < in.size() && std::isdigit(static_cast<unsigned char>(in[pos])))
            ++pos;
        if (pos > numberStart) {
            bool ok = false;
            const int value = in.mid(numberStart, pos - numberStart).toInt(&ok);
            if (ok)
                param = value;
        }
        // One space ends the word and belongs to it; a second one is text. "\b  x" shows one space
        // before the x.
        if (pos < in.size() && in[pos] == ' ')
            ++pos;
        apply(word, param);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\': case '{': case '}': text(QLatin1Char(c)); break;
        case '~': text(QChar(0x00A0)); break;
        case '_': text(QChar(0x2011)); break;
        case '*': state().skip = true; break; // an optional destination we do not know
        // A backslash before a line end counts as \par. With CR LF the CR ends the paragraph and
        // read() ignores the LF, so it counts once.
        case '\r': case '\n': flush(); if (!state().skip) endParagraph(); break;
        case '\'': {
            bool ok = false;
            // Two hex digits make one byte: \'e9 is 233, an e with acute accent. Two characters
            // that are no hex number are dropped. Near the end of the input pos may pass the size,
            // which the loops' less-than tests allow for.
            const int code = in.mid(pos, 2).toInt(&ok, 16);
            pos += 2;
            if (ok)
                text(shownChar(static_cast<unsigned char>(code)));
            break;
        }
        default: break; // \- optional hyphen, \| and the like
        }
    }

    void apply(const QByteArray& word, std::optional<int> param)
    {
        // Tested before the skip mark, because binary data also occurs inside skipped groups such
        // as pictures, where a brace byte among it would upset the group stack.
        if (word == "bin") { // binary data is never text
            pos += param.value_or(0);
            return;
        }
        if (isSkippedDestination(word)) {
            state().skip = true;
            return;
        }
        if (state().skip)
            return;
        if (word == "u" && param) {
            const int code = *param < 0 ? *param + 65536 : *param;
            pending.append(QChar(static_cast<char16_t>(code)));
            fallbackToSkip = state().unicodeFallback;
            return;
        }
        if (const QChar symbol = symbolFor(word); !symbol.isNull()) {
            text(symbol);
            return;
        }
        flush(); // what follows changes the formats
        // A bare \b switches bold on and \b0 switches it off; italic and underline work alike.
        const bool on = param.value_or(1) != 0;
        QTextCharFormat& chars = state().chars;
        QTextBlockFormat& block = state().block;
        if (word == "par") endParagraph();
        else if (word == "b") chars.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (word == "i") chars.setFontItalic(on);
        else if (word == "ul") chars.setFontUnderline(on);
        else if (word == "ulnone") chars.setFontUnderline(false);
        else if (word == "fs" && param && *param > 0) chars.setFontPointSize(*param / 2.0);
        else if (word == "super") chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (word == "sub") chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (word == "nosupersub") chars.setVerticalAlignment(QTextCharFormat::AlignNormal);
        else if (word == "plain") chars = QTextCharFormat();
        else if (word == "pard") block = QTextBlockFormat();
        else if (word == "ql") block.setAlignment(Qt::AlignLeft);
        else if (word == "qc") block.setAlignment(Qt::AlignHCenter);
        else if (word == "qr") block.setAlignment(Qt::AlignRight);
        else if (word == "qj") block.setAlignment(Qt::AlignJustify);
        else if (word == "li") block.setLeftMargin(twipsToPixelsX(param.value_or(0)));
        else if (word == "ri") block.setRightMargin(twipsToPixelsX(param.value_or(0)));
        else if (word == "fi") block.setTextIndent(twipsToPixelsX(param.value_or(0)));
        else if (word == "sb") block.setTopMargin(twipsToPixelsY(param.value_or(0)));
        else if (word == "sa") block.setBottomMargin(twipsToPixelsY(param.value_or(0)));
        else if (word == "uc") state().unicodeFallback = std::max(0, param.value_or(1));
        // Every other word (fonts, colours, page set-up, ...) is ignored.
    }

    // A reference, so the bytes must outlive the reader; readRtf uses it up within one call.
    const QByteArray& in;
    qsizetype pos = 0;
    QTextCursor cursor;
    // The last element belongs to the innermost open group.
    QList<State> states;
    QString pending;
    int fallbackToSkip = 0;
    // True after a paragraph end until the block that follows it has been opened.
    bool paragraphPending = false;
};

} // namespace

void readRtf(const QByteArray& rtf, QTextDocument& document)
{
    // Leaves one empty block, which takes the first paragraph without an insertBlock.
    document.clear();
    if (!rtf.trimmed().startsWith("{\\rtf")) {
        // Each byte becomes exactly one QChar, so the string has its final size from the start.
        QString text(rtf.size(), Qt::Uninitialized);
        std::transform(rtf.begin(), rtf.end(), text.begin(),
                       [](char c) { return shownChar(static_cast<unsigned char>(c)); });
        document.setPlainText(text);
        return;
    }
    RtfReader(rtf, document).read();
}

RichTextBox::RichTextBox(QWidget* parent)
    : QTextBrowser(parent)
{
    setReadOnly(true);
    // Otherwise QTextBrowser would follow a clicked link and replace the text shown.
    setOpenLinks(false);
}

bool RichTextBox::loadFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // Without this the text of the file shown before would stay.
        clear();
        return false;
    }
    setRtf(file.readAll());
    return true;
}

void RichTextBox::setRtf(const QByteArray& rtf)
{
    readRtf(rtf, *document());
}

} // namespace platform
