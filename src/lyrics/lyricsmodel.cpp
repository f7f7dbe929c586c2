#include "lyrics/lyricsmodel.h"

#include "core/texthelpers.h"

#include <algorithm>

namespace bw::lyrics {

LyricsModel::LyricsModel() {
    m_schemes.fill(parseLyricsScheme(DefaultSchemeText));
}

void LyricsModel::setScheme(int index, const LyricsScheme& scheme) {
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
    Q_EMIT lineChanged();
}

void LyricsModel::takeLine(const LrcLyrics::Display& display) {
    if (display.flip)
        m_currentOnLower = !m_currentOnLower;
    if (display.line)
        m_current = core::CleanText(*display.line);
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
    takeLine(m_lyrics.load(second));
    Q_EMIT lineChanged();
}

void LyricsModel::ReadFile(int second) {
    takeLine(m_lyrics.readAt(second));
    Q_EMIT lineChanged();
}

void LyricsModel::sRefresh() {
    ReadFile(m_lyrics.time());
}

void LyricsModel::sClear() {
    m_lyrics.clear();
    setSLyrics(QString());
}

void LyricsModel::refresh(int second) {
    if (m_lyrics.reload())
        ReadFile(second);
    else
        setSLyrics(kNoLyricsLine);
}

void LyricsModel::adjustOffset(int seconds) {
    m_lyrics.adjustOffset(seconds);
    setSLyrics(QString());
}

} // namespace bw::lyrics
