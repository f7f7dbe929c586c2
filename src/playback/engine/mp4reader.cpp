/*
 * Reads an MP4 or QuickTime index (the moov box) without FFmpeg: readMp4 walks the file's
 * top-level boxes through a ByteSource, loads the moov body into memory and hands it to
 * readMp4Index, which walks the tracks. Every read goes through Bytes, which checks bounds and
 * turns an overrun into zeros and a failed flag, and Boxes, which splits bytes into sized, typed
 * boxes. A video track only sets picture; the first sound track fills an Mp4AacTrack with the AAC
 * configuration and channel count, each frame's size and start time, the chunk offsets and frames
 * per chunk, and the start and length given by the edit list. Counts are capped by MaxFrames and
 * by the file's size.
 */
#include "playback/engine/mp4reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bw::engine {

namespace {

// A moov body larger than this makes readMp4 give up rather than allocate it.
constexpr std::size_t MaxIndexBytes = 64u << 20;
// A day of AAC at 48 kHz: more frames than that is a damaged count. (Each frame also takes at
// least a byte of the file.)
constexpr std::uint64_t MaxFrames = 4'100'000;

// Packs four characters big-endian, as they lie in the file, so a type read with u32 compares
// equal.
constexpr std::uint32_t fourcc(const char (&s)[5]) {
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16 |
           std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

// A bounded view of bytes; reading past its end yields zeros and marks it bad.
class Bytes {
public:
    // A view only: the bytes belong to the caller, and sub-views share them.
    Bytes(const std::uint8_t* p, std::size_t size) : m_p(p), m_size(size) {}
    bool ok() const { return m_ok; }
    std::size_t left() const { return m_size - m_at; }
    std::size_t at() const { return m_at; }
    void skip(std::size_t n) {
        if (n > left()) {
            m_ok = false;
            m_at = m_size;
        } else {
            m_at += n;
        }
    }
    // Big-endian, up to 8 bytes; after a short read the position sits at the end, so every later
    // read also fails and ok() stays false.
    std::uint64_t be(int bytes) {
        if (std::size_t(bytes) > left()) {
            m_ok = false;
            m_at = m_size;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = v << 8 | m_p[m_at++];
        return v;
    }
    std::uint8_t u8() { return std::uint8_t(be(1)); }
    std::uint32_t u32() { return std::uint32_t(be(4)); }
    std::uint64_t u64() { return be(8); }
    // No bounds check: callers pass ranges inside this view; the new view starts at 0 and ok.
    Bytes sub(std::size_t from, std::size_t to) const { return Bytes(m_p + from, to - from); }
    const std::uint8_t* data() const { return m_p; }

private:
    const std::uint8_t* m_p;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

struct Box {
    std::uint32_t type = 0;
    Bytes body{nullptr, 0};
};

// The boxes inside bytes, one after the other; stops at the first that does not fit.
class Boxes {
public:
    explicit Boxes(Bytes bytes) : m_bytes(bytes) {}
    // Size 1 means a 64-bit size follows the type, 0 means the box runs to the end; a size below
    // its header or past the bytes left stops the walk. A box of size 0x18 has a 16-byte body
    // starting 8 bytes in.
    bool next(Box& box) {
        const std::size_t start = m_bytes.at();
        if (m_bytes.left() < 8)
            return false;
        std::uint64_t size = m_bytes.u32();
        box.type = m_bytes.u32();
        std::size_t header = 8;
        if (size == 1) {
            size = m_bytes.u64();
            header = 16;
        } else if (size == 0) {
            size = m_bytes.left() + 8;
        }
        if (!m_bytes.ok() || size < header || size - header > m_bytes.left())
            return false;
        box.body = m_bytes.sub(start + header, start + std::size_t(size));
        m_bytes.skip(std::size_t(size) - header);
        return true;
    }
    // The first box of a type, or an empty body.
    static std::optional<Bytes> find(Bytes bytes, std::uint32_t type) {
        Boxes boxes(bytes);
        Box box;
        while (boxes.next(box))
            if (box.type == type)
                return box.body;
        return std::nullopt;
    }

private:
    Bytes m_bytes;
};

// The size of an MPEG-4 descriptor, in up to four bytes of seven bits.
std::size_t descriptorSize(Bytes& b) {
    std::size_t size = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t v = b.u8();
        size = size << 7 | (v & 0x7f);
        if (!(v & 0x80))
            break;
    }
    return size;
}

// The AudioSpecificConfig of an esds box; empty unless the stream is AAC.
std::vector<std::uint8_t> aacConfig(Bytes esds) {
    esds.skip(4); // version, flags
    if (esds.u8() != 0x03)
        return {};
    descriptorSize(esds);
    esds.skip(2); // ES_ID
    const std::uint8_t flags = esds.u8();
    // Optional fields the flags announce: a dependent stream id, a URL with its length byte first,
    // an OCR stream id.
    if (flags & 0x80)
        esds.skip(2);
    if (flags & 0x40)
        esds.skip(esds.u8());
    if (flags & 0x20)
        esds.skip(2);
    if (esds.u8() != 0x04)
        return {};
    descriptorSize(esds);
    const std::uint8_t objectType = esds.u8();
    // MPEG-4 audio, or MPEG-2 AAC of the three profiles.
    if (objectType != 0x40 && (objectType < 0x66 || objectType > 0x68))
        return {};
    esds.skip(12); // stream type, buffer size, bit rates
    if (esds.u8() != 0x05)
        return {};
    const std::size_t size = descriptorSize(esds);
    if (!esds.ok() || size == 0 || size > esds.left() || size > 64)
        return {};
    const std::uint8_t* p = esds.data() + esds.at();
    // Copied out, since the view points into the moov buffer.
    return {p, p + size};
}

// The sample description's first entry: an AAC configuration and its channels, when it is one.
void readSampleEntry(Bytes stsd, Mp4AacTrack& track) {
    // Only the first entry is read; a failed read leaves track.config empty.
    stsd.skip(8); // version, flags, entry count
    Box entry;
    if (!Boxes(stsd.sub(stsd.at(), stsd.at() + stsd.left())).next(entry) ||
        entry.type != fourcc("mp4a"))
        return;
    Bytes b = entry.body;
    b.skip(8); // reserved, data reference
    const auto version = std::uint16_t(b.be(2));
    b.skip(6); // revision, vendor
    track.channels = int(b.be(2));
    b.skip(10); // sample size, compression, packet size, rate
    // Sound description versions 1 and 2 carry 16 and 36 more bytes before the child boxes.
    if (version == 1)
        b.skip(16);
    else if (version == 2)
        b.skip(36);
    if (!b.ok())
        return;
    Bytes children = b.sub(b.at(), b.at() + b.left());
    auto esds = Boxes::find(children, fourcc("esds"));
    if (!esds) // QuickTime keeps it one level down
        if (auto wave = Boxes::find(children, fourcc("wave")))
            esds = Boxes::find(*wave, fourcc("esds"));
    if (esds)
        track.config = aacConfig(*esds);
}

// A count of entries of `entryBytes` each that the box holds in full.
std::optional<std::uint32_t> count(Bytes& b, std::size_t entryBytes, std::uint64_t limit) {
    const std::uint32_t n = b.u32();
    if (!b.ok() || n > limit || std::uint64_t(n) * entryBytes > b.left())
        return std::nullopt;
    return n;
}

// False only for damaged tables; a sound track that is not AAC returns true with an empty
// configuration.
bool readSampleTable(Bytes stbl, Mp4AacTrack& track, std::uint64_t maxFrames) {
    const auto stsd = Boxes::find(stbl, fourcc("stsd"));
    const auto stts = Boxes::find(stbl, fourcc("stts"));
    const auto stsc = Boxes::find(stbl, fourcc("stsc"));
    const auto stsz = Boxes::find(stbl, fourcc("stsz"));
    auto stco = Boxes::find(stbl, fourcc("stco"));
    // 32-bit chunk offsets when stco exists, otherwise the 64-bit co64 table.
    const bool wide = !stco;
    if (wide)
        stco = Boxes::find(stbl, fourcc("co64"));
    if (!stsd || !stts || !stsc || !stsz || !stco)
        return false;
    readSampleEntry(*stsd, track);
    if (track.config.empty())
        return true; // a sound track, not AAC

    Bytes sizes = *stsz;
    sizes.skip(4);
    const std::uint32_t fixed = sizes.u32();
    const std::uint32_t frames = sizes.u32();
    // A nonzero fixed size means every frame has it and no table follows; 0 means one 32-bit size
    // per frame must fit.
    if (!sizes.ok() || frames > maxFrames ||
        (fixed == 0 && std::uint64_t(frames) * 4 > sizes.left()))
        return false;
    track.frameSizes.resize(frames, fixed);
    if (fixed == 0)
        for (std::uint32_t i = 0; i < frames; ++i)
            track.frameSizes[i] = sizes.u32();

    Bytes times = *stts;
    times.skip(4);
    const auto timeRuns = count(times, 8, maxFrames);
    if (!timeRuns)
        return false;
    track.frameStarts.reserve(frames);
    std::uint64_t t = 0;
    // Runs of (count, delta) give running start times: (3, 1024) then (1, 512) give 0, 1024, 2048,
    // 3072 and endTime 3584; frames beyond the size count are not timed.
    for (std::uint32_t r = 0; r < *timeRuns && track.frameStarts.size() < frames; ++r) {
        const std::uint32_t n = times.u32();
        const std::uint32_t delta = times.u32();
        for (std::uint32_t i = 0; i < n && track.frameStarts.size() < frames; ++i) {
            track.frameStarts.push_back(t);
            t += delta;
        }
    }
    track.endTime = t;

    Bytes offsets = *stco;
    offsets.skip(4);
    const auto chunks = count(offsets, wide ? 8 : 4, maxFrames);
    if (!chunks)
        return false;
    track.chunkOffsets.resize(*chunks);
    for (std::uint32_t i = 0; i < *chunks; ++i)
        track.chunkOffsets[i] = wide ? offsets.u64() : offsets.u32();

    Bytes runs = *stsc;
    runs.skip(4);
    const auto chunkRuns = count(runs, 12, maxFrames);
    if (!chunkRuns)
        return false;
    track.framesPerChunk.assign(*chunks, 0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> firsts; // first chunk (1-based), frames
    // Entries of first chunk, frames per chunk and a description index, which is skipped.
    for (std::uint32_t r = 0; r < *chunkRuns; ++r) {
        const std::uint32_t first = runs.u32();
        const std::uint32_t perChunk = runs.u32();
        runs.skip(4);
        firsts.emplace_back(first, perChunk);
    }
    // Each run lasts until the next one's first chunk; runs out of order are damage, and no
    // chunk is filled twice.
    std::uint64_t filled = 0;
    // Runs (1, 10) and (3, 5) over four chunks give 10, 10, 5, 5; a first chunk of 0 counts as 1,
    // and filled keeps a later run from rewriting earlier chunks.
    for (std::size_t r = 0; r < firsts.size(); ++r) {
        const std::uint64_t from = std::max<std::uint64_t>(firsts[r].first, 1) - 1;
        const std::uint64_t to = std::min<std::uint64_t>(
            r + 1 < firsts.size() ? std::max<std::uint64_t>(firsts[r + 1].first, 1) - 1 : *chunks,
            *chunks);
        for (std::uint64_t c = std::max(from, filled); c < to; ++c)
            track.framesPerChunk[c] =
                std::uint32_t(std::min<std::uint64_t>(firsts[r].second, frames));
        filled = std::max(filled, to);
    }
    // What the tables agree on is what plays.
    std::uint64_t inChunks = 0;
    for (const std::uint32_t n : track.framesPerChunk)
        inChunks += n;
    // With 100 frames in chunks, 98 sizes and 100 start times, 98 frames play.
    const auto playable = std::size_t(
        std::min<std::uint64_t>({inChunks, track.frameSizes.size(), track.frameStarts.size()}));
    track.frameSizes.resize(playable);
    track.frameStarts.resize(playable);
    return true;
}

// Version 1 boxes widen their time fields to 64 bits.
std::uint64_t timeField(Bytes& b, bool wide) {
    return wide ? b.u64() : b.u32();
}

} // namespace

// The first box of an MP4 file is ftyp, whose type sits at bytes 4 to 7.
bool startsMp4(const std::uint8_t* head, std::size_t size) {
    return size >= 8 && std::memcmp(head + 4, "ftyp", 4) == 0;
}

std::optional<Mp4Contents> readMp4Index(const std::uint8_t* moov, std::size_t size,
                                        std::uint64_t fileSize) {
    // Each frame takes at least a byte, so the file's size also bounds the count.
    const std::uint64_t maxFrames = std::min(MaxFrames, fileSize);
    Bytes index(moov, size);
    std::uint32_t movieTimescale = 0;
    // After version and flags come creation and modification times, 64-bit in version 1 and 32-bit
    // otherwise, then the timescale.
    if (auto mvhd = Boxes::find(index, fourcc("mvhd"))) {
        const bool wide = mvhd->u8() == 1;
        mvhd->skip(3 + (wide ? 16 : 8));
        movieTimescale = mvhd->u32();
    }
    Mp4Contents contents;
    Boxes tracks(index);
    Box trak;
    while (tracks.next(trak)) {
        if (trak.type != fourcc("trak"))
            continue;
        const auto mdia = Boxes::find(trak.body, fourcc("mdia"));
        if (!mdia)
            continue;
        auto hdlr = Boxes::find(*mdia, fourcc("hdlr"));
        if (!hdlr)
            continue;
        // Version, flags and a predefined field come before the handler type.
        hdlr->skip(8);
        const std::uint32_t handler = hdlr->u32();
        if (handler == fourcc("vide")) {
            contents.picture = true;
            continue;
        }
        // Only the first sound track is looked at; later ones are skipped even when the first is
        // not AAC.
        if (handler != fourcc("soun") || contents.sound)
            continue;
        contents.sound = true;
        Mp4AacTrack track;
        if (auto mdhd = Boxes::find(*mdia, fourcc("mdhd"))) {
            const bool wide = mdhd->u8() == 1;
            mdhd->skip(3 + (wide ? 16 : 8));
            track.timescale = mdhd->u32();
        }
        const auto minf = Boxes::find(*mdia, fourcc("minf"));
        const auto stbl = minf ? Boxes::find(*minf, fourcc("stbl")) : std::nullopt;
        // A rejected track still leaves sound set, but no AAC track.
        if (!stbl || track.timescale == 0 || !readSampleTable(*stbl, track, maxFrames) ||
            track.config.empty() || track.frameSizes.empty())
            continue;
        // The edit list's first edit that shows the track: where its sound starts, how long.
        if (auto edts = Boxes::find(trak.body, fourcc("edts")))
            if (auto elst = Boxes::find(*edts, fourcc("elst"))) {
                // Entries of duration in the movie's timescale, media time in the track's
                // (negative for an empty edit, 32-bit values sign-extended) and a 4-byte rate.
                const bool wide = elst->u8() == 1;
                elst->skip(3);
                const std::uint32_t edits = elst->u32();
                for (std::uint32_t e = 0; e < edits && elst->ok(); ++e) {
                    const std::uint64_t duration = timeField(*elst, wide);
                    const auto mediaTime =
                        std::int64_t(wide ? elst->u64() : std::uint64_t(std::int32_t(elst->u32())));
                    elst->skip(4);
                    if (!elst->ok() || mediaTime < 0)
                        continue;
                    track.startTime =
                        std::min<std::uint64_t>(std::uint64_t(mediaTime), track.endTime);
                    // From movie to track timescale: 6000 at 600 with a 44100 track gives 441000.
                    if (movieTimescale > 0 && duration > 0 && duration < (1ull << 40))
                        track.playTime = duration * track.timescale / movieTimescale;
                    break;
                }
            }
        contents.aac = std::move(track);
    }
    return contents;
}

// Walks the top-level boxes by seeking from header to header, so data boxes are passed over
// without reading them.
std::optional<Mp4Contents> readMp4(ByteSource& source, std::int64_t fileSize) {
    std::int64_t at = 0;
    while (at + 8 <= fileSize) {
        std::uint8_t header[16];
        if (source.seek(at, SEEK_SET) != at || source.read(header, 8) != 8)
            return std::nullopt;
        std::uint64_t size = std::uint64_t(header[0]) << 24 | std::uint64_t(header[1]) << 16 |
                             std::uint64_t(header[2]) << 8 | header[3];
        std::int64_t headerBytes = 8;
        if (size == 1) {
            if (source.read(header + 8, 8) != 8)
                return std::nullopt;
            size = 0;
            for (int i = 8; i < 16; ++i)
                size = size << 8 | header[i];
            headerBytes = 16;
        } else if (size == 0) {
            size = std::uint64_t(fileSize - at);
        }
        // A box claiming more than the file holds ends the walk with nothing.
        if (size < std::uint64_t(headerBytes) || size > std::uint64_t(fileSize - at))
            return std::nullopt;
        if (std::memcmp(header + 4, "moov", 4) == 0) {
            const auto bodyBytes = std::size_t(size - std::uint64_t(headerBytes));
            if (bodyBytes > MaxIndexBytes)
                return std::nullopt;
            std::vector<std::uint8_t> moov(bodyBytes);
            if (source.read(moov.data(), bodyBytes) != long(bodyBytes))
                return std::nullopt;
            // The moov body starts right after its header, where the source now stands.
            return readMp4Index(moov.data(), moov.size(), std::uint64_t(fileSize));
        }
        at += std::int64_t(size);
    }
    return std::nullopt;
}

} // namespace bw::engine
