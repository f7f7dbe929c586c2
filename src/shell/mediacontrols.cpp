/*
 * Puts the player on the desktop's MPRIS media controls. start makes the service with a callback
 * that builds the shown state on demand, wires the service's requests to playback actions and
 * status changes to a deferred refresh. The state comes from the status model and the playlist,
 * and the current entry's tags are cached by its path. Every request runs queued on the event
 * loop. Addresses asked for while another one is opening collapse into the newest one. The seek
 * arithmetic, the address check and the tag reading are free functions that can be called on their
 * own.
 */
#include "shell/mediacontrols.h"

#include "core/cuetrackref.h"
#include "core/mediaformats.h"
#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/tags.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playback/transport.h"
#include "playlist/clist.h"
#include "playlist/cuetracks.h"
#include "shell/keycommands.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "windows/main/frmmain.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

namespace bw::shell {

namespace {
// MPRIS positions, offsets and lengths are in microseconds, while the status model counts whole
// seconds.
constexpr qint64 kMicroseconds = 1000000;

// A scheme separator marks an Internet address; anything else is treated as a local path.
bool isAddress(const QString& entry) {
    return entry.contains(QStringLiteral("://"));
}
} // namespace

// Division truncates toward zero. At second 100 of a 240-second entry, an offset of +150,000,000
// gives 250, which is past the end, so the step goes to the next entry. An offset of -150,000,000
// gives -50, clamped to 0. An offset of -1,500,000 gives 99.
SeekStep seekStepFor(int timeSeconds, int lengthSeconds, qint64 offsetMicroseconds) {
    // In whole seconds of 64 bits: a client may send any offset at all.
    const qint64 target = timeSeconds + offsetMicroseconds / kMicroseconds;
    // Passing the end counts only when the length is known; a target equal to the length stays in
    // the entry. With length 0 the clamp range is 0..0, so every seek goes to second 0.
    if (lengthSeconds > 0 && target > lengthSeconds)
        return {true, 0};
    return {false, int(std::clamp<qint64>(target, 0, std::max(lengthSeconds, 0)))};
}

// Only file: URLs are checked. Any other address passes with an empty refusal and is left to the
// opener.
QString openUriRefusal(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("No such file: ") + path;
    // A folder would replace the list with everything under it: one medium is asked for.
    if (info.isDir())
        return QStringLiteral("Not a file but a folder: ") + path;
    if (core::ClassifyMedia(path).kind == core::MediaKind::Unsupported)
        return QStringLiteral("Not a kind of file the player plays: ") + path;
    return {};
}

// A cue track reference takes its texts from the sheet, and an unreadable track gives empty texts.
// Only title, artist and album are copied into the tag.
mediainfo::Id3v1Tag readShownTags(const QString& path) {
    if (path.isEmpty() || isAddress(path))
        return {};
    const std::optional<core::CueTrackRef> track = core::ParseCueTrackRef(path);
    const mediainfo::ShownTexts shown =
        track ? playlist::CueTrackShownTexts(*track).value_or(mediainfo::ShownTexts{})
              : mediainfo::ReadShownTexts(path);
    mediainfo::Id3v1Tag tag;
    tag.Title = shown.Title;
    tag.Artist = shown.Artist;
    tag.Album = shown.Album;
    return tag;
}

// Waiting, like any status that is neither Stopped nor Paused, is reported as Playing. Loop is a
// plain flag, so it maps only to "Playlist" or "None".
platform::MprisState describePlayback(const playback::StatusModel& status,
                                      const playlist::cList& list, const mediainfo::Id3v1Tag& tag) {
    platform::MprisState s;
    using playback::PlayStatus;
    const PlayStatus playStatus = status.sPlayStatus();
    s.playbackStatus = playStatus == PlayStatus::Stopped  ? QStringLiteral("Stopped")
                       : playStatus == PlayStatus::Paused ? QStringLiteral("Paused")
                                                          : QStringLiteral("Playing"); // or waiting
    const int index = list.CurrentIndex();
    // Guards against index -1 (no current entry) and against an index beyond the list.
    const bool hasEntry = index >= 0 && index < list.ListCount();
    s.trackNumber = hasEntry ? index : -1;
    if (hasEntry) {
        const QString entry = list.List(index);
        // Local paths are turned into file: URLs, as MPRIS expects a URL.
        s.url = isAddress(entry) ? entry : QUrl::fromLocalFile(entry).toString();
        const QString title = core::CleanText(tag.Title);
        // The title falls back to the address itself for streams, or to the file's title taken
        // from its path.
        s.title = !title.isEmpty()   ? title
                  : isAddress(entry) ? entry
                                     : core::FileTitleFromPath(entry, false);
        s.artist = core::CleanText(tag.Artist);
        s.album = core::CleanText(tag.Album);
    }
    s.lengthMicroseconds = qint64(status.sLength()) * kMicroseconds;
    s.positionMicroseconds = qint64(status.sTime()) * kMicroseconds;
    // The status volume is 0..100 and MPRIS expects 0.0..1.0, so 75 becomes 0.75.
    s.volume = status.sVolume() / 100.0;
    s.shuffle = status.sShuffle();
    s.loopStatus = status.sLoop() ? QStringLiteral("Playlist") : QStringLiteral("None");
    const bool any = list.ListCount() > 0;
    // Next, previous and play are offered whenever the list has any entry, whatever is playing.
    s.canGoNext = s.canGoPrevious = s.canPlay = any;
    s.canPause = playStatus != PlayStatus::Stopped;
    // Seeking needs a known length, so a stream of unknown length cannot be seeked.
    s.canSeek = playStatus != PlayStatus::Stopped && status.sLength() > 0;
    return s;
}

// The state callback holds a raw pointer to the controls. The service it is given is their member
// and goes with them. When the bus refuses, the controls are dropped and null is returned before
// any signal is connected.
std::unique_ptr<MediaControls> MediaControls::start(Program& program, QDBusConnection bus) {
    auto controls = std::make_unique<MediaControls>(program);
    MediaControls* self = controls.get();
    controls->m_service = platform::MprisService::start(bus, [self] { return self->state(); });
    if (!controls->m_service)
        return nullptr;
    controls->m_service->setUriCheck(openUriRefusal);
    controls->m_service->setSupportedMimeTypes(core::MediaMimeTypes());
    controls->connectRequests();
    controls->observePlayback();
    return controls;
}

// A zero-interval single-shot timer runs once the event loop is free again. Restarting it while it
// is pending does not add a second refresh.
MediaControls::MediaControls(Program& program) : m_program(program) {
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, [this] { m_service->refresh(); });
}

