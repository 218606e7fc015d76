/*
 * Publishes the module's entry points as a constant table that a host fetches through one C
 * function and searches by exported name. Each row carries a kind telling which of its two
 * function pointers is set.
 */
#include "zemo/module/ProcedureTable.h"

#include "zemo/module/Procedures.h"

namespace ZEMO {
namespace {

constexpr ProcedureRecord window(const char* name, ProcedureEntry run) {
    return {name, ProcedureKind::Window, nullptr, run};
}

// Only the Init row fills init, as ZEMO_INIT takes two arguments; its run is null, so check kind
// before calling.
constexpr ProcedureRecord records[] = {
    {"ZEMO:INIT", ProcedureKind::Init, &ZEMO_INIT, nullptr},
    {"ZEMO:KILL", ProcedureKind::Kill, nullptr, &ZEMO_KILL},
    window("QEL020F", &QEL020F),
    window("QEL020", &QEL020),
    window("SEGUROS", &SEGUROS),
    window("QEL010F", &QEL010F),
    window("QEL015F", &QEL015F),
    window("QEL015", &QEL015),
    window("QEL010", &QEL010),
    window("QEL011F", &QEL011F),
    window("QEL800", &QEL800),
    window("QEL030C", &QEL030C),
    window("QEL815", &QEL815),
    window("QEL025C", &QEL025C),
    window("QEL810", &QEL810),
    window("QEL015C", &QEL015C),
    window("QEL820", &QEL820),
    window("QEL210F", &QEL210F),
    window("QEL210", &QEL210),
    window("QEL200", &QEL200),
    window("QEL201F", &QEL201F),
    window("QEL830", &QEL830),
    window("QEL840", &QEL840),
    window("QEL850", &QEL850),
    window("QEL860", &QEL860),
};

// The count follows the array: 2 lifecycle rows and 23 windows give 25.
constexpr ProcedureTable table{records, sizeof records / sizeof records[0]};

} // namespace
} // namespace ZEMO

// C linkage keeps the name unmangled for dlsym.
extern "C" const ZEMO::ProcedureTable* zemo_procedure_table() {
    return &ZEMO::table;
}
