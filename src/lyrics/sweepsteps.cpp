/*
 * Keeps at most one clock alarm pending for the sweep: update asks nextStepMs and arms an alarm
 * for at least kStepMs, and each alarm clears itself, runs the step, then asks again.
 */
#include "lyrics/sweepsteps.h"

#include "platform/clock.h"

#include <algorithm>

namespace bw::lyrics {

SweepSteps::SweepSteps(platform::Clock& clock, std::function<int()> nextStepMs,
                       std::function<void()> step)
    : m_clock(clock), m_nextStepMs(std::move(nextStepMs)), m_step(std::move(step)) {}

SweepSteps::~SweepSteps() = default;

void SweepSteps::update() {
    const int due = m_nextStepMs();
    if (due < 0) {
        m_next.reset();
        return;
    }
    if (m_next)
        return;
    m_next = m_clock.after(std::max(due, kStepMs), [this] {
        m_next.reset();
        m_step();
        update();
    });
}

} // namespace bw::lyrics
