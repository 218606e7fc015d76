#pragma once

#include "zemo/module/ProcedureTable.h"

#include <array>

namespace ZEMO {

// The process entry points of one sibling library.
struct SiblingEntry {
    const char* name;
    InitEntry init;
    void (*kill)();
};

// The sibling libraries the module starts in ZEMO:INIT and stops in ZEMO:KILL, in the order both
// go through them. A test gives the module its own entries to watch the calls.
using Siblings = std::array<SiblingEntry, 4>;

// WIBE9, HUNP0, TARV, HUNP1.
Siblings standardSiblings();

} // namespace ZEMO
