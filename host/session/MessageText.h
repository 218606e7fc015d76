#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace host::session {

// The text of a message to the browser, written the way the json library's compact dump writes
// it, byte for byte, with the rows of lists written straight from the window's Windows-1252 texts:
// a binary value in the message stands for a list member whose rows `RowsWriter` writes in its
// place, so no row is made a JSON value or converted into a copy of its own first.
class MessageText {
public:
    class RowsWriter {
    public:
        // Appends the JSON of the member that the binary value with this subtype stands for.
        virtual void write(std::uint64_t which, std::string& out) const = 0;

    protected:
        ~RowsWriter() = default;
    };

    // Appends `message` to `out`.
    static void append(std::string& out, const nlohmann::json& message, const RowsWriter& rows);
    // Appends a Windows-1252 text as a JSON string of its UTF-8, escaped as the library escapes it.
    static void appendString(std::string& out, std::string_view cp1252);
};

} // namespace host::session
