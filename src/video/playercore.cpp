/*
 * Builds the user's sentence for a failed source: the enum overload picks a reason (for
 * Unreadable, by whether the source contains "://") and wraps it with the two-argument overload,
 * so every failure but Missing shares one frame.
 */
#include "video/playercore.h"

namespace bw::video {

QString PlayerCore::failureText(Failure failure, const QString& source) {
    QString reason;
    switch (failure) {
    case Failure::Missing:
        // Missing returns at once with its own sentence instead of a reason inside the shared
        // frame.
        return QStringLiteral("找不到文件 %1。").arg(source);
    case Failure::Unreadable:
        reason = source.contains(QStringLiteral("://")) ? QStringLiteral("无法连接到该网址")
                                                        : QStringLiteral("无法读取文件");
        break;
    case Failure::UnknownFormat:
        reason = QStringLiteral("无法识别的文件格式");
        break;
    case Failure::NothingToPlay:
        reason = QStringLiteral("没有可以解码的音频或视频，可能缺少解码器");
        break;
    case Failure::AudioDevice:
        reason = QStringLiteral("无法打开声音设备");
        break;
    case Failure::Picture:
        reason = QStringLiteral("无法打开视频输出");
        break;
    }
    return failureText(source, reason);
}

QString PlayerCore::failureText(const QString& source, const QString& reason) {
    return QStringLiteral("无法播放 %1（%2）。").arg(source, reason);
}

} // namespace bw::video
