#pragma once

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
};

} // namespace bw::windows
