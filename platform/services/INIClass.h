#pragma once

#include "platform/core/Result.h"
#include "platform/services/WindowPosition.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The settings file ("ZEMO.INI" in the data folder): window positions under each procedure's name
// and any other value under a section and key.
//
// Every change is on disk when Update returns: the whole file is written to a temporary file next to
// it, synced and renamed over the old one, so a crash leaves either the old or the new file, never
// half of one. One object serves the windows of every thread; each operation holds a lock.
class INIClass {
public:
    INIClass();
    ~INIClass();
    INIClass(INIClass const&) = delete;
    INIClass& operator=(INIClass const&) = delete;

    // Reads the file, creating it if it does not exist. A file that cannot be read or is not a
    // settings file (binary data, lines that are neither sections, keys nor comments) is moved aside
    // as "<name>.damaged" and replaced by an empty one: the returned error and a logged warning say
    // so, and the object is ready to use all the same.
    Result<void> Init(std::filesystem::path file);
    // Forgets the file; later operations find nothing and store nothing.
    void Kill();

    std::filesystem::path file() const;

    // The window position kept under the procedure's name, if a whole and sensible one is there.
    std::optional<WindowPosition> Fetch(std::string_view procedure) const;
    Result<void> Update(std::string_view procedure, WindowPosition const& position);

    std::optional<std::string> TryFetch(std::string_view section, std::string_view key) const;
    std::string Fetch(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Refuses names and values that would break the file's lines (line breaks, "]" in a section,
    // "=" in a key).
    Result<void> Update(std::string_view section, std::string_view key, std::string_view value);

private:
    class Store;

    mutable std::mutex m_mutex;
    std::unique_ptr<Store> m_store;
};

} // namespace platform
