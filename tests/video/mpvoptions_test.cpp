#include "common/printers.h"
#include "common/testsupport.h"
#include "video/mpvoptions.h"
#include "video/mpvplayer.h"

#include <QDir>
#include <QFile>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace bw::video {
namespace {

using bw::test::PrintTo;

QByteArray valueOf(const QList<MpvOption>& options, const QByteArray& name) {
    QByteArray value;
    int count = 0;
    for (const MpvOption& option : options) {
        if (option.name == name) {
            value = option.value;
            ++count;
        }
    }
    EXPECT_LE(count, 1) << name.toStdString() << " set twice";
    return value;
}

struct OutputCase {
    const char* label;
    MpvOutputChoice choice;
    bool draws;
    QByteArray vo, gpuSw, ao;
};

class OutputChoice : public testing::TestWithParam<OutputCase> {};

TEST_P(OutputChoice, PicksOutputsFromTheSwitches) {
    const OutputCase& c = GetParam();
    const QList<MpvOption> options = mpvOptions(c.choice);
    EXPECT_EQ(drawsIntoWindow(c.choice), c.draws);
    EXPECT_EQ(valueOf(options, "vo"), c.vo);
    EXPECT_EQ(valueOf(options, "gpu-sw"), c.gpuSw);
    EXPECT_EQ(valueOf(options, "ao"), c.ao);
    // Whatever the outputs: seeks land where asked on the null output, and mpv leaves clicks,
    // scripts, web helpers and the screen alone.
    EXPECT_EQ(valueOf(options, "ao-null-buffer"), "0.02");
    EXPECT_EQ(valueOf(options, "input-cursor"), "no");
    EXPECT_EQ(valueOf(options, "cursor-autohide"), "no");
    EXPECT_EQ(valueOf(options, "load-scripts"), "no");
    EXPECT_EQ(valueOf(options, "ytdl"), "no");
    EXPECT_EQ(valueOf(options, "osd-level"), "0");
}

const QString kWav = QStringLiteral("wav:/tmp/out.wav");
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Switches, OutputChoice,
    testing::Values(
        OutputCase{"headless",               {"null", "null", false}, false, "null", "", "null"},
        OutputCase{"null_video_in_a_window", {"NULL", "null", true}, false, "null", "", "null"},
        OutputCase{"window",                 {"auto", "null", true}, true, "gpu,x11", "yes", "null"},
        OutputCase{"unset_switches_in_a_window", {"", "", true}, true, "gpu,x11", "yes",
                   "pulse,alsa,null"},
        OutputCase{"no_window",              {"auto", "auto", false}, false, "null", "",
                   "pulse,alsa,null"},
        OutputCase{"engine_writes_wav",      {"null", kWav, false}, false, "null", "", "null"}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// The options reach a real core and are all understood by this libmpv.
TEST(MpvPlayerCore, StartsHeadlessWithTheChosenOptions) {
    bw::test::ScopedXdgHome home;
    MpvPlayer player;
    ASSERT_TRUE(player.isValid());
    EXPECT_FALSE(player.drawsIntoWindow());
    EXPECT_FALSE(player.isActive());
    for (const MpvOption& option : mpvOptions(outputChoiceFromEnvironment(false))) {
        const QString applied = player.mpvProperty(option.name.constData());
        EXPECT_FALSE(applied.isEmpty()) << option.name.toStdString() << " unknown to libmpv";
        if (option.name == "ao-null-buffer") {
            EXPECT_DOUBLE_EQ(applied.toDouble(), 0.02);
        } else if (option.name != "ao" && option.name != "vo") { // lists read back in mpv's form
            EXPECT_EQ(applied, QString::fromUtf8(option.value)) << option.name.toStdString();
        }
    }
    EXPECT_TRUE(player.mpvProperty("vo").contains(u"null"));
    EXPECT_TRUE(player.mpvProperty("ao").contains(u"null"));
}

// The names of this process's threads.
QStringList threadNames() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// mpv's built-in scripts (statistics overlay, console, automatic profiles) would each run a Lua
// interpreter on a thread of its own for as long as the core lives.
TEST(MpvPlayerCore, RunsNoScriptThreads) {
    bw::test::ScopedXdgHome home;
    MpvPlayer player;
    ASSERT_TRUE(player.isValid());
    // Scripts start with the core; by the time a property reads back they are running.
    ASSERT_FALSE(player.mpvProperty("mpv-version").isEmpty());
    const QStringList names = threadNames();
    ASSERT_TRUE(names.contains(QStringLiteral("mpv/mpv core"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("mpv/lua script")))
        << names.join(u',').toStdString();
}

// A desktop session's own number format (here C.utf8, which libmpv refuses as it does
// zh_CN.UTF-8) does not keep the player from starting.
TEST(MpvPlayerCore, StartsUnderTheSessionsNumberFormat) {
    bw::test::ScopedXdgHome home;
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "C.utf8"))
        GTEST_SKIP() << "no C.utf8 locale here";
    MpvPlayer player;
    EXPECT_TRUE(player.isValid());
    std::setlocale(LC_NUMERIC, before.c_str());
}

} // namespace
} // namespace bw::video
