/*
 * Picks the driver by the URL's prefix, and gives the text of a numbered parameter for the engine
 * that the connection reports, so callers can build SQL without knowing the driver.
 */
#include "platform/data/Connection.h"

#include "platform/data/StatementText.h"
#include "platform/data/postgres/Connection.h"
#include "platform/data/sqlite/Connection.h"

#include <string>

namespace platform::data {

Result<std::unique_ptr<Connection>> Connection::open(const std::string& url) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://"))
        return postgres::Connection::open(url);
    return sqlite::Connection::open(url);
}

std::string Connection::placeholder(int n) const {
    return sql::placeholder(engine(), static_cast<std::size_t>(n));
}

} // namespace platform::data
