/*
 * Limits glibc to one malloc arena at start-up, unless the environment already sets an arena
 * limit.
 */
#include "platform/heaparenas.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace bw::platform {

void useOneHeapArena() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max")))
        return;
    mallopt(M_ARENA_MAX, 1);
}

} // namespace bw::platform
