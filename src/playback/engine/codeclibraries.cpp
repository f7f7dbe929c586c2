/*
 * Loads the codec libraries on first request and resolves their entry points into function-local
 * statics, so each library is looked up once per process. C++ initializes such statics only once,
 * even when several threads ask at the same time. A failed load stays recorded as an empty
 * optional and is not retried. FFmpeg is opened as four separate libraries, and their tables are
 * merged only when all four load.
 */
#include "playback/engine/codeclibraries.h"

#include <optional>

namespace bw::engine {

namespace {

using platform::openEntryPoints;
using platform::SharedLibrary;

// One library's part of the FFmpeg entry points.
struct AvutilPart {
    BW_AVUTIL_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct AvcodecPart {
    BW_AVCODEC_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct AvformatPart {
    BW_AVFORMAT_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct SwresamplePart {
    BW_SWRESAMPLE_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};

// Copies one entry point from whatever `part` names in the enclosing scope; each block below
// rebinds `part` to another library's table.
#define BW_COPY_ENTRY(name) api.name = part->name;

} // namespace

const SndfileLibrary* sndfileLibrary() {
    static const std::optional<SndfileLibrary> api = openEntryPoints<SndfileLibrary>(
        BW_LIBSNDFILE_SONAME, [](const SharedLibrary& library, SndfileLibrary& api) {
            // The resolve expansions and the final true form one return expression, and its result
            // tells openEntryPoints whether the library is usable.
            return BW_SNDFILE_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
        });
    return api ? &*api : nullptr;
}

const FaadLibrary* faadLibrary() {
    static const std::optional<FaadLibrary> api = openEntryPoints<FaadLibrary>(
        BW_LIBFAAD_SONAME, [](const SharedLibrary& library, FaadLibrary& api) {
            return BW_FAAD_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
        });
    return api ? &*api : nullptr;
}

const LibavLibrary* libavLibrary() {
    static const std::optional<LibavLibrary> api = []() -> std::optional<LibavLibrary> {
        const auto avutil = openEntryPoints<AvutilPart>(
            BW_LIBAVUTIL_SONAME, [](const SharedLibrary& library, AvutilPart& api) {
                return BW_AVUTIL_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
            });
        const auto avcodec = openEntryPoints<AvcodecPart>(
            BW_LIBAVCODEC_SONAME, [](const SharedLibrary& library, AvcodecPart& api) {
                return BW_AVCODEC_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
            });
        const auto avformat = openEntryPoints<AvformatPart>(
            BW_LIBAVFORMAT_SONAME, [](const SharedLibrary& library, AvformatPart& api) {
                return BW_AVFORMAT_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
            });
        const auto swresample = openEntryPoints<SwresamplePart>(
            BW_LIBSWRESAMPLE_SONAME, [](const SharedLibrary& library, SwresamplePart& api) {
                return BW_SWRESAMPLE_ENTRY_POINTS(BW_RESOLVE_ENTRY) true;
            });
        if (!avutil || !avcodec || !avformat || !swresample)
            return std::nullopt;
        // The tables are merged only after all four resolved, so callers get either every FFmpeg
        // function or null.
        LibavLibrary api;
        const AvutilPart* part = &*avutil;
        BW_AVUTIL_ENTRY_POINTS(BW_COPY_ENTRY) {
            const AvcodecPart* part = &*avcodec;
            BW_AVCODEC_ENTRY_POINTS(BW_COPY_ENTRY)
        }
        {
            const AvformatPart* part = &*avformat;
            BW_AVFORMAT_ENTRY_POINTS(BW_COPY_ENTRY)
        }
        {
            const SwresamplePart* part = &*swresample;
            BW_SWRESAMPLE_ENTRY_POINTS(BW_COPY_ENTRY)
        }
        // The decoders report problems as return codes; nothing is printed.
        api.av_log_set_level(AV_LOG_QUIET);
        return api;
    }();
    return api ? &*api : nullptr;
}

#undef BW_COPY_ENTRY

} // namespace bw::engine
