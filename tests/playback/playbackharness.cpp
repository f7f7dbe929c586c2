/*
 * Builds the playback services over fakes that the harness owns, exposes their addresses to tests
 * through fakes, and gives the playback a headless video host whose players are created on first
 * request. On destruction the engine is stopped before anything it reports to goes away.
 */
#include "playbackharness.h"

#include "video/activemoviecontrol.h"
#include "video/realplayercontrol.h"

namespace bw::test {

HeadlessVideoHost::HeadlessVideoHost() = default;
HeadlessVideoHost::~HeadlessVideoHost() = default;

bool HeadlessVideoHost::LoadActCtrl() {
    // Created once and then kept, so loading here never fails.
    if (!m_activeMovie)
        m_activeMovie = std::make_unique<video::ActiveMovieControl>();
    return true;
}

bool HeadlessVideoHost::LoadRealCtrl() {
    if (!m_realPlayer)
        m_realPlayer = std::make_unique<video::RealPlayerControl>();
    return true;
}

PlaybackHarness::PlaybackHarness(playback::EngineFactory engineFactory) {
    fakes = {&m_clock, &m_messageBoxes, &m_screenSaver, &m_dialogs};
    m_playback = std::make_unique<playback::Playback>(playback::PlaybackContext{
        m_list, m_status, m_values, m_options, m_paths, m_messageBoxes, m_dialogs, m_clock,
        m_screenSaver, m_volume, std::move(engineFactory)});
    m_playback->setDialogOwner(&owner);
    m_playback->setVideoHost([this]() -> playback::VideoHost* { return &m_videoHost; });
}

PlaybackHarness::~PlaybackHarness() {
    // The engine stops before the fakes it reports to go.
    m_playback->binding().StopEngine();
    m_playback.reset();
}

} // namespace bw::test
