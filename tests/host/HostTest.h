#pragma once

#include "ZemoProgram.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace hosttest {

// A folder of the test's own that the program's data folders go in, and the program's environment
// cleared of anything that would send it elsewhere.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The --data option for the data folder `name` under the test's folder, quoted for the shell.
    std::string data(const std::string& name) const { return "--data '" + (root / name).string() + "'"; }

    std::filesystem::path root;
};

} // namespace hosttest
