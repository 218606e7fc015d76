#pragma once

namespace platform::ui {

// Position and size in dialog units, relative to the window (or, for a window, the screen).
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Geometry&, const Geometry&) = default;
};

} // namespace platform::ui
