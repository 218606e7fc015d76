/*
 * Opens a shared library, asks it for its procedure table and looks procedures up there by name.
 * An object comes only from load or from a move, and owns the dlopen handle: moves hand it over,
 * and unload closes it once. Records returned by find and lifecycle point into the table the
 * library gave, so use them only while this object still holds the library. A moved-from object
 * has no table and must not be asked for procedures.
 */
#include "host/ModuleLibrary.h"

#include "platform/core/ThreadHooks.h"

#include <cstdlib>
#include <dlfcn.h>
#include <system_error>
#include <utility>

namespace host {

platform::Result<ModuleLibrary> ModuleLibrary::load(const std::filesystem::path& file) {
    // RTLD_NOW: a module with an unresolved symbol is refused here rather than when a screen
    // first reaches the symbol.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read at once, because a later dl call replaces the message; dlerror may return null,
        // which must not reach the string concatenation.
        const char* why = dlerror();
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "No se pudo cargar el módulo " + file.string() + ": " + (why ? why : ""));
    }
    using TableFunction = const ZEMO::ProcedureTable* (*)();
    auto* function = reinterpret_cast<TableFunction>(dlsym(handle, zemoProcedureTableSymbol));
    if (!function) {
        // No ModuleLibrary owns the handle yet, so it is closed by hand on this path.
        dlclose(handle);
        return platform::makeError(platform::ErrorCategory::NotFound,
                                   "El módulo " + file.string() + " no exporta su tabla de procedimientos");
    }
    return ModuleLibrary(handle, function());
}

std::filesystem::path ModuleLibrary::defaultFile() {
    if (const char* named = std::getenv("ZEMO_MODULE"); named && *named)
        return named;
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two parent steps drop the program name and its folder: /opt/zemo/bin/host gives
        // /opt/zemo/lib/libzemo.so.
        std::filesystem::path beside = program.parent_path().parent_path() / "lib" / "libzemo.so";
        if (std::filesystem::exists(beside, error))
            return beside;
    }
    return "libzemo.so";
}

ModuleLibrary::ModuleLibrary(ModuleLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_table(std::exchange(other.m_table, nullptr)) {}

ModuleLibrary& ModuleLibrary::operator=(ModuleLibrary&& other) noexcept {
    if (this != &other) {
        // The library held until now must go before its handle is overwritten, or nothing could
        // close it any more.
        unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_table = std::exchange(other.m_table, nullptr);
    }
    return *this;
}

ModuleLibrary::~ModuleLibrary() {
    unload();
}

void ModuleLibrary::unload() {
    // Null after a move, so destroying the emptied object runs no hooks and closes nothing.
    if (!m_handle)
        return;
    // The module's thread hooks also describe this thread: what it opened through the module is
    // released before the module goes.
    platform::ThreadHooks::runEndHooks();
    dlclose(m_handle);
    m_handle = nullptr;
}

platform::Result<const ZEMO::ProcedureRecord*> ModuleLibrary::find(std::string_view name) const {
    if (const ZEMO::ProcedureRecord* record = m_table->find(name))
        return record;
    return platform::makeError(platform::ErrorCategory::NotFound,
                               "El módulo no exporta el procedimiento " + std::string(name));
}

platform::Result<ModuleLibrary::Lifecycle> ModuleLibrary::lifecycle() const {
    auto init = find("ZEMO:INIT");
    if (!init)
        return init.error();
    auto kill = find("ZEMO:KILL");
    if (!kill)
        return kill.error();
    return Lifecycle{*init, *kill};
}

} // namespace host
