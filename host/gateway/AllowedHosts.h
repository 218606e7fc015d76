#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::gateway {

// The names a browser may reach the gateway under, checked against each request's Host header so
// that a page of another site whose name was made to point here (DNS rebinding) is refused even
// though its Origin matches its own Host. Allowed: the listening address itself, `localhost`, and
// the host of each `--origin`; when listening on every address (0.0.0.0 or ::), any address given
// as digits, since only a name can be rebound. The port must be the listening one, or left out when
// it is the scheme's default.
class AllowedHosts {
public:
    AllowedHosts(std::string_view listenAddress, unsigned short port, bool tls,
                 const std::vector<std::string>& origins);

    bool allows(std::string_view host) const;
    // The port the gateway listens on, once bound (the settings may have asked for any free port).
    void setPort(unsigned short port) { m_port = port; }

private:
    struct Named {
        std::string name; // lower case; IPv6 addresses without brackets
        unsigned short port;
        unsigned short schemePort; // what a Host header without a port means for this origin
    };

    std::string m_address;
    unsigned short m_port;
    bool m_tls;
    bool m_everyAddress;
    std::vector<Named> m_origins;
};

} // namespace host::gateway
