#pragma once

#include <span>
#include <string>
#include <string_view>

// The CSV that people open in a spreadsheet: UTF-8 starting with a byte-order mark, cells separated
// by semicolons (a comma is the decimal sign here), lines ended by CR LF. A cell holding a
// semicolon, a quote or a line break is quoted, its quotes doubled; line breaks stay inside it.
namespace platform::csv {

inline constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
inline constexpr char cellSeparator = ';';
inline constexpr std::string_view lineEnd = "\r\n";

// Appends one cell to `line`, after `separator` unless it is the line's first. Data files that are
// read back by the program itself use a comma instead.
void appendCell(std::string& line, std::string_view utf8, bool first, char separator = cellSeparator);

// Appends a whole line of cells, its end included.
void appendLine(std::string& out, std::span<const std::string> cells);

} // namespace platform::csv
