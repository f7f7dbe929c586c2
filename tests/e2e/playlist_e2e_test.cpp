#include "common/printers.h"
#include "common/programfakes.h"
#include "common/testsupport.h"
#include "e2esupport.h"
#include "platform/registrystore.h"
#include "playlist/clist.h"
#include "shell/program.h"
#include "skin/loadedskin.h"
#include "windows/playlist/frmpl.h"
#include "windows/playlist/listcontrol.h"
#include "windows/playlist/listrows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>
#include <signal.h>
#include <vector>

using namespace bw;

namespace {

QStringList entriesOf(const QByteArray& m3u) {
    QStringList entries = QString::fromUtf8(m3u).split(QStringLiteral("\r\n"));
    if (entries.isEmpty() || entries.takeFirst() != QStringLiteral("#EXTM3U") ||
        entries.takeLast() != QString())
        return {QStringLiteral("<damaged>")};
    return entries;
}

QString lastIndex(const e2e::Session& session) {
    const auto store = platform::RegistryStore::parse(test::readFile(session.registryPath()));
    const auto v = store ? store->value(platform::Hive::CurrentUser,
                                        QStringLiteral("Software\\Brindlewaves\\Paths"),
                                        QStringLiteral("LastIndex"))
                         : std::nullopt;
    return v ? v->text() : QStringLiteral("<missing>");
}

// The tone at the end of a 16-bit stereo WAV file being written, in hertz from the left channel's
// zero crossings over its last fifth of a second; 0 when there is not that much yet.
double toneAtEnd(const QString& wav) {
    const QByteArray bytes = test::readFile(wav);
    constexpr qsizetype kHeader = 44, kFrame = 4, kFrames = 44100 / 5;
    const qsizetype whole = (bytes.size() - kHeader) / kFrame;
    if (whole < kFrames)
        return 0;
    int crossings = 0;
    qint16 previous = 0;
    for (qsizetype f = whole - kFrames; f < whole; ++f) {
        qint16 left = 0;
        std::memcpy(&left, bytes.constData() + kHeader + f * kFrame, sizeof left);
        crossings += f > whole - kFrames && (previous < 0) != (left < 0);
        previous = left;
    }
    return crossings / 2.0 * 5;
}

// What a row of the list shows: whether it has text, and whether that text is in the playing
// row's colour (white on the built-in skin) or the others' (green).
struct RowLook {
    int textPixels = 0;
    int left = -1; // the leftmost text pixel
    bool playingColour = false;
};
RowLook rowLook(const QImage& window, int row, int itemHeight) {
    const QRect band(playlist::kListLeft, playlist::kListTop + row * itemHeight,
                     window.width() - playlist::kFrameWidth, itemHeight);
    const QRgb back = window.pixel(band.right() - 1, band.top());
    RowLook look;
    int whiteish = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QRgb p = window.pixel(x, y);
            if (p == back)
                continue;
            ++look.textPixels;
            if (look.left < 0 || x < look.left)
                look.left = x;
            whiteish += qRed(p) > 64;
        }
    // Green text, smoothed onto black, never has red in it; white text smoothed has some.
    look.playingColour = look.textPixels > 0 && whiteish * 4 > look.textPixels;
    return look;
}

// Settings for the next start: the main and playlist windows only, at these places, the rows
// numbered and the title still.
void showMainAndPlaylistAt(const e2e::Session& session, const QRect& mainPlace,
                           const QRect& listPlace) {
    auto twips = [](int pixels) {
        return QByteArray::number(pixels * 15, 16).rightJustified(8, '0');
    };
    test::writeFile(
        session.registryPath(),
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
        "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000001\n\"sShowNumbers\"=dword:00000001\n"
        "\"sScrollTitle\"=dword:00000000\n\n"
        "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Positions]\n"
        "\"MainLeft\"=dword:" +
            twips(mainPlace.left()) + "\n\"MainTop\"=dword:" + twips(mainPlace.top()) +
            "\n\"PLLeft\"=dword:" + twips(listPlace.left()) + "\n\"PLTop\"=dword:" +
            twips(listPlace.top()) + "\n\"PLWidth\"=dword:" + twips(listPlace.width()) +
            "\n\"PLHeight\"=dword:" + twips(listPlace.height()) + "\n");
}

// The list's row height as this machine's fonts give it.
int listItemHeight(const e2e::Session& session) {
    test::FakeServices fakes;
    shell::Program measure(fakes.make(), session.configHome() + QStringLiteral("/unused.reg"), {});
    measure.playlist().AddItem(QStringLiteral("/nowhere/row.mp3"));
    return measure.playlistWindow().listControl().ItemHeight();
}

