#pragma once

struct mpv_handle;

namespace bw::video {

// Owns one libmpv core: created on construction, terminated and freed on destruction.
// Move-only, so a handle is never destroyed twice.
class MpvHandle {
public:
    MpvHandle();
    ~MpvHandle();
    MpvHandle(MpvHandle&& other) noexcept;
    MpvHandle& operator=(MpvHandle&& other) noexcept;
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    void reset();

    mpv_handle* m_handle = nullptr;
};

} // namespace bw::video
