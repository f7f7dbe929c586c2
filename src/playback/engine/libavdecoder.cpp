/*
 * Decodes audio through FFmpeg's libraries reached via m_lib, feeding them bytes from a FileSource
 * through the libavRead and libavSeek callbacks rather than a file name. openFile opens the
 * container, picks the best audio stream, discards the others, opens its codec and builds a
 * resampler that turns any sample format into interleaved floats, one or two channels, at the
 * stream's own rate. The base class pulls frames through decode(), which hands out m_pending and
 * refills it through decodeMore() and convert(). seek() moves the demuxer to a packet at or before
 * the target, and convert() then drops the frames before it. probe() reuses openContainer to
 * report a file's streams without opening a codec.
 */
#include "playback/engine/libavdecoder.h"

#include "playback/engine/codeclibraries.h"
#include "playback/engine/errors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bw::engine {

namespace {

// Size of the buffer given to avio_alloc_context in openContainer; from then on FFmpeg's I/O
// context holds it.
constexpr int IoBufferBytes = 32 * 1024;
// Damaged packets are skipped, as every player does; this many in a row is a damaged file.
constexpr int MaxBadPackets = 64;

// Installed as the format context's io_open, so every attempt to open a further resource fails
// with EPERM.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

} // namespace

// A failed read becomes EIO and a zero-byte read becomes AVERROR_EOF, so FFmpeg never sees a plain
// 0.
int libavRead(void* opaque, unsigned char* buffer, int size) {
    auto* self = static_cast<LibavDecoder*>(opaque);
    const long n = self->m_source->read(buffer, std::size_t(size));
    if (n < 0)
        return AVERROR(EIO);
    return n == 0 ? AVERROR_EOF : int(n);
}

// AVSEEK_SIZE asks for the size, not a move, and is answered from m_size kept at open;
// AVSEEK_FORCE is stripped so the source gets a plain whence.
std::int64_t libavSeek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<LibavDecoder*>(opaque);
    if (whence & AVSEEK_SIZE)
        return self->m_size;
    return self->m_source->seek(offset, whence & ~AVSEEK_FORCE);
}

// m_lib is null when FFmpeg is not available; reopen() then reports it and close() returns at
// once.
LibavDecoder::LibavDecoder() : m_lib(libavLibrary()) {}

LibavDecoder::~LibavDecoder() {
    close();
}

int LibavDecoder::openContainer(const std::string& path) {
    // Without the library reopen gives no source, so m_lib is never used below while null.
    OpenedFile file = reopen(m_lib != nullptr, path);
    if (!file.source)
        return file.error;
    m_source = std::move(file.source);
    m_size = file.size;
    // The bytes come through our own reader: the file's name never reaches FFmpeg, so nothing
    // in it can name a protocol or another file.
    auto* buffer = static_cast<unsigned char*>(m_lib->av_malloc(IoBufferBytes));
    if (!buffer)
        return error::OutOfMemory;
    // Read-only (write flag 0) with this as opaque, so both callbacks reach m_source and m_size.
    m_io = m_lib->avio_alloc_context(buffer, IoBufferBytes, 0, this, libavRead, nullptr, libavSeek);
    if (!m_io) {
        // Nothing owns the buffer yet, so it is freed here; later failures leave what was
        // allocated to close().
        m_lib->av_free(buffer);
        return error::OutOfMemory;
    }
    m_format = m_lib->avformat_alloc_context();
    if (!m_format)
        return error::OutOfMemory;
    m_format->pb = m_io;
    // With this flag avformat_close_input leaves pb alone; close() frees m_io and its buffer
    // itself.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A container that names other files or addresses (playlists, references) never opens them.
    m_format->io_open = refuseNestedOpen;
    // No URL is passed: pb already supplies the bytes.
    if (m_lib->avformat_open_input(&m_format, nullptr, nullptr, nullptr) < 0) {
        m_format = nullptr; // freed by avformat_open_input
        return error::UnsupportedFormat;
    }
    return 0;
}

