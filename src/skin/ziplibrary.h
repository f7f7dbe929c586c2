#pragma once

#include <zip.h>

namespace bw::skin {

// The libzip entry points that reading a .wsz archive needs. libzip brings in OpenSSL's crypto
// library, whose loading costs start-up time and a megabyte and a half of memory in every
// session, while archives are read only when such a skin is chosen; so it is opened on first use.
struct ZipLibrary {
    decltype(&::zip_open) open;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_num_entries) get_num_entries;
    decltype(&::zip_stat_init) stat_init;
    decltype(&::zip_stat_index) stat_index;
    decltype(&::zip_fopen_index) fopen_index;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
};

// Opened the first time it is asked for and kept for the life of the process; null when libzip
// or one of its entry points is missing, and archives then load like a missing skin.
const ZipLibrary* zipLibrary();

} // namespace bw::skin
