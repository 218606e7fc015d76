#pragma once

#include "platform/data/Position.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEMO {

// One row of a list queue: the projected values in view order, the mark byte and where the row's
// record stands in the view.
struct ListQueueRow {
    std::vector<std::string> values;
    std::uint8_t mark = 0;
    platform::data::Position position;
};

// The rows a list shows, one per visible record.
using ListQueue = std::vector<ListQueueRow>;

} // namespace ZEMO