struct PlaylistE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

} // namespace

TEST_F(PlaylistE2E, ThePlaylistAndItsCurrentEntrySurviveARestart) {
    e2e::Session session(xvfb);
    const QStringList songs = {session.mp3File(QStringLiteral("a.mp3"), 1.0),
                               session.mp3File(QStringLiteral("b.mp3"), 1.0),
                               session.mp3File(QStringLiteral("c d.mp3"), 30.0)};
    auto first = session.start(songs);
    ASSERT_TRUE(session.waitUntilListening());
    QThread::msleep(1500); // a plays to its end and b begins
    ASSERT_TRUE(e2e::Session::terminate(*first, 10000));
    const QString demo = session.appFolder() + QStringLiteral("Demo.m3u");
    EXPECT_EQ(entriesOf(test::readFile(demo)), songs);
    const QString index = lastIndex(session);
    EXPECT_NE(index, QStringLiteral("<missing>"));

    auto again = session.start();
    ASSERT_TRUE(session.waitUntilListening());
    ASSERT_TRUE(e2e::Session::terminate(*again, 10000));
    EXPECT_EQ(entriesOf(test::readFile(demo)), songs);
    EXPECT_EQ(lastIndex(session), index);
}

// A list keeps what its user put in it: a file the player does not take and a missing one, in a
// Demo.m3u with LF line ends as lists here have, show as rows beside a song and are written back
// when the program ends.
TEST_F(PlaylistE2E, AFileThePlayerDoesNotTakeAndAMissingOneStayInTheList) {
    e2e::Session session(xvfb);
    const QString song = session.mp3File(QStringLiteral("a.mp3"), 1.0);
    const QString notes = session.mediaFile(QStringLiteral("notes.xyz"));
    const QString gone = QFileInfo(song).absolutePath() + QStringLiteral("/gone.mp3");
    const QStringList entries = {song, notes, gone};
    const QRect mainPlace(100, 100, 275, 116), listPlace(100, 216, 275, 116 + 29);
    showMainAndPlaylistAt(session, mainPlace, listPlace);
    const int itemHeight = listItemHeight(session);
    QDir().mkpath(session.appFolder());
    const QString demo = session.appFolder() + QStringLiteral("Demo.m3u");
    test::writeFile(demo, "#EXTM3U\n" + entries.join(QLatin1Char('\n')).toUtf8() + "\n");

    auto player = session.start();
    const QString listWindow = session.windowAt(listPlace);
    ASSERT_FALSE(listWindow.isEmpty()) << "no window at the playlist's place";
    // A row with text for each entry, nothing below them.
    int rows = -1;
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QImage shot = session.grab(listWindow);
            if (shot.size() != listPlace.size())
                return false;
            rows = 0;
            while (rows < 4 && rowLook(shot, rows, itemHeight).textPixels > 0)
                ++rows;
            return rows == 3 && rowLook(shot, 3, itemHeight).textPixels == 0;
        },
        10000))
        << rows << " rows show";
    ASSERT_TRUE(e2e::Session::terminate(*player, 15000));
    EXPECT_EQ(entriesOf(test::readFile(demo)), entries);
}

TEST_F(PlaylistE2E, KillingTheProgramWhileItSavesNeverDamagesThePlaylist) {
    e2e::Session session(xvfb);
    // A long list, so that saving it takes a moment (addresses on this machine: nothing goes out).
    QByteArray list = "#EXTM3U\r\n";
    QStringList expected;
    for (int i = 0; i < 20000; ++i) {
        const QString entry = QStringLiteral("file:///nowhere/stream-%1.ogg").arg(i);
        list += entry.toUtf8() + "\r\n";
        expected << entry;
    }
    const QString m3u = session.mediaFile(QStringLiteral("long.m3u"));
    session.keepTitleStill();
    test::writeFile(m3u, list);
    auto first = session.start({m3u});
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．file:///nowhere/stream-0")));
    ASSERT_TRUE(e2e::Session::terminate(*first, 20000));
    const QString demo = session.appFolder() + QStringLiteral("Demo.m3u");
    ASSERT_TRUE(entriesOf(test::readFile(demo)) == expected) << "the long list was saved whole";

    for (int round = 0; round < 8; ++round) {
        auto p = session.start();
        ASSERT_TRUE(session.waitUntilListening());
        // The list has been read once the last run's current entry is offered for playing.
        QThread::msleep(300);
        const auto pid = static_cast<pid_t>(p->processId());
        ASSERT_GT(pid, 0);
        ::kill(pid, SIGTERM);
        QThread::usleep(QRandomGenerator::global()->bounded(30000));
        ::kill(pid, SIGKILL);
        p->waitForFinished(5000);
        // A killed program leaves its socket behind; the next start would replace it, but the
        // wait for it to listen must not mistake it for a live one.
        for (const QString& name :
             QDir(session.runtimeDir()).entryList({QStringLiteral("*.socket")}, QDir::System))
            QFile::remove(session.runtimeDir() + QLatin1Char('/') + name);
        EXPECT_TRUE(entriesOf(test::readFile(demo)) == expected) << "round " << round;
    }
}

