#include "HostTest.h"

#include <cstdlib>
#include <unistd.h>

namespace hosttest {

void HostTest::SetUp() {
    // The commands must use the SQLite file of the folder they are given.
    unsetenv("ZEMO_DATABASE");
    unsetenv("ZEMO_MODULE");
    root = std::filesystem::temp_directory_path() /
           ("zemo-host-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Loading the module opens its own settings file in ZEMO_DATA; keep it out of the build tree.
    setenv("ZEMO_DATA", root.c_str(), 1);
}

void HostTest::TearDown() {
    std::filesystem::remove_all(root);
}

} // namespace hosttest
