/*
 * Turns text from the settings file into the gateway's times and its list of trusted proxies. A
 * bad entry is logged and passed over, so these readers do not fail.
 */
#include "host/gateway/GatewaySettings.h"

#include "host/gateway/ForwardedFor.h"
#include "platform/core/LogText.h"

#include <algorithm>
#include <charconv>
#include <spdlog/spdlog.h>

namespace host::gateway {

namespace {

// "90" for IdleMinutes becomes 5400 seconds. "90x", "+90", "0" and a number too large for long are
// all refused, and `time` keeps its value; a missing key does the same without a warning.
template <typename Duration>
void readTime(const std::function<std::string(const char*)>& fetch, const char* key, long most,
              std::chrono::seconds& time) {
    std::string const text = fetch(key);
    if (text.empty())
        return;
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= most) {
        time = Duration(value);
        return;
    }
    spdlog::warn("gateway: [Gateway] {} = \"{}\" is not a whole number from 1 to {}; using {}", key,
                 platform::printable(text), most, std::chrono::duration_cast<Duration>(time).count());
}

} // namespace

void GatewaySettings::readTimes(const std::function<std::string(const char* key)>& fetch) {
    readTime<std::chrono::minutes>(fetch, "IdleMinutes", 24L * 60, idleTimeout);
    readTime<std::chrono::seconds>(fetch, "ReconnectSeconds", 60L * 60, reconnectTime);
}

void GatewaySettings::readTrustedProxies(std::string_view text) {
    // A second call replaces the list rather than adding to it.
    trustedProxies.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t const end = std::min(text.find_first_of(", \t", at), text.size());
        std::string_view const entry = text.substr(at, end - at);
        // Steps over the separator. In "a, b" the blank after the comma yields an empty entry,
        // skipped below.
        at = end + 1;
        if (entry.empty())
            continue;
        if (auto proxy = plainAddress(entry))
            trustedProxies.push_back(*proxy);
        else
            spdlog::warn("gateway: [Gateway] TrustedProxies: \"{}\" is not an address; left out",
                         platform::printable(entry));
    }
}

} // namespace host::gateway
