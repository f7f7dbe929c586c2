#pragma once

// The libmpg123, libout123 and libsyn123 entry points the engine uses. The libraries are opened
// on first use, not linked, each on its own: libmpg123 when the first player is made, libout123
// when a sound device is first looked for, libsyn123 when a stream first needs another rate. A
// session that never plays MPEG audio loads none of them, start-up (which plays nothing) waits
// for none, and playing to the null or WAV output keeps the device and resampling code out of
// memory. No Qt here, so the fuzz target can build the engine's core on its own.

#include "platform/sharedlibrary.h"

#include <mpg123.h>
#include <out123.h>
#include <syn123.h>

// Each list names the entry points of one library. The names go through the headers' macros
// (mpg123_param is mpg123_param2, for one), so the members and the symbols looked up are the
// ones the headers declare.
#define BW_MPG123_ENTRY_POINTS(X)                                                                  \
    X(mpg123_init)                                                                                 \
    X(mpg123_new)                                                                                  \
    X(mpg123_delete)                                                                               \
    X(mpg123_param)                                                                                \
    X(mpg123_format_none)                                                                          \
    X(mpg123_rates)                                                                                \
    X(mpg123_format)                                                                               \
    X(mpg123_replace_reader_handle)                                                                \
    X(mpg123_open_handle)                                                                          \
    X(mpg123_getformat)                                                                            \
    X(mpg123_errcode)                                                                              \
    X(mpg123_info2)                                                                                \
    X(mpg123_scan)                                                                                 \
    X(mpg123_length)                                                                               \
    X(mpg123_framepos)                                                                             \
    X(mpg123_close)                                                                                \
    X(mpg123_read)                                                                                 \
    X(mpg123_seek)                                                                                 \
    X(mpg123_tell)                                                                                 \
    X(mpg123_reset_eq)                                                                             \
    X(mpg123_eq2)                                                                                  \
    X(mpg123_volume)
#define BW_OUT123_ENTRY_POINTS(X)                                                                  \
    X(out123_new)                                                                                  \
    X(out123_del)                                                                                  \
    X(out123_param)                                                                                \
    X(out123_open)                                                                                 \
    X(out123_driver_info)                                                                          \
    X(out123_start)                                                                                \
    X(out123_play)                                                                                 \
    X(out123_pause)                                                                                \
    X(out123_continue)                                                                             \
    X(out123_stop)                                                                                 \
    X(out123_drop)                                                                                 \
    X(out123_drain)                                                                                \
    X(out123_close)
#define BW_SYN123_ENTRY_POINTS(X)                                                                  \
    X(syn123_new)                                                                                  \
    X(syn123_del)                                                                                  \
    X(syn123_resample_maxrate)                                                                     \
    X(syn123_setup_resample)                                                                       \
    X(syn123_resample_count)                                                                       \
    X(syn123_resample)                                                                             \
    X(syn123_conv)

namespace bw::engine {

struct Mpg123Library {
    BW_MPG123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct Out123Library {
    BW_OUT123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct Syn123Library {
    BW_SYN123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};

// Each opens its library the first time it is asked for and keeps it for the life of the
// process (any thread may ask). Null when the library or one of its entry points is missing:
// without libmpg123 the engine refuses every file as one it cannot decode, without libout123 it
// plays to no device, without libsyn123 it refuses a stream whose rate the output cannot take.
const Mpg123Library* mpg123Library();
const Out123Library* out123Library();
const Syn123Library* syn123Library();

} // namespace bw::engine
