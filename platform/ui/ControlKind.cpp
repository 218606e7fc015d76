/*
 * Converts control kinds to their lower-case names and back by searching one shared table, so both
 * directions agree. An unlisted kind gives "unknown", which does not parse back.
 */
#include "platform/ui/ControlKind.h"

#include <array>
#include <utility>

namespace platform::ui {

namespace {

// The size is written out, so a new kind must raise it. Were it larger than the list, the spare
// entries would be Sheet with an empty name, and parsing an empty text would yield Sheet.
constexpr std::array<std::pair<ControlKind, std::string_view>, 13> kinds{{
    {ControlKind::Sheet, "sheet"},
    {ControlKind::Tab, "tab"},
    {ControlKind::Group, "group"},
    {ControlKind::Prompt, "prompt"},
    {ControlKind::String, "string"},
    {ControlKind::Entry, "entry"},
    {ControlKind::Text, "text"},
    {ControlKind::Check, "check"},
    {ControlKind::Button, "button"},
    {ControlKind::List, "list"},
    {ControlKind::Image, "image"},
    {ControlKind::Menu, "menu"},
    {ControlKind::Item, "item"},
}};

} // namespace

std::string_view controlKindName(ControlKind kind) {
    for (const auto& [k, name] : kinds) {
        if (k == kind)
            return name;
    }
    return "unknown";
}

std::optional<ControlKind> parseControlKind(std::string_view name) {
    for (const auto& [kind, n] : kinds) {
        if (n == name)
            return kind;
    }
    return std::nullopt;
}

} // namespace platform::ui
