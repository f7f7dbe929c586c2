#pragma once

namespace bw::core {
class LayoutModel;
struct ProgramValues;
} // namespace bw::core
namespace bw::platform {
class Screen;
}
namespace bw::skin {
struct LoadedSkin;
}

namespace bw::windows {

// What every window stands on, handed in by the composition root; each window is handed the
// services it calls besides.
struct WindowContext {
    const platform::Screen& screen;
    // The skin in use; a skin load replaces it in place.
    const skin::LoadedSkin& skin;
    // How the skinned windows are shown and where they are kept.
    core::LayoutModel& layout;
    // The program's values: whether it is ending (a close then closes), its version.
    const core::ProgramValues& values;
};

} // namespace bw::windows
