/*
 * Checks the link between the player and the desktop's MPRIS media controls on D-Bus. Three pure
 * functions are tested with tables. shell::describePlayback turns the status model, playlist and a
 * tag into the platform::MprisState shown to the desktop. shell::readShownTags picks the texts
 * from a file's ID3v2 or ID3v1 tag, and shell::seekStepFor works out relative seeks. Two tests
 * start shell::MediaControls on a private bus with separate service and client connections, send
 * real method calls, and poll the player's models with waitUntil for the effect.
 */
#include "common/id3v2fixtures.h"
#include "common/privatebus.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "core/mediaformats.h"
#include "core/texthelpers.h"
#include "mediainfo/id3v1.h"
#include "playback/controller.h"
#include "playback/statusmodel.h"
#include "playlist/clist.h"
#include "shell/mediacontrols.h"
#include "shell/program.h"
#include "windows/main/frmmain.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <limits>

using namespace bw;
using playback::PlayStatus;

TEST(MediaControls, WhatTheDesktopIsShown) {
    // The list holds a local file and a stream, so each kind can be chosen by index.
    playlist::cList list;
    list.AddItem(QStringLiteral("/music/a song.mp3"));
    list.AddItem(QStringLiteral("http://radio.example/stream"));
    playback::StatusModel status;
    // An empty tag, so the shown title has to come from the entry itself.
    const mediainfo::Id3v1Tag none;
    mediainfo::Id3v1Tag tag;
    tag.Title = QStringLiteral("夜曲");
    tag.Artist = QStringLiteral("Artist");
    tag.Album = QStringLiteral("Album");

    // Nothing chosen yet, with something to play.
    platform::MprisState s = shell::describePlayback(status, list, none);
    EXPECT_EQ(s.playbackStatus, QStringLiteral("Stopped"));
    EXPECT_EQ(s.trackNumber, -1);
    EXPECT_TRUE(s.title.isEmpty());
    EXPECT_TRUE(s.canPlay && s.canGoNext && s.canGoPrevious);
    EXPECT_FALSE(s.canPause || s.canSeek);

    // Each case gives the index, status, length, loop switch and tag to set, and the texts and
    // seek flag expected back.
    const struct {
        int index;
        playback::PlayStatus playStatus;
        int length;
        bool loop;
        const mediainfo::Id3v1Tag& tag;
        const char *shownStatus, *title, *artist, *url, *loopStatus;
        bool canSeek;
    } cases[] = {
        {0, PlayStatus::Playing, 200, false, tag, "Playing", "夜曲", "Artist",
         "file:///music/a song.mp3", "None", true},
        {0, PlayStatus::Paused, 200, true, none, "Paused", "a song", "", "file:///music/a song.mp3",
         "Playlist", true},
        // Waiting for a stream's data counts as playing; a stream has no length to seek in.
        {1, PlayStatus::Waiting, 0, false, none, "Playing", "http://radio.example/stream", "",
         "http://radio.example/stream", "None", false},
    };
    // The model keeps its values from one case to the next, so every field is set again. Time 7 s
    // gives 7,000,000 µs. Volume 40 gives 40 / 100 = 0.4. A length of 200 s gives 200,000,000 µs.
    for (const auto& c : cases) {
        list.setCurrentIndex(c.index);
        status.setSPlayStatus(c.playStatus);
        status.setSLength(c.length);
        status.setSTime(7);
        status.setSLoop(c.loop);
        status.setSVolume(40);
        s = shell::describePlayback(status, list, c.tag);
        EXPECT_EQ(s.playbackStatus, QString::fromUtf8(c.shownStatus)) << c.index;
        EXPECT_EQ(s.trackNumber, c.index);
        EXPECT_EQ(s.title, QString::fromUtf8(c.title));
        EXPECT_EQ(s.artist, QString::fromUtf8(c.artist));
        EXPECT_EQ(QUrl(s.url), QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(s.loopStatus, QString::fromUtf8(c.loopStatus));
        EXPECT_EQ(s.lengthMicroseconds, qint64(c.length) * 1'000'000);
        EXPECT_EQ(s.positionMicroseconds, 7'000'000);
        EXPECT_DOUBLE_EQ(s.volume, 0.4);
        EXPECT_TRUE(s.canPause);
        EXPECT_EQ(s.canSeek, c.canSeek);
    }
}

TEST(MediaControls, ShowsTheID3v2TextsBeforeThoseOfTheID3v1Tag) {
    QTemporaryDir media;
    // Filler bytes placed around the tags where audio data would be.
    const QByteArray audio(2048, '\x55');
    const QByteArray modern = test::id3v2Tag(3, {{"TIT2", 3, QStringLiteral("稻香").toUtf8()},
                                                 {"TPE1", 3, QByteArray("Jay")},
                                                 {"TALB", 3, QByteArray("Album")}});
    // An ID3v1 tag is a 128-byte block at the end of the file: "TAG" (3) + title (30) + artist
    // (30) + the 65 zero bytes left for the other fields. 3 + 30 + 30 + 65 = 128.
    const QByteArray v1 = "TAG" + QByteArray("Old").leftJustified(30, '\0') +
                          QByteArray("Band").leftJustified(30, '\0') + QByteArray(65, '\0');
    // The ID3v2 tag goes at the front of the file and the ID3v1 block at the end. When both are
    // present, the ID3v2 texts are expected.
    const struct {
        const char* name;
        QByteArray bytes;
        const char *title, *artist;
    } cases[] = {
        {"only ID3v2", modern + audio, "稻香", "Jay"},
        {"ID3v2 wins", modern + audio + v1, "稻香", "Jay"},
        {"only ID3v1", audio + v1, "Old", "Band"},
        {"neither", audio, "", ""},
    };
    // Each case writes its own file named after the case. The texts are compared after
    // core::CleanText.
    for (const auto& c : cases) {
        const QString path = media.filePath(QString::fromLatin1(c.name) + QStringLiteral(".mp3"));
        test::writeFile(path, c.bytes);
        const mediainfo::Id3v1Tag tag = shell::readShownTags(path);
        EXPECT_EQ(core::CleanText(tag.Title), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(core::CleanText(tag.Artist), QString::fromUtf8(c.artist)) << c.name;
    }
    // An http URL is not opened as a file, and the title comes back empty.
    EXPECT_EQ(shell::readShownTags(QStringLiteral("http://radio.example/a.mp3")).Title, QString());
}

TEST(MediaControls, RequestsFromTheBusReachThePlayer) {
    test::PrivateBus bus;
    // An empty address means the private bus did not start, and nothing after this could run.
    ASSERT_FALSE(bus.address().isEmpty());
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    mainwindow::frmMain& main = program.mainWindow();
    // The service and the client use separate connections, so each call goes through the bus.
    test::BusConnection serviceSide(bus.address(), QStringLiteral("player"));
    test::BusConnection client(bus.address(), QStringLiteral("client"));
    // start is given the program and the connection to register on. The test cannot go on unless
    // it returns something that converts to true.
    const auto controls = shell::MediaControls::start(program, serviceSide.bus());
    ASSERT_TRUE(controls);

    // Sends a method call without waiting for the reply. The effect is checked later through the
    // player's models.
    auto call = [&](const QString& interface, const QString& member, const QVariantList& args) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.brindlewaves"),
            QStringLiteral("/org/mpris/MediaPlayer2"), interface, member);
        message.setArguments(args);
        client.bus().asyncCall(message);
    };
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    // The bus is offered the MIME types of the player's format table.
    QDBusMessage getTypes = QDBusMessage::createMethodCall(
        QStringLiteral("org.mpris.MediaPlayer2.brindlewaves"),
        QStringLiteral("/org/mpris/MediaPlayer2"), properties, QStringLiteral("Get"));
    getTypes.setArguments(
        {QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("SupportedMimeTypes")});
    QDBusPendingCall types = client.bus().asyncCall(getTypes);
    ASSERT_TRUE(test::waitUntil([&] { return types.isFinished(); }, 5000));
    EXPECT_EQ(types.reply().arguments().value(0).value<QDBusVariant>().variant().toStringList(),
              core::MediaMimeTypes());
    // Properties.Set needs the new value wrapped in a QDBusVariant, so it goes over the bus as a
    // variant.
    auto set = [&](const char* name, const QVariant& value) {
        call(properties, QStringLiteral("Set"),
             {player, QString::fromLatin1(name), QVariant::fromValue(QDBusVariant(value))});
    };

    set("Volume", 0.25);
    // The bus volume 0.25 becomes 25 on the model's 0–100 scale.
    EXPECT_TRUE(test::waitUntil([&] { return main.status().sVolume() == 25; }, 5000));
    set("Shuffle", !main.status().sShuffle());
    // The call is asynchronous, so this reads shuffle before the request is handled. The wait then
    // sees it change.
    const bool shuffle = main.status().sShuffle();
    EXPECT_TRUE(test::waitUntil([&] { return main.status().sShuffle() != shuffle; }, 5000));
    set("LoopStatus", QStringLiteral("None"));
    EXPECT_TRUE(test::waitUntil([&] { return !main.status().sLoop(); }, 5000));
    set("LoopStatus", QStringLiteral("Track")); // the player repeats lists only
    // "Track" turns loop on, just as "Playlist" does.
    EXPECT_TRUE(test::waitUntil([&] { return main.status().sLoop(); }, 5000));

    QTemporaryDir media;
    const QString path = media.filePath(QStringLiteral("tone.mp3"));
    ASSERT_TRUE(test::makeToneMp3(path, 10));
    // OpenUri is given a file URL. Afterwards the playlist is expected to hold that one path, and
    // it plays.
    call(player, QStringLiteral("OpenUri"), {QUrl::fromLocalFile(path).toString()});
    EXPECT_TRUE(
        test::waitUntil([&] { return main.status().sPlayStatus() == PlayStatus::Playing; }, 10000));
    EXPECT_EQ(program.playlist().paths(), QStringList{path});
    call(player, QStringLiteral("Pause"), {});
    EXPECT_TRUE(
        test::waitUntil([&] { return main.status().sPlayStatus() == PlayStatus::Paused; }, 5000));
    call(player, QStringLiteral("Play"), {});
    EXPECT_TRUE(
        test::waitUntil([&] { return main.status().sPlayStatus() == PlayStatus::Playing; }, 5000));
    call(player, QStringLiteral("Stop"), {});
    EXPECT_TRUE(
        test::waitUntil([&] { return main.status().sPlayStatus() == PlayStatus::Stopped; }, 5000));
}

