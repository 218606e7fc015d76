#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::ui {

enum class ControlKind : std::uint8_t {
    Sheet,  // a set of tabs; its value is the number of the chosen tab
    Tab,    // one page of a sheet; the controls inside it show only while it is chosen
    Group,  // a box around other controls
    Prompt, // the label of an entry
    String, // text shown by the program
    Entry,  // one line the user types, in its picture
    Text,   // several lines the user types
    Check,  // a check box
    Button,
    List,
    Image,
    Menu, // a menu of the menu bar (or a submenu)
    Item, // an item of a menu
};

std::string_view controlKindName(ControlKind kind);
std::optional<ControlKind> parseControlKind(std::string_view name);

// Kinds whose value the user types.
constexpr bool takesText(ControlKind kind) {
    return kind == ControlKind::Entry || kind == ControlKind::Text || kind == ControlKind::Check;
}

// Kinds that can be completed by the user (pressed, chosen, left after typing).
constexpr bool acceptsInput(ControlKind kind) {
    return takesText(kind) || kind == ControlKind::Button || kind == ControlKind::List ||
           kind == ControlKind::Item || kind == ControlKind::Sheet;
}

} // namespace platform::ui
