#pragma once

#include <QtGlobal>

namespace bw::platform {

// The desktop's screen saver as the player sees it: on, or held off while video plays.
class ScreenSaver {
public:
    virtual ~ScreenSaver() = default;
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
};

// Holds the screen saver off through org.freedesktop.ScreenSaver on the session bus; does
// nothing where that service is absent.
class DesktopScreenSaver final : public ScreenSaver {
public:
    ~DesktopScreenSaver() override;
    bool isActive() const override { return m_cookie == 0; }
    void setActive(bool active) override;

private:
    quint32 m_cookie = 0;
};

} // namespace bw::platform
