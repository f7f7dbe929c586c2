#pragma once

namespace bw::core {

// A window's place on the screen in twips, as the settings keep it.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowPlace&) const = default;
};

} // namespace bw::core
