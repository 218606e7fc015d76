#include "EngineTest.h"

#include "platform/data/Connection.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace test_support {

std::string engineName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

void EngineTest::SetUp() {
    const std::string engine = GetParam();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = m_prefix + "_" + test->test_suite_name() + "_" + test->name();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '_';
    }
    if (engine == "sqlite") {
        m_folder.emplace(name);
        m_url = (*m_folder / "zemo.sqlite").string();
        return;
    }
    const char* server = std::getenv("ZEMO_TEST_POSTGRES");
    if (!server || !*server)
        GTEST_SKIP() << "ZEMO_TEST_POSTGRES is not set: no PostgreSQL to test against";
    // Each test gets a schema of its own, so tests may run in parallel on one server. A name too long
    // for an identifier keeps its start and ends in a hash of the whole, so that two long names with
    // the same start still get schemas of their own.
    std::string schema = name;
    if (schema.size() > 60) {
        char hash[9];
        std::snprintf(hash, sizeof hash, "%08zx", std::hash<std::string>{}(name)&0xffffffffu);
        schema = name.substr(0, 51) + "_" + hash;
    }
    auto admin = platform::data::Connection::open(server);
    ASSERT_TRUE(admin.ok()) << admin.error().text;
    ASSERT_TRUE(admin.value()->execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE").ok());
    ASSERT_TRUE(admin.value()->execute("CREATE SCHEMA " + schema).ok());
    const std::string base = server;
    m_url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema +
            "&application_name=" + schema;
    m_schema = schema;
}

void EngineTest::TearDown() {
    m_folder.reset();
}

} // namespace test_support