MediaControls::~MediaControls() = default;

// The service calls this whenever it needs the state. With no current entry the path is empty, and
// readShownTags gives an empty tag.
platform::MprisState MediaControls::state() {
    const playlist::cList& list = m_program.playlist();
    const int index = list.CurrentIndex();
    const QString path = index >= 0 && index < list.ListCount() ? list.List(index) : QString();
    // The tag is read once per entry, not at every refresh.
    if (path != m_taggedPath) {
        m_taggedPath = path;
        m_tag = readShownTags(path);
    }
    return describePlayback(m_program.status(), list, m_tag);
}

// Every connection has the controls as receiver, so the requests stop with them. The transport
// helper builds one callable for each Transport command.
void MediaControls::connectRequests() {
    using platform::MprisService;
    Program& program = m_program;
    playback::Playback& playback = program.playback();
    playback::Controller& controller = program.controller();
    MprisService* service = m_service.get();
    // Every request is carried out from the event loop once the bus call has been answered: a
    // call never waits for what the request opens (a message box, a folder walk).
    const auto queued = [this, service](auto signal, auto action) {
        connect(service, signal, this, action, Qt::QueuedConnection);
    };
    using playback::Transport;
    auto transport = [&playback](Transport command) {
        return [&playback, command] { playback::runTransport(playback, command); };
    };
    queued(&MprisService::playPauseRequested, transport(Transport::PlayPause));
    queued(&MprisService::playRequested, transport(Transport::PlayOrResume));
    queued(&MprisService::pauseRequested, transport(Transport::PauseIfPlaying));
    queued(&MprisService::stopRequested, transport(Transport::StopKeepingVideo));
    queued(&MprisService::nextRequested, transport(Transport::Next));
    queued(&MprisService::previousRequested, transport(Transport::Previous));
    queued(&MprisService::quitRequested, [&program] { RunAppCommand(program, AppCommand::Close); });
    queued(&MprisService::raiseRequested, [&program] { program.mainWindow().raiseAndActivate(); });
    // Time and length are read when the request runs, not when it was sent.
    queued(&MprisService::seekRequested, [&program](qint64 offset) {
        playback::StatusModel& now = program.status();
        const SeekStep step = seekStepFor(now.sTime(), now.sLength(), offset);
        if (step.next)
            playback::runTransport(program.playback(), Transport::Next);
        else
            program.controller().SeekTo(step.second);
    });
    queued(&MprisService::setPositionRequested, [&controller](qint64 position) {
        // Rounds to the nearest second: 12,600,000 microseconds becomes second 13.
        controller.SeekTo(int(std::lround(double(position) / kMicroseconds)));
    });
    queued(&MprisService::openUriRequested, [this](const QString& uri) { openUri(uri); });
    queued(&MprisService::volumeRequested, [&program, &playback](double volume) {
        // 0.5 becomes 50. The value is stored first, and then the binding sends the stored volume
        // to the engine.
        program.status().setSVolume(int(std::lround(volume * 100)));
        playback.binding().ApplyVolume();
    });
    queued(&MprisService::shuffleRequested,
           [&program](bool on) { program.status().setSShuffle(on); });
    queued(&MprisService::loopStatusRequested, [&program](const QString& loop) {
        // "Track" and "Playlist" both turn the single loop flag on; only "None" turns it off.
        program.status().setSLoop(loop != QStringLiteral("None"));
    });
}

