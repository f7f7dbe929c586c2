/*
 * Tests the two hosted player controls, ActiveMovieControl and RealPlayerControl, through one
 * Driver interface. Driver calls each control as the video window does and records its signals in
 * a log of shared state names. Parameterized suites play a wav, an ogg and a video through each
 * control, checking the open and run order, reported metadata, pause, seek and end. Further tests
 * cover a missing file, stopping and playing again with the statistics dialog, a RealPlayer
 * playlist, and mouse input on each control's surface turning into that control's own signals.
 * Every wait hands a condition to eventually and asserts that it came to hold.
 */
#include "common/printers.h"
#include "common/testmedia.h"
#include "common/testsupport.h"
#include "video/activemoviecontrol.h"
#include "video/mpvplayer.h"
#include "video/playerdialogs.h"
#include "video/realplayercontrol.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace bw::video {
namespace {

using bw::test::eventually;
using bw::test::Media;
using bw::test::mediaPath;
using bw::test::PrintTo;

// Drives either hosted player the way the video window does and writes what it reports into
// one log, with the states named alike: "running", "paused", "stopped", "seeking", plus
// "opened", "closed" and "error".
class Driver {
public:
    // Each subclass owns its control as member c; the virtuals convert to seconds, so tests
    // compare both players with the same numbers.
    virtual ~Driver() = default;
    virtual void open(const QString& source) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void seek(double seconds) = 0;
    virtual double position() const = 0;
    virtual double duration() const = 0;
    virtual QSize clip() const = 0;
    virtual QString title() const = 0;
    virtual QString author() const = 0;
    virtual HostedControl& control() = 0;

    // Appended by signal handlers in the order the control emits, so tests can compare exact
    // sequences or slices after a recorded size.
    QStringList log;
    QList<double> reportedPositions; // Timer (read back) or OnPositionChange, in seconds
    QList<qint64> reportedLengths;   // OnPositionChange, in milliseconds
    QString lastError;
    int lastErrorCode = 0;

    // Returns an empty string until something is logged, so a waitFor issued before any signal
    // just keeps waiting.
    QString last() const { return log.isEmpty() ? QString() : log.last(); }
    // Only the newest entry is compared, so a state that came and went before the condition was
    // checked is missed. Tests that need a sequence compare log slices instead.
    bool waitFor(const QString& entry) {
        return eventually([&] { return last() == entry; });
    }
};

class ActiveMovieDriver : public Driver {
public:
    // State numbers index names directly, so the handler relies on the control reporting states 0
    // to 2. EXPECT_NE fails if a change event repeats the current state.
    ActiveMovieDriver() {
        static const char* names[] = {"stopped", "paused", "running"};
        QObject::connect(&c, &ActiveMovieControl::StateChange, [this](int old, int now) {
            EXPECT_NE(old, now);
            log << QString::fromLatin1(names[now]);
        });
        QObject::connect(&c, &ActiveMovieControl::OpenComplete, [this] { log << "opened"; });
        QObject::connect(&c, &ActiveMovieControl::Error, [this](int code, const QString& text) {
            log << "error";
            lastErrorCode = code;
            lastError = text;
        });
        // Timer carries no position, so the handler reads CurrentPosition back when the signal
        // arrives.
        QObject::connect(&c, &ActiveMovieControl::Timer,
                         [this] { reportedPositions << c.CurrentPosition(); });
        // The video window's setup.
        c.setAutoStart(true);
        c.setAutoRewind(false);
        c.setEnableContextMenu(false);
    }
    // Autostart is already on, yet Run follows; MissingFileReportsErrorThenNextFilePlays expects
    // this pair to load the file only once.
    void open(const QString& source) override {
        c.setFileName(source);
        c.Run();
    }
    void pause() override { c.Pause(); }
    void resume() override { c.Run(); }
    // Stops both the control and its media player, then clears the file name. Tests afterwards
    // expect duration 0 and a 0 by 0 clip.
    void stop() override {
        c.Stop();
        c.MediaPlayer().Stop();
        c.setFileName(QString());
    }
    // ActiveMovie takes seconds directly, unlike RealPlayer's milliseconds.
    void seek(double seconds) override { c.setCurrentPosition(seconds); }
    double position() const override { return c.CurrentPosition(); }
    double duration() const override { return c.Duration(); }
    QSize clip() const override { return {c.ImageSourceWidth(), c.ImageSourceHeight()}; }
    QString title() const override { return c.MediaPlayer().GetMediaInfoString(8); }
    QString author() const override { return c.MediaPlayer().GetMediaInfoString(9); }
    HostedControl& control() override { return c; }

