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
struct SkinMenuModel;
} // namespace bw::skin
namespace bw::playback {
class Playback;
}

namespace bw::windows {

// What every window stands on, handed in by the composition root.
struct WindowContext {
    const platform::Screen& screen;
    // The skin in use; a skin load replaces it in place.
    const skin::LoadedSkin& skin;
    const skin::SkinMenuModel& skinMenu;
    playback::Playback& playback;
    // How the skinned windows are shown and where they are kept.
    core::LayoutModel& layout;
    // The program's values: whether it is ending (a close then closes), its version.
    const core::ProgramValues& values;
};

} // namespace bw::windows
