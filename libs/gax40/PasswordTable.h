#pragma once

#include "libs/gax40/PasswordStore.h"

namespace GAX40 {

// The hashes of a PostgreSQL database's users, in table "GAXCLAVE" (NOMBRE, CLAVE), apart from
// GAXUSU and out of PUBLIC's reach. The sessions connect with a role of their own, which is granted
// the other tables and never this one (see grantSessionRole in SessionRole.h).
class PasswordTable final : public PasswordStore {
public:
    explicit PasswordTable(platform::data::Database& database) : m_database(database) {}

    static constexpr const char* table = "GAXCLAVE";

    // Creates the table when it is missing.
    platform::Result<void> create();

    platform::Result<std::optional<std::string>> hashOf(std::string_view user) override;
    platform::Result<void> setHash(std::string_view user, std::string_view hash) override;
    platform::Result<void> replaceHash(std::string_view user, std::string_view oldHash,
                                       std::string_view newHash) override;
    platform::Result<void> removeHash(std::string_view user) override;
    platform::Result<void> adopt(const std::vector<std::pair<std::string, std::string>>& hashes) override;

private:
    platform::data::Database& m_database;
};

} // namespace GAX40
