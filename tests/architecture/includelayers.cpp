#include "architecture/includelayers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>

namespace bw::architecture {

namespace fs = std::filesystem;

namespace {

struct Group {
    std::string name; // the folder the group stands for, e.g. "windows/main"
    // Points into kIncludeLayers, which lives for the whole program.
    const LayerGroup* row;
};

std::vector<std::string_view> folderParts(std::string_view folder) {
    std::vector<std::string_view> parts;
    while (!folder.empty()) {
        const auto slash = folder.find('/');
        parts.push_back(folder.substr(0, slash));
        folder = slash == std::string_view::npos ? std::string_view() : folder.substr(slash + 1);
    }
    return parts;
}

std::string folderOf(const fs::path& relativeFile) {
    const auto folder = relativeFile.parent_path().generic_string();
    return folder.empty() ? "src" : "src/" + folder;
}

std::optional<Group> groupOf(const fs::path& relativeFile) {
    std::vector<std::string> folders;
    for (const auto& part : relativeFile.parent_path())
        folders.push_back(part.generic_string());

    // Keeps the longest matching pattern; on equal depth the earlier row stays, since a row no
    // longer than the best is skipped.
    const LayerGroup* best = nullptr;
    std::size_t bestDepth = 0;
    for (const auto& row : kIncludeLayers) {
        const auto pattern = folderParts(row.folder);
        if (pattern.size() > folders.size() || pattern.size() <= bestDepth)
            continue;
        const bool holds = std::equal(pattern.begin(), pattern.end(), folders.begin(),
                                      [](std::string_view want, const std::string& have) {
                                          return want == "*" || want == have;
                                      });
        if (holds) {
            best = &row;
            bestDepth = pattern.size();
        }
    }
    if (!best)
        return std::nullopt;

    std::string name;
    // The name is built from the file's real folders, so each subfolder matched by "*" becomes its
    // own group.
    for (std::size_t i = 0; i < bestDepth; ++i)
        name += (i ? "/" : "") + folders[i];
    return Group{name, best};
}

// Why "from" may not include "to", or nothing when it may.
std::optional<std::string> judge(const Group& from, const Group& to) {
    // Files of one group may include each other, and any group may include one on a lower layer.
    if (from.name == to.name || to.row->layer < from.row->layer)
        return std::nullopt;
    const std::string role(from.row->role);
    // Same row with different names arises only through "*", as when windows/main includes
    // windows/playlist.
    if (from.row == to.row)
        return "a " + role + " includes another " + role + " (" + from.name + " -> " + to.name +
               ")";
    const std::string layer = std::to_string(from.row->layer);
    if (to.row->layer == from.row->layer)
        return "sideways: " + from.name + " and " + to.name + " are peers on layer " + layer;
    return "upward: " + from.name + " (layer " + layer + ") may not include " + to.name +
           " (layer " + std::to_string(to.row->layer) + ")";
}

// The path of a quoted #include on this line, or nothing.
std::string_view quotedInclude(std::string_view line) {
    // Spaces and tabs are skipped before "#", after it and after "include"; angle-bracket
    // includes, commented-out lines and a missing closing quote give an empty view.
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
    };
    skipBlanks();
    if (!line.starts_with('#'))
        return {};
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("include"))
        return {};
    line.remove_prefix(std::string_view("include").size());
    skipBlanks();
    if (!line.starts_with('"'))
        return {};
    line.remove_prefix(1);
    const auto end = line.find('"');
    // The view points into the caller's line, so it is valid only until that line changes.
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end);
}

// The included file relative to the root, looked up the way the compiler does it for quoted
// includes: beside the including file first, then from src/. Nothing when it is elsewhere.
std::optional<fs::path> resolve(const fs::path& root, const fs::path& relativeFile,
                                std::string_view included) {
    // Beside the including file first, then from root; lexically_normal folds "..", so
    // core/strings.cpp including "../shell/program.h" resolves to shell/program.h.
    for (const fs::path& base : {root / relativeFile.parent_path(), root}) {
        const fs::path candidate = (base / fs::path(included)).lexically_normal();
        std::error_code error;
        if (!fs::is_regular_file(candidate, error))
            continue;
        const fs::path relative = candidate.lexically_relative(root);
        // A file that exists but lies outside root, such as "../../outside.h" from core/text.cpp,
        // ends the lookup with nothing; the root-based candidate is then not tried.
        if (relative.empty() || *relative.begin() == "..")
            return std::nullopt;
        return relative;
    }
    return std::nullopt;
}

} // namespace

IncludeScan checkIncludeLayers(const fs::path& srcRoot) {
    IncludeScan scan;
    std::error_code error;
    // The walk and lexically_relative both work from this normalized root. A missing or non-folder
    // root returns an empty scan with filesRead 0, so an empty violation list alone does not mean
    // a clean tree.
    const fs::path root = fs::weakly_canonical(srcRoot, error);
    if (error || !fs::is_directory(root, error))
        return scan;

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        const auto extension = it->path().extension();
        if ((extension == ".h" || extension == ".cpp") && it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(root));
    }
    // A listing cut short would make a clean result meaningless.
    if (error)
        scan.violations.push_back({".", 0, "", "listing src/ failed: " + error.message()});
    std::sort(files.begin(), files.end());

    for (const auto& relative : files) {
        const std::string file = relative.generic_string();
        std::ifstream in(root / relative);
        if (!in) {
            scan.violations.push_back({file, 0, "", "could not be read"});
            continue;
        }
        // Counted before the group lookup, so a file in an unknown folder still counts as read.
        ++scan.filesRead;
        const auto from = groupOf(relative);
        if (!from) {
            scan.violations.push_back(
                {file, 0, "", "folder " + folderOf(relative) + " is not in the layer table"});
            // The includes of a file without a group are not examined.
            continue;
        }
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::string_view included = quotedInclude(text);
            if (included.empty() || included.ends_with(".moc"))
                continue;
            const auto target = resolve(root, relative, included);
            // An include naming no file under root, such as a generated header, is skipped.
            if (!target)
                continue;
            std::optional<std::string> reason;
            if (const auto to = groupOf(*target))
                reason = judge(*from, *to);
            else
                reason = "folder " + folderOf(*target) + " is not in the layer table";
            if (reason)
                scan.violations.push_back({file, line, std::string(included), *reason});
        }
    }
    return scan;
}

std::string toString(const IncludeViolation& violation) {
    const std::string where = "src/" + violation.file;
    if (violation.line == 0)
        return where + ": " + violation.reason;
    return where + ":" + std::to_string(violation.line) + ": includes " + violation.included +
           ": " + violation.reason;
}

} // namespace bw::architecture
