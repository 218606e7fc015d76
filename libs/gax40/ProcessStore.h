#pragma once

#include "libs/gax40/SecurityStore.h"
#include "platform/core/Result.h"

#include <memory>

namespace platform::data {
class Database;
}

namespace GAX40 {

// The security tables of the process database (TARV's), created in it on first use after each time
// the process database is opened. Holding the result keeps that database alive for the call.
class ProcessStore {
public:
    static platform::Result<ProcessStore> open();

    SecurityStore& store() { return m_store; }

private:
    explicit ProcessStore(std::shared_ptr<platform::data::Database> database)
        : m_database(std::move(database)), m_store(*m_database) {}

    std::shared_ptr<platform::data::Database> m_database;
    SecurityStore m_store;
};

} // namespace GAX40