LibavDecoder::Streams LibavDecoder::probe(const std::string& path) {
    Streams found;
    // A local decoder: its destructor closes everything on each return path.
    LibavDecoder decoder;
    if (decoder.openContainer(path) != 0)
        return found;
    AVFormatContext* format = decoder.m_format;
    found.readable = true;
    // Some containers (FLV, raw streams) tell their streams only once packets are read.
    const auto typesKnown = [format] {
        return format->nb_streams > 0 &&
               std::none_of(format->streams, format->streams + format->nb_streams, [](AVStream* s) {
                   return s->codecpar->codec_type == AVMEDIA_TYPE_UNKNOWN;
               });
    };
    // find_stream_info reads packets, so it runs only when some type is unknown or no stream is
    // listed; its result is ignored and whatever streams it found are counted.
    if (!typesKnown())
        decoder.m_lib->avformat_find_stream_info(format, nullptr);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        // Cover art shows up as a video stream marked as an attached picture; only other video
        // streams count as a picture.
        if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            found.sound = true;
        else if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                 !(s->disposition & AV_DISPOSITION_ATTACHED_PIC))
            found.picture = true;
    }
    return found;
}

int LibavDecoder::openFile(const std::string& path) {
    if (const int rc = openContainer(path); rc != 0) {
        // openContainer can fail after some allocations; close() frees them.
        close();
        return rc;
    }
    const auto fail = [this](int code) {
        close();
        return code;
    };
    if (m_lib->avformat_find_stream_info(m_format, nullptr) < 0)
        return fail(error::UnsupportedFormat);
    m_stream = m_lib->av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (m_stream < 0)
        return fail(error::UnsupportedFormat);
    // Discarded streams' packets are skipped by the demuxer; decodeMore still checks stream_index.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        if (int(i) != m_stream)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* stream = m_format->streams[m_stream];
    const AVCodec* codec = m_lib->avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return fail(error::UnsupportedFormat);
    m_codec = m_lib->avcodec_alloc_context3(codec);
    if (!m_codec)
        return fail(error::OutOfMemory);
    // A codec reporting no rate or no channels is refused: the rate is the divisor of perFrame and
    // the channel count sizes the converter.
    if (m_lib->avcodec_parameters_to_context(m_codec, stream->codecpar) < 0 ||
        m_lib->avcodec_open2(m_codec, codec, nullptr) < 0 || m_codec->sample_rate <= 0 ||
        m_codec->ch_layout.nb_channels <= 0)
        return fail(error::UnsupportedFormat);
    m_packet = m_lib->av_packet_alloc();
    m_frame = m_lib->av_frame_alloc();
    if (!m_packet || !m_frame)
        return fail(error::OutOfMemory);
    if (!setUpConversion())
        return fail(error::UnsupportedFormat);

    // One tick per sample frame; at 44100 Hz a start_time of 9000 in a 1/90000 time base gives
    // m_startFrame 4410.
    const AVRational perFrame{1, m_codec->sample_rate};
    m_info = {};
    m_info.rate = m_codec->sample_rate;
    m_info.channelMode = m_codec->ch_layout.nb_channels == 1 ? 3 : 0;
    m_startFrame = stream->start_time != AV_NOPTS_VALUE
                       ? m_lib->av_rescale_q(stream->start_time, stream->time_base, perFrame)
                       : 0;
    // The stream's own duration is preferred, then the container's in AV_TIME_BASE units; with
    // neither, lengthFrames keeps its reset value.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        m_info.lengthFrames = m_lib->av_rescale_q(stream->duration, stream->time_base, perFrame);
    else if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_info.lengthFrames =
            m_lib->av_rescale_q(m_format->duration, AVRational{1, AV_TIME_BASE}, perFrame);
    const std::int64_t bitRate = m_format->bit_rate > 0 ? m_format->bit_rate : 0;
    m_info.bitRateKbps = int(std::clamp<std::int64_t>(bitRate / 1000, 0, 0xffff));
    // At most two channels, the same count setUpConversion gives the converter's output.
    started(std::min(m_codec->ch_layout.nb_channels, 2));
    return 0;
}

