#include "skin/ziplibrary.h"

#include "platform/librarysymbol.h"

#include <QLibrary>
#include <optional>

namespace bw::skin {

namespace {

using platform::resolveSymbol;

std::optional<ZipLibrary> openLibrary() {
    // The run-time name of the libzip the program was built against (libzip.so.N).
    static QLibrary library(QStringLiteral(BW_LIBZIP_SONAME));
    if (!library.load())
        return std::nullopt;
    ZipLibrary api{};
    const bool complete = resolveSymbol(library, "zip_open", api.open) &&
                          resolveSymbol(library, "zip_discard", api.discard) &&
                          resolveSymbol(library, "zip_get_num_entries", api.get_num_entries) &&
                          resolveSymbol(library, "zip_stat_init", api.stat_init) &&
                          resolveSymbol(library, "zip_stat_index", api.stat_index) &&
                          resolveSymbol(library, "zip_fopen_index", api.fopen_index) &&
                          resolveSymbol(library, "zip_fread", api.fread) &&
                          resolveSymbol(library, "zip_fclose", api.fclose);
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
