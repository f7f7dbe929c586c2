/*
 * Drives a StatusModel through its setters and reads each value back. Out-of-range values are
 * clamped, and every set emits its signal even when the value is unchanged. A caption clears the
 * tip, and only one exact display time clears the command-line flag.
 */
#include "playback/statusmodel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using bw::playback::StatusModel;

TEST(StatusModel, SettersClampAndSignalEvenTheValueAlreadyHeld) {
    StatusModel status;
    QSignalSpy volume(&status, &StatusModel::volumeChanged);
    const struct { int set, volume; } cases[] = {{-5, 0}, {50, 50}, {50, 50}, {130, 100}};
    for (const auto& c : cases) {
        status.setSVolume(c.set);
        EXPECT_EQ(status.sVolume(), c.volume) << c.set;
    }
    EXPECT_EQ(volume.count(), 4) << "setting the same value again is how a window redraws it";

    status.setSLength(10);
    // Length is set first because progress is held within it: 12 against a length of 10 reads back
    // as 10.
    status.setSProgress(12);
    EXPECT_EQ(status.sProgress(), 10);
    status.setSOutputChannels(9);
    EXPECT_EQ(status.sOutputChannels(), 3);
    status.setSKbps(QStringLiteral("1411"));
    EXPECT_EQ(status.sKbps(), QStringLiteral("583"));
}

TEST(StatusModel, TheCaptionEndsATipAndThreeSecondsEndTheCommandLineWindow) {
    StatusModel status;
    status.setSTips(QStringLiteral("缓冲：50%"));
    EXPECT_EQ(status.sTips(), QStringLiteral("缓冲：50%"));
    status.setSCaption(QStringLiteral("1．a"));
    EXPECT_TRUE(status.sTips().isEmpty());

    status.CommandLinePending = true;
    for (const int t : {0, 1, 2, 4})
        status.setSTime(t);
    EXPECT_TRUE(status.CommandLinePending) << "only the display reaching 3 s ends it";
    status.setSTime(3);
    EXPECT_FALSE(status.CommandLinePending);
}
