#pragma once

#include "platform/core/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Conversion between the Windows-1252 text of record buffers and the UTF-8 of the edges (display,
// storage, tests, files).
//
// Every byte converts to UTF-8. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) become the C1 control characters of the same value, so any byte string survives a
// round trip unchanged.

// The Unicode character a Windows-1252 byte stands for.
char32_t cp1252ToCodePoint(char byte);

// The Windows-1252 byte for a Unicode character, if Windows-1252 has one.
std::optional<char> codePointToCp1252(char32_t codePoint);

std::string cp1252ToUtf8(std::string_view text);

// Appends the UTF-8 of one Unicode character to `out`.
void appendUtf8(std::string& out, char32_t codePoint);

// Refuses invalid UTF-8 and any character that Windows-1252 cannot hold, with a message naming it;
// nothing is ever silently replaced.
Result<std::string> utf8ToCp1252(std::string_view text);

// As utf8ToCp1252, for text a person typed or a file brought: it also refuses the control
// characters no text of ours means (NUL, the other C0 controls, DEL and the five bytes Windows-1252
// leaves undefined), which a zero-terminated field would cut at or show as nothing. Tabs and line
// breaks stay, for multi-line texts.
Result<std::string> utf8ToCp1252Text(std::string_view text);

} // namespace platform
