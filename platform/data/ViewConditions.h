#pragma once

#include "platform/core/FieldRef.h"
#include "platform/data/LinkedRows.h"
#include "platform/data/TableDef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The values a view's statements compare with beyond the order: the limits of ranges, bounds and
// linked rows, watched so the view can tell when one moved. Used by the ViewManager only; the
// statements' text is built in StatementText.
namespace platform::data::sql {

// A value a statement compares with, read from its address at every execution; `seen` keeps the
// bytes bound last, so the view can tell that a limit moved.
struct WatchedLimit {
    FieldRef value;
    std::string name; // "POL:F_VENCE", for messages
    std::vector<unsigned char> seen;

    bool changed() const;
    void remember();
};

// The limits a set of linked rows compares with, one per bound, in the bounds' order.
std::vector<WatchedLimit> linkedLimits(const LinkedRows& rows);

} // namespace platform::data::sql
