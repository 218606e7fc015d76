#pragma once

#include "platform/core/Result.h"
#include "platform/ui/Control.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// A window as its resource defines it, before it is opened: its controls numbered in definition
// order (a container before what it holds), its menu items numbered -1, -2 ... in menu order.
struct WindowDefinition {
    std::string name; // "P1$QUICKWINDOW"
    bool frame = false;
    std::string caption;
    std::string font;
    std::string help; // help topic
    Geometry geometry;
    std::vector<int> statusWidths; // one per status bar section; -1 takes the remaining width
    std::vector<Control> controls; // menu items after the controls

    // Reads the window named `window` from a resource's JSON text (UTF-8). Texts become
    // Windows-1252; a text that Windows-1252 cannot hold, an unknown kind or a repeated name is an
    // error, so a broken definition never opens half right.
    static Result<WindowDefinition> parse(std::string_view json, std::string_view window);
};

} // namespace platform::ui
