#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/core/Level.h"
#include "platform/core/Result.h"
#include "platform/data/AuditTrail.h"
#include "platform/data/RowIdentity.h"
#include "platform/data/TableDef.h"

#include <memory>

namespace platform::data {

class Connection;
class Database;
class Statement;

// One table as one thread sees it: reads by key into the thread's record buffer and writes the
// buffer's record back. Create one per table per thread, over that thread's buffer.
//
// Writes run in one transaction each and refuse, without writing anything, a duplicate key, a
// record changed or deleted by someone else since it was read, a delete while children exist under
// a refusing relation, and a text that does not fit its field or cannot be stored. The Level
// operations report a failure through errors() and return the reporter's level (Notify when there
// is no reporter); the try* variants return the error for callers that report themselves.
//
// When the dictionary keeps an audit table, each write also records what it did there, in its own
// transaction (AuditTrail.h): a refused or failed write records nothing.
class FileManager {
public:
    FileManager(Database& database, const TableDef& table, void* record);
    ~FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    const TableDef& table() const { return m_table; }
    void* record() const { return m_record; }
    Database& database() const { return m_database; }

    void setErrors(ErrorReporter* errors) { m_errors = errors; }
    ErrorReporter* errors() const { return m_errors; }

    // Reads the first record (in the key's order) whose key components equal those in the buffer.
    // Benign when found; Notify when not, reporting nothing; other failures are reported.
    Level fetch(const KeyDef& key);
    Result<bool> tryFetch(const KeyDef& key);

    // Clears the buffer for a new record; always benign.
    Level primeRecord();

    Level insert();
    Level update();
    Level remove();
    Result<void> tryInsert();
    Result<void> tryUpdate();
    Result<void> tryRemove();

    // Declares the table in use: makes sure this thread can reach it. Failures are reported.
    void useFile();
    Result<void> tryUseFile();

    // The stored row the buffer holds. Views set it when they load a row into the buffer.
    const RowIdentity& identity() const { return m_identity; }
    void setIdentity(const RowIdentity& identity) { m_identity = identity; }

    // The process's connection, taken on first use and again once it was lost.
    Result<Connection*> connection();

    // Reports an error through errors() and returns the level to return.
    Level report(const Error& error) const;

private:
    struct Statements;
    Result<Statements*> statements();
    // The audit's writer and those of the data derived from this table, when there are any.
    Result<void> prepareWriters(Connection& db, Statements& statements) const;
    Result<void> refuseIfChildren();
    // Reads the stored record the buffer was read from (same id and version) for the audit.
    Result<bool> readStored();
    Result<void> recordWrite(AuditOperation operation, std::int64_t row, bool before, bool after);
    Error explainMissedWrite(Statement& check, bool deleting);

    Database& m_database;
    const TableDef& m_table;
    void* m_record;
    ErrorReporter* m_errors = nullptr;
    RowIdentity m_identity;
    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<Statements> m_statements;
};

} // namespace platform::data
