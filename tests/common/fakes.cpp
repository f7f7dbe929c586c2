/*
 * A test clock that runs alarms without real waiting. Each alarm sits in m_alarms by id and in
 * m_order by due time; a 1 ms single-shot QTimer calls step, which fires the earliest alarm when
 * it is automatic or already due, while advance fires every alarm up to a target time in due
 * order. Destroying an alarm's handle cancels it.
 */
#include "common/fakes.h"

namespace bw::test {

class FakeClock::Alarm final : public platform::ClockAlarm {
public:
    Alarm(FakeClock& clock, quint64 id) : m_clock(clock), m_id(id) {}
    // Once the alarm has fired its id is gone, so the handle does nothing; the handle must not
    // outlive the clock.
    ~Alarm() override {
        const auto it = m_clock.m_alarms.find(m_id);
        if (it == m_clock.m_alarms.end())
            return;
        const auto range = m_clock.m_order.equal_range(it->second.due);
        // Several alarms may share a due time, so the one with this id is searched among them.
        for (auto o = range.first; o != range.second; ++o) {
            if (o->second == m_id) {
                m_clock.m_order.erase(o);
                break;
            }
        }
        m_clock.m_alarms.erase(it);
    }

private:
    FakeClock& m_clock;
    quint64 m_id;
};

FakeClock::FakeClock() {
    m_stepper.setSingleShot(true);
    m_stepper.setInterval(1);
    QObject::connect(&m_stepper, &QTimer::timeout, [this] { step(); });
}

FakeClock::~FakeClock() = default;

std::unique_ptr<platform::ClockAlarm> FakeClock::after(int ms, std::function<void()> due) {
    const quint64 id = m_nextId++;
    // A negative delay counts as zero; delays up to autoAdvanceMs are automatic, so step may fire
    // them without a test advancing the clock.
    const qint64 at = now + std::max(ms, 0);
    m_alarms.emplace(id, Pending{at, ms <= autoAdvanceMs, std::move(due)});
    m_order.emplace(at, id);
    scheduleStep();
    return std::make_unique<Alarm>(*this, id);
}

void FakeClock::scheduleStep() {
    if (!m_stepper.isActive())
        m_stepper.start();
}

// The earliest alarm fires when it is automatic (or already due); a long one ahead of it holds
// every later alarm back until a test advances the clock.
void FakeClock::step() {
    if (m_order.empty())
        return;
    const auto first = m_order.begin();
    const Pending& p = m_alarms.at(first->second);
    if (!p.automatic && p.due > now)
        return;
    now = std::max(now, p.due);
    fire(first);
    scheduleStep();
}

void FakeClock::fire(std::multimap<qint64, quint64>::iterator at) {
    const auto it = m_alarms.find(at->second);
    // The callback is moved out and both entries erased before it runs, so it may schedule new
    // alarms or drop its own handle.
    std::function<void()> call = std::move(it->second.call);
    m_order.erase(at);
    m_alarms.erase(it);
    call();
}

void FakeClock::advance(qint64 ms) {
    const qint64 target = now + ms;
    while (!m_order.empty() && m_order.begin()->first <= target) {
        now = std::max(now, m_order.begin()->first);
        fire(m_order.begin());
    }
    now = target;
}

} // namespace bw::test