// OpenUri of a folder or of a file the player does not take answers the caller with an error
// and leaves the playlist and what plays alone.
TEST(MediaControls, OpenUriRefusesWhatThePlayerDoesNotTake) {
    test::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    test::ScopedXdgHome home;
    test::FakeServices fakes;
    shell::Program program(fakes.make(), home.configHome() + QStringLiteral("/r.reg"), {});
    // This call makes the main window before the controls are started.
    program.mainWindow();
    test::BusConnection serviceSide(bus.address(), QStringLiteral("player"));
    test::BusConnection client(bus.address(), QStringLiteral("client"));
    const auto controls = shell::MediaControls::start(program, serviceSide.bus());
    ASSERT_TRUE(controls);
    QTemporaryDir media;
    // kept.mp3 is never written. It only fills the playlist, so it can be seen that a refused
    // OpenUri leaves the list alone.
    const QString kept = media.filePath(QStringLiteral("kept.mp3"));
    program.playlist().AddItem(kept);
    const QString text = media.filePath(QStringLiteral("notes.txt"));
    test::writeFile(text, "random words");
    const QString song = media.filePath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(test::makeToneMp3(song, 2));

    // Refused cases: a text file, a missing file, a folder, the root URL and an ftp URL. Only the
    // real tone is accepted.
    const struct {
        QString uri;
        bool refused;
    } cases[] = {
        {QUrl::fromLocalFile(text).toString(), true},
        {QUrl::fromLocalFile(media.filePath(QStringLiteral("gone.mp3"))).toString(), true},
        {QUrl::fromLocalFile(media.path()).toString(), true},
        {QStringLiteral("file:///"), true},
        {QStringLiteral("ftp://host.example/a.mp3"), true},
        {QUrl::fromLocalFile(song).toString(), false},
    };
    for (const auto& c : cases) {
        QDBusMessage open = QDBusMessage::createMethodCall(
            QStringLiteral("org.mpris.MediaPlayer2.brindlewaves"),
            QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("OpenUri"));
        open << c.uri;
        // The call waits up to 5 s for its reply. isError is what tells a refusal from acceptance.
        QDBusPendingCall pending = client.bus().asyncCall(open, 5000);
        ASSERT_TRUE(test::waitUntil([&] { return pending.isFinished(); }, 5000));
        EXPECT_EQ(pending.isError(), c.refused) << c.uri.toStdString();
        // A refused URI leaves the list as {kept}, and the accepted one replaces it with {song}.
        // The accepted case therefore has to stay last in the table.
        if (c.refused)
            EXPECT_EQ(program.playlist().paths(), QStringList{kept}) << c.uri.toStdString();
        else
            EXPECT_EQ(program.playlist().paths(), QStringList{song});
    }
    // Stops the tone that the accepted case started playing.
    program.controller().StopPlayback(true);
}

