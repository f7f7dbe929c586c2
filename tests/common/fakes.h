#pragma once

#include "platform/clock.h"
#include "platform/dialogs_fake.h"
#include "platform/messagebox.h"
#include "platform/screen.h"
#include "platform/screensaver.h"
#include "shell/program.h"

#include <QStringList>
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

class FakeClock final : public platform::Clock {
public:
    qint64 now = 0;
    qint64 milliseconds() const override { return now; }
};

// Records every message and answers with a preset result.
class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    QStringList shown;
    platform::MessageResult answer = platform::MessageResult::Ok;
    platform::MessageResult show(QWidget*, const QString& text, const QString& title,
                                 platform::MessageIcon, platform::MessageButtons) override {
        shown << title + QLatin1Char('|') + text;
        return answer;
    }
};

class FakeScreenSaver final : public platform::ScreenSaver {
public:
    bool active = true;
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
};

// The services a test program runs on; the raw pointers stay valid for the program's life.
struct FakeServices {
    FakeScreen* screen = nullptr;
    FakeClock* clock = nullptr;
    FakeMessageBoxes* messageBoxes = nullptr;
    FakeScreenSaver* screenSaver = nullptr;
    platform::ScriptedDialogs* dialogs = nullptr;

    shell::ProgramServices make() {
        shell::ProgramServices s;
        auto sc = std::make_unique<FakeScreen>();
        auto cl = std::make_unique<FakeClock>();
        auto mb = std::make_unique<FakeMessageBoxes>();
        auto ss = std::make_unique<FakeScreenSaver>();
        auto dl = std::make_unique<platform::ScriptedDialogs>();
        dialogs = dl.get();
        s.dialogs = std::move(dl);
        screen = sc.get();
        clock = cl.get();
        messageBoxes = mb.get();
        screenSaver = ss.get();
        s.screen = std::move(sc);
        s.clock = std::move(cl);
        s.messageBoxes = std::move(mb);
        s.screenSaver = std::move(ss);
        return s;
    }
};

} // namespace bw::test
