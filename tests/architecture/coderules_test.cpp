/*
 * Checks both code rules against the real source tree and against small trees written to a
 * temporary folder, pinning each expected violation by file and line.
 */
#include "architecture/coderules.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

using namespace bw::architecture;
namespace fs = std::filesystem;

namespace {

// Joins the violations, one per line, to print beside a failing expectation.
std::string listing(const std::vector<RuleViolation>& violations) {
    std::string text;
    for (const auto& violation : violations)
        text += toString(violation) + "\n";
    return text;
}

struct Tree {
    QTemporaryDir dir;
    fs::path src() const { return fs::path(dir.path().toStdU16String()) / "src"; }
    void write(const std::string& path, const std::string& text) const {
        // Parent folders are created first, so tests can name nested paths directly.
        fs::create_directories((src() / path).parent_path());
        std::ofstream(src() / path) << text;
    }
};

std::vector<std::pair<std::string, int>> places(const std::vector<RuleViolation>& violations) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& v : violations)
        out.emplace_back(v.file, v.line);
    return out;
}

} // namespace

TEST(CodeRules, SourceTreeKeepsThem) {
    const fs::path src = BW_SOURCE_DIR "/src";
    const auto branches = checkBackendBranches(src);
    EXPECT_TRUE(branches.empty()) << listing(branches);
    const auto members = checkWindowMembers(src);
    EXPECT_TRUE(members.empty()) << listing(members);
}

TEST(CodeRules, PlaybackBranchesOnTheKindOnlyInTheBackendSelection) {
    Tree tree;
    ASSERT_TRUE(tree.dir.isValid());
    // Only the exempt selection file and the engine folder name kinds here without report;
    // frmmain.cpp lies outside playback/ and is never read.
    tree.write("playback/backends.cpp", "case core::MediaKind::Mpeg: return engine;\n");
    tree.write("playback/engine/engine.cpp", "if (kind == MediaKind::Mpeg) {}\n");
    tree.write("playback/controller.cpp", "// MediaKind::Real in a comment is fine\n"
                                          "if (m_kind == core::MediaKind::Real)\n"
                                          "    stop();\n"
                                          "else if (kind == MediaKind::Playlist) {}\n");
    tree.write("playback/videoevents.h", "bool b = k != MediaKind::Other;\n");
    tree.write("windows/main/frmmain.cpp", "if (k == MediaKind::Mpeg) {}\n");

    const auto found = checkBackendBranches(tree.src());
    // Sorted paths put controller.cpp before videoevents.h; the header shows that .h files are
    // read too.
    EXPECT_EQ(places(found), (std::vector<std::pair<std::string, int>>{
                                 {"playback/controller.cpp", 2}, {"playback/videoevents.h", 1}}))
        << listing(found);
}

TEST(CodeRules, WindowHeadersHoldNoModelState) {
    Tree tree;
    ASSERT_TRUE(tree.dir.isValid());
    tree.write("windows/equalizer/frmeq.h", "class frmEQ {\n"
                                            "    EqualizerModel& m_model;\n"
                                            "    EqState m_state;\n"
                                            "    int m_held = -1; // EqState m_old;\n"
                                            "};\n");
    tree.write("windows/lyrics/frmlyrics.h", "    std::array<lyrics::LyricsScheme, 3> m_schemes;\n"
                                             "    const LyricsModel* m_model = nullptr;\n"
                                             "    LrcLyrics m_lyrics{};\n"
                                             "    void setScheme(const LyricsScheme& scheme);\n");
    tree.write("windows/main/frmmain.h", "    bool m_topMost = false;\n"
                                         "    bool m_painted = false;\n"
                                         "    core::LayoutModel& m_layout;\n");
    // Neither file is read: one is not a header, the other lies outside windows/.
    tree.write("windows/main/frmmain.cpp", "EqState m_state;\n");
    tree.write("lyrics/lyricsmodel.h", "    std::array<LyricsScheme, 3> m_schemes;\n");

    const auto found = checkWindowMembers(tree.src());
    EXPECT_EQ(places(found), (std::vector<std::pair<std::string, int>>{
                                 {"windows/equalizer/frmeq.h", 3},
                                 {"windows/lyrics/frmlyrics.h", 1},
                                 {"windows/lyrics/frmlyrics.h", 3},
                                 {"windows/main/frmmain.h", 1},
                             }))
        << listing(found);
}
