#include "video/mpvplayer.h"

#include "video/mpvlibrary.h"
#include "video/mpvoptions.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace bw::video {

namespace {

// Reply ids of the observed properties.
enum Observed : quint64 {
    ObsPause = 1,
    ObsDuration,
    ObsTimePos,
    ObsWidth,
    ObsHeight,
    ObsMediaTitle,
    ObsArtist,
    ObsPlaylistPos,
    ObsIdle,
    ObsPausedForCache,
    ObsCacheState,
};

struct ObservedProperty {
    Observed id;
    const char* name;
    mpv_format format;
};

constexpr ObservedProperty kObserved[] = {
    {ObsPause, "pause", MPV_FORMAT_FLAG},
    {ObsDuration, "duration", MPV_FORMAT_DOUBLE},
    {ObsTimePos, "time-pos", MPV_FORMAT_DOUBLE},
    {ObsWidth, "dwidth", MPV_FORMAT_INT64},
    {ObsHeight, "dheight", MPV_FORMAT_INT64},
    {ObsMediaTitle, "media-title", MPV_FORMAT_STRING},
    {ObsArtist, "metadata/by-key/artist", MPV_FORMAT_STRING},
    {ObsPlaylistPos, "playlist-pos", MPV_FORMAT_INT64},
    // Its value is not used: a change only makes sure we look again once the core is idle.
    {ObsIdle, "idle-active", MPV_FORMAT_NONE},
    {ObsPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG},
    {ObsCacheState, "cache-buffering-state", MPV_FORMAT_INT64},
};

// The process-wide output volume and the players that follow it (UI thread only).
std::pair<quint16, quint16> g_volume{65535, 65535};
std::vector<MpvPlayer*>& livePlayers() {
    static std::vector<MpvPlayer*> players;
    return players;
}

// Every call below is made with a handle, and a handle exists only once the library is open.
const MpvLibrary& lib() {
    return *mpvLibrary();
}

template <typename T>
std::optional<T> getProperty(mpv_handle* mpv, const char* name, mpv_format format) {
    T value{};
    if (!mpv || lib().get_property(mpv, name, format, &value) < 0)
        return std::nullopt;
    return value;
}

QString getString(mpv_handle* mpv, const char* name) {
    if (!mpv)
        return {};
    char* text = lib().get_property_string(mpv, name);
    if (!text)
        return {};
    QString result = QString::fromUtf8(text);
    lib().free(text);
    return result;
}

MpvPlayer::EndReason toEndReason(mpv_end_file_reason reason) {
    switch (reason) {
    case MPV_END_FILE_REASON_EOF:
        return MpvPlayer::EndReason::Eof;
    case MPV_END_FILE_REASON_STOP:
        return MpvPlayer::EndReason::Stopped;
    case MPV_END_FILE_REASON_QUIT:
        return MpvPlayer::EndReason::Quit;
    case MPV_END_FILE_REASON_REDIRECT:
        return MpvPlayer::EndReason::Redirect;
    case MPV_END_FILE_REASON_ERROR:
        break;
    }
    return MpvPlayer::EndReason::Error;
}

bool isUrl(const QString& source) {
    return source.contains(u"://");
}

} // namespace

MpvPlayer::MpvPlayer(QWidget* surface, QObject* parent) : PlayerCore(parent) {
    livePlayers().push_back(this);
    mpv_handle* mpv = m_mpv.get();
    if (!mpv)
        return;

    // Only an X11 window id can be handed to mpv; other platforms decode without showing.
    const bool haveWindow = surface && QGuiApplication::platformName() == u"xcb";
    const MpvOutputChoice choice = outputChoiceFromEnvironment(haveWindow);
    for (const MpvOption& option : mpvOptions(choice))
        lib().set_option_string(mpv, option.name.constData(), option.value.constData());
    if (bw::video::drawsIntoWindow(choice)) {
        surface->setAttribute(Qt::WA_DontCreateNativeAncestors);
        surface->setAttribute(Qt::WA_NativeWindow);
        auto wid = static_cast<int64_t>(surface->winId());
        m_drawing = lib().set_option(mpv, "wid", MPV_FORMAT_INT64, &wid) >= 0;
    }
    if (lib().initialize(mpv) < 0)
        return;

    for (const ObservedProperty& p : kObserved)
        lib().observe_property(mpv, p.id, p.name, p.format);
    lib().set_wakeup_callback(mpv, &MpvPlayer::wakeup, this);
    m_ready = true;
    applyVolume(g_volume.first, g_volume.second);
}

