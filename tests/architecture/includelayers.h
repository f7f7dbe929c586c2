#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw::architecture {

// A group of source folders under src/ and the layer it sits on. A file may include files of
// its own group and of groups on lower layers; groups sharing a layer are peers and stay apart.
struct LayerGroup {
    std::string_view folder; // relative to src/; "x/*" makes each subfolder of x its own group
    int layer;
    std::string_view role; // how a member of the group is named in messages
};

// Top to bottom. A file belongs to the group of the longest folder that holds it, so
// "playback/engine" wins over "playback" and "windows/*" over "windows".
inline constexpr LayerGroup kIncludeLayers[] = {
    {"app", 8, "application"},
    {"shell", 7, "composition root"},
    {"windows/*", 6, "window"},
    {"windows", 5, "window base"},
    {"playback", 4, "playback"},
    {"playlist", 3, "model"},
    {"equalizer", 3, "model"},
    {"lyrics", 3, "model"},
    {"skin", 2, "media service"},
    {"video", 2, "media service"},
    {"mediainfo", 2, "media service"},
    {"playback/engine", 2, "media service"},
    {"core", 1, "core"},
    {"platform", 0, "platform"},
};

struct IncludeViolation {
    std::string file; // relative to src/, with "/" separators
    int line;         // 1-based; 0 when the whole file is at fault
    std::string included;
    std::string reason;
};

struct IncludeScan {
    int filesRead = 0;
    std::vector<IncludeViolation> violations; // ordered by file, then line
};

// Reads the quoted includes of every .h and .cpp file under srcRoot and reports those that
// break the layer table. Includes that name no file under srcRoot (generated headers) and
// "*.moc" includes are not project dependencies and are skipped.
IncludeScan checkIncludeLayers(const std::filesystem::path& srcRoot);

// "src/<file>:<line>: includes <path>: <reason>", or "src/<file>: <reason>" for a whole file.
std::string toString(const IncludeViolation& violation);

} // namespace bw::architecture
