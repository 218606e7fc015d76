#pragma once

#include "platform/core/Result.h"

#include <chrono>
#include <string>
#include <string_view>

namespace host::gateway {

// Where the gateway checks a user's password. Texts are UTF-8, as the browser sends them; `source`
// is the address the attempt came from.
class Credentials {
public:
    virtual ~Credentials() = default;
    // How long attempts for `user` from `source` must still wait after earlier failures: the gateway
    // refuses them at once instead of queueing them.
    virtual std::chrono::milliseconds wait(std::string_view user, std::string_view source) const = 0;
    // True when the user exists and the password is theirs; an error only when the check itself
    // could not be made (the database is unreachable). Safe to call from any thread.
    virtual platform::Result<bool> verify(std::string_view user, std::string_view password,
                                          std::string_view source) = 0;
};

} // namespace host::gateway
