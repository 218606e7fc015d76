/*
 * Reads names and passwords from standard input, one line at a time, and hands them on in
 * Windows-1252. Every read ends in readLine; promptPassword wraps it in an EchoOff object, and
 * readNewPassword either asks twice and compares or takes one line as it comes. Intermediate
 * password copies are wiped here, while the returned one is the caller's to wipe.
 */
#include "host/SignOnPrompt.h"

#include "libs/gax40/Password.h"
#include "platform/core/Cp1252.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

// Turns the terminal's echo off for its lifetime.
class EchoOff {
public:
    EchoOff() {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the prompt
        // do not become part of the password.
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        // Restores only what was really changed; when the constructor failed, m_saved may hold no
        // settings at all.
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
    bool active() const { return m_active; }

private:
    termios m_saved{};
    bool m_active = false;
};

platform::Result<std::string> readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return platform::makeError(platform::ErrorCategory::Io, "No se pudo leer la entrada.");
    // getline removes only the line feed, so a line ending in CR LF would otherwise keep the CR as
    // a last character of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    auto converted = platform::utf8ToCp1252(line);
    // The UTF-8 copy may be a password, so it is wiped whether or not the conversion succeeded.
    GAX40::Password::wipe(line);
    return converted;
}

platform::Error notATerminal() {
    return platform::makeError(platform::ErrorCategory::InvalidValue,
                               "La entrada no es una terminal: use --password-stdin para dar la clave.");
}

} // namespace

platform::Result<std::string> promptLine(std::string_view prompt) {
    std::cerr << prompt << std::flush;
    return readLine();
}

platform::Result<std::string> promptPassword(std::string_view prompt) {
    if (!isatty(STDIN_FILENO))
        return notATerminal();
    std::cerr << prompt << std::flush;
    EchoOff echoOff;
    if (!echoOff.active())
        return notATerminal();
    auto password = readLine();
    // With echo off the Enter key does not move the cursor, so the line is ended here, also after
    // a failed read.
    std::cerr << '\n';
    return password;
}

platform::Result<std::string> readNewPassword(bool fromStdin) {
    if (fromStdin) {
        // No terminal check on this path, so a pipe or a redirected file works.
        auto password = readLine();
        if (password && password->empty())
            return platform::makeError(platform::ErrorCategory::InvalidValue,
                                       "La clave no puede quedar vacía.");
        return password;
    }
    auto first = promptPassword("Clave nueva: ");
    if (!first)
        return first;
    auto second = promptPassword("Repita la clave: ");
    if (!second) {
        GAX40::Password::wipe(first.value());
        return second;
    }
    // The comparison is kept in a bool so that the second copy can be wiped before either outcome
    // is handled.
    bool const same = first.value() == second.value();
    GAX40::Password::wipe(second.value());
    if (!same) {
        GAX40::Password::wipe(first.value());
        return platform::makeError(platform::ErrorCategory::InvalidValue, "Las dos claves no coinciden.");
    }
    return first;
}

} // namespace host
