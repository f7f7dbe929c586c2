#pragma once

#include "platform/clock.h"
#include "platform/dialogs_fake.h"
#include "platform/messagebox.h"
#include "platform/screen.h"
#include "platform/screensaver.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace bw::test {

// A 1024 x 768 screen at 15 twips per pixel unless a test says otherwise.
class FakeScreen final : public platform::Screen {
public:
    int tppX = 15, tppY = 15, widthPx = 1024, heightPx = 768;
    int twipsPerPixelX() const override { return tppX; }
    int twipsPerPixelY() const override { return tppY; }
    int widthTwips() const override { return widthPx * tppX; }
    int heightTwips() const override { return heightPx * tppY; }
    platform::TwipsRect workArea() const override { return {0, 0, widthTwips(), heightTwips()}; }
};

// A clock that moves only when told. Alarms of up to autoAdvanceMs fire a real millisecond after
// they are due to be looked at (once the events queued meanwhile have run), in the order of
// their due times, as if that much time had passed: the program's short pauses go by at once.
// Longer ones (the wait for a player that never answers) fire only when a test calls advance().
class FakeClock final : public platform::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    qint64 now = 0;
    int autoAdvanceMs = 1000;

    qint64 milliseconds() const override { return now; }
    std::unique_ptr<platform::ClockAlarm> after(int ms, std::function<void()> due) override;
    // Moves the clock on, firing every alarm that falls due on the way, in order.
    void advance(qint64 ms);
    int pendingAlarms() const { return int(m_alarms.size()); }

private:
    class Alarm;
    struct Pending {
        qint64 due;
        bool automatic;
        std::function<void()> call;
    };
    void scheduleStep();
    void step();
    void fire(std::multimap<qint64, quint64>::iterator at);

    QTimer m_stepper;
    quint64 m_nextId = 0;
    std::map<quint64, Pending> m_alarms;
    std::multimap<qint64, quint64> m_order; // due time -> alarm
};

// Records every message and answers with a preset result.
class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    QStringList shown;
    platform::MessageResult answer = platform::MessageResult::Ok;
    // Runs while the box is open, as whatever reaches the program meanwhile.
    std::function<void()> whileOpen;
    platform::MessageResult show(QWidget*, const QString& text, const QString& title,
                                 platform::MessageIcon, platform::MessageButtons) override {
        shown << title + QLatin1Char('|') + text;
        if (whileOpen)
            whileOpen();
        return answer;
    }
};

class FakeScreenSaver final : public platform::ScreenSaver {
public:
    bool active = true;
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
};

} // namespace bw::test
