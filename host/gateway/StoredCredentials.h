#pragma once

#include "host/gateway/Credentials.h"
#include "libs/gax40/SignOn.h"
#include "libs/gax40/SignOnThrottle.h"

#include <string>

namespace host::gateway {

// The users of the security service in the process database, checked through its sign-on check,
// whose throttle slows down repeated failures for a user and for an address.
class StoredCredentials final : public Credentials {
public:
    // `match` checks a password against its hash: in this process unless told otherwise.
    explicit StoredCredentials(GAX40::PasswordMatch match = GAX40::Password::matches);

    std::chrono::milliseconds wait(std::string_view user, std::string_view source) const override;
    platform::Result<bool> verify(std::string_view user, std::string_view password,
                                  std::string_view source) override;

private:
    GAX40::PasswordMatch m_match;
    GAX40::SignOnThrottle m_throttle;
};

} // namespace host::gateway
