#pragma once

#include "platform/data/ViewManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FieldText.h"
#include "tests/support/RecordingReporter.h"

#include <string>
#include <vector>

namespace tarvtest {

using test_support::engineName;
using test_support::RecordingReporter;
using test_support::setText;
using test_support::utf8;

// The library's process database opened on this test's own empty database, and the library
// initialised with `reporter`.
class TarvTest : public test_support::EngineTest {
protected:
    TarvTest() : EngineTest("tarv") {}

    void SetUp() override;
    void TearDown() override;

    RecordingReporter reporter;
};

// The rows of a page, each as its columns' texts in UTF-8 (blank for a null column) joined by "|".
std::vector<std::string> rows(const platform::data::ViewPage& page);

} // namespace tarvtest

// The earlier name of ZEMO_ENGINES, still used by suites built on TarvTest elsewhere.
#define TARV_ENGINES(Suite) ZEMO_ENGINES(Suite)
