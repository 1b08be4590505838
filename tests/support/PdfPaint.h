#pragma once
// What the pages of a PDF file paint in colour, read from the file itself: the fill and stroke
// colours its page contents set (the "r g b scn" and "rg" operators of its deflated streams)
// and the pictures it holds (JPEG streams, decoded). Enough for the PDF files Qt writes.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>
#include <array>
#include <cmath>

struct PdfPaint {
    QList<std::array<double, 3>> colours; // red, green, blue from 0 to 1
    QList<QImage> pictures;
};

inline PdfPaint pdfPaint(const QByteArray& pdf)
{
    PdfPaint paint;
    static const QRegularExpression colour(
        QStringLiteral("(?<![\\d.])(\\d*\\.?\\d+) (\\d*\\.?\\d+) (\\d*\\.?\\d+) (?:scn|SCN|rg|RG)\\b"));
    qsizetype at = 0;
    for (;;) {
        const qsizetype start = pdf.indexOf("stream\n", at);
        if (start < 0)
            break;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        const QByteArray dictionary = pdf.mid(pdf.lastIndexOf("obj", start), start - pdf.lastIndexOf("obj", start));
        QByteArray data = pdf.mid(start + 7, end - start - 7);
        if (data.endsWith('\n'))
            data.chop(1);
        at = end + 9;
        if (dictionary.contains("/DCTDecode")) {
            paint.pictures.append(QImage::fromData(data, "JPEG"));
        } else if (dictionary.contains("/FlateDecode")) {
            // qUncompress wants the length ahead of the deflated data; a guess grows as needed.
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(data.size()) * 8 + 1024, sized.data());
            const QString content = QString::fromLatin1(qUncompress(sized + data));
            for (auto m = colour.globalMatch(content); m.hasNext();) {
                const auto match = m.next();
                paint.colours.append({match.captured(1).toDouble(), match.captured(2).toDouble(),
                                      match.captured(3).toDouble()});
            }
        }
    }
    return paint;
}

inline bool isGrey(const std::array<double, 3>& c)
{
    return std::abs(c[0] - c[1]) < 1e-6 && std::abs(c[1] - c[2]) < 1e-6;
}

// The pixels of a picture that are not grey (JPEG's rounding allowed for).
inline int colouredPixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::max({std::abs(c.red() - c.green()), std::abs(c.green() - c.blue()), std::abs(c.red() - c.blue())}) > 6)
                ++n;
        }
    return n;
}
