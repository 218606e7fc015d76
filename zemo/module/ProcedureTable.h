#pragma once

#include <cstddef>
#include <string_view>

namespace platform {
class ErrorClass;
class INIClass;
} // namespace platform

namespace ZEMO {

// What an exported name stands for: the two lifecycle entry points or a window procedure.
enum class ProcedureKind : unsigned char {
    Init,
    Kill,
    Window,
};

using InitEntry = void (*)(platform::ErrorClass* errors, platform::INIClass* settings);
using ProcedureEntry = void (*)();

// One exported name and its entry. ZEMO:INIT has `init`, every other name `run`.
struct ProcedureRecord {
    const char* name; // as exported: "ZEMO:INIT", "QEL010"
    ProcedureKind kind;
    InitEntry init;
    ProcedureEntry run;
};

// The module's whole external interface, in export order.
struct ProcedureTable {
    const ProcedureRecord* records;
    std::size_t count;

    // The record exported as `name`, or null.
    const ProcedureRecord* find(std::string_view name) const {
        for (std::size_t i = 0; i < count; ++i) {
            if (name == records[i].name)
                return &records[i];
        }
        return nullptr;
    }
};

} // namespace ZEMO

// The symbol a host looks up with dlsym to reach the procedures by their exported names.
inline constexpr const char* zemoProcedureTableSymbol = "zemo_procedure_table";

extern "C" const ZEMO::ProcedureTable* zemo_procedure_table();
