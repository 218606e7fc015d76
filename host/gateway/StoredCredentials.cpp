#include "host/gateway/StoredCredentials.h"

#include "libs/gax40/SecurityStore.h"
#include "libs/tarv/Library.h"
#include "platform/core/Cp1252.h"

#include <sodium.h>
#include <utility>

namespace host::gateway {

StoredCredentials::StoredCredentials(GAX40::PasswordMatch match) : m_match(std::move(match)) {}

std::chrono::milliseconds StoredCredentials::wait(std::string_view user, std::string_view source) const {
    auto name = platform::utf8ToCp1252(user);
    return m_throttle.waitFor(name ? std::string_view(*name) : user, source);
}

platform::Result<bool> StoredCredentials::verify(std::string_view user, std::string_view password,
                                                 std::string_view source) {
    auto database = TARV::database();
    if (!database)
        return platform::makeError(platform::ErrorCategory::ConnectionLost, "No hay base de datos.");
    // A name or password that Windows-1252 cannot hold belongs to no user; it still goes through the
    // sign-on (as an impossible name) so that it costs the same time and counts as a failure.
    auto name = platform::utf8ToCp1252(user);
    auto secret = platform::utf8ToCp1252(password);
    std::string checkedName = name ? std::move(name).value() : std::string(1, '\0');
    std::string checkedSecret = secret ? std::move(secret).value() : std::string();
    GAX40::SecurityStore store(*database);
    auto signedOn = GAX40::checkSignOn(store, m_throttle, checkedName, checkedSecret, source, m_match);
    sodium_memzero(checkedSecret.data(), checkedSecret.size());
    if (signedOn)
        return true;
    if (signedOn.error().category == platform::ErrorCategory::Denied)
        return false;
    return signedOn.error();
}

} // namespace host::gateway
