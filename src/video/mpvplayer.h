#pragma once

#include "video/mpvhandle.h"
#include "video/playercore.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <utility>

class QWidget;
struct mpv_event;
struct mpv_event_property;

namespace bw::video {

// One libmpv core playing one source at a time (a playlist source expands into entries).
// Everything here runs on the UI thread: mpv's threads only wake us, and the events are read
// by a queued call on this object.
class MpvPlayer : public PlayerCore {
    Q_OBJECT
public:
    // With a surface, the picture is drawn into it (it becomes a native window); without one,
    // or when BRINDLEWAVES_VIDEO=null, the picture is decoded but not shown.
    explicit MpvPlayer(QWidget* surface = nullptr, QObject* parent = nullptr);
    ~MpvPlayer() override;

    bool isValid() const { return m_ready; }
    bool drawsIntoWindow() const { return m_drawing; }

    // Commands; each is ignored when the core could not start.
    void load(const QString& source) override;
    void stop() override; // unloads the source and empties the playlist
    void setPaused(bool paused) override;
    void seek(double seconds) override;
    void playlistNext();
    void playlistPrevious();

    // Read from the core at the time of the call; 0 or empty when nothing is loaded.
    bool isPaused() const override;
    bool isActive() const override { return m_active; }
    double duration() const override;
    double position() const override;
    QSize videoSize() const override; // display size of the picture
    QString title() const override;
    QString artist() const override;
    QString tagText(const char* key) const override;
    QString errorText(int error, const QString& source) const override {
        return errorDescription(error, source);
    }
    QString source() const { return m_source; }
    int playlistPosition() const; // -1 without an entry
    int playlistCount() const;
    int audioChannels() const;
    QString statisticsText() const;

    // Any other property or option of the core, as text (empty when unavailable).
    QString mpvProperty(const char* name) const;
    bool setMpvProperty(const char* name, const QString& value);

    // The process-wide output volume, each channel 0..65535 as a linear amplitude factor
    // (65535 = unchanged). Every live player follows it at once.
    static void setOutputVolume(quint16 left, quint16 right);
    static std::pair<quint16, quint16> outputVolume();
    // The mpv settings for a volume: the louder channel as mpv's volume (cube root, since mpv
    // applies volume^3), and when the channels differ a filter that scales the quieter one.
    static double mpvVolumeFor(quint16 left, quint16 right);
    static QString audioFilterFor(quint16 left, quint16 right);

    // A readable text for a libmpv error while playing the source.
    static QString errorDescription(int mpvError, const QString& source);

Q_SIGNALS:
    void seekStarted();
    void durationChanged(double seconds);
    void positionChanged(double seconds);
    void videoSizeChanged(QSize size);
    void titleChanged(const QString& title);
    void artistChanged(const QString& artist);
    void playlistPositionChanged(int index);
    void bufferingChanged(bool buffering, int percent);

private:
    Q_INVOKABLE void drainEvents();
    static void wakeup(void* context);
    void handleEvent(const mpv_event& event);
    void handlePropertyChange(quint64 id, const mpv_event_property& property);
    void applyVolume(quint16 left, quint16 right);
    // False when the core refused the command.
    bool command(std::initializer_list<const char*> args);

    MpvHandle m_mpv;
    bool m_ready = false;
    bool m_drawing = false;
    bool m_active = false;
    bool m_endSeen = false; // the last file event was an end
    bool m_buffering = false;
    QString m_source;
    QString m_appliedFilter;
    QSize m_videoSize;
    std::atomic_bool m_drainQueued{false};
};

} // namespace bw::video
