#include "playback/engine/mpg123library.h"

#include "platform/sharedlibrary.h"

#include <optional>

namespace bw::engine {

namespace {

using platform::SharedLibrary;

// Stringizes after expansion, so a name the headers remap is looked up as remapped.
#define BW_SYMBOL_NAME(name) BW_SYMBOL_NAME_TEXT(name)
#define BW_SYMBOL_NAME_TEXT(name) #name

std::optional<Mpg123Library> openLibraries() {
    static const SharedLibrary mpg123(BW_LIBMPG123_SONAME);
    static const SharedLibrary out123(BW_LIBOUT123_SONAME);
    static const SharedLibrary syn123(BW_LIBSYN123_SONAME);
    Mpg123Library api;
#define BW_FROM_MPG123(name) mpg123.resolve(BW_SYMBOL_NAME(name), api.name)&&
#define BW_FROM_OUT123(name) out123.resolve(BW_SYMBOL_NAME(name), api.name)&&
#define BW_FROM_SYN123(name) syn123.resolve(BW_SYMBOL_NAME(name), api.name)&&
    const bool complete = BW_MPG123_ENTRY_POINTS(BW_FROM_MPG123)
        BW_OUT123_ENTRY_POINTS(BW_FROM_OUT123) BW_SYN123_ENTRY_POINTS(BW_FROM_SYN123) true;
#undef BW_FROM_MPG123
#undef BW_FROM_OUT123
#undef BW_FROM_SYN123
    if (!complete)
        return std::nullopt;
    // Needed only by libmpg123 before 1.27, harmless since.
    api.mpg123_init();
    return api;
}

} // namespace

const Mpg123Library* mpg123Library() {
    static const std::optional<Mpg123Library> api = openLibraries();
    return api ? &*api : nullptr;
}

} // namespace bw::engine
