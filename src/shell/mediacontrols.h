#pragma once

#include "mediainfo/id3v1.h"
#include "platform/mprisservice.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <memory>

namespace bw::playback {
class StatusModel;
}
namespace bw::playlist {
class cList;
}

namespace bw::shell {

class Program;

// What the desktop's media controls are shown of the playing entry; tag is its ID3v1 tag.
platform::MprisState describePlayback(const playback::StatusModel& status,
                                      const playlist::cList& list, const mediainfo::Id3v1Tag& tag);

// The texts shown of an entry, as mediainfo::ReadShownTexts chooses them among its tags;
// nothing for an Internet address.
mediainfo::Id3v1Tag readShownTags(const QString& path);

// Why an address handed in from the desktop's media controls is not opened: a local file that
// is not there, a local folder, or a local file of a kind the player does not take. Empty when
// it is opened.
QString openUriRefusal(const QString& uri);

// Where a relative seek of the media controls goes: a second of the entry (clamped to it), or
// on to the next entry when it passes the end, as the media controls' rules say.
struct SeekStep {
    bool next = false;
    int second = 0;
    bool operator==(const SeekStep&) const = default;
};
SeekStep seekStepFor(int timeSeconds, int lengthSeconds, qint64 offsetMicroseconds);

// The player on the desktop's media controls (media keys, applets, playerctl): the MPRIS
// service fed from the playback status, its requests carried out as the multimedia keys' are.
class MediaControls : public QObject {
public:
    // Null when the bus is not connected or the name is taken.
    static std::unique_ptr<MediaControls> start(Program& program, QDBusConnection bus);
    explicit MediaControls(Program& program);
    ~MediaControls() override;

    platform::MprisService& service() { return *m_service; }

private:
    platform::MprisState state();
    void connectRequests();
    void observePlayback();
    void openUri(const QString& uri);

    Program& m_program;
    std::unique_ptr<platform::MprisService> m_service;
    // Changes come in bursts (a new entry sets a dozen values): one refresh after the burst.
    QTimer m_refresh;
    QString m_taggedPath;
    mediainfo::Id3v1Tag m_tag;
    // The newest address asked for while one is being opened.
    QString m_pendingUri;
    bool m_opening = false;
};

} // namespace bw::shell
