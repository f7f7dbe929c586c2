#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

namespace bw::platform {

// A monotonic millisecond clock; tests drive their own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 milliseconds() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    qint64 milliseconds() const override;

private:
    QElapsedTimer m_timer;
};

} // namespace bw::platform
