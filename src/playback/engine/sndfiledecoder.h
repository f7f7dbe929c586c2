#pragma once

// FLAC, Ogg Vorbis, Opus, WAV, AIFF and CAF through libsndfile. No Qt here.

#include "playback/engine/filesource.h"
#include "playback/engine/floatstage.h"

#include <memory>

struct sf_private_tag;

namespace bw::engine {

struct SndfileLibrary;

class SndfileDecoder final : public FloatStreamDecoder {
public:
    SndfileDecoder();
    ~SndfileDecoder() override;
    SndfileDecoder(const SndfileDecoder&) = delete;
    SndfileDecoder& operator=(const SndfileDecoder&) = delete;

    // UnsupportedFormat when libsndfile does not read the file (or is missing).
    int openFile(const std::string& path) override;
    void close() override;
    bool isOpen() const override { return m_file != nullptr; }
    bool seek(std::int64_t frame) override;

private:
    long decode(float* out, std::size_t frames) override;

    struct FileCloser {
        void operator()(sf_private_tag* f) const;
    };
    const SndfileLibrary* m_lib;
    std::unique_ptr<FileSource> m_source;
    std::unique_ptr<sf_private_tag, FileCloser> m_file;
};

} // namespace bw::engine
