/*
 * Starts each thread with no request, response or navigation pending.
 */
#include "libs/tarv/RequestGlobals.h"

thread_local platform::Request GlobalRequest = platform::Request::None;
thread_local platform::Response GlobalResponse = platform::Response::None;
thread_local std::uint8_t VCRRequest = 0;
