#pragma once

// The libmpg123, libout123 and libsyn123 entry points the engine uses. The three libraries are
// opened when the first player is made, not linked: a session that never plays MPEG audio never
// loads them, and start-up (which plays nothing) does not wait for them. No Qt here, so the fuzz
// target can build the engine's core on its own.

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
    X(mpg123_eq2)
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
#define BW_ENTRY_POINT_MEMBER(name) decltype(&::name) name = nullptr;
    BW_MPG123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
    BW_OUT123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
    BW_SYN123_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
#undef BW_ENTRY_POINT_MEMBER
};

// Opens the three libraries the first time it is asked for and keeps them for the life of the
// process (any thread may ask). Null when one of them or one of its entry points is missing:
// the engine then refuses every file as one it cannot decode and plays to no device.
const Mpg123Library* mpg123Library();

} // namespace bw::engine
