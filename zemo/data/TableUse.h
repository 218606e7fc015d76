#pragma once

#include "libs/tarv/TableId.h"
#include "platform/core/Level.h"

#include <span>

namespace ZEMO {

// A table a window opens through its relation manager when it initialises and closes when it
// closes; with `related`, the tables reachable through its relations open and close with it.
struct TableUse {
    TARV::TableId table;
    bool related = false;
};

// Opens this thread's tables in order and returns the first failure (the table reported it).
platform::Level openTables(std::span<const TableUse> tables);
// Closes them again, in reverse order.
void closeTables(std::span<const TableUse> tables);
// Declares tables in use without opening them: the window reads them through their FileManagers.
void useTables(std::span<const TARV::TableId> tables);

} // namespace ZEMO
