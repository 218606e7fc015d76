#pragma once

namespace platform {
class ErrorClass;
class INIClass;
class TranslatorClass;
} // namespace platform

namespace ZEMO {

class SecurityService;

// The module-wide objects a window works with: the current error reporter (told the window's
// procedure name), the current settings object (window positions), the translator of screen texts
// and the security service. They outlive every window and are shared by all threads.
struct WindowContext {
    platform::ErrorClass* errors = nullptr;
    platform::INIClass* settings = nullptr;
    const platform::TranslatorClass* translator = nullptr;
    SecurityService* security = nullptr;
};

} // namespace ZEMO
