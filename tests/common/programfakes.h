/*
 * Builds a program's service set out of fakes and keeps a typed pointer to each fake, so a test
 * can drive and inspect them after ownership has moved into the returned ProgramServices.
 */
#pragma once

#include "common/fakes.h"
#include "shell/program.h"

#include <memory>

namespace bw::test {

// The services a test program runs on; the raw pointers stay valid for the program's life.
struct FakeServices {
    FakeScreen* screen = nullptr;
    FakeClock* clock = nullptr;
    FakeMessageBoxes* messageBoxes = nullptr;
    FakeScreenSaver* screenSaver = nullptr;
    platform::ScriptedDialogs* dialogs = nullptr;

    // Each call makes a fresh set of fakes and repoints every pointer at it; the pointers last
    // only as long as whatever owns the returned services.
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
