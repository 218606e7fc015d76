#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::gateway {

// Where a sign-on comes from, as the throttle counts it. `peer` is the address the connection came
// from; only when that is one of the `trusted` proxies is its X-Forwarded-For believed, and then
// only as far as the proxies wrote it: each adds the address it was reached from at the end, so the
// client is the last entry that is not a trusted proxy itself. Whatever stands further left the
// client may have written; an entry that is no address ends the belief at the proxy before it.
std::string signOnSource(std::string_view peer, std::string_view forwardedFor,
                         const std::vector<boost::asio::ip::address>& trusted);

// An address as written, with an IPv4 address mapped into IPv6 taken as the IPv4 address it is;
// nothing when the text is no address.
std::optional<boost::asio::ip::address> plainAddress(std::string_view text);

} // namespace host::gateway
