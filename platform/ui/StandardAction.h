#pragma once

#include <cstdint>

namespace platform::ui {

// What the platform itself does when a control is accepted, before the window's own handling.
enum class StandardAction : std::uint8_t {
    None,
    Close,      // closes the window (a frame's "Salir", a browse's "Salir")
    PrintSetup, // the display's printer set-up
    HelpIndex,  // the display's help contents, search and help on help
    HelpSearch,
    HelpOnHelp,
    Help,  // the display's help on the window's own help topic
    Print, // the display prints the window through its print dialog
};

} // namespace platform::ui
