/*
 * Two line-by-line rule checks over the tree under src/, each giving one RuleViolation per
 * offending line. Both walk the sorted file list from filesUnder and read each file top to bottom,
 * so results come ordered by path, then line. Both cut each line at its first "//" with codeOf, so
 * text in a trailing comment never counts.
 */
#include "architecture/coderules.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace bw::architecture {

namespace fs = std::filesystem;

namespace {

// The files under root/folder with one of the extensions, relative to root, sorted.
std::vector<fs::path> filesUnder(const fs::path& root, std::string_view folder,
                                 std::initializer_list<std::string_view> extensions) {
    std::vector<fs::path> files;
    // One error_code serves the iterator and each is_regular_file call, so a failure in either
    // ends the walk with the files found so far.
    std::error_code error;
    for (fs::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string extension = it->path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end() &&
            it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(root));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The line without a trailing // comment.
std::string_view codeOf(std::string_view line) {
    const auto comment = line.find("//");
    return comment == std::string_view::npos ? line : line.substr(0, comment);
}

// A member declaration "<type...> m_name" (ending in ; = or {) that holds one of the model types
// by value: the type text before the name has no & or *.
bool holdsModelType(std::string_view code, std::string* what) {
    // Anchored at the line start, and the type group may hold no ( ) & * ; or =, so references,
    // pointers and function declarations never match; "LrcLyrics m_lyrics{};" gives type
    // "LrcLyrics" and name "m_lyrics".
    static const std::regex member(R"(^\s*([^()&*;=]*?)\s*\b(m_\w+)\s*[;={])");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(code.begin(), code.end(), match, member))
        return false;
    const std::string type = match[1].str();
    const std::string name = match[2].str();
    for (std::string_view model : kModelStateTypes) {
        // Whole-word match, so "lyrics::LyricsScheme" inside a template argument counts, while a
        // longer name that merely contains a model type's name does not.
        const std::regex word("\\b" + std::string(model) + "\\b");
        if (std::regex_search(type, word)) {
            *what = name + " holds a " + std::string(model);
            return true;
        }
    }
    // A name in kLayoutMemberNames is reported whatever its type, as in "bool m_topMost = false;".
    for (std::string_view layoutName : kLayoutMemberNames) {
        if (name == layoutName) {
            *what = name + " keeps a layout switch";
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<RuleViolation> checkBackendBranches(const fs::path& srcRoot) {
    std::vector<RuleViolation> out;
    for (const fs::path& relative : filesUnder(srcRoot, "playback", {".h", ".cpp"})) {
        const std::string file = relative.generic_string();
        // generic_string gives "/" separators, so the comparison with the selection file and the
        // engine prefix holds whatever separator the platform uses.
        if (file == kBackendSelectionFile || file.starts_with("playback/engine/"))
            continue;
        std::ifstream in(srcRoot / relative);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            // A line naming two kinds yields two violations, one per kind found.
            for (std::string_view kind : kPlayingKindNames) {
                if (codeOf(text).find(kind) != std::string_view::npos)
                    out.push_back({file, line,
                                   "names " + std::string(kind) + ": only " +
                                       std::string(kBackendSelectionFile) +
                                       " chooses by the media kind"});
            }
        }
    }
    return out;
}

std::vector<RuleViolation> checkWindowMembers(const fs::path& srcRoot) {
    std::vector<RuleViolation> out;
    // Only headers are read; a .cpp under windows/ may declare such members without a report.
    for (const fs::path& relative : filesUnder(srcRoot, "windows", {".h"})) {
        std::ifstream in(srcRoot / relative);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::string what;
            if (holdsModelType(codeOf(text), &what))
                out.push_back({relative.generic_string(), line,
                               "a window holds model state (" + what + "); observe the model"});
        }
    }
    return out;
}

std::string toString(const RuleViolation& violation) {
    return "src/" + violation.file + ":" + std::to_string(violation.line) + ": " + violation.reason;
}

} // namespace bw::architecture
