/*
 * Gives each Level a fixed lower-case word, and "unknown" for a value outside the enumerators.
 */
#include "platform/core/Level.h"

#include <string_view>

namespace platform {

std::string_view levelName(Level level) {
    switch (level) {
    case Level::Benign:
        return "benign";
    case Level::Fatal:
        return "fatal";
    case Level::Notify:
        return "notify";
    }
    return "unknown";
}

} // namespace platform
