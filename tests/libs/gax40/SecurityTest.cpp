#include "SecurityTest.h"

#include "libs/tarv/Library.h"
#include "libs/tarv/SecurityGlobals.h"
#include "platform/data/Connection.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace gax40test {

std::string engineName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

void clearGlobals() {
    GAX::USUARIO[0] = '\0';
    GAX::APLICACION = std::string_view();
    GAX::GRUPO = std::string_view();
    GAX::PROCESO = std::string_view();
    GAX::CNFOPCION = std::string_view();
    GAX::A_ADI = GAX::A_MOD = GAX::A_BOR = GAX::A_VERONLY = 0;
}

void SecurityTest::SetUp() {
    const std::string engine = GetParam();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "gax40_" + std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '_';
    }
    if (engine == "sqlite") {
        m_folder =
            (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_url = m_folder + "/zemo.sqlite";
    } else {
        const char* server = std::getenv("ZEMO_TEST_POSTGRES");
        if (!server || !*server)
            GTEST_SKIP() << "ZEMO_TEST_POSTGRES is not set: no PostgreSQL to test against";
        // Each test gets a schema of its own, so tests may run in parallel on one server.
        const std::string schema = name.substr(0, 60);
        auto admin = platform::data::Connection::open(server);
        ASSERT_TRUE(admin.ok()) << admin.error().text;
        ASSERT_TRUE(admin.value()->execute("DROP SCHEMA IF EXISTS " + schema + " CASCADE").ok());
        ASSERT_TRUE(admin.value()->execute("CREATE SCHEMA " + schema).ok());
        const std::string base = server;
        m_url =
            base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    }
    auto opened = TARV::openDatabase(m_url);
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    store = std::make_unique<GAX40::SecurityStore>(*TARV::database(), GAX40::PasswordCost::Interactive);
    auto created = store->createTables();
    ASSERT_TRUE(created.ok()) << created.error().text;
    clearGlobals();
}

void SecurityTest::TearDown() {
    store.reset();
    TARV::kill();
    clearGlobals();
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

} // namespace gax40test