    // Declared mutable so the const overrides above may call any of its members.
    mutable ActiveMovieControl c;
};

class RealPlayerDriver : public Driver {
public:
    // States 0 to 5 index names. Although "contacting" and "buffering" would be logged too, the
    // playback test expects only "opened" then "running" for local files.
    RealPlayerDriver() {
        static const char* names[] = {"stopped", "contacting", "buffering",
                                      "running", "paused",     "seeking"};
        QObject::connect(&c, &RealPlayerControl::OnPlayStateChange,
                         [this](int state) { log << QString::fromLatin1(names[state]); });
        // The short name must be the URL's file name. clips records every opened URL, so the
        // playlist test can count how often an entry was reopened.
        QObject::connect(&c, &RealPlayerControl::OnClipOpened,
                         [this](const QString& shortName, const QString& url) {
                             EXPECT_EQ(shortName, QFileInfo(url).fileName());
                             clips << url;
                             log << "opened";
                         });
        QObject::connect(&c, &RealPlayerControl::OnClipClosed, [this] { log << "closed"; });
        QObject::connect(&c, &RealPlayerControl::OnErrorMessage,
                         [this](int code, const QString& text) {
                             log << "error";
                             lastErrorCode = code;
                             lastError = text;
                         });
        // The event carries the position and length of one moment; the getters read the
        // player as it is when asked, which may have moved on to the next entry meanwhile.
        QObject::connect(&c, &RealPlayerControl::OnPositionChange,
                         [this](qint64 position, qint64 length) {
                             // Lengths stay in milliseconds for the playlist check; positions
                             // become seconds to match ActiveMovie's.
                             reportedLengths << length;
                             reportedPositions << position / 1000.0;
                         });
        QObject::connect(&c, &RealPlayerControl::OnTitleChange,
                         [this](const QString& t) { titles << t; });
        QObject::connect(&c, &RealPlayerControl::OnAuthorChange,
                         [this](const QString& a) { authors << a; });
        // The video window's setup.
        c.SetControls(QStringLiteral("IMAGEWINDOW"));
        c.SetEnableContextMenu(false);
        c.SetWantErrors(false);
        c.SetWantMouseEvents(true);
    }
    void open(const QString& source) override {
        c.SetSource(source);
        c.DoPlay();
    }
    void pause() override { c.DoPause(); }
    // DoPlayPause toggles, so it resumes only because the driver is paused when this is called.
    void resume() override { c.DoPlayPause(); }
    // Clearing the source after DoStop is what makes duration and clip size read zero afterwards.
    void stop() override {
        c.DoStop();
        c.SetSource(QString());
    }
    // Seconds become whole milliseconds by truncation: 2.0 becomes 2000.
    void seek(double seconds) override { c.SetPosition(qint64(seconds * 1000)); }
    double position() const override { return c.GetPosition() / 1000.0; }
    double duration() const override { return c.GetLength() / 1000.0; }
    QSize clip() const override { return {c.GetClipWidth(), c.GetClipHeight()}; }
    QString title() const override { return c.GetTitle(); }
    QString author() const override { return c.GetAuthor(); }
    HostedControl& control() override { return c; }

