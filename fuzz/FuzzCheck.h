#pragma once

// What a fuzz target asserts beyond the sanitizers: a broken promise of the
// code under test stops the run like a crash, so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace kelvane::fuzz {

inline void Require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace kelvane::fuzz
