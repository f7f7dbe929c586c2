/*
 * Lists, as X-macros, every function the audio decoders call from libsndfile, libfaad and FFmpeg,
 * and declares one table struct per library built from those lists. Each list is expanded here to
 * declare the table's members, and again in codeclibraries.cpp to resolve them and, for FFmpeg, to
 * copy them. A function added to a list is therefore declared, resolved and copied with no other
 * change. The library headers supply the declarations of the listed names and the types the
 * decoders pass through them; FFmpeg's are C headers and sit inside extern "C".
 */
#pragma once

// The libsndfile, libfaad and FFmpeg entry points the decoders of other audio formats use. Like
// libmpg123 they are opened on first use, never linked: libsndfile (small) for the first FLAC,
// Ogg Vorbis, Opus, WAV or AIFF file, libfaad (small) for the first AAC file in MP4, FFmpeg's
// libraries (which bring many others with them) only for a format neither reads. No Qt here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}
#include "platform/sharedlibrary.h"

#include <neaacdec.h>
#include <sndfile.h>

// libsndfile's entry points. Every name must be a function the library exports, since a missing
// one makes sndfileLibrary() return null.
#define BW_SNDFILE_ENTRY_POINTS(X)                                                                 \
    X(sf_open_fd)                                                                                  \
    X(sf_close)                                                                                    \
    X(sf_readf_float)                                                                              \
    X(sf_seek)                                                                                     \
    X(sf_error)                                                                                    \
    X(sf_command)
// Every libfaad call AacDecoder makes. Any name that fails to resolve leaves faadLibrary() null.
#define BW_FAAD_ENTRY_POINTS(X)                                                                    \
    X(NeAACDecOpen)                                                                                \
    X(NeAACDecClose)                                                                               \
    X(NeAACDecGetCurrentConfiguration)                                                             \
    X(NeAACDecSetConfiguration)                                                                    \
    X(NeAACDecInit2)                                                                               \
    X(NeAACDecDecode)                                                                              \
    X(NeAACDecPostSeekReset)
// The FFmpeg lists are split by the library that exports each name, because each list is resolved
// against its own library. A name under the wrong list fails to resolve and makes libavLibrary()
// null.
#define BW_AVUTIL_ENTRY_POINTS(X)                                                                  \
    X(av_malloc)                                                                                   \
    X(av_free)                                                                                     \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_frame_unref)                                                                              \
    X(av_log_set_level)                                                                            \
    X(av_channel_layout_default)                                                                   \
    X(av_channel_layout_uninit)                                                                    \
    X(av_rescale_q)
#define BW_AVCODEC_ENTRY_POINTS(X)                                                                 \
    X(avcodec_find_decoder)                                                                        \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_free_context)                                                                        \
    X(avcodec_parameters_to_context)                                                               \
    X(avcodec_open2)                                                                               \
    X(avcodec_send_packet)                                                                         \
    X(avcodec_receive_frame)                                                                       \
    X(avcodec_flush_buffers)                                                                       \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_unref)
#define BW_AVFORMAT_ENTRY_POINTS(X)                                                                \
    X(avformat_alloc_context)                                                                      \
    X(avformat_open_input)                                                                         \
    X(avformat_find_stream_info)                                                                   \
    X(avformat_close_input)                                                                        \
    X(av_find_best_stream)                                                                         \
    X(av_read_frame)                                                                               \
    X(av_seek_frame)                                                                               \
    X(avio_alloc_context)                                                                          \
    X(avio_context_free)
// swr_alloc_set_opts2 takes channel-layout structures of the kind av_channel_layout_default fills
// and av_channel_layout_uninit releases, which is why those avutil names sit in the avutil list.
#define BW_SWRESAMPLE_ENTRY_POINTS(X)                                                              \
    X(swr_alloc_set_opts2)                                                                         \
    X(swr_init)                                                                                    \
    X(swr_convert)                                                                                 \
    X(swr_free)

namespace bw::engine {

// Filled once by sndfileLibrary() and faadLibrary() with one member per listed name, then only
// handed out as const pointers.
struct SndfileLibrary {
    BW_SNDFILE_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
struct FaadLibrary {
    BW_FAAD_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};
// FFmpeg's four libraries, usable only together.
struct LibavLibrary {
    // Members of all four lists sit in one flat table, so a decoder reaches any FFmpeg function
    // through a single pointer.
    BW_AVUTIL_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
    BW_AVCODEC_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
    BW_AVFORMAT_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
    BW_SWRESAMPLE_ENTRY_POINTS(BW_ENTRY_POINT_MEMBER)
};

// Each opens its libraries the first time it is asked for and keeps them for the life of the
// process (any thread may ask); null when one of them or of their entry points is missing.
const SndfileLibrary* sndfileLibrary();
const FaadLibrary* faadLibrary();
// The first call loads four libraries and whatever they bring with them; later calls only return
// the stored pointer.
const LibavLibrary* libavLibrary();

} // namespace bw::engine
