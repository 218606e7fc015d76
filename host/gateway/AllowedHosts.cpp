/*
 * Decides whether a Host header names this gateway. The constructor turns each origin into a name,
 * a port and its scheme's default port; allows splits the header the same way and compares it
 * first with those origins, then with the listening address and port. Both sides pass through the
 * same lower-casing and bracket removal, which is what makes plain string comparison enough.
 */
#include "host/gateway/AllowedHosts.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <optional>

namespace host::gateway {

namespace {

struct HostPort {
    std::string name;
    std::optional<unsigned short> port;
};

std::string lower(std::string_view text) {
    std::string out(text);
    // Only A to Z change (adding 32 turns A, 65, into a, 97), so the result does not depend on the
    // locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// "name", "name:port", "[v6]" or "[v6]:port"; nothing when the port is not a number.
std::optional<HostPort> split(std::string_view text) {
    HostPort out;
    std::string_view rest;
    if (text.starts_with('[')) {
        auto close = text.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        out.name = lower(text.substr(1, close - 1));
        rest = text.substr(close + 1);
    } else {
        // An IPv6 address without brackets is refused: cut at its first colon, it leaves either an
        // empty name or a rest that is not a whole port number.
        auto colon = text.find(':');
        out.name = lower(text.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }
    if (out.name.empty())
        return std::nullopt;
    if (rest.empty())
        return out;
    if (rest.front() != ':' || rest.size() == 1)
        return std::nullopt;
    unsigned short port = 0;
    auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), port);
    // Both tests are needed: 70000 overflows the port type and gives an error, while 80x parses as
    // 80 but stops before the end.
    if (error != std::errc{} || end != rest.data() + rest.size())
        return std::nullopt;
    out.port = port;
    return out;
}

bool isAddress(const std::string& name) {
    boost::system::error_code error;
    boost::asio::ip::make_address(name, error);
    return !error;
}

} // namespace

AllowedHosts::AllowedHosts(std::string_view listenAddress, unsigned short port, bool tls,
                           const std::vector<std::string>& origins)
    : m_address(lower(listenAddress)), m_port(port), m_tls(tls),
      m_everyAddress(m_address == "0.0.0.0" || m_address == "::") {
    for (const std::string& origin : origins) {
        std::string_view text = origin;
        bool const https = text.starts_with("https://");
        auto scheme = text.find("://");
        // An origin without a scheme adds nothing to the list.
        if (scheme == std::string_view::npos)
            continue;
        text.remove_prefix(scheme + 3);
        text = text.substr(0, text.find('/'));
        if (auto parts = split(text)) {
            unsigned short const schemePort = https ? 443 : 80;
            m_origins.push_back({parts->name, parts->port.value_or(schemePort), schemePort});
        }
    }
}

bool AllowedHosts::allows(std::string_view host) const {
    auto parts = split(host);
    if (!parts)
        return false;
    for (const Named& origin : m_origins) {
        if (parts->name == origin.name && parts->port.value_or(origin.schemePort) == origin.port)
            return true;
    }
    // Straight to the gateway: its own port, written out or the default one left out.
    if (parts->port.value_or(m_tls ? 443 : 80) != m_port)
        return false;
    // From here on the port has already matched.
    if (parts->name == m_address || parts->name == "localhost")
        return true;
    return m_everyAddress && isAddress(parts->name);
}

} // namespace host::gateway
