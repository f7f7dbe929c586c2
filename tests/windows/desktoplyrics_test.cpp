#include "common/id3v2fixtures.h"
#include "main/mainwindowfixture.h"
#include "windows/desktoplyrics/frmdesktoplyrics.h"
#include "windows/lyrics/frmlyrics.h"
#include "windows/options/frmoptions.h"
#include "windows/options/lyricspage.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bw;

// The desktop lyrics follow their option from every place that sets it: they show the line on
// their band (no compositor offscreen) without taking the keyboard, lock so that clicks pass
// through, keep the place they are dragged to, and closed from their own menu the option is off
// in the lyrics menu and on the options page too.
TEST(DesktopLyrics, FollowTheirOptionShowTheLineLockMoveAndClose) {
    test::MainWindowFixture f;
    lyrics::LyricsModel& m = f.program->lyricsModel();
    desktoplyrics::frmDesktopLyrics& w = f.program->desktopLyricsWindow();
    lyrics::frmLyrics& lyricsWindow = f.program->lyricsWindow();
    QCheckBox& option = f.program->optionsDialog().lyricsPage().desktopBox();
    auto* menuItem = lyricsWindow.findChild<QAction*>(QStringLiteral("mnuDesktopLyrics"));
    auto* lockItem = lyricsWindow.findChild<QAction*>(QStringLiteral("mnuDesktopLocked"));
    ASSERT_TRUE(menuItem && lockItem);

    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("song.mp3"));
    test::writeFile(song, QByteArray(500, 'x'));
    test::writeFile(folder.filePath(QStringLiteral("song.lrc")), "[00:01]晨曦微光\r\n");
    ASSERT_TRUE(m.GetLysFile(song, folder.path()));
    m.LoadLys(1);
    EXPECT_FALSE(w.isVisible()) << "off unless asked for";

    option.click();
    ASSERT_TRUE(m.DesktopLyrics());
    EXPECT_TRUE(menuItem->isChecked());
    ASSERT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(w.translucent());
    // The band is the scheme's back colour; the line is drawn on it in its normal colour.
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(shown.pixel(1, 1)), QColor(0, 36, 0));
    int textPixels = 0;
    const QRect line = w.currentLineRect();
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            textPixels += QColor(shown.pixel(x, y)) == QColor(255, 224, 192) ? 1 : 0;
    EXPECT_GT(textPixels, 20);

    // Dragged, it keeps its new place (twips, 15 to the pixel here) for the settings.
    const QPoint from = w.pos();
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(&w, QPoint(60, -10));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(60, -10));
    EXPECT_EQ(w.pos(), from + QPoint(40, -30));
    EXPECT_EQ(m.DesktopPlace(), QPoint(w.x() * 15, w.y() * 15));

    // Locked from its own menu, clicks pass through it; the lyrics menu unlocks it.
    w.findChild<QAction*>(QStringLiteral("mnuDesktopLock"))->trigger();
    EXPECT_TRUE(m.DesktopLocked());
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(lockItem->isChecked());
    lockItem->trigger();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(w.isVisible());

    // Closed from its own menu: the option is off wherever it shows.
    w.findChild<QAction*>(QStringLiteral("mnuDesktopClose"))->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(m.DesktopLyrics());
    EXPECT_FALSE(menuItem->isChecked());
    EXPECT_FALSE(option.isChecked());
    EXPECT_FALSE(lockItem->isEnabled()) << "nothing to lock";
}

// Lyrics from the song's tags show on the desktop as lyrics from a file do.
TEST(DesktopLyrics, ShowLyricsFromTheSongsTags) {
    test::MainWindowFixture f;
    lyrics::LyricsModel& m = f.program->lyricsModel();
    desktoplyrics::frmDesktopLyrics& w = f.program->desktopLyricsWindow();
    QTemporaryDir folder;
    const QString song = folder.filePath(QStringLiteral("tagged.mp3"));
    const QByteArray uslt = QByteArray("eng") + '\0' + QStringLiteral("[00:01]晨曦微光").toUtf8();
    test::writeFile(song, test::id3v2Tag(4, {{"USLT", 3, uslt}}) + QByteArray(400, '\x55'));
    ASSERT_TRUE(m.GetLysFile(song, folder.path()));
    ASSERT_TRUE(m.sLyricsFile().isEmpty()) << "from the tags, not a file";
    m.setDesktopLyrics(true);
    EXPECT_TRUE(w.isVisible());
}
