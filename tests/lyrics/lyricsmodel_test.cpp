/*
 * Tests LyricsModel: the clamped current-scheme index and the signals of scheme and picture edits,
 * lineChanged on every shown line, the order in which editing the scheme in use rereads the line,
 * and the one step timer that serves every window wanting the word sweep. Each song is 500 bytes
 * with a matching .lrc in the lyrics folder. The timing tests run on a test::FakeClock handed over
 * with setClock and advanced by hand.
 */
#include "common/fakes.h"
#include "common/printers.h"
#include "common/testsupport.h"
#include "lyrics/lyricsmodel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bw;
using namespace bw::lyrics;

TEST(LyricsModel, TheSchemeInUseIsClampedAndSchemesAndPictureSignal) {
    LyricsModel model;
    QSignalSpy current(&model, &LyricsModel::currentSchemeChanged);
    QSignalSpy edited(&model, &LyricsModel::schemeChanged);
    QSignalSpy picture(&model, &LyricsModel::pictureChanged);
    // Every scheme starts as the parsed DefaultSchemeText.
    for (const LyricsScheme& s : model.schemes())
        EXPECT_EQ(s, parseLyricsScheme(DefaultSchemeText));

    // Three schemes, 0 to 2: 3 clamps to 2 and -1 to 0, and setting 1 twice signals both times
    // with the clamped value.
    const struct { qint16 set, want; } cases[] = {{3, 2}, {-1, 0}, {1, 1}, {1, 1}};
    for (const auto& c : cases) {
        model.setCurrentScheme(c.set);
        EXPECT_EQ(model.CurrentScheme(), c.want) << c.set;
        ASSERT_FALSE(current.isEmpty());
        EXPECT_EQ(current.takeFirst().at(0).toInt(), c.want) << "the same scheme signals too";
    }

    const LyricsScheme arial = parseLyricsScheme(QStringLiteral("Arial,10,Bold,Normal,2,1,2,3"));
    model.setScheme(2, arial);
    EXPECT_EQ(model.schemes()[2], arial);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.takeFirst().at(0).toInt(), 2);
    // Editing scheme 2 signals its index but leaves schemeInUse on scheme 1, the current one.
    EXPECT_EQ(model.schemeInUse(), model.schemes()[1]);

    model.setLyricsPicture(QStringLiteral("/pictures/back.png"));
    model.setShowPicture(true);
    // Setting the picture path and the show flag emit pictureChanged once each.
    EXPECT_EQ(picture.count(), 2);
    EXPECT_EQ(model.LyricsPicture(), QStringLiteral("/pictures/back.png"));
    EXPECT_TRUE(model.ShowPicture());
}

