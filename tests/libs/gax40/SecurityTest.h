#pragma once

#include "libs/gax40/SecurityStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace gax40test {

// A test on its own empty process database (a temp SQLite file, or a fresh schema on the server
// named by ZEMO_TEST_POSTGRES, skipped when unset) with the security tables created, and a store
// over it whose passwords hash at the light cost. The security globals start cleared.
class SecurityTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The URL of this test's database.
    const std::string& url() const { return m_url; }

    std::unique_ptr<GAX40::SecurityStore> store;

private:
    std::string m_url;
    std::string m_folder;
};

std::string engineName(const ::testing::TestParamInfo<const char*>& info);

// Clears every security global, as a process that has signed no one on has them.
void clearGlobals();

} // namespace gax40test

#define GAX40_ENGINES(Suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("sqlite", "postgres"), ::gax40test::engineName)
