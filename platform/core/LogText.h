#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` (UTF-8) made safe to write into a log line: control characters (line breaks included, and
// the C1 controls), backslashes and bytes that are not UTF-8 are written as \n, \t, \\ or \xHH,
// so that text a user typed can never start a line of its own or disguise itself as another entry.
std::string printable(std::string_view text);

} // namespace platform
