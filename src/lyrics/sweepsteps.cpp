#include "lyrics/sweepsteps.h"

#include "platform/clock.h"

namespace bw::lyrics {

SweepSteps::SweepSteps(platform::Clock& clock, std::function<bool()> wanted,
                       std::function<void()> step)
    : m_clock(clock), m_wanted(std::move(wanted)), m_step(std::move(step)) {}

SweepSteps::~SweepSteps() = default;

void SweepSteps::update() {
    if (!m_wanted()) {
        m_next.reset();
        return;
    }
    if (m_next)
        return;
    m_next = m_clock.after(kStepMs, [this] {
        m_next.reset();
        m_step();
        update();
    });
}

void SweepSteps::stop() {
    m_next.reset();
}

} // namespace bw::lyrics
