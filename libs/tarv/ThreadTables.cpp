/*
 * Keeps, for each thread, one set of file and relation managers bound to that thread's record
 * buffers and to the process database. current() returns the set while its generation matches the
 * one in ProcessState, and otherwise builds another. The constructor first makes the managers and
 * then links them, and the destructor undoes this in reverse.
 */
#include "libs/tarv/ThreadTables.h"

#include "libs/tarv/CSGVIGRecord.h"
#include "libs/tarv/Catalog.h"
#include "libs/tarv/ProcessState.h"
#include "libs/tarv/Tables.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace TARV {

namespace {

thread_local std::unique_ptr<ThreadTables> t_tables;
// CSGVIG is not in tables(), so it has no entry to supply a record buffer and gets its own here.
thread_local CSGVIGRecord t_inForceTotals{};

} // namespace

ThreadTables& ThreadTables::current() {
    ProcessState& state = ProcessState::instance();
    if (t_tables && t_tables->m_generation == state.generation())
        return *t_tables;
    // Read the generation before the database so a replacement in between leads to one more rebuild
    // on the next use, never to a set that claims to be newer than its database.
    const std::uint64_t generation = state.generation();
    auto database = state.database();
    if (!database) {
        std::fputs("TARV: a table was reached before the database was opened\n", stderr);
        std::abort();
    }
    // The old set goes first. Assigning straight away would build the new one while the old
    // managers were still bound to the same record buffers.
    t_tables.reset();
    t_tables = std::make_unique<ThreadTables>(std::move(database), generation);
    return *t_tables;
}

void ThreadTables::release() {
    t_tables.reset();
}

ThreadTables::ThreadTables(std::shared_ptr<platform::data::Database> database, std::uint64_t generation)
    : m_database(std::move(database)), m_generation(generation) {
    ProcessState& state = ProcessState::instance();
    for (const TableEntry& entry : tables()) {
        const std::size_t index = indexOf(entry.id);
        m_files[index] =
            std::make_unique<platform::data::FileManager>(*m_database, *entry.definition, entry.record());
        m_files[index]->setErrors(state.errors(entry.id));
        m_relations[index] = std::make_unique<platform::data::RelationManager>(*m_files[index]);
    }
    m_inForceTotals =
        std::make_unique<platform::data::FileManager>(*m_database, Tables::CSGVIG, &t_inForceTotals);
    // A second pass, because a relation needs the managers of both its tables to exist. Both
    // prefixes must be found by findTable, whose result is used unchecked.
    for (const platform::data::RelationDef* relation : Tables::dictionary().relations) {
        auto& parent = *m_relations[indexOf(findTable(relation->parent->prefix)->id)];
        auto& child = *m_relations[indexOf(findTable(relation->child->prefix)->id)];
        parent.addRelation(*relation, child);
    }
}

ThreadTables::~ThreadTables() {
    // Relations refer to FileManagers, so they go first.
    for (auto& relation : m_relations)
        relation.reset();
    for (auto& file : m_files)
        file.reset();
    // m_database is released after this body ends, so it outlives the managers built on it.
    m_inForceTotals.reset();
}

} // namespace TARV
