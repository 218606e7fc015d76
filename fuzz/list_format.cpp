// A list's format string from a window definition: read into columns and groups that hang together.
#include "Expect.h"
#include "platform/core/ListFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Parses the bytes as a list format and, if they are accepted, checks each column's measures and
// its link to the groups. A refused format ends the run with nothing to check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view const text(reinterpret_cast<const char*>(data), size);
    auto const format = platform::ListFormat::parse(text);
    if (!format.ok())
        return 0;
    auto const& columns = format.value().columns();
    auto const& groups = format.value().groups();
    for (auto const& column : columns) {
        fuzz::expect(column.width >= 0 && column.indent >= 0, "widths and indents are not negative");
        // A negative group means none and passes; without the cast, -1 would compare as a huge
        // unsigned number and fail.
        fuzz::expect(column.group < static_cast<int>(groups.size()), "a column's group exists");
        if (column.group >= 0) {
            auto const& group = groups[static_cast<std::size_t>(column.group)];
            // The sum is one past the group's last column: with 5 columns, first 3 and count 2
            // just fits.
            fuzz::expect(group.firstColumn + group.columnCount <= columns.size(),
                         "a group spans its columns");
        }
    }
    return 0;
}
