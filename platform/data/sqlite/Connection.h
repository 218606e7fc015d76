#pragma once

#include "platform/data/Connection.h"

#include <sqlite3.h>

namespace platform::data::sqlite {

// A connection to a SQLite file in WAL mode, with a busy timeout and a memory-mapped read path.
class Connection final : public data::Connection {
public:
    static Result<std::unique_ptr<data::Connection>> open(const std::string& path);
    ~Connection() override;

    Engine engine() const override { return Engine::Sqlite; }
    Result<std::unique_ptr<data::Statement>> prepare(const std::string& sql) override;
    Result<void> execute(const std::string& sql) override;
    Result<void> begin() override;
    Result<bool> beginRead() override;
    Result<void> commit() override;
    Result<void> rollback() override;
    bool inTransaction() const override { return !sqlite3_get_autocommit(m_database); }
    bool usable() const override { return m_database != nullptr; }

private:
    explicit Connection(sqlite3* database) : m_database(database) {}

    sqlite3* m_database = nullptr;
};

} // namespace platform::data::sqlite
