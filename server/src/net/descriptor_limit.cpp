#include "net/descriptor_limit.h"

#include <algorithm>
#include <sys/resource.h>

namespace orvane::server {

namespace {

// Descriptors kept for everything but connections; at least a few connections remain.
constexpr std::size_t k_reserved_descriptors = 128;
constexpr std::size_t k_fewest_connections = 16;

} // namespace

std::size_t raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20
                                           : static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t connections_within(std::size_t descriptors) {
    return std::max(descriptors > k_reserved_descriptors ? descriptors - k_reserved_descriptors : 0,
                    k_fewest_connections);
}

} // namespace orvane::server
