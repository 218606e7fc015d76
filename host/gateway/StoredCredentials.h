#pragma once

#include "host/gateway/Credentials.h"
#include "libs/gax40/SignOn.h"
#include "libs/gax40/SignOnThrottle.h"

#include <string>

namespace host::gateway {

// The users of the security service in the process database, signed on through its sign-on, which
// also slows down repeated failures for a user and for an address.
class StoredCredentials final : public Credentials {
public:
    // The application code and configured option the sign-on takes (Windows-1252).
    StoredCredentials(std::string application, std::string configuration);

    std::chrono::milliseconds wait(std::string_view user, std::string_view source) const override;
    platform::Result<bool> verify(std::string_view user, std::string_view password,
                                  std::string_view source) override;

private:
    std::string m_application;
    std::string m_configuration;
    GAX40::SignOnThrottle m_throttle;
};

} // namespace host::gateway
