// Feeds arbitrary bytes to the engine's open-and-decode path: the decoder opens them as a file,
// decodes, seeks and decodes again with an equalizer chosen from the input, and the output
// stage routes, scales and converts to another rate what comes out. The same bytes go to the
// look that picks libsndfile for a file, to the MP4 index reader as an index, and, taken as
// samples, through the other formats' last steps (their equalizer and limiter).

#include "playback/engine/audiosniff.h"
#include "playback/engine/decoder.h"
#include "playback/engine/floatstage.h"
#include "playback/engine/mp4reader.h"
#include "playback/engine/pcm.h"
#include "playback/engine/resampler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Every frame the limiter takes comes out once, whatever the equalizer made of it.
void filterAsSamples(const std::uint8_t* data, std::size_t size,
                     const std::array<std::int16_t, 64>& eq, std::uint8_t pick) {
    constexpr long rates[] = {8000, 22050, 44100, 48000, 96000, 192000, 11025, 32000};
    const long rate = rates[pick >> 2 & 7];
    bw::engine::PeakingEqualizer equalizer;
    equalizer.setSteps(eq);
    equalizer.setRate(rate);
    bw::engine::PeakLimiter limiter;
    limiter.setRate(rate);
    // Up to eight times full scale: the limiter must hold whatever a boost makes.
    std::vector<float> samples(size / 4 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(std::int16_t(data[2 * i] | data[2 * i + 1] << 8)) / 4096.0f;
    std::vector<std::int16_t> out(samples.size() + 2 * 4096);
    std::size_t frames = 0;
    constexpr std::size_t Chunk = 2 * 333;
    for (std::size_t at = 0; at < samples.size(); at += Chunk) {
        const std::span<float> chunk(samples.data() + at, std::min(Chunk, samples.size() - at));
        equalizer.process(chunk);
        frames += limiter.process(chunk, out.data() + frames * 2);
    }
    frames += limiter.flush(out.data() + frames * 2, out.size() / 2 - frames);
    if (frames != samples.size() / 2)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using bw::engine::Decoder;
    // One decoder for every input, as the engine keeps one across files: a bad stream must not
    // spoil the next.
    static Decoder decoder;
    static std::vector<std::int16_t> buffer(2304 * 2);
    static bw::engine::Resampler resampler;

    // Choices from the input itself, so any MP3 file is a useful seed as it stands.
    const std::uint8_t pick = size ? data[size / 2] : 0;
    constexpr long rates[] = {0, 0, 0, 8000, 22050, 44100, 48000, 11025};
    const long outputRate = rates[pick & 7];

    std::array<std::int16_t, 64> eq{};
    if (pick & 0x80) {
        for (std::size_t i = 0; i < eq.size() && i < size; ++i)
            eq[i] = std::int16_t((int(data[i]) - 128) * 4); // beyond the clip range on purpose
    }
    decoder.setEqualizer(eq);

    bw::engine::startsSndfileFormat({data, std::min<std::size_t>(size, 4096)});
    if (const auto mp4 = bw::engine::readMp4Index(data, size); mp4 && mp4->aac) {
        // The tables agree with each other as far as they are kept.
        const bw::engine::Mp4AacTrack& t = *mp4->aac;
        if (t.frameSizes.size() != t.frameStarts.size() ||
            t.framesPerChunk.size() != t.chunkOffsets.size() || t.startTime > t.endTime)
            __builtin_trap();
    }
    filterAsSamples(data, size, eq, pick);

    if (decoder.openMemory({data, size}) != 0)
        return 0;
    resampler.reset();
    if (outputRate > 0 && outputRate != decoder.info().rate &&
        !resampler.setup(decoder.info().rate, outputRate))
        __builtin_trap(); // every MPEG rate converts to every other

    // Bounded work per input: a few hundred milliseconds of audio before and after a seek.
    const auto decodeSome = [&](int reads) {
        for (int i = 0; i < reads; ++i) {
            const auto r = decoder.read(buffer);
            std::span<std::int16_t> pcm(buffer.data(), r.frames * 2);
            bw::engine::pcm::applyChannels(pcm, pick >> 3 & 3);
            bw::engine::pcm::applyVolume(pcm, std::uint16_t(pick * 257), 32768);
            if (long changed = 0; decoder.takeRateChange(&changed) && resampler.active() &&
                                  !resampler.setup(changed, outputRate))
                __builtin_trap();
            if (resampler.active())
                resampler.process(pcm);
            if (r.status != Decoder::Status::Ok)
                return;
        }
    };
    decodeSome(8);
    const std::int64_t length = decoder.info().lengthFrames;
    decoder.seek(length > 0 ? length * (pick >> 5) / 8 : std::int64_t(pick) * 1152);
    decodeSome(4);
    decoder.seek(0);
    decodeSome(1);
    decoder.close();
    return 0;
}
