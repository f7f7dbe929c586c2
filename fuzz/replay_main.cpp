// Runs a fuzz target without libFuzzer, for the normal (GCC) build: every input of the given
// files and folders once, under AddressSanitizer and UndefinedBehaviorSanitizer, and with
// -smoke_runs=N then N inputs more, each a corpus input changed by a few random edits (bits and
// bytes flipped, set, put in or taken out, a stretch repeated or cut, two inputs spliced). The
// edits come from a fixed seed, so a run does the same every time; -max_total_time=S ends the
// smoke early on a slow machine, -max_len=B keeps inputs that short. This is the short smoke the
// tests run; real fuzzing is scripts/fuzz.sh, with libFuzzer's coverage guidance.
//
//   bw_fuzz_<name>_replay [-smoke_runs=N] [-max_total_time=S] [-max_len=B] FILE|DIR...

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

void run(const Bytes& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

// One random edit of the input, with another corpus input at hand for a splice.
void mutate(Bytes& b, const Bytes& other, std::mt19937& random) {
    auto pick = [&random](std::size_t n) { return std::size_t(random() % (n ? n : 1)); };
    static constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0x0a, 0x0d, 0x20};
    switch (random() % 8) {
    case 0: // flip a bit
        if (!b.empty())
            b[pick(b.size())] ^= std::uint8_t(1u << (random() % 8));
        break;
    case 1: // set a byte at random
        if (!b.empty())
            b[pick(b.size())] = std::uint8_t(random());
        break;
    case 2: // set a byte to a value parsers treat specially
        if (!b.empty())
            b[pick(b.size())] = kInteresting[pick(std::size(kInteresting))];
        break;
    case 3: // put a byte in
        b.insert(b.begin() + std::ptrdiff_t(pick(b.size() + 1)), std::uint8_t(random()));
        break;
    case 4: { // take a stretch out
        if (b.empty())
            break;
        const std::size_t at = pick(b.size());
        const std::size_t n = 1 + pick(std::min<std::size_t>(b.size() - at, 64));
        b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
        break;
    }
    case 5: { // repeat a stretch
        if (b.empty())
            break;
        const std::size_t at = pick(b.size());
        const std::size_t n = 1 + pick(std::min<std::size_t>(b.size() - at, 64));
        const Bytes chunk(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + n));
        b.insert(b.begin() + std::ptrdiff_t(pick(b.size() + 1)), chunk.begin(), chunk.end());
        break;
    }
    case 6: // cut the end off
        b.resize(pick(b.size() + 1));
        break;
    default: { // this input's start, the other's end
        const std::size_t cut = pick(b.size() + 1);
        const std::size_t from = pick(other.size() + 1);
        b.resize(cut);
        b.insert(b.end(), other.begin() + std::ptrdiff_t(from), other.end());
        break;
    }
    }
}

bool option(const char* arg, const char* name, long* value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return false;
    *value = std::strtol(arg + n + 1, nullptr, 10);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    long smokeRuns = 0, maxSeconds = 0, maxLen = 1 << 20;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        if (option(argv[i], "-smoke_runs", &smokeRuns) ||
            option(argv[i], "-max_total_time", &maxSeconds) ||
            option(argv[i], "-max_len", &maxLen))
            continue;
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            // Sorted: the smoke's edits then fall on the same inputs on every machine.
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                corpus.push_back(readFile(file));
        } else {
            corpus.push_back(readFile(arg));
        }
    }
    for (const Bytes& input : corpus)
        run(input);
    std::printf("replayed %zu inputs\n", corpus.size());
    if (corpus.empty())
        return 1;

    std::mt19937 random(20261214);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
    long done = 0;
    for (; done < smokeRuns; ++done) {
        if (maxSeconds > 0 && done % 16 == 0 && std::chrono::steady_clock::now() > deadline)
            break;
        Bytes input = corpus[random() % corpus.size()];
        const Bytes& other = corpus[random() % corpus.size()];
        for (unsigned edits = 1 + random() % 4; edits > 0; --edits)
            mutate(input, other, random);
        if (input.size() > std::size_t(maxLen))
            input.resize(std::size_t(maxLen));
        run(input);
    }
    if (smokeRuns > 0)
        std::printf("ran %ld changed inputs\n", done);
    return 0;
}
