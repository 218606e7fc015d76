#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::gateway {

// What the browser sent, as the one line the session process reads: a JSON object nested no deeper
// than any message of ours, re-serialised so that it is exactly one line (text that is not valid
// UTF-8 has its bad bytes replaced). Nothing when the text is anything else. The depth is counted
// before the text is parsed, so no parser or serialiser ever recurses into a deeply nested text.
std::optional<std::string> browserMessageLine(std::string_view text);

} // namespace host::gateway
