#pragma once

#include "SecuredWindowDriver.h"

#include <gtest/gtest.h>

namespace fixture {

// The test window with a recording security service, for suites that need no database.
class SecurityTest : public testing::Test, public SecuredWindowDriver {};

} // namespace fixture