// The loop doubles as a re-entrancy guard. A request that comes in during an open only records
// itself and returns, and the outer loop picks it up on its next pass.
void MediaControls::openUri(const QString& uri) {
    // Each address replaces the list, so of many that come while one is being opened (its
    // walk or its error box lets events run) only the newest is worth opening next.
    m_pendingUri = uri;
    if (m_opening)
        return;
    m_opening = true;
    // Shutting down stops the loop, even with an address still pending.
    while (!m_pendingUri.isEmpty() && !m_program.values().ShuttingDown) {
        // Pending is cleared before opening, so a newer address that arrives during this open is
        // seen on the next pass.
        const QString next = std::exchange(m_pendingUri, QString());
        const QUrl url(next);
        // Local files go through the same path as dropped files; other addresses are played as
        // streams.
        if (url.isLocalFile())
            playback::DropFiles(m_program.playback(), {url.toLocalFile()});
        else
            playback::PlayAddress(m_program.playback(), next);
    }
    m_opening = false;
}

// The value changes only start the deferred refresh. Seeks are announced at once through the
// Seeked signal, because clients use it to resync their own position.
void MediaControls::observePlayback() {
    playback::StatusModel& status = m_program.status();
    auto refreshSoon = [this] { m_refresh.start(); };
    using S = playback::StatusModel;
    connect(&status, &S::playStatusChanged, this, refreshSoon);
    connect(&status, &S::lengthChanged, this, refreshSoon);
    connect(&status, &S::titleChanged, this, refreshSoon);
    connect(&status, &S::volumeChanged, this, refreshSoon);
    connect(&status, &S::shuffleChanged, this, refreshSoon);
    connect(&status, &S::loopChanged, this, refreshSoon);
    const playlist::cList* list = &m_program.playlist();
    connect(list, &playlist::cList::currentIndexChanged, this, refreshSoon);
    connect(list, &playlist::cList::rowsChanged, this, refreshSoon);
    connect(list, &playlist::cList::StatusChange, this, refreshSoon);
    connect(&status, &S::seekedTo, this,
            [this](int seconds) { m_service->seeked(qint64(seconds) * kMicroseconds); });
}

} // namespace bw::shell
