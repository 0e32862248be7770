/*
 * Turns a std::exception thrown by `run` into a return value of 1; anything else thrown passes to
 * the caller.
 */
#include "support/bench_main.h"

#include <cstdio>
#include <exception>

namespace orvane::server::testing {

int run_bench(const char* name, const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s benchmark failed: %s\n", name, error.what());
        return 1;
    }
}

} // namespace orvane::server::testing
