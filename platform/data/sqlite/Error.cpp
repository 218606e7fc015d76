/*
 * Turns a SQLite result code into the platform's Error: the code picks the category, the category
 * picks the text for the user, and the engine's message follows in brackets. Call it before any
 * other call on the same database, because sqlite3_errmsg describes the latest one.
 */
#include "platform/data/sqlite/Error.h"

#include <string>

namespace platform::data::sqlite {

namespace {

ErrorCategory categoryOf(int code) {
    switch (code) {
    // Constraint failures share one primary code, so they can be told apart only by the full
    // extended code, before it is masked.
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return ErrorCategory::DuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL:
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
        return ErrorCategory::InvalidValue;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY. Constraints not listed above, such as a foreign key, end as Internal.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCategory::Busy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErrorCategory::Io;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ErrorCategory::Denied;
    default:
        return ErrorCategory::Internal;
    }
}

} // namespace

Error makeError(sqlite3* database, int code) {
    // Without a database handle only the general text for the code is available.
    std::string message = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    ErrorCategory const category = categoryOf(code);
    std::string text;
    switch (category) {
    case ErrorCategory::Busy:
        text = "La base de datos está ocupada por otro usuario; inténtelo de nuevo.";
        break;
    case ErrorCategory::Io:
        text = "No se pudo leer o escribir el archivo de la base de datos.";
        break;
    default:
        text = "Error de la base de datos.";
        break;
    }
    text += " (" + message + ")";
    return platform::makeError(category, std::move(text), "SQLITE " + std::to_string(code));
}

} // namespace platform::data::sqlite
