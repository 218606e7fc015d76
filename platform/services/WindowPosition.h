#pragma once

namespace platform {

// Where a window stands on the screen and how big it is, as the settings file keeps it.
struct WindowPosition {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(WindowPosition const&, WindowPosition const&) = default;
};

} // namespace platform
