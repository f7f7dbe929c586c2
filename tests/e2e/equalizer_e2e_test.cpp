#include "common/programfakes.h"
#include "common/testsupport.h"
#include "e2esupport.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "windows/equalizer/frmeq.h"

#include <QThread>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace bw;

namespace {

// The loudness of the left channel over the last fifth of a second of a 16-bit stereo WAV file
// being written, in dB below full scale; nothing when there is not that much yet.
std::optional<double> levelAtEnd(const QString& wav) {
    const QByteArray bytes = test::readFile(wav);
    constexpr qsizetype kHeader = 44, kFrame = 4, kFrames = 44100 / 5;
    const qsizetype whole = (bytes.size() - kHeader) / kFrame;
    if (whole < kFrames)
        return std::nullopt;
    double sum = 0;
    for (qsizetype f = whole - kFrames; f < whole; ++f) {
        qint16 left = 0;
        std::memcpy(&left, bytes.constData() + kHeader + f * kFrame, sizeof left);
        sum += double(left) * left;
    }
    return 10 * std::log10(sum / kFrames / (32768.0 * 32768.0) + 1e-12);
}

} // namespace

TEST(EqualizerE2E, ShowsSkinnedUnderTheMainWindowAndABandDragChangesWhatPlays) {
    e2e::Xvfb xvfb;
    ASSERT_FALSE(xvfb.display().isEmpty());
    e2e::Session session(xvfb);
    // Main window and equalizer, switched on; the equalizer right under the main window.
    test::writeFile(session.registryPath(),
                    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Main]\n"
                    "\"sShowEQ\"=dword:00000001\n\"sShowPL\"=dword:00000000\n"
                    "\"sEQOn\"=dword:00000001\n\"sScrollTitle\"=dword:00000000\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Brindlewaves\\Positions]\n"
                    "\"MainLeft\"=dword:000005dc\n\"MainTop\"=dword:000005dc\n"
                    "\"EQLeft\"=dword:000005dc\n\"EQTop\"=dword:00000ca8\n");
    const QRect mainPlace(100, 100, 275, 116), eqPlace(100, 216, 275, 116);
    // A 300 Hz tone: the lowest band's.
    const QString song = session.mp3File(QStringLiteral("low.mp3"), 40.0, 300);
    const QString wav = session.dataHome() + QStringLiteral("/out.wav");
    session.playIntoPacedWav(wav);

    // The window as the program paints it: the same settings loaded by the same code here.
    QImage expected;
    {
        test::FakeServices fakes;
        shell::Program program(fakes.make(), session.registryPath(), {});
        program.values().AppFolder = session.appFolder();
        shell::LoadSettings(program);
        expected = program.eqWindow().clientImage().image().copy();
    }

    auto player = session.start({song});
    ASSERT_FALSE(session.windowId(QStringLiteral("^1．low - Brindlewaves")).isEmpty())
        << session.visibleWindowTitles().toStdString();
    const QString eqWindow = session.windowAt(eqPlace);
    ASSERT_FALSE(eqWindow.isEmpty()) << "no window at the equalizer's place";
    EXPECT_TRUE(test::waitUntil([&] { return session.grab(eqWindow) == expected; }, 5000))
        << "the equalizer does not show its skinned picture";
    e2e::keepScreenshot(session.grabScreen().copy(mainPlace.united(eqPlace)),
                        "main-and-equalizer-builtin-skin.png");

    ASSERT_TRUE(test::waitUntil([&] { return levelAtEnd(wav).has_value(); }, 10000));
    const double before = *levelAtEnd(wav);
    // Band 1's thumb from the middle to the bottom: -9.6 dB in its band (a cut, as the full-scale
    // tone has no room to be lifted).
    ASSERT_TRUE(session.drag(eqWindow, {{84, 68}, {84, 76}, {84, 86}, {84, 93}}));
    EXPECT_TRUE(test::waitUntil([&] { return levelAtEnd(wav).value_or(0) < before - 8; }, 10000))
        << "before " << before << " dB, now " << levelAtEnd(wav).value_or(0) << " dB";
    EXPECT_TRUE(e2e::Session::terminate(*player, 15000));
}