bool LibavDecoder::setUpConversion() {
    // To interleaved floats at the stream's own rate: mono stays mono (shown on both sides
    // later, at full level), everything else is mixed down to stereo.
    if (m_swr)
        m_lib->swr_free(&m_swr);
    AVChannelLayout in{};
    const int channels = m_codec->ch_layout.nb_channels;
    // A layout with unspecified order is replaced by the default layout for its channel count,
    // which the converter can mix from.
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        m_lib->av_channel_layout_default(&in, channels);
    else
        in = m_codec->ch_layout;
    AVChannelLayout out{};
    m_lib->av_channel_layout_default(&out, std::min(channels, 2));
    const int rc =
        m_lib->swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_FLT, m_codec->sample_rate, &in,
                                   m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr);
    // in is uninitialised only when it was built here; otherwise it is a shallow copy of the
    // layout the codec context still owns.
    m_lib->av_channel_layout_uninit(&out);
    if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        m_lib->av_channel_layout_uninit(&in);
    return rc >= 0 && m_swr && m_lib->swr_init(m_swr) >= 0;
}

// Each free function nulls the pointer it gets, so close() can run again (after a failed open,
// then from the destructor); the fields below are reset for the next open.
void LibavDecoder::close() {
    if (!m_lib)
        return;
    if (m_swr)
        m_lib->swr_free(&m_swr);
    if (m_frame)
        m_lib->av_frame_free(&m_frame);
    if (m_packet)
        m_lib->av_packet_free(&m_packet);
    if (m_codec)
        m_lib->avcodec_free_context(&m_codec);
    if (m_format)
        m_lib->avformat_close_input(&m_format);
    if (m_io) {
        // The reader may have replaced the buffer it was given.
        m_lib->av_free(m_io->buffer);
        m_lib->avio_context_free(&m_io);
    }
    m_source.reset();
    m_stream = -1;
    m_pending.clear();
    m_pendingAt = 0;
    m_seekTarget = -1;
    m_inputDone = false;
    m_badPackets = 0;
}

long LibavDecoder::decode(float* out, std::size_t frames) {
    const auto channels = std::size_t(m_channels);
    std::size_t written = 0;
    while (written < frames) {
        if (m_pendingAt < m_pending.size()) {
            const std::size_t n =
                std::min(frames - written, (m_pending.size() - m_pendingAt) / channels);
            std::copy_n(m_pending.data() + m_pendingAt, n * channels, out + written * channels);
            m_pendingAt += n * channels;
            written += n;
            continue;
        }
        const int rc = decodeMore();
        if (rc <= 0) {
            // Frames already written are delivered; only a call that produced none returns 0 or
            // the negative code.
            if (written > 0)
                break;
            return rc;
        }
    }
    return long(written);
}

int LibavDecoder::decodeMore() {
    for (;;) {
        // Frames the decoder already has are taken first; EAGAIN means it needs another packet.
        int rc = m_lib->avcodec_receive_frame(m_codec, m_frame);
        if (rc == 0) {
            const bool ok = convert();
            m_lib->av_frame_unref(m_frame);
            if (!ok)
                return -1;
            if (m_pendingAt < m_pending.size())
                return 1;
            // A frame that left nothing pending (all of it before a seek target) is not an answer:
            // decoding goes on.
            continue;
        }
        if (rc == AVERROR_EOF)
            return 0;
        if (rc != AVERROR(EAGAIN))
            return -1;
        if (m_inputDone)
            return 0;
        rc = m_lib->av_read_frame(m_format, m_packet);
        if (rc < 0) {
            // The end, or a file cut short: what was decoded plays, the rest is drained.
            m_inputDone = true;
            // A null packet makes the decoder give out what it still holds; receive_frame then
            // ends with AVERROR_EOF.
            m_lib->avcodec_send_packet(m_codec, nullptr);
            continue;
        }
        if (m_packet->stream_index == m_stream) {
            rc = m_lib->avcodec_send_packet(m_codec, m_packet);
            // Counts rejected packets in a row: an accepted one resets it and other streams'
            // packets leave it, so the 65th rejection in a row ends decoding.
            m_badPackets = rc < 0 && rc != AVERROR(EAGAIN) ? m_badPackets + 1 : 0;
        }
        m_lib->av_packet_unref(m_packet);
        if (m_badPackets > MaxBadPackets)
            return -1;
    }
}

