/*
 * Runs the include-layer check on the real source tree and on a table of small fixture trees, each
 * written to a temporary folder and compared violation by violation with its expected list.
 */
#include "architecture/includelayers.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace bw::architecture;
namespace fs = std::filesystem;

namespace {

// Joins every violation's message, one per line, for the failure output.
std::string listing(const IncludeScan& scan) {
    std::string text;
    for (const auto& violation : scan.violations)
        text += toString(violation) + "\n";
    return text;
}

// A path starting with "../" puts the file beside src/, outside the scanned tree.
struct FixtureFile {
    std::string path; // relative to the fixture's src/
    std::string text;
};

struct ExpectedViolation {
    std::string file;
    int line;
    std::string included;
    // Needs only to occur somewhere in the reported reason.
    std::string reasonHas;
};

// The filesRead a fixture should give: each .h and .cpp inside src/, counting those in folders
// missing from the table, since the scan counts a file before looking up its group.
int sourceFilesUnderSrc(const std::vector<FixtureFile>& files) {
    int count = 0;
    for (const auto& file : files) {
        const auto extension = fs::path(file.path).extension();
        count += !file.path.starts_with("../") && (extension == ".h" || extension == ".cpp");
    }
    return count;
}

} // namespace

TEST(IncludeLayers, SourceTreeKeepsToItsLayers) {
    const auto scan = checkIncludeLayers(BW_SOURCE_DIR "/src");
    // Guards against a wrong path, since a missing folder gives an empty, violation-free scan.
    EXPECT_GT(scan.filesRead, 0) << "no sources found under " BW_SOURCE_DIR "/src";
    EXPECT_TRUE(scan.violations.empty()) << listing(scan);
}

