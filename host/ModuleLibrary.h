#pragma once

#include "platform/core/Result.h"
#include "zemo/module/ProcedureTable.h"

#include <filesystem>
#include <string>

namespace host {

// The module loaded with dlopen, and its procedure table. Unloading (the destructor) first runs the
// thread-end hooks for the calling thread, then the module's process detach.
class ModuleLibrary {
public:
    static platform::Result<ModuleLibrary> load(const std::filesystem::path& file);

    // Where the module is looked for when none is named: ZEMO_MODULE if set, else libzemo.so in the
    // lib folder beside the program's bin folder, else the plain name for the loader's search path.
    static std::filesystem::path defaultFile();

    ModuleLibrary(ModuleLibrary&& other) noexcept;
    ModuleLibrary& operator=(ModuleLibrary&& other) noexcept;
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ~ModuleLibrary();

    const ZEMO::ProcedureTable& procedures() const { return *m_table; }

    // The record exported as `name`, or NotFound.
    platform::Result<const ZEMO::ProcedureRecord*> find(std::string_view name) const;

    // The module's start and end procedures, which every host runs around its own use of it.
    struct Lifecycle {
        const ZEMO::ProcedureRecord* init = nullptr;
        const ZEMO::ProcedureRecord* kill = nullptr;
    };
    // Both of them, or NotFound naming the first one missing.
    platform::Result<Lifecycle> lifecycle() const;

private:
    ModuleLibrary(void* handle, const ZEMO::ProcedureTable* table) : m_handle(handle), m_table(table) {}
    void unload();

    void* m_handle = nullptr;
    const ZEMO::ProcedureTable* m_table = nullptr;
};

} // namespace host
