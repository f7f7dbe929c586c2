// Feeds arbitrary bytes to the engine's open-and-decode path: the decoder opens them as a file,
// decodes, seeks and decodes again with an equalizer chosen from the input, and the output
// stage routes, scales and converts to another rate what comes out.

#include "playback/engine/decoder.h"
#include "playback/engine/pcm.h"
#include "playback/engine/resampler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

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
