/*
 * Holds what the lyrics window draws and hands lookups to an LrcLyrics. Each timing call turns
 * that object's Display into the shown line, its slot and its word times through takeLine, then
 * signals lineChanged. notePosition, setPlaying and the clock give a playing time finer than whole
 * seconds, from which sweep() finds how far an enhanced line is sung. A SweepSteps timer exists
 * only while a clock is set: it asks nextSweepStepMs when to step and relays sweepStepped. Without
 * a clock every clock reading counts as 0.
 */
#include "lyrics/lyricsmodel.h"

#include "core/texthelpers.h"
#include "platform/clock.h"

#include <algorithm>

namespace bw::lyrics {

LyricsModel::LyricsModel() {
    // All three schemes start as the parsed default text, equal until the settings replace them.
    m_schemes.fill(parseLyricsScheme(DefaultSchemeText));
}

LyricsModel::~LyricsModel() = default;

void LyricsModel::setClock(platform::Clock* clock) {
    m_clock = clock;
    // The old timer is dropped first; a null clock leaves no timer, so no sweep steps come.
    m_sweepSteps.reset();
    if (clock)
        m_sweepSteps = std::make_unique<SweepSteps>(
            *clock, [this] { return nextSweepStepMs(); }, [this] { Q_EMIT sweepStepped(); });
}

void LyricsModel::setScheme(int index, const LyricsScheme& scheme) {
    // index must be 0..2; the array access does no bounds check.
    m_schemes[std::size_t(index)] = scheme;
    const bool inUse = index == m_currentScheme;
    // Both signals go once the line is read again: the window draws the line and its scheme
    // together, never the old line in the new scheme.
    if (inUse)
        takeLine(m_lyrics.readAt(m_lyrics.time()));
    Q_EMIT schemeChanged(index);
    if (inUse)
        Q_EMIT lineChanged();
}

void LyricsModel::setCurrentScheme(qint16 index) {
    // A stored 3 becomes 2 and a -1 becomes 0.
    m_currentScheme = std::clamp<qint16>(index, 0, 2);
    Q_EMIT currentSchemeChanged(m_currentScheme);
}

void LyricsModel::setLyricsPicture(const QString& path) {
    m_picturePath = path;
    Q_EMIT pictureChanged();
}

void LyricsModel::setShowPicture(bool on) {
    m_showPicture = on;
    Q_EMIT pictureChanged();
}

void LyricsModel::setSLyrics(const QString& text) {
    m_current = core::CleanText(text);
    // The words are emptied, so a line set here never sweeps.
    m_words = {m_current, {}};
    Q_EMIT lineChanged();
}

void LyricsModel::takeLine(const LrcLyrics::Display& display) {
    // The slot swaps even when the Display brings no new line.
    if (display.flip)
        m_currentOnLower = !m_currentOnLower;
    // No line means the current text and words stay as they are.
    if (display.line) {
        m_current = core::CleanText(*display.line);
        m_words = {m_current, display.words};
    }
}

bool LyricsModel::GetLysFile(const QString& songPath, const QString& folder) {
    const bool found = m_lyrics.find(songPath, folder);
    if (found)
        Q_EMIT lyricsFound();
    return found;
}

bool LyricsModel::GetTrackLysFile(const QString& sheetPath, const QString& performer,
                                  const QString& title, const QString& folder) {
    const bool found = m_lyrics.findTrack(sheetPath, performer, title, folder);
    if (found)
        Q_EMIT lyricsFound();
    return found;
}

std::optional<QString> LyricsModel::fileToEdit() {
    if (!m_lyrics.embeddedIn().isEmpty())
        return m_lyrics.exportToFile();
    if (core::FileExists(m_lyrics.file()))
        return m_lyrics.file();
    return std::nullopt;
}

void LyricsModel::LoadLys(int second) {
    // A second of -1 leaves the noted position unchanged.
    notePosition(second);
    const LrcLyrics::Display display = m_lyrics.load(second);
    // A page of untimed lyrics has no line to show again each second: it stays as drawn.
    if (m_lyrics.isUntimed() && !display.line)
        return;
    takeLine(display);
    Q_EMIT lineChanged();
}

void LyricsModel::ReadFile(int second) {
    // readAt never flips, so the line changes and its slot stays.
    takeLine(m_lyrics.readAt(second));
    Q_EMIT lineChanged();
}

void LyricsModel::sRefresh() {
    // Shows again the line of the last second shown, or of the ten before it.
    ReadFile(m_lyrics.time());
}

void LyricsModel::sClear() {
    m_lyrics.clear();
    setSLyrics(QString());
}

void LyricsModel::refresh(int second) {
    // reload fails when no lyrics are held or their source is gone; the not-found text shows then.
    if (m_lyrics.reload())
        ReadFile(second);
    else
        setSLyrics(kNoLyricsLine);
}

void LyricsModel::adjustOffset(int seconds) {
    m_lyrics.adjustOffset(seconds);
    // The line is blanked; the next second's LoadLys finds it with the new offset.
    setSLyrics(QString());
}

namespace {
// A second's report comes as the second begins: the time runs on until the next one is due.
constexpr qint64 kSecondMs = 1000;
} // namespace

void LyricsModel::notePosition(int second) {
    // A negative second, such as the -1 of no lyrics, keeps the last position.
    if (second < 0)
        return;
    m_positionSecond = second;
    m_positionAt = m_clock ? m_clock->milliseconds() : 0;
    // Cleared so that a pause right after a report holds the time at the second itself.
    m_pausedAdvance = 0;
}

void LyricsModel::setPlaying(bool playing) {
    if (playing == m_playing)
        return;
    const qint64 now = m_clock ? m_clock->milliseconds() : 0;
    // A pause holds the time where it stood; playing on continues from there.
    if (playing)
        m_positionAt = now - m_pausedAdvance;
    else
        m_pausedAdvance = std::clamp<qint64>(now - m_positionAt, 0, kSecondMs);
    m_playing = playing;
    Q_EMIT playingChanged(playing);
    // The timer starts or stops with playing.
    if (m_sweepSteps)
        m_sweepSteps->update();
}

qint64 LyricsModel::playingMs() const {
    qint64 advance = m_pausedAdvance;
    if (m_playing && m_clock)
        advance = std::clamp<qint64>(m_clock->milliseconds() - m_positionAt, 0, kSecondMs);
    return qint64(m_positionSecond) * kSecondMs + advance;
}

std::optional<WordSweep> LyricsModel::sweep() const {
    if (m_words.words.empty())
        return std::nullopt;
    // The offset is in seconds: an offset of 2 at 42300 ms looks up 44300.
    return sweepAt(m_words, playingMs() + qint64(m_lyrics.offset()) * kSecondMs);
}

bool LyricsModel::sweepMoving() const {
    const std::optional<WordSweep> now = sweep();
    // A paused song, a plain line or a finished line does not move.
    return m_playing && now && !now->finished(m_words);
}

void LyricsModel::wantSweepSteps(const QObject* window, bool wanted) {
    const auto at = std::find(m_sweepWanted.begin(), m_sweepWanted.end(), window);
    // Each window is listed once: a repeated request is ignored, and taking back an unlisted one
    // does nothing.
    if (wanted && at == m_sweepWanted.end())
        m_sweepWanted.push_back(window);
    else if (!wanted && at != m_sweepWanted.end())
        m_sweepWanted.erase(at);
    if (m_sweepSteps)
        m_sweepSteps->update();
}

int LyricsModel::nextSweepStepMs() const {
    if (m_sweepWanted.empty() || !sweepMoving())
        return -1;
    // Before the line's first word nothing moves: the first step is due when it is sung.
    const qint64 now = playingMs() + qint64(m_lyrics.offset()) * kSecondMs;
    // First word at 44800 with now at 44300 gives 500; once that word is reached the result is 0,
    // and it is capped at 1000.
    return int(std::clamp<qint64>(m_words.words.front().start - now, 0, kSecondMs));
}

void LyricsModel::setDesktopLyrics(bool on) {
    // There is no equality check: each call signals, the same value too.
    m_desktopLyrics = on;
    Q_EMIT desktopLyricsChanged(on);
}

void LyricsModel::setDesktopLocked(bool on) {
    m_desktopLocked = on;
    Q_EMIT desktopLockedChanged(on);
}

} // namespace bw::lyrics
