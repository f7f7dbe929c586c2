#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bw::architecture {

// Where playback chooses how an entry plays: the one file of src/playback/ (the engine aside)
// that may name the playing media kinds.
inline constexpr std::string_view kBackendSelectionFile = "playback/backends.cpp";
inline constexpr std::string_view kPlayingKindNames[] = {"MediaKind::Mpeg", "MediaKind::Real",
                                                         "MediaKind::Other"};

// The state that models hold and windows only observe: a window header holding one of these by
// value (not a reference or pointer to it), or a member named after a layout switch, keeps
// state that belongs to a model.
inline constexpr std::string_view kModelStateTypes[] = {
    "EqState",     "EqualizerModel", "LrcLyrics",  "LyricsScheme",
    "LyricsModel", "LayoutModel",    "StatusModel"};
inline constexpr std::string_view kLayoutMemberNames[] = {"m_topMost", "m_shadeMode", "m_showEQ",
                                                          "m_showPL", "m_showNumbers"};

struct RuleViolation {
    std::string file; // relative to src/, with "/" separators
    int line;         // 1-based
    std::string reason;
};

// Files of src/playback/ (not playback/engine/) other than the backend selection that name a
// playing media kind: they branch on the kind instead of asking the current backend.
std::vector<RuleViolation> checkBackendBranches(const std::filesystem::path& srcRoot);

// Headers under src/windows/ that declare a member holding model state (see above).
std::vector<RuleViolation> checkWindowMembers(const std::filesystem::path& srcRoot);

// "src/<file>:<line>: <reason>"
std::string toString(const RuleViolation& violation);

} // namespace bw::architecture
