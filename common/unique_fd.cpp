#include "common/unique_fd.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace orvane::common {

int UniqueFd::release() {
    return std::exchange(m_fd, -1);
}

void UniqueFd::reset(int fd) {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

std::error_code UniqueFd::close() {
    if (m_fd < 0)
        return {};
    // Linux frees the descriptor even when close fails, so it is never closed twice.
    const bool closed = ::close(std::exchange(m_fd, -1)) == 0;
    return closed ? std::error_code() : std::error_code(errno, std::generic_category());
}

} // namespace orvane::common
