/*
 * Each accessor opens its shared library once, through a function-local static that is set up on
 * the first call, and resolves the entry points its list names into a struct. If the open or any
 * lookup fails, the static stays empty and the accessor returns null from then on. Only libmpg123
 * gets a call after loading: its init runs once, before any caller receives the struct.
 */
#include "playback/engine/mpg123library.h"

#include "platform/sharedlibrary.h"

#include <optional>

namespace bw::engine {

namespace {

using platform::openEntryPoints;
using platform::SharedLibrary;

} // namespace

const Mpg123Library* mpg123Library() {
    static const std::optional<Mpg123Library> api = [] {
        auto found = openEntryPoints<Mpg123Library>(
            BW_LIBMPG123_SONAME, [](const SharedLibrary& library, Mpg123Library& api) {
                return BW_MPG123_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
            });
        // Needed only by libmpg123 before 1.27, harmless since.
        if (found)
            found->mpg123_init();
        return found;
    }();
    // The pointer refers into the static, so it stays valid for the life of the process.
    return api ? &*api : nullptr;
}

const Out123Library* out123Library() {
    static const std::optional<Out123Library> api = openEntryPoints<Out123Library>(
        BW_LIBOUT123_SONAME, [](const SharedLibrary& library, Out123Library& api) {
            return BW_OUT123_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
        });
    return api ? &*api : nullptr;
}

const Syn123Library* syn123Library() {
    static const std::optional<Syn123Library> api = openEntryPoints<Syn123Library>(
        BW_LIBSYN123_SONAME, [](const SharedLibrary& library, Syn123Library& api) {
            return BW_SYN123_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
        });
    return api ? &*api : nullptr;
}

} // namespace bw::engine
