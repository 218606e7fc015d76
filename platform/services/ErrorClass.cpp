#include "platform/services/ErrorClass.h"

#include "platform/core/Cp1252.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ThreadDisplay.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStack.h"

#include <spdlog/spdlog.h>

namespace platform {

namespace {

std::string_view categoryName(ErrorCategory category) {
    switch (category) {
    case ErrorCategory::NotFound:
        return "not found";
    case ErrorCategory::DuplicateKey:
        return "duplicate key";
    case ErrorCategory::ChangedByOther:
        return "changed by another user";
    case ErrorCategory::HasChildren:
        return "has children";
    case ErrorCategory::InvalidValue:
        return "invalid value";
    case ErrorCategory::ConnectionLost:
        return "connection lost";
    case ErrorCategory::Busy:
        return "busy";
    case ErrorCategory::Io:
        return "i/o";
    case ErrorCategory::Denied:
        return "denied";
    case ErrorCategory::Internal:
        return "internal";
    }
    return "unknown";
}

// Error texts are UTF-8; the message box takes Windows-1252. Our own texts always convert; should one
// not, the user still gets the message, with the character that has no equivalent left out.
std::string boxText(const std::string& text) {
    if (auto converted = utf8ToCp1252(text))
        return std::move(converted).value();
    std::string ascii;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            ascii += c;
    }
    return ascii;
}

} // namespace

void ErrorClass::init() {
    ErrorStatusClass::forThisThread();
}

void ErrorClass::setProcedureName(std::string_view name) {
    ErrorStatusClass::forThisThread().setProcedureName(std::string(name));
}

void ErrorClass::clearProcedureName() {
    ErrorStatusClass::forThisThread().setProcedureName({});
}

std::string ErrorClass::procedureName() const {
    return ErrorStatusClass::forThisThread().procedureName();
}

std::optional<Error> ErrorClass::lastError() const {
    return ErrorStatusClass::forThisThread().lastError();
}

Level ErrorClass::report(const Error& error) {
    ErrorStatusClass& status = ErrorStatusClass::forThisThread();
    status.setLastError(error);
    // The error's text and code describe what failed, never a password or a connection string.
    spdlog::warn("{}: {} [{}{}{}]", status.procedureName().empty() ? "-" : status.procedureName(), error.text,
                 categoryName(error.category), error.code.empty() ? "" : " ", error.code);
    bool fatal = error.category == ErrorCategory::ConnectionLost || error.category == ErrorCategory::Internal;
    if (ui::ThreadDisplay::current()) {
        // The box is captioned like the window the user was working in, never by a procedure's
        // internal name.
        const ui::Window* window = ui::WindowStack::top();
        std::string caption = window && !window->caption().empty() ? window->caption() : "ZEMO";
        ui::MessageBox::show(boxText(error.text), std::move(caption),
                             fatal ? ui::MessageIcon::Hand : ui::MessageIcon::Exclamation);
    }
    return fatal ? Level::Fatal : Level::Notify;
}

} // namespace platform
