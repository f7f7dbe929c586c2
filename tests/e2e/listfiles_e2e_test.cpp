#include "common/testsupport.h"
#include "e2esupport.h"
#include "platform/legacycodec.h"
#include "skin/skinfonts.h"
#include "windows/playlist/listrows.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

using namespace bw;

// Named: the end-to-end tests are built as one unit, and others hold helpers of the same names.
namespace listfiles_e2e {

struct ListFilesE2E : ::testing::Test {
    e2e::Xvfb xvfb;
    void SetUp() override { ASSERT_FALSE(xvfb.display().isEmpty()) << "Xvfb did not start"; }
};

// The width of a row's text in the playlist window, from its leftmost to its rightmost text
// pixel; 0 for a row without text.
int rowTextWidth(const QImage& window, int row, int itemHeight) {
    const QRect band(playlist::kListLeft, playlist::kListTop + row * itemHeight,
                     window.width() - playlist::kFrameWidth, itemHeight);
    const QRgb back = window.pixel(band.right() - 1, band.top());
    int left = -1, right = -1;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            if (window.pixel(x, y) == back)
                continue;
            left = left < 0 ? x : std::min(left, x);
            right = std::max(right, x);
        }
    return left < 0 ? 0 : right - left + 1;
}

} // namespace listfiles_e2e

using listfiles_e2e::ListFilesE2E;

// A list written on Windows (the legacy code page, CR LF, drive paths, Chinese titles) whose
// songs sit beside it in the folders they had there: the player finds and plays them, its rows
// show the list's titles, and after a quit Demo.m3u keeps the titles as "#EXTINF:" lines.
TEST_F(ListFilesE2E, AWindowsListPlaysFromBesideItShowsItsTitlesAndKeepsThem) {
    e2e::Session session(xvfb);
    const QString media = QFileInfo(session.mediaFile(QStringLiteral("win.m3u"))).absolutePath();
    ASSERT_TRUE(QDir(media).mkpath(QStringLiteral("Music")));
    const QString x = session.mp3File(QStringLiteral("Music/x.mp3"), 1.0, 440);
    const QString y = session.mp3File(QStringLiteral("y.mp3"), 1.0, 880);
    const QString titles[] = {QStringLiteral("周杰伦 - 夜曲"), QStringLiteral("稻香")};
    const QString list = media + QStringLiteral("/win.m3u");
    test::writeFile(list, "#EXTM3U\r\n#EXTINF:1," + platform::encodeLegacy(titles[0]) +
                              "\r\nD:\\Music\\x.mp3\r\n#EXTINF:1," +
                              platform::encodeLegacy(titles[1]) + "\r\nD:\\Other\\y.mp3\r\n");
    const QString wavPath = session.appFolder() + QStringLiteral("out.wav");
    session.playIntoWav(wavPath);
    // The main and playlist windows only, the playlist at a known place, rows without numbers;
    // the title still, no repeat.
    const QRect listPlace(100, 216, 275, 116 + 29);
    auto twips = [](int pixels) {
        return QByteArray::number(pixels * 15, 16).rightJustified(8, '0');
    };
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000000\n\"sShowPL\"=dword:00000001\n"
                    "\"sShowNumbers\"=dword:00000000\n\"sScrollTitle\"=dword:00000000\n"
                    "\"sLoop\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Positions]\n"
                    "\"PLLeft\"=dword:" +
                        twips(listPlace.left()) + "\n\"PLTop\"=dword:" + twips(listPlace.top()) +
                        "\n\"PLWidth\"=dword:" + twips(listPlace.width()) +
                        "\n\"PLHeight\"=dword:" + twips(listPlace.height()) + "\n");

    auto player = session.start({list});
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^1．x - Brindlewaves")))
        << session.visibleWindowTitles().toStdString();
    ASSERT_TRUE(session.waitForWindowTitle(QStringLiteral("^2．y - Brindlewaves")))
        << session.visibleWindowTitles().toStdString();

    // Each row as wide as its title in the list's font, not as its file's name.
    const QString listWindow = session.windowAt(listPlace);
    ASSERT_FALSE(listWindow.isEmpty()) << "no window at the playlist's place";
    const QFontMetrics metrics(skin::normalFont(15));
    const int itemHeight = metrics.height() + 1;
    int widths[2] = {0, 0};
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QImage shot = session.grab(listWindow);
            if (shot.size() != listPlace.size())
                return false;
            for (int row = 0; row < 2; ++row) {
                widths[row] = listfiles_e2e::rowTextWidth(shot, row, itemHeight);
                if (std::abs(widths[row] - metrics.horizontalAdvance(titles[row])) > 3)
                    return false;
            }
            return true;
        },
        10000))
        << "rows " << widths[0] << " and " << widths[1] << " pixels wide, titles "
        << metrics.horizontalAdvance(titles[0]) << " and " << metrics.horizontalAdvance(titles[1]);
    ASSERT_TRUE(e2e::Session::terminate(*player, 10000));

    const auto wav = e2e::readWav(wavPath);
    ASSERT_TRUE(wav) << "a valid WAV file after the program ended";
    EXPECT_GT(e2e::crossingsPerSecond(*wav, 0.2, 0.8), 800); // x: 440 Hz
    EXPECT_LT(e2e::crossingsPerSecond(*wav, 0.2, 0.8), 960);
    EXPECT_GT(e2e::crossingsPerSecond(*wav, 1.2, 1.8), 1680); // then y: 880 Hz
    EXPECT_LT(e2e::crossingsPerSecond(*wav, 1.2, 1.8), 1840);

    EXPECT_EQ(test::readFile(session.appFolder() + QStringLiteral("Demo.m3u")),
              QStringLiteral("#EXTM3U\r\n#EXTINF:1,%1\r\n%2\r\n#EXTINF:1,%3\r\n%4\r\n")
                  .arg(titles[0], x, titles[1], y)
                  .toUtf8());
}
