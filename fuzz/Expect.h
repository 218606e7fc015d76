#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Stops the run when a reader breaks one of its promises: libFuzzer then keeps the input that did
// it, as it does for a crash.
inline void expect(bool holds, const char* promise) {
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace fuzz
