/*
 * Feeds floats from the formats libsndfile reads to the FloatStreamDecoder base. openFile() hands
 * a FileSource's descriptor to libsndfile and fills StreamInfo. decode() reads frames, and seek()
 * reports the frame reached through movedTo().
 */
#include "playback/engine/sndfiledecoder.h"

#include "playback/engine/codeclibraries.h"
#include "playback/engine/errors.h"

#include <algorithm>
#include <cmath>

namespace bw::engine {

void SndfileDecoder::FileCloser::operator()(sf_private_tag* f) const {
    sndfileLibrary()->sf_close(f);
}

SndfileDecoder::SndfileDecoder() : m_lib(sndfileLibrary()) {}

SndfileDecoder::~SndfileDecoder() {
    close();
}

int SndfileDecoder::openFile(const std::string& path) {
    OpenedFile file = reopen(m_lib != nullptr, path);
    if (!file.source)
        return file.error;
    SF_INFO sf{};
    // The descriptor stays ours: libsndfile does not close it.
    m_file.reset(m_lib->sf_open_fd(file.source->fd(), SFM_READ, &sf, SF_FALSE));
    // A file with no channels or no rate is refused like one libsndfile cannot open; close() drops
    // whatever was already taken.
    if (!m_file || sf.channels < 1 || sf.samplerate < 1) {
        close();
        return error::UnsupportedFormat;
    }
    m_source = std::move(file.source);
    // Integer samples come as -1..1; a float file's own scale is kept.
    m_lib->sf_command(m_file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    m_info = {};
    m_info.rate = sf.samplerate;
    // Mono shows as single channel (3), anything else as stereo (0).
    m_info.channelMode = sf.channels == 1 ? 3 : 0;
    m_info.lengthFrames = sf.frames > 0 ? sf.frames : -1;
    if (m_info.lengthFrames > 0)
        m_info.bitRateKbps = int(std::clamp<double>(
            std::round(double(file.size) * 8.0 / (double(sf.frames) / sf.samplerate) / 1000.0), 0,
            0xffff));
    started(sf.channels);
    return 0;
}

void SndfileDecoder::close() {
    m_file.reset();
    m_source.reset();
}

long SndfileDecoder::decode(float* out, std::size_t frames) {
    const sf_count_t got = m_lib->sf_readf_float(m_file.get(), out, sf_count_t(frames));
    if (got > 0)
        return long(got);
    // Zero frames without an error is the end of the file; with an error, -1.
    return m_lib->sf_error(m_file.get()) == SF_ERR_NO_ERROR ? 0 : -1;
}

bool SndfileDecoder::seek(std::int64_t frame) {
    if (!m_file)
        return false;
    const sf_count_t at =
        m_lib->sf_seek(m_file.get(), sf_count_t(std::max<std::int64_t>(0, frame)), SEEK_SET);
    if (at < 0)
        return false;
    movedTo(at);
    return true;
}

} // namespace bw::engine
