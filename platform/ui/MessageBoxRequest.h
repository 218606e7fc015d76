#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {

enum class MessageIcon : std::uint8_t {
    None,
    Information, // the asterisk
    Question,
    Exclamation,
    Hand, // the stop sign
};

// The buttons of a message box; a box offers a combination of them.
enum class MessageButton : std::uint8_t {
    None = 0,
    Ok = 1,
    Yes = 2,
    No = 4,
    Cancel = 8,
    Abort = 16,
    Retry = 32,
    Ignore = 64,
};

constexpr std::uint8_t operator|(MessageButton a, MessageButton b) {
    return static_cast<std::uint8_t>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr std::uint8_t operator|(std::uint8_t a, MessageButton b) {
    return static_cast<std::uint8_t>(a | static_cast<std::uint8_t>(b));
}

// A message box as the display is asked to show it. Texts are Windows-1252; "|" in `text` starts a
// new line.
struct MessageBoxRequest {
    std::uint64_t id = 0;
    std::uint64_t window = 0; // the window it belongs to, or 0
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    std::uint8_t buttons = static_cast<std::uint8_t>(MessageButton::Ok);
    MessageButton defaultButton = MessageButton::Ok;

    bool offers(MessageButton button) const { return (buttons & static_cast<std::uint8_t>(button)) != 0; }
};

} // namespace platform::ui
