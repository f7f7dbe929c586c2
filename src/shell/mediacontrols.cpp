#include "shell/mediacontrols.h"

#include "core/mediakind.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "mediainfo/id3v2.h"
#include "playback/addingmedia.h"
#include "playback/controller.h"
#include "playback/enginebinding.h"
#include "playback/playback.h"
#include "playback/statusmodel.h"
#include "playlist/clist.h"
#include "shell/keycommands.h"
#include "shell/program.h"
#include "shell/startup.h"
#include "windows/main/frmmain.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace bw::shell {

namespace {
constexpr qint64 kMicroseconds = 1000000;

bool isAddress(const QString& entry) {
    return entry.contains(QStringLiteral("://"));
}
} // namespace

QString openUriRefusal(const QString& uri) {
    const QUrl url(uri);
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // A folder would replace the list with everything under it: one medium is asked for.
    if (QFileInfo(path).isDir())
        return QStringLiteral("Not a file but a folder: ") + path;
    if (core::ClassifyMedia(path).kind == core::MediaKind::Unsupported)
        return QStringLiteral("Not a kind of file the player plays: ") + path;
    return {};
}

mediainfo::Id3v1Tag readShownTags(const QString& path) {
    if (path.isEmpty() || isAddress(path))
        return {};
    const mediainfo::Id3v2Texts shown = mediainfo::ReadShownTexts(path);
    mediainfo::Id3v1Tag tag;
    tag.Title = shown.Title;
    tag.Artist = shown.Artist;
    tag.Album = shown.Album;
    return tag;
}

platform::MprisState describePlayback(const playback::StatusModel& status,
                                      const playlist::cList& list, const mediainfo::Id3v1Tag& tag) {
    platform::MprisState s;
    const int playStatus = status.sPlayStatus();
    s.playbackStatus = playStatus == 0   ? QStringLiteral("Stopped")
                       : playStatus == 2 ? QStringLiteral("Paused")
                                         : QStringLiteral("Playing"); // 3: waiting for data
    const int index = list.CurrentIndex();
    const bool hasEntry = index >= 0 && index < list.ListCount();
    s.trackNumber = hasEntry ? index : -1;
    if (hasEntry) {
        const QString entry = list.List(index);
        s.url = isAddress(entry) ? entry : QUrl::fromLocalFile(entry).toString();
        const QString title = core::CleanText(tag.Title);
        s.title = !title.isEmpty()   ? title
                  : isAddress(entry) ? entry
                                     : core::FileTitleFromPath(entry, false);
        s.artist = core::CleanText(tag.Artist);
        s.album = core::CleanText(tag.Album);
    }
    s.lengthMicroseconds = qint64(status.sLength()) * kMicroseconds;
    s.positionMicroseconds = qint64(status.sTime()) * kMicroseconds;
    s.volume = status.sVolume() / 100.0;
    s.shuffle = status.sShuffle();
    s.loopStatus = status.sLoop() ? QStringLiteral("Playlist") : QStringLiteral("None");
    const bool any = list.ListCount() > 0;
    s.canGoNext = s.canGoPrevious = s.canPlay = any;
    s.canPause = playStatus != 0;
    s.canSeek = playStatus != 0 && status.sLength() > 0;
    return s;
}

std::unique_ptr<MediaControls> MediaControls::start(Program& program, QDBusConnection bus) {
    auto controls = std::make_unique<MediaControls>(program);
    MediaControls* self = controls.get();
    controls->m_service = platform::MprisService::start(bus, [self] { return self->state(); });
    if (!controls->m_service)
        return nullptr;
    controls->m_service->setUriCheck(openUriRefusal);
    controls->connectRequests();
    controls->observePlayback();
    return controls;
}

MediaControls::MediaControls(Program& program) : m_program(program) {
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, [this] { m_service->refresh(); });
}

MediaControls::~MediaControls() = default;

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

void MediaControls::connectRequests() {
    using platform::MprisService;
    Program& program = m_program;
    playback::Playback& playback = program.playback();
    playback::Controller& controller = program.controller();
    playback::StatusModel& status = program.status();
    MprisService* service = m_service.get();
    auto app = [&program](AppCommand command) {
        return [&program, command] { RunAppCommand(program, command); };
    };
    connect(service, &MprisService::playPauseRequested, this, app(AppCommand::PlayPause));
    connect(service, &MprisService::stopRequested, this, app(AppCommand::Stop));
    connect(service, &MprisService::nextRequested, this, app(AppCommand::NextTrack));
    connect(service, &MprisService::previousRequested, this, app(AppCommand::PreviousTrack));
    connect(service, &MprisService::quitRequested, this, app(AppCommand::Close));
    connect(service, &MprisService::raiseRequested, this,
            [&program] { program.mainWindow().raiseAndActivate(); });
    connect(service, &MprisService::playRequested, this, [&status, &controller] {
        if (status.sPlayStatus() == 0)
            controller.PlayCurrent();
        else if (status.sPlayStatus() == 2)
            controller.TogglePause();
    });
    connect(service, &MprisService::pauseRequested, this, [&status, &controller] {
        if (status.sPlayStatus() == 1)
            controller.TogglePause();
    });
    connect(service, &MprisService::seekRequested, this, [&status, &controller](qint64 offset) {
        controller.SeekTo(status.sTime() + int(std::lround(double(offset) / kMicroseconds)));
    });
    connect(service, &MprisService::setPositionRequested, this, [&controller](qint64 position) {
        controller.SeekTo(int(std::lround(double(position) / kMicroseconds)));
    });
    connect(service, &MprisService::openUriRequested, this, [&playback](const QString& uri) {
        const QUrl url(uri);
        if (url.isLocalFile())
            playback::DropFiles(playback, {url.toLocalFile()});
        else
            playback::PlayAddress(playback, uri);
    });
    connect(service, &MprisService::volumeRequested, this, [&program, &playback](double volume) {
        program.mainWindow().setSVolume(int(std::lround(volume * 100)));
        playback.binding().ApplyVolume();
    });
    connect(service, &MprisService::shuffleRequested, this,
            [&program](bool on) { program.mainWindow().setSShuffle(on); });
    connect(service, &MprisService::loopStatusRequested, this, [&program](const QString& loop) {
        program.mainWindow().setSLoop(loop != QStringLiteral("None"));
    });
}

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
