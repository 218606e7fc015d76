#pragma once

#include "libs/gax40/SecurityStore.h"
#include "tests/support/EngineTest.h"

#include <memory>

namespace gax40test {

// The process database opened on this test's own empty database with the security tables created,
// and a store over it whose passwords hash at the light cost. The security globals start cleared.
class SecurityTest : public test_support::EngineTest {
protected:
    SecurityTest() : EngineTest("gax40") {}

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<GAX40::SecurityStore> store;
};

// Clears every security global, as a process that has signed no one on has them.
void clearGlobals();

} // namespace gax40test
