/*
 * Runs the sign-on dialogue: prompt for name and password, try them against the store, and repeat
 * while the answer is a denial. One throttle serves the whole loop, so it sees all of the attempts
 * together.
 */
#include "host/SignOnTerminal.h"

#include "host/SignOnPrompt.h"
#include "libs/gax40/Password.h"

#include <iostream>

namespace host {

platform::Result<void> signOnAtTerminal(GAX40::SecurityStore& store, const GAX40::SignOnSettings& settings,
                                        int attempts) {
    GAX40::SignOnThrottle throttle;
    // Returned as it stands when attempts is zero or less and the loop never runs.
    platform::Error last =
        platform::makeError(platform::ErrorCategory::Denied, "No se identificó ningún usuario.");
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto user = promptLine("Usuario: ");
        if (!user)
            return user.error();
        auto password = promptPassword("Clave: ");
        if (!password)
            return password.error();
        auto signedOn = GAX40::signOn(store, throttle, user.value(), password.value(), "terminal", settings);
        GAX40::Password::wipe(password.value());
        if (signedOn)
            return {};
        // Anything but a denial would not be cured by retyping, so it ends the loop.
        if (signedOn.error().category != platform::ErrorCategory::Denied)
            return signedOn;
        std::cerr << signedOn.error().text << '\n';
        last = signedOn.error();
    }
    return last;
}

} // namespace host
