#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::data {

class Statement;

// The database engines the data layer speaks to. The few places where their SQL differs ask this.
enum class Engine {
    Sqlite,
    Postgres,
};

// One connection to the database: the narrow interface every driver implements. A driver's
// connection serves one thread at a time; SharedConnection lets the threads of a process take turns
// on one.
class Connection {
public:
    virtual ~Connection() = default;

    // Opens a connection for a URL: "postgresql://..." (or "postgres://...") for PostgreSQL, anything
    // else is the path of a SQLite file, created when missing.
    static Result<std::unique_ptr<Connection>> open(const std::string& url);

    virtual Engine engine() const = 0;

    // Prepares a statement once; it is then bound and stepped as often as needed. Parameters are
    // written as placeholder(n), counted from 1.
    virtual Result<std::unique_ptr<Statement>> prepare(const std::string& sql) = 0;

    // Runs statements that take no parameters and return no rows (schema changes, pragmas).
    virtual Result<void> execute(const std::string& sql) = 0;

    // Transactions; use Transaction rather than these directly, so an unwind rolls back.
    virtual Result<void> begin() = 0;
    virtual Result<void> commit() = 0;
    virtual Result<void> rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Begins a transaction that only reads, for several statements in a row, where the engine makes
    // that cheaper than a transaction of each statement's own; commit() ends it. False, and nothing
    // begun, where it saves nothing.
    virtual Result<bool> beginRead() { return false; }

    // False once the connection is known to be lost; the Database then opens a new one.
    virtual bool usable() const = 0;

    // The placeholder of parameter n (from 1) in this engine's SQL.
    std::string placeholder(int n) const;
};

} // namespace platform::data
