#pragma once

namespace bw::platform {

// Makes every thread allocate from the one main heap. glibc otherwise gives new threads heaps of
// their own; the hosted player starts fresh decoder threads for every file, and what they free
// stays resident in those heaps (about 20 MB more after a few files than with one heap, which
// also hands freed memory back). A limit the user set for glibc is kept. Call before any thread
// is started.
void useOneHeapArena();

} // namespace bw::platform
