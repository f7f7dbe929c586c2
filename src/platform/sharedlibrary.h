#pragma once

#include <optional>

namespace bw::platform {

// A shared library opened at run time. Its code stays mapped until the process ends, even after
// the object goes, so a thread still inside it while the process exits is safe. Free of Qt, so
// code that is built on its own (the engine's core under the fuzzers) can open libraries too.
class SharedLibrary {
public:
    // Opens the library by its run-time file name (libNAME.so.N); isLoaded() tells whether it
    // was found.
    explicit SharedLibrary(const char* fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isLoaded() const { return m_handle != nullptr; }

    // Points target at one entry point; false when the library lacks it.
    template <typename Function>
    bool resolve(const char* name, Function& target) const {
        target = reinterpret_cast<Function>(symbol(name));
        return target != nullptr;
    }

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
};

// The entry points of one library, resolved by resolveAll(library, api), or nothing when the
// library or one of them is missing. The library stays open once found, whether complete or
// not; each caller's resolveAll (a lambda of its own) has a library of its own.
template <typename Api, typename ResolveAll>
std::optional<Api> openEntryPoints(const char* fileName, ResolveAll resolveAll) {
    static const SharedLibrary library(fileName);
    Api api;
    if (!resolveAll(library, api))
        return std::nullopt;
    return api;
}

} // namespace bw::platform

// For a list of entry points X(name): resolves one into api.name, by its name after the headers'
// macros are expanded (mpg123_param is mpg123_param2), within a resolveAll lambda whose
// parameters are `library` and `api`: `return LIST(BW_RESOLVE_ENTRY) true;`.
#define BW_ENTRY_NAME(name) BW_ENTRY_NAME_TEXT(name)
#define BW_ENTRY_NAME_TEXT(name) #name
#define BW_RESOLVE_ENTRY(name) library.resolve(BW_ENTRY_NAME(name), api.name)&&
// For the same list: the member holding one entry point, typed as the header declares it.
#define BW_ENTRY_POINT_MEMBER(name) decltype(&::name) name = nullptr;
