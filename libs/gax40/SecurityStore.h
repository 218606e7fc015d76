#pragma once

#include "libs/gax40/ControlRule.h"
#include "libs/gax40/Grant.h"
#include "libs/gax40/PasswordCost.h"
#include "libs/gax40/Rights.h"
#include "libs/gax40/User.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::data {
class Connection;
class Database;
enum class Engine;
namespace sql {
struct StatementText;
}
} // namespace platform::data

namespace GAX40 {

class Query;

// The security tables of one database: users and their password hashes, procedure rights, control
// rules and technical sheets. It keeps nothing of its own between calls, so it is cheap to make
// one wherever a database is at hand; each call uses the calling thread's connection.
//
// Texts go in and come out in Windows-1252, like the globals they are compared with; so do
// passwords, which the edges (terminal, browser) convert like any other text before they are hashed
// or checked. Names may come
// padded with trailing blanks (the fixed texts of the globals); the blanks are dropped. A name longer
// than its field is refused rather than cut, so two names never become one.
class SecurityStore {
public:
    explicit SecurityStore(platform::data::Database& database, PasswordCost cost = PasswordCost::Interactive);

    // Creates the security tables when the database lacks them. Every other call expects them.
    platform::Result<void> createTables();

    // Moves the password hashes an older database kept in GAXUSU to the password store, leaving
    // none behind; a hash the store has already for a user is the newer one and stays. For the
    // gateway and the administration commands, before they check or set a password.
    platform::Result<void> moveHashesOut();

    // Users. The password is hashed here and only the hash is stored, in the password store
    // (PasswordStore.h), never in GAXUSU.
    platform::Result<void> addUser(std::string_view name, std::string_view group, std::string_view password);
    platform::Result<void> setPassword(std::string_view name, std::string_view password);
    // Stores `newHash` for the user in place of `oldHash`, the same password hashed anew at another
    // cost; nothing changes when the password was changed meanwhile (the stored hash is no longer
    // `oldHash`).
    platform::Result<void> replaceHash(std::string_view name, std::string_view oldHash,
                                       std::string_view newHash);
    platform::Result<std::optional<User>> findUser(std::string_view name);
    // The user's password hash; nothing for an unknown user or one without a password.
    platform::Result<std::optional<std::string>> passwordHash(std::string_view name);
    platform::Result<std::vector<User>> users();
    platform::Result<std::int64_t> userCount();

    // Procedure rights. `grant` replaces what the subject had on the procedure; `revoke` forgets
    // it (so a user falls back to their group's grant) and tells whether there was one.
    platform::Result<void> grant(std::string_view application, std::string_view procedure, Subject subject,
                                 std::string_view name, bool allowed, Rights rights);
    platform::Result<bool> revoke(std::string_view application, std::string_view procedure, Subject subject,
                                  std::string_view name);
    platform::Result<std::vector<Grant>> grants(std::string_view application, std::string_view procedure);

    // The rights of a stored user on a procedure: their own grant if they have one, else their
    // group's. Nothing when the user is unknown, has no grant or is refused.
    platform::Result<std::optional<Rights>> rightsOf(std::string_view user, std::string_view application,
                                                     std::string_view procedure);

    // The control-security flag of a procedure ("1" when its control rules apply); empty when none
    // was ever set.
    platform::Result<std::string> controlFlag(std::string_view application, std::string_view procedure);
    platform::Result<void> setControlFlag(std::string_view application, std::string_view procedure,
                                          char flag);

    // Control rules. Setting a rule also sets the procedure's flag to "1", so the rule applies from
    // the next time a window of the procedure opens.
    platform::Result<std::optional<ControlRule>> controlRule(std::string_view application,
                                                             std::string_view procedure,
                                                             std::string_view control,
                                                             std::string_view group);
    platform::Result<void> setControlRule(std::string_view application, std::string_view procedure,
                                          const ControlRule& rule);
    // Writes several rules of a procedure at once, all or none, and sets its flag to "1": a rule
    // whose two characters are blank is removed instead.
    platform::Result<void> saveControlRules(std::string_view application, std::string_view procedure,
                                            const std::vector<ControlRule>& rules);
    platform::Result<bool> removeControlRule(std::string_view application, std::string_view procedure,
                                             std::string_view control, std::string_view group);
    // The procedure's rules, by control and group.
    platform::Result<std::vector<ControlRule>> controlRules(std::string_view application,
                                                            std::string_view procedure);

    // Technical sheets.
    platform::Result<std::optional<std::string>> sheet(std::string_view application, std::string_view module,
                                                       std::string_view procedure);
    platform::Result<void> setSheet(std::string_view application, std::string_view module,
                                    std::string_view procedure, std::string_view text);

    // The longest names each field takes, in characters.
    static constexpr std::size_t userWidth = 32;
    static constexpr std::size_t groupWidth = 4;
    static constexpr std::size_t applicationWidth = 12;
    static constexpr std::size_t procedureWidth = 25;
    static constexpr std::size_t controlWidth = 41;
    static constexpr std::size_t moduleWidth = 12;
    static constexpr std::size_t sheetWidth = 8000;

private:
    // Prepares a statement on the calling thread's connection: SQL written with ?1, ?2, ..., or one
    // built for the database's engine.
    platform::Result<Query> query(std::string_view text);
    platform::Result<Query> query(const platform::data::sql::StatementText& statement);
    platform::data::Engine engine() const;
    static platform::Result<ControlRule> readRule(Query& row);

    platform::data::Database& m_database;
    PasswordCost m_cost;
};

} // namespace GAX40
