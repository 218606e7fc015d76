#pragma once

#include "platform/core/ListColumn.h"

#include <cstddef>
#include <string>

namespace platform {

// Consecutive columns under one shared header, with a width of their own.
struct ListGroup {
    int width = 0;
    bool rightBorder = false;
    bool resizable = false;
    std::string header; // Windows-1252
    Justification headerJustification = Justification::Left;
    int headerIndent = 0;
    std::size_t firstColumn = 0;
    std::size_t columnCount = 0;

    friend bool operator==(ListGroup const&, ListGroup const&) = default;
};

} // namespace platform
