#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace host {

// Reads what a person types at the terminal, in Windows-1252 (the terminal's UTF-8 is converted).
// Prompts go to standard error, so standard output keeps only a command's results.

// A line typed with echo, such as a user name.
platform::Result<std::string> promptLine(std::string_view prompt);

// A password typed with echo off. Refuses when standard input is not a terminal.
platform::Result<std::string> promptPassword(std::string_view prompt);

// A new password: typed twice with echo off and refused unless both agree, or, with `fromStdin`,
// the first line of standard input (for scripts; never the command line, where other users of the
// machine could read it).
platform::Result<std::string> readNewPassword(bool fromStdin);

} // namespace host
