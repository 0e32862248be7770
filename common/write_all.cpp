/*
 * Repeats write on what is left until nothing is, retrying after a signal; empty input succeeds
 * without a system call, whatever the descriptor.
 */
#include "common/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace orvane::common {

Result<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return std::error_code(errno, std::generic_category());
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace orvane::common
