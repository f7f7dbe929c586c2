#include "video/mpvhandle.h"

#include "platform/alsamessages.h"
#include "video/mpvlibrary.h"

#include <clocale>
#include <utility>

namespace bw::video {

MpvHandle::MpvHandle() {
    // libmpv refuses to start unless numbers are in C form, and the toolkit set the user's own
    // (zh_CN.UTF-8, even C.utf8, are refused). Nothing of ours formats numbers through the C
    // library, so the C form is set here, on the UI thread, before each core is made.
    std::setlocale(LC_NUMERIC, "C");
    // Its audio output probes ALSA, which would print to standard error on a machine without
    // a sound card.
    platform::quietAlsaMessages();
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
