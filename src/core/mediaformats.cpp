#include "core/mediaformats.h"

namespace bw::core {

namespace {

using K = MediaKind;
using R = FilterRow;

// Every extension the player takes, in the order of the "所有支持文件" row. The MIME types are
// those the desktop knows the files by: the program's desktop entry lists each of them. An Ogg file
// of audio is told apart by its content, as Vorbis. .mpa, .rmp, .mnd, .mns, .wm, .wmd, .mpgv, .m1v,
// .rmi and .dat have no type of their own in the database, and .rp and .rt name RealPix and
// RealText presentations, which the hosted players cannot show: the desktop is not told of them.
constexpr MediaFormat kFormats[] = {
    {"m3u", K::Playlist, R::Playlist, "audio/x-mpegurl"},
    {"mp1", K::Mpeg, R::None, ""},
    {"mp2", K::Mpeg, R::MpegAudio, "audio/mp2"},
    {"mp3", K::Mpeg, R::MpegAudio, "audio/mpeg"},
    {"mpa", K::Mpeg, R::MpegAudio, ""},
    {"mpga", K::Mpeg, R::MpegAudio, "audio/mpeg"},
    {"ra", K::Real, R::Real, "audio/vnd.rn-realaudio"},
    {"rm", K::Real, R::Real, "application/vnd.rn-realmedia"},
    {"rmvb", K::Real, R::Real, "application/vnd.rn-realmedia"},
    {"rmj", K::Real, R::Real, "application/vnd.rn-realmedia"},
    {"rms", K::Real, R::Real, "application/vnd.rn-realmedia"},
    {"ram", K::Real, R::Real, "application/ram"},
    {"rmp", K::Real, R::Real, ""},
    {"rmm", K::Real, R::Real, "application/vnd.rn-realmedia"},
    {"mnd", K::Real, R::Real, ""},
    {"mns", K::Real, R::Real, ""},
    {"rp", K::Real, R::Real, ""},
    {"rt", K::Real, R::Real, ""},
    {"avi", K::Other, R::WindowsMedia, "video/x-msvideo"},
    {"asf", K::Other, R::WindowsMedia, "application/vnd.ms-asf"},
    {"asx", K::Other, R::WindowsMedia, "audio/x-ms-asx"},
    {"wav", K::Other, R::WindowsMedia, "audio/x-wav"},
    {"wm", K::Other, R::WindowsMedia, ""},
    {"wma", K::Other, R::WindowsMedia, "audio/x-ms-wma"},
    {"wmd", K::Other, R::WindowsMedia, ""},
    {"wax", K::Other, R::WindowsMedia, "audio/x-ms-asx"},
    {"wmv", K::Other, R::WindowsMedia, "video/x-ms-wmv"},
    {"mpg", K::Other, R::WindowsMedia, "video/mpeg"},
    {"mpe", K::Other, R::WindowsMedia, "video/mpeg"},
    {"mpeg", K::Other, R::WindowsMedia, "video/mpeg"},
    {"mpgv", K::Other, R::WindowsMedia, ""},
    {"m1v", K::Other, R::WindowsMedia, ""},
    {"ogg", K::Other, R::Ogg, "audio/ogg audio/x-vorbis+ogg"},
    {"ogm", K::Other, R::Ogg, "video/x-ogm+ogg"},
    {"mid", K::Other, R::Midi, "audio/midi"},
    {"rmi", K::Other, R::Midi, ""},
    {"midi", K::Other, R::Midi, "audio/midi"},
    {"mov", K::Other, R::QuickTime, "video/quicktime"},
    {"qt", K::Other, R::QuickTime, "video/quicktime"},
    {"aif", K::Other, R::QuickTime, "audio/x-aiff"},
    {"au", K::Other, R::Unix, "audio/basic"},
    {"snd", K::Other, R::Unix, "audio/basic"},
    {"dat", K::Other, R::Disc, ""},
    {"vob", K::Other, R::Disc, "video/mpeg"},
    {"flac", K::Other, R::OtherAudio, "audio/flac"},
    {"oga", K::Other, R::OtherAudio, "audio/ogg"},
    {"opus", K::Other, R::OtherAudio, "audio/x-opus+ogg"},
    {"m4a", K::Other, R::OtherAudio, "audio/mp4"},
    {"m4b", K::Other, R::OtherAudio, "audio/x-m4b"},
    {"aac", K::Other, R::OtherAudio, "audio/aac"},
    {"ape", K::Other, R::OtherAudio, "audio/x-ape"},
    {"wv", K::Other, R::OtherAudio, "audio/x-wavpack"},
    {"mka", K::Other, R::OtherAudio, "audio/x-matroska"},
    {"tta", K::Other, R::OtherAudio, "audio/x-tta"},
    {"aiff", K::Other, R::OtherAudio, "audio/x-aiff"},
    {"aifc", K::Other, R::OtherAudio, "audio/x-aifc"},
    {"caf", K::Other, R::OtherAudio, "audio/x-caf"},
    {"mp4", K::Other, R::OtherVideo, "video/mp4"},
    {"m4v", K::Other, R::OtherVideo, "video/mp4"},
    {"mkv", K::Other, R::OtherVideo, "video/x-matroska"},
    {"webm", K::Other, R::OtherVideo, "video/webm"},
    {"ogv", K::Other, R::OtherVideo, "video/ogg"},
    {"flv", K::Other, R::OtherVideo, "video/x-flv"},
    {"ts", K::Other, R::OtherVideo, "video/mp2t"},
    {"m2ts", K::Other, R::OtherVideo, "video/mp2t"},
    {"3gp", K::Other, R::OtherVideo, "video/3gpp"},
    // Lists of today: an M3U in UTF-8, PLS, and CUE sheets (an album's tracks). Offered in the
    // playlist row after .m3u.
    {"m3u8", K::Playlist, R::Playlist, "audio/x-mpegurl"},
    {"pls", K::Playlist, R::Playlist, "audio/x-scpls"},
    {"cue", K::Playlist, R::Playlist, "application/x-cue"},
};

} // namespace

const MediaFormat* FindMediaFormat(QStringView ext) {
    for (const MediaFormat& format : kFormats) {
        if (ext == QLatin1StringView(format.ext))
            return &format;
    }
    return nullptr;
}

QString FilterPatterns(FilterRow row) {
    QString patterns;
    for (const MediaFormat& format : kFormats) {
        if (format.row != FilterRow::None && (row == FilterRow::None || format.row == row))
            patterns += QStringLiteral("*.") + QLatin1StringView(format.ext) + QLatin1Char(';');
    }
    return patterns;
}

QStringList MediaMimeTypes() {
    QStringList types;
    for (const MediaFormat& format : kFormats) {
        for (const QString& type :
             QString::fromLatin1(format.mimeTypes).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!types.contains(type))
                types << type;
        }
    }
    return types;
}

} // namespace bw::core
