#include "core/programvalues.h"

#include <QStringList>

namespace bw::core {

QString VersionText() {
    return QStringLiteral("Brindlewaves %1.%2.%3")
        .arg(BRINDLEWAVES_VERSION_MAJOR)
        .arg(BRINDLEWAVES_VERSION_MINOR)
        .arg(BRINDLEWAVES_VERSION_PATCH);
}

namespace {
FileFilter labelled(const QString& label, const QString& patterns) {
    return {label + QLatin1Char('(') + patterns + QLatin1Char(')'), patterns};
}
} // namespace

const QString& AllSupportedPatterns() {
    static const QString patterns = QStringLiteral(
        "*.m3u;*.mp2;*.mp3;*.mpa;*.mpga;*.ra;*.rm;*.rmvb;*.rmj;*.rms;*.ram;*.rmp;*.rmm;*.mnd;"
        "*.mns;*.rp;*.rt;*.avi;*.asf;*.asx;*.wav;*.wm;*.wma;*.wmd;*.wax;*.wmv;*.mpg;*.mpe;*.mpeg;"
        "*.mpgv;*.m1v;*.ogg;*.ogm;*.mid;*.rmi;*.midi;*.mov;*.qt;*.aif;*.au;*.snd;*.dat;*.vob;");
    return patterns;
}

const QList<FileFilter>& OpenFilterRows() {
    static const QList<FileFilter> rows = {
        {QStringLiteral("所有支持文件"), AllSupportedPatterns()},
        {QStringLiteral("播放清单(*.m3u)"), QStringLiteral("*.m3u")},
        labelled(QStringLiteral("MPEG 音频文件"), QStringLiteral("*.mp2;*.mp3;*.mpa;*.mpga;")),
        labelled(QStringLiteral("Real 流式文件"),
                 QStringLiteral(
                     "*.ra;*.rm;*.rmvb;*.rmj;*.rms;*.ram;*.rmp;*.rmm;*.mnd;*.mns;*.rp;*.rt;")),
        labelled(QStringLiteral("Windows Media 文件"),
                 QStringLiteral("*.avi;*.asf;*.asx;*.wav;*.wm;*.wma;*.wmd;*.wax;*.wmv;*.mpg;*."
                                "mpe;*.mpeg;*.mpgv;*.m1v;")),
        labelled(QStringLiteral("MIDI 序列"), QStringLiteral("*.mid;*.rmi;*.midi;")),
        labelled(QStringLiteral("QuickTime 文件"), QStringLiteral("*.mov;*.qt;*.aif;")),
        labelled(QStringLiteral("UNIX 格式文件"), QStringLiteral("*.au;*.snd;")),
        labelled(QStringLiteral("VCD、DVD 文件"), QStringLiteral("*.dat;*.vob;")),
        labelled(QStringLiteral("Ogg,Ogm 媒体"), QStringLiteral("*.ogg;*.ogm;")),
    };
    return rows;
}

QString OpenFilter() {
    QStringList parts;
    for (const FileFilter& row : OpenFilterRows())
        parts << row.description << row.patterns;
    return parts.join(QChar(0));
}

bool ModernOS(int major, int minor) {
    return major >= 5 && minor >= 1;
}

} // namespace bw::core