bool LibavDecoder::convert() {
    // A stream whose layout or sample format changes midway is converted afresh.
    if (m_frame->ch_layout.nb_channels != m_codec->ch_layout.nb_channels ||
        m_frame->format != m_codec->sample_fmt) {
        // Only the converter's input is rebuilt; its output channel count must stay what started()
        // was given, so a change between mono and more channels fails.
        if (m_frame->ch_layout.nb_channels <= 0 || m_frame->ch_layout.nb_channels > 64)
            return false;
        m_codec->sample_fmt = AVSampleFormat(m_frame->format);
        m_codec->ch_layout.nb_channels = m_frame->ch_layout.nb_channels;
        m_codec->ch_layout.order = AV_CHANNEL_ORDER_UNSPEC;
        if (std::min(m_frame->ch_layout.nb_channels, 2) != m_channels || !setUpConversion())
            return false;
    }
    // Capacity in frames, 256 above the input's count; m_pending holds capacity × channels floats.
    const int capacity = m_frame->nb_samples + 256;
    const auto channels = std::size_t(m_channels);
    m_pending.resize(std::size_t(capacity) * channels);
    // The output is interleaved, so one plane pointer is enough.
    auto* out = reinterpret_cast<std::uint8_t*>(m_pending.data());
    const int got = m_lib->swr_convert(m_swr, &out, capacity,
                                       const_cast<const std::uint8_t**>(m_frame->extended_data),
                                       m_frame->nb_samples);
    if (got < 0)
        return false;
    m_pending.resize(std::size_t(got) * channels);
    m_pendingAt = 0;
    if (m_seekTarget >= 0) {
        // After a seek decoding starts at a packet before the target: drop what comes before.
        const std::int64_t ts = m_frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            const AVStream* stream = m_format->streams[m_stream];
            const std::int64_t at =
                m_lib->av_rescale_q(ts, stream->time_base, AVRational{1, int(m_info.rate)}) -
                m_startFrame;
            // Target 1000, frame starting at 400 with 1024 frames: 600 dropped, m_pendingAt 1200
            // floats in stereo, target cleared; a frame ending before the target is dropped whole
            // and the target kept.
            const std::int64_t drop = std::clamp<std::int64_t>(m_seekTarget - at, 0, got);
            m_pendingAt = std::size_t(drop) * channels;
            if (drop < got)
                m_seekTarget = -1;
        } else {
            // Without a timestamp the frame's place is unknown, so it is kept and trimming stops.
            m_seekTarget = -1;
        }
    }
    return true;
}

bool LibavDecoder::seek(std::int64_t frame) {
    if (!m_codec)
        return false;
    frame = std::max<std::int64_t>(0, frame);
    const AVStream* stream = m_format->streams[m_stream];
    // The stream's start offset is added back, since positions given out start at 0.
    const std::int64_t ts = m_lib->av_rescale_q(frame + m_startFrame,
                                                AVRational{1, int(m_info.rate)}, stream->time_base);
    // BACKWARD lands on a seekable point at or before ts; convert() trims the excess.
    if (m_lib->av_seek_frame(m_format, m_stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Frames the codec still buffers belong to the old place.
    m_lib->avcodec_flush_buffers(m_codec);
    // Whatever the converter still holds belongs to the old place.
    if (m_lib->swr_init(m_swr) < 0)
        return false;
    m_pending.clear();
    m_pendingAt = 0;
    m_inputDone = false;
    m_badPackets = 0;
    // m_seekTarget makes convert() trim; movedTo() tells the base class the new position.
    m_seekTarget = frame;
    movedTo(frame);
    return true;
}

} // namespace bw::engine
