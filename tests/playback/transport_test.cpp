#include "common/printers.h"
#include "common/testsupport.h"
#include "playback/controller.h"
#include "playback/transport.h"
#include "playbackharness.h"
#include "playlist/clist.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace bw;
using playback::PlayStatus;
using playback::Transport;

// Whether a command (re)starts the current entry, by what plays when it is given, and what a stop
// leaves of the video window. The entry has no player, so what it does stays in the controller:
// a start announces the title again, a stop resets the display.
TEST(Transport, WhatPlaysDecidesWhetherTheEntryStarts) {
    test::ScopedXdgHome home;
    test::PlaybackHarness program;
    playback::StatusModel& status = program.status();
    // The next entry plays in the video window, so a stop that leaves it alone keeps it.
    program.playlist().AddItem(QStringLiteral("/nowhere/a.txt"));
    program.playlist().AddItem(QStringLiteral("/nowhere/b.avi"));
    program.playlist().setCurrentIndex(0);
    program.controller().PlayCurrent();

    const struct {
        Transport command;
        PlayStatus before;
        bool starts;
        PlayStatus after;
        bool videoShown;
    } cases[] = {
        {Transport::Play, PlayStatus::Playing, true, PlayStatus::Stopped, true},
        {Transport::Play, PlayStatus::Paused, true, PlayStatus::Stopped, true},
        {Transport::Pause, PlayStatus::Stopped, false, PlayStatus::Stopped, true},
        {Transport::PlayPause, PlayStatus::Stopped, true, PlayStatus::Stopped, true},
        {Transport::PlayPause, PlayStatus::Waiting, false, PlayStatus::Waiting, true},
        {Transport::PlayOrResume, PlayStatus::Stopped, true, PlayStatus::Stopped, true},
        {Transport::PlayOrResume, PlayStatus::Paused, false, PlayStatus::Paused, true},
        {Transport::PlayOrResume, PlayStatus::Playing, false, PlayStatus::Playing, true},
        {Transport::PauseIfPlaying, PlayStatus::Stopped, false, PlayStatus::Stopped, true},
        {Transport::Stop, PlayStatus::Playing, false, PlayStatus::Stopped, false},
        {Transport::StopKeepingVideo, PlayStatus::Playing, false, PlayStatus::Stopped, true},
    };
    for (const auto& c : cases) {
        status.setSPlayStatus(c.before);
        status.setVideoAvailable(true);
        status.setSShowVideo(true);
        SCOPED_TRACE(::testing::Message() << "command " << int(c.command) << " from "
                                          << ::testing::PrintToString(c.before));
        QSignalSpy started(&status, &playback::StatusModel::titleRestarted);
        playback::runTransport(program.playback(), c.command);
        EXPECT_EQ(started.count(), c.starts ? 1 : 0);
        EXPECT_EQ(status.sPlayStatus(), c.after);
        EXPECT_EQ(status.sShowVideo(), c.videoShown);
    }
}
