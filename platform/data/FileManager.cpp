/*
 * Moves one record between the caller's buffer and its table row, and refuses a change or delete
 * when the row has changed since it was read. tryFetch binds the key fields from the buffer, fills
 * the buffer from the row and keeps the row's id and version in m_identity. tryUpdate and
 * tryRemove need that identity, which tryInsert sets as well. These three writes each run in one
 * transaction with their checks, derived data and audit entry, and touch m_identity only after the
 * commit. fetch, insert, update, remove and useFile pass errors to report.
 */
#include "platform/data/FileManager.h"

#include "platform/data/AuditWriter.h"
#include "platform/data/Connection.h"
#include "platform/data/Database.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Sql.h"
#include "platform/data/Statement.h"
#include "platform/data/StatementText.h"
#include "platform/data/Transaction.h"

#include <cassert>
#include <cstring>
#include <optional>
#include <string>

namespace platform::data {

namespace {

// Reads the columns of sql::recordColumns (the fields first) of the statement's row into `record`; the
// statement is reset when a field cannot be read.
Result<void> readFields(Statement& statement, const TableDef& table, unsigned char* record) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        if (auto read =
                codec::read(statement, static_cast<int>(i), field.in(record), sql::fieldName(table, field));
            !read) {
            statement.reset();
            return read;
        }
    }
    return {};
}

} // namespace

// What this FileManager has prepared on its current connection, with the buffers its calls reuse.
// It is built as a whole by statements() and dropped as a whole when the connection is lost,
// because a prepared statement belongs to the connection that prepared it.
struct FileManager::Statements {
    // The two checks for child rows of one relation: onRemove takes the row's id, onUpdate the id
    // and then the link values about to be written.
    struct Children {
        const RelationDef* relation = nullptr;
        std::unique_ptr<Statement> onRemove;
        std::unique_ptr<Statement> onUpdate;
    };

    std::unique_ptr<Statement> insert;
    std::unique_ptr<Statement> update;
    std::unique_ptr<Statement> remove;
    std::unique_ptr<Statement> version;
    std::vector<std::unique_ptr<Statement>> fetch; // by key index, prepared on first use
    std::vector<Children> children;                // the relations that refuse to lose children
    std::string scratch;
    // When writes are recorded: the writer, and the stored record as it is before a change or a
    // delete, read inside the write's transaction.
    std::unique_ptr<AuditWriter> audit;
    // Prepared only when readsBefore() holds, as is the size of `before`; readStored relies on
    // both.
    std::unique_ptr<Statement> stored;
    std::vector<unsigned char> before;
    // The derived data computed from this table, told of each write (DerivedData.h).
    std::vector<std::unique_ptr<DerivedData::Writer>> derived;

    // Whether a write needs the stored record as it was before a change or a delete.
    bool readsBefore() const { return audit || !derived.empty(); }
};

FileManager::FileManager(Database& database, const TableDef& table, void* record)
    : m_database(database), m_table(table), m_record(record) {}

FileManager::~FileManager() = default;

// Without an error handler set, an error still gives Notify, so the caller can see that the call
// did not succeed.
Level FileManager::report(const Error& error) const {
    if (m_errors)
        return m_errors->report(error);
    return Level::Notify;
}

// Gives the connection to work on, replacing one that is known to be lost. m_identity is left
// alone here, so a record read over the old connection can still be changed over the new one,
// where its id and version are checked as usual.
Result<Connection*> FileManager::connection() {
    if (m_connection && !m_connection->usable()) {
        // The statements go first, while the connection they were prepared on is still held.
        m_statements.reset();
        m_connection.reset();
    }
    if (!m_connection) {
        auto connection = m_database.connection();
        if (!connection)
            return connection.error();
        m_connection = std::move(connection.value());
    }
    return m_connection.get();
}

