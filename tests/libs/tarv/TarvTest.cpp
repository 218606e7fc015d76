/*
 * Gives each test the library opened on the test's own database and shuts it down afterwards, and
 * turns a view page into one string per row so that a whole page can be compared at once.
 */
#include "TarvTest.h"

#include "libs/tarv/Library.h"

namespace tarvtest {

void TarvTest::SetUp() {
    EngineTest::SetUp();
    // A skip or fatal failure in the base set-up does not end this function by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    auto opened = TARV::openDatabase(url());
    ASSERT_TRUE(opened.ok()) << opened.error().text;
    auto started = TARV::init(&reporter, nullptr);
    ASSERT_TRUE(started.ok()) << started.error().text;
}

void TarvTest::TearDown() {
    TARV::kill();
    EngineTest::TearDown();
}

std::vector<std::string> rows(const platform::data::ViewPage& page) {
    std::vector<std::string> result;
    for (std::size_t row = 0; row < page.size(); ++row) {
        std::string line;
        for (std::size_t column = 0; column < page.columns(); ++column) {
            if (column > 0)
                line += '|';
            // A null column keeps its separator, so a null between two texts reads "a||c".
            if (page.isNull(row, column))
                continue;
            switch (page.type(column)) {
            case platform::FieldType::Text:
                line += utf8(page.text(row, column));
                break;
            case platform::FieldType::Real:
                // The fraction is cut off, not rounded: 2.9 reads "2".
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
