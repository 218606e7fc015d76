#pragma once

#include "platform/core/ErrorReporter.h"
#include "platform/data/ViewManager.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tarvtest {

// Keeps every error it is given; safe to share between threads.
class RecordingReporter : public platform::ErrorReporter {
public:
    platform::Level report(const platform::Error& error) override;
    std::vector<platform::Error> errors() const;

private:
    mutable std::mutex m_mutex;
    std::vector<platform::Error> m_errors;
};

// A test on its own empty database: a temp SQLite file, or a fresh schema on the PostgreSQL server
// named by ZEMO_TEST_POSTGRES (skipped when unset). The library is initialised with `reporter`.
class TarvTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingReporter reporter;

private:
    std::string m_folder;
};

std::string engineName(const ::testing::TestParamInfo<const char*>& info);

// Copies UTF-8 text into a Windows-1252 field; fails the test when it cannot.
void setText(char* field, std::size_t size, std::string_view utf8);
template <std::size_t N> void setText(char (&field)[N], std::string_view utf8) {
    setText(field, N, utf8);
}
std::string utf8(std::string_view cp1252);

// The rows of a page, each as its columns' texts in UTF-8 (blank for a null column) joined by "|".
std::vector<std::string> rows(const platform::data::ViewPage& page);

} // namespace tarvtest

#define TARV_ENGINES(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("sqlite", "postgres"), ::tarvtest::engineName)
