#include "playback/engine/decoder.h"

#include "playback/engine/equalizer.h"
#include "playback/engine/errors.h"
#include "playback/engine/mpg123library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

namespace bw::engine {

namespace {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    long read(void* buffer, std::size_t bytes) override {
        const std::size_t n = std::min(bytes, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return long(n);
    }
    std::int64_t seek(std::int64_t offset, int whence) override {
        std::int64_t base = 0;
        if (whence == SEEK_CUR)
            base = std::int64_t(m_pos);
        else if (whence == SEEK_END)
            base = std::int64_t(m_bytes.size());
        else if (whence != SEEK_SET)
            return -1;
        const std::int64_t target = base + offset;
        if (target < 0 || target > std::int64_t(m_bytes.size()))
            return -1;
        m_pos = std::size_t(target);
        return target;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

mpg123_ssize_t readCallback(void* source, void* buffer, size_t bytes) {
    return static_cast<ByteSource*>(source)->read(buffer, bytes);
}

off_t seekCallback(void* source, off_t offset, int whence) {
    return off_t(static_cast<ByteSource*>(source)->seek(offset, whence));
}

// Where the first frame starts: after an ID3v2 tag if there is one. Fills in its header.
std::optional<std::int64_t> firstFrame(ByteSource& source, std::uint8_t (&header)[4]) {
    std::uint8_t b[10] = {};
    if (source.seek(0, SEEK_SET) != 0 || source.read(b, sizeof b) != long(sizeof b))
        return std::nullopt;
    std::int64_t start = 0;
    if (std::memcmp(b, "ID3", 3) == 0) {
        start = 10 + (std::int64_t(b[6] & 0x7f) << 21 | std::int64_t(b[7] & 0x7f) << 14 |
                      std::int64_t(b[8] & 0x7f) << 7 | std::int64_t(b[9] & 0x7f));
        if (b[5] & 0x10)
            start += 10; // footer
        if (source.seek(start, SEEK_SET) != start || source.read(b, 4) != 4)
            return std::nullopt;
    }
    std::memcpy(header, b, 4);
    return start;
}

bool plausibleFrameHeader(const std::uint8_t (&b)[4]) {
    const bool sync = b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
    const int version = b[1] >> 3 & 3; // 1 is reserved
    const int layer = b[1] >> 1 & 3;   // 0 is reserved
    const int bitrate = b[2] >> 4;     // 15 is invalid
    const int rate = b[2] >> 2 & 3;    // 3 is reserved
    return sync && version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// Tells a file cut off inside its first frame from one that holds no MPEG audio at all.
bool startsWithFrameHeader(ByteSource& source) {
    std::uint8_t header[4] = {};
    return firstFrame(source, header) && plausibleFrameHeader(header);
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// True when the first frame is a Xing/Info header whose frame count libmpg123 can take as the
// length: it also counts the stream's bytes, and they agree with the file (allowing for tags
// at the end). A damaged or lying header fails this and the stream is scanned instead.
bool lengthHeaderMatchesFile(ByteSource& source, std::int64_t fileSize) {
    std::uint8_t h[4] = {};
    const auto start = firstFrame(source, h);
    if (!start || !plausibleFrameHeader(h) || (h[1] >> 1 & 3) != 1) // Layer III only
        return false;
    const bool mpeg1 = (h[1] >> 3 & 3) == 3;
    const bool mono = (h[3] >> 6) == 3;
    const int sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    std::uint8_t tag[16] = {};
    const std::int64_t at = *start + 4 + sideInfo;
    if (source.seek(at, SEEK_SET) != at || source.read(tag, sizeof tag) != long(sizeof tag))
        return false;
    if (std::memcmp(tag, "Xing", 4) != 0 && std::memcmp(tag, "Info", 4) != 0)
        return false;
    const std::uint32_t flags = bigEndian32(tag + 4);
    if ((flags & 3) != 3 || bigEndian32(tag + 8) == 0)
        return false; // no frame count, or no byte count to check it against
    const std::int64_t streamBytes = bigEndian32(tag + 12);
    const std::int64_t audioBytes = fileSize - *start;
    return streamBytes <= audioBytes && audioBytes - streamBytes <= 4096 + audioBytes / 100;
}

} // namespace

void Decoder::HandleDeleter::operator()(mpg123_handle_struct* h) const {
    // A handle exists only when the library does.
    mpg123Library()->mpg123_delete(h);
}

Decoder::Decoder() : m_lib(mpg123Library()) {
    if (!m_lib)
        return; // every open() fails
    int err = MPG123_OK;
    m_handle.reset(m_lib->mpg123_new(nullptr, &err));
    if (!m_handle)
        return; // every open() fails as an internal error
    // The decoder never prints; problems come back as error codes.
    m_lib->mpg123_param(m_handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    m_lib->mpg123_param(m_handle.get(), MPG123_VERBOSE, 0, 0.0);
    // Never libmpg123's own resampler (see resampler.h): every stream comes at its own rate.
    m_lib->mpg123_param(m_handle.get(), MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0.0);
}

Decoder::~Decoder() {
    close();
}

int Decoder::openFile(const std::string& path) {
    close();
    OpenedFile file = openRegularFile(path);
    if (!file.source)
        return file.error;
    return open(std::move(file.source), file.size);
}

int Decoder::openMemory(std::span<const std::uint8_t> bytes) {
    close();
    if (bytes.empty())
        return error::FileEmpty;
    return open(std::make_unique<MemorySource>(bytes), std::int64_t(bytes.size()));
}

int Decoder::open(std::unique_ptr<ByteSource> source, std::int64_t size) {
    if (!m_handle)
        return error::Internal;
    mpg123_handle* mh = m_handle.get();
    m_info = {};
    m_rateChanged = false;

    // Always interleaved 16-bit stereo at the stream's own rate: mono streams come out on both
    // channels, so the output never changes its channel count.
    m_lib->mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    m_lib->mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        m_lib->mpg123_format(mh, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);

    // Looked at before libmpg123 reads, so the reader is back at the start when it begins.
    const bool lengthInHeader = lengthHeaderMatchesFile(*source, size);
    if (source->seek(0, SEEK_SET) != 0)
        return error::ReadFailed;

    if (m_lib->mpg123_replace_reader_handle(mh, readCallback, seekCallback, nullptr) != MPG123_OK)
        return error::Internal;
    if (m_lib->mpg123_open_handle(mh, source.get()) != MPG123_OK)
        return error::Internal;
    m_source = std::move(source);

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    const int rc = m_lib->mpg123_getformat(mh, &rate, &channels, &encoding);
    if (rc != MPG123_OK) {
        const int code = m_lib->mpg123_errcode(mh);
        const bool truncated = startsWithFrameHeader(*m_source);
        close();
        if (code == MPG123_OUT_OF_MEM)
            return error::OutOfMemory;
        if (code == MPG123_BAD_OUTFORMAT)
            return error::UnsupportedFormat;
        return truncated ? error::Truncated : error::NotMpegAudio;
    }

    mpg123_frameinfo2 frame{};
    if (m_lib->mpg123_info2(mh, &frame) != MPG123_OK) {
        close();
        return error::NotMpegAudio;
    }
    m_info.version = frame.version == MPG123_1_0 ? 1 : frame.version == MPG123_2_0 ? 2 : 3;
    m_info.layer = frame.layer;
    m_info.channelMode = std::clamp(frame.mode, 0, 3);
    m_info.rate = rate;

    // Without a Xing/Info header libmpg123 only estimates the length from the first frame's bit
    // rate; a scan of the frame headers makes it exact and gives seeking a full index. It reads
    // the whole file, so it is skipped when a header gives a length that can be trusted.
    if (!lengthInHeader)
        m_lib->mpg123_scan(mh);
    const off_t length = m_lib->mpg123_length(mh);
    m_info.lengthFrames = length > 0 ? std::int64_t(length) : -1;

    // A variable bit rate shows as the average over the audio, from the first frame to the end.
    m_info.bitRateKbps = frame.bitrate;
    if (m_info.lengthFrames > 0) {
        const off_t firstFrame = m_lib->mpg123_framepos(mh);
        const std::int64_t audioBytes = size - std::max<std::int64_t>(0, firstFrame);
        const double seconds = double(m_info.lengthFrames) / double(rate);
        const double average = double(audioBytes) * 8.0 / seconds / 1000.0;
        if (frame.vbr != MPG123_CBR || std::abs(average - frame.bitrate) > 0.05 * frame.bitrate)
            m_info.bitRateKbps = int(std::lround(average));
    }
    m_info.bitRateKbps = std::clamp(m_info.bitRateKbps, 0, 0xffff);

    applyEqualizer();
    // libmpg123's scale is exactly 1 by default, so an untouched stream stays bit-exact.
    m_lib->mpg123_volume(mh, m_gain);
    return 0;
}

void Decoder::close() {
    if (m_source)
        m_lib->mpg123_close(m_handle.get());
    m_source.reset();
}

Decoder::ReadResult Decoder::read(std::span<std::int16_t> interleaved) {
    ReadResult result;
    if (!m_source) {
        result.status = Status::Done;
        return result;
    }
    size_t bytes = 0;
    const int rc = m_lib->mpg123_read(m_handle.get(), interleaved.data(),
                                      interleaved.size() * sizeof(std::int16_t), &bytes);
    result.frames = bytes / (2 * sizeof(std::int16_t));
    switch (rc) {
    case MPG123_OK:
        break;
    case MPG123_NEW_FORMAT: {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (m_lib->mpg123_getformat(m_handle.get(), &rate, &channels, &encoding) == MPG123_OK &&
            rate != m_info.rate) {
            m_info.rate = rate;
            m_rateChanged = true;
        }
        break;
    }
    case MPG123_DONE:
        result.status = Status::Done;
        break;
    default:
        result.status = Status::Error;
        break;
    }
    return result;
}

bool Decoder::seek(std::int64_t frame) {
    if (!m_source)
        return false;
    return m_lib->mpg123_seek(m_handle.get(), off_t(std::max<std::int64_t>(0, frame)), SEEK_SET) >=
           0;
}

std::int64_t Decoder::position() const {
    if (!m_source)
        return 0;
    return std::max<std::int64_t>(0, m_lib->mpg123_tell(m_handle.get()));
}

void Decoder::setEqualizer(const std::array<std::int16_t, 64>& steps) {
    m_equalizer = steps;
    applyEqualizer();
}

void Decoder::applyEqualizer() {
    mpg123_handle* mh = m_handle.get();
    if (!mh)
        return;
    // A flat record switches the equalizer off, so the output stays bit-exact.
    if (std::all_of(m_equalizer.begin(), m_equalizer.end(), [](auto v) { return v == 0; })) {
        m_lib->mpg123_reset_eq(mh);
        return;
    }
    for (int band = 0; band < equalizer::BandsPerChannel; ++band) {
        m_lib->mpg123_eq2(mh, MPG123_LEFT, band,
                          equalizer::linearFactor(m_equalizer[std::size_t(band)]));
        m_lib->mpg123_eq2(
            mh, MPG123_RIGHT, band,
            equalizer::linearFactor(m_equalizer[std::size_t(band + equalizer::BandsPerChannel)]));
    }
}

bool Decoder::takeRateChange(long* rate) {
    if (!m_rateChanged)
        return false;
    m_rateChanged = false;
    *rate = m_info.rate;
    return true;
}

} // namespace bw::engine
