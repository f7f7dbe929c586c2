#include "playback/engine/mpg123library.h"

#include "platform/sharedlibrary.h"

#include <optional>

namespace bw::engine {

namespace {

using platform::SharedLibrary;

// Stringizes after expansion, so a name the headers remap is looked up as remapped.
#define BW_SYMBOL_NAME(name) BW_SYMBOL_NAME_TEXT(name)
#define BW_SYMBOL_NAME_TEXT(name) #name
#define BW_RESOLVE(name) library.resolve(BW_SYMBOL_NAME(name), api.name)&&

// The entry points of one library, or nothing when the library or one of them is missing. The
// library stays open once found, whether complete or not.
template <typename Api, typename ResolveAll>
std::optional<Api> openLibrary(const char* fileName, ResolveAll resolveAll) {
    static const SharedLibrary library(fileName);
    Api api;
    if (!resolveAll(library, api))
        return std::nullopt;
    return api;
}

} // namespace

const Mpg123Library* mpg123Library() {
    static const std::optional<Mpg123Library> api = [] {
        auto found = openLibrary<Mpg123Library>(
            BW_LIBMPG123_SONAME, [](const SharedLibrary& library, Mpg123Library& api) {
                return BW_MPG123_ENTRY_POINTS(BW_RESOLVE) true;
            });
        // Needed only by libmpg123 before 1.27, harmless since.
        if (found)
            found->mpg123_init();
        return found;
    }();
    return api ? &*api : nullptr;
}

const Out123Library* out123Library() {
    static const std::optional<Out123Library> api = openLibrary<Out123Library>(
        BW_LIBOUT123_SONAME, [](const SharedLibrary& library, Out123Library& api) {
            return BW_OUT123_ENTRY_POINTS(BW_RESOLVE) true;
        });
    return api ? &*api : nullptr;
}

const Syn123Library* syn123Library() {
    static const std::optional<Syn123Library> api = openLibrary<Syn123Library>(
        BW_LIBSYN123_SONAME, [](const SharedLibrary& library, Syn123Library& api) {
            return BW_SYN123_ENTRY_POINTS(BW_RESOLVE) true;
        });
    return api ? &*api : nullptr;
}

#undef BW_RESOLVE
#undef BW_SYMBOL_NAME_TEXT
#undef BW_SYMBOL_NAME

} // namespace bw::engine
