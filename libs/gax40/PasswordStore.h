#pragma once

#include "platform/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::data {
class Database;
}

namespace GAX40 {

// Where the password hashes of a database's users live, apart from every other security table, so
// that a session process, which reads those tables, cannot read any hash: beside an SQLite database
// a file only the gateway's user may read (PasswordFile), on PostgreSQL a table the sessions' role
// is not granted (PasswordTable). Names are Windows-1252, as stored in GAXUSU.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;

    // The store of `database`'s users.
    static std::unique_ptr<PasswordStore> of(platform::data::Database& database);

    // The user's hash; nothing for a user without one.
    virtual platform::Result<std::optional<std::string>> hashOf(std::string_view user) = 0;
    // Stores `hash` for the user, in place of any other.
    virtual platform::Result<void> setHash(std::string_view user, std::string_view hash) = 0;
    // Stores `newHash` in place of `oldHash`; nothing changes when the stored hash is another.
    virtual platform::Result<void> replaceHash(std::string_view user, std::string_view oldHash,
                                               std::string_view newHash) = 0;
    // Forgets the user's hash.
    virtual platform::Result<void> removeHash(std::string_view user) = 0;
    // Stores each user's hash unless the user has one already (hashes moved in from an older
    // database, where a hash stored since is the newer one). All or none.
    virtual platform::Result<void> adopt(const std::vector<std::pair<std::string, std::string>>& hashes) = 0;
};

} // namespace GAX40
