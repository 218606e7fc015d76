#pragma once

#include "libs/tarv/TableId.h"
#include "platform/data/Database.h"
#include "platform/data/FileManager.h"
#include "platform/data/RelationManager.h"

#include <array>
#include <cstdint>
#include <memory>

namespace TARV {

// The FileManagers and RelationManagers of one thread, over its record buffers, with the relations
// wired between them. Private to the library; reached through Access and Relate.
class ThreadTables {
public:
    // The calling thread's set, made on first use and made again when the process database has
    // been replaced since. Aborts when no database is open: reaching a table before the host opened
    // one is a fault in the host.
    static ThreadTables& current();
    // Drops the calling thread's set, if any.
    static void release();

    platform::data::FileManager& file(TableId table) { return *m_files[indexOf(table)]; }
    platform::data::RelationManager& relation(TableId table) { return *m_relations[indexOf(table)]; }
    // CSGVIG, which is read by views only (InForceTotals.h).
    platform::data::FileManager& inForceTotals() { return *m_inForceTotals; }

    ThreadTables(std::shared_ptr<platform::data::Database> database, std::uint64_t generation);
    ~ThreadTables();
    ThreadTables(const ThreadTables&) = delete;
    ThreadTables& operator=(const ThreadTables&) = delete;

private:
    std::shared_ptr<platform::data::Database> m_database; // kept alive while this thread uses it
    std::uint64_t m_generation;
    std::array<std::unique_ptr<platform::data::FileManager>, tableCount> m_files;
    std::array<std::unique_ptr<platform::data::RelationManager>, tableCount> m_relations;
    std::unique_ptr<platform::data::FileManager> m_inForceTotals;
};

} // namespace TARV