MpvPlayer::~MpvPlayer() {
    // After this returns mpv no longer calls wakeup(); calls already queued to this object
    // are dropped with it.
    if (m_mpv)
        lib().set_wakeup_callback(m_mpv.get(), nullptr, nullptr);
    auto& players = livePlayers();
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

void MpvPlayer::wakeup(void* context) {
    // Runs on one of mpv's threads: only queue a drain on the UI thread, once at a time.
    auto* self = static_cast<MpvPlayer*>(context);
    if (!self->m_drainQueued.exchange(true))
        QMetaObject::invokeMethod(self, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents() {
    m_drainQueued = false;
    if (!m_ready)
        return;
    // A handler may delete this player (a window closing on an event): stop reading then.
    QPointer<MpvPlayer> alive(this);
    while (alive) {
        const mpv_event* event = lib().wait_event(m_mpv.get(), 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    if (!alive)
        return;
    // With the queue empty everything the core did is known. The source is finished when the
    // last file event was its end and the core has gone idle (and not on to another entry).
    if (m_active && m_endSeen &&
        getProperty<int>(m_mpv.get(), "idle-active", MPV_FORMAT_FLAG).value_or(0)) {
        m_active = false;
        Q_EMIT finished();
    }
}

void MpvPlayer::handleEvent(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        m_active = true;
        m_endSeen = false;
        m_buffering = false;
        Q_EMIT fileStarted();
        break;
    case MPV_EVENT_FILE_LOADED:
        Q_EMIT fileLoaded();
        break;
    case MPV_EVENT_SEEK:
        Q_EMIT seekStarted();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        Q_EMIT playbackRestarted();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        m_endSeen = true;
        Q_EMIT fileEnded(toEndReason(end->reason),
                         end->reason == MPV_END_FILE_REASON_ERROR ? end->error : 0);
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        handlePropertyChange(event.reply_userdata,
                             *static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void MpvPlayer::handlePropertyChange(quint64 id, const mpv_event_property& property) {
    const bool has = property.format != MPV_FORMAT_NONE && property.data;
    auto asDouble = [&] { return has ? *static_cast<const double*>(property.data) : 0.0; };
    auto asInt = [&] { return has ? *static_cast<const int64_t*>(property.data) : 0; };
    auto asFlag = [&] { return has && *static_cast<const int*>(property.data) != 0; };
    auto asString = [&] {
        return has ? QString::fromUtf8(*static_cast<char* const*>(property.data)) : QString();
    };

    switch (id) {
    case ObsPause:
        Q_EMIT pausedChanged(asFlag());
        break;
    case ObsDuration:
        Q_EMIT durationChanged(asDouble());
        break;
    case ObsTimePos:
        Q_EMIT positionChanged(asDouble());
        break;
    case ObsWidth:
    case ObsHeight: {
        QSize size = m_videoSize;
        (id == ObsWidth ? size.rwidth() : size.rheight()) = int(asInt());
        if (size != m_videoSize) {
            m_videoSize = size;
            // Report only a whole size (or none), never one dimension of a new clip.
            if ((size.width() > 0) == (size.height() > 0))
                Q_EMIT videoSizeChanged(size);
        }
        break;
    }
    case ObsMediaTitle:
        Q_EMIT titleChanged(title());
        break;
    case ObsArtist:
        Q_EMIT artistChanged(asString());
        break;
    case ObsPlaylistPos:
        Q_EMIT playlistPositionChanged(has ? int(asInt()) : -1);
        break;
    case ObsPausedForCache:
    case ObsCacheState: {
        const bool buffering =
            getProperty<int>(m_mpv.get(), "paused-for-cache", MPV_FORMAT_FLAG).value_or(0) != 0;
        const auto percent =
            getProperty<int64_t>(m_mpv.get(), "cache-buffering-state", MPV_FORMAT_INT64);
        if (buffering || m_buffering) {
            m_buffering = buffering;
            Q_EMIT bufferingChanged(buffering, int(percent.value_or(buffering ? 0 : 100)));
        }
        break;
    }
    default:
        break;
    }
}

bool MpvPlayer::command(std::initializer_list<const char*> args) {
    if (!m_ready)
        return false;
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    return lib().command(m_mpv.get(), argv.data()) >= 0;
}

void MpvPlayer::load(const QString& source) {
    m_source = source;
    // A named pipe or a device called like a clip would block the core's opening of it for
    // good, and with it every stop and the program's end: such a source fails as an unreadable
    // file does, reported the same way, after whatever played before has been stopped.
    const QFileInfo local(source);
    if (!isUrl(source) && local.exists() && !local.isFile()) {
        command({"stop"});
        m_active = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_active = false;
                Q_EMIT fileEnded(EndReason::Error, MPV_ERROR_LOADING_FAILED);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
        return;
    }
    const QByteArray utf8 = source.toUtf8();
    // Loading from here on: a play asked for before the core reports the start must not load
    // the source a second time (two loads, two errors for a file that is not there).
    if (command({"loadfile", utf8.constData(), "replace"})) {
        m_active = true;
        m_endSeen = false;
    }
}

void MpvPlayer::stop() {
    command({"stop"});
}

void MpvPlayer::setPaused(bool paused) {
    if (!m_ready)
        return;
    int flag = paused ? 1 : 0;
    lib().set_property(m_mpv.get(), "pause", MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::seek(double seconds) {
    const QByteArray target = QByteArray::number(std::max(0.0, seconds), 'f', 3);
    command({"seek", target.constData(), "absolute+exact"});
}

void MpvPlayer::playlistNext() {
    command({"playlist-next", "weak"});
}

void MpvPlayer::playlistPrevious() {
    command({"playlist-prev", "weak"});
}

bool MpvPlayer::isPaused() const {
    return getProperty<int>(m_mpv.get(), "pause", MPV_FORMAT_FLAG).value_or(0) != 0;
}

double MpvPlayer::duration() const {
    return getProperty<double>(m_mpv.get(), "duration", MPV_FORMAT_DOUBLE).value_or(0.0);
}

double MpvPlayer::position() const {
    return getProperty<double>(m_mpv.get(), "time-pos", MPV_FORMAT_DOUBLE).value_or(0.0);
}

QSize MpvPlayer::videoSize() const {
    const auto w = getProperty<int64_t>(m_mpv.get(), "dwidth", MPV_FORMAT_INT64);
    const auto h = getProperty<int64_t>(m_mpv.get(), "dheight", MPV_FORMAT_INT64);
    if (!w || !h || *w <= 0 || *h <= 0)
        return {0, 0};
    return QSize(int(*w), int(*h));
}

QString MpvPlayer::title() const {
    // mpv falls back to the file name when the clip has no title; that is not a title here.
    const QString media = getString(m_mpv.get(), "media-title");
    return media == getString(m_mpv.get(), "filename") ? QString() : media.trimmed();
}

QString MpvPlayer::tagText(const char* key) const {
    return mpvProperty(QByteArray("metadata/by-key/").append(key).constData()).trimmed();
}

QString MpvPlayer::artist() const {
    return getString(m_mpv.get(), "metadata/by-key/artist").trimmed();
}

int MpvPlayer::playlistPosition() const {
    return int(getProperty<int64_t>(m_mpv.get(), "playlist-pos", MPV_FORMAT_INT64).value_or(-1));
}

int MpvPlayer::playlistCount() const {
    return int(getProperty<int64_t>(m_mpv.get(), "playlist-count", MPV_FORMAT_INT64).value_or(0));
}

int MpvPlayer::audioChannels() const {
    return int(getProperty<int64_t>(m_mpv.get(), "audio-params/channel-count", MPV_FORMAT_INT64)
                   .value_or(0));
}

QString MpvPlayer::statisticsText() const {
    mpv_handle* mpv = m_mpv.get();
    QStringList lines;
    auto add = [&](const QString& label, const QString& value) {
        if (!value.isEmpty())
            lines << label + QStringLiteral("：") + value;
    };
    add(QStringLiteral("文件"), m_source);
    add(QStringLiteral("格式"), getString(mpv, "file-format"));
    if (const double d = duration(); d > 0)
        add(QStringLiteral("长度"), QString::number(d, 'f', 1) + QStringLiteral(" 秒"));
    add(QStringLiteral("视频编码"), getString(mpv, "video-codec"));
    if (const QSize size = videoSize(); !size.isEmpty())
        add(QStringLiteral("画面"), QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()));
    add(QStringLiteral("帧率"), getString(mpv, "container-fps"));
    add(QStringLiteral("丢帧"), getString(mpv, "frame-drop-count"));
    add(QStringLiteral("音频编码"), getString(mpv, "audio-codec-name"));
    add(QStringLiteral("采样率"), getString(mpv, "audio-params/samplerate"));
    add(QStringLiteral("声道"), getString(mpv, "audio-params/channel-count"));
    if (const auto rate = getProperty<int64_t>(mpv, "audio-bitrate", MPV_FORMAT_INT64))
        add(QStringLiteral("音频码率"), QString::number(*rate / 1000) + QStringLiteral(" kbps"));
    if (const auto rate = getProperty<int64_t>(mpv, "video-bitrate", MPV_FORMAT_INT64))
        add(QStringLiteral("视频码率"), QString::number(*rate / 1000) + QStringLiteral(" kbps"));
    return lines.join(u'\n');
}

QString MpvPlayer::mpvProperty(const char* name) const {
    return getString(m_mpv.get(), name);
}

bool MpvPlayer::setMpvProperty(const char* name, const QString& value) {
    return m_ready && lib().set_property_string(m_mpv.get(), name, value.toUtf8().constData()) >= 0;
}

double MpvPlayer::mpvVolumeFor(quint16 left, quint16 right) {
    return 100.0 * std::cbrt(std::max(left, right) / 65535.0);
}

QString MpvPlayer::audioFilterFor(quint16 left, quint16 right) {
    if (left == right)
        return {};
    // Relative to the louder channel, which mpv's volume already carries.
    const double louder = std::max(left, right);
    auto gain = [&](quint16 level) { return QString::number(level / louder, 'g', 6); };
    return QStringLiteral("lavfi=[aformat=channel_layouts=stereo,pan=stereo|c0=%1*c0|c1=%2*c1]")
        .arg(gain(left), gain(right));
}

void MpvPlayer::setOutputVolume(quint16 left, quint16 right) {
    g_volume = {left, right};
    for (MpvPlayer* player : livePlayers())
        player->applyVolume(left, right);
}

std::pair<quint16, quint16> MpvPlayer::outputVolume() {
    return g_volume;
}

void MpvPlayer::applyVolume(quint16 left, quint16 right) {
    if (!m_ready)
        return;
    double volume = mpvVolumeFor(left, right);
    lib().set_property(m_mpv.get(), "volume", MPV_FORMAT_DOUBLE, &volume);
    // Rebuilding the filter chain costs a short gap, so only when the balance really changed.
    const QString filter = audioFilterFor(left, right);
    if (filter != m_appliedFilter) {
        m_appliedFilter = filter;
        lib().set_property_string(m_mpv.get(), "af", filter.toUtf8().constData());
    }
}

QString MpvPlayer::errorDescription(int mpvError, const QString& source) {
    switch (mpvError) {
    case MPV_ERROR_LOADING_FAILED:
        return failureText(!isUrl(source) && !QFileInfo::exists(source) ? Failure::Missing
                                                                        : Failure::Unreadable,
                           source);
    case MPV_ERROR_UNKNOWN_FORMAT:
        return failureText(Failure::UnknownFormat, source);
    case MPV_ERROR_NOTHING_TO_PLAY:
        return failureText(Failure::NothingToPlay, source);
    case MPV_ERROR_AO_INIT_FAILED:
        return failureText(Failure::AudioDevice, source);
    case MPV_ERROR_VO_INIT_FAILED:
        return failureText(Failure::Picture, source);
    default:
        break;
    }
    // The rare rest in the library's own words.
    const QString reason =
        mpvLibrary() ? QString::fromUtf8(lib().error_string(mpvError)) : QString::number(mpvError);
    return failureText(source, reason);
}

} // namespace bw::video
