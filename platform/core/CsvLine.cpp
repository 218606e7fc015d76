/*
 * Builds CSV text by appending to the caller's string, quoting a cell only where its content would
 * otherwise break the line apart.
 */
#include "platform/core/CsvLine.h"

namespace platform::csv {

void appendCell(std::string& line, std::string_view utf8, bool first, char separator) {
    if (!first)
        line += separator;
    // The final zero ends the list as a C string and is not itself searched for.
    char const special[] = {separator, '"', '\r', '\n', '\0'};
    if (utf8.find_first_of(special) == std::string_view::npos) {
        line += utf8;
        return;
    }
    line += '"';
    for (char c : utf8) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void appendLine(std::string& out, std::span<const std::string> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        appendCell(out, cells[i], i == 0);
    out += lineEnd;
}

} // namespace platform::csv