// Prepares on first use and returns the cached set afterwards. connection() must come before the
// cache is looked at, since it discards statements of a lost connection.
Result<FileManager::Statements*> FileManager::statements() {
    auto connected = connection();
    if (!connected)
        return connected.error();
    if (m_statements)
        return m_statements.get();
    Connection& db = *connected.value();
    // Filled in a local object and stored in m_statements at the end, so a failure halfway keeps
    // nothing and the next call starts over.
    auto statements = std::make_unique<Statements>();
    Engine const engine = db.engine();
    auto prepare = [&db](const sql::StatementText& text, std::unique_ptr<Statement>& into) -> Result<void> {
        auto prepared = db.prepare(text.text);
        if (!prepared)
            return prepared.error();
        into = std::move(prepared.value());
        return {};
    };
    using Slot = std::pair<sql::StatementText, std::unique_ptr<Statement>*>;
    for (auto const& [text, into] : {Slot{sql::insertRecord(m_table, engine), &statements->insert},
                                     Slot{sql::updateRecord(m_table, engine), &statements->update},
                                     Slot{sql::deleteRecord(m_table, engine), &statements->remove},
                                     Slot{sql::rowVersion(m_table, engine), &statements->version}}) {
        if (auto prepared = prepare(text, *into); !prepared)
            return prepared.error();
    }
    for (const RelationDef* relation : m_database.dictionary().relations) {
        // Only relations in which this table is the parent and whose rule is Refuse get checks.
        // The parent is compared by address, so the dictionary's relations must point to the same
        // TableDef object this FileManager was given.
        if (relation->parent != &m_table || relation->onDelete != OnDelete::Refuse)
            continue;
        Statements::Children children;
        children.relation = relation;
        if (auto prepared = prepare(sql::childrenOf(*relation, false, engine), children.onRemove); !prepared)
            return prepared.error();
        if (auto prepared = prepare(sql::childrenOf(*relation, true, engine), children.onUpdate); !prepared)
            return prepared.error();
        statements->children.push_back(std::move(children));
    }
    // The writers come before the test below, because readsBefore() looks at whether any were
    // made.
    if (auto writers = prepareWriters(db, *statements); !writers)
        return writers.error();
    if (statements->readsBefore()) {
        if (auto prepared = prepare(sql::storedRecord(m_table, engine), statements->stored); !prepared)
            return prepared.error();
        statements->before.resize(m_table.recordSize);
    }
    // One empty slot for each key; tryFetch fills a slot when its key is first used.
    statements->fetch.resize(m_table.keys.size());
    m_statements = std::move(statements);
    return m_statements.get();
}

Result<void> FileManager::prepareWriters(Connection& db, Statements& statements) const {
    if (std::string_view const auditTable = m_database.dictionary().auditTable; !auditTable.empty()) {
        auto writer = AuditWriter::prepare(db, auditTable, m_table);
        if (!writer)
            return writer.error();
        statements.audit = std::move(writer.value());
    }
    for (const DerivedData* derived : m_database.dictionary().derived) {
        auto writer = derived->writerFor(db, m_table);
        if (!writer)
            return writer.error();
        // A null writer means the derived data does not depend on this table, so it is left out
        // and does not make readsBefore() true.
        if (writer.value())
            statements.derived.push_back(std::move(writer.value()));
    }
    return {};
}

// A missing row gives Notify without a report, being an ordinary outcome. A caller that must tell
// a missing row from an error uses tryFetch.
Level FileManager::fetch(const KeyDef& key) {
    auto found = tryFetch(key);
    if (!found)
        return report(found.error());
    return found.value() ? Level::Benign : Level::Notify;
}

// Reads the row whose key equals the key fields now in the buffer. True fills the buffer and
// m_identity; false leaves both as they were.
Result<bool> FileManager::tryFetch(const KeyDef& key) {
    // The key must be an element of the table's own array, not a copy, since its position there
    // selects the statement.
    assert(&key >= m_table.keys.data() && &key < m_table.keys.data() + m_table.keys.size());
    auto const index = static_cast<std::size_t>(&key - m_table.keys.data());
    auto statements = this->statements();
    if (!statements)
        return statements.error();
    Statements& s = *statements.value();
    Connection& db = *m_connection;
    if (!s.fetch[index]) {
        auto prepared = db.prepare(sql::recordByKey(m_table, key, db.engine()).text);
        if (!prepared)
            return prepared.error();
        s.fetch[index] = std::move(prepared.value());
    }
    Statement& statement = *s.fetch[index];
    auto* record = static_cast<unsigned char*>(m_record);
    // Parameters follow the order of the key's components and count from 1, while the loop counts
    // from 0.
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const FieldDef& field = m_table.field(key.components[i]);
        if (auto bound = codec::bind(statement, static_cast<int>(i) + 1, field.in(record),
                                     sql::fieldName(m_table, field), s.scratch);
            !bound)
            return bound.error();
    }
    auto row = statement.step();
    if (!row)
        return row.error();
    if (!row.value())
        return false;
    if (auto read = readFields(statement, m_table, record); !read)
        return read.error();
    // The id and version follow the fields in the row: with five fields in columns 0 to 4, the id
    // is column 5 and the version column 6.
    int const count = static_cast<int>(m_table.fields.size());
    m_identity = {statement.integer(count), statement.integer(count + 1)};
    statement.reset();
    return true;
}

