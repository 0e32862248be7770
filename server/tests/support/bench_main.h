#pragma once

// The body of a benchmark's main().

#include <functional>

namespace orvane::server::testing {

// Runs `run` and returns what it returns. A failed step (a refused handshake, a service that
// does not start) is reported as "<name> benchmark failed: <why>" and gives 1; the service
// processes started so far are stopped on the way out.
int run_bench(const char* name, const std::function<int()>& run);

} // namespace orvane::server::testing
