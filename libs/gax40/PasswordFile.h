#pragma once

#include "libs/gax40/PasswordStore.h"

#include <filesystem>
#include <functional>
#include <map>

namespace GAX40 {

// The hashes of an SQLite database's users, in a file beside it ("zemo.sqlite": "zemo.credentials")
// of mode 0600, owned by the user the gateway runs as: the sessions' system user cannot read it.
// One line a user: the name, a tab and the hash; bytes of the name other than printable ASCII
// are written %XX. A change is written to a new file that then takes the old one's place, under a
// lock, so a reader sees the old file or the new one, never half of one, and two writers never
// lose each other's change. A file that is a link, is owned by another user or is open to others
// is refused, never read: the sessions' user may write the folder, and must not be able to put a
// file of its own in its place.
class PasswordFile final : public PasswordStore {
public:
    explicit PasswordFile(std::filesystem::path file) : m_file(std::move(file)) {}

    // The file beside an SQLite database.
    static std::filesystem::path besideDatabase(const std::filesystem::path& database);

    platform::Result<std::optional<std::string>> hashOf(std::string_view user) override;
    platform::Result<void> setHash(std::string_view user, std::string_view hash) override;
    platform::Result<void> replaceHash(std::string_view user, std::string_view oldHash,
                                       std::string_view newHash) override;
    platform::Result<void> removeHash(std::string_view user) override;
    platform::Result<void> adopt(const std::vector<std::pair<std::string, std::string>>& hashes) override;

private:
    using Hashes = std::map<std::string, std::string, std::less<>>;
    platform::Result<Hashes> read() const;
    // Reads the hashes, lets `change` alter them and writes them back, under the lock.
    platform::Result<void> change(const std::function<void(Hashes&)>& change);
    platform::Result<void> write(const Hashes& hashes) const;

    std::filesystem::path m_file;
};

} // namespace GAX40
