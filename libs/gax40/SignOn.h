#pragma once

#include "libs/gax40/Password.h"
#include "libs/gax40/SecurityStore.h"
#include "libs/gax40/SignOnThrottle.h"
#include "platform/core/Result.h"

#include <functional>
#include <optional>
#include <string_view>

namespace GAX40 {

// How a password is checked against its stored hash: in this process by default; a server that
// checks many at once may run each check elsewhere (see the gateway's checker processes).
using PasswordMatch = std::function<bool(std::string_view storedHash, std::string_view password)>;

// What a sign-on sets besides the user: the application code and the configured option, both from
// the settings.
struct SignOnSettings {
    std::string_view application;   // GAX::APLICACION, up to 12 characters
    std::string_view configuration; // GAX::CNFOPCION, up to 60 characters
};

// The stored user when `password` is theirs; nothing for a wrong password and for an unknown user
// alike, which take the same time. An error only when the database could not be asked. A matching
// password whose hash was made at an older cost is hashed again and stored. It neither waits nor
// logs: callers that take passwords from outside slow down and log failures themselves, as
// checkSignOn does.
platform::Result<std::optional<User>> checkPassword(SecurityStore& store, std::string_view user,
                                                    std::string_view password,
                                                    const PasswordMatch& match = Password::matches);

// The stored user when `password` is theirs, counted by the throttle as a success or a failure of
// `user` and `source` and logged (never the password); Denied for a wrong password or an unknown
// user alike. It does not wait: a server that takes passwords from many people holds throttled
// attempts back itself, without a thread asleep for each.
platform::Result<User> checkSignOn(SecurityStore& store, SignOnThrottle& throttle, std::string_view user,
                                   std::string_view password, std::string_view source,
                                   const PasswordMatch& match = Password::matches);

// Signs `user` on with `password`, coming from `source` (the peer's address, or "terminal"). The
// attempt first waits out what the throttle asks for that user and source. On success it sets
// GAX::USUARIO, GRUPO, APLICACION and CNFOPCION (clearing PROCESO and the right bytes); on a wrong
// password or an unknown user it refuses with Denied, the same answer in the same time for both,
// and logs the refusal with the user and the source, never the password. Texts are Windows-1252.
platform::Result<void> signOn(SecurityStore& store, SignOnThrottle& throttle, std::string_view user,
                              std::string_view password, std::string_view source,
                              const SignOnSettings& settings);

// Sets the globals for `user`, whose password was checked already: by signOn, or by the gateway
// that started this session process for them.
void enterSession(const User& user, const SignOnSettings& settings);

} // namespace GAX40
