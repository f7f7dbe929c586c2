#include "platform/clock.h"

namespace bw::platform {

SystemClock::SystemClock() {
    m_timer.start();
}

qint64 SystemClock::milliseconds() const {
    return m_timer.elapsed();
}

} // namespace bw::platform
