/*
 * Installs, once per process, an error handler into libasound loaded at run time, so its messages
 * reach a function here instead of going straight to standard error. The handler is chosen on the
 * first call: print when the log variable says debug, else drop, which discards everything.
 */
#include "platform/alsamessages.h"

#include "platform/sharedlibrary.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bw::platform {

namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

bool debugLog() {
    const char* log = std::getenv("BRINDLEWAVES_LOG");
    return log && std::strcmp(log, "debug") == 0;
}

void drop(const char*, int, const char*, int, const char*, ...) {}

// The error number is not printed; each message becomes one line, with its source place ahead of
// it.
void print(const char* file, int line, const char* function, int, const char* format, ...) {
    std::fprintf(stderr, "brindlewaves: ALSA %s:%d (%s): ", file, line, function);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace

void quietAlsaMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Kept open for the process's life: the handler must outlive every user of the library.
        static const SharedLibrary alsa("libasound.so.2");
        SetErrorHandler setHandler = nullptr;
        // When libasound or its setter cannot be found, nothing is installed. The log variable is
        // read only here, once, so changing it later has no effect.
        if (alsa.resolve("snd_lib_error_set_handler", setHandler))
            setHandler(debugLog() ? &print : &drop);
    });
}

} // namespace bw::platform
