#pragma once

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace test_support {

// A test on its own empty database, run once per engine: a temp SQLite file, or a fresh schema on
// the PostgreSQL server named by ZEMO_TEST_POSTGRES (the PostgreSQL case skips when it is unset).
// Each suite derives from it, passing a prefix that keeps its schemas apart from other programs'
// on a shared server, and opens url() in its own SetUp after calling this one.
class EngineTest : public ::testing::TestWithParam<const char*> {
protected:
    explicit EngineTest(std::string prefix) : m_prefix(std::move(prefix)) {}

    void SetUp() override;
    void TearDown() override;

    // The URL of this test's database.
    const std::string& url() const { return m_url; }
    // The PostgreSQL schema of this test, also its connections' application name; empty on SQLite.
    const std::string& schema() const { return m_schema; }

private:
    std::string m_prefix;
    std::string m_url;
    std::optional<TempFolder> m_folder;
    std::string m_schema;
};

std::string engineName(const ::testing::TestParamInfo<const char*>& info);

} // namespace test_support

// Runs every case of `Suite` on SQLite and on PostgreSQL.
#define ZEMO_ENGINES(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("sqlite", "postgres"),                        \
                             ::test_support::engineName)
