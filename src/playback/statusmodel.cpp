/*
 * Stores each playback property and emits its change signal on every set, even when the value is
 * unchanged. Numeric properties are clamped into their ranges on the way in, and rate texts are
 * cut down by storedRateText to fit their boxes. Two setters reach past their own field: the time
 * closes the command-line window at 3 s, and the caption drops any tip.
 */
#include "playback/statusmodel.h"

#include <algorithm>

namespace bw::playback {

// With maxChars 3, "1411" is too long, so its digits give 1411, stored as "583"; "128" is kept as
// it is. A long text with no leading digits after trimming gives "0".
QString storedRateText(const QString& text, int maxChars) {
    if (text == QLatin1String("0"))
        return {};
    if (text.size() <= maxChars)
        return text;
    // The number is read from the leading digits, as the rates arrive as decimal texts.
    qulonglong value = 0;
    for (QChar c : text.trimmed()) {
        // Stops at the first non-digit; the cap keeps value * 10 + 9 within 64 bits.
        if (!c.isDigit() || value > (1ULL << 56))
            break;
        value = value * 10 + c.digitValue();
    }
    return QString::number(value, 16).toUpper();
}

void StatusModel::setSPlayStatus(PlayStatus status) {
    m_playStatus = status;
    Q_EMIT playStatusChanged(status);
}

void StatusModel::setSTime(int seconds) {
    m_time = std::max(seconds, 0);
    // Only the exact value 3 clears the flag, as the display ticks through it.
    if (m_time == 3)
        CommandLinePending = false;
    Q_EMIT timeChanged(m_time);
}

void StatusModel::setSLength(int seconds) {
    m_length = seconds;
    Q_EMIT lengthChanged(seconds);
}

void StatusModel::setSProgress(int seconds) {
    // A length of 200 turns 250 into 200; a negative length allows only 0. Changing the length
    // later does not re-clamp the stored progress.
    m_progress = std::clamp(seconds, 0, std::max(m_length, 0));
    Q_EMIT progressChanged(m_progress);
}

void StatusModel::setSKbps(const QString& text) {
    m_kbps = storedRateText(text, 3);
    Q_EMIT kbpsChanged(m_kbps);
}

void StatusModel::setSKHz(const QString& text) {
    // A rate text "44100" exceeds 2 characters and is stored as "AC44".
    m_khz = storedRateText(text, 2);
    Q_EMIT khzChanged(m_khz);
}

void StatusModel::setSChannelMode(int mode) {
    m_channelMode = mode;
    Q_EMIT channelModeChanged(mode);
}

void StatusModel::setSCaption(const QString& text) {
    m_caption = text;
    // The tip is dropped without tipsChanged; observers learn of it from captionChanged.
    m_tips.clear();
    Q_EMIT captionChanged(text);
}

void StatusModel::setSTips(const QString& text) {
    m_tips = text;
    Q_EMIT tipsChanged(text);
}

void StatusModel::setTitle(const QString& title) {
    m_title = title;
    Q_EMIT titleChanged(title);
}

void StatusModel::restartTitle() {
    Q_EMIT titleRestarted();
}

void StatusModel::showRow(int index) {
    Q_EMIT rowShown(index);
}

void StatusModel::setSVolume(int volume) {
    m_volume = std::clamp(volume, 0, 100);
    Q_EMIT volumeChanged(m_volume);
}

void StatusModel::setSBalance(int balance) {
    m_balance = std::clamp(balance, 0, 100);
    Q_EMIT balanceChanged(m_balance);
}

void StatusModel::setSOutputChannels(int channels) {
    m_outputChannels = std::clamp(channels, 0, 3);
    Q_EMIT outputChannelsChanged(m_outputChannels);
}

void StatusModel::setSShuffle(bool on) {
    m_shuffle = on;
    Q_EMIT shuffleChanged(on);
}

void StatusModel::setSLoop(bool on) {
    m_loop = on;
    Q_EMIT loopChanged(on);
}

void StatusModel::setSShowVideo(bool on) {
    m_showVideo = on;
    Q_EMIT showVideoChanged(on);
}

void StatusModel::setSShowLyrics(bool on) {
    m_showLyrics = on;
    Q_EMIT showLyricsChanged(on);
}

void StatusModel::setVideoAvailable(bool on) {
    m_videoAvailable = on;
    Q_EMIT videoAvailableChanged(on);
}

void StatusModel::setLyricsAvailable(bool on) {
    m_lyricsAvailable = on;
    Q_EMIT lyricsAvailableChanged(on);
}

} // namespace bw::playback
