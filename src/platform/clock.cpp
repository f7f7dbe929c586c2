/*
 * Implements the clock on a monotonic elapsed timer started at construction. Its alarms are
 * single-shot precise QTimers owned by the alarm object, so destroying the alarm stops the timer
 * and cancels the call.
 */
#include "platform/clock.h"

#include <QTimer>

namespace bw::platform {

namespace {
class TimerAlarm final : public ClockAlarm {
public:
    TimerAlarm(int ms, std::function<void()> due) : m_due(std::move(due)) {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Held here, not in the alarm: the call may destroy the alarm.
            const std::function<void()> due = std::move(m_due);
            due();
        });
        // A negative wait fires as soon as the event loop runs.
        m_timer.start(std::max(ms, 0));
    }

private:
    std::function<void()> m_due;
    QTimer m_timer;
};
} // namespace

SystemClock::SystemClock() {
    m_timer.start();
}

qint64 SystemClock::milliseconds() const {
    return m_timer.elapsed();
}

std::unique_ptr<ClockAlarm> SystemClock::after(int ms, std::function<void()> due) {
    return std::make_unique<TimerAlarm>(ms, std::move(due));
}

} // namespace bw::platform
