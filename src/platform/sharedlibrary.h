#pragma once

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

} // namespace bw::platform
