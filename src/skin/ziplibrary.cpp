/*
 * Loads libzip on first use and hands out its entry points: zipLibrary() runs openLibrary() once
 * and caches either the full table or nothing, so every caller gets the same pointer or the same
 * null.
 */
#include "skin/ziplibrary.h"

#include "platform/sharedlibrary.h"

#include <optional>

namespace bw::skin {

namespace {

std::optional<ZipLibrary> openLibrary() {
    // The run-time name of the libzip the program was built against (libzip.so.N).
    static const platform::SharedLibrary library(BW_LIBZIP_SONAME);
    ZipLibrary api{};
    const bool complete =
        library.resolve("zip_open", api.open) && library.resolve("zip_discard", api.discard) &&
        library.resolve("zip_get_num_entries", api.get_num_entries) &&
        library.resolve("zip_stat_init", api.stat_init) &&
        library.resolve("zip_stat_index", api.stat_index) &&
        library.resolve("zip_fopen_index", api.fopen_index) &&
        library.resolve("zip_fread", api.fread) && library.resolve("zip_fclose", api.fclose);
    // One missing entry point discards the whole table, and the && chain stops resolving at the
    // first failure.
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

const ZipLibrary* zipLibrary() {
    static const std::optional<ZipLibrary> api = openLibrary();
    return api ? &*api : nullptr;
}

} // namespace bw::skin
