/*
 * Picks the store by database engine: the table for PostgreSQL, and for any other engine the file
 * named after the database's own.
 */
#include "libs/gax40/PasswordStore.h"

#include "libs/gax40/PasswordFile.h"
#include "libs/gax40/PasswordTable.h"
#include "platform/data/Database.h"

namespace GAX40 {

std::unique_ptr<PasswordStore> PasswordStore::of(platform::data::Database& database) {
    if (database.engine() == platform::data::Engine::Postgres)
        return std::make_unique<PasswordTable>(database);
    return std::make_unique<PasswordFile>(PasswordFile::besideDatabase(database.file()));
}

} // namespace GAX40
