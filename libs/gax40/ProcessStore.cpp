#include "libs/gax40/ProcessStore.h"

#include "libs/tarv/Library.h"

#include <mutex>

namespace GAX40 {

namespace {

// The process database whose security tables are known to exist. A weak reference, so a database
// closed and another opened at the same address is not mistaken for it.
std::mutex preparedMutex;
std::weak_ptr<platform::data::Database> prepared;

} // namespace

platform::Result<ProcessStore> ProcessStore::open() {
    std::shared_ptr<platform::data::Database> database = TARV::database();
    if (!database)
        return platform::makeError(platform::ErrorCategory::NotFound, "No hay una base de datos abierta.");
    ProcessStore opened(std::move(database));
    std::lock_guard lock(preparedMutex);
    if (prepared.lock() != opened.m_database) {
        if (auto created = opened.m_store.createTables(); !created)
            return created.error();
        prepared = opened.m_database;
    }
    return opened;
}

} // namespace GAX40