// A relative seek from the media controls is worked out in 64 bits; past the end it goes to the
// next entry, before the start to the start.
TEST(MediaControls, RelativeSeeksOfAnySize) {
    // time and length are in seconds and offset in microseconds. step holds the expected flag for
    // moving on to the next entry and the position in seconds. For example: 3 + 5 = 8. 3 − 10 =
    // −7, held at 0. 3 + 597 = 600, exactly the length, still this entry. 3 + 598 = 601, past 600,
    // the next entry. The larger offsets exceed 32 bits, and they and the qint64 limits give the
    // same results as any other overshoot.
    const struct {
        int time, length;
        qint64 offset;
        shell::SeekStep step;
    } cases[] = {
        {3, 600, 5'000'000, {false, 8}},
        {3, 600, -10'000'000, {false, 0}},
        {3, 600, 597'000'000, {false, 600}},
        {3, 600, 598'000'000, {true, 0}},
        {3, 600, 2'147'483'647'000'000, {true, 0}},
        {3, 600, 4'294'967'296'000'000, {true, 0}},
        {3, 600, std::numeric_limits<qint64>::max(), {true, 0}},
        {3, 600, std::numeric_limits<qint64>::min(), {false, 0}},
        {0, 0, 5'000'000, {false, 0}}, // nothing with a length plays
    };
    // A length of 0 leaves nothing to seek in, so even a forward offset gives {false, 0}.
    for (const auto& c : cases)
        EXPECT_EQ(shell::seekStepFor(c.time, c.length, c.offset), c.step) << c.offset;
}
