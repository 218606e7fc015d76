#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string_view>

namespace host::gateway {

// The browser client's files, served from one folder and nothing outside it.
class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // The file a request target ("/app.js?v=1") names. Refused: anything that could leave the folder
    // ("..", encoded or not, backslashes, NUL), hidden files, folders and missing files.
    platform::Result<std::filesystem::path> resolve(std::string_view target) const;

    // The Content-Type for a file, by its extension; unknown ones are plain bytes.
    static std::string_view contentType(const std::filesystem::path& file);

    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace host::gateway
