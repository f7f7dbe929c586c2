#pragma once

#include <functional>
#include <memory>

namespace bw::platform {
class Clock;
class ClockAlarm;
} // namespace bw::platform

namespace bw::lyrics {

// The steps of a word sweep: `step` runs when `nextStepMs` says, and no timer runs while it says
// none. Every window showing the sweep follows the same steps, so the program wakes once per step
// however many windows show it.
class SweepSteps {
public:
    // The steps come at most this often: smooth to the eye, a few blits a second to the machine.
    static constexpr int kStepMs = 40;

    // nextStepMs: how long until the next step is due, or a negative value for none now.
    SweepSteps(platform::Clock& clock, std::function<int()> nextStepMs, std::function<void()> step);
    ~SweepSteps();
    SweepSteps(const SweepSteps&) = delete;
    SweepSteps& operator=(const SweepSteps&) = delete;

    // Asks nextStepMs again: starts the steps when due and not running, stops them when none is
    // due. A step running keeps its time.
    void update();

private:
    platform::Clock& m_clock;
    std::function<int()> m_nextStepMs;
    std::function<void()> m_step;
    std::unique_ptr<platform::ClockAlarm> m_next;
};

} // namespace bw::lyrics