    RealPlayerControl c;
    // Every title, author and clip event is kept in order; tests read the first one or compare the
    // whole list.
    QStringList titles, authors, clips;
};

// Joins positions with spaces for a failure message, so a non-monotonic run can be read off
// directly.
std::string dump(const QList<double>& values) {
    std::string text;
    for (double v : values)
        text += std::to_string(v) + ' ';
    return text;
}

enum class Kind { ActiveMovie, RealPlayer };

std::unique_ptr<Driver> makeDriver(Kind kind) {
    if (kind == Kind::ActiveMovie)
        return std::make_unique<ActiveMovieDriver>();
    return std::make_unique<RealPlayerDriver>();
}

// stereo is checked only for RealPlayer, tagged selects whether the ogg's title and artist are
// expected, and label names the test instance.
struct PlayCase {
    const char* label;
    Kind kind;
    Media media;
    QSize clip;
    bool stereo;
    bool tagged;
    QStringList seekStates; // states reported while a paused player seeks
};

// The ScopedXdgHome member lives as long as each test.
class HostedPlayback : public testing::TestWithParam<PlayCase> {
protected:
    bw::test::ScopedXdgHome home;
};

TEST_P(HostedPlayback, PlaysReportsPausesSeeksAndEnds) {
    const PlayCase& c = GetParam();
    const QString path = mediaPath(c.media);
    auto d = makeDriver(c.kind);

    d->open(path);
    ASSERT_TRUE(d->waitFor("running")) << d->log.join(u',').toStdString();
    // The clip is open, with its length known, before it is reported running.
    EXPECT_EQ(d->log, (QStringList{"opened", "running"}));
    EXPECT_NEAR(d->duration(), 3.0, 0.05);
    EXPECT_EQ(d->clip(), c.clip);
    EXPECT_EQ(d->title(), c.tagged ? bw::test::kOggTitle : QString());
    EXPECT_EQ(d->author(), c.tagged ? bw::test::kOggArtist : QString());
    if (auto* real = dynamic_cast<RealPlayerDriver*>(d.get())) {
        EXPECT_EQ(real->c.GetStereoState(), c.stereo);
        EXPECT_EQ(real->titles.value(0), c.tagged ? bw::test::kOggTitle : QString());
        EXPECT_EQ(real->authors.value(0), c.tagged ? bw::test::kOggArtist : QString());
        EXPECT_FALSE(real->c.HasNextEntry());
        EXPECT_EQ(real->clips, QStringList{path});
    }

    // Waits until playback reports at least 0.9 s, so the pause lands mid-clip and the later seek
    // to 2.0 moves forward.
    ASSERT_TRUE(eventually(
        [&] { return !d->reportedPositions.isEmpty() && d->reportedPositions.last() >= 0.9; }));
    d->pause();
    ASSERT_TRUE(d->waitFor("paused"));

    // Sizes are taken before seeking, so only states and positions reported from the seek on are
    // checked.
    const qsizetype before = d->log.size();
    const qsizetype seekReport = d->reportedPositions.size();
    d->seek(2.0);
    ASSERT_TRUE(eventually([&] {
        // ActiveMovie reports no state while seeking paused, while RealPlayer reports "seeking"
        // then "paused". The getter must reach 2.0 as well.
        return std::abs(d->position() - 2.0) < 0.05 && d->log.mid(before) == c.seekStates;
    })) << d->position()
        << " " << d->log.join(u',').toStdString();
    // The reported positions must reach 2.0 too, not only the getter, because the monotonic check
    // below starts at seekReport.
    ASSERT_TRUE(eventually([&] { return std::abs(d->reportedPositions.last() - 2.0) < 0.05; }));
    EXPECT_EQ(d->last(), "paused");

    d->resume();
    ASSERT_TRUE(d->waitFor("running"));
    // After resuming, the clip plays out by itself, so "stopped" must follow without a stop call
    // and with no error on the way.
    ASSERT_TRUE(d->waitFor("stopped")) << d->log.join(u',').toStdString();
    EXPECT_FALSE(d->log.contains("error"));
    if (c.kind == Kind::RealPlayer) {
        // RealPlayer closes the clip before it reports the stop.
        EXPECT_EQ(d->log.mid(d->log.size() - 2), (QStringList{"closed", "stopped"}));
    }
    // From the seek on, reported positions only move forward.
    const QList<double> tail = d->reportedPositions.mid(seekReport);
    EXPECT_TRUE(std::is_sorted(tail.begin(), tail.end()));
    // A last reported position of 2 s or more shows that playback went on from the seek instead of
    // restarting.
    EXPECT_GE(d->reportedPositions.last(), 2.0) << dump(d->reportedPositions);
    EXPECT_DOUBLE_EQ(d->position(), 0.0);
    EXPECT_EQ(d->clip(), QSize(0, 0));
}

// Audio media have no picture; the test video is 320 by 240.
const QSize kNoPicture(0, 0);
const QSize kPicture(320, 240);
const QStringList kNoSeekState{};
const QStringList kRealSeekStates{"seeking", "paused"};
INSTANTIATE_TEST_SUITE_P(
    Media, HostedPlayback,
    testing::Values(PlayCase{"ActiveMovie_wav", Kind::ActiveMovie, Media::StereoWav, kNoPicture,
                             true, false, kNoSeekState},
                    PlayCase{"ActiveMovie_ogg", Kind::ActiveMovie, Media::MonoOgg, kNoPicture,
                             false, true, kNoSeekState},
                    PlayCase{"ActiveMovie_video", Kind::ActiveMovie, Media::Video, kPicture, true,
                             false, kNoSeekState},
                    PlayCase{"RealPlayer_wav", Kind::RealPlayer, Media::StereoWav, kNoPicture, true,
                             false, kRealSeekStates},
                    PlayCase{"RealPlayer_ogg", Kind::RealPlayer, Media::MonoOgg, kNoPicture, false,
                             true, kRealSeekStates},
                    PlayCase{"RealPlayer_video", Kind::RealPlayer, Media::Video, kPicture, true,
                             false, kRealSeekStates}),
    [](const auto& info) { return std::string(info.param.label); });

// Parameterized only by which control to drive; each test makes its own driver.
class HostedPlayer : public testing::TestWithParam<Kind> {
protected:
    bw::test::ScopedXdgHome home;
};

// A missing file reports an error naming it, and the player plays the next file.
TEST_P(HostedPlayer, MissingFileReportsErrorThenNextFilePlays) {
    auto d = makeDriver(GetParam());
    // The file sits in the test home and does not exist. Its full path must appear in the error
    // text.
    const QString missing = QDir(home.root()).filePath(QStringLiteral("没有.ogg"));
    d->open(missing);
    // Loading from the moment it was asked for: the play that follows choosing the file did not
    // load it a second time (which gave a second error when the first had already failed).
    EXPECT_TRUE(d->control().player().isActive());
    // Waits for the error first and then for the whole log, since RealPlayer's "stopped" may
    // arrive after it.
    ASSERT_TRUE(eventually([&] { return d->log.contains("error"); }));
    // The ActiveMovie player never ran, so its error alone ends the clip; the RealPlayer one
    // reports its stop as well.
    const QStringList expected =
        GetParam() == Kind::ActiveMovie ? QStringList{"error"} : QStringList{"error", "stopped"};
    ASSERT_TRUE(eventually([&] { return d->log == expected; })) << d->log.join(u',').toStdString();
    EXPECT_LT(d->lastErrorCode, 0);
    EXPECT_TRUE(d->lastError.contains(missing)) << d->lastError.toStdString();
    // A failed open leaves no length behind.
    EXPECT_EQ(d->duration(), 0.0);

    // The same driver then plays a real file, showing that the failure left the control usable.
    d->log.clear();
    d->open(mediaPath(Media::Video));
    ASSERT_TRUE(d->waitFor("running")) << d->log.join(u',').toStdString();
    EXPECT_EQ(d->clip(), kPicture);
}

// Stopping ends the clip at once; playing again starts it from the beginning.
TEST_P(HostedPlayer, StopsAndPlaysAgain) {
    auto d = makeDriver(GetParam());
    const QString path = mediaPath(Media::Video);
    d->open(path);
    // Both conditions together ensure the stop interrupts a clip that is really playing.
    ASSERT_TRUE(eventually([&] { return d->position() > 0.5 && d->last() == "running"; }));
    d->stop();
    ASSERT_TRUE(d->waitFor("stopped")) << d->log.join(u',').toStdString();
    EXPECT_EQ(d->duration(), 0.0);
    EXPECT_FALSE(d->log.contains("error"));

    d->log.clear();
    // Positions are cleared so value(0) is the first report of the second run; the 99.0 default
    // fails the check if nothing was reported.
    d->reportedPositions.clear();
    d->open(path);
    ASSERT_TRUE(d->waitFor("running")) << d->log.join(u',').toStdString();
    EXPECT_LT(d->reportedPositions.value(0, 99.0), 0.5);

    // The statistics page describes the playing clip.
    const StatisticsDialog* stats = d->control().showStatistics();
    ASSERT_TRUE(stats && stats->isVisible());
    EXPECT_TRUE(stats->text().contains(path)) << stats->text().toStdString();
    EXPECT_TRUE(stats->text().contains(QStringLiteral("320 × 240")));
}

INSTANTIATE_TEST_SUITE_P(Players, HostedPlayer,
                         testing::Values(Kind::ActiveMovie, Kind::RealPlayer),
                         [](const auto& info) {
                             return info.param == Kind::ActiveMovie ? "ActiveMovie" : "RealPlayer";
                         });

// A Real source that is a playlist: its entries are reached with next and previous, and the
// player reports no stop between them.
TEST(RealPlayerPlaylist, MovesBetweenEntries) {
    // The playlist is an m3u file listing the stereo wav and then the mono ogg, one path per line.
    bw::test::ScopedXdgHome home;
    const QString list = QDir(home.root()).filePath(QStringLiteral("list.m3u"));
    bw::test::writeFile(
        list, (mediaPath(Media::StereoWav) + u'\n' + mediaPath(Media::MonoOgg) + u'\n').toUtf8());
    RealPlayerDriver d;
    d.open(list);
    ASSERT_TRUE(d.waitFor("running")) << d.log.join(u',').toStdString();
    EXPECT_TRUE(d.c.HasNextEntry());
    EXPECT_FALSE(d.c.HasPrevEntry());
    // The first entry is the stereo wav.
    EXPECT_TRUE(d.c.GetStereoState());

    d.c.DoNextItem();
    // The ogg's title marks the move to the second entry; mono output and the playing state are
    // then awaited separately, since they may lag the title.
    ASSERT_TRUE(eventually([&] { return d.titles.contains(bw::test::kOggTitle); }));
    ASSERT_TRUE(eventually([&] {
        return !d.c.GetStereoState() && d.c.GetPlayState() == RealPlayerControl::rpPlaying;
    }));
    EXPECT_FALSE(d.c.HasNextEntry());
    EXPECT_TRUE(d.c.HasPrevEntry());
    EXPECT_EQ(d.c.GetAuthor(), bw::test::kOggArtist);

    d.c.DoPrevEntry();
    // A third opened clip together with a next entry shows the wav was reopened by going back.
    ASSERT_TRUE(eventually([&] { return d.clips.size() == 3 && d.c.HasNextEntry(); }));
    EXPECT_FALSE(d.log.contains("stopped")) << d.log.join(u',').toStdString();
    EXPECT_EQ(d.clips, (QStringList{mediaPath(Media::StereoWav), mediaPath(Media::MonoOgg),
                                    mediaPath(Media::StereoWav)}));

    // Every length a position event carried is an entry's (both last 3 s), or none yet while
    // the next one opens.
    for (const qint64 length : d.reportedLengths)
        EXPECT_TRUE(length == 0 || std::abs(length - 3000) <= 50) << length;
    // Stopping at the end lets the control settle before the driver is destroyed.
    d.stop();
    ASSERT_TRUE(d.waitFor("stopped"));
}

// Mouse input on the picture's window reaches the window as the control's own events.
struct MouseCase {
    const char* label;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    // Applied to both controls: ActiveMovie through its media player's move-event setting,
    // RealPlayer through SetWantMouseEvents.
    bool wantEvents;     // SendMouseMoveEvents / SetWantMouseEvents
    QString activeMovie; // expected event, empty for none
    QString realPlayer;
};

class SurfaceMouse : public testing::TestWithParam<MouseCase> {};

// Both controls share one container; each surface gets the same synthesized event at 12,34 in its
// own coordinates.
TEST_P(SurfaceMouse, BecomesControlEvents) {
    const MouseCase& c = GetParam();
    bw::test::ScopedXdgHome home;
    QWidget container;
    container.resize(320, 240);
    ActiveMovieControl am(&container);
    RealPlayerControl real(&container);
    am.MediaPlayer().setSendMouseMoveEvents(c.wantEvents);
    real.SetWantMouseEvents(c.wantEvents);
    QStringList amEvents, realEvents;
    // Each handler formats name, button, shift and x,y; RealPlayer's formats name, flags and x,y.
    // The expected strings in the cases use these layouts.
    auto amLog = [&](const char* name) {
        return [&amEvents, name](int button, int shift, int x, int y) {
            amEvents
                << QStringLiteral("%1 %2 %3 %4,%5").arg(name).arg(button).arg(shift).arg(x).arg(y);
        };
    };
    auto realLog = [&](const char* name) {
        return [&realEvents, name](int flags, int x, int y) {
            realEvents << QStringLiteral("%1 %2 %3,%4").arg(name).arg(flags).arg(x).arg(y);
        };
    };
    QObject::connect(&am, &ActiveMovieControl::MouseMove, amLog("MouseMove"));
    QObject::connect(&am, &ActiveMovieControl::MouseDown, amLog("MouseDown"));
    QObject::connect(&am, &ActiveMovieControl::MouseUp, amLog("MouseUp"));
    QObject::connect(&am, &ActiveMovieControl::DblClick, amLog("DblClick"));
    QObject::connect(&real, &RealPlayerControl::OnMouseMove, realLog("OnMouseMove"));
    QObject::connect(&real, &RealPlayerControl::OnLButtonDown, realLog("OnLButtonDown"));
    QObject::connect(&real, &RealPlayerControl::OnLButtonUp, realLog("OnLButtonUp"));

    for (HostedControl* control :
         {static_cast<HostedControl*>(&am), static_cast<HostedControl*>(&real)}) {
        ASSERT_NE(control->surface(), nullptr);
        // On release no button is still held; on press, double-click or move the held set is the
        // event's own button.
        const Qt::MouseButtons held =
            c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(c.button);
        QMouseEvent event(c.type, QPointF(12, 34), control->surface()->mapToGlobal(QPointF(12, 34)),
                          c.button, held, c.modifiers);
        // sendEvent delivers at once, so both lists are complete when the checks below run.
        QApplication::sendEvent(control->surface(), &event);
    }
    EXPECT_EQ(amEvents, c.activeMovie.isEmpty() ? QStringList() : QStringList{c.activeMovie});
    EXPECT_EQ(realEvents, c.realPlayer.isEmpty() ? QStringList() : QStringList{c.realPlayer});

    // Hiding the ActiveMovie control must hide its surface too, while the RealPlayer surface in
    // the same container stays visible.
    am.setVisible(false);
    EXPECT_FALSE(am.Visible());
    EXPECT_FALSE(am.surface()->isVisibleTo(&container));
    EXPECT_TRUE(real.surface()->isVisibleTo(&container));
}

// RealPlayer turns only left presses, left releases and moves into events, so middle, right and
// double-click cases expect nothing from it. With wantEvents off, neither control reports moves,
// and RealPlayer reports no press, while ActiveMovie still reports it.
INSTANTIATE_TEST_SUITE_P(
    Events, SurfaceMouse,
    testing::Values(
        MouseCase{"left_press_with_shift", QEvent::MouseButtonPress, Qt::LeftButton,
                  Qt::ShiftModifier, true, "MouseDown 1 1 12,34", "OnLButtonDown 5 12,34"},
        MouseCase{"left_release", QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, true,
                  "MouseUp 1 0 12,34", "OnLButtonUp 0 12,34"},
        MouseCase{"middle_release_with_ctrl", QEvent::MouseButtonRelease, Qt::MiddleButton,
                  Qt::ControlModifier, true, "MouseUp 4 2 12,34", ""},
        MouseCase{"right_press", QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, true,
                  "MouseDown 2 0 12,34", ""},
        MouseCase{"double_click", QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier, true,
                  "DblClick 1 0 12,34", ""},
        MouseCase{"move", QEvent::MouseMove, Qt::NoButton, Qt::AltModifier, true,
                  "MouseMove 0 4 12,34", "OnMouseMove 0 12,34"},
        MouseCase{"move_unwanted", QEvent::MouseMove, Qt::NoButton, Qt::NoModifier, false, "", ""},
        MouseCase{"press_unwanted_by_real", QEvent::MouseButtonPress, Qt::LeftButton,
                  Qt::NoModifier, false, "MouseDown 1 0 12,34", ""}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace bw::video
