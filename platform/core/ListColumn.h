#pragma once

#include "platform/core/Picture.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class Justification : std::uint8_t {
    Left,
    Right,
    Center,
    Decimal, // numbers lined up on their decimal comma
};

// One column of a list, as its format string describes it.
struct ListColumn {
    int width = 0;
    Justification justification = Justification::Left;
    int indent = 0; // from the justified edge
    bool rightBorder = false;
    bool resizable = false;
    std::string header; // Windows-1252
    // Unless the format says otherwise, the header is justified and indented like the column.
    Justification headerJustification = Justification::Left;
    int headerIndent = 0;
    std::optional<Picture> picture;
    bool flagged = false; // a "?" in the format; kept for the list, with no meaning here
    int group = -1;       // index of the group that spans this column, or -1

    friend bool operator==(ListColumn const&, ListColumn const&) = default;
};

} // namespace platform