TEST(LyricsModel, EveryLineSignalsAndAnEditOfTheSchemeInUseReadsTheLineAgainFirst) {
    QTemporaryDir songs, folder, empty;
    const QString song = songs.filePath(QStringLiteral("song.mp3"));
    test::writeFile(song, QByteArray(500, 'x'));
    test::writeFile(folder.filePath(QStringLiteral("song.lrc")), "[00:01]One\r\n[00:02]Two\r\n");
    LyricsModel model;
    QSignalSpy found(&model, &LyricsModel::lyricsFound);
    QSignalSpy line(&model, &LyricsModel::lineChanged);

    // With an empty lyrics folder and no .lrc beside the song, GetLysFile fails without signalling
    // lyricsFound.
    EXPECT_FALSE(model.GetLysFile(song, empty.path()));
    EXPECT_EQ(found.count(), 0);
    ASSERT_TRUE(model.GetLysFile(song, folder.path()));
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(line.count(), 0) << "finding shows nothing yet";

    model.LoadLys(1);
    EXPECT_EQ(model.sLyrics(), QStringLiteral("One"));
    EXPECT_TRUE(model.CurrentOnLower());
    EXPECT_EQ(line.count(), 1);
    model.LoadLys(5);
    EXPECT_EQ(model.sLyrics(), QStringLiteral("One"));
    // Second 5 has no tag; the model keeps "One" and still emits lineChanged.
    EXPECT_EQ(line.count(), 2) << "a second without a line draws the line again";
    model.ReadFile(1); // the last second shown is 1 again
    model.setSLyrics(QStringLiteral("  by hand\r\nrest"));
    // setSLyrics keeps only the first line and trims its leading spaces; the count rises by two
    // across ReadFile and setSLyrics.
    EXPECT_EQ(model.sLyrics(), QStringLiteral("by hand"));
    EXPECT_EQ(line.count(), 4);

    // A scheme not in use leaves the line; the one in use reads it again, and says so only
    // once it has: the window never draws the old line in the new scheme.
    QString lineWhenSignalled;
    QObject::connect(&model, &LyricsModel::schemeChanged, &model,
                     [&] { lineWhenSignalled = model.sLyrics(); });
    model.setScheme(1, parseLyricsScheme(QStringLiteral("Arial,10")));
    // Scheme 1 is not in use, so the hand-set line stays and lineChanged does not fire.
    EXPECT_EQ(model.sLyrics(), QStringLiteral("by hand"));
    EXPECT_EQ(line.count(), 4);
    model.setScheme(0, parseLyricsScheme(QStringLiteral("Arial,10")));
    // By the time schemeChanged arrives for scheme 0, the line has already been reread from second
    // 1, replacing the hand-set text with "One".
    EXPECT_EQ(lineWhenSignalled, QStringLiteral("One"));
    EXPECT_EQ(model.sLyrics(), QStringLiteral("One"));
    EXPECT_TRUE(model.CurrentOnLower()) << "reading a line again never swaps the slots";
    EXPECT_EQ(line.count(), 5);

    model.sClear();
    EXPECT_EQ(model.sLyrics(), QString());
    EXPECT_EQ(model.sLyricsFile(), QString());
    // sClear empties both the line and the file name and emits lineChanged once more.
    EXPECT_EQ(line.count(), 6);
}

// The word sweep's steps: one timer for every window that shows the sweep, first due when the
// line's first word is sung, every 40 ms after, and none at all while paused, once the line is
// sung, or when no window asks.
TEST(LyricsModel, OneStepTimerServesEveryWindowAndRestsWhileNothingMoves) {
    QTemporaryDir songs, folder;
    const QString song = songs.filePath(QStringLiteral("song.mp3"));
    test::writeFile(song, QByteArray(500, 'x'));
    test::writeFile(folder.filePath(QStringLiteral("song.lrc")),
                    "[00:01]<00:01.20>One<00:01.60>two<00:01.90>\r\n");
    test::FakeClock clock;
    clock.autoAdvanceMs = 0;
    LyricsModel model;
    model.setClock(&clock);
    ASSERT_TRUE(model.GetLysFile(song, folder.path()));
    model.setPlaying(true);
    // Playback is at second 1 with the clock at its start, so the first word at 1.20 s is due 200
    // ms on.
    model.notePosition(1);
    model.LoadLys(1);
    QSignalSpy steps(&model, &LyricsModel::sweepStepped);
    QObject lyricsWindow, desktopWindow;
    model.wantSweepSteps(&lyricsWindow, true);
    model.wantSweepSteps(&desktopWindow, true);

    clock.advance(199);
    EXPECT_EQ(steps.count(), 0) << "nothing moves before the first word";
    clock.advance(1);
    EXPECT_EQ(steps.count(), 1);
    clock.advance(400);
    // Steps fall at 200, 240, ... 600 ms, eleven in all, counted once though two windows asked.
    EXPECT_EQ(steps.count(), 11) << "one step per 40 ms for both windows";

    model.setPlaying(false);
    // Pausing leaves no alarm set; resuming sets one again.
    EXPECT_EQ(clock.pendingAlarms(), 0) << "paused";
    model.setPlaying(true);
    EXPECT_EQ(clock.pendingAlarms(), 1);
    model.wantSweepSteps(&lyricsWindow, false);
    EXPECT_EQ(clock.pendingAlarms(), 1) << "the other window still shows the sweep";
    model.wantSweepSteps(&desktopWindow, false);
    EXPECT_EQ(clock.pendingAlarms(), 0);

    model.wantSweepSteps(&lyricsWindow, true);
    steps.clear();
    // The clock is now 1200 ms on, a position of 2.2 s, past the closing mark at 1.9 s.
    clock.advance(600); // 2.2 s: the line was sung at 1.9 s
    EXPECT_GT(steps.count(), 0);
    EXPECT_EQ(clock.pendingAlarms(), 0) << "the line is sung";
}
