/*
 * Checks a user's password against the stored hash and, on success, writes the user into the
 * session's globals. checkPassword compares and renews older hashes, checkSignOn adds the
 * throttle's count and the log line, and signOn adds the wait and the globals. A mismatch travels
 * up as an empty optional until checkSignOn turns it into Denied. A failing store travels as an
 * error and is not counted by the throttle.
 */
#include "libs/gax40/SignOn.h"

#include "libs/gax40/Password.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"
#include "platform/core/LogText.h"

#include <mutex>
#include <spdlog/spdlog.h>
#include <thread>

namespace GAX40 {

namespace {

// A hash of a password nobody knows, checked when the user does not exist, so that an unknown
// user takes as long to refuse as a wrong password.
const std::string& decoyHash() {
    // Made on first use and then left unchanged: call_once holds back threads that arrive
    // meanwhile, and later calls read the string without a lock.
    static std::once_flag made;
    static std::string hash;
    std::call_once(made, [] {
        auto hashed = Password::hash(Password::random(24), PasswordCost::Interactive);
        hash = hashed ? hashed.value() : std::string();
    });
    return hash;
}

platform::Error refused() {
    return platform::makeError(platform::ErrorCategory::Denied, "Usuario o clave incorrectos.");
}

} // namespace

platform::Result<std::optional<User>> checkPassword(SecurityStore& store, std::string_view user,
                                                    std::string_view password, const PasswordMatch& match) {
    auto found = store.findUser(user);
    if (!found)
        return found.error();
    std::optional<std::string> hash;
    if (found.value()) {
        auto stored = store.passwordHash(found.value()->name);
        if (!stored)
            return stored.error();
        hash = std::move(stored.value());
    }
    // A user without a stored hash is refused like an unknown one, in the same time.
    bool const matches = match(hash ? *hash : decoyHash(), password) && hash;
    // The test for a stored hash stands to the right of &&, so the costly comparison runs in
    // either case. It also keeps a match against the decoy from signing anyone on.
    if (!matches)
        return std::optional<User>{};
    // A match implies a stored hash, and a hash is only looked up for a found user, so both
    // optionals hold a value from here on.
    User& matched = *found.value();
    if (Password::needsRehash(*hash)) {
        // An older, costlier hash: the password is at hand, so it is hashed again at today's cost.
        auto hashed = Password::hash(password, PasswordCost::Interactive);
        // The hash just checked goes along as the old one, so a password changed since it was read
        // is not overwritten.
        auto replaced = hashed ? store.replaceHash(matched.name, *hash, hashed.value())
                               : platform::Result<void>(hashed.error());
        // A failure here is only logged: the password did match, so the user is still returned.
        if (!replaced)
            spdlog::warn("GAX40: the password of \"{}\" could not be hashed again: {}",
                         platform::printable(platform::cp1252ToUtf8(matched.name)), replaced.error().text);
    }
    return found;
}

platform::Result<User> checkSignOn(SecurityStore& store, SignOnThrottle& throttle, std::string_view user,
                                   std::string_view password, std::string_view source,
                                   const PasswordMatch& match) {
    auto found = checkPassword(store, user, password, match);
    if (!found)
        return found.error();
    std::string const shownUser = platform::printable(platform::cp1252ToUtf8(user));
    std::string const shownSource = platform::printable(platform::cp1252ToUtf8(source));
    if (!found.value()) {
        // The throttle gets the texts as they came, not the converted ones made for the log, so
        // that waitFor in signOn finds the same entries.
        throttle.failed(user, source);
        spdlog::warn("GAX40: sign-on refused for user \"{}\" from {}", shownUser, shownSource);
        return refused();
    }
    throttle.succeeded(user, source);
    spdlog::info("GAX40: user \"{}\" signed on from {}", shownUser, shownSource);
    return std::move(*found.value());
}

platform::Result<void> signOn(SecurityStore& store, SignOnThrottle& throttle, std::string_view user,
                              std::string_view password, std::string_view source,
                              const SignOnSettings& settings) {
    // Settings that do not fit are refused before the wait and the password check, so they neither
    // count as a failed attempt nor reach the globals cut short.
    if (settings.application.size() > GAX::APLICACION.size() ||
        settings.configuration.size() > GAX::CNFOPCION.size())
        return platform::makeError(
            platform::ErrorCategory::InvalidValue,
            "El código de aplicación o la opción de configuración es demasiado largo.");
    // One person at a terminal: waiting here is what slows a guesser down.
    std::this_thread::sleep_for(throttle.waitFor(user, source));
    auto checked = checkSignOn(store, throttle, user, password, source);
    if (!checked)
        return checked.error();
    enterSession(checked.value(), settings);
    return {};
}

void enterSession(const User& user, const SignOnSettings& settings) {
    platform::copyToField(GAX::USUARIO, user.name);
    GAX::GRUPO = user.group;
    GAX::APLICACION = settings.application;
    GAX::CNFOPCION = settings.configuration;
    // Cleared along with the right bytes, so that nothing set earlier in this process carries over
    // to the user.
    GAX::PROCESO = std::string_view();
    GAX::A_ADI = GAX::A_MOD = GAX::A_BOR = GAX::A_VERONLY = 0;
}

} // namespace GAX40
