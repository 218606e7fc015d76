#pragma once

#include <filesystem>
#include <string_view>

namespace test_support {

// An empty folder of the test's own under the system's temp folder, made unique by its name, and
// removed with everything in it when the object goes. A folder that cannot be made fails the test.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix);
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace test_support
