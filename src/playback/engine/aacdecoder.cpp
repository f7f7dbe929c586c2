/*
 * Decodes the AAC track of an MP4 file with libfaad, reading each frame's bytes at offsets built
 * from the container's chunk and size tables. openFile parses the file, opens and configures the
 * decoder, and works out the length, the bit rate and the priming to skip. decode pulls frames
 * through decodeNext into m_pending and hands them out as interleaved stereo floats. m_given
 * tracks the output position on the track's timeline, and m_drop is how much lead-in decode throws
 * away before copying.
 */
#include "playback/engine/aacdecoder.h"

#include "playback/engine/codeclibraries.h"
#include "playback/engine/errors.h"

#include <algorithm>
#include <cstdio>

namespace bw::engine {

namespace {

// Damaged frames are skipped; this many in a row is a damaged file.
constexpr int MaxBadFrames = 64;
// An AAC frame is never larger than this (6144 bits a channel, eight channels).
constexpr std::uint32_t MaxFrameBytes = 6144;

} // namespace

AacDecoder::AacDecoder() : m_lib(faadLibrary()) {}

AacDecoder::~AacDecoder() {
    close();
}

int AacDecoder::openFile(const std::string& path) {
    OpenedFile file = reopen(m_lib != nullptr, path);
    if (!file.source)
        return file.error;
    std::optional<Mp4Contents> contents = readMp4(*file.source, file.size);
    if (!contents || !contents->aac)
        return error::UnsupportedFormat;
    m_track = std::move(*contents->aac);
    m_source = std::move(file.source);

    // Every failure from here on goes through close, which also releases the source and the track
    // kept above.
    NeAACDecHandle handle = m_lib->NeAACDecOpen();
    if (!handle) {
        close();
        return error::OutOfMemory;
    }
    m_handle = handle;
    NeAACDecConfigurationPtr config = m_lib->NeAACDecGetCurrentConfiguration(handle);
    config->outputFormat = FAAD_FMT_FLOAT;
    config->downMatrix = 1; // 5.1 comes as stereo
    m_lib->NeAACDecSetConfiguration(handle, config);
    unsigned long rate = 0;
    unsigned char channels = 0;
    // libfaad reads the rate and channels from the track's decoder config bytes; a negative
    // return, or an implausible rate or channel count, makes the file unsupported.
    if (m_lib->NeAACDecInit2(handle, m_track.config.data(), (unsigned long)(m_track.config.size()),
                             &rate, &channels) < 0 ||
        rate == 0 || rate > 384000 || channels == 0) {
        close();
        return error::UnsupportedFormat;
    }
    // Prefix sums of frames per chunk: counts {3, 2, 4} give {0, 3, 5}, which startAt searches to
    // find the chunk a frame lies in.
    m_chunkFirstFrame.resize(m_track.framesPerChunk.size());
    std::uint64_t first = 0;
    for (std::size_t c = 0; c < m_chunkFirstFrame.size(); ++c) {
        m_chunkFirstFrame[c] = first;
        first += m_track.framesPerChunk[c];
    }
    m_info = {};
    m_info.rate = long(rate);
    m_info.channelMode = channels == 1 ? 3 : 0;
    const std::uint64_t sound =
        m_track.playTime > 0 ? m_track.playTime : m_track.endTime - m_track.startTime;
    // Track ticks become output frames: 441000 ticks at timescale 44100 and rate 44100 are 441000
    // frames.
    m_info.lengthFrames = std::int64_t(sound * rate / m_track.timescale);
    std::uint64_t bytes = 0;
    for (const std::uint32_t size : m_track.frameSizes)
        bytes += size;
    // Average bit rate, capped at 0xffff: 160000 bytes over 441000 frames at 44100 Hz give 128
    // kbps.
    if (m_info.lengthFrames > 0)
        m_info.bitRateKbps = int(std::min<std::uint64_t>(
            bytes * 8 * rate / std::uint64_t(m_info.lengthFrames) / 1000, 0xffff));
    // Decoded as stereo: libfaad may only find out inside the stream that mono is stereo.
    started(2);
    startAt(0);
    // startAt put m_given at frame 0's time minus the start time. With frame 0 at tick 0,
    // startTime 2112 and timescale equal to rate, m_given is -2112 and m_drop is 2112, so dropping
    // the priming brings m_given to 0.
    m_drop = std::int64_t(m_track.startTime * rate / m_track.timescale);
    return 0;
}

void AacDecoder::close() {
    if (m_handle)
        m_lib->NeAACDecClose(NeAACDecHandle(m_handle));
    m_handle = nullptr;
    m_source.reset();
    m_track = {};
    m_pending.clear();
    m_pendingAt = 0;
}

// Past the last frame, the track's end time is used; frames before the start time give negative
// values.
std::int64_t AacDecoder::outputFrameAt(std::size_t trackFrame) const {
    const std::uint64_t t =
        trackFrame < m_track.frameStarts.size() ? m_track.frameStarts[trackFrame] : m_track.endTime;
    return (std::int64_t(t) - std::int64_t(m_track.startTime)) * m_info.rate /
           std::int64_t(m_track.timescale);
}

// Example: chunk firsts {0, 3, 5} and frame 4 give chunk 1 and offset chunkOffsets[1] +
// frameSizes[3]. Anything pending is dropped, and m_given is set to that frame's time.
void AacDecoder::startAt(std::size_t trackFrame) {
    m_next = trackFrame;
    const auto chunk = std::upper_bound(m_chunkFirstFrame.begin(), m_chunkFirstFrame.end(),
                                        std::uint64_t(trackFrame));
    m_chunk =
        chunk == m_chunkFirstFrame.begin() ? 0 : std::size_t(chunk - m_chunkFirstFrame.begin()) - 1;
    m_offset = m_chunk < m_track.chunkOffsets.size() ? m_track.chunkOffsets[m_chunk] : 0;
    for (std::size_t f = m_chunk < m_chunkFirstFrame.size() ? m_chunkFirstFrame[m_chunk] : 0;
         f < trackFrame && f < m_track.frameSizes.size(); ++f)
        m_offset += m_track.frameSizes[f];
    m_pending.clear();
    m_pendingAt = 0;
    m_badFrames = 0;
    m_given = outputFrameAt(trackFrame);
}

int AacDecoder::decodeNext() {
    const std::size_t frames = m_track.frameSizes.size();
    if (m_next >= frames)
        return 0;
    // The next chunk begins where its own offset says.
    while (m_chunk + 1 < m_chunkFirstFrame.size() && m_next >= m_chunkFirstFrame[m_chunk + 1]) {
        ++m_chunk;
        m_offset = m_track.chunkOffsets[m_chunk];
    }
    const std::uint32_t size = m_track.frameSizes[m_next];
    if (size == 0 || size > MaxFrameBytes)
        return -1;
    m_frame.resize(size);
    if (m_source->seek(std::int64_t(m_offset), SEEK_SET) != std::int64_t(m_offset) ||
        m_source->read(m_frame.data(), size) != long(size))
        return -1; // cut off: what came before has played
    m_offset += size;
    ++m_next;
    NeAACDecFrameInfo info{};
    auto* samples = static_cast<float*>(
        m_lib->NeAACDecDecode(NeAACDecHandle(m_handle), &info, m_frame.data(), size));
    // A rejected frame is skipped and its output discarded. Only more than MaxBadFrames failures
    // in a row give -1, and a good frame resets the count.
    if (info.error != 0 || !samples || info.channels == 0) {
        if (++m_badFrames > MaxBadFrames)
            return -1;
        m_pending.clear();
        m_pendingAt = 0;
        return 1;
    }
    m_badFrames = 0;
    if (info.samples == 0) {
        // libfaad gives nothing for the first frame after a start or a seek: that frame's time
        // has passed all the same (with the encoder's priming it is the priming).
        const std::int64_t passed = outputFrameAt(m_next) - outputFrameAt(m_next - 1);
        m_given += passed;
        // The lead-in still to drop shrinks by the same amount, so a seek's target stays in place.
        m_drop = std::max<std::int64_t>(0, m_drop - passed);
    }
    const std::size_t count = info.samples / info.channels;
    m_pending.resize(count * 2);
    foldToStereo(samples, info.channels, count, m_pending.data());
    m_pendingAt = 0;
    return 1;
}

// Returns the number of frames written. decodeNext's 0 or -1 reaches the caller only when nothing
// was written in this call, so a short count comes first and the end or error shows on the next
// call.
long AacDecoder::decode(float* out, std::size_t frames) {
    std::size_t written = 0;
    while (written < frames) {
        if (m_pendingAt < m_pending.size()) {
            auto available = std::int64_t((m_pending.size() - m_pendingAt) / 2);
            // The lead-in (the encoder's priming, or what comes before a seek's target).
            const std::int64_t drop = std::min(m_drop, available);
            m_drop -= drop;
            m_given += drop;
            m_pendingAt += std::size_t(drop) * 2;
            available -= drop;
            // Nothing past the sound's end (the encoder's padding).
            if (m_info.lengthFrames > 0)
                available = std::min(available, m_info.lengthFrames - m_given);
            // Nothing to copy: past the length this is the end; otherwise the drop used up the
            // pending frames and the loop decodes more.
            if (available <= 0) {
                if (m_info.lengthFrames > 0 && m_given >= m_info.lengthFrames)
                    break;
                continue;
            }
            const auto n =
                std::size_t(std::min<std::int64_t>(available, std::int64_t(frames - written)));
            std::copy_n(m_pending.data() + m_pendingAt, n * 2, out + written * 2);
            m_pendingAt += n * 2;
            m_given += std::int64_t(n);
            written += n;
            continue;
        }
        const int rc = decodeNext();
        if (rc <= 0) {
            if (written > 0)
                break;
            return rc;
        }
    }
    return long(written);
}

// Example with rate and timescale 44100, start time 2112 and frames 1024 ticks apart from 0: frame
// 44100 is tick 46212, inside track frame 45. Decoding restarts at frame 44, m_given becomes 42944
// and m_drop becomes 1156.
bool AacDecoder::seek(std::int64_t frame) {
    if (!m_handle)
        return false;
    frame = std::max<std::int64_t>(0, frame);
    // The track frame that holds the target, one before it for the decoder to settle.
    const std::uint64_t t =
        std::uint64_t(frame) * m_track.timescale / std::uint64_t(m_info.rate) + m_track.startTime;
    auto at = std::upper_bound(m_track.frameStarts.begin(), m_track.frameStarts.end(), t);
    std::size_t target =
        at == m_track.frameStarts.begin() ? 0 : std::size_t(at - m_track.frameStarts.begin()) - 1;
    const std::size_t from = target > 0 ? target - 1 : 0;
    m_lib->NeAACDecPostSeekReset(NeAACDecHandle(m_handle), long(from));
    startAt(from);
    m_drop = std::max<std::int64_t>(0, frame - m_given);
    movedTo(frame);
    return true;
}

} // namespace bw::engine
