/*
 * Opens a library with dlopen, looks up symbols with dlsym and closes it with dlclose.
 */
#include "platform/sharedlibrary.h"

#include <dlfcn.h>

namespace bw::platform {

SharedLibrary::SharedLibrary(const char* fileName)
    : m_handle(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}

SharedLibrary::~SharedLibrary() {
    if (m_handle)
        ::dlclose(m_handle);
}

void* SharedLibrary::symbol(const char* name) const {
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

} // namespace bw::platform
