#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace bw::video {

// What plays one source for a hosted control: libmpv (MpvPlayer), or for sound without a
// picture the program's own audio player, which the playback layer lends the control. Commands
// and readings as libmpv gives them; events after the fact, on the UI thread.
class PlayerCore : public QObject {
    Q_OBJECT
public:
    enum class EndReason { Eof, Stopped, Quit, Error, Redirect };
    Q_ENUM(EndReason)

    using QObject::QObject;

    virtual void load(const QString& source) = 0; // replaces what plays; keeps the pause state
    virtual void stop() = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void seek(double seconds) = 0; // absolute and exact

    virtual bool isPaused() const = 0;
    virtual bool isActive() const = 0; // a source is loading, playing or paused
    virtual double duration() const = 0;
    virtual double position() const = 0;
    virtual QSize videoSize() const = 0; // 0x0 without a picture
    virtual QString title() const = 0;   // the clip's own title, empty when it has none
    virtual QString artist() const = 0;
    // One more text of the clip's tags by its key ("copyright", "comment"); empty without one.
    virtual QString tagText(const char* key) const = 0;
    // A readable text for an error the core reported while playing the source.
    virtual QString errorText(int error, const QString& source) const = 0;

    // What went wrong, in the words every core uses for it.
    enum class Failure { Missing, Unreadable, UnknownFormat, NothingToPlay, AudioDevice, Picture };
    static QString failureText(Failure failure, const QString& source);
    // The same with a reason of the core's own.
    static QString failureText(const QString& source, const QString& reason);

Q_SIGNALS:
    void fileStarted();
    void fileLoaded();
    void playbackRestarted(); // playing (or paused) at the new place after a load or seek
    void fileEnded(bw::video::PlayerCore::EndReason reason, int error);
    void finished(); // nothing left to play after a source was active
    void pausedChanged(bool paused);
};

} // namespace bw::video
