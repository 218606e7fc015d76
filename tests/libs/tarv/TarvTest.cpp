#include "TarvTest.h"

#include "libs/tarv/Library.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FixedText.h"
#include "platform/data/Connection.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tarvtest {

platform::Level RecordingReporter::report(const platform::Error& error) {
    std::lock_guard lock(m_mutex);
    m_errors.push_back(error);
    return platform::Level::Notify;
}

std::vector<platform::Error> RecordingReporter::errors() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

std::string engineName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

void TarvTest::SetUp() {
    const std::string engine = GetParam();
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tarv_" + std::string(test->test_suite_name()) + "_" + test->name();
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        c = std::isalnum(byte) ? static_cast<char>(std::tolower(byte)) : '_';
    }
    std::string url;
    if (engine == "sqlite") {
        m_folder =
            (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        url = m_folder + "/zemo.sqlite";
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
        url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
    }
    auto opened = TARV::openDatabase(url);
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    auto started = TARV::init(&reporter, nullptr);
    ASSERT_TRUE(started.ok()) << started.error().text;
}

void TarvTest::TearDown() {
    TARV::kill();
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

void setText(char* field, std::size_t size, std::string_view utf8) {
    auto converted = platform::utf8ToCp1252(utf8);
    ASSERT_TRUE(converted.ok()) << converted.error().text;
    ASSERT_LT(converted.value().size(), size) << "text too long for its field: " << utf8;
    ASSERT_TRUE(platform::copyToField(std::span<char>(field, size), converted.value()));
}

std::string utf8(std::string_view cp1252) {
    return platform::cp1252ToUtf8(cp1252);
}

std::vector<std::string> rows(const platform::data::ViewPage& page) {
    std::vector<std::string> result;
    for (std::size_t row = 0; row < page.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < page.columns(); ++column) {
            if (column > 0)
                line += '|';
            if (page.isNull(row, column))
                continue;
            switch (page.type(column)) {
            case platform::FieldType::Text:
                line += utf8(page.text(row, column));
                break;
            case platform::FieldType::Real:
                line += std::to_string(static_cast<long long>(page.real(row, column)));
                break;
            default:
                line += std::to_string(page.integer(row, column));
                break;
            }
        }
        result.push_back(std::move(line));
    }
    return result;
}

} // namespace tarvtest
