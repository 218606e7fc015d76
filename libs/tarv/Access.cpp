/*
 * Forwards both lookups to the calling thread's ThreadTables, so each thread gets its own
 * managers.
 */
#include "libs/tarv/Access.h"

#include "libs/tarv/ThreadTables.h"

namespace TARV {

platform::data::FileManager& fileManager(TableId table) {
    return ThreadTables::current().file(table);
}

platform::data::RelationManager& relationManager(TableId table) {
    return ThreadTables::current().relation(table);
}

} // namespace TARV
