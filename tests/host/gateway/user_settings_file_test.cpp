// Each user's own settings file: every name maps to one file inside "usuarios", and no two names to
// the same file.
#include "host/session/UserSettingsFile.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

using host::session::userSettingsFile;

TEST(UserSettingsFile, EveryNameStaysInsideTheUsersFolderUnderItsOwnFile) {
    const std::filesystem::path data = "/datos";
    struct Case {
        std::string user;
        const char* file;
    };
    const Case cases[] = {
        {"gestor", "gestor.INI"},
        {"Ana_Lopez-2", "Ana_Lopez-2.INI"},
        {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.INI"},
        {"..", "%2E%2E.INI"},
        {"ana lopez", "ana%20lopez.INI"},
        {"mu\xf1oz", "mu%F1oz.INI"}, // Windows-1252 "ñ"
        {"a%41", "a%2541.INI"},      // a literal "%" cannot pass for an escape
        {"", ".INI"},
    };
    std::set<std::filesystem::path> seen;
    for (const Case& c : cases) {
        const std::filesystem::path file = userSettingsFile(data, c.user);
        EXPECT_EQ(file, data / "usuarios" / c.file) << c.user;
        EXPECT_EQ(file.parent_path(), data / "usuarios") << c.user;
        EXPECT_TRUE(seen.insert(file).second) << c.user << " shares a file";
    }
    EXPECT_NE(userSettingsFile(data, "aA"), userSettingsFile(data, "aa")) << "names differ by case";
    EXPECT_NE(userSettingsFile(data, "aA"), userSettingsFile(data, "a%41"));
}

} // namespace
