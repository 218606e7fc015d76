#pragma once

#include "platform/core/Requests.h"

#include <cstdint>

// The request a window is started with and the response it leaves for its caller, on the calling
// thread: windows call one another synchronously on one thread and hand these over.
extern thread_local platform::Request GlobalRequest;
extern thread_local platform::Response GlobalResponse;
// The record-navigation request of a form (next, previous, ...), 0 when none.
extern thread_local std::uint8_t VCRRequest;
