/*
 * Reads and writes equalizer files. readEqFile takes at most 64 KiB of the file through the
 * platform helper, and linesOf splits that text at CR, LF or CR LF. parseEqFile cleans each of the
 * first ten lines and takes its leading number as a band level. eqFileText writes the rounded
 * levels back one per CR LF line, and writeEqFile hands that text to the atomic writer.
 */
#include "equalizer/eqfile.h"

#include "core/texthelpers.h"
#include "core/valueconversion.h"
#include "platform/atomicfile.h"
#include "platform/fileprobe.h"

#include <QList>

namespace bw::equalizer {

namespace {
// More than ten lines of numbers ever need.
constexpr int kMostBytesRead = 64 * 1024;

// The number at the start of a line: optional spaces, a sign, digits and a fraction.
double leadingNumber(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace())
        ++i;
    const qsizetype start = i;
    if (i < line.size() && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    // Only ASCII digits count here; digits of other scripts end the number.
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 128)
        ++i;
    if (i < line.size() && line[i] == QLatin1Char('.'))
        ++i;
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 128)
        ++i;
    bool ok = false;
    // A line with no digits, such as "-", gives 0, and "12.5dB" gives 12.5 because the scan stops
    // at "d".
    const double value = i > digitsStart ? line.mid(start, i - start).toDouble(&ok) : 0;
    return ok ? value : 0;
}

QList<QByteArray> linesOf(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines << text.mid(start, i - start);
        // CR followed by LF ends one line, not two, while a lone CR or LF also ends one:
        // "1\r\n\r\n2" gives "1", "" and "2".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is a line too, but a final line break adds no empty line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}
} // namespace

BandLevels parseEqFile(const QByteArray& text) {
    const QList<QByteArray> lines = linesOf(text);
    BandLevels levels{};
    QString line; // a missing line leaves the last one read in place
    for (std::size_t band = 0; band < kBandCount; ++band) {
        if (qsizetype(band) < lines.size())
            line = core::CleanText(QString::fromLatin1(lines[qsizetype(band)]));
        const double value = leadingNumber(line);
        // An out-of-range value such as 150 becomes 0; it is not clamped to 100.
        levels[band] = value >= -100 && value <= 100 ? value : 0;
    }
    return levels;
}

QByteArray eqFileText(const BandLevels& levels) {
    QByteArray text;
    for (double level : levels)
        text += QByteArray::number(qint64(core::roundHalfEven(level))) + "\r\n";
    return text;
}

std::optional<BandLevels> readEqFile(const QString& path) {
    const std::optional<QByteArray> head = platform::readFileHead(path, kMostBytesRead);
    if (!head)
        return std::nullopt;
    return parseEqFile(*head);
}

bool writeEqFile(const QString& path, const BandLevels& levels, QString* error) {
    return platform::writeFileAtomically(path, eqFileText(levels), error);
}

} // namespace bw::equalizer
