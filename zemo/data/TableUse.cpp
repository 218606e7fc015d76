/*
 * Walks a window's table list through the relation and file managers, setting each table up just
 * before it is used.
 */
#include "zemo/data/TableUse.h"

#include "libs/tarv/Access.h"

namespace ZEMO {

platform::Level openTables(std::span<const TableUse> tables) {
    for (const TableUse& use : tables) {
        platform::data::RelationManager& relation = TARV::relationManager(use.table);
        // Written even when false, so an earlier true on the same manager does not carry over.
        relation.setOpenRelated(use.related);
        // If the second of three fails, the first stays open.
        if (platform::Level level = relation.open(); level != platform::Level::Benign)
            return level;
    }
    return platform::Level::Benign;
}

void closeTables(std::span<const TableUse> tables) {
    // In the reverse of the opening order.
    for (auto use = tables.rbegin(); use != tables.rend(); ++use)
        (void)TARV::relationManager(use->table).close();
}

void useTables(std::span<const TARV::TableId> tables) {
    for (TARV::TableId table : tables)
        TARV::fileManager(table).useFile();
}

} // namespace ZEMO