// Clears the identity along with the buffer, so an update or remove is refused until a record is
// fetched or inserted.
Level FileManager::primeRecord() {
    std::memset(m_record, 0, m_table.recordSize);
    m_identity = {};
    return Level::Benign;
}

Level FileManager::insert() {
    auto done = tryInsert();
    return done ? Level::Benign : report(done.error());
}

Level FileManager::update() {
    auto done = tryUpdate();
    return done ? Level::Benign : report(done.error());
}

Level FileManager::remove() {
    auto done = tryRemove();
    return done ? Level::Benign : report(done.error());
}

void FileManager::useFile() {
    if (auto used = tryUseFile(); !used)
        (void)report(used.error());
}

// Prepares the statements ahead of the first read or write, so a connection failure or a table
// that does not match its definition shows here.
Result<void> FileManager::tryUseFile() {
    auto statements = this->statements();
    if (!statements)
        return statements.error();
    return {};
}

namespace {

// Binds the fields as parameters 1 to n in table order. Whatever else a statement takes must be
// numbered from n + 1, as tryUpdate does.
Result<void> bindRecord(Statement& statement, const TableDef& table, const void* record,
                        std::string& scratch) {
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        // Binding only reads the field.
        FieldRef const value = field.in(const_cast<void*>(record));
        if (auto bound =
                codec::bind(statement, static_cast<int>(i) + 1, value, sql::fieldName(table, field), scratch);
            !bound)
            return bound;
    }
    return {};
}

// Steps a write statement that returns one value when it wrote and none when it found no row.
Result<std::optional<std::int64_t>> stepWrite(Statement& statement) {
    auto row = statement.step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<std::int64_t>();
    // The value is taken before the next step, which leaves this row.
    std::int64_t const value = statement.integer(0);
    // Stepping to the end finishes the statement, so nothing of it stays pending.
    auto end = statement.step();
    if (!end)
        return end.error();
    // A further row means the statement is not finished, so it is reset. This happens with the
    // child checks, which also run through here and may find several rows.
    if (end.value())
        statement.reset();
    return std::optional<std::int64_t>(value);
}

// Replaces the text for a duplicate key only; an error of another category passes through
// unchanged. `outcome` tells the user what became of the write.
Error explainDuplicate(const TableDef& table, Error error, std::string_view outcome) {
    if (error.category == ErrorCategory::DuplicateKey)
        error.text = "Ya existe un registro de " + std::string(table.prefix) + " con la misma clave; " +
                     std::string(outcome) + ".";
    return error;
}

Error hasChildren(const TableDef& table, const RelationDef& relation, std::string_view refused) {
    return makeError(ErrorCategory::HasChildren, "No se puede " + std::string(refused) +
                                                     " este registro de " + std::string(table.prefix) +
                                                     ": tiene registros relacionados en " +
                                                     std::string(relation.child->prefix) + ".");
}

// Runs a bound check for rows of `relation`'s child table and refuses to `refused` the record when
// it finds one.
Result<void> refuseIfFound(Statement& check, const TableDef& table, const RelationDef& relation,
                           std::string_view refused) {
    auto found = stepWrite(check);
    if (!found)
        return found.error();
    // Only the presence of a value counts: one child row is enough to refuse, whatever number it
    // returned.
    if (found.value())
        return hasChildren(table, relation, refused);
    return {};
}

