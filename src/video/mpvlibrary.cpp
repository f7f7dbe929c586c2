/*
 * Resolves libmpv's entry points into an MpvLibrary table the first time mpvLibrary() is called.
 * For the rest of the process it returns that same table, or null if any entry point was missing.
 * MpvHandle creates and destroys its cores through this table.
 */
#include "video/mpvlibrary.h"

#include "platform/sharedlibrary.h"

#include <optional>

namespace bw::video {

namespace {

std::optional<MpvLibrary> openLibrary() {
    // The run-time name of the libmpv the program was built against (libmpv.so.N).
    static const platform::SharedLibrary library(BW_LIBMPV_SONAME);
    // The table is value-initialised, so members not yet resolved stay null. It is returned only
    // once all fifteen names resolve, and resolution stops at the first name that is missing.
    MpvLibrary api{};
    const bool complete = library.resolve("mpv_create", api.create) &&
                          library.resolve("mpv_terminate_destroy", api.terminate_destroy) &&
                          library.resolve("mpv_initialize", api.initialize) &&
                          library.resolve("mpv_set_option", api.set_option) &&
                          library.resolve("mpv_set_option_string", api.set_option_string) &&
                          library.resolve("mpv_observe_property", api.observe_property) &&
                          library.resolve("mpv_set_wakeup_callback", api.set_wakeup_callback) &&
                          library.resolve("mpv_wait_event", api.wait_event) &&
                          library.resolve("mpv_command", api.command) &&
                          library.resolve("mpv_get_property", api.get_property) &&
                          library.resolve("mpv_get_property_string", api.get_property_string) &&
                          library.resolve("mpv_set_property", api.set_property) &&
                          library.resolve("mpv_set_property_string", api.set_property_string) &&
                          library.resolve("mpv_free", api.free) &&
                          library.resolve("mpv_error_string", api.error_string);
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

// The function-local static is initialised once, thread-safely, on the first call, so a failed
// open is never retried later in the process.
const MpvLibrary* mpvLibrary() {
    // Opened once; its code stays mapped to the end, as mpv's threads may outlive any owner.
    static const std::optional<MpvLibrary> api = openLibrary();
    return api ? &*api : nullptr;
}

} // namespace bw::video
