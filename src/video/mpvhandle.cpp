#include "video/mpvhandle.h"

#include "video/mpvlibrary.h"

#include <utility>

namespace bw::video {

MpvHandle::MpvHandle() {
    if (const MpvLibrary* mpv = mpvLibrary())
        m_handle = mpv->create();
}

MpvHandle::~MpvHandle() {
    reset();
}

MpvHandle::MpvHandle(MpvHandle&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)) {}

MpvHandle& MpvHandle::operator=(MpvHandle&& other) noexcept {
    if (this != &other) {
        reset();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void MpvHandle::reset() {
    // Waits for mpv's threads to end, so no callback can run after this returns.
    if (m_handle)
        mpvLibrary()->terminate_destroy(std::exchange(m_handle, nullptr));
}

} // namespace bw::video
