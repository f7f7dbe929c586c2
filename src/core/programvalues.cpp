/*
 * Builds the program's fixed texts: the version caption and the open dialog's filter rows, whose
 * patterns come from FilterPatterns by row. OpenFilterRows assembles its twelve captioned rows
 * once and reuses the cached all-supported and playlist pattern lists. OpenFilter then packs those
 * rows into the single NUL-separated text the dialogs take.
 */
#include "core/programvalues.h"

#include "core/mediaformats.h"

#include <QStringList>

namespace bw::core {

QString VersionText() {
    return QStringLiteral("Brindlewaves %1.%2.%3")
        .arg(BRINDLEWAVES_VERSION_MAJOR)
        .arg(BRINDLEWAVES_VERSION_MINOR)
        .arg(BRINDLEWAVES_VERSION_PATCH);
}

namespace {
// The caption carries its own patterns in brackets: a label "X" over the patterns "*.a;*.b;"
// becomes "X(*.a;*.b;)", and the patterns travel unchanged as the row's second text.
FileFilter labelled(const QString& label, FilterRow row) {
    const QString patterns = FilterPatterns(row);
    return {label + QLatin1Char('(') + patterns + QLatin1Char(')'), patterns};
}
} // namespace

const QString& AllSupportedPatterns() {
    static const QString patterns = FilterPatterns(FilterRow::None);
    return patterns;
}

const QString& PlaylistPatterns() {
    // Written as the row of M3U files alone was: its last pattern ends without a ";".
    static const QString patterns = FilterPatterns(FilterRow::Playlist).chopped(1);
    return patterns;
}

const QList<FileFilter>& OpenFilterRows() {
    // The list is built once, on the first call, and later calls return the same rows.
    static const QList<FileFilter> rows = {
        {QStringLiteral("所有支持文件"), AllSupportedPatterns()},
        // The playlist row has its own caption.
        {QStringLiteral("播放清单(*.m3u)"), PlaylistPatterns()},
        labelled(QStringLiteral("MPEG 音频文件"), FilterRow::MpegAudio),
        labelled(QStringLiteral("Real 流式文件"), FilterRow::Real),
        labelled(QStringLiteral("Windows Media 文件"), FilterRow::WindowsMedia),
        labelled(QStringLiteral("MIDI 序列"), FilterRow::Midi),
        labelled(QStringLiteral("QuickTime 文件"), FilterRow::QuickTime),
        labelled(QStringLiteral("UNIX 格式文件"), FilterRow::Unix),
        labelled(QStringLiteral("VCD、DVD 文件"), FilterRow::Disc),
        labelled(QStringLiteral("Ogg,Ogm 媒体"), FilterRow::Ogg),
        labelled(QStringLiteral("其他音频文件"), FilterRow::OtherAudio),
        labelled(QStringLiteral("其他视频文件"), FilterRow::OtherVideo),
    };
    return rows;
}

QString OpenFilter() {
    QStringList parts;
    for (const FileFilter& row : OpenFilterRows())
        parts << row.description << row.patterns;
    // The join puts one NUL between texts and none after the last, so two rows give description,
    // NUL, patterns, NUL, description, NUL, patterns.
    return parts.join(QChar(0));
}

bool ModernOS(int major, int minor) {
    return major >= 5 && minor >= 1;
}

} // namespace bw::core
