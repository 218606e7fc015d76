/*
 * Makes a uniquely named folder with mkdtemp and deletes it on destruction; the path stays empty
 * on failure, which tells the destructor to delete nothing.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace test_support {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temp folder like " << pattern;
        return;
    }
    m_path = pattern;
}

TempFolder::~TempFolder() {
    if (m_path.empty())
        return;
    std::error_code ignored;
    // This overload reports a failed removal through the code instead of throwing from a
    // destructor.
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace test_support
