/*
 * Checks and rewrites one browser message; parsing is set not to throw, so malformed text becomes
 * a discarded value that fails the same object test as arrays and numbers.
 */
#include "host/gateway/BrowserMessage.h"

#include "platform/core/JsonDepth.h"

#include <nlohmann/json.hpp>

namespace host::gateway {

std::optional<std::string> browserMessageLine(std::string_view text) {
    if (!platform::jsonNestsWithin(text, platform::deepestMessage))
        return std::nullopt;
    nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object())
        return std::nullopt;
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace host::gateway