Error noRecordRead(const TableDef& table) {
    return makeError(ErrorCategory::NotFound, "No hay un registro de " + std::string(table.prefix) +
                                                  " leído; no se puede cambiar ni borrar.");
}

} // namespace

// Copies the stored row into `before`, for recordWrite to compare with the new one. Call it inside
// the write's transaction and only when readsBefore() holds. The version is part of the search, so
// false means the row was changed or deleted since it was read.
Result<bool> FileManager::readStored() {
    Statements& s = *m_statements;
    Statement& stored = *s.stored;
    stored.bindInteger(1, m_identity.id);
    stored.bindInteger(2, m_identity.version);
    auto row = stored.step();
    if (!row)
        return row.error();
    if (!row.value())
        return false;
    if (auto read = readFields(stored, m_table, s.before.data()); !read)
        return read.error();
    stored.reset();
    return true;
}

// Tells the derived data and then the audit about a write that has succeeded but is not yet
// committed. An error returned here makes the caller leave without committing, so the write is
// undone with whatever the writers had done.
Result<void> FileManager::recordWrite(AuditOperation operation, std::int64_t row, bool before, bool after) {
    Statements& s = *m_statements;
    // An insert passes no old record and a delete no new one; a change passes both.
    const void* const was = before ? s.before.data() : nullptr;
    const void* const is = after ? m_record : nullptr;
    for (auto& derived : s.derived) {
        if (auto followed = derived->written(was, is); !followed)
            return followed;
    }
    if (!s.audit)
        return {};
    return s.audit->write(operation, row, was, is, m_database.auditUser());
}

// Writes the buffer as a new row, whatever m_identity held before. The order is bind, begin,
// write, record, commit, so a field that cannot be bound is refused before a transaction is
// opened.
Result<void> FileManager::tryInsert() {
    auto statements = this->statements();
    if (!statements)
        return statements.error();
    Statements& s = *statements.value();
    if (auto bound = bindRecord(*s.insert, m_table, m_record, s.scratch); !bound)
        return bound;
    auto transaction = Transaction::begin(*m_connection);
    if (!transaction)
        return transaction.error();
    auto written = stepWrite(*s.insert);
    // Returning here leaves the transaction uncommitted, and its destructor rolls it back. The
    // other early returns of the three writes rely on the same.
    if (!written)
        return explainDuplicate(m_table, written.error(), "no se guardó nada");
    if (auto recorded = recordWrite(AuditOperation::Insert, written.value().value_or(0), false, true);
        !recorded)
        return recorded;
    if (auto committed = transaction.value().commit(); !committed)
        return committed;
    // Set after the commit, so a failed insert does not leave the identity of a row that was
    // rolled back. A new row has version 1, and the record can be updated or removed without
    // fetching it first.
    m_identity = {written.value().value_or(0), 1};
    return {};
}

// Called when no row matched both id and version. It searches by id alone: a row found means
// another user changed it, none means another user deleted it. Both give ChangedByOther and differ
// in the text.
Error FileManager::explainMissedWrite(Statement& check, bool deleting) {
    check.bindInteger(1, m_identity.id);
    auto row = check.step();
    if (!row)
        return row.error();
    bool const exists = row.value();
    check.reset();
    std::string const what = deleting ? "no se borró" : "no se guardaron los cambios";
    if (exists)
        return makeError(ErrorCategory::ChangedByOther,
                         "El registro fue modificado por otro usuario desde que se leyó; " + what + ".");
    return makeError(ErrorCategory::ChangedByOther,
                     "El registro fue borrado por otro usuario desde que se leyó; " + what + ".");
}

