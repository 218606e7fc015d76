#pragma once

#include <cstdint>
#include <string_view>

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
    // Opens the record of changes of a record on the calling thread: its table's prefix, row id and
    // key as the user reads it (Windows-1252). Null where no such window exists.
    void (*history)(std::string_view table, std::int64_t record, std::string_view key) = nullptr;
};

} // namespace ZEMO
