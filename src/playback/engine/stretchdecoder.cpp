/*
 * Presents one CUE-sheet track of a file through an inner decoder. openFile() turns the stretch's
 * sectors into frames at the stream's rate and seeks to the start. updateInfo() shortens the
 * reported length, and read() stops at the end frame. seek() and position() shift by the start
 * frame, and setEnd() can move the end while the stream stays open.
 */
#include "playback/engine/stretchdecoder.h"

#include "playback/engine/errors.h"

#include <algorithm>

namespace bw::engine {

StretchDecoder::StretchDecoder(std::unique_ptr<StreamDecoder> inner) : m_inner(std::move(inner)) {}

int StretchDecoder::openFile(const std::string& path) {
    // Resetting first keeps a failed open from carrying the previous track's bounds.
    m_startFrame = 0;
    m_endFrame = -1;
    const int rc = m_inner->openFile(path);
    if (rc < 0) {
        // info() then shows what the inner decoder reported for the failed open.
        m_info = m_inner->info();
        return rc;
    }
    const long rate = m_inner->info().rate;
    const std::int64_t length = m_inner->info().lengthFrames;
    // For example, 150 sectors at 44100 Hz is 150 · 44100 / 75 = 88200 frames. An end before the
    // start is raised to it, giving an empty track.
    m_startFrame = sectorsToFrames(std::max<std::int64_t>(m_stretch.start, 0), rate);
    if (m_stretch.end >= 0)
        m_endFrame = std::max(sectorsToFrames(m_stretch.end, rate), m_startFrame);
    // A sheet that names more than the file holds: the track is not in this file.
    if (m_startFrame > 0 &&
        ((length >= 0 && m_startFrame >= length) || !m_inner->seek(m_startFrame))) {
        m_inner->close();
        return error::Truncated;
    }
    updateInfo();
    return 0;
}

void StretchDecoder::close() {
    m_inner->close();
}

void StretchDecoder::setEnd(std::int64_t endSectors) {
    m_stretch.end = endSectors;
    if (!m_inner->isOpen())
        return;
    m_endFrame = endSectors < 0
                     ? -1
                     : std::max(sectorsToFrames(endSectors, m_inner->info().rate), m_startFrame);
    updateInfo();
}

void StretchDecoder::updateInfo() {
    m_info = m_inner->info();
    const std::int64_t length = m_info.lengthFrames;
    std::int64_t end = length;
    if (m_endFrame >= 0)
        end = length >= 0 ? std::min(m_endFrame, length) : m_endFrame;
    m_info.lengthFrames = end >= 0 ? end - m_startFrame : -1;
}

StreamDecoder::ReadResult StretchDecoder::read(std::span<std::int16_t> interleaved) {
    if (m_endFrame < 0)
        return m_inner->read(interleaved);
    // The count is taken from the inner position, so reads stop at the end even after a seek; each
    // read is cut to the frames left.
    const std::int64_t left = m_endFrame - m_inner->position();
    if (left <= 0) {
        ReadResult done;
        done.status = Status::Done;
        return done;
    }
    const auto frames =
        std::size_t(std::min<std::int64_t>(left, std::int64_t(interleaved.size() / 2)));
    return m_inner->read(interleaved.first(frames * 2));
}

bool StretchDecoder::seek(std::int64_t frame) {
    // Part frame 0 is inner frame m_startFrame, and negative frames go to it. A seek past the end
    // makes the next read() return Done.
    return m_inner->seek(m_startFrame + std::max<std::int64_t>(frame, 0));
}

std::int64_t StretchDecoder::position() const {
    return m_inner->position() - m_startFrame;
}

bool StretchDecoder::takeRateChange(long* rate) {
    // Only MPEG streams change their rate on the way, and those play whole.
    return m_inner->takeRateChange(rate);
}

} // namespace bw::engine
