#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace bw::platform {

// A pending call of a clock; destroying it cancels the call.
class ClockAlarm {
public:
    virtual ~ClockAlarm() = default;
};

// A monotonic millisecond clock and the waits measured on it; tests drive their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 milliseconds() const = 0;
    // Calls `due` once from the event loop when `ms` milliseconds of this clock have passed,
    // unless the returned alarm is destroyed first. `due` may destroy or replace its own alarm.
    [[nodiscard]] virtual std::unique_ptr<ClockAlarm> after(int ms, std::function<void()> due) = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    qint64 milliseconds() const override;
    std::unique_ptr<ClockAlarm> after(int ms, std::function<void()> due) override;

private:
    QElapsedTimer m_timer;
};

} // namespace bw::platform