// Writes the buffer over the row in m_identity, provided its version is still the one that was
// read. If two users read version 3 and the first one saves, the second finds no row with version
// 3 and gets ChangedByOther instead of overwriting the first one's work.
Result<void> FileManager::tryUpdate() {
    if (m_identity.empty())
        return noRecordRead(m_table);
    auto statements = this->statements();
    if (!statements)
        return statements.error();
    Statements& s = *statements.value();
    int const count = static_cast<int>(m_table.fields.size());
    if (auto bound = bindRecord(*s.update, m_table, m_record, s.scratch); !bound)
        return bound;
    // The id and version come after the fields: with five fields they are parameters 6 and 7.
    s.update->bindInteger(count + 1, m_identity.id);
    s.update->bindInteger(count + 2, m_identity.version);
    auto transaction = Transaction::begin(*m_connection);
    if (!transaction)
        return transaction.error();
    // The old record must be read before the update overwrites it. A row that has changed is
    // already noticed here, before the child checks.
    if (s.readsBefore()) {
        auto stored = readStored();
        if (!stored)
            return stored.error();
        if (!stored.value())
            return explainMissedWrite(*s.version, false);
    }
    // Runs before the update, while the row still has its old key.
    for (auto& children : s.children) {
        Statement& check = *children.onUpdate;
        check.bindInteger(1, m_identity.id);
        for (std::size_t i = 0; i < children.relation->links.size(); ++i) {
            const FieldDef& field = m_table.field(children.relation->links[i].first);
            // The row's id is parameter 1, so the links start at 2: a relation with two links uses
            // parameters 2 and 3. The values come from the buffer, so the check sees the key as it
            // is about to become.
            if (auto bound = codec::bind(check, static_cast<int>(i) + 2, field.in(m_record),
                                         sql::fieldName(m_table, field), s.scratch);
                !bound)
                return bound;
        }
        if (auto refused = refuseIfFound(check, m_table, *children.relation, "cambiar la clave de"); !refused)
            return refused;
    }
    auto written = stepWrite(*s.update);
    if (!written)
        return explainDuplicate(m_table, written.error(), "no se guardaron los cambios");
    // This test is needed even after readStored: that call is skipped when neither audit nor
    // derived data is in use, and then this is the only check of the version.
    if (!written.value())
        return explainMissedWrite(*s.version, false);
    // `before` holds nothing when readStored was skipped, but in that case there is no writer to
    // receive it.
    if (auto recorded = recordWrite(AuditOperation::Change, m_identity.id, true, true); !recorded)
        return recorded;
    if (auto committed = transaction.value().commit(); !committed)
        return committed;
    // The update returns the row's new version. Keeping it lets the same record be saved again
    // without a new fetch, which the old version would prevent.
    m_identity.version = *written.value();
    return {};
}

// Uses m_statements directly, so statements() must have succeeded first. It stops at the first
// relation with a child row, and the message names that child table.
Result<void> FileManager::refuseIfChildren() {
    for (auto& children : m_statements->children) {
        Statement& check = *children.onRemove;
        check.bindInteger(1, m_identity.id);
        if (auto refused = refuseIfFound(check, m_table, *children.relation, "borrar"); !refused)
            return refused;
    }
    return {};
}

// Deletes the row in m_identity if its version is still the one that was read. The child checks go
// by id alone and come first, so a record that has children and was also changed by another user
// is refused for its children.
Result<void> FileManager::tryRemove() {
    if (m_identity.empty())
        return noRecordRead(m_table);
    auto statements = this->statements();
    if (!statements)
        return statements.error();
    Statements& s = *statements.value();
    auto transaction = Transaction::begin(*m_connection);
    if (!transaction)
        return transaction.error();
    if (auto refused = refuseIfChildren(); !refused)
        return refused;
    // Once the row is deleted its contents can no longer be read, so the copy for the audit and
    // the derived data is taken now.
    if (s.readsBefore()) {
        auto stored = readStored();
        if (!stored)
            return stored.error();
        if (!stored.value())
            return explainMissedWrite(*s.version, true);
    }
    s.remove->bindInteger(1, m_identity.id);
    s.remove->bindInteger(2, m_identity.version);
    auto written = stepWrite(*s.remove);
    if (!written)
        return written.error();
    if (!written.value())
        return explainMissedWrite(*s.version, true);
    if (auto recorded = recordWrite(AuditOperation::Delete, m_identity.id, true, false); !recorded)
        return recorded;
    if (auto committed = transaction.value().commit(); !committed)
        return committed;
    // The buffer keeps its contents, but with no identity a second remove or an update is refused.
    // An insert would write the same record again as a new row.
    m_identity = {};
    return {};
}

} // namespace platform::data
