#include "video/mpvlibrary.h"

#include "platform/librarysymbol.h"

#include <QLibrary>
#include <optional>

namespace bw::video {

namespace {

using platform::resolveSymbol;

std::optional<MpvLibrary> openLibrary() {
    // The soname's number is the client API's major version the header was written for.
    static QLibrary library(QStringLiteral("mpv"), int(MPV_CLIENT_API_VERSION >> 16));
    if (!library.load())
        return std::nullopt;
    MpvLibrary api{};
    const bool complete =
        resolveSymbol(library, "mpv_create", api.create) &&
        resolveSymbol(library, "mpv_terminate_destroy", api.terminate_destroy) &&
        resolveSymbol(library, "mpv_initialize", api.initialize) &&
        resolveSymbol(library, "mpv_set_option", api.set_option) &&
        resolveSymbol(library, "mpv_set_option_string", api.set_option_string) &&
        resolveSymbol(library, "mpv_observe_property", api.observe_property) &&
        resolveSymbol(library, "mpv_set_wakeup_callback", api.set_wakeup_callback) &&
        resolveSymbol(library, "mpv_wait_event", api.wait_event) &&
        resolveSymbol(library, "mpv_command", api.command) &&
        resolveSymbol(library, "mpv_get_property", api.get_property) &&
        resolveSymbol(library, "mpv_get_property_string", api.get_property_string) &&
        resolveSymbol(library, "mpv_set_property", api.set_property) &&
        resolveSymbol(library, "mpv_set_property_string", api.set_property_string) &&
        resolveSymbol(library, "mpv_free", api.free) &&
        resolveSymbol(library, "mpv_error_string", api.error_string);
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

const MpvLibrary* mpvLibrary() {
    // Never unloaded: mpv's threads may outlive any object that could own it.
    static const std::optional<MpvLibrary> api = openLibrary();
    return api ? &*api : nullptr;
}

} // namespace bw::video
