/*
 * Scans a JSON text once, without recursion, counting brackets and braces left open outside
 * strings; it does not check the syntax.
 */
#include "platform/core/JsonDepth.h"

namespace platform {

bool jsonNestsWithin(std::string_view text, std::size_t deepest) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so \" stays inside the string, while the
            // quote in \\" ends it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            // With `deepest` 2, "[[1]]" passes and the third bracket of "[[[" fails.
            if (++depth > deepest)
                return false;
            break;
        case ']':
        case '}':
            // A stray closer is ignored, as the unsigned count would wrap below zero.
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace platform
