#pragma once

#include <functional>
#include <memory>

namespace bw::platform {
class Clock;
class ClockAlarm;
} // namespace bw::platform

namespace bw::lyrics {

// The steps of a word sweep on a window: `step` runs every 40 ms of the clock as long as
// `wanted` holds when asked (a swept line shows, the window is visible, the song plays), and no
// timer runs otherwise. Smooth to the eye, a few blits a second to the machine.
class SweepSteps {
public:
    static constexpr int kStepMs = 40;

    SweepSteps(platform::Clock& clock, std::function<bool()> wanted, std::function<void()> step);
    ~SweepSteps();
    SweepSteps(const SweepSteps&) = delete;
    SweepSteps& operator=(const SweepSteps&) = delete;

    // Starts the steps when they are wanted and not running; stops them when not wanted.
    void update();
    void stop();

private:
    platform::Clock& m_clock;
    std::function<bool()> m_wanted;
    std::function<void()> m_step;
    std::unique_ptr<platform::ClockAlarm> m_next;
};

} // namespace bw::lyrics
