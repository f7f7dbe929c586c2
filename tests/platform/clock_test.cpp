#include "common/testsupport.h"
#include "platform/clock.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace bw;

// A step that arms the next one in its own place, as the end of an entry does.
TEST(SystemClock, AnAlarmsCallMayReplaceItsOwnAlarm) {
    platform::SystemClock clock;
    std::unique_ptr<platform::ClockAlarm> alarm;
    QStringList calls;
    alarm = clock.after(0, [&, name = QStringLiteral("first")] {
        alarm = clock.after(0, [&] { calls << QStringLiteral("second"); });
        calls << name; // the call's own captures outlive the alarm it replaced
    });
    ASSERT_TRUE(test::waitUntil([&] { return calls.size() == 2; }, 5000));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}
