#pragma once

#include "platform/core/Result.h"

#include <cstddef>

namespace TARV {

// Fills an empty database with a small, realistic data set: partners, brokers and insurers, policy
// types, AEAx classes, machines, policies with their AEAx entries and machine links (some pointing
// at a machine or a policy that does not exist, one machine number longer than a link holds, one
// entry text longer than a list shows). Refuses, writing nothing, when any table already holds a
// record. Everything goes in one transaction. Returns the number of records written.
platform::Result<std::size_t> fillDemoData();

// Whether any table holds a record: what makes fillDemoData refuse. Reads one row of each table at
// most.
platform::Result<bool> holdsData();

} // namespace TARV