TEST_F(PlaylistE2E, TenSongsShowAsNumberedRowsAndADoubleClickPlaysTheFifth) {
    e2e::Session session(xvfb);
    const char* names[] = {"晨曦", "细雨", "远山", "归帆", "月光",
                           "竹林", "流水", "星河", "秋叶", "雪夜"};
    QStringList songs;
    for (int i = 0; i < 10; ++i)
        songs << session.mp3File(QString::fromUtf8(names[i]) + QStringLiteral(".mp3"), 30.0,
                                 200 + 100 * i);
    // Main and playlist windows only, the playlist tall enough for ten rows and more.
    const QRect mainPlace(100, 100, 275, 116), listPlace(100, 216, 275, 116 + 5 * 29);
    showMainAndPlaylistAt(session, mainPlace, listPlace);
    const QString wav = session.dataHome() + QStringLiteral("/out.wav");
    session.playIntoPacedWav(wav);
    const int itemHeight = listItemHeight(session);

    auto player = session.start(songs);
    const QString mainWindow = session.windowId(QStringLiteral("^1．晨曦 - Brindlewaves"));
    ASSERT_FALSE(mainWindow.isEmpty()) << session.visibleWindowTitles().toStdString();
    const QString listWindow = session.windowAt(listPlace);
    ASSERT_FALSE(listWindow.isEmpty()) << "no window at the playlist's place";

    // Ten numbered rows, the playing first one in its own colour, nothing below them.
    auto rowsShow = [&](int playing) {
        const QImage shot = session.grab(listWindow);
        if (shot.size() != listPlace.size())
            return ::testing::AssertionFailure()
                   << "grabbed " << shot.width() << "x" << shot.height();
        std::vector<RowLook> looks;
        for (int row = 0; row < 11; ++row) {
            const RowLook look = rowLook(shot, row, itemHeight);
            const bool listed = row < 10;
            if ((look.textPixels > 0) != listed || look.playingColour != (row == playing))
                return ::testing::AssertionFailure()
                       << "row " << row << ": " << look.textPixels
                       << " text pixels, playing colour " << look.playingColour;
            looks.push_back(look);
        }
        // The numbers stand right-aligned in a column as wide as "10. ": "1. " starts further
        // right than "10. ".
        if (looks[0].left < looks[9].left + 3)
            return ::testing::AssertionFailure()
                   << "not numbered: row 1 starts at x " << looks[0].left << ", row 10 at "
                   << looks[9].left;
        return ::testing::AssertionSuccess();
    };
    ::testing::AssertionResult shown = rowsShow(0);
    for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
        QThread::msleep(100);
        shown = rowsShow(0);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(test::waitUntil([&] { return std::abs(toneAtEnd(wav) - 200) < 20; }, 10000))
        << toneAtEnd(wav) << " Hz";

    const QRect both = QRect(mainPlace).united(listPlace);
    e2e::keepScreenshot(session.grabScreen().copy(both), "main-and-playlist-builtin-skin.png");

    ASSERT_TRUE(
        session.doubleClick(listWindow, 60, playlist::kListTop + 4 * itemHeight + itemHeight / 2));
    EXPECT_TRUE(session.waitForWindowTitle(QStringLiteral("^5．月光 - Brindlewaves")))
        << session.visibleWindowTitles().toStdString();
    EXPECT_TRUE(test::waitUntil([&] { return std::abs(toneAtEnd(wav) - 600) < 30; }, 10000))
        << toneAtEnd(wav) << " Hz";
    EXPECT_TRUE(test::waitUntil([&] { return bool(rowsShow(4)); }, 5000)) << rowsShow(4).message();
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}
