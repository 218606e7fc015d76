/*
 * Works out which address a sign-on attempt is counted under, walking the X-Forwarded-For list
 * from its right end for as long as the entries are trusted proxies. Peer, entries and trusted
 * list are compared as parsed addresses, so different spellings of one address are equal.
 */
#include "host/gateway/ForwardedFor.h"

#include <algorithm>

namespace host::gateway {

std::optional<boost::asio::ip::address> plainAddress(std::string_view text) {
    std::size_t const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    boost::system::error_code error;
    auto address = boost::asio::ip::make_address(std::string(text), error);
    if (error)
        return std::nullopt;
    // Mapped addresses become IPv4 here, so the trusted list must hold the plain IPv4 form to
    // match them.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6());
    return address;
}

std::string signOnSource(std::string_view peer, std::string_view forwardedFor,
                         const std::vector<boost::asio::ip::address>& trusted) {
    auto isTrusted = [&trusted](const boost::asio::ip::address& address) {
        return std::find(trusted.begin(), trusted.end(), address) != trusted.end();
    };
    auto hop = plainAddress(peer);
    if (!hop || !isTrusted(*hop))
        return std::string(peer);
    std::string source(peer);
    // From the right, one entry a turn: each turn shortens what is left, so this ends.
    std::string_view rest = forwardedFor;
    // With P and Q trusted, peer P and the list "X, C, Q": Q is trusted, C is not, so C is
    // returned and X is never read.
    for (;;) {
        std::size_t const comma = rest.rfind(',');
        auto entry = plainAddress(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        // Also the way out for an empty header, which leaves the peer as the source.
        if (!entry)
            return source;
        source = entry->to_string();
        if (!isTrusted(*entry) || comma == std::string_view::npos)
            return source;
        rest = rest.substr(0, comma);
    }
}

} // namespace host::gateway
