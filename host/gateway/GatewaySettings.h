#pragma once

#include "host/gateway/SessionProcess.h"

#include <boost/asio/ip/address.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::gateway {

// What `zemo serve` was told: where to listen, what to serve, how sessions start and end.
struct GatewaySettings {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    std::filesystem::path webRoot;
    // Both set: the gateway speaks HTTPS and WSS itself.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;
    // Origins the browser may come from besides the gateway's own address, as a reverse proxy in
    // front of it presents them ("https://zemo.example.com").
    std::vector<std::string> origins;
    SessionCommand session;
    // A session nobody used for this long ends; a dropped browser connection may come back within
    // the reconnect time.
    std::chrono::seconds idleTimeout = std::chrono::minutes(30);
    std::chrono::seconds reconnectTime = std::chrono::seconds(60);
    // Proxies whose X-Forwarded-For is believed for the sign-on throttle; none unless named.
    std::vector<boost::asio::ip::address> trustedProxies;

    bool tls() const { return !tlsCertificate.empty(); }
    // Takes the idle and reconnect times from section [Gateway] of the settings file, read through
    // `fetch` (a key's text, empty when it is not there). A value that is not a whole number within
    // its range (IdleMinutes 1 to 1440, ReconnectSeconds 1 to 3600) is refused with a warning in the
    // log, and the default stays.
    void readTimes(const std::function<std::string(const char* key)>& fetch);
    // Takes the trusted proxies from `[Gateway] TrustedProxies`: addresses apart by commas or
    // blanks. An entry that is no address is left out with a warning in the log.
    void readTrustedProxies(std::string_view text);
    // Whether the browser reaches the gateway over HTTPS, directly or through a proxy: the session
    // cookie is then marked Secure.
    bool secureCookie() const;
};

} // namespace host::gateway