// Worked cases: playback/engine/decoder.cpp is in group playback/engine on layer 2, so including
// playback/play.h on layer 4 is upward; skin/artwork/knobs.cpp and skin/paint.h share group skin,
// so "../paint.h" passes; in the last case only core/text.cpp and shell/program.h are read, and
// every include of core/text.cpp is skipped.
TEST(IncludeLayers, FixtureTrees) {
    const struct {
        // Names the case in failure output through SCOPED_TRACE.
        const char* what;
        std::vector<FixtureFile> files;
        // Ordered as the scan reports them; an empty list means the tree must come out clean.
        std::vector<ExpectedViolation> expected;
    } cases[] = {
        {"upward includes, however the directive is spaced",
         {{"core/strings.h", "#pragma once\n\n#include <QString>\n#include \"playback/play.h\"\n"},
          {"core/strings.cpp", "  #  include   \"shell/program.h\"\n"},
          {"playback/play.h", ""},
          {"shell/program.h", ""}},
         {{"core/strings.cpp", 1, "shell/program.h", "upward"},
          {"core/strings.h", 4, "playback/play.h", "upward"}}},
        {"an upward include written relative to the file",
         {{"core/strings.cpp", "#include \"strings.h\"\n#include \"../shell/program.h\"\n"},
          {"core/strings.h", ""},
          {"shell/program.h", ""}},
         {{"core/strings.cpp", 2, "../shell/program.h", "upward"}}},
        {"peers on one layer stay apart",
         {{"playlist/clist.cpp", "#include \"playlist/clist.h\"\n#include \"lyrics/scheme.h\"\n"},
          {"playlist/clist.h", ""},
          {"lyrics/scheme.h", ""},
          {"skin/artwork/knobs.cpp", "#include \"video/frame.h\"\n"},
          {"video/frame.h", "#include \"mediainfo/tags.h\"\n"},
          {"mediainfo/tags.h", ""},
          {"playback/engine/decoder.h", "#include \"skin/paint.h\"\n"},
          {"skin/paint.h", ""}},
         {{"playback/engine/decoder.h", 1, "skin/paint.h", "sideways"},
          {"playlist/clist.cpp", 2, "lyrics/scheme.h", "sideways"},
          {"skin/artwork/knobs.cpp", 1, "video/frame.h", "sideways"},
          {"video/frame.h", 1, "mediainfo/tags.h", "sideways"}}},
        {"a window includes another window",
         {{"windows/main/frmmain.cpp",
           "#include \"windows/main/frmmain.h\"\n#include \"windows/playlist/frmpl.h\"\n"},
          {"windows/main/frmmain.h", ""},
          {"windows/playlist/frmpl.h", ""}},
         {{"windows/main/frmmain.cpp", 2, "windows/playlist/frmpl.h",
           "a window includes another window"}}},
        {"the window base includes a window",
         {{"windows/docking.cpp",
           "#include \"windows/docking.h\"\n#include \"windows/main/a.h\"\n"},
          {"windows/docking.h", ""},
          {"windows/main/a.h", ""}},
         {{"windows/docking.cpp", 2, "windows/main/a.h", "upward"}}},
        {"the engine sits below playback",
         {{"playback/engine/decoder.cpp", "\n#include \"playback/play.h\"\n"},
          {"playback/play.h", ""}},
         {{"playback/engine/decoder.cpp", 2, "playback/play.h", "upward"}}},
        {"folders missing from the table",
         {{"core/strings.cpp", "#include \"gadgets/gadget.h\"\n"},
          {"gadgets/gadget.h", "#include \"core/strings.h\"\n"},
          {"core/strings.h", ""},
          {"main.cpp", ""}},
         {{"core/strings.cpp", 1, "gadgets/gadget.h", "src/gadgets is not in the layer table"},
          {"gadgets/gadget.h", 0, "", "src/gadgets is not in the layer table"},
          {"main.cpp", 0, "", "folder src is not in the layer table"}}},
        {"downward and same-group includes",
         {{"app/main.cpp", "#include \"shell/program.h\"\n#include \"platform/files.h\"\n"},
          {"shell/program.h", "#include \"windows/main/frmmain.h\"\n#include \"playback/play.h\"\n"
                              "#include \"lyrics/scheme.h\"\n"},
          {"windows/main/frmmain.h",
           "#include \"windows/skinnedwindow.h\"\n#include \"windows/main/layout.h\"\n"},
          {"windows/main/layout.h", ""},
          {"windows/skinnedwindow.h", "#include \"playback/play.h\"\n"},
          {"playback/play.h", "#include \"playback/engine/decoder.h\"\n#include \"skin/paint.h\"\n"
                              "#include \"mediainfo/tags.h\"\n#include \"equalizer/bands.h\"\n"},
          {"equalizer/bands.h", ""},
          {"playback/engine/decoder.h", "#include \"core/text.h\"\n"},
          {"lyrics/scheme.h", "#include \"video/frame.h\"\n"},
          {"skin/artwork/knobs.cpp",
           "#include \"skin/paint.h\"\n#include \"../paint.h\"\n#include \"knobs.h\"\n"},
          {"skin/artwork/knobs.h", ""},
          {"skin/paint.h", "#include \"core/text.h\"\n"},
          {"mediainfo/tags.h", ""},
          {"video/frame.h", "#include \"platform/files.h\"\n"},
          {"core/text.h", "#include \"platform/files.h\"\n"},
          {"platform/files.h", ""}},
         {}},
        {"includes that are not project headers",
         {{"core/text.cpp", "#include <shell/program.h>\n"
                            "// #include \"shell/program.h\"\n"
                            "#include \"ui_frmmain.h\"\n"
                            "#include \"shell/program.moc\"\n"
                            "#include \"../../outside.h\"\n"},
          {"shell/program.h", ""},
          {"shell/program.moc", ""},
          {"shell/CMakeLists.txt", "#include \"gadgets/gadget.h\"\n"},
          {"gadgets/notes.txt", ""},
          {"../outside.h", ""}},
         {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh temporary folder per case, removed at the end of the iteration, keeps the
        // fixture trees apart.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Converting through UTF-16 lets fs::path take the Qt path whatever characters it holds.
        const fs::path src = fs::path(dir.path().toStdU16String()) / "src";
        for (const auto& file : c.files) {
            const fs::path path = src / file.path;
            fs::create_directories(path.parent_path());
            // An empty text still creates the file, which is all resolve needs to find a target.
            std::ofstream(path) << file.text;
        }

        const auto scan = checkIncludeLayers(src);

        EXPECT_EQ(scan.filesRead, sourceFilesUnderSrc(c.files));
        // ASSERT stops the whole test on a count mismatch, so the indexing below never runs past
        // the end; later cases are then not run.
        ASSERT_EQ(scan.violations.size(), c.expected.size()) << listing(scan);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto& got = scan.violations[i];
            const auto& want = c.expected[i];
            EXPECT_EQ(got.file, want.file);
            EXPECT_EQ(got.line, want.line);
            EXPECT_EQ(got.included, want.included);
            // Reasons are matched by substring, so message details beyond reasonHas may change
            // freely.
            EXPECT_NE(got.reason.find(want.reasonHas), std::string::npos) << got.reason;
        }
    }
}
